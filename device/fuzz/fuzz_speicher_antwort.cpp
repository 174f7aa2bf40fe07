// Memory block answers: an accepted one rebuilds, from the decoded bytes, to the
// answer itself (digits compared without case), its sum is right, and the data
// buffer is written only then.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzHilfen.h"
#include "device/Geraeteprotokoll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const char adresse = fuzz::Adresse(data[0]);
    const int start = data[1] | ((data[2] & 0x03) << 8);
    const std::string_view antwort(reinterpret_cast<const char*>(data + 3), size - 3);
    // Mostly the count the answer's length fits, so that deep faults are reached.
    int anzahl = 1 + (data[2] >> 2);
    if ((data[0] & 0x80) != 0 && antwort.size() >= 21) {
        anzahl = static_cast<int>((antwort.size() - 19) / 2);
    }
    // Exactly `anzahl` bytes, so that a write beyond them is caught.
    std::unique_ptr<unsigned char[]> block(new unsigned char[anzahl]);
    std::memset(block.get(), 0x5A, anzahl);
    const int code =
        Geraeteprotokoll::SpeicherLesenAntwort(antwort, adresse, 4, start, anzahl, block.get());
    if (code != 0) {
        for (int i = 0; i < anzahl; ++i) {
            fuzz::Pruefen(block[i] == 0x5A);
        }
        return 0;
    }
    std::string neu =
        std::string("#") + adresse + "BDR4" + fuzz::Hex(start, 4) + fuzz::Hex(anzahl, 4);
    for (int i = 0; i < anzahl; ++i) {
        neu += fuzz::Hex(block[i], 2);
    }
    neu += fuzz::Hex(Speichersumme(block.get(), anzahl), 4) + "\r";
    fuzz::Pruefen(fuzz::Gross(antwort, 6) == neu);
    return 0;
}
