// The text import of the characteristic on arbitrary bytes: it never crashes, refuses
// only with its own codes, and an accepted text gives points with Y in 0..4095, every
// length at least 1 and the last 0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "characteristic/KennlinienTextformat.h"
#include "device/fuzz/FuzzHilfen.h"

using fuzz::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KennlinienDaten arbeit;
    const Importfehler fehler =
        KennlinienTextLesen(std::string(reinterpret_cast<const char*>(data), size), &arbeit);
    if (fehler.code != 0) {
        const int c = fehler.code;
        Pruefen(c == kFehlerKennlImportWerte || c == kFehlerKennlImportSpeicher ||
                c == kFehlerKennlImportY || c == kFehlerKennlImportX ||
                c == kFehlerKennlImportStart || c == kFehlerKennlImportFallend ||
                c == kFehlerKennlImportAbstand || c == kFehlerKennlImportLeer);
        Pruefen(!fehler.meldung.empty());
        return 0;
    }
    Pruefen(arbeit.anzahl >= 1 && static_cast<std::size_t>(arbeit.anzahl) == arbeit.punkte.size());
    for (int i = 0; i < arbeit.anzahl; ++i) {
        const KurvenPunkt& p = arbeit.punkte[static_cast<std::size_t>(i)];
        Pruefen(p.y >= 0 && p.y <= 4095);
        Pruefen(i + 1 < arbeit.anzahl ? p.laenge >= 1 : p.laenge == 0);
    }
    // The points go into a record as the commit copies them.
    KennlinienDaten ziel;
    Pruefen(KennlinieUebernehmen(ziel, arbeit) == 0 && ziel.anzahl == arbeit.anzahl);
    return 0;
}
