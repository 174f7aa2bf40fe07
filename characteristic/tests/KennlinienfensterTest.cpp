// The characteristic window as a user meets it: start-up, the toolbar and pop-ups, the
// view of a curve, the zoom and the scroll bar, the menus, direct help and the output-2
// box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "characteristic/tests/Kennlinienfenster.h"
#include "curves/ScrollBar.h"
#include "dmv7rsteuerung_com.h"
#include "dmv7rsteuerung_haupt.h"
#include "dmv7rsteuerung_konfig.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/KonfigDaten.h"
#include "tests/support/Files.h"

namespace {

using kennltest::Kennlinienfenster;
using kennltest::P;
using ::testing::HasSubstr;

// The generated constants stand where the window's tables expect them.
static_assert(KENNLPNL == 5 && KEPUNKTPNL == 6 && KENNLI == 3);
// These checks hold the generated panel, control and menu ids at the values the window's tables
// are built on, so a renumbered resource stops the build instead of letting a test press the wrong
// control.
static_assert(KENNLPNL_GRAPH == 2 && KENNLPNL_ZURUECK == 25);
static_assert(KEPUNKTPNL_OK == 2 && KEPUNKTPNL_Y == 4);
static_assert(KENNLI_DATEI_NEU == 3 && KENNLI_DATEI_BEENDEN == 10);
static_assert(KENNLI_BEARBEITEN_ALLESMARK == 12 && KENNLI_BEARBEITEN_GERADETEILEN == 22);
static_assert(KENNLI_ANSICHT_ZOOMPLUS == 24 && KENNLI_ANSICHT_DARSTELLUNG_ST == 33);
static_assert(KENNLI_ANSICHT_DARSTELLUNG_SUBMENU == 30);
static_assert(KENNLI_FENSTER_HAUPT == 35 && KENNLI_FENSTER_KENNLINIE == 40);
static_assert(KENNLI_HILFE_DIREKTHILFE == 42 && KENNLI_HILFE_PINS == 43);

// ---- start-up -------------------------------------------------------------------------

TEST_F(Kennlinienfenster, StartMitFensterToolbarUndPopups) {
    // Oeffnen writes a settings file holding only "[com]", starts the program and shows this
    // window; each step asserts, so a failed start ends the test here.
    Oeffnen();
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
    // With no child panel shown, the main panel's button has to bring the window back, and each
    // window menu then hands the active child on and back.
    ZeigeChildpanel(-1);
    Klick(gMainpanel, MAINPANEL_KENNLINIE);
    EXPECT_EQ(AktivesChildpanel(), k_);
    Menue(k_, KENNLI_FENSTER_KONFIG);
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    Menue(gKonfigpanel, KONFIG_FENSTER_KENNLINIE);
    EXPECT_EQ(AktivesChildpanel(), k_);
    Menue(k_, KENNLI_FENSTER_COM);
    EXPECT_EQ(AktivesChildpanel(), gCompanel);
    Menue(gCompanel, COM_FENSTER_KENNLINIE);
    EXPECT_EQ(AktivesChildpanel(), k_);
    // The window's own entry in its window menu leaves it active.
    Menue(k_, KENNLI_FENSTER_KENNLINIE);
    EXPECT_EQ(AktivesChildpanel(), k_);
    // The main-window entry leaves no child panel active, which reads back as -1.
    Menue(k_, KENNLI_FENSTER_HAUPT);
    EXPECT_EQ(AktivesChildpanel(), -1);
    // Shown again so the checks that follow act on the window.
    ZeigeChildpanel(k_);

    // The pop-ups, children of the window, with the comment box limited to 999.
    for (int p : {sgKennlPunktpanel, sgKennlKommentarpanel}) {
        // Both pop-ups must have been loaded, since a zero handle here would make the attribute
        // reads below meaningless.
        ASSERT_GT(p, 0);
        int eltern = 0, a618 = 0;
        ui::GetPanelAttribute(p, ui::attr::kParentPanel, &eltern);
        ui::GetPanelAttribute(p, ui::attr::kPanel618, &a618);
        EXPECT_EQ(eltern, k_);
        EXPECT_EQ(a618, 1);
    }
    EXPECT_EQ(d_->Title(sgKennlPunktpanel), "Punkt");
    // The box's maximum entry length is read from the control's attribute, not found by typing
    // text into it.
    EXPECT_EQ(Attribut(sgKennlKommentarpanel, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength), 999);

    // The toolbar: 25 items on the window's menu bar; the display group undrawn.
    const ui::Toolbar* tb = ui::FindToolbar(sgKennlToolbar);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->menuBar, ui::GetPanelMenuBar(k_));
    // The count is asserted before items 0 and 24 are indexed, so a shorter toolbar fails here
    // rather than reading past the vector.
    ASSERT_EQ(tb->items.size(), 25u);
    EXPECT_EQ(tb->items[0].image, "buttons\\new.bmp");
    EXPECT_EQ(tb->items[24].description, "Direkthilfe");
    // Positions are 1-based, hence i - 1; items 20 to 23 are inactive and every other one is
    // active, e.g. i = 19 and i = 24 give true, i = 21 gives false.
    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(tb->items[static_cast<std::size_t>(i - 1)].active, i < 20 || i > 23) << i;
    }
    // Toolbar_GetIndexFromMenu gives the same 1-based position; Item subtracts one, so the display
    // item at 21 is items[20], one of the inactive group.
    EXPECT_EQ(Index(KENNLI_BEARBEITEN_MARKIEREN), 8);
    EXPECT_EQ(Index(KENNLI_BEARBEITEN_GERADETEILEN), 14);
    EXPECT_EQ(Index(KENNLI_ANSICHT_ZOOMVOLL), 19);
    EXPECT_EQ(Index(KENNLI_ANSICHT_DARSTELLUNG_LINST), 21);
    EXPECT_EQ(Index(KENNLI_HILFE_DIREKTHILFE), 25);
    // Undo and redo dimmed as buttons; in the menu only "Rückgängig" starts dimmed.
    EXPECT_TRUE(Item(KENNLI_BEARBEITEN_RUECKGAENGIG).dimmed);
    EXPECT_TRUE(Item(KENNLI_BEARBEITEN_WIEDERHERST).dimmed);
    EXPECT_TRUE(Gedimmt(KENNLI_BEARBEITEN_RUECKGAENGIG));
    EXPECT_FALSE(Gedimmt(KENNLI_BEARBEITEN_WIEDERHERST));
    // No tool in use; the window's own window-menu item checked; display mode 3.
    for (int punkt = KENNLI_BEARBEITEN_MARKIEREN; punkt <= KENNLI_BEARBEITEN_GERADETEILEN;
         ++punkt) {
        EXPECT_FALSE(Haken(punkt)) << punkt;
    }
    EXPECT_TRUE(Haken(KENNLI_FENSTER_KENNLINIE));
    // Display mode 3 shows as the check on "Lin+St" in the menu and as value 1 on its toolbar
    // item.
    EXPECT_TRUE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LINST));
    EXPECT_FALSE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LIN));
    EXPECT_EQ(Item(KENNLI_ANSICHT_DARSTELLUNG_LINST).value, 1);
    EXPECT_EQ(d_->MenuLabel(k_, KENNLI_ANSICHT_ZOOMVOLL), "Zoom Gesammtkurve");

    // The slot number reaches 7; a larger entry is held there.
    d_->EnterNumber(k_, KENNLPNL_KURVENNR, 7);
    EXPECT_EQ(IntWert(k_, KENNLPNL_KURVENNR), 7);
    d_->EnterNumber(k_, KENNLPNL_KURVENNR, 9);
    EXPECT_EQ(IntWert(k_, KENNLPNL_KURVENNR), 7);
    // The rise-time field's starting value.
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 0.1);
}

