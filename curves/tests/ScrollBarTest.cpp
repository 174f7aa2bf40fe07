// The scroll bar on a panel of its own: conversion and attributes, geometry and
// drawing, mouse, held buttons on the virtual clock, and keys.
#include <algorithm>
#include <climits>
#include <string>

#include "curves/tests/ScrollBarFixture.h"
#include "platform/util/allocation.h"

namespace scrollbartest {
namespace {

using namespace scrollbar;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Events = std::vector<std::pair<int, std::intptr_t>>;

// Reads a plain control attribute; the -12345 start value shows when the get wrote nothing.
int CtrlInt(int panel, int control, int attribute) {
    int v = -12345;
    EXPECT_EQ(ui::GetCtrlAttribute(panel, control, attribute, &v), 0) << attribute;
    return v;
}

// ---- conversion and attributes ------------------------------------------------------

TEST_F(ScrollBarTest, AttributesAreSetWithinTheirRangesAndReadBack) {
    // Each row runs on a fresh panel, so the set meets the defaults: position 0, range 0..100,
    // colour 0xC0C0C0, 200 x 16 or 16 x 200.
    struct Row {
        bool vertical;
        int attribute, value;
        int result;    // of the set
        int readBack;  // of the same attribute afterwards
    };
    // A refused set leaves the default to be read back; for example position -1 is 0xFFFFFFFF as
    // unsigned, above the maximum 100, so the result is kValueOutOfRange and 0 stays; lengths
    // along the bar must lie in 64..32767 and the breadth must be at least 16.
    const Row rows[] = {
        {false, kAttrPosition, 50, 0, 50},
        {false, kAttrPosition, 100, 0, 100},
        {false, kAttrPosition, 101, kValueOutOfRange, 0},
        {false, kAttrPosition, -1, kValueOutOfRange, 0},  // unsigned: far above 100
        {false, kAttrPage, 0, 0, 0},
        {false, kAttrPage, -1, 0, -1},  // any page, kept as its bits
        {false, kAttrMinimum, 99, 0, 99},
        {false, kAttrMinimum, 100, kValueOutOfRange, 0},  // not below the maximum
        {false, kAttrMinimum, -1, kValueOutOfRange, 0},
        {false, kAttrMaximum, 1, 0, 1},
        {false, kAttrMaximum, 0, kValueOutOfRange, 100},  // not above the minimum
        {false, kAttrMaximum, -1, 0, -1},                 // 0xFFFFFFFF is above 0
        {false, kAttrColour, 0xFFFFFF, 0, 0xFFFFFF},
        {false, kAttrColour, 0x1000000, kValueOutOfRange, 0xC0C0C0},
        {false, kAttrColour, -1, kValueOutOfRange, 0xC0C0C0},
        {false, kAttrWidth, 63, kValueOutOfRange, 200},
        {false, kAttrWidth, 64, 0, 64},
        {false, kAttrWidth, 32767, 0, 32767},
        {false, kAttrWidth, 32768, kValueOutOfRange, 200},
        {false, kAttrHeight, 15, kValueOutOfRange, 16},
        {false, kAttrHeight, 40, 0, 40},
        {true, kAttrWidth, 16, 0, 16},
        {true, kAttrWidth, 15, kValueOutOfRange, 16},
        {true, kAttrWidth, 100, 0, 100},
        {true, kAttrHeight, 63, kValueOutOfRange, 200},
        {true, kAttrHeight, 64, 0, 64},
        {false, kAttrVertical, 5, 0, 1},
        {true, kAttrVertical, 0, 0, 0},
        {false, kAttrProportional, 0, 0, 0},
        {false, kAttrProportional, 7, 0, 1},
    };
    // MakePanel discards the previous panel and its bars, so no row sees what an earlier row set.
    for (const Row& r : rows) {
        MakePanel();
        int bar = r.vertical ? vbar : hbar;
        SCOPED_TRACE(::testing::Message() << (r.vertical ? "vertical" : "horizontal")
                                          << " attribute " << r.attribute << " = " << r.value);
        EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, r.attribute, r.value), r.result);
        EXPECT_EQ(Get(bar, r.attribute), r.readBack);
        // Width and height are also pushed to the underlying control, so its own attributes must
        // match the bar's.
        if (r.attribute == kAttrWidth) {
            EXPECT_EQ(CtrlInt(panel, bar, ui::attr::kWidth), r.readBack);
        } else if (r.attribute == kAttrHeight) {
            EXPECT_EQ(CtrlInt(panel, bar, ui::attr::kHeight), r.readBack);
        }
    }
    EXPECT_THAT(rec.seen, IsEmpty());  // setting from code raises no scroll event
}

// A null out pointer is answered with kValueOutOfRange, while an unknown attribute id gives
// kBadAttribute and leaves the out value at 77.
TEST_F(ScrollBarTest, ANewBarReadsItsStartValuesAndRefusesUnknownAttributes) {
    const std::pair<int, int> start[] = {
        {kAttrPosition, 0},  {kAttrPage, 10},         {kAttrMinimum, 0},
        {kAttrMaximum, 100}, {kAttrColour, 0xC0C0C0}, {kAttrWidth, 200},
        {kAttrHeight, 16},   {kAttrVertical, 0},      {kAttrProportional, 1}};
    for (auto [attribute, value] : start)
        EXPECT_EQ(Get(hbar, attribute), value) << attribute;
    // The vertical bar was made 16 wide and 200 high; conversion takes the orientation from that
    // shape.
    EXPECT_EQ(Get(vbar, kAttrVertical), 1);
    for (int attribute : {0, 10, -1}) {
        int v = 77;
        EXPECT_EQ(ScrollBar_SetAttribute(panel, hbar, attribute, 1), kBadAttribute);
        EXPECT_EQ(ScrollBar_GetAttribute(panel, hbar, attribute, &v), kBadAttribute);
        EXPECT_EQ(v, 77);
    }
    EXPECT_EQ(ScrollBar_GetAttribute(panel, hbar, kAttrPosition, nullptr), kValueOutOfRange);
}

