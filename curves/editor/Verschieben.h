// The move tool of both editors without a window: the neighbours of a dragged point,
// its place between them on a grid (Raster.h), and the lengths its two lines get.
// X is microseconds in the curve editor and input digits in the characteristic editor;
// a line's length counts ticks of its time base, or digits.
#pragma once

#include <algorithm>
#include <cmath>

#include "curves/KurvenPunkt.h"
#include "curves/editor/Werkzeugmeldungen.h"

struct Nachbarn {
    int vorher = 0;
    int nachher = 0;
};

// max(i - 1, 0) and min(i + 1, anzahl - 1): the first point is its own left neighbour,
// the last its own right one.
constexpr Nachbarn NachbarnVon(int i, int anzahl) {
    return {std::max(i - 1, 0), std::min(i + 1, anzahl - 1)};
}

// x on the grid g between the neighbours' X: the grid point nearest to x; at or left of
// `vorher` the first grid point right of it; then, unless the point is the last, at or
// right of `nachher` the last grid point left of it. Where no grid point lies strictly
// between, the result lies at or beyond a neighbour and the caller decides.
template <class Gitter>
double ZwischenNachbarn(const Gitter& g, double x, double vorher, double nachher, bool letzter) {
    double t = g.Naechster(x);
    if (t <= vorher) {
        t = g.Darueber(vorher);
    }
    if (!letzter && t >= nachher) {
        t = g.Darunter(nachher);
    }
    return t;
}

// What sets the editors' moves apart: the longest line, and what is added to a length
// before it is truncated to whole ticks or digits.
struct Laengenregel {
    double hoechstens = 0.0;
    double rundung = 0.0;
};

// The new lengths of a moved point's two lines, or the refusal.
struct Verschiebung {
    const char* ablehnung = nullptr;
    double laengeVorher = 0.0;
    double laengePunkt = 0.0;
};

// Point `punkt` (not the first) moved to x after `vorher` at xVorher and before its next
// point at xNachher. tick(p) is the X extent of one tick of p's line, as an integer type
// where the lines' joint extent must be kept exactly. The line before gets
// (x - xVorher) / tick; the point's own line (xNachher - x) / tick, except for the last
// point, whose line keeps its length. A length above the rule's longest is "too long",
// one of no tick, or two lines that would not keep their joint extent, is unforeseen.
template <class Tick>
Verschiebung VerschobeneLaengen(const KurvenPunkt& vorher, const KurvenPunkt& punkt, bool letzter,
                                double xVorher, double x, double xNachher, Tick tick,
                                Laengenregel regel) {
    const auto tickVorher = tick(vorher);
    const auto tickPunkt = tick(punkt);
    using Mass = decltype(tickVorher + tickPunkt);
    const double a = (x - xVorher) / static_cast<double>(tickVorher);
    // Written so that not a number is too long.
    if (!(a <= regel.hoechstens)) {
        return {.ablehnung = kMeldungResultierendZuLang};
    }
    const double l1 = std::trunc(a + regel.rundung);
    if (!(l1 > 0.0)) {
        return {.ablehnung = kMeldungUnvorhergesehen};
    }
    double l2 = punkt.laenge;  // the last point's line keeps its length
    if (!letzter) {
        const double b = (xNachher - x) / static_cast<double>(tickPunkt);
        if (!(b <= regel.hoechstens)) {
            return {.ablehnung = kMeldungResultierendZuLang};
        }
        l2 = std::trunc(b + regel.rundung);
        if (!(l2 > 0.0)) {
            return {.ablehnung = kMeldungUnvorhergesehen};
        }
        const Mass vorherNeu = static_cast<Mass>(l1) * tickVorher;
        const Mass punktNeu = static_cast<Mass>(l2) * tickPunkt;
        const Mass vorherAlt = static_cast<Mass>(vorher.laenge) * tickVorher;
        const Mass punktAlt = static_cast<Mass>(punkt.laenge) * tickPunkt;
        if (vorherNeu + punktNeu != vorherAlt + punktAlt) {
            return {.ablehnung = kMeldungUnvorhergesehen};
        }
    }
    return {.laengeVorher = l1, .laengePunkt = l2};
}