TEST_F(Kennlinienfenster, EinPopupDasNichtLaedtBeendetDenStart) {
    // The point pop-up names a callback the program does not have, so it cannot load
    // (removing it would renumber every panel after it).
    std::string teil = dmv7test::Slurp("kennlinie.uir");
    const std::string ok = "control OK command label=\"ok\"";
    const auto stelle = teil.find(ok);
    ASSERT_NE(stelle, std::string::npos);
    // The attribute goes in right after the matched text, inside the OK control's line of the
    // point pop-up.
    teil.insert(stelle + ok.size(), " callback=Punktpanel_Fehlt");
    dmv7test::Spit("kennlinie.uir", teil);
    SchreibeIni("[com]\n");
    // The start must show an error titled "Fehler #1", and LoadPanel must refuse with an
    // unbound-callback error; the returned handle is kept until the test ends.
    d_->ExpectMessage("Fehler #1", ::testing::_);
    auto refused = d_->ExpectRefusal("LoadPanel", ui::err::kUnboundCallback);
    EXPECT_EQ(Starten(), -1);
    EXPECT_THAT(ui::LastErrorMessage(), HasSubstr("Punktpanel_Fehlt"));
    // The handles of the point pop-up, the comment pop-up and the toolbar all stay 0 after the
    // refused load.
    EXPECT_EQ(sgKennlPunktpanel, 0);
    EXPECT_EQ(sgKennlKommentarpanel, 0);  // nothing after the failure is loaded
    EXPECT_EQ(sgKennlToolbar, 0);
}

TEST_F(Kennlinienfenster, SpeichermangelBeendetDenStart) {
    // The scroll bar takes its allocations first; the next one is the model's first.
    util::ResetAllocationSeam();
    {
        // A throwaway 100 by 200 panel holds a scroll bar only so that its allocations can be
        // counted; it is discarded before the program starts.
        const int probe = ui::NewPanel(0, "", 0, 0, 100, 200);
        const int bar = ScrollBar_Create(probe, 0, 0, 0, nullptr, nullptr);
        ASSERT_GT(bar, 0);
        ui::DiscardPanel(probe);
    }
    // The count was reset just before the probe, so it holds only the scroll bar's allocations.
    const long long scrollbar = util::AllocationCount();
    util::ResetAllocationSeam();
    // With the seam reset again, failing allocation number count + 1 hits the first allocation
    // after the scroll bar's: if the bar takes N, the (N + 1)th fails.
    util::FailAllocation(static_cast<int>(scrollbar + 1));
    SchreibeIni("[com]\n");
    // The start must report error 600502 and return -1.
    d_->ExpectMessage("Fehler #600502", ::testing::_);
    EXPECT_EQ(Starten(), -1);
    // No points stay in the curve or in any undo slot after the failed allocation.
    EXPECT_TRUE(sgKennlinie[0].punkte.empty());
    for (const RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
        EXPECT_TRUE(slot.punkte.empty());
    }
}

// ---- view -------------------------------------------------------------------------------

