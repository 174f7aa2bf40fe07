#include "frame/Einstellungsdatei.h"

#include "frame/ComPanel.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigPanel.h"
#include "platform/ini/ini.h"

namespace {
constexpr int kDateiFehlt = -802201;
constexpr int kDateiUnlesbar = -801202;
constexpr int kSchreibfehler = -800203;
}  // namespace

int ReadIni() {
    ini::IniText ini = ini::Ini_New(1);
    const int r = ini::Ini_ReadFromFile(ini, kEinstellungsdatei);
    if (r != 0) {
        ini::Ini_Dispose(ini);
        return r == ini::kFileMissing ? kDateiFehlt : kDateiUnlesbar;
    }
    // The section readers report nothing of their own (a bad value takes its default).
    static_cast<void>(ReadIniKonfigpanel(ini));
    static_cast<void>(ReadIniCompanel(ini));
    static_cast<void>(FenstermodulReadIni(Direktmodul(), ini));
    static_cast<void>(FenstermodulReadIni(Kurvenmodul(), ini));
    static_cast<void>(FenstermodulReadIni(Kennlinienmodul(), ini));
    ini::Ini_Dispose(ini);
    return 0;
}

int WriteIni() {
    ini::IniText ini = ini::Ini_New(1);
    static_cast<void>(WriteIniKonfigpanel(ini));
    static_cast<void>(WriteIniCompanel(ini));
    static_cast<void>(FenstermodulWriteIni(Direktmodul(), ini));
    static_cast<void>(FenstermodulWriteIni(Kurvenmodul(), ini));
    static_cast<void>(FenstermodulWriteIni(Kennlinienmodul(), ini));
    const int r = ini::Ini_WriteToFile(ini, kEinstellungsdatei);
    ini::Ini_Dispose(ini);
    return r != 0 ? kSchreibfehler : 0;
}