// For a 200 x 16 graph, X runs 0..197 over 198 pixel columns and Y runs 1..14 over 14 rows; the
// tests below address pixels in those axis units.
TEST_F(ScrollBarTest, ConversionRestylesTheGraphIntoAPixelSurface) {
    const std::pair<int, int> graph[] = {{ui::kAttrGraphYAxisVisible, 0},
                                         {ui::kAttrGraphXAxisStyle, 2},
                                         {ui::kAttrGraphFrameColor, 0},
                                         {ui::kAttrGraphXGrid, 0},
                                         {ui::kAttrGraphYGrid, 0},
                                         {ui::kAttrGraphPlotBorder, 0},
                                         {ui::kAttrGraphLabelVisible, 0},
                                         {ui::kAttrGraphFillsControl, 1},
                                         {ui::kAttrGraphCursorFollowsPress, 1},
                                         {ui::kAttrGraphTakesFocus, 1},
                                         {ui::kAttrGraphYInverted, 0}};
    for (auto [attribute, value] : graph)
        EXPECT_EQ(CtrlInt(panel, hbar, attribute), value) << attribute;
    const std::pair<int, int> cursor[] = {{ui::kAttrCursorMode, 3},
                                          {ui::kAttrCursorPointStyle, 24},
                                          {ui::kAttrCursorColor, ui::kTransparent}};
    for (auto [attribute, value] : cursor) {
        int v = 0;
        EXPECT_EQ(ui::GetCursorAttribute(panel, hbar, 1, attribute, &v), 0);
        EXPECT_EQ(v, value) << attribute;
    }
    // The driver's model of the graph, read straight rather than through the UI attribute calls.
    const ui::GraphModel* g = d.Graph(panel, hbar);
    EXPECT_EQ(g->axis(ui::Axis::X).min, 0);
    EXPECT_EQ(g->axis(ui::Axis::X).max, 197);
    EXPECT_EQ(g->axis(ui::Axis::Y).min, 1);
    EXPECT_EQ(g->axis(ui::Axis::Y).max, 14);
    // One axis unit is one pixel of the plot area.
    EXPECT_EQ(g->PlotAreaWidth(), 198);
    EXPECT_EQ(g->PlotAreaHeight(), 14);
}

// Conversion picks vertical when the height is at least the width: 30 x 10 becomes horizontal and
// is raised to the 64 x 16 minimum, 10 x 30 becomes 16 x 64, and a square 100 x 100 graph becomes
// vertical.
TEST_F(ScrollBarTest, ConversionTakesSizeOrientationColourAndCallbackFromTheGraph) {
    struct Row {
        int width, height, colour;
        int vertical, barWidth, barHeight;
    };
    const Row rows[] = {
        {30, 10, 0x336699, 0, 64, 16},      // too small: a horizontal bar's minimum
        {10, 30, 0x336699, 1, 16, 64},      // a vertical bar's minimum
        {100, 100, 0xC0C0C0, 1, 100, 100},  // as wide as high: vertical
        {300, 20, 0x808080, 0, 300, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.width << " x " << r.height);
        int g = Graph(100, 10, r.width, r.height);
        ASSERT_EQ(ui::SetCtrlAttribute(panel, g, ui::kAttrGraphFrameColor, r.colour), 0);
        Recorder own;
        ASSERT_EQ(ui::InstallCtrlCallback(panel, g, Record, &own), 0);
        // The callback given here is null and the data is &rec; the graph's installed callback and
        // &own are the ones that receive events.
        ASSERT_EQ(ScrollBar_ConvertFromGraph(panel, g, nullptr, &rec), g);
        EXPECT_EQ(Get(g, kAttrVertical), r.vertical);
        EXPECT_EQ(Get(g, kAttrWidth), r.barWidth);
        EXPECT_EQ(Get(g, kAttrHeight), r.barHeight);
        EXPECT_EQ(CtrlInt(panel, g, ui::attr::kWidth), r.barWidth);
        EXPECT_EQ(CtrlInt(panel, g, ui::attr::kHeight), r.barHeight);
        EXPECT_EQ(Get(g, kAttrColour), r.colour);
        // The graph's own callback and data get the scroll events (the data given to
        // the conversion is ignored).
        Drag(g, {r.vertical ? r.barHeight - 5.0 : 5.0});  // the up button
        EXPECT_THAT(own.Events(), ElementsAre(kEventLineUp, kEventEnd));
        EXPECT_THAT(rec.seen, IsEmpty());
        // Reverting gives the colour back and leaves the graph without a callback.
        EXPECT_EQ(ScrollBar_RevertToGraph(panel, g), g);
        EXPECT_EQ(CtrlInt(panel, g, ui::kAttrGraphFrameColor), r.colour);
        ui::CtrlCallback cb = Record;
        void* data = &own;
        EXPECT_EQ(ui::GetCtrlAttribute(panel, g, ui::attr::kCallbackFunction, &cb), 0);
        EXPECT_EQ(ui::GetCtrlAttribute(panel, g, ui::attr::kCallbackData, &data), 0);
        EXPECT_EQ(cb, nullptr);
        EXPECT_EQ(data, nullptr);
        // Removing the graph keeps the next row's graph at the same place from overlapping it.
        ASSERT_EQ(ui::DiscardCtrl(panel, g), 0);
    }
}

