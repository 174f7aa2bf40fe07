// Panels: made, discarded, shown, hidden, placed, sized; their menu bar, callback and
// the pop-up stack.
#include <algorithm>

#include "platform/ui/internal.h"

namespace ui {

namespace detail {
// Keeps the panels in the shared state S(): a map from handle to Panel, a creation order, each
// panel's list of children, and the stack of installed pop-ups, where each change to the stack
// increments modalEpoch. Handles come from an increasing counter. Public calls open an ApiCall and
// report each change through Notify, so observers see creation, changes, pop-up stack moves and
// discards. Auto-centred coordinates are stored as flags and resolved into top and left only when
// the panel is shown, or moved while it is visible.
int CreatePanel(int parent, const std::string& title, int top, int left, int height, int width) {
    auto& s = S();
    // Parent 0 means a top-level panel; any other parent must exist.
    if (parent != 0 && !P(parent))
        return err::kInvalidPanel;
    auto p = std::make_unique<Panel>();
    p->handle = s.nextPanel++;
    p->parent = parent;
    p->title = title;
    // kAutoCenter is kept as a flag, and the coordinate is held at 0 until ResolveCentre runs.
    p->autoCenterTop = top == kAutoCenter;
    p->autoCenterLeft = left == kAutoCenter;
    p->top = p->autoCenterTop ? 0 : top;
    p->left = p->autoCenterLeft ? 0 : left;
    // Negative sizes become 0.
    p->height = std::max(0, height);
    p->width = std::max(0, width);
    int h = p->handle;
    s.panels[h] = std::move(p);
    s.panelOrder.push_back(h);
    // The child is linked into its parent's list so that discarding the parent reaches it.
    if (parent)
        P(parent)->children.push_back(h);
    Notify(Change::Kind::kPanelCreated, h);
    return h;
}
}  // namespace detail

using namespace detail;

int NewPanel(int parent, const std::string& title, int top, int left, int height, int width) {
    ApiCall call("NewPanel", parent, title, top, left, height, width);
    return call(CreatePanel(parent, title, top, left, height, width));
}

int DiscardMenuBar(int menuBar);

int DiscardPanel(int panel) {
    ApiCall call("DiscardPanel", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // A panel that is already being discarded returns 0 at once, so a callback or a child's
    // cleanup that discards it again does not recurse.
    if (s.discardingPanels.count(panel))
        return call(0);
    s.discardingPanels.insert(panel);
    // Iterates over a copy, because each child's discard removes that child from this very list.
    for (int child : std::vector<int>(p->children))
        (void)DiscardPanel(child);
    // The panel is looked up again, because the children's discards may have run callbacks that
    // removed it.
    p = P(panel);
    if (p) {
        // Control ids are collected first, since DiscardCtrl changes the map being walked.
        std::vector<int> ids;
        for (auto& [id, c] : p->controls)
            ids.push_back(id);
        // The controls go before the panel's own discard event, which therefore sees a panel
        // without controls.
        for (int id : ids)
            (void)DiscardCtrl(panel, id);
        (void)CallPanel(panel, event::kDiscard);
    }
    p = P(panel);
    if (p) {
        // The panel's menu bar is discarded with it.
        if (p->menuBar)
            (void)DiscardMenuBar(p->menuBar);
        // A discarded pop-up leaves the stack wherever it sits, not only from the top.
        auto pos = std::find(s.popups.begin(), s.popups.end(), panel);
        if (pos != s.popups.end()) {
            s.popups.erase(pos);
            ++s.modalEpoch;
            Notify(Change::Kind::kPopupsChanged, panel);
        }
        if (Panel* parent = P(p->parent)) {
            auto& ch = parent->children;
            ch.erase(std::remove(ch.begin(), ch.end(), panel), ch.end());
        }
        // Observers are told while the panel is still in the map.
        Notify(Change::Kind::kPanelDiscarded, panel);
        s.panelOrder.erase(std::remove(s.panelOrder.begin(), s.panelOrder.end(), panel),
                           s.panelOrder.end());
        s.panels.erase(panel);
    }
    // The guard is dropped even when the panel vanished during the callbacks.
    s.discardingPanels.erase(panel);
    return call(0);
}

static void ResolveCentre(Panel& p) {
    int pw = 1280, ph = 1024;  // a plausible screen for top-level panels without a window
    if (Panel* parent = P(p.parent)) {
        pw = parent->width;
        ph = parent->height;
    }
    // For example, a 100-high child of a 400-high parent gets top (400 - 100) / 2 = 150, while a
    // child bigger than its parent is clamped to 0.
    if (p.autoCenterTop)
        p.top = std::max(0, (ph - p.height) / 2);
    if (p.autoCenterLeft)
        p.left = std::max(0, (pw - p.width) / 2);
}

int DisplayPanel(int panel) {
    ApiCall call("DisplayPanel", panel);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // Centring is resolved on every display, from the parent's current size.
    ResolveCentre(*p);
    // A window of its own is drawn at once: the program may go on to wait for the box
    // without passing the event loop (the pre-computation window's first second).
    const bool appears = !p->visible && p->parent == 0;
    p->visible = true;
    // A panel shown without a focus gives it to its first control in tab order (no
    // focus event: code moved it), so the first Tab goes on from there.
    if (!p->focus)
        for (auto& [id, c] : p->controls)
            if (TakesFocus(*c)) {
                // The first control for which TakesFocus holds gets the focus; a panel without
                // such a control keeps focus 0.
                p->focus = id;
                break;
            }
    Notify(Change::Kind::kPanelChanged, panel);
    // appears was taken before visible changed, so only a hidden top-level panel becoming visible
    // draws at once.
    if (appears)
        B().ProcessDrawEvents();
    return call(0);
}

int HidePanel(int panel) {
    ApiCall call("HidePanel", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // A hidden pop-up must not go on blocking the other windows.
    auto pos = std::find(s.popups.begin(), s.popups.end(), panel);
    if (pos != s.popups.end()) {
        s.popups.erase(pos);
        ++s.modalEpoch;
        Notify(Change::Kind::kPopupsChanged, panel);
    }
    p->visible = false;
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int SetPanelPos(int panel, int top, int left) {
    ApiCall call("SetPanelPos", panel, top, left);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // Passing kAutoCenter turns centring on for that side; any other value turns it off and is
    // stored.
    p->autoCenterTop = top == kAutoCenter;
    p->autoCenterLeft = left == kAutoCenter;
    if (!p->autoCenterTop)
        p->top = top;
    if (!p->autoCenterLeft)
        p->left = left;
    // A hidden panel is centred later, by DisplayPanel.
    if (p->visible)
        ResolveCentre(*p);
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int SetPanelSize(int panel, int height, int width) {
    ApiCall call("SetPanelSize", panel, height, width);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // Sizes are clamped at 0 as in CreatePanel, and centred positions are not recomputed here.
    p->height = std::max(0, height);
    p->width = std::max(0, width);
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}
int GetPanelMenuBar(int panel) {
    ApiCall call("GetPanelMenuBar", panel);
    Panel* p = P(panel);
    // Returns the bar's handle, 0 when the panel has none, or kInvalidPanel.
    return call(p ? p->menuBar : err::kInvalidPanel);
}

int SetPanelMenuBar(int panel, int menuBar) {
    ApiCall call("SetPanelMenuBar", panel, menuBar);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    auto& s = S();
    // 0 detaches the panel's bar; any other handle must name an existing bar.
    if (menuBar != 0 && !s.bars.count(menuBar))
        return call(err::kInvalidMenu);
    // The previous bar's link back to this panel is cleared before the new bar is linked.
    if (p->menuBar && s.bars.count(p->menuBar))
        s.bars[p->menuBar]->panel = 0;
    p->menuBar = menuBar;
    if (menuBar)
        s.bars[menuBar]->panel = panel;
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int InstallPanelCallback(int panel, CtrlCallback callback, void* callbackData) {
    ApiCall call("InstallPanelCallback", panel, callback, callbackData);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // The callback and its data are replaced together, without any check on either.
    p->callback = callback;
    p->callbackData = callbackData;
    return call(0);
}

int InstallPopup(int panel) {
    ApiCall call("InstallPopup", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // Removing any earlier occurrence first moves a re-installed panel to the top, so it appears
    // on the stack only once.
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), panel), s.popups.end());
    s.popups.push_back(panel);
    ++s.modalEpoch;
    (void)DisplayPanel(panel);
    Notify(Change::Kind::kPopupsChanged, panel);
    return call(0);
}

int RemovePopup(int all) {
    ApiCall call("RemovePopup", all);
    auto& s = S();
    if (s.popups.empty())
        return call(err::kNoPopup);
    // The do-while removes at least the top pop-up; when all is nonzero, it goes on until the
    // stack is empty.
    do {
        int panel = s.popups.back();
        s.popups.pop_back();
        (void)HidePanel(panel);
        Notify(Change::Kind::kPopupsChanged, panel);
    } while (all && !s.popups.empty());
    // HidePanel no longer finds the popped panel on the stack, so this is the only epoch step
    // RemovePopup makes.
    ++s.modalEpoch;
    return call(0);
}
}  // namespace ui
