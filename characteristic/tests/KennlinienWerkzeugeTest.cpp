// The editing tools of the characteristic window, driven as a user drives them: the
// tool chosen in the menu, cursor drags on the graph, the point pop-up filled in and
// confirmed, undo and redo from the menu and the toolbar.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "characteristic/tests/Kennlinienfenster.h"
#include "frame/KonfigDaten.h"

namespace {

using kennltest::Kennlinienfenster;
using kennltest::P;
using Liste = std::vector<std::pair<int, int>>;

// The title of the pop-ups in which a tool refuses; the random run counts unexpected messages with
// this title.
constexpr const char* kFehler = "Fehler";

class Kennlinienwerkzeuge : public Kennlinienfenster {
  protected:
    // X and Y raster entered in the window as a user types them.
    void Raster(double x, double y) {
        d_->EnterNumber(k_, KENNLPNL_XRASTER, x);
        d_->EnterNumber(k_, KENNLPNL_YRASTER, y);
    }
    // True only when both Gedimmt and the menu item's dimmed flag report undo as dimmed.
    bool UndoGedimmt() const {
        return Gedimmt(KENNLI_BEARBEITEN_RUECKGAENGIG) &&
               Item(KENNLI_BEARBEITEN_RUECKGAENGIG).dimmed;
    }
    // One mouse event on the graph at an axis position.
    void Maus(ui::InputEvent::Kind art, double x, double y) {
        ui::InputEvent e;
        e.kind = art;
        e.panel = k_;
        e.control = KENNLPNL_GRAPH;
        e.x = x;
        e.y = y;
        d_->Post(e);
    }
    // Undo as its shortcut reaches it, also while the item is dimmed.
    void Rueckgaengig() {
        Menu_Kennlinie_Bearbeiten_Command(sgKennlMenuBar, KENNLI_BEARBEITEN_RUECKGAENGIG, nullptr,
                                          k_);
    }
    // Redo through the same direct call as undo.
    void Wiederherstellen() {
        Menu_Kennlinie_Bearbeiten_Command(sgKennlMenuBar, KENNLI_BEARBEITEN_WIEDERHERST, nullptr,
                                          k_);
    }
    // The point pop-up: these entries typed, then "ok".
    void PopupAntwort(std::function<void(int)> tippen) {
        // Queued with Then to run once the pop-up is open, so it must be called before the click
        // that opens it; tippen gets the pop-up's handle.
        d_->Then([this, tippen] {
            tippen(sgKennlPunktpanel);
            d_->Click(sgKennlPunktpanel, KEPUNKTPNL_OK);
        });
    }
};

// ---- rasters ----------------------------------------------------------------------------

// Each case on the default record (10 V, 0..10 V as 0..10) with one channel changed, so
// its digits can be read off the scaling it names.
TEST_F(Kennlinienwerkzeuge, RasterTabelle) {
    Oeffnen();
    enum class Op { X, XAuf, XAb, Y };
    struct Fall {
        const char* was;
        std::function<void(KonfigDaten&)> skala;
        double xRaster, yRaster;
        Op op;
        double ein, aus;
    };
    // Input 2 at 1..6 V shown as 0..1000: physical 100 lies at 1.5 V, 614.25 digits, and the X
    // step is that many digits, so 700 rounds to 614 and 1300 to 1228.5, stored as 1229.
    auto eingang16 = [](KonfigDaten& k) {
        k.inmin[1] = 1.0;
        k.inmax[1] = 6.0;
        k.inskalamin[1] = 0.0;
        k.inskalamax[1] = 1000.0;
    };
    // Output 1 at 1..6 V shown as 0..1000: the Y raster keeps to the physical grid, 0, 100 and 200
    // at 409.5, 614.25 and 819 digits, so 400, 700 and 800 go to 410, 614 and 819.
    auto ausgang16 = [](KonfigDaten& k) {
        k.outmin[0] = 1.0;
        k.outmax[0] = 6.0;
        k.outskalamin[0] = 0.0;
        k.outskalamax[0] = 1000.0;
    };
    auto nichts = [](KonfigDaten&) {};
    // Physical 100 of input 2 lies at 0 V: a step of 0 digits.
    auto nullschritt = [](KonfigDaten& k) {
        k.inskalamin[1] = 100.0;
        k.inskalamax[1] = 200.0;
    };
    // 0..10 V as 0..-1000: the step converts to a negative number of digits.
    auto umgekehrt = [](KonfigDaten& k) {
        k.inskalamin[1] = 0.0;
        k.inskalamax[1] = -1000.0;
    };
    // On the default record one volt is 409.5 digits: an X raster of 1 rounds 1000 to 819, and
    // from 819 the next steps are 1228.5 and 409.5, stored as 1229 and 410. With raster 0 a value
    // is only clamped to 0..4095 and rounded.
    const Fall faelle[] = {
        {"1 V of input 2 = 409.5 digits", nichts, 1.0, 0, Op::X, 1000, 819},
        {"next above 819", nichts, 1.0, 0, Op::XAuf, 819, 1229},
        {"next below 819", nichts, 1.0, 0, Op::XAb, 819, 410},
        {"held at the end", nichts, 1.0, 0, Op::X, 4000, 4095},
        {"multiples of 614.25, not of 100 physical", eingang16, 100, 0, Op::X, 700, 614},
        {"the second multiple", eingang16, 100, 0, Op::X, 1300, 1229},
        {"a step of 0 digits is no raster", nullschritt, 100, 0, Op::X, 1000.4, 1000},
        {"no raster above either", nullschritt, 100, 0, Op::XAuf, 1000.4, 1000},
        {"reversed scaling: next above stays above", umgekehrt, 100, 0, Op::XAuf, 819, 1229},
        {"reversed scaling: next below stays below", umgekehrt, 100, 0, Op::XAb, 819, 410},
        {"raster 0", nichts, 0, 0, Op::X, 1000.4, 1000},
        {"raster 0 clamps and rounds", nichts, 0, 0, Op::X, -3, 0},
        {"Y raster 0", nichts, 0, 0, Op::Y, 2000.6, 2001},
        {"Y raster 100 at physical 0", ausgang16, 0, 100, Op::Y, 400, 410},
        {"Y raster 100 at physical 100", ausgang16, 0, 100, Op::Y, 700, 614},
        {"Y raster 100 at physical 200", ausgang16, 0, 100, Op::Y, 800, 819},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case starts from the defaults, so no scaling carries into the next.
        gKonfig = KonfigStandard();
        f.skala(gKonfig);
        Raster(f.xRaster, f.yRaster);
        double v = 0;
        // Channel index 1 is input 2 for the X rasters, index 0 output 1 for the Y raster, the
        // channels the lambdas above change.
        switch (f.op) {
            case Op::X:
                v = KennlXWertRasten(1, f.ein);
                break;
            case Op::XAuf:
                v = KennlXWertAufrasten(1, f.ein);
                break;
            case Op::XAb:
                v = KennlXWertAbrasten(1, f.ein);
                break;
            case Op::Y:
                v = KennlYWertRasten(0, f.ein);
                break;
        }
        EXPECT_EQ(v, f.aus);
    }
    // The Y grid in physical units: 0, 100, 200 within half a digit.
    gKonfig = KonfigStandard();
    ausgang16(gKonfig);
    // Half a digit in physical units: 1000 over 5 V, which spans 2047.5 digits.
    const double halbeStelle = 0.5 * 1000.0 / (5.0 / 10.0 * 4095.0);
    auto physikalisch = [](double d) { return (d / 409.5 - 1) * 200; };  // 1..6 V as 0..1000
    EXPECT_NEAR(physikalisch(KennlYWertRasten(0, 400)), 0, halbeStelle);
    EXPECT_NEAR(physikalisch(KennlYWertRasten(0, 700)), 100, halbeStelle);
    EXPECT_NEAR(physikalisch(KennlYWertRasten(0, 800)), 200, halbeStelle);
}

// ---- drawing -------------------------------------------------------------------------

TEST_F(Kennlinienwerkzeuge, PunktZeichnenHinterDemLetzten) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    struct Fall {
        const char* was;
        double x, y;
        Liste danach;
    };
    const Fall faelle[] = {
        {"left of the last point: one digit after it", 60, 2000, {{0, 100}, {500, 1}, {2000, 1}}},
        {"rounded to a whole digit", 250.4, 1000.4, {{0, 100}, {500, 150}, {1000, 1}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Kurve({P(0, 100), P(500, 1)});
        // The drag ends at the target; the press lies 30 digits to its left.
        Ziehen({{f.x - 30, f.y}, {f.x, f.y}});
        EXPECT_EQ(Punkte(), f.danach);
    }
    // The preview while the mouse is held: a red line from the last point, snapped.
    Kurve({P(0, 100), P(500, 1)});
    Maus(ui::InputEvent::Kind::kGraphPress, 300, 700);
    const auto vorschau = Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kRot);
    ASSERT_FALSE(vorschau.empty());
    // From the last point, X 100 and Y 500, to the press at 300, 700.
    EXPECT_EQ(Ecken(vorschau.back()), (std::vector<double>{100, 500, 300, 700}));
    // The X field follows the press, shown in mbar.
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_X), kennltest::Mbar(300));
    Maus(ui::InputEvent::Kind::kGraphRelease, 300, 700);
    // The release adds the point: the last line becomes 200 long.
    EXPECT_EQ(Punkte(), (Liste{{0, 100}, {500, 200}, {700, 1}}));
}

