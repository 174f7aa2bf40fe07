// Typed entries in the Qt window, driven by real key and mouse events through the
// windows (offscreen): every kind of entry, left by every road, in a fresh window and
// after each kind of modal window. The model must hold what was typed, the entry's
// value-changed and commit must arrive once and in order, and a save right after (or
// the road's own action) must see the value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "entries.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/real_input.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;
using namespace ui::qt::testing;

enum class Modal { kNone, kInfo, kHelp, kMessage, kFile, kGeneric, kProgress };
enum class Road { kTab, kBacktab, kEnter, kOtherEntry, kButton, kMenu, kCloseBox, kOtherWindow };

const char* Name(Road r) {
    static const char* names[] = {"Tab",    "Shift+Tab", "Enter",     "click on another entry",
                                  "button", "menu item", "close box", "another window"};
    return names[static_cast<int>(r)];
}
const char* Name(Modal m) {
    static const char* names[] = {"fresh window",   "info window", "help pop-up",
                                  "message pop-up", "file dialog", "generic pop-up",
                                  "progress pop-up"};
    return names[static_cast<int>(m)];
}

struct Saved {
    int ganz = 0;
    double komma = 0, anstieg = 0, dreh = 0;
    std::string einheit, text;
};

struct World {
    int haupt = 0, eingaben = 0, info = 0, anderes = 0;
    Modal modal = Modal::kNone;
    std::vector<std::pair<int, int>> events;  // (control, event) of the entries
    std::vector<Saved> saves;
    bool modalRan = false;
};
World* gWorld = nullptr;

void Save() {
    Saved s;
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_GANZ, &s.ganz);
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_KOMMA, &s.komma);
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_ANSTIEG, &s.anstieg);
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_DREH, &s.dreh);
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_EINHEIT, &s.einheit);
    (void)GetCtrlVal(gWorld->eingaben, EINGABEN_TEXT, &s.text);
    gWorld->saves.push_back(s);
}

void RunModal() {
    QTemporaryDir dir;
    int progress = 0;
    switch (gWorld->modal) {
        case Modal::kNone:
            return;
        case Modal::kInfo: {
            (void)InstallPopup(gWorld->info);
            int panel = 0, control = 0;
            while (GetUserEvent(1, &panel, &control) == event::kCommit &&
                   !(panel == gWorld->info && control == INFO_OK)) {
            }
            (void)RemovePopup(0);
            break;
        }
        case Modal::kHelp:
            HelpPopup(gWorld->haupt, "Hilfetext");
            break;
        case Modal::kMessage:
            (void)MessagePopup("Fehler #802201", "INI-Datei nicht gefunden");
            break;
        case Modal::kFile: {
            std::string path;
            (void)FileSelectPopup(dir.path().toStdString(), "*.dmo", "*.dmo", "Laden",
                                  FileButton::kLoad, 0, 0, 1, 0, &path);
            break;
        }
        case Modal::kGeneric:
            (void)GenericMessagePopup("Werte zurücksetzen", "Wollen Sie?", "Ja", "Nein", "", 1, 2,
                                      1);
            break;
        case Modal::kProgress:
            progress = CreateProgressDialog("Daten senden", "Fortschritt", 1, 2, "");
            for (int p = 0; p <= 100; p += 25) {
                (void)UpdateProgressDialog(progress, p);
                QTest::qSleep(5);
            }
            (void)DiscardProgressDialog(progress);
            break;
    }
    gWorld->modalRan = true;
}

int EntryCb(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (panel == gWorld->eingaben && (event == event::kValueChanged || event == event::kCommit))
        gWorld->events.emplace_back(control, event);
    if (event == event::kCommit && control == EINGABEN_SPEICHERN)
        Save();
    if (event == event::kCommit && control == EINGABEN_MODAL)
        RunModal();
    return 0;
}
int PanelCb(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == event::kClose)
        Save();
    return 0;
}
void MenuCb(int, int, void*, int) {
    Save();
}

