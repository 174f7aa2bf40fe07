// The "kurven" section of the settings file as plain values, apart from the window:
// the four background check marks and the display mode.
#pragma once

#include <array>

#include "platform/ini/ini.h"

struct KurvenEinstellungen {
    // Check marks of "Im Hintergrund zeigen" -> "Kurve 1".."Kurve 4", 0 or 1.
    std::array<int, 4> hintergrund{1, 1, 1, 1};
    int darstellung = 3;  // 1 lines, 2 steps, 3 lines and steps
};

inline constexpr const char* kKurvenSektion = "kurven";

// 1, 2 and 3; anything else gives 3.
int DarstellungGueltig(int wert);

// Starts from `bisher` (the marks as they stand): a "hintergrundN" key that is found
// sets its mark (non-zero counts as 1), a missing one leaves it; "darstellung" is taken
// when it is 1, 2 or 3, otherwise (missing too) 3.
KurvenEinstellungen KurvenEinstellungenLesen(ini::IniText ini, const KurvenEinstellungen& bisher);
// All five keys.
void KurvenEinstellungenSchreiben(ini::IniText ini, const KurvenEinstellungen& e);
