// The scroll bar of both editors after every road that changes the view or the length
// of the curve shown: the program started with the curve and the characteristic
// module, COM1 open on the stand-in box, real files in its folder. Each road starts
// from a view the user zoomed in and dragged to the right end, so a bar that stays
// behind shows the old page and position. Page and position are those the zoom rules
// give for the view shown, worked out by hand beside each row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/Kennlinienmodul.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/ScrollBar.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/ComPanel.h"
#include "platform/ui/graph_api.h"
#include "tests/support/Programmtest.h"

namespace {

KurvenPunkt P(int y, int laenge, int zeitbasis = 5) {
    return {.y = y, .laenge = laenge, .zeitbasis = static_cast<std::uint8_t>(zeitbasis)};
}
// A curve of n lines of 10 ms each.
std::vector<KurvenPunkt> Zehntel(int n) {
    return std::vector<KurvenPunkt>(static_cast<std::size_t>(n), P(0, 1));
}

class Wege;

// One road: what the user had before zooming in, the steps after it (the last is the
// road itself), and what the view and the bar show then.
struct Weg {
    const char* name;
    bool kennlinie;                    // the characteristic window, else the curve window
    void (*vorher)(Wege&);             // before "Zoom Gesammtkurve", "Zoom +" and the drag
    void (*schritte)(Wege&);           // the road
    double min, max;                   // the view shown afterwards
    double dauer;                      // of the curve shown
    int seite, position;               // of the bar, by the zoom rules
    void (*pruefen)(Wege&) = nullptr;  // that the road took what it brings
};

void PrintTo(const Weg& w, std::ostream* os) {
    *os << w.name;
}

class Wege : public dmv7test::Programmtest, public ::testing::WithParamInterface<Weg> {
  public:
    Wege()
        : Programmtest({{KurvenmodulAnmelden, KurvenmodulZuruecksetzen},
                        {KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen}}) {}

    void TearDown() override {
        EXPECT_TRUE(d_->ScriptDone());
        Programmtest::TearDown();
    }

    void Oeffnen() {
        Box().WithBox('1', [](sim::BoxState& b) { b.computeTime = std::chrono::milliseconds(0); });
        SchreibeIni("[com]\nport = 1\nlport = 1\n");
        ASSERT_EQ(Starten(), 0);
        ASSERT_EQ(OffenerComPort(), 1);
        ui::DisplayPanel(gMainpanel);
        kennlinie_ = GetParam().kennlinie;
        panel_ = kennlinie_ ? gKennlinienpanel : gKurvenpanel;
        bar_ = kennlinie_ ? KENNLPNL_SCROLLBAR : KURVENPNL_SCROLLBAR;
        ZeigeChildpanel(panel_);
    }

    // Curve k of the curve window, as a loaded file leaves it.
    static void Kurve(int k, const std::vector<KurvenPunkt>& punkte) {
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
    }
    static void Kennlinie(const std::vector<KurvenPunkt>& punkte) {
        KennlinienDaten& kurve = sgKennlinie[0];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
    }

    void M(int menuepunkt) { Menue(panel_, menuepunkt); }
    void K(int control) { Klick(panel_, control); }
    void Modus(int n) { Waehle(panel_, KURVENPNL_MODUS, n); }
    // A file dialog of the window answered with a file of the folder, then the menu.
    void Datei(const char* titel, const std::string& name, int menuepunkt) {
        d_->AnswerFileSelect(titel, (verzeichnis_ / name).string(), 1);
        M(menuepunkt);
    }

    XAnsicht Sicht() const {
        return kennlinie_ ? XAnsicht{sgKennlXAnsichtMin, sgKennlXAnsichtMax}
                          : XAnsicht{sgXAnsichtMin, sgXAnsichtMax};
    }
    const ui::AxisState& XAchse() const {
        return d_->Graph(panel_, kennlinie_ ? KENNLPNL_GRAPH : KURVENPNL_GRAPH)->axis(ui::Axis::X);
    }
    int Balken(int attribut) const {
        int v = -1;
        EXPECT_EQ(ScrollBar_GetAttribute(panel_, bar_, attribut, &v), 0);
        return v;
    }
    // Press on the thumb's middle, move by `um` pixels (or to the right end), release.
    void DaumenZiehen(double um, bool ansEnde = false) {
        const scrollbar::ScrollBarRef b = scrollbar::GetScrollBarPtr(panel_, bar_);
        ASSERT_TRUE(b);
        const double mitte = (b->thumbLowerEdge + b->thumbUpperEdge) / 2.0;
        d_->DragGraphCursor(panel_, bar_, {{mitte, 8}, {ansEnde ? b->width - 3 : mitte + um, 8}});
    }

