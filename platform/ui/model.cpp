// The model's state and shared helpers, read access, the run-time and the mouse cursor.
// Nothing in the model runs an application callback except the discard events of
// DiscardCtrl / DiscardPanel.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/ui/internal.h"

namespace ui {
namespace detail {

// Holds the single State that every ui function reaches through S(), together with helpers the
// other files share: handle lookup, change notices to the backend, text and number coercion, timer
// start, pop-up input rules, and the wrappers that run application callbacks. Each wrapper copies
// the callback and its data out of the model before calling it. The read access functions let the
// drawing side walk panels, controls and menu bars; panel position and keyboard routing follow
// parent links up to the top level. The run-time part installs a backend from the factory and
// resets the state, and the wait cursor is counted in the state's waitCursors.
State& S() {
    static State state;
    return state;
}

// Returns null for an unknown handle, so loops that follow parent links end at the top-level
// panel.
Panel* P(int panel) {
    auto& s = S();
    auto it = s.panels.find(panel);
    return it == s.panels.end() ? nullptr : it->second.get();
}

Backend& B() {
    return CurrentBackend();
}

void Notify(Change::Kind kind, int panel, int control, int menuBar) {
    Change c;
    c.kind = kind;
    c.panel = panel;
    c.control = control;
    c.menuBar = menuBar;
    B().Notify(c);
}

std::int64_t NowUs() {
    return CurrentClock().NowUs();
}

bool IsGraphKind(ControlKind kind) {
    return kind == ControlKind::kGraph || kind == ControlKind::kStripChart;
}

// A hidden or dimmed control never takes focus. The display-only kinds never take it in any mode,
// graphs always do, and every other kind does unless it is an indicator.
bool TakesFocus(const Control& c) {
    if (!c.visible || c.dimmed)
        return false;
    switch (c.kind) {
        case ControlKind::kTextMessage:
        case ControlKind::kPicture:
        case ControlKind::kTimer:
        case ControlKind::kLed:
        case ControlKind::kMeter:
        case ControlKind::kStripChart:
            return false;
        case ControlKind::kGraph:
            return true;
        default:
            return c.mode != CtrlMode::kIndicator;
    }
}

// CR and CRLF both become LF, and a lone LF is kept, so "a\r\nb\rc" becomes "a\nb\nc". Skipping
// the LF after a CR keeps CRLF from turning into two line breaks.
std::string NormaliseLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts as one
// character.
int Utf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

// Cuts at the lead byte of character number `characters`, so a multibyte character is never split.
// A count of 0 gives an empty string. A text no longer than the count, or a negative count,
// returns the whole text.
std::string Utf8Prefix(const std::string& text, int characters) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == characters)
                return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

// NaN becomes the minimum, or 0 when there is no range. The lower bound is min(minValue, maxValue)
// so that std::clamp gets lo <= hi; with a reversed range such as 10..5, every value becomes 5.
// Int values are rounded half away from zero, so 2.5 becomes 3, and are then kept within int. Char
// values are kept within 0..255.
double CoerceNumber(const Control& c, double v) {
    if (std::isnan(v))
        v = c.hasRange ? c.minValue : 0.0;
    if (c.hasRange)
        v = std::clamp(v, std::min(c.minValue, c.maxValue), c.maxValue);
    if (c.value.type == ValueType::kInt) {
        v = std::round(v);
        v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
    } else if (c.value.type == ValueType::kChar) {
        v = std::clamp(std::round(v), 0.0, 255.0);
    }
    return v;
}

// The control takes the size the backend measures for its value text, but only when autoSize is
// set.
void AutoSize(Control& c) {
    if (!c.autoSize)
        return;
    int w = 0, h = 0;
    B().MeasureText(c.value.text, &w, &h);
    c.width = w;
    c.height = h;
}

// The interval in seconds is rounded to microseconds: an interval of 0.25 started at 1,000,000 µs
// gives nextDueUs 1,250,000. Non-timer controls are left alone.
void StartTimer(Control& c) {
    if (c.kind != ControlKind::kTimer)
        return;
    c.lastTickUs = NowUs();
    c.nextDueUs = c.lastTickUs + static_cast<std::int64_t>(std::llround(c.interval * 1e6));
}

// True when the panel is the ancestor itself or is nested anywhere below it.
bool IsInside(int panel, int ancestor) {
    for (Panel* p = P(panel); p; p = P(p->parent))
        if (p->handle == ancestor)
            return true;
    return false;
}

// While pop-ups are installed, only the innermost one and the panels inside it accept input.
bool InputAllowed(int panel) {
    auto& s = S();
    if (s.popups.empty())
        return true;
    return IsInside(panel, s.popups.back());
}

// A missing control or callback gives 0. The InCallback object lives for the length of the call.
int CallControl(int panel, int control, int event, std::intptr_t data1, std::intptr_t data2) {
    Control* c = FindControl(panel, control);
    if (!c || !c->callback)
        return 0;
    CtrlCallback cb = c->callback;
    void* data = c->callbackData;
    InCallback running;
    return cb(panel, control, event, data, data1, data2);
}

// Panel callbacks receive control 0.
int CallPanel(int panel, int event, std::intptr_t data1, std::intptr_t data2) {
    Panel* p = P(panel);
    if (!p || !p->callback)
        return 0;
    CtrlCallback cb = p->callback;
    void* data = p->callbackData;
    InCallback running;
    return cb(panel, 0, event, data, data1, data2);
}

void CallMenu(int menuBar, int item, int panel) {
    const MenuBar* bar = FindMenuBar(menuBar);
    if (!bar)
        return;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || !it->second.callback)
        return;
    MenuCallback cb = it->second.callback;
    void* data = it->second.callbackData;
    InCallback running;
    cb(menuBar, item, data, panel);
}

}  // namespace detail

