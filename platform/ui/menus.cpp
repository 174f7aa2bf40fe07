// Menu bars, menus, items, separators and submenus. Choosing an item never changes its
// check mark; the program sets check marks itself.
#include <algorithm>

#include "platform/ui/internal.h"

namespace ui {
using namespace detail;

// Keeps each menu bar in the shared state's bars map, with its entries stored by id and their
// order held in id lists: top menus in the bar's menus list, and items and separators in the
// children list of their menu or submenu. Every public function finds the bar by handle through
// Bar, reads or changes one entry, and after a change sends a menu-bar change notice through
// Changed. Entry ids come from the bar's own nextId counter, so they are unique within one bar
// only. A submenu is an entry linked to the item that opens it through that item's submenu field;
// it sits in no order list. The detail functions decide whether an item may be chosen and which
// item owns a shortcut key.
static MenuBar* Bar(int menuBar) {
    auto& s = S();
    auto it = s.bars.find(menuBar);
    return it == s.bars.end() ? nullptr : it->second.get();
}

// The notice names the bar's attached panel, or panel 0 when the bar is free or its handle is
// unknown.
static void Changed(int menuBar) {
    MenuBar* b = Bar(menuBar);
    Notify(Change::Kind::kMenuBarChanged, b ? b->panel : 0, 0, menuBar);
}

// Panel 0 makes a free bar, as used for pop-up menus; any other value must name an existing panel.
// Handles come from the state-wide nextBar counter, so each new bar gets the next number.
int NewMenuBar(int panel) {
    ApiCall call("NewMenuBar", panel);
    auto& s = S();
    if (panel != 0 && !P(panel))
        return call(err::kInvalidPanel);
    auto b = std::make_unique<MenuBar>();
    b->handle = s.nextBar++;
    int h = b->handle;
    s.bars[h] = std::move(b);
    // The result of SetPanelMenuBar is ignored, so the new bar's handle is returned either way.
    if (panel)
        (void)SetPanelMenuBar(panel, h);
    Changed(h);
    return call(h);
}

int DiscardMenuBar(int menuBar) {
    ApiCall call("DiscardMenuBar", menuBar);
    auto& s = S();
    MenuBar* b = Bar(menuBar);
    if (!b)
        return call(err::kInvalidMenu);
    // The panel is cleared only while it still points at this bar, so a panel that has been given
    // another bar since keeps that one.
    if (Panel* p = P(b->panel); p && p->menuBar == menuBar) {
        p->menuBar = 0;
        Notify(Change::Kind::kPanelChanged, p->handle);
    }
    // The discard notice goes out before the erase, so the drawing side can still read the bar
    // through FindMenuBar while it handles the notice.
    Notify(Change::Kind::kMenuBarDiscarded, b->panel, 0, menuBar);
    s.bars.erase(menuBar);
    return call(0);
}

// The new entry goes in front of `before` in its parent's list, or in the bar's top list when it
// has no parent; if `before` is not in that list (0, for instance), it is appended. Example: menus
// {2, 5} with before 5 gives {2, 7, 5}, and with before 0 gives {2, 5, 7}. Callers check that a
// nonzero parent is a menu or submenu before calling.
static int AddEntry(MenuBar& b, MenuEntry e, int before) {
    e.id = b.nextId++;
    std::vector<int>& list = e.parent ? b.entries[e.parent].children : b.menus;
    auto pos = std::find(list.begin(), list.end(), before);
    list.insert(pos, e.id);
    // The id is read before `e` is moved into the map.
    int id = e.id;
    b.entries[id] = std::move(e);
    return id;
}

int NewMenu(int menuBar, const std::string& label, int before) {
    ApiCall call("NewMenu", menuBar, label, before);
    MenuBar* b = Bar(menuBar);
    if (!b)
        return call(err::kInvalidMenu);
    MenuEntry e;
    e.kind = MenuEntryKind::kMenu;
    e.label = label;
    int id = AddEntry(*b, std::move(e), before);
    Changed(menuBar);
    return call(id);
}

// Only menus and submenus hold entries; items, separators and unknown ids are refused.
static bool IsContainer(const MenuBar& b, int id) {
    auto it = b.entries.find(id);
    return it != b.entries.end() &&
           (it->second.kind == MenuEntryKind::kMenu || it->second.kind == MenuEntryKind::kSubmenu);
}

// The shortcut is stored as given and is not checked against other items.
int NewMenuItem(int menuBar, int menu, const std::string& label, int before, int shortcut,
                MenuCallback callback, void* callbackData) {
    ApiCall call("NewMenuItem", menuBar, menu, label, before, shortcut, callback, callbackData);
    MenuBar* b = Bar(menuBar);
    if (!b || !IsContainer(*b, menu))
        return call(err::kInvalidMenu);
    MenuEntry e;
    e.kind = MenuEntryKind::kItem;
    e.parent = menu;
    e.label = label;
    e.shortcut = shortcut;
    e.callback = callback;
    e.callbackData = callbackData;
    int id = AddEntry(*b, std::move(e), before);
    Changed(menuBar);
    return call(id);
}

// A separator has no label or callback, but it takes an id like any other entry, so `before` can
// name it.
int InsertSeparator(int menuBar, int menu, int before) {
    ApiCall call("InsertSeparator", menuBar, menu, before);
    MenuBar* b = Bar(menuBar);
    if (!b || !IsContainer(*b, menu))
        return call(err::kInvalidMenu);
    MenuEntry e;
    e.kind = MenuEntryKind::kSeparator;
    e.parent = menu;
    int id = AddEntry(*b, std::move(e), before);
    Changed(menuBar);
    return call(id);
}

// Only an item that has no submenu yet can get one, so a second call on the same item returns
// kInvalidMenu. The link runs both ways: the submenu's parent is the item, and the item's submenu
// field names the submenu.
int NewSubMenu(int menuBar, int item) {
    ApiCall call("NewSubMenu", menuBar, item);
    MenuBar* b = Bar(menuBar);
    if (!b)
        return call(err::kInvalidMenu);
    auto it = b->entries.find(item);
    if (it == b->entries.end() || it->second.kind != MenuEntryKind::kItem || it->second.submenu)
        return call(err::kInvalidMenu);
    MenuEntry e;
    e.kind = MenuEntryKind::kSubmenu;
    e.id = b->nextId++;
    e.parent = item;
    int id = e.id;
    b->entries[id] = std::move(e);
    b->entries[item].submenu = id;
    Changed(menuBar);
    return call(id);
}

// Returns null when either the bar or the entry is missing; callers report both cases as
// kInvalidMenu.
static MenuEntry* Entry(int menuBar, int item) {
    MenuBar* b = Bar(menuBar);
    if (!b)
        return nullptr;
    auto it = b->entries.find(item);
    return it == b->entries.end() ? nullptr : &it->second;
}

// Any nonzero value counts as true for dimmed and checked. The submenu id can be read but not set.
// A refused attribute returns before the change notice.
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value) {
    ApiCall call("SetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    if (!e)
        return call(err::kInvalidMenu);
    switch (attribute) {
        case attr::kMenuDimmed:
            e->dimmed = value != 0;
            break;
        case attr::kChecked:
            e->checked = value != 0;
            break;
        case attr::kItemShortcut:
            e->shortcut = value;
            break;
        default:
            return call(err::kInvalidAttribute);
    }
    Changed(menuBar);
    return call(0);
}

int SetMenuBarAttribute(int menuBar, int item, int attribute, const std::string& value) {
    ApiCall call("SetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    if (!e)
        return call(err::kInvalidMenu);
    if (attribute != attr::kItemName)
        return call(err::kInvalidAttribute);
    e->label = value;
    Changed(menuBar);
    return call(0);
}

// A null C string is stored as an empty label.
int SetMenuBarAttribute(int menuBar, int item, int attribute, const char* value) {
    ApiCall call("SetMenuBarAttribute", menuBar, item, attribute, value);
    return call(SetMenuBarAttribute(menuBar, item, attribute, std::string(value ? value : "")));
}

// The entry's callback field is handed over together with the one attribute it answers to.
int SetMenuBarAttribute(int menuBar, int item, int attribute, MenuCallback value) {
    ApiCall call("SetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    return call(e ? SetPointerAttribute(&e->callback, attribute, attr::kMenuCallback, value)
                  : err::kInvalidMenu);
}

int SetMenuBarAttribute(int menuBar, int item, int attribute, void* value) {
    ApiCall call("SetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    return call(e ? SetPointerAttribute(&e->callbackData, attribute, attr::kMenuCallbackData, value)
                  : err::kInvalidMenu);
}

// Flags read back as exactly 0 or 1. kSubmenuId reads 0 for an entry that opens no submenu.
int GetMenuBarAttribute(int menuBar, int item, int attribute, int* value) {
    ApiCall call("GetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    if (!e)
        return call(err::kInvalidMenu);
    switch (attribute) {
        case attr::kMenuDimmed:
            *value = e->dimmed ? 1 : 0;
            break;
        case attr::kChecked:
            *value = e->checked ? 1 : 0;
            break;
        case attr::kItemShortcut:
            *value = e->shortcut;
            break;
        case attr::kSubmenuId:
            *value = e->submenu;
            break;
        default:
            return call(err::kInvalidAttribute);
    }
    return call(0);
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string* value) {
    ApiCall call("GetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    if (!e)
        return call(err::kInvalidMenu);
    if (attribute == attr::kItemName) {
        *value = e->label;
    } else if (attribute == attr::kConstantName) {
        // The bar cannot be null here because Entry found the entry. The constant joins the two
        // names with an underscore, so bar "BAR" and entry "DATEI_NEU" give "BAR_DATEI_NEU". The
        // result is empty when either name is empty, as it is for bars made by NewMenuBar.
        MenuBar* b = Bar(menuBar);
        *value = b->name.empty() || e->name.empty() ? std::string() : b->name + "_" + e->name;
    } else {
        return call(err::kInvalidAttribute);
    }
    return call(0);
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, MenuCallback* value) {
    ApiCall call("GetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    return call(e ? GetPointerAttribute(e->callback, attribute, attr::kMenuCallback, value)
                  : err::kInvalidMenu);
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, void** value) {
    ApiCall call("GetMenuBarAttribute", menuBar, item, attribute, value);
    MenuEntry* e = Entry(menuBar, item);
    return call(e ? GetPointerAttribute(e->callbackData, attribute, attr::kMenuCallbackData, value)
                  : err::kInvalidMenu);
}

namespace detail {
// An item can be chosen when it and every menu above it are not dimmed.
bool MenuItemChoosable(int menuBar, int item) {
    // The walk follows parent links up to 0. For an item in a submenu the chain is item, submenu,
    // the item that opens it, and then its menu, so dimming any of these blocks the choice. An
    // item that opens a submenu is never choosable, and a broken parent link gives false.
    MenuBar* b = Bar(menuBar);
    if (!b)
        return false;
    auto it = b->entries.find(item);
    if (it == b->entries.end() || it->second.kind != MenuEntryKind::kItem || it->second.submenu)
        return false;
    for (int id = item; id != 0;) {
        auto e = b->entries.find(id);
        if (e == b->entries.end())
            return false;
        if (e->second.dimmed)
            return false;
        id = e->second.parent;
    }
    return true;
}

// Key 0 means no shortcut and never matches. Entries are scanned in ascending id order, so when
// two items share a key, the one created first wins. Dimming is not checked here.
int FindShortcut(int menuBar, int key) {
    MenuBar* b = Bar(menuBar);
    if (!b || key == 0)
        return 0;
    for (auto& [id, e] : b->entries)
        if (e.kind == MenuEntryKind::kItem && e.shortcut == key)
            return id;
    return 0;
}
}  // namespace detail

}  // namespace ui
