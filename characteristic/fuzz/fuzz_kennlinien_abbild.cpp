// A slot image as the box may send it back, any 8224 bytes: the header is read, the
// checksum compared, and the table decoded as the read does, without a crash; the
// points it gives lie within 0..4095 and one input digit apart.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "characteristic/KennlinienAnstiegszeit.h"
#include "characteristic/KennlinienSpeicherabbild.h"
#include "device/fuzz/FuzzHilfen.h"

using fuzz::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KennlinienSpeicherabbild abbild{};
    std::copy_n(data, std::min(size, abbild.size()), abbild.begin());
    const KennlAbbildKopf kopf = KennlAbbildKopfLesen(abbild);
    (void)KennlPruefsummeStimmt(abbild);
    const double t = AnstiegszeitAusCode(kopf.anstiegszeitcode);
    Pruefen(t >= kAnstiegszeitMin * 0.999 && t <= kAnstiegszeitMax * 1.001);
    const int n = KennlEintraege(kopf);
    util::SeamVector<KurvenPunkt> punkte;
    Pruefen(KennlTabelleDekodieren(abbild, kKennlTabelleStart, n, &punkte) == 0);
    Pruefen(punkte.size() == static_cast<std::size_t>(n));
    for (const KurvenPunkt& p : punkte) {
        Pruefen(p.y >= 0 && p.y <= 4095 && p.laenge == 1 && p.zeitbasis == 0);
    }
    return 0;
}
