// The curve window as a user meets it: the program started with the curve module in
// a temporary folder, the stand-in box on COM1, driven through the test driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenModus.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/ScrollBar.h"
#include "curves/tests/Kurvenprogramm.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Fehleranzeige.h"
#include "frame/KonfigPanel.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/util/allocation.h"
#include "tests/support/Files.h"
#include "tests/support/Programmtest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The filtering Plots overload compares these colours exactly against ui::Plot::color, as 0xRRGGBB
// integers. A plot drawn in even a slightly different shade is not found, and the count checks
// then fail as if the plot were missing.
constexpr int kRot = 0xFF0000;
constexpr int kBlau = 0x0000FF;
constexpr int kHellrot = 0xFF9696;
constexpr int kHellblau = 0x9696FF;
constexpr int kTuerkis = 0x008080;
constexpr int kGelb = 0xFFFF00;
constexpr int kDunkelgruen = 0x008000;

// This must equal, character for character, the one help text that switching on direct help
// produces. HilfeEin asserts this before each direct-help test goes on.
constexpr const char* kModusEin =
    "Direkthilfe-Modus eingeschaltet!\nZum Beenden auf '?'-Icon klicken";

using dmv7test::P;

// The fixture inherits the program start, the inherited d_ and k_, and the Menue/Klick/Waehle
// helpers. It adds only read and click shortcuts, so each test can say what the window shows and
// compare the toolbar path with the menu path.
class Kurvenfenster : public dmv7test::Kurvenprogramm {
  protected:
    // Returns the plots the driver reports for one graph control of k_. The tests that index the
    // result, such as texte[1] or linien[0], depend on the order in which these plots come back.
    std::vector<ui::Plot> Plots(int graph) const { return d_->Plots(k_, graph); }
    // Keeps a plot only when both its kind and its colour match. No match gives an empty vector,
    // which the tests use to prove something is gone.
    std::vector<ui::Plot> Plots(int graph, ui::PlotKind art, int farbe) const {
        std::vector<ui::Plot> out;
        // Plots(graph) is called afresh on each use, so the filter always sees the graph as it is
        // after the last action.
        for (const ui::Plot& p : Plots(graph)) {
            if (p.kind == art && p.color == farbe) {
                out.push_back(p);
            }
        }
        return out;
    }
    // Packs both corners into one vector so a line or rectangle can be compared with a literal.
    // For example, {0, 0, 10000, 0} is a flat line at digit 0 from 0 to 10000.
    static std::vector<double> Ecken(const ui::Plot& p) { return {p.x0, p.y0, p.x1, p.y1}; }
    // Collects the handle of every plot on a graph. Equal lists taken before and after an action
    // are used as evidence that the action drew nothing anew.
    std::vector<int> Handles(int graph) const {
        std::vector<int> h;
        for (const ui::Plot& p : Plots(graph)) {
            h.push_back(p.handle);
        }
        return h;
    }
    // Gives min, max, name, gain and offset of one axis as the window currently holds them. Tests
    // read it right after the action they check.
    const ui::AxisState& Achse(int graph, ui::Axis a) const {
        return d_->Graph(k_, graph)->axis(a);
    }

    // The toolbar index is 1-based, which is why Item subtracts one before indexing items.
    static int Index(int menuepunkt) { return ui::Toolbar_GetIndexFromMenu(sgToolbar, menuepunkt); }
    // Looks up the toolbar entry bound to a menu item. For example, an Index of 1 gives items[0].
    static const ui::ToolbarItem& Item(int menuepunkt) {
        return ui::FindToolbar(sgToolbar)->items[static_cast<std::size_t>(Index(menuepunkt) - 1)];
    }
    // Clicks the toolbar button instead of the menu item, so a test can show that both routes lead
    // to the same state.
    void Knopf(int menuepunkt) { d_->ClickToolbar(sgToolbar, Index(menuepunkt)); }
    double Zahl(int control) const { return d_->Number(k_, control); }
    // Reports whether the menu item carries a check mark. Tests compare it with the button's value
    // to see that menu and toolbar agree.
    bool Haken(int menuepunkt) const { return d_->Checked(k_, menuepunkt); }

    // Switches direct help on through the menu, then clears hilfetexte_ so that later checks see
    // only the texts caused by the actions that follow. A failed ASSERT here returns only from
    // this helper, so the calling test keeps running.
    void HilfeEin() {
        Menue(k_, KURVEN_HILFE_WASISTDAS);
        ASSERT_EQ(gHilfeAktiv, 1);
        ASSERT_EQ(hilfetexte_.size(), 1u);
        EXPECT_EQ(hilfetexte_[0], kModusEin);
        hilfetexte_.clear();
    }
};

// ---- start-up ---------------------------------------------------------------------

TEST_F(Kurvenfenster, StartMitFensterToolbarUndPopups) {
    // Starts the program with the default settings. The window's title is then the fixed name that
    // also appears in the save prompt when there is no file name.
    Oeffnen();
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    // -1 stands for no child window, the same value expected at the end of this block. Clearing it
    // first means the click on the main panel alone has to bring up the curve window.
    ZeigeChildpanel(-1);
    Klick(gMainpanel, MAINPANEL_KURVEN);
    EXPECT_EQ(AktivesChildpanel(), k_);
    // The window menus switch between the configuration window, the curve window and the main
    // panel. Each step is checked so a wrong target shows up at the step that caused it.
    Menue(k_, KURVEN_FENSTER_KONFIG);
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    Menue(gKonfigpanel, KONFIG_FENSTER_KURVEN);
    EXPECT_EQ(AktivesChildpanel(), k_);
    Menue(k_, KURVEN_FENSTER_HAUPT);
    EXPECT_EQ(AktivesChildpanel(), -1);

    // The pop-ups, children of the window, with the comment box limited to 999.
    for (int p : {sgKPunktpanel, sgKGeradepanel, sgKommentarpanel, sgDitherpanel}) {
        // Every pop-up must have loaded and must have the curve window as its parent. The second
        // attribute must be 1 on each of them.
        ASSERT_GT(p, 0);
        int eltern = 0, a618 = 0;
        ui::GetPanelAttribute(p, ui::attr::kParentPanel, &eltern);
        ui::GetPanelAttribute(p, ui::attr::kPanel618, &a618);
        EXPECT_EQ(eltern, k_);
        EXPECT_EQ(a618, 1);
    }
    EXPECT_EQ(d_->Title(sgKommentarpanel), "Kommentar");
    EXPECT_EQ(Attribut(sgKommentarpanel, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength), 999);

    // The toolbar: 42 items on the window's menu bar, undo and redo dimmed.
    const ui::Toolbar* tb = ui::FindToolbar(sgToolbar);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->menuBar, ui::GetPanelMenuBar(k_));
    // All 42 entries must be present. The index checks below use fixed positions, so an added or
    // removed entry breaks them.
    ASSERT_EQ(tb->items.size(), 42u);
    EXPECT_EQ(tb->items[0].image, "buttons\\new.bmp");
    EXPECT_EQ(tb->items[41].description, "Direkthilfe");
    // Entries 32 to 40, counted from 1, are inactive. The i - 1 turns each number into a position
    // in items.
    for (int i = 32; i <= 40; ++i) {
        EXPECT_FALSE(tb->items[static_cast<std::size_t>(i - 1)].active) << i;
    }
    EXPECT_TRUE(Item(KURVEN_BEARBEITEN_RUECKGAENGIG).dimmed);
    EXPECT_TRUE(Item(KURVEN_BEARBEITEN_WIEDERHERST).dimmed);
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_BEARBEITEN_RUECKGAENGIG));
    // At start the mark tool, curve 1 and the Lin+St display are selected. Both the button values
    // and the menu check marks say so.
    EXPECT_EQ(Item(KURVEN_BEARBEITEN_MARKIEREN).value, 1);
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K1).value, 1);
    EXPECT_EQ(Item(KURVEN_ANSICHT_DARSTELLUNG_LINST).value, 1);
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_DARSTELLUNG_LINST));
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_DARSTELLUNG_LIN));

    // The time-base ring and the indicator list the eight bases; the ring starts at 500us.
    int panel = 0, ring = 0;
    // Returns 0 when the description is found and fills in the panel and control of the time-base
    // ring.
    ASSERT_EQ(ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring), 0);
    // The ring on the toolbar and the indicator on the window must hold the same eight values in
    // the same order.
    for (const auto& [p, c] :
         std::vector<std::pair<int, int>>{{panel, ring}, {k_, KURVENPNL_ZEITBASISINDICATOR}}) {
        int n = 0;
        ui::GetNumListItems(p, c, &n);
        ASSERT_EQ(n, 8);
        std::vector<int> werte;
        for (int i = 0; i < n; ++i) {
            int v = 0;
            ui::GetValueFromIndex(p, c, i, &v);
            werte.push_back(v);
        }
        // The other tests show 2, 3, 9, 4 and 5 as 100us, 200us, 500us, 1 ms and 10 ms. The list
        // therefore rises in time while the codes do not, so an entry's index is not its code.
        EXPECT_THAT(werte, ElementsAre(2, 3, 9, 4, 5, 6, 7, 8));
    }
    // The ring starts on its third entry, value 9, and shows "500us".
    EXPECT_EQ(d_->ItemLabel(panel, ring), "500us");
    EXPECT_EQ(IntWert(panel, ring), 9);
}

