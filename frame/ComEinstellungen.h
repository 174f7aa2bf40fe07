// The "com" section of the settings file as plain values, apart from the window.
//
// The reader checks every key by its own rule; a missing or invalid value gives the
// key's default, so any text in the file yields usable settings.
#pragma once

#include "platform/ini/ini.h"

struct ComEinstellungen {
    char adresse = '1';  // '1'..'9' or '&' (all boxes)
    int lport = -1;      // last port opened, 1..8 or -1
    int port = -1;       // port open at the end, 1..8 or -1
    int stat1 = 0;       // status query toggle at the end; read, no effect
    int stat2 = 0;       // status query remembered at the last port close; any value
};

inline constexpr const char* kComSektion = "com";

// True for the address characters the address ring offers.
bool ComAdresseGueltig(int zeichen);
// True for 1..8 and -1.
bool ComPortGueltig(int port);

ComEinstellungen ComEinstellungenLesen(ini::IniText ini);
void ComEinstellungenSchreiben(ini::IniText ini, const ComEinstellungen& e);
