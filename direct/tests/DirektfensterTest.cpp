// The direct window through the test driver, against the stand-in box on a
// pseudo-terminal: meters, extremes, strip chart, knobs and limits, interval and zoom,
// input 4, rescaling and direct help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "direct/DirektPanelIntern.h"
#include "direct/tests/Direkttest.h"
#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fenstermodule.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"

namespace direkttest {
namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr auto A = KonfigSeite::Ausgang;

// The generated values are the ones the table of the window gives.
static_assert(DIREKTPNL_DIREKTHILFE == 2 && DIREKTPNL_PLOT1 == 3 && DIREKTPNL_EINGANG1 == 4);
static_assert(DIREKTPNL_PLOT4 == 9 && DIREKTPNL_EINGANG4 == 10);
static_assert(DIREKTPNL_MINMAXRESET == 11 && DIREKTPNL_AUSGAENGEAUFNULL == 12);
static_assert(DIREKTPNL_MIN1 == 13 && DIREKTPNL_MAX1 == 14 && DIREKTPNL_MAX4 == 20);
static_assert(DIREKTPNL_AUSGANG1 == 21 && DIREKTPNL_AUSGANG4 == 24);
static_assert(DIREKTPNL_BEGRENZUNG1 == 25 && DIREKTPNL_BEGRENZUNG4 == 28);
static_assert(DIREKTPNL_ABFRAGEN == 29 && DIREKTPNL_DATEISPEICHERN == 30 &&
              DIREKTPNL_DATEISPEICHERNLED == 31);
static_assert(DIREKTPNL_ABTASTZEIT == 32 && DIREKTPNL_ZOOMY == 33 && DIREKTPNL_ZOOMX == 34);
static_assert(DIREKTPNL_PICTURERING == 35 && DIREKTPNL_FEHLERLED == 36 &&
              DIREKTPNL_FEHLERSTRING == 37 && DIREKTPNL_FEHLERNR == 38);
static_assert(DIREKTPNL_ZURUECK == 39 && DIREKTPNL_TEXTMSG_2 == 40 && DIREKTPNL_TEXTMSG == 41);
static_assert(DIREKTPNL_STRIPCHART == 42 && DIREKTPNL_TIMER == 43);
static_assert(DIREKT_DATEI == 2 && DIREKT_DATEI_BEENDEN == 3 && DIREKT_FENSTER == 4);
static_assert(DIREKT_FENSTER_HAUPT == 5 && DIREKT_FENSTER_KENNLINIE == 10);
static_assert(DIREKT_HILFE == 11 && DIREKT_HILFE_PINS == 12);

// Outputs 2..4 at physical zero, limited to their ranges: 0 uA at 2 V, 4 mA (the range's
// bottom) at 0 V, 0 l/min at 5 V.
constexpr const char* kNullAlle[] = {"#1V2W2.000\r", "#1V3W0.000\r", "#1V4W5.000\r"};

class Fenster : public Direktfenster {
  protected:
    // Output 1 scaled to skalamin..skalamax with the unit, as a loaded file would.
    void Ausgang1Skalieren(double skalamin, double skalamax, const char* einheit) {
        gKonfig.outskalamin[0] = skalamin;
        gKonfig.outskalamax[0] = skalamax;
        gKonfig.outeinheit[0] = EinheitAusText(einheit);
        FensterNeuSkalieren();
    }
    void Eingeben(int control, double wert) { d_->EnterNumber(gDirektpanel, control, wert); }
    double Min(int control) const { return Wert(control, ui::attr::kMinValue); }
    double Max(int control) const { return Wert(control, ui::attr::kMaxValue); }
    static double Wert(int control, int attr) {
        double v = 0.0;
        ui::GetCtrlAttribute(gDirektpanel, control, attr, &v);
        return v;
    }
    int Stellen(int control) const { return Attribut(gDirektpanel, control, ui::attr::kPrecision); }
};

TEST_F(Fenster, EinTaktZeigtDieEingaengeInIhrenEinheitenUndProzent) {
    StartenMitBox();
    EingangSetzen(0, 5.0);
    EingangSetzen(1, 8.0);
    EingangSetzen(2, 2.0);
    EingangSetzen(3, 4.0);
    AbfragenKlicken();
    ASSERT_TRUE(ErfasstGerade());
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W0.000\r",
                                        "#1V4W0.000\r", "#1M1R\r"));
    AnfragenLeeren();
    Ticken(1.0);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1R\r", "#1V2R\r", "#1V3R\r", "#1V4R\r"));
    // Box readings of 10 are the 5 V full scale: 5.0 is 2.5 V, (2.5 - 0.5) x 25 = 50 °C;
    // 8.0 is 4 V, (4 - 1) x 250 = 750 mbar; 2.0 is 1 V, 50 - 1 x 20 = 30 µm; 4.0 is
    // 2 V, (2 - 1) x 5 = 5 kN. The chart shows each in percent of the full scale.
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG1), 50.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG2), 750.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG3), 30.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG4), 5.0);
    EXPECT_EQ(Stellen(DIREKTPNL_EINGANG1), 2);
    EXPECT_EQ(Stellen(DIREKTPNL_EINGANG2), 1);
    EXPECT_EQ(Stellen(DIREKTPNL_EINGANG4), 3);
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_EINGANG1), "°C");
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_EINGANG3), "µm");
    EXPECT_THAT(LetzterPunkt(), ElementsAre(50.0, 80.0, 20.0, 40.0));
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN1), 50.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 50.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN3), 30.0);
    EXPECT_EQ(Stellen(DIREKTPNL_MIN1), 2);
    // Its range: -12.5 °C at 0 V to 5 x 25 - 12.5 = 112.5 °C at 5 V; the falling input 3
    // shows 50..-50 µm the right way round.
    EXPECT_EQ(Min(DIREKTPNL_EINGANG1), -12.5);
    EXPECT_EQ(Max(DIREKTPNL_EINGANG1), 112.5);
    EXPECT_EQ(Min(DIREKTPNL_EINGANG3), -50.0);
    EXPECT_EQ(Max(DIREKTPNL_EINGANG3), 50.0);
    ErwarteDirektFehler(0);
}

