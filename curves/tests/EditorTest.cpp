// The pieces both editors share, on their own: the zoom and scroll rules, the
// staircase, the mark rectangles, the comment preview and the unsaved-changes prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "curves/ScrollBar.h"
#include "curves/editor/Ansicht.h"
#include "curves/editor/Kommentarvorschau.h"
#include "curves/editor/Speicherabfrage.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "platform/util/allocation.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EditorAnsicht, ZoomRegeln) {
    struct Fall {
        const char* was;
        XAnsicht vorher;
        XAnsicht (*zoom)(XAnsicht);
        XAnsicht nachher;
    };
    // Zoom + trims a sixth of the width from each side, rounded down: {0, 9999} is 10000 wide,
    // 1666.7 off each side gives {1666, 8332}; {0, 4094} gives {682, 3411}. A width of 1 is not
    // narrowed.
    auto plus = [](XAnsicht a) { return ZoomPlus(a); };
    // Zoom - widens by a quarter each side: {1000, 1999} becomes {750, 2249}. At 0 the new width
    // of 1500 is kept by moving right; past the end there is no limit.
    auto minus = [](XAnsicht a) { return ZoomMinus(a); };
    // The second argument is an upper limit: the max stays at 4094 and only the min moves, {3000,
    // 4094} giving {2726, 4094}.
    auto minusKennlinie = [](XAnsicht a) { return ZoomMinus(a, 4095.0); };
    const Fall faelle[] = {
        {"Zoom + about the centre", {0, 9999}, plus, {1666, 8332}},
        {"Zoom + on 1 us keeps 1 us", {500, 500}, plus, {500, 500}},
        {"Zoom + on a span below 1", {500, 499}, plus, {500, 500}},
        {"Zoom - a quarter each side", {1000, 1999}, minus, {750, 2249}},
        {"Zoom - stops at 0", {0, 999}, minus, {0, 1499}},
        {"Zoom - passes the end", {9000, 9999}, minus, {8750, 10249}},
        {"Zoom - on 1 us", {0, 0}, minus, {0, 1}},
        {"Zoom - held at 4095", {3000, 4094}, minusKennlinie, {2726, 4094}},
        {"Zoom - held at 4095, whole range", {0, 4094}, minusKennlinie, {0, 4094}},
        {"Zoom + on the whole characteristic", {0, 4094}, plus, {682, 3411}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const XAnsicht a = f.zoom(f.vorher);
        EXPECT_EQ(a.min, f.nachher.min);
        EXPECT_EQ(a.max, f.nachher.max);
    }
}

TEST(EditorAnsicht, ZoomMarkierungNurAufEineMarkeMitLaenge) {
    // Views are inclusive microsecond ranges, so {100, 199} is 100 µs wide.
    const XAnsicht a{100, 199};
    struct Fall {
        Markierung m;
        XAnsicht nachher;
    };
    // A mark zooms to start up to just before its end, here {10, 19}; an equal, reversed or NaN
    // bound leaves the view.
    const Fall faelle[] = {
        {{.start = 10, .ende = 20, .aktiv = 1}, {10, 19}},
        {{.start = 10, .ende = 10, .aktiv = 1}, {100, 199}},  // start = end: view stays
        {{.start = 20, .ende = 10, .aktiv = 1}, {100, 199}},
        {{.start = kNaN, .ende = 10, .aktiv = 1}, {100, 199}},
    };
    for (const Fall& f : faelle) {
        const XAnsicht b = ZoomMarkierung(a, f.m);
        EXPECT_EQ(b.min, f.nachher.min);
        EXPECT_EQ(b.max, f.nachher.max);
    }
}

