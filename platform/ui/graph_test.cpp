/*
 * Tests for GraphModel covering plot handles, deletion order, stored plot data and refused input,
 * plus the merging of same-colour plots into shared slot records. They also cover change reports
 * through TakeChanges (firstChangedSlot, full, cursor), delayed deletes, axis ranges and gains,
 * cursors, numbered attributes and plot-area geometry. Each test builds its own GraphModel. The
 * one process-wide switch, SetPlotRunsEnabled, is turned back on within the same test.
 */
#include "platform/ui/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace ui {
namespace {

// Returns the handles in the order Plots() yields them, so tests can compare both which plots
// survive and their sequence.
std::vector<int> LiveHandles(const GraphModel& g) {
    std::vector<int> out;
    for (const Plot& p : g.Plots()) {
        out.push_back(p.handle);
    }
    return out;
}

// Fifteen handles across three delete-all rounds must all be distinct and positive, so a handle
// freed by a delete-all is never handed out again.
TEST(GraphModel, HandlesArePositiveAndNeverReusedAfterDeleteAll) {
    GraphModel g;
    std::set<int> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            int h = g.PlotLine(0, 0, i, i, 0xFF0000);
            ASSERT_GT(h, 0);
            EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " reused";
        }
        ASSERT_EQ(g.DeletePlot(kAllPlots, kDrawImmediate), 0);
        EXPECT_EQ(g.PlotCount(), 0u);
    }
    // A handle kept from before the last redraw hits nothing made since.
    int old = *seen.begin();
    int fresh = g.PlotPoint(1, 1, kPointSolidSquare, 0xFF0000);
    ASSERT_GT(fresh, 0);
    // The old handle must miss even though a live plot now exists, which shows the new plot got a
    // different handle.
    EXPECT_EQ(g.DeletePlot(old, kDrawImmediate), err::kNoSuchPlot);
    EXPECT_EQ(g.PlotCount(), 1u);
}

// Line i runs from (i,0) to (i,1). With two colours, i%2 alternates blue and red, so no two
// neighbours share a run and each line gets its own slot.
TEST(GraphModel, DeleteOneLeavesTheRestInOrder) {
    // One colour: the lines share one record; two colours by turns: a record each, and
    // the deleted records are squeezed out on the way.
    for (int colours : {1, 2}) {
        SCOPED_TRACE(colours);
        GraphModel g;
        std::vector<int> h;
        for (int i = 0; i < 200; ++i) {
            h.push_back(g.PlotLine(i, 0, i, 1, i % colours == 0 ? 0x0000FF : 0xFF0000));
        }
        EXPECT_EQ(g.slots().size(), colours == 1 ? 1u : 200u);
        for (int i = 0; i < 200; i += 2) {
            ASSERT_EQ(g.DeletePlot(h[i], kDrawImmediate), 0);
        }
        // Deleting the 100 even indices plus h[1] removes 101 of 200 lines, leaving the 99 odd
        // lines from 3 to 199.
        ASSERT_EQ(g.DeletePlot(h[1], kDrawImmediate), 0);
        EXPECT_EQ(g.DeletePlot(h[1], kDrawImmediate), err::kNoSuchPlot) << "twice";
        EXPECT_EQ(g.DeletePlot(0, kDrawImmediate), err::kNoSuchPlot);
        EXPECT_EQ(g.DeletePlot(-2, kDrawImmediate), err::kNoSuchPlot);
        EXPECT_EQ(g.PlotCount(), 99u);
        if (colours == 2) {
            EXPECT_LT(g.slots().size(), 200u) << "compacted";
        }
        std::vector<int> expect;
        for (int i = 3; i < 200; i += 2) {
            expect.push_back(h[i]);
        }
        EXPECT_EQ(LiveHandles(g), expect);
        // h[51] is an odd, surviving line, so its x0 equals its index 51; h[50] was deleted with
        // the even ones.
        std::optional<Plot> p = g.Find(h[51]);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x0, 51.0);
        EXPECT_EQ(p->y1, 1.0);
        EXPECT_FALSE(g.Find(h[50]));
        EXPECT_EQ(g.Find(h[199])->x0, 199.0);
    }
}

