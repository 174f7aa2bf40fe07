// The curve window's redraw in the Qt window (offscreen), beside the synthetic frame of
// qt_frame_bench in the same run; run by hand:
//   QT_QPA_PLATFORM=offscreen ./kurven_redraw_bench
// Four curves of 3630 points (lines of 1 to 20 ticks, seeded), the whole curve in view,
// "Linien + Stufen", time-base markers and a mark: KurvenNeuZeichnen (model) and the
// paint of both graphs, with the plots and the records they take; the same drawn as
// described, every plot a record of its own and every tick of every staircase (the
// picture test's comparison), in the same run; then a drag step of the mark tool (the
// mark moved and one line plot replaced), which repaints no curve.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/QtMessung.h"
#include "bench/QtProgramm.h"
#include "bench/SynthetischeKurven.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/editor/Ansicht.h"
#include "dmv7rsteuerung.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPunkte = 3630;

// Lines of 1 to 20 ticks of 500 us or 1 ms (a new time base every 100 lines, so the
// markers have work), values on a random walk.
void Kurvenfuellen() {
    std::mt19937 zufall(20240517);
    std::uniform_int_distribution<int> laenge(1, 20), schritt(-300, 300);
    for (int k = 0; k < kKurven; ++k) {
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        kurve.punkte.assign(kPunkte, KurvenPunkt{});
        kurve.anzahl = kPunkte;
        int y = 2000;
        for (int i = 0; i < kPunkte; ++i) {
            y = std::clamp(y + schritt(zufall), 0, 4095);
            kurve.punkte[static_cast<std::size_t>(i)] = {
                .y = y,
                .laenge = laenge(zufall),
                .zeitbasis = static_cast<std::uint8_t>((i / 100) % 2 == 0 ? 4 : 9)};
        }
    }
}

int Plots(int panel, int graph) {
    return static_cast<int>(ui::FindGraph(panel, graph)->PlotCount());
}

