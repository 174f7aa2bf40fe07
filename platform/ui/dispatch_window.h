// The window the dispatcher's tests act on, and the log its callbacks write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace dispatch_test {

namespace event = ui::event;

// Shared by every callback in the tests. MakeWindow clears it, and each test reads it to check the
// order of callbacks.
inline std::vector<std::string> gLog;
// The result LogCb gives for key presses. MakeWindow resets it to 0, so only a test that sets it
// sees keys swallowed.
inline int gSwallow = 0;

// Formats one callback as "panel:control:event", the form that tests build their expected logs in.
inline std::string Ev(int panel, int control, int ev) {
    return std::to_string(panel) + ":" + std::to_string(control) + ":" + std::to_string(ev);
}

// Logs every event. A non-zero gSwallow is returned only for key presses, the one event whose
// result the dispatcher reads.
inline int LogCb(int panel, int control, int ev, void*, std::intptr_t d1, std::intptr_t) {
    gLog.push_back(Ev(panel, control, ev));
    if (ev == event::kKeyPress)
        return gSwallow;
    (void)d1;
    return 0;
}

// Logs a menu choice as "menu bar:item:panel", separate from control events.
inline void LogMenu(int bar, int item, void*, int panel) {
    gLog.push_back("menu " + std::to_string(bar) + ":" + std::to_string(item) + ":" +
                   std::to_string(panel));
}

struct Window {
    int panel, ok, toggle, num, str, ring, timer, graph, bar, menu, item, dimmedItem;
};

// Builds a 400 by 300 panel with seven controls, each logging through LogCb, and a menu bar with
// one normal and one dimmed Ctrl-key item. The numeric accepts 0..10, the string at most 8
// characters, and the ring items carry the values 1 and 2.
inline Window MakeWindow() {
    Window w{};
    w.panel = ui::NewPanel(0, "Fenster", 10, 10, 300, 400);
    ui::InstallPanelCallback(w.panel, LogCb, nullptr);
    w.ok = ui::NewCtrl(w.panel, ui::ControlKind::kCommandButton, "OK", 10, 10);
    w.toggle = ui::NewCtrl(w.panel, ui::ControlKind::kPictureToggle, "?", 10, 100);
    w.num = ui::NewCtrl(w.panel, ui::ControlKind::kNumeric, "Zahl", 40, 10);
    w.str = ui::NewCtrl(w.panel, ui::ControlKind::kString, "Text", 70, 10);
    w.ring = ui::NewCtrl(w.panel, ui::ControlKind::kRing, "Ring", 100, 10);
    w.timer = ui::NewCtrl(w.panel, ui::ControlKind::kTimer, "", 0, 0);
    w.graph = ui::NewCtrl(w.panel, ui::ControlKind::kGraph, "", 130, 10);
    for (int c : {w.ok, w.toggle, w.num, w.str, w.ring, w.timer, w.graph})
        ui::InstallCtrlCallback(w.panel, c, LogCb, nullptr);
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kMinValue, 0.0);
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kMaxValue, 10.0);
    ui::SetCtrlAttribute(w.panel, w.str, ui::attr::kMaxEntryLength, 8);
    ui::InsertListItem(w.panel, w.ring, -1, "eins", 1);
    ui::InsertListItem(w.panel, w.ring, -1, "zwei", 2);
    w.bar = ui::NewMenuBar(w.panel);
    w.menu = ui::NewMenu(w.bar, "Datei", -1);
    w.item = ui::NewMenuItem(w.bar, w.menu, "Neu", -1, ui::key::kCtrl | 'N', LogMenu, nullptr);
    w.dimmedItem =
        ui::NewMenuItem(w.bar, w.menu, "Rückgängig", -1, ui::key::kCtrl | 'Z', LogMenu, nullptr);
    ui::SetMenuBarAttribute(w.bar, w.dimmedItem, ui::attr::kMenuDimmed, 1);
    // Clears last, so any events from building the window, and anything left from earlier tests,
    // never reach the test's log.
    gLog.clear();
    gSwallow = 0;
    return w;
}

}  // namespace dispatch_test