TEST(EditorAnsicht, ScrollbarSeiteUndPositionOhneDivisionDurchNull) {
    struct Fall {
        const char* was;
        XAnsicht a;
        double dauer;
        int seite, position;
    };
    // Page is 100 x width / duration within 1..100, position is 100 x min / (duration - width)
    // within 0..100: {4500, 5499} of 10000 gives page 10 and 4500 / 9000, so 50. A duration of
    // zero, below zero or NaN, or a view as wide as the curve, gives page 100 and position 0
    // instead of a division by zero.
    const Fall faelle[] = {
        {"new curve in the start view", {0, 10000}, 10000, 100, 0},
        {"whole curve: W = D", {0, 19999}, 20000, 100, 0},
        {"half at the start", {0, 9999}, 20000, 50, 0},
        {"half at the end", {10000, 19999}, 20000, 50, 100},
        {"a tenth in the middle", {4500, 5499}, 10000, 10, 50},
        {"tiny view: page at least 1", {0, 0}, 1e9, 1, 0},
        {"curve of no length", {0, 0}, 0, 100, 0},
        {"negative duration", {0, 10}, -5, 100, 0},
        {"not a number", {0, 10}, kNaN, 100, 0},
        {"view past the end", {15000, 24999}, 20000, 50, 100},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(ScrollbarSeite(f.a, f.dauer), f.seite);
        EXPECT_EQ(ScrollbarPosition(f.a, f.dauer), f.position);
    }
}

TEST(EditorAnsicht, ScrollpositionVerschiebtDieAnsichtMitIhrerBreite) {
    // Position 100 puts min at all of 20000 - 10000, keeping the width.
    XAnsicht a = AnsichtBeiScrollposition({0, 9999}, 100, 20000);
    EXPECT_EQ(a.min, 10000);
    EXPECT_EQ(a.max, 19999);
    a = AnsichtBeiScrollposition({5000, 14999}, 0, 20000);
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.max, 9999);
    // A view wider than the curve keeps its place.
    a = AnsichtBeiScrollposition({0, 19999}, 100, 10000);  // wider than the curve
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.max, 19999);
    // GanzeAnsicht(D) is {0, D - 1}.
    a = GanzeAnsicht(20000);
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.max, 19999);
    a = GanzeAnsicht(0);  // no length: one microsecond, never an empty range
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.max, 0);
    // The width is max - min + 1, but never below 1, NaN included.
    EXPECT_EQ(AnsichtBreite({5, 4}), 1.0);
    EXPECT_EQ(AnsichtBreite({0, kNaN}), 1.0);
}

// A window with a graph for the drawing helpers.
class EditorZeichnen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The allocation seam is reset at both ends so a failure set up in one test does not hit
        // another.
        util::ResetAllocationSeam();
        panel = ui::NewPanel(0, "Editor", 10, 10, 400, 700);
        ASSERT_GT(panel, 0);
        // The main graph is 606 wide; klein is the second graph that also gets the mark
        // rectangles.
        graph = Graph(10, 10, 606, 300);
        klein = Graph(320, 10, 606, 60);
    }
    void TearDown() override { util::ResetAllocationSeam(); }

    int Graph(int top, int left, int width, int height) {
        const int g = ui::NewCtrl(panel, ui::ControlKind::kGraph, "", top, left);
        EXPECT_GT(g, 0);
        ui::SetCtrlAttribute(panel, g, ui::attr::kWidth, width);
        ui::SetCtrlAttribute(panel, g, ui::attr::kHeight, height);
        return g;
    }
    std::vector<ui::Plot> Plots(int g) const { return d.Plots(panel, g); }

    ui::testing::Driver d;
    int panel = 0, graph = 0, klein = 0;
};

TEST_F(EditorZeichnen, StufenEinerGeradenVonDreiTicks) {
    // 3 ticks of 1 ms from 0 to 3000, starting at 2000 us.
    XAchseSetzen(panel, graph, {0, 9999});
    // Arguments are start x and y, end x and y, tick, colour. The first tick holds the start value
    // as a line from 2000 to 3000; each step at tick x has the line's value one tick earlier (3000
    // gives 0, 4000 gives 1000, 5000 gives 2000), and a vertical line at the end rises to the end
    // value 3000.
    StufenZeichnen(panel, graph, 2000, 0, 5000, 3000, 1000, 0x0000FF);
    const auto p = Plots(graph);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, ui::PlotKind::Line);
    EXPECT_EQ(std::vector<double>({p[0].x0, p[0].y0, p[0].x1, p[0].y1}),
              std::vector<double>({2000, 0, 3000, 0}));
    ASSERT_EQ(p[1].kind, ui::PlotKind::XYStep);
    EXPECT_EQ(p[1].xs, std::vector<double>({3000, 4000, 5000}));
    EXPECT_EQ(p[1].ys, std::vector<double>({0, 1000, 2000}));
    EXPECT_EQ(std::vector<double>({p[2].x0, p[2].y0, p[2].x1, p[2].y1}),
              std::vector<double>({5000, 2000, 5000, 3000}));
    for (const ui::Plot& plot : p) {
        EXPECT_EQ(plot.color, 0x0000FF);
    }
}

