// The Qt window under the offscreen platform: what a user sees (sizes, plotted pixels,
// LED colours) and what real mouse and key input does in the model.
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
#include "platform/ui/qt/widgets.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;

struct Seen {
    int panel, control, event;
    double x, y;
    std::intptr_t data1;
};
std::vector<Seen> gEvents;
std::vector<int> gMenus;

std::function<void(int, int, int)> gHook;
int CtrlCb(int panel, int control, int event, void*, std::intptr_t data1, std::intptr_t) {
    Seen s{panel, control, event, 0, 0, data1};
    if (FindGraph(panel, control))
        (void)GetGraphCursor(panel, control, 1, &s.x, &s.y);
    gEvents.push_back(s);
    if (gHook)
        gHook(panel, control, event);
    return 0;
}
void MenuCb(int, int item, void*, int) {
    gMenus.push_back(item);
}

QColor ToColor(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class QtWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(qt::Initialize(0, nullptr), 0); }
    void SetUp() override {
        ResetUserInterface();
        RegisterCallback("Alle_Ctrl", CtrlCb);
        RegisterCallback("Alle_Graph", CtrlCb);
        RegisterCallback("Alle_Panel", CtrlCb);
        RegisterMenuCallback("Alle_Menu", MenuCb);
        gEvents.clear();
        gMenus.clear();
        panel_ = LoadPanel(0, DMV7_QT_TESTDATA "/every_kind.uir", 1);
        ASSERT_GT(panel_, 0) << LastErrorMessage();
        ASSERT_EQ(DisplayPanel(panel_), 0);
        qt::SyncNow();
        QApplication::processEvents();
    }
    void TearDown() override {
        gHook = nullptr;
        ResetUserInterface();
    }

    int Ctrl(const char* name) {
        const Panel* p = FindPanel(panel_);
        for (auto& [id, c] : p->controls)
            if (c->name == name)
                return id;
        ADD_FAILURE() << "no control " << name;
        return 0;
    }
    QImage Grab() {
        qt::SyncNow();
        QWidget* w = qt::PanelWidget(panel_);
        QImage img = w->grab().toImage();
        if (const char* dir = std::getenv("DMV7_QT_SHOTS"))
            img.save(QDir(dir).filePath(QString("%1.png").arg(
                ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        return img;
    }
    // A point of a control in the grabbed image of the panel.
    QPoint At(int control, QPoint offset) {
        QWidget* w = qt::ControlWidget(panel_, control);
        return w->mapTo(qt::PanelWidget(panel_), offset);
    }
    int panel_ = 0;
};

TEST_F(QtWindow, ClientAreaHasTheModelSizeAndTheMenuBarSitsAboveIt) {
    QWidget* client = qt::PanelClient(panel_);
    EXPECT_EQ(client->size(), QSize(760, 560));
    auto* bar = qt::PanelWidget(panel_)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(client->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_EQ(qt::PanelWidget(panel_)->windowTitle(), QString("Alle Steuerelemente"));
    // Controls sit at their top/left in the client area.
    QWidget* start = qt::ControlWidget(panel_, Ctrl("START"));
    EXPECT_EQ(start->geometry(), QRect(10, 10, 90, 26));
}

TEST_F(QtWindow, AStringSetFromCodeShowsItsStart) {
    // A preview longer than its field reads from its first character.
    ASSERT_EQ(SetCtrlVal(panel_, Ctrl("EINHEIT"), "WWWWWWWW"), 0);
    qt::SyncNow();
    auto* edit = qobject_cast<QLineEdit*>(qt::ControlWidget(panel_, Ctrl("EINHEIT")));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("WWWWWWWW"));
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(QtWindow, LedsShowOnOffAndDimmed) {
    QImage img = Grab();
    QColor on = img.pixelColor(At(Ctrl("LEDAN"), {10, 10}));
    QColor off = img.pixelColor(At(Ctrl("LEDAUS"), {10, 10}));
    QColor dim = img.pixelColor(At(Ctrl("LEDDIMM"), {10, 10}));
    EXPECT_EQ(on, QColor(0, 204, 0));
    EXPECT_EQ(off, QColor(0xC0, 0xC0, 0xC0));         // off is grey, whatever the on colour
    EXPECT_LT(std::abs(dim.red() - dim.green()), 8);  // grey, not red
    EXPECT_GT(dim.red(), 120);
    // Switching from code repaints without raising input.
    ASSERT_EQ(SetCtrlVal(panel_, Ctrl("LEDAUS"), 1), 0);
    EXPECT_EQ(Grab().pixelColor(At(Ctrl("LEDAUS"), {10, 10})), QColor(0, 204, 0));
    EXPECT_EQ(PendingInputCount(), 0u);
}

TEST_F(QtWindow, GraphDrawsALineWhereItsAxesPutItAndReportsThePlotArea) {
    int g = Ctrl("GRAPH");
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 100, kAxisManual, 0, 100), 0);
    ASSERT_GT(PlotLine(panel_, g, 0, 25, 100, 25, 0xFF0000), 0);
    double xs[] = {0, 50, 100}, ys[] = {10, 80, 80};
    ASSERT_GT(PlotXY(panel_, g, xs, ys, 3, kPlotThinStep, 0x0000FF), 0);
    ASSERT_GT(PlotLine(panel_, g, 0, 0, 100, 100, kTransparent), 0);
    QImage img = Grab();
    auto* view = dynamic_cast<qt::GraphView*>(qt::ControlWidget(panel_, g));
    ASSERT_NE(view, nullptr);
    QRect plot = view->PlotRect();
    int pw = 0, ph = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaWidth, &pw), 0);
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaHeight, &ph), 0);
    EXPECT_EQ(QSize(pw, ph), plot.size());
    // Y 25 of 0..100, Y up.
    int y25 = plot.top() + static_cast<int>(std::lround(0.75 * (plot.height() - 1)));
    for (int fx : {5, 50, 95}) {
        int x = plot.left() + fx * (plot.width() - 1) / 100;
        EXPECT_EQ(img.pixelColor(At(g, {x, y25})), QColor(255, 0, 0)) << "x " << x;
    }
    // The step plot holds 10 until x 50, then steps up to 80.
    int y10 = plot.top() + static_cast<int>(std::lround(0.9 * (plot.height() - 1)));
    int y80 = plot.top() + static_cast<int>(std::lround(0.2 * (plot.height() - 1)));
    int x25 = plot.left() + (plot.width() - 1) / 4;
    int x75 = plot.left() + 3 * (plot.width() - 1) / 4;
    EXPECT_EQ(img.pixelColor(At(g, {x25, y10})), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(At(g, {x75, y80})), QColor(0, 0, 255));
    EXPECT_NE(img.pixelColor(At(g, {x75, y10})), QColor(0, 0, 255));
    // The transparent diagonal left the plot background as it was.
    int xm = plot.left() + (plot.width() - 1) * 60 / 100;
    int ym = plot.top() + static_cast<int>(std::lround(0.4 * (plot.height() - 1)));
    EXPECT_EQ(img.pixelColor(At(g, {xm, ym})), QColor(0, 0, 0));
}

