// A panel's frame in the Qt backend: a window of its own (main window, dialog, frameless
// tip) or a frame inside its parent's client area; made, changed in kind and destroyed.
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/ui.h"

namespace ui::qt {

void PanelFrame::closeEvent(QCloseEvent* ev) {
    // The program decides whether the window closes; one without a close box is not
    // closed by the user at all (the window manager may still offer a way).
    ev->ignore();
    const Panel* p = FindPanel(panel_);
    if (p && !p->closeBox)
        return;
    InputEvent e;
    e.kind = InputEvent::Kind::kClose;
    e.panel = panel_;
    Post(std::move(e));
}

void PanelFrame::changeEvent(QEvent* ev) {
    QWidget::changeEvent(ev);
    if (ev->type() != QEvent::WindowStateChange || !isWindow())
        return;
    const Panel* p = FindPanel(panel_);
    if (!p)
        return;
    if ((isMinimized() && !p->canMinimize) || (isMaximized() && !(p->canMaximize && p->sizable)))
        QTimer::singleShot(0, this, [this] { showNormal(); });
}

void ClientArea::resizeEvent(QResizeEvent*) {
    if (!reportResize || size() == applied)
        return;
    const Panel* p = FindPanel(panel_);
    if (!p || (p->width == width() && p->height == height()))
        return;
    InputEvent e;
    e.kind = InputEvent::Kind::kResize;
    e.panel = panel_;
    e.width = width();
    e.height = height();
    Post(std::move(e));
}

namespace {

// A window's kind and the buttons of its title bar: those the panel allows (a window
// that cannot be sized has no maximise button; one without a close box no window menu,
// which would close it too).
Qt::WindowFlags FrameFlags(const Panel& p, bool topLevel, bool modal, bool frameless) {
    if (!topLevel)
        return Qt::Widget;
    if (frameless)
        return Qt::Tool | Qt::FramelessWindowHint;
    Qt::WindowFlags f = p.parent == 0 && !modal ? Qt::Window : Qt::Dialog;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (p.canMinimize)
        f |= Qt::WindowMinimizeButtonHint;
    if (p.canMaximize && p.sizable)
        f |= Qt::WindowMaximizeButtonHint;
    if (p.closeBox)
        f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    return f;
}

}  // namespace

void QtBackend::DestroyView(PanelView& v) {
    v.controls.clear();
    if (v.frame) {
        // Child frames inside this one belong to their own views.
        for (auto& [h, other] : views_)
            if (other.get() != &v && other->frame && other->frame->parentWidget() &&
                v.frame->isAncestorOf(other->frame)) {
                other->controls.clear();
                other->frame->setParent(nullptr);
                other->frame->hide();
            }
        delete v.frame.data();
    }
}

void QtBackend::EnsureFrame(PanelView& v, const Panel& p) {
    bool topLevel = p.parent == 0 || IsPopup(p.handle) || !p.titleBarVisible;
    bool frameless = !p.titleBarVisible;
    bool modal = IsPopup(p.handle) && !frameless;
    PanelView* parent = p.parent ? View(p.parent) : nullptr;
    if (v.frame && !p.visible) {
        // A window that goes keeps its kind until it is shown again: turning a closing
        // dialog back into a child widget destroys its native window while the focus
        // goes back, and leaves the application without an active window.
        v.frame->hide();
        return;
    }
    const Qt::WindowFlags flags = FrameFlags(p, topLevel, modal, frameless);
    if (v.frame && v.topLevel == topLevel && v.modal == modal && v.frameless == frameless &&
        (topLevel || (parent && v.frame->parentWidget() == parent->client))) {
        // New title bar buttons: the window goes and comes back with them (the final pass
        // of the sync shows it again).
        if (v.flags != flags) {
            v.frame->setWindowFlags(flags);
            v.flags = flags;
        }
        return;
    }
    if (!v.frame) {
        v.frame = new PanelFrame(p.handle);
        auto* lay = new QVBoxLayout(v.frame);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        v.client = new ClientArea(p.handle, v.frame);
        v.client->setAutoFillBackground(true);
        lay->addWidget(v.client, 1);
    }
    bool wasVisible = v.frame->isVisible();
    v.frame->hide();
    QWidget* parentWidget = topLevel ? (parent && parent->frame ? parent->frame->window() : nullptr)
                                     : (parent ? parent->client.data() : nullptr);
    v.frame->setParent(parentWidget, flags);
    v.flags = flags;
    v.frame->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    v.topLevel = topLevel;
    v.modal = modal;
    v.frameless = frameless;
    v.placed = false;
    v.client->reportResize = topLevel && p.parent == 0;
    // A window without a title bar (the help pop-up) looks like a tool tip: a thin
    // dark border round a light yellow area.
    int border = frameless ? 1 : 0;
    v.frame->layout()->setContentsMargins(border, border, border, border);
    QPalette framePal = v.frame->palette();
    framePal.setColor(QPalette::Window, frameless
                                            ? QColor(60, 60, 60)
                                            : QApplication::palette().color(QPalette::Window));
    v.frame->setPalette(framePal);
    v.frame->setAutoFillBackground(frameless);
    QPalette clientPal = v.client->palette();
    clientPal.setColor(QPalette::Window, frameless
                                             ? QColor(255, 255, 225)
                                             : QApplication::palette().color(QPalette::Window));
    v.client->setPalette(clientPal);
    (void)wasVisible;
}

}  // namespace ui::qt
