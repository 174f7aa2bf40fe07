// The graph calls on real controls of the model, and the user's cursor drag through
// the dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace ui {
namespace {

// One callback call as the test sees it: the event and where cursor 1 stood when the callback ran.
struct Seen {
    int event;
    double x, y;
};
// Shared by every test in this file; SetUp clears it so no test sees another's calls.
std::vector<Seen> gSeen;

// Focus events are skipped so the recorded list holds only the drag's events, and the cursor is
// read inside the callback so each entry shows the position at the moment of that event.
int RecordGraph(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == event::kGotFocus || event == event::kLostFocus) {
        return 0;
    }
    double x = -1, y = -1;
    EXPECT_EQ(GetGraphCursor(panel, control, 1, &x, &y), 0);
    gSeen.push_back({event, x, y});
    return 0;
}

class GraphApi : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetUserInterface();
        gSeen.clear();
        panel = NewPanel(0, "Kurven", 0, 0, 400, 700);
        ASSERT_GT(panel, 0);
        graph = NewCtrl(panel, ControlKind::kGraph, "", 10, 10);
        strip = NewCtrl(panel, ControlKind::kStripChart, "", 200, 10);
        button = NewCtrl(panel, ControlKind::kCommandButton, "OK", 300, 10);
        ASSERT_GT(graph, 0);
        ASSERT_GT(strip, 0);
        ASSERT_GT(button, 0);
        // X runs 0..10000 and Y 0..4095; the drag test relies on these limits, so a move to
        // (20000, -5) reads back as (10000, 0).
        ASSERT_EQ(SetAxisRange(panel, graph, kAxisManual, 0, 10000, kAxisManual, 0, 4095), 0);
    }
    void TearDown() override { ResetUserInterface(); }

    // Every posted event targets the graph control; press, move and release pass their axis
    // position in x and y.
    void Post(InputEvent::Kind kind, double x = 0, double y = 0) {
        InputEvent e;
        e.kind = kind;
        e.panel = panel;
        e.control = graph;
        e.x = x;
        e.y = y;
        PostInput(e);
    }

    int panel = 0, graph = 0, strip = 0, button = 0;
};

TEST_F(GraphApi, UserDragGivesValueChangedOnPressAndMovesThenCommit) {
    ASSERT_EQ(InstallCtrlCallback(panel, graph, RecordGraph, nullptr), 0);
    // The press yields two calls, a left click and then a value change, so gSeen[1] rather than
    // gSeen[0] holds the press position (100, 200).
    Post(InputEvent::Kind::kGraphPress, 100, 200);
    Post(InputEvent::Kind::kGraphMove, 150, 250);
    Post(InputEvent::Kind::kGraphMove, 20000, -5);  // outside: held at the edge
    Post(InputEvent::Kind::kGraphRelease, 20000, -5);
    (void)ProcessPendingEvents();

    std::vector<int> events;
    for (const Seen& s : gSeen) {
        events.push_back(s.event);
    }
    EXPECT_EQ(events,
              (std::vector<int>{event::kLeftClick, event::kValueChanged, event::kValueChanged,
                                event::kValueChanged, event::kCommit}));
    ASSERT_EQ(gSeen.size(), 5u);
    EXPECT_EQ(gSeen[1].x, 100);
    EXPECT_EQ(gSeen[1].y, 200);
    EXPECT_EQ(gSeen[2].x, 150);
    EXPECT_EQ(gSeen[3].x, 10000);
    EXPECT_EQ(gSeen[3].y, 0);
    // The release moves nothing: it reports the clamped spot the last move left behind.
    EXPECT_EQ(gSeen[4].x, 10000) << "the release reads where the drag ended";

    // A position set by code raises nothing.
    gSeen.clear();
    // Moving the cursor from code must not reach the callback, even after pending events are
    // processed.
    ASSERT_EQ(SetGraphCursor(panel, graph, 1, 1.0, 1.0), 0);
    (void)ProcessPendingEvents();
    EXPECT_TRUE(gSeen.empty());
}

TEST_F(GraphApi, PlotsOnTheControlAndKindChecks) {
    int h = PlotLine(panel, graph, 0, 0, 10, 10, 0xFF0000);
    ASSERT_GT(h, 0);
    EXPECT_EQ(FindGraph(panel, graph)->PlotCount(), 1u);
    EXPECT_EQ(DeleteGraphPlot(panel, graph, h, kDrawImmediate), 0);
    // A handle counts as gone once deleted, so deleting it a second time fails instead of
    // succeeding quietly.
    EXPECT_EQ(DeleteGraphPlot(panel, graph, h, kDrawImmediate), err::kNoSuchPlot);

    // The kind check runs after the panel and control checks: a strip chart or button gives
    // kWrongKind, an unknown control kInvalidControl and an unknown panel kInvalidPanel.
    EXPECT_EQ(PlotLine(panel, strip, 0, 0, 1, 1, 0), err::kWrongKind);
    EXPECT_EQ(PlotLine(panel, button, 0, 0, 1, 1, 0), err::kWrongKind);
    EXPECT_EQ(PlotLine(panel, 99, 0, 0, 1, 1, 0), err::kInvalidControl);
    EXPECT_EQ(PlotLine(panel + 100, graph, 0, 0, 1, 1, 0), err::kInvalidPanel);
    double v[4] = {1, 2, 3, 4};
    EXPECT_EQ(PlotStripChart(panel, graph, v, 4), err::kWrongKind);
    EXPECT_EQ(PlotStripChart(panel, strip, v, 4), 0);

    ASSERT_EQ(SetAxisGainOffset(panel, graph, Axis::Y, 2.0, -1.0), 0);
    ASSERT_EQ(SetAxisName(panel, graph, Axis::Y, "mA"), 0);
    double gain = 0, offset = 0;
    std::string name;
    ASSERT_EQ(GetAxisGainOffset(panel, graph, Axis::Y, &gain, &offset), 0);
    ASSERT_EQ(GetAxisName(panel, graph, Axis::Y, &name), 0);
    EXPECT_EQ(gain, 2.0);
    EXPECT_EQ(offset, -1.0);
    EXPECT_EQ(name, "mA");
}

