// The Qt backend: keeps one view per panel, brings the model's dirty marks to the
// widgets, runs the Qt event loop in WaitForInput and the blocking pop-ups.
#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/ui/backend.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/control_views.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

// The system's font library keeps its configuration cache for the whole process; the
// leak checker of sanitizer builds is told so (only those builds call this hook).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace ui::qt {

namespace {

class QtBackend;
QtBackend* gBackend = nullptr;
QApplication* gOwnApp = nullptr;

// Toolbar bitmaps have no alpha: the colour of the top left pixel is the background.
QIcon ToolIcon(const QString& file) {
    if (file.isEmpty())
        return {};
    QImage img(file);
    if (img.isNull())
        return {};
    QPixmap pm = QPixmap::fromImage(img);
    pm.setMask(pm.createMaskFromColor(img.pixelColor(0, 0)));
    return QIcon(pm);
}

bool IsPopup(int panel) {
    for (int p : PopupStack())
        if (p == panel)
            return true;
    return false;
}

// The outer widget of a panel: a window of its own or a frame inside the parent.
class PanelFrame : public QWidget {
  public:
    explicit PanelFrame(int panel) : panel_(panel) {}

  protected:
    void closeEvent(QCloseEvent* ev) override {
        // The program decides whether the window closes.
        ev->ignore();
        InputEvent e;
        e.kind = InputEvent::Kind::kClose;
        e.panel = panel_;
        Post(std::move(e));
    }

  private:
    int panel_;
};

// The client area: reports the user's resizes of a top-level window.
class ClientArea : public QWidget {
  public:
    ClientArea(int panel, QWidget* parent) : QWidget(parent), panel_(panel) {}
    bool reportResize = false;
    QSize applied;  // the size the model asked for last (its echo is not a user resize)

  protected:
    void resizeEvent(QResizeEvent*) override {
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

  private:
    int panel_;
};

struct PanelView {
    int handle = 0;
    QPointer<PanelFrame> frame;
    QPointer<ClientArea> client;
    QPointer<QMenuBar> menuBar;
    QPointer<QToolBar> toolBar;
    QPointer<QLabel> titleBar;  // progress pop-ups show their label here
    bool topLevel = false, modal = false, frameless = false;
    bool placed = false;
    int menuBarHandle = 0;
    std::string menuSignature, toolbarSignature;
    std::map<int, QAction*> actions;
    std::map<int, std::unique_ptr<ControlView>> controls;
    int toolbarHandle = 0;
    // A main window the user makes larger draws its contents (and the child windows in
    // it) larger by `scale`, from the size it was first shown at.
    QSize madeSize;
    double scale = 1.0;
};

class QtBackend : public Backend, public QObject {
  public:
    QtBackend() { qApp->installEventFilter(this); }
    ~QtBackend() override {
        qApp->removeEventFilter(this);
        for (auto& [h, v] : views_)
            DestroyView(*v);
        views_.clear();
    }

    void Notify(const Change& c) override {
        using Kind = Change::Kind;
        switch (c.kind) {
            case Kind::kPanelCreated:
            case Kind::kPanelChanged:
                dirtyPanels_.insert(c.panel);
                break;
            case Kind::kPanelDiscarded:
                if (auto it = views_.find(c.panel); it != views_.end()) {
                    DestroyView(*it->second);
                    views_.erase(it);
                }
                dirtyPanels_.erase(c.panel);
                break;
            case Kind::kControlCreated:
            case Kind::kControlChanged:
                dirtyControls_.insert({c.panel, c.control});
                break;
            case Kind::kControlDiscarded:
                if (auto it = views_.find(c.panel); it != views_.end())
                    it->second->controls.erase(c.control);
                dirtyControls_.erase({c.panel, c.control});
                break;
            case Kind::kMenuBarChanged:
            case Kind::kMenuBarDiscarded:
                if (c.panel)
                    dirtyPanels_.insert(c.panel);
                for (auto& [h, v] : views_)
                    if (v->menuBarHandle == c.menuBar)
                        dirtyPanels_.insert(h);
                break;
            case Kind::kPopupsChanged:
                popupsDirty_ = true;
                dirtyPanels_.insert(c.panel);
                if (!IsPopup(c.panel))
                    popupGoneFrom_ = TopLevelOf(c.panel);
                break;
        }
        // A change made while Qt's loop runs (not from a callback) is drawn from there.
        if (loop_ && !syncQueued_) {
            syncQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                syncQueued_ = false;
                Sync();
            });
        }
        WakeUp();
    }

