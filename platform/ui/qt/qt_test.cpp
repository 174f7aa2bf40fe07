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
#include <QScreen>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>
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

// What a string indicator shows: its lines, measured with its font.
struct Shown {
    QStringList lines;
    QString toolTip;
};
Shown ShownText(QWidget* w) {
    if (auto* d = dynamic_cast<qt::TextDisplay*>(w))
        return {d->ShownLines(), d->toolTip()};
    auto* e = qobject_cast<QLineEdit*>(w);
    return {QStringList{e ? e->text() : QString()}, w->toolTip()};
}
// Whether every line fits the room inside the field's frame (a line edit's margins).
bool Fits(QWidget* w, const QStringList& lines) {
    QFontMetrics fm(w->font());
    const QRect room = w->rect().adjusted(4, 2, -4, -2);
    if (lines.size() * fm.lineSpacing() > room.height())
        return false;
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            return false;
    return true;
}

TEST_F(QtWindow, AStringIndicatorShowsItsWholeTextWrappedOrElidedWithItsToolTip) {
    const int meldung = Ctrl("MELDUNG");
    QWidget* w = qt::ControlWidget(panel_, meldung);
    const struct {
        int height;
        const char* text;
        int lines;  // shown whole on so many lines; 0: cut, the whole text in the tool tip
        const char* reads = nullptr;  // what the lines read one after the other, if not text
    } cases[] = {
        {34, "Kurz", 1},
        {34, "Fehlermeldung (NAK) vom Gerät erhalten", 2},  // 249 pixels in 198
        {34, "Zeile 1\nZeile 2", 1, "Zeile 1 Zeile 2"},     // one paragraph: breaks are spaces
        {34, "Fehler beim Leeren des Schreib- oder Leesepuffers der seriellen Schnittstelle", 0},
        {24, "Fehlermeldung (NAK) vom Gerät erhalten", 0},
        {24, "Kein Fehler", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(SetCtrlAttribute(panel_, meldung, attr::kHeight, c.height), 0);
        ASSERT_EQ(SetCtrlVal(panel_, meldung, c.text), 0);
        qt::SyncNow();
        const Shown s = ShownText(w);
        EXPECT_TRUE(Fits(w, s.lines)) << s.lines.join("|").toStdString();
        if (c.lines > 0) {
            EXPECT_EQ(s.lines.size(), c.lines);
            EXPECT_EQ(s.lines.join(' ').toStdString(), c.reads ? c.reads : c.text);
            EXPECT_TRUE(s.toolTip.isEmpty());
        } else {
            ASSERT_FALSE(s.lines.isEmpty());
            EXPECT_TRUE(s.lines.back().endsWith(QChar(0x2026))) << s.lines.back().toStdString();
            EXPECT_EQ(s.toolTip.toStdString(), c.text);
        }
    }
    // The tool tip goes with a text that fits again.
    ASSERT_EQ(SetCtrlVal(panel_, meldung, ""), 0);
    qt::SyncNow();
    EXPECT_TRUE(ShownText(w).toolTip.isEmpty());
    Grab();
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

// A window of its own is on the screen with its texts as soon as it is shown: the program
// may wait for the box next, without passing the event loop.
TEST_F(QtWindow, AWindowOfItsOwnIsDrawnWhenShown) {
    int wait = NewPanel(0, "Vorabberechnungen durchführen", kAutoCenter, kAutoCenter, 50, 350);
    int text = NewCtrl(wait, ControlKind::kTextMessage, "", 10, 80);
    ASSERT_EQ(SetCtrlVal(wait, text, "Geschätzte Gesamtzeit: ca. 3 sek"), 0);
    ASSERT_EQ(DisplayPanel(wait), 0);  // no sync, no wait after it
    QWidget* w = qt::PanelWidget(wait);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->windowHandle() && w->windowHandle()->isExposed());
    QImage shown = w->screen()->grabWindow(w->winId()).toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 100) << "the window's text is not on the screen";
}

// The title bar shows the buttons the panel allows: the pre-computation window's three
// attributes at 0 leave none; a window that cannot be sized has no maximise button; a
// change on a shown window takes effect at once.
TEST_F(QtWindow, TheTitleBarShowsTheButtonsThePanelAllows) {
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    int wait = NewPanel(0, "Vorabberechnungen durchführen", kAutoCenter, kAutoCenter, 50, 350);
    for (int a : {attr::kCanMinimize, attr::kCanMaximize, attr::kCloseBox})
        ASSERT_EQ(SetPanelAttribute(wait, a, 0), 0);
    ASSERT_EQ(DisplayPanel(wait), 0);
    qt::SyncNow();
    QWidget* w = qt::PanelWidget(wait);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowTitleHint);
    EXPECT_EQ(w->windowFlags() & buttons, Qt::WindowFlags());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);  // it would close it too
    // Where the window manager keeps the buttons, the window keeps to them itself.
    w->close();
    w->showMinimized();
    QTest::qWait(20);
    EXPECT_FALSE(w->isMinimized());
    w->showMaximized();
    QTest::qWait(20);
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(PendingInputCount(), 0u) << "closed without a close box";
    ASSERT_EQ(SetPanelAttribute(wait, attr::kCloseBox, 1), 0);
    qt::SyncNow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowFlags() & buttons, Qt::WindowCloseButtonHint);
    w->close();
    EXPECT_EQ(PendingInputCount(), 1u);  // the close box asks the program
    // Every button by default; maximise only while the window can be sized.
    QWidget* main = qt::PanelWidget(panel_);
    EXPECT_EQ(main->windowFlags() & buttons, buttons);
    ASSERT_EQ(SetPanelAttribute(panel_, attr::kSizable, 0), 0);
    qt::SyncNow();
    EXPECT_EQ(main->windowFlags() & buttons,
              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    EXPECT_TRUE(main->isVisible());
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

}  // namespace
