// The synthetic curve-window frame the Qt benchmarks compare against: four curves of
// 3630 points plotted the way the curve window's full redraw does, per point a line,
// a marker and the staircase of its line (start step, step plot, closing vertical).
#pragma once

#include <cmath>

#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

// Plots the frame on a graph whose X axis spans 0 .. 3630 x 400; returns the plots made.
inline int SynthetischeKurvenPlotten(int panel, int graph) {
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