TEST_F(Kennlinienfenster, NeueKennlinieImGanzenBereich) {
    // A new curve is one point at X 0, Y 4095; with no second point there is no red segment, only
    // the light-red extension to the end of the range.
    Oeffnen();
    const auto punkte = Plots(KENNLPNL_GRAPH, ui::PlotKind::Point, kennltest::kRot);
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0].x0, 0);
    EXPECT_EQ(punkte[0].y0, 4095);
    const auto verlaengerung = Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kHellrot);
    ASSERT_EQ(verlaengerung.size(), 1u);
    EXPECT_EQ(Ecken(verlaengerung[0]), (std::vector<double>{0, 4095, 4095, 4095}));
    EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kRot).empty());

    // The staircase: 4095 steps of one digit at 4095, sampled at every whole digit.
    const auto stufen = Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kHellblau);
    ASSERT_EQ(stufen.size(), 1u);
    const ui::Plot& s = stufen[0];
    ASSERT_FALSE(s.xs.empty());
    // At most one sample per digit: X runs 1..4095, so no more than 4096 values, in strictly
    // rising order, each at Y 4095.
    EXPECT_LE(s.xs.size(), 4096u);
    EXPECT_EQ(s.xs.front(), 1.0);
    EXPECT_EQ(s.xs.back(), 4095.0);
    for (double y : s.ys) {
        EXPECT_EQ(y, 4095.0);
    }
    for (std::size_t i = 1; i < s.xs.size(); ++i) {
        EXPECT_LT(s.xs[i - 1], s.xs[i]);
    }

    // The small graph always shows the whole range, 0..4095.
    EXPECT_EQ(Achse(KENNLPNL_GRAPHKLEIN, ui::Axis::X).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPHKLEIN, ui::Axis::X).max, 4095);
    const auto uebersicht = Plots(KENNLPNL_GRAPHKLEIN, ui::PlotKind::Line, kennltest::kBlau);
    ASSERT_EQ(uebersicht.size(), 1u);
    EXPECT_EQ(Ecken(uebersicht[0]), (std::vector<double>{0, 4095, 4095, 4095}));
    // The red frame marks the part shown in the large graph, here all of it, with no fill so the
    // curve stays visible.
    const auto rahmen = Plots(KENNLPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kennltest::kRot);
    ASSERT_EQ(rahmen.size(), 1u);
    EXPECT_EQ(Ecken(rahmen[0]), (std::vector<double>{0, 0, 4095, 4095}));
    EXPECT_EQ(rahmen[0].fillColor, ui::kTransparent);

    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).max, 4095);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).max, 4095);
    // Position starts at -1 so that a read which writes nothing cannot pass as the expected 0.
    int seite = 0, position = -1, proportional = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPosition, &position),
              0);
    ASSERT_EQ(
        ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrProportional, &proportional),
        0);
    // A view over the whole range makes a 100 percent page with the thumb at the left.
    EXPECT_EQ(seite, 100);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(proportional, 1);
}

TEST_F(Kennlinienfenster, LetzterPunktBei4095HatKeineVerlaengerungsstufen) {
    Oeffnen();
    // The first line is 4095 digits long, so the second point lies at X 0 + 4095 = 4095 and there
    // is nothing left for an extension staircase to cover.
    Kurve({P(0, 4095), P(1000, 1)});
    Menue(k_, KENNLI_ANSICHT_ZOOMVOLL);
    EXPECT_EQ(Plots(KENNLPNL_GRAPH, ui::PlotKind::Point, kennltest::kRot).size(), 2u);
    EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kHellblau).empty());
    const auto verlaengerung = Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kHellrot);
    ASSERT_EQ(verlaengerung.size(), 1u);
    // The light-red extension still appears, as a line of no length at (4095, 1000).
    EXPECT_EQ(Ecken(verlaengerung[0]), (std::vector<double>{4095, 1000, 4095, 1000}));
    EXPECT_EQ(Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kBlau).size(), 1u);
}

TEST_F(Kennlinienfenster, StufenSindDieDerBoxJeEingangsstelle) {
    Oeffnen();
    // One line from (0, 1000) to (4095, 2000): step c holds floor(1000 + c * 1000 / 4095
    // + 0.5) from X c + 1 on, one input digit each.
    Kurve({P(1000, 4095), P(2000, 1)});
    // Step values traced: the sample at X x belongs to input digit c = x - 1, e.g. x = 2048 gives
    // floor(1000 + 2047 × 1000 / 4095 + 0.5) = floor(1500.38) = 1500.
    auto stufe = [](double x) { return std::floor(1000.0 + (x - 1) * 1000.0 / 4095 + 0.5); };
    struct Fall {
        const char* was;
        double min, max;
        bool jedeStelle;  // narrower than the plot area: every step is plotted
    };
    // The whole range is wider than the plot area, so only a bound on the sample count is checked;
    // 100..399 is 300 digits, narrow enough that every step must appear.
    const Fall faelle[] = {{"the whole range", 0, 4094, false}, {"300 digits", 100, 399, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The view is set directly and redrawn, bypassing the zoom menu, so only the drawing of
        // the steps is under test.
        sgKennlXAnsichtMin = f.min;
        sgKennlXAnsichtMax = f.max;
        KennlinieNeuZeichnen();
        const auto stufen = Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kBlau);
        ASSERT_EQ(stufen.size(), 1u);
        const ui::Plot& s = stufen[0];
        ASSERT_EQ(s.xs.size(), s.ys.size());
        for (std::size_t i = 0; i < s.xs.size(); ++i) {
            // Every sample sits on a whole digit and carries the value of that digit's step.
            ASSERT_EQ(s.xs[i], std::floor(s.xs[i])) << i;
            ASSERT_EQ(s.ys[i], stufe(s.xs[i])) << s.xs[i];
        }
        // The steps cover the view.
        EXPECT_LE(s.xs.front(), f.min + 1);
        EXPECT_GE(s.xs.back(), f.max);
        if (f.jedeStelle) {
            // X runs 101..399, one search for each digit of the narrow view.
            for (double x = f.min + 1; x <= f.max; ++x) {
                EXPECT_TRUE(std::find(s.xs.begin(), s.xs.end(), x) != s.xs.end()) << x;
            }
        } else {
            EXPECT_GE(s.xs.size(), 584u);  // at least one per pixel column
        }
    }
    // No extension staircase: the last point lies at X 4095.
    EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kHellblau).empty());
}

TEST_F(Kennlinienfenster, SpeicherbedarfBeiEinemUndBei4096Punkten) {
    Oeffnen();
    // One point gives 100 × 36 / 8224 + 0.05, about 0.4877; both figures agree with 100 × (32 + 4
    // n) / 8224 + 0.05 for n points, and n = 4096 gives 199.61 + 0.05 ≈ 199.66.
    EXPECT_DOUBLE_EQ(d_->Number(gTemppanel, TEMPPNL_SPEICHERBEDARF),
                     100.0 * (32 + 4) / 8224 + 0.05);
    // 4096 points of length 1 fill the curve as a read-back leaves it.
    std::vector<KurvenPunkt> viele(4096, P(7, 1));
    Kurve(viele);
    Menue(k_, KENNLI_ANSICHT_ZOOMVOLL);
    EXPECT_NEAR(d_->Number(gTemppanel, TEMPPNL_SPEICHERBEDARF), 199.66, 0.005);
}