TEST_F(Kurvenfenster, EinPopupDasNichtLaedtBeendetDenStart) {
    // The dither pop-up names a callback the program does not have, so it cannot load
    // (removing it would renumber every panel after it).
    std::string teil = dmv7test::Slurp("kurven.uir");
    const std::string name = "callback=Ditherpanel_Callback";
    const auto stelle = teil.find(name);
    // If the callback text were not in the resource, the replace would go wrong, so its presence
    // is asserted first.
    ASSERT_NE(stelle, std::string::npos);
    dmv7test::Spit("kurven.uir", teil.replace(stelle, name.size(), "callback=Ditherpanel_Fehlt"));
    // A bare [com] section is enough for the program to reach the panel loading.
    SchreibeIni("[com]\n");
    // Any text is accepted; only the heading with error number 1 is checked.
    d_->ExpectMessage("Fehler #1", ::testing::_);
    // The result is kept in a local, so it lives until the end of the test.
    auto refused = d_->ExpectRefusal("LoadPanel", ui::err::kUnboundCallback);
    EXPECT_EQ(Starten(), -1);
    EXPECT_THAT(ui::LastErrorMessage(), HasSubstr("Ditherpanel_Fehlt"));
    // The start stops at the first panel that cannot load. Pop-ups loaded earlier keep their
    // handles, the dither handle stays 0, and the toolbar, which is built later, is never created.
    EXPECT_GT(sgKommentarpanel, 0);  // the pop-ups before it stay loaded
    EXPECT_EQ(sgDitherpanel, 0);
    EXPECT_EQ(sgToolbar, 0);
}

TEST_F(Kurvenfenster, SpeichermangelBeendetDenStart) {
    // The scroll bar takes its allocations first; the next one is the model's first.
    util::ResetAllocationSeam();
    {
        // A throwaway panel holds a scroll bar just long enough to count the allocations that
        // creating one takes.
        const int probe = ui::NewPanel(0, "", 0, 0, 100, 200);
        const int bar = ScrollBar_Create(probe, 0, 0, 0, nullptr, nullptr);
        ASSERT_GT(bar, 0);
        ui::DiscardPanel(probe);
    }
    const long long scrollbar = util::AllocationCount();
    util::ResetAllocationSeam();
    // Makes the allocation right after the scroll bar's fail. For example, if the bar took 3, the
    // start's 4th allocation fails, which the test comment names as the model's first.
    util::FailAllocation(static_cast<int>(scrollbar + 1));
    SchreibeIni("[com]\n");
    d_->ExpectMessage("Fehler #600402", "Speicherreservierung fehlgeschlagen");
    EXPECT_EQ(Starten(), -1);
    // After the failed start, every curve must be empty rather than partly filled.
    for (const KurvenDaten& kurve : sgKurven) {
        EXPECT_TRUE(kurve.punkte.empty());
    }
}

TEST_F(Kurvenfenster, StartknopfErreichtDieBox) {
    Box();
    Oeffnen("[com]\nport = 1\nlport = 1\n");
    // Port 1 must be open before the buttons are clicked; otherwise the request check below would
    // be meaningless.
    ASSERT_EQ(OffenerComPort(), 1);
    // Clears what the start sent, so only the requests of the two clicks are compared.
    Box().ClearRequests();
    Klick(k_, KURVENPNL_START);
    Klick(k_, KURVENPNL_STOPP);
    // Start and stop each send exactly one request, in the order clicked.
    EXPECT_EQ(Box().Requests(), (std::vector<std::string>{"#1DF1\r", "#1DF2\r"}));
    EXPECT_EQ(IntWert(k_, KURVENPNL_PICTURERING), 1);  // the port picture joins
    // A negative error code lights the LED, and the number field shows the code without its sign:
    // -122232 shows as 122232.
    ComFehlerSetzen(-122232);
    EXPECT_EQ(IntWert(k_, KURVENPNL_FEHLERLED), 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_FEHLERNR), 122232);
}

// ---- view ---------------------------------------------------------------------------

TEST_F(Kurvenfenster, NeueKurveImStartbereich) {
    Oeffnen();
    // A new curve 1 is drawn as a single closing line along digit 0, from 0 to 10000.
    const auto linien = Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kHellrot);
    ASSERT_EQ(linien.size(), 1u);  // only the closing line
    EXPECT_EQ(Ecken(linien[0]), (std::vector<double>{0, 0, 10000, 0}));
    const auto punkte = Plots(KURVENPNL_GRAPH, ui::PlotKind::Point, kRot);
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0].x0, 0);
    EXPECT_EQ(punkte[0].y0, 0);
    // The digitised form of the new curve is one step plot with a single x value at 10000.
    const auto stufen = Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kHellblau);
    ASSERT_EQ(stufen.size(), 1u);
    EXPECT_EQ(stufen[0].xs, std::vector<double>{10000});  // one step of 10 ms
    // Two light blue lines go with the step plot in Lin+St mode.
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kHellblau).size(), 2u);
    // Besides: curves 2 to 4 in the background, each a teal staircase of one step.
    EXPECT_EQ(Plots(KURVENPNL_GRAPH).size(), 5u + 3 * 3);
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kTuerkis).size(), 3u);

    // The overview graph spans exactly the curve's length, 0 to 10000.
    EXPECT_EQ(Achse(KURVENPNL_GRAPHKLEIN, ui::Axis::X).min, 0);
    EXPECT_EQ(Achse(KURVENPNL_GRAPHKLEIN, ui::Axis::X).max, 10000);
    const auto uebersicht = Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Line, kBlau);
    ASSERT_EQ(uebersicht.size(), 1u);
    EXPECT_EQ(Ecken(uebersicht[0]), (std::vector<double>{0, 0, 10000, 0}));
    const auto rahmen = Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kRot);
    ASSERT_EQ(rahmen.size(), 1u);
    // The red frame marks the part shown in the large graph. It runs to 10001, one past the
    // curve's end, over the full digit range up to 4095, and is not filled so the curve stays
    // visible.
    EXPECT_EQ(Ecken(rahmen[0]), (std::vector<double>{0, 0, 10001, 4095}));
    EXPECT_EQ(rahmen[0].fillColor, ui::kTransparent);

    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).min, 0);
    // The large graph's X axis ends one past the last tick, 10001 for a 10000 curve. Other tests
    // find the same axis max = view max + 1 rule.
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).max, 10001);
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).max, 4095);
    int seite = 0, position = -1;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPosition, &position),
              0);
    // With the whole curve in view, the page size is 100, the whole bar, and the position is 0.
    EXPECT_EQ(seite, 100);
    EXPECT_EQ(position, 0);
    int proportional = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrProportional,
                                     &proportional),
              0);
    EXPECT_EQ(proportional, 1);
    // The display is 100 × bytes / 32768 plus 0.05. Here 96 + 36 = 132 bytes gives 0.40283 + 0.05
    // = 0.45283.
    EXPECT_EQ(Zahl(KURVENPNL_SPEICHERBEDARF), 100.0 * (96 + 36) / 32768 + 0.05);
}

TEST_F(Kurvenfenster, HintergrundkurvenJeDarstellung) {
    Oeffnen();
    // Curve 2 gets two points: a ramp from 1000 to 3000 digits and the closing line back.
    Kurve(1, {P(1000, 2, 5), P(3000, 1, 5)});  // curve 2: a ramp and its closing line
    // These menu items toggle. Starting from all four shown, one click each hides curves 3 and 4,
    // leaving only curve 2 in the background.
    Menue(k_, KURVEN_ANSICHT_HINTERGRUND_K3);  // curves 3 and 4 not in the background
    Menue(k_, KURVEN_ANSICHT_HINTERGRUND_K4);
    // 0 to 29999 covers all of curve 2, so none of its plots are clipped away.
    SichtbereichSetzen({0, 29999});  // the whole of curve 2
    struct Fall {
        int menuepunkt;
        std::size_t tuerkisLinien, tuerkisStufen;
    };
    // Mode 1: the two lines; modes 2 and 3: the two staircases (a line over the first
    // tick and a vertical each, besides the step plot), no visible lines or points.
    const Fall faelle[] = {{KURVEN_ANSICHT_DARSTELLUNG_LIN, 2, 0},
                           {KURVEN_ANSICHT_DARSTELLUNG_ST, 4, 2},
                           {KURVEN_ANSICHT_DARSTELLUNG_LINST, 4, 2}};
    // Each display mode is chosen in turn, and the background plots are counted after its redraw.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.menuepunkt);
        Menue(k_, f.menuepunkt);
        EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kTuerkis).size(), f.tuerkisLinien);
        EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kTuerkis).size(), f.tuerkisStufen);
        EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::Point, kTuerkis).empty());
        // The overview graph draws background curves as lines in every mode.
        EXPECT_EQ(Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Line, kTuerkis).size(), 2u);
        EXPECT_TRUE(Haken(f.menuepunkt));
        EXPECT_EQ(Item(f.menuepunkt).value, 1);
        // In line mode, curve 2's ramp runs from (0, 1000) to (20000, 3000), so the ramp takes the
        // first 20000 of the curve.
        if (f.menuepunkt == KURVEN_ANSICHT_DARSTELLUNG_LIN) {
            EXPECT_EQ(Ecken(Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kTuerkis)[0]),
                      (std::vector<double>{0, 1000, 20000, 3000}));
        }
    }
    // Hidden: gone; the current curve is never drawn as a background.
    Menue(k_, KURVEN_ANSICHT_HINTERGRUND_K2);
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_HINTERGRUND_K2));
    EXPECT_EQ(Item(KURVEN_ANSICHT_HINTERGRUND_K2).value, 0);
    EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kTuerkis).empty());
    Menue(k_, KURVEN_ANSICHT_HINTERGRUND_K2);
    // Once curve 2 is the current curve, the overview draws it in blue, with two lines, and draws
    // curve 1 as a single teal background line.
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    EXPECT_EQ(Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Line, kTuerkis).size(), 1u);  // curve 1
    EXPECT_EQ(Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Line, kBlau).size(), 2u);
}