// Output 1 (1..9 V) in four scalings: the knob's range and where "auf Null" puts it, by
// the button and by Esc. Points (1 V, a) and (9 V, b): k = (b - a) / 8, P(0 V) = a - k,
// P(10 V) = a + 9k.
TEST_F(Fenster, KnopfbereichUndAusgaengeAufNull) {
    struct Fall {
        double skalamin, skalamax;
        const char* einheit;
        double knopfMin, knopfMax, null;
        const char* frame;
    };
    const Fall faelle[] = {
        {0, 10, "V", -1.25, 11.25, 0, "#1V1W1.000\r"},  // zero at 1 V
        {100, 200, "bar", 87.5, 212.5, 87.5, "#1V1W0.000\r"},
        {-50, 50, "bar", -62.5, 62.5, 0, "#1V1W5.000\r"},
        {200, 100, "bar", 87.5, 212.5, 87.5, "#1V1W10.000\r"},  // falling: 87.5 at 10 V
    };
    StartenMitBox();
    Eingeben(DIREKTPNL_BEGRENZUNG1, 1000.0);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.skalamin) + ".." + std::to_string(f.skalamax));
        Ausgang1Skalieren(f.skalamin, f.skalamax, f.einheit);
        EXPECT_EQ(Min(DIREKTPNL_AUSGANG1), f.knopfMin);
        EXPECT_EQ(Max(DIREKTPNL_AUSGANG1), f.knopfMax);
        EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_AUSGANG1), f.einheit);
        for (const bool taste : {false, true}) {
            SCOPED_TRACE(taste ? "Esc" : "button");
            Eingeben(DIREKTPNL_AUSGANG1, f.null == f.knopfMax ? f.knopfMin : f.knopfMax);
            AnfragenLeeren();
            if (taste) {
                d_->PressKey(gDirektpanel, ui::key::kEscape);
            } else {
                Klick(gDirektpanel, DIREKTPNL_AUSGAENGEAUFNULL);
            }
            EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), f.null);
            EXPECT_THAT(Anfragen(), ElementsAre(f.frame, kNullAlle[0], kNullAlle[1], kNullAlle[2]));
        }
    }
    ErwarteDirektFehler(0);
}

TEST_F(Fenster, KnopfUeberDerBegrenzungSpringtVorDemSendenZurueck) {
    StartenMitBox();
    Eingeben(DIREKTPNL_BEGRENZUNG1, 7.0);
    AnfragenLeeren();
    Eingeben(DIREKTPNL_AUSGANG1, 9.0);
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 7.0);
    // 7 bar: (7 + 50) / 50 = 1.14 V of the 10 V outputs.
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1W1.140\r"));

    // A limit below the knob's range (87.5..212.5 bar): the knob holds its minimum, and
    // that is sent.
    Ausgang1Skalieren(100, 200, "bar");
    Eingeben(DIREKTPNL_BEGRENZUNG1, 50.0);
    AnfragenLeeren();
    Eingeben(DIREKTPNL_AUSGANG1, 150.0);
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 87.5);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1W0.000\r"));
    // The limit field keeps what was entered; there is no lower limit.
    EXPECT_EQ(Zahl(DIREKTPNL_BEGRENZUNG1), 50.0);
}

// Full scale is reachable in a scaling whose way back from the knob's top lands a
// rounding step above 10 on the box's scale (searched from the default record, where
// only output 1's points move).
TEST_F(Fenster, KnopfObenSendetVollausschlag) {
    StartenMitBox();
    KonfigDaten k = KonfigStandard();
    bool gefunden = false;
    for (int hi = 1; hi <= 10 && !gefunden; ++hi) {
        for (int a = 1; a <= 300 && !gefunden; ++a) {
            k.outmax[0] = hi * 0.7;
            k.outskalamin[0] = -a / 3.0;
            k.outskalamax[0] = a / 7.0;
            const double oben = KonfigDigitalZuPhysik(k, A, 0, kDigitalMax);
            gefunden = 10.0 * KonfigPhysikZuVolt(k, A, 0, oben) / k.voutmax > 10.0;
        }
    }
    ASSERT_TRUE(gefunden) << "no scaling that overshoots";
    gKonfig = k;
    FensterNeuSkalieren();
    Eingeben(DIREKTPNL_BEGRENZUNG1, 1e6);
    AnfragenLeeren();
    Eingeben(DIREKTPNL_AUSGANG1, Max(DIREKTPNL_AUSGANG1));
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1W10.000\r"));
    ErwarteDirektFehler(0);
}