TEST_F(QtWindow, MouseOnAGraphPlacesAndDragsCursorOne) {
    int g = Ctrl("GRAPH");
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 100, kAxisManual, 0, 100), 0);
    qt::SyncNow();
    auto* view = dynamic_cast<qt::GraphView*>(qt::ControlWidget(panel_, g));
    QRect plot = view->PlotRect();
    auto px = [&](double x, double y) {
        return QPoint(
            plot.left() + static_cast<int>(std::lround(x / 100 * (plot.width() - 1))),
            plot.top() + static_cast<int>(std::lround((1 - y / 100) * (plot.height() - 1))));
    };
    QTest::mousePress(view, Qt::LeftButton, {}, px(20, 50));
    QTest::mouseMove(view, px(40, 60));
    QTest::mouseMove(view, px(60, 70));
    QTest::mouseRelease(view, Qt::LeftButton, {}, px(60, 70));
    ProcessPendingEvents();
    std::vector<int> events;
    std::vector<Seen> graphEvents;
    for (const Seen& s : gEvents)
        if (s.control == g && s.event != event::kGotFocus) {
            events.push_back(s.event);
            graphEvents.push_back(s);
        }
    EXPECT_EQ(events,
              (std::vector<int>{event::kLeftClick, event::kValueChanged, event::kValueChanged,
                                event::kValueChanged, event::kCommit}));
    ASSERT_EQ(graphEvents.size(), 5u);
    EXPECT_NEAR(graphEvents[1].x, 20, 0.6);
    EXPECT_NEAR(graphEvents[1].y, 50, 0.6);
    EXPECT_NEAR(graphEvents[2].x, 40, 0.6);
    EXPECT_NEAR(graphEvents[2].y, 60, 0.6);
    EXPECT_NEAR(graphEvents[4].x, 60, 0.6);
    EXPECT_NEAR(graphEvents[4].y, 70, 0.6);
}

