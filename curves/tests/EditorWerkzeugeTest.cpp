// The tool pieces both editors share, each with the curve editor's parameters (time in
// microseconds, lines in ticks of their time base) and the characteristic editor's
// (input digits, lines in digits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "curves/editor/Punktsuche.h"
#include "curves/editor/Raster.h"
#include "curves/editor/Verschieben.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Time-base codes and their ticks in microseconds.
constexpr int k100us = 2, k200us = 3, k500us = 9, k1ms = 4, k10ms = 5;

std::int64_t TickUs(const KurvenPunkt& p) {
    switch (p.zeitbasis) {
        case k100us:
            return 100;
        case k200us:
            return 200;
        case k500us:
            return 500;
        case k1ms:
            return 1000;
        case k10ms:
            return 10000;
        default:
            return 0;
    }
}

// A line's duration in microseconds.
double DauerUs(const KurvenPunkt& p) {
    return static_cast<double>(p.laenge * TickUs(p));
}

// One digit per digit of length: the characteristic's code factor.
double Stelle(const KurvenPunkt&) {
    return 1.0;
}

double LaengeInStellen(const KurvenPunkt& p) {
    return p.laenge;
}

KurvenPunkt P(int y, int laenge, int zeitbasis = 0) {
    return {.y = y, .laenge = laenge, .zeitbasis = static_cast<std::uint8_t>(zeitbasis)};
}

// ---- The raster rule -------------------------------------------------------------------

TEST(EditorWerkzeuge, EinRasterschrittUnter1e9IstKeinRaster) {
    EXPECT_TRUE(RasterschrittZaehlt(1e-9));
    EXPECT_FALSE(RasterschrittZaehlt(std::nextafter(1e-9, 0.0)));
    EXPECT_TRUE(RasterschrittZaehlt(-1e-9));  // a reversed scaling's step, by its size
    EXPECT_FALSE(RasterschrittZaehlt(std::nextafter(-1e-9, 0.0)));
    EXPECT_FALSE(RasterschrittZaehlt(0.0));
    EXPECT_FALSE(RasterschrittZaehlt(kInf));
    EXPECT_FALSE(RasterschrittZaehlt(-kInf));
    EXPECT_FALSE(RasterschrittZaehlt(kNaN));
    EXPECT_TRUE(RasterschrittZaehlt(409.5));
}

// 0..10 V as 0..10 on the default full scale: 409.5 digits per unit.
double ZehnVolt(int, double v) {
    return v * 409.5;
}
// 1..6 V as 0..1000: physical 0 lies at digital 409.5.
double EinsBisSechsVolt(int, double v) {
    return (1.0 + 5.0 * v / 1000.0) * 409.5;
}
// Equal physical points: every value converts to one digit.
double Entartet(int, double) {
    return 3.0;
}
double Winzig(int, double v) {
    return v * 1e-12;
}
double KeineZahl(int, double) {
    return kNaN;
}