TEST_F(Kurvenfenster, SpeicherbedarfUndSeineFarbe) {
    Oeffnen();
    struct Fall {
        int modus;
        std::vector<int> punkte;  // per curve
        int bytes;
        int farbe;
    };
    // The cases fit 96 + 9 bytes per point over the curves the mode counts. For example, 96 + 9 ×
    // 3630 = 32766 in mode 1, and mode 2 with 1 + 3630 points gives 32775. Points of uncounted
    // curves, such as the 5000s, add nothing. The colour changes from grey at 32766 to red at
    // 32775.
    const Fall faelle[] = {
        {4, {100, 100, 100, 100}, 3696, 0xC0C0C0},
        {1, {3630, 1, 1, 1}, 32766, 0xC0C0C0},
        {1, {3631, 5000, 5000, 5000}, 32775, kRot},
        {2, {1, 3630, 9999, 9999}, 32766 + 9, kRot},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bytes);
        for (int k = 0; k < 4; ++k) {
            // Each curve is filled with copies of one point using the 10 ms base. That base does
            // not block any mode, so the mode change below is always accepted.
            Kurve(k, std::vector<KurvenPunkt>(static_cast<std::size_t>(f.punkte[k]), P(0, 1, 5)));
        }
        Waehle(k_, KURVENPNL_MODUS, f.modus);
        // A refused mode would leave the count unchanged and make the byte check meaningless, so
        // the mode is asserted first.
        ASSERT_EQ(sgKurvenanzahl, f.modus);
        EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_SPEICHERBEDARF), 100.0 * f.bytes / 32768 + 0.05);
        EXPECT_EQ(Attribut(k_, KURVENPNL_SPEICHERBEDARF, ui::attr::kTextBgColor), f.farbe);
    }
}

TEST_F(Kurvenfenster, ZoomUeberMenueUndToolbar) {
    Oeffnen();
    // The curve lasts 20 ms. Ticks are counted from 0, so the last one is 19999.
    Kurve(0, {P(0, 2, 5)});  // 20 ms
    Menue(k_, KURVEN_ANSICHT_ZOOMVOLL);
    EXPECT_EQ(sgXAnsichtMin, 0);
    EXPECT_EQ(sgXAnsichtMax, 19999);
    // Zoom in keeps the middle two thirds. 20000 / 6 = 3333 is cut from each side, giving 3333 to
    // 16665.
    Knopf(KURVEN_ANSICHT_ZOOMPLUS);
    EXPECT_EQ(sgXAnsichtMin, 3333);
    EXPECT_EQ(sgXAnsichtMax, 16665);
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).min, 3333);
    // The axis ends at the view's max plus one: 16665 + 1 = 16666.
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).max, 16666);
    int seite = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    EXPECT_EQ(seite, 67);  // 100 x 13333 / 20000 + 0.5
    // W = 13333: w = 19999.5, a = 3333 - w / 6 held at 0, b = 19999.5.
    Menue(k_, KURVEN_ANSICHT_ZOOMMINUS);
    // Zooming out is held at 0 on the left, and the right end comes out one tick short of the full
    // 19999.
    EXPECT_EQ(sgXAnsichtMin, 0);
    EXPECT_EQ(sgXAnsichtMax, 19998);
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    EXPECT_EQ(seite, 100);  // 100 x 19999 / 20000 + 0.5

    // "Zoom Markierung": on the mark, which goes; a mark of no length keeps the view.
    sgMarkierung = {.start = 4000, .ende = 6000, .aktiv = 1};
    Menue(k_, KURVEN_ANSICHT_ZOOMMARK);
    EXPECT_EQ(sgXAnsichtMin, 4000);
    EXPECT_EQ(sgXAnsichtMax, 5999);
    EXPECT_EQ(sgMarkierung.aktiv, 0);
    // A mark of length zero leaves the view as it was but is still switched off.
    sgMarkierung = {.start = 5000, .ende = 5000, .aktiv = 1};
    Menue(k_, KURVEN_ANSICHT_ZOOMMARK);
    EXPECT_EQ(sgXAnsichtMin, 4000);
    EXPECT_EQ(sgXAnsichtMax, 5999);
    EXPECT_EQ(sgMarkierung.aktiv, 0);
    // With no active mark, the command changes nothing.
    Menue(k_, KURVEN_ANSICHT_ZOOMMARK);  // no mark: nothing
    EXPECT_EQ(sgXAnsichtMin, 4000);
}

TEST_F(Kurvenfenster, ZeitbasismarkenUndDasWerkzeug) {
    Oeffnen();
    // Per the line comment, the first two segments share one time base, so only two runs of time
    // base exist.
    Kurve(0, {P(0, 1, 5), P(100, 1, 5), P(200, 4, 4)});  // 10 ms, 10 ms, 1 ms
    KurvenNeuZeichnen();
    Knopf(KURVEN_BEARBEITEN_ZEITBASISZEIG);
    // Choosing this tool unchecks the mark tool; only one edit tool is checked at a time.
    EXPECT_TRUE(Haken(KURVEN_BEARBEITEN_ZEITBASISZEIG));
    EXPECT_FALSE(Haken(KURVEN_BEARBEITEN_MARKIEREN));
    // One label appears per run of time base, at the run's start: "10ms" at 0 and "1ms" at 20000,
    // where the change happens. The labels have no background.
    auto texte = Plots(KURVENPNL_GRAPH, ui::PlotKind::Text, kGelb);
    ASSERT_EQ(texte.size(), 2u);
    EXPECT_EQ(texte[0].text, "10ms");
    EXPECT_EQ(texte[0].x0, 0);
    EXPECT_EQ(texte[0].textBackground, ui::kTransparent);
    EXPECT_EQ(texte[1].text, "1ms");
    EXPECT_EQ(texte[1].x0, 20000);
    // A single full-height yellow line marks the change of time base at 20000.
    const auto linien = Plots(KURVENPNL_GRAPH, ui::PlotKind::Line, kGelb);
    ASSERT_EQ(linien.size(), 1u);
    EXPECT_EQ(Ecken(linien[0]), (std::vector<double>{20000, 0, 20000, 4095}));
    // Every redraw keeps them while the tool is chosen.
    Menue(k_, KURVEN_ANSICHT_DARSTELLUNG_LIN);
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Text, kGelb).size(), 2u);

    // A mark: any other tool removes markers and mark, "Markieren" keeps the mark.
    Menue(k_, KURVEN_BEARBEITEN_MARKIEREN);
    EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::Text, kGelb).empty());
    EXPECT_EQ(sgZeitbasismarkenAn, 0);
    // Select all draws the mark as one dark green rectangle.
    Menue(k_, KURVEN_BEARBEITEN_ALLESMARKIEREN);
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Rectangle, kDunkelgruen).size(), 1u);
    // Choosing the mark tool again keeps the existing mark.
    Menue(k_, KURVEN_BEARBEITEN_MARKIEREN);
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Rectangle, kDunkelgruen).size(), 1u);
    // Any other edit tool removes the mark from both graphs and clears its flag.
    Knopf(KURVEN_BEARBEITEN_GERADETEILEN);
    EXPECT_TRUE(Haken(KURVEN_BEARBEITEN_GERADETEILEN));
    EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::Rectangle, kDunkelgruen).empty());
    EXPECT_TRUE(Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kDunkelgruen).empty());
    EXPECT_EQ(sgMarkierung.aktiv, 0);
}

TEST_F(Kurvenfenster, AllesMarkierenMarkiertDieGanzeKurve) {
    Oeffnen();
    // Ctrl+A marks the whole curve. Unlike the view, the mark ends at the curve's length, 10000,
    // not at 9999.
    d_->PressKey(k_, ui::key::kCtrl | 'A');
    EXPECT_EQ(sgMarkierung.start, 0);
    EXPECT_EQ(sgMarkierung.ende, 10000);
    EXPECT_EQ(sgMarkierung.aktiv, 1);
    const auto rechteck = Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kDunkelgruen);
    ASSERT_EQ(rechteck.size(), 1u);
    // The mark's rectangle covers the full digit range, 0 to 4095.
    EXPECT_EQ(Ecken(rechteck[0]), (std::vector<double>{0, 0, 10000, 4095}));
    // The edit commands switch the mark off (their editing itself is still to come).
    Menue(k_, KURVEN_BEARBEITEN_LOESCHEN);
    EXPECT_EQ(sgMarkierung.aktiv, 0);
    EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::Rectangle, kDunkelgruen).empty());
}