TEST_F(QtWindow, MenuShortcutsReachTheirCallbacksAndDimmedOnesDoNot) {
    QWidget* w = qt::PanelWidget(panel_);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);  // "Rückgängig" is dimmed
    ProcessPendingEvents();
    ASSERT_EQ(gMenus.size(), 2u);
    std::string name;
    ASSERT_EQ(GetMenuBarAttribute(GetPanelMenuBar(panel_), gMenus[0], attr::kItemName, &name), 0);
    EXPECT_EQ(name, "Ausschneiden");
    ASSERT_EQ(GetMenuBarAttribute(GetPanelMenuBar(panel_), gMenus[1], attr::kItemName, &name), 0);
    EXPECT_EQ(name, "Löschen");
    // Choosing never toggles a check mark by itself.
    int checked = -1;
    ASSERT_EQ(GetMenuBarAttribute(GetPanelMenuBar(panel_), gMenus[0], attr::kChecked, &checked), 0);
    EXPECT_EQ(checked, 0);
}

TEST_F(QtWindow, AnInstalledPopupBlocksTheOtherWindows) {
    int popup = LoadPanel(0, DMV7_QT_TESTDATA "/every_kind.uir", 2);
    ASSERT_GT(popup, 0);
    ASSERT_EQ(InstallPopup(popup), 0);
    qt::SyncNow();
    QWidget* pw = qt::PanelWidget(popup);
    ASSERT_TRUE(pw->isVisible());
    EXPECT_TRUE(pw->isModal());
    QTest::mouseClick(qt::ControlWidget(panel_, Ctrl("START")), Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_TRUE(gEvents.empty());
    QTest::mouseClick(qt::ControlWidget(popup, 2), Qt::LeftButton);
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), event::kCommit);
    EXPECT_EQ(p, popup);
    EXPECT_EQ(c, 2);
    ASSERT_EQ(RemovePopup(0), 0);
    qt::SyncNow();
    EXPECT_FALSE(pw->isVisible());
}

TEST_F(QtWindow, ButtonsTogglesAndEntriesPostTheirEvents) {
    int start = Ctrl("START"), hilfe = Ctrl("HILFE"), zyklen = Ctrl("ZYKLEN");
    QTest::mouseClick(qt::ControlWidget(panel_, start), Qt::LeftButton);
    QTest::mouseClick(qt::ControlWidget(panel_, hilfe), Qt::LeftButton);
    ProcessPendingEvents();
    int v = -1;
    ASSERT_EQ(GetCtrlVal(panel_, hilfe, &v), 0);
    EXPECT_EQ(v, 1);
    auto* spin = qt::ControlWidget(panel_, zyklen);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, "77");
    QTest::keyClick(spin, Qt::Key_Return);
    ProcessPendingEvents();
    ASSERT_EQ(GetCtrlVal(panel_, zyklen, &v), 0);
    EXPECT_EQ(v, 77);
    std::vector<std::pair<int, int>> seen;
    for (const Seen& s : gEvents)
        seen.emplace_back(s.control, s.event);
    using P = std::pair<int, int>;
    EXPECT_NE(std::find(seen.begin(), seen.end(), P(start, event::kLeftClick)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), P(start, event::kCommit)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), P(hilfe, event::kCommit)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), P(zyklen, event::kCommit)), seen.end());
    // Alt and the access key ("__S") press the button.
    gEvents.clear();
    QApplication::setActiveWindow(qt::PanelWidget(panel_));
    QTest::keyClick(qt::PanelWidget(panel_), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);  // the button shows itself pressed for a moment
    ProcessPendingEvents();
    seen.clear();
    for (const Seen& s : gEvents)
        seen.emplace_back(s.control, s.event);
    EXPECT_NE(std::find(seen.begin(), seen.end(), P(start, event::kCommit)), seen.end());
    // Values from code change the widgets and post nothing.
    ASSERT_EQ(SetCtrlVal(panel_, hilfe, 0), 0);
    ASSERT_EQ(SetCtrlVal(panel_, zyklen, 5), 0);
    qt::SyncNow();
    EXPECT_EQ(PendingInputCount(), 0u);
    EXPECT_FALSE(static_cast<QAbstractButton*>(qt::ControlWidget(panel_, hilfe))->isChecked());
}

