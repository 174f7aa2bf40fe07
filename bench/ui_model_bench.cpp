// Cost of the graph model against the drawing it stands for: plots made and deleted
// on one graph, a full curve-window redraw and a rubber-band drag step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ui/graph.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kLines = 10000;
// A full redraw: four curves of 3630 points in "lines + steps" mode, each line with
// its point, its staircase (first step, step plot, closing vertical) and a few ticks.
constexpr int kCurves = 4, kPoints = 3630, kTicks = 8;

void BM_Lines10kAddDeleteAll(benchmark::State& state) {
    ui::GraphModel g;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            benchmark::DoNotOptimize(g.PlotLine(i, 0, i + 1, 4095, 0xFF0000));
        }
        benchmark::DoNotOptimize(g.DeletePlot(ui::kAllPlots, ui::kDrawImmediate));
        (void)g.TakeChanges();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Lines10kAddDeleteAll)->Unit(benchmark::kMicrosecond);

// Deleting one by one, oldest first: the worst order for a list search.
void BM_Lines10kAddDeleteEach(benchmark::State& state) {
    ui::GraphModel g;
    std::vector<int> handles(kLines);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            handles[static_cast<std::size_t>(i)] = g.PlotLine(i, 0, i + 1, 4095, 0xFF0000);
        }
        for (int h : handles) {
            benchmark::DoNotOptimize(g.DeletePlot(h, ui::kDrawImmediate));
        }
        (void)g.TakeChanges();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Lines10kAddDeleteEach)->Unit(benchmark::kMicrosecond);

// The least a drawing side must do with the same data: keep it in an array.
void BM_Baseline10kLinesInVector(benchmark::State& state) {
    struct Line {
        double x0, y0, x1, y1;
        int color;
    };
    std::vector<Line> lines;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            lines.push_back({double(i), 0, double(i + 1), 4095, 0xFF0000});
        }
        benchmark::DoNotOptimize(lines.data());
        lines.clear();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Baseline10kLinesInVector)->Unit(benchmark::kMicrosecond);

template <typename PlotFns>
void Redraw(PlotFns& f) {
    double xs[kTicks], ys[kTicks];
    for (int c = 0; c < kCurves; ++c) {
        double t = 0;
        for (int i = 0; i < kPoints; ++i) {
            double y0 = (i * 37 + c * 11) % 4096, y1 = ((i + 1) * 37 + c * 11) % 4096;
            double d = 1000.0 * kTicks;
            (void)f.Line(t, y0, t + d, y1, 0xFF0000);
            (void)f.Point(t, y0, ui::kPointSolidSquare, 0xFF0000);
            (void)f.Line(t, y0, t + 1000, y0, 0x0000FF);
            for (int k = 0; k < kTicks; ++k) {
                xs[k] = t + 1000.0 * (k + 1);
                ys[k] = y0 + (y1 - y0) * k / kTicks;
            }
            (void)f.XY(xs, ys, kTicks, 0x0000FF);
            (void)f.Line(t + d, ys[kTicks - 1], t + d, y1, 0x0000FF);
            t += d;
        }
    }
}

struct ModelFns {
    ui::GraphModel& g;
    int Line(double a, double b, double c, double d, int col) {
        return g.PlotLine(a, b, c, d, col);
    }
    int Point(double x, double y, int s, int col) { return g.PlotPoint(x, y, s, col); }
    int XY(const double* x, const double* y, int n, int col) {
        return g.PlotXY(x, y, n, ui::kPlotThinStep, col);
    }
};

void BM_FullRedrawModel(benchmark::State& state) {
    ui::GraphModel g;
    ModelFns f{g};
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.DeletePlot(ui::kAllPlots, ui::kDrawImmediate));
        Redraw(f);
        (void)g.TakeChanges();
    }
    state.counters["plots"] = static_cast<double>(g.PlotCount());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(g.PlotCount()));
}
BENCHMARK(BM_FullRedrawModel)->Unit(benchmark::kMillisecond);

// The same through the program's calls on a panel's graph control (look-up included).
struct ApiFns {
    int panel, ctrl;
    int Line(double a, double b, double c, double d, int col) {
        return ui::PlotLine(panel, ctrl, a, b, c, d, col);
    }
    int Point(double x, double y, int s, int col) {
        return ui::PlotPoint(panel, ctrl, x, y, s, col);
    }
    int XY(const double* x, const double* y, int n, int col) {
        return ui::PlotXY(panel, ctrl, x, y, n, ui::kPlotThinStep, col);
    }
};

bool MakeGraph(int* panel, int* ctrl) {
    ui::ResetUserInterface();
    *panel = ui::NewPanel(0, "bench", 0, 0, 400, 800);
    *ctrl = *panel > 0 ? ui::NewCtrl(*panel, ui::ControlKind::kGraph, "", 0, 0) : -1;
    return *panel > 0 && *ctrl > 0 && ui::FindGraph(*panel, *ctrl) != nullptr;
}

void BM_FullRedrawApi(benchmark::State& state) {
    int panel = 0, ctrl = 0;
    if (!MakeGraph(&panel, &ctrl)) {
        state.SkipWithError("no graph control");
        return;
    }
    ApiFns f{panel, ctrl};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ui::DeleteGraphPlot(panel, ctrl, ui::kAllPlots, ui::kDrawImmediate));
        Redraw(f);
        (void)ui::FindGraph(panel, ctrl)->TakeChanges();
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kPoints * 5);
}
BENCHMARK(BM_FullRedrawApi)->Unit(benchmark::kMillisecond);

// One drag step of the draw tool on top of a full redraw: delete the rubber band's
// line and point, plot them anew.
void BM_RubberBandStep(benchmark::State& state) {
    ui::GraphModel g;
    ModelFns f{g};
    Redraw(f);
    int a = g.PlotLine(0, 0, 1, 1, 0xFF0000);
    int b = g.PlotPoint(1, 1, ui::kPointSolidSquare, 0xFF0000);
    double x = 0;
    for (auto _ : state) {
        (void)g.DeletePlot(a, ui::kDrawImmediate);
        (void)g.DeletePlot(b, ui::kDrawImmediate);
        x += 1;
        a = g.PlotLine(0, 0, x, x, 0xFF0000);
        b = g.PlotPoint(x, x, ui::kPointSolidSquare, 0xFF0000);
        benchmark::DoNotOptimize(g.TakeChanges());
    }
}
BENCHMARK(BM_RubberBandStep);

}  // namespace

BENCHMARK_MAIN();
