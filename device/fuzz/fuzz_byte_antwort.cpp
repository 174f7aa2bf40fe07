// Status word and mode byte answers: an accepted one rebuilds, from the value,
// to the answer itself (hexadecimal digits compared without case).
#include "FuzzHilfen.h"
#include "device/Geraeteprotokoll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char adresse = fuzz::Adresse(data[0]);
    const int wahl = (data[0] >> 4) % 3;  // 0: mode, 1 and 2: status word
    const std::string_view antwort(reinterpret_cast<const char*>(data + 1), size - 1);
    int wert = -1;
    const int code = wahl == 0
                         ? Geraeteprotokoll::ModusLesenAntwort(antwort, adresse, &wert)
                         : Geraeteprotokoll::StatusLesenAntwort(antwort, adresse, wahl, &wert);
    if (code != 0) {
        fuzz::Pruefen(wert == -1);
        return 0;
    }
    fuzz::Pruefen(wert >= 0 && wert <= 255);
    const std::string echo = wahl == 0 ? "M1R$" : "S" + std::to_string(wahl) + "R$";
    const std::string neu = std::string("#") + adresse + echo + fuzz::Hex(wert, 2) + "\r";
    fuzz::Pruefen(fuzz::Gross(antwort, 6) == neu);
    return 0;
}
