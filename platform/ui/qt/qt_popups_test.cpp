// Pop-ups, the event loop and the mouse poll of the Qt window under the offscreen
// platform, with real key and mouse input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include "platform/ui/backend.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace {

using namespace qt_test;

// Runs `act` on the modal widget (or pop-up menu) while one is up, every 20 ms until
// the returned timer goes (a file dialog may still be reading its folder at first).
std::unique_ptr<QTimer> WhenModal(std::function<void(QWidget*)> act) {
    // The timer has no parent and keeps firing inside the nested loop of the blocking pop-up call.
    // An active pop-up menu is preferred over a modal widget. act runs on every tick while either
    // is up, so it must tolerate being called more than once. The caller keeps the returned timer
    // alive through the pop-up call, and destroying it stops the timer.
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [act] {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (w)
            act(w);
    });
    timer->start(20);
    return timer;
}

// enter, escape and focus are 1-based button numbers, and answer is the expected return. For
// example, the third case presses Escape with escape 2 and gets 2. The fifth presses the keypad
// Enter and gets the enter button, 1.
TEST_F(QtWindow, GenericPopupAnswersEnterEscapeAndFocusAsAsked) {
    struct Case {
        const char *b1, *b2, *b3;
        int enter, escape, focus;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"Ja", "Nein", "Abbrechen", 3, 3, 3, Qt::Key_Return, 3},
        {"Ja", "Nein", "Abbrechen", 3, 3, 3, Qt::Key_Escape, 3},
        {"laden", "nicht laden", "", 1, 2, 1, Qt::Key_Escape, 2},
        {"laden", "nicht laden", "", 1, 2, 1, Qt::Key_Return, 1},
        {"Kurven senden", "zur\u00fcck", "", 1, 2, 1, Qt::Key_Enter, 1},
    };
    for (const Case& c : cases) {
        QString focused;
        auto driver = WhenModal([&](QWidget* w) {
            // The pop-up takes the focus a moment after it shows: a key before that would
            // go elsewhere and the focus would be read too early.
            auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // Until a button of the pop-up's own window holds the focus, the tick does nothing and
            // the next one tries again.
            if (!b || b->window() != w->window())
                return;
            focused = b->text();
            QTest::keyClick(b, c.key);
        });
        int r =
            GenericMessagePopup("Warnung", "Text", c.b1, c.b2, c.b3, c.enter, c.escape, c.focus);
        EXPECT_EQ(r, c.answer) << c.b1 << " key " << c.key;
        const char* want[] = {c.b1, c.b2, c.b3};
        // remove('&') drops the access-key marker a button text may carry before it is compared
        // with the given label.
        EXPECT_EQ(focused.remove('&'), QString::fromUtf8(want[c.focus - 1]));
    }
}

