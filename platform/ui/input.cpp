// One input event turned into callbacks: clicks, keys and the focus, typed entries,
// menu choices, closes and resizes. Only the dispatcher (dispatch.cpp) calls it.
#include <algorithm>
#include <cmath>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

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
// control clicked does not take the focus, except a field the user types into: what is
// typed next goes there (a window may take such values in help mode too), not to the
// control that had the keyboard.
static bool HelpCursorShown() {
    return S().cursorStyle == cursor::kHelp;
}

static bool TypedInto(const Control& c) {
    switch (c.kind) {
        case ControlKind::kNumeric:
        case ControlKind::kString:
        case ControlKind::kTextBox:
        case ControlKind::kKnob:
        case ControlKind::kSlide:
            return c.mode != CtrlMode::kIndicator;
        default:
            return false;
    }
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

// The value a slide key aims at, or nothing for a key that does not step a slide:
// the arrows by the increment, Page Up/Down by a tenth of the range, Home/End to the
// ends (a vertical slide: up is larger).
static bool SlideTarget(const Control& c, int key, double from, double scale, double* to) {
    const double lo = std::min(c.minValue, c.maxValue), hi = c.maxValue;
    const double increment = c.increment > 0 ? c.increment : 1.0;
    switch (key) {
        case key::kUp:
        case key::kRight:
            *to = from + increment * scale;
            break;
        case key::kDown:
        case key::kLeft:
            *to = from - increment * scale;
            break;
        case key::kPageUp:
            *to = from + (hi - lo) / 10 * scale;
            break;
        case key::kPageDown:
            *to = from - (hi - lo) / 10 * scale;
            break;
        case key::kHome:
            *to = lo;
            return true;
        case key::kEnd:
            *to = hi;
            return true;
        default:
            return false;
    }
    *to = std::clamp(*to, lo, hi);
    return true;
}

// One key's step of a slide: value changed and commit at the value it aims at. A
// program that rounds the value in its commit (to the steps a device can take) may put
// it back where it stood, or behind it: then the step is taken again twice as far, until
// the value has moved the key's way or the end of the range is reached, so every key
// moves a slide that can move. A key at the end of the range does nothing.
static bool StepSlide(int panel, int control, int key) {
    Control* c = FindControl(panel, control);
    if (!c || c->kind != ControlKind::kSlide)
        return false;
    const double from = c->value.number;
    double to = from;
    if (!SlideTarget(*c, key, from, 1.0, &to))
        return false;
    if (c->mode == CtrlMode::kIndicator || !Usable(panel, control))
        return true;
    const bool jump = key == key::kHome || key == key::kEnd;
    const double way = to > from ? 1.0 : -1.0;
    const int epoch = S().modalEpoch;
    for (double scale = 1.0; to != from; scale *= 2) {
        InputEvent step;
        step.kind = InputEvent::Kind::kEnterValue;
        step.panel = panel;
        step.control = control;
        step.number = to;
        EnterValue(step);
        c = FindControl(panel, control);
        // Gone, a pop-up came or went, or the value moved the key's way: done.
        if (!c || jump || S().modalEpoch != epoch || (c->value.number - from) * way > 0)
            return true;
        const double last = to;
        (void)SlideTarget(*c, key, from, scale * 2, &to);
        if (to == last)
            return true;  // the end of the range was tried
    }
    return true;
}

// Keys go to the window the user sees: a panel covered by a child window shown in it
// hands them to that child.
static void HandleKey(const InputEvent& key) {
    InputEvent e = key;
    e.panel = KeyboardPanel(key.panel);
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
    if (focus && StepSlide(e.panel, focus, e.key))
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

void detail::Dispatch(InputEvent& e) {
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
            if (TakesFocus(*c) && (!HelpCursorShown() || TypedInto(*c)))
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
        case K::kStep:
            if (Usable(e.panel, e.control))
                (void)StepSlide(e.panel, e.control, e.key);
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

}  // namespace ui