TEST(GraphModel, PlotKindsKeepTheirData) {
    GraphModel g;
    int r = g.PlotRectangle(1, 2, 3, 4, 0x008000, kTransparent);
    int t = g.PlotText(5, 0, "10ms", "app", 0xFFFF00, kTransparent);
    const double xs[] = {1000, 2000, 3000};
    const double ys[] = {0, 1000, 2000};
    int s = g.PlotXY(xs, ys, 3, kPlotThinStep, 0x0000FF);
    ASSERT_GT(r, 0);
    ASSERT_GT(t, 0);
    ASSERT_GT(s, 0);
    EXPECT_EQ(g.Find(r)->fillColor, kTransparent);
    EXPECT_EQ(g.Find(r)->color, 0x008000);
    EXPECT_EQ(g.Find(t)->text, "10ms");
    EXPECT_EQ(g.Find(t)->textBackground, kTransparent);
    std::optional<Plot> step = g.Find(s);
    EXPECT_EQ(step->kind, PlotKind::XYStep);
    EXPECT_EQ(step->xs, std::vector<double>(xs, xs + 3));
    EXPECT_EQ(step->ys, std::vector<double>(ys, ys + 3));

    // Refused input makes no plot and uses no handle.
    EXPECT_EQ(g.PlotXY(xs, ys, 0, kPlotThinStep, 0), err::kBadGraphValue);
    EXPECT_EQ(g.PlotXY(nullptr, ys, 3, kPlotThinStep, 0), err::kBadGraphValue);
    EXPECT_EQ(g.PlotLine(0, 0, 1, 1, 0x1000001), err::kBadGraphValue);
    EXPECT_EQ(g.PlotLine(0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 0),
              err::kBadGraphValue);
    EXPECT_EQ(g.PlotCount(), 3u);
    // The next accepted plot gets exactly s + 1, which shows the four refused calls consumed no
    // handle numbers.
    EXPECT_EQ(g.PlotLine(0, 0, 1, 1, 0), s + 1);
}