// Three kinds of non-bar are tried: a numeric control, a plain graph, and a graph converted and
// then reverted.
TEST_F(ScrollBarTest, WhatIsNoScrollBarIsRefusedAndLeftAsItWas) {
    int numeric = ui::NewCtrl(panel, ui::ControlKind::kNumeric, "Zahl", 100, 10);
    Recorder own;
    ASSERT_EQ(ui::InstallCtrlCallback(panel, numeric, Record, &own), 0);
    int plain = Graph(130, 10, 200, 16);
    int reverted = Graph(160, 10, 200, 16);
    ASSERT_EQ(ScrollBar_ConvertFromGraph(panel, reverted, Record, &rec), reverted);
    ASSERT_EQ(ScrollBar_RevertToGraph(panel, reverted), reverted);

    // A non-graph is refused with kNotAGraph, and its callback and data are left in place.
    EXPECT_EQ(ScrollBar_ConvertFromGraph(panel, numeric, nullptr, nullptr), kNotAGraph);
    ui::CtrlCallback cb = nullptr;
    void* data = nullptr;
    EXPECT_EQ(ui::GetCtrlAttribute(panel, numeric, ui::attr::kCallbackFunction, &cb), 0);
    EXPECT_EQ(ui::GetCtrlAttribute(panel, numeric, ui::attr::kCallbackData, &data), 0);
    EXPECT_EQ(cb, Record);
    EXPECT_EQ(data, &own);

    // Every bar call on a non-bar fails with kFailed and writes nothing to the out value.
    for (int control : {numeric, plain, reverted}) {
        SCOPED_TRACE(control);
        int v = 77;
        EXPECT_EQ(ScrollBar_SetAttribute(panel, control, kAttrPosition, 1), kFailed);
        EXPECT_EQ(ScrollBar_GetAttribute(panel, control, kAttrPosition, &v), kFailed);
        EXPECT_EQ(v, 77);
        EXPECT_EQ(ScrollBar_RevertToGraph(panel, control), kFailed);
        EXPECT_EQ(ScrollBar_Update(panel, control), kFailed);
    }
    // A bar is not converted a second time (it would become its own callback).
    EXPECT_EQ(ScrollBar_ConvertFromGraph(panel, hbar, nullptr, nullptr), kFailed);
    // After the refused second conversion, hbar still reports to its first callback and recorder.
    Drag(hbar, {5});
    EXPECT_THAT(rec.Events(), ElementsAre(kEventLineUp, kEventEnd));
}

// ScrollBar_Create makes a graph at the given top and left with label "scroll bar" and a length of
// 120.
TEST_F(ScrollBarTest, CreateMakesAGraphControlOfItsOwn) {
    for (int vertical : {0, 1}) {
        int bar = ScrollBar_Create(panel, 200, 10, vertical, Record, &rec);
        ASSERT_GT(bar, 0);
        EXPECT_EQ(CtrlInt(panel, bar, ui::attr::kCtrlStyle),
                  static_cast<int>(ui::ControlKind::kGraph));
        EXPECT_EQ(CtrlInt(panel, bar, ui::attr::kTop), 200);
        EXPECT_EQ(CtrlInt(panel, bar, ui::attr::kLeft), 10);
        std::string label;
        EXPECT_EQ(ui::GetCtrlAttribute(panel, bar, ui::attr::kLabelText, &label), 0);
        EXPECT_EQ(label, "scroll bar");
        EXPECT_EQ(Get(bar, kAttrVertical), vertical);
        EXPECT_EQ(Get(bar, kAttrWidth), vertical ? 16 : 120);
        EXPECT_EQ(Get(bar, kAttrHeight), vertical ? 120 : 16);
        EXPECT_EQ(Get(bar, kAttrColour), 0xC0C0C0);
        // On the 120-long vertical bar, 110 lies in the top button, which is the up button.
        Drag(bar, {vertical ? 110.0 : 5.0});
    }
    EXPECT_THAT(rec.Events(), ElementsAre(kEventLineUp, kEventEnd, kEventLineUp, kEventEnd));
}

// The allocation seam is armed before each call, so conversion and creation meet a failed
// allocation, and then it is reset.
TEST_F(ScrollBarTest, ARecordThatCannotBeAllocatedLeavesNothingBehind) {
    int g = Graph(100, 10, 200, 16);
    Recorder own;
    ASSERT_EQ(ui::InstallCtrlCallback(panel, g, Record, &own), 0);
    ASSERT_EQ(ui::SetCtrlAttribute(panel, g, ui::kAttrGraphFrameColor, 0x123456), 0);
    const std::size_t controls = ui::FindPanel(panel)->controls.size();

    util::FailAllocation(1);
    EXPECT_EQ(ScrollBar_ConvertFromGraph(panel, g, nullptr, nullptr), kFailed);
    util::FailAllocation(1);
    EXPECT_EQ(ScrollBar_Create(panel, 10, 10, 0, Record, &rec), kFailed);
    util::ResetAllocationSeam();

    // The same control count means the failed create left no graph or timer behind; the graph's
    // frame colour and fill setting show it was not restyled.
    EXPECT_EQ(ui::FindPanel(panel)->controls.size(), controls);  // no graph, no timer
    EXPECT_EQ(CtrlInt(panel, g, ui::kAttrGraphFrameColor), 0x123456);
    EXPECT_EQ(CtrlInt(panel, g, ui::kAttrGraphFillsControl), 0);
    int v = 0;
    EXPECT_EQ(ScrollBar_GetAttribute(panel, g, kAttrPosition, &v), kFailed);
    // With no bar record, the graph behaves as a plain graph: a cursor drag brings its own click,
    // value and commit events to its callback.
    d.DragGraphCursor(panel, g, {{5, 8}});
    EXPECT_THAT(own.Events(),
                ElementsAre(ui::event::kLeftClick, ui::event::kValueChanged, ui::event::kCommit));
}

// A minimum of 30 is accepted while the position stays at 0 and no event is raised; the next step
// clamps, so Down proposes 30 rather than 1.
TEST_F(ScrollBarTest, AMinimumAboveThePositionIsTakenAndTheNextActionClamps) {
    Set(hbar, kAttrMinimum, 30);
    EXPECT_EQ(Get(hbar, kAttrPosition), 0);
    d.Focus(panel, hbar);
    d.PressKey(panel, ui::key::kDown);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventLineDown, 30}, {kEventEnd, 30}}));
    EXPECT_EQ(Get(hbar, kAttrPosition), 30);
}