TEST_F(Fenster, JederDrehschrittSendetEinmal) {
    StartenMitBox();
    // Output 2: U = (P + 20) / 10 of the 10 V outputs.
    d_->Turn(gDirektpanel, DIREKTPNL_AUSGANG2, {1.0, 2.0, 3.0});
    EXPECT_THAT(Anfragen(), ElementsAre("#1V2W2.100\r", "#1V2W2.200\r", "#1V2W2.300\r"));
    AnfragenLeeren();
    Eingeben(DIREKTPNL_AUSGANG2, 4.5);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V2W2.450\r"));
    EXPECT_DOUBLE_EQ(Box().Box('1').outputs[1], 2.45);
}

TEST_F(Fenster, AbgewiesenerWertBleibtUngesendetImProtokoll) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("nak.txt"));
    Eingeben(DIREKTPNL_AUSGANG1, 3.0);
    AbfragenKlicken();
    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("V1W"));
    Eingeben(DIREKTPNL_AUSGANG1, 7.0);
    ErwarteDirektFehler(-402065);
    EXPECT_EQ(Text(gDirektpanel, DIREKTPNL_FEHLERSTRING), "Fehlermeldung (NAK) vom Gerät erhalten");
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 7.0) << "the knob keeps what the user set";
    // 3 bar: (3 + 50) / 50 = 1.06 V.
    EXPECT_DOUBLE_EQ(Box().Box('1').outputs[0], 1.06);
    Ticken(1.0);
    // Inputs at 0 V: -12.5 °C, -250 mbar, 50 µm, -5 kN; outputs 2..4 at 0 V: -20 µA,
    // 4 mA, -25 l/min.
    EXPECT_THAT(LetzteZeile(Pfad("nak.txt")),
                ElementsAre(_, _, "-12.50", "-250.0", "50.00", "-5.000", "3.0", "-20.00", "4.000",
                            "-25.00"));
}

TEST_F(Fenster, AbtastzeitUndZoom) {
    StartenMitBox();
    const ui::StripChartModel* s = d_->Graph(gDirektpanel, DIREKTPNL_STRIPCHART)->strip();
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_ZOOMX), s->PlotAreaWidth() / 2);
    EXPECT_EQ(s->pointsPerScreen(), s->PlotAreaWidth() / 2);
    EXPECT_GT(s->PlotAreaWidth(), 100);

    Eingeben(DIREKTPNL_ABTASTZEIT, 0.1);
    EXPECT_EQ(Zahl(DIREKTPNL_ABTASTZEIT), 0.2);
    EXPECT_EQ(Wert(DIREKTPNL_TIMER, ui::attr::kInterval), 0.2);
    AbfragenKlicken();
    AnfragenLeeren();
    Ticken(1.01);
    EXPECT_EQ(Lesungen(0), 5);
    EXPECT_EQ(Lesungen(3), 5);

    struct Fall {
        double eingabe;
        int feld;
        double achse;
    };
    for (const Fall& f : {Fall{50, 50, 50}, Fall{150, 100, 100}, Fall{5, 10, 10}}) {
        Eingeben(DIREKTPNL_ZOOMY, f.eingabe);
        EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_ZOOMY), f.feld);
        EXPECT_EQ(s->yMin(), 0.0);
        EXPECT_EQ(s->yMax(), f.achse);
    }
    Eingeben(DIREKTPNL_ZOOMX, 10000);
    EXPECT_EQ(s->pointsPerScreen(), 10000);
    Eingeben(DIREKTPNL_ZOOMX, 5);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_ZOOMX), 10);
    EXPECT_EQ(s->pointsPerScreen(), 10);
}

TEST_F(Fenster, KurvenauswahlZeigtUndVerbirgtIhreSpur) {
    StartenMitBox();
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(IntWert(gDirektpanel, kPlotBox[t - 1]), 1);
        EXPECT_EQ(TraceSichtbar(t), 1);
    }
    Klick(gDirektpanel, DIREKTPNL_PLOT3);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_PLOT3), 0);
    EXPECT_EQ(TraceSichtbar(3), 0);
    EXPECT_EQ(TraceSichtbar(2), 1);
    Klick(gDirektpanel, DIREKTPNL_PLOT3);
    EXPECT_EQ(TraceSichtbar(3), 1);
}

