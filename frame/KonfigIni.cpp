#include "frame/KonfigIni.h"

#include <cmath>
#include <string>

namespace {

std::string Schluessel(const char* name, int kanal) {
    return name + std::to_string(kanal);
}

// The ini object refuses line breaks and other control characters in a value; a unit
// that came with such bytes from a file is kept readable instead of being dropped.
std::string EinheitFuerIni(const Einheitfeld& feld) {
    std::string text = EinheitAnzeige(feld);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = '?';
        }
    }
    return text;
}

void DoubleLesen(ini::IniText ini, const std::string& key, double* ziel) {
    double wert = 0.0;
    if (ini::Ini_GetDouble(ini, kKonfigSektion, key, &wert) == 1 && std::isfinite(wert)) {
        *ziel = wert;
    }
}

void VollausschlagLesen(ini::IniText ini, const char* key, double* ziel) {
    double wert = 0.0;
    if (ini::Ini_GetDouble(ini, kKonfigSektion, key, &wert) == 1 &&
        IstGueltigerVollausschlag(wert)) {
        *ziel = wert;
    }
}

void EinheitLesen(ini::IniText ini, const std::string& key, Einheitfeld* ziel) {
    std::string text;
    if (ini::Ini_GetRawString(ini, kKonfigSektion, key, &text) == 1) {
        *ziel = EinheitAusText(text);
    }
}

}  // namespace

void KonfigInIniSchreiben(ini::IniText ini, const KonfigDaten& k) {
    ini::Ini_PutDouble(ini, kKonfigSektion, "voutmax", k.voutmax);
    ini::Ini_PutDouble(ini, kKonfigSektion, "vinmax", k.vinmax);
    for (int i = 0; i < kKonfigKanaele; ++i) {
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("outmin", i), k.outmin[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("outmax", i), k.outmax[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("outskalamin", i), k.outskalamin[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("outskalamax", i), k.outskalamax[i]);
        // The text has no control character left, so the put cannot refuse it.
        (void)ini::Ini_PutRawString(ini, kKonfigSektion, Schluessel("outeinheit", i),
                                    EinheitFuerIni(k.outeinheit[i]));
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("inmin", i), k.inmin[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("inmax", i), k.inmax[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("inskalamin", i), k.inskalamin[i]);
        ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel("inskalamax", i), k.inskalamax[i]);
        (void)ini::Ini_PutRawString(ini, kKonfigSektion, Schluessel("ineinheit", i),
                                    EinheitFuerIni(k.ineinheit[i]));
    }
}

KonfigDaten KonfigAusIniLesen(ini::IniText ini) {
    KonfigDaten k = KonfigStandard();
    VollausschlagLesen(ini, "voutmax", &k.voutmax);
    VollausschlagLesen(ini, "vinmax", &k.vinmax);
    for (int i = 0; i < kKonfigKanaele; ++i) {
        DoubleLesen(ini, Schluessel("outmin", i), &k.outmin[i]);
        DoubleLesen(ini, Schluessel("outmax", i), &k.outmax[i]);
        DoubleLesen(ini, Schluessel("outskalamin", i), &k.outskalamin[i]);
        DoubleLesen(ini, Schluessel("outskalamax", i), &k.outskalamax[i]);
        EinheitLesen(ini, Schluessel("outeinheit", i), &k.outeinheit[i]);
        DoubleLesen(ini, Schluessel("inmin", i), &k.inmin[i]);
        DoubleLesen(ini, Schluessel("inmax", i), &k.inmax[i]);
        DoubleLesen(ini, Schluessel("inskalamin", i), &k.inskalamin[i]);
        DoubleLesen(ini, Schluessel("inskalamax", i), &k.inskalamax[i]);
        EinheitLesen(ini, Schluessel("ineinheit", i), &k.ineinheit[i]);
    }
    return k;
}
