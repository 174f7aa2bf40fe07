// Reading a curve image back on any header and area bytes, as the box might send
// them: it never crashes, a refusal leaves the result as it was, and an accepted
// image has in every used curve at least one point with a known time base, its areas
// filling the image exactly.
//
// The first byte chooses whether the checksum at 0 is made right, so the decoding
// behind the sum is reached; the rest is the image from address 0 (zero-padded to
// the length its header names).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "curves/KurvenSpeicherabbild.h"
#include "curves/Zeitbasis.h"

namespace {

void Pruefen(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool summeRichten = (data[0] & 1) != 0;
    std::vector<std::uint8_t> bild(data + 1, data + size);
    if (bild.size() < static_cast<std::size_t>(kAbbildKopf)) {
        bild.resize(kAbbildKopf, 0);
    }
    Kurvenabbildkopf kopf;
    kopf.laenge = -1;
    if (KurvenabbildkopfLesen(bild, &kopf) != 0) {
        Pruefen(kopf.laenge == -1);
        return 0;
    }
    Pruefen(kopf.laenge > kAbbildKopf && kopf.laenge <= kAbbildGroesse);
    bild.resize(static_cast<std::size_t>(kopf.laenge), 0);
    if (summeRichten) {
        kopf.pruefsumme = SpeicherPruefsumme(bild.data(), 2, kopf.laenge - 1);
    }

    GelesenesKurvenabbild g;
    g.anzahl = -1;
    if (KurvenabbildLesen(kopf, bild, &g) != 0) {
        Pruefen(g.anzahl == -1);
        for (const auto& p : g.punkte) {
            Pruefen(p.empty());
        }
        return 0;
    }
    Pruefen(g.anzahl == 1 || g.anzahl == 2 || g.anzahl == 4);
    std::size_t punkte = 0;
    for (int k = 0; k < kKurven; ++k) {
        const auto& p = g.punkte[static_cast<std::size_t>(k)];
        Pruefen(k < g.anzahl ? !p.empty() : p.empty());
        for (const KurvenPunkt& q : p) {
            Pruefen(ZeitbasisGeraetecode(q.zeitbasis) >= 0);
            Pruefen(q.y >= 0 && q.y <= 0xFFFF && q.laenge >= 0 && q.laenge <= 0xFFFF);
        }
        punkte += p.size();
    }
    Pruefen(kAbbildKopf + kGeraetpunkt * punkte == static_cast<std::size_t>(kopf.laenge));
    return 0;
}