TEST_F(GraphApi, AttributesThroughTheControlCalls) {
    // The scroll bar's restyling, read back through the ordinary attribute calls.
    const int attrs[][2] = {{1102, 0}, {1101, 2}, {1081, 0}, {1087, 0}, {1088, 0}, {1094, 0},
                            {660, 0},  {620, 1},  {1140, 1}, {1146, 1}, {1147, 0}};
    // Each pair is an attribute number and a value; each is written and read straight back through
    // the generic control calls.
    for (const auto& a : attrs) {
        ASSERT_EQ(SetCtrlAttribute(panel, graph, a[0], a[1]), 0) << a[0];
        int v = -1;
        ASSERT_EQ(GetCtrlAttribute(panel, graph, a[0], &v), 0) << a[0];
        EXPECT_EQ(v, a[1]) << a[0];
    }
    ASSERT_EQ(SetCursorAttribute(panel, graph, 1, kAttrCursorColor, kTransparent), 0);
    int c = 0;
    ASSERT_EQ(GetCursorAttribute(panel, graph, 1, kAttrCursorColor, &c), 0);
    EXPECT_EQ(c, kTransparent);

    int w = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, graph, attr::kPlotAreaWidth, &w), 0);
    EXPECT_GT(w, 0);
    ASSERT_EQ(GetCtrlAttribute(panel, strip, attr::kPlotAreaWidth, &w), 0);
    EXPECT_GT(w, 0);

    // Zero is accepted but reads back as kDefaultPointsPerScreen.
    ASSERT_EQ(SetCtrlAttribute(panel, strip, attr::kPointsPerScreen, 0), 0);
    int pps = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, strip, attr::kPointsPerScreen, &pps), 0);
    EXPECT_EQ(pps, kDefaultPointsPerScreen);
    ASSERT_EQ(SetTraceAttribute(panel, strip, 3, kAttrTraceVisible, 0), 0);
    int vis = 1;
    ASSERT_EQ(GetTraceAttribute(panel, strip, 3, kAttrTraceVisible, &vis), 0);
    EXPECT_EQ(vis, 0);
    // On a strip chart the X mode must be kAxisUnchanged; only the Y limits reach the strip model.
    EXPECT_EQ(SetAxisRange(panel, strip, kAxisUnchanged, 0, 0, kAxisManual, 0, 40), 0);
    EXPECT_EQ(FindGraph(panel, strip)->strip()->yMax(), 40);
}

// A drawing side that records what it is told.
class CountingBackend : public HeadlessBackend {
  public:
    // Only control changes are counted; other kinds of change are ignored.
    void Notify(const Change& change) override {
        if (change.kind == Change::Kind::kControlChanged) {
            ++controlChanges;
        }
    }
    int controlChanges = 0;
};

TEST_F(GraphApi, DrawingSideHearsOncePerBatchAndNotOfDelayedDeletes) {
    CountingBackend backend;
    SetBackend(&backend);
    GraphModel* g = FindGraph(panel, graph);
    (void)g->TakeChanges();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_GT(PlotLine(panel, graph, i, 0, i, 1, 0), 0);
    }
    // A thousand PlotLine calls produce one notification, not a thousand.
    EXPECT_EQ(backend.controlChanges, 1);
    (void)g->TakeChanges();
    EXPECT_EQ(DeleteGraphPlot(panel, graph, kAllPlots, kDrawDelayed), 0);
    ASSERT_GT(PlotRectangle(panel, graph, 0, 0, 5, 5, 0, 0xC0C0C0), 0);
    // A delayed delete-all followed by a new plot stays silent until RefreshGraph.
    EXPECT_EQ(backend.controlChanges, 1) << "nothing to draw before the refresh";
    ASSERT_EQ(RefreshGraph(panel, graph), 0);
    EXPECT_EQ(backend.controlChanges, 2);
    // After the refresh the pending change is a full redraw, not a list of slots.
    EXPECT_TRUE(g->TakeChanges().full);
    // The backend lives on this stack frame, so it is uninstalled before the test returns.
    SetBackend(nullptr);
}

}  // namespace
}  // namespace ui
