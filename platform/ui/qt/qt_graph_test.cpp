// Graphs, the strip chart and the progress bar in the Qt window under the offscreen
// platform: the pixels they draw and what real mouse and key input does to them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include "platform/ui/backend.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace {

using namespace qt_test;

// Both axes run from 0 to 100, so a value v lands at plot.left() + v/100·(width−1) across and
// plot.top() + (1 − v/100)·(height−1) down, because Y grows upwards. The test works out each
// checked pixel this way from PlotRect.
TEST_F(QtWindow, GraphDrawsALineWhereItsAxesPutItAndReportsThePlotArea) {
    int g = Ctrl("GRAPH");
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 100, kAxisManual, 0, 100), 0);
    ASSERT_GT(PlotLine(panel_, g, 0, 25, 100, 25, 0xFF0000), 0);
    double xs[] = {0, 50, 100}, ys[] = {10, 80, 80};
    ASSERT_GT(PlotXY(panel_, g, xs, ys, 3, kPlotThinStep, 0x0000FF), 0);
    // kTransparent as the colour: this diagonal is checked further down to have painted nothing
    // over the black plot background.
    ASSERT_GT(PlotLine(panel_, g, 0, 0, 100, 100, kTransparent), 0);
    QImage img = Grab();
    auto* view = dynamic_cast<qt::GraphView*>(qt::ControlWidget(panel_, g));
    ASSERT_NE(view, nullptr);
    // PlotRect is the area the axes map onto. The plot-area attributes must report the same size,
    // so a program that reads them places points exactly where the widget draws them.
    QRect plot = view->PlotRect();
    int pw = 0, ph = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaWidth, &pw), 0);
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaHeight, &ph), 0);
    EXPECT_EQ(QSize(pw, ph), plot.size());
    // Y 25 of 0..100, Y up.
    int y25 = plot.top() + static_cast<int>(std::lround(0.75 * (plot.height() - 1)));
    // For example, a plot 201 pixels wide at fx 50 gives x = plot.left() + 50·200/100 =
    // plot.left() + 100. Integer division truncates towards the left edge.
    for (int fx : {5, 50, 95}) {
        int x = plot.left() + fx * (plot.width() - 1) / 100;
        EXPECT_EQ(img.pixelColor(At(g, {x, y25})), QColor(255, 0, 0)) << "x " << x;
    }
    // The step plot holds 10 until x 50, then steps up to 80.
    int y10 = plot.top() + static_cast<int>(std::lround(0.9 * (plot.height() - 1)));
    // The top of the plot is Y 100, so Y 80 lies 0.2 of the height below it.
    int y80 = plot.top() + static_cast<int>(std::lround(0.2 * (plot.height() - 1)));
    int x25 = plot.left() + (plot.width() - 1) / 4;
    int x75 = plot.left() + 3 * (plot.width() - 1) / 4;
    // A straight line from (0,10) to (50,80) would cross x 25 at Y 45. Blue at Y 10 there shows
    // that the plot holds its value until the next point.
    EXPECT_EQ(img.pixelColor(At(g, {x25, y10})), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(At(g, {x75, y80})), QColor(0, 0, 255));
    // Past x 50 the trace has moved to Y 80, so nothing blue may remain at level 10.
    EXPECT_NE(img.pixelColor(At(g, {x75, y10})), QColor(0, 0, 255));
    // The transparent diagonal left the plot background as it was.
    int xm = plot.left() + (plot.width() - 1) * 60 / 100;
    // The diagonal from (0,0) to (100,100) passes through (60,60): column 0.6 of the width and row
    // 0.4 of the height from the top.
    int ym = plot.top() + static_cast<int>(std::lround(0.4 * (plot.height() - 1)));
    EXPECT_EQ(img.pixelColor(At(g, {xm, ym})), QColor(0, 0, 0));
}