TEST_F(Kurvenfenster, KonfigurationBeschriftetNeuOhneNeuZuZeichnen) {
    Oeffnen();
    // Stored values are set directly in digits so that the conversions below can be checked
    // against known numbers.
    sgRuhezustand[0] = 4095;
    sgYZoomMax[0] = 2047;
    KurvenNeuZeichnen();
    // Handles of the large graph before the configuration changes. The equality check below shows
    // the change relabels without drawing anew.
    const std::vector<int> vorher = Handles(KURVENPNL_GRAPH);
    ZeigeChildpanel(gKonfigpanel);
    // Sets output 1's scale top to 100 with unit "%". The digit-to-volt mapping stays D / 409.5.
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1, 100.0);
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT1, "%");
    Klick(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    EXPECT_EQ(Handles(KURVENPNL_GRAPH), vorher);
    // Output 1 now 1..9 V to 0..100 %: 12.5 % a volt, -12.5 % at 0 V, 112.5 % at 10 V.
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).name, "%");
    // 0 to 4095 digits spans 0 to 10 V, which is -12.5 to 112.5 %, so the gain is 125 per 4095
    // digits.
    EXPECT_DOUBLE_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).gain, 125.0 / 4095);
    EXPECT_DOUBLE_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).offset, -12.5);
    EXPECT_EQ(d_->Label(k_, KURVENPNL_RUHEZUSTAND), "Ruhezustand [%]");
    // 4095 / 409.5 = 10 V, and 10 × 12.5 - 12.5 = 112.5 %.
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_RUHEZUSTAND), 112.5);
    // 2047 / 409.5 is just under 5 V, about 49.98 % once 12.5 % per volt is applied and 12.5 is
    // subtracted.
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMAX), 2047 / 409.5 * 12.5 - 12.5);
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMIN), -12.5);
}

TEST_F(Kurvenfenster, KurvenOhneDauerUndSehrLangeGeraden) {
    Oeffnen();
    // The only line has a code that is no time base: duration 0.
    Kurve(0, {P(500, 7, 0)});
    Menue(k_, KURVEN_ANSICHT_ZOOMVOLL);
    // Zoom full on a curve of length 0 gives a view from 0 to 0.
    EXPECT_EQ(sgXAnsichtMin, 0);
    EXPECT_EQ(sgXAnsichtMax, 0);
    // The point is still drawn, but there is no step plot, since no step has any length.
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::Point, kRot).size(), 1u);
    EXPECT_TRUE(Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kHellblau).empty());
    EXPECT_EQ(Achse(KURVENPNL_GRAPHKLEIN, ui::Axis::X).min, 0);
    // Both graphs keep an axis width of at least 1 even when the curve has no length.
    EXPECT_EQ(Achse(KURVENPNL_GRAPHKLEIN, ui::Axis::X).max, 1);
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).max, 1);
    int seite = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPage, &seite), 0);
    EXPECT_EQ(seite, 100);

    // Two lines of 65535 ticks of 100 us, whole curve in view: drawn, few step points.
    Kurve(0, {P(0, 65535, 2), P(4095, 65535, 2)});
    Menue(k_, KURVEN_ANSICHT_ZOOMVOLL);
    // The view ends one tick before the curve's length: 13 107 000 - 1.
    EXPECT_EQ(sgXAnsichtMax, 2 * 6553500.0 - 1);
    const auto stufen = Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kBlau);
    ASSERT_EQ(stufen.size(), 1u);
    // About 131 000 ticks are in view, but the step plot keeps fewer than 2000 x values.
    EXPECT_LT(stufen[0].xs.size(), 2000u);
    EXPECT_EQ(Plots(KURVENPNL_GRAPH, ui::PlotKind::XYStep, kHellblau).size(), 1u);
    // The overview axis runs to the curve's full length, without the minus one that the view uses.
    EXPECT_EQ(Achse(KURVENPNL_GRAPHKLEIN, ui::Axis::X).max, 2 * 6553500.0);
}

// ---- window -------------------------------------------------------------------------

TEST_F(Kurvenfenster, AbfrageVorNeuUndProgrammende) {
    Oeffnen();
    // Nothing changed: "Neu" asks nothing and sets the start view.
    SichtbereichSetzen({500, 900});
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(sgXAnsichtMin, 0);
    EXPECT_EQ(sgXAnsichtMax, 10000);

    // A change: the prompt names the window; "Abbrechen" keeps everything.
    d_->EnterNumber(k_, KURVENPNL_ZYKLEN, 3);
    ASSERT_EQ(sgKurvenGeaendert, 1);
    SichtbereichSetzen({500, 900});
    // The Escape answer is queued before the prompt appears, and it cancels the prompt.
    d_->AnswerGenericKey("Warnung", ui::key::kEscape);
    Menue(k_, KURVEN_DATEI_NEU);
    // With no file name, the prompt names the window's title.
    EXPECT_EQ(d_->PopupsShown().back().text,
              "Möchten Sie die Änderungen in Kurvengenerator speichern?");
    // After cancelling, both the view and the change flag are as before.
    EXPECT_EQ(sgXAnsichtMin, 500);
    EXPECT_EQ(sgKurvenGeaendert, 1);
    // "Nein": new curves, the flag clear.
    d_->AnswerGeneric("Warnung", 2);
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(sgXAnsichtMin, 0);
    EXPECT_EQ(sgKurvenGeaendert, 0);

    // The program's end asks too, with the file's name; Enter stays.
    sgKurvenGeaendert = 1;
    // With a file name set, the prompt uses the bare file name without its folder.
    sgDateiname = (verzeichnis_ / "rampe.dmr").string();
    d_->AnswerGenericKey("Warnung", ui::key::kEnter);
    Menue(k_, KURVEN_DATEI_BEENDEN);
    EXPECT_EQ(d_->PopupsShown().back().text, "Möchten Sie die Änderungen in rampe.dmr speichern?");
}

TEST_F(Kurvenfenster, YZoomNimmtGueltigeGrenzenUndStelltUngueltigeZurueck) {
    Oeffnen();
    // Output 1: 1..9 V shown as 0..400 bar, P = D / 409.5 x 50 - 50, D = (P + 50) x 8.19.
    struct Fall {
        int feld;
        double eingabe;
        int lo, hi;  // stored afterwards; both fields show them
    };
    // Each case runs on the state left by the one before. A restored value keeps the previous
    // pair, and a value outside 0 to 4095 is clamped before the min < max check.
    const Fall faelle[] = {
        {KURVENPNL_YZOOMMAX, 350.0, 0, 3276},   {KURVENPNL_YZOOMMIN, 50.0, 819, 3276},
        {KURVENPNL_YZOOMMIN, 350.0, 819, 3276},  // min = max: restored
        {KURVENPNL_YZOOMMIN, 400.0, 819, 3276},  // min above max: restored
        {KURVENPNL_YZOOMMAX, 0.0, 819, 3276},    // max (410) below min: restored
        {KURVENPNL_YZOOMMIN, -100.0, 0, 3276},   // taken as digital 0
        {KURVENPNL_YZOOMMAX, 500.0, 0, 4095},    // taken as 4095
        {KURVENPNL_YZOOMMIN, 460.0, 0, 4095},    // above the range: no span left
        {KURVENPNL_YZOOMMAX, -60.0, 0, 4095},    // below the range: no span left
        {KURVENPNL_YZOOMMAX, 1e300, 0, 4095},    // far out: still just 4095
    };
    // Each row checks the stored pair, both fields converted back to bar, and the axis limits in
    // digits.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.feld << " = " << f.eingabe);
        d_->EnterNumber(k_, f.feld, f.eingabe);
        EXPECT_EQ(sgYZoomMin[0], f.lo);
        EXPECT_EQ(sgYZoomMax[0], f.hi);
        EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMIN), f.lo / 409.5 * 50 - 50);
        EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMAX), f.hi / 409.5 * 50 - 50);
        EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).min, f.lo);
        EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).max, f.hi);
    }
}

TEST_F(Kurvenfenster, ZyklenUndRuhezustandWerdenGenommen) {
    Oeffnen();
    struct Fall {
        double eingabe;
        int digital;
        double zeigt;
    };
    // Output 1 in bar: D = (P + 50) x 8.19, 200 bar is 2047.5 digits.
    const Fall faelle[] = {
        {450.2, 4095, 450.0}, {-60.0, 0, -50.0}, {200.0, 2048, 2048 / 409.5 * 50 - 50}};
    for (const Fall& f : faelle) {
        d_->EnterNumber(k_, KURVENPNL_RUHEZUSTAND, f.eingabe);
        EXPECT_EQ(sgRuhezustand[0], f.digital) << f.eingabe;
        EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_RUHEZUSTAND), f.zeigt);
    }
    // The field itself limits the value to 65535, and the stored value follows it.
    d_->EnterNumber(k_, KURVENPNL_ZYKLEN, 70000);  // the field holds it at 65535
    EXPECT_EQ(sgZyklen[0], 65535);
    EXPECT_EQ(sgKurvenGeaendert, 1);
    // Each curve keeps its own.
    Menue(k_, KURVEN_ANSICHT_KURVE_K3);
    EXPECT_EQ(Zahl(KURVENPNL_ZYKLEN), 0);
    EXPECT_EQ(Zahl(KURVENPNL_RUHEZUSTAND), 4.0);  // digit 0 of output 3: 4 mA
    // Curve 1's values come back unchanged after the switch.
    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    EXPECT_EQ(Zahl(KURVENPNL_ZYKLEN), 65535);
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_RUHEZUSTAND), 2048 / 409.5 * 50 - 50);
}