// ---- window ---------------------------------------------------------------------------

TEST_F(Kennlinienfenster, AbfrageNenntDenKennlinienregler) {
    Oeffnen();
    // A changed flag and a moved view make it visible whether "Neu" went ahead: going ahead resets
    // the view to 0 and clears the flag.
    sgKennlGeaendert = 1;
    sgKennlXAnsichtMin = 500;
    // Escape and Enter answer "Abbrechen": the curve and the view stay.
    for (int taste : {ui::key::kEscape, ui::key::kEnter}) {
        // The answer is registered before the menu is chosen, and the prompt must be titled
        // "Warnung".
        d_->AnswerGenericKey("Warnung", taste);
        Menue(k_, KENNLI_DATEI_NEU);
        const auto& gezeigt = d_->PopupsShown().back();
        EXPECT_EQ(gezeigt.text, "Möchten Sie die Änderungen in Kennlinienregler speichern?");
        EXPECT_EQ(gezeigt.generic.buttons, (std::vector<std::string>{"Ja", "Nein", "Abbrechen"}));
        EXPECT_EQ(sgKennlXAnsichtMin, 500);
        EXPECT_EQ(sgKennlGeaendert, 1);
    }
    // "Ja" with a save that leaves the flag set (a cancelled dialog): it stays, no pop-up.
    const std::size_t vorher = d_->PopupsShown().size();
    d_->AnswerGeneric("Warnung", 1);
    // An empty path with 0 answers the file dialog as cancelled.
    d_->AnswerFileSelect("Kennlinie speichern", "", 0);
    Menue(k_, KENNLI_DATEI_NEU);
    EXPECT_EQ(d_->PopupsShown().size(), vorher + 2);
    EXPECT_EQ(sgKennlXAnsichtMin, 500);
    EXPECT_EQ(sgKennlGeaendert, 1);
    // "Ja" with a save that happens: saved, then the new curve.
    const std::string pfad = (verzeichnis_ / "knick.dme").string();
    d_->AnswerGeneric("Warnung", 1);
    d_->AnswerFileSelect("Kennlinie speichern", pfad, 1);
    Menue(k_, KENNLI_DATEI_NEU);
    EXPECT_TRUE(std::filesystem::exists(pfad));
    EXPECT_EQ(sgKennlXAnsichtMin, 0);
    EXPECT_EQ(sgKennlGeaendert, 0);
    // Flag and view are set again so the "Nein" case starts from the same state.
    sgKennlGeaendert = 1;
    sgKennlXAnsichtMin = 500;
    // "Nein": the whole range again and the flag clear.
    d_->AnswerGeneric("Warnung", 2);
    Menue(k_, KENNLI_DATEI_NEU);
    EXPECT_EQ(sgKennlXAnsichtMin, 0);
    // The whole view is 0..4094 in digits; the graph's axis runs one further, to 4095.
    EXPECT_EQ(sgKennlXAnsichtMax, 4094);
    EXPECT_EQ(sgKennlGeaendert, 0);
}

TEST_F(Kennlinienfenster, ZoomRegelnUndMarkierung) {
    Oeffnen();
    struct Fall {
        const char* was;
        double min, max;
        int menuepunkt;
        double nachMin, nachMax;
        int seite;  // of the scroll bar, in percent
    };
    const Fall faelle[] = {
        {"Zoom - holds the right end at 4095", 3000, 4094, KENNLI_ANSICHT_ZOOMMINUS, 2726, 4094,
         33},
        {"Zoom - on the whole range", 0, 4094, KENNLI_ANSICHT_ZOOMMINUS, 0, 4094, 100},
        {"Zoom +", 0, 4094, KENNLI_ANSICHT_ZOOMPLUS, 682, 3411, 67},
        {"Zoom Gesammtkurve", 682, 3411, KENNLI_ANSICHT_ZOOMVOLL, 0, 4094, 100},
    };
    // Page sizes follow the inclusive width of the view over 4095: 2726..4094 is 1369 digits, 33
    // percent; 682..3411 is 2730, 67 percent; 0..4094 is 100.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        sgKennlXAnsichtMin = f.min;
        sgKennlXAnsichtMax = f.max;
        Menue(k_, f.menuepunkt);
        EXPECT_EQ(sgKennlXAnsichtMin, f.nachMin);
        EXPECT_EQ(sgKennlXAnsichtMax, f.nachMax);
        EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).min, f.nachMin);
        // The large graph's X axis ends one digit past the view's last digit, e.g. 4094 gives
        // 4095.
        EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).max, f.nachMax + 1);
        int seite = 0;
        ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
        EXPECT_EQ(seite, f.seite);
    }

    // "Alles Markieren": 0..4095 on both graphs, whatever the curve.
    Kurve({P(0, 10), P(100, 1)});
    Menue(k_, KENNLI_BEARBEITEN_ALLESMARK);
    for (int graph : {KENNLPNL_GRAPH, KENNLPNL_GRAPHKLEIN}) {
        const auto m = Plots(graph, ui::PlotKind::Rectangle, kennltest::kDunkelgruen);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(Ecken(m[0]), (std::vector<double>{0, 0, 4095, 4095}));
    }
    // A mark of no length keeps the view and is switched off.
    Werkzeug(KENNLI_BEARBEITEN_MARKIEREN);
    // 200.2 and 200.4 end on the same digit, giving a mark whose start equals its end.
    Ziehen({{200.2, 0}, {200.4, 0}});
    ASSERT_EQ(sgKennlMarkierung.start, sgKennlMarkierung.ende);
    Menue(k_, KENNLI_ANSICHT_ZOOMMARK);
    EXPECT_EQ(sgKennlXAnsichtMin, 0);
    EXPECT_EQ(sgKennlXAnsichtMax, 4094);
    EXPECT_EQ(sgKennlMarkierung.aktiv, 0);
    // A real mark, dragged right to left, becomes the view.
    Ziehen({{900, 0}, {300, 0}});
    EXPECT_EQ(sgKennlMarkierung.start, 300);
    EXPECT_EQ(sgKennlMarkierung.ende, 900);
    Menue(k_, KENNLI_ANSICHT_ZOOMMARK);
    EXPECT_EQ(sgKennlXAnsichtMin, 300);
    EXPECT_EQ(sgKennlXAnsichtMax, 899);
    // Choosing another tool takes the mark away.
    Menue(k_, KENNLI_BEARBEITEN_MARKIEREN);
    Ziehen({{100, 0}, {200, 0}});
    // Switching to the draw tool clears the mark and removes the green rectangle from the large
    // graph.
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    EXPECT_EQ(sgKennlMarkierung.aktiv, 0);
    EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::Rectangle, kennltest::kDunkelgruen).empty());
}

