// The *.dmo reader on arbitrary bytes: no crash, a refused file leaves the record
// alone, an accepted one carries its 352 bytes over unchanged, and every conversion
// of what it holds ends in a whole digital value within 0..4095.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "frame/KonfigDatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    KonfigStandardwerte();
    const KonfigBytes vorher = KonfigZuBytes(gKonfig);

    const int code = KonfigDateiAuswerten(bytes, &gKonfig);
    if (code != 0) {
        if (code != kKonfigDateiLadenLesen && code != kKonfigDateiLadenKennung &&
            code != kKonfigDateiLadenVersion) {
            std::abort();
        }
        if (KonfigZuBytes(gKonfig) != vorher) {
            std::abort();
        }
        return 0;
    }
    if (size < kKonfigDateiBytes) {
        std::abort();
    }
    const KonfigBytes nachher = KonfigZuBytes(gKonfig);
    if (std::memcmp(nachher.data(), data + kKonfigDateiRecordOffset, kKonfigBytes) != 0) {
        std::abort();
    }
    for (auto seite : {KonfigSeite::Ausgang, KonfigSeite::Eingang}) {
        for (int n = 0; n < kKonfigKanaele; ++n) {
            const KonfigBereich r = KonfigPhysikBereich(gKonfig, seite, n);
            for (double p : {r.min, r.max, 0.0, 1.0}) {
                const int d = DigitalwertRunden(KonfigPhysikZuDigital(gKonfig, seite, n, p));
                if (d < 0 || d > kDigitalMax) {
                    std::abort();
                }
            }
            if (EinheitBytes(seite == KonfigSeite::Ausgang ? gKonfig.outeinheit[n]
                                                           : gKonfig.ineinheit[n])
                    .size() > kEinheitMaxBytes) {
                std::abort();
            }
            (void)KonfigEinheit(gKonfig, seite, n);
        }
    }
    (void)KonfigurationenVergleichen(gKonfig, KonfigStandard());
    return 0;
}
