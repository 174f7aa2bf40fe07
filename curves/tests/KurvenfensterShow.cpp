// The program with four sample curves in the curve window, to look at and try by hand
// (screenshots under a real display). Run it in a folder that holds the resource:
//   kurvenfenster_show [punkt|gerade|kommentar|dither]
// With a pop-up named it opens that pop-up over the window; changes of cycles or rest
// value make "Neu" and the end ask the unsaved-changes question.
#include <cstring>
#include <string>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/tests/Kurvenpunkte.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

using dmv7test::Kurve;
using dmv7test::P;

void Beispielkurven() {
    // Curve 1: a ramp of 1 ms ticks, a hold in 10 ms, a fall in 1 ms ticks.
    Kurve(0, {P(400, 12, 4), P(3400, 2, 5), P(3400, 8, 4), P(1200, 1, 5), P(400, 2, 5)});
    // Curve 2: a triangle; curve 3: steps; curve 4: a slow sawtooth.
    Kurve(1, {P(2000, 20, 4), P(3800, 20, 4), P(2000, 1, 4)});
    Kurve(2, {P(800, 1, 5), P(800, 10, 4), P(2600, 1, 5), P(2600, 10, 4)});
    Kurve(3, {P(3000, 50, 4), P(1500, 1, 4)});
    const char* kommentar = "Rampe mit Haltezeit, Ventil 3";
    std::strcpy(sgKurven[0].kommentar.data(), kommentar);
}

}  // namespace

int main(int argc, char** argv) {
    if (ui::qt::Initialize(argc, argv) != 0) {
        return 1;
    }
    KurvenmodulAnmelden();
    if (SteuerungStarten(argc, argv) != 0) {
        return 1;
    }
    Beispielkurven();
    KommentarvorschauSetzen(sgKurven[0].kommentar.data());
    GanzeKurveZeigen();
    ScrollbarAktualisieren();
    KurvenNeuZeichnen();
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gKurvenpanel);
    const std::string popup = argc > 1 ? argv[1] : "";
    const int panel = popup == "punkt"       ? sgKPunktpanel
                      : popup == "gerade"    ? sgKGeradepanel
                      : popup == "kommentar" ? sgKommentarpanel
                      : popup == "dither"    ? sgDitherpanel
                                             : 0;
    if (panel > 0) {
        ui::SetPanelPos(panel, 120, 200);
        ui::InstallPopup(panel);
    }
    ui::RunUserInterface();
    SteuerungBeenden();
    ui::qt::Shutdown();
    return 0;
}
