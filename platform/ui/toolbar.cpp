/*
 * Keeps the process-wide toolbars in a registry reached through R(): handles come from a counter,
 * and a separate list records creation order. Public calls resolve the handle with T and an item
 * with the 1-based Item, and after each change they notify the drawing side through Changed as a
 * change of the toolbar's panel. Clicks are queued as custom input by Toolbar_PostClick and run
 * later in Click, which looks everything up again and calls the bound menu item through CallMenu.
 * Ring items are real ring controls of the panel, created on insertion and discarded together with
 * their toolbar. Toolbars whose panel has vanished are only pruned when a new toolbar is created.
 */
#include "platform/ui/toolbar.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/backend.h"
#include "platform/ui/internal.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui {

using detail::ApiCall;

namespace {

// toolbars and order hold the same set of handles, and every removal updates both. next starts at
// 1, so 0 is never a handle; ToolbarOfControl relies on that to mean "none".
struct Registry {
    std::map<int, std::unique_ptr<Toolbar>> toolbars;
    std::vector<int> order;
    int next = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

Toolbar* T(int toolbar) {
    auto it = R().toolbars.find(toolbar);
    return it == R().toolbars.end() ? nullptr : it->second.get();
}

// Maps index 1..size to items[index - 1]. With 3 items, 1 is items[0] and 3 is items[2], while 0
// or 4 give nullptr.
ToolbarItem* Item(Toolbar& tb, int index) {
    if (index < 1 || index > static_cast<int>(tb.items.size())) {
        return nullptr;
    }
    return &tb.items[static_cast<std::size_t>(index - 1)];
}

// The toolbar and its item at index (from 1); the error when either is missing.
int FindItem(int toolbar, int index, Toolbar** tb, ToolbarItem** item) {
    *tb = T(toolbar);
    if (*tb == nullptr) {
        return err::kInvalidToolbar;
    }
    *item = Item(**tb, index);
    return *item == nullptr ? err::kIndex : 0;
}

// False for menu bar 0, for an unknown bar, for an unknown id and for an entry that exists but is
// not of kind kItem.
bool MenuItemExists(int menuBar, int item) {
    const MenuBar* bar = FindMenuBar(menuBar);
    if (bar == nullptr) {
        return false;
    }
    auto it = bar->entries.find(item);
    return it != bar->entries.end() && it->second.kind == MenuEntryKind::kItem;
}

// The drawing side hears of toolbar changes as changes of its panel.
void Changed(const Toolbar& tb) {
    // A toolbar may outlive its panel; then there is nothing to notify.
    if (FindPanel(tb.panel) != nullptr) {
        detail::Notify(Change::Kind::kPanelChanged, tb.panel);
    }
}

// Only menu-bound items of a toolbar that has a menu bar move a check mark. The result of
// SetMenuBarAttribute is ignored, so a stale menu item does not fail the caller.
void SetChecked(const Toolbar& tb, const ToolbarItem& item, int checked) {
    if (item.callbackType == ToolbarCallbackType::kMenuItem && tb.menuBar != 0) {
        (void)SetMenuBarAttribute(tb.menuBar, item.menuItem, attr::kChecked, checked);
    }
}

// Separators and rings never take toolbar clicks; a ring receives its input as an ordinary
// control.
bool TakesClicks(const ToolbarItem& item) {
    return item.active && !item.dimmed &&
           (item.kind == ToolbarItemKind::kButton || item.kind == ToolbarItemKind::kToggle ||
            item.kind == ToolbarItemKind::kRadio);
}

// Runs at dispatch time: the toolbar or the item may be gone by then.
void Click(int toolbar, int index) {
    Toolbar* tb = T(toolbar);
    const Panel* p = tb != nullptr ? FindPanel(tb->panel) : nullptr;
    // A click on a toolbar whose panel is dimmed or gone is dropped without any error.
    if (p == nullptr || p->dimmed) {
        return;
    }
    ToolbarItem* item = Item(*tb, index);
    if (item == nullptr || !TakesClicks(*item) ||
        item->callbackType != ToolbarCallbackType::kMenuItem) {
        return;
    }
    // The click calls the menu item's callback and changes no item value itself.
    detail::CallMenu(tb->menuBar, item->menuItem, tb->panel);
}

}  // namespace

int Toolbar_New(int panel, int menuBar) {
    ApiCall call("Toolbar_New", panel, menuBar);
    if (FindPanel(panel) == nullptr) {
        return call(err::kInvalidPanel);
    }
    if (menuBar != 0 && FindMenuBar(menuBar) == nullptr) {
        return call(err::kInvalidMenu);
    }
    Registry& r = R();
    // Toolbars whose panel was discarded without them are dropped here.
    for (auto it = r.toolbars.begin(); it != r.toolbars.end();) {
        if (FindPanel(it->second->panel) == nullptr) {
            int gone = it->first;
            r.order.erase(std::remove(r.order.begin(), r.order.end(), gone), r.order.end());
            it = r.toolbars.erase(it);
        } else {
            ++it;
        }
    }
    auto tb = std::make_unique<Toolbar>();
    // Handles are never reused, so a handle discarded earlier can never resolve to a newer
    // toolbar.
    tb->handle = r.next++;
    tb->panel = panel;
    tb->menuBar = menuBar;
    int handle = tb->handle;
    r.toolbars[handle] = std::move(tb);
    r.order.push_back(handle);
    return call(handle);
}

int Toolbar_Discard(int toolbar) {
    ApiCall call("Toolbar_Discard", toolbar);
    Registry& r = R();
    auto it = r.toolbars.find(toolbar);
    if (it == r.toolbars.end()) {
        return call(err::kInvalidToolbar);
    }
    // Out of the registry first, so the discard events of the rings find no toolbar.
    std::unique_ptr<Toolbar> tb = std::move(it->second);
    r.toolbars.erase(it);
    r.order.erase(std::remove(r.order.begin(), r.order.end(), toolbar), r.order.end());
    for (const ToolbarItem& item : tb->items) {
        // Rings already removed from the panel by other means are skipped instead of being
        // discarded twice.
        if (item.ringControl != 0 && FindControl(tb->panel, item.ringControl) != nullptr) {
            (void)DiscardCtrl(tb->panel, item.ringControl);
        }
    }
    Changed(*tb);
    return call(0);
}

int Toolbar_InsertItem(int toolbar, int position, ToolbarItemKind kind, int active,
                       const std::string& description, ToolbarCallbackType callbackType,
                       int menuItem, CtrlCallback callback, void* callbackData,
                       const std::string& imagePath) {
    ApiCall call("Toolbar_InsertItem", toolbar, position, kind, active, description, callbackType,
                 menuItem, callback, callbackData, imagePath);
    Toolbar* tb = T(toolbar);
    if (tb == nullptr) {
        return call(err::kInvalidToolbar);
    }
    int count = static_cast<int>(tb->items.size());
    // Valid positions are 1..count+1 or kToolbarEnd. With 2 items, 1, 2 and 3 are allowed, and 3
    // appends.
    if (position != kToolbarEnd && (position < 1 || position > count + 1)) {
        return call(err::kIndex);
    }
    ToolbarItem item;
    item.kind = kind;
    item.active = active != 0;
    item.description = description;
    item.image = imagePath;
    item.imageFile = imagePath;
    // image keeps the path as given, while imageFile has each backslash turned into '/'.
    std::replace(item.imageFile.begin(), item.imageFile.end(), '\\', '/');
    item.callbackType = callbackType;
    switch (kind) {
        case ToolbarItemKind::kButton:
        case ToolbarItemKind::kToggle:
        case ToolbarItemKind::kRadio:
            // Buttons act only through their menu item.
            if (callbackType != ToolbarCallbackType::kMenuItem) {
                return call(err::kWrongKind);
            }
            // Every check that can fail runs before the item is inserted, so a rejected item
            // leaves the toolbar unchanged.
            if (!MenuItemExists(tb->menuBar, menuItem)) {
                return call(err::kInvalidMenu);
            }
            item.menuItem = menuItem;
            break;
        case ToolbarItemKind::kSeparator:
            // A separator is stored with kNone whatever callback type and menu item were passed.
            item.callbackType = ToolbarCallbackType::kNone;
            break;
        case ToolbarItemKind::kRing: {
            if (callbackType != ToolbarCallbackType::kCtrlCallback &&
                callbackType != ToolbarCallbackType::kNone) {
                return call(err::kWrongKind);
            }
            // A real ring control, so the ordinary ring calls work on it.
            int ring = NewCtrl(tb->panel, ControlKind::kRing, "", 0, 0);
            // A negative result from NewCtrl is an error code and is returned as is.
            if (ring < 0) {
                return call(ring);
            }
            (void)InstallCtrlCallback(tb->panel, ring, callback, callbackData);
            item.ringControl = ring;
            break;
        }
        default:
            return call(err::kWrongKind);
    }
    // For example, with 2 items, kToolbarEnd gives index 3, and position 1 inserts at the front,
    // moving every later item up one index.
    int index = position == kToolbarEnd ? count + 1 : position;
    tb->items.insert(tb->items.begin() + (index - 1), std::move(item));
    Changed(*tb);
    return call(index);
}

int Toolbar_DimItem(int toolbar, int index, int dimmed) {
    ApiCall call("Toolbar_DimItem", toolbar, index, dimmed);
    Toolbar* tb = nullptr;
    ToolbarItem* item = nullptr;
    if (int r = FindItem(toolbar, index, &tb, &item)) {
        return call(r);
    }
    item->dimmed = dimmed != 0;
    // The ring control is dimmed along with the item, so its own input is blocked as well.
    if (item->ringControl != 0) {
        (void)SetCtrlAttribute(tb->panel, item->ringControl, attr::kDimmed, dimmed != 0 ? 1 : 0);
    }
    Changed(*tb);
    return call(0);
}

int Toolbar_GetIndexFromMenu(int toolbar, int menuItem) {
    ApiCall call("Toolbar_GetIndexFromMenu", toolbar, menuItem);
    Toolbar* tb = T(toolbar);
    if (tb == nullptr) {
        return call(err::kInvalidToolbar);
    }
    // Returns the first match in toolbar order as a 1-based index. Items not bound to a menu item
    // never match, even when their menuItem field holds the same id.
    for (std::size_t i = 0; i < tb->items.size(); ++i) {
        const ToolbarItem& item = tb->items[i];
        if (item.callbackType == ToolbarCallbackType::kMenuItem && item.menuItem == menuItem) {
            return call(static_cast<int>(i) + 1);
        }
    }
    return call(err::kIndex);
}

int Toolbar_SetItemVal(int toolbar, int index, int value) {
    ApiCall call("Toolbar_SetItemVal", toolbar, index, value);
    Toolbar* tb = nullptr;
    ToolbarItem* item = nullptr;
    if (int r = FindItem(toolbar, index, &tb, &item)) {
        return call(r);
    }
    // Any nonzero value counts as 1.
    int v = value != 0 ? 1 : 0;
    if (item->kind == ToolbarItemKind::kToggle) {
        item->value = v;
    } else if (item->kind == ToolbarItemKind::kRadio) {
        if (v == 1) {
            // The run: adjacent radio items on both sides.
            std::size_t at = static_cast<std::size_t>(index - 1);
            std::size_t first = at, last = at;
            while (first > 0 && tb->items[first - 1].kind == ToolbarItemKind::kRadio) {
                --first;
            }
            while (last + 1 < tb->items.size() &&
                   tb->items[last + 1].kind == ToolbarItemKind::kRadio) {
                ++last;
            }
            // The other items are cleared and unchecked before the chosen item is checked.
            for (std::size_t i = first; i <= last; ++i) {
                if (i != at) {
                    tb->items[i].value = 0;
                    SetChecked(*tb, tb->items[i], 0);
                }
            }
        }
        // Setting 0 on a radio item clears only that item and may leave its run with nothing
        // checked.
        item->value = v;
        SetChecked(*tb, *item, v);
    } else {
        // Buttons, separators and rings have no value and are rejected without any change.
        return call(err::kWrongKind);
    }
    Changed(*tb);
    return call(0);
}

int Toolbar_GetItemVal(int toolbar, int index, int* value) {
    ApiCall call("Toolbar_GetItemVal", toolbar, index, value);
    Toolbar* tb = nullptr;
    ToolbarItem* item = nullptr;
    if (int r = FindItem(toolbar, index, &tb, &item)) {
        return call(r);
    }
    if (item->kind != ToolbarItemKind::kToggle && item->kind != ToolbarItemKind::kRadio) {
        return call(err::kWrongKind);
    }
    // A null out-pointer is accepted, and the call then only reports whether the item has a value.
    if (value != nullptr) {
        *value = item->value;
    }
    return call(0);
}

int Toolbar_GetCtrlFromDescription(int toolbar, const std::string& description, int* panel,
                                   int* control) {
    ApiCall call("Toolbar_GetCtrlFromDescription", toolbar, description, panel, control);
    Toolbar* tb = T(toolbar);
    if (tb == nullptr) {
        return call(err::kInvalidToolbar);
    }
    for (const ToolbarItem& item : tb->items) {
        // Only ring items are searched, and the first ring with a matching description wins.
        if (item.kind == ToolbarItemKind::kRing && item.description == description) {
            if (panel != nullptr) {
                *panel = tb->panel;
            }
            if (control != nullptr) {
                *control = item.ringControl;
            }
            return call(0);
        }
    }
    return call(err::kIndex);
}

int Toolbar_Display(int toolbar) {
    ApiCall call("Toolbar_Display", toolbar);
    Toolbar* tb = T(toolbar);
    if (tb == nullptr) {
        return call(err::kInvalidToolbar);
    }
    // A toolbar can outlive its panel, so the panel is checked again here.
    if (FindPanel(tb->panel) == nullptr) {
        return call(err::kInvalidPanel);
    }
    tb->displayed = true;
    Changed(*tb);
    return call(0);
}

void Toolbar_PostClick(int toolbar, int index) {
    ApiCall call("Toolbar_PostClick");
    Toolbar* tb = T(toolbar);
    if (tb == nullptr) {
        return;
    }
    InputEvent e;
    e.kind = InputEvent::Kind::kCustom;
    e.panel = tb->panel;
    // The lambda captures the handle and index rather than pointers, since the toolbar or item may
    // be gone by the time the input is dispatched.
    e.custom = [toolbar, index] { Click(toolbar, index); };
    PostInput(std::move(e));
}

const Toolbar* FindToolbar(int toolbar) {
    return T(toolbar);
}

std::vector<int> ToolbarHandles() {
    // Returns a copy, so callers may iterate over it while toolbars are created or discarded.
    return R().order;
}

int ToolbarOfControl(int panel, int control) {
    for (const auto& [handle, tb] : R().toolbars) {
        if (tb->panel != panel) {
            continue;
        }
        for (const ToolbarItem& item : tb->items) {
            // Control ids are only compared within the matching panel, so an equal id on a
            // different panel does not match.
            if (item.ringControl == control) {
                return handle;
            }
        }
    }
    return 0;
}

}  // namespace ui