// ---- Real input through the windows ------------------------------------------------

void CloseModal(Modal m) {
    switch (m) {
        case Modal::kNone:
        case Modal::kProgress:
            return;
        case Modal::kInfo: {
            // Alt+O shows the button pressed for a moment, then releases it: once.
            auto* ok = static_cast<QAbstractButton*>(qt::ControlWidget(gWorld->info, INFO_OK));
            if (QWidget* w = qt::PanelWidget(gWorld->info); w && w->isVisible() && !ok->isDown())
                QTest::keyClick(WindowOf(w), Qt::Key_O, Qt::AltModifier);
            return;
        }
        case Modal::kHelp:
            if (!PopupStack().empty())
                Click(qt::PanelClient(gWorld->eingaben), {400, 260});
            return;
        case Modal::kMessage:
        case Modal::kFile:
        case Modal::kGeneric:
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible())
                QTest::keyClick(WindowOf(w),
                                m == Modal::kMessage ? Qt::Key_Return : Qt::Key_Escape);
            return;
    }
}

void ChooseMenu(QMenuBar* bar, const QString& menu, const QString& item) {
    QAction* top = nullptr;
    for (QAction* a : bar->actions())
        if (QString(a->text()).remove('&') == menu)
            top = a;
    ASSERT_NE(top, nullptr);
    Click(bar, bar->actionGeometry(top).center());
    QMenu* popup = top->menu();
    QElapsedTimer t;
    t.start();
    while (!popup->isVisible() && t.elapsed() < 2000)
        QApplication::processEvents();
    ASSERT_TRUE(popup->isVisible());
    for (QAction* a : popup->actions())
        if (QString(a->text()).remove('&') == item)
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                              popup->actionGeometry(a).center());
}

// ---- The table ----------------------------------------------------------------------

struct Entry {
    int control;
    const char* typed;
    double number;      // what the model holds after (numbers)
    const char* text;   // what the model holds after (texts); the number field shows it
    bool takes = true;  // false: the typed text is no number and leaves the old value
};

const Entry kKinds[] = {
    {EINGABEN_GANZ, "42", 42, "42"},          {EINGABEN_KOMMA, "2,5", 2.5, "2.500"},
    {EINGABEN_EINHEIT, "kPa", 0, "kPa"},      {EINGABEN_TEXT, "neu\nzwei", 0, "neu\nzwei"},
    {EINGABEN_ANSTIEG, "2,5", 2.5, "2.5000"},  // a slide's display
};
// Typed numbers as users type them.
const Entry kNumbers[] = {
    {EINGABEN_GANZ, "142", 100, "100"},  // out of the range: the nearest limit
    {EINGABEN_GANZ, "7,6", 8, "8"},      // rounded for a whole number
    {EINGABEN_KOMMA, "-1234.5", -1000, "-1000.000"},
    {EINGABEN_KOMMA, "12", 12, "12.000"},  // both keystrokes taken
    {EINGABEN_KOMMA, "0,125", 0.125, "0.125"},
    {EINGABEN_KOMMA, "1,2,3", 1, "1.000", false},  // no number: the old value again
    {EINGABEN_KOMMA, "-", 1, "1.000", false},
    {EINGABEN_ANSTIEG, "1", 1, "1.0000"},
    {EINGABEN_ANSTIEG, "10", 10, "10.0000"},
    {EINGABEN_ANSTIEG, "1000", 1000, "1000.0000"},
    {EINGABEN_ANSTIEG, "0,25", 0.25, "0.2500"},
    {EINGABEN_ANSTIEG, "1000.5", 1000.5, "1000.5000"},
    {EINGABEN_ANSTIEG, "200000", 104422.5, "104422.5000"},  // the slide's end
    {EINGABEN_ANSTIEG, "0", 0.1, "0.1000"},
    {EINGABEN_ANSTIEG, "1,2,3", 5, "5.0000", false},
    {EINGABEN_DREH, "-2,5", -2.5, "-2.500"},  // a knob's field
    {EINGABEN_DREH, "12", 10, "10.000"},
};
// One point or one comma is the decimal separator; with two or more, one of them would be
// a thousands mark, and which one cannot be told: refused, in every kind of number field.
const Entry kSeparators[] = {
    {EINGABEN_GANZ, "1.000,5", 7, "7", false},
    {EINGABEN_KOMMA, "1.000,5", 1, "1.000", false},
    {EINGABEN_KOMMA, "1,000.5", 1, "1.000", false},
    {EINGABEN_KOMMA, "1.000.000", 1, "1.000", false},
    {EINGABEN_KOMMA, "1,000,000", 1, "1.000", false},
    {EINGABEN_KOMMA, "2,5e2", 250, "250.000"},
    {EINGABEN_ANSTIEG, "1.000,5", 5, "5.0000", false},
    {EINGABEN_ANSTIEG, "1,000.5", 5, "5.0000", false},
    {EINGABEN_ANSTIEG, "1.000", 1, "1.0000"},
    {EINGABEN_ANSTIEG, "1,000", 1, "1.0000"},
    {EINGABEN_DREH, "1.000,5", 2, "2.000", false},
    {EINGABEN_DREH, "0,5.", 2, "2.000", false},
};
const Road kRoads[] = {Road::kTab,    Road::kBacktab, Road::kEnter,    Road::kOtherEntry,
                       Road::kButton, Road::kMenu,    Road::kCloseBox, Road::kOtherWindow};