TEST_F(Kurvenfenster, KurvenauswahlBehaeltRasterZoomUndRueckgaengig) {
    Oeffnen();
    d_->EnterNumber(k_, KURVENPNL_YRASTER, 0.5);
    // This stores 2047.5 digits, rounded to 2048, as curve 1's Y-zoom top.
    d_->EnterNumber(k_, KURVENPNL_YZOOMMAX, 200.0);  // 2047.5 digits of output 1
    // The undo count is set directly, so undo should be available only while curve 1 is selected.
    sgRueckgaengigRing[0].rueckgaengigAnzahl = 2;    // curve 1 has undo steps
    Knopf(KURVEN_ANSICHT_KURVE_K2);
    // sgak is the 0-based index of the selected curve, so curve 2 is 1.
    EXPECT_EQ(sgak, 1);
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_KURVE_K2));
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_KURVE_K1));
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K2).value, 1);
    // Curve 2 has its own Y grid, still 0, not curve 1's 0.5.
    EXPECT_EQ(Zahl(KURVENPNL_YRASTER), 0.0);
    // Output 2 maps digits to 4095 / 409.5 × 10 - 20, so the top digit shows 80.
    EXPECT_EQ(Zahl(KURVENPNL_YZOOMMAX), 80.0);  // digit 4095 of output 2: 80 µA
    // The Y axis in output 2's unit: -20 µA at digit 0, 100 µA over the 4095 digits.
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).name, "µA");
    EXPECT_DOUBLE_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).gain, 100.0 / 4095);
    EXPECT_DOUBLE_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::Y).offset, -20.0);
    // Curve 2 has no undo steps, so undo is dimmed on both the button and the menu item.
    EXPECT_TRUE(Item(KURVEN_BEARBEITEN_RUECKGAENGIG).dimmed);
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_BEARBEITEN_RUECKGAENGIG));
    // Gives curve 2 its own grid value, which must survive the switch back and forth.
    d_->EnterNumber(k_, KURVENPNL_YRASTER, 0.2);

    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    EXPECT_EQ(Zahl(KURVENPNL_YRASTER), 0.5);
    // Curve 1's stored 2048 digits are converted back, slightly above 200 bar.
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMAX), 2048 / 409.5 * 50 - 50);
    EXPECT_FALSE(Item(KURVEN_BEARBEITEN_RUECKGAENGIG).dimmed);
    EXPECT_FALSE(d_->MenuDimmed(k_, KURVEN_BEARBEITEN_RUECKGAENGIG));
    // Curve 1 has undo steps but no redo steps, so redo stays dimmed.
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_BEARBEITEN_WIEDERHERST));
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    EXPECT_EQ(Zahl(KURVENPNL_YRASTER), 0.2);
}

TEST_F(Kurvenfenster, KurvenauswahlZeigtDenKommentar) {
    Oeffnen();
    // The stored comment holds a single 0xFC byte, which the preview must show as "ü".
    const std::string text = "Rampe f\xFCr Ventil 3, 40 Zyklen mit Pause";
    std::copy(text.begin(), text.end(), sgKurven[2].kommentar.begin());
    Menue(k_, KURVEN_ANSICHT_KURVE_K3);
    // The preview shows the first 30 characters: "Rampe für Ventil 3, 40 Zyklen ", including the
    // trailing space.
    EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), "Rampe für Ventil 3, 40 Zyklen ");
    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    // Curve 1 has no comment, so the preview is cleared rather than left with curve 3's text.
    EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), "");
}

TEST_F(Kurvenfenster, LadenLesenUndImportZeigenDieGanzeKurve) {
    Oeffnen();
    // The curve lasts 30 ms, so a whole-curve view ends at 29999.
    Kurve(0, {P(0, 3, 5)});  // 30 ms
    const std::string text = "Sprung auf 5 V";
    std::copy(text.begin(), text.end(), sgKurven[0].kommentar.begin());
    // Loading, appending and reading back show the whole curve and its comment, also
    // when the file dialog is cancelled; an import redraws and keeps the view.
    struct Fall {
        int panel;  // 0: the menu item, else the button
        int id;
        double max;  // the view's end afterwards
        const char* vorschau;
    };
    // Every route except import sets the view end to 29999. Only the menu routes show the comment
    // again; reading from the box clears it. Import redraws and leaves the view at 700.
    const Fall faelle[] = {
        {0, KURVEN_DATEI_LADEN, 29999, "Sprung auf 5 V"},
        {0, KURVEN_DATEI_ANHAENGEN, 29999, "Sprung auf 5 V"},
        {1, KURVENPNL_LESEN, 29999, ""},
        {0, KURVEN_DATEI_IMPORT, 700, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        // The view and the preview are reset before each case, so a result left over from the
        // previous case cannot pass for this one.
        SichtbereichSetzen({100, 700});
        ui::SetCtrlVal(k_, KURVENPNL_KOMMENTARVORSCHAU, "");
        if (f.panel == 0) {
            // The file dialog is answered as cancelled. The checks below show the view is still
            // reset in that case.
            d_->AnswerFileSelect("", 0);
            Menue(k_, f.id);
        } else {
            Klick(k_, f.id);
        }
        EXPECT_EQ(sgXAnsichtMax, f.max);
        // The axis ends one past the view's end, as everywhere in this window.
        EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).max, f.max + 1);
        EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), f.vorschau);
    }
    // Writing to the box changes nothing in the window (without a port the
    // pre-computation says so in its pop-up).
    d_->ExpectMessage("Fehler #122474", ::testing::_);
    Klick(k_, KURVENPNL_SCHREIBEN);
    EXPECT_EQ(sgXAnsichtMax, 700);
}

TEST_F(Kurvenfenster, PinbelegungWieGedruckt) {
    Oeffnen();
    // The pin text must match to the last space, and its spacing is uneven. It is expected before
    // the menu item is chosen.
    d_->ExpectMessage("DMV-7 Pinbelegung",
                      "Pinbelegung für den Kurvengeneratorbetrieb\n\nPin 1:    UB +15V DC\nPin "
                      "2:    UB GND\nPin 3:    Ausgang Kurve 1\nPin 4:    GND\nPin 5:    Ausgang "
                      "Kurve 2\nPin 6:    GND\nPin 7:    Ausgang Kurve 3\nPin 8:    GND\nPin 9:   "
                      " Ausgang Kurve 4\nPin 10:  frei\nPin 11:  GND\nPin 12:  frei\nPin 13:  "
                      "GND\nPin 14:  frei\nPin 15:  GND\nPin 16:  Start/Stopp-Signal");
    Menue(k_, KURVEN_HILFE_PINS);
}

// ---- direct help ------------------------------------------------------------------------

TEST_F(Kurvenfenster, DirekthilfeZeigtNurTexte) {
    Oeffnen();
    // The help mode's own button and menu item show it as switched on.
    HilfeEin();
    EXPECT_TRUE(Haken(KURVEN_HILFE_WASISTDAS));
    EXPECT_EQ(Item(KURVEN_HILFE_WASISTDAS).value, 1);

    // "Kurve 3" from the menu and from its button: the text, nothing else.
    Menue(k_, KURVEN_ANSICHT_KURVE_K3);
    Knopf(KURVEN_ANSICHT_KURVE_K3);
    EXPECT_THAT(hilfetexte_, ElementsAre("Wählt eine Kurve zum bearbeiten aus.",
                                         "Wählt eine Kurve zum bearbeiten aus."));
    EXPECT_EQ(sgak, 0);
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_KURVE_K1));
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_KURVE_K3));
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K1).value, 1);
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K3).value, 0);

    // "Beenden", the window menu and the pins do nothing at all.
    hilfetexte_.clear();
    // These three give no help text and do nothing: the window stays open and nothing is shown.
    Menue(k_, KURVEN_DATEI_BEENDEN);
    Menue(k_, KURVEN_FENSTER_HAUPT);
    Menue(k_, KURVEN_HILFE_PINS);
    EXPECT_TRUE(hilfetexte_.empty());
    EXPECT_EQ(AktivesChildpanel(), k_);

    // Cycles and rest value still take their values; the Y zoom does not.
    d_->EnterNumber(k_, KURVENPNL_ZYKLEN, 12);
    // 200 bar is 2047.5 digits, stored as 2048. Cycles and rest value are taken even in help mode.
    d_->EnterNumber(k_, KURVENPNL_RUHEZUSTAND, 200.0);  // 2047.5 digits of output 1
    // The Y-zoom field is ignored in help mode, and its top stays at 4095.
    d_->EnterNumber(k_, KURVENPNL_YZOOMMAX, 200.0);
    EXPECT_EQ(sgZyklen[0], 12);
    EXPECT_EQ(sgRuhezustand[0], 2048);
    EXPECT_EQ(sgYZoomMax[0], 4095);
    // In help mode, the main-window button does not switch windows.
    Klick(k_, KURVENPNL_HAUPTFENSTER);
    EXPECT_EQ(AktivesChildpanel(), k_);

    // The button and the menu item switch it off again, the mark with them.
    Knopf(KURVEN_HILFE_WASISTDAS);
    EXPECT_EQ(gHilfeAktiv, 0);
    EXPECT_FALSE(Haken(KURVEN_HILFE_WASISTDAS));
    EXPECT_EQ(Item(KURVEN_HILFE_WASISTDAS).value, 0);
}

