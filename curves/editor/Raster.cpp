/*
 * Holds the snapping arithmetic of the editors: the Y raster, the time grid and the digit grid.
 * Every digital result passes through DigitalwertRunden via Ganz.
 */
#include "curves/editor/Raster.h"

#include <cmath>

#include "frame/KonfigDaten.h"

namespace {

// Below this a step would put every digit on a grid point of its own many times over.
constexpr double kKleinsterSchritt = 1e-9;

double Ganz(double v) {
    return DigitalwertRunden(v);
}

}  // namespace

bool RasterschrittZaehlt(double schritt) {
    return std::isfinite(schritt) && std::fabs(schritt) >= kKleinsterSchritt;
}

double YRasterWert(double y, double raster, Umrechnung zuDigital, int kanal) {
    double v = y;
    if (raster != 0.0) {
        // The anchor is the digital place of physical 0. With basis 2048, a step of 100 digits and
        // y 2130: floor(82 / 100 + 0.5) = 1, so 2148.
        const double basis = zuDigital(kanal, 0.0);
        const double schritt = zuDigital(kanal, raster) - basis;
        if (std::isfinite(basis) && RasterschrittZaehlt(schritt)) {
            v = basis + schritt * std::floor((y - basis) / schritt + 0.5);
        }
    }
    return Ganz(v);
}

double Zeitgitter::Naechster(double x) const {
    return anker + std::floor((x - anker) / schritt + 0.5) * schritt;
}

double Zeitgitter::Darueber(double v) const {
    const double t = Naechster(v);
    // A point at v moves one step further. fabs keeps this right of v for a negative step. Anchor
    // 0, step 10, v 20 gives 30.
    return t <= v ? t + std::fabs(schritt) : t;
}

double Zeitgitter::Darunter(double v) const {
    const double t = Naechster(v);
    return t >= v ? t - std::fabs(schritt) : t;
}

double Stellengitter::Naechster(double x) const {
    const double s = schritt;
    return Ganz(s > 0.0 ? s * std::floor(0.5 + x / s) : x);
}

double Stellengitter::Darueber(double x) const {
    const double s = schritt;
    // s 10, x 25: floor(2.5) + 1 = 3, so 30. x = 30 also gives 40.
    return Ganz(s > 0.0 ? std::floor(0.5 + s * (std::floor(x / s) + 1.0)) : x);
}

double Stellengitter::Darunter(double x) const {
    const double s = schritt;
    // x - 1 makes a point lying exactly on the raster give the one below. x 30: floor(29 / 10) =
    // 2, so 20.
    return Ganz(s > 0.0 ? std::floor(0.5 + s * std::floor((x - 1.0) / s)) : x);
}

Stellengitter StellengitterAus(double raster, Umrechnung zuDigital, int kanal) {
    if (raster == 0.0) {
        return {};
    }
    // A reversed scaling gives a negative value, which the absolute value turns back into the same
    // step.
    const double s = std::fabs(zuDigital(kanal, raster));
    return {RasterschrittZaehlt(s) ? s : 0.0};
}
