// The direct window's plain data without a window: the box scale at its edges and the
// ranges its controls span.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "direct/DirektUmrechnung.h"
#include "direct/Messprotokoll.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class DirektDaten : public ::testing::Test {
  protected:
    void SetUp() override { gKonfig = KonfigStandard(); }
    void TearDown() override { gKonfig = KonfigStandard(); }
};

TEST_F(DirektDaten, BoxwertAnDenEnden) {
    struct Fall {
        double voutmax, volt, boxwert;
    };
    const Fall faelle[] = {
        {10.0, 10.0 + 1e-10, 10.0},
        {10.0, 10.0 + 1e-8, 10.0 + 1e-8},
        {10.0, -1e-10, 0.0},
        {10.0, -1e-8, -1e-8},
        {5.0, 2.5, 5.0},
        {4.095, 4.095, 10.0},
        {0.0, 1.0, kNaN},
        {-10.0, -5.0, kNaN},
        {kNaN, 1.0, kNaN},
        {std::numeric_limits<double>::infinity(), 1.0, kNaN},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.voutmax) + " / " + std::to_string(f.volt));
        gKonfig.voutmax = f.voutmax;
        const double b = AusgangBoxwertAusSpannung(f.volt);
        if (std::isnan(f.boxwert)) {
            EXPECT_TRUE(std::isnan(b)) << b;
        } else {
            EXPECT_DOUBLE_EQ(b, f.boxwert);
        }
    }
    // An input without a scale reads as 0 V and 0 %.
    for (const double f : {0.0, -10.0, kNaN}) {
        gKonfig.vinmax = f;
        EXPECT_EQ(EingangSpannungAusBoxwert(5.0), 0.0);
        EXPECT_EQ(EingangProzentAusSpannung(5.0), 0.0);
    }
}

TEST_F(DirektDaten, BereicheDerAnzeigenUndDerNullwert) {
    struct Fall {
        double skalamin, skalamax;
        bool bereich;
        double min, max, null;
    };
    const Fall faelle[] = {
        {0, 10, true, 0, 10, 0},
        {100, 200, true, 100, 200, 100},
        {200, 100, true, 100, 200, 100},
        {-50, 50, true, -50, 50, 0},
        {-200, -100, true, -200, -100, -100},
        {5, 5, true, 4, 6, 5},
        {kNaN, 0, false, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.skalamin) + ".." + std::to_string(f.skalamax));
        gKonfig.outskalamin[2] = f.skalamin;
        gKonfig.outskalamax[2] = f.skalamax;
        const auto b = AnzeigebereichVon(KonfigSeite::Ausgang, 2);
        ASSERT_EQ(b.has_value(), f.bereich);
        if (b) {
            EXPECT_EQ(b->min, f.min);
            EXPECT_EQ(b->max, f.max);
        }
        if (f.bereich) {
            EXPECT_EQ(AusgangNullwert(2), f.null);
        }
    }
}

// A unit from a file may hold any byte: the log shows control characters as '?', so
// the line keeps its columns.
TEST_F(DirektDaten, EinheitMitSteuerzeichen) {
    gKonfig.ineinheit[0] = EinheitAusBytes("a\tb\nc\x7F\xB0");
    EXPECT_EQ(ProtokollEinheit(gKonfig, KonfigSeite::Eingang, 0), "a?b?c?°");
    EXPECT_EQ(ProtokollBereichszeile(gKonfig, KonfigSeite::Eingang, 0),
              "Eingang1: 0.000..10.000 a?b?c?°\n");
}

// The data line of the plain configuration (0..10 V everywhere, three decimals) and the
// code of a write cut after each field's first and last byte: date and time are bytes
// 0..19, the inputs 20..43, the outputs 44..68.
TEST_F(DirektDaten, DatenzeileUndIhreFelder) {
    ProtokollMesswerte w;
    w.eingangProzent = {50.0, 0.0, 75.0, 25.0};
    w.ausgangProzent = {10.0, 0.0, 0.0, 100.0};
    const ProtokollDatenzeile z = ProtokollDatenzeileBauen(gKonfig, "05-17-2024", "09:30:01", w);
    EXPECT_EQ(z.text,
              "17.05.2024\t09:30:01\t5.000\t0.000\t7.500\t2.500\t1.000\t0.000\t0.000\t10.000\n");
    struct Fall {
        std::size_t geschrieben;
        int code;
    };
    const Fall faelle[] = {{0, -301311},  {19, -301311}, {20, -301312},
                           {43, -301312}, {44, -301313}, {68, -301313}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(ProtokollzeileFehlercode(z, f.geschrieben), f.code) << f.geschrieben;
    }
}

}  // namespace