// A press, two moves and a release on a 0..100 plot must give five graph events: a left click,
// then a value change carrying the cursor position for the press and for each move, then a commit
// at the release point.
TEST_F(QtWindow, MouseOnAGraphPlacesAndDragsCursorOne) {
    int g = Ctrl("GRAPH");
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 100, kAxisManual, 0, 100), 0);
    qt::SyncNow();
    auto* view = dynamic_cast<qt::GraphView*>(qt::ControlWidget(panel_, g));
    QRect plot = view->PlotRect();
    // px inverts the axis mapping, so each call names a point in graph units. The 0.6 tolerance
    // below allows for rounding that point to a whole pixel.
    auto px = [&](double x, double y) {
        return QPoint(
            plot.left() + static_cast<int>(std::lround(x / 100 * (plot.width() - 1))),
            plot.top() + static_cast<int>(std::lround((1 - y / 100) * (plot.height() - 1))));
    };
    QTest::mousePress(view, Qt::LeftButton, {}, px(20, 50));
    QTest::mouseMove(view, px(40, 60));
    QTest::mouseMove(view, px(60, 70));
    QTest::mouseRelease(view, Qt::LeftButton, {}, px(60, 70));
    // Focus events are left out. The press can give the graph the focus, and that event belongs to
    // no cursor sequence.
    ProcessPendingEvents();
    std::vector<int> events;
    std::vector<Seen> graphEvents;
    for (const Seen& s : gEvents)
        if (s.control == g && s.event != event::kGotFocus) {
            events.push_back(s.event);
            graphEvents.push_back(s);
        }
    EXPECT_EQ(events,
              (std::vector<int>{event::kLeftClick, event::kValueChanged, event::kValueChanged,
                                event::kValueChanged, event::kCommit}));
    ASSERT_EQ(graphEvents.size(), 5u);
    // Index 1 is the value change of the press, index 2 the first move and index 4 the commit at
    // the release point.
    EXPECT_NEAR(graphEvents[1].x, 20, 0.6);
    EXPECT_NEAR(graphEvents[1].y, 50, 0.6);
    EXPECT_NEAR(graphEvents[2].x, 40, 0.6);
    EXPECT_NEAR(graphEvents[2].y, 60, 0.6);
    EXPECT_NEAR(graphEvents[4].x, 60, 0.6);
    EXPECT_NEAR(graphEvents[4].y, 70, 0.6);
}

TEST_F(QtWindow, GraphsTakeTheFocusAndReportTheirKeys) {
    int g = Ctrl("GRAPH");
    QWidget* view = qt::ControlWidget(panel_, g);
    // Focus only reaches a widget whose window is active, so the panel is made active before the
    // click.
    QApplication::setActiveWindow(qt::PanelWidget(panel_));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    ProcessPendingEvents();
    EXPECT_TRUE(view->hasFocus());
    // Cleared after the click, so only the key events are left to inspect.
    gEvents.clear();
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_PageDown);
    QTest::keyClick(view, Qt::Key_Home);
    // Shift+Backtab has to arrive as Tab with the shift flag, as the expected list shows.
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    ProcessPendingEvents();
    // Not swallowed by the callback: the focus moves on in tab order.
    int focus = 0;
    ASSERT_EQ(GetPanelAttribute(panel_, attr::kActiveControl, &focus), 0);
    EXPECT_NE(focus, g);
    std::vector<std::intptr_t> keys;
    for (const Seen& e : gEvents)
        if (e.control == g && e.event == event::kKeyPress)
            keys.push_back(e.data1);
    EXPECT_EQ(keys, (std::vector<std::intptr_t>{key::kUp, key::kPageDown, key::kHome,
                                                key::kTab | key::kShift}));
}

