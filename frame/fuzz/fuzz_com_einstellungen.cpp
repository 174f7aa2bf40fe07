// The "com" section reader on arbitrary settings text: it never crashes, and what it
// hands on is always a value the window can take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/ComEinstellungen.h"
#include "platform/ini/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ini::IniText ini = ini::Ini_New(1);
    if (ini == nullptr) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ini::Ini_ReadFromString(ini, text) == 0) {
        const ComEinstellungen e = ComEinstellungenLesen(ini);
        if (!ComAdresseGueltig(static_cast<unsigned char>(e.adresse)) || !ComPortGueltig(e.port) ||
            !ComPortGueltig(e.lport)) {
            std::abort();
        }
        // What is written back reads back the same.
        ini::IniText zurueck = ini::Ini_New(1);
        ComEinstellungenSchreiben(zurueck, e);
        ini::IniText wieder = ini::Ini_New(1);
        if (ini::Ini_ReadFromString(wieder, ini::Ini_WriteToString(zurueck)) != 0) {
            std::abort();
        }
        const ComEinstellungen g = ComEinstellungenLesen(wieder);
        if (g.adresse != e.adresse || g.port != e.port || g.lport != e.lport ||
            g.stat1 != e.stat1 || g.stat2 != e.stat2) {
            std::abort();
        }
        ini::Ini_Dispose(wieder);
        ini::Ini_Dispose(zurueck);
    }
    ini::Ini_Dispose(ini);
    return 0;
}