// A non-zero value turns the bar vertical, and the control's size swaps from 200 x 16 to 16 x 200.
TEST_F(ScrollBarTest, TurningABarVerticalSwapsItsSizeAndOnlyAChangeRedraws) {
    std::vector<int> before = Handles(hbar);
    Set(hbar, kAttrVertical, 5);
    EXPECT_EQ(Get(hbar, kAttrVertical), 1);
    EXPECT_EQ(Get(hbar, kAttrWidth), 16);
    EXPECT_EQ(Get(hbar, kAttrHeight), 200);
    EXPECT_EQ(CtrlInt(panel, hbar, ui::attr::kWidth), 16);
    EXPECT_EQ(CtrlInt(panel, hbar, ui::attr::kHeight), 200);
    const ui::GraphModel* g = d.Graph(panel, hbar);
    EXPECT_EQ(g->axis(ui::Axis::X).max, 13);
    EXPECT_EQ(g->axis(ui::Axis::Y).max, 198);
    std::vector<int> vertical = Handles(hbar);
    EXPECT_NE(vertical, before);
    // On a vertical bar the minimum is at the top, so position 0 puts the thumb's upper edge at
    // 183.
    EXPECT_EQ(Info(hbar).thumbUpperEdge, 183);  // now at the top of a vertical bar

    // Setting the value the bar already has (vertical 1, proportional non-zero) draws nothing new;
    // only proportional 0, which changes the thumb, redraws.
    Set(hbar, kAttrVertical, 1);
    Set(hbar, kAttrProportional, 3);
    EXPECT_EQ(Handles(hbar), vertical);
    Set(hbar, kAttrProportional, 0);
    EXPECT_NE(Handles(hbar), vertical);
}

// ---- geometry and drawing -----------------------------------------------------------

TEST_F(ScrollBarTest, TheThumbLiesWhereTheFormulasPutIt) {
    // Worked out by hand: track T0 = length - 33; half length h = 8, or T0 * page /
    // range / 2 rounded (at least 8) when proportional; travel T = T0 - 2h; origin
    // h + 15 (horizontal) or h + 17 (vertical); centre rounded and held within the track.
    struct Row {
        const char* what;
        bool vertical;
        int length;
        unsigned minimum, maximum, page, position;
        bool proportional;
        int lower, upper;
    };
    // Horizontal 200 long at position 50 of 0..100: T0 = 167, h = 8, T = 151, origin 23, centre 23
    // + 75.5 = 98.5, rounded to 99, edges 91 and 107. Proportional with page 50: h = 167 * 50 /
    // 100 / 2 = 41.75, rounded to 42, T = 83, origin 57, so position 0 gives edges 15 and 99.
    const Row rows[] = {
        {"at the minimum", false, 200, 0, 100, 10, 0, false, 15, 31},
        {"half way, centre 98.5 rounds up", false, 200, 0, 100, 10, 50, false, 91, 107},
        {"at the maximum", false, 200, 0, 100, 10, 100, false, 166, 182},
        {"shortest bar", false, 64, 0, 100, 10, 100, false, 30, 46},
        {"proportional half", false, 200, 0, 100, 50, 0, true, 15, 99},
        {"proportional half, end", false, 200, 0, 100, 50, 100, true, 98, 182},
        {"proportional half, middle", false, 200, 0, 100, 50, 50, true, 57, 141},
        {"proportional, h at its floor of 8", false, 200, 0, 100, 1, 100, true, 166, 182},
        {"page above range fills the track", false, 200, 0, 100, 500, 0, true, 15, 183},
        {"position above maximum: upper clamp", false, 200, 0, 50, 10, 100, false, 166, 182},
        {"minimum above the position", false, 200, 30, 100, 10, 0, false, 15, 31},
        {"page 0: no thumb", false, 200, 0, 100, 0, 50, true, -1, -1},
        {"vertical at the minimum (top)", true, 200, 0, 100, 10, 0, false, 167, 183},
        {"vertical at the maximum", true, 200, 0, 100, 10, 100, false, 16, 32},
        {"vertical above maximum: lower clamp", true, 200, 0, 50, 10, 100, false, 16, 32},
        {"vertical proportional half", true, 200, 0, 100, 50, 50, true, 58, 142},
        {"vertical page 0", true, 200, 0, 100, 0, 0, false, -1, -1},
        {"large range", false, 200, 0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu, true, 98, 182},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MakePanel();
        int bar = r.vertical ? vbar : hbar;
        // The maximum goes to 0xFFFFFFFF first, so position and minimum are accepted whatever the
        // row holds before the real maximum narrows the range; this is how a position above the
        // maximum, such as 100 with maximum 50, is reached.
        Set(bar, r.vertical ? kAttrHeight : kAttrWidth, r.length);
        Set(bar, kAttrMaximum, -1);
        Set(bar, kAttrPosition, static_cast<int>(r.position));
        Set(bar, kAttrMinimum, static_cast<int>(r.minimum));
        Set(bar, kAttrMaximum, static_cast<int>(r.maximum));
        Set(bar, kAttrPage, static_cast<int>(r.page));
        Set(bar, kAttrProportional, r.proportional);
        EXPECT_EQ(Info(bar).thumbLowerEdge, r.lower);
        EXPECT_EQ(Info(bar).thumbUpperEdge, r.upper);
        // The drawn thumb is the third block, after the face and the track (in the
        // light shade), in the face colour and never over a button's separator.
        std::vector<ui::Plot> blocks;
        // Rectangles come in drawing order: the face, then the track in the light shade, then the
        // thumb.
        for (const ui::Plot& p : d.Plots(panel, bar))
            if (p.kind == ui::PlotKind::Rectangle)
                blocks.push_back(p);
        // With page 0 there is no thumb, only the two rectangles.
        if (r.lower < 0) {
            EXPECT_EQ(blocks.size(), 2u);
            continue;
        }
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(blocks[1].fillColor, 0xF0F0F0);
        const ui::Plot& thumb = blocks[2];
        EXPECT_EQ(thumb.fillColor, 0xC0C0C0);
        int length = r.length;
        EXPECT_EQ(r.vertical ? thumb.y0 : thumb.x0, r.lower);
        // The drawn end is capped at length - 18 (one more when vertical), so a thumb that fills
        // the track, with upper edge 183, is drawn only to 182 and leaves the down button's
        // separator at 183 visible.
        EXPECT_EQ(r.vertical ? thumb.y1 : thumb.x1, std::min(r.upper, length - 18 + r.vertical));
        // The breadth covers plot rows 1 to 14.
        EXPECT_EQ(r.vertical ? thumb.x1 - thumb.x0 : thumb.y1 - thumb.y0, 13);  // whole breadth
    }
}