// choose builds a driver that records the dialog's name filters and any detail texts that do not
// fit their column, then rejects the dialog or types a name and accepts. The pop-up returns 2 for
// a new file, 1 for an existing one and 0 for cancel, and it appends the extension: "neu" becomes
// neu.dmr.
TEST_F(QtWindow, FileSelectionKnowsNewAndExistingFilesAndAppendsTheExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath("alt.dmr"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("Unterordner"));
    QStringList filters;
    std::vector<std::string> cut;  // texts of the detail columns wider than their column
    auto choose = [&](const QString& name, bool accept) {
        return WhenModal([name, accept, &filters, &cut](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            filters = fd->nameFilters();
            cut.clear();  // as the dialog shows once its folder is read and laid out
            // Waiting inside the tick lets the dialog read its folder and size its columns before
            // they are measured.
            QTest::qWait(50);
            if (auto* tree = fd->findChild<QTreeView*>("treeView"); tree && tree->model()) {
                QAbstractItemModel* m = tree->model();
                QModelIndex root = tree->rootIndex();
                // Column 0, the names, is left out; only the detail columns are measured.
                for (int row = 0; row < m->rowCount(root); ++row)
                    for (int col = 1; col < m->columnCount(root); ++col) {
                        QString text = m->data(m->index(row, col, root)).toString();
                        // An item keeps three pixels free either side of its text.
                        if (tree->fontMetrics().horizontalAdvance(text) + 6 >
                            tree->columnWidth(col))
                            cut.push_back(text.toStdString());
                    }
                // The title of column 2 has to fit its column as well.
                QString title = m->headerData(2, Qt::Horizontal).toString();
                if (tree->header()->fontMetrics().horizontalAdvance(title) > tree->columnWidth(2))
                    cut.push_back(title.toStdString());
            }
            if (!accept)
                return fd->reject();
            // Typed into the name field, as a user does.
            auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
            if (!edit)
                return;
            edit->setText(name);
            // Calls the dialog's accept slot, as its accept button would.
            QMetaObject::invokeMethod(fd, "accept");
        });
    };
    std::string path;
    auto driver = choose("neu", true);
    EXPECT_EQ(FileSelectPopup(dir.path().toStdString(), "*.dmr", "*.dmr", "Kurve speichern",
                              FileButton::kSave, 1, 0, 1, 1, &path),
              2);
    EXPECT_EQ(QString::fromStdString(path), dir.filePath("neu.dmr"));
    EXPECT_EQ(filters, QStringList{"*.dmr"});  // the pattern once, nothing else to choose
    EXPECT_TRUE(cut.empty()) << (cut.empty() ? "" : cut.front());
    // Assigning a new driver destroys the previous timer, so only one driver is running at a time.
    driver = choose("alt.dmr", true);
    EXPECT_EQ(FileSelectPopup(dir.path().toStdString(), "*.dmr", "*.dmr", "Kurve laden",
                              FileButton::kLoad, 1, 0, 1, 1, &path),
              1);
    EXPECT_EQ(QString::fromStdString(path), dir.filePath("alt.dmr"));
    driver = choose("", false);
    EXPECT_EQ(FileSelectPopup(dir.path().toStdString(), "*.txt", "", "Kurven exportieren",
                              FileButton::kSave, 0, 0, 1, 1, &path),
              0);
    EXPECT_TRUE(path.empty());
    // The third call shows its pattern together with an entry for all files, while the first
    // showed "*.dmr" alone.
    EXPECT_EQ(filters, (QStringList{"*.txt", "Alle Dateien (*)"}));
}

// The pop-up menu is headed by its title, which a click does not choose.
TEST_F(QtWindow, APopupMenuShowsItsTitle) {
    int bar = NewMenuBar(0);
    int menu = NewMenu(bar, "Zeitbasis", -1);
    int item = NewMenuItem(bar, menu, "1ms", -1, 0, nullptr, nullptr);
    QString first;
    bool firstEnabled = true, stillOpen = false;
    // The title is read and clicked; the menu must stay open because the title is disabled. Down
    // then reaches "1ms", the only other action, and Return chooses it.
    auto driver = WhenModal([&](QWidget* w) {
        auto* m = qobject_cast<QMenu*>(w);
        if (!m || m->actions().isEmpty())
            return;
        QAction* title = m->actions().front();
        first = title->text();
        firstEnabled = title->isEnabled();
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(title).center());
        stillOpen = m->isVisible();
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel_, 100, 100), item);
    EXPECT_EQ(first, QString("Zeitbasis"));
    EXPECT_FALSE(firstEnabled);
    EXPECT_TRUE(stillOpen);
}

TEST_F(QtWindow, PopupMenuReturnsTheChosenItem) {
    int bar = NewMenuBar(0);
    int menu = NewMenu(bar, "Zeitbasis", -1);
    std::vector<int> items;
    for (const char* t : {"100us", "200us", "500us"})
        items.push_back(NewMenuItem(bar, menu, t, -1, 0, nullptr, nullptr));
    // The first Down selects "100us" and the second "200us", so the menu returns items[1].
    auto driver = WhenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel_, 100, 100), items[1]);
    driver = WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Escape gives 0 and leaves no input queued.
    EXPECT_EQ(RunPopupMenu(bar, menu, panel_, 100, 100), 0);
    EXPECT_EQ(PendingInputCount(), 0u);
}