TEST_F(Kennlinienwerkzeuge, PunktZeichnenAmEndeDesBereichs) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    Kurve({P(0, 4094), P(100, 1)});
    // The last point sits at X 4094, so a click left of it lands at X 4095, the end of the range.
    Klicken(10, 300);
    EXPECT_EQ(Punkte(), (Liste{{0, 4094}, {100, 1}, {300, 1}}));
    // At X 4095 nothing more: no point, no pop-up, no undo step.
    sgKennlGeaendert = 0;
    // Undo steps before the click at the end, which must add none.
    const int schritte = sgKennlRueckgaengigRing.rueckgaengigAnzahl;
    Klicken(4000, 300);
    EXPECT_EQ(Punkte(), (Liste{{0, 4094}, {100, 1}, {300, 1}}));
    EXPECT_EQ(sgKennlRueckgaengigRing.rueckgaengigAnzahl, schritte);
    EXPECT_EQ(sgKennlGeaendert, 0);
    EXPECT_TRUE(d_->PopupsShown().empty());
}

TEST_F(Kennlinienwerkzeuge, PunktZeichnenOhneSpeicherFuegtNichtsHinzu) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    Kurve({P(0, 100), P(500, 1)});
    sgKennlGeaendert = 0;
    util::ResetAllocationSeam();
    // The first allocation fails; the message is expected before the click that causes it.
    util::FailAllocation(1);
    d_->ExpectMessage("Fehler #600503", ::testing::_);
    Klicken(300, 300);
    EXPECT_EQ(Punkte(), (Liste{{0, 100}, {500, 1}}));
    // No snapshot either: undo stays dimmed and the changed flag stays 0.
    EXPECT_TRUE(UndoGedimmt());
    EXPECT_EQ(sgKennlGeaendert, 0);
}

