// Sync: brings the model's dirty marks to the windows and widgets, lays out and scales
// them, places and shows the windows and keeps the focus where the model has it.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace ui::qt {

void QtBackend::Sync() {
    if (syncing_)
        return;
    SyncOnce();
    // A window drawn at a new scale lays out its controls and child windows again.
    if (!rescaled_.empty()) {
        for (int h : PanelHandles())
            if (rescaled_.count(TopLevelOf(h))) {
                dirtyPanels_.insert(h);
                if (const Panel* p = FindPanel(h))
                    for (auto& [id, c] : p->controls)
                        dirtyControls_.insert({h, id});
            }
        rescaled_.clear();
        SyncOnce();
    }
}

void QtBackend::SyncOnce() {
    syncing_ = true;
    for (int h : PanelHandles()) {
        if (!views_.count(h)) {
            auto v = std::make_unique<PanelView>();
            v->handle = h;
            views_[h] = std::move(v);
            dirtyPanels_.insert(h);
            if (const Panel* p = FindPanel(h))
                for (auto& [id, c] : p->controls)
                    dirtyControls_.insert({h, id});
        }
    }
    if (popupsDirty_) {
        for (auto& [h, v] : views_)
            dirtyPanels_.insert(h);
        popupsDirty_ = false;
    }
    // Parents first (creation order), so a child's frame finds its parent's client.
    auto panels = std::move(dirtyPanels_);
    dirtyPanels_.clear();
    // A child window shown or hidden changes the title of the window it sits in.
    std::set<int> tops;
    for (int h : panels)
        if (const Panel* p = FindPanel(h); p && p->parent)
            tops.insert(TopLevelOf(h));
    panels.insert(tops.begin(), tops.end());
    for (int h : PanelHandles())
        if (panels.count(h))
            ApplyPanel(*views_[h], *FindPanel(h), false);
    auto controls = std::move(dirtyControls_);
    dirtyControls_.clear();
    for (auto [h, id] : controls) {
        auto it = views_.find(h);
        Control* c = FindControl(h, id);
        if (it == views_.end() || !c)
            continue;
        ApplyControl(*it->second, *c);
    }
    for (int h : PanelHandles())
        if (panels.count(h))
            ApplyPanel(*views_[h], *FindPanel(h), true);
    KeepFocusInSight();
    if (popupGoneFrom_) {
        ActivateFront(popupGoneFrom_);
        popupGoneFrom_ = 0;
    }
    syncing_ = false;
}

void QtBackend::KeepFocusInSight() {
    for (auto& [h, v] : views_) {
        if (!v->topLevel || !v->frame || !v->frame->isVisible())
            continue;
        QWidget* focus = v->frame->focusWidget();
        if (!focus || !OutOfSight(focus))
            continue;
        // The window's keys go to its keyboard panel: to its focused control, else to
        // its client area, where Tab finds the first control.
        int panel = KeyboardPanel(h);
        PanelView* kv = View(panel);
        const Panel* p = FindPanel(panel);
        if (!kv || !kv->client || !p)
            continue;
        QWidget* target = kv->client;
        if (auto it = kv->controls.find(p->focus);
            it != kv->controls.end() && TakesKeyboard(panel, p->focus) && it->second->FocusWidget())
            target = it->second->FocusWidget();
        target->setFocus(Qt::OtherFocusReason);
    }
}

void QtBackend::ActivateFront(int owner) {
    QWidget* front = nullptr;
    for (auto it = PopupStack().rbegin(); it != PopupStack().rend() && !front; ++it)
        if (PanelView* v = View(*it); v && v->frame && v->frame->isVisible())
            front = v->frame->window();
    if (!front)
        if (PanelView* v = View(owner); v && v->frame && v->frame->isVisible())
            front = v->frame->window();
    if (!front && lastFront_ && lastFront_->isVisible())
        front = lastFront_;
    if (front && !front->isActiveWindow())
        front->activateWindow();
}