class TypedEntries : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(qt::Initialize(0, nullptr), 0); }
    void TearDown() override {
        ResetUserInterface();
        gWorld = nullptr;
    }

    void Open(Modal modal) {
        ResetUserInterface();
        world_ = World{};
        world_.modal = modal;
        gWorld = &world_;
        RegisterCallback("Eingabe_Ctrl", EntryCb);
        RegisterCallback("Eingabe_Panel", PanelCb);
        RegisterMenuCallback("Eingabe_Menu", MenuCb);
        const char* file = DMV7_QT_TESTDATA "/entries.uir";
        world_.haupt = LoadPanel(0, file, HAUPT);
        world_.eingaben = LoadPanel(world_.haupt, file, EINGABEN);
        world_.info = LoadPanel(world_.haupt, file, INFO);
        world_.anderes = LoadPanel(0, file, ANDERES);
        ASSERT_GT(world_.anderes, 0) << LastErrorMessage();
        (void)DisplayPanel(world_.haupt);
        (void)DisplayPanel(world_.eingaben);
        Settle();
        qt::PanelWidget(world_.haupt)->activateWindow();
        Settle();
    }

    QWidget* Widget(int control) { return qt::ControlWidget(world_.eingaben, control); }
    // Where the user types: a slide's display, else the control's own widget.
    QWidget* Field(int control) {
        QWidget* w = Widget(control);
        if (qobject_cast<QAbstractSpinBox*>(w) == nullptr)
            if (auto* display = w->findChild<QAbstractSpinBox*>())
                return display;
        return w;
    }

    // The modal window, opened by a button and closed by real input, as a user does.
    void RunTheModal() {
        if (world_.modal == Modal::kNone)
            return;
        Modal m = world_.modal;
        Closer closer([m] { CloseModal(m); });
        Click(Widget(EINGABEN_MODAL));
        QElapsedTimer t;
        t.start();
        while (!world_.modalRan && t.elapsed() < 5000) {
            QApplication::processEvents();
            (void)ProcessPendingEvents();
        }
        ASSERT_TRUE(world_.modalRan) << Name(m) << " did not end";
        Settle();
    }

    void Leave(Road road, int control) {
        QWindow* win = WindowOf(Widget(control));
        switch (road) {
            case Road::kTab:
                QTest::keyClick(win, Qt::Key_Tab);
                break;
            case Road::kBacktab:
                QTest::keyClick(win, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Road::kEnter:
                QTest::keyClick(win, Qt::Key_Return);
                break;
            case Road::kOtherEntry:
                Click(Widget(control == EINGABEN_GANZ ? EINGABEN_EINHEIT : EINGABEN_GANZ));
                break;
            case Road::kButton:
                Click(Widget(EINGABEN_SPEICHERN));
                break;
            case Road::kMenu:
                ChooseMenu(qt::PanelWidget(world_.eingaben)->findChild<QMenuBar*>(), "Datei",
                           "Speichern");
                break;
            case Road::kCloseBox:
                qt::PanelWidget(world_.haupt)->close();
                break;
            case Road::kOtherWindow:
                (void)DisplayPanel(world_.anderes);
                Settle();
                qt::PanelWidget(world_.anderes)->activateWindow();
                break;
        }
        Settle();
    }

    // Whether the road saves by itself (its action reads the entries).
    static bool Saves(Road road) {
        return road == Road::kButton || road == Road::kMenu || road == Road::kCloseBox;
    }

    QString Shown(int control) {
        QWidget* w = Widget(control);
        if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            return t->toPlainText();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        auto* edit = w->findChild<QLineEdit*>();
        return edit ? edit->text() : QString();
    }

    void Check(const Entry& entry, Road road) {
        SCOPED_TRACE(::testing::Message()
                     << "typed \"" << entry.typed << "\" into control " << entry.control
                     << ", left by " << Name(road) << ", " << Name(world_.modal));
        Open(world_.modal);
        RunTheModal();
        world_.events.clear();
        world_.saves.clear();
        // Into the field with the mouse, everything selected, typed over.
        Click(Field(entry.control));
        QWindow* win = WindowOf(Widget(entry.control));
        QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
        Type(win, entry.typed);
        Settle();
        Leave(road, entry.control);
        // The model has it as soon as the field is left, before any further input.
        std::vector<std::pair<int, int>> own;
        for (auto [control, event] : world_.events)
            if (control == entry.control)
                own.emplace_back(control, event);
        std::vector<std::pair<int, int>> want;
        if (entry.takes) {
            want = {{entry.control, event::kValueChanged}, {entry.control, event::kCommit}};
        }
        EXPECT_EQ(own, want);
        if (!Saves(road)) {
            Save();
            Click(Widget(EINGABEN_SPEICHERN));  // and nothing more comes with the next click
            Settle();
            EXPECT_EQ(world_.events.size(), own.size() + 1);
        }
        ASSERT_GE(world_.saves.size(), 1u);
        const Saved& s = world_.saves.front();
        switch (entry.control) {
            case EINGABEN_GANZ:
                EXPECT_EQ(s.ganz, static_cast<int>(entry.number));
                break;
            case EINGABEN_KOMMA:
                EXPECT_DOUBLE_EQ(s.komma, entry.number);
                break;
            case EINGABEN_EINHEIT:
                EXPECT_EQ(s.einheit, entry.text);
                break;
            case EINGABEN_TEXT:
                EXPECT_EQ(s.text, entry.text);
                break;
            case EINGABEN_ANSTIEG:
                EXPECT_DOUBLE_EQ(s.anstieg, entry.number);
                break;
            case EINGABEN_DREH:
                EXPECT_DOUBLE_EQ(s.dreh, entry.number);
                break;
        }
        EXPECT_EQ(Shown(entry.control).toStdString(), entry.text);
    }

    template <std::size_t N>
    void Table(Modal modal, const Entry (&entries)[N]) {
        world_.modal = modal;
        for (const Entry& e : entries)
            for (Road road : kRoads) {
                // Enter makes a new line in a text box.
                if (road == Road::kEnter && e.control == EINGABEN_TEXT)
                    continue;
                Check(e, road);
            }
    }

    World world_;
};

