// Input answers: an accepted one is "#aVnR", a plain decimal number and CR
// within 14 bytes, and the value is that number as strtod reads it in the C locale.
#include <cstdlib>

#include "FuzzHilfen.h"
#include "device/Geraeteprotokoll.h"

namespace {

bool SchlichteZahl(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    int ziffern = 0;
    int punkte = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++ziffern;
        } else if (s[i] == '.') {
            ++punkte;
        } else {
            return false;
        }
    }
    return ziffern > 0 && punkte <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char adresse = fuzz::Adresse(data[0]);
    const char kanal = static_cast<char>('1' + (data[0] >> 4) % 4);
    const std::string_view antwort(reinterpret_cast<const char*>(data + 1), size - 1);
    double wert = -12345.0;
    if (Geraeteprotokoll::EingangLesenAntwort(antwort, adresse, kanal, &wert) != 0) {
        fuzz::Pruefen(wert == -12345.0);
        return 0;
    }
    fuzz::Pruefen(antwort.size() <= Geraeteprotokoll::kEingangAntwortMax);
    const std::string kopf = std::string("#") + adresse + "V" + kanal + "R";
    fuzz::Pruefen(antwort.substr(0, 5) == kopf && antwort.back() == '\r');
    const std::string zahl(antwort.substr(5, antwort.size() - 6));
    fuzz::Pruefen(SchlichteZahl(zahl));
    fuzz::Pruefen(wert == std::strtod(zahl.c_str(), nullptr));
    return 0;
}
