// The toolbar instrument: a row of buttons, toggles, radio items, separators and rings
// on a panel, bound to the panel's menu bar.
//
// - An item bound to a menu item calls that menu item's own callback when clicked, as
//   if the item were chosen from the menu. A click changes no toolbar state and no
//   check mark by itself: the callbacks set the state with Toolbar_SetItemVal.
// - Toolbar_SetItemVal on a radio item with 1 sets the other radio items of its run
//   (adjacent radio items) to 0, checks the chosen item's bound menu item and unchecks
//   those of the others. A toggle keeps the value it is given (its menu check mark is
//   the caller's). It calls no callback.
// - A ring item is a real ring control of the panel (found with
//   Toolbar_GetCtrlFromDescription); choosing a value commits to its callback.
// - Dimmed items and items inserted inactive take no clicks; inactive items are not
//   drawn but keep their value and move check marks like the others.
// Item indices count from 1 in toolbar order. Results: 0 (or a handle or index) on
// success, an err:: code otherwise.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/ids.h"

namespace ui {

namespace err {
inline constexpr int kInvalidToolbar = -121;  // no toolbar with this handle
}  // namespace err

inline constexpr int kToolbarEnd = -1;  // position: append

enum class ToolbarItemKind : int {
    kButton = 1,
    kToggle = 2,
    kRadio = 3,
    kSeparator = 4,
    kRing = 5,
};

enum class ToolbarCallbackType : int {
    kNone = 0,         // separators
    kMenuItem = 1,     // calls the bound menu item's callback
    kCtrlCallback = 2  // rings: the control callback of the ring control
};

struct ToolbarItem {
    ToolbarItemKind kind = ToolbarItemKind::kButton;
    bool active = true;
    bool dimmed = false;
    int value = 0;            // toggles and radio items: 0 or 1
    std::string description;  // tool tip and look-up key (UTF-8)
    std::string image;        // as given, e.g. "buttons\\new.bmp"
    std::string imageFile;    // the same with "/" separators, for opening
    ToolbarCallbackType callbackType = ToolbarCallbackType::kNone;
    int menuItem = 0;     // kMenuItem: item id on the toolbar's menu bar
    int ringControl = 0;  // kRing: control id on the toolbar's panel
};

struct Toolbar {
    int handle = 0;
    int panel = 0;
    int menuBar = 0;
    bool displayed = false;
    std::vector<ToolbarItem> items;
};

// menuBar 0: no menu bar (items cannot be bound to menu items then).
[[nodiscard]] int Toolbar_New(int panel, int menuBar);
// Removes the toolbar and its ring controls.
int Toolbar_Discard(int toolbar);
// position: kToolbarEnd or the index to insert before. For kMenuItem the menuItem
// must be an item of the toolbar's menu bar; a ring takes kCtrlCallback with a callback
// (or none) and its callback data. Returns the new item's index.
[[nodiscard]] int Toolbar_InsertItem(int toolbar, int position, ToolbarItemKind kind, int active,
                                     const std::string& description,
                                     ToolbarCallbackType callbackType, int menuItem,
                                     CtrlCallback callback, void* callbackData,
                                     const std::string& imagePath);
int Toolbar_DimItem(int toolbar, int index, int dimmed);
// Index of the first item bound to menuItem; err::kIndex when none.
int Toolbar_GetIndexFromMenu(int toolbar, int menuItem);
int Toolbar_SetItemVal(int toolbar, int index, int value);
int Toolbar_GetItemVal(int toolbar, int index, int* value);
// Panel and control of the ring item with this description.
int Toolbar_GetCtrlFromDescription(int toolbar, const std::string& description, int* panel,
                                   int* control);
[[nodiscard]] int Toolbar_Display(int toolbar);

// The user clicked item `index` (test driver, drawing side): queued as input, so the
// callback runs from the dispatcher like any other click. Dropped when the toolbar's
// panel may take no input (a pop-up is installed) or the item takes no clicks.
void Toolbar_PostClick(int toolbar, int index);

// Read access for the drawing side and the test driver.
const Toolbar* FindToolbar(int toolbar);
std::vector<int> ToolbarHandles();  // in creation order
// The toolbar whose ring item this control is; 0 = none.
int ToolbarOfControl(int panel, int control);

}  // namespace ui
