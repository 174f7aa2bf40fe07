// The characteristic model without a window: the start state, the X arithmetic over
// the point lengths, the twelve conversions against the configuration record, the
// all-or-nothing allocation and the "kennlinie" settings values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "characteristic/KennlinienEinstellungen.h"
#include "characteristic/KennlinienModell.h"
#include "frame/KonfigDaten.h"
#include "platform/ini/ini.h"
#include "platform/util/allocation.h"

namespace {

// The model lives in global state (sgKennlinie, the undo ring, gKonfig), so each test starts and
// ends with the allocation seam reset, the model reset and the standard configuration.
class KennlinienModell : public ::testing::Test {
  protected:
    void SetUp() override {
        util::ResetAllocationSeam();
        KennlinienmodellZuruecksetzen();
        gKonfig = KonfigStandard();
    }
    void TearDown() override {
        util::ResetAllocationSeam();
        KennlinienmodellZuruecksetzen();
        gKonfig = KonfigStandard();
    }

    // Sets curve 0's points and count directly, without going through the model's allocation.
    static void Kurve(const std::vector<KurvenPunkt>& punkte) {
        sgKennlinie[0].punkte.assign(punkte.begin(), punkte.end());
        sgKennlinie[0].anzahl = static_cast<int>(punkte.size());
    }
};

TEST_F(KennlinienModell, StartzustandNachDerInitialisierung) {
    // The flag is set before init to show that init leaves it alone.
    sgKennlGeaendert = 1;
    ASSERT_EQ(KennlinienspeicherInit(), 0);
    const KennlinienDaten& k = sgKennlinie[0];
    ASSERT_EQ(k.anzahl, 1);
    EXPECT_EQ(k.punkte[0].y, 4095);
    EXPECT_EQ(k.punkte[0].laenge, 0);
    EXPECT_EQ(k.punkte[0].zeitbasis, 0);
    // The undo slots each hold the pair (4095, length 4095), (0, …).
    EXPECT_GE(k.punkte.size(), 2u);  // room for the first drawn point
    ASSERT_EQ(k.kommentar.size(), kKennlKommentarBytes);
    EXPECT_EQ(k.kommentar[0], '\0');
    for (const RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
        ASSERT_EQ(slot.anzahl, 2);
        EXPECT_EQ(slot.punkte[0].y, 4095);
        EXPECT_EQ(slot.punkte[0].laenge, 4095);
        EXPECT_EQ(slot.punkte[1].y, 0);
    }
    EXPECT_EQ(sgKennlRueckgaengigRing.rueckgaengigAnzahl, 0);
    EXPECT_EQ(sgKennlRueckgaengigRing.wiederherstellenAnzahl, 0);
    EXPECT_EQ(sgKennlRueckgaengigRing.ringIndex, 0);
    EXPECT_EQ(sgKennlYZoomMin, 0);
    EXPECT_EQ(sgKennlYZoomMax, 4095);
    EXPECT_EQ(sgKennlXAnsichtMin, 0.0);
    EXPECT_EQ(sgKennlXAnsichtMax, 4094.0);
    EXPECT_EQ(sgKennlak, 0);
    EXPECT_EQ(sgKennlGeaendert, 1);  // the changed flag is the file operations' to clear
    EXPECT_EQ(KennlPunktX(0), 0.0);
    EXPECT_EQ(KennlGesamtlaenge(0), 0.0);
    // The X end is 4095 even though the total length is 0.
    EXPECT_EQ(KennlXEnde(0), 4095.0);
    EXPECT_EQ(KennlCodeFaktor(0), 1.0);
    EXPECT_EQ(KennlCodeFaktor(7), 1.0);
}

TEST_F(KennlinienModell, InitScheitertBeiJederAllokationGanz) {
    ASSERT_EQ(KennlinienspeicherInit(), 0);
    const long long schritte = util::AllocationCount();
    // The twelve allocations are one for the points, one for the comment and one for each of the
    // ten undo slots.
    ASSERT_EQ(schritte, 12);  // points, comment, ten undo slots
    // A reset before the loop makes each round start from an empty model.
    KennlinienmodellZuruecksetzen();
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        // Preset view values show that a failed init does not touch the zoom or the X view.
        sgKennlYZoomMax = 100;
        sgKennlXAnsichtMin = 7.0;
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        EXPECT_EQ(KennlinienspeicherInit(), -600502);
        // Every allocation was still tried, and nothing is kept or set.
        EXPECT_EQ(util::AllocationCount(), schritte);
        EXPECT_EQ(sgKennlinie[0].anzahl, 0);
        EXPECT_TRUE(sgKennlinie[0].punkte.empty());
        EXPECT_TRUE(sgKennlinie[0].kommentar.empty());
        for (const RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
            EXPECT_TRUE(slot.punkte.empty());
        }
        EXPECT_EQ(sgKennlYZoomMax, 100);
        EXPECT_EQ(sgKennlXAnsichtMin, 7.0);
    }
}

