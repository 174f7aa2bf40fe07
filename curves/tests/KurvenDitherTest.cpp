// The dither as a user meets it in the curve window: the pop-up, its computation and
// plot, committing and leaving it, the curve-count mode, the unit of the amplitude, the
// dither switch and their help texts, and the dither in the image sent to the box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "curves/KurvenPanel.h"
#include "curves/KurvenPanel_Dither.h"
#include "curves/tests/Kurventransfer.h"
#include "frame/KonfigPanel.h"
#include "platform/ui/graph_api.h"
#include "tests/support/Files.h"

namespace {

using dmv7test::Kurventransfer;
using dmv7test::P;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

// One digit of output 1: 10 V / 4095 at 50 bar per volt.
constexpr double kBarProDigit = 500.0 / 4095.0;

class KurvenDither : public Kurventransfer {
  protected:
    int Popup() const { return sgDitherpanel; }
    void PopupOeffnen() {
        Klick(k_, KURVENPNL_DITHER);
        ASSERT_EQ(d_->ActivePopup(), Popup());
    }
    double Zahl(int control) const { return d_->Number(Popup(), control); }
    // The plotted staircase as (x0, y0, x1, y1) per line, all red.
    std::vector<std::vector<double>> Stufen() const {
        std::vector<std::vector<double>> out;
        for (const ui::Plot& p : d_->Plots(Popup(), DITHERPNL_GRAPH)) {
            EXPECT_EQ(p.color, 0xFF0000);
            out.push_back({p.x0, p.y0, p.x1, p.y1});
        }
        return out;
    }
    // The plot's axes: x from, to, y from, to.
    std::vector<double> Achsen() const {
        const ui::GraphModel* g = ui::FindGraph(Popup(), DITHERPNL_GRAPH);
        return {g->axis(ui::Axis::X).min, g->axis(ui::Axis::X).max, g->axis(ui::Axis::Y).min,
                g->axis(ui::Axis::Y).max};
    }
    void HilfeEin() {
        Menue(k_, KURVEN_HILFE_WASISTDAS);
        ASSERT_EQ(gHilfeAktiv, 1);
        hilfetexte_.clear();
    }

    std::string Pfad(const std::string& name) const { return (verzeichnis_ / name).string(); }
    // The box's memory holds the image of the window's curves with this count.
    void AbbildInDerBox(int anzahl) {
        const Kurvenabbild a = Abbild(anzahl);
        Box().WithBox('1', [&](sim::BoxState& b) {
            std::copy(a.bytes.begin(), a.bytes.begin() + a.laenge, b.memory.begin());
            b.mode = 0x04;
        });
    }
    // Sent with the switch on: the count byte, then steps, divider and the two entries
    // of the square of amplitude 100 that the box gets.
    void ErwarteImAbbild(int anzahl, int teiler) {
        ui::SetCtrlVal(k_, KURVENPNL_DITHERAKTIV, 1);
        Klick(k_, KURVENPNL_SCHREIBEN);
        const std::vector<std::uint8_t> m = Box().Box('1').memory;
        EXPECT_EQ(m[26], anzahl);
        EXPECT_THAT(std::vector<int>(m.begin() + 32, m.begin() + 40),
                    ElementsAre(0x00, 0x02, 0x00, teiler, 0x00, 0x64, 0xFF, 0x9C));
    }
};

TEST_F(KurvenDither, VorgabenImModus4) {
    Oeffnen();
    PopupOeffnen();
    EXPECT_EQ(d_->Title(Popup()), "Dither");
    EXPECT_EQ(IntWert(Popup(), DITHERPNL_FORM), 0);
    EXPECT_EQ(Zahl(DITHERPNL_FREQUENZSOLL), 50.0);
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 100 * kBarProDigit, 1e-12);
    EXPECT_EQ(Zahl(DITHERPNL_FREQUENZIST), 50.0);
    EXPECT_EQ(Attribut(Popup(), DITHERPNL_GRAPH, ui::kAttrGraphYFixedPrecision), 1);
    EXPECT_EQ(Attribut(Popup(), DITHERPNL_GRAPH, ui::kAttrGraphYPrecision), 2);
    // One closed period of the square: along, down, along, back up.
    const double a = 100 * kBarProDigit;
    const auto stufen = Stufen();
    ASSERT_EQ(stufen.size(), 4u);
    EXPECT_THAT(stufen[0], ElementsAre(0, DoubleNear(a, 1e-12), 1, DoubleNear(a, 1e-12)));
    EXPECT_THAT(stufen[1], ElementsAre(1, DoubleNear(a, 1e-12), 1, DoubleNear(-a, 1e-12)));
    EXPECT_THAT(stufen[2], ElementsAre(1, DoubleNear(-a, 1e-12), 2, DoubleNear(-a, 1e-12)));
    EXPECT_THAT(stufen[3], ElementsAre(2, DoubleNear(-a, 1e-12), 2, DoubleNear(a, 1e-12)));
    // The period fills the graph's width, the steps its height with room to spare.
    EXPECT_THAT(Achsen(),
                ElementsAre(0, 2, DoubleNear(-1.2 * a, 1e-12), DoubleNear(1.2 * a, 1e-12)));
    Klick(Popup(), DITHERPNL_OK);
    EXPECT_EQ(d_->ActivePopup(), 0);
}