TEST_F(Kennlinienfenster, ScrollbarZiehenVerschiebtBeimLoslassen) {
    Oeffnen();
    // Half the range is shown so the thumb fills half the bar and has room to move right.
    sgKennlXAnsichtMin = 0;
    sgKennlXAnsichtMax = 2047;  // half of the range
    KennlScrollbarAktualisieren();
    KennlinieNeuZeichnen();
    const scrollbar::ScrollBarRef bar = scrollbar::GetScrollBarPtr(k_, KENNLPNL_SCROLLBAR);
    ASSERT_TRUE(bar);
    // The drag starts at the thumb's middle and ends three units inside the bar's right edge.
    const double mitte = (bar->thumbLowerEdge + bar->thumbUpperEdge) / 2.0;
    const double ende = bar->width - 3;

    // Direct help: the bar does not move the view.
    HilfeEin();
    d_->DragGraphCursor(k_, KENNLPNL_SCROLLBAR, {{mitte, 8}, {ende, 8}});
    EXPECT_EQ(sgKennlXAnsichtMin, 0);
    // The same menu item switches help off again.
    Menue(k_, KENNLI_HILFE_DIREKTHILFE);

    // The thumb is put back at the left so the position read later comes from the second drag
    // alone.
    ASSERT_EQ(ScrollBar_SetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPosition, 0), 0);
    d_->DragGraphCursor(k_, KENNLPNL_SCROLLBAR, {{mitte, 8}, {(mitte + ende) / 2, 8}, {ende, 8}});
    int position = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPosition, &position),
              0);
    // A thumb at 100 percent moves the view to 2047..4094, the same 2048 digits wide, and the
    // scroll action state is back to 0 afterwards.
    EXPECT_EQ(position, 100);
    EXPECT_EQ(sgKennlXAnsichtMin, 2047);
    EXPECT_EQ(sgKennlXAnsichtMax, 4094);
    EXPECT_EQ(sgKennlScrollAktion, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).min, 2047);
    const auto rahmen = Plots(KENNLPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kennltest::kRot);
    ASSERT_EQ(rahmen.size(), 1u);
    // The red frame in the small graph follows, from 2047 to one past 4094.
    EXPECT_EQ(Ecken(rahmen[0]), (std::vector<double>{2047, 0, 4095, 4095}));
}

TEST_F(Kennlinienfenster, YZoomInEinheitenVonAusgang1) {
    Oeffnen();
    // Output 1: 1..9 V as 0..400 bar, D = (P + 50) x 8.19 digits.
    d_->EnterNumber(k_, KENNLPNL_YZOOMMAX, 350.0);
    EXPECT_EQ(sgKennlYZoomMax, 3276);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).max, 3276);
    // 400 bar lies above the 350 maximum, so the minimum stays 0 digits and the field shows -50
    // bar again.
    d_->EnterNumber(k_, KENNLPNL_YZOOMMIN, 400.0);  // above max: refused
    EXPECT_EQ(sgKennlYZoomMin, 0);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_YZOOMMIN), -50.0);
    // 50 bar gives 100 × 8.19 = 819 digits.
    d_->EnterNumber(k_, KENNLPNL_YZOOMMIN, 50.0);
    EXPECT_EQ(sgKennlYZoomMin, 819);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_YZOOMMIN), 50.0);
    // A far too large entry ends at 4095 digits.
    d_->EnterNumber(k_, KENNLPNL_YZOOMMAX, 1e300);  // held at the range
    EXPECT_EQ(sgKennlYZoomMax, 4095);
}

