// The resource file: panels with their controls and menu bars, in the text format that
// README.md describes. Parsed by LoadPanel at run time and by the constant generator
// at build time, so both see the same numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/model.h"

namespace ui::res {

struct ControlDef {
    int line = 0;
    ControlData data;  // kind, name, label, value, range, items, position, ...
};

struct PanelDef {
    int source = 0;  // index into File::sources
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
    int source = 0;  // index into File::sources
    int line = 0;
    std::string name;
    int resourceId = 0;
    std::vector<MenuEntryDef> entries;  // in id order (2, 3, ...)
};

struct File {
    std::vector<PanelDef> panels;  // in file order, parts at their include lines
    std::vector<MenuBarDef> bars;
    // The files read, as messages name them: [0] the resource itself, then each part.
    std::vector<std::string> sources;
    // The parts as their include lines name them (sources[1..] without the folder).
    std::vector<std::string> parts;
    const PanelDef* FindPanel(int resourceId) const;
    const MenuBarDef* FindBar(const std::string& name) const;
};

// Hands over the text of the part an include line names; false when it cannot be read
// (*error then says why, e.g. "cannot open").
using ReadPart =
    std::function<bool(const std::string& name, std::string* text, std::string* error)>;

// Parses the text; on failure returns false with "<file>:<line>: <what>" in *error, the
// file being fileName or the part the fault lies in. Without readPart an include fails.
bool Parse(const std::string& text, const std::string& fileName, File* out, std::string* error,
           const ReadPart& readPart = {});
// Reads and parses a file and the parts it includes (they lie in the same folder); a
// missing file gives "<fileName>: cannot open ...".
bool ParseFile(const std::string& path, const std::string& fileName, File* out, std::string* error);

// "Ctrl+X", "Del", "Esc", "Shift+Tab", "F1", "A" -> key code; 0 when not a key.
int ParseKey(const std::string& text);

}  // namespace ui::res
