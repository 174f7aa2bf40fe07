/*
 * Checks StripChartModel's bounded history, its points-per-screen limits, trace visibility and
 * attributes, the change record and the plot-area width.
 */
#include <gtest/gtest.h>

#include "platform/ui/graph.h"

namespace ui {
namespace {

// Point i stores base + i + k/4 for trace k, so each value shows which point and trace it came
// from. The default model has four traces, matching the four values.
void PlotN(StripChartModel& s, int n, double base = 0) {
    for (int i = 0; i < n; ++i) {
        double v[4] = {base + i, base + i + 0.25, base + i + 0.5, base + i + 0.75};
        ASSERT_EQ(s.Plot(v, 4), 0);
    }
}

// At 200 points per screen the capacity is 241. After 100000 points the ring is full, the newest
// value is 99999 and the oldest is 100000 - 241 = 99759.
TEST(StripChartModel, HistoryStaysBoundedAndKeepsTheNewest) {
    StripChartModel s;
    s.SetPointsPerScreen(200);
    PlotN(s, 100000);
    EXPECT_EQ(s.totalPoints(), 100000u);
    EXPECT_LE(s.capacity(), 200u + 200u / 4 + 16u) << "one screen and a little";
    EXPECT_GE(s.size(), 200u) << "a whole screen is there";
    EXPECT_EQ(s.size(), s.capacity());
    EXPECT_EQ(s.Value(s.size() - 1, 0), 99999.0);
    EXPECT_EQ(s.Value(s.size() - 1, 3), 99999.75);
    EXPECT_EQ(s.Value(0, 0), 100000.0 - static_cast<double>(s.size()));

    // Shrinking keeps the newest; growing keeps what there is.
    s.SetPointsPerScreen(20);
    EXPECT_EQ(s.Value(s.size() - 1, 1), 99999.25);
    EXPECT_LT(s.size(), 60u);
    // The capacity grows to 578, but only the 38 points already kept are there.
    s.SetPointsPerScreen(500);
    EXPECT_EQ(s.Value(s.size() - 1, 2), 99999.5);
}

TEST(StripChartModel, PointsPerScreenRules) {
    StripChartModel s;
    const struct {
        int in, out;
    } cases[] = {{150, 150}, {0, 10}, {-5, 10}, {1, 1}, {10000000, kMaxPointsPerScreen}};
    for (const auto& c : cases) {
        s.SetPointsPerScreen(c.in);
        EXPECT_EQ(s.pointsPerScreen(), c.out) << c.in;
    }
}

TEST(StripChartModel, HiddenTraceStaysHiddenAndKeepsItsPoints) {
    StripChartModel s;
    for (int t = 1; t <= 4; ++t) {
        long long v = 0;
        ASSERT_EQ(s.GetTraceAttribute(t, kAttrTraceVisible, &v), 0);
        EXPECT_EQ(v, 1) << "traces start visible";
    }
    ASSERT_EQ(s.SetTraceAttribute(2, kAttrTraceVisible, 0), 0);
    // At 40 points per screen the capacity is 61, so all 30 points stay and point 29 is the
    // newest.
    s.SetPointsPerScreen(40);
    PlotN(s, 30);
    s.SetPointsPerScreen(50);
    ASSERT_EQ(s.SetYRange(0, 50), 0);
    EXPECT_FALSE(s.trace(1).visible) << "plotting and rescaling show nothing hidden";
    EXPECT_TRUE(s.trace(0).visible);
    ASSERT_EQ(s.SetTraceAttribute(2, kAttrTraceVisible, 1), 0);
    EXPECT_TRUE(s.trace(1).visible);
    EXPECT_EQ(s.Value(29, 1), 29.25) << "its history was kept while hidden";

    EXPECT_EQ(s.SetTraceAttribute(5, kAttrTraceVisible, 0), err::kIndex);
    EXPECT_EQ(s.SetTraceAttribute(0, kAttrTraceVisible, 0), err::kIndex);
    EXPECT_EQ(s.SetTraceAttribute(1, kAttrTraceVisible, 2), err::kBadGraphValue);
    EXPECT_EQ(s.SetTraceAttribute(1, 9999, 0), err::kInvalidAttribute);
}

TEST(StripChartModel, ChangeRecordCountsNewPoints) {
    StripChartModel s;
    (void)s.TakeChanges();
    PlotN(s, 3);
    StripChanges c = s.TakeChanges();
    EXPECT_FALSE(c.full);
    EXPECT_EQ(c.newPoints, 3u);
    EXPECT_FALSE(s.TakeChanges().any());
    // A range change sets full, and the point plotted after it is still counted as new in the same
    // record.
    ASSERT_EQ(s.SetYRange(0, 10), 0);
    PlotN(s, 1);
    c = s.TakeChanges();
    EXPECT_TRUE(c.full);
    EXPECT_EQ(c.newPoints, 1u);

    // Refused input changes nothing.
    double v[3] = {1, 2, 3};
    // Each of these is refused, so the record stays empty. totalPoints stays at 4, the 3 points
    // plus the 1.
    EXPECT_EQ(s.Plot(v, 3), err::kBadGraphValue);
    EXPECT_EQ(s.Plot(nullptr, 4), err::kBadGraphValue);
    EXPECT_EQ(s.SetYRange(10, 10), err::kBadGraphValue);
    EXPECT_EQ(s.yMax(), 10);
    EXPECT_FALSE(s.TakeChanges().any());
    EXPECT_EQ(s.totalPoints(), 4u);
}

TEST(StripChartModel, PlotAreaWidth) {
    StripChartModel s;
    EXPECT_GT(s.PlotAreaWidth(), 0);
    s.SetControlSize(500, 200);
    // A 500-wide control leaves 500 - 50 - 10 = 440. The measured size set next takes over from
    // that.
    EXPECT_EQ(s.PlotAreaWidth(), 440);
    s.SetPlotAreaSize(321, 100);
    EXPECT_EQ(s.PlotAreaWidth(), 321);
    EXPECT_EQ(s.PlotAreaHeight(), 100);
}

}  // namespace
}  // namespace ui
