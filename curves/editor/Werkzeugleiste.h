// The toolbar of an editor window, built from a table on the window's menu bar, and
// what both editors do with their menu bar and toolbar together: find the item bound
// to a menu item, set it, dim it with its menu item, read a check mark, and switch
// direct help from the help menu.
#pragma once

#include <span>

#include "platform/ui/events.h"
#include "platform/ui/toolbar.h"

struct Werkzeug {
    ui::ToolbarItemKind art;
    bool aktiv;  // inactive items are not drawn but keep their value and check marks
    const char* beschreibung;
    int menuepunkt;    // the bound menu item; 0: none
    const char* bild;  // file in "buttons"; "" for none
};

// Builds the toolbar of the panel on its menu bar, item by item (not displayed yet).
// Items bound to one of `gedimmt` are dimmed right after their insertion; a ring item
// calls `ring`. 0 with *toolbar set, or -1 with *toolbar 0 and nothing left behind.
[[nodiscard]] int WerkzeugleisteErstellen(int panel, int menuBar,
                                          std::span<const Werkzeug> werkzeuge,
                                          std::span<const int> gedimmt, ui::CtrlCallback ring,
                                          int* toolbar);

// The item bound to a menu item; 0 without a toolbar. Not checked further: the windows
// always build their toolbar with every item.
int WerkzeugIndex(int toolbar, int menuepunkt);
// Sets the bound item (a radio item moves the check marks of its run).
void WerkzeugWertSetzen(int toolbar, int menuepunkt, int wert);
// Dims (1) or undims (0) a menu item together with its bound toolbar item.
void MenuepunktMitWerkzeugDimmen(int toolbar, int menuBar, int menuepunkt, int dimmen);
// The check mark of a menu item.
bool Abgehakt(int menuBar, int menuepunkt);

// "Direkthilfe" of an editor's help menu: flips the mode and shows the new state as the
// item's check mark and on its toolbar toggle.
void DirekthilfeMenuepunktUmschalten(int menuBar, int toolbar, int menuepunkt);