// ---- moving ----------------------------------------------------------------------------

TEST_F(Kennlinienwerkzeuge, PunktVerschieben) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_VERSCHIEBEN);
    struct Fall {
        const char* was;
        double xRaster;
        std::vector<std::pair<double, double>> zug;  // press at the point, release at the end
        Liste danach;
    };
    // Points at X 0, 100 and 300.
    const Fall faelle[] = {
        {"the first point only in Y",
         0,
         {{0, 1000}, {80, 2000}},
         {{2000, 100}, {2000, 200}, {3000, 1}}},
        {"a middle point between its neighbours",
         0,
         {{100, 2000}, {150, 2500}},
         {{1000, 150}, {2500, 150}, {3000, 1}}},
        {"held one digit before the next",
         0,
         {{100, 2000}, {900, 2000}},
         {{1000, 299}, {2000, 1}, {3000, 1}}},
        {"the last keeps its placeholder and lengthens the line before",
         0,
         {{300, 3000}, {600, 3000}},
         {{1000, 100}, {2000, 500}, {3000, 1}}},
        {"a raster with no point between the neighbours keeps X",
         1.0,
         {{100, 2000}, {150, 2500}},
         {{1000, 100}, {2500, 200}, {3000, 1}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Per case: with 1 V = 409.5 digits no raster X lies strictly between the neighbours at 0
        // and 300, so the last case keeps X 100 and moves only Y.
        Raster(f.xRaster, 0);
        // Lengths 100 and 200 put the points at X 0, 100 and 300; a middle point dragged to 900
        // stops at 299, one digit before its right neighbour.
        Kurve({P(1000, 100), P(2000, 200), P(3000, 1)});
        Ziehen(f.zug);
        EXPECT_EQ(Punkte(), f.danach);
        // No highlight is left behind.
        EXPECT_EQ(sgKennlWerkzeugplots.verschiebePunkt, -1);
    }
}

TEST_F(Kennlinienwerkzeuge, VerschiebenAmOrtNimmtEinenSchritt) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_VERSCHIEBEN);
    Kurve({P(1000, 100), P(2000, 200), P(3000, 1)});
    sgKennlGeaendert = 0;
    // A click without moving leaves the curve, yet sets the changed flag and takes one undo step.
    Klicken(100, 2000);
    EXPECT_EQ(Punkte(), (Liste{{1000, 100}, {2000, 200}, {3000, 1}}));
    EXPECT_EQ(sgKennlGeaendert, 1);
    EXPECT_EQ(sgKennlRueckgaengigRing.rueckgaengigAnzahl, 1);
    EXPECT_FALSE(UndoGedimmt());
}

