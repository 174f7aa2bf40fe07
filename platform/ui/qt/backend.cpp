// The Qt backend: keeps one view per panel and the model's dirty marks, runs the Qt
// event loop in WaitForInput; the start and end of the window and what tests reach.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

// The system's font library keeps its configuration cache for the whole process; the
// leak checker of sanitizer builds is told so (only those builds call this hook).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace ui::qt {

namespace {

QtBackend* gBackend = nullptr;
QApplication* gOwnApp = nullptr;

}  // namespace

bool IsPopup(int panel) {
    for (int p : PopupStack())
        if (p == panel)
            return true;
    return false;
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(this);
    for (auto& [h, v] : views_)
        DestroyView(*v);
    views_.clear();
}

void QtBackend::Notify(const Change& c) {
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

void QtBackend::ProcessDrawEvents() {
    Sync();
    // Paint what changed; input stays with Qt until the next wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A window shown just now is painted only once the window system has put it on the
    // screen (on X11 after the window manager mapped it): wait for that a little, or the
    // program's next wait for the box leaves it empty.
    // Only windows shown since the last draw: a minimised one is never exposed.
    QElapsedTimer waited;
    waited.start();
    while (!FreshWindowsExposed() && waited.elapsed() < kExposeWaitMs) {
        QThread::msleep(2);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    freshWindows_.clear();
}

bool QtBackend::FreshWindowsExposed() const {
    for (const QPointer<QWidget>& w : freshWindows_)
        if (w && w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed())
            return false;
    return true;
}

Backend::Wait QtBackend::WaitForInput(int timeoutMs) {
    Sync();
    freshWindows_.clear();  // the loop puts them up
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

void QtBackend::WakeUp() {
    if (loop_ && PendingInputCount() > 0)
        loop_->quit();
}

void QtBackend::MeasureText(const std::string& text, int* width, int* height) {
    QFontMetrics fm(ControlFont());
    QRect r =
        fm.boundingRect(QRect(0, 0, 100000, 100000),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, QString::fromUtf8(text));
    *width = r.width() + 4;
    *height = std::max(r.height(), fm.height()) + 2;
}

int QtBackend::TopLevelOf(int panel) {
    const Panel* p = FindPanel(panel);
    while (p && p->parent)
        p = FindPanel(p->parent);
    return p ? p->handle : 0;
}

PanelView* QtBackend::View(int panel) {
    auto it = views_.find(panel);
    return it == views_.end() ? nullptr : it->second.get();
}

void Post(InputEvent event) {
    // What the user typed into an entry reaches the model before the input that
    // leaves it, whatever Qt's focus did meanwhile.
    FinishPendingEdits(&event);
    if (gBackend && event.kind == InputEvent::Kind::kKey)
        if ((event.key & ~key::kShift) == key::kTab)
            gBackend->NoteTab((event.key & key::kShift) != 0);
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
