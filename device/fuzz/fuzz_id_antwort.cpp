// Identification answers: an accepted one is "#", the address, 1..26 graphic
// characters and CR, and the text handed on is exactly those characters.
#include "FuzzHilfen.h"
#include "device/Geraeteprotokoll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char adresse = fuzz::Adresse(data[0]);
    const std::string_view antwort(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string id;
    if (Geraeteprotokoll::IDLesenAntwort(antwort, adresse, &id) != 0) {
        fuzz::Pruefen(id.empty());
        return 0;
    }
    fuzz::Pruefen(!id.empty() && id.size() <= Geraeteprotokoll::kIDTextMax);
    for (char c : id) {
        fuzz::Pruefen(c > ' ' && c < 0x7F);
    }
    fuzz::Pruefen(antwort == "#" + std::string(1, adresse) + id + "\r");
    return 0;
}
