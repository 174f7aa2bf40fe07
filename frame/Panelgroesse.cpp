/*
 * Resizes the window keeping its start aspect ratio, never below the start size.
 */
#include "frame/Panelgroesse.h"

Panelgroesse AspektGroesse(int b0, int h0, int w, int h) {
    Panelgroesse g{w, h};
    if (b0 <= 0 || h0 <= 0) {
        return g;
    }
    const double sx = static_cast<double>(w) / b0;
    const double sy = static_cast<double>(h) / h0;
    double s = 0.0;
    // Example: a start size of 400×300 resized to 800×450 gives sy 1.5 < sx 2, so the width
    // becomes 600 and the height stays 450.
    if (sy < sx) {
        s = sy;
        g.breite = static_cast<int>(b0 * s + 0.5);
    } else {
        s = sx;
        g.hoehe = static_cast<int>(h0 * s + 0.5);
    }
    if (s < 1.0) {
        g.breite = b0;
        g.hoehe = h0;
    }
    return g;
}