TEST(GraphModel, PlotsOfOneColourShareARecordUntilTheDrawingSideTakesThem) {
    GraphModel g;
    const double xs[] = {10, 20, 30};
    const double ys[] = {5, 6, 7};
    const int line = g.PlotLine(0, 1, 10, 5, 0xFF0000);
    const int point = g.PlotPoint(10, 5, kPointSolidSquare, 0xFF0000);
    const int step = g.PlotXY(xs, ys, 3, kPlotThinStep, 0xFF0000);
    const int end = g.PlotLine(30, 7, 30, 9, 0xFF0000);
    // Line, point, XY step and line all share one colour and are made back to back, so they form a
    // single slot.
    ASSERT_EQ(g.slots().size(), 1u) << "one run";
    (void)g.PlotLine(0, 0, 1, 1, 0x0000FF);  // another colour
    (void)g.PlotRectangle(0, 0, 5, 5, 0x008000, kTransparent);
    (void)g.PlotLine(1, 1, 2, 2, 0x0000FF);  // after the rectangle
    // The blue line starts slot 1 and the rectangle takes slot 2. The second blue line cannot
    // rejoin slot 1 across the rectangle, so it opens slot 3.
    ASSERT_EQ(g.slots().size(), 4u);
    EXPECT_EQ(g.PlotCount(), 7u);

    // The plots come back one by one as they were made.
    const std::vector<Plot> plots = g.Plots();
    ASSERT_EQ(plots.size(), 7u);
    EXPECT_EQ(plots[0].handle, line);
    EXPECT_EQ(plots[0].kind, PlotKind::Line);
    EXPECT_EQ((std::vector<double>{plots[0].x0, plots[0].y0, plots[0].x1, plots[0].y1}),
              (std::vector<double>{0, 1, 10, 5}));
    EXPECT_EQ(plots[1].kind, PlotKind::Point);
    EXPECT_EQ(plots[1].style, kPointSolidSquare);
    EXPECT_EQ(plots[2].kind, PlotKind::XYStep);
    EXPECT_EQ(plots[2].xs, std::vector<double>(xs, xs + 3));
    EXPECT_EQ(plots[2].ys, std::vector<double>(ys, ys + 3));
    EXPECT_EQ(plots[3].handle, end);
    EXPECT_EQ(plots[3].y1, 9.0);
    EXPECT_EQ(plots[5].kind, PlotKind::Rectangle);
    for (const Plot& p : plots) {
        // Handles grow in creation order, so every non-rectangle plot with a handle at or below
        // end is one of the four red ones.
        EXPECT_EQ(p.color, p.kind == PlotKind::Rectangle ? 0x008000
                           : p.handle <= end             ? 0xFF0000
                                                         : 0x0000FF);
    }

    // Once the drawing side took the changes, a new plot starts a record of its own
    // and the ones it cached stay as they were.
    (void)g.TakeChanges();
    (void)g.PlotLine(2, 2, 3, 3, 0x0000FF);
    // After TakeChanges the blue run in slot 3 counts as cached, so the new blue line opens slot 4
    // and the report starts there.
    EXPECT_EQ(g.slots().size(), 5u);
    EXPECT_EQ(g.TakeChanges().firstChangedSlot, 4u);

    // One plot out of the middle of a run: that run changed, the rest is there.
    ASSERT_EQ(g.DeletePlot(point, kDrawImmediate), 0);
    // The deleted point sat inside slot 0, so the report goes back to slot 0 even though the later
    // slots are untouched.
    EXPECT_EQ(g.TakeChanges().firstChangedSlot, 0u);
    EXPECT_FALSE(g.Find(point));
    EXPECT_EQ(g.Find(step)->ys, std::vector<double>(ys, ys + 3));
    EXPECT_EQ(g.Find(end)->x0, 30.0);
    // The count is 7 because one line was added and one point deleted.
    EXPECT_EQ(g.PlotCount(), 7u);
    EXPECT_EQ(g.DeletePlot(point, kDrawImmediate), err::kNoSuchPlot);
    for (int h : {line, step, end}) {
        ASSERT_EQ(g.DeletePlot(h, kDrawImmediate), 0);
    }
    // With all four plots of slot 0 gone, the slot stays in the list but reports itself not alive,
    // so later slot indices keep their positions.
    EXPECT_FALSE(g.slots()[0].alive());
    EXPECT_EQ(g.PlotCount(), 4u);

    // A plot that joined the last run and is deleted again leaves the lists as they
    // were, however often (a rubber band on a graph nobody draws).
    GraphModel kurve;
    // Three blue lines form one run of two vertices each, so the expected six vertices are exactly
    // these lines.
    for (int i = 0; i < 3; ++i) {
        (void)kurve.PlotLine(i, 0, i + 1, 1, 0x0000FF);
    }
    // TakeChanges is never called here, so each band and point joins the open run and is removed
    // again. Fifty rounds must not grow slots or vertices.
    for (int i = 0; i < 50; ++i) {
        const int band = kurve.PlotLine(0, 0, i, i, 0x0000FF);
        const int punkt = kurve.PlotPoint(i, i, kPointSolidSquare, 0x0000FF);
        ASSERT_EQ(kurve.DeletePlot(punkt, kDrawImmediate), 0);
        ASSERT_EQ(kurve.DeletePlot(band, kDrawImmediate), 0);
    }
    EXPECT_EQ(kurve.slots().size(), 1u);
    EXPECT_EQ(kurve.vertices().size(), 6u);
    EXPECT_EQ(kurve.PlotCount(), 3u);

    // Without runs every plot has a record of its own.
    SetPlotRunsEnabled(false);
    GraphModel single;
    (void)single.PlotLine(0, 0, 1, 1, 0xFF0000);
    (void)single.PlotPoint(1, 1, kPointSolidSquare, 0xFF0000);
    SetPlotRunsEnabled(true);
    EXPECT_EQ(single.slots().size(), 2u);
}

