// Editing a 3630-point curve; run by hand:
//   QT_QPA_PLATFORM=offscreen ./kurven_bearbeiten_bench
// 1. The model time of each edit (snapshot included) beside one plain copy of the
//    curve's array, measured in the same run: an inner move, a split, a dissolve, a
//    time-base change, a cut and a paste of an 1800-point block, an undo and a redo.
// 2. The undo rings' bytes after 20 edits of each of four curves beside ten snapshots
//    per curve.
// 3. One drag event of the rubber band, the highlight and the mark in the Qt window
//    (the graph callback and the repaint), at 10 and at 3630 points.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/QtMessung.h"
#include "bench/QtProgramm.h"
#include "curves/KurvenAenderungen.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenWerkzeuge.h"
#include "curves/Kurvenmodul.h"
#include "curves/editor/Rueckgaengig.h"
#include "dmv7rsteuerung.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPunkte = 3630;
constexpr int k1ms = 4;
constexpr int k100us = 2;
constexpr double kZiel = 2.0;  // ms

// Lines of 2 to 20 ticks of 1 ms (so every inner point can be dissolved, split or
// moved by a tick), values on a random walk.
std::vector<KurvenPunkt> Beispielkurve(int punkte, unsigned saat) {
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> laenge(2, 20), schritt(-300, 300);
    std::vector<KurvenPunkt> p(static_cast<std::size_t>(punkte));
    int y = 2000;
    for (KurvenPunkt& q : p) {
        y = std::clamp(y + schritt(zufall), 0, 4095);
        q = {.y = y, .laenge = laenge(zufall), .zeitbasis = k1ms};
    }
    p.back().laenge = 1;
    return p;
}

void KurveSetzen(int k, const std::vector<KurvenPunkt>& punkte) {
    KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    kurve.punkte.assign(punkte.begin(), punkte.end());
    kurve.anzahl = static_cast<int>(punkte.size());
}

// The window's own snapshot: the current curve's ring, its buttons and menu items.
void Sichern() {
    RueckgaengigSichern();
}

// Milliseconds of `schritt` over `runden` rounds, each after `vorbereiten` (not timed).
Stats Messen(int runden, const std::function<void()>& vorbereiten,
             const std::function<void()>& schritt) {
    Stats s;
    for (int i = 0; i < runden; ++i) {
        vorbereiten();
        QElapsedTimer t;
        t.start();
        schritt();
        s.ms.push_back(Vergangen(t));
    }
    return s;
}

void Zeile(const char* was, Stats s, double basis) {
    const double m = s.Median();
    std::printf("%-44s median %8.2f us  max %8.2f us  %6.1f x the copy  %s\n", was, m * 1e3,
                s.ms.back() * 1e3, m / basis, m < kZiel ? "under 2 ms" : "OVER 2 ms");
}