// True when one line plot has exactly these end points and this colour.
bool HasLine(const std::vector<ui::Plot>& plots, double x0, double y0, double x1, double y1,
             int colour) {
    return std::any_of(plots.begin(), plots.end(), [&](const ui::Plot& p) {
        return p.kind == ui::PlotKind::Line && p.x0 == x0 && p.y0 == y0 && p.x1 == x1 &&
               p.y1 == y1 && p.color == colour;
    });
}

TEST_F(ScrollBarTest, EndButtonsAreRaisedAtRestAndThePressedOneSunken) {
    int light = 0, dark = 0;
    // Face 0xC0 = 192 gives (192 + 768) / 4 = 240 = 0xF0 and (192 / 4) * 3 = 144 = 0x90.
    GetHiliteAndShade(0xC0C0C0, &light, &dark);
    EXPECT_EQ(light, 0xF0F0F0);
    EXPECT_EQ(dark, 0x909090);
    // Per channel (c + 768) / 4 and (c / 4) * 3, the division first (15 gives 9, not 11).
    const std::pair<int, std::pair<int, int>> more[] = {{0x000000, {0xC0C0C0, 0x000000}},
                                                        {0xFFFFFF, {0xFFFFFF, 0xBDBDBD}},
                                                        {0x0F80F0, {0xC3E0FC, 0x0960B4}}};
    // For example 0xF0 = 240 gives (240 + 768) / 4 = 252 = 0xFC and 60 * 3 = 180 = 0xB4; 0xFF
    // gives 1023 / 4 = 255 and 63 * 3 = 189 = 0xBD.
    for (auto [face, expected] : more) {
        GetHiliteAndShade(face, &light, &dark);
        EXPECT_EQ(std::pair(light, dark), expected) << std::hex << face;
    }

    Set(hbar, kAttrPosition, 50);
    // Left button at rest: light left edge, dark right edge, black separator at 14.
    auto plots = d.Plots(panel, hbar);
    EXPECT_TRUE(HasLine(plots, 0, 1, 0, 14, 0xF0F0F0));
    EXPECT_TRUE(HasLine(plots, 13, 1, 13, 14, 0x909090));
    EXPECT_TRUE(HasLine(plots, 14, 1, 14, 14, 0x000000));
    // Right button: separator at width - 17, face up to width - 3.
    EXPECT_TRUE(HasLine(plots, 183, 1, 183, 14, 0x000000));
    EXPECT_TRUE(HasLine(plots, 184, 1, 184, 14, 0xF0F0F0));
    EXPECT_TRUE(HasLine(plots, 197, 1, 197, 14, 0x909090));
    // The arrow's widest row (7 pixels) across the middle of the bar.
    EXPECT_TRUE(HasLine(plots, 6, 4, 6, 10, 0x000000));
    EXPECT_TRUE(HasLine(plots, 191, 4, 191, 10, 0x000000));

    // A press at 5 hits the left button: its edge shades swap and its separator is not drawn while
    // it is held.
    Press(hbar, 5);
    plots = d.Plots(panel, hbar);
    EXPECT_TRUE(HasLine(plots, 0, 1, 0, 14, 0x909090));
    EXPECT_TRUE(HasLine(plots, 13, 1, 13, 14, 0xF0F0F0));
    EXPECT_FALSE(HasLine(plots, 14, 1, 14, 14, 0x000000));
    EXPECT_TRUE(HasLine(plots, 183, 1, 183, 14, 0x000000));  // the other stays raised
    Release(hbar, 5);
    plots = d.Plots(panel, hbar);
    EXPECT_TRUE(HasLine(plots, 0, 1, 0, 14, 0xF0F0F0));
    EXPECT_TRUE(HasLine(plots, 14, 1, 14, 14, 0x000000));

    // Vertical: the top button (face 185..198 under a separator at 184) is part 0.
    Set(vbar, kAttrPosition, 50);
    // On the vertical bar, 195 lies in the top button.
    Press(vbar, 195);
    plots = d.Plots(panel, vbar);
    EXPECT_TRUE(HasLine(plots, 0, 198, 13, 198, 0x909090));  // its top edge now dark
    EXPECT_FALSE(HasLine(plots, 0, 184, 13, 184, 0x000000));
    EXPECT_TRUE(HasLine(plots, 0, 15, 13, 15, 0x000000));  // bottom separator
    Release(vbar, 195);
    EXPECT_TRUE(HasLine(d.Plots(panel, vbar), 0, 184, 13, 184, 0x000000));
}

// ---- mouse --------------------------------------------------------------------------