TEST_F(QtWindow, ProgrammaticResizeIsNoUserResize) {
    ASSERT_EQ(SetPanelSize(panel_, 600, 800), 0);
    qt::SyncNow();
    QApplication::processEvents();
    EXPECT_EQ(qt::PanelClient(panel_)->size(), QSize(800, 600));
    EXPECT_EQ(PendingInputCount(), 0u);
    // A user resize arrives as the panel's resize event.
    QWidget* w = qt::PanelWidget(panel_);
    w->resize(w->width() + 40, w->height());
    QApplication::processEvents();
    ProcessPendingEvents();
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.back().event, event::kResize);
    int width = 0;
    ASSERT_EQ(GetPanelAttribute(panel_, attr::kWidth, &width), 0);
    EXPECT_EQ(width, 840);
}

TEST_F(QtWindow, AWindowMadeLargerDrawsItsContentsAndChildWindowsLarger) {
    int child = NewPanel(panel_, "Kind", 20, 10, 100, 200);
    ASSERT_GT(child, 0);
    int knopf = NewCtrl(child, ControlKind::kCommandButton, "Knopf", 10, 10);
    ASSERT_EQ(DisplayPanel(child), 0);
    qt::SyncNow();
    QApplication::processEvents();
    QWidget* start = qt::ControlWidget(panel_, Ctrl("START"));
    const QRect made = start->geometry();
    const int madeFont = start->font().pixelSize();
    const QSize madeKnopf = qt::ControlWidget(child, knopf)->size();
    // The user makes the window one and a half times as large.
    QWidget* w = qt::PanelWidget(panel_);
    QSize client = qt::PanelClient(panel_)->size();
    w->resize(w->width() + client.width() / 2, w->height() + client.height() / 2);
    QApplication::processEvents();
    ProcessPendingEvents();
    qt::SyncNow();
    EXPECT_EQ(start->geometry(), QRect(15, 15, 135, 39));
    EXPECT_EQ(start->font().pixelSize(), madeFont * 3 / 2);
    EXPECT_EQ(qt::PanelClient(child)->size(), QSize(300, 150));
    EXPECT_EQ(qt::PanelWidget(child)->pos(), QPoint(15, 30));
    EXPECT_EQ(qt::ControlWidget(child, knopf)->size(), madeKnopf * 3 / 2);
    // The mouse inside the child window is reported in the child's own units.
    QWidget* childClient = qt::PanelClient(child);
    QTest::mouseMove(childClient->window()->windowHandle(),
                     childClient->mapTo(childClient->window(), QPoint(150, 75)));
    int x = 0, y = 0, left = 0, right = 0, mods = 0;
    ASSERT_EQ(GetRelativeMouseState(child, 0, &x, &y, &left, &right, &mods), 0);
    EXPECT_EQ(QPoint(x, y), QPoint(100, 50));
    // And back to the size it was made for.
    w->resize(w->width() - client.width() / 2, w->height() - client.height() / 2);
    QApplication::processEvents();
    ProcessPendingEvents();
    qt::SyncNow();
    EXPECT_EQ(start->geometry(), made);
    EXPECT_EQ(start->font().pixelSize(), madeFont);
}

TEST_F(QtWindow, TextMessagesMadeAtRunTimeSizeThemselvesToTheirText) {
    int t = NewCtrl(panel_, ControlKind::kTextMessage, "", 5, 5);
    ASSERT_GT(t, 0);
    ASSERT_EQ(SetCtrlVal(panel_, t, "Eine Zeile\nund eine längere zweite Zeile"), 0);
    int w = 0, h = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, t, attr::kWidth, &w), 0);
    ASSERT_EQ(GetCtrlAttribute(panel_, t, attr::kHeight, &h), 0);
    QFontMetrics fm(QApplication::font());
    EXPECT_GE(w, fm.horizontalAdvance("und eine längere zweite Zeile"));
    EXPECT_LE(w, fm.horizontalAdvance("und eine längere zweite Zeile") + 8);
    EXPECT_GE(h, 2 * fm.height());
    EXPECT_LE(h, 2 * fm.height() + fm.height() / 2 + 4);
}

TEST_F(QtWindow, EveryKindShowsAWidget) {
    const Panel* p = FindPanel(panel_);
    for (auto& [id, c] : p->controls) {
        if (c->kind == ControlKind::kTimer)
            continue;
        QWidget* w = qt::ControlWidget(panel_, id);
        ASSERT_NE(w, nullptr) << c->name;
        EXPECT_TRUE(w->isVisible()) << c->name;
        EXPECT_GE(w->width(), c->width) << c->name;
    }
    Grab();
}

}  // namespace

