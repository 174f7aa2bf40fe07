// The characteristic window's picture in the Qt window (offscreen), pixel for pixel:
// seeded curves drawn with every plot a record of its own, drawn segment by segment,
// and every tick of every staircase, against the same window with runs, pixel columns
// and thinned staircases.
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

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/Kennlinienmodul.h"
#include "curves/editor/Ansicht.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "tests/support/QtBild.h"

namespace {

// n points on a random walk with jumps; lengths of 1 digit (as a read-back leaves
// them) or 1 to 40 digits with now and then a long line.
void Kurvenfuellen(int n, bool einzeln, std::uint32_t saat) {
    std::mt19937 zufall(saat);
    KennlinienDaten& kurve = sgKennlinie[0];
    kurve.punkte.assign(static_cast<std::size_t>(n), KurvenPunkt{});
    kurve.anzahl = n;
    int y = 2000;
    int x = 0;
    for (auto& p : kurve.punkte) {
        const int wurf = static_cast<int>(zufall() % 100);
        y = wurf < 4 ? static_cast<int>(zufall() % 4096)
                     : std::clamp(y + static_cast<int>(zufall() % 241) - 120, 0, 4095);
        int laenge = einzeln    ? 1
                     : wurf < 3 ? 200 + static_cast<int>(zufall() % 600)
                                : 1 + static_cast<int>(zufall() % 40);
        laenge = std::clamp(laenge, 1, std::max(1, 4095 - x));
        x += laenge;
        p = {.y = y, .laenge = laenge, .zeitbasis = 0};
    }
}

class KennlinienbildImQtFenster : public dmv7test::QtBildtest {
  protected:
    KennlinienbildImQtFenster()
        : QtBildtest({.modul = {KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen},
                      .fenster = &gKennlinienpanel,
                      .ordner = "dmv7-kennlinienbild-qt"}) {}
};

TEST_F(KennlinienbildImQtFenster, JedeDarstellungGanzUndGezoomtPixelGleich) {
    struct Kurve {
        const char* name;
        int punkte;
        bool einzeln;
    };
    const Kurve kurven[] = {{"4096 points of one digit", 4096, true},
                            {"lines of up to 800 digits", 300, false}};
    const XAnsicht sichten[] = {{0, 4094}, {1000, 1399}, {2047, 2086}, {3500, 4094}};
    for (const Kurve& k : kurven) {
        Kurvenfuellen(k.punkte, k.einzeln, 20261216);
        sgKennlMarkierung = {.start = 600, .ende = 2100, .aktiv = 1};
        for (int darstellung : {1, 2, 3}) {
            for (const XAnsicht& s : sichten) {
                const std::string was = std::string(k.name) + ", display mode " +
                                        std::to_string(darstellung) + ", view " +
                                        std::to_string(static_cast<int>(s.min));
                SCOPED_TRACE(was);
                sgKennlDarstellung = static_cast<char>(darstellung);
                KennlSichtbereichSetzen(s);
                QImage bilder[2][2];
                for (bool alt : {true, false}) {
                    Alt(alt);
                    KennlinieNeuZeichnen();
                    bilder[alt][0] = Bild(KENNLPNL_GRAPH);
                    bilder[alt][1] = Bild(KENNLPNL_GRAPHKLEIN);
                }
                Alt(false);
                dmv7test::BildGleich(bilder[1][0], bilder[0][0], "main graph");
                dmv7test::BildGleich(bilder[1][1], bilder[0][1], "overview");
            }
        }
    }
}

}  // namespace