TEST_F(KurvenDither, FormUndFrequenzGebenTeilerUndErreichteFrequenz) {
    struct Fall {
        int modus, form;
        double frequenz;
        int teiler;
        double erreicht;
        std::vector<int> tabelle;
    };
    const Fall faelle[] = {
        {4, 0, 50.0, 20, 50.0, {100, -100}},
        {2, 2, 100.0, 4, 104.1666667, {0, 33, 67, 100, 67, 33, 0, -33, -67, -100, -67, -33}},
        {1, 0, 5000.0, 1, 5000.0, {100, -100}},
        {2, 1, 5000.0, 1, 625.0, {0, 50, 100, 50, 0, -50, -100, -50}},
        {4, 4, 0.39, 255, 0.3921569, {0, 20,  40,  60,  80,  100,  80,  60,  40,  20,
                                      0, -20, -40, -60, -80, -100, -80, -60, -40, -20}},
        {4,
         5,
         50.0,
         3,
         41.6666667,
         {0, 38, 70, 92, 99, 92, 70, 38, 0, -38, -70, -92, -99, -92, -70, -38}},
        // Typed beyond the field's range: the field holds it within 0.39 .. 5000 Hz.
        {1, 0, 9000.0, 1, 5000.0, {100, -100}},
    };
    Oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.modus << " " << f.form << " " << f.frequenz);
        Waehle(k_, KURVENPNL_MODUS, f.modus);
        PopupOeffnen();
        Waehle(Popup(), DITHERPNL_FORM, f.form);
        d_->EnterNumber(Popup(), DITHERPNL_FREQUENZSOLL, f.frequenz);
        EXPECT_NEAR(Zahl(DITHERPNL_FREQUENZIST), f.erreicht, 1e-6);
        EXPECT_EQ(Stufen().size(), 2 * f.tabelle.size());
        EXPECT_EQ(Achsen()[1], static_cast<double>(f.tabelle.size()));
        Klick(Popup(), DITHERPNL_OK);
        EXPECT_EQ(sgDither.form, f.form);
        EXPECT_EQ(sgDither.teiler, f.teiler);
        EXPECT_EQ(sgDither.schritte, static_cast<int>(f.tabelle.size()));
        EXPECT_EQ(sgDither.amplitude, 100);
        EXPECT_EQ(sgDither.ditherAktiv, 0);
        EXPECT_THAT(std::vector<int>(sgDither.tabelle.begin(),
                                     sgDither.tabelle.begin() + sgDither.schritte),
                    ::testing::ElementsAreArray(f.tabelle));
        EXPECT_EQ(sgKurvenGeaendert, 0);  // a committed dither is no change of the curves
    }
}