namespace {
TEST_F(QtWindow, ToolbarShowsItsImagesAndAClickCallsTheBoundMenuItem) {
    int bar = GetPanelMenuBar(panel_);
    const MenuBar* b = FindMenuBar(bar);
    int cut = 0;
    for (auto& [id, e] : b->entries)
        if (e.label == "Ausschneiden")
            cut = id;
    ASSERT_GT(cut, 0);
    QDir::setCurrent(DMV7_QT_TESTDATA "/../../../../ui");
    int tb = Toolbar_New(panel_, bar);
    ASSERT_GT(tb, 0);
    ASSERT_GT(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kButton, 1, "Neu",
                                 ToolbarCallbackType::kMenuItem, cut, nullptr, nullptr,
                                 "buttons\\new.bmp"),
              0);
    ASSERT_GT(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kSeparator, 1, "",
                                 ToolbarCallbackType::kNone, 0, nullptr, nullptr, ""),
              0);
    ASSERT_GT(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kRing, 1, "Zeitbasis",
                                 ToolbarCallbackType::kCtrlCallback, 0, CtrlCb, nullptr, ""),
              0);
    int tp = 0, ring = 0;
    ASSERT_EQ(Toolbar_GetCtrlFromDescription(tb, "Zeitbasis", &tp, &ring), 0);
    ASSERT_GT(InsertListItem(tp, ring, -1, "100us", 2), -1);
    ASSERT_GT(InsertListItem(tp, ring, -1, "500us", 9), -1);
    ASSERT_GT(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kToggle, 1, "Direkthilfe",
                                 ToolbarCallbackType::kMenuItem, cut, nullptr, nullptr,
                                 "buttons\\help.bmp"),
              0);
    ASSERT_EQ(Toolbar_Display(tb), 0);
    ASSERT_EQ(Toolbar_SetItemVal(tb, 4, 1), 0);
    Grab();
    auto* toolbar = qt::PanelWidget(panel_)->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    QAction* neu = nullptr;
    for (QAction* a : toolbar->actions())
        if (a->toolTip() == "Neu")
            neu = a;
    ASSERT_NE(neu, nullptr);
    EXPECT_FALSE(neu->icon().isNull());
    EXPECT_EQ(qt::ControlWidget(panel_, ring)->parentWidget(), toolbar);
    neu->trigger();
    ProcessPendingEvents();
    EXPECT_EQ(gMenus, std::vector<int>{cut});
    // The separator shows as a line darker than the bar around it.
    auto* sep = toolbar->findChild<QWidget*>("separator");
    ASSERT_NE(sep, nullptr);
    ASSERT_TRUE(sep->isVisible());
    EXPECT_LE(sep->width(), 16);
    QImage line = sep->grab().toImage();
    int mid = line.height() / 2;
    EXPECT_LT(line.pixelColor(line.width() / 2 - 1, mid).lightness() + 40,
              line.pixelColor(1, mid).lightness());
    // The client area still has its size below menu bar and toolbar.
    EXPECT_EQ(qt::PanelClient(panel_)->size(), QSize(760, 560));
}
}  // namespace

namespace {
// Runs `act` on the modal widget (or pop-up menu) while one is up, every 20 ms until
// the returned timer goes (a file dialog may still be reading its folder at first).
std::unique_ptr<QTimer> WhenModal(std::function<void(QWidget*)> act) {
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
            if (!b || b->window() != w->window())
                return;
            focused = b->text();
            QTest::keyClick(b, c.key);
        });
        int r =
            GenericMessagePopup("Warnung", "Text", c.b1, c.b2, c.b3, c.enter, c.escape, c.focus);
        EXPECT_EQ(r, c.answer) << c.b1 << " key " << c.key;
        const char* want[] = {c.b1, c.b2, c.b3};
        EXPECT_EQ(focused.remove('&'), QString::fromUtf8(want[c.focus - 1]));
    }
}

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
            QTest::qWait(50);
            if (auto* tree = fd->findChild<QTreeView*>("treeView"); tree && tree->model()) {
                QAbstractItemModel* m = tree->model();
                QModelIndex root = tree->rootIndex();
                for (int row = 0; row < m->rowCount(root); ++row)
                    for (int col = 1; col < m->columnCount(root); ++col) {
                        QString text = m->data(m->index(row, col, root)).toString();
                        // An item keeps three pixels free either side of its text.
                        if (tree->fontMetrics().horizontalAdvance(text) + 6 >
                            tree->columnWidth(col))
                            cut.push_back(text.toStdString());
                    }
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
    EXPECT_EQ(filters, (QStringList{"*.txt", "Alle Dateien (*)"}));
}