TEST_F(EditorZeichnen, KeineStufenOhneTickOderLaenge) {
    StufenZeichnen(panel, graph, 0, 0, 0, 100, 1000, 0xFF);     // no length
    StufenZeichnen(panel, graph, 0, 0, 499, 100, 1000, 0xFF);   // half a tick
    StufenZeichnen(panel, graph, 0, 0, 5000, 100, 0, 0xFF);     // unknown code
    StufenZeichnen(panel, graph, 0, 0, 5000, 100, -100, 0xFF);  // T < 0
    StufenZeichnen(panel, graph, 0, 0, 5000, 100, kNaN, 0xFF);  // T not a number
    // In none of these cases are the first-tick line or the end line drawn either.
    EXPECT_TRUE(Plots(graph).empty());
}

// Ticks dropped between two kept ones lie in the column of both (those left or right of
// the plot area counting as one column each), so the step plot lights the same pixels.
void NurInEinerSpalteAusgelassen(const ui::ColumnMap& spalten, const std::vector<double>& xs,
                                 double tick) {
    // Columns left of the plot area all become -1 and those right of it the width, so each side
    // counts as one column.
    auto spalte = [&](double x) { return std::clamp(spalten.Column(x), -1, spalten.width); };
    std::map<int, int> proSpalte;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        ++proSpalte[spalte(xs[i])];
        // A gap of over 1.5 ticks means ticks were dropped there, which is only allowed inside one
        // column.
        if (i > 0 && xs[i] - xs[i - 1] > tick * 1.5) {
            EXPECT_EQ(spalte(xs[i - 1]), spalte(xs[i]))
                << "ticks left out between " << xs[i - 1] << " and " << xs[i];
        }
    }
    for (auto [spalteNr, anzahl] : proSpalte) {
        // Each column keeps at most its first and last tick.
        EXPECT_LE(anzahl, 2) << "column " << spalteNr;
    }
}