using namespace detail;

// ---- Read access --------------------------------------------------------------------

const Panel* FindPanel(int panel) {
    return P(panel);
}

Control* FindControl(int panel, int control) {
    Panel* p = P(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

const MenuBar* FindMenuBar(int menuBar) {
    auto& s = S();
    auto it = s.bars.find(menuBar);
    return it == s.bars.end() ? nullptr : it->second.get();
}

// Returns a copy, so a caller may create or discard panels while it loops over the handles.
std::vector<int> PanelHandles() {
    return S().panelOrder;
}
const std::vector<int>& PopupStack() {
    return S().popups;
}
int CurrentMouseCursor() {
    return S().cursorStyle;
}
int CallbackDepth() {
    return S().callbackDepth;
}
int UserEventDepth() {
    return S().userEventDepth;
}

// Adds the panel's own offset to those of all its ancestors: a child at (10, 20) in a parent at
// (100, 50) gives top 110 and left 70. An unknown panel gives 0, 0.
void PanelOrigin(int panel, int* top, int* left) {
    *top = 0;
    *left = 0;
    for (Panel* p = P(panel); p; p = P(p->parent)) {
        *top += p->top;
        *left += p->left;
    }
}

// An installed pop-up is its own window even when it has a parent and a title bar.
bool IsChildWindow(int panel) {
    const Panel* p = P(panel);
    if (!p || p->parent == 0 || !p->titleBarVisible)
        return false;
    const auto& stack = S().popups;
    return std::find(stack.begin(), stack.end(), panel) == stack.end();
}

// First climbs out of child windows to the panel that owns the window, then steps inward. At each
// step the last visible child window in creation order wins. Example: top-level A has visible
// child windows B and then C, and C has a visible child D; KeyboardPanel(B) climbs to A, then
// picks C, then D.
int KeyboardPanel(int panel) {
    while (IsChildWindow(panel))
        panel = P(panel)->parent;
    if (!P(panel))
        return 0;
    for (;;) {
        int shown = 0;
        for (int child : P(panel)->children)
            if (IsChildWindow(child) && P(child)->visible)
                shown = child;
        if (!shown)
            return panel;
        panel = shown;
    }
}

bool TakesKeyboard(int panel, int control) {
    const Control* c = FindControl(panel, control);
    if (!c || !TakesFocus(*c) || KeyboardPanel(panel) != panel)
        return false;
    // Each panel from the control's own panel up to the first one that is not a child window must
    // be shown and not dimmed.
    for (int h = panel;; h = P(h)->parent) {
        const Panel* p = P(h);
        if (!p->visible || p->dimmed)
            return false;
        if (!IsChildWindow(h))
            return true;
    }
}

void MarkControlChanged(int panel, int control) {
    Notify(Change::Kind::kControlChanged, panel, control);
}

// -1 means no due timer. Disabled timers, and timers whose tick is running, are skipped.
std::int64_t NextTimerDueUs() {
    std::int64_t best = -1;
    for (auto& [h, p] : S().panels)
        for (auto& [id, c] : p->controls)
            if (c->kind == ControlKind::kTimer && c->enabled && !c->tickRunning &&
                (best < 0 || c->nextDueUs < best))
                best = c->nextDueUs;
    return best;
}

// ---- Run-time -----------------------------------------------------------------------

void SetBackendFactory(BackendFactory factory) {
    ApiCall call("SetBackendFactory");
    S().factory = factory;
}

// Without a factory the current backend stays and the result is 0. A factory that returns null
// gives kFailed and leaves the backend as it was.
int InitUserInterface(int argc, char** argv) {
    util::ClaimInterfaceThread();
    ApiCall call("InitUserInterface", argc, argv);
    auto& s = S();
    if (s.factory) {
        Backend* b = s.factory(argc, argv);
        if (!b)
            return call(err::kFailed);
        SetBackend(b);
    }
    return call(0);
}

// panelOrder is copied before each loop because discarding panels changes it. The queue and
// pop-ups are cleared before the discards and again afterwards, since discard callbacks run in
// between. The backend factory and the callback registries are kept.
void ResetUserInterface() {
    ApiCall call("ResetUserInterface");
    auto& s = S();
    s.queue.clear();
    s.popups.clear();
    // Discard events run, so that controls free what they keep (the scroll bar's record).
    for (int h : std::vector<int>(s.panelOrder))
        if (Panel* p = P(h); p && p->parent == 0)
            (void)DiscardPanel(h);
    for (int h : std::vector<int>(s.panelOrder))
        if (Panel* p = P(h))
            Notify(Change::Kind::kPanelDiscarded, p->handle);
    for (auto& [h, b] : s.bars)
        Notify(Change::Kind::kMenuBarDiscarded, 0, 0, h);
    s.panels.clear();
    s.panelOrder.clear();
    s.bars.clear();
    s.queue.clear();
    s.popups.clear();
    s.quit = false;
    s.quitCode = 0;
    s.commitSeen = false;
    s.press = {};
    s.cursorStyle = cursor::kNormal;
    s.lastError.clear();
    s.resourceDir.clear();
}

const std::string& LastErrorMessage() {
    return S().lastError;
}
void SetResourceDirectory(const std::string& directory) {
    ApiCall call("SetResourceDirectory");
    S().resourceDir = directory;
}

// Registering a name again replaces the earlier callback.
void RegisterCallback(const std::string& name, CtrlCallback callback) {
    ApiCall call("RegisterCallback");
    S().callbacks[name] = callback;
}
void RegisterMenuCallback(const std::string& name, MenuCallback callback) {
    ApiCall call("RegisterMenuCallback");
    S().menuCallbacks[name] = callback;
}
// An unknown name gives null.
CtrlCallback FindCallback(const std::string& name) {
    auto& m = S().callbacks;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
MenuCallback FindMenuCallback(const std::string& name) {
    auto& m = S().menuCallbacks;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
void ClearCallbackRegistry() {
    ApiCall call("ClearCallbackRegistry");
    S().callbacks.clear();
    S().menuCallbacks.clear();
}
// ---- Mouse cursor -------------------------------------------------------------------

int SetMouseCursor(int style) {
    // The style is stored before the backend is told, and it is not checked.
    ApiCall call("SetMouseCursor", style);
    S().cursorStyle = style;
    B().SetMouseCursor(style);
    return call(0);
}

int GetMouseCursor(int* style) {
    ApiCall call("GetMouseCursor", style);
    *style = S().cursorStyle;
    return call(0);
}

WaitCursor::WaitCursor() {
    // Only the outermost of nested WaitCursor objects shows the cursor.
    if (S().waitCursors++ == 0) {
        B().ShowWaitCursor(true);
        // What follows blocks: the cursor reaches the screen now.
        B().ProcessDrawEvents();
    }
}

WaitCursor::~WaitCursor() {
    auto& s = S();
    // Only the last one out hides it; nothing happens when the count is already 0.
    if (s.waitCursors > 0 && --s.waitCursors == 0)
        B().ShowWaitCursor(false);
}

bool WaitCursorShown() {
    return S().waitCursors > 0;
}

}  // namespace ui