TEST_F(QtWindow, GraphsTakeTheFocusAndReportTheirKeys) {
    int g = Ctrl("GRAPH");
    QWidget* view = qt::ControlWidget(panel_, g);
    QApplication::setActiveWindow(qt::PanelWidget(panel_));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    ProcessPendingEvents();
    EXPECT_TRUE(view->hasFocus());
    gEvents.clear();
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_PageDown);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    ProcessPendingEvents();
    // Not swallowed by the callback: the focus moves on in tab order.
    int focus = 0;
    ASSERT_EQ(GetPanelAttribute(panel_, attr::kActiveControl, &focus), 0);
    EXPECT_NE(focus, g);
    std::vector<std::intptr_t> keys;
    for (const Seen& e : gEvents)
        if (e.control == g && e.event == event::kKeyPress)
            keys.push_back(e.data1);
    EXPECT_EQ(keys, (std::vector<std::intptr_t>{key::kUp, key::kPageDown, key::kHome,
                                                key::kTab | key::kShift}));
}

TEST_F(QtWindow, PopupMenuReturnsTheChosenItem) {
    int bar = NewMenuBar(0);
    int menu = NewMenu(bar, "Zeitbasis", -1);
    std::vector<int> items;
    for (const char* t : {"100us", "200us", "500us"})
        items.push_back(NewMenuItem(bar, menu, t, -1, 0, nullptr, nullptr));
    auto driver = WhenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel_, 100, 100), items[1]);
    driver = WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel_, 100, 100), 0);
    EXPECT_EQ(PendingInputCount(), 0u);
}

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
    while (!up && t.elapsed() < 5000) {
        ASSERT_EQ(GetRelativeMouseState(panel_, 0, &x, &y, &left, nullptr, nullptr), 0);
        if (left)
            down = true;
        else if (down)
            up = true;
    }
    EXPECT_TRUE(up);
    EXPECT_FALSE(static_cast<QPushButton*>(start)->isDown());
    ASSERT_EQ(RemovePopup(0), 0);
    ProcessPendingEvents();
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(QtWindow, DrawingWhileACallbackBlocksDispatchesNothing) {
    int start = Ctrl("START"), led = Ctrl("LEDAUS");
    QColor seen;
    std::size_t during = 0;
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
        ProcessDrawEvents();
        during = gEvents.size() - before;
        seen = qt::ControlWidget(panel_, led)->grab().toImage().pixelColor(10, 10);
    };
    QTest::mouseClick(qt::ControlWidget(panel_, start), Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_EQ(seen, QColor(0, 204, 0));
    EXPECT_EQ(during, 0u);
    QApplication::processEvents();
    ProcessPendingEvents();
    int commits = 0;
    for (const Seen& e : gEvents)
        commits += e.control == start && e.event == event::kCommit;
    EXPECT_EQ(commits, 2);  // the click made meanwhile runs after the callback
}
}  // namespace

namespace {
TEST_F(QtWindow, StripChartScrollsItsTracesAndHidesHiddenOnes) {
    int sc = Ctrl("SCHREIBER");
    auto* view = dynamic_cast<qt::StripChartView*>(qt::ControlWidget(panel_, sc));
    ASSERT_NE(view, nullptr);
    QRect plot = view->PlotRect();
    int pw = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, sc, attr::kPlotAreaWidth, &pw), 0);
    EXPECT_EQ(pw, plot.width());
    ASSERT_EQ(SetCtrlAttribute(panel_, sc, attr::kPointsPerScreen, plot.width() / 2),
              0);  // 2 px a point
    ASSERT_EQ(SetTraceAttribute(panel_, sc, 2, kAttrTraceVisible, 0), 0);
    int color1 = 0, color2 = 0;
    ASSERT_EQ(GetTraceAttribute(panel_, sc, 1, kAttrTraceColor, &color1), 0);
    ASSERT_EQ(GetTraceAttribute(panel_, sc, 2, kAttrTraceColor, &color2), 0);
    auto yOf = [&](double v) {
        return plot.top() + static_cast<int>(std::lround((100 - v) / 100 * (plot.height() - 1)));
    };
    for (int i = 0; i < 20; ++i) {
        double v[4] = {50, 20, 0, 0};
        ASSERT_EQ(PlotStripChart(panel_, sc, v, 4), 0);
    }
    QImage img = Grab();
    QPoint right = At(sc, {plot.right(), yOf(50)});
    EXPECT_EQ(img.pixelColor(right), ToColor(color1));
    EXPECT_NE(img.pixelColor(At(sc, {plot.right(), yOf(20)})), ToColor(color2));  // hidden
    // One more point at 90 scrolls the old ones left by two pixels.
    double v[4] = {90, 20, 0, 0};
    ASSERT_EQ(PlotStripChart(panel_, sc, v, 4), 0);
    img = Grab();
    EXPECT_EQ(img.pixelColor(At(sc, {plot.right() - 4, yOf(50)})), ToColor(color1));
    EXPECT_EQ(img.pixelColor(At(sc, {plot.right(), yOf(90)})), ToColor(color1));
    EXPECT_NE(img.pixelColor(At(sc, {plot.right(), yOf(50)})), ToColor(color1));
}
}  // namespace

