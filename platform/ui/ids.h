// Numbers shared by the program, the model and the drawing side: event codes, key
// codes, control kinds, attribute ids, colours, cursor styles and error results.
// Where the program sets an attribute by its bare number (menu dimmed 500, panel 618,
// graph 1081..1147, cursor 1201..1203, ...) the id here is that number.
#pragma once

#include <cstdint>

namespace ui {

// Events passed to control and panel callbacks (argument "event").
namespace event {
enum : int {
    kCommit = 1,        // button released, entry finished, ring/toggle changed, cursor released
    kValueChanged = 2,  // entry or knob changed; graph cursor placed (press) and each drag step
    kLeftClick = 3,     // mouse pressed on a control, also on indicators
    kKeyPress = 7,      // eventData1 = key code; a non-zero callback result swallows the key
    kGotFocus = 8,      // control took the keyboard focus
    kLostFocus = 9,     // control lost the keyboard focus
    kClose = 11,        // panel callback: the close box of the window was used
    kResize = 14,       // panel callback: the user changed the window size (already applied)
    kDiscard = 16,      // control or its panel is being discarded (sent from DiscardCtrl/Panel)
    kTimerTick = 20,    // timer control: interval elapsed; eventData1 = ms since the last tick
};
}  // namespace event

// Key codes in eventData1 of event::kKeyPress and in shortcuts. A printable key is its
// character code (ASCII, upper case for letters with kCtrl); special keys are n << 8.
namespace key {
enum : int {
    kDelete = 0x0100,  // the "Löschen" menu shortcut
    kBackspace = 0x0200,
    kEscape = 0x0300,
    kTab = 0x0400,
    kEnter = 0x0500,
    kUp = 0x0600,
    kDown = 0x0700,
    kLeft = 0x0800,
    kRight = 0x0900,
    kInsert = 0x0A00,
    kHome = 0x0B00,
    kEnd = 0x0C00,
    kPageUp = 0x0D00,
    kPageDown = 0x0E00,
    kF1 = 0x0F00,  // F1..F12 = kF1 + (n - 1) * 0x100
    kShift = 0x10000,
    kCtrl = 0x20000,
    kAlt = 0x40000,
    kModifierMask = 0x70000,
};
}  // namespace key

// Control kinds. GetCtrlAttribute(attr::kCtrlStyle) reports these numbers; a graph is 440.
enum class ControlKind : int {
    kCommandButton = 1,
    kPictureButton = 2,  // command button showing a picture
    kPictureToggle = 3,  // toggle picture button ('?'): keeps its own up/down state
    kToggleButton = 4,   // toggle with on/off labels
    kBinarySwitch = 5,   // "Ein"/"Aus" switch
    kCheckBox = 6,
    kLed = 7,
    kNumeric = 8,       // numeric entry or display (int or double)
    kString = 9,        // one-line string entry or display
    kTextMessage = 10,  // static text; its value is its text
    kTextBox = 11,      // multi-line text, hard lines separated by "\n"
    kRing = 12,         // pop-up ring, or ring with arrows (attr::kRingArrows)
    kMenuRing = 13,
    kPictureRing = 14,  // one picture per item; acts on left click
    kPicture = 15,      // static image
    kMeter = 16,
    kKnob = 17,   // knob with numeric entry
    kSlide = 18,  // vertical slide
    kTimer = 19,  // invisible; ticks with attr::kInterval while attr::kEnabled
    kGraph = 440,
    kStripChart = 450,
};

// Value types of controls and list items.
enum class ValueType : int { kNone = 0, kInt = 1, kDouble = 2, kChar = 3, kString = 4 };

// Where a control's label stands beside its body (kinds that draw the label inside,
// such as buttons, ignore it).
enum class LabelPos : int { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

// The label position of a control of this kind unless the resource says otherwise:
// above the body, LEDs to the right of the lamp.
constexpr LabelPos DefaultLabelPos(ControlKind kind) {
    return kind == ControlKind::kLed ? LabelPos::kRight : LabelPos::kTop;
}

// The value type a control of this kind holds unless the resource says otherwise.
constexpr ValueType DefaultValueType(ControlKind kind) {
    switch (kind) {
        case ControlKind::kNumeric:
        case ControlKind::kMeter:
        case ControlKind::kKnob:
        case ControlKind::kSlide:
            return ValueType::kDouble;
        case ControlKind::kPictureToggle:
        case ControlKind::kToggleButton:
        case ControlKind::kBinarySwitch:
        case ControlKind::kCheckBox:
        case ControlKind::kLed:
        case ControlKind::kRing:
        case ControlKind::kMenuRing:
        case ControlKind::kPictureRing:
            return ValueType::kInt;
        case ControlKind::kString:
        case ControlKind::kTextMessage:
        case ControlKind::kTextBox:
            return ValueType::kString;
        default:
            return ValueType::kNone;
    }
}

// Control modes.
enum class CtrlMode : int { kNormal = 0, kHot = 1, kIndicator = 2 };

// Attribute ids for Set/GetPanelAttribute, Set/GetCtrlAttribute and
// Set/GetMenuBarAttribute. Ids 1000..1299 and 5000..5999 belong to the graph model
// (graph.h): on graph and strip-chart controls they are handled there first.
namespace attr {
enum : int {
    // Shared by panels and controls.
    kTop = 2001,      // int, pixels; relative to the parent's client area; kAutoCenter allowed
    kLeft = 2002,     // int
    kWidth = 2003,    // int
    kHeight = 2004,   // int
    kVisible = 2005,  // int 0/1 (on panels: the same as DisplayPanel/HidePanel)
    kDimmed = 2006,   // int 0/1: a dimmed control (or panel) takes no input
    kCallbackFunction = 2007,  // CtrlCallback
    kCallbackData = 2008,      // void*
    kConstantName = 2009,      // string, read only: "MAINPANEL", "MAINPANEL_COM"