void QtBackend::ApplyPanel(PanelView& v, const Panel& p, bool finalPass) {
    if (!finalPass) {
        EnsureFrame(v, p);
        ApplyMenuBar(v, p);
        ApplyToolbar(v, p);
        if (const ProgressDialog* d = FindProgressDialog(p.handle))
            (void)d;
        return;
    }
    // Geometry, title and visibility after the controls are in place.
    v.frame->setWindowTitle(WindowTitle(v, p));
    v.client->setEnabled(!p.dimmed);
    QSize client(std::max(1, p.width), std::max(1, p.height));
    int chrome = (v.menuBar ? v.menuBar->sizeHint().height() : 0) +
                 (v.toolBar ? v.toolBar->sizeHint().height() : 0);
    if (!v.topLevel) {
        double s = ScaleOf(p.handle);
        client = QSize(std::max(1, Scaled(p.width, s)), std::max(1, Scaled(p.height, s)));
        v.client->setFixedSize(client);
        v.frame->setGeometry(Scaled(p.left, s), Scaled(p.top, s), client.width(),
                             client.height() + chrome);
    } else {
        if (p.parent == 0 && p.sizable && !v.modal && !v.frameless) {
            if (v.madeSize.isEmpty() && p.visible)
                v.madeSize = client;
            double s = v.madeSize.isEmpty()
                           ? 1.0
                           : std::min(double(client.width()) / v.madeSize.width(),
                                      double(client.height()) / v.madeSize.height());
            if (s != v.scale) {
                v.scale = s;
                rescaled_.insert(p.handle);
            }
        }
        v.client->applied = client;
        v.client->setMinimumSize(1, 1);
        v.client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!p.sizable || v.frameless || p.parent != 0) {
            int border = v.frameless ? 2 : 0;
            v.frame->setFixedSize(client.width() + border, client.height() + chrome + border);
        } else {
            v.frame->setMinimumSize(1, 1);
            v.frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            QSize want(client.width(), client.height() + chrome);
            if (v.frame->size() != want)
                v.frame->resize(want);
        }
        QPoint at(p.left, p.top);
        if (p.parent != 0) {
            if (PanelView* parent = View(p.parent); parent && parent->client)
                at = parent->client->mapToGlobal(Scaled(at, PointScale(p.parent)));
        } else if (p.autoCenterTop || p.autoCenterLeft) {
            QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            if (p.autoCenterLeft)
                at.setX(screen.left() + (screen.width() - client.width()) / 2);
            if (p.autoCenterTop)
                at.setY(screen.top() + (screen.height() - client.height() - chrome) / 2);
        }
        if (v.frame->pos() != at)
            v.frame->move(at);
    }
    if (p.visible) {
        if (!v.frame->isVisible()) {
            v.frame->show();
            // A child window covers its parent's own controls while it is shown.
            v.frame->raise();
            // The focused button, check box or ring always shows its focus mark: the
            // style draws it only in a window that took a focus move from the keyboard
            // (the model moves the focus itself), and showing forgets that.
            if (v.topLevel) {
                v.frame->setAttribute(Qt::WA_KeyboardFocusChange);
                freshWindows_.push_back(v.frame.data());
            }
        }
        ApplyFocus(v, p);
    } else if (v.frame->isVisible()) {
        v.frame->hide();
    }
}

QString QtBackend::WindowTitle(const PanelView& v, const Panel& p) {
    QString title = QString::fromUtf8(p.title);
    if (!v.topLevel)
        return title;
    QString inner;
    for (int child : p.children) {
        const Panel* c = FindPanel(child);
        PanelView* cv = View(child);
        if (c && cv && !cv->topLevel && c->visible && c->titleBarVisible && !c->title.empty())
            inner = QString::fromUtf8(c->title);
    }
    if (inner.isEmpty())
        return title;
    return title.isEmpty() ? inner : title + QStringLiteral(" - ") + inner;
}

void QtBackend::ApplyFocus(PanelView& v, const Panel& p) {
    if (!p.focus || !TakesKeyboard(p.handle, p.focus))
        return;
    auto it = v.controls.find(p.focus);
    if (it == v.controls.end())
        return;
    // A control the focus moved to by Shift+Tab takes it at its last stop.
    if (v.focusApplied != p.focus) {
        it->second->EnterByTab(tabBackward_);
        tabBackward_ = false;
        v.focusApplied = p.focus;
    }
    QWidget* w = it->second->FocusWidget();
    // Also in a window that is not active: the keys go where the model's focus is
    // once it is.
    if (w && w->isVisible() && !w->hasFocus())
        w->setFocus(Qt::TabFocusReason);
}

void QtBackend::ApplyControl(PanelView& v, Control& c) {
    if (c.kind == ControlKind::kTimer)
        return;
    if (!v.client)
        return;
    if (ToolbarOfControl(c.panel, c.id) != 0) {
        if (auto it = v.controls.find(c.id); it != v.controls.end())
            it->second->Update(c);
        else
            dirtyPanels_.insert(c.panel);  // made with the toolbar
        return;
    }
    double scale = ScaleOf(c.panel);
    auto it = v.controls.find(c.id);
    if (it == v.controls.end()) {
        bool progress = FindProgressDialog(c.panel) && c.kind == ControlKind::kNumeric;
        auto view = std::make_unique<ControlView>(c, v.client, false, progress);
        if (scale != 1.0)
            view->Update(c, scale);
        v.controls[c.id] = std::move(view);
    } else {
        it->second->Update(c, scale);
    }
}

double QtBackend::ScaleOf(int panel) const {
    auto it = views_.find(panel);
    const Panel* p = FindPanel(panel);
    if (it == views_.end() || !p)
        return 1.0;
    if (it->second->topLevel)
        return it->second->scale;
    return p->parent ? ScaleOf(p->parent) : 1.0;
}

double QtBackend::PointScale(int panel) const {
    auto it = views_.find(panel);
    if (it != views_.end() && it->second->topLevel)
        return 1.0;
    return ScaleOf(panel);
}

}  // namespace ui::qt