TEST_F(ScrollBarTest, EachPartOfTheBarDoesItsOwnStep) {
    // Position 50 of 0..100, page 10: the thumb spans 91..107 on the horizontal bar
    // and 92..108 on the vertical one.
    struct Row {
        bool vertical;
        double c;
        int part;
        Events events;
    };
    // The boundaries are probed from both sides: a press is rounded to a pixel (14.4 gives 14 and
    // the up button, 14.5 gives 15 and the track), and a separator counts as part of its button. A
    // press on the thumb moves nothing and raises only the End event. Vertical coordinates run the
    // other way.
    const Row rows[] = {
        {false, 0, kPartUpButton, {{kEventLineUp, 49}, {kEventEnd, 49}}},
        {false, 14.4, kPartUpButton, {{kEventLineUp, 49}, {kEventEnd, 49}}},
        {false, 14.5, kPartTrackUp, {{kEventPageUp, 40}, {kEventEnd, 40}}},  // rounds to 15
        {false, 90, kPartTrackUp, {{kEventPageUp, 40}, {kEventEnd, 40}}},
        {false, 91, kPartThumb, {{kEventEnd, 50}}},
        {false, 107, kPartThumb, {{kEventEnd, 50}}},
        {false, 108, kPartTrackDown, {{kEventPageDown, 60}, {kEventEnd, 60}}},
        {false, 182, kPartTrackDown, {{kEventPageDown, 60}, {kEventEnd, 60}}},
        {false, 183, kPartDownButton, {{kEventLineDown, 51}, {kEventEnd, 51}}},
        {false, 197, kPartDownButton, {{kEventLineDown, 51}, {kEventEnd, 51}}},
        {true, 198, kPartUpButton, {{kEventLineUp, 49}, {kEventEnd, 49}}},
        {true, 184, kPartUpButton, {{kEventLineUp, 49}, {kEventEnd, 49}}},
        {true, 183, kPartTrackUp, {{kEventPageUp, 40}, {kEventEnd, 40}}},
        {true, 109, kPartTrackUp, {{kEventPageUp, 40}, {kEventEnd, 40}}},
        {true, 108, kPartThumb, {{kEventEnd, 50}}},
        {true, 92, kPartThumb, {{kEventEnd, 50}}},
        {true, 91, kPartTrackDown, {{kEventPageDown, 60}, {kEventEnd, 60}}},
        {true, 16, kPartTrackDown, {{kEventPageDown, 60}, {kEventEnd, 60}}},
        {true, 15, kPartDownButton, {{kEventLineDown, 51}, {kEventEnd, 51}}},
        {true, 1, kPartDownButton, {{kEventLineDown, 51}, {kEventEnd, 51}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << (r.vertical ? "vertical" : "horizontal") << " at " << r.c);
        MakePanel();
        int bar = r.vertical ? vbar : hbar;
        Set(bar, kAttrPosition, 50);
        Press(bar, r.c);
        // hitPart holds the part under the press until the release clears it.
        EXPECT_EQ(Info(bar).hitPart, r.part);
        Release(bar, r.c);
        EXPECT_EQ(Info(bar).hitPart, kPartNone);
        EXPECT_EQ(rec.EventsAndProposals(), r.events);
        // The stored position is the proposal of the last event.
        EXPECT_EQ(Get(bar, kAttrPosition), r.events.back().second);
    }
}

// At position 0, LineUp proposes 0; the callback is still asked and the button is still drawn
// sunken, which changes the plot handles.
TEST_F(ScrollBarTest, ALineStepAtTheMinimumStillAsksAndRedraws) {
    std::vector<int> before = Handles(hbar);
    Press(hbar, 5);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventLineUp, 0}}));
    EXPECT_NE(Handles(hbar), before);
    Release(hbar, 5);
    EXPECT_EQ(Get(hbar, kAttrPosition), 0);
}

TEST_F(ScrollBarTest, AVetoLeavesPositionAndDrawingAndTheRepeatKeepsAsking) {
    Set(hbar, kAttrPosition, 5);
    // Returning 1 for LineUp refuses the step: the position stays at 5 and nothing is redrawn.
    rec.answer = [](int event, int*) { return event == kEventLineUp ? 1 : 0; };
    std::vector<int> before = Handles(hbar);
    Press(hbar, 5);
    EXPECT_EQ(Get(hbar, kAttrPosition), 5);
    EXPECT_EQ(Handles(hbar), before);  // the button is not drawn sunken either
    // 0.6 s is past the 0.5 s pause, so the repeat fires; it asks again and is refused again.
    d.Advance(0.6);
    EXPECT_EQ(Get(hbar, kAttrPosition), 5);
    EXPECT_EQ(Handles(hbar), before);
    Release(hbar, 5);
    ASSERT_GE(rec.seen.size(), 3u);
    EXPECT_EQ(rec.seen.back().event, kEventEnd);
    // Every event before the End is a LineUp proposing 5 - 1 = 4, the same as the first.
    for (std::size_t i = 0; i + 1 < rec.seen.size(); ++i)
        EXPECT_EQ(rec.seen[i], (Seen{hbar, kEventLineUp, 4}));
}

// Maximum 151 over 151 pixels of travel gives one position per pixel, and the thumb centre is 23 +
// p.
TEST_F(ScrollBarTest, AThumbDragRaisesEventsOnlyForNewPositionsAndKeepsItsGrasp) {
    // 0..151 on a travel of 151 pixels: one position per pixel, thumb centre 23 + p.
    Set(hbar, kAttrMaximum, 151);
    // At position 0 the centre is 23, so a press at 20 grasps 3 pixels to one side and keeps that
    // offset: a move to 60 puts the centre at 63 and position 40. Moves that round to the same
    // pixel (20.4, 60 again, 61.2) raise nothing, 19 clamps to 0 and 300 clamps to 151.
    Press(hbar, 20);  // 3 pixels left of the thumb's middle
    EXPECT_EQ(Info(hbar).clickOffset, 3);
    for (double c : {20.0, 20.4, 60.0, 60.0, 61.0, 61.2, 19.0, 300.0})
        MoveTo(hbar, c);
    // Position 151 puts the centre at 23 + 151 = 174.
    EXPECT_EQ(Info(hbar).thumbLowerEdge + 8, 23 + 151);  // held at the end
    Release(hbar, 300);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventThumb, 40},
                                                {kEventThumb, 41},
                                                {kEventThumb, 0},
                                                {kEventThumb, 151},
                                                {kEventEnd, 151}}));
    // On the vertical bar a press on the resting thumb moves nothing, and a drag one
    // pixel down moves one pixel's worth.
    rec = Recorder{};
    Set(vbar, kAttrMaximum, 151);
    Set(vbar, kAttrPosition, 40);  // centre 175 - 40 = 135
    // A press at 130 grasps 5 pixels below the centre at 135; staying at 130 raises nothing, and
    // 129 gives 175 - 134 = 41.
    Press(vbar, 130);
    MoveTo(vbar, 130);
    MoveTo(vbar, 129);
    Release(vbar, 129);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventThumb, 41}, {kEventEnd, 41}}));
}