void Modellzeiten() {
    std::printf("-- model time of one edit on a %d-point curve, snapshot included --\n", kPunkte);
    sgak = 0;
    sgKurvenanzahl = 1;
    const std::vector<KurvenPunkt> ausgang = Beispielkurve(kPunkte, 20240612u);
    auto zurueck = [&] { KurveSetzen(0, ausgang); };
    constexpr int kRunden = 200;
    const int mitte = kPunkte / 2;

    // The baseline: one plain copy of the array, what any snapshot must do.
    zurueck();
    util::SeamVector<KurvenPunkt> kopie;
    const Stats basisStats = Messen(
        kRunden, [] {},
        [&] {
            kopie.assign(sgKurven[0].punkte.begin(),
                         sgKurven[0].punkte.begin() + sgKurven[0].anzahl);
        });
    const double basis = Stats(basisStats).Median();
    std::printf("%-44s median %8.2f us\n", "baseline: one copy of the array", basis * 1e3);

    zurueck();
    Zeile("inner move by one tick",
          Messen(kRunden, zurueck,
                 [&] {
                     (void)PunktVerschiebenAuf(mitte, PunktStartzeit(mitte) + 1000.0, 2000.0, 0.0,
                                               Sichern);
                 }),
          basis);
    Zeile("split",
          Messen(kRunden, zurueck,
                 [&] { (void)GeradeTeilenBei(PunktStartzeit(mitte) + 1000.0, Sichern); }),
          basis);
    Zeile("dissolve", Messen(kRunden, zurueck, [&] { (void)PunktAufloesenBei(mitte, Sichern); }),
          basis);
    Zeile("time base 1ms -> 100us",
          Messen(kRunden, zurueck,
                 [&] { (void)ZeitbasisSetzen(PunktStartzeit(mitte) + 500.0, k100us, Sichern); }),
          basis);

    // An 1800-point block from point 900 on.
    const double s = PunktStartzeit(900);
    const double e = PunktStartzeit(2700);
    Zeile("cut of 1800 points",
          Messen(kRunden, zurueck,
                 [&] {
                     (void)ZwischenablageFuellen(s, e);
                     (void)MarkiertePunkteEntfernen(s, e, Sichern);
                 }),
          basis);
    auto abgeschnitten = [&] {
        zurueck();
        (void)ZwischenablageFuellen(s, e);
        (void)MarkiertePunkteEntfernen(s, e, nullptr);
    };
    double marke = 0.0;
    Zeile("paste of 1800 points",
          Messen(kRunden, abgeschnitten,
                 [&] { (void)ZwischenablageEinsetzen(s, s, Sichern, &marke); }),
          basis);

    auto geaendert = [&] {
        zurueck();
        (void)GeradeTeilenBei(PunktStartzeit(mitte) + 1000.0, Sichern);
    };
    Zeile("undo", Messen(kRunden, geaendert, [] { KurveRueckgaengig(); }), basis);
    auto rueckgaengig = [&] {
        geaendert();
        KurveRueckgaengig();
    };
    Zeile("redo", Messen(kRunden, rueckgaengig, [] { KurveWiederherstellen(); }), basis);
}

void Speicher() {
    std::printf("-- undo memory after 20 edits of each of four %d-point curves --\n", kPunkte);
    for (int k = 0; k < kKurven; ++k) {
        sgak = k;
        RingZuruecksetzen(sgRueckgaengigRing[static_cast<std::size_t>(k)]);
        for (RueckgaengigSlot& slot : sgRueckgaengigRing[static_cast<std::size_t>(k)].slots) {
            util::SeamVector<KurvenPunkt>().swap(slot.punkte);
            slot.anzahl = 0;
        }
        KurveSetzen(k, Beispielkurve(kPunkte, 7u + static_cast<unsigned>(k)));
        // Moves and value changes keep the point count, an undo and redo in between.
        for (int n = 0; n < 20; ++n) {
            const int i = 1 + (n * 181) % (kPunkte - 2);
            if (n % 2 == 0) {
                (void)PunktVerschiebenAuf(i, PunktStartzeit(i) + 1000.0, 1000.0 + n, 0.0, Sichern);
            } else {
                (void)PunktkoordinatenSetzen(i, std::nullopt, 100.0 + n, Sichern);
            }
            if (n % 7 == 6) {
                KurveRueckgaengig();
                KurveWiederherstellen();
            }
        }
    }
    std::size_t ring = 0;
    for (const RueckgaengigRing& r : sgRueckgaengigRing) {
        ring += RingBytes(r);
    }
    const std::size_t zehn = std::size_t{4} * 10 * kPunkte * sizeof(KurvenPunkt);
    std::printf("%-44s %9zu bytes beside %9zu (4 x 10 x %d x %zu): %.3f, %s\n", "the four rings",
                ring, zehn, kPunkte, sizeof(KurvenPunkt),
                static_cast<double>(ring) / static_cast<double>(zehn),
                ring <= zehn ? "never more" : "MORE");
}