TEST_F(TypedEntries, InAFreshWindow) {
    Table(Modal::kNone, kKinds);
}
TEST_F(TypedEntries, AfterTheInfoWindow) {
    Table(Modal::kInfo, kKinds);
}
TEST_F(TypedEntries, AfterAHelpPopup) {
    Table(Modal::kHelp, kKinds);
}
TEST_F(TypedEntries, AfterAMessagePopup) {
    Table(Modal::kMessage, kKinds);
}
TEST_F(TypedEntries, AfterAFileDialog) {
    Table(Modal::kFile, kKinds);
}
TEST_F(TypedEntries, AfterAGenericPopup) {
    Table(Modal::kGeneric, kKinds);
}
TEST_F(TypedEntries, AfterAProgressPopup) {
    Table(Modal::kProgress, kKinds);
}
TEST_F(TypedEntries, NumbersAsUsersTypeThem) {
    Table(Modal::kNone, kNumbers);
    Table(Modal::kNone, kSeparators);
}
TEST_F(TypedEntries, NumbersAsUsersTypeThemAfterTheInfoWindow) {
    Table(Modal::kInfo, kNumbers);
}

// Alt+O shows the button down for a moment and ends the click by a timer. When the
// program takes its window down meanwhile (a second Alt+O while the first one closes
// it), the click's end comes while the user already types elsewhere: it must not hand
// over half of what is typed.
TEST_F(TypedEntries, AClickThatEndsAfterItsWindowWentEndsNoEntry) {
    Open(Modal::kNone);
    ASSERT_EQ(InstallPopup(world_.info), 0);
    Settle();
    auto* ok = static_cast<QAbstractButton*>(qt::ControlWidget(world_.info, INFO_OK));
    bool ended = false;
    QObject::connect(ok, &QAbstractButton::clicked, [&ended] { ended = true; });
    // Taken down before Qt's loop runs again, so before the click can end.
    QTest::keyPress(WindowOf(ok), Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(RemovePopup(0), 0);
    qt::SyncNow();
    ASSERT_FALSE(ok->isVisible());
    ASSERT_FALSE(ended);  // the click still runs
    QTest::keyRelease(WindowOf(ok), Qt::Key_O, Qt::AltModifier);
    Settle();
    world_.events.clear();
    Click(Field(EINGABEN_KOMMA));
    QWindow* win = WindowOf(Widget(EINGABEN_KOMMA));
    QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
    Type(win, "2");
    // The user types on while the click ends.
    QElapsedTimer t;
    t.start();
    while (!ended && t.elapsed() < 5000)
        QApplication::processEvents();
    ASSERT_TRUE(ended);
    Settle();
    Type(win, ",5");
    QTest::keyClick(win, Qt::Key_Tab);
    Settle();
    const std::vector<std::pair<int, int>> want{{EINGABEN_KOMMA, event::kValueChanged},
                                                {EINGABEN_KOMMA, event::kCommit}};
    EXPECT_EQ(world_.events, want);
    double komma = 0;
    (void)GetCtrlVal(world_.eingaben, EINGABEN_KOMMA, &komma);
    EXPECT_EQ(komma, 2.5);
    EXPECT_EQ(Shown(EINGABEN_KOMMA).toStdString(), "2.500");
}

// While a field has the keyboard, the text-editing keys edit it: a menu item of its
// window with the same shortcut (the editors' "Alles Markieren", "Löschen", ...) is not
// chosen. On a control that is no field the shortcut chooses the item.
int gMenuChosen = 0;
void CountMenu(int, int, void*, int) {
    ++gMenuChosen;
}

TEST_F(TypedEntries, TheEditingKeysEditTheFieldAndChooseNoMenuItem) {
    Open(Modal::kNone);
    const int bar = GetPanelMenuBar(world_.eingaben);
    const int menu = NewMenu(bar, "Bearbeiten", -1);
    ASSERT_GT(menu, 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    } keys[] = {
        {Qt::Key_A, Qt::ControlModifier, 'A' | key::kCtrl},
        {Qt::Key_C, Qt::ControlModifier, 'C' | key::kCtrl},
        {Qt::Key_V, Qt::ControlModifier, 'V' | key::kCtrl},
        {Qt::Key_X, Qt::ControlModifier, 'X' | key::kCtrl},
        {Qt::Key_Z, Qt::ControlModifier, 'Z' | key::kCtrl},
        {Qt::Key_Delete, {}, key::kDelete},
        {Qt::Key_Backspace, {}, key::kBackspace},
        {Qt::Key_Home, {}, key::kHome},
        {Qt::Key_End, {}, key::kEnd},
    };
    for (const auto& k : keys)
        ASSERT_GT(NewMenuItem(bar, menu, std::to_string(k.code), -1, k.code, CountMenu, nullptr),
                  0);
    Settle();
    for (int control : {EINGABEN_GANZ, EINGABEN_KOMMA, EINGABEN_EINHEIT, EINGABEN_TEXT,
                        EINGABEN_ANSTIEG, EINGABEN_DREH}) {
        SCOPED_TRACE(control);
        QWidget* field = Field(control);
        Click(field);
        Settle();
        for (const auto& k : keys) {
            gMenuChosen = 0;
            QTest::keyClick(WindowOf(field), k.key, k.mods);
            Settle();
            EXPECT_EQ(gMenuChosen, 0) << "key " << k.code;
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == field || field->isAncestorOf(focus)) << "key " << k.code;
        }
        QTest::keyClick(WindowOf(field), Qt::Key_Tab);
        Settle();
    }
    // The slider of the slide is no field: Ctrl+A is the menu's.
    QWidget* slider = Widget(EINGABEN_ANSTIEG)->findChild<QSlider*>();
    Click(slider, {slider->width() / 2, slider->height() - 4});
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), slider);
    gMenuChosen = 0;
    QTest::keyClick(WindowOf(slider), Qt::Key_A, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(gMenuChosen, 1);
}

