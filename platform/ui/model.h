// The user-interface model: plain data for panels, controls, menu bars and timers.
// The functions of ui.h change it; the drawing side (backend.h) reads it and marks
// what it must redraw. Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/ids.h"
#include "platform/util/clock.h"

namespace ui {

// A typed value of a control or list item. Int, char and double live in `number`.
struct Value {
    ValueType type = ValueType::kNone;
    double number = 0.0;
    std::string text;

    static Value Int(int v) { return {ValueType::kInt, static_cast<double>(v), {}}; }
    static Value Double(double v) { return {ValueType::kDouble, v, {}}; }
    static Value Char(char v) {
        return {ValueType::kChar, static_cast<double>(static_cast<unsigned char>(v)), {}};
    }
    static Value String(std::string v) { return {ValueType::kString, 0.0, std::move(v)}; }
    bool IsNumeric() const {
        return type == ValueType::kInt || type == ValueType::kDouble || type == ValueType::kChar;
    }
    bool operator==(const Value& o) const {
        return type == o.type && number == o.number && text == o.text;
    }
};

// A stored attribute value (numbered attributes the model keeps for the drawing side).
using AttrValue = std::variant<int, double, std::string>;

// The graph model of graph and strip-chart controls is defined in graph.h.
struct GraphModel;
struct GraphModelDeleter {
    void operator()(GraphModel* graph) const noexcept;  // defined with the graph model
};
using GraphModelPtr = std::unique_ptr<GraphModel, GraphModelDeleter>;

struct Control;
// Hooks the graph model provides (graph.cpp). NewGraphModel is called when a graph or
// strip-chart control is created (after its size is known).
GraphModelPtr NewGraphModel(Control& control);
// Attribute access on graph and strip-chart controls; true when the attribute is the
// graph's. *result is then 0, or the refusal of a value (the attribute stays as it was)
// or of a read-only attribute.
bool GraphSetAttribute(Control& control, int attribute, const AttrValue& value, int* result);
bool GraphGetAttribute(const Control& control, int attribute, AttrValue* value);
// The user placed or moved cursor 1 to (x, y) in axis units.
void GraphCursorInput(Control& control, double x, double y);
// The control was resized (attr::kWidth / kHeight changed).
void GraphControlResized(Control& control);

struct ListItem {
    std::string label;
    Value value;
};

// The plain part of a control (copyable; also what the resource describes).
struct ControlData {
    int panel = 0;
    int id = 0;  // tab position + 1
    ControlKind kind = ControlKind::kCommandButton;
    std::string name;  // constant without the panel prefix, e.g. "COM"
    std::string label;
    LabelPos labelPos = LabelPos::kTop;  // where the drawing side puts the label
    CtrlMode mode = CtrlMode::kHot;

    Value value;         // current value; rings: value of the current item
    Value defaultValue;  // the resource default (DefaultCtrl), kNone = none
    double minValue = 0.0, maxValue = 0.0, increment = 1.0;
    bool hasRange = false;
    int precision = 0;

    std::vector<ListItem> items;  // rings, menu rings, picture rings
    int index = -1;               // current item, -1 = list empty

    int top = 0, left = 0, width = 0, height = 0;
    bool visible = true;
    bool dimmed = false;

    int onColor = color::kRed, offColor = color::kGray, textBgColor = color::kWhite;
    std::string onText, offText, imageFile;
    bool ringArrows = false;
    int maxLength = 0;  // 0 = no limit
    int shortcut = 0;   // key code, 0 = none

    // Timers.
    double interval = 1.0;
    bool enabled = false;
    std::int64_t nextDueUs = 0;
    std::int64_t lastTickUs = 0;
    bool tickRunning = false;

    CtrlCallback callback = nullptr;
    void* callbackData = nullptr;
    std::string callbackName;

    bool autoSize = false;  // text messages made by NewCtrl size to their text