// 10000 positions over 151 pixels is about 66 per pixel, so the position is taken from the stored
// value and not recomputed from the pressed pixel, which would round to a different value.
TEST_F(ScrollBarTest, PressingARestingThumbNeverSnapsItsPosition) {
    // A large range: one pixel of travel is worth 66 positions.
    Set(hbar, kAttrMaximum, 10000);
    for (int position : {2, 5000, 9999, 10000}) {
        rec = Recorder{};
        Set(hbar, kAttrPosition, position);
        int middle = Info(hbar).thumbLowerEdge + 8;
        // A press and a move to the same place 4 pixels from the middle, then release: only End
        // with the old position comes.
        Drag(hbar, {static_cast<double>(middle - 4), static_cast<double>(middle - 4)});
        EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventEnd, position}})) << position;
        EXPECT_EQ(Get(hbar, kAttrPosition), position);
    }
}

// Page 100 on range 100, proportional: width 200 gives T0 = 167 and h = 83.5, rounded to 84, so T
// = 167 - 168 = -1; width 201 gives T0 = 168 and T = 0.
TEST_F(ScrollBarTest, AThumbThatFillsTheTrackCannotBeDragged) {
    for (int width : {200, 201}) {  // travel -1 and 0 pixels
        SCOPED_TRACE(width);
        MakePanel();
        Set(hbar, kAttrWidth, width);
        Set(hbar, kAttrPage, 100);
        Set(hbar, kAttrPosition, 30);
        EXPECT_LE(Info(hbar).thumbTravel, 0);
        Drag(hbar, {100, 20, 180, 60});
        EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventEnd, 30}}));
        // Update on such a bar still succeeds and keeps the position.
        EXPECT_EQ(ScrollBar_Update(panel, hbar), 0);
        EXPECT_EQ(Get(hbar, kAttrPosition), 30);
    }
}

TEST_F(ScrollBarTest, WithPageZeroTheMouseDoesNothingButTheReleaseIsReported) {
    Set(hbar, kAttrPosition, 50);
    Set(hbar, kAttrPage, 0);
    // The places cover both buttons, both sides of the track and the middle; every drag brings
    // only End.
    for (double c : {0.0, 5.0, 50.0, 99.0, 150.0, 195.0}) {
        Drag(hbar, {c, c + 10});
        d.Advance(1);
    }
    EXPECT_EQ(rec.Events(), std::vector<int>(6, kEventEnd));
    EXPECT_EQ(Get(hbar, kAttrPosition), 50);
}

TEST_F(ScrollBarTest, ValuesWrittenBackAreClampedExceptAtTheEndOfAnAction) {
    struct Row {
        int event;  // the event whose slot the callback writes
        int written;
        int position;  // afterwards
    };
    // PageUp from 50 proposes 40. What the callback writes there is clamped to 0..100 again, and
    // -5 is read as signed and clamped to 0; what it writes at End is stored unclamped.
    const Row rows[] = {
        {kEventPageUp, 500, 100},  // clamped again
        {kEventPageUp, -5, 0},     // a signed proposal, like the computed ones
        {kEventPageUp, 77, 77},   {kEventEnd, 1000, 1000},  // stored as written
        {kEventEnd, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.event << " <- " << r.written);
        MakePanel();
        Set(hbar, kAttrPosition, 50);
        rec.answer = [&](int event, int* slot) {
            if (event == r.event)
                *slot = r.written;
            return 0;
        };
        Drag(hbar, {50});
        EXPECT_EQ(Get(hbar, kAttrPosition), r.position);
    }
    // A proposal above INT_MAX that the callback leaves alone is taken as it is.
    MakePanel();
    // With maximum 0xFFFFFFFF and position INT_MAX, the down button at 190 proposes INT_MAX + 1 =
    // 0x80000000, which is passed as a positive intptr_t.
    Set(hbar, kAttrMaximum, -1);
    Set(hbar, kAttrPosition, INT_MAX);
    rec.answer = [](int, int*) { return 0; };
    Drag(hbar, {190});
    EXPECT_EQ(static_cast<unsigned>(Get(hbar, kAttrPosition)), 0x80000000u);
    EXPECT_EQ(rec.seen[0].proposal, std::intptr_t{0x80000000});
}

// Maximum, page and position all 0xFFFFFFFF: PageDown and LineDown propose 0xFFFFFFFF instead of
// wrapping past the top, and at 0 LineUp and PageUp propose 0.
TEST_F(ScrollBarTest, ProposalsNeverWrapAtEitherEndOfTheUnsignedRange) {
    Set(hbar, kAttrMaximum, -1);
    Set(hbar, kAttrPage, -1);
    Set(hbar, kAttrPosition, -1);
    d.Focus(panel, hbar);
    d.PressKey(panel, ui::key::kPageDown);
    Drag(hbar, {195});  // the down button
    EXPECT_EQ(static_cast<unsigned>(Get(hbar, kAttrPosition)), 0xFFFFFFFFu);
    Set(hbar, kAttrPosition, 0);
    Drag(hbar, {5});  // the up button
    // The key at 0 moves nothing, so it raises no End, unlike the mouse drag before it.
    d.PressKey(panel, ui::key::kPageUp);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventPageDown, 0xFFFFFFFF},
                                                {kEventLineDown, 0xFFFFFFFF},
                                                {kEventEnd, 0xFFFFFFFF},
                                                {kEventLineUp, 0},
                                                {kEventEnd, 0},
                                                {kEventPageUp, 0}}));
    EXPECT_EQ(Get(hbar, kAttrPosition), 0);
}

// ---- held button on the virtual clock -----------------------------------------------