TEST_F(Kennlinienfenster, DirekthilfeImFenster) {
    Oeffnen();
    // Undo and redo can be chosen only while there is a step to take.
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    Klicken(100, 100);
    Klicken(200, 100);
    Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
    // The points and the number of plots are kept to show afterwards that nothing in help mode
    // changed the curve or its drawing.
    const auto punkte = Punkte();
    const auto plots = Plots(KENNLPNL_GRAPH).size();
    HilfeEin();
    struct Fall {
        int id;
        bool menue;
        const char* text;  // nullptr: no text
    };
    const Fall faelle[] = {
        {KENNLPNL_KOMMENTARVORSCHAU, false, "Die erste Zeile des Kurvenkommentars."},
        {KENNLPNL_KOMMENTAR, false, "Öffnet das Kommentarfeld."},
        {KENNLPNL_X, false, "Anzeige der Punktkoordinaten."},
        {KENNLPNL_Y, false, "Anzeige der Punktkoordinaten."},
        {KENNLPNL_YZOOMMAX, false, "Skaliert die Y-Achse des Graphen."},
        {KENNLPNL_YZOOMMIN, false, "Skaliert die Y-Achse des Graphen."},
        {KENNLPNL_BEGRENZUNG, false,
         "Dem Ausgang 2 kann ein fester Wert zugewiesen werden,\nder während der "
         "Kennlinienregelung ausgegeben wird\n(z.B. zur Strombegrenzung). Der Wert muß in der "
         "Einheit\nangegeben werden, die im Fenster 'Konfiguration' für\nden Ausgang 2 eingestellt "
         "wurde."},
        {KENNLPNL_GRAPHKLEIN, false,
         "Ansicht der Kennlinie in volle Länge.\nRoter Rahmen = Ausschnitt der in der großen\n     "
         "                      Grafik dargestellt wird."},
        {KENNLPNL_SCHREIBEN, false,
         "Überträgt die Kennlinie zur DMV-7\nin den Speicherplatz der im Feld\n'Kurve Nr.' "
         "angegeben ist."},
        {KENNLPNL_LESEN, false,
         "Ließt eine Kennlinie, aus dem im Feld 'Kurve Nr.'\nangegebenen Speicherplatz, aus der "
         "DMV-7 aus."},
        {KENNLPNL_KURVENNR, false,
         "Die Nummer des Speicherplatzes der bei den Vorgängen\n'zu DMV-7 schreiben' und 'von "
         "DMV-7 lesen' beschrieben\nbzw. gelesen werden soll."},
        {KENNLI_DATEI_NEU, true, "Löscht die Kennlinie."},
        {KENNLI_DATEI_LADEN, true, "Lädt eine Kennlinie aus einer Datei."},
        {KENNLI_DATEI_SPEICHERN, true, "Speichert die Kennlinie in eine Datei."},
        {KENNLI_DATEI_SPEICHERNUNTER, true,
         "Speichert die Kennlinie unter einem\nneuen Dateinamen."},
        {KENNLI_DATEI_IMPORT, true, "Importiert eine Kennlinie aus dem Textformat."},
        {KENNLI_DATEI_EXPORT, true, "Exportiert die Kennlinie ins Textformat."},
        {KENNLI_BEARBEITEN_RUECKGAENGIG, true, "Macht den letzten Bearbeitungsschritt rückgängig."},
        {KENNLI_BEARBEITEN_WIEDERHERST, true,
         "Stellt den letzten rückgängig gemachten\nBearbeitungsschritt wieder her."},
        {KENNLI_BEARBEITEN_MARKIEREN, true, "Markieren eines Kurventeils."},
        {KENNLI_BEARBEITEN_ZEICHNEN, true,
         "Zeichnet einen neuen Kurvenpunkt am Ende der bisherigen Kurve."},
        {KENNLI_BEARBEITEN_VERSCHIEBEN, true,
         "Verschiebt einen bestehenden Kurvenpunkt.\nEin Punkt kann nur innerhalb der vorigen und "
         "nächsten\nGerade verschoben werden."},
        {KENNLI_BEARBEITEN_PUNKTKOORDINAT, true,
         "Durch anklicken eines Kurvenpunktes erscheint ein Fenster mit\nden Punktkoordinaten. Die "
         "Koordinaten können geändert werden,\naber nur innerhalb der gleichen Grenzen wie bei "
         "'Punkt verschieben'."},
        {KENNLI_BEARBEITEN_KOORDINATZEIG, true,
         "Wird der Mauszeiger bei gedrückter linker Maustaste über die\nKurvengrafik bewegt, so "
         "werden die Koordinaten an der Maus-\nposition angezeigt."},
        {KENNLI_BEARBEITEN_PUNKTLOESCHEN, true, "Löscht einen Kurvenpunkt."},
        {KENNLI_BEARBEITEN_GERADETEILEN, true,
         "Teilt eine Gerade indem ein zusätzlicher\nPunkt eingefügt wird."},
        {KENNLI_ANSICHT_ZOOMPLUS, true, "Vergrößert die Grafik."},
        {KENNLI_ANSICHT_ZOOMMINUS, true, "Verkleinert die Grafik."},
        {KENNLI_ANSICHT_ZOOMMARK, true, "Vergrößert die Grafik auf den markierten Bereich."},
        {KENNLI_ANSICHT_ZOOMVOLL, true,
         "Vergrößert oder verkleinert die Grafik so, daß die\nKennlinie vollständig ins "
         "Grafikfenster paßt."},
        {KENNLI_ANSICHT_DARSTELLUNG_LINST, true,
         "Darstellungsarten für die Kurven:\n- Linien: Nur die intern gespeicherten Geraden "
         "(schnellerer\n              Grafikaufbau)\n- Stufen: Die digitalisierten Geraden, wie "
         "sie tatächlich\n               von der DMV-7 ausgegeben werden.\n- Lin+St: Linien und "
         "Geraden gleichzeitig."},
        {KENNLI_ANSICHT_DARSTELLUNG_LIN, true,
         "Darstellungsarten für die Kurven:\n- Linien: Nur die intern gespeicherten Geraden "
         "(schnellerer\n              Grafikaufbau)\n- Stufen: Die digitalisierten Geraden, wie "
         "sie tatächlich\n               von der DMV-7 ausgegeben werden.\n- Lin+St: Linien und "
         "Geraden gleichzeitig."},
        {KENNLI_ANSICHT_DARSTELLUNG_ST, true,
         "Darstellungsarten für die Kurven:\n- Linien: Nur die intern gespeicherten Geraden "
         "(schnellerer\n              Grafikaufbau)\n- Stufen: Die digitalisierten Geraden, wie "
         "sie tatächlich\n               von der DMV-7 ausgegeben werden.\n- Lin+St: Linien und "
         "Geraden gleichzeitig."},

        {KENNLPNL_XRASTER, false,
         "Raster zum Zeichnen der Punkte in X-Richtung.\nDie Einheit ist die im Fenster "
         "'Konfiguration'\nfür Eingang 2 eingestellte Einheit."},
        {KENNLPNL_YRASTER, false,
         "Raster zum Zeichnen der Punkte in Y-Richtung.\nDie Einheit ist die im Fenster "
         "'Konfiguration'\nfür Ausgang 1 eingestellte Einheit."},
        {KENNLPNL_ZURUECK, false, nullptr},
        {KENNLI_BEARBEITEN_ALLESMARK, true, nullptr},
        {KENNLI_DATEI_BEENDEN, true, nullptr},
        {KENNLI_FENSTER_HAUPT, true, nullptr},
        {KENNLI_FENSTER_KONFIG, true, nullptr},
        {KENNLI_HILFE_PINS, true, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        hilfetexte_.clear();
        // Menu entries are chosen through the menu, panel controls through a click.
        if (f.menue) {
            Menue(k_, f.id);
        } else {
            Klick(k_, f.id);
        }
        // A null text means the item must give no help text at all.
        if (f.text == nullptr) {
            EXPECT_TRUE(hilfetexte_.empty());
        } else {
            ASSERT_EQ(hilfetexte_.size(), 1u);
            EXPECT_EQ(hilfetexte_[0], f.text);
        }
        // Help mode stays on after each item.
        EXPECT_TRUE(gHilfeAktiv);
    }
    // Nothing acted: the curve, the view, the display mode, the window.
    EXPECT_EQ(Punkte(), punkte);
    EXPECT_EQ(sgKennlXAnsichtMin, 0);
    EXPECT_EQ(sgKennlDarstellung, 3);
    EXPECT_EQ(AktivesChildpanel(), k_);
    EXPECT_EQ(sgKennlMarkierung.aktiv, 0);
    // "Linien" shows its text; the drawing and with it the check mark and the toolbar
    // stay on "Linien + Stufen".
    hilfetexte_.clear();
    // In help mode the display item gives its text but does not change the mode, its check mark or
    // the toolbar's values.
    Menue(k_, KENNLI_ANSICHT_DARSTELLUNG_LIN);
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_FALSE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LIN));
    EXPECT_TRUE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LINST));
    EXPECT_EQ(Item(KENNLI_ANSICHT_DARSTELLUNG_LINST).value, 1);
    EXPECT_EQ(Item(KENNLI_ANSICHT_DARSTELLUNG_LIN).value, 0);
    EXPECT_EQ(sgKennlDarstellung, 3);
    EXPECT_EQ(Plots(KENNLPNL_GRAPH).size(), plots);
    // "Kommentar" gives its text on the release, not on the press.
    hilfetexte_.clear();
    // The comment button's text comes on release; a press alone shows nothing.
    d_->Press(k_, KENNLPNL_KOMMENTAR);
    EXPECT_TRUE(hilfetexte_.empty());
    d_->Release(k_, KENNLPNL_KOMMENTAR);
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(hilfetexte_[0], "Öffnet das Kommentarfeld.");
    // The graph shows its text; the draw tool does not act.
    hilfetexte_.clear();
    // The draw tool chosen earlier is still in force, yet the click only gives the graph's text
    // and adds no point.
    Klicken(3000, 3000);
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(
        hilfetexte_[0],
        "Graphische Darstellung der Kennlinie, die das DMV-7 ausgeben soll.\nRote Linien      "
        "= intern gespeicherte Geraden. \nBlaue Linien    = digitalisierte Geraden wie sie "
        "tatsächlich ausgegeben werden.\nHellrote Linie   = ggf. Ergänzungsstück bis zum "
        "Bereichsende\nHellblaue Linie = digitalisiertes Ergänzungsstück");
    EXPECT_EQ(Punkte(), punkte);
    // The toolbar's toggle ends the mode and takes the check mark with it.
    Knopf(KENNLI_HILFE_DIREKTHILFE);
    EXPECT_EQ(gHilfeAktiv, 0);
    EXPECT_FALSE(Haken(KENNLI_HILFE_DIREKTHILFE));
    EXPECT_EQ(Item(KENNLI_HILFE_DIREKTHILFE).value, 0);
}