// ---- A slide's keys and mouse ---------------------------------------------------------

class Slide : public TypedEntries {
  protected:
    void SetUp() override {
        Open(Modal::kNone);
        ASSERT_EQ(SetCtrlVal(world_.eingaben, EINGABEN_ANSTIEG, 0.1), 0);  // at its bottom
        Settle();
        slider_ = Widget(EINGABEN_ANSTIEG)->findChild<QSlider*>();
        ASSERT_NE(slider_, nullptr);
    }
    double Value() {
        double v = 0;
        (void)GetCtrlVal(world_.eingaben, EINGABEN_ANSTIEG, &v);
        return v;
    }
    QRect Handle() { return Part(QStyle::SC_SliderHandle); }
    QRect Part(QStyle::SubControl part) {
        QStyleOptionSlider opt;
        opt.initFrom(slider_);
        opt.orientation = slider_->orientation();
        opt.minimum = slider_->minimum();
        opt.maximum = slider_->maximum();
        opt.sliderPosition = opt.sliderValue = slider_->sliderPosition();
        opt.tickPosition = slider_->tickPosition();
        opt.upsideDown = !slider_->invertedAppearance();  // a vertical slider's minimum is below
        return slider_->style()->subControlRect(QStyle::CC_Slider, &opt, part, slider_);
    }
    // The events of the slide since the last call.
    std::vector<int> Events() {
        std::vector<int> out;
        for (auto [control, event] : world_.events)
            if (control == EINGABEN_ANSTIEG)
                out.push_back(event);
        world_.events.clear();
        return out;
    }
    void Key(Qt::Key k) {
        QTest::keyClick(WindowOf(slider_), k);
        Settle();
    }
    QSlider* slider_ = nullptr;
};

