/*
 * Updates a mark's start and end while its drag goes on and when it is released. Each place is the
 * X value rounded to a whole unit.
 */
#include "curves/editor/Markierwerkzeug.h"

#include <cmath>

void MarkierungZiehen(Markierung* m, bool neu, double x) {
    const double stelle = std::floor(x + 0.5);
    if (neu) {
        m->start = stelle;
        m->aktiv = 1;
    }
    m->ende = stelle;
}

void MarkierungSchliessen(Markierung* m, double x) {
    const double stelle = std::floor(x + 0.5);
    // The unrounded x is compared with the start, not the rounded place.
    if (m->start <= x) {
        m->ende = stelle;
    } else {
        m->ende = m->start;
        m->start = stelle;
    }
}