TEST_F(KurvenDither, AmplitudeQuantisiertUndBegrenzt) {
    struct Fall {
        double eingabe;  // bar of output 1
        int digital;
    };
    const Fall faelle[] = {
        {0.0, 0},       {kBarProDigit, 1}, {0.3 * kBarProDigit, 0},
        {1000.0, 2047}, {-1.0, 0},         {125.0, 1024},  // 125 x 4095 / 500 = 1023.75 digits
    };
    Oeffnen();
    PopupOeffnen();
    Waehle(Popup(), DITHERPNL_FORM, 1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        d_->EnterNumber(Popup(), DITHERPNL_AMPLITUDESOLL, f.eingabe);
        EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), f.digital * kBarProDigit, 1e-9);
        // A dither of nothing still gets a graph of +/- 1 unit.
        EXPECT_NEAR(Achsen()[3], f.digital > 0 ? 1.2 * f.digital * kBarProDigit : 1.0, 1e-9);
    }
    // Amplitude 1 in the 8-step triangle.
    d_->EnterNumber(Popup(), DITHERPNL_AMPLITUDESOLL, kBarProDigit);
    Klick(Popup(), DITHERPNL_OK);
    EXPECT_EQ(sgDither.amplitude, 1);
    EXPECT_THAT(std::vector<int>(sgDither.tabelle.begin(), sgDither.tabelle.begin() + 8),
                ElementsAre(0, 1, 1, 1, 0, -1, -1, -1));
}

TEST_F(KurvenDither, AbbruchUndSchliessfeldLassenDenDitherUndJedesOeffnenBeginntBeiIhm) {
    Oeffnen();
    const DitherDaten vorher = sgDither;
    for (bool schliessfeld : {false, true}) {
        SCOPED_TRACE(schliessfeld);
        PopupOeffnen();
        Waehle(Popup(), DITHERPNL_FORM, 6);
        d_->EnterNumber(Popup(), DITHERPNL_FREQUENZSOLL, 10.0);
        EXPECT_EQ(Stufen().size(), 40u);  // computed, not committed
        if (schliessfeld) {
            d_->ClosePanel(Popup());
        } else {
            Klick(Popup(), DITHERPNL_ABBRUCH);
        }
        EXPECT_EQ(d_->ActivePopup(), 0);
        EXPECT_EQ(sgDither.form, vorher.form);
        EXPECT_EQ(sgDither.teiler, vorher.teiler);
        EXPECT_EQ(sgDither.frequenz, vorher.frequenz);
        EXPECT_EQ(sgDither.tabelle, vorher.tabelle);
        // The next opening shows the committed record again.
        PopupOeffnen();
        EXPECT_EQ(IntWert(Popup(), DITHERPNL_FORM), 0);
        EXPECT_EQ(Zahl(DITHERPNL_FREQUENZSOLL), 50.0);
        EXPECT_EQ(Stufen().size(), 4u);
        Klick(Popup(), DITHERPNL_ABBRUCH);
    }
}

TEST_F(KurvenDither, ModuswechselRechnetDenTeilerOhnePopupNeu) {
    Oeffnen();
    Waehle(k_, KURVENPNL_MODUS, 1);
    EXPECT_EQ(d_->ActivePopup(), 0);
    EXPECT_EQ(sgDither.teiler, 100);  // 2 steps of 100 us at 50 Hz
    EXPECT_EQ(sgDither.form, 0);
    EXPECT_EQ(sgDither.frequenz, 50.0);
    EXPECT_THAT(std::vector<int>(sgDither.tabelle.begin(), sgDither.tabelle.begin() + 2),
                ElementsAre(100, -100));
    Waehle(k_, KURVENPNL_MODUS, 2);
    EXPECT_EQ(sgDither.teiler, 50);

    // Reading back an image of another count changes the mode, and the divider with it.
    Kurve(0, {P(0, 1, 5)});
    const Kurvenabbild a = Abbild(4);
    Box().WithBox('1', [&](sim::BoxState& b) {
        std::copy(a.bytes.begin(), a.bytes.begin() + a.laenge, b.memory.begin());
        b.mode = 0x04;
    });
    Klick(k_, KURVENPNL_LESEN);
    EXPECT_EQ(sgKurvenanzahl, 4);
    EXPECT_EQ(sgDither.teiler, 20);
}