TEST_F(Fenster, Eingang4AlsStartStoppEingang) {
    StartenMitBox();
    ModusSetzen(0x01);
    EingangSetzen(3, 7.0);
    ProtokollWaehlen(Pfad("startstopp.txt"));
    AbfragenKlicken();
    for (int c : {DIREKTPNL_PLOT4, DIREKTPNL_MIN4, DIREKTPNL_MAX4, DIREKTPNL_EINGANG4}) {
        EXPECT_TRUE(Gedimmt(c)) << c;
    }
    EXPECT_FALSE(Gedimmt(DIREKTPNL_EINGANG3));
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_PLOT4), 0);
    EXPECT_EQ(TraceSichtbar(4), 1) << "only the box is cleared";
    AnfragenLeeren();
    Ticken(2.0);
    EXPECT_EQ(Lesungen(3), 0);
    EXPECT_EQ(Lesungen(2), 2);
    // Input 4 keeps what it showed from the start: 0 V, (0 - 1) x 5 = -5 kN.
    EXPECT_EQ(Zahl(DIREKTPNL_EINGANG4), -5.0);
    EXPECT_THAT(LetzterPunkt(), ElementsAre(0.0, 0.0, 0.0, 0.0));
    const std::string log = LiesDatei(Pfad("startstopp.txt"));
    EXPECT_NE(log.find("Eingang4: -5.000..20.000 kN\r\n"), std::string::npos);
    EXPECT_NE(log.find("\t-12.50\t-250.0\t50.00\t-----\t-50.0\t"), std::string::npos) << log;

    // Analogue again: the next start finds out and undims.
    AbfragenKlicken();
    Klick(gDirektpanel, DIREKTPNL_DATEISPEICHERN);
    ModusSetzen(0x00);
    AbfragenKlicken();
    for (int c : {DIREKTPNL_PLOT4, DIREKTPNL_MIN4, DIREKTPNL_MAX4, DIREKTPNL_EINGANG4}) {
        EXPECT_FALSE(Gedimmt(c)) << c;
    }
    AnfragenLeeren();
    Ticken(1.0);
    EXPECT_EQ(Lesungen(3), 1);
    // 7.0 of 10: 3.5 V, (3.5 - 1) x 5 = 12.5 kN.
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG4), 12.5);
    EXPECT_THAT(LetzterPunkt(), ElementsAre(0.0, 0.0, 0.0, 70.0));
}

TEST_F(Fenster, MinimumUndMaximumSeitDemZuruecksetzen) {
    StartenMitBox();
    AbfragenKlicken();
    // Readings 3, 7, 5 of 10: 1.5, 3.5, 2.5 V, that is (U - 0.5) x 25 = 25, 75, 50 °C.
    for (double v : {3.0, 7.0, 5.0}) {
        EingangSetzen(0, v);
        Ticken(1.0);
    }
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN1), 25.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 75.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG1), 50.0);

    Klick(gDirektpanel, DIREKTPNL_MINMAXRESET);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 75.0) << "the reset waits for the next reading";
    Ticken(1.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN1), 50.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 50.0);

    // Exactly 0 V after a reset is no new maximum, exactly the inputs' full scale (5 V,
    // 112.5 °C) no new minimum.
    Klick(gDirektpanel, DIREKTPNL_MINMAXRESET);
    EingangSetzen(0, 0.0);
    Ticken(1.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN1), -12.5);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 50.0);
    Klick(gDirektpanel, DIREKTPNL_MINMAXRESET);
    EingangSetzen(0, 10.0);
    Ticken(1.0);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MAX1), 112.5);
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_MIN1), -12.5);
}

// Inputs of a 5 V box, each its own scaling and unit; outputs of a 10 V box shown in
// volts. A loop-back cable from each output to its input: output n set to x V gives the
// box value x on input n, read as x / 10 * 5 V.
constexpr const char* kSchleifenKonfig =
    "[konfig]\nvoutmax = 10\nvinmax = 5\n"
    "outmin0 = 0\noutmax0 = 10\noutskalamin0 = 0\noutskalamax0 = 10\nouteinheit0 = V\n"
    "outmin1 = 0\noutmax1 = 10\noutskalamin1 = 0\noutskalamax1 = 10\nouteinheit1 = V\n"
    "outmin2 = 0\noutmax2 = 10\noutskalamin2 = 0\noutskalamax2 = 10\nouteinheit2 = V\n"
    "outmin3 = 0\noutmax3 = 10\noutskalamin3 = 0\noutskalamax3 = 10\nouteinheit3 = V\n"
    // P = 25 U - 25
    "inmin0 = 1\ninmax0 = 5\ninskalamin0 = 0\ninskalamax0 = 100\nineinheit0 = %\n"
    // P = 20 - 10 U, falling
    "inmin1 = 0\ninmax1 = 4\ninskalamin1 = 20\ninskalamax1 = -20\nineinheit1 = \xB0"
    "C\n"
    // P = 4 U + 2
    "inmin2 = 0.5\ninmax2 = 4.5\ninskalamin2 = 4\ninskalamax2 = 20\nineinheit2 = mA\n"
    // P = 400 U
    "inmin3 = 0\ninmax3 = 5\ninskalamin3 = 0\ninskalamax3 = 2000\nineinheit3 = \xB5"
    "A\n";

class Schleife : public Fenster {
  protected:
    void SetUp() override {
        Fenster::SetUp();
        Box().WithBox('1', [](sim::BoxState& b) {
            for (int n = 0; n < 4; ++n) {
                b.signals[static_cast<std::size_t>(n)].form = sim::Signal::Form::kLoop;
                b.signals[static_cast<std::size_t>(n)].output = n;
            }
        });
        StartenMitBox(kSchleifenKonfig);
    }
    // The four knobs set, then one tick.
    void Takt(double a1, double a2, double a3, double a4) {
        Eingeben(DIREKTPNL_AUSGANG1, a1);
        Eingeben(DIREKTPNL_AUSGANG2, a2);
        Eingeben(DIREKTPNL_AUSGANG3, a3);
        Eingeben(DIREKTPNL_AUSGANG4, a4);
        Ticken(1.0);
    }
    // Meter, minimum and maximum of input n (0..3).
    void ErwarteEingang(int n, double anzeige, double min, double max) {
        SCOPED_TRACE("input " + std::to_string(n + 1));
        EXPECT_NEAR(Zahl(kEingangMeter[n]), anzeige, 1e-9);
        EXPECT_NEAR(Zahl(kMinFeld[n]), min, 1e-9);
        EXPECT_NEAR(Zahl(kMaxFeld[n]), max, 1e-9);
    }
    // Through the window menu to the configuration, the entries, back to this window.
    void Umskalieren(const std::function<void()>& eintragen) {
        Menue(gDirektpanel, DIREKT_FENSTER_KONFIG);
        eintragen();
        Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
        ZeigeChildpanel(gDirektpanel);
    }
};