TEST_F(Kennlinienwerkzeuge, VerschiebenZuEinerZuLangenGerade) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_VERSCHIEBEN);
    // A file may bring a line of 70 000 digits after the moved point.
    Kurve({P(1000, 100), P(2000, 70000), P(3000, 1)});
    d_->ExpectMessage(kFehler, "Resultierende Gerade ist zu lang!");
    // Moving the point left to X 50 would lengthen the 70 000-digit line after it; the move is
    // refused, the curve stays and no undo step is taken.
    Ziehen({{100, 2000}, {50, 2500}});
    EXPECT_EQ(Punkte(), (Liste{{1000, 100}, {2000, 70000}, {3000, 1}}));
    EXPECT_TRUE(UndoGedimmt());
}

// ---- point pop-up ---------------------------------------------------------------------

TEST_F(Kennlinienwerkzeuge, PunktkoordinatenTabelle) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_PUNKTKOORDINAT);
    // 1e300, a finite value far outside every range, stands for the extremes.
    constexpr double inf = 1e300;
    struct Fall {
        const char* was;
        double klickX;  // the point clicked: 0, 100 or 300
        double x, y;    // physical entries: mbar of input 2, bar of output 1
        const char* meldung;
        Liste danach;
    };
    using kennltest::Bar;
    using kennltest::Mbar;
    // The pop-up takes physical values; Mbar and Bar turn digits into them, so x100 is the X of
    // point 2 unchanged.
    const double x100 = Mbar(100), x300 = Mbar(300);
    const double y2000 = Bar(2000);
    const Liste vorher = {{1000, 100}, {2000, 200}, {3000, 1}};
    // An X at or below the previous point's or at or above the next one's is refused; above 4095
    // is caught before those checks, and a Y outside 0..4095 is refused.
    const Fall faelle[] = {
        {"Y alone keeps every length",
         100,
         x100,
         Bar(2500),
         nullptr,
         {{1000, 100}, {2500, 200}, {3000, 1}}},
        {"X between the neighbours",
         100,
         Mbar(150),
         y2000,
         nullptr,
         {{1000, 150}, {2000, 150}, {3000, 1}}},
        {"the last point keeps its placeholder",
         300,
         Mbar(500),
         Bar(3000),
         nullptr,
         {{1000, 100}, {2000, 400}, {3000, 1}}},
        {"the previous point's X", 100, Mbar(0), y2000,
         "Die angegebene X-Koordinate ist zu klein \n(Der Punkt kann nicht auf einen X-Wert "
         "kleiner oder gleich dem \ndes vorherigen Punktes verschoben werden).",
         vorher},
        {"the next point's X", 100, x300, y2000,
         "Die angegebene X-Koordinate ist zu groß \n(Der Punkt kann nicht auf einen X-Wert größer "
         "oder gleich dem \ndes nächsten Punktes verschoben werden).",
         vorher},
        {"beyond 4095 before the order checks", 100, Mbar(4096), y2000,
         "Die angegebene X-Koordinate ist größer als der Maximalwert.", vorher},
        {"the first point's X", 0, x100, Bar(1000),
         "Der erste Punkt kann nicht auf der Zeitachse verschoben werden.", vorher},
        {"X 1e300", 100, inf, y2000, "Die angegebene X-Koordinate ist größer als der Maximalwert.",
         vorher},
        {"X -1e300", 100, -inf, y2000,
         "Die angegebene X-Koordinate ist zu klein \n(Der Punkt kann nicht auf einen X-Wert "
         "kleiner oder gleich dem \ndes vorherigen Punktes verschoben werden).",
         vorher},
        {"Y 1e300", 100, x100, inf, "Y-Wert zu groß.", vorher},
        {"Y -1e300", 100, x100, -inf, "Y-Wert zu klein.", vorher},
        {"Y just above the range", 100, x100, Bar(4096), "Y-Wert zu groß.", vorher},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Kurve({P(1000, 100), P(2000, 200), P(3000, 1)});
        // The answer is queued before the click that opens the pop-up.
        PopupAntwort([&](int popup) {
            d_->EnterNumber(popup, KEPUNKTPNL_X, f.x);
            d_->EnterNumber(popup, KEPUNKTPNL_Y, f.y);
        });
        if (f.meldung != nullptr) {
            d_->ExpectMessage(kFehler, f.meldung);
        }
        // The click is on the point's own Y, so it picks that point.
        const double y = f.klickX == 0 ? 1000 : f.klickX == 100 ? 2000 : 3000;
        Klicken(f.klickX, y);
        EXPECT_TRUE(d_->ScriptDone());
        EXPECT_EQ(Punkte(), f.danach);
        EXPECT_EQ(d_->ActivePopup(), 0);
        // Three red point plots are on the graph after each case, refused or not.
        EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::Point, kennltest::kRot).size() == 3u);
    }
}