// 0.49999999999999994 is the largest double below 0.5, and adding 0.5 to it rounds up to 1.0 in
// double arithmetic, so a floor(v + 0.5) rounding would fail here. The loop covers -500..500 in
// eighths, each nudged by ±1e-9 around the halves.
TEST(GraphModel, PixelRoundingAndColumnsAsTheDrawingSideMapsX) {
    // RoundPixel is std::round over the range of pixel arithmetic, halves away from 0.
    std::vector<double> values = {
        0.49999999999999994, -0.49999999999999994, 1e6, -1e6, 2.5, -2.5, 0.5, -0.5, 1e6 - 0.5,
        -1e6 + 0.5};
    for (int k = -4000; k <= 4000; ++k) {
        values.push_back(k / 8.0);
        values.push_back(k / 8.0 + 1e-9);
        values.push_back(k / 8.0 - 1e-9);
    }
    for (double v : values) {
        EXPECT_EQ(RoundPixel(v), static_cast<int>(std::round(v))) << v;
    }
    // 0 .. 1000 on 101 columns: ten units a column, the edges on the outer columns.
    GraphModel g;
    // 101 columns over 0..1000 give 10 units per column. For example, 14.9 is 1.49 columns and
    // rounds to 1, while 15 is 1.5 and rounds half away from zero to 2.
    g.SetPlotAreaSize(101, 50);
    ASSERT_EQ(g.SetAxisRange(kAxisManual, 0, 1000, kAxisUnchanged, 0, 0), 0);
    const ColumnMap c = g.Columns();
    EXPECT_EQ(c.width, 101);
    EXPECT_EQ(c.Column(0), 0);
    EXPECT_EQ(c.Column(1000), 100);
    EXPECT_EQ(c.Column(14.9), 1);
    EXPECT_EQ(c.Column(15), 2);
    // -5 is -0.5 columns, which rounds away from zero to -1. 1e300 is held at 1000000 rather than
    // overflowing an int.
    EXPECT_EQ(c.Column(-5), -1);
    EXPECT_EQ(c.Column(1e300), 1000000) << "held far outside";
}

TEST(GraphModel, DelayedDeleteReportsNothingUntilRefresh) {
    GraphModel g;
    (void)g.PlotLine(0, 0, 1, 1, 0);
    (void)g.TakeChanges();
    ASSERT_FALSE(g.HasChanges());
    std::uint64_t rev = g.revision();

    // A delayed delete empties the model at once. Neither it nor the rectangle added afterwards
    // raises the revision or shows in HasChanges until Refresh.
    ASSERT_EQ(g.DeletePlot(kAllPlots, kDrawDelayed), 0);
    EXPECT_EQ(g.PlotCount(), 0u) << "the plots are gone from the model at once";
    (void)g.PlotRectangle(0, 0, 10, 10, 0, 0xC0C0C0);
    EXPECT_FALSE(g.HasChanges());
    EXPECT_EQ(g.revision(), rev);
    EXPECT_FALSE(g.TakeChanges().any());

    // Refresh releases the held-back work as one full change with a higher revision.
    g.Refresh();
    EXPECT_TRUE(g.HasChanges());
    GraphChanges c = g.TakeChanges();
    EXPECT_TRUE(c.full);
    EXPECT_GT(c.revision, rev);

    // An immediate delete ends a pending delayed one too.
    ASSERT_EQ(g.DeletePlot(kAllPlots, kDrawDelayed), 0);
    int h = g.PlotLine(0, 0, 1, 1, 0);
    // The immediate single delete issued while a delayed delete is pending makes the changes
    // visible without a Refresh.
    ASSERT_EQ(g.DeletePlot(h, kDrawImmediate), 0);
    EXPECT_TRUE(g.TakeChanges().any());
}