TEST_F(Kennlinienfenster, Pinbelegung) {
    Oeffnen();
    // The message is registered before the menu is chosen; it must arrive with exactly this title
    // and text, and TearDown's check of the script fails if it never comes.
    d_->ExpectMessage(
        "DMV-7 Pinbelegung",
        "Pinbelegung für den Kennlinienreglerbetrieb\n\nPin 1:    UB +15V DC\nPin 2:    "
        "UB GND\nPin 3:    Kennlinienausgang\nPin 4:    GND\nPin 5:    einstellbarer "
        "Analogausgang 2\nPin 6:    GND\nPin 7:    frei\nPin 8:    GND\nPin 9:    Ausgang "
        "4: 10 V bzw. Auswahlspannung-Ausgang\nPin 10:  frei\nPin 11:  GND\nPin 12:  "
        "Kennlinieneingang\nPin 13:  GND\nPin 14:  Kennlinienauswahlspannung-Eingang\nPin "
        "15:  GND\nPin 16:  Start/Stopp-Signal");
    Menue(k_, KENNLI_HILFE_PINS);
}

// ---- output-2 box and configuration ---------------------------------------------------------

TEST_F(Kennlinienfenster, Ausgang2FeldFolgtDerKonfiguration) {
    Oeffnen();
    // The box's range is output 2's two scale points (0..80 µA), not its physical range
    // (-20 µA at 0 V).
    EXPECT_EQ(d_->Label(k_, KENNLPNL_BEGRENZUNG), "Analogausgang2 [µA]");
    // The settings used at start-up give this box a range of 0 to 80 and the unit µA.
    double unten = 0, oben = 0;
    ui::GetCtrlAttribute(k_, KENNLPNL_BEGRENZUNG, ui::attr::kMinValue, &unten);
    ui::GetCtrlAttribute(k_, KENNLPNL_BEGRENZUNG, ui::attr::kMaxValue, &oben);
    EXPECT_EQ(unten, 0.0);
    EXPECT_EQ(oben, 80.0);
    struct Fall {
        const char* was;
        double skalaMin, skalaMax;
        double min, max;
    };
    const Fall faelle[] = {
        {"2..10 V as 0..100 %", 0, 100, 0, 100},
        {"reversed", 100, 0, 0, 100},
        {"equal scale points", 50, 50, 49, 51},
    };
    // A curve is set so that the graph holds plots whose count can be compared before and after
    // each change.
    Kurve({P(0, 100), P(2000, 1)});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const auto vorher = Plots(KENNLPNL_GRAPH);
        // Each case goes through the configuration window and returns through its main-window
        // button, which brings the new scale and unit to this box.
        ZeigeChildpanel(gKonfigpanel);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMIN2, f.skalaMin);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX2, f.skalaMax);
        d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT2, "%");
        Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
        EXPECT_EQ(d_->Label(k_, KENNLPNL_BEGRENZUNG), "Analogausgang2 [%]");
        double lo = 0, hi = 0;
        ui::GetCtrlAttribute(k_, KENNLPNL_BEGRENZUNG, ui::attr::kMinValue, &lo);
        ui::GetCtrlAttribute(k_, KENNLPNL_BEGRENZUNG, ui::attr::kMaxValue, &hi);
        // Reversed scale points still give min 0 and max 100, and equal points 50 and 50 give
        // 49..51.
        EXPECT_EQ(lo, f.min);
        EXPECT_EQ(hi, f.max);
        // An entry 5 above the range is brought back to its maximum.
        d_->EnterNumber(k_, KENNLPNL_BEGRENZUNG, f.max + 5);
        EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), f.max);
        EXPECT_EQ(Plots(KENNLPNL_GRAPH).size(), vorher.size());  // nothing redrawn
    }
}