const std::vector<int> kStep{event::kValueChanged, event::kCommit};

TEST_F(Slide, ItsKeysStepByTheIncrementATenthOfTheRangeAndToTheEnds) {
    // A click on the handle gives the slider the focus and commits where it stands.
    Click(slider_, Handle().center());
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), slider_);
    EXPECT_EQ(Events(), std::vector<int>{event::kCommit});
    const struct {
        Qt::Key key;
        double value;
        const char* shown;
    } steps[] = {
        {Qt::Key_Up, 0.2, "0.2000"},
        {Qt::Key_Right, 0.3, "0.3000"},
        {Qt::Key_Left, 0.2, "0.2000"},
        {Qt::Key_PageUp, 10442.44, "10442.4400"},
        {Qt::Key_Down, 10442.34, "10442.3400"},
        {Qt::Key_End, 104422.5, "104422.5000"},
        {Qt::Key_PageDown, 93980.26, "93980.2600"},
        {Qt::Key_Home, 0.1, "0.1000"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shown);
        Key(s.key);
        EXPECT_NEAR(Value(), s.value, 1e-9);
        EXPECT_EQ(Shown(EINGABEN_ANSTIEG).toStdString(), s.shown);
        EXPECT_EQ(Events(), kStep);
    }
    // At its end a key toward it changes nothing and commits nothing.
    Key(Qt::Key_Down);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Value(), 0.1);
    EXPECT_TRUE(Events().empty());
    // The handle sits where the value puts it.
    Key(Qt::Key_End);
    EXPECT_EQ(slider_->sliderPosition(), slider_->maximum());
}