TEST_F(KennlinienModell, PunkteAllozierenBehaeltDenAnfangOderAllesBeiMangel) {
    ASSERT_EQ(KennlinienspeicherInit(), 0);
    Kurve({{.y = 1, .laenge = 2}, {.y = 3, .laenge = 4}});
    // Growing the array keeps the existing points and leaves the count for the caller to set.
    ASSERT_EQ(KennlPunkteAllozieren(0, 5), 0);
    ASSERT_EQ(sgKennlinie[0].punkte.size(), 5u);
    EXPECT_EQ(sgKennlinie[0].punkte[1].y, 3);
    EXPECT_EQ(sgKennlinie[0].anzahl, 2);  // the caller sets it

    util::FailAllocation(1);
    // A failed growth keeps the array of five points, with its contents, unchanged.
    EXPECT_EQ(KennlPunkteAllozieren(0, 9), -600503);
    EXPECT_EQ(sgKennlinie[0].punkte.size(), 5u);
    EXPECT_EQ(sgKennlinie[0].punkte[0].laenge, 2);
    EXPECT_EQ(sgKennlinie[0].anzahl, 2);

    // Shrinking the array keeps the first points.
    ASSERT_EQ(KennlPunkteAllozieren(0, 1), 0);
    ASSERT_EQ(sgKennlinie[0].punkte.size(), 1u);
    EXPECT_EQ(sgKennlinie[0].punkte[0].y, 1);
    // Only the one curve, and no negative size.
    EXPECT_EQ(KennlPunkteAllozieren(1, 3), -600503);
    EXPECT_EQ(KennlPunkteAllozieren(0, -1), -600503);
    EXPECT_EQ(sgKennlinie[0].punkte.size(), 1u);
}