namespace {
TEST_F(QtWindow, AGraphTurnedIntoADrawingSurfaceHasOnePixelPerUnit) {
    int g = NewCtrl(panel_, ControlKind::kGraph, "scroll bar", 520, 400);
    ASSERT_GT(g, 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, g, attr::kWidth, 120), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, g, attr::kHeight, 16), 0);
    for (auto [a, v] : std::vector<std::pair<int, int>>{{1102, 0},
                                                        {1101, 2},
                                                        {1081, 0},
                                                        {1087, 0},
                                                        {1088, 0},
                                                        {1094, 0},
                                                        {660, 0},
                                                        {620, 1},
                                                        {1140, 1},
                                                        {1146, 1},
                                                        {1147, 0}})
        ASSERT_EQ(SetCtrlAttribute(panel_, g, a, v), 0) << a;
    ASSERT_EQ(SetCursorAttribute(panel_, g, 1, kAttrCursorColor, kTransparent), 0);
    ASSERT_EQ(SetAxisRange(panel_, g, kAxisManual, 0, 117, kAxisManual, 1, 14), 0);
    ASSERT_GT(PlotRectangle(panel_, g, 0, 1, 117, 14, 0xC0C0C0, 0xC0C0C0), 0);
    ASSERT_GT(PlotLine(panel_, g, 10, 1, 10, 14, 0x000000), 0);
    ASSERT_GT(PlotLine(panel_, g, 0, 3, 117, 3, 0xFFFFFF), 0);
    qt::SyncNow();
    int pw = 0, ph = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaWidth, &pw), 0);
    ASSERT_EQ(GetCtrlAttribute(panel_, g, attr::kPlotAreaHeight, &ph), 0);
    EXPECT_EQ(pw, 118);
    EXPECT_EQ(ph, 14);
    QImage img = qt::ControlWidget(panel_, g)->grab().toImage();
    EXPECT_EQ(img.size(), QSize(120, 16));
    // X unit u is pixel column 1 + u; Y unit v (upwards) is pixel row 15 - v.
    EXPECT_EQ(img.pixelColor(11, 8), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(12, 8), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixelColor(60, 12), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(118, 14), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(0xC0, 0xC0, 0xC0));
    // A press is in pixels of the drawing surface.
    QTest::mousePress(qt::ControlWidget(panel_, g), Qt::LeftButton, {}, QPoint(31, 5));
    QTest::mouseRelease(qt::ControlWidget(panel_, g), Qt::LeftButton, {}, QPoint(31, 5));
    ProcessPendingEvents();
    double x = 0, y = 0;
    ASSERT_EQ(GetGraphCursor(panel_, g, 1, &x, &y), 0);
    EXPECT_NEAR(x, 30, 0.01);
    EXPECT_NEAR(y, 10, 0.01);
}
}  // namespace