// The extremes are held in volts: a new scaling shows them in the new units, and the
// next readings go on comparing in volts.
TEST_F(Schleife, ExtremeZeigenNachDemUmskalierenDieGehaltenenWerte) {
    AbfragenKlicken();
    ASSERT_TRUE(ErfasstGerade());
    // Inputs in volts (outputs / 2): 1: 2.0 0.5 4.5 3.0; 2: 1.0 4.0 3.0 2.0;
    // 3: 2.5 1.5 3.5 5.0; 4: 4.0 4.0 1.0 2.0.
    Takt(4, 2, 5, 8);
    Takt(1, 8, 3, 8);
    Takt(9, 6, 7, 2);
    Takt(6, 4, 10, 4);
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_EINGANG2), "°C");
    ErwarteEingang(0, 50.0, -12.5, 87.5);  // 25 U - 25 at 3.0, 0.5, 4.5 V
    ErwarteEingang(1, 0.0, 10.0, -20.0);   // 20 - 10 U at 2.0, 1.0, 4.0 V
    ErwarteEingang(2, 22.0, 8.0, 22.0);    // 4 U + 2 at 5.0, 1.5, 5.0 V
    ErwarteEingang(3, 800.0, 400.0, 1600.0);

    Umskalieren([&] {
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMAX1, 10.0);  // 2.5 U - 2.5
        d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN1, "bar");
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SPANNUNG_INMAX2, 5.0);  // 20 - 8 U
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMIN3, 0.0);      // 5 U - 2.5
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMAX4, 5.0);      // U
        d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN4, "mA");
    });
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_EINGANG1), "bar");
    ErwarteEingang(0, 5.0, -1.25, 8.75);
    ErwarteEingang(1, 4.0, 12.0, -12.0);
    ErwarteEingang(2, 22.5, 5.0, 22.5);
    ErwarteEingang(3, 2.0, 1.0, 4.0);

    // 5.0 V passes the held 4.5 V and 4.0 V, 1.0 V the held 1.5 V; 2.0 V passes nothing.
    AbfragenKlicken();
    ASSERT_TRUE(ErfasstGerade());
    Takt(10, 10, 2, 4);
    ErwarteEingang(0, 10.0, -1.25, 10.0);
    ErwarteEingang(1, -20.0, 12.0, -20.0);
    ErwarteEingang(2, 2.5, 2.5, 22.5);
    ErwarteEingang(3, 2.0, 1.0, 4.0);
}

// Input 4 as the start/stop input is never read: its fields show the last reading in
// the new units, not the reset values the first reading gave the extremes.
TEST_F(Schleife, NieGeleseneExtremeZeigenDenLetztenWert) {
    ModusSetzen(0x01);
    AbfragenKlicken();
    Takt(4, 2, 5, 8);
    ErwarteEingang(3, 0.0, 0.0, 0.0);
    Umskalieren([&] {
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMIN4, 100.0);  // 40 U + 100
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMAX4, 300.0);
    });
    ErwarteEingang(3, 100.0, 100.0, 100.0);
    ErwarteEingang(0, 25.0, 25.0, 25.0);  // 2.0 V
}

// After a failed output the button goes on: the press clears the display, tries all
// four, and a refused one keeps the others from nothing; the button stays usable.
TEST_F(Schleife, AusgaengeAufNullGehtNachEinemFehlerWeiter) {
    Eingeben(DIREKTPNL_AUSGANG1, 4.0);
    Eingeben(DIREKTPNL_AUSGANG2, 2.0);
    Eingeben(DIREKTPNL_AUSGANG4, 8.0);
    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("V3W"));
    Eingeben(DIREKTPNL_AUSGANG3, 5.0);
    ErwarteDirektFehler(-402065);

    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("V2W"));
    AnfragenLeeren();
    Klick(gDirektpanel, DIREKTPNL_AUSGAENGEAUFNULL);
    EXPECT_THAT(Anfragen(),
                ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W0.000\r", "#1V4W0.000\r"));
    EXPECT_THAT(Box().Box('1').outputs, ElementsAre(0.0, 2.0, 0.0, 0.0));
    ErwarteDirektFehler(-402065);  // output 2's, not cleared by 3 and 4
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 0.0);
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG4), 0.0);
    EXPECT_FALSE(Gedimmt(DIREKTPNL_AUSGAENGEAUFNULL));

    AnfragenLeeren();
    d_->PressKey(gDirektpanel, ui::key::kEscape);
    EXPECT_THAT(Anfragen(),
                ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W0.000\r", "#1V4W0.000\r"));
    EXPECT_THAT(Box().Box('1').outputs, ElementsAre(0.0, 0.0, 0.0, 0.0));
    ErwarteDirektFehler(0);
}

