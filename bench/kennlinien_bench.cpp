// The characteristic window in the Qt window (offscreen); run by hand:
//   QT_QPA_PLATFORM=offscreen ./kennlinien_bench
// A curve as a read-back leaves it (4096 points of length 1, values on a seeded random
// walk), the whole range in view: KennlinieNeuZeichnen and the paint of both graphs in
// each display mode, as a ratio to one 16 ms frame. Then one drag event of the move,
// draw and mark tools at 10 and at 4096 points side by side: a drag redraws only the
// tool's own plots, so the ratio stays near 1.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/QtMessung.h"
#include "bench/QtProgramm.h"
#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "characteristic/Kennlinienmodul.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameMs = 16.0;

// n points of length 1 from X 0, values on a random walk.
void Kurvenfuellen(int n) {
    std::mt19937 zufall(20261216);
    std::uniform_int_distribution<int> schritt(-40, 40);
    KennlinienDaten& kurve = sgKennlinie[0];
    kurve.punkte.assign(static_cast<std::size_t>(n), KurvenPunkt{});
    kurve.anzahl = n;
    int y = 2000;
    for (auto& p : kurve.punkte) {
        y = std::clamp(y + schritt(zufall), 0, 4095);
        p = {.y = y, .laenge = 1, .zeitbasis = 0};
    }
}

void Werkzeug(int menuepunkt) {
    for (int m = KENNLI_BEARBEITEN_MARKIEREN; m <= KENNLI_BEARBEITEN_GERADETEILEN; ++m) {
        ui::SetMenuBarAttribute(sgKennlMenuBar, m, ui::attr::kChecked, m == menuepunkt);
    }
}

// The drag events of one tool: the cursor placed and the graph's callback with the
// value-changed event it sends, then what the user sees painted.
Stats Ziehen(int menuepunkt, int n, QWidget* gross) {
    Kurvenfuellen(n);
    GanzeKennlinieZeigen();
    KennlinieNeuZeichnen();
    Werkzeug(menuepunkt);
    const double xEnde = KennlPunktX(n - 1);
    Stats s;
    for (int i = 0; i < 300; ++i) {
        // The draw tool right of the last point, the others over the curve.
        const double x = menuepunkt == KENNLI_BEARBEITEN_ZEICHNEN
                             ? xEnde + 1 + (i % 50)
                             : std::min(xEnde, 5.0 + (i % 50) * xEnde / 60.0);
        QElapsedTimer t;
        t.start();
        ui::SetGraphCursor(gKennlinienpanel, KENNLPNL_GRAPH, 1, x, 1000 + i);
        (void)KennlGraph_Callback(gKennlinienpanel, KENNLPNL_GRAPH, ui::event::kValueChanged,
                                  nullptr, 0, 0);
        ui::qt::SyncNow();
        gross->repaint();
        s.ms.push_back(Vergangen(t));
    }
    (void)KennlGraph_Callback(gKennlinienpanel, KENNLPNL_GRAPH, ui::event::kCommit, nullptr, 0, 0);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path ordner = dmv7bench::ProgrammImQtFensterStarten(
        argc, argv, "kennlinien-bench-XXXXXX", KennlinienmodulAnmelden);
    if (ordner.empty()) {
        return 1;
    }
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gKennlinienpanel);
    ui::qt::SyncNow();
    QApplication::processEvents();
    QWidget* gross = ui::qt::ControlWidget(gKennlinienpanel, KENNLPNL_GRAPH);
    QWidget* klein = ui::qt::ControlWidget(gKennlinienpanel, KENNLPNL_GRAPHKLEIN);

    Kurvenfuellen(4096);
    GanzeKennlinieZeigen();
    struct Modus {
        char darstellung;
        const char* name;
    };
    const Modus modi[] = {{1, "lines"}, {2, "steps"}, {3, "lines + steps"}};
    std::printf("4096 points of length 1, view 0..4094, widget %dx%d\n", gross->width(),
                gross->height());
    for (const Modus& m : modi) {
        sgKennlDarstellung = m.darstellung;
        Stats modell, gesamt;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            KennlinieNeuZeichnen();
            modell.ms.push_back(Vergangen(t));
            ui::qt::SyncNow();
            gesamt.ms.push_back(modell.ms.back() + Time(gross) + Time(klein));
        }
        const ui::GraphModel* g = ui::FindGraph(gKennlinienpanel, KENNLPNL_GRAPH);
        std::printf(
            "%-16s plots %4zu in %4zu records  model %7.3f ms  model + paint %7.3f ms  "
            "ratio to %.0f ms %.2f\n",
            m.name, g->PlotCount(), g->slots().size(), modell.Median(), gesamt.Median(), kFrameMs,
            gesamt.Median() / kFrameMs);
    }

    sgKennlDarstellung = 3;
    struct Werkzeugfall {
        int menuepunkt;
        const char* name;
        int viele;  // the draw tool needs room right of the last point
    };
    const Werkzeugfall werkzeuge[] = {
        {KENNLI_BEARBEITEN_VERSCHIEBEN, "move highlight", 4096},
        {KENNLI_BEARBEITEN_ZEICHNEN, "draw preview", 4000},
        {KENNLI_BEARBEITEN_MARKIEREN, "mark", 4096},
    };
    for (const Werkzeugfall& w : werkzeuge) {
        Stats wenig = Ziehen(w.menuepunkt, 10, gross);
        Stats viel = Ziehen(w.menuepunkt, w.viele, gross);
        std::printf("drag event, %-15s 10 points %7.3f ms  %4d points %7.3f ms  ratio %.2f\n",
                    w.name, wenig.Median(), w.viele, viel.Median(), viel.Median() / wenig.Median());
    }

    SteuerungBeenden();
    ui::qt::Shutdown();
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(ordner, ec);
    return 0;
}
