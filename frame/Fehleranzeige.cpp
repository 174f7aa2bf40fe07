#include "frame/Fehleranzeige.h"

#include <climits>

#include "device/errorV3.h"
#include "frame/ComPanel.h"
#include "frame/Fenstermodule.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

struct Anzeige {
    int panel;
    int led;
    int text;
    int nummer;
};

void Setzen(const Anzeige& a, int code) {
    if (a.panel <= 0 || a.led <= 0) {
        return;  // the window is not there (yet)
    }
    if (code != 0) {
        ui::SetCtrlVal(a.panel, a.led, 1);
        ui::SetCtrlVal(a.panel, a.text, QEL_Fehlermeldung(code));
        ui::SetCtrlVal(a.panel, a.nummer, code == INT_MIN ? INT_MAX : -code);
    } else {
        ui::SetCtrlVal(a.panel, a.led, 0);
        ui::SetCtrlVal(a.panel, a.text, "");
        ui::SetCtrlVal(a.panel, a.nummer, 0);
    }
}

Anzeige ModulAnzeige(const Fenstermodul& m) {
    return {FenstermodulPanel(m), m.fehlerLed, m.fehlerString, m.fehlerNr};
}

}  // namespace

void ComFehlerSetzen(int code) {
    Setzen(ModulAnzeige(Kurvenmodul()), code);
    Setzen({gCompanel, COMPNL_FEHLERLED, COMPNL_FEHLERSTRING, COMPNL_FEHLERNR}, code);
    Setzen(ModulAnzeige(Kennlinienmodul()), code);
    Setzen(ModulAnzeige(Direktmodul()), code);
    // Every road to the box ends here, so a port that went away meanwhile is
    // closed here for all of them.
    VerschwundenenPortSchliessen();
}