std::size_t Records(int panel, int graph) {
    return ui::FindGraph(panel, graph)->slots().size();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path ordner = dmv7bench::ProgrammImQtFensterStarten(argc, argv, "kurven-bench-XXXXXX",
                                                                  KurvenmodulAnmelden);
    if (ordner.empty()) {
        return 1;
    }
    Kurvenfuellen();
    sgDarstellung = 3;
    sgZeitbasismarkenAn = 1;
    GanzeKurveZeigen();
    const double dauer = KurvenGesamtdauer(sgak);
    sgMarkierung = {.start = dauer * 0.4, .ende = dauer * 0.5, .aktiv = 1};
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gKurvenpanel);
    KurvenNeuZeichnen();
    ui::qt::SyncNow();
    QApplication::processEvents();
    QWidget* gross = ui::qt::ControlWidget(gKurvenpanel, KURVENPNL_GRAPH);
    QWidget* klein = ui::qt::ControlWidget(gKurvenpanel, KURVENPNL_GRAPHKLEIN);

    // The synthetic frame on a graph of its own, as qt_frame_bench draws it.
    const int probe = ui::NewPanel(0, "Synthetisch", 0, 0, 420, 920);
    const int graph = ui::NewCtrl(probe, ui::ControlKind::kGraph, "", 10, 10);
    (void)ui::SetCtrlAttribute(probe, graph, ui::attr::kWidth, 900);
    (void)ui::SetCtrlAttribute(probe, graph, ui::attr::kHeight, 400);
    (void)ui::SetAxisRange(probe, graph, ui::kAxisManual, 0, kPunkte * 400.0, ui::kAxisManual, 0,
                           4095);
    (void)ui::DisplayPanel(probe);
    ui::qt::SyncNow();
    QApplication::processEvents();
    QWidget* synthetisch = ui::qt::ControlWidget(probe, graph);

    Stats modell, malen, gesamt, synModell, synMalen;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        KurvenNeuZeichnen();
        modell.ms.push_back(Vergangen(t));
        ui::qt::SyncNow();
        const double m = Time(gross) + Time(klein);
        malen.ms.push_back(m);
        gesamt.ms.push_back(modell.ms.back() + m);

        t.restart();
        (void)SynthetischeKurvenPlotten(probe, graph);
        synModell.ms.push_back(Vergangen(t));
        ui::qt::SyncNow();
        synMalen.ms.push_back(Time(synthetisch));
    }
    std::printf(
        "curve window: %d plots in %zu records on the main graph, %d in %zu on the "
        "overview, widget %dx%d\n",
        Plots(gKurvenpanel, KURVENPNL_GRAPH), Records(gKurvenpanel, KURVENPNL_GRAPH),
        Plots(gKurvenpanel, KURVENPNL_GRAPHKLEIN), Records(gKurvenpanel, KURVENPNL_GRAPHKLEIN),
        gross->width(), gross->height());
    std::printf("synthetic frame: %d plots in %zu records, widget %dx%d\n", Plots(probe, graph),
                Records(probe, graph), synthetisch->width(), synthetisch->height());
    modell.Print("KurvenNeuZeichnen (model)");
    malen.Print("paint of both graphs");
    gesamt.Print("full redraw, model + paint");
    synModell.Print("synthetic frame, plot calls (model)");
    synMalen.Print("synthetic frame, paint");
    std::printf("ratio to the synthetic frame (medians): model %.2f, paint %.2f, whole %.2f\n",
                modell.Median() / synModell.Median(), malen.Median() / synMalen.Median(),
                gesamt.Median() / (synModell.Median() + synMalen.Median()));
    std::printf("full redraw within half a 16 ms frame (8 ms): %s\n",
                gesamt.Median() <= 8.0 ? "yes" : "no");

    // The same drawn as described: every plot a record, each drawn segment by segment,
    // every tick of every staircase.
    ui::SetPlotRunsEnabled(false);
    StufenAusduennenSetzen(false);
    Stats wieBeschrieben;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        KurvenNeuZeichnen();
        const double m = Vergangen(t);
        ui::qt::SyncNow();
        wieBeschrieben.ms.push_back(m + Time(gross) + Time(klein));
    }
    std::printf(
        "drawn as described: %d plots in %zu records on the main graph, %d in %zu on "
        "the overview\n",
        Plots(gKurvenpanel, KURVENPNL_GRAPH), Records(gKurvenpanel, KURVENPNL_GRAPH),
        Plots(gKurvenpanel, KURVENPNL_GRAPHKLEIN), Records(gKurvenpanel, KURVENPNL_GRAPHKLEIN));
    wieBeschrieben.Print("full redraw drawn as described");
    std::printf("%-44s %7.2f\n", "full redraw over the one drawn as described",
                gesamt.Median() / wieBeschrieben.Median());
    ui::SetPlotRunsEnabled(true);
    StufenAusduennenSetzen(true);
    KurvenNeuZeichnen();
    ui::qt::SyncNow();
    (void)Time(gross);

    // A drag step of the mark tool: the mark moves and one line plot (the rubber band
    // of a tool) is replaced; the curves below stay in the view's cache.
    auto* view = static_cast<ui::qt::GraphView*>(gross);
    int band = ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, 0, 0, 1, 1, 0xFFFF00);
    auto schritt = [&](int i) {
        sgMarkierung.ende = dauer * (0.5 + i * 0.001);
        MarkierungZeichnen();
        ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPH, band, ui::kDrawImmediate);
        band = ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, sgMarkierung.ende, 0, sgMarkierung.ende,
                            4095, 0xFFFF00);
        ui::qt::SyncNow();
        gross->repaint();
    };
    // The first step after a full redraw caches everything below the mark once.
    schritt(0);
    const int vorher = view->CacheRebuilds();
    Stats ziehen;
    for (int i = 1; i <= 300; ++i) {
        QElapsedTimer t;
        t.start();
        schritt(i);
        ziehen.ms.push_back(Vergangen(t));
    }
    ziehen.Print("drag step: mark moved, one line replaced");
    std::printf("%-44s %7.3f ms beside %7.3f ms\n", "drag step against the full redraw (medians)",
                ziehen.Median(), gesamt.Median());
    std::printf("%-44s %d\n", "curve plots repainted during 300 drag steps",
                view->CacheRebuilds() - vorher);

    SteuerungBeenden();
    ui::qt::Shutdown();
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(ordner, ec);
    return 0;
}