// Input 4 made the start/stop input in the connection window between two
// acquisitions: the next start reads the mode, and its first tick asks no "e4", plots
// the input-4 value last read once more and then 0, and leaves meter and extremes.
TEST_F(Schleife, ErsterTaktNachEingang4AlsStartStoppEingang) {
    Eingeben(DIREKTPNL_AUSGANG1, 4.0);  // inputs 2.0, 1.0, 2.5, 3.0 V: 40, 20, 50, 60 %
    Eingeben(DIREKTPNL_AUSGANG2, 2.0);
    Eingeben(DIREKTPNL_AUSGANG3, 5.0);
    Eingeben(DIREKTPNL_AUSGANG4, 6.0);
    AbfragenKlicken();
    Ticken(1.0);
    EXPECT_THAT(LetzterPunkt(), ElementsAre(40.0, 20.0, 50.0, 60.0));
    ErwarteEingang(3, 1200.0, 1200.0, 1200.0);  // 400 U

    Menue(gDirektpanel, DIREKT_FENSTER_COM);
    EXPECT_FALSE(ErfasstGerade());
    AnfragenLeeren();
    Klick(gCompanel, COMPNL_STARTSTOPPEINGANGEIN);
    EXPECT_THAT(Anfragen(), ElementsAre("#1M1S01\r"));
    EXPECT_EQ(Box().Box('1').mode, 0x01);
    ZeigeChildpanel(gDirektpanel);

    const std::string pfad = Pfad("eingang4.txt");
    ProtokollWaehlen(pfad);
    AbfragenKlicken();
    ASSERT_TRUE(ErfasstGerade());
    for (int c : {DIREKTPNL_PLOT4, DIREKTPNL_MIN4, DIREKTPNL_MAX4, DIREKTPNL_EINGANG4}) {
        EXPECT_TRUE(Gedimmt(c)) << c;
    }
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_PLOT4), 0);
    EXPECT_EQ(TraceSichtbar(4), 1);
    AnfragenLeeren();
    Ticken(1.0);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1R\r", "#1V2R\r", "#1V3R\r"));
    EXPECT_THAT(LetzterPunkt(), ElementsAre(40.0, 20.0, 50.0, 60.0));
    ErwarteEingang(3, 1200.0, 1200.0, 1200.0);
    // 25 U - 25, 20 - 10 U, 4 U + 2 in the decimals of their ranges; outputs in volts.
    const std::vector<std::string> felder = LetzteZeile(pfad);
    ASSERT_EQ(felder.size(), 10u);
    EXPECT_THAT(
        std::vector<std::string>(felder.begin() + 2, felder.end()),
        ElementsAre("25.00", "10.00", "12.000", "-----", "4.000", "2.000", "5.000", "6.000"));
    Ticken(1.0);
    EXPECT_THAT(LetzterPunkt(), ElementsAre(40.0, 20.0, 50.0, 0.0));
    EXPECT_EQ(LetzteZeile(pfad)[5], "-----");
    ErwarteEingang(3, 1200.0, 1200.0, 1200.0);
}

TEST_F(Fenster, NeueKonfigurationSkaliertOhneZuSenden) {
    StartenMitBox();
    Eingeben(DIREKTPNL_AUSGANG1, 5.0);  // (5 + 50) / 50 = 1.1 V
    Eingeben(DIREKTPNL_BEGRENZUNG2, 7.5);
    ZeigeChildpanel(gKonfigpanel);
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1, 1000.0);
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT1, "mBar");
    AnfragenLeeren();
    Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);

    // 1..9 V to 0..1000: k = 125, -125 mBar at 0 V, 1125 at 10 V; 1.1 V is 12.5 mBar.
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_AUSGANG1), "mBar");
    EXPECT_EQ(Min(DIREKTPNL_AUSGANG1), -125.0);
    EXPECT_EQ(Max(DIREKTPNL_AUSGANG1), 1125.0);
    EXPECT_EQ(Stellen(DIREKTPNL_AUSGANG1), 1);
    EXPECT_EQ(Stellen(DIREKTPNL_BEGRENZUNG1), 1);
    EXPECT_NEAR(Zahl(DIREKTPNL_AUSGANG1), 12.5, 1e-9);
    EXPECT_EQ(Zahl(DIREKTPNL_BEGRENZUNG1), 10.0);
    EXPECT_EQ(Zahl(DIREKTPNL_BEGRENZUNG2), 7.5);
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_AUSGANG2), "µA");
    EXPECT_THAT(Anfragen(), IsEmpty());
}

// A full scale without a scale (a record from a file before the configuration window
// is left): inputs read as 0 V and 0 %, outputs are refused by the command.
TEST_F(Fenster, VollausschlagOhneSkala) {
    StartenMitBox();
    Eingeben(DIREKTPNL_AUSGANG1, 2.0);
    for (const double f : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(f);
        gKonfig.vinmax = f;
        gKonfig.voutmax = f;
        FensterNeuSkalieren();
        EingangSetzen(0, 5.0);
        AbfragenKlicken();
        EXPECT_FALSE(ErfasstGerade());
        ErwarteDirektFehler(-500056);
        ComFehlerSetzen(0);
        EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_ABFRAGEN), 0);
        // The reading without the outputs: through the road the timer takes.
        EXPECT_EQ(DirektEingangLesen(0), 0);
        EXPECT_EQ(LetzterPunkt().size(), 0u);
        EXPECT_EQ(DirektMesswerte().eingangProzent[0], 0.0);
        // 2 bar sent before: (2 + 50) / 50 = 1.04 V, 10.4 % of the 10 V outputs.
        EXPECT_DOUBLE_EQ(DirektMesswerte().ausgangProzent[0], 10.4) << "nothing new was stored";
        EXPECT_FALSE(std::isnan(Zahl(DIREKTPNL_MIN1)));
        EXPECT_FALSE(std::isnan(Zahl(DIREKTPNL_MAX1)));
    }
}

