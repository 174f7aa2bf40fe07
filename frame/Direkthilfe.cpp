/*
 * Holds the direct-help flag and shows the help pop-ups. The window toggles and the menu flip all
 * end in DirekthilfeSetzen, which writes gHilfeAktiv and sets the cursor. Control callbacks then
 * ask HilfeStattAktion, which reads the flag and, on a left click, opens Hilfetext. Hilfetext runs
 * its own mouse loop, so it returns only after the user clicks again.
 */
#include "frame/Direkthilfe.h"

#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

char gHilfeAktiv = 0;

namespace {

constexpr const char* kModusEinText =
    "Direkthilfe-Modus eingeschaltet!\nZum Beenden auf '?'-Icon klicken";

// The mouse poll of the help pop-up: often enough to feel immediate, seldom enough
// to leave the processor alone.
constexpr double kMausAbfrageSekunden = 0.01;

bool LinkeTasteGedrueckt(int panel) {
    int x = 0, y = 0, links = 0, rechts = 0, tasten = 0;
    ui::GetRelativeMouseState(panel, 0, &x, &y, &links, &rechts, &tasten);
    return links != 0;
}

// The shared body of the four '?' callbacks: only a commit counts, and the mode follows the
// button's own value, so a pressed button means on.
int ToggleCallback(int panel, int control, int event) {
    if (event == ui::event::kCommit) {
        int wert = 0;
        ui::GetCtrlVal(panel, control, &wert);
        DirekthilfeSetzen(wert != 0 ? 1 : 0);
    }
    return 0;
}

}  // namespace

void Hilfetext(const char* text) {
    const int popup = ui::NewPanel(gMainpanel, "", 10, 10, 100, 100);
    if (popup < 0) {
        return;
    }
    ui::SetPanelAttribute(popup, ui::attr::kTitleBarVisible, 0);
    const int ctrl = ui::NewCtrl(popup, ui::ControlKind::kTextMessage, "", 5, 5);
    ui::SetCtrlVal(popup, ctrl, text != nullptr ? text : "");
    int tw = 0, th = 0;
    ui::GetCtrlAttribute(popup, ctrl, ui::attr::kWidth, &tw);
    ui::GetCtrlAttribute(popup, ctrl, ui::attr::kHeight, &th);
    // The panel is the text's size plus the 5-pixel inset on both sides.
    ui::SetPanelSize(popup, th + 10, tw + 10);

    int x = 0, y = 0, links = 0, rechts = 0, tasten = 0;
    ui::GetRelativeMouseState(gMainpanel, 0, &x, &y, &links, &rechts, &tasten);
    int w = 0, h = 0;
    ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &w);
    ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &h);
    // In the right half the pop-up ends at the mouse instead of starting there: with w 800, x 600
    // and tw 200 it spans 390 to 600.
    const int left = x > w / 2 ? x - tw - 10 : x;
    const int top = y > h / 2 ? y - th - 10 : y;
    ui::SetPanelPos(popup, top, left);

    ui::InstallPopup(popup);
    // Draws the pop-up now, because the wait loops below process no events.
    ui::ProcessDrawEvents();
    // First the release of the click that asked for help, then the next press.
    while (LinkeTasteGedrueckt(popup)) {
        util::Delay(kMausAbfrageSekunden);
    }
    while (!LinkeTasteGedrueckt(popup)) {
        util::Delay(kMausAbfrageSekunden);
    }
    ui::RemovePopup(0);
    ui::DiscardCtrl(popup, ctrl);
    ui::DiscardPanel(popup);
}

// Every event is taken while the mode is on, not only the click, so the control stays inert.
bool HilfeStattAktion(int event, const char* text) {
    if (gHilfeAktiv == 0) {
        return false;
    }
    if (event == ui::event::kLeftClick && text != nullptr) {
        Hilfetext(text);
    }
    return true;
}

void DirekthilfeSetzen(int ein) {
    gHilfeAktiv = ein != 0 ? 1 : 0;
    if (gHilfeAktiv != 0) {
        ui::SetMouseCursor(ui::cursor::kHelp);
        // Blocks until the next click, so the user must acknowledge that the mode is on.
        Hilfetext(kModusEinText);
    } else {
        ui::SetMouseCursor(ui::cursor::kNormal);
    }
}

int DirekthilfeUmschalten() {
    DirekthilfeSetzen(gHilfeAktiv != 0 ? 0 : 1);
    return gHilfeAktiv;
}

int MainDirekthilfe_Callback(int panel, int control, int event, void*, std::intptr_t,
                             std::intptr_t) {
    return ToggleCallback(panel, control, event);
}

int ComDirekthilfe_Callback(int panel, int control, int event, void*, std::intptr_t,
                            std::intptr_t) {
    return ToggleCallback(panel, control, event);
}

int KonfigDirekthilfe_Callback(int panel, int control, int event, void*, std::intptr_t,
                               std::intptr_t) {
    return ToggleCallback(panel, control, event);
}

int DirektDirekthilfe_Callback(int panel, int control, int event, void*, std::intptr_t,
                               std::intptr_t) {
    return ToggleCallback(panel, control, event);
}