TEST_F(Kurvenfenster, JederHilfetextWieImFenster) {
    Oeffnen();
    // Undo and redo can be chosen only while there is a step to take.
    sgRueckgaengigRing[0].rueckgaengigAnzahl = 1;
    sgRueckgaengigRing[0].wiederherstellenAnzahl = 1;
    RueckgaengigDimmungSetzen();
    HilfeEin();
    struct Fall {
        int id;
        bool menue;  // menu item, else control
        const char* text;
    };
    // One text is shared by all the coordinate fields and the time-base indicator, and is listed
    // for each of them.
    const char* const koordinaten =
        "Anzeige der Punktkoordinaten und der Zeitbasis für\n'Punkt setzen', 'Punkt "
        "verschieben', und 'Koordinaten\nund Zeitbasis anzeigen'.";
    const char* const darstellung =
        "Darstellungsarten für die Kurven:\n- Linien: Nur die intern gespeicherten Geraden "
        "(schnellerer\n              Grafikaufbau)\n- Stufen: Die digitalisierten Geraden, wie "
        "sie tatächlich\n               von der DMV-7 ausgegeben werden.\n- Lin+St: Linien und "
        "Geraden gleichzeitig.";
    const char* const hintergrund =
        "Wählt aus, welche Kurven (außer der aktuellen Kurve)\nim Hintergrund der Grafik "
        "angezeigt werden sollen.";
    // Each row clicks one control or menu item. Rows with nullptr expect no help text at all.
    const Fall faelle[] = {
        {KURVENPNL_KOMMENTARVORSCHAU, false, "Die erste Zeile des Kurvenkommentars."},
        {KURVENPNL_KOMMENTAR, false, "Öffnet das Kommentarfeld zu der aktuellen Kurve."},
        {KURVENPNL_ZYKLEN, false,
         "Gibt an, wie oft die DMV-7 die Kurve hintereinander ausgeben soll.\nWird hier Null "
         "eingegeben, wird die Kurve endlos wiederholt (bis\ndie Stopp-Taste gedrückt "
         "wird).\nDie Zyklenzahl kann für jede Kurve unabhängig eingestellt werden."},
        {KURVENPNL_RUHEZUSTAND, false,
         "Der Wert, auf dem der Ausgang der DMV-7\nstehenbleibt, wenn die Kurve beendet "
         "ist,\nin der Einheit, die im Fenster 'Konfiguration'\neingestellt wurde."},
        {KURVENPNL_XSTUNDEN, false, koordinaten},
        {KURVENPNL_XMINUTEN, false, koordinaten},
        {KURVENPNL_XSEKUNDEN, false, koordinaten},
        {KURVENPNL_XMILISEKUNDEN, false, koordinaten},
        {KURVENPNL_Y, false, koordinaten},
        {KURVENPNL_ZEITBASISINDICATOR, false, koordinaten},
        {KURVENPNL_YRASTER, false, "Raster zum Zeichnen der Punkte\nin Y-Richtung."},
        {KURVENPNL_YZOOMMAX, false, "Skaliert die Y-Achse des Graphen."},
        {KURVENPNL_YZOOMMIN, false, "Skaliert die Y-Achse des Graphen."},
        {KURVENPNL_SPEICHERBEDARF, false,
         "Zeigt an, wieviel Speicher die aktuellen Kurven im\nDMV-7 belegen, wenn man sie "
         "dorthin überträgt."},
        {KURVENPNL_MODUS, false, "Gibt an, wieviel Kurven\nausgegeben werden sollen."},
        {KURVENPNL_GRAPHKLEIN, false,
         "Ansicht der Kurven in volle Länge.\nRoter Rahmen = Ausschnitt der in der großen\n     "
         "                      Grafik dargestellt wird."},
        {KURVENPNL_SCHREIBEN, false,
         "Überträgt die Kurven zur DMV-7.\nDie bis dahin in der DMV-7 gespeicherten\nKurven "
         "werden damit überschrieben."},
        {KURVENPNL_LESEN, false,
         "Ließt die in der DMV-7 gespeicherten Kurven aus.\nDie aktuellen Kurven in "
         "DMV7-Steuerung werden\ndamit überschrieben."},
        {KURVENPNL_HAUPTFENSTER, false, nullptr},
        {KURVEN_DATEI_NEU, true, "Löscht alle Kurven."},
        {KURVEN_DATEI_LADEN, true, "Lädt Kurven aus einer Datei."},
        {KURVEN_DATEI_ANHAENGEN, true,
         "Lädt Kurven aus einer Datei und hängt sie an die bereits\nbestehenden Kurven an."},
        {KURVEN_DATEI_SPEICHERN, true, "Speichert die Kurven in eine Datei."},
        {KURVEN_DATEI_SPEICHERNUNTER, true, "Speichert die Kurven unter einem\nneuen Dateinamen."},
        {KURVEN_DATEI_IMPORT, true, "Importiert Kurven aus dem Textformat."},
        {KURVEN_DATEI_EXPORT, true, "Exportiert die Kurven ins Textformat."},
        {KURVEN_BEARBEITEN_AUSSCHNEIDEN, true,
         "Löscht das markierte Kurvenstück und speichert\nes im Zwischenspeicher."},
        {KURVEN_BEARBEITEN_KOPIEREN, true,
         "Kopiert das markierte Kurvenstück\nin den "
         "Zwischenspeicher."},
        {KURVEN_BEARBEITEN_EINFUEGEN, true,
         "Fügt das Kurvenstück im Zwischenspeicher an der\nPosition, an der die Markierung "
         "steht, in die Kurve\nein. Geht die Markierung vollständig über eine oder\nmehrere "
         "Geradenabschnitte, so werden diese gelöscht\n"},
        {KURVEN_BEARBEITEN_LOESCHEN, true,
         "Löscht den markierten Kurvenabschnitt.\nDie Länge der Gesammtkurve ändert sich damit"},
        {KURVEN_BEARBEITEN_ALLESMARKIEREN, true, "Markiert die gesammte Kurve."},
        {KURVEN_BEARBEITEN_RUECKGAENGIG, true, "Macht den letzten Bearbeitungsschritt rückgängig."},
        {KURVEN_BEARBEITEN_WIEDERHERST, true,
         "Stellt den letzten rückgängig gemachten\nBearbeitungsschritt wieder her."},
        {KURVEN_BEARBEITEN_MARKIEREN, true, "Markieren eines Kurventeils."},
        {KURVEN_BEARBEITEN_ZEICHNEN, true,
         "Zeichnet einen neuen Kurvenpunkt am Ende der bisherigen Kurve.\nDie Zeitbasis des "
         "neuen Kurventeils entspricht der in der\nZeitbasis-Liste ausgewählten Zeitbasis."},
        {KURVEN_BEARBEITEN_VERSCHIEBEN, true,
         "Verschiebt einen bestehenden Kurvenpunkt.\nEin Punkt kann nur innerhalb der vorigen "
         "und nächsten\nGerade verschoben werden, und nur in Schritten, die dem\ngrößeren "
         "Zeitraster der angrenzenden Geraden entsprechen."},
        {KURVEN_BEARBEITEN_PUNKTKOORDINAT, true,
         "Durch anklicken eines Kurvenpunktes erscheint ein Fenster mit\nden Punktkoordinaten. "
         "Die Koordinaten können geändert werden,\naber nur innerhalb der gleichen Grenzen wie "
         "bei 'Punkt verschieben'."},
        {KURVEN_BEARBEITEN_ZEITBASISZEIG, true,
         "Wird der Mauszeiger bei gedrückter linker Maustaste über die\nKurvengrafik bewegt, so "
         "werden die Koordinaten und die Zeitbasis\nan der Mausposition angezeigt.\nGleichzeitig "
         "werden in der Kurvengrafik Linien gezeichnet, die die\nÜbergänge von einer Zeitbasis "
         "in eine andere kennzeichnen."},
        {KURVEN_BEARBEITEN_PUNKTLOESCHEN, true,
         "Löscht einen Kurvenpunkt.\nDie Gesammtlänge der Kuve bleibt unverändert."},
        {KURVEN_BEARBEITEN_GERADETEILEN, true,
         "Teilt eine Gerade indem ein zusätzlicher\nPunkt eingefügt wird."},
        {KURVEN_BEARBEITEN_ZEITBASIS, true,
         "Für den Kurventeil, der mit der Maus angeklickt wird, kann\neine neue Zeitbasis "
         "gewählt werden.\nDie Länge der Geraden wird nicht verändert (Ausnahme: "
         "letztes\nGeradenstück).\nDie neue Zeitbasis muß ein ganzzahliges Vielfaches "
         "der\nGeradenlänge sein (Ausnahme: letztes Geradenstück)."},
        {KURVEN_BEARBEITEN_LAENGEAENDERN, true,
         "Ändert die Länge einer Geraden, ohne deren Zeitbasis zu verändern.\nDie Länge der "
         "Gesammtkurve ändert sich dabei."},
        {KURVEN_ANSICHT_ZOOMPLUS, true, "Vergrößert die Grafik."},
        {KURVEN_ANSICHT_ZOOMMINUS, true, "Verkleinert die Grafik."},
        {KURVEN_ANSICHT_ZOOMMARK, true, "Vergrößert die Grafik auf den markierten Bereich."},
        {KURVEN_ANSICHT_ZOOMVOLL, true,
         "Vergrößert oder verkleinert die Grafik so, daß die aktuell\naktive Kurve vollständig "
         "ins Grafikfenster paßt."},
        {KURVEN_ANSICHT_KURVE_K1, true, "Wählt eine Kurve zum bearbeiten aus."},
        {KURVEN_ANSICHT_KURVE_K4, true, "Wählt eine Kurve zum bearbeiten aus."},
        {KURVEN_ANSICHT_HINTERGRUND_K1, true, hintergrund},
        {KURVEN_ANSICHT_HINTERGRUND_K4, true, hintergrund},
        {KURVEN_ANSICHT_DARSTELLUNG_LINST, true, darstellung},
        {KURVEN_ANSICHT_DARSTELLUNG_LIN, true, darstellung},
        {KURVEN_ANSICHT_DARSTELLUNG_ST, true, darstellung},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        // Texts are cleared per row, so exactly one text must come from each click.
        hilfetexte_.clear();
        if (f.menue) {
            Menue(k_, f.id);
        } else {
            Klick(k_, f.id);
        }
        // For the main-window button, the click produces no help text.
        if (f.text == nullptr) {
            EXPECT_TRUE(hilfetexte_.empty());
            continue;
        }
        ASSERT_EQ(hilfetexte_.size(), 1u);
        EXPECT_EQ(hilfetexte_[0], f.text);
    }
    // Nothing changed meanwhile.
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_DARSTELLUNG_LINST));
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_HINTERGRUND_K1));
    EXPECT_TRUE(Haken(KURVEN_BEARBEITEN_MARKIEREN));
    EXPECT_EQ(sgMarkierung.aktiv, 0);

    // The toolbar's ring: its text when a value is chosen.
    int panel = 0, ring = 0;
    ASSERT_EQ(ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring), 0);
    hilfetexte_.clear();
    // Choosing an entry in the time-base ring in help mode gives the ring's text.
    d_->SelectIndex(panel, ring, 4);
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(hilfetexte_[0],
              "Die Zeitbasis, mit der ein neuer Punkt erstellt wird.\nKleine Zeitbasen erlauben "
              "schnellere Signalwechsel.\nMit großen Zeitbasen können Signalverläufe über "
              "größere\nZeiträume realisiert werden.");
}

