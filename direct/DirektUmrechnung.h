// The direct window's values: the conversion rule of the configuration record on
// each side, the box's 0..10 scale, and the ranges its controls span. All read the
// record of the moment, gKonfig; nothing here knows a window.
#pragma once

#include <optional>

#include "frame/KonfigDaten.h"

// One-line wrappers over the record's conversion rule (channel 0..3).
double EingangPhysikalischAusDigital(double digital, int kanal);
double EingangSpannungAusDigital(double digital);
double EingangPhysikalischAusSpannung(double volt, int kanal);
double AusgangPhysikalischAusDigital(double digital, int kanal);
double AusgangSpannungAusDigital(double digital);
double AusgangPhysikalischAusSpannung(double volt, int kanal);
double AusgangSpannungAusPhysikalisch(double physik, int kanal);

// The box's 0..10 scale stands for 0..full scale. A full scale that is not above 0
// or not finite (a record from a file, until the configuration window is left) has
// no scale: an input then reads as 0 V and 0 %, and an output's box value is NaN,
// which the output command refuses.
double EingangSpannungAusBoxwert(double boxwert);
double EingangProzentAusSpannung(double volt);
double AusgangBoxwertAusSpannung(double volt);
// Box values this close outside 0..10 are the ends themselves: a scaling's round
// trip may miss full scale or zero by a rounding step, and the command refuses
// anything beyond.
inline constexpr double kBoxwertToleranz = 1e-9;
inline constexpr double kBoxwertMax = 10.0;

// What a meter, an extremes field or a knob spans: the lower to the higher of the
// physical values at digital 0 and 4095; an empty range P - 1..P + 1 around its one
// value; none when an end is not finite (the control keeps its range then).
struct Anzeigebereich {
    double min;
    double max;
};
std::optional<Anzeigebereich> AnzeigebereichVon(KonfigSeite seite, int kanal);

// Physical 0, held within the output's physical range: the end nearest 0 when 0 lies
// outside it.
double AusgangNullwert(int kanal);
