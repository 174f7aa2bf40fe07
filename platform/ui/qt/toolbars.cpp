// The toolbars of the Qt backend's windows, built from the model's toolbars.
#include <QBitmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace ui::qt {

namespace {

// Toolbar bitmaps have no alpha: the colour of the top left pixel is the background.
QIcon ToolIcon(const QString& file) {
    // A path that is empty or that QImage cannot read gives a null icon, so the action shows only
    // its description text.
    if (file.isEmpty())
        return {};
    QImage img(file);
    if (img.isNull())
        return {};
    QPixmap pm = QPixmap::fromImage(img);
    // Every pixel that has the exact colour of the top-left pixel becomes transparent, wherever it
    // is in the picture, not only at the edges.
    pm.setMask(pm.createMaskFromColor(img.pixelColor(0, 0)));
    return QIcon(pm);
}

}  // namespace

// Applying the toolbar happens in two stages: the widgets are rebuilt only when the item list's
// signature changes, while the checked and enabled states are set again on every call. If several
// displayed toolbars name this panel, the last one in handle order is used.
void QtBackend::ApplyToolbar(PanelView& v, const Panel& p) {
    const Toolbar* tb = nullptr;
    for (int h : ToolbarHandles())
        if (const Toolbar* t = FindToolbar(h); t && t->panel == p.handle && t->displayed)
            tb = t;
    // When the panel has no displayed toolbar, any old toolbar widget is deleted and the signature
    // is cleared, so a toolbar shown later is always rebuilt.
    if (!tb) {
        if (v.toolBar) {
            delete v.toolBar.data();
            v.toolbarSignature.clear();
        }
        return;
    }
    // The signature holds the handle and, for each item, its kind, active flag, description and
    // image. For example, handle 3 with one active kind-1 item "Open" and image "open.bmp" gives
    // "3|1aOpenopen.bmp;". Value and dimmed are left out because the loop at the end applies them
    // without a rebuild.
    std::string sig = std::to_string(tb->handle) + '|';
    for (const ToolbarItem& it : tb->items)
        sig += std::to_string(static_cast<int>(it.kind)) + (it.active ? "a" : "i") +
               it.description + it.image + ';';
    if (!v.toolBar || sig != v.toolbarSignature) {
        // Entries for the ring controls named in the items are removed before the toolbar is
        // deleted. The ring loop below adds them again for each active ring whose control is
        // found.
        for (const ToolbarItem& it : tb->items)
            if (it.ringControl)
                v.controls.erase(it.ringControl);
        delete v.toolBar.data();
        v.toolBar = new QToolBar(v.frame);
        // A child window's toolbar covers what the parent shows beneath it.
        v.toolBar->setAutoFillBackground(true);
        v.toolBar->setIconSize(QSize(16, 16));
        v.toolBar->setMovable(false);
        // The toolbar goes just under the menu bar, or at the top when there is none. The frame's
        // layout must be a QVBoxLayout for this cast to hold.
        int at = v.menuBar ? 1 : 0;
        static_cast<QVBoxLayout*>(v.frame->layout())->insertWidget(at, v.toolBar);
        v.toolBar->show();
        v.toolbarSignature = sig;
        v.toolbarHandle = tb->handle;
        // The index is 1-based and counts every item, inactive ones included, so index - 1 is
        // always the item's position in tb->items.
        int index = 0;
        for (const ToolbarItem& it : tb->items) {
            ++index;
            if (!it.active)
                continue;
            if (it.kind == ToolbarItemKind::kSeparator) {
                auto* line = new ToolbarSeparator(v.toolBar);
                line->setObjectName(QStringLiteral("separator"));
                v.toolBar->addWidget(line);
                continue;
            }
            if (it.kind == ToolbarItemKind::kRing) {
                // When the panel has no such control, the ring item adds nothing to the toolbar.
                if (Control* c = FindControl(p.handle, it.ringControl)) {
                    auto view = std::make_unique<ControlView>(*c, v.toolBar, true, false);
                    QAction* wa = v.toolBar->addWidget(view->Body());
                    wa->setToolTip(QString::fromUtf8(it.description));
                    view->Body()->setToolTip(QString::fromUtf8(it.description));
                    v.controls[it.ringControl] = std::move(view);
                }
                continue;
            }
            QString file = ResolveImagePath(it.image);
            QAction* a = v.toolBar->addAction(ToolIcon(file), QString::fromUtf8(it.description));
            a->setToolTip(QString::fromUtf8(it.description));
            a->setProperty("dmv7Index", index);
            int toolbar = tb->handle, idx = index;
            // The lambda keeps the toolbar handle and the index rather than tb, and looks the
            // toolbar up again on each click. The checked state is put back to the model's value
            // under a signal blocker, so the model alone decides a toggle's state. The click is
            // posted only after pending edits are finished.
            QObject::connect(a, &QAction::triggered, a, [this, toolbar, idx, a] {
                const Toolbar* t = FindToolbar(toolbar);
                if (t && idx <= static_cast<int>(t->items.size())) {
                    QSignalBlocker block(a);
                    a->setChecked(t->items[static_cast<std::size_t>(idx - 1)].value != 0);
                }
                FinishPendingEdits(nullptr);
                Toolbar_PostClick(toolbar, idx);
                WakeUp();
            });
        }
    }
    // Only image actions carry the index property; the actions behind separators and rings are
    // skipped. Toggle and radio items become checkable and show their value; other kinds stay
    // unchecked. Signals are blocked so that these changes driven by the model emit nothing.
    for (QAction* a : v.toolBar->actions()) {
        QVariant idx = a->property("dmv7Index");
        if (!idx.isValid())
            continue;
        const ToolbarItem& it = tb->items[static_cast<std::size_t>(idx.toInt() - 1)];
        QSignalBlocker block(a);
        bool checkable = it.kind == ToolbarItemKind::kToggle || it.kind == ToolbarItemKind::kRadio;
        a->setCheckable(checkable);
        a->setChecked(checkable && it.value != 0);
        a->setEnabled(!it.dimmed);
    }
}

}  // namespace ui::qt