TEST(GraphModel, TailChangesLeaveEarlierSlotsAlone) {
    GraphModel g;
    // Two colours by turns, so each line is a slot of its own.
    for (int i = 0; i < 1000; ++i) {
        (void)g.PlotLine(i, 0, i + 1, 1, i % 2 == 0 ? 0x0000FF : 0xFF0000);
    }
    GraphChanges full = g.TakeChanges();
    EXPECT_EQ(full.firstChangedSlot, 0u);
    // 1000 alternating lines give 1000 slots, so base is the index just past them.
    std::size_t base = g.slots().size();

    // Rubber band: a line and a point, deleted and made again on each drag step.
    for (int step = 0; step < 3; ++step) {
        int a = g.PlotLine(0, 0, step, step, 0xFF0000);
        int b = g.PlotPoint(step, step, kPointSolidSquare, 0xFF0000);
        GraphChanges c = g.TakeChanges();
        EXPECT_FALSE(c.full);
        EXPECT_EQ(c.firstChangedSlot, base);
        ASSERT_EQ(g.DeletePlot(a, kDrawImmediate), 0);
        ASSERT_EQ(g.DeletePlot(b, kDrawImmediate), 0);
        EXPECT_EQ(g.slots().size(), base) << "deleted tail slots are dropped";
    }
    EXPECT_EQ(g.TakeChanges().firstChangedSlot, base);

    // A deleted plot in the middle names its slot.
    ASSERT_EQ(g.DeletePlot(g.slots()[10].handle, kDrawImmediate), 0);
    EXPECT_EQ(g.TakeChanges().firstChangedSlot, 10u);
    ASSERT_EQ(g.SetAxisRange(kAxisManual, 0, 100, kAxisUnchanged, 0, 0), 0);
    EXPECT_TRUE(g.TakeChanges().full);
    // Moving a cursor sets only the cursor flag and names no slot.
    ASSERT_EQ(g.SetCursor(1, 5, 5), 0);
    GraphChanges cur = g.TakeChanges();
    EXPECT_TRUE(cur.cursor);
    EXPECT_FALSE(cur.full);
    EXPECT_EQ(cur.firstChangedSlot, kNoSlot);
}

TEST(GraphModel, AxesRangeUnchangedGainOffsetName) {
    GraphModel g;
    ASSERT_EQ(g.SetAxisRange(kAxisManual, 0, 10001, kAxisManual, 0, 4095), 0);
    // kAxisUnchanged keeps X at 0..10001 while Y takes 100..200.
    ASSERT_EQ(g.SetAxisRange(kAxisUnchanged, 0, 0, kAxisManual, 100, 200), 0);
    EXPECT_EQ(g.axis(Axis::X).min, 0);
    EXPECT_EQ(g.axis(Axis::X).max, 10001);
    EXPECT_EQ(g.axis(Axis::Y).min, 100);
    // A refused call changes neither axis.
    EXPECT_EQ(g.SetAxisRange(kAxisManual, 5, 6, kAxisManual, 3, 3), err::kBadGraphValue);
    EXPECT_EQ(g.SetAxisRange(7, 5, 6, kAxisManual, 3, 4), err::kBadGraphValue);
    EXPECT_EQ(g.axis(Axis::X).max, 10001);
    EXPECT_EQ(g.axis(Axis::Y).max, 200);
    ASSERT_EQ(g.SetAxisScalingMode(Axis::X, kAxisManual, -1, 1), 0);
    EXPECT_EQ(g.axis(Axis::X).min, -1);

    // Raw value 4095 times 10/4095 gives 10, and 10 plus the offset of -5 gives 5. X keeps gain 1
    // and offset 0, so 3 stays 3.
    ASSERT_EQ(g.SetAxisGainOffset(Axis::Y, 10.0 / 4095, -5.0), 0);
    g.SetAxisName(Axis::Y, "V");
    EXPECT_DOUBLE_EQ(g.LabelValue(Axis::Y, 4095), 5.0);
    EXPECT_DOUBLE_EQ(g.LabelValue(Axis::X, 3), 3.0);
    EXPECT_EQ(g.axis(Axis::Y).name, "V");
}

