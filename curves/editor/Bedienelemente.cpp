/*
 * Holds what both editor windows share for their controls: loading a list of pop-ups, reading and
 * showing the Y zoom limits of two numeric fields, and turning the scroll bar's events into one
 * finished scroll action. The functions keep no state of their own; the scroll rule keeps its
 * remembered action in the caller's `*aktion` between callbacks.
 */
#include "curves/editor/Bedienelemente.h"

#include <cmath>

#include "curves/ScrollBar.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

// Every pop-up is loaded before any gets the attribute, so attribute 618 is set only once the
// whole list has loaded.
int EditorPopupsLaden(int fenster, std::span<const EditorPopup> popups) {
    for (const EditorPopup& p : popups) {
        const int h = ui::LoadPanel(fenster, Ressourcendatei(), p.ressourcenId);
        if (h < 0) {
            return -1;
        }
        *p.handle = h;
    }
    for (const EditorPopup& p : popups) {
        ui::SetPanelAttribute(*p.handle, ui::attr::kPanel618, 1);
    }
    return 0;
}

bool YZoomGrenzenLesen(int panel, int feldMin, int feldMax, Umrechnung zuDigital, int kanal,
                       int* lo, int* hi) {
    double min = 0.0, max = 0.0;
    ui::GetCtrlVal(panel, feldMin, &min);
    ui::GetCtrlVal(panel, feldMax, &max);
    const double unten = zuDigital(kanal, min);
    const double oben = zuDigital(kanal, max);
    // Both limits are rounded before they are compared, so two physical values that round to the
    // same digit are refused as well.
    const int l = DigitalwertRunden(unten);
    const int h = DigitalwertRunden(oben);
    // Written so that a limit that is not a number is refused too.
    if (!(l < h) || std::isnan(unten) || std::isnan(oben)) {
        return false;
    }
    *lo = l;
    *hi = h;
    return true;
}

void YZoomFelderZeigen(int panel, int feldMin, int feldMax, Umrechnung zuPhysik, int kanal, int lo,
                       int hi) {
    ui::SetCtrlVal(panel, feldMin, zuPhysik(kanal, lo));
    ui::SetCtrlVal(panel, feldMax, zuPhysik(kanal, hi));
}

bool ScrollaktionBeendet(int panel, int scrollbar, int event, int* aktion, int* position) {
    if (event >= scrollbar::kEventLineUp && event <= scrollbar::kEventThumb) {
        *aktion = event;
        return false;
    }
    // An end event with no action remembered (0) is ignored, as are all other events.
    if (event != scrollbar::kEventEnd || *aktion == 0) {
        return false;
    }
    *position = 0;
    (void)ScrollBar_GetAttribute(panel, scrollbar, scrollbar::kAttrPosition, position);
    *aktion = 0;
    return true;
}
