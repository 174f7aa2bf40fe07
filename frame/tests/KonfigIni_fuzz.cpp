// Section "konfig" of the settings file on arbitrary text: no crash, and whatever the
// file says the record holds valid full scales, finite numbers and short units.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/KonfigIni.h"

namespace {

void Pruefen(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ini::IniText ini = ini::Ini_New(1);
    if (ini == nullptr) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ini::Ini_ReadFromString(ini, text) == 0) {
        const KonfigDaten k = KonfigAusIniLesen(ini);
        Pruefen(IstGueltigerVollausschlag(k.voutmax) && IstGueltigerVollausschlag(k.vinmax));
        for (int n = 0; n < kKonfigKanaele; ++n) {
            for (double v : {k.outmin[n], k.outmax[n], k.outskalamin[n], k.outskalamax[n],
                             k.inmin[n], k.inmax[n], k.inskalamin[n], k.inskalamax[n]}) {
                Pruefen(std::isfinite(v));
            }
            Pruefen(EinheitBytes(k.outeinheit[n]).size() <= kEinheitMaxBytes);
            Pruefen(EinheitBytes(k.ineinheit[n]).size() <= kEinheitMaxBytes);
        }
        // Written back and read again, the record stays a valid one.
        ini::IniText neu = ini::Ini_New(1);
        KonfigInIniSchreiben(neu, k);
        ini::IniText wieder = ini::Ini_New(1);
        Pruefen(ini::Ini_ReadFromString(wieder, ini::Ini_WriteToString(neu)) == 0);
        const KonfigDaten k2 = KonfigAusIniLesen(wieder);
        Pruefen(k2.voutmax == k.voutmax && k2.vinmax == k.vinmax);
        for (int n = 0; n < kKonfigKanaele; ++n) {
            Pruefen(EinheitBytes(k2.ineinheit[n]).size() <= kEinheitMaxBytes);
        }
        ini::Ini_Dispose(wieder);
        ini::Ini_Dispose(neu);
    }
    ini::Ini_Dispose(ini);
    return 0;
}