TEST(GraphModel, CursorAndUserDrag) {
    GraphModel g;
    ASSERT_EQ(g.SetAxisRange(kAxisManual, 0, 100, kAxisManual, 1, 14), 0);
    ASSERT_EQ(g.SetCursor(1, 1.0, 1.0), 0);
    double x = -1, y = -1;
    ASSERT_EQ(g.GetCursor(1, &x, &y), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
    // Only cursor 1 exists here, so numbers 0 and 2 are both refused.
    EXPECT_EQ(g.SetCursor(2, 0, 0), err::kNoSuchCursor);
    EXPECT_EQ(g.GetCursor(0, &x, &y), err::kNoSuchCursor);

    g.UserCursorInput(20, 5);
    // The drag to (150,-3) is held at X max 100 and Y min 1. SetCursor clamps the same way, so
    // (-50,50) becomes (0,14).
    g.UserCursorInput(150, -3);  // dragged outside: held at the plot-area edge
    ASSERT_EQ(g.GetCursor(1, &x, &y), 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 1);
    ASSERT_EQ(g.SetCursor(1, -50, 50), 0);
    ASSERT_EQ(g.GetCursor(1, &x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 14);

    // The scroll bar's invisible cursor.
    ASSERT_EQ(g.SetCursorAttribute(1, kAttrCursorMode, 3), 0);
    ASSERT_EQ(g.SetCursorAttribute(1, kAttrCursorPointStyle, 24), 0);
    ASSERT_EQ(g.SetCursorAttribute(1, kAttrCursorColor, kTransparent), 0);
    long long v = 0;
    ASSERT_EQ(g.GetCursorAttribute(1, kAttrCursorColor, &v), 0);
    EXPECT_EQ(v, kTransparent);
    ASSERT_EQ(g.GetCursorAttribute(1, kAttrCursorPointStyle, &v), 0);
    EXPECT_EQ(v, 24);
    // A colour above kTransparent is a bad value, while id 1204 lies outside the accepted cursor
    // attributes.
    EXPECT_EQ(g.SetCursorAttribute(1, kAttrCursorColor, 0x2000000), err::kBadGraphValue);
    EXPECT_EQ(g.SetCursorAttribute(1, 1204, 0), err::kInvalidAttribute);
}

TEST(GraphModel, NumberedAttributesStoredAndChecked) {
    GraphModel g;
    struct Case {
        int attr;
        long long value;
    };
    // The scroll bar's restyling and the dither graph's settings.
    const Case cases[] = {{1102, 0}, {1101, 2}, {1081, 0}, {1087, 0},       {1088, 0},
                          {1094, 0}, {660, 0},  {620, 1},  {1140, 1},       {1146, 1},
                          {1147, 0}, {1090, 1}, {1098, 2}, {1081, 0xC0C0C0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(GraphModel::IsGraphAttribute(c.attr)) << c.attr;
        ASSERT_EQ(g.SetAttribute(c.attr, c.value), 0) << c.attr;
        long long v = -1;
        ASSERT_EQ(g.GetAttribute(c.attr, &v), 0);
        EXPECT_EQ(v, c.value) << c.attr;
    }
    // Each value just past its accepted range is refused. 500, a menu attribute id, is no graph
    // attribute at all.
    EXPECT_EQ(g.SetAttribute(1101, 3), err::kBadGraphValue);
    EXPECT_EQ(g.SetAttribute(620, 2), err::kBadGraphValue);
    EXPECT_EQ(g.SetAttribute(1081, -1), err::kBadGraphValue);
    EXPECT_EQ(g.SetAttribute(1098, 16), err::kBadGraphValue);
    EXPECT_FALSE(GraphModel::IsGraphAttribute(500));
    EXPECT_EQ(g.SetAttribute(500, 0), err::kInvalidAttribute);
}

TEST(GraphModel, PlotAreaSize) {
    GraphModel g;
    EXPECT_GT(g.PlotAreaWidth(), 0);
    g.SetControlSize(120, 16);
    ASSERT_EQ(g.SetAttribute(kAttrGraphFillsControl, 1), 0);
    // Filled: one pixel of edge, so X 0..w-3 and Y 1..h-2 are one unit a pixel.
    EXPECT_EQ(g.PlotAreaWidth(), 118);
    EXPECT_EQ(g.PlotAreaHeight(), 14);
    ASSERT_EQ(g.SetAxisRange(kAxisManual, 0, 117, kAxisManual, 1, 14), 0);
    double x = 0, y = 0;
    // Pixel row 0 is the top, which maps to Y max 14, while pixel column 17 maps to X 17.
    g.PixelToAxis(17, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 17);
    EXPECT_DOUBLE_EQ(y, 14) << "top row is the Y maximum";
    // The backend's measured size wins.
    g.SetPlotAreaSize(640, 300);
    g.SetControlSize(10, 10);
    EXPECT_EQ(g.PlotAreaWidth(), 640);
    EXPECT_EQ(g.PlotAreaHeight(), 300);
}

}  // namespace
}  // namespace ui