TEST_F(KennlinienModell, LaengenUndGeradeBeiX) {
    ASSERT_EQ(KennlinienspeicherInit(), 0);
    // The X of point i is the sum of the lengths before it. Point 1 is at 100 and point 2 at 101,
    // and any index past the end stays at the total.
    Kurve({{.y = 0, .laenge = 100}, {.y = 4095, .laenge = 1}});
    EXPECT_EQ(KennlPunktX(1), 100.0);
    EXPECT_EQ(KennlPunktX(2), 101.0);
    EXPECT_EQ(KennlPunktX(9), 101.0);  // no further than the points
    EXPECT_EQ(KennlGesamtlaenge(0), 101.0);
    EXPECT_EQ(KennlGeradenLaenge(sgKennlinie[0].punkte[0]), 100.0);
    struct Fall {
        double x;
        int gerade;
    };
    const Fall faelle[] = {{0, 0},    {50.7, 0}, {99.99, 0}, {100, 1},         {100.5, 1},
                           {2000, 1}, {5000, 1}, {-3, 0},    {std::nan(""), 1}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.x);
        EXPECT_EQ(KennlinieGeradeBeiX(f.x), f.gerade);
    }
    // Lengths a file may bring sum without overflow.
    Kurve({{.y = 0, .laenge = 2'147'483'647}, {.y = 0, .laenge = 2'147'483'647}, {.y = 0}});
    EXPECT_EQ(KennlGesamtlaenge(0), 2.0 * 2'147'483'647);
    EXPECT_EQ(KennlPunktX(2), 2.0 * 2'147'483'647);
    EXPECT_EQ(KennlinieGeradeBeiX(3e9), 1);
}

// Output 1, output 2, input 1 and input 2 each scaled apart, so a swapped side or
// channel gives another number.
KonfigDaten VierSkalen() {
    // Output full scale is 5 V and input full scale is 10 V, each over 4095 digits.
    KonfigDaten k = KonfigStandard();
    k.voutmax = 5.0;
    k.vinmax = 10.0;
    k.outmin = {0.5, 1.0, 0.0, 0.0};
    k.outmax = {4.5, 3.0, 10.0, 10.0};
    k.outskalamin = {-10.0, 0.0, 0.0, 0.0};
    k.outskalamax = {30.0, 250.0, 10.0, 10.0};
    k.inmin = {0.0, 1.0, 0.0, 0.0};
    k.inmax = {8.0, 6.0, 10.0, 10.0};
    k.inskalamin = {100.0, 0.0, 0.0, 0.0};
    k.inskalamax = {900.0, 1000.0, 10.0, 10.0};
    return k;
}

TEST_F(KennlinienModell, UmrechnungenFolgenSeiteUndKanal) {
    gKonfig = VierSkalen();
    // Outputs 5 V: 1638 digits are 2 V; output 1 is 10 a volt from -15, output 2 125 a
    // volt from -125. Inputs 10 V: 1638 digits are 4 V; input 1 is 100 a volt from 100,
    // input 2 200 a volt from -200.
    EXPECT_DOUBLE_EQ(KennlSpannungAusDigital(1638), 2.0);
    EXPECT_DOUBLE_EQ(KennlDigitalAusSpannung(2.0), 1638.0);
    EXPECT_DOUBLE_EQ(KennlEingangSpannungAusDigital(1638), 4.0);
    EXPECT_DOUBLE_EQ(KennlEingangDigitalAusSpannung(4.0), 1638.0);
    struct Fall {
        int c;
        double yVolt, yPhysik;  // output c
        double xVolt, xPhysik;  // input c
    };
    // Input 1 at 4 V is 100 + 4 × 100 = 500. Input 2 at 11 V is past its 6 V top and gives −200 +
    // 11 × 200 = 2000. Output 2 at 0 V gives −125.
    const Fall faelle[] = {
        {0, 2.0, 5.0, 4.0, 500.0},
        {1, 2.0, 125.0, 4.0, 600.0},
        {1, 0.0, -125.0, 11.0, 2000.0},  // outside the points: extrapolated
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.c << " " << f.yVolt << " " << f.xVolt);
        // The digital values come from volts over 4095 digits per full scale, so each case also
        // checks the digital round trip.
        const double yDigital = f.yVolt * 4095 / 5;
        const double xDigital = f.xVolt * 4095 / 10;
        EXPECT_DOUBLE_EQ(KennlPhysikalischAusSpannung(f.c, f.yVolt), f.yPhysik);
        EXPECT_DOUBLE_EQ(KennlSpannungAusPhysikalisch(f.c, f.yPhysik), f.yVolt);
        EXPECT_DOUBLE_EQ(KennlYPhysikalischAusYDigital(f.c, yDigital), f.yPhysik);
        EXPECT_DOUBLE_EQ(KennlYDigitalAusYPhysikalisch(f.c, f.yPhysik), yDigital);
        EXPECT_DOUBLE_EQ(KennlEingangPhysikalischAusSpannung(f.c, f.xVolt), f.xPhysik);
        EXPECT_DOUBLE_EQ(KennlEingangSpannungAusPhysikalisch(f.c, f.xPhysik), f.xVolt);
        EXPECT_DOUBLE_EQ(KennlXPhysikalischAusXDigital(f.c, xDigital), f.xPhysik);
        EXPECT_DOUBLE_EQ(KennlXDigitalAusXPhysikalisch(f.c, f.xPhysik), xDigital);
    }
}

