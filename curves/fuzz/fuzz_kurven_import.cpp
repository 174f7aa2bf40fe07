// The curve text import on arbitrary bytes: no crash, a refusal is one of the import's
// codes whose message names a line within the file and leaves the result alone, and an
// accepted file gives curves of at least one point with lengths 1..65535 and known time
// bases, the last point of each of length 1.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "curves/KurvenTextformat.h"
#include "curves/Zeitbasis.h"

namespace {

bool BekannterCode(int code) {
    return code == kFehlerImportSpeicher ||
           (code <= kFehlerImportWerte && code >= kFehlerImportLeer);
}

// The physical lines of the bytes: CR LF, LF and CR each end one.
int Zeilen(std::string_view b) {
    int n = 1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] == '\n' || (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n'))) {
            ++n;
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KurvenImport ergebnis;
    ergebnis[0].anzahl = -5;  // a mark that a refusal must leave
    Importfehler fehler;
    const int code = KurvenTextAuswerten(bytes, &ergebnis, &fehler);
    if (code != 0) {
        if (!BekannterCode(code) || fehler.code != code || ergebnis[0].anzahl != -5) {
            std::abort();
        }
        constexpr std::string_view kAnfang = "Fehler in Zeile ";
        if (code != kFehlerImportLeer && code != kFehlerImportSpeicher) {
            if (fehler.meldung.rfind(kAnfang, 0) != 0) {
                std::abort();
            }
            int zeile = 0;
            const char* anfang = fehler.meldung.data() + kAnfang.size();
            std::from_chars(anfang, fehler.meldung.data() + fehler.meldung.size(), zeile);
            if (zeile < 1 || zeile > Zeilen(bytes)) {
                std::abort();
            }
        }
        return 0;
    }
    bool punkte = false;
    for (const KurvenDaten& kurve : ergebnis) {
        if (kurve.anzahl == 0) {
            continue;
        }
        punkte = true;
        if (kurve.anzahl < 1 || static_cast<std::size_t>(kurve.anzahl) != kurve.punkte.size() ||
            kurve.punkte.back().laenge != 1) {
            std::abort();
        }
        for (const KurvenPunkt& p : kurve.punkte) {
            if (p.laenge < 1 || p.laenge > 65535 || ZeitbasisInMikrosekunden(p.zeitbasis) == 0.0 ||
                p.y < 0 || p.y > 4095) {
                std::abort();
            }
        }
    }
    if (!punkte) {
        std::abort();
    }
    return 0;
}