// Every road that brings another curve-count mode computes the committed dither again
// for the mode's tick, and the memory display counts the curves of the mode in force:
// the box gets the count and the divider of the mode (50 Hz: divider 100 at 100 us, 20
// at 500 us) whichever road brought it.
TEST_F(KurvenDither, JederWegZuEinemModusGibtDemDitherDessenTakt) {
    Oeffnen();
    const auto jedeKurve = [] {
        for (int k = 0; k < kKurven; ++k) {
            Kurve(k, {P(0, 1, 5)});  // 10 ms, in every mode
        }
    };
    ui::SetCtrlVal(k_, KURVENPNL_DITHERAKTIV, 1);
    // Mode 4 with the default dither (divider 20) and curve 1 holding 200us, as no
    // window would save it; mode 1 with curve 1 holding 100us.
    Kurve(0, {P(0, 5, 3), P(10, 1, 5)});
    d_->AnswerFileSelect("Kurve speichern", Pfad("m4.dmr"), 1);
    Menue(k_, KURVEN_DATEI_SPEICHERNUNTER);
    ASSERT_EQ(sgKurvenanzahl, 4);
    jedeKurve();
    Waehle(k_, KURVENPNL_MODUS, 1);
    Kurve(0, {P(0, 3, 2)});
    d_->AnswerFileSelect("Kurve speichern", Pfad("m1.dmr"), 1);
    Menue(k_, KURVEN_DATEI_SPEICHERNUNTER);
    dmv7test::Spit(Pfad("i.txt"),
                   "# Kurve 1 mit 100us\n0.00000\t0.00\t100us\t1\n"
                   "0.00030\t50.00\t100us\t1\n");
    const std::string vier = "Umschalten auf 4-Kurven-Modus nicht möglich.";

    struct Fall {
        const char* weg;
        int vorher;
        std::function<void()> tun;
        int modus;
        int punkte;  // of the curves in use
    };
    const Fall faelle[] = {
        {"load, mode 4 falls back to 1", 4,
         [&] {
             d_->AnswerFileSelect("Kurve laden", Pfad("m4.dmr"), 1);
             d_->ExpectMessage("Fehler", "Kurve 1 enthält die Zeitbasis 200us.\n" + vier);
             Menue(k_, KURVEN_DATEI_LADEN);
         },
         1, 2},
        {"the same load in mode 1", 1,
         [&] {
             d_->AnswerFileSelect("Kurve laden", Pfad("m4.dmr"), 1);
             d_->ExpectMessage("Fehler", "Kurve 1 enthält die Zeitbasis 200us.\n" + vier);
             Menue(k_, KURVEN_DATEI_LADEN);
         },
         1, 2},
        {"append of a mode-1 file", 4,
         [&] {
             d_->AnswerFileSelect("Kurven anhängen", Pfad("m1.dmr"), 1);
             Menue(k_, KURVEN_DATEI_ANHAENGEN);
         },
         1, 2},
        {"import of a 100us line", 4,
         [&] {
             d_->AnswerFileSelect("Kurven importieren", Pfad("i.txt"), 1);
             d_->ExpectMessage("Fehler", "Kurve 1 enthält die Zeitbasis 100us.\n" + vier);
             Menue(k_, KURVEN_DATEI_IMPORT);
         },
         1, 2},
        {"read-back of one curve", 4,
         [&] {
             AbbildInDerBox(1);
             Klick(k_, KURVENPNL_LESEN);
         },
         1, 1},
        {"read-back of four curves", 1,
         [&] {
             AbbildInDerBox(4);
             Klick(k_, KURVENPNL_LESEN);
         },
         4, 4},
        {"the ring", 4, [&] { Waehle(k_, KURVENPNL_MODUS, 1); }, 1, 1},
        {"the ring refused", 1,
         [&] {
             Kurve(0, {P(0, 3, 2), P(0, 1, 5)});
             d_->ExpectMessage("Fehler", "Kurve 1 enthält die Zeitbasis 100us.\n" + vier);
             Waehle(k_, KURVENPNL_MODUS, 4);
         },
         1, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.weg);
        jedeKurve();
        Waehle(k_, KURVENPNL_MODUS, f.vorher);
        ASSERT_EQ(sgKurvenanzahl, f.vorher);
        sgKurvenGeaendert = 0;
        f.tun();
        EXPECT_EQ(sgKurvenanzahl, f.modus);
        EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), f.modus);
        EXPECT_DOUBLE_EQ(d_->Number(k_, KURVENPNL_SPEICHERBEDARF),
                         100.0 * (96 + 9 * f.punkte) / 32768 + 0.05);
        const int teiler = f.modus == 1 ? 100 : 20;
        EXPECT_EQ(sgDither.teiler, teiler);
        ErwarteImAbbild(f.modus, teiler);
    }
}

