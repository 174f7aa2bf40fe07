/*
 * Builds an editor's toolbar from a table and keeps toolbar items in step with their menu items.
 * Every helper after the builder finds a toolbar item through the menu item it is bound to
 * (WerkzeugIndex), so menu item ids are the key both sides share. A toolbar handle of 0 or less
 * makes the toolbar side do nothing, and a menu bar handle of 0 or less does the same for the menu
 * side.
 */
#include "curves/editor/Werkzeugleiste.h"

#include <algorithm>
#include <string>

#include "frame/Direkthilfe.h"
#include "platform/ui/ui.h"

int WerkzeugleisteErstellen(int panel, int menuBar, std::span<const Werkzeug> werkzeuge,
                            std::span<const int> gedimmt, ui::CtrlCallback ring, int* toolbar) {
    *toolbar = 0;
    const int neu = ui::Toolbar_New(panel, menuBar);
    if (neu < 0) {
        return -1;
    }
    for (const Werkzeug& w : werkzeuge) {
        const bool istRing = w.art == ui::ToolbarItemKind::kRing;
        // A ring item reports to the `ring` control callback; any other item with a bound menu
        // item fires that menu item when pressed; an item with neither gets no callback.
        const auto rueckruf = istRing             ? ui::ToolbarCallbackType::kCtrlCallback
                              : w.menuepunkt != 0 ? ui::ToolbarCallbackType::kMenuItem
                                                  : ui::ToolbarCallbackType::kNone;
        // An empty `bild` gives an empty image path rather than the bare folder "buttons\".
        const std::string bild = *w.bild != '\0' ? std::string("buttons\\") + w.bild : "";
        const int index =
            ui::Toolbar_InsertItem(neu, ui::kToolbarEnd, w.art, w.aktiv ? 1 : 0, w.beschreibung,
                                   rueckruf, w.menuepunkt, istRing ? ring : nullptr, nullptr, bild);
        // A failed insertion discards the partly built toolbar, so nothing is left behind and
        // *toolbar keeps the 0 set above.
        if (index < 0) {
            ui::Toolbar_Discard(neu);
            return -1;
        }
        // Items with no bound menu item are never dimmed here, even if 0 appears in `gedimmt`.
        if (w.menuepunkt != 0 &&
            std::find(gedimmt.begin(), gedimmt.end(), w.menuepunkt) != gedimmt.end()) {
            ui::Toolbar_DimItem(neu, index, 1);
        }
    }
    *toolbar = neu;
    return 0;
}

int WerkzeugIndex(int toolbar, int menuepunkt) {
    return toolbar > 0 ? ui::Toolbar_GetIndexFromMenu(toolbar, menuepunkt) : 0;
}

void WerkzeugWertSetzen(int toolbar, int menuepunkt, int wert) {
    const int index = WerkzeugIndex(toolbar, menuepunkt);
    // An index of 0 means there is no toolbar, so only a found item is set.
    if (index > 0) {
        ui::Toolbar_SetItemVal(toolbar, index, wert);
    }
}

void MenuepunktMitWerkzeugDimmen(int toolbar, int menuBar, int menuepunkt, int dimmen) {
    const int index = WerkzeugIndex(toolbar, menuepunkt);
    if (index > 0) {
        ui::Toolbar_DimItem(toolbar, index, dimmen);
    }
    // The menu item is dimmed whether or not a toolbar item was found.
    if (menuBar > 0) {
        ui::SetMenuBarAttribute(menuBar, menuepunkt, ui::attr::kMenuDimmed, dimmen);
    }
}

bool Abgehakt(int menuBar, int menuepunkt) {
    int an = 0;
    // `an` starts at 0, so a read that leaves it untouched gives false.
    ui::GetMenuBarAttribute(menuBar, menuepunkt, ui::attr::kChecked, &an);
    return an != 0;
}

void DirekthilfeMenuepunktUmschalten(int menuBar, int toolbar, int menuepunkt) {
    // The new state from the switch drives both the check mark and the toolbar toggle, so the two
    // always agree.
    const int an = DirekthilfeUmschalten();
    if (menuBar > 0) {
        ui::SetMenuBarAttribute(menuBar, menuepunkt, ui::attr::kChecked, an);
    }
    WerkzeugWertSetzen(toolbar, menuepunkt, an);
}