TEST(EditorWerkzeuge, YRasterAmPhysikalischenNullpunkt) {
    struct Fall {
        const char* was;
        Umrechnung umrechnung;
        double raster, y, erwartet;
    };
    const Fall faelle[] = {
        {"0.5 V: 2.5 V is digital 1023.75", ZehnVolt, 0.5, 1000, 1024},
        {"no raster: rounded", ZehnVolt, 0, 2000.6, 2001},
        {"no raster: clamped below", ZehnVolt, 0, -3, 0},
        {"no raster: clamped above", ZehnVolt, 0, 5000, 4095},
        {"on the raster: clamped", ZehnVolt, 0.5, 4200, 4095},
        {"the grid point at physical 0", EinsBisSechsVolt, 100, 400, 410},
        {"the one at physical 100", EinsBisSechsVolt, 100, 700, 614},
        {"the one at physical 200", EinsBisSechsVolt, 100, 800, 819},
        {"a step of 0 digits is no raster", Entartet, 100, 1000.4, 1000},
        {"a step of 5e-13 digits is none", Winzig, 0.5, 1000.4, 1000},
        {"a conversion to no number is none", KeineZahl, 0.5, 1000.4, 1000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(YRasterWert(f.y, f.raster, f.umrechnung, 0), f.erwartet);
    }
}

// ---- A dragged point between its neighbours -------------------------------------------

TEST(EditorWerkzeuge, ZwischenNachbarnAufDemZeitgitter) {
    // The grid of the coarser of the point's two lines, 10 ms here: counted from the
    // point before where that line is the coarser, back from the point after where the
    // point's own line is.
    struct Fall {
        const char* was;
        bool zurueck;  // the grid counts back from the point after
        double vorher, nachher, x;
        bool letzter;
        double erwartet;
    };
    const Fall faelle[] = {
        {"from the point before: nearest", false, 0, 35000, 17000, false, 20000},
        {"from the point before: a half goes on", false, 0, 35000, 15000, false, 20000},
        {"at or left of the point before: one step on", false, 0, 35000, -3000, false, 10000},
        // The grid point nearest the next one is 40000, past it: never onto or past it.
        {"right of the point after: the last point before it", false, 0, 35000, 40000, false,
         30000},
        {"the point after on the grid: one step before it", false, 0, 30000, 31000, false, 20000},
        {"the last point is bounded on the left only", false, 0, 35000, 40000, true, 40000},
        {"no grid point between: at the point before", false, 0, 5000, 3000, false, 0},
        {"back from the point after: nearest", true, 5000, 35000, 17000, false, 15000},
        {"back from the point after: a half goes back", true, 5000, 35000, 20000, false, 15000},
        {"left of the point before: the first point after it", true, 5000, 35000, 2000, false,
         15000},
        {"the point before off the grid", true, 7000, 35000, 1000, false, 15000},
        {"right of the point after: one step before it", true, 5000, 35000, 36000, false, 25000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Zeitgitter g =
            f.zurueck ? Zeitgitter{f.nachher, -10000} : Zeitgitter{f.vorher, 10000};
        EXPECT_EQ(ZwischenNachbarn(g, f.x, f.vorher, f.nachher, f.letzter), f.erwartet);
    }
}

TEST(EditorWerkzeuge, ZwischenNachbarnAufDemXRaster) {
    // One volt of input 2 on the default scaling: a step of 409.5 digits from digital 0,
    // every answer a whole digit.
    struct Fall {
        const char* was;
        double schritt, vorher, nachher, x;
        bool letzter;
        double erwartet;
    };
    const Fall faelle[] = {
        {"nearest: 2 x 409.5 rounded", 409.5, 0, 2000, 1000, false, 819},
        {"at or left of the point before: the next raster point above it", 409.5, 819, 2000, 700,
         false, 1229},
        {"at or right of the point after: the next one below it", 409.5, 0, 1229, 1300, false, 819},
        {"the last point: held at the end of the range", 409.5, 3000, 3000, 5000, true, 4095},
        {"no raster point between: at or beyond a neighbour", 409.5, 820, 1200, 1000, false, 819},
        {"no raster: the digit", 0, 0, 2000, 1000.4, false, 1000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(ZwischenNachbarn(Stellengitter{f.schritt}, f.x, f.vorher, f.nachher, f.letzter),
                  f.erwartet);
    }
    // The raster from its physical value: the digital value it converts to, by its size.
    EXPECT_EQ(StellengitterAus(1.0, ZehnVolt, 1).schritt, 409.5);
    EXPECT_EQ(StellengitterAus(-1.0, ZehnVolt, 1).schritt, 409.5);
    EXPECT_EQ(StellengitterAus(0.0, ZehnVolt, 1).schritt, 0.0);
    // Physical -200 lies at 0 V: a step of 0 digits.
    EXPECT_EQ(StellengitterAus(-200.0, EinsBisSechsVolt, 1).schritt, 0.0);
    EXPECT_EQ(StellengitterAus(0.5, Winzig, 1).schritt, 0.0);
}

// ---- The lengths of a move --------------------------------------------------------------

TEST(EditorWerkzeuge, VerschobeneLaengenJeEditor) {
    struct Fall {
        const char* was;
        KurvenPunkt vorher, punkt;
        bool letzter;
        double xVorher, x, xNachher;
        const char* ablehnung;
        double l1, l2;
    };
    const char* zuLang = "Resultierende Gerade ist zu lang!";
    const char* unvorhergesehen = "Unvorhergesehene Operation.";
    // Ticks of 4095 at most; lengths truncated.
    const Laengenregel kurve{.hoechstens = 4095, .rundung = 0.0};
    const Fall zeit[] = {
        {"1 ms before 10 ms", P(0, 5, k1ms), P(0, 3, k10ms), false, 0, 15000, 35000, nullptr, 15,
         2},
        {"200 us beside 500 us: the joint duration does not stay", P(0, 10, k200us),
         P(0, 4, k500us), false, 0, 2500, 4000, unvorhergesehen, 0, 0},
        {"200 us beside 500 us where it fits", P(0, 10, k200us), P(0, 4, k500us), false, 0, 3000,
         4000, nullptr, 15, 2},
        {"4095 ticks are the longest", P(0, 2, k100us), P(0, 1, k100us), true, 0, 409500, 200,
         nullptr, 4095, 1},
        {"4096 ticks are too long", P(0, 2, k100us), P(0, 1, k100us), true, 0, 409600, 200, zuLang,
         0, 0},
        {"onto the point before", P(0, 5, k1ms), P(0, 3, k10ms), false, 0, 0, 35000,
         unvorhergesehen, 0, 0},
        {"the last point's closing line keeps its ticks", P(0, 2, k10ms), P(0, 1, k10ms), true, 0,
         40000, 20000, nullptr, 4, 1},
        {"a line of no time base", P(0, 2, k1ms), P(0, 1, 0), false, 0, 1000, 3000, zuLang, 0, 0},
    };
    for (const Fall& f : zeit) {
        SCOPED_TRACE(f.was);
        const Verschiebung v = VerschobeneLaengen(f.vorher, f.punkt, f.letzter, f.xVorher, f.x,
                                                  f.xNachher, TickUs, kurve);
        EXPECT_STREQ(v.ablehnung, f.ablehnung);
        if (f.ablehnung == nullptr) {
            EXPECT_EQ(v.laengeVorher, f.l1);
            EXPECT_EQ(v.laengePunkt, f.l2);
        }
    }
    // Digits of 65535 at most; lengths rounded to the nearest digit.
    const Laengenregel kennlinie{.hoechstens = 65535, .rundung = 0.5};
    const Fall stellen[] = {
        {"between its neighbours", P(0, 100), P(0, 200), false, 100, 250, 400, nullptr, 150, 150},
        {"to the nearest digit", P(0, 100), P(0, 200), false, 100, 250.6, 400, nullptr, 151, 149},
        {"the last point's placeholder stays", P(0, 100), P(0, 1), true, 100, 300, 200, nullptr,
         200, 1},
        {"65536 digits are too long", P(0, 100), P(0, 1), true, 0, 65536, 100, zuLang, 0, 0},
        {"the two lengths do not add up", P(0, 100), P(0, 200), false, 100, 250, 350,
         unvorhergesehen, 0, 0},
    };
    for (const Fall& f : stellen) {
        SCOPED_TRACE(f.was);
        const Verschiebung v = VerschobeneLaengen(f.vorher, f.punkt, f.letzter, f.xVorher, f.x,
                                                  f.xNachher, Stelle, kennlinie);
        EXPECT_STREQ(v.ablehnung, f.ablehnung);
        if (f.ablehnung == nullptr) {
            EXPECT_EQ(v.laengeVorher, f.l1);
            EXPECT_EQ(v.laengePunkt, f.l2);
        }
    }
    // Truncated, the curve editor's rule leaves 150 + 149 and refuses.
    EXPECT_STREQ(VerschobeneLaengen(P(0, 100, k1ms), P(0, 200, k1ms), false, 100000, 250600, 400000,
                                    TickUs, kurve)
                     .ablehnung,
                 unvorhergesehen);
}

// ---- The nearest point ------------------------------------------------------------------

TEST(EditorWerkzeuge, NaechsterPunktUeberDieLaengenDesEditors) {
    // Lines of 2 units of length: X at 0, 2000 and 4000 us, or at 0, 2 and 4 digits; a
    // plot area of 1000 x 400 pixels.
    const std::vector<KurvenPunkt> drei = {P(1000, 2, k1ms), P(1000, 2, k1ms), P(3000, 1, k1ms)};
    // X at 0 and 3 digits.
    const std::vector<KurvenPunkt> zwei = {P(1000, 3), P(1000, 1)};
    struct Fall {
        const char* was;
        const std::vector<KurvenPunkt>& punkte;
        bool zeit;  // lines in microseconds; else in digits
        double spanne, x, y;
        int erwartet;
    };
    const Fall faelle[] = {
        {"microseconds", drei, true, 10000, 2900, 1000, 1},
        {"digits", drei, false, 10, 2.9, 1000, 1},
        {"digits: the same x lies beyond the last point", drei, false, 10, 2900, 1000, 2},
        {"a tie goes to the lower index", drei, false, 10, 1, 1000, 0},
        {"distances are truncated first: 1.8 and 1.2 tie", zwei, false, 10, 1.8, 1000, 0},
        {"nearer in pixels though farther in X", drei, true, 10000, 3100, 1000, 1},
        // On a Y zoom of 1000 digits the point before would be nearer.
        {"the full Y range weighs", drei, true, 10000, 3600, 1500, 2},
        {"a span below 1 counts as 1", drei, false, 0, 1.5, 1000, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Plotflaeche flaeche{.breite = 1000, .hoehe = 400, .spanne = f.spanne};
        EXPECT_EQ(f.zeit ? NaechsterPunkt(f.punkte, DauerUs, f.x, f.y, flaeche)
                         : NaechsterPunkt(f.punkte, LaengeInStellen, f.x, f.y, flaeche),
                  f.erwartet);
    }
    EXPECT_EQ(NaechsterPunkt({}, LaengeInStellen, 5, 5, {1000, 400, 10}), 0);
}

}  // namespace
