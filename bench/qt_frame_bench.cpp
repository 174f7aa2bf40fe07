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

#include "platform/ui/graph_api.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

struct Stats {
    std::vector<double> ms;
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-44s frames %4zu  median %7.3f ms  mean %7.3f ms  max %7.3f ms\n", what,
                    ms.size(), ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
    }
};

double Time(QWidget* w) {
    QElapsedTimer t;
    t.start();
    w->repaint();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Plots the curves the way the curve window's full redraw does: per point a line, a
// marker and the staircase of its line (start step, step plot, closing vertical).
int PlotCurves(int panel, int graph) {
    (void)ui::DeleteGraphPlot(panel, graph, ui::kAllPlots, ui::kDrawDelayed);
    const int points = 3630;
    const double tick = 100.0;
    const int colours[4] = {0xFF0000, 0x008080, 0x008080, 0x008080};
    int made = 0;
    for (int k = 0; k < 4; ++k) {
        double t = 0;
        for (int i = 0; i < points; ++i) {
            double y0 = 2000 + 1500 * std::sin(i * 0.01 + k),
                   y1 = 2000 + 1500 * std::sin((i + 1) * 0.01 + k);
            double d = 4 * tick;
            made += ui::PlotLine(panel, graph, t, y0, t + d, y1, colours[k]) > 0;
            made += ui::PlotPoint(panel, graph, t, y0, ui::kPointSolidSquare, colours[k]) > 0;
            double xs[4], ys[4];
            for (int c = 0; c < 4; ++c) {
                xs[c] = t + (c + 1) * tick;
                ys[c] = std::floor(y0 + (y1 - y0) * c / 4 + 0.5);
            }
            made += ui::PlotLine(panel, graph, t, y0, t + tick, y0, 0x0000FF) > 0;
            made += ui::PlotXY(panel, graph, xs, ys, 4, ui::kPlotThinStep, 0x0000FF) > 0;
            made += ui::PlotLine(panel, graph, t + d, ys[3], t + d, y1, 0x0000FF) > 0;
            t += d;
        }
    }
    (void)ui::RefreshGraph(panel, graph);
    return made;
}

}  // namespace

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
        plots = PlotCurves(panel, graph);
        plotting.ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        ui::qt::SyncNow();
        full.ms.push_back(Time(gw));
    }
    std::printf("graph: %d plots (4 curves x 3630 points with staircases), widget %dx%d\n", plots,
                gw->width(), gw->height());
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