TEST_F(Fenster, StellenFuerAnzeigenUndProtokoll) {
    struct Fall {
        double skalamin, skalamax;
        int stellen;
    };
    const Fall faelle[] = {
        {0, 10, 3}, {0, 1000, 1}, {0, 60, 2},     {0, 4095, 0},
        {5, 5, 3},  {10, 0, 3},   {0, 1e-30, 15}, {0, std::numeric_limits<double>::quiet_NaN(), 3}};
    StartenMitBox();
    EingangSetzen(1, 5.0);
    int lauf = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.skalamin) + ".." + std::to_string(f.skalamax));
        gKonfig.inskalamin[1] = f.skalamin;
        gKonfig.inskalamax[1] = f.skalamax;
        FensterNeuSkalieren();
        for (int c : {DIREKTPNL_EINGANG2, DIREKTPNL_MIN2, DIREKTPNL_MAX2}) {
            EXPECT_EQ(Stellen(c), f.stellen) << c;
        }
        EXPECT_EQ(Nachkommastellen(f.skalamin, f.skalamax, 4095), f.stellen);
        const std::string pfad = Pfad("stellen" + std::to_string(++lauf) + ".txt");
        ProtokollWaehlen(pfad);
        AbfragenKlicken();
        Ticken(1.0);
        AbfragenKlicken();
        // The range line and the column of input 2 carry the same decimals.
        const std::vector<std::string> zeilen = Zeilen(LiesDatei(pfad));
        ASSERT_EQ(zeilen.size(), 14u);
        ASSERT_EQ(zeilen[4].substr(0, 10), "Eingang2: ");
        const std::string bereich = zeilen[4].substr(10, zeilen[4].find(' ', 10) - 10);
        const std::vector<std::string> felder = Felder(zeilen[12]);
        ASSERT_EQ(felder.size(), 10u);
        auto stellen = [](const std::string& zahl) {
            const std::size_t punkt = zahl.find('.');
            return punkt == std::string::npos ? 0 : static_cast<int>(zahl.size() - punkt - 1);
        };
        EXPECT_EQ(stellen(bereich.substr(0, bereich.find(".."))), f.stellen) << bereich;
        EXPECT_EQ(stellen(felder[3]), f.stellen) << felder[3];
    }
}