// The help panel is installed as a frameless pop-up, so it blocks the main window. A press and
// release on START at 20 and 60 ms must still show up in the mouse poll, yet reach neither the
// button nor any callback.
TEST_F(QtWindow, AMousePollSeesAClickThatNoOtherWindowGets) {
    int help = NewPanel(panel_, "", 10, 10, 100, 100);
    ASSERT_GT(help, 0);
    ASSERT_EQ(SetPanelAttribute(help, attr::kTitleBarVisible, 0), 0);
    int text = NewCtrl(help, ControlKind::kTextMessage, "", 5, 5);
    ASSERT_EQ(SetCtrlVal(help, text, "Hilfe"), 0);
    ASSERT_EQ(InstallPopup(help), 0);
    qt::SyncNow();
    QWidget* hw = qt::PanelWidget(help);
    EXPECT_TRUE(hw->isWindow());
    EXPECT_TRUE(hw->windowFlags() & Qt::FramelessWindowHint);
    QWidget* start = qt::ControlWidget(panel_, Ctrl("START"));
    int x = 0, y = 0, left = 0;
    ASSERT_EQ(GetRelativeMouseState(panel_, 0, &x, &y, &left, nullptr, nullptr),
              0);  // clears old state
    QTimer::singleShot(20, start, [start] { QTest::mousePress(start, Qt::LeftButton); });
    QTimer::singleShot(60, start, [start] { QTest::mouseRelease(start, Qt::LeftButton); });
    bool down = false, up = false;
    QElapsedTimer t;
    t.start();
    // The loop never runs the event loop itself. up can only become true if polling lets the two
    // timers fire, and 5 s bounds the wait.
    while (!up && t.elapsed() < 5000) {
        ASSERT_EQ(GetRelativeMouseState(panel_, 0, &x, &y, &left, nullptr, nullptr), 0);
        if (left)
            down = true;
        else if (down)
            up = true;
    }
    EXPECT_TRUE(up);
    // The button never took the press: the pop-up kept it away.
    EXPECT_FALSE(static_cast<QPushButton*>(start)->isDown());
    ASSERT_EQ(RemovePopup(0), 0);
    ProcessPendingEvents();
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(QtWindow, DrawingWhileACallbackBlocksDispatchesNothing) {
    int start = Ctrl("START"), led = Ctrl("LEDAUS");
    QColor seen;
    std::size_t during = 0;
    // seen guards the hook to the first commit. The click posted here produces a second commit,
    // which runs the hook again.
    gHook = [&](int, int control, int ev) {
        if (control != start || ev != event::kCommit || seen.isValid())
            return;
        (void)SetCtrlVal(panel_, led, 1);
        // A click arrives while the callback works.
        QWidget* w = qt::ControlWidget(panel_, start);
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                               w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                               w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, {}, {}));
        std::size_t before = gEvents.size();
        // Must repaint the LED that was just switched on, yet dispatch neither the posted press
        // nor the release.
        ProcessDrawEvents();
        during = gEvents.size() - before;
        seen = qt::ControlWidget(panel_, led)->grab().toImage().pixelColor(10, 10);
    };
    QTest::mouseClick(qt::ControlWidget(panel_, start), Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_EQ(seen, QColor(0, 204, 0));
    EXPECT_EQ(during, 0u);
    // processEvents delivers the posted press and release. ProcessPendingEvents then dispatches
    // the commit they made.
    QApplication::processEvents();
    ProcessPendingEvents();
    int commits = 0;
    for (const Seen& e : gEvents)
        commits += e.control == start && e.event == event::kCommit;
    EXPECT_EQ(commits, 2);  // the click made meanwhile runs after the callback
}
int gTicks = 0;
// Counts timer ticks and ends RunUserInterface with 0 on the third.
int TickCb(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == event::kTimerTick && ++gTicks == 3)
        QuitUserInterface(0);
    return 0;
}

TEST_F(QtWindow, TheEventLoopWaitsInQtUntilTheNextTimerTick) {
    int timer = Ctrl("TAKT");
    gTicks = 0;
    ASSERT_EQ(InstallCtrlCallback(panel_, timer, TickCb, nullptr), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kInterval, 0.05), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kEnabled, 1), 0);
    QElapsedTimer t;
    t.start();
    // Ticks come 50 ms apart. At least 100 ms shows the loop waited for the timer; under 5 s shows
    // it woke for each tick.
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(gTicks, 3);
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(QtWindow, TheCloseBoxAsksTheProgramAndHelpModeShowsTheHelpCursor) {
    QWidget* w = qt::PanelWidget(panel_);
    // Closing from the window only queues a close event for the program.
    w->close();
    ProcessPendingEvents();
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.back().event, event::kClose);
    EXPECT_TRUE(w->isVisible());  // only the program closes its windows
    ASSERT_EQ(SetMouseCursor(cursor::kHelp), 0);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    {
        // The busy cursor of a blocking exchange covers the help cursor and gives it back.
        WaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    ASSERT_EQ(SetMouseCursor(cursor::kNormal), 0);
    // kNormal removes the override cursor entirely, rather than pushing a normal one.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
}  // namespace
