/*
 * Turns a dither form, a wanted frequency and a digital amplitude into a step table, a clock
 * divider and the frequency reached in a curve-count mode. DitherRechnen does the arithmetic.
 * DitherFuerModus computes it again from a stored record after bounding its frequency.
 * DitherErgebnisEintragen copies the result back into a record.
 */
#include "curves/DitherRechnung.h"

#include <algorithm>
#include <cmath>

#include "frame/KonfigDaten.h"

namespace {

// Steps per form, indexed by form: form 0 is the square, 1 to 4 are triangles and 5 to 6 are sines
// in DitherRechnen.
constexpr std::array<int, kDitherFormen> kSchritte = {2, 8, 12, 16, 20, 16, 20};
// Written to eight digits as the box's tables have always been computed: with the
// truncation below it makes the peaks A - 1.
constexpr double kZweiPi = 6.2831854;

bool FormGueltig(int form) {
    return form >= 0 && form < kDitherFormen;
}

// Halves away from zero.
std::int32_t Runden(double v) {
    return static_cast<std::int32_t>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

}  // namespace

int DitherSchritte(int form) {
    return FormGueltig(form) ? kSchritte[static_cast<std::size_t>(form)] : kSchritte[0];
}

double DitherTickSekunden(int kurvenanzahl) {
    switch (kurvenanzahl) {
        case 1:
            return 100e-6;
        case 2:
            return 200e-6;
        default:
            return 500e-6;
    }
}

Ditherergebnis DitherRechnen(int form, double frequenz, double amplitudeDigital, int kurvenanzahl) {
    Ditherergebnis e;
    e.form = FormGueltig(form) ? form : 0;
    e.frequenz = frequenz;
    e.amplitude = DigitalwertRunden(amplitudeDigital, 0, kDitherAmplitudeMax);
    const int n = DitherSchritte(e.form);
    e.schritte = n;
    const int a = e.amplitude;
    for (int j = 0; j < n; ++j) {
        std::int32_t t = 0;
        if (e.form == 0) {
            t = j == 0 ? a : -a;
        } else if (e.form <= 4) {
            // Triangle example, a = 100 and n = 8, so x = 50: j = 0..7 gives 0, 50, 100, 50, 0,
            // -50, -100, -50, with the breaks at n/4 = 2 and 3n/4 = 6.
            const double x = 4.0 * a / n;
            const double v = j < n / 4 ? x * j : j < 3 * n / 4 ? 2.0 * a - x * j : x * j - 4.0 * a;
            t = Runden(v);
        } else {
            t = static_cast<std::int32_t>(a * std::sin(j * (kZweiPi / n)));
        }
        e.tabelle[static_cast<std::size_t>(j)] = t;
    }
    e.tickSekunden = DitherTickSekunden(kurvenanzahl);
    // Example in mode 4, with a 500 us tick, n = 2 and 50 Hz: 1 / (0.0005 x 2 x 50) = 20, so
    // teiler is 20 and frequenzIst is exactly 50 Hz. A very low frequency is held at 255.
    e.teiler = DigitalwertRunden(1.0 / (e.tickSekunden * n * frequenz), 1, 255);
    e.frequenzIst = 1.0 / (e.teiler * e.tickSekunden * n);
    return e;
}

void DitherErgebnisEintragen(const Ditherergebnis& e, DitherDaten& d) {
    d.form = e.form;
    d.frequenz = e.frequenz;
    d.amplitude = e.amplitude;
    d.schritte = e.schritte;
    d.teiler = e.teiler;
    std::copy_n(e.tabelle.begin(), e.schritte, d.tabelle.begin());
}

Ditherergebnis DitherFuerModus(const DitherDaten& d, int kurvenanzahl) {
    // The ranges of the pop-up's frequency field.
    constexpr double kFrequenzMin = 0.39, kFrequenzMax = 5000.0, kFrequenzStandard = 50.0;
    const double frequenz = std::isfinite(d.frequenz)
                                ? std::clamp(d.frequenz, kFrequenzMin, kFrequenzMax)
                                : kFrequenzStandard;
    return DitherRechnen(d.form, frequenz, d.amplitude, kurvenanzahl);
}
