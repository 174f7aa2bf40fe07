// Direct-help mode in the Qt window with real mouse clicks: a click on any control only
// asks for its help text. The same click outside help mode acts (so the table clicks
// where a user would), in help mode nothing opens, changes, toggles or takes the focus,
// and exactly one help pop-up with the control's text comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/real_input.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;
using namespace ui::qt::testing;

int gPanel = 0;
std::vector<std::pair<int, int>> gEvents;  // (control, event)
std::vector<std::string> gHelps;           // texts of the help pop-ups shown

std::string NameOf(int panel, int control) {
    Control* c = FindControl(panel, control);
    return c ? c->name : std::string();
}

int Cb(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    gEvents.emplace_back(control, event);
    // As the program's callbacks do: help on the left click, except the '?' toggle,
    // which switches the mode.
    if (CurrentMouseCursor() == cursor::kHelp && event == event::kLeftClick &&
        NameOf(panel, control) != "HILFE") {
        gHelps.push_back("Hilfe zu " + NameOf(panel, control));
        HelpPopup(panel, gHelps.back());
    }
    if (event == event::kCommit && NameOf(panel, control) == "HILFE") {
        int on = 0;
        (void)GetCtrlVal(panel, control, &on);
        (void)SetMouseCursor(on ? cursor::kHelp : cursor::kNormal);
    }
    return 0;
}
void MenuCb(int, int, void*, int) {}

// What a click may change that the user sees.
struct State {
    Value value;
    int index = -1;
    int modelFocus = 0;
    QWidget* qtFocus = nullptr;
    QWidget* popup = nullptr;
    double cursorX = 0, cursorY = 0;
    bool operator==(const State& o) const {
        return value == o.value && index == o.index && modelFocus == o.modelFocus &&
               qtFocus == o.qtFocus && popup == o.popup && cursorX == o.cursorX &&
               cursorY == o.cursorY;
    }
};

struct Row {
    const char* control;
    QPoint at;  // in the control's widget; negative: from the right / bottom edge
    const char* what;
    bool typedInto = false;  // a field the user types into: it takes the keyboard
};

const Row kRows[] = {
    {"BEREICH", {30, 0}, "ring: its list"},
    {"BEREICH", {-8, 0}, "ring: its right arrow"},
    {"ADRESSE", {0, 0}, "ring"},
    {"MODUS", {0, 0}, "menu ring"},
    {"ZYKLEN", {-6, 5}, "numeric: its up arrow", true},
    {"ZYKLEN", {10, 0}, "numeric: its field", true},
    {"SPANNUNG", {0, 0}, "numeric", true},
    {"EINHEIT", {0, 0}, "string", true},
    {"ABFRAGEN", {0, 0}, "toggle button"},
    {"PLOT1", {8, 0}, "check box"},
    {"SPEICHERN", {0, 0}, "switch"},
    {"GRAPH", {0, 0}, "graph"},
    {"KOMMENTAR", {0, 0}, "text box", true},
    {"AUSGANG", {0, 40}, "knob: its dial", true},
    {"AUSGANG", {0, -10}, "knob: its field", true},
    {"ANSTIEG", {10, 20}, "slide", true},
    {"ANSTIEG", {0, -8}, "slide: its display", true},
    {"START", {0, 0}, "command button"},
    {"BILD", {0, 0}, "picture button"},
    {"PORT", {0, 0}, "picture ring (a port picture)"},
};