    void ProcessDrawEvents() override {
        Sync();
        // Paint what changed; input stays with Qt until the next wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    Wait WaitForInput(int timeoutMs) override {
        Sync();
        if (PendingInputCount() > 0)
            return Wait::kDone;
        if (timeoutMs == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return Wait::kDone;
        }
        QEventLoop loop;
        QEventLoop* outer = loop_;
        loop_ = &loop;
        QTimer deadline;
        if (timeoutMs > 0) {
            deadline.setSingleShot(true);
            QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
            deadline.start(timeoutMs);
        }
        // A change made by an event handler (Toolbar_PostClick) may already be queued.
        if (PendingInputCount() == 0)
            loop.exec();
        loop_ = outer;
        return Wait::kDone;
    }

    void WakeUp() {
        if (loop_ && PendingInputCount() > 0)
            loop_->quit();
    }

    // ---- Pop-ups ------------------------------------------------------------------

    void MessagePopup(const std::string& title, const std::string& text) override {
        GenericPopupSpec spec;
        spec.title = title;
        spec.text = text;
        spec.buttons = {"OK"};
        spec.enterButton = 1;
        spec.escapeButton = 1;
        (void)GenericMessagePopup(spec);
    }

    int GenericMessagePopup(const GenericPopupSpec& spec) override {
        Sync();
        QDialog dlg(ActiveWindow());
        dlg.setWindowTitle(QString::fromUtf8(spec.title));
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.setMinimumWidth(260);
        auto* lay = new QVBoxLayout(&dlg);
        auto* text = new QLabel(QString::fromUtf8(spec.text), &dlg);
        text->setTextFormat(Qt::PlainText);
        text->setContentsMargins(8, 8, 8, 8);
        lay->addWidget(text);
        auto* row = new QHBoxLayout;
        row->addStretch();
        int answer = 0;
        std::vector<QPushButton*> buttons;
        for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
            auto* b = new QPushButton(MnemonicText(spec.buttons[i]), &dlg);
            int number = static_cast<int>(i) + 1;
            b->setAutoDefault(false);
            b->setDefault(number == spec.enterButton);
            QObject::connect(b, &QPushButton::clicked, &dlg, [&answer, &dlg, number] {
                answer = number;
                dlg.accept();
            });
            row->addWidget(b);
            buttons.push_back(b);
        }
        row->addStretch();
        lay->addLayout(row);
        struct Keys : QObject {
            int enter = 0, escape = 0;
            int* answer = nullptr;
            QDialog* dlg = nullptr;
            bool eventFilter(QObject*, QEvent* ev) override {
                if (ev->type() != QEvent::KeyPress)
                    return false;
                int k = static_cast<QKeyEvent*>(ev)->key();
                int pick = (k == Qt::Key_Return || k == Qt::Key_Enter) ? enter
                           : k == Qt::Key_Escape                       ? escape
                                                                       : -1;
                if (pick < 0)
                    return false;
                if (pick > 0) {
                    *answer = pick;
                    dlg->accept();
                }
                return true;  // Enter/Escape without a button do nothing
            }
        } keys;
        keys.enter = spec.enterButton;
        keys.escape = spec.escapeButton;
        keys.answer = &answer;
        keys.dlg = &dlg;
        dlg.installEventFilter(&keys);
        for (QPushButton* b : buttons)
            b->installEventFilter(&keys);
        if (spec.focusButton >= 1 && spec.focusButton <= static_cast<int>(buttons.size()))
            buttons[static_cast<std::size_t>(spec.focusButton - 1)]->setFocus();
        for (;;) {
            dlg.exec();
            if (answer <= 0 && spec.escapeButton > 0)
                answer = spec.escapeButton;  // the close box counts as Escape
            if (answer > 0)
                break;
        }
        ActivateFront(0);
        return answer;
    }

    FileSelectAnswer FileSelectPopup(const FileSelectSpec& spec) override {
        Sync();
        QFileDialog dlg(ActiveWindow(), QString::fromUtf8(spec.title));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        dlg.setWindowModality(Qt::ApplicationModal);
        bool save = spec.button == FileButton::kSave;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save || spec.button == FileButton::kOk ? QFileDialog::AnyFile
                                                               : QFileDialog::ExistingFile);
        if (!spec.allowMakeDirectory)
            dlg.setOption(QFileDialog::ReadOnly);
        QString dir = spec.defaultDirectory.empty() ? QDir::currentPath()
                                                    : QString::fromUtf8(spec.defaultDirectory);
        dlg.setDirectory(dir);
        QStringList filters;
        QString pattern = QString::fromUtf8(spec.defaultFileSpec);
        // A pattern is its own description: "*.dmo", not "*.dmo (*.dmo)".
        if (!pattern.isEmpty())
            filters << pattern;
        for (const QString& t : QString::fromUtf8(spec.typeList).split(';', Qt::SkipEmptyParts))
            if (t.trimmed() != pattern)
                filters << t.trimmed();
        if (!spec.restrictToExtension)
            filters << QStringLiteral("Alle Dateien (*)");
        dlg.setNameFilters(filters);
        QString ext = QFileInfo(pattern).suffix();
        if (!ext.contains('*') && !ext.isEmpty())
            dlg.setDefaultSuffix(ext);
        switch (spec.button) {
            case FileButton::kSave:
                dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
                break;
            case FileButton::kLoad:
                dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Laden"));
                break;
            case FileButton::kSelect:
                dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
                break;
            case FileButton::kOk:
                dlg.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
                break;
        }
        dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
        // Room for the German column titles and a folder's type ("Verzeichnis"): the
        // name takes what the others leave.
        dlg.resize(760, 460);
        if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = tree->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        bool accepted = dlg.exec() == QDialog::Accepted;
        ActivateFront(0);
        if (!accepted || dlg.selectedFiles().isEmpty())
            return {0, {}};
        QString path = dlg.selectedFiles().first();
        FileSelectAnswer a;
        a.path = QDir::toNativeSeparators(path).toStdString();
        a.result = QFileInfo::exists(path) ? 1 : 2;
        return a;
    }

    int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) override {
        Sync();
        const MenuBar* bar = FindMenuBar(menuBar);
        if (!bar)
            return 0;
        QMenu qm;
        int chosen = 0;
        std::map<QAction*, int> ids;
        BuildMenu(*bar, menu, &qm, &ids, nullptr);
        QAction* a = nullptr;
        QWidget* client = PanelClient(panel);
        QPoint at = client ? client->mapToGlobal(Scaled(QPoint(left, top), PointScale(panel)))
                           : QCursor::pos();
        a = qm.exec(at);
        if (a && ids.count(a))
            chosen = ids[a];
        return chosen;
    }

    // ---- Mouse --------------------------------------------------------------------

    MouseState GetMouseState(int panel, int control) override {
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
        pressLatched_ = false;
        Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        m.shift = mods & Qt::ShiftModifier;
        m.ctrl = mods & Qt::ControlModifier;
        return m;
    }

    void SetMouseCursor(int style) override {
        cursorStyle_ = style;
        ApplyCursor();
    }

    void ShowWaitCursor(bool on) override {
        waitCursor_ = on;
        ApplyCursor();
    }

    void ApplyCursor() {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (waitCursor_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (cursorStyle_ == cursor::kHelp)
            QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
        else if (cursorStyle_ != cursor::kNormal)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }

    void MeasureText(const std::string& text, int* width, int* height) override {
        QFontMetrics fm(ControlFont());
        QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000),
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                  QString::fromUtf8(text));
        *width = r.width() + 4;
        *height = std::max(r.height(), fm.height()) + 2;
    }

    // ---- Sync ---------------------------------------------------------------------

    void Sync() {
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

    void SyncOnce() {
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
        if (popupGoneFrom_) {
            ActivateFront(popupGoneFrom_);
            popupGoneFrom_ = 0;
        }
        syncing_ = false;
    }

    // The window in front after a modal window went: the innermost pop-up left, else
    // the window the pop-up belonged to, else the window last active. Activated here, as not every
    // window system (none offscreen) hands the focus back, and Qt takes keys and focus moves only
    // in the active window.
    void ActivateFront(int owner) {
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

    // The top-level panel a panel sits in (itself when it has no parent).
    static int TopLevelOf(int panel) {
        const Panel* p = FindPanel(panel);
        while (p && p->parent)
            p = FindPanel(p->parent);
        return p ? p->handle : 0;
    }

    PanelView* View(int panel) {
        auto it = views_.find(panel);
        return it == views_.end() ? nullptr : it->second.get();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        switch (ev->type()) {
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
                if (ev->type() != QEvent::MouseMove && BlockedByPopup(watched))
                    return true;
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
            case QEvent::KeyPress: {
                auto* ke = static_cast<QKeyEvent*>(ev);
                if (BlockedByPopup(watched))
                    return true;
                if (ke->key() == Qt::Key_F10 && ke->modifiers() == Qt::NoModifier)
                    if (QMenuBar* bar = MenuBarFor(watched)) {
                        // F10 opens the window's first menu, as on every desktop.
                        for (QAction* a : bar->actions())
                            if (a->isEnabled() && a->isVisible()) {
                                bar->setActiveAction(a);
                                return true;
                            }
                    }
                if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
                    !ke->isAutoRepeat()) {
                    // The focus order is the model's (tab order = control ids).
                    int panel = PanelOf(watched);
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

  private:
    // The control under a point of one of our windows (the window-level event comes
    // before Qt hands it to a widget or moves the focus); {0, 0} = none.
    std::pair<int, int> ControlAt(QObject* watched, QPoint at) const {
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

    // In direct-help mode a click on a control is only the click: the model gets the
    // press and release, the widget nothing (no list opens, no arrow steps, no field
    // takes the focus).
    bool HelpClick(QObject* watched, QMouseEvent* me) {
        if (me->button() != Qt::LeftButton)
            return ControlAt(watched, me->position().toPoint()).second != 0;
        std::pair<int, int> hit = ControlAt(watched, me->position().toPoint());
        InputEvent e;
        e.panel = hit.first;
        if (me->type() == QEvent::MouseButtonRelease) {
            if (!helpPress_.first)
                return hit.second != 0;
            e.kind = InputEvent::Kind::kRelease;
            e.panel = helpPress_.first;
            e.control = hit == helpPress_ ? hit.second : 0;
            helpPress_ = {0, 0};
            Post(std::move(e));
            return true;
        }
        if (!hit.second)
            return false;
        helpPress_ = hit;
        e.kind = InputEvent::Kind::kPress;
        e.control = hit.second;
        Post(std::move(e));
        return true;
    }

    // The menu bar a key in `watched` reaches: its panel's, else that of the child
    // window shown in it, else its parent's.
    QMenuBar* MenuBarFor(QObject* watched) {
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

    // The panel whose client holds a widget, 0 = none of ours.
    int PanelOf(QObject* o) const {
        for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
            for (auto& [h, v] : views_)
                if (v->client == w)
                    return h;
        return 0;
    }

    // Input to a window outside the innermost frameless pop-up (Qt's modality keeps
    // the others out): the mouse poll still sees it, the widgets do not.
    bool BlockedByPopup(QObject* watched) const {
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

    QWidget* ActiveWindow() {
        for (auto it = PopupStack().rbegin(); it != PopupStack().rend(); ++it)
            if (PanelView* v = View(*it); v && v->frame && v->frame->isVisible())
                return v->frame->window();
        if (QWidget* w = QApplication::activeWindow())
            return w;
        for (int h : PanelHandles())
            if (PanelView* v = View(h); v && v->topLevel && v->frame && v->frame->isVisible())
                return v->frame;
        return nullptr;
    }

    void DestroyView(PanelView& v) {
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

    void EnsureFrame(PanelView& v, const Panel& p) {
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
        if (v.frame && v.topLevel == topLevel && v.modal == modal && v.frameless == frameless &&
            (topLevel || (parent && v.frame->parentWidget() == parent->client)))
            return;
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
        QWidget* parentWidget = topLevel
                                    ? (parent && parent->frame ? parent->frame->window() : nullptr)
                                    : (parent ? parent->client.data() : nullptr);
        Qt::WindowFlags flags = Qt::Widget;
        if (topLevel) {
            flags = p.parent == 0 && !modal ? Qt::Window : Qt::Dialog;
            if (frameless)
                flags = Qt::Tool | Qt::FramelessWindowHint;
        }
        v.frame->setParent(parentWidget, flags);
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

    std::string MenuSignature(const MenuBar& b) const {
        std::string s;
        for (auto& [id, e] : b.entries)
            s += std::to_string(id) + ':' + std::to_string(static_cast<int>(e.kind)) + ':' +
                 std::to_string(e.parent) + ':' + std::to_string(e.submenu) + ':' +
                 std::to_string(e.shortcut) + ';';
        for (int m : b.menus)
            s += std::to_string(m) + ',';
        return s;
    }

    // Fills `menu` with the entries of menu id `id` (a top menu or submenu).
    void BuildMenu(const MenuBar& b, int id, QMenu* menu, std::map<QAction*, int>* ids,
                   std::map<int, QAction*>* byId) {
        auto it = b.entries.find(id);
        if (it == b.entries.end())
            return;
        for (int child : it->second.children) {
            auto ce = b.entries.find(child);
            if (ce == b.entries.end())
                continue;
            const MenuEntry& e = ce->second;
            if (e.kind == MenuEntryKind::kSeparator) {
                menu->addSeparator();
                continue;
            }
            if (e.kind != MenuEntryKind::kItem)
                continue;
            QAction* a;
            if (e.submenu) {
                QMenu* sub = menu->addMenu(MnemonicText(e.label));
                BuildMenu(b, e.submenu, sub, ids, byId);
                a = sub->menuAction();
            } else {
                a = menu->addAction(MnemonicText(e.label));
                a->setShortcut(KeySequenceFromCode(e.shortcut));
            }
            a->setEnabled(!e.dimmed);
            a->setCheckable(e.checked);
            a->setChecked(e.checked);
            if (ids)
                (*ids)[a] = child;
            if (byId)
                (*byId)[child] = a;
        }
    }

    // The titles of a bar's menus, each with an access key for Alt: the one its label
    // marks ("__"), else its first letter that no other menu of the bar and no control
    // of its window marks (Alt+H would otherwise only move the focus between "Hilfe"
    // and "zurück zum __Hauptfenster").
    static std::map<int, QString> MenuTitles(const MenuBar& b, const Panel& p) {
        std::map<int, QString> titles;
        std::set<QChar> used;
        auto markOf = [&used](const std::string& label) {
            if (auto mark = label.find("__"); mark != std::string::npos && mark + 2 < label.size())
                used.insert(QString::fromUtf8(label.substr(mark + 2)).front().toUpper());
        };
        for (int m : b.menus)
            if (auto e = b.entries.find(m); e != b.entries.end())
                markOf(e->second.label);
        for (const auto& [id, c] : p.controls)
            markOf(c->label);
        for (int m : b.menus) {
            auto e = b.entries.find(m);
            if (e == b.entries.end())
                continue;
            QString title = MnemonicText(e->second.label);
            if (e->second.label.find("__") == std::string::npos) {
                for (qsizetype i = 0; i < title.size(); ++i) {
                    QChar c = title[i].toUpper();
                    if (title[i].isLetterOrNumber() && !used.count(c)) {
                        used.insert(c);
                        title.insert(i, '&');
                        break;
                    }
                }
            }
            titles[m] = title;
        }
        return titles;
    }

    void ApplyMenuBar(PanelView& v, const Panel& p) {
        const MenuBar* b = p.menuBar ? FindMenuBar(p.menuBar) : nullptr;
        if (!b) {
            delete v.menuBar.data();
            v.menuBarHandle = 0;
            v.actions.clear();
            v.menuSignature.clear();
            return;
        }
        std::string sig = MenuSignature(*b);
        if (!v.menuBar || v.menuBarHandle != b->handle || sig != v.menuSignature) {
            delete v.menuBar.data();
            v.actions.clear();
            v.menuBar = new QMenuBar(v.frame);
            v.menuBar->setNativeMenuBar(false);
            static_cast<QVBoxLayout*>(v.frame->layout())->insertWidget(0, v.menuBar);
            v.menuBar->show();
            v.menuBarHandle = b->handle;
            v.menuSignature = sig;
            std::map<int, QString> titles = MenuTitles(*b, p);
            for (int m : b->menus) {
                auto e = b->entries.find(m);
                if (e == b->entries.end())
                    continue;
                QMenu* menu = v.menuBar->addMenu(titles[m]);
                v.actions[m] = menu->menuAction();
                BuildMenu(*b, m, menu, nullptr, &v.actions);
            }
            int panel = p.handle, bar = b->handle;
            for (auto& [id, a] : v.actions) {
                int item = id;
                QObject::connect(a, &QAction::triggered, a, [panel, bar, item, a] {
                    // The check mark is the program's: undo Qt's own toggle.
                    const MenuBar* mb = FindMenuBar(bar);
                    if (mb && mb->entries.count(item)) {
                        QSignalBlocker block(a);
                        a->setChecked(mb->entries.at(item).checked);
                    }
                    InputEvent e;
                    e.kind = InputEvent::Kind::kMenu;
                    e.panel = panel;
                    e.menuBar = bar;
                    e.item = item;
                    Post(std::move(e));
                });
            }
        }
        std::map<int, QString> titles = MenuTitles(*b, p);
        for (auto& [id, a] : v.actions) {
            const MenuEntry& e = b->entries.at(id);
            QSignalBlocker block(a);
            a->setText(titles.count(id) ? titles[id] : MnemonicText(e.label));
            a->setEnabled(!e.dimmed);
            a->setCheckable(e.checked);
            a->setChecked(e.checked);
        }
    }

    void ApplyToolbar(PanelView& v, const Panel& p) {
        const Toolbar* tb = nullptr;
        for (int h : ToolbarHandles())
            if (const Toolbar* t = FindToolbar(h); t && t->panel == p.handle && t->displayed)
                tb = t;
        if (!tb) {
            if (v.toolBar) {
                delete v.toolBar.data();
                v.toolbarSignature.clear();
            }
            return;
        }
        std::string sig = std::to_string(tb->handle) + '|';
        for (const ToolbarItem& it : tb->items)
            sig += std::to_string(static_cast<int>(it.kind)) + (it.active ? "a" : "i") +
                   it.description + it.image + ';';
        if (!v.toolBar || sig != v.toolbarSignature) {
            for (const ToolbarItem& it : tb->items)
                if (it.ringControl)
                    v.controls.erase(it.ringControl);
            delete v.toolBar.data();
            v.toolBar = new QToolBar(v.frame);
            // A child window's toolbar covers what the parent shows beneath it.
            v.toolBar->setAutoFillBackground(true);
            v.toolBar->setIconSize(QSize(16, 16));
            v.toolBar->setMovable(false);
            int at = v.menuBar ? 1 : 0;
            static_cast<QVBoxLayout*>(v.frame->layout())->insertWidget(at, v.toolBar);
            v.toolBar->show();
            v.toolbarSignature = sig;
            v.toolbarHandle = tb->handle;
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
                QAction* a =
                    v.toolBar->addAction(ToolIcon(file), QString::fromUtf8(it.description));
                a->setToolTip(QString::fromUtf8(it.description));
                a->setProperty("dmv7Index", index);
                int toolbar = tb->handle, idx = index;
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
        for (QAction* a : v.toolBar->actions()) {
            QVariant idx = a->property("dmv7Index");
            if (!idx.isValid())
                continue;
            const ToolbarItem& it = tb->items[static_cast<std::size_t>(idx.toInt() - 1)];
            QSignalBlocker block(a);
            bool checkable =
                it.kind == ToolbarItemKind::kToggle || it.kind == ToolbarItemKind::kRadio;
            a->setCheckable(checkable);
            a->setChecked(checkable && it.value != 0);
            a->setEnabled(!it.dimmed);
        }
    }

    void ApplyPanel(PanelView& v, const Panel& p, bool finalPass) {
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
            }
            ApplyFocus(v, p);
        } else if (v.frame->isVisible()) {
            v.frame->hide();
        }
    }

    // A window's title; a child window shown inside it draws no title bar of its own,
    // so its title joins the window's ("DMV7R-Steuerung - Konfiguration").
    QString WindowTitle(const PanelView& v, const Panel& p) {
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

    void ApplyFocus(PanelView& v, const Panel& p) {
        if (!p.focus)
            return;
        auto it = v.controls.find(p.focus);
        if (it == v.controls.end())
            return;
        QWidget* w = it->second->FocusWidget();
        // Also in a window that is not active: the keys go where the model's focus is
        // once it is.
        if (w && w->isVisible() && !w->hasFocus())
            w->setFocus(Qt::TabFocusReason);
    }

    void ApplyControl(PanelView& v, Control& c) {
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

    // How much larger than made a panel's controls are drawn: its window's scale.
    double ScaleOf(int panel) const {
        auto it = views_.find(panel);
        const Panel* p = FindPanel(panel);
        if (it == views_.end() || !p)
            return 1.0;
        if (it->second->topLevel)
            return it->second->scale;
        return p->parent ? ScaleOf(p->parent) : 1.0;
    }
    // The unit of positions relative to a panel (the mouse, pop-ups placed in it): the
    // pixel of a window of its own, the scaled unit inside a child window.
    double PointScale(int panel) const {
        auto it = views_.find(panel);
        if (it != views_.end() && it->second->topLevel)
            return 1.0;
        return ScaleOf(panel);
    }
    static int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }
    static QPoint Scaled(QPoint at, double s) { return {Scaled(at.x(), s), Scaled(at.y(), s)}; }

    std::map<int, std::unique_ptr<PanelView>> views_;
    std::set<int> dirtyPanels_;
    std::set<std::pair<int, int>> dirtyControls_;
    bool popupsDirty_ = false;
    std::set<int> rescaled_;       // windows whose scale changed in this sync
    QPointer<QWidget> lastFront_;  // the top-level window (no pop-up) active last
    int popupGoneFrom_ = 0;        // top-level panel of a pop-up removed since the last sync
    bool syncing_ = false;
    bool syncQueued_ = false;
    QEventLoop* loop_ = nullptr;
    QPoint lastGlobal_;
    bool havePos_ = false;
    Qt::MouseButtons buttons_;
    bool pressLatched_ = false;
    std::pair<int, int> helpPress_{0, 0};  // the control a click in help mode began on
    int cursorStyle_ = cursor::kNormal;
    bool waitCursor_ = false;
};

}  // namespace

void Post(InputEvent event) {
    // What the user typed into an entry reaches the model before the input that
    // leaves it, whatever Qt's focus did meanwhile.
    FinishPendingEdits(&event);
    PostInput(std::move(event));
    if (gBackend)
        gBackend->WakeUp();
}

QFont ControlFont() {
    // The resource places controls in pixels, so their texts are sized in pixels too:
    // a desktop with a larger font would otherwise cut every field and label.
    QFont f = QApplication::font();
    f.setPixelSize(12);
    return f;
}

QString ResolveImagePath(const std::string& path) {
    if (path.empty())
        return {};
    QString rel = QString::fromUtf8(path);
    rel.replace('\\', '/');
    QStringList bases{QCoreApplication::applicationDirPath(), QDir::currentPath(),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/ui")};
    if (QFileInfo(rel).isAbsolute())
        return QFileInfo::exists(rel) ? rel : QString();
    for (const QString& b : bases) {
        QString full = QDir(b).filePath(rel);
        if (QFileInfo::exists(full))
            return full;
    }
    return {};
}

int Initialize(int argc, char** argv) {
    if (gBackend)
        return 0;
    if (!QApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life.
        static int sArgc = 1;
        static char sName[] = "dmv7";
        static char* sArgv[] = {sName, nullptr};
        if (argc > 0 && argv) {
            sArgc = 1;
            sArgv[0] = argv[0];
        }
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return -1;
        gOwnApp = new QApplication(sArgc, sArgv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        // The user interface is German: Qt's own texts (file dialog, overwrite
        // question, context menus) follow it when the translations are installed.
        static QTranslator sQtTexte;
        if (sQtTexte.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&sQtTexte);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    gBackend = new QtBackend;
    SetBackend(gBackend);
    return 0;
}

void Shutdown() {
    if (gBackend) {
        SetBackend(nullptr);
        delete gBackend;
        gBackend = nullptr;
    }
    delete gOwnApp;
    gOwnApp = nullptr;
}

void SyncNow() {
    if (gBackend)
        gBackend->Sync();
}

QWidget* PanelWidget(int panel) {
    if (!gBackend)
        return nullptr;
    auto* v = gBackend->View(panel);
    return v ? v->frame.data() : nullptr;
}

QWidget* PanelClient(int panel) {
    if (!gBackend)
        return nullptr;
    auto* v = gBackend->View(panel);
    return v ? v->client.data() : nullptr;
}

QWidget* ControlWidget(int panel, int control) {
    if (!gBackend)
        return nullptr;
    auto* v = gBackend->View(panel);
    if (!v)
        return nullptr;
    auto it = v->controls.find(control);
    return it == v->controls.end() ? nullptr : it->second->Body();
}

}  // namespace ui::qt
