// Section "konfig" of the settings file: the configuration record, key by key.
// Plain data and the ini object; the window side (ReadIniKonfigpanel,
// WriteIniKonfigpanel) lives in KonfigPanel.
#pragma once

#include "frame/KonfigDaten.h"
#include "platform/ini/ini.h"

inline constexpr const char* kKonfigSektion = "konfig";

// Writes "voutmax", "vinmax" and for each channel i = 0..3 "outmin<i>" .. "ineinheit<i>".
void KonfigInIniSchreiben(ini::IniText ini, const KonfigDaten& k);

// Starts from the defaults and takes every key that is present and valid. A full scale
// other than 4.095, 5.0 or 10.0, or a number that is not finite, counts as missing and
// its default stays; a unit name takes at most 8 bytes in Windows-1252.
KonfigDaten KonfigAusIniLesen(ini::IniText ini);