// ---- scroll bar -------------------------------------------------------------------------

TEST_F(Kurvenfenster, ScrollbarZiehenVerschiebtBeimLoslassen) {
    Oeffnen();
    // The 20 ms curve with a view from 0 to 9999 shows half of it, so the thumb takes half the
    // bar.
    Kurve(0, {P(0, 2, 5)});  // 20 ms, half of it in view
    SichtbereichSetzen({0, 9999});
    // The bar and the graph are brought up to date so the thumb's edges read below fit the view.
    ScrollbarAktualisieren();
    KurvenNeuZeichnen();
    const scrollbar::ScrollBarRef bar = scrollbar::GetScrollBarPtr(k_, KURVENPNL_SCROLLBAR);
    ASSERT_TRUE(bar);
    // The drag starts at the thumb's middle and ends near the bar's right end, 3 short of its
    // width.
    const double mitte = (bar->thumbLowerEdge + bar->thumbUpperEdge) / 2.0;
    const double ende = bar->width - 3;

    // Direct help: the bar does not move the view.
    HilfeEin();
    // In help mode, dragging the bar leaves the view at 0.
    d_->DragGraphCursor(k_, KURVENPNL_SCROLLBAR, {{mitte, 8}, {ende, 8}});
    EXPECT_EQ(sgXAnsichtMin, 0);
    // Choosing the help item again switches direct help off.
    Menue(k_, KURVEN_HILFE_WASISTDAS);

    int position = 0;
    // The position is set to 0 so that the drag starts from the left.
    ASSERT_EQ(ScrollBar_SetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPosition, 0), 0);
    // With the middle point included, the drag has motion before its release at the end point.
    d_->DragGraphCursor(k_, KURVENPNL_SCROLLBAR, {{mitte, 8}, {(mitte + ende) / 2, 8}, {ende, 8}});
    ASSERT_EQ(ScrollBar_GetAttribute(k_, KURVENPNL_SCROLLBAR, scrollbar::kAttrPosition, &position),
              0);
    // The thumb ends at the far right, position 100. The view moves by a full half to 10000 to
    // 19999.
    EXPECT_EQ(position, 100);
    EXPECT_EQ(sgXAnsichtMin, 10000);
    EXPECT_EQ(sgXAnsichtMax, 19999);
    // After the release, no scroll action is left pending.
    EXPECT_EQ(sgScrollAktion, 0);
    EXPECT_EQ(Achse(KURVENPNL_GRAPH, ui::Axis::X).min, 10000);
    const auto rahmen = Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Rectangle, kRot);
    ASSERT_EQ(rahmen.size(), 1u);
    // The overview's red frame follows the new view start.
    EXPECT_EQ(rahmen[0].x0, 10000);
}

// ---- settings ---------------------------------------------------------------------------

TEST_F(Kurvenfenster, EinstellungenSetzenHakenUndDarstellung) {
    // darstellung = 7 is shown as 3, the Lin+St mode. A nonzero hintergrund2 = 5 counts as on, and
    // 0 as off.
    Oeffnen("[kurven]\ndarstellung = 7\nhintergrund2 = 5\nhintergrund3 = 0\n");
    EXPECT_EQ(sgDarstellung, 3);
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_DARSTELLUNG_LINST));
    // No key is given for hintergrund1, so curve 1 keeps the background setting the resource gives
    // it.
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_HINTERGRUND_K1));  // missing: as the resource has it
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_HINTERGRUND_K2));
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_HINTERGRUND_K3));
    EXPECT_EQ(Item(KURVEN_ANSICHT_HINTERGRUND_K3).value, 0);
    EXPECT_EQ(Item(KURVEN_ANSICHT_HINTERGRUND_K2).value, 1);
}

TEST_F(Kurvenfenster, EinstellungenRundreise) {
    // darstellung = 2 selects Stufen, and hintergrund1 = 0 hides curve 1 from the background.
    Oeffnen("[kurven]\ndarstellung = 2\nhintergrund1 = 0\n");
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_DARSTELLUNG_ST));
    EXPECT_EQ(Item(KURVEN_ANSICHT_DARSTELLUNG_ST).value, 1);
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_HINTERGRUND_K1));
    Menue(k_, KURVEN_ANSICHT_DARSTELLUNG_LIN);
    Menue(k_, KURVEN_ANSICHT_HINTERGRUND_K4);
    // Ending the program writes the settings. They are read back from the settings file.
    SteuerungBeenden();
    const std::string ini = LiesDatei("dmv7Steuerung.ini");
    // Lin is written as 1. All four background keys are written in order, including those never
    // read at start.
    EXPECT_THAT(ini, HasSubstr("[kurven]\ndarstellung = 1\nhintergrund1 = 0\nhintergrund2 = "
                               "1\nhintergrund3 = 1\nhintergrund4 = 0\n"));
}

// ---- curve-count mode ---------------------------------------------------------------------

