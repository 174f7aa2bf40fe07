// The arithmetic of the dither: from form, wanted frequency, amplitude and the
// curve-count mode to the table of steps, the clock divider and the frequency the box
// then reaches. Plain data; the pop-up (KurvenPanel_Dither) and the curve file's check
// use it alike.
#pragma once

#include <array>
#include <cstdint>

#include "curves/DitherDaten.h"

inline constexpr int kDitherFormen = 7;
inline constexpr int kDitherAmplitudeMax = 2047;

struct Ditherergebnis {
    int form = 0;         // 0..6; any other form counts as 0, the square
    double frequenz = 0;  // wanted, as given
    int amplitude = 0;    // digital, 0..2047
    int schritte = 2;     // N of the form
    int teiler = 1;       // 1..255
    double tickSekunden = 0;
    double frequenzIst = 0;                                 // 1 / (teiler x tick x N)
    std::array<std::int32_t, kDitherTabelleMax> tabelle{};  // the first N count, the rest 0
};

// Steps of a form: 2, 8, 12, 16, 20, 16, 20; 2 for any other form.
int DitherSchritte(int form);
// The box's tick in the curve-count mode: 100 us in mode 1, 200 us in mode 2, 500 us
// in mode 4 and any other.
double DitherTickSekunden(int kurvenanzahl);

// amplitudeDigital: unrounded (NaN and infinities are safe). The amplitude becomes a
// whole 0..2047, the divider 1 / (tick x N x f) a whole 1..255, both rounded by adding
// 0.5 and truncating. Square {A, -A}; triangle from 0 up to A at N/4, down to -A at
// 3N/4 and back, halves away from zero; sine A x sin(j x 6.2831854 / N), truncated
// towards zero.
Ditherergebnis DitherRechnen(int form, double frequenz, double amplitudeDigital, int kurvenanzahl);

// The computed fields into a record: form, frequency, amplitude, steps, divider and the
// first N table entries; the entries past N and the dither switch word keep theirs.
void DitherErgebnisEintragen(const Ditherergebnis& e, DitherDaten& d);

// The record computed again for the tick of a mode from its own digital values: its
// form (outside 0..6: 0), its frequency as the pop-up's field holds it (0.39..5000 Hz,
// 50 Hz when not finite) and its amplitude in digits. No unit enters, so a channel
// scaling without gain cannot turn the amplitude into 0.
Ditherergebnis DitherFuerModus(const DitherDaten& d, int kurvenanzahl);