TEST_F(Kennlinienwerkzeuge, PunktpopupZeigtDenPunktUnterDerMaus) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_PUNKTKOORDINAT);
    Kurve({P(1000, 100), P(2000, 200), P(3000, 1)});
    // The mouse position decides where the pop-up opens.
    d_->MoveMouse(k_, 200, 150);
    std::string titel;
    double x = 0, y = 0;
    int oben = 0, links = 0;
    // First turn: read title, fields and position, then click X, which the pop-up must not take as
    // an answer.
    d_->Then([&] {
        titel = d_->Title(sgKennlPunktpanel);
        x = d_->Number(sgKennlPunktpanel, KEPUNKTPNL_X);
        y = d_->Number(sgKennlPunktpanel, KEPUNKTPNL_Y);
        ui::GetPanelAttribute(sgKennlPunktpanel, ui::attr::kTop, &oben);
        ui::GetPanelAttribute(sgKennlPunktpanel, ui::attr::kLeft, &links);
        // Other events of the pop-up are no answer.
        d_->Click(sgKennlPunktpanel, KEPUNKTPNL_X);
    });
    // Second turn: the pop-up is still open, and OK closes it.
    d_->Then([&] {
        EXPECT_EQ(d_->ActivePopup(), sgKennlPunktpanel);
        d_->Click(sgKennlPunktpanel, KEPUNKTPNL_OK);
    });
    // The click near X 100, Y 2000 picks point 2.
    Klicken(110, 2100);
    EXPECT_EQ(titel, "Punkt 2");
    EXPECT_DOUBLE_EQ(x, kennltest::Mbar(100));  // 100 / 819 x 250 - 250 mbar
    EXPECT_DOUBLE_EQ(y, kennltest::Bar(2000));  // 2000 / 409.5 x 50 - 50 bar
    // The pop-up opens 20 below the mouse, level with it on the left.
    EXPECT_EQ(oben, 150 + 20);
    EXPECT_EQ(links, 200);
    EXPECT_EQ(sgKennlRueckgaengigRing.rueckgaengigAnzahl, 0);  // nothing changed, no step
}

