// Hexchar2Int against the digit table, for every byte of the input.
#include <cstring>

#include "FuzzHilfen.h"
#include "device/Geraeteprotokoll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr char kKlein[] = "0123456789abcdef";
    static constexpr char kGross[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        int erwartet = -1;
        // Both tables are scanned in full, so 'a' and 'A' both give 10, and any other byte, such
        // as 'G' or 0x00, keeps -1.
        for (int k = 0; k < 16; ++k) {
            if (c == kKlein[k] || c == kGross[k]) {
                erwartet = k;
            }
        }
        // Pruefen aborts the run on any mismatch.
        fuzz::Pruefen(Hexchar2Int(c) == erwartet);
    }
    return 0;
}
