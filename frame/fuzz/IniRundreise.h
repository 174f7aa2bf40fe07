// What the settings fuzzers share: arbitrary text read as a settings file, the
// section reader's record checked, written back, read again and checked once more.
// A failed check aborts, so libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini/ini.h"

inline void FuzzPruefen(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// lesen(ini) -> record; schreiben(ini, record); pruefen(record) on what the text gave;
// rundreise(erst, wieder) on that record and the one read back from its written form.
template <class Lesen, class Schreiben, class Pruefen, class Rundreise>
int IniRundreise(const std::uint8_t* data, std::size_t size, Lesen lesen, Schreiben schreiben,
                 Pruefen pruefen, Rundreise rundreise) {
    ini::IniText ini = ini::Ini_New(1);
    if (ini == nullptr) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ini::Ini_ReadFromString(ini, text) == 0) {
        const auto erst = lesen(ini);
        pruefen(erst);
        ini::IniText zurueck = ini::Ini_New(1);
        schreiben(zurueck, erst);
        ini::IniText wieder = ini::Ini_New(1);
        FuzzPruefen(ini::Ini_ReadFromString(wieder, ini::Ini_WriteToString(zurueck)) == 0);
        rundreise(erst, lesen(wieder));
        ini::Ini_Dispose(wieder);
        ini::Ini_Dispose(zurueck);
    }
    ini::Ini_Dispose(ini);
    return 0;
}
