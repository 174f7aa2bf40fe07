// The point nearest to the mouse, as both editors' tools look for it, without a window.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

#include "curves/KurvenPunkt.h"

// A plot area of breite x hoehe pixels showing `spanne` X units (below 1 counts as 1)
// and, for this search, the full Y range 0..4095 whatever the Y zoom.
struct Plotflaeche {
    int breite = 0;
    int hoehe = 0;
    double spanne = 1.0;
};

// The point nearest to (x, y) in pixels of the plot area, so that both axes weigh as
// they look. Each point's X is the sum of laenge(p) over the lines before it (the
// curve: microseconds; the characteristic: input digits). The X and Y distances are
// truncated to whole units first; a tie goes to the lower index; 0 without points.
template <class Laenge>
int NaechsterPunkt(std::span<const KurvenPunkt> punkte, Laenge laenge, double x, double y,
                   Plotflaeche flaeche) {
    const double sx = flaeche.breite / (flaeche.spanne >= 1.0 ? flaeche.spanne : 1.0);
    const double sy = flaeche.hoehe / 4095.0;
    std::size_t beste = 0;
    double besteDistanz = 0.0;
    double px = 0.0;
    for (std::size_t j = 0; j < punkte.size(); ++j) {
        const KurvenPunkt& p = punkte[j];
        const double dx = sx * std::trunc(std::fabs(x - px));
        const double dy = sy * std::trunc(std::fabs(y - p.y));
        const double distanz = std::sqrt(dx * dx + dy * dy);
        // Strictly nearer only: on a tie the lower index stays.
        if (j == 0 || distanz < besteDistanz) {
            beste = j;
            besteDistanz = distanz;
        }
        px += laenge(p);
    }
    return static_cast<int>(beste);
}