TEST_F(Slide, ANumberTypedOnTheSliderGoesIntoItsDisplay) {
    Click(slider_, Handle().center());
    Settle();
    Events();
    Type(WindowOf(slider_), "12,5");
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), Field(EINGABEN_ANSTIEG));
    EXPECT_EQ(Shown(EINGABEN_ANSTIEG), QString("12,5"));
    EXPECT_TRUE(Events().empty());  // handed over when left
    QTest::keyClick(WindowOf(slider_), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Value(), 12.5);
    EXPECT_EQ(Shown(EINGABEN_ANSTIEG), QString("12.5000"));
    EXPECT_EQ(Events(), kStep);
    // In the display Up, Down and the Page keys step the slide; Home, End, Left and
    // Right move in the text.
    QWindow* win = WindowOf(slider_);
    QTest::keyClick(win, Qt::Key_Up);
    Settle();
    EXPECT_EQ(Value(), 12.6);
    EXPECT_EQ(Events(), kStep);
    QTest::keyClick(win, Qt::Key_PageUp);
    Settle();
    EXPECT_NEAR(Value(), 10454.84, 1e-9);
    EXPECT_EQ(Events(), kStep);
    QTest::keyClick(win, Qt::Key_Home);
    QTest::keyClick(win, Qt::Key_End);
    QTest::keyClick(win, Qt::Key_Left);
    Settle();
    EXPECT_NEAR(Value(), 10454.84, 1e-9);
    EXPECT_TRUE(Events().empty());
    // A number typed and then stepped: the typed one first, then the step from it.
    QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
    Type(win, "7");
    QTest::keyClick(win, Qt::Key_Down);
    Settle();
    EXPECT_EQ(Value(), 6.9);
    EXPECT_EQ(Events(), (std::vector<int>{event::kValueChanged, event::kCommit,
                                          event::kValueChanged, event::kCommit}));
}