TEST_F(ScrollBarTest, AHeldTrackPagesAfterAPauseUntilTheThumbReachesThePointer) {
    // At position 0 the first page comes with the press; after 0.45 s nothing more has come, and
    // at 0.55 s the 0.5 s pause is over and the next page is taken.
    Press(hbar, 150);  // right of the thumb (15..31)
    EXPECT_EQ(Get(hbar, kAttrPosition), 10);
    EXPECT_FALSE(util::HasDeferredCalls());
    d.Advance(0.45);
    EXPECT_EQ(Get(hbar, kAttrPosition), 10);
    d.Advance(0.1);
    EXPECT_EQ(Get(hbar, kAttrPosition), 20);
    // One page a timer period, until the thumb (centre 23 + 1.51 p) covers pixel 150.
    for (int expected : {30, 40, 50, 60, 70, 80}) {
        d.Advance(kRepeatPeriodS);
        EXPECT_EQ(Get(hbar, kAttrPosition), expected);
        EXPECT_FALSE(util::HasDeferredCalls());  // the event loop can sleep between ticks
    }
    // At 80 the centre is 23 + 120.8, rounded to 144, and the thumb spans 136..152, which covers
    // 150, so paging stops while the button is still held; at 70 the thumb ended at 137.
    d.Advance(1);
    EXPECT_EQ(Get(hbar, kAttrPosition), 80);
    EXPECT_EQ(Info(hbar).hitPart, kPartTrackDown);
    Release(hbar, 150);
    EXPECT_EQ(rec.EventsAndProposals(), (Events{{kEventPageDown, 10},
                                                {kEventPageDown, 20},
                                                {kEventPageDown, 30},
                                                {kEventPageDown, 40},
                                                {kEventPageDown, 50},
                                                {kEventPageDown, 60},
                                                {kEventPageDown, 70},
                                                {kEventPageDown, 80},
                                                {kEventEnd, 80}}));
    // Released, the timer stops: nothing more comes.
    d.Advance(2);
    EXPECT_EQ(rec.seen.size(), 9u);
    // -1 means no timer is due, so the repeat timer was stopped by the release.
    EXPECT_EQ(ui::NextTimerDueUs(), -1);
}

TEST_F(ScrollBarTest, AHeldButtonRepeatsAtTheTimerRate) {
    Set(vbar, kAttrPosition, 50);
    // On the vertical bar, 5 lies in the bottom button, which proposes 50 + 1 = 51.
    Press(vbar, 5);  // bottom button
    // One step at the press plus ten repeat periods after the pause makes 11 steps, from 50 to 61.
    d.Advance(0.5 + 10 * kRepeatPeriodS);
    Release(vbar, 5);
    // The press, then a step each period after the half second: 20 steps a second.
    EXPECT_EQ(Get(vbar, kAttrPosition), 61);
}

// ---- keys ---------------------------------------------------------------------------

int gShortcuts = 0;
// Counts commits of the button, which a passed-on shortcut key would cause.
int Shortcut(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kCommit)
        ++gShortcuts;
    return 0;
}

TEST_F(ScrollBarTest, KeysScrollAndOnlyTabLeavesTheBar) {
    // A button that Left, Right and Shift+Up would press if the bar passed them on.
    int button = ui::NewCtrl(panel, ui::ControlKind::kCommandButton, "Knopf", 250, 10);
    ASSERT_EQ(ui::InstallCtrlCallback(panel, button, Shortcut, nullptr), 0);
    struct Row {
        int page, position, key;
        Events events;
        int after;
        int shortcutKey = 0;
    };
    // Home and End propose an end through the Thumb event. A key that moves nothing (End at 100,
    // Up at 0, PageDown with page 0) raises its event but no End. Left, Right, Shift+Up and
    // letters raise nothing.
    const Row rows[] = {
        {10, 50, ui::key::kUp, {{kEventLineUp, 49}, {kEventEnd, 49}}, 49},
        {10, 50, ui::key::kDown, {{kEventLineDown, 51}, {kEventEnd, 51}}, 51},
        {10, 50, ui::key::kPageUp, {{kEventPageUp, 40}, {kEventEnd, 40}}, 40},
        {10, 50, ui::key::kPageDown, {{kEventPageDown, 60}, {kEventEnd, 60}}, 60},
        {10, 50, ui::key::kHome, {{kEventThumb, 0}, {kEventEnd, 0}}, 0},
        {10, 50, ui::key::kEnd, {{kEventThumb, 100}, {kEventEnd, 100}}, 100},
        {10, 100, ui::key::kEnd, {{kEventThumb, 100}}, 100},  // nothing moved: no event 6
        {10, 0, ui::key::kUp, {{kEventLineUp, 0}}, 0},
        {0, 50, ui::key::kPageDown, {{kEventPageDown, 50}}, 50},
        {0, 50, ui::key::kDown, {{kEventLineDown, 51}, {kEventEnd, 51}}, 51},
        {0, 50, ui::key::kHome, {{kEventThumb, 0}, {kEventEnd, 0}}, 0},
        {0, 50, ui::key::kEnd, {{kEventThumb, 100}, {kEventEnd, 100}}, 100},
        {10, 50, ui::key::kLeft, {}, 50, ui::key::kLeft},
        {10, 50, ui::key::kRight, {}, 50, ui::key::kRight},
        {10, 50, ui::key::kShift | ui::key::kUp, {}, 50, ui::key::kShift | ui::key::kUp},
        {10, 50, 'A', {}, 50, 'A'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "key " << std::hex << r.key << " page " << std::dec
                                          << r.page << " at " << r.position);
        rec = Recorder{};
        gShortcuts = 0;
        // Each row makes its own key the button's shortcut (0 clears it), so a key the bar passed
        // on would commit the button.
        ASSERT_EQ(ui::SetCtrlAttribute(panel, button, ui::attr::kShortcutKey, r.shortcutKey), 0);
        Set(hbar, kAttrPage, r.page);
        Set(hbar, kAttrPosition, r.position);
        d.Focus(panel, hbar);
        d.PressKey(panel, r.key);
        EXPECT_EQ(rec.EventsAndProposals(), r.events);
        EXPECT_EQ(Get(hbar, kAttrPosition), r.after);
        EXPECT_EQ(gShortcuts, 0);  // swallowed
        // A swallowed key leaves the focus on the bar.
        EXPECT_EQ(ActiveControl(), hbar);
    }
    // Tab and Shift+Tab pass on and move the focus.
    rec = Recorder{};
    d.Focus(panel, hbar);
    // Tab moves the focus to the next control, vbar, and Shift+Tab moves it back, with no scroll
    // event either way.
    d.PressKey(panel, ui::key::kTab);
    EXPECT_EQ(ActiveControl(), vbar);
    d.PressKey(panel, ui::key::kShift | ui::key::kTab);
    EXPECT_EQ(ActiveControl(), hbar);
    EXPECT_THAT(rec.seen, IsEmpty());
}

}  // namespace
}  // namespace scrollbartest
