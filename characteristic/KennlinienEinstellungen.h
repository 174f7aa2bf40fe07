// The "kennlinie" section of the settings file as plain values, apart from the window:
// the display mode.
#pragma once

#include "platform/ini/ini.h"

struct KennlinienEinstellungen {
    int darstellung = 3;  // 1 lines, 2 steps, 3 lines and steps
};

inline constexpr const char* kKennlinienSektion = "kennlinie";

// "darstellung" 1, 2 or 3 is taken; any other value, and a missing key, give 3.
KennlinienEinstellungen KennlinienEinstellungenLesen(ini::IniText ini);
// Always writes the key (3 for a mode that is none of the three).
void KennlinienEinstellungenSchreiben(ini::IniText ini, const KennlinienEinstellungen& e);