// A scaling without gain (equal volt points, or equal physical points) cannot carry an
// amplitude: a new tick keeps the committed amplitude and table as they were.
class KurvenDitherOhneSteigung : public KurvenDither,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(KurvenDitherOhneSteigung, EinNeuerTaktLaesstAmplitudeUndTabelle) {
    Oeffnen(GetParam());
    ASSERT_EQ(sgDither.amplitude, 100);
    Waehle(k_, KURVENPNL_MODUS, 1);
    EXPECT_EQ(sgDither.amplitude, 100);
    EXPECT_EQ(sgDither.teiler, 100);
    ErwarteImAbbild(1, 100);
    // The read-back of a count of 4 brings mode 4.
    Kurve(0, {P(0, 1, 5)});
    AbbildInDerBox(4);
    Klick(k_, KURVENPNL_LESEN);
    ASSERT_EQ(sgKurvenanzahl, 4);
    EXPECT_EQ(sgDither.amplitude, 100);
    ErwarteImAbbild(4, 20);
}

INSTANTIATE_TEST_SUITE_P(Skalierungen, KurvenDitherOhneSteigung,
                         ::testing::Values("[konfig]\noutmin0 = 4\noutmax0 = 4\n",
                                           "[konfig]\noutskalamin0 = 7\noutskalamax0 = 7\n"));

// The amplitude field follows the configuration the user leaves the configuration
// window with: output 1 becomes 0 .. 800 µA on its 1 .. 9 V, one digit 10 V / 4095 x
// 100 µA per volt.
TEST_F(KurvenDither, AmplitudeFolgtDerKonfiguration) {
    Oeffnen();
    ZeigeChildpanel(gKonfigpanel);
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1, 800.0);
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT1, "µA");
    Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    EXPECT_EQ(d_->Label(Popup(), DITHERPNL_AMPLITUDESOLL), "Amplitude +/- [µA]");
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 100 * 1000 / 4095.0, 1e-9);
    ZeigeChildpanel(k_);
    PopupOeffnen();
    EXPECT_EQ(d_->Label(Popup(), DITHERPNL_AMPLITUDESOLL), "Amplitude +/- [µA]");
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 100 * 1000 / 4095.0, 1e-9);
    Klick(Popup(), DITHERPNL_ABBRUCH);
}