// One drag event of a tool: the graph callback with the cursor moved, then the repaint.
Stats Ziehen(QWidget* graph, int werkzeug, int runden, const std::function<void()>& vorher) {
    // The tool checked alone, as the radio items of the menu leave it.
    for (int punkt = KURVEN_BEARBEITEN_MARKIEREN; punkt <= KURVEN_BEARBEITEN_LAENGEAENDERN;
         ++punkt) {
        (void)ui::SetMenuBarAttribute(sgMenuBar, punkt, ui::attr::kChecked, punkt == werkzeug);
    }
    Menu_Kurven_Bearbeiten_Toggle(sgMenuBar, werkzeug, nullptr, gKurvenpanel);
    const double dauer = KurvenGesamtdauer(sgak);
    Stats s;
    for (int i = 0; i < runden; ++i) {
        vorher();
        const double x = dauer * (0.3 + 0.4 * i / runden);
        (void)ui::SetGraphCursor(gKurvenpanel, KURVENPNL_GRAPH, 1, x, 1500.0 + i);
        QElapsedTimer t;
        t.start();
        (void)Graph_Callback(gKurvenpanel, KURVENPNL_GRAPH, ui::event::kValueChanged, nullptr, 0,
                             0);
        ui::qt::SyncNow();
        graph->repaint();
        s.ms.push_back(Vergangen(t));
    }
    return s;
}

void Ziehereignisse() {
    std::printf("-- one drag event in the window: callback and repaint --\n");
    QWidget* graph = ui::qt::ControlWidget(gKurvenpanel, KURVENPNL_GRAPH);
    sgak = 0;
    struct Werkzeug {
        const char* name;
        int menuepunkt;
        std::function<void()> vorher;
    };
    const Werkzeug werkzeuge[] = {
        {"rubber band", KURVEN_BEARBEITEN_ZEICHNEN, [] {}},
        // The nearest point is searched anew each time: the dearest event of a drag.
        {"highlight (nearest point searched)", KURVEN_BEARBEITEN_VERSCHIEBEN,
         [] { sgVerschiebePunktSuchen = 1; }},
        {"mark", KURVEN_BEARBEITEN_MARKIEREN, [] {}},
    };
    for (const Werkzeug& w : werkzeuge) {
        double klein = 0.0;
        for (int punkte : {10, kPunkte}) {
            KurveSetzen(0, Beispielkurve(punkte, 99u));
            GanzeKurveZeigen();
            KurvenNeuZeichnen();
            ui::qt::SyncNow();
            graph->repaint();
            sgNeueMarkierung = 1;
            Stats s = Ziehen(graph, w.menuepunkt, 100, w.vorher);
            const double m = s.Median();
            if (punkte == 10) {
                klein = m;
            }
            const int plots =
                static_cast<int>(ui::FindGraph(gKurvenpanel, KURVENPNL_GRAPH)->PlotCount());
            std::printf(
                "%-36s %5d points, %5d plots: median %7.3f ms  max %7.3f ms  %5.2f x 10 points  "
                "%s\n",
                w.name, punkte, plots, m, s.ms.back(), m / klein,
                m < kZiel ? "under 2 ms" : "OVER 2 ms");
        }
        // The gesture ends as the user's would, so no plot of it stays.
        if (w.menuepunkt == KURVEN_BEARBEITEN_ZEICHNEN) {
            PunktZeichnenVorschau(0, 0, 0, 0);
        } else if (w.menuepunkt == KURVEN_BEARBEITEN_VERSCHIEBEN) {
            PunktMarkierungZeichnen(0, 0, 0, 0);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path ordner = dmv7bench::ProgrammImQtFensterStarten(
        argc, argv, "bearbeiten-bench-XXXXXX", KurvenmodulAnmelden);
    if (ordner.empty()) {
        return 1;
    }
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gKurvenpanel);
    ui::qt::SyncNow();
    QApplication::processEvents();

    Modellzeiten();
    Speicher();
    Ziehereignisse();

    // Nothing to save: the program ends without its question.
    sgKurvenGeaendert = 0;
    SteuerungBeenden();
    ui::qt::Shutdown();
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(ordner, ec);
    return 0;
}