// The display is a Tab stop of its own after the slider, and keeps the keyboard where
// the user clicked it; the focused display shows the field's focus frame.
TEST_F(Slide, ItsDisplayIsATabStopOfItsOwn) {
    QWidget* display = Field(EINGABEN_ANSTIEG);
    auto inDisplay = [display] {
        QWidget* f = QApplication::focusWidget();
        return f == display || display->isAncestorOf(f);
    };
    // The frame's left edge, focused and not.
    auto frame = [display] {
        QImage img = display->grab().toImage();
        std::vector<QRgb> edge;
        for (int y = 2; y < img.height() - 2; ++y)
            edge.push_back(img.pixel(0, y));
        return edge;
    };
    const std::vector<QRgb> plain = frame();
    Click(display);
    Settle();
    EXPECT_TRUE(inDisplay());
    EXPECT_NE(frame(), plain);
    QWindow* win = WindowOf(display);
    Click(Field(EINGABEN_TEXT));
    Settle();
    const struct {
        Qt::Key key;
        int control;  // the control the focus is on after the key
        bool display;
    } steps[] = {
        {Qt::Key_Tab, EINGABEN_ANSTIEG, false},     // the slider
        {Qt::Key_Tab, EINGABEN_ANSTIEG, true},      // its display
        {Qt::Key_Tab, EINGABEN_SPEICHERN, false},   // on
        {Qt::Key_Backtab, EINGABEN_ANSTIEG, true},  // back into the display
        {Qt::Key_Backtab, EINGABEN_ANSTIEG, false}, {Qt::Key_Backtab, EINGABEN_TEXT, false},
    };
    for (const auto& s : steps) {
        QTest::keyClick(win, s.key, s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        Settle();
        QWidget* focus = QApplication::focusWidget();
        QWidget* body = Widget(s.control);
        ASSERT_TRUE(focus == body || body->isAncestorOf(focus)) << s.control;
        EXPECT_EQ(inDisplay(), s.display) << s.control;
    }
    // Tabbed into, the display holds its number selected: what is typed replaces it.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(win, Qt::Key_Tab);
        Settle();
    }
    Type(win, "3\n");
    Settle();
    EXPECT_EQ(Value(), 3.0);
    EXPECT_TRUE(inDisplay());
    EXPECT_NE(frame(), plain);
}

TEST_F(Slide, TheMouseDragsClicksBesideTheHandleAndTurnsTheWheel) {
    // Dragged from the bottom to the middle: changes while it moves, one commit at the end.
    const QPoint from = slider_->mapTo(slider_->window(), Handle().center());
    const QPoint to = from - QPoint(0, (Handle().center().y() - slider_->height() / 2));
    QWindow* win = WindowOf(slider_);
    QTest::mousePress(win, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(win, from + (to - from) * i / 4);
    QTest::mouseRelease(win, Qt::LeftButton, {}, to);
    Settle();
    std::vector<int> drag = Events();
    ASSERT_GE(drag.size(), 2u);
    EXPECT_EQ(drag.back(), event::kCommit);
    drag.pop_back();
    EXPECT_EQ(drag, std::vector<int>(drag.size(), event::kValueChanged));
    const double middle = Value();
    EXPECT_GT(middle, 104422.5 * 0.3);
    EXPECT_LT(middle, 104422.5 * 0.7);
    EXPECT_EQ(Shown(EINGABEN_ANSTIEG).toStdString(), QString::number(middle, 'f', 4).toStdString());
    // A click between the handle and the top pages up once.
    Click(slider_, {Handle().center().x(), Part(QStyle::SC_SliderGroove).top() + 2});
    Settle();
    EXPECT_NEAR(Value(), middle + 10442.24, 1e-6);
    EXPECT_EQ(Events(), kStep);
    // The wheel: one step of the increment per notch, over the slider and its display.
    const double before = Value();
    for (QWidget* over : {static_cast<QWidget*>(slider_), Field(EINGABEN_ANSTIEG)}) {
        const QPointF at = over->rect().center();
        QWheelEvent up(at, over->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                       false);
        QApplication::sendEvent(over, &up);
        Settle();
    }
    EXPECT_NEAR(Value(), before + 0.2, 1e-6);
    EXPECT_EQ(Events(), (std::vector<int>{event::kValueChanged, event::kCommit,
                                          event::kValueChanged, event::kCommit}));
}

}  // namespace
