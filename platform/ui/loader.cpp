// LoadPanel: makes a new instance of a resource panel with its controls and menu bar,
// binding callbacks by name through the registry.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/ui/internal.h"
#include "platform/ui/resource.h"

namespace ui {
namespace detail {
// Each returns the new id or a negative refusal, as the checks after every call below rely on.
int CreatePanel(int parent, const std::string& title, int top, int left, int height, int width);
int CreateControl(int panel, ControlKind kind, const ControlData* data);
}  // namespace detail
using namespace detail;

// Backslashes become slashes first. A relative path is tried under resourceDir and used only if it
// exists there; otherwise the path is used as given. Filesystem errors land in ec and count as
// "not there": with resourceDir "/res", "ui\\main.uir" gives "/res/ui/main.uir" when that file
// exists.
static std::string ResolvePath(const std::string& file) {
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string& dir = S().resourceDir;
    if (!dir.empty() && !path.empty() && path[0] != '/') {
        std::error_code ec;
        std::string inDir = dir + "/" + path;
        if (std::filesystem::exists(inDir, ec))
            return inDir;
    }
    return path;
}

// Stores the message for lastError, prints it to stderr and returns code unchanged, so a caller
// can write return call(Fail(...)).
static int Fail(int code, const std::string& message) {
    S().lastError = message;
    std::fprintf(stderr, "%s\n", message.c_str());
    return code;
}

// The first menu callback of the bar that is not registered, as "<file>:<line>: ...".
static int UnboundMenuCallback(const res::MenuBarDef& def, const std::string& fileName) {
    // Only the first unregistered name is reported; an empty name means the entry has no callback.
    for (const auto& e : def.entries)
        if (!e.entry.callbackName.empty() && !FindMenuCallback(e.entry.callbackName))
            return Fail(err::kUnboundCallback, fileName + ":" + std::to_string(e.line) +
                                                   ": menu callback \"" + e.entry.callbackName +
                                                   "\" is not registered");
    return 0;
}

static int LoadMenuBar(const res::MenuBarDef& def, int panel) {
    // NewMenuBar is called with 0, and a refusal from it passes straight back to LoadPanel.
    int bar = NewMenuBar(0);
    if (bar < 0)
        return bar;
    MenuBar* b = S().bars[bar].get();
    b->name = def.name;
    b->resourceId = def.resourceId;
    for (const auto& d : def.entries) {
        MenuEntry e = d.entry;
        if (!e.callbackName.empty())
            e.callback = FindMenuCallback(e.callbackName);
        // Entries with parent 0 are listed in menus in resource order. Other entries join their
        // parent's children, except submenus.
        if (e.parent == 0)
            b->menus.push_back(e.id);
        else if (e.kind != MenuEntryKind::kSubmenu)
            b->entries[e.parent].children.push_back(e.id);
        // nextId ends above the largest loaded id, so items added later get fresh ids: ids 1, 2
        // and 5 leave nextId at least 6.
        b->nextId = std::max(b->nextId, e.id + 1);
        b->entries[e.id] = std::move(e);
    }
    (void)SetPanelMenuBar(panel, bar);
    // SetPanelMenuBar's result is ignored; the change is announced in any case.
    Notify(Change::Kind::kMenuBarChanged, panel, 0, bar);
    return bar;
}

int LoadPanel(int parent, const std::string& file, int resourceId) {
    ApiCall call("LoadPanel", parent, file, resourceId);
    auto& s = S();
    // Clearing lastError here leaves it empty after a successful load and holding the message
    // after a failed one.
    s.lastError.clear();
    if (parent != 0 && !P(parent))
        return call(Fail(err::kInvalidPanel,
                         file + ": parent panel " + std::to_string(parent) + " does not exist"));
    res::File f;
    std::string error;
    std::string path = ResolvePath(file);
    if (!res::ParseFile(path, file, &f, &error)) {
        // A file that cannot be opened or read (kFile) is told apart from a malformed one
        // (kResource) only by the text of the parser's message.
        bool missing = error.find("cannot open") != std::string::npos ||
                       error.find("cannot read") != std::string::npos;
        return call(Fail(missing ? err::kFile : err::kResource, error));
    }
    const res::PanelDef* def = f.FindPanel(resourceId);
    if (!def)
        return call(Fail(err::kNoSuchPanel,
                         file + ": no panel with resource id " + std::to_string(resourceId)));
    // Every name must be bound before anything is made. Messages name the part of the
    // resource the panel or menu bar stands in.
    const std::string& source = f.sources[def->source];
    if (!def->callbackName.empty() && !FindCallback(def->callbackName))
        return call(Fail(err::kUnboundCallback, source + ":" + std::to_string(def->callbackLine) +
                                                    ": callback \"" + def->callbackName +
                                                    "\" is not registered"));
    for (const auto& c : def->controls)
        if (!c.data.callbackName.empty() && !FindCallback(c.data.callbackName))
            return call(Fail(err::kUnboundCallback, source + ":" + std::to_string(c.line) +
                                                        ": callback \"" + c.data.callbackName +
                                                        "\" is not registered"));
    // Menu callbacks are reported against the bar's own source file, which may differ from the
    // panel's.
    if (!def->menuBarName.empty()) {
        const res::MenuBarDef* bar = f.FindBar(def->menuBarName);
        if (int r = UnboundMenuCallback(*bar, f.sources[bar->source]); r != 0)
            return call(r);
    }

    int panel = CreatePanel(parent, def->title, def->top, def->left, def->height, def->width);
    if (panel < 0)
        return call(panel);
    Panel* p = P(panel);
    p->resourceId = resourceId;
    p->name = def->name;
    p->movable = def->movable;
    p->sizable = def->sizable;
    p->titleBarVisible = def->titleBarVisible;
    p->dimmed = def->dimmed;
    p->extra = def->extra;
    // The title bar's buttons are flags of the panel, whatever the resource calls them.
    for (int a : {attr::kCanMinimize, attr::kCanMaximize, attr::kCloseBox}) {
        auto it = p->extra.find(a);
        if (it == p->extra.end())
            continue;
        // Only an int is accepted. A double or text fails the load, and the half-made panel is
        // discarded first.
        const int* i = std::get_if<int>(&it->second);
        if (!i) {
            (void)DiscardPanel(panel);
            return call(Fail(err::kResource, source + ":" + std::to_string(def->line) +
                                                 ": panel attribute a" + std::to_string(a) +
                                                 " needs 0 or 1"));
        }
        *PanelFlag(*p, a) = *i != 0;
        // Once copied into the panel's flag, the attribute is removed from extra so it is not kept
        // twice.
        p->extra.erase(it);
    }
    p->callbackName = def->callbackName;
    if (!def->callbackName.empty())
        p->callback = FindCallback(def->callbackName);
    // Controls are made in resource order, each callback looked up again by the name already
    // checked above.
    for (const auto& c : def->controls) {
        ControlData d = c.data;
        if (!d.callbackName.empty())
            d.callback = FindCallback(d.callbackName);
        int id = CreateControl(panel, d.kind, &d);
        // Any failure discards the whole panel, so a failed load leaves no partial panel behind.
        if (id < 0) {
            (void)DiscardPanel(panel);
            return call(id);
        }
        Control* made = FindControl(panel, id);
        if (made->graph) {
            for (const auto& [a, v] : c.data.extra) {
                int refused = 0;
                // A false return means the attribute is not a graph attribute, so it stays in
                // extra. One that is handled is erased, and a negative refusal fails the load.
                if (!GraphSetAttribute(*made, a, v, &refused))
                    continue;
                if (refused < 0) {
                    (void)DiscardPanel(panel);
                    return call(Fail(err::kResource, source + ":" + std::to_string(c.line) +
                                                         ": graph attribute a" + std::to_string(a) +
                                                         " refuses its value"));
                }
                made->extra.erase(a);
            }
            GraphControlResized(*made);
        }
    }
    // The menu bar is loaded last, after every control exists. Its failure also discards the
    // panel.
    if (!def->menuBarName.empty()) {
        int bar = LoadMenuBar(*f.FindBar(def->menuBarName), panel);
        if (bar < 0) {
            (void)DiscardPanel(panel);
            return call(bar);
        }
    }
    return call(panel);
}

}  // namespace ui
