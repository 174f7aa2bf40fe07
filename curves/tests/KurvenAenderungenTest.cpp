// The edits behind the graph's tools where no window can reach: numbers the pop-up's
// fields never hold, times beyond the fields' reach, time bases and lengths from files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenModell.h"
#include "frame/KonfigDaten.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

int gSicherungen = 0;
void Zaehlen() {
    ++gSicherungen;
}

KurvenPunkt P(int y, int laenge, int zeitbasis) {
    return {.y = y, .laenge = laenge, .zeitbasis = static_cast<std::uint8_t>(zeitbasis)};
}

class KurvenAenderungen : public ::testing::Test {
  protected:
    void SetUp() override {
        KurvenmodellZuruecksetzen();
        ASSERT_EQ(KurvenspeicherInit(), 0);
        gKonfig = KonfigStandard();
        gSicherungen = 0;
    }
    void TearDown() override {
        KurvenmodellZuruecksetzen();
        gKonfig = KonfigStandard();
    }
    static void Kurve(const std::vector<KurvenPunkt>& punkte) {
        sgKurven[0].punkte.assign(punkte.begin(), punkte.end());
        sgKurven[0].anzahl = static_cast<int>(punkte.size());
    }
    static std::vector<int> Laengen() {
        std::vector<int> l;
        for (int i = 0; i < sgKurven[0].anzahl; ++i) {
            l.push_back(sgKurven[0].punkte[static_cast<std::size_t>(i)].laenge);
        }
        return l;
    }
};

TEST_F(KurvenAenderungen, YDesPunktesWirdInDoubleGeprueft) {
    struct Fall {
        double y;  // digital, as converted from the field
        const char* ablehnung;
        int ergebnis;  // the point's y afterwards
    };
    const Fall faelle[] = {
        {kNaN, "Y-Wert zu groß.", 2000},
        {kInf, "Y-Wert zu groß.", 2000},
        {-kInf, "Y-Wert zu klein.", 2000},
        {-1.5, "Y-Wert zu klein.", 2000},
        {-1.49, nullptr, 0},
        {4095.49, nullptr, 4095},
        {4095.5, "Y-Wert zu groß.", 2000},
        {1e300, "Y-Wert zu groß.", 2000},
        {-4.0e9, "Y-Wert zu klein.", 2000},
        {1234.5, nullptr, 1235},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.y);
        Kurve({P(1000, 5, 4), P(2000, 3, 5), P(3000, 1, 5)});
        gSicherungen = 0;
        const Aenderung a = PunktkoordinatenSetzen(1, std::nullopt, f.y, Zaehlen);
        if (f.ablehnung != nullptr) {
            ASSERT_NE(a.ablehnung, nullptr);
            EXPECT_STREQ(a.ablehnung, f.ablehnung);
        } else {
            EXPECT_EQ(a.ablehnung, nullptr);
        }
        EXPECT_EQ(sgKurven[0].punkte[1].y, f.ergebnis);
        EXPECT_EQ(gSicherungen, f.ergebnis != 2000 ? 1 : 0);
    }
}

TEST_F(KurvenAenderungen, ZeitenIn64Bit) {
    // 99999 h and the largest milliseconds the field takes.
    const Zeitfelder f{.stunden = 99999, .minuten = 59, .sekunden = 59, .millisekunden = 999.99};
    EXPECT_EQ(ZeitZusammensetzen(f), 99999LL * 3600000000LL + 59 * 60000000LL + 59999990LL);
    // Fractions round to whole microseconds.
    EXPECT_EQ(ZeitZusammensetzen({.millisekunden = 32.3}), 32300);
    EXPECT_EQ(ZeitZusammensetzen({.millisekunden = 0.0004}), 0);
    EXPECT_EQ(ZeitZusammensetzen({.millisekunden = 0.0006}), 1);
    // A line of 4095 minutes, shown and read back.
    const double t = 4095.0 * 60000000.0;
    const Zeitfelder z = ZeitZerlegen(t);
    EXPECT_EQ(z.stunden, 68);
    EXPECT_EQ(z.minuten, 15);
    EXPECT_EQ(ZeitZusammensetzen(z), static_cast<std::int64_t>(t));
    // A move that lands a whole 4095 minutes later is tested exactly.
    Kurve({P(0, 1, 8), P(0, 4095, 8), P(0, 1, 8)});
    EXPECT_EQ(PunktkoordinatenSetzen(2, StartzeitUs(2) - 60000000LL * 4000, std::nullopt, Zaehlen)
                  .ablehnung,
              nullptr);
    EXPECT_EQ(Laengen(), (std::vector<int>{1, 95, 1}));
}

TEST_F(KurvenAenderungen, UnbekannteZeitbasenAusEinerDateiBrechenNichts) {
    // Code 0 has no duration: no line of it is ever "at a time", and the tools that
    // take a point by its index divide by nothing and make no line of zero ticks.
    Kurve({P(0, 3, 4), P(1000, 2, 0), P(2000, 1, 0)});
    EXPECT_EQ(GeradeBeiZeit(3000), 2);
    EXPECT_STREQ(PunktVerschiebenAuf(1, 3500, 500, 0, Zaehlen).ablehnung,
                 "Resultierende Gerade ist zu lang!");
    EXPECT_NE(PunktkoordinatenSetzen(1, 2000, std::nullopt, Zaehlen).ablehnung, nullptr);
    EXPECT_NE(PunktkoordinatenSetzen(2, 5000, std::nullopt, Zaehlen).ablehnung, nullptr);
    EXPECT_NE(PunktAufloesenBei(1, Zaehlen).ablehnung, nullptr);
    double x = 1234.0, y = 10.0;
    VerschobenenPunktRastern(1, 2, 2, 0, &x, &y);
    EXPECT_EQ(x, 1234.0);  // no grid to snap to
    EXPECT_EQ(gSicherungen, 0);
    // The closing line takes a real time base and keeps its tick.
    EXPECT_TRUE(ZeitbasisSetzen(3000, 4, Zaehlen).geaendert);
    EXPECT_EQ(Laengen(), (std::vector<int>{3, 2, 1}));
}

TEST_F(KurvenAenderungen, ImportierteLangeGeradenWerdenGelesen) {
    // Imports carry lines of up to 65535 ticks; the tools read them and make no longer.
    Kurve({P(0, 65535, 4), P(4095, 65535, 4), P(0, 1, 4)});
    EXPECT_NE(PunktAufloesenBei(1, Zaehlen).ablehnung, nullptr);  // 131070 ticks merged
    EXPECT_TRUE(GeradeTeilenBei(1000.0, Zaehlen).geaendert);
    EXPECT_EQ(Laengen(), (std::vector<int>{1, 65534, 65535, 1}));
    EXPECT_EQ(sgKurven[0].punkte[1].y, 0);  // 4095 x 1 / 65535, its whole part
    EXPECT_TRUE(ZeitbasisSetzen(70000.0, 6, Zaehlen).ablehnung != nullptr);
}

TEST_F(KurvenAenderungen, EinWinzigesRasterIstAus) {
    // One raster step of 1e-12 V is far below a digit: off, not a division blow-up.
    EXPECT_EQ(YRasterAnwenden(0, 1000.4, 1e-12), 1000.0);
    EXPECT_EQ(YRasterAnwenden(0, 1000.4, kInf), 1000.0);
    EXPECT_EQ(YRasterAnwenden(0, 1000.4, kNaN), 1000.0);
    EXPECT_EQ(YRasterAnwenden(0, -50.0, 0.0), 0.0);
    EXPECT_EQ(YRasterAnwenden(0, kNaN, 0.0), 0.0);
}

}  // namespace
