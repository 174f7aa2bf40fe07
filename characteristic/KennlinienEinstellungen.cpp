/*
 * Reads and writes the display mode under the key "darstellung". Gueltig turns any value outside
 * 1..3 into 3 in both directions.
 */
#include "characteristic/KennlinienEinstellungen.h"

namespace {

int Gueltig(int darstellung) {
    return darstellung >= 1 && darstellung <= 3 ? darstellung : 3;
}

}  // namespace

KennlinienEinstellungen KennlinienEinstellungenLesen(ini::IniText ini) {
    KennlinienEinstellungen e;
    int wert = 0;
    // The value is taken only when Ini_GetInt returns 1; otherwise the default 3 stays.
    if (ini::Ini_GetInt(ini, kKennlinienSektion, "darstellung", &wert) == 1) {
        e.darstellung = Gueltig(wert);
    }
    return e;
}

void KennlinienEinstellungenSchreiben(ini::IniText ini, const KennlinienEinstellungen& e) {
    ini::Ini_PutInt(ini, kKennlinienSektion, "darstellung", Gueltig(e.darstellung));
}