// Trace 1 draws and trace 2 is hidden. With points-per-screen set to half the plot width, each new
// point moves the old ones two pixels to the left.
TEST_F(QtWindow, StripChartScrollsItsTracesAndHidesHiddenOnes) {
    int sc = Ctrl("SCHREIBER");
    auto* view = dynamic_cast<qt::StripChartView*>(qt::ControlWidget(panel_, sc));
    ASSERT_NE(view, nullptr);
    QRect plot = view->PlotRect();
    int pw = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, sc, attr::kPlotAreaWidth, &pw), 0);
    EXPECT_EQ(pw, plot.width());
    ASSERT_EQ(SetCtrlAttribute(panel_, sc, attr::kPointsPerScreen, plot.width() / 2),
              0);  // 2 px a point
    ASSERT_EQ(SetTraceAttribute(panel_, sc, 2, kAttrTraceVisible, 0), 0);
    int color1 = 0, color2 = 0;
    ASSERT_EQ(GetTraceAttribute(panel_, sc, 1, kAttrTraceColor, &color1), 0);
    ASSERT_EQ(GetTraceAttribute(panel_, sc, 2, kAttrTraceColor, &color2), 0);
    // Maps a value of 0..100 to a row with 100 at the top. For example, a plot 101 pixels high
    // puts 50 at plot.top() + 50.
    auto yOf = [&](double v) {
        return plot.top() + static_cast<int>(std::lround((100 - v) / 100 * (plot.height() - 1)));
    };
    // Twenty points of four traces each leave trace 1 flat at 50 up to the right edge.
    for (int i = 0; i < 20; ++i) {
        double v[4] = {50, 20, 0, 0};
        ASSERT_EQ(PlotStripChart(panel_, sc, v, 4), 0);
    }
    QImage img = Grab();
    QPoint right = At(sc, {plot.right(), yOf(50)});
    EXPECT_EQ(img.pixelColor(right), ToColor(color1));
    EXPECT_NE(img.pixelColor(At(sc, {plot.right(), yOf(20)})), ToColor(color2));  // hidden
    // One more point at 90 scrolls the old ones left by two pixels.
    double v[4] = {90, 20, 0, 0};
    ASSERT_EQ(PlotStripChart(panel_, sc, v, 4), 0);
    img = Grab();
    // Two columns are kept between this check and the newest point, clear of the segment that
    // rises to 90.
    EXPECT_EQ(img.pixelColor(At(sc, {plot.right() - 4, yOf(50)})), ToColor(color1));
    EXPECT_EQ(img.pixelColor(At(sc, {plot.right(), yOf(90)})), ToColor(color1));
    EXPECT_NE(img.pixelColor(At(sc, {plot.right(), yOf(50)})), ToColor(color1));
}
// The control is 120 × 16, and its plot area must come out as 118 × 14. The axes are 0..117 (118
// values) and 1..14 (14 values), so each unit falls on exactly one pixel.
TEST_F(QtWindow, AGraphTurnedIntoADrawingSurfaceHasOnePixelPerUnit) {
    int g = NewCtrl(panel_, ControlKind::kGraph, "scroll bar", 520, 400);
    ASSERT_GT(g, 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, g, attr::kWidth, 120), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, g, attr::kHeight, 16), 0);
    for (auto [a, v] : std::vector<std::pair<int, int>>{{1102, 0},
                                                        {1101, 2},
                                                        {1081, 0},
                                                        {1087, 0},
                                                        {1088, 0},
                                                        {1094, 0},
                                                        {660, 0},
                                                        {620, 1},
                                                        {1140, 1},
                                                        {1146, 1},
                                                        {1147, 0}})
        ASSERT_EQ(SetCtrlAttribute(panel_, g, a, v), 0) << a;
    ASSERT_EQ(SetCursorAttribute(panel_, g, 1, kAttrCursorColor, kTransparent), 0);
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 117, kAxisManual, 1, 14), 0);
    ASSERT_GT(PlotRectangle(panel_, g, 0, 1, 117, 14, 0xC0C0C0, 0xC0C0C0), 0);
    ASSERT_GT(PlotLine(panel_, g, 10, 1, 10, 14, 0x000000), 0);
    ASSERT_GT(PlotLine(panel_, g, 0, 3, 117, 3, 0xFFFFFF), 0);
    qt::SyncNow();
    int pw = 0, ph = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaWidth, &pw), 0);
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaHeight, &ph), 0);
    EXPECT_EQ(pw, 118);
    EXPECT_EQ(ph, 14);
    // Only the control is grabbed, so the coordinates below are the widget's own.
    QImage img = qt::ControlWidget(panel_, g)->grab().toImage();
    EXPECT_EQ(img.size(), QSize(120, 16));
    // X unit u is pixel column 1 + u; Y unit v (upwards) is pixel row 15 - v.
    EXPECT_EQ(img.pixelColor(11, 8), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(12, 8), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixelColor(60, 12), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(118, 14), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(0xC0, 0xC0, 0xC0));
    // A press is in pixels of the drawing surface.
    QTest::mousePress(qt::ControlWidget(panel_, g), Qt::LeftButton, {}, QPoint(31, 5));
    QTest::mouseRelease(qt::ControlWidget(panel_, g), Qt::LeftButton, {}, QPoint(31, 5));
    ProcessPendingEvents();
    double x = 0, y = 0;
    ASSERT_EQ(GetGraphCursor(panel_, g, 1, &x, &y), 0);
    EXPECT_NEAR(x, 30, 0.01);
    EXPECT_NEAR(y, 10, 0.01);
}
// Filled share of a progress bar: columns where the bar's highlight shows.
double FilledShare(const QImage& img) {
    // Skips three columns at each side and two rows at top and bottom. A column counts as filled
    // once any of its pixels has blue more than 60 above red. For example, 97 filled columns of
    // 194 inner ones gives 0.5. An image at most six pixels wide gives 0 instead of dividing by
    // zero.
    int filled = 0, inner = 0;
    for (int x = 3; x < img.width() - 3; ++x) {
        ++inner;
        for (int y = 2; y < img.height() - 2; ++y) {
            QColor c = img.pixelColor(x, y);
            if (c.blue() > c.red() + 60) {
                ++filled;
                break;
            }
        }
    }
    return inner ? static_cast<double>(filled) / inner : 0.0;
}

