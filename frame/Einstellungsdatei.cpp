#include "frame/Einstellungsdatei.h"

#include <sys/stat.h>

#include <array>

#include "frame/ComPanel.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigPanel.h"
#include "platform/ini/ini.h"

namespace {
constexpr int kDateiFehlt = -802201;
constexpr int kDateiUnlesbar = -801202;
constexpr int kSchreibfehler = -800203;

// Set when the file existed at start but could not be read.
bool sgUnlesbarBeimStart = false;

// The window modules' sections follow konfig and com in this order.
std::array<const Fenstermodul*, 3> ModulAbschnitte() {
    return {&Direktmodul(), &Kurvenmodul(), &Kennlinienmodul()};
}

}  // namespace

int ReadIni() {
    ini::IniText ini = ini::Ini_New(1);
    const int r = ini::Ini_ReadFromFile(ini, kEinstellungsdatei);
    sgUnlesbarBeimStart = r != 0 && r != ini::kFileMissing;
    if (r != 0) {
        ini::Ini_Dispose(ini);
        return r == ini::kFileMissing ? kDateiFehlt : kDateiUnlesbar;
    }
    // A section that fails does not keep the later ones from their settings; the first
    // failure is the result, which start-up shows.
    int ergebnis = ReadIniKonfigpanel(ini);
    const int com = ReadIniCompanel(ini);
    ergebnis = ergebnis != 0 ? ergebnis : com;
    for (const Fenstermodul* m : ModulAbschnitte()) {
        const int modul = FenstermodulReadIni(*m, ini);
        ergebnis = ergebnis != 0 ? ergebnis : modul;
    }
    ini::Ini_Dispose(ini);
    return ergebnis;
}

int WriteIni() {
    ini::IniText ini = ini::Ini_New(1);
    // A section that fails would be missing from the new file: the old file stays whole
    // and the section's code is the result.
    int ergebnis = WriteIniKonfigpanel(ini);
    if (ergebnis == 0) {
        ergebnis = WriteIniCompanel(ini);
    }
    for (const Fenstermodul* m : ModulAbschnitte()) {
        if (ergebnis == 0) {
            ergebnis = FenstermodulWriteIni(*m, ini);
        }
    }
    // A file that could not be read at start still holds the user's settings; this run
    // has only the defaults to write over them.
    struct stat info {};
    const bool bewahren = sgUnlesbarBeimStart && ::lstat(kEinstellungsdatei, &info) == 0;
    if (ergebnis == 0 && (bewahren || ini::Ini_WriteToFile(ini, kEinstellungsdatei) != 0)) {
        ergebnis = kSchreibfehler;
    }
    ini::Ini_Dispose(ini);
    return ergebnis;
}