TEST_F(Kennlinienfenster, KonfigurationBeschriftetNeuOhneNeuZuZeichnen) {
    Oeffnen();
    Kurve({P(0, 100), P(2000, 1)});
    // A Y zoom of 2047 digits gives the zoom field a value away from the range end, so its
    // relabelling can be checked.
    sgKennlYZoomMax = 2047;
    KennlinieNeuZeichnen();
    std::vector<int> vorher;
    // Plot handles are compared rather than counts: the same handles afterwards mean no plot was
    // drawn anew.
    for (const ui::Plot& p : Plots(KENNLPNL_GRAPH)) {
        vorher.push_back(p.handle);
    }
    ZeigeChildpanel(gKonfigpanel);
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1, 100.0);
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT1, "%");
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMIN2, 20.0);
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMAX2, 220.0);
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN2, "mm");
    Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    std::vector<int> nachher;
    for (const ui::Plot& p : Plots(KENNLPNL_GRAPH)) {
        nachher.push_back(p.handle);
    }
    EXPECT_EQ(nachher, vorher);
    // Output 1, 1..9 V as 0..100 % on 10 V: 12.5 % a volt, -12.5 % at 0 V, 112.5 % at
    // 10 V. Input 2, 1..5 V as 20..220 mm on 5 V: 50 mm a volt, -30 mm at 0 V, 220 at 5 V.
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).name, "%");
    // Output 1 spans 0..10 V over 4095 digits at 12.5 % a volt, so the gain is 125 / 4095 and the
    // offset -12.5.
    EXPECT_DOUBLE_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).gain, 125.0 / 4095);
    EXPECT_DOUBLE_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).offset, -12.5);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).name, "mm");
    // Input 2 spans 0..5 V over 4095 digits at 50 mm a volt, so the gain is 250 / 4095 and the
    // offset -30.
    EXPECT_DOUBLE_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).gain, 250.0 / 4095);
    EXPECT_DOUBLE_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).offset, -30.0);
    // 2047 / 409.5 × 12.5 - 12.5 = 49.985 %, the stored zoom shown in the new unit.
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_YZOOMMAX), 2047 / 409.5 * 12.5 - 12.5);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_YZOOMMIN), -12.5);
    EXPECT_EQ(sgKennlinie[0].punkte[1].y, 2000);  // held in digits
}

// ---- settings -------------------------------------------------------------------------------

TEST_F(Kennlinienfenster, DarstellungAusDenEinstellungenUndZurueck) {
    struct Fall {
        const char* ini;
        int menuepunkt;
    };
    const Fall faelle[] = {
        {"[com]\n[kennlinie]\ndarstellung = 1\n", KENNLI_ANSICHT_DARSTELLUNG_LIN},
        {"[com]\n[kennlinie]\ndarstellung = 2\n", KENNLI_ANSICHT_DARSTELLUNG_ST},
        {"[com]\n[kennlinie]\ndarstellung = 3\n", KENNLI_ANSICHT_DARSTELLUNG_LINST},
        {"[com]\n[kennlinie]\ndarstellung = 0\n", KENNLI_ANSICHT_DARSTELLUNG_LINST},
        {"[com]\n[kennlinie]\ndarstellung = 7\n", KENNLI_ANSICHT_DARSTELLUNG_LINST},
        {"[com]\n", KENNLI_ANSICHT_DARSTELLUNG_LINST},
    };
    // Each case starts the program with its settings, ends it to write the file and resets the
    // module so the next start begins afresh.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ini);
        Oeffnen(f.ini);
        EXPECT_TRUE(Haken(f.menuepunkt));
        EXPECT_EQ(Item(f.menuepunkt).value, 1);
        for (int m : {KENNLI_ANSICHT_DARSTELLUNG_LINST, KENNLI_ANSICHT_DARSTELLUNG_LIN,
                      KENNLI_ANSICHT_DARSTELLUNG_ST}) {
            // Exactly one display item is checked: the one the setting names, or "Lin+St" when the
            // setting is 0, 7 or absent.
            EXPECT_EQ(Haken(m), m == f.menuepunkt) << m;
        }
        SteuerungBeenden();
        // What is written is the mode in force, so 0, 7 and a missing entry are all written back
        // as 3.
        EXPECT_THAT(LiesDatei("dmv7Steuerung.ini"),
                    HasSubstr("[kennlinie]\ndarstellung = " +
                              std::to_string(f.menuepunkt == KENNLI_ANSICHT_DARSTELLUNG_LIN  ? 1
                                             : f.menuepunkt == KENNLI_ANSICHT_DARSTELLUNG_ST ? 2
                                                                                             : 3) +
                              "\n"));
        KennlinienmodulZuruecksetzen();
    }
    // A mode chosen in the window is what is written.
    Oeffnen();
    Menue(k_, KENNLI_ANSICHT_DARSTELLUNG_ST);
    // "Stufen" alone draws no light-red line.
    EXPECT_EQ(Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kHellrot).size(), 0u);
    SteuerungBeenden();
    // Ending the program writes the mode chosen in the window, 2.
    EXPECT_THAT(LiesDatei("dmv7Steuerung.ini"), HasSubstr("[kennlinie]\ndarstellung = 2\n"));
}

}  // namespace
