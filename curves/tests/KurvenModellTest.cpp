// The curve model without a window: time bases, durations and times, conversions,
// the all-or-nothing allocation and the "kurven" settings values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "curves/KurvenEinstellungen.h"
#include "curves/KurvenModell.h"
#include "curves/Zeitbasis.h"
#include "frame/KonfigDaten.h"
#include "platform/ini/ini.h"
#include "platform/util/allocation.h"

namespace {

// Fixture for tests that run straight on the model's globals; each test starts from a reset model,
// a fresh allocation seam and the default configuration, and TearDown repeats the same reset so a
// test that stops at a failed assertion does not leave curves, counters or settings behind for the
// next one.
class KurvenModell : public ::testing::Test {
  protected:
    void SetUp() override {
        util::ResetAllocationSeam();
        KurvenmodellZuruecksetzen();
        gKonfig = KonfigStandard();
    }
    void TearDown() override {
        util::ResetAllocationSeam();
        KurvenmodellZuruecksetzen();
        gKonfig = KonfigStandard();
    }

    // The current curve made of these points.
    static void Kurve(int k, const std::vector<KurvenPunkt>& punkte) {
        // Replaces the whole point array and sets anzahl to match it, so the array never holds
        // spare entries here; index k is not range-checked.
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
    }
};

// The model's codes and the box's device codes run in different orders: code 9 (500us) is device
// code 2, between 200us and 1ms. Codes 0, 1, 10 and -1 are unknown and give " ", 0 us and device
// code -1.
TEST_F(KurvenModell, ZeitbasenNachNameDauerUndGeraetecode) {
    struct Fall {
        int code;
        const char* name;
        double mikrosekunden;
        int geraetecode;
    };
    const Fall faelle[] = {
        {2, "100us", 100, 0},    {3, "200us", 200, 1},     {9, "500us", 500, 2},
        {4, "1ms", 1000, 3},     {5, "10ms", 10000, 4},    {6, "100ms", 100000, 5},
        {7, "1sek", 1000000, 6}, {8, "1min", 60000000, 7}, {0, " ", 0, -1},
        {1, " ", 0, -1},         {10, " ", 0, -1},         {-1, " ", 0, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        EXPECT_STREQ(ZeitbasisText(f.code), f.name);
        EXPECT_EQ(ZeitbasisInMikrosekunden(f.code), f.mikrosekunden);
        EXPECT_EQ(ZeitbasisGeraetecode(f.code), f.geraetecode);
        // Only known codes are mapped back, since device code -1 has no code to return to.
        if (f.geraetecode >= 0) {
            EXPECT_EQ(ZeitbasisAusGeraetecode(f.geraetecode), f.code);
        }
    }
    // The rings list them in the box's order.
    for (std::size_t i = 0; i < kZeitbasisCodes.size(); ++i) {
        // Entry i of kZeitbasisCodes has device code i, so a ring's index can go to the box as the
        // device code.
        EXPECT_EQ(ZeitbasisGeraetecode(kZeitbasisCodes[i]), static_cast<int>(i));
    }
    // Device codes outside 0 .. 7 map back to code 0, not to an error.
    for (int fremd : {-1, 8, 9, 255}) {
        EXPECT_EQ(ZeitbasisAusGeraetecode(fremd), 0) << fremd;
    }
}

// Only the exact name matches: a space anywhere, other letter case or an empty text gives 0.
TEST_F(KurvenModell, ZeitbasisAusTextNurBeiGenauGleichemNamen) {
    struct Fall {
        const char* text;
        int code;
    };
    const Fall faelle[] = {
        {"500us", 9},  {"100us", 2},  {"1min", 8}, {"500 us", 0}, {"500US", 0},
        {" 500us", 0}, {"500us ", 0}, {"", 0},     {" ", 0},      {"1 sek", 0},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(ZeitbasisAusText(f.text), f.code) << '"' << f.text << '"';
    }
}

TEST_F(KurvenModell, DauernSindGanzzahligeSummen) {
    // 4095 x 60 000 000 us = 245 700 000 000, a whole number that a double holds exactly.
    EXPECT_EQ(GeradenDauer({.y = 4095, .laenge = 4095, .zeitbasis = 8}), 245'700'000'000.0);
    EXPECT_EQ(GeradenDauer({.y = 0, .laenge = 7, .zeitbasis = 1}), 0.0);  // unknown code
    Kurve(0, {{.y = 0, .laenge = 1, .zeitbasis = 4}, {.y = 0, .laenge = 5, .zeitbasis = 2}});
    Kurve(2, {{.y = 0, .laenge = 3, .zeitbasis = 7}});
    // Curve 0: 1 x 1000 + 5 x 100 = 1500 us; curve 2 gives 3 x 1 000 000 for the maximum over all
    // curves.
    EXPECT_EQ(KurvenGesamtdauer(0), 1500.0);
    EXPECT_EQ(KurvenGesamtdauer(1), 0.0);  // no points
    EXPECT_EQ(MaxKurvendauer(), 3'000'000.0);
    EXPECT_EQ(PunktStartzeit(0), 0.0);
    // A line starts where the durations of the lines before it end; the index one past the last
    // line gives the curve's total duration.
    EXPECT_EQ(PunktStartzeit(1), 1000.0);
    EXPECT_EQ(PunktStartzeit(2), KurvenGesamtdauer(0));
}

TEST_F(KurvenModell, GeradeBeiZeitDecktHalboffeneIntervalle) {
    // Lines of 1000 us and 500 us.
    Kurve(0, {{.y = 0, .laenge = 1, .zeitbasis = 4}, {.y = 9, .laenge = 5, .zeitbasis = 2}});
    struct Fall {
        double t;
        int gerade;
    };
    const Fall faelle[] = {{0.0, 0},    {999.0, 0},  {999.9, 0},
                           {1000.0, 1}, {1499.0, 1}, {1500.0, 1},
                           {1e12, 1},   {-5.0, 0},   {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(GeradeBeiZeit(f.t), f.gerade) << f.t;
    }
    sgak = 1;
    Kurve(1, {{.y = 0, .laenge = 1, .zeitbasis = 5}});
    EXPECT_EQ(GeradeBeiZeit(20000.0), 0);  // the current curve's lines
}

TEST_F(KurvenModell, UmrechnungenUngerundet) {
    // In the default configuration 4095 digits are 10 V and one unit on channel 0 is one volt, so
    // 5.0 gives 2047.5, unrounded, and 12.0 on channel 3 gives 4914, above 4095.
    EXPECT_DOUBLE_EQ(SpannungAusDigital(4095), 10.0);
    EXPECT_DOUBLE_EQ(DigitalAusSpannung(10.0), 4095.0);
    EXPECT_DOUBLE_EQ(YPhysikalischAusYDigital(0, 4095), 10.0);
    EXPECT_DOUBLE_EQ(YDigitalAusYPhysikalisch(0, 5.0), 2047.5);
    EXPECT_DOUBLE_EQ(YDigitalAusYPhysikalisch(3, 12.0), 4914.0);  // not clamped

    // Output 2 at 5 V full scale, 1..5 V shown as 0..100 %.
    gKonfig.voutmax = 5.0;
    gKonfig.outmin[1] = 1.0;
    gKonfig.outmax[1] = 5.0;
    gKonfig.outskalamin[1] = 0.0;
    gKonfig.outskalamax[1] = 100.0;
    EXPECT_DOUBLE_EQ(PhysikalischAusSpannung(1, 3.0), 50.0);
    EXPECT_DOUBLE_EQ(SpannungAusPhysikalisch(1, 50.0), 3.0);
    EXPECT_DOUBLE_EQ(YPhysikalischAusYDigital(1, 819.0), 0.0);
    EXPECT_DOUBLE_EQ(YDigitalAusYPhysikalisch(1, 100.0), 4095.0);
    // voutmax is shared by all channels, so channel 0's 4095 digits now read 5 V.
    EXPECT_DOUBLE_EQ(YPhysikalischAusYDigital(0, 4095), 5.0);  // channel 1 as it was
}

TEST_F(KurvenModell, EntarteteKonfigurationenGebenFesteWerte) {
    struct Fall {
        const char* was;
        void (*einstellen)(KonfigDaten&);
        double physikalisch;  // converted to digital
        double digital;       // expected, and a whole digit through DigitalwertRunden
    };
    // Each degenerate case gives a finite, fixed result in place of a division by a zero width.
    const Fall faelle[] = {
        {"full scale 0", [](KonfigDaten& k) { k.voutmax = 0.0; }, 5.0, 0.0},
        // Equal volt points: every voltage is the scale min, 2.0 here.
        {"equal volt points",
         [](KonfigDaten& k) {
             k.outmin[0] = k.outmax[0] = 4.0;
             k.outskalamin[0] = 2.0;
         },
         3.0, 4.0 * 4095 / 10},
        // Equal physical points: every physical value is the lower volt point.
        {"equal physical points",
         [](KonfigDaten& k) {
             k.outskalamin[0] = k.outskalamax[0] = 7.0;
             k.outmin[0] = 2.0;
         },
         99.0, 2.0 * 4095 / 10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        gKonfig = KonfigStandard();
        f.einstellen(gKonfig);
        const double d = YDigitalAusYPhysikalisch(0, f.physikalisch);
        EXPECT_DOUBLE_EQ(d, f.digital);
        // The reverse conversion must stay finite in the same degenerate configurations.
        EXPECT_TRUE(std::isfinite(YPhysikalischAusYDigital(0, 1234.0)));
        // Rounding is half up: 1638.0 stays 1638 and 819.0 stays 819.
        EXPECT_EQ(DigitalwertRunden(d), static_cast<int>(f.digital + 0.5));
    }
    gKonfig = KonfigStandard();
    gKonfig.outmin[0] = gKonfig.outmax[0] = 4.0;
    gKonfig.outskalamin[0] = 2.0;
    // With equal volt points every digital value reads back as the scale min, 2.0.
    EXPECT_EQ(YPhysikalischAusYDigital(0, 0.0), 2.0);
    EXPECT_EQ(YPhysikalischAusYDigital(0, 4095.0), 2.0);
}

TEST_F(KurvenModell, InitLegtVierKurvenMitEinemPunktAn) {
    // Set before the init to show which globals it leaves alone (sgak, the count) and which it
    // resets (the grid).
    sgak = 2;
    sgKurvenanzahl = 1;
    sgYRaster[1] = 0.5;
    ASSERT_EQ(KurvenspeicherInit(), 0);
    for (int k = 0; k < kKurven; ++k) {
        const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        // Each curve starts with one point of length 1 and code 5, 10 ms, hence 10 000 us of
        // duration and view width.
        ASSERT_EQ(kurve.anzahl, 1);
        EXPECT_EQ(kurve.punkte[0].y, 0);
        EXPECT_EQ(kurve.punkte[0].laenge, 1);
        EXPECT_EQ(kurve.punkte[0].zeitbasis, 5);
        ASSERT_EQ(kurve.kommentar.size(), 1000u);
        EXPECT_EQ(kurve.kommentar[0], '\0');
        EXPECT_EQ(KurvenGesamtdauer(k), 10000.0);
        const RueckgaengigRing& ring = sgRueckgaengigRing[static_cast<std::size_t>(k)];
        for (const RueckgaengigSlot& slot : ring.slots) {
            ASSERT_EQ(slot.anzahl, 1);
            EXPECT_EQ(slot.punkte[0].laenge, 1);
            EXPECT_EQ(slot.punkte[0].zeitbasis, 5);
        }
        EXPECT_EQ(ring.rueckgaengigAnzahl, 0);
        EXPECT_EQ(ring.wiederherstellenAnzahl, 0);
        EXPECT_EQ(ring.ringIndex, 0);
        EXPECT_EQ(sgYZoomMin[static_cast<std::size_t>(k)], 0);
        EXPECT_EQ(sgYZoomMax[static_cast<std::size_t>(k)], 4095);
    }
    EXPECT_EQ(sgYRaster[1], 0.0);
    EXPECT_EQ(sgZwischenablage.anzahl, 0);
    EXPECT_TRUE(sgZwischenablage.punkte.empty());
    EXPECT_EQ(sgDither.teiler, 20);
    EXPECT_EQ(sgDither.tabelle[1], -100);
    EXPECT_EQ(sgXAnsichtMin, 0.0);
    EXPECT_EQ(sgXAnsichtMax, 10000.0);
    // From program start, not the initialisation's.
    EXPECT_EQ(sgak, 2);
    EXPECT_EQ(sgKurvenanzahl, 1);
    // One point costs 9 bytes.
    EXPECT_EQ(KurveSpeicherbedarf(0), 9);
}

TEST_F(KurvenModell, InitScheitertBeiJederAllokationGanz) {
    ASSERT_EQ(KurvenspeicherInit(), 0);
    const long long schritte = util::AllocationCount();
    // 4 curves x 12 allocations each = 48.
    ASSERT_EQ(schritte, 4 * 12);  // per curve: points, comment, ten undo slots
    KurvenmodellZuruecksetzen();
    // Fails allocation n alone on each pass, from the first to the last.
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        sgak = 3;
        sgKurvenanzahl = 2;
        sgYZoomMax[0] = 100;
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        EXPECT_EQ(KurvenspeicherInit(), -600402);
        // Every allocation was still tried, and nothing is kept or set.
        EXPECT_EQ(util::AllocationCount(), schritte);
        for (const KurvenDaten& kurve : sgKurven) {
            EXPECT_EQ(kurve.anzahl, 0);
            EXPECT_TRUE(kurve.punkte.empty());
            EXPECT_TRUE(kurve.kommentar.empty());
        }
        for (const auto& ring : sgRueckgaengigRing) {
            for (const RueckgaengigSlot& slot : ring.slots) {
                EXPECT_TRUE(slot.punkte.empty());
            }
        }
        // A failed init leaves the view and mode globals as they were.
        EXPECT_EQ(sgak, 3);
        EXPECT_EQ(sgKurvenanzahl, 2);
        EXPECT_EQ(sgYZoomMax[0], 100);
    }
}

TEST_F(KurvenModell, PunkteAllozierenBehaeltDenAnfangOderAllesBeiMangel) {
    ASSERT_EQ(KurvenspeicherInit(), 0);
    Kurve(1, {{.y = 1, .laenge = 2, .zeitbasis = 4}, {.y = 3, .laenge = 4, .zeitbasis = 5}});
    // Growing keeps the existing points; anzahl stays with the caller.
    ASSERT_EQ(KurvenpunkteAllozieren(1, 5), 0);
    ASSERT_EQ(sgKurven[1].punkte.size(), 5u);
    EXPECT_EQ(sgKurven[1].punkte[1].y, 3);
    EXPECT_EQ(sgKurven[1].anzahl, 2);  // the caller sets it

    util::FailAllocation(1);
    // A failed allocation returns -600403 and leaves the old array and its points untouched.
    EXPECT_EQ(KurvenpunkteAllozieren(1, 9), -600403);
    EXPECT_EQ(sgKurven[1].punkte.size(), 5u);
    EXPECT_EQ(sgKurven[1].punkte[0].laenge, 2);

    // Shrinking keeps the front of the array.
    ASSERT_EQ(KurvenpunkteAllozieren(1, 1), 0);
    ASSERT_EQ(sgKurven[1].punkte.size(), 1u);
    EXPECT_EQ(sgKurven[1].punkte[0].y, 1);
    ASSERT_EQ(KurvenpunkteAllozieren(1, 0), 0);  // an empty array is allowed
    EXPECT_TRUE(sgKurven[1].punkte.empty());
}

TEST_F(KurvenModell, SpeicherbedarfNeunBytesJePunkt) {
    ASSERT_EQ(KurvenspeicherInit(), 0);
    Kurve(0, std::vector<KurvenPunkt>(3630, {.y = 0, .laenge = 1, .zeitbasis = 4}));
    // 3630 points x 9 bytes = 32 670.
    EXPECT_EQ(KurveSpeicherbedarf(0), 32'670);
    EXPECT_EQ(MaxWert(1.0, 2.0), 2.0);
    EXPECT_EQ(MaxWert(2.0, 1.0), 2.0);
}

// ---- settings section "kurven" ----

KurvenEinstellungen AusText(const std::string& text, const KurvenEinstellungen& bisher) {
    // Parses the text into a fresh ini, lays its values over bisher, and disposes of the ini
    // before returning the copied result.
    ini::IniText ini = ini::Ini_New(1);
    EXPECT_EQ(ini::Ini_ReadFromString(ini, text), 0);
    const KurvenEinstellungen e = KurvenEinstellungenLesen(ini, bisher);
    ini::Ini_Dispose(ini);
    return e;
}

TEST_F(KurvenModell, EinstellungenNehmenGefundeneSchluesselUndLassenFehlende) {
    const KurvenEinstellungen bisher{.hintergrund = {1, 0, 1, 1}, .darstellung = 1};
    struct Fall {
        const char* text;
        std::array<int, 4> hintergrund;
        int darstellung;
    };
    // Found keys replace bisher's and missing ones keep them; a mark of 5 is stored as 1, and
    // darstellung falls to 3 when missing, 0, 7 or not an integer, while 1 and 2 are taken.
    const Fall faelle[] = {
        {"[kurven]\ndarstellung = 7\n", {1, 0, 1, 1}, 3},
        {"[kurven]\nhintergrund2 = 5\ndarstellung = 2\n", {1, 1, 1, 1}, 2},
        {"[kurven]\nhintergrund1 = 0\nhintergrund4 = -1\ndarstellung = 1\n", {0, 0, 1, 1}, 1},
        {"[kurven]\ndarstellung = 0\n", {1, 0, 1, 1}, 3},
        {"[kurven]\nhintergrund3 = x\ndarstellung = 2.0\n", {1, 0, 1, 1}, 3},
        {"[com]\nport = 1\n", {1, 0, 1, 1}, 3},  // no section: marks stay, mode 3
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const KurvenEinstellungen e = AusText(f.text, bisher);
        EXPECT_EQ(e.hintergrund, f.hintergrund);
        EXPECT_EQ(e.darstellung, f.darstellung);
    }
}

TEST_F(KurvenModell, EinstellungenSchreibenAlleFuenfSchluessel) {
    ini::IniText ini = ini::Ini_New(1);
    KurvenEinstellungenSchreiben(ini, {.hintergrund = {0, 1, 0, 1}, .darstellung = 2});
    // All five keys are written under "kurven", darstellung first, then hintergrund1 to
    // hintergrund4.
    EXPECT_EQ(ini::Ini_WriteToString(ini),
              "[kurven]\ndarstellung = 2\nhintergrund1 = 0\nhintergrund2 = 1\nhintergrund3 = "
              "0\nhintergrund4 = 1\n");
    ini::Ini_Dispose(ini);
}

}  // namespace