TEST_F(EditorZeichnen, LangeGeradenZeigenJeSpalteNurDenErstenUndLetztenTick) {
    // 65535 ticks of 100 us from 0 to 4095; a view of 1 ms in the middle: ten ticks in
    // view, each wider than a column, and one tick for each side beyond the edges.
    const double x1 = 65535 * 100.0;
    // The view runs from 3,000,000 to 3,000,999 µs.
    XAchseSetzen(panel, graph, {3'000'000, 3'000'999});
    StufenZeichnen(panel, graph, 0, 0, x1, 4095, 100, 0xFF);
    ui::ColumnMap spalten;
    ASSERT_EQ(ui::GetGraphColumns(panel, graph, &spalten), 0);
    auto p = Plots(graph);
    ASSERT_EQ(p.size(), 3u);
    const std::vector<double>& xs = p[1].xs;
    ASSERT_FALSE(xs.empty());
    // Ten ticks in view plus one beyond each edge keep this under 20.
    EXPECT_LE(xs.size(), 20u);
    EXPECT_LE(xs.front(), 3'000'000.0);  // the steps reach over both edges of the view
    EXPECT_GE(xs.back(), 3'001'000.0);
    for (double x = 3'000'100; x <= 3'001'000; x += 100) {
        EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << "tick at " << x;
    }
    NurInEinerSpalteAusgelassen(spalten, xs, 100);
    // Each kept value is the line's value at its tick.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // c counts from one tick before xs[i], since each step shows the previous tick's value,
        // rounded with floor(v + 0.5).
        const double c = xs[i] / 100.0 - 1.0;
        EXPECT_EQ(p[1].ys[i], std::floor(4095.0 / x1 * (c * 100.0) + 0.5));
    }
    // The vertical end line starts at tick 65534's value and rises to 4095.
    EXPECT_EQ(p[2].y0, std::floor(4095.0 / x1 * (65534 * 100.0) + 0.5));

    // The whole line in view: at most two ticks per pixel column, the same extent.
    ui::DeleteGraphPlot(panel, graph, ui::kAllPlots, ui::kDrawImmediate);
    XAchseSetzen(panel, graph, {0, x1 - 1});
    StufenZeichnen(panel, graph, 0, 0, x1, 4095, 100, 0xFF);
    ASSERT_EQ(ui::GetGraphColumns(panel, graph, &spalten), 0);
    p = Plots(graph);
    ASSERT_EQ(p.size(), 3u);
    int pixel = 0;
    ui::GetCtrlAttribute(panel, graph, ui::attr::kPlotAreaWidth, &pixel);
    // The column map's width equals the plot area's width in pixels.
    EXPECT_EQ(spalten.width, pixel);
    // Between one and two kept ticks per column across the whole width; the first step sits at 100
    // with 0, the last at x1 with the height the end line starts from, and the heights never fall.
    EXPECT_LE(p[1].xs.size(), 2u * static_cast<std::size_t>(pixel));
    EXPECT_GE(p[1].xs.size(), static_cast<std::size_t>(pixel));
    NurInEinerSpalteAusgelassen(spalten, p[1].xs, 100);
    EXPECT_EQ(p[1].xs.front(), 100.0);
    EXPECT_EQ(p[1].ys.front(), 0.0);
    EXPECT_EQ(p[1].xs.back(), x1);
    EXPECT_EQ(p[1].ys.back(), p[2].y0);
    for (std::size_t i = 1; i < p[1].ys.size(); ++i) {
        EXPECT_GE(p[1].ys[i], p[1].ys[i - 1]);
    }

    // 300 ticks in a few columns: without thinning every tick is there.
    for (bool ausduennen : {true, false}) {
        ui::DeleteGraphPlot(panel, graph, ui::kAllPlots, ui::kDrawImmediate);
        // With the whole-line view still set, 300 ticks span only a few columns; thinning is
        // switched back on before any assertion so a failing one cannot leave it off for later
        // tests.
        StufenAusduennenSetzen(ausduennen);
        StufenZeichnen(panel, graph, 0, 0, 30000, 4095, 100, 0xFF);
        StufenAusduennenSetzen(true);
        ASSERT_EQ(Plots(graph).size(), 3u);
        if (ausduennen) {
            EXPECT_LE(Plots(graph)[1].xs.size(), 12u);
        } else {
            EXPECT_EQ(Plots(graph)[1].xs.size(), 300u);
        }
    }
}

TEST_F(EditorZeichnen, StufenOhneSpeicherZeigenDieMeldung) {
    // The arrays of the staircases grow only for a staircase with more ticks in view
    // than any before: one on a graph wider than the others, a tick a pixel.
    const int breit = Graph(10, 10, 30000, 300);
    XAchseSetzen(panel, breit, {0, 24999});
    d.ExpectMessage("Fehler", "Speicherreservierung fehlgeschlagen");
    // An allocation failure is set up; the growth this staircase needs fails, so it shows the
    // message and draws nothing.
    util::FailAllocation(1);
    StufenZeichnen(panel, breit, 0, 0, 25000, 3000, 1, 0xFF);
    EXPECT_TRUE(Plots(breit).empty());
    // With memory it draws.
    StufenZeichnen(panel, breit, 0, 0, 25000, 3000, 1, 0xFF);
    ASSERT_EQ(Plots(breit).size(), 3u);
    // One tick per pixel column, so thinning keeps all 25000.
    EXPECT_EQ(Plots(breit)[1].xs.size(), 25000u);
}

