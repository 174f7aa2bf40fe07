/*
 * Maps the "direkt" section to DirektEinstellungen and back, turning the zero-based channel into
 * the one-based key number, so channel 0 reads and writes "kurve1" and "grenze1".
 */
#include "direct/DirektEinstellungen.h"

#include <string>

namespace {

// For name "grenze" and n = 3 the key is "grenze4".
std::string Schluessel(const char* name, int n) {
    return name + std::to_string(n + 1);
}

}  // namespace

DirektEinstellungen DirektEinstellungenLesen(ini::IniText ini) {
    DirektEinstellungen e;
    for (int n = 0; n < kDirektKanaele; ++n) {
        int kurve = 0;
        // A value is taken only when Ini_GetInt returns 1; any other result leaves that entry
        // absent.
        if (ini::Ini_GetInt(ini, kDirektSektion, Schluessel("kurve", n), &kurve) == 1) {
            e.kurve[n] = kurve != 0 ? 1 : 0;
        }
        // The ini layer takes finite numbers only.
        double grenze = 0.0;
        if (ini::Ini_GetDouble(ini, kDirektSektion, Schluessel("grenze", n), &grenze) == 1) {
            e.grenze[n] = grenze;
        }
    }
    return e;
}

void DirektEinstellungenSchreiben(ini::IniText ini, const DirektEinstellungen& e) {
    for (int n = 0; n < kDirektKanaele; ++n) {
        // Absent entries write no key at all.
        if (e.kurve[n]) {
            ini::Ini_PutInt(ini, kDirektSektion, Schluessel("kurve", n), *e.kurve[n]);
        }
        if (e.grenze[n]) {
            ini::Ini_PutDouble(ini, kDirektSektion, Schluessel("grenze", n), *e.grenze[n]);
        }
    }
}