TEST_F(Kurvenfenster, ModusPruefungenInIhrerReihenfolge) {
    Oeffnen();
    struct Fall {
        const char* was;
        std::vector<std::vector<KurvenPunkt>> kurven;
        int modus;
        const char* meldung;  // nullptr: taken without a message
    };
    // Ten milliseconds per segment blocks no mode. It fills the curves a case does not test.
    const std::vector<KurvenPunkt> eins = {P(0, 1, 5)};
    // For mode 2, 100us is reported before 500us in the same curve. For mode 4, 200us is looked
    // for first, in curves 4 down to 1, then 100us in curves 1 and 2. Curves 3 and 4 may hold
    // 100us.
    const Fall faelle[] = {
        {"mode 1 always", {{P(0, 1, 2), P(0, 1, 3)}, eins, eins, eins}, 1, nullptr},
        {"curves 1 and 2 with 100us and 500us: curve 1, 100us",
         {{P(0, 1, 9), P(0, 1, 2)}, {P(0, 1, 2), P(0, 1, 9)}, eins, eins},
         2,
         "Kurve 1 enthält die Zeitbasis 100us.\nUmschalten auf 2-Kurven-Modus nicht möglich."},
        {"curve 2, 100us",
         {eins, {P(0, 1, 9), P(0, 1, 2)}, eins, eins},
         2,
         "Kurve 2 enthält die Zeitbasis 100us.\nUmschalten auf 2-Kurven-Modus nicht möglich."},
        {"curve 1, 500us",
         {{P(0, 1, 9)}, {P(0, 1, 9)}, eins, eins},
         2,
         "Kurve 1 enthält die Zeitbasis 500us.\nUmschalten auf 2-Kurven-Modus nicht möglich."},
        {"curve 2, 500us",
         {eins, {P(0, 1, 9)}, eins, eins},
         2,
         "Kurve 2 enthält die Zeitbasis 500us.\nUmschalten auf 2-Kurven-Modus nicht möglich."},
        {"500us in curve 3 does not block mode 2", {eins, eins, {P(0, 1, 9)}, eins}, 2, nullptr},
        {"200us in curve 4 first",
         {{P(0, 1, 2)}, {P(0, 1, 3)}, eins, {P(0, 1, 3)}},
         4,
         "Kurve 4 enthält die Zeitbasis 200us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"curve 3, 200us",
         {eins, eins, {P(0, 1, 3)}, eins},
         4,
         "Kurve 3 enthält die Zeitbasis 200us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"curve 2, 200us",
         {{P(0, 1, 2)}, {P(0, 1, 3)}, eins, eins},
         4,
         "Kurve 2 enthält die Zeitbasis 200us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"curve 1, 200us before 100us",
         {{P(0, 1, 2), P(0, 1, 3)}, eins, eins, eins},
         4,
         "Kurve 1 enthält die Zeitbasis 200us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"curve 1, 100us",
         {{P(0, 1, 2)}, {P(0, 1, 2)}, eins, eins},
         4,
         "Kurve 1 enthält die Zeitbasis 100us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"curve 2, 100us",
         {eins, {P(0, 1, 2)}, eins, eins},
         4,
         "Kurve 2 enthält die Zeitbasis 100us.\nUmschalten auf 4-Kurven-Modus nicht möglich."},
        {"100us in curve 3 does not block mode 4",
         {eins, eins, {P(0, 1, 2)}, {P(0, 1, 2)}},
         4,
         nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case starts from mode 1. Mode 1 accepts any curves, so a refused mode leaves the
        // count at 1.
        Waehle(k_, KURVENPNL_MODUS, 1);
        ASSERT_EQ(sgKurvenanzahl, 1);
        for (int k = 0; k < 4; ++k) {
            Kurve(k, f.kurven[static_cast<std::size_t>(k)]);
        }
        if (f.meldung != nullptr) {
            // A refusing case must show exactly this error text.
            d_->ExpectMessage("Fehler", f.meldung);
        }
        Waehle(k_, KURVENPNL_MODUS, f.modus);
        EXPECT_EQ(sgKurvenanzahl, f.meldung != nullptr ? 1 : f.modus);
        // The ring shows the count in effect, also after a refusal.
        EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), sgKurvenanzahl);
    }
}

TEST_F(Kurvenfenster, ModusCodesUndAndereWerte) {
    Oeffnen();
    Kurve(1, {P(0, 1, 2)});
    d_->ExpectMessage("Fehler", HasSubstr("Kurve 2 enthält die Zeitbasis 100us."));
    // A refused mode 4 returns -2067 and a refused mode 2 returns -2069, each after its message.
    EXPECT_EQ(KurvenanzahlSetzen(4), -2067);
    d_->ExpectMessage("Fehler", HasSubstr("Kurve 2 enthält die Zeitbasis 100us."));
    EXPECT_EQ(KurvenanzahlSetzen(2), -2069);
    // A count other than 1, 2 or 4 returns -510070 and shows no message.
    for (int n : {0, 3, 5, -1}) {
        EXPECT_EQ(KurvenanzahlSetzen(n), -510070) << n;  // no message
    }
    // The refusals leave curve 4 selectable, since the mode in effect is unchanged.
    EXPECT_FALSE(d_->MenuDimmed(k_, KURVEN_ANSICHT_KURVE_K4));
    // The curve index is 0-based: 1 is curve 2, which holds code 2 (100us) but not code 3 (200us).
    EXPECT_EQ(KurveEnthaeltZeitbasis(1, 2), 1);
    EXPECT_EQ(KurveEnthaeltZeitbasis(1, 3), 0);
}

TEST_F(Kurvenfenster, ModusDimmtDieKurvenauswahl) {
    Oeffnen();
    struct Fall {
        int modus;
        std::array<bool, 4> gedimmt;
    };
    // Mode n leaves the first n curves selectable and dims the rest. Menu items and toolbar items
    // agree.
    const Fall faelle[] = {{1, {false, true, true, true}},
                           {2, {false, false, true, true}},
                           {4, {false, false, false, false}}};
    for (const Fall& f : faelle) {
        Waehle(k_, KURVENPNL_MODUS, f.modus);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << f.modus << ", curve " << k + 1);
            // This relies on the menu ids of K1 to K4 being consecutive.
            EXPECT_EQ(d_->MenuDimmed(k_, KURVEN_ANSICHT_KURVE_K1 + k), f.gedimmt[k]);
            EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K1 + k).dimmed, f.gedimmt[k]);
        }
    }
    // A dimmed curve cannot be chosen, from the menu or its button.
    Waehle(k_, KURVENPNL_MODUS, 1);
    Menue(k_, KURVEN_ANSICHT_KURVE_K3);
    Knopf(KURVEN_ANSICHT_KURVE_K3);
    EXPECT_EQ(sgak, 0);
}

TEST_F(Kurvenfenster, KleinererModusWaehltDieKurveWieDieAuswahl) {
    Oeffnen();
    // Curve 2 gets its own points, Y-zoom top, undo step and comment. The checks below prove they
    // are loaded when curve 2 becomes the selection.
    Kurve(1, {P(100, 3, 5), P(200, 1, 5)});
    sgYZoomMax[1] = 2047;
    sgRueckgaengigRing[1].rueckgaengigAnzahl = 1;
    const std::string text = "Kurve zwei";
    std::copy(text.begin(), text.end(), sgKurven[1].kommentar.begin());
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    d_->EnterNumber(k_, KURVENPNL_YRASTER, 0.25);
    // Curve 4 is selected with its own grid, 1.5, so the mode change must move the selection away
    // from it.
    Menue(k_, KURVEN_ANSICHT_KURVE_K4);
    d_->EnterNumber(k_, KURVENPNL_YRASTER, 1.5);

    // Curve 4 is out of range in mode 2. Curve 2 is selected, and curve 4's grid is stored before
    // the switch.
    Waehle(k_, KURVENPNL_MODUS, 2);
    EXPECT_EQ(sgak, 1);
    EXPECT_EQ(sgYRaster[3], 1.5);  // stored for the curve left
    EXPECT_EQ(Zahl(KURVENPNL_YRASTER), 0.25);
    // Output 2 shows digits as D / 409.5 × 10 - 20 µA, so 2047 gives just under 30.
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_YZOOMMAX), 2047 / 409.5 * 10 - 20);  // output 2 in µA
    EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), "Kurve zwei");
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_KURVE_K2));
    EXPECT_FALSE(Haken(KURVEN_ANSICHT_KURVE_K4));
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K2).value, 1);
    EXPECT_FALSE(Item(KURVEN_BEARBEITEN_RUECKGAENGIG).dimmed);
    // The overview is redrawn for curve 2: a ramp and its closing line.
    EXPECT_EQ(Plots(KURVENPNL_GRAPHKLEIN, ui::PlotKind::Line, kBlau).size(), 2u);  // redrawn

    Waehle(k_, KURVENPNL_MODUS, 1);
    // Mode 1 leaves only curve 1. Curve 1 has no undo step, so undo is dimmed again.
    EXPECT_EQ(sgak, 0);
    EXPECT_TRUE(Haken(KURVEN_ANSICHT_KURVE_K1));
    EXPECT_EQ(Item(KURVEN_ANSICHT_KURVE_K1).value, 1);
    EXPECT_TRUE(Item(KURVEN_BEARBEITEN_RUECKGAENGIG).dimmed);
    // Curve 2's grid was stored when it lost the selection.
    EXPECT_EQ(sgYRaster[1], 0.25);
}

TEST_F(Kurvenfenster, AbgelehnterModusStelltDenRingZurueck) {
    Oeffnen();
    // 100 points using the 100us base are allowed only in mode 1. Memory is 96 + 9 × 100 bytes.
    Kurve(0, std::vector<KurvenPunkt>(100, P(0, 1, 2)));  // 100us everywhere in curve 1
    Waehle(k_, KURVENPNL_MODUS, 1);
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_SPEICHERBEDARF), 100.0 * (96 + 900) / 32768 + 0.05);
    Kurve(0, std::vector<KurvenPunkt>(200, P(0, 1, 2)));
    // Curve 2's 50 points would count in mode 2, but not in the mode that stays in effect.
    Kurve(1, std::vector<KurvenPunkt>(50, P(0, 1, 5)));
    d_->ExpectMessage("Fehler", HasSubstr("Kurve 1 enthält die Zeitbasis 100us."));
    // The mode 2 refusal restores the ring to 1, with its label.
    Waehle(k_, KURVENPNL_MODUS, 2);
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), 1);
    EXPECT_EQ(d_->ItemLabel(k_, KURVENPNL_MODUS), "1 Kurve");
    // The memory display is computed again, for the mode the ring shows.
    EXPECT_DOUBLE_EQ(Zahl(KURVENPNL_SPEICHERBEDARF), 100.0 * (96 + 1800) / 32768 + 0.05);
    // Curve 2 stays dimmed because mode 1 is still in effect.
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_ANSICHT_KURVE_K2));
}

}  // namespace