    // Panels.
    kTitle = 2101,            // string
    kMovable = 2102,          // int 0/1
    kSizable = 2103,          // int 0/1
    kTitleBarVisible = 2104,  // int 0/1
    kPanelMenuBar = 2105,     // int, read only: the attached menu bar handle or 0
    kActiveControl = 2106,    // int: control with the keyboard focus (0 = none)
    kResourceId = 2107,       // int, read only: resource panel id, 0 for NewPanel panels
    kParentPanel = 2108,      // int, read only
    // The buttons of a window's title bar (the program uses the bare numbers), int 0/1,
    // 1 on a new panel: minimise, maximise (shown only on a sizable window), close box.
    kCanMinimize = 599,
    kCanMaximize = 600,
    kCloseBox = 601,
    kPanel618 = 618,  // kept; the Qt side scales nothing by it (see README)

    // Controls.
    kCtrlStyle = 2201,       // int, read only: ControlKind number
    kLabelText = 2202,       // string
    kDataType = 2203,        // int, read only: ValueType
    kCtrlMode = 2204,        // int: CtrlMode
    kMinValue = 2205,        // double (range of numerics, knobs, meters, slides)
    kMaxValue = 2206,        // double
    kIncrement = 2207,       // double
    kPrecision = 2208,       // int: digits after the decimal point
    kOnColor = 2209,         // int 0xRRGGBB (LEDs, toggles)
    kOffColor = 2210,        // int
    kTextBgColor = 2211,     // int
    kMaxEntryLength = 2212,  // int characters; 0 = no limit (user input only)
    kShortcutKey = 2213,     // int key code that presses the control
    kOnText = 2214,          // string (toggle button, binary switch)
    kOffText = 2215,         // string
    kRingArrows = 2216,      // int 0/1: ring drawn with arrows
    kInterval = 2217,        // double seconds (timer)
    kEnabled = 2218,         // int 0/1 (timer)
    kImageFile = 2219,       // string: picture file (pictures, picture buttons)
    kCtrlIndex = 2220,       // int: ring/list index (same as Get/SetCtrlIndex)
    kNumItems = 2221,        // int, read only

    // Graph and strip chart (handled by the graph model; numbers the program uses).
    kGraph620 = 620,
    kGraph660 = 660,
    kPlotAreaWidth = 5001,    // int, read only
    kPlotAreaHeight = 5002,   // int, read only
    kPointsPerScreen = 5003,  // int (strip chart)

    // Menu bars (item = menu, item or submenu id).
    kMenuDimmed = 500,         // int 0/1: a dimmed item (or a dimmed menu) cannot be chosen
    kChecked = 2301,           // int 0/1: check mark; the layer never changes it by itself
    kItemName = 2302,          // string: the label
    kItemShortcut = 2303,      // int key code (0 = none)
    kMenuCallback = 2304,      // MenuCallback
    kMenuCallbackData = 2305,  // void*
    kSubmenuId = 2306,         // int, read only: submenu an item opens, 0 = none
};
}  // namespace attr

// Position value for attr::kTop / attr::kLeft: centre the panel in its parent (top-level
// panels: on the screen) when it is displayed.
inline constexpr int kAutoCenter = -2147483647;

// Colours are 0xRRGGBB ints.
namespace color {
enum : int {
    kBlack = 0x000000,
    kWhite = 0xFFFFFF,
    kRed = 0xFF0000,
    kGreen = 0x00FF00,
    kBlue = 0x0000FF,
    kYellow = 0xFFFF00,
    kGray = 0xC0C0C0,
    kDarkGreen = 0x008000,
    kTeal = 0x008080,
    kTransparent = 0x1000000,
};
}  // namespace color

inline constexpr int MakeColor(int r, int g, int b) {
    return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Mouse cursor styles for SetMouseCursor.
namespace cursor {
enum : int {
    kNormal = -1,
    kHelp = 16,  // direct-help mode: arrow with question mark
};
}  // namespace cursor

// Buttons of GenericMessagePopup (1-based numbers) and special "none".
inline constexpr int kNoButton = 0;

// Label of the accept button of FileSelectPopup.
enum class FileButton : int { kOk = 0, kSave = 1, kLoad = 2, kSelect = 3 };

// Results. Every function of the layer that can fail returns 0 or one of these.
namespace err {
enum : int {
    kOk = 0,
    kFile = -1,              // resource file missing or unreadable
    kResource = -2,          // resource file broken (message names file and line)
    kNoSuchPanel = -3,       // resource id not in the file
    kInvalidPanel = -4,      // no panel with this handle
    kInvalidControl = -5,    // no control with this id on the panel
    kInvalidAttribute = -6,  // attribute does not apply to this object
    kWrongType = -7,         // value of the wrong type for the control or attribute
    kNotInList = -8,         // value not among the ring's items
    kIndex = -9,             // list index or line number out of range
    kInvalidMenu = -10,      // no menu bar, menu or item with this id
    kNoPopup = -11,          // RemovePopup with no pop-up installed
    kUnboundCallback = -12,  // callback name not registered
    kWrongKind = -13,        // call does not apply to this control kind
    kFailed = -14,           // the drawing side could not do it
};
}  // namespace err

}  // namespace ui