TEST_F(Fenster, DirekthilfeZeigtTexteUndSendetNichts) {
    StartenMitBox();
    Klick(gDirektpanel, DIREKTPNL_DIREKTHILFE);
    ASSERT_EQ(gHilfeAktiv, 1);
    AnfragenLeeren();

    const std::string ausgang =
        "Die vier Ausgänge der DMV-7 können mit\nden Drehreglern oder durch Eingabe eines\n"
        "Zahlenwertes eingestellt werden.\nDie Einheit der Zahlenwerte entspricht der\n"
        "Einheit, die im Fenster 'Konfiguration'\neingestellt wurde.";
    const std::string eingang =
        "Analogeingang der DMV-7, dargestellt mit einem\nnachgebildeten Zeigerinstrument sowie "
        "einem\nZahlenwert. Die Eingänge werden gelesen, wenn\nder Knopf 'Eingänge lesen' "
        "aktiviert wurde.\nDie Einheit der Zahlenwerte entspricht der Einheit,\ndie im Fenster "
        "'Konfiguration' eingestellt wurde.";
    const std::string plot =
        "Bestimmt, ob dieser Eingang als Kurvendiagramm\ndargestellt werden soll.";
    const std::string min =
        "Kleinster aufgetretener Wert für diesen Eingang.\nDer Wert kann mit dem Knopf 'min/max "
        "Reset' zurück-\ngesetzt werden.";
    const std::string max =
        "Größter aufgetretener Wert für diesen Eingang.\nDer Wert kann mit dem Knopf 'min/max "
        "Reset'\nzurückgesetzt werden.";
    const std::string grenze =
        "Die Ausgänge werden auf den hier eingestellten Wert begrenzt.\nSo kann vermieden "
        "werden, dass versehentlich ein gefährlich hoher\nWert eingestellt wird.";
    const std::string fehler =
        "Zeigt an, ob bei der Datenübertragung zur DMV-7 ein\nFehler aufgetreten ist. Die "
        "Fehleranzeige besteht aus\nFehler-LED, Fehlertext, und Fehlernummer.";
    struct Fall {
        int control;
        std::string text;
    };
    std::vector<Fall> faelle = {
        {DIREKTPNL_ABFRAGEN, "Schaltet die laufende Abfrage der\nEingänge ein und aus."},
        {DIREKTPNL_AUSGAENGEAUFNULL,
         "Setzt alle vier Ausgänge auf Null. Null bezieht sich hier auf die\nphysikalische "
         "Einheit nach der Umrechnung und entspricht nicht\nunbedingt Null Volt am Ausgang der "
         "DMV-7."},
        {DIREKTPNL_ABTASTZEIT,
         "Das Zeitintervall mit dem die Eingänge\nder DMV-7 abgefragt werden, wenn "
         "'Eingänge\nabfragen' aktiv ist."},
        {DIREKTPNL_ZOOMX,
         "Wieviel Abtastpunkte sollen im Diagramm pro\nDiagrammbreite dargestellt werden?\n"
         "Durch größere Werte kann ein größerer Zeitraum\ndargestellt werden, kleinere Werte "
         "bewirken,\ndaß das Diagramm in X-Richtung vergrößert wird."},
        {DIREKTPNL_ZOOMY,
         "Der Maximalwert des Diagramms in Prozent.\nDer Wert 100 zeigt den gesammten Eingangs-\n"
         "spannungsbereich. Durch kleinere Werte können\nkleine Spannungen vergrößert dargestellt "
         "werden."},
        {DIREKTPNL_MINMAXRESET, "Setzt alle Min- und Max-Werte zurück."},
        {DIREKTPNL_DATEISPEICHERN, "Protokollieren der Ein- und Ausgänge in eine Textdatei."},
        {DIREKTPNL_DATEISPEICHERNLED, "LED grün -> speichern in eine Datei ist aktiv."},
        {DIREKTPNL_STRIPCHART, "Graphische Darstellung der Eingänge.\nSkala: 0 bis 100%"},
        {DIREKTPNL_FEHLERLED, fehler},
        {DIREKTPNL_FEHLERSTRING, fehler},
        {DIREKTPNL_FEHLERNR, fehler},
    };
    for (int n = 0; n < 4; ++n) {
        faelle.push_back({kAusgangKnopf[n], ausgang});
        faelle.push_back({kEingangMeter[n], eingang});
        faelle.push_back({kPlotBox[n], plot});
        faelle.push_back({kMinFeld[n], min});
        faelle.push_back({kMaxFeld[n], max});
        faelle.push_back({kGrenzfeld[n], grenze});
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.control);
        hilfetexte_.clear();
        Klick(gDirektpanel, f.control);
        EXPECT_THAT(hilfetexte_, ElementsAre(f.text));
    }
    // Without a text, and the menus: nothing.
    hilfetexte_.clear();
    Klick(gDirektpanel, DIREKTPNL_ZURUECK);
    Menue(gDirektpanel, DIREKT_HILFE_PINS);
    Menue(gDirektpanel, DIREKT_FENSTER_HAUPT);
    Menue(gDirektpanel, DIREKT_DATEI_BEENDEN);
    EXPECT_THAT(hilfetexte_, IsEmpty());
    EXPECT_EQ(AktivesChildpanel(), gDirektpanel);

    // Nothing reaches the box from the window; the switches keep their state, a knob
    // turned meanwhile shows what the box has.
    d_->Turn(gDirektpanel, DIREKTPNL_AUSGANG1, {2.0, 3.0});
    d_->EnterNumber(gDirektpanel, DIREKTPNL_AUSGANG2, 4.0);
    d_->PressKey(gDirektpanel, ui::key::kEscape);
    EXPECT_THAT(Anfragen(), IsEmpty());
    // The box's 0 V: -50 bar and -20 µA.
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), -50.0);
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG2), -20.0);
    EXPECT_FALSE(ErfasstGerade());
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERN), 0);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_PLOT1), 1);
    EXPECT_EQ(TraceSichtbar(1), 1);

    // An acquisition goes on ticking in direct-help mode.
    Klick(gDirektpanel, DIREKTPNL_DIREKTHILFE);
    AbfragenKlicken();
    ASSERT_TRUE(ErfasstGerade());
    Klick(gDirektpanel, DIREKTPNL_DIREKTHILFE);
    AnfragenLeeren();
    Ticken(1.0);
    EXPECT_EQ(Lesungen(0), 1);
    EXPECT_TRUE(ErfasstGerade());
    Klick(gDirektpanel, DIREKTPNL_DIREKTHILFE);
    EXPECT_EQ(gHilfeAktiv, 0);
}

TEST_F(Fenster, Pinbelegung) {
    StartenMitBox();
    d_->ExpectMessage("DMV-7 Pinbelegung",
                      "Pinbelegung für den Direktbetrieb\n\nPin 1:    UB +15V DC\nPin 2:    UB "
                      "GND\nPin 3:    Ausgang 1\nPin 4:    GND\nPin 5:    Ausgang 2\nPin 6:    "
                      "GND\nPin 7:    Ausgang 3\nPin 8:    GND\nPin 9:    Ausgang 4\nPin 10:  "
                      "Eingang 1\nPin 11:  GND\nPin 12:  Eingang 2\nPin 13:  GND\nPin 14:  "
                      "Eingang 3\nPin 15:  GND\nPin 16:  Eingang 4");
    Menue(gDirektpanel, DIREKT_HILFE_PINS);
    EXPECT_EQ(d_->Title(gDirektpanel), "Direkte Ein-/Ausgabe");
    EXPECT_TRUE(d_->Checked(gDirektpanel, DIREKT_FENSTER_DIREKT));
}

}  // namespace
}  // namespace direkttest
