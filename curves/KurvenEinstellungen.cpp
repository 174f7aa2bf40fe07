/*
 * Moves the four background marks and the display mode between a settings text and a
 * KurvenEinstellungen value. Values are normalised both when read and when written, so the stored
 * keys only ever hold 0 or 1 and 1..3.
 */
#include "curves/KurvenEinstellungen.h"

#include <string>

namespace {

// Keys are numbered from 1 while the array is indexed from 0: k = 0 gives "hintergrund1", and k =
// 3 gives "hintergrund4".
std::string HintergrundSchluessel(int k) {
    return "hintergrund" + std::to_string(k + 1);
}

}  // namespace

int DarstellungGueltig(int wert) {
    return wert >= 1 && wert <= 3 ? wert : 3;
}

KurvenEinstellungen KurvenEinstellungenLesen(ini::IniText ini, const KurvenEinstellungen& bisher) {
    KurvenEinstellungen e = bisher;
    for (int k = 0; k < 4; ++k) {
        int wert = 0;
        if (ini::Ini_GetInt(ini, kKurvenSektion, HintergrundSchluessel(k), &wert) == 1) {
            e.hintergrund[static_cast<std::size_t>(k)] = wert != 0 ? 1 : 0;
        }
    }
    int darstellung = 0;
    // Unlike the marks, a missing "darstellung" does not keep the value from bisher; it falls back
    // to 3. A stored 7 also becomes 3, through DarstellungGueltig.
    e.darstellung = ini::Ini_GetInt(ini, kKurvenSektion, "darstellung", &darstellung) == 1
                        ? DarstellungGueltig(darstellung)
                        : 3;
    return e;
}

void KurvenEinstellungenSchreiben(ini::IniText ini, const KurvenEinstellungen& e) {
    for (int k = 0; k < 4; ++k) {
        ini::Ini_PutInt(ini, kKurvenSektion, HintergrundSchluessel(k),
                        e.hintergrund[static_cast<std::size_t>(k)] != 0 ? 1 : 0);
    }
    ini::Ini_PutInt(ini, kKurvenSektion, "darstellung", DarstellungGueltig(e.darstellung));
}