TEST_F(KennlinienModell, UmrechnungenRundenUndBegrenzenNicht) {
    // Defaults: 10 V full scale, 0..10 V as 0..10.
    EXPECT_DOUBLE_EQ(KennlSpannungAusDigital(2048), 2048 * 10.0 / 4095);
    // 2048 digits give 5.001221 V, with no rounding.
    EXPECT_NEAR(KennlSpannungAusDigital(2048), 5.001221, 1e-6);
    EXPECT_DOUBLE_EQ(KennlYPhysikalischAusYDigital(0, 2048), 2048 * 10.0 / 4095);
    EXPECT_DOUBLE_EQ(KennlYDigitalAusYPhysikalisch(0, 10.0), 4095.0);
    // 11 physical units give 4504.5, past 4095, with no clamping.
    EXPECT_DOUBLE_EQ(KennlYDigitalAusYPhysikalisch(0, 11.0), 4504.5);
    // Input 2 from 1..6 V as 0..1000.
    gKonfig.inmin[1] = 1.0;
    gKonfig.inmax[1] = 6.0;
    gKonfig.inskalamin[1] = 0.0;
    gKonfig.inskalamax[1] = 1000.0;
    EXPECT_DOUBLE_EQ(KennlXPhysikalischAusXDigital(1, 0.0), -200.0);
    // 1..6 V as 0..1000 is 200 units a volt from −200. Physical 0 is 1 V, which is 409.5 digits at
    // 10 V full scale, and 100 is 1.5 V, which is 614.25 digits.
    EXPECT_DOUBLE_EQ(KennlXDigitalAusXPhysikalisch(1, 0.0), 409.5);
    EXPECT_DOUBLE_EQ(KennlXDigitalAusXPhysikalisch(1, 100.0), 614.25);
    // A change of the record shows at the next call.
    gKonfig.inskalamax[1] = 2000.0;
    // At 0..2000 the scale is 400 units a volt, so 100 is 1.25 V, which is 511.875 digits.
    EXPECT_DOUBLE_EQ(KennlXDigitalAusXPhysikalisch(1, 100.0), 511.875);
}

// ---- settings section "kennlinie" ----

TEST_F(KennlinienModell, EinstellungenNehmenNurDieDreiDarstellungen) {
    struct Fall {
        const char* text;
        int darstellung;
    };
    // Only 1, 2 and 3 are kept. Any other value, a fractional value, a missing key or another
    // section gives 3.
    const Fall faelle[] = {
        {"[kennlinie]\ndarstellung = 1\n", 1},
        {"[kennlinie]\ndarstellung = 2\n", 2},
        {"[kennlinie]\ndarstellung = 3\n", 3},
        {"[kennlinie]\ndarstellung = 0\n", 3},
        {"[kennlinie]\ndarstellung = 7\n", 3},
        {"[kennlinie]\ndarstellung = 1.5\n", 3},
        {"[kennlinie]\n", 3},
        {"[kurven]\ndarstellung = 1\n", 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        ini::IniText ini = ini::Ini_New(1);
        ASSERT_EQ(ini::Ini_ReadFromString(ini, f.text), 0);
        const KennlinienEinstellungen e = KennlinienEinstellungenLesen(ini);
        EXPECT_EQ(e.darstellung, f.darstellung);
        ini::Ini_Dispose(ini);

        ini::IniText zurueck = ini::Ini_New(1);
        // Writing back gives the section with exactly the value that was read or chosen.
        KennlinienEinstellungenSchreiben(zurueck, e);
        EXPECT_EQ(ini::Ini_WriteToString(zurueck),
                  "[kennlinie]\ndarstellung = " + std::to_string(f.darstellung) + "\n");
        ini::Ini_Dispose(zurueck);
    }
}

}  // namespace
