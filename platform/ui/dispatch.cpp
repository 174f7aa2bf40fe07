// The dispatcher: turns queued input into callbacks, ticks timers, drains deferred
// calls, and runs the blocking pop-ups through the backend. This is the only place
// that runs application callbacks for input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/ui/internal.h"
#include "platform/util/util.h"

namespace ui {
namespace detail {
bool MenuItemChoosable(int menuBar, int item);
int FindShortcut(int menuBar, int key);
}  // namespace detail
using namespace detail;

// ---- Backends -----------------------------------------------------------------------

static HeadlessBackend& Headless() {
    static HeadlessBackend headless;
    return headless;
}

void SetBackend(Backend* backend) {
    ApiCall call("SetBackend");
    S().backend = backend;
}
Backend& CurrentBackend() {
    Backend* b = S().backend;
    return b ? *b : Headless();
}

void Backend::MeasureText(const std::string& text, int* width, int* height) {
    // A plain 7 x 15 pixel cell per character; drawing sides measure with their font.
    int lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    *width = longest * 7 + 4;
    *height = lines * 15 + 2;
}

Backend::Wait HeadlessBackend::WaitForInput(int timeoutMs) {
    (void)timeoutMs;
    // Nothing ever comes by itself: a wait with an empty queue would never end.
    return PendingInputCount() ? Wait::kDone : (timeoutMs == 0 ? Wait::kDone : Wait::kExhausted);
}

void HeadlessBackend::MessagePopup(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

int HeadlessBackend::GenericMessagePopup(const GenericPopupSpec& spec) {
    std::fprintf(stderr, "[%s] %s\n", spec.title.c_str(), spec.text.c_str());
    return spec.enterButton != kNoButton ? spec.enterButton : 1;
}

FileSelectAnswer HeadlessBackend::FileSelectPopup(const FileSelectSpec& spec) {
    std::fprintf(stderr, "[%s] file selection cancelled\n", spec.title.c_str());
    return {0, {}};
}

int HeadlessBackend::RunPopupMenu(int, int, int, int, int) {
    return 0;
}

void HeadlessBackend::SetMouse(int screenX, int screenY, bool leftDown) {
    mouseX_ = screenX;
    mouseY_ = screenY;
    mouseLeft_ = leftDown;
}

MouseState HeadlessBackend::GetMouseState(int panel, int control) {
    MouseState m;
    int top = 0, left = 0;
    PanelOrigin(panel, &top, &left);
    if (Control* c = FindControl(panel, control)) {
        top += c->top;
        left += c->left;
    }
    m.x = mouseX_ - left;
    m.y = mouseY_ - top;
    m.leftDown = mouseLeft_;
    return m;
}

// ---- Input queue --------------------------------------------------------------------

void PostInput(InputEvent e) {
    ApiCall call("PostInput");
    // Input made while a pop-up is up goes to that pop-up only.
    if (e.panel != 0 && !InputAllowed(e.panel))
        return;
    S().queue.push_back(std::move(e));
}

std::size_t PendingInputCount() {
    return S().queue.size();
}

// ---- Dispatch -----------------------------------------------------------------------

static bool Usable(int panel, int control) {
    Panel* p = P(panel);
    if (!p || p->dimmed)
        return false;
    Control* c = FindControl(panel, control);
    return c && !c->dimmed && c->visible;
}

static bool IsToggle(ControlKind k) {
    return k == ControlKind::kPictureToggle || k == ControlKind::kToggleButton ||
           k == ControlKind::kCheckBox || k == ControlKind::kBinarySwitch;
}

static bool IsButton(ControlKind k) {
    return k == ControlKind::kCommandButton || k == ControlKind::kPictureButton;
}

static void Commit(int panel, int control) {
    (void)CallControl(panel, control, event::kCommit);
    auto& s = S();
    s.commitSeen = true;
    s.commitPanel = panel;
    s.commitControl = control;
}

static void MoveFocus(int panel, int control) {
    Panel* p = P(panel);
    if (!p || p->focus == control)
        return;
    int old = p->focus;
    p->focus = control;
    Notify(Change::Kind::kPanelChanged, panel);
    if (old)
        (void)CallControl(panel, old, event::kLostFocus);
    if (control && P(panel) && P(panel)->focus == control)
        (void)CallControl(panel, control, event::kGotFocus);
}

// While the help cursor is shown (direct-help mode) a click only asks for help: the
// control clicked does not take the focus.
static bool HelpCursorShown() {
    return S().cursorStyle == cursor::kHelp;
}

// A mouse press takes the focus without focus events: some controls show their help
// text on every event they get, and a click must show it once.
static void FocusSilently(int panel, int control) {
    Panel* p = P(panel);
    if (!p || p->focus == control)
        return;
    p->focus = control;
    Notify(Change::Kind::kPanelChanged, panel);
}

static void TabFocus(int panel, bool backwards) {
    Panel* p = P(panel);
    if (!p)
        return;
    std::vector<int> order;
    for (auto& [id, c] : p->controls)
        if (TakesFocus(*c))
            order.push_back(id);
    if (order.empty())
        return;
    auto pos = std::find(order.begin(), order.end(), p->focus);
    int next;
    if (pos == order.end()) {
        next = backwards ? order.back() : order.front();
    } else if (backwards) {
        next = pos == order.begin() ? order.back() : *(pos - 1);
    } else {
        next = pos + 1 == order.end() ? order.front() : *(pos + 1);
    }
    MoveFocus(panel, next);
}

// A button or toggle operated from the keyboard (shortcut, Enter/space).
static void Operate(int panel, int control) {
    Control* c = FindControl(panel, control);
    if (!c || c->mode == CtrlMode::kIndicator)
        return;
    if (IsToggle(c->kind)) {
        c->value.number = c->value.number != 0 ? 0 : 1;
        MarkControlChanged(panel, control);
        Commit(panel, control);
    } else if (IsButton(c->kind)) {
        Commit(panel, control);
    }
}

static void EnterValue(const InputEvent& e) {
    Control* c = FindControl(e.panel, e.control);
    // Rings change by kSelectIndex only.
    if (!c || c->mode == CtrlMode::kIndicator || c->kind == ControlKind::kRing ||
        c->kind == ControlKind::kMenuRing || c->kind == ControlKind::kPictureRing)
        return;
    if (c->value.type == ValueType::kString) {
        std::string text = NormaliseLines(e.text);
        if (c->kind == ControlKind::kString)
            text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        if (c->maxLength > 0 && Utf8Length(text) > c->maxLength)
            text = Utf8Prefix(text, c->maxLength);
        c->value.text = text;
    } else if (c->value.IsNumeric() && !IsToggle(c->kind) && c->kind != ControlKind::kRing &&
               c->kind != ControlKind::kMenuRing && c->kind != ControlKind::kPictureRing) {
        const double before = c->value.number;
        c->value.number = CoerceNumber(*c, e.number);
        // A knob or slide let go where its last step left it (or handed the same step
        // twice) has not changed: the end of the turn only commits.
        if ((c->kind == ControlKind::kKnob || c->kind == ControlKind::kSlide) &&
            c->value.number == before) {
            if (e.commit && c->mode == CtrlMode::kHot)
                Commit(e.panel, e.control);
            return;
        }
    } else if (IsToggle(c->kind)) {
        c->value.number = e.number != 0 ? 1 : 0;
        MarkControlChanged(e.panel, e.control);
        Commit(e.panel, e.control);
        return;
    } else {
        return;
    }
    MarkControlChanged(e.panel, e.control);
    (void)CallControl(e.panel, e.control, event::kValueChanged);
    c = FindControl(e.panel, e.control);
    if (c && e.commit && c->mode == CtrlMode::kHot)
        Commit(e.panel, e.control);
}

static void HandleKey(const InputEvent& e) {
    Panel* p = P(e.panel);
    if (!p || p->dimmed)
        return;
    int focus = p->focus;
    if (focus && Usable(e.panel, focus)) {
        if (CallControl(e.panel, focus, event::kKeyPress, e.key) != 0)
            return;
    }
    p = P(e.panel);
    if (!p)
        return;
    if ((e.key & ~key::kShift) == key::kTab) {
        TabFocus(e.panel, (e.key & key::kShift) != 0);
        return;
    }
    if (p->menuBar) {
        int item = FindShortcut(p->menuBar, e.key);
        if (item) {
            if (MenuItemChoosable(p->menuBar, item))
                CallMenu(p->menuBar, item, e.panel);
            return;
        }
    }
    for (auto& [id, c] : p->controls) {
        if (c->shortcut == e.key && Usable(e.panel, id)) {
            Operate(e.panel, id);
            return;
        }
    }
    // Alt + the access key marked by "__" in a label.
    int letter = e.key & ~key::kModifierMask;
    if ((e.key & key::kAlt) && letter > ' ' && letter < 0x7F) {
        for (auto& [id, c] : p->controls) {
            auto mark = c->label.find("__");
            if (mark == std::string::npos || mark + 2 >= c->label.size() || !Usable(e.panel, id))
                continue;
            if (std::toupper(static_cast<unsigned char>(c->label[mark + 2])) !=
                std::toupper(letter))
                continue;
            if (IsButton(c->kind) || IsToggle(c->kind)) {
                MoveFocus(e.panel, id);
                Operate(e.panel, id);
            } else if (TakesFocus(*c)) {
                MoveFocus(e.panel, id);
            }
            return;
        }
    }
    if ((e.key == key::kEnter || e.key == ' ') && focus && Usable(e.panel, focus)) {
        Control* c = FindControl(e.panel, focus);
        if (c && (IsButton(c->kind) || (e.key == ' ' && IsToggle(c->kind))))
            Operate(e.panel, focus);
    }
}

static void Dispatch(InputEvent& e) {
    auto& s = S();
    if (e.panel != 0) {
        Panel* p = P(e.panel);
        if (!p || !InputAllowed(e.panel))
            return;
        if (p->dimmed && e.kind != InputEvent::Kind::kCustom)
            return;
    }
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::kPress: {
            if (!Usable(e.panel, e.control))
                return;
            Control* c = FindControl(e.panel, e.control);
            if (c->kind == ControlKind::kTimer)
                return;
            if (TakesFocus(*c) && !HelpCursorShown())
                FocusSilently(e.panel, e.control);
            s.press = {e.panel, e.control, s.modalEpoch, false};
            (void)CallControl(e.panel, e.control, event::kLeftClick);
            return;
        }
        case K::kRelease: {
            auto pr = s.press;
            s.press = {};
            if (pr.graph || pr.panel != e.panel || pr.control != e.control ||
                pr.epoch != s.modalEpoch || !Usable(e.panel, e.control))
                return;
            Control* c = FindControl(e.panel, e.control);
            if (c->mode == CtrlMode::kIndicator)
                return;
            if (IsToggle(c->kind) || IsButton(c->kind))
                Operate(e.panel, e.control);
            return;
        }
        case K::kEnterValue:
            if (Usable(e.panel, e.control))
                EnterValue(e);
            return;
        case K::kSelectIndex: {
            if (!Usable(e.panel, e.control))
                return;
            Control* c = FindControl(e.panel, e.control);
            if (c->mode == CtrlMode::kIndicator)
                return;
            if (SetCtrlIndex(e.panel, e.control, e.index) != 0)
                return;
            (void)CallControl(e.panel, e.control, event::kValueChanged);
            if (FindControl(e.panel, e.control))
                Commit(e.panel, e.control);
            return;
        }
        case K::kKey:
            HandleKey(e);
            return;
        case K::kFocus:
            if (e.control == 0 ||
                (Usable(e.panel, e.control) && TakesFocus(*FindControl(e.panel, e.control))))
                MoveFocus(e.panel, e.control);
            return;
        case K::kMenu: {
            Panel* p = P(e.panel);
            int bar = e.menuBar ? e.menuBar : p->menuBar;
            const MenuBar* b = FindMenuBar(bar);
            if (!b || b->panel != e.panel)
                return;
            if (!MenuItemChoosable(bar, e.item))
                return;
            CallMenu(bar, e.item, e.panel);
            return;
        }
        case K::kClose: {
            Panel* p = P(e.panel);
            if (p->callback) {
                (void)CallPanel(e.panel, event::kClose);
                return;
            }
            // A window that does not answer its close box itself closes as its Escape
            // key does (the OK of an info window).
            for (auto& [id, c] : p->controls)
                if (c->shortcut == key::kEscape && Usable(e.panel, id)) {
                    Operate(e.panel, id);
                    return;
                }
            return;
        }
        case K::kResize: {
            Panel* p = P(e.panel);
            // A size the model already has is the echo of a programmatic change.
            if (p->width == e.width && p->height == e.height)
                return;
            p->width = std::max(0, e.width);
            p->height = std::max(0, e.height);
            Notify(Change::Kind::kPanelChanged, e.panel);
            (void)CallPanel(e.panel, event::kResize);
            return;
        }
        case K::kMove: {
            Panel* p = P(e.panel);
            p->top = e.top;
            p->left = e.left;
            p->autoCenterTop = p->autoCenterLeft = false;
            Notify(Change::Kind::kPanelChanged, e.panel);
            return;
        }
        case K::kGraphPress: {
            if (!Usable(e.panel, e.control))
                return;
            Control* c = FindControl(e.panel, e.control);
            if (!IsGraphKind(c->kind))
                return;
            if (TakesFocus(*c) && !HelpCursorShown())
                FocusSilently(e.panel, e.control);
            s.press = {e.panel, e.control, s.modalEpoch, true};
            (void)CallControl(e.panel, e.control, event::kLeftClick);
            c = FindControl(e.panel, e.control);
            if (!c || c->kind != ControlKind::kGraph || s.press.epoch != s.modalEpoch)
                return;
            GraphCursorInput(*c, e.x, e.y);
            MarkControlChanged(e.panel, e.control);
            (void)CallControl(e.panel, e.control, event::kValueChanged);
            return;
        }
        case K::kGraphMove: {
            if (!s.press.graph || s.press.panel != e.panel || s.press.control != e.control ||
                s.press.epoch != s.modalEpoch || !Usable(e.panel, e.control))
                return;
            Control* c = FindControl(e.panel, e.control);
            if (c->kind != ControlKind::kGraph)
                return;
            GraphCursorInput(*c, e.x, e.y);
            MarkControlChanged(e.panel, e.control);
            (void)CallControl(e.panel, e.control, event::kValueChanged);
            return;
        }
        case K::kGraphRelease: {
            auto pr = s.press;
            s.press = {};
            if (!pr.graph || pr.panel != e.panel || pr.control != e.control ||
                pr.epoch != s.modalEpoch || !Usable(e.panel, e.control))
                return;
            if (FindControl(e.panel, e.control)->kind != ControlKind::kGraph)
                return;
            Commit(e.panel, e.control);
            return;
        }
        case K::kCustom:
            if (e.custom) {
                InCallback running;
                e.custom();
            }
            return;
    }
}

// Ticks every due timer once. Returns how many ticked.
static int RunDueTimers() {
    int ran = 0;
    std::int64_t now = NowUs();
    std::vector<std::pair<int, int>> due;
    for (auto& [h, p] : S().panels)
        for (auto& [id, c] : p->controls)
            if (c->kind == ControlKind::kTimer && c->enabled && !c->tickRunning &&
                c->nextDueUs <= now)
                due.emplace_back(h, id);
    for (auto [panel, control] : due) {
        Control* c = FindControl(panel, control);
        if (!c || !c->enabled || c->tickRunning || c->nextDueUs > now)
            continue;
        std::int64_t step = std::max<std::int64_t>(1, std::llround(c->interval * 1e6));
        std::int64_t sinceMs = (now - c->lastTickUs) / 1000;
        c->lastTickUs = now;
        c->nextDueUs += step;
        if (c->nextDueUs <= now)
            c->nextDueUs = now + step;  // missed ticks are not made up
        c->tickRunning = true;
        struct Running {
            int panel, control;
            ~Running() {
                if (Control* t = FindControl(panel, control))
                    t->tickRunning = false;
            }
        } running{panel, control};
        (void)CallControl(panel, control, event::kTimerTick, static_cast<std::intptr_t>(sinceMs));
        ++ran;
    }
    return ran;
}

// Deferred calls are program code.
static int RunDeferred() {
    ProgramCode code;
    return util::RunDeferredCalls();
}

// One pass: deferred calls, due timers, then one input event (waiting for it when
// `block`). Returns false when nothing can ever come (headless, nothing scripted).
static bool Step(bool block, bool* didSomething) {
    auto& s = S();
    bool did = false;
    if (util::HasDeferredCalls())
        did |= RunDeferred() > 0;
    did |= RunDueTimers() > 0;
    if (s.queue.empty()) {
        int timeout = 0;
        // After a tick or a deferred call the caller looks at quit and commits first.
        if (block && !did && !util::HasDeferredCalls()) {
            std::int64_t due = NextTimerDueUs();
            if (due < 0) {
                timeout = -1;
            } else {
                std::int64_t us = due - NowUs();
                timeout =
                    us <= 0 ? 0
                            : static_cast<int>(std::min<std::int64_t>((us + 999) / 1000, 1 << 30));
            }
        }
        Backend::Wait w;
        {
            // What the drawing side (or a test's scripted step) does while it waits is
            // not part of this call.
            ProgramCode waiting;
            w = B().WaitForInput(timeout);
        }
        if (w == Backend::Wait::kExhausted && s.queue.empty() && !did) {
            *didSomething = false;
            return false;
        }
    }
    if (!s.queue.empty()) {
        InputEvent e = std::move(s.queue.front());
        s.queue.pop_front();
        Dispatch(e);
        did = true;
    }
    *didSomething = did;
    return true;
}

int ProcessPendingEvents() {
    ApiCall call("ProcessPendingEvents");
    auto& s = S();
    int ran = 0;
    // Until the queue is empty and no timer is due. Deferred calls get one pass per
    // event and one at the end, so a call that posts itself again cannot spin here.
    for (;;) {
        bool did = false;
        Step(false, &did);
        if (did)
            ++ran;
        std::int64_t due = NextTimerDueUs();
        if (s.queue.empty() && (due < 0 || due > NowUs()))
            break;
    }
    if (util::HasDeferredCalls() && RunDeferred() > 0)
        ++ran;
    return ran;
}

int RunUserInterface() {
    ApiCall call("RunUserInterface");
    auto& s = S();
    s.quit = false;
    for (;;) {
        bool did = false;
        if (!Step(true, &did))
            return -1;
        if (s.quit) {
            s.quit = false;
            return s.quitCode;
        }
    }
}

void QuitUserInterface(int code) {
    ApiCall call("QuitUserInterface");
    auto& s = S();
    s.quit = true;
    s.quitCode = code;
}

int GetUserEvent(int wait, int* panel, int* control) {
    ApiCall call("GetUserEvent", wait, panel, control);
    auto& s = S();
    s.commitSeen = false;
    struct Depth {
        Depth() { ++S().userEventDepth; }
        ~Depth() { --S().userEventDepth; }
    } depth;
    for (;;) {
        bool did = false;
        bool alive = Step(wait != 0, &did);
        if (s.commitSeen) {
            s.commitSeen = false;
            if (panel)
                *panel = s.commitPanel;
            if (control)
                *control = s.commitControl;
            return call(event::kCommit);
        }
        if (!alive)
            return call(err::kFailed);
        if (!wait && s.queue.empty() && !did)
            return call(0);
    }
}

void ProcessDrawEvents() {
    ApiCall call("ProcessDrawEvents");
    B().ProcessDrawEvents();
}

// ---- Blocking pop-ups ---------------------------------------------------------------

namespace {
struct Modal {
    Modal() { ++S().modalEpoch; }
    ~Modal() { ++S().modalEpoch; }
};
}  // namespace

int MessagePopup(const std::string& title, const std::string& text) {
    ApiCall call("MessagePopup");
    Modal modal;
    B().MessagePopup(title, text);
    return 0;
}

int GenericMessagePopup(const std::string& title, const std::string& text,
                        const std::string& button1, const std::string& button2,
                        const std::string& button3, int enterButton, int escapeButton,
                        int focusButton) {
    ApiCall call("GenericMessagePopup");
    GenericPopupSpec spec;
    spec.title = title;
    spec.text = text;
    for (const std::string* b : {&button1, &button2, &button3}) {
        if (b->empty())
            break;
        spec.buttons.push_back(*b);
    }
    if (spec.buttons.empty())
        spec.buttons.push_back("OK");
    int n = static_cast<int>(spec.buttons.size());
    auto valid = [n](int b) { return b >= 1 && b <= n ? b : kNoButton; };
    spec.enterButton = valid(enterButton);
    spec.escapeButton = valid(escapeButton);
    spec.focusButton = valid(focusButton) ? valid(focusButton) : 1;
    Modal modal;
    int r = B().GenericMessagePopup(spec);
    return r >= 1 && r <= n ? r : err::kFailed;
}

// "*.dmo" -> ".dmo"; empty when the spec names no single extension.
static std::string Extension(const std::string& spec) {
    auto dot = spec.rfind('.');
    if (dot == std::string::npos || spec.find_first_of("*?", dot) != std::string::npos)
        return {};
    return spec.substr(dot);
}

int FileSelectPopup(const std::string& defaultDirectory, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, FileButton button,
                    int restrictExtension, int restrictDirectory, int allowCancel,
                    int allowMakeDirectory, std::string* path) {
    ApiCall call("FileSelectPopup");
    FileSelectSpec spec;
    spec.defaultDirectory = defaultDirectory;
    spec.defaultFileSpec = defaultSpec;
    spec.typeList = typeList;
    spec.title = title;
    spec.button = button;
    spec.restrictToExtension = restrictExtension != 0;
    spec.restrictDirectory = restrictDirectory != 0;
    spec.allowCancel = allowCancel != 0;
    spec.allowMakeDirectory = allowMakeDirectory != 0;
    FileSelectAnswer a;
    {
        Modal modal;
        a = B().FileSelectPopup(spec);
    }
    if (a.result <= 0) {
        if (path)
            path->clear();
        return a.result < 0 ? a.result : 0;
    }
    std::string ext = Extension(defaultSpec);
    if (spec.restrictToExtension && !ext.empty()) {
        std::string name = a.path.substr(a.path.find_last_of("/\\") + 1);
        bool has = name.size() >= ext.size() &&
                   std::equal(ext.rbegin(), ext.rend(), name.rbegin(), [](char x, char y) {
                       return std::tolower(static_cast<unsigned char>(x)) ==
                              std::tolower(static_cast<unsigned char>(y));
                   });
        if (!has) {
            a.path += ext;
            std::error_code ec;
            a.result = std::filesystem::exists(a.path, ec) ? 1 : 2;
        }
    }
    if (path)
        *path = a.path;
    return a.result;
}

int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) {
    ApiCall call("RunPopupMenu", menuBar, menu, panel, top, left);
    const MenuBar* b = FindMenuBar(menuBar);
    if (!b)
        return call(err::kInvalidMenu);
    auto it = b->entries.find(menu);
    if (it == b->entries.end() ||
        (it->second.kind != MenuEntryKind::kMenu && it->second.kind != MenuEntryKind::kSubmenu))
        return call(err::kInvalidMenu);
    int r;
    {
        Modal modal;
        r = B().RunPopupMenu(menuBar, menu, panel, top, left);
    }
    if (r <= 0 || !MenuItemChoosable(menuBar, r))
        return call(0);
    return call(r);
}

// ---- Mouse --------------------------------------------------------------------------

int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown,
                          int* modifiers) {
    ApiCall call("GetRelativeMouseState", panel, control, x, y, leftDown, rightDown, modifiers);
    if (!P(panel))
        return call(err::kInvalidPanel);
    if (control != 0 && !FindControl(panel, control))
        return call(err::kInvalidControl);
    MouseState m = B().GetMouseState(panel, control);
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (leftDown)
        *leftDown = m.leftDown ? 1 : 0;
    if (rightDown)
        *rightDown = m.rightDown ? 1 : 0;
    if (modifiers)
        *modifiers = (m.shift ? key::kShift : 0) | (m.ctrl ? key::kCtrl : 0);
    return call(0);
}

}  // namespace ui