TEST_F(KurvenDither, AmplitudeInDerEinheitDerAktuellenKurve) {
    // Output 2 is 10 µA per volt with an offset of -20 µA: an amplitude has no offset,
    // one digit is 10 V / 4095 x 10 = 100 / 4095 µA.
    Oeffnen();
    EXPECT_EQ(d_->Label(Popup(), DITHERPNL_AMPLITUDESOLL), "Amplitude +/- [bar]");
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    EXPECT_EQ(d_->Label(Popup(), DITHERPNL_AMPLITUDESOLL), "Amplitude +/- [µA]");
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 100 * 100 / 4095.0, 1e-9);
    PopupOeffnen();
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 100 * 100 / 4095.0, 1e-9);
    d_->EnterNumber(Popup(), DITHERPNL_AMPLITUDESOLL, 5.0);  // 5 x 4095 / 100 = 204.75 digits
    Klick(Popup(), DITHERPNL_OK);
    EXPECT_EQ(sgDither.amplitude, 205);
    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    EXPECT_EQ(d_->Label(Popup(), DITHERPNL_AMPLITUDESOLL), "Amplitude +/- [bar]");
    EXPECT_NEAR(Zahl(DITHERPNL_AMPLITUDESOLL), 205 * kBarProDigit, 1e-9);
}

TEST_F(KurvenDither, SchalterGehtInDieKurveUndInsAbbild) {
    Oeffnen();
    sgDither.tabelle = {100, -100};
    Klick(k_, KURVENPNL_DITHERAKTIV);
    EXPECT_EQ(IntWert(k_, KURVENPNL_DITHERAKTIV), 1);
    EXPECT_EQ(sgKurven[0].ditherAktiv, 1);
    EXPECT_EQ(sgKurven[1].ditherAktiv, 0);
    EXPECT_EQ(sgKurvenGeaendert, 0);
    Klick(k_, KURVENPNL_SCHREIBEN);
    std::vector<std::uint8_t> m = Box().Box('1').memory;
    EXPECT_THAT(std::vector<int>(m.begin() + 32, m.begin() + 40),
                ElementsAre(0x00, 0x02, 0x00, 0x14, 0x00, 0x64, 0xFF, 0x9C));
    Klick(k_, KURVENPNL_DITHERAKTIV);
    EXPECT_EQ(sgKurven[0].ditherAktiv, 0);
    Klick(k_, KURVENPNL_SCHREIBEN);
    m = Box().Box('1').memory;
    EXPECT_THAT(std::vector<int>(m.begin() + 32, m.begin() + 38),
                ElementsAre(0x00, 0x01, 0x00, 0x01, 0x00, 0x00));
}

TEST_F(KurvenDither, HilfetexteAufJedesEreignis) {
    Oeffnen();
    HilfeEin();
    Klick(k_, KURVENPNL_DITHER);
    d_->Focus(k_, KURVENPNL_DITHER);
    Klick(k_, KURVENPNL_DITHERAKTIV);
    const std::string knopf =
        "Ruft das Einstellungsfenster für den Dither auf.\nDer Dither ist eine Signalform, die "
        "allen vier\nKurven gleichzeitig überlagert wird.";
    const std::string schalter = "Aktiviert/deaktiviert den Dither auf allen vier Kurven.";
    ASSERT_GE(hilfetexte_.size(), 3u);
    EXPECT_EQ(hilfetexte_.front(), knopf);
    EXPECT_EQ(hilfetexte_.back(), schalter);
    EXPECT_EQ(std::count(hilfetexte_.begin(), hilfetexte_.end(), knopf) + 1,
              static_cast<long>(hilfetexte_.size()));
    EXPECT_GE(std::count(hilfetexte_.begin(), hilfetexte_.end(), knopf), 2);
    // Nothing opened or switched.
    EXPECT_EQ(d_->ActivePopup(), 0);
    EXPECT_EQ(IntWert(k_, KURVENPNL_DITHERAKTIV), 0);
    EXPECT_EQ(sgKurven[0].ditherAktiv, 0);
}

}  // namespace