TEST_F(EditorZeichnen, MarkierungsrechteckeAufBeidenGraphen) {
    Markierungsplots h;
    Markierung m{.start = 100, .ende = 900, .aktiv = 1};
    // Each rectangle spans start to end over y 0..4095, green with a transparent fill, on both
    // graphs; its handles go into h so the next call can delete it.
    MarkierungsrechteckeZeichnen(panel, graph, klein, m, &h);
    ASSERT_GT(h.gross, 0);
    ASSERT_GT(h.klein, 0);
    for (int g : {graph, klein}) {
        const auto p = Plots(g);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].kind, ui::PlotKind::Rectangle);
        EXPECT_EQ(std::vector<double>({p[0].x0, p[0].y0, p[0].x1, p[0].y1}),
                  std::vector<double>({100, 0, 900, 4095}));
        EXPECT_EQ(p[0].color, 0x008000);
        EXPECT_EQ(p[0].fillColor, ui::kTransparent);
    }
    // Moved: the old rectangles go.
    m.start = 200;
    // The handles from the previous call delete the old rectangles before the new ones are drawn.
    MarkierungsrechteckeZeichnen(panel, graph, klein, m, &h);
    ASSERT_EQ(Plots(graph).size(), 1u);
    EXPECT_EQ(Plots(graph)[0].x0, 200);
    // Off: none, handles 0. After a full redraw (-1) nothing is deleted.
    m.aktiv = 0;
    MarkierungsrechteckeZeichnen(panel, graph, klein, m, &h);
    EXPECT_TRUE(Plots(graph).empty());
    EXPECT_TRUE(Plots(klein).empty());
    EXPECT_EQ(h.gross, 0);
    EXPECT_EQ(h.klein, 0);
}

TEST_F(EditorZeichnen, ScrollbarFolgtDerAnsicht) {
    const int bar = Graph(380, 10, 606, 16);
    // Turns the graph into a scrollbar, which answers with its control id.
    ASSERT_EQ(ScrollBar_ConvertFromGraph(panel, bar, nullptr, nullptr), bar);
    // {10000, 19999} of 20000: page 50, and 10000 / 10000 gives position 100.
    ScrollbarAbgleichen(panel, bar, {10000, 19999}, 20000);
    int seite = 0, position = 0;
    ASSERT_EQ(ScrollBar_GetAttribute(panel, bar, scrollbar::kAttrPage, &seite), 0);
    ASSERT_EQ(ScrollBar_GetAttribute(panel, bar, scrollbar::kAttrPosition, &position), 0);
    EXPECT_EQ(seite, 50);
    EXPECT_EQ(position, 100);
}

TEST_F(EditorZeichnen, KommentarvorschauZeigtDreissigZeichen) {
    const int text = ui::NewCtrl(panel, ui::ControlKind::kString, "", 5, 5);
    struct Fall {
        const char* kommentar;  // Windows-1252
        std::string zeigt;      // UTF-8
    };
    // The preview converts Windows-1252 to UTF-8 and cuts at 30 characters, not bytes: 31 'ß' show
    // as 30, which is 60 UTF-8 bytes.
    const Fall faelle[] = {
        {"", ""},
        {"Sprung", "Sprung"},
        {"123456789012345678901234567890abc", "123456789012345678901234567890"},
        {"\xC4nderung f\xFCr 5 \xB5s", "Änderung für 5 µs"},
        {"\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
         "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF",
         "ßßßßßßßßßßßßßßßßßßßßßßßßßßßßßß"},
    };
    for (const Fall& f : faelle) {
        KommentarvorschauZeigen(panel, text, f.kommentar);
        EXPECT_EQ(d.Text(panel, text), f.zeigt);
    }
}

// ---- the prompt ----

int gSpeicherAufrufe = 0;
int gSpeicherNeuerName = -1;
int gSpeicherErgebnis = 0;
char gGeaendert = 0;
bool gSpeichernLoeschtFlag = true;

// The save callback counts its calls, records neuerName, and clears the changed flag only on
// success and while gSpeichernLoeschtFlag says the save took place.
int TestSpeichern(char neuerName) {
    ++gSpeicherAufrufe;
    gSpeicherNeuerName = neuerName;
    if (gSpeicherErgebnis == 0 && gSpeichernLoeschtFlag) {
        gGeaendert = 0;
    }
    return gSpeicherErgebnis;
}

class Speicherabfrage : public ::testing::Test {
  protected:
    void SetUp() override {
        gSpeicherAufrufe = 0;
        gSpeicherNeuerName = -1;
        gSpeicherErgebnis = 0;
        // Each test starts with unsaved changes and a save that succeeds.
        gGeaendert = 1;
        gSpeichernLoeschtFlag = true;
    }
    void TearDown() override { EXPECT_TRUE(d.ScriptDone()); }

    int Fragen(const std::string& pfad, const std::string& name = "Kurvengenerator") {
        // Returns 0 when the caller may go on and 1 when it must stay.
        return AbbruchWeilNichtGespeichertFragen(gGeaendert, pfad, name, TestSpeichern);
    }

