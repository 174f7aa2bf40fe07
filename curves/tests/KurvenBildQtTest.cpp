// The curve window's picture in the Qt window (offscreen), pixel for pixel: a seeded
// set of four curves drawn with every plot a record of its own, drawn segment by
// segment, and every tick of every staircase (the drawing as the view's rules describe
// it), against the same window with runs, pixel columns and thinned staircases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/editor/Ansicht.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "tests/support/QtBild.h"

namespace {

// Time bases: 100 us, 500 us, 1 ms, 10 ms.
constexpr std::uint8_t kZeitbasen[] = {2, 9, 4, 5};

// Curve k: n points on a random walk with jumps, lines of 1 to 20 ticks and now and
// then a long one, the time base changing every few dozen lines.
void Kurvenfuellen(std::uint32_t saat) {
    std::mt19937 zufall(saat);
    const int punkte[kKurven] = {3630, 1200, 400, 37};
    for (int k = 0; k < kKurven; ++k) {
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        const int n = punkte[k];
        kurve.punkte.assign(static_cast<std::size_t>(n), KurvenPunkt{});
        kurve.anzahl = n;
        int y = 1000 + 700 * k;
        std::uint8_t zeitbasis = kZeitbasen[k];
        for (int i = 0; i < n; ++i) {
            const int wurf = static_cast<int>(zufall() % 100);
            y = wurf < 5 ? static_cast<int>(zufall() % 4096)
                         : std::clamp(y + static_cast<int>(zufall() % 601) - 300, 0, 4095);
            if (zufall() % 40 == 0) {
                zeitbasis = kZeitbasen[zufall() % 4];
            }
            const int laenge = wurf < 2 ? 100 + static_cast<int>(zufall() % 900)
                                        : 1 + static_cast<int>(zufall() % 20);
            kurve.punkte[static_cast<std::size_t>(i)] = {
                .y = y, .laenge = laenge, .zeitbasis = zeitbasis};
        }
    }
}

class KurvenbildImQtFenster : public dmv7test::QtBildtest {
  protected:
    KurvenbildImQtFenster()
        : QtBildtest({.modul = {KurvenmodulAnmelden, KurvenmodulZuruecksetzen},
                      .fenster = &gKurvenpanel,
                      .ordner = "dmv7-kurvenbild-qt"}) {}
    void SetUp() override {
        QtBildtest::SetUp();
        Kurvenfuellen(20240517);
    }
    static std::size_t Records(int control) {
        return ui::FindGraph(gKurvenpanel, control)->slots().size();
    }

    struct Vergleich {
        QImage alt, neu;
        std::size_t recordsAlt = 0, recordsNeu = 0;
    };
    // Both graphs after a full redraw, the old drawing and the new.
    std::vector<Vergleich> BeideZeichnen() const {
        std::vector<Vergleich> v(2);
        const int graphen[] = {KURVENPNL_GRAPH, KURVENPNL_GRAPHKLEIN};
        for (bool alt : {true, false}) {
            Alt(alt);
            KurvenNeuZeichnen();
            for (int i = 0; i < 2; ++i) {
                (alt ? v[i].alt : v[i].neu) = Bild(graphen[i]);
                (alt ? v[i].recordsAlt : v[i].recordsNeu) = Records(graphen[i]);
            }
        }
        Alt(false);
        return v;
    }
};

TEST_F(KurvenbildImQtFenster, JedeDarstellungGanzUndGezoomtPixelGleich) {
    const double dauer = KurvenGesamtdauer(0);
    struct Sicht {
        const char* name;
        XAnsicht ansicht;
    };
    const Sicht sichten[] = {
        {"whole curve", GanzeAnsicht(dauer)},
        {"a tenth in the middle", {dauer * 0.45, dauer * 0.55}},
        {"a few lines", {dauer * 0.3, dauer * 0.3 + 40000}},
        {"ticks wider than columns", {dauer * 0.61, dauer * 0.61 + 2500}},
        {"past the end", {dauer * 0.9, dauer * 1.3}},
    };
    sgZeitbasismarkenAn = 1;
    sgMarkierung = {.start = dauer * 0.2, .ende = dauer * 0.62, .aktiv = 1};
    for (int darstellung : {1, 2, 3}) {
        for (int aktuell : {0, 3}) {
            for (const Sicht& s : sichten) {
                const std::string was = std::string(s.name) + ", display mode " +
                                        std::to_string(darstellung) + ", curve " +
                                        std::to_string(aktuell + 1);
                SCOPED_TRACE(was);
                sgDarstellung = static_cast<char>(darstellung);
                sgak = aktuell;
                SichtbereichSetzen(s.ansicht);
                const std::vector<Vergleich> v = BeideZeichnen();
                dmv7test::BildGleich(v[0].alt, v[0].neu, "main graph");
                dmv7test::BildGleich(v[1].alt, v[1].neu, "overview");
                // The new drawing really is the other one: far fewer records.
                EXPECT_LT(v[1].recordsNeu * 100, v[1].recordsAlt);
                if (std::string(s.name) == "whole curve") {
                    EXPECT_LT(v[0].recordsNeu * 2, v[0].recordsAlt);
                }
            }
        }
    }
}

TEST_F(KurvenbildImQtFenster, ZiehenUeberDemGezeichnetenPixelGleich) {
    // A drag over the drawn curves: the mark moves, a rubber band is replaced; what is
    // painted over the cached curves looks the same both ways.
    const double dauer = KurvenGesamtdauer(0);
    sgDarstellung = 3;
    sgZeitbasismarkenAn = 1;
    GanzeKurveZeigen();
    std::vector<QImage> bilder[2];
    for (bool alt : {true, false}) {
        Alt(alt);
        sgMarkierung = {.start = dauer * 0.1, .ende = dauer * 0.2, .aktiv = 1};
        KurvenNeuZeichnen();
        (void)Bild(KURVENPNL_GRAPH);
        int band = 0;
        for (int schritt = 0; schritt < 5; ++schritt) {
            sgMarkierung.ende = dauer * (0.2 + 0.1 * schritt);
            MarkierungZeichnen();
            if (band > 0) {
                ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPH, band, ui::kDrawImmediate);
            }
            band = ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, dauer * 0.05, 100.0,
                                sgMarkierung.ende, 4000.0 - 500.0 * schritt, ui::color::kRed);
            bilder[alt ? 0 : 1].push_back(Bild(KURVENPNL_GRAPH));
        }
    }
    ASSERT_EQ(bilder[0].size(), bilder[1].size());
    for (std::size_t i = 0; i < bilder[0].size(); ++i) {
        dmv7test::BildGleich(bilder[0][i], bilder[1][i], "drag step " + std::to_string(i));
    }
}

}  // namespace
