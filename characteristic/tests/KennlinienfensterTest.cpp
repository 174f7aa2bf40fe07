// The characteristic window as a user meets it: start-up, the toolbar and pop-ups, the
// view of a curve, the zoom and the scroll bar, the menus, direct help and the output-2
// box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    Oeffnen();
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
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
    Menue(k_, KENNLI_FENSTER_KENNLINIE);
    EXPECT_EQ(AktivesChildpanel(), k_);
    Menue(k_, KENNLI_FENSTER_HAUPT);
    EXPECT_EQ(AktivesChildpanel(), -1);
    ZeigeChildpanel(k_);

    // The pop-ups, children of the window, with the comment box limited to 999.
    for (int p : {sgKennlPunktpanel, sgKennlKommentarpanel}) {
        ASSERT_GT(p, 0);
        int eltern = 0, a618 = 0;
        ui::GetPanelAttribute(p, ui::attr::kParentPanel, &eltern);
        ui::GetPanelAttribute(p, ui::attr::kPanel618, &a618);
        EXPECT_EQ(eltern, k_);
        EXPECT_EQ(a618, 1);
    }
    EXPECT_EQ(d_->Title(sgKennlPunktpanel), "Punkt");
    EXPECT_EQ(Attribut(sgKennlKommentarpanel, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength), 999);

    // The toolbar: 25 items on the window's menu bar; the display group undrawn.
    const ui::Toolbar* tb = ui::FindToolbar(sgKennlToolbar);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->menuBar, ui::GetPanelMenuBar(k_));
    ASSERT_EQ(tb->items.size(), 25u);
    EXPECT_EQ(tb->items[0].image, "buttons\\new.bmp");
    EXPECT_EQ(tb->items[24].description, "Direkthilfe");
    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(tb->items[static_cast<std::size_t>(i - 1)].active, i < 20 || i > 23) << i;
    }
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
    EXPECT_TRUE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LINST));
    EXPECT_FALSE(Haken(KENNLI_ANSICHT_DARSTELLUNG_LIN));
    EXPECT_EQ(Item(KENNLI_ANSICHT_DARSTELLUNG_LINST).value, 1);
    EXPECT_EQ(d_->MenuLabel(k_, KENNLI_ANSICHT_ZOOMVOLL), "Zoom Gesammtkurve");

    // The slot number reaches 7; a larger entry is held there.
    d_->EnterNumber(k_, KENNLPNL_KURVENNR, 7);
    EXPECT_EQ(IntWert(k_, KENNLPNL_KURVENNR), 7);
    d_->EnterNumber(k_, KENNLPNL_KURVENNR, 9);
    EXPECT_EQ(IntWert(k_, KENNLPNL_KURVENNR), 7);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 0.1);
}

TEST_F(Kennlinienfenster, EinPopupDasNichtLaedtBeendetDenStart) {
    // The point pop-up names a callback the program does not have, so it cannot load
    // (removing it would renumber every panel after it).
    std::string teil = dmv7test::Slurp("kennlinie.uir");
    const std::string ok = "control OK command label=\"ok\"";
    const auto stelle = teil.find(ok);
    ASSERT_NE(stelle, std::string::npos);
    teil.insert(stelle + ok.size(), " callback=Punktpanel_Fehlt");
    dmv7test::Spit("kennlinie.uir", teil);
    SchreibeIni("[com]\n");
    d_->ExpectMessage("Fehler #1", ::testing::_);
    auto refused = d_->ExpectRefusal("LoadPanel", ui::err::kUnboundCallback);
    EXPECT_EQ(Starten(), -1);
    EXPECT_THAT(ui::LastErrorMessage(), HasSubstr("Punktpanel_Fehlt"));
    EXPECT_EQ(sgKennlPunktpanel, 0);
    EXPECT_EQ(sgKennlKommentarpanel, 0);  // nothing after the failure is loaded
    EXPECT_EQ(sgKennlToolbar, 0);
}

