// The program with a sample characteristic in its window, to look at and try by hand
// (screenshots under a real display). Run it in a folder that holds the resource:
//   kennlinienfenster_show [4096] [1|2|3]
// "4096" fills the curve as a read-back leaves it (4096 points of length 1), else a
// short curve of a few lines; the digit chooses the display mode.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/Kennlinienmodul.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

void Kurve(const std::vector<KurvenPunkt>& punkte) {
    sgKennlinie[0].punkte.assign(punkte.begin(), punkte.end());
    sgKennlinie[0].anzahl = static_cast<int>(punkte.size());
}

void Vollekurve() {
    std::mt19937 zufall(20261216);
    std::uniform_int_distribution<int> schritt(-40, 40);
    std::vector<KurvenPunkt> punkte(4096);
    int y = 2000;
    for (KurvenPunkt& p : punkte) {
        y = std::clamp(y + schritt(zufall), 0, 4095);
        p = {.y = y, .laenge = 1, .zeitbasis = 0};
    }
    Kurve(punkte);
}

}  // namespace

int main(int argc, char** argv) {
    if (ui::qt::Initialize(argc, argv) != 0) {
        return 1;
    }
    KennlinienmodulAnmelden();
    if (SteuerungStarten(1, argv) != 0) {
        return 1;
    }
    bool voll = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "4096") == 0) {
            voll = true;
        } else if (std::strlen(argv[i]) == 1 && argv[i][0] >= '1' && argv[i][0] <= '3') {
            sgKennlDarstellung = static_cast<char>(argv[i][0] - '0');
        }
    }
    if (voll) {
        Vollekurve();
    } else {
        // A rise with a knee, a plateau and a fall, held to the end of the range.
        Kurve({{.y = 200, .laenge = 600},
               {.y = 2400, .laenge = 400},
               {.y = 3600, .laenge = 1200},
               {.y = 3600, .laenge = 700},
               {.y = 1000, .laenge = 1}});
    }
    GanzeKennlinieZeigen();
    KennlScrollbarAktualisieren();
    KennlinieNeuZeichnen();
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gKennlinienpanel);
    ui::RunUserInterface();
    SteuerungBeenden();
    ui::qt::Shutdown();
    return 0;
}
