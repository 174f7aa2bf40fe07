// Frame times of the Qt window under the offscreen platform; run by hand:
//   QT_QPA_PLATFORM=offscreen ./qt_frame_bench
// 1. full redraw of a graph with four curves of 3630 points (lines, point markers and
//    the staircase of every line), 2. a cursor drag that replaces the rubber band at the
//    end of that graph, 3. a strip chart of four traces scrolling by one point.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/QtMessung.h"
#include "bench/SynthetischeKurven.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    if (ui::qt::Initialize(argc, argv) != 0) {
        std::fprintf(stderr, "no display (set QT_QPA_PLATFORM=offscreen)\n");
        return 1;
    }
    int panel = ui::NewPanel(0, "Bench", 0, 0, 700, 1000);
    int graph = ui::NewCtrl(panel, ui::ControlKind::kGraph, "", 10, 10);
    (void)ui::SetCtrlAttribute(panel, graph, ui::attr::kWidth, 900);
    (void)ui::SetCtrlAttribute(panel, graph, ui::attr::kHeight, 400);
    int strip = ui::NewCtrl(panel, ui::ControlKind::kStripChart, "", 430, 10);
    (void)ui::SetCtrlAttribute(panel, strip, ui::attr::kWidth, 900);
    (void)ui::SetCtrlAttribute(panel, strip, ui::attr::kHeight, 250);
    (void)ui::DisplayPanel(panel);
    (void)ui::SetAxisRange(panel, graph, ui::kAxisManual, 0, 3630 * 400.0, ui::kAxisManual, 0,
                           4095);
    ui::qt::SyncNow();
    QApplication::processEvents();
    QWidget* gw = ui::qt::ControlWidget(panel, graph);
    QWidget* sw = ui::qt::ControlWidget(panel, strip);

    Stats full, plotting, drag, scroll;
    int plots = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        plots = SynthetischeKurvenPlotten(panel, graph);
        plotting.ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        ui::qt::SyncNow();
        full.ms.push_back(Time(gw));
    }
    std::printf(
        "graph: %d plots (4 curves x 3630 points with staircases) in %zu records, widget "
        "%dx%d\n",
        plots, ui::FindGraph(panel, graph)->slots().size(), gw->width(), gw->height());
    plotting.Print("plot calls of one full redraw (model)");
    full.Print("full redraw frame (paint)");

    auto* view = static_cast<ui::qt::GraphView*>(gw);
    int before = view->CacheRebuilds();
    int band = ui::PlotLine(panel, graph, 1000, 1000, 2000, 3000, 0xFFFF00);
    ui::qt::SyncNow();
    (void)Time(gw);  // the first move after a full redraw caches everything below the band
    for (int i = 0; i < 300; ++i) {
        (void)ui::DeleteGraphPlot(panel, graph, band, ui::kDrawImmediate);
        band = ui::PlotLine(panel, graph, 1000, 1000, 2000 + i * 1000.0, 3000 - i * 5.0, 0xFFFF00);
        (void)ui::SetGraphCursor(panel, graph, 1, 2000 + i * 1000.0, 3000 - i * 5.0);
        ui::qt::SyncNow();
        drag.ms.push_back(Time(gw));
    }
    drag.Print("cursor drag frame (rubber band)");
    std::printf("%-44s %d\n", "plot-cache rebuilds during 300 drag frames",
                view->CacheRebuilds() - before);

    (void)ui::SetCtrlAttribute(panel, strip, ui::attr::kPointsPerScreen, 400);
    for (int i = 0; i < 1000; ++i) {
        double v[4] = {50 + 40 * std::sin(i * 0.05), 50 + 40 * std::cos(i * 0.03), 20.0 + (i % 50),
                       80.0};
        (void)ui::PlotStripChart(panel, strip, v, 4);
        ui::qt::SyncNow();
        scroll.ms.push_back(Time(sw));
    }
    scroll.Print("strip chart frame (one new point, 4 traces)");
    ui::qt::Shutdown();
    return 0;
}
