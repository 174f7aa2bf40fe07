// The *.dmr check on arbitrary bytes, for a load and for an append behind a few points:
// no crash, a refusal is one of the check's codes and leaves the target alone, and an
// accepted file has at least one point a curve, builds back into a file that the check
// accepts with the same contents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "curves/KurvenDateiFormat.h"

namespace {

bool Gleich(const KurvenPunkt& a, const KurvenPunkt& b) {
    return a.y == b.y && a.laenge == b.laenge && a.zeitbasis == b.zeitbasis;
}

bool Gleich(const KurvenDatei& a, const KurvenDatei& b) {
    if (a.kopf.modus != b.kopf.modus || a.kopf.kommentare != b.kopf.kommentare ||
        a.kopf.zyklen != b.kopf.zyklen || a.kopf.ruhezustand != b.kopf.ruhezustand ||
        DitherZuBytes(a.kopf.dither) != DitherZuBytes(b.kopf.dither) ||
        KonfigZuBytes(a.kopf.konfig) != KonfigZuBytes(b.kopf.konfig)) {
        return false;
    }
    for (std::size_t k = 0; k < kKurven; ++k) {
        if (a.punkte[k].size() != b.punkte[k].size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.punkte[k].size(); ++i) {
            if (!Gleich(a.punkte[k][i], b.punkte[k][i])) {
                return false;
            }
        }
    }
    return true;
}

KurvenPunkteSicht Sicht(const KurvenDatei& d) {
    KurvenPunkteSicht s;
    for (std::size_t k = 0; k < kKurven; ++k) {
        s[k] = std::span<const KurvenPunkt>(d.punkte[k].data(), d.punkte[k].size());
    }
    return s;
}

void Pruefen(std::span<const std::uint8_t> bytes, const KurvenPunkteSicht* davor) {
    KurvenDatei datei;
    datei.kopf.modus = -77;  // a mark that a refusal must leave
    const int code = KurvenDateiAuswerten(bytes, &datei, davor);
    if (code != 0) {
        if (code != kFehlerKurvenDateiKopf && code != kFehlerKurvenDateiKennung &&
            code != kFehlerKurvenDateiVersion && code != kFehlerKurvenDateiPunktzahl &&
            code != kFehlerKurvenDateiPunkte) {
            std::abort();
        }
        if (datei.kopf.modus != -77 || !datei.punkte[0].empty()) {
            std::abort();
        }
        return;
    }
    for (std::size_t k = 0; k < kKurven; ++k) {
        const std::size_t alt = davor != nullptr ? (*davor)[k].size() : 0;
        if (datei.punkte[k].size() < alt + 1 || datei.kopf.kommentare[k].size() > 999) {
            std::abort();
        }
    }
    if (davor != nullptr) {
        return;
    }
    // What the check took builds back into a file of the same contents.
    const std::string neu = KurvenDateiBauen(datei.kopf, Sicht(datei));
    KurvenDatei wieder;
    if (KurvenDateiAuswerten(
            std::span(reinterpret_cast<const std::uint8_t*>(neu.data()), neu.size()), &wieder) !=
            0 ||
        !Gleich(datei, wieder)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Pruefen(bytes, nullptr);
    const KurvenPunkt alt[] = {{.y = 1, .laenge = 2, .zeitbasis = 5}, {.y = 3, .laenge = 4}};
    const KurvenPunkteSicht davor = {std::span(alt), std::span(alt, 1), {}, std::span(alt)};
    Pruefen(bytes, &davor);
    return 0;
}
