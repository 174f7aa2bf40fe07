// Real input at the Qt backend's windows: the mouse the program polls, the cursor, and
// the events taken before a widget sees them (help clicks, Tab, F10, frameless pop-ups).
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace ui::qt {

// Reports the mouse relative to a control or, for control 0 or an unknown control, to the panel's
// client area. The position is the last one a mouse event gave the filter, or the cursor's when
// none came yet. It is divided into panel or control units and floored: with unit 1.5 a local x of
// 45 gives 30, and -1 gives -1, not 0.
MouseState QtBackend::GetMouseState(int panel, int control) {
    Sync();
    // Lets Qt take in the mouse; the handlers only queue input.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MouseState m;
    QPoint global = havePos_ ? lastGlobal_ : QCursor::pos();
    QWidget* ref = ControlWidget(panel, control);
    if (!ref || control == 0)
        ref = PanelClient(panel);
    QPoint local = ref ? ref->mapFromGlobal(global) : global;
    double unit = control == 0 ? PointScale(panel) : ScaleOf(panel);
    m.x = static_cast<int>(std::floor(local.x() / unit));
    m.y = static_cast<int>(std::floor(local.y() / unit));
    // A click that came and went between two polls still counts as pressed once.
    m.leftDown = (buttons_ & Qt::LeftButton) || pressLatched_;
    m.rightDown = (buttons_ & Qt::RightButton) != 0;
    // The latch is cleared on every poll, so a quick click reads as pressed exactly once.
    pressLatched_ = false;
    // Modifiers are asked of the system, not taken from an event, so they are current even with no
    // key event since.
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    m.shift = mods & Qt::ShiftModifier;
    m.ctrl = mods & Qt::ControlModifier;
    return m;
}

void QtBackend::SetMouseCursor(int style) {
    cursorStyle_ = style;
    ApplyCursor();
}

void QtBackend::ShowWaitCursor(bool on) {
    waitCursor_ = on;
    ApplyCursor();
}

// Removes every override cursor Qt has stacked, then sets at most one: the wait cursor wins over
// help, and any style but normal and help shows the arrow.
void QtBackend::ApplyCursor() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (waitCursor_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursorStyle_ == cursor::kHelp)
        QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
    else if (cursorStyle_ != cursor::kNormal)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

bool QtBackend::eventFilter(QObject* watched, QEvent* ev) {
    switch (ev->type()) {
        // Remembers the last plain top-level window to be activated; modal dialogs and frameless
        // pop-ups are not counted.
        case QEvent::WindowActivate:
            for (auto& [h, v] : views_)
                if (v->frame == watched && v->topLevel && !v->modal && !v->frameless)
                    lastFront_ = v->frame.data();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(ev);
            lastGlobal_ = me->globalPosition().toPoint();
            havePos_ = true;
            // Every mouse event carries the whole button state, so a release
            // missed elsewhere is put right by the next move.
            buttons_ = me->buttons();
            if ((ev->type() == QEvent::MouseButtonPress ||
                 ev->type() == QEvent::MouseButtonDblClick) &&
                me->button() == Qt::LeftButton)
                pressLatched_ = true;
            // While a frameless pop-up is on top, presses and releases are kept from other panels'
            // windows; moves still pass, so the position stays current.
            if (ev->type() != QEvent::MouseMove && BlockedByPopup(watched))
                return true;
            // In help mode HelpClick decides whether the click goes any further.
            if (ev->type() != QEvent::MouseMove && CurrentMouseCursor() == cursor::kHelp &&
                HelpClick(watched, me))
                return true;
            break;
        }
        case QEvent::Wheel:
            // A turn of the wheel would change a field without a click.
            if (CurrentMouseCursor() == cursor::kHelp &&
                ControlAt(watched, static_cast<QWheelEvent*>(ev)->position().toPoint()).second)
                return true;
            break;
        case QEvent::Shortcut:
            // A control the user cannot see (under a child window) takes no access key
            // or shortcut.
            if (OutOfSight(watched))
                return true;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (BlockedByPopup(watched))
                return true;
            // Space, Return and Enter would press a control the user cannot see.
            if ((ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return ||
                 ke->key() == Qt::Key_Enter) &&
                OutOfSight(watched))
                return true;
            // Releases pass once those checks are done; F10 and Tab act on the press only.
            if (ev->type() == QEvent::KeyRelease)
                break;
            // The first enabled, visible menu is made active; a menu bar with none lets F10
            // through.
            if (ke->key() == Qt::Key_F10 && ke->modifiers() == Qt::NoModifier)
                if (QMenuBar* bar = MenuBarFor(watched)) {
                    // F10 opens the window's first menu, as on every desktop.
                    for (QAction* a : bar->actions())
                        if (a->isEnabled() && a->isVisible()) {
                            bar->setActiveAction(a);
                            return true;
                        }
                }
            if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && !ke->isAutoRepeat()) {
                // The focus order is the model's (tab order = control ids); a slide's
                // slider and display are two stops of one control.
                int panel = PanelOf(watched);
                const bool backward =
                    ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier);
                // A control with inner stops moves within itself first; otherwise Tab is posted to
                // the model as a panel key and Qt's own focus move stops. A graph is left to its
                // event(), which posts the key itself, and an auto-repeated Tab is not taken here.
                if (ControlView* view = ViewOf(watched); view && view->TabWithin(watched, backward))
                    return true;
                if (panel && !dynamic_cast<GraphView*>(watched)) {
                    InputEvent e;
                    e.kind = InputEvent::Kind::kKey;
                    e.panel = panel;
                    e.key = KeyCodeFromQt(ke->key(), ke->modifiers(), ke->text());
                    Post(std::move(e));
                    return true;
                }
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// Only a QWindow counts as watched, and the point is in its coordinates. The view whose top-level
// window owns it is searched from the widget under the point upward to the nearest control body.
// Returns (panel, control), or (0, 0) over no control.
std::pair<int, int> QtBackend::ControlAt(QObject* watched, QPoint at) const {
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return {0, 0};
    for (auto& [h, v] : views_) {
        if (!v->frame || v->frame->window()->windowHandle() != window)
            continue;
        QWidget* top = v->frame->window();
        QWidget* hit = top->childAt(at);
        for (QWidget* w = hit; w && w != top; w = w->parentWidget())
            for (auto& [panel, view] : views_)
                for (auto& [id, control] : view->controls)
                    if (control->Body() == w)
                        return {panel, id};
        return {0, 0};
    }
    return {0, 0};
}

bool QtBackend::HelpClick(QObject* watched, QMouseEvent* me) {
    // Other buttons are swallowed over a control and passed elsewhere, so a right click opens
    // nothing either.
    if (me->button() != Qt::LeftButton)
        return ControlAt(watched, me->position().toPoint()).second != 0;
    std::pair<int, int> hit = ControlAt(watched, me->position().toPoint());
    InputEvent e;
    e.panel = hit.first;
    // A release goes to the press's panel and names the control only when it ends over the same
    // one, otherwise control 0.
    if (me->type() == QEvent::MouseButtonRelease) {
        // A release with no help press before it is swallowed only over a control.
        if (!helpPress_.first)
            return hit.second != 0;
        e.kind = InputEvent::Kind::kRelease;
        e.panel = helpPress_.first;
        e.control = hit == helpPress_ ? hit.second : 0;
        helpPress_ = {0, 0};
        Post(std::move(e));
        return true;
    }
    // A press outside any control passes on to Qt; a double click is handled as a press.
    if (!hit.second)
        return false;
    helpPress_ = hit;
    e.kind = InputEvent::Kind::kPress;
    e.control = hit.second;
    Post(std::move(e));
    return true;
}

// Finds the watched widget's panel, then climbs through its parents; at each level the panel's own
// visible menu bar wins, then that of a shown child frame inside it.
QMenuBar* QtBackend::MenuBarFor(QObject* watched) {
    int panel = 0;
    for (auto* w = qobject_cast<QWidget*>(watched); w && !panel; w = w->parentWidget())
        for (auto& [h, v] : views_)
            if (v->client == w || v->frame == w)
                panel = h;
    for (const Panel* p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        PanelView* v = View(p->handle);
        if (v && v->menuBar && v->menuBar->isVisible())
            return v->menuBar;
        for (int child : p->children)
            if (PanelView* cv = View(child);
                cv && !cv->topLevel && cv->menuBar && cv->frame && cv->frame->isVisible())
                return cv->menuBar;
    }
    return nullptr;
}

// The panel whose client or frame is o or its nearest ancestor, or 0.
int QtBackend::PanelOf(QObject* o) const {
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        for (auto& [h, v] : views_)
            if (v->client == w || v->frame == w)
                return h;
    return 0;
}

ControlView* QtBackend::ViewOf(QObject* o) const {
    auto [panel, control] = ControlOf(o);
    auto it = views_.find(panel);
    if (!control || it == views_.end())
        return nullptr;
    auto c = it->second->controls.find(control);
    return c == it->second->controls.end() ? nullptr : c->second.get();
}

// Walks from the widget up to the first one that is a control's body; a non-widget object starts
// from its parent.
std::pair<int, int> QtBackend::ControlOf(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w && o)
        w = qobject_cast<QWidget*>(o->parent());  // a control's shortcut
    for (; w; w = w->parentWidget())
        for (auto& [panel, view] : views_)
            for (auto& [id, control] : view->controls)
                if (control->Body() == w)
                    return {panel, id};
    return {0, 0};
}

// Only a control can be out of sight; a panel or unknown widget never is.
bool QtBackend::OutOfSight(QObject* o) const {
    auto [panel, control] = ControlOf(o);
    return control != 0 && !TakesKeyboard(panel, control);
}

// Blocks only when the top pop-up is a frameless panel with a frame; widgets in its own window
// pass, and so do widgets of no panel.
bool QtBackend::BlockedByPopup(QObject* watched) const {
    const auto& stack = PopupStack();
    if (stack.empty())
        return false;
    auto it = views_.find(stack.back());
    if (it == views_.end() || !it->second->frameless || !it->second->frame)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() == it->second->frame->window())
        return false;
    return PanelOf(w) != 0;
}

}  // namespace ui::qt