class HelpMode : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(qt::Initialize(0, nullptr), 0); }
    void TearDown() override {
        (void)SetMouseCursor(cursor::kNormal);
        ResetUserInterface();
    }

    void Open() {
        ResetUserInterface();
        (void)SetMouseCursor(cursor::kNormal);
        RegisterCallback("Alle_Ctrl", Cb);
        RegisterCallback("Alle_Graph", Cb);
        RegisterCallback("Alle_Panel", Cb);
        RegisterMenuCallback("Alle_Menu", MenuCb);
        gPanel = LoadPanel(0, DMV7_QT_TESTDATA "/every_kind.uir", 1);
        ASSERT_GT(gPanel, 0) << LastErrorMessage();
        ASSERT_EQ(SetAxisRange(gPanel, Ctrl("GRAPH"), kAxisManual, 0, 100, kAxisManual, 0, 100), 0);
        (void)DisplayPanel(gPanel);
        Settle();
        qt::PanelWidget(gPanel)->activateWindow();
        Settle();
        gEvents.clear();
        gHelps.clear();
    }

    int Ctrl(const char* name) {
        for (auto& [id, c] : FindPanel(gPanel)->controls)
            if (c->name == name)
                return id;
        ADD_FAILURE() << "no control " << name;
        return 0;
    }

    State Now(int control) {
        State s;
        Control* c = FindControl(gPanel, control);
        s.value = c->value;
        s.index = c->index;
        s.modelFocus = FindPanel(gPanel)->focus;
        s.qtFocus = QApplication::focusWidget();
        s.popup = QApplication::activePopupWidget();
        if (c->kind == ControlKind::kGraph)
            (void)GetGraphCursor(gPanel, control, 1, &s.cursorX, &s.cursorY);
        return s;
    }

    void ClickRow(const Row& row) {
        QWidget* w = qt::ControlWidget(gPanel, Ctrl(row.control));
        QPoint at(row.at.x() == 0  ? w->width() / 2
                  : row.at.x() < 0 ? w->width() + row.at.x()
                                   : row.at.x(),
                  row.at.y() == 0  ? w->height() / 2
                  : row.at.y() < 0 ? w->height() + row.at.y()
                                   : row.at.y());
        Click(w, at);
        Settle();
    }

    bool Acted(int control) {
        for (auto [c, e] : gEvents)
            if (c == control && (e == event::kCommit || e == event::kValueChanged))
                return true;
        return false;
    }
};

// In help mode a click shows the control's help and changes nothing; a field the user
// types into takes the keyboard, so what is typed next goes there and not to the control
// that had it.
TEST_F(HelpMode, AClickOnAnyControlShowsItsHelpTextAndChangesNothing) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        // Outside help mode the click acts: the table clicks where it counts.
        Open();
        int control = Ctrl(row.control);
        State before = Now(control);
        bool opened = false;
        {
            // A menu ring's menu runs its own loop: seen and closed from in there.
            Closer closer([&opened] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    opened = true;
                    popup->close();
                }
            });
            ClickRow(row);
            QTest::qWait(30);
        }
        EXPECT_TRUE(opened || !(Now(control) == before) || Acted(control))
            << "the click did nothing";

        Open();
        ASSERT_EQ(SetMouseCursor(cursor::kHelp), 0);
        before = Now(control);
        {
            // The next click, on an empty spot, ends the help pop-up.
            Closer closer([] {
                if (!PopupStack().empty())
                    Click(qt::PanelClient(gPanel), {600, 540});
            });
            ClickRow(row);
        }
        Settle();
        State after = Now(control);
        EXPECT_EQ(after.value, before.value);
        EXPECT_EQ(after.index, before.index);
        if (row.typedInto) {
            EXPECT_EQ(after.modelFocus, control) << "the field did not take the keyboard";
            QWidget* body = qt::ControlWidget(gPanel, control);
            EXPECT_TRUE(after.qtFocus &&
                        (after.qtFocus == body || body->isAncestorOf(after.qtFocus)))
                << "Qt's focus is not in the field";
        } else {
            EXPECT_EQ(after.modelFocus, before.modelFocus) << "the model's focus moved";
            EXPECT_EQ(after.qtFocus, before.qtFocus) << "the control took the focus";
        }
        EXPECT_EQ(after.popup, nullptr) << "a list or menu opened";
        EXPECT_EQ(after.cursorX, before.cursorX);
        EXPECT_FALSE(Acted(control));
        EXPECT_EQ(gHelps, std::vector<std::string>{"Hilfe zu " + std::string(row.control)});
        EXPECT_TRUE(PopupStack().empty());
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

TEST_F(HelpMode, TheHelpToggleItselfStillSwitchesTheModeOff) {
    Open();
    int hilfe = Ctrl("HILFE");
    Click(qt::ControlWidget(gPanel, hilfe));
    Settle();
    EXPECT_EQ(CurrentMouseCursor(), cursor::kHelp);
    Click(qt::ControlWidget(gPanel, hilfe));
    Settle();
    EXPECT_EQ(CurrentMouseCursor(), cursor::kNormal);
    EXPECT_TRUE(gHelps.empty());
    int on = 1;
    ASSERT_EQ(GetCtrlVal(gPanel, hilfe, &on), 0);
    EXPECT_EQ(on, 0);
}

}  // namespace