    std::map<int, AttrValue> extra;  // numbered attributes kept as set
};

struct Control : ControlData {
    GraphModelPtr graph;  // graph and strip chart only
};

struct Panel {
    int handle = 0;
    int parent = 0;  // 0 = top level
    int resourceId = 0;
    std::string name;  // panel constant, empty for NewPanel panels
    std::string title;
    int top = 0, left = 0, width = 300, height = 200;
    bool visible = false;
    bool dimmed = false;
    bool movable = true, sizable = true, titleBarVisible = true;
    bool canMinimize = true, canMaximize = true, closeBox = true;  // title bar buttons
    bool autoCenterTop = false, autoCenterLeft = false;            // centred when displayed
    CtrlCallback callback = nullptr;
    void* callbackData = nullptr;
    std::string callbackName;
    int menuBar = 0;
    int focus = 0;                                     // control with the keyboard focus, 0 = none
    std::map<int, std::unique_ptr<Control>> controls;  // by id = tab order
    int nextControlId = 2;
    std::map<int, AttrValue> extra;
    std::vector<int> children;  // child panel handles in creation order
};

enum class MenuEntryKind : int { kMenu = 1, kItem = 2, kSeparator = 3, kSubmenu = 4 };

struct MenuEntry {
    int id = 0;
    MenuEntryKind kind = MenuEntryKind::kItem;
    int parent = 0;    // menu or submenu holding it; 0 for top menus
    int submenu = 0;   // items: the submenu they open, 0 = none
    std::string name;  // constant without the bar prefix, e.g. "DATEI_NEU"
    std::string label;
    int shortcut = 0;
    bool checked = false;
    bool dimmed = false;
    MenuCallback callback = nullptr;
    void* callbackData = nullptr;
    std::string callbackName;
    std::vector<int> children;  // menus and submenus: entries in order
};

struct MenuBar {
    int handle = 0;
    int panel = 0;  // panel it is attached to, 0 = free (pop-up menus)
    int resourceId = 0;
    std::string name;
    std::map<int, MenuEntry> entries;  // by id
    std::vector<int> menus;            // top menus in order
    int nextId = 2;
};

// Read access for the drawing side and the test driver. Pointers stay valid until the
// object is discarded (the backend is told before that happens).
const Panel* FindPanel(int panel);
Control* FindControl(int panel, int control);
const MenuBar* FindMenuBar(int menuBar);
std::vector<int> PanelHandles();       // in creation order
const std::vector<int>& PopupStack();  // installed pop-ups, innermost last
int CurrentMouseCursor();
// Absolute position of a panel's client area (sum of the parents' offsets).
void PanelOrigin(int panel, int* top, int* left);
// Number of application callbacks running now (0 = none).
int CallbackDepth();
// Number of GetUserEvent calls waiting now (0 = none).
int UserEventDepth();
// A child window: a panel drawn inside its parent's client area (it has a parent and a
// title bar and is no installed pop-up; the others are windows of their own).
bool IsChildWindow(int panel);
// The panel of a window that takes its keys: while a child window is shown in a panel,
// the child (the one shown last) covers it and takes them, and so on inward.
int KeyboardPanel(int panel);
// True when a control can have the keyboard focus where the user sees it: it takes
// focus, its panel and the windows it sits in are shown and not dimmed, and no child
// window covers its panel.
bool TakesKeyboard(int panel, int control);
// Marks a control as changed for the drawing side (used by the graph model).
void MarkControlChanged(int panel, int control);

// The model's clock is the one clock of platform/util (clock.h): timers and
// GetUserEvent time-outs read it, as util::Delay, util::Timer and the date and time
// texts do. The test driver installs a virtual clock and advances it. These names
// forward to util.
using Clock = util::Clock;
using VirtualClock = util::VirtualClock;
// Installs a clock (not owned; nullptr = the real clock).
inline void SetClock(Clock* clock) {
    util::SetClock(clock);
}
inline Clock& CurrentClock() {
    return util::CurrentClock();
}
// Earliest due time of an enabled timer whose callback is not running; -1 = none.
std::int64_t NextTimerDueUs();

}  // namespace ui
