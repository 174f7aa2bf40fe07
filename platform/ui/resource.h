// The resource file: panels with their controls and menu bars, in the text format that
// README.md describes. Parsed by LoadPanel at run time and by the constant generator
// at build time, so both see the same numbers.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/model.h"

namespace ui::res {

struct ControlDef {
    int line = 0;
    ControlData data;  // kind, name, label, value, range, items, position, ...
};

struct PanelDef {
    int line = 0;
    std::string name;  // panel constant
    int resourceId = 0;
    std::string title;
    int top = kAutoCenter, left = kAutoCenter, height = 200, width = 300;
    bool movable = true, sizable = true, titleBarVisible = true, dimmed = false;
    std::string callbackName;
    int callbackLine = 0;
    std::string menuBarName;
    int menuBarLine = 0;
    std::map<int, AttrValue> extra;
    std::vector<ControlDef> controls;
};

struct MenuEntryDef {
    int line = 0;
    MenuEntry entry;  // id, kind, parent, submenu, name (without bar), label, states
};

struct MenuBarDef {
    int line = 0;
    std::string name;
    int resourceId = 0;
    std::vector<MenuEntryDef> entries;  // in id order (2, 3, ...)
};

struct File {
    std::vector<PanelDef> panels;  // in file order
    std::vector<MenuBarDef> bars;
    const PanelDef* FindPanel(int resourceId) const;
    const MenuBarDef* FindBar(const std::string& name) const;
};

// Parses the text; on failure returns false with "<fileName>:<line>: <what>" in *error.
bool Parse(const std::string& text, const std::string& fileName, File* out, std::string* error);
// Reads and parses a file; a missing file gives "<fileName>: cannot open ...".
bool ParseFile(const std::string& path, const std::string& fileName, File* out, std::string* error);

// "Ctrl+X", "Del", "Esc", "Shift+Tab", "F1", "A" -> key code; 0 when not a key.
int ParseKey(const std::string& text);

}  // namespace ui::res