TEST_F(Kennlinienfenster, SpeichermangelBeendetDenStart) {
    // The scroll bar takes its allocations first; the next one is the model's first.
    util::ResetAllocationSeam();
    {
        const int probe = ui::NewPanel(0, "", 0, 0, 100, 200);
        const int bar = ScrollBar_Create(probe, 0, 0, 0, nullptr, nullptr);
        ASSERT_GT(bar, 0);
        ui::DiscardPanel(probe);
    }
    const long long scrollbar = util::AllocationCount();
    util::ResetAllocationSeam();
    util::FailAllocation(static_cast<int>(scrollbar + 1));
    SchreibeIni("[com]\n");
    d_->ExpectMessage("Fehler #600502", ::testing::_);
    EXPECT_EQ(Starten(), -1);
    EXPECT_TRUE(sgKennlinie[0].punkte.empty());
    for (const RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
        EXPECT_TRUE(slot.punkte.empty());
    }
}

// ---- view -------------------------------------------------------------------------------

TEST_F(Kennlinienfenster, NeueKennlinieImGanzenBereich) {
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
    EXPECT_LE(s.xs.size(), 4096u);
    EXPECT_EQ(s.xs.front(), 1.0);
    EXPECT_EQ(s.xs.back(), 4095.0);
    for (double y : s.ys) {
        EXPECT_EQ(y, 4095.0);
    }
    for (std::size_t i = 1; i < s.xs.size(); ++i) {
        EXPECT_LT(s.xs[i - 1], s.xs[i]);
    }

    EXPECT_EQ(Achse(KENNLPNL_GRAPHKLEIN, ui::Axis::X).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPHKLEIN, ui::Axis::X).max, 4095);
    const auto uebersicht = Plots(KENNLPNL_GRAPHKLEIN, ui::PlotKind::Line, kennltest::kBlau);
    ASSERT_EQ(uebersicht.size(), 1u);
    EXPECT_EQ(Ecken(uebersicht[0]), (std::vector<double>{0, 4095, 4095, 4095}));
    const auto rahmen = Plots(KENNLPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kennltest::kRot);
    ASSERT_EQ(rahmen.size(), 1u);
    EXPECT_EQ(Ecken(rahmen[0]), (std::vector<double>{0, 0, 4095, 4095}));
    EXPECT_EQ(rahmen[0].fillColor, ui::kTransparent);

    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::X).max, 4095);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).min, 0);
    EXPECT_EQ(Achse(KENNLPNL_GRAPH, ui::Axis::Y).max, 4095);
    int seite = 0, position = -1, proportional = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrPosition, &position),
              0);
    ASSERT_EQ(
        ScrollBar_GetAttribute(k_, KENNLPNL_SCROLLBAR, scrollbar::kAttrProportional, &proportional),
        0);
    EXPECT_EQ(seite, 100);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(proportional, 1);
}

TEST_F(Kennlinienfenster, LetzterPunktBei4095HatKeineVerlaengerungsstufen) {
    Oeffnen();
    Kurve({P(0, 4095), P(1000, 1)});
    Menue(k_, KENNLI_ANSICHT_ZOOMVOLL);
    EXPECT_EQ(Plots(KENNLPNL_GRAPH, ui::PlotKind::Point, kennltest::kRot).size(), 2u);
    EXPECT_TRUE(Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kHellblau).empty());
    const auto verlaengerung = Plots(KENNLPNL_GRAPH, ui::PlotKind::Line, kennltest::kHellrot);
    ASSERT_EQ(verlaengerung.size(), 1u);
    EXPECT_EQ(Ecken(verlaengerung[0]), (std::vector<double>{4095, 1000, 4095, 1000}));
    EXPECT_EQ(Plots(KENNLPNL_GRAPH, ui::PlotKind::XYStep, kennltest::kBlau).size(), 1u);
}

TEST_F(Kennlinienfenster, SpeicherbedarfBeiEinemUndBei4096Punkten) {
    Oeffnen();
    EXPECT_DOUBLE_EQ(d_->Number(gTemppanel, TEMPPNL_SPEICHERBEDARF),
                     100.0 * (32 + 4) / 8224 + 0.05);
    std::vector<KurvenPunkt> viele(4096, P(7, 1));
    Kurve(viele);
    Menue(k_, KENNLI_ANSICHT_ZOOMVOLL);
    EXPECT_NEAR(d_->Number(gTemppanel, TEMPPNL_SPEICHERBEDARF), 199.66, 0.005);
}

}  // namespace