namespace {
int gTicks = 0;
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
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(gTicks, 3);
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(QtWindow, TheCloseBoxAsksTheProgramAndHelpModeShowsTheHelpCursor) {
    QWidget* w = qt::PanelWidget(panel_);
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
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
}  // namespace

namespace {
// Filled share of a progress bar: columns where the bar's highlight shows.
double FilledShare(const QImage& img) {
    int filled = 0, inner = 0;
    for (int x = 3; x < img.width() - 3; ++x) {
        ++inner;
        for (int y = 2; y < img.height() - 2; ++y) {
            QColor c = img.pixelColor(x, y);
            if (c.blue() > c.red() + 60) {
                ++filled;
                break;
            }
        }
    }
    return inner ? static_cast<double>(filled) / inner : 0.0;
}

TEST_F(QtWindow, LabelsStandWhereTheResourcePutsThem) {
    QTemporaryDir dir;
    QString path = dir.filePath("satz.uir");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "panel SATZ title=\"Satz\" height=140 width=500\n"
        "  control RECHTS numeric label=\"bis\" labelpos=right top=40 left=100 width=70\n"
        "  control LINKS numeric label=\"von\" labelpos=left top=90 left=100 width=70\n"
        "  control OBEN string label=\"(Einheit)\" top=40 left=300 width=60\n"
        "  control UNTEN string label=\"__Name\" labelpos=bottom top=90 left=300 width=60\n"
        "end\n");
    file.close();
    int p = LoadPanel(0, path.toStdString(), 1);
    ASSERT_GT(p, 0) << LastErrorMessage();
    ASSERT_EQ(DisplayPanel(p), 0);
    qt::SyncNow();
    QApplication::processEvents();
    auto label = [&](const char* text) {
        for (QLabel* l : qt::PanelClient(p)->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(text))
                return l;
        ADD_FAILURE() << "no label " << text;
        return static_cast<QLabel*>(nullptr);
    };
    QLabel *bis = label("bis"), *von = label("von"), *einheit = label("(Einheit)"),
           *name = label("&Name");
    ASSERT_TRUE(bis && von && einheit && name);
    QRect right = qt::ControlWidget(p, 2)->geometry(), left = qt::ControlWidget(p, 3)->geometry();
    QRect top = qt::ControlWidget(p, 4)->geometry(), bottom = qt::ControlWidget(p, 5)->geometry();
    // Beside the box: just off its edge, vertically centred, the whole text.
    EXPECT_GT(bis->geometry().left(), right.right());
    EXPECT_LT(bis->geometry().left(), right.right() + 10);
    EXPECT_NEAR(bis->geometry().center().y(), right.center().y(), 2);
    EXPECT_GE(bis->width(), QFontMetrics(bis->font()).horizontalAdvance("bis"));
    EXPECT_LT(von->geometry().right(), left.left());
    EXPECT_GT(von->geometry().right(), left.left() - 10);
    EXPECT_NEAR(von->geometry().center().y(), left.center().y(), 2);
    // Above (the default) and below, at the box's left edge.
    EXPECT_LT(einheit->geometry().bottom(), top.top());
    EXPECT_EQ(einheit->geometry().left(), top.left());
    EXPECT_GT(name->geometry().top(), bottom.bottom());
    EXPECT_EQ(name->buddy(), qt::ControlWidget(p, 5));  // the access key still works
    for (QLabel* l : {bis, von, einheit, name})
        EXPECT_TRUE(l->isVisible());
    // What the user sees: text right of the "bis" box, none right above it.
    QImage img = qt::PanelClient(p)->grab().toImage();
    auto darkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y).lightness() < 100;
        return n;
    };
    EXPECT_GT(darkIn(QRect(right.right() + 2, right.top(), 30, right.height())), 5);
    EXPECT_EQ(darkIn(QRect(right.left(), right.top() - 18, right.width(), 16)), 0);
}

TEST_F(QtWindow, ProgressBarShowsHalfInsideABlockingCallAndRunsNoCallback) {
    int timer = Ctrl("TAKT"), start = Ctrl("START");
    ASSERT_EQ(InstallCtrlCallback(panel_, timer, CtrlCb, nullptr), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kInterval, 0.005), 0);
    ASSERT_EQ(SetCtrlAttribute(panel_, timer, attr::kEnabled, 1), 0);
    int dialog = 0;
    double before = -1, after = -1;
    std::size_t during = 99;
    gHook = [&](int, int control, int ev) {
        if (control != start || ev != event::kCommit || dialog)
            return;
        // As a transfer does: the dialog, then updates while the callback still runs,
        // with a timer due and a click waiting.
        dialog = CreateProgressDialog("Übertragung", "Kurve wird gesendet", 1,
                                      kProgressPercentMarker, "");
        ASSERT_GT(dialog, 0);
        auto* bar = qt::PanelWidget(dialog)->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        before = FilledShare(bar->grab().toImage());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QWidget* w = qt::ControlWidget(panel_, start);
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                               w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {}));
        std::size_t seen = gEvents.size();
        ASSERT_EQ(UpdateProgressDialog(dialog, 50), 0);
        during = gEvents.size() - seen;
        after = FilledShare(bar->grab().toImage());
        EXPECT_EQ(bar->value(), 50);
    };
    QTest::mouseClick(qt::ControlWidget(panel_, start), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_GT(dialog, 0);
    EXPECT_EQ(during, 0u);
    EXPECT_LT(before, 0.05);
    EXPECT_NEAR(after, 0.5, 0.1);
    EXPECT_EQ(DiscardProgressDialog(dialog), 0);
}
}  // namespace