// Inside the START commit callback, a dialog is created and set to 50 %, while a 5 ms timer is due
// and a press waits in the queue. The bar must show half filled, yet the update must not dispatch
// a single event.
TEST_F(QtWindow, ProgressBarShowsHalfInsideABlockingCallAndRunsNoCallback) {
    int timer = Ctrl("TAKT"), start = Ctrl("START");
    ASSERT_EQ(InstallCtrlCallback(panel_, timer, CtrlCb, nullptr), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kInterval, 0.005), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kEnabled, 1), 0);
    int dialog = 0;
    double before = -1, after = -1;
    std::size_t during = 99;
    gHook = [&](int, int control, int ev) {
        // dialog guards the body, so only the first commit of START creates a dialog.
        if (control != start || ev != event::kCommit || dialog)
            return;
        // As a transfer does: the dialog, then updates while the callback still runs,
        // with a timer due and a click waiting.
        dialog = CreateProgressDialog("Übertragung", "Kurve wird gesendet", 1,
                                      kProgressPercentMarker, "");
        // A failing ASSERT here returns from the hook only, and the checks after the click then
        // fail.
        ASSERT_GT(dialog, 0);
        auto* bar = qt::PanelWidget(dialog)->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        before = FilledShare(bar->grab().toImage());
        // Sleeping 20 ms makes the 5 ms timer due, so an update that dispatched pending events
        // would deliver a tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QWidget* w = qt::ControlWidget(panel_, start);
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                               w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {}));
        std::size_t seen = gEvents.size();
        ASSERT_EQ(UpdateProgressDialog(dialog, 50), 0);
        // Any growth of gEvents across the update would mean it ran a callback.
        during = gEvents.size() - seen;
        after = FilledShare(bar->grab().toImage());
        EXPECT_EQ(bar->value(), 50);
    };
    QTest::mouseClick(qt::ControlWidget(panel_, start), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_GT(dialog, 0);
    EXPECT_EQ(during, 0u);
    EXPECT_LT(before, 0.05);
    EXPECT_NEAR(after, 0.5, 0.1);
    EXPECT_EQ(DiscardProgressDialog(dialog), 0);
}
}  // namespace