// ---- dissolving and splitting --------------------------------------------------------------

TEST_F(Kennlinienwerkzeuge, PunktAufloesenUndGeradeTeilen) {
    Oeffnen();
    struct Fall {
        const char* was;
        int werkzeug;
        std::vector<KurvenPunkt> kurve;
        double x, y;
        const char* meldung;
        Liste danach;
    };
    // A middle point's length goes to the line before: 10 + 20 = 30. At X 100 points 0 and 1 are
    // both 100 away and point 0 goes. Splitting at X 6 puts a point on the line from Y 0 to Y 100
    // at 6 x 100 / 10 = 60, whatever Y was clicked; 9.9 is held to 9.
    const Fall faelle[] = {
        {"the only point",
         KENNLI_BEARBEITEN_PUNKTLOESCHEN,
         {P(4095, 0)},
         0,
         4095,
         "Letzter Punkt kann nicht gelöscht werden",
         {{4095, 0}}},
        {"the first point and its line",
         KENNLI_BEARBEITEN_PUNKTLOESCHEN,
         {P(0, 10), P(100, 20), P(200, 1)},
         0,
         0,
         nullptr,
         {{100, 20}, {200, 1}}},
        {"a middle point: the line before takes its length",
         KENNLI_BEARBEITEN_PUNKTLOESCHEN,
         {P(0, 10), P(100, 20), P(200, 1)},
         10,
         100,
         nullptr,
         {{0, 30}, {200, 1}}},
        {"the last point: a new placeholder",
         KENNLI_BEARBEITEN_PUNKTLOESCHEN,
         {P(0, 10), P(100, 20), P(200, 1)},
         30,
         200,
         nullptr,
         {{0, 10}, {100, 1}}},
        {"equal distance: the lower index",
         KENNLI_BEARBEITEN_PUNKTLOESCHEN,
         {P(0, 200), P(0, 200), P(0, 1)},
         100,
         0,
         nullptr,
         {{0, 200}, {0, 1}}},
        {"split (0, 0) length 10 to Y 100 at 6",
         KENNLI_BEARBEITEN_GERADETEILEN,
         {P(0, 10), P(100, 1)},
         6,
         3000,
         nullptr,
         {{0, 6}, {60, 4}, {100, 1}}},
        {"split held one digit inside the line",
         KENNLI_BEARBEITEN_GERADETEILEN,
         {P(0, 10), P(100, 1)},
         9.9,
         0,
         nullptr,
         {{0, 9}, {90, 1}, {100, 1}}},
        {"a line of length 1",
         KENNLI_BEARBEITEN_GERADETEILEN,
         {P(0, 1), P(100, 1)},
         0.5,
         0,
         "Gerade kann nicht geteilt werden, da sie eine Länge \n von nur einer internen "
         "Rastereinheit hat.",
         {{0, 1}, {100, 1}}},
        {"on the extension piece nothing",
         KENNLI_BEARBEITEN_GERADETEILEN,
         {P(0, 10), P(100, 1)},
         2000,
         0,
         nullptr,
         {{0, 10}, {100, 1}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Werkzeug(f.werkzeug);
        Kurve(f.kurve);
        if (f.meldung != nullptr) {
            d_->ExpectMessage(kFehler, f.meldung);
        }
        // The click picks the point or line the tool acts on.
        Klicken(f.x, f.y);
        EXPECT_TRUE(d_->ScriptDone());
        EXPECT_EQ(Punkte(), f.danach);
    }
}

// ---- undo and redo -------------------------------------------------------------------------

TEST_F(Kennlinienwerkzeuge, ZehnSchritteZurueck) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    // stand[i] is the curve after i clicks, stand[0] the starting curve.
    std::vector<Liste> stand{Punkte()};
    for (int i = 1; i <= 11; ++i) {
        // Each click adds a point: 11 clicks, 12 points with the start.
        Klicken(10.0 * i, 100.0 * i);
        stand.push_back(Punkte());
    }
    ASSERT_EQ(Punkte().size(), 12u);
    // Ten undos, alternating toolbar button and menu, each one click further back.
    for (int i = 1; i <= 10; ++i) {
        if (i % 2 == 0) {
            Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
        } else {
            Knopf(KENNLI_BEARBEITEN_RUECKGAENGIG);
        }
        EXPECT_EQ(Punkte(), stand[static_cast<std::size_t>(11 - i)]) << i;
    }
    // The ring holds ten steps: after ten undos it is dimmed, and stand[1] is as far back as it
    // goes.
    EXPECT_TRUE(UndoGedimmt());
    Rueckgaengig();  // the 11th (its shortcut) does nothing
    EXPECT_EQ(Punkte(), stand[1]);
    EXPECT_FALSE(Gedimmt(KENNLI_BEARBEITEN_WIEDERHERST));
    EXPECT_FALSE(Item(KENNLI_BEARBEITEN_WIEDERHERST).dimmed);
    Knopf(KENNLI_BEARBEITEN_WIEDERHERST);
    EXPECT_EQ(Punkte(), stand[2]);
    // An edit after an undo clears redo.
    Klicken(4000, 0);
    EXPECT_TRUE(Gedimmt(KENNLI_BEARBEITEN_WIEDERHERST));
    EXPECT_TRUE(Item(KENNLI_BEARBEITEN_WIEDERHERST).dimmed);
    const Liste nachEdit = Punkte();
    Menue(k_, KENNLI_BEARBEITEN_WIEDERHERST);
    // Redo does nothing after the edit.
    EXPECT_EQ(Punkte(), nachEdit);
}

TEST_F(Kennlinienwerkzeuge, UndoNachNeuLaesstDasFlagInRuhe) {
    Oeffnen();
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    Klicken(100, 1000);
    ASSERT_EQ(sgKennlGeaendert, 1);
    // The warning about the unsaved curve comes while New runs, so its answer is queued first;
    // button 2 is "Nein".
    d_->AnswerGeneric("Warnung", 2);  // "Nein"
    Menue(k_, KENNLI_DATEI_NEU);
    EXPECT_EQ(sgKennlGeaendert, 0);
    Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
    // Undo and redo after New both leave the flag at 0.
    EXPECT_EQ(sgKennlGeaendert, 0);
    Menue(k_, KENNLI_BEARBEITEN_WIEDERHERST);
    EXPECT_EQ(sgKennlGeaendert, 0);
    // The program ends without a prompt.
    EXPECT_EQ(AbbruchWeilKennlinieNichtGespeichert(), 0);
}

// ---- a random run of every tool ----------------------------------------------------------

// Point 0 at X 0, every length of an inner line at least 1, the last point's X within
// 0..4095, every Y within 0..4095.
void FormPruefen() {
    // ASSERTs here return only from this function; the caller checks HasFatalFailure.
    const KennlinienDaten& k = sgKennlinie[0];
    ASSERT_GE(k.anzahl, 1);
    ASSERT_GE(static_cast<int>(k.punkte.size()), k.anzahl);
    double x = 0;
    for (int i = 0; i < k.anzahl; ++i) {
        const KurvenPunkt& p = k.punkte[static_cast<std::size_t>(i)];
        ASSERT_GE(p.y, 0) << i;
        ASSERT_LE(p.y, 4095) << i;
        // The last point's length is its placeholder and is not added to X.
        if (i < k.anzahl - 1) {
            ASSERT_GE(p.laenge, 1) << i;
            x += p.laenge;
        }
    }
    // The sum of the inner lengths is the last point's X.
    ASSERT_LE(x, 4095);
}

TEST_F(Kennlinienwerkzeuge, ZufallslaufHaeltDieForm) {
    Oeffnen();
    // A fixed seed makes every run take the same steps.
    std::mt19937 zufall(20261216);
    // Positions reach past 0..4095 on both sides, so clamps and refusals are hit.
    std::uniform_real_distribution<double> xw(-50, 4200), yw(-100, 4300);
    // The draw tool is listed twice and so comes up about twice as often as the others.
    const int werkzeuge[] = {KENNLI_BEARBEITEN_MARKIEREN,     KENNLI_BEARBEITEN_ZEICHNEN,
                             KENNLI_BEARBEITEN_ZEICHNEN,      KENNLI_BEARBEITEN_VERSCHIEBEN,
                             KENNLI_BEARBEITEN_KOORDINATZEIG, KENNLI_BEARBEITEN_PUNKTLOESCHEN,
                             KENNLI_BEARBEITEN_GERADETEILEN,  KENNLI_BEARBEITEN_PUNKTKOORDINAT,
                             KENNLI_BEARBEITEN_RUECKGAENGIG,  KENNLI_BEARBEITEN_WIEDERHERST};
    // The curves the ring must bring back, newest last.
    std::vector<Liste> rueck, wieder;
    int meldungen = 0;
    for (int schritt = 0; schritt < 400; ++schritt) {
        SCOPED_TRACE(schritt);
        const int w = werkzeuge[zufall() % std::size(werkzeuge)];
        const Liste vorher = Punkte();
        // ringIndex changes when a snapshot is taken; that is how an edit with an undo step is
        // told apart below.
        const int ringVorher = sgKennlRueckgaengigRing.ringIndex;
        // A tool's refusal ("Fehler" pop-up) is a fine outcome here; any other failure
        // is reported as it is.
        ::testing::TestPartResultArray fehler;
        {
            ::testing::ScopedFakeTestPartResultReporter abfangen(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &fehler);
            // Undo and redo are called directly, not through Menue.
            if (w == KENNLI_BEARBEITEN_RUECKGAENGIG) {
                Rueckgaengig();
            } else if (w == KENNLI_BEARBEITEN_WIEDERHERST) {
                Wiederherstellen();
            } else {
                Menue(k_, w);
                if (w == KENNLI_BEARBEITEN_PUNKTKOORDINAT) {
                    // The pop-up entries are drawn before the drag that opens the pop-up, since
                    // the answer must be queued first.
                    const double px = xw(zufall) / 409.5, py = yw(zufall) / 409.5;
                    PopupAntwort([this, px, py](int popup) {
                        d_->EnterNumber(popup, KEPUNKTPNL_X, px);
                        d_->EnterNumber(popup, KEPUNKTPNL_Y, py);
                    });
                }
                // Every other tool gets one random drag, the same call whatever the tool.
                Ziehen({{xw(zufall), yw(zufall)}, {xw(zufall), yw(zufall)}});
            }
        }
        // An unexpected "Fehler" message is a refusal and is counted; any other intercepted
        // failure is reported again as it was.
        for (int f = 0; f < fehler.size(); ++f) {
            const std::string text = fehler.GetTestPartResult(f).message();
            if (text.find("unexpected message \"Fehler\"") != std::string::npos) {
                ++meldungen;
            } else {
                ADD_FAILURE() << text;
            }
        }
        ASSERT_TRUE(d_->ScriptDone());
        FormPruefen();
        // A fatal failure in FormPruefen ends only that function, so the test stops here.
        if (HasFatalFailure()) {
            return;
        }
        // Undo with a step left must bring back the newest saved curve and moves the current one
        // onto the redo list; with none it changes nothing.
        if (w == KENNLI_BEARBEITEN_RUECKGAENGIG) {
            if (!rueck.empty()) {
                EXPECT_EQ(Punkte(), rueck.back());
                wieder.push_back(vorher);
                rueck.pop_back();
            } else {
                EXPECT_EQ(Punkte(), vorher);
            }
        } else if (w == KENNLI_BEARBEITEN_WIEDERHERST) {
            if (!wieder.empty()) {
                EXPECT_EQ(Punkte(), wieder.back());
                rueck.push_back(vorher);
                wieder.pop_back();
            } else {
                EXPECT_EQ(Punkte(), vorher);
            }
        } else if (sgKennlRueckgaengigRing.ringIndex != ringVorher) {
            // A snapshot: the curve before the edit is the next undo.
            rueck.push_back(vorher);
            // The ring keeps ten steps, so the oldest falls out.
            if (rueck.size() > 10) {
                rueck.erase(rueck.begin());
            }
            // An edit with a snapshot clears redo.
            wieder.clear();
        } else {
            EXPECT_EQ(Punkte(), vorher);  // no step, no change
        }
    }
    // At least one tool refused in the 400 steps, and the curve kept more than one point.
    EXPECT_GT(meldungen, 0);
    EXPECT_GT(Punkte().size(), 1u);
}

}  // namespace