    ui::testing::Driver d;
};

TEST_F(Speicherabfrage, OhneAenderungKeineFrage) {
    gGeaendert = 0;
    EXPECT_EQ(Fragen("/tmp/kurve.dmr"), 0);
    EXPECT_TRUE(d.PopupsShown().empty());
    EXPECT_EQ(gSpeicherAufrufe, 0);
}

TEST_F(Speicherabfrage, NenntDenDateinamenOderDenFensternamen) {
    struct Fall {
        std::string pfad, standard, text;
    };
    // The prompt names the part after the last '/' or '\'; an empty path or one ending in a
    // separator names the window instead, and '%s' stays literal.
    const Fall faelle[] = {
        {"", "Kurvengenerator", "Möchten Sie die Änderungen in Kurvengenerator speichern?"},
        {"", "Kennlinienregler", "Möchten Sie die Änderungen in Kennlinienregler speichern?"},
        {"/home/labor/versuche/test.dmr", "Kurvengenerator",
         "Möchten Sie die Änderungen in test.dmr speichern?"},
        {"C:\\Daten\\Rampe 5%s.dmr", "Kurvengenerator",
         "Möchten Sie die Änderungen in Rampe 5%s.dmr speichern?"},
        {"/home/labor/", "Kurvengenerator",
         "Möchten Sie die Änderungen in Kurvengenerator speichern?"},
    };
    for (const Fall& f : faelle) {
        // Button 2, "Nein", goes on without saving.
        d.AnswerGeneric("Warnung", 2);
        EXPECT_EQ(Fragen(f.pfad, f.standard), 0);
        ASSERT_FALSE(d.PopupsShown().empty());
        const auto& s = d.PopupsShown().back();
        EXPECT_EQ(s.text, f.text);
    }
    const auto& g = d.PopupsShown().back().generic;
    EXPECT_EQ(g.buttons[0], "Ja");
    EXPECT_EQ(g.buttons[1], "Nein");
    EXPECT_EQ(g.buttons[2], "Abbrechen");
    // Enter, Escape and the focus all sit on "Abbrechen".
    EXPECT_EQ(g.enterButton, 3);
    EXPECT_EQ(g.escapeButton, 3);
    EXPECT_EQ(g.focusButton, 3);
    EXPECT_EQ(gSpeicherAufrufe, 0);  // "Nein" saves nothing
}

TEST_F(Speicherabfrage, EnterUndEscapeBleiben) {
    // Enter and Escape both pick "Abbrechen", so the caller stays, as with button 3.
    for (int taste : {ui::key::kEnter, ui::key::kEscape}) {
        d.AnswerGenericKey("Warnung", taste);
        EXPECT_EQ(Fragen(""), 1);
    }
    d.AnswerGeneric("Warnung", 3);
    EXPECT_EQ(Fragen(""), 1);
    EXPECT_EQ(gSpeicherAufrufe, 0);
    EXPECT_EQ(gGeaendert, 1);
}

TEST_F(Speicherabfrage, JaSpeichertUndGehtNurNachErfolgWeiter) {
    // A good save.
    d.AnswerGeneric("Warnung", 1);
    EXPECT_EQ(Fragen("a.dmr"), 0);
    EXPECT_EQ(gSpeicherAufrufe, 1);
    // "Ja" saves under the current name (neuerName 0) and goes on.
    EXPECT_EQ(gSpeicherNeuerName, 0);

    // A failing save: its code in the error pop-up, and the caller stays.
    gGeaendert = 1;
    gSpeicherErgebnis = -301420;
    d.AnswerGeneric("Warnung", 1);
    // The error pop-up's title carries the code's digits without the sign, and the caller stays.
    d.ExpectMessage("Fehler #301420", ::testing::_);
    EXPECT_EQ(Fragen("a.dmr"), 1);

    // A cancelled file dialog: 0 from the save, but nothing was saved.
    gSpeicherErgebnis = 0;
    gSpeichernLoeschtFlag = false;
    d.AnswerGeneric("Warnung", 1);
    // The flag is still set after the save, so the prompt stays even though the save returned 0.
    EXPECT_EQ(Fragen(""), 1);
    EXPECT_EQ(gSpeicherAufrufe, 3);
}

}  // namespace
