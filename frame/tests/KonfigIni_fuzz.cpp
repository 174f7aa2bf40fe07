// Section "konfig" of the settings file on arbitrary text: no crash, and whatever the
// file says the record holds valid full scales, finite numbers and short units.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/KonfigIni.h"
#include "frame/fuzz/IniRundreise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return IniRundreise(
        data, size, KonfigAusIniLesen, KonfigInIniSchreiben,
        [](const KonfigDaten& k) {
            FuzzPruefen(IstGueltigerVollausschlag(k.voutmax) &&
                        IstGueltigerVollausschlag(k.vinmax));
            for (int n = 0; n < kKonfigKanaele; ++n) {
                for (double v : {k.outmin[n], k.outmax[n], k.outskalamin[n], k.outskalamax[n],
                                 k.inmin[n], k.inmax[n], k.inskalamin[n], k.inskalamax[n]}) {
                    FuzzPruefen(std::isfinite(v));
                }
                FuzzPruefen(EinheitBytes(k.outeinheit[n]).size() <= kEinheitMaxBytes);
                FuzzPruefen(EinheitBytes(k.ineinheit[n]).size() <= kEinheitMaxBytes);
            }
        },
        // Written back and read again, the record stays a valid one.
        [](const KonfigDaten& k, const KonfigDaten& k2) {
            FuzzPruefen(k2.voutmax == k.voutmax && k2.vinmax == k.vinmax);
            for (int n = 0; n < kKonfigKanaele; ++n) {
                FuzzPruefen(EinheitBytes(k2.ineinheit[n]).size() <= kEinheitMaxBytes);
            }
        });
}