    // The view the user works in before each road: the whole curve, zoomed in once,
    // the thumb dragged to the right end.
    void Hineingezoomt() {
        const int zoomvoll = kennlinie_ ? KENNLI_ANSICHT_ZOOMVOLL : KURVEN_ANSICHT_ZOOMVOLL;
        const int zoomplus = kennlinie_ ? KENNLI_ANSICHT_ZOOMPLUS : KURVEN_ANSICHT_ZOOMPLUS;
        M(zoomvoll);
        M(zoomplus);
        DaumenZiehen(0.0, true);
        // 2/3 of the curve in view: page 67 at the right end, whatever the length.
        ASSERT_EQ(Balken(scrollbar::kAttrPage), 67);
        ASSERT_EQ(Balken(scrollbar::kAttrPosition), 100);
    }

  private:
    bool kennlinie_ = false;
    int panel_ = 0;
    int bar_ = 0;
};

// ---- the curve window -------------------------------------------------------------------
// Curve 1 of 20 ms: zoomed in to 3333..16665 (W = 13333), dragged to 6667..19999.
// Of 40 ms: zoomed in to 6666..33332 (W = 26667), dragged to 13333..39999.

void Kurve20ms(Wege&) {
    Wege::Kurve(0, Zehntel(2));
}
// 10, 10 and 20 ms: the last line is half the curve.
void Kurve40ms(Wege&) {
    Wege::Kurve(0, {P(0, 1), P(0, 1), P(0, 2)});
}
// 10, 10 and 60 ms.
void Kurve80ms(Wege&) {
    Wege::Kurve(0, {P(0, 1), P(0, 1), P(0, 6)});
}
// A file whose curve 1 is 80 ms long, saved from the window; the window then holds
// curve 1 of 20 ms again, nothing changed.
void Datei80ms(Wege& w) {
    Wege::Kurve(0, Zehntel(8));
    w.Datei("Kurve speichern", "lang.dmr", KURVEN_DATEI_SPEICHERNUNTER);
    Kurve20ms(w);
    sgKurvenGeaendert = 0;
}
void Text80ms(Wege& w) {
    Wege::Kurve(0, Zehntel(8));
    w.Datei("Kurven exportieren", "lang.txt", KURVEN_DATEI_EXPORT);
    Kurve20ms(w);
}
// The box holds curve 1 of 80 ms, written in the 1-curve mode.
void Box80ms(Wege& w) {
    w.Modus(1);
    Wege::Kurve(0, Zehntel(8));
    w.K(KURVENPNL_SCHREIBEN);
    Kurve20ms(w);
}
void Kurve2Mit80ms(Wege& w) {
    Kurve20ms(w);
    Wege::Kurve(1, Zehntel(8));
}
void Kurve4Bearbeiten(Wege& w) {
    Wege::Kurve(3, Zehntel(2));
    Wege::Kurve(1, Zehntel(8));
    w.M(KURVEN_ANSICHT_KURVE_K4);
}

void KurvenNeu(Wege& w) {
    w.M(KURVEN_DATEI_NEU);
}
void KurvenLaden(Wege& w) {
    w.Datei("Kurve laden", "lang.dmr", KURVEN_DATEI_LADEN);
}
void KurvenAnhaengen(Wege& w) {
    w.Datei("Kurven anhängen", "lang.dmr", KURVEN_DATEI_ANHAENGEN);
}
void KurvenImportieren(Wege& w) {
    w.Datei("Kurven importieren", "lang.txt", KURVEN_DATEI_IMPORT);
}
void KurvenLesen(Wege& w) {
    w.K(KURVENPNL_LESEN);
}
// "Alles Markieren", "Löschen" leaves the last line (20 ms), then undo doubles it.
void KurveLoeschenRueckgaengig(Wege& w) {
    w.M(KURVEN_BEARBEITEN_ALLESMARKIEREN);
    w.M(KURVEN_BEARBEITEN_LOESCHEN);
    w.M(KURVEN_BEARBEITEN_RUECKGAENGIG);
}
// As above, then the whole curve zoomed in twice (the bar in step for 80 ms), then redo
// leaves the last line of 60 ms.
void KurveWiederherstellen(Wege& w) {
    KurveLoeschenRueckgaengig(w);
    w.M(KURVEN_ANSICHT_ZOOMVOLL);
    w.M(KURVEN_ANSICHT_ZOOMPLUS);
    w.M(KURVEN_ANSICHT_ZOOMPLUS);
    w.M(KURVEN_BEARBEITEN_WIEDERHERST);
}
void Kurve2Waehlen(Wege& w) {
    w.M(KURVEN_ANSICHT_KURVE_K2);
}
// Curve 4 is not played in the 2-curve mode: curve 2 becomes current.
void ZweiKurvenModus(Wege& w) {
    w.Modus(2);
}

// ---- the characteristic window ------------------------------------------------------------
// X 0..4095 for every curve: zoomed in to 682..3411 (W = 2730), dragged to 1365..4094.

// The window holds another characteristic afterwards, nothing changed.
void KennlinieDatei(Wege& w) {
    Wege::Kennlinie({P(0, 1000, 0), P(4095, 0, 0)});
    w.Datei("Kennlinie speichern", "k.dme", KENNLI_DATEI_SPEICHERNUNTER);
    Wege::Kennlinie({P(2000, 0, 0)});
    sgKennlGeaendert = 0;
}
void KennlinieText(Wege& w) {
    Wege::Kennlinie({P(0, 1000, 0), P(4095, 0, 0)});
    w.Datei("Kennlinie exportieren", "k.txt", KENNLI_DATEI_EXPORT);
}
void KennlinieInDerBox(Wege& w) {
    Wege::Kennlinie({P(0, 1000, 0), P(4095, 0, 0)});
    w.K(KENNLPNL_SCHREIBEN);
    Wege::Kennlinie({P(2000, 0, 0)});
}
// The two points of the file are back.
void KennlinieAusDerDatei(Wege&) {
    ASSERT_EQ(sgKennlinie[0].anzahl, 2);
    EXPECT_EQ(sgKennlinie[0].punkte[0].laenge, 1000);
    EXPECT_EQ(sgKennlinie[0].punkte[1].y, 4095);
}
// The box's table of one value per input digit, rising from 0 to 4095 by X 1000.
void KennlinieAusDerBox(Wege&) {
    ASSERT_EQ(sgKennlinie[0].anzahl, 4096);
    EXPECT_EQ(sgKennlinie[0].punkte[0].y, 0);
    EXPECT_EQ(sgKennlinie[0].punkte[4095].y, 4095);
}
// An import, to have a step to undo.
void KennlinieImportiert(Wege& w) {
    KennlinieText(w);
    w.Datei("Kennlinie importieren", "k.txt", KENNLI_DATEI_IMPORT);
}
void KennlinieImportiertUndZurueck(Wege& w) {
    KennlinieImportiert(w);
    w.M(KENNLI_BEARBEITEN_RUECKGAENGIG);
}

void KennlinieNeu(Wege& w) {
    w.M(KENNLI_DATEI_NEU);
}
void KennlinieLaden(Wege& w) {
    w.Datei("Kennlinie laden", "k.dme", KENNLI_DATEI_LADEN);
}
void KennlinieImportieren(Wege& w) {
    w.Datei("Kennlinie importieren", "k.txt", KENNLI_DATEI_IMPORT);
}
void KennlinieLesen(Wege& w) {
    w.K(KENNLPNL_LESEN);
}
void KennlinieRueckgaengig(Wege& w) {
    w.M(KENNLI_BEARBEITEN_RUECKGAENGIG);
}
void KennlinieWiederherstellen(Wege& w) {
    w.M(KENNLI_BEARBEITEN_WIEDERHERST);
}

// page = 100 W / D + 0.5 truncated, within 1..100; position = 100 min / trunc(D - W)
// truncated, within 0..100, 0 when D <= W.
const Weg kWege[] = {
    // 0..10000 (W 10001) of the new curve's 10 ms: D <= W.
    {"Kurven_Neu", false, Kurve20ms, KurvenNeu, 0, 10000, 10000, 100, 0},
    // The whole 80 ms.
    {"Kurven_Laden", false, Datei80ms, KurvenLaden, 0, 79999, 80000, 100, 0},
    // 20 + 80 ms, whole.
    {"Kurven_Anhaengen", false, Datei80ms, KurvenAnhaengen, 0, 99999, 100000, 100, 0},
    // The view stays (W 13333) over 80 ms: 16.67 + 0.5 -> 17; 666700 / 66667 -> 10.
    {"Kurven_Importieren", false, Text80ms, KurvenImportieren, 6667, 19999, 80000, 17, 10},
    // Read back: the whole 80 ms.
    {"Kurven_Lesen", false, Box80ms, KurvenLesen, 0, 79999, 80000, 100, 0},
    // Undo: 13333..39999 (W 26667) over 40 ms: 66.67 + 0.5 -> 67; 1333300 / 13333 -> 100.
    {"Kurven_Rueckgaengig", false, Kurve40ms, KurveLoeschenRueckgaengig, 13333, 39999, 40000, 67,
     100},
    // 0..79999, "Zoom +" 13333..66665 (W 53333), "Zoom +": w 35555.33, a 22221.83,
    // b 57777.17 -> 22221..57776 (W 35556); redo to 60 ms: 59.26 + 0.5 -> 59;
    // 2222100 / 24444 -> 90.
    {"Kurven_Wiederherstellen", false, Kurve80ms, KurveWiederherstellen, 22221, 57776, 60000, 59,
     90},
    // Curve 2 of 80 ms in the view kept from curve 1: as the import.
    {"Kurven_Kurve2", false, Kurve2Mit80ms, Kurve2Waehlen, 6667, 19999, 80000, 17, 10},
    // From curve 4 (20 ms) to curve 2 (80 ms), the view kept: as the import.
    {"Kurven_Modus2", false, Kurve4Bearbeiten, ZweiKurvenModus, 6667, 19999, 80000, 17, 10},

    {"Kennlinie_Neu", true, nullptr, KennlinieNeu, 0, 4094, 4095, 100, 0},
    {"Kennlinie_Laden", true, KennlinieDatei, KennlinieLaden, 0, 4094, 4095, 100, 0,
     KennlinieAusDerDatei},
    // The view stays: 2730 / 4095 -> 67; 136500 / 1365 -> 100.
    {"Kennlinie_Importieren", true, KennlinieText, KennlinieImportieren, 1365, 4094, 4095, 67, 100},
    {"Kennlinie_Lesen", true, KennlinieInDerBox, KennlinieLesen, 0, 4094, 4095, 100, 0,
     KennlinieAusDerBox},
    {"Kennlinie_Rueckgaengig", true, KennlinieImportiert, KennlinieRueckgaengig, 1365, 4094, 4095,
     67, 100},
    {"Kennlinie_Wiederherstellen", true, KennlinieImportiertUndZurueck, KennlinieWiederherstellen,
     1365, 4094, 4095, 67, 100},
};

TEST_P(Wege, ScrollbarZeigtDieAnsichtUndDerNaechsteZugSpringtNicht) {
    const Weg& w = GetParam();
    Oeffnen();
    if (w.vorher != nullptr) {
        w.vorher(*this);
    }
    Hineingezoomt();
    w.schritte(*this);
    if (w.pruefen != nullptr) {
        w.pruefen(*this);
    }

    // The view kept or set, on the main graph too (curve selection and mode keep it).
    EXPECT_EQ(Sicht().min, w.min);
    EXPECT_EQ(Sicht().max, w.max);
    EXPECT_EQ(XAchse().min, w.min);
    EXPECT_EQ(XAchse().max, w.max + 1.0);
    EXPECT_EQ(Balken(scrollbar::kAttrPage), w.seite);
    EXPECT_EQ(Balken(scrollbar::kAttrPosition), w.position);

    // A short drag to the left moves the view a little to the left (or not at all
    // where the thumb fills the track), never across the curve.
    const XAnsicht davor = Sicht();
    DaumenZiehen(-3.0);
    const XAnsicht danach = Sicht();
    const double rest = std::max(w.dauer - (davor.max - davor.min + 1.0), 0.0);
    EXPECT_LE(danach.min, davor.min);
    EXPECT_GE(danach.min, davor.min - (0.05 * rest + 1.0));
    EXPECT_EQ(danach.max - danach.min, davor.max - davor.min);
    if (w.seite == 100) {
        EXPECT_EQ(danach.min, davor.min);
    }
}

INSTANTIATE_TEST_SUITE_P(BeideEditoren, Wege, ::testing::ValuesIn(kWege),
                         [](const ::testing::TestParamInfo<Weg>& i) { return i.param.name; });

}  // namespace
