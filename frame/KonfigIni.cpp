/*
 * Maps the configuration record to the "konfig" section of the settings file and back, one key per
 * field. Writing puts both full scales first, then each channel's output keys and input keys.
 * Reading starts from the defaults and overwrites a field only when its key is present and its
 * value passes its check, so a missing or bad key leaves that field at its default.
 * KonfigSeiteFelder lets the same per-channel routine serve outputs and inputs by pointing it at
 * that side's fields.
 */
#include "frame/KonfigIni.h"

#include <cmath>
#include <string>

namespace {

// Key names of a side's fields, channels from 0: "outmin0", "inskalamax3", ...
std::string Schluessel(KonfigSeite s, const char* feld, int kanal) {
    // Channels count from 0, so (Ausgang, "skalamax", 2) gives "outskalamax2" and (Eingang,
    // "einheit", 0) gives "ineinheit0".
    return (s == KonfigSeite::Ausgang ? "out" : "in") + std::string(feld) + std::to_string(kanal);
}

// The ini object refuses line breaks and other control characters in a value; a unit
// that came with such bytes from a file is kept readable instead of being dropped.
std::string EinheitFuerIni(const Einheitfeld& feld) {
    // Only bytes below 0x20 and 0x7F are replaced, so the UTF-8 sequences of characters such as
    // 'ä' stay whole, because all their bytes are 0x80 or above.
    std::string text = EinheitAnzeige(feld);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = '?';
        }
    }
    return text;
}

// The target changes only when the key is found (result 1) and the number is finite; otherwise it
// keeps the default that KonfigAusIniLesen put there.
void DoubleLesen(ini::IniText ini, const std::string& key, double* ziel) {
    double wert = 0.0;
    if (ini::Ini_GetDouble(ini, kKonfigSektion, key, &wert) == 1 && std::isfinite(wert)) {
        *ziel = wert;
    }
}

// A stored full scale of 12 V, for example, fails IstGueltigerVollausschlag, and the default of 10
// V stays.
void VollausschlagLesen(ini::IniText ini, const char* key, double* ziel) {
    double wert = 0.0;
    if (ini::Ini_GetDouble(ini, kKonfigSektion, key, &wert) == 1 &&
        IstGueltigerVollausschlag(wert)) {
        *ziel = wert;
    }
}

// The raw text goes through EinheitAusText, so it is turned into Windows-1252 and cut after 8
// bytes before it lands in the field.
void EinheitLesen(ini::IniText ini, const std::string& key, Einheitfeld* ziel) {
    std::string text;
    if (ini::Ini_GetRawString(ini, kKonfigSektion, key, &text) == 1) {
        *ziel = EinheitAusText(text);
    }
}

void KanalSchreiben(ini::IniText ini, const KonfigDaten& k, KonfigSeite s, int i) {
    const auto f = KonfigSeiteFelder(k, s);
    ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel(s, "min", i), (*f.min)[i]);
    ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel(s, "max", i), (*f.max)[i]);
    ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel(s, "skalamin", i), (*f.skalamin)[i]);
    ini::Ini_PutDouble(ini, kKonfigSektion, Schluessel(s, "skalamax", i), (*f.skalamax)[i]);
    // The text has no control character left, so the put cannot refuse it.
    (void)ini::Ini_PutRawString(ini, kKonfigSektion, Schluessel(s, "einheit", i),
                                EinheitFuerIni((*f.einheit)[i]));
}

// Writes through the pointers from KonfigSeiteFelder straight into k, one channel of one side.
void KanalLesen(ini::IniText ini, KonfigDaten& k, KonfigSeite s, int i) {
    const auto f = KonfigSeiteFelder(k, s);
    DoubleLesen(ini, Schluessel(s, "min", i), &(*f.min)[i]);
    DoubleLesen(ini, Schluessel(s, "max", i), &(*f.max)[i]);
    DoubleLesen(ini, Schluessel(s, "skalamin", i), &(*f.skalamin)[i]);
    DoubleLesen(ini, Schluessel(s, "skalamax", i), &(*f.skalamax)[i]);
    EinheitLesen(ini, Schluessel(s, "einheit", i), &(*f.einheit)[i]);
}

}  // namespace

void KonfigInIniSchreiben(ini::IniText ini, const KonfigDaten& k) {
    ini::Ini_PutDouble(ini, kKonfigSektion, "voutmax", k.voutmax);
    ini::Ini_PutDouble(ini, kKonfigSektion, "vinmax", k.vinmax);
    // For each channel the output keys come before the input keys.
    for (int i = 0; i < kKonfigKanaele; ++i) {
        KanalSchreiben(ini, k, KonfigSeite::Ausgang, i);
        KanalSchreiben(ini, k, KonfigSeite::Eingang, i);
    }
}

KonfigDaten KonfigAusIniLesen(ini::IniText ini) {
    // Starting from KonfigStandard is what gives every missing or refused key its default value.
    KonfigDaten k = KonfigStandard();
    VollausschlagLesen(ini, "voutmax", &k.voutmax);
    VollausschlagLesen(ini, "vinmax", &k.vinmax);
    for (int i = 0; i < kKonfigKanaele; ++i) {
        KanalLesen(ini, k, KonfigSeite::Ausgang, i);
        KanalLesen(ini, k, KonfigSeite::Eingang, i);
    }
    return k;
}
