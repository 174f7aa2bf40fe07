// The keyboard focus in the Qt window with real keys: Tab and Shift+Tab stay in the
// child window the user sees (and its toolbar), a control covered by it takes no key,
// and a focused button, check box, switch, ring or a graph drawn over its whole control
// (the editors' scroll bars) shows a focus mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/real_input.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

namespace {

using namespace ui;
using namespace ui::qt::testing;

std::vector<std::pair<int, int>> gEvents;  // (control, event) of both windows

int Cb(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    gEvents.emplace_back(control, event);
    return 0;
}
void MenuCb(int, int, void*, int) {}

class Focus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(qt::Initialize(0, nullptr), 0); }

    void SetUp() override {
        ResetUserInterface();
        RegisterCallback("Fokus_Ctrl", Cb);
        RegisterMenuCallback("Fokus_Menu", MenuCb);
        main_ = LoadPanel(0, DMV7_QT_TESTDATA "/focus.uir", 1);
        ASSERT_GT(main_, 0) << LastErrorMessage();
        child_ = LoadPanel(main_, DMV7_QT_TESTDATA "/focus.uir", 2);
        ASSERT_GT(child_, 0) << LastErrorMessage();
        // A ring in the child's toolbar, as the editors have one.
        int tb = Toolbar_New(child_, GetPanelMenuBar(child_));
        ASSERT_GT(tb, 0);
        ASSERT_GT(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kRing, 1, "Zeitbasis",
                                     ToolbarCallbackType::kCtrlCallback, 0, Cb, nullptr, ""),
                  0);
        int panel = 0;
        ASSERT_EQ(Toolbar_GetCtrlFromDescription(tb, "Zeitbasis", &panel, &toolRing_), 0);
        ASSERT_EQ(panel, child_);
        ASSERT_GT(InsertListItem(child_, toolRing_, -1, "100us", 2), -1);
        ASSERT_GT(InsertListItem(child_, toolRing_, -1, "1ms", 4), -1);
        ASSERT_EQ(Toolbar_Display(tb), 0);
        ASSERT_EQ(DisplayPanel(main_), 0);
        Settle();
        qt::PanelWidget(main_)->activateWindow();
        Settle();
        gEvents.clear();
    }
    void TearDown() override { ResetUserInterface(); }

    int Ctrl(int panel, const char* name) {
        for (auto& [id, c] : FindPanel(panel)->controls)
            if (c->name == name)
                return id;
        ADD_FAILURE() << "no control " << name;
        return 0;
    }
    // The control Qt's focus is in, as "PANEL_NAME" ("" for none of them).
    std::string FocusName() {
        QWidget* f = QApplication::focusWidget();
        for (int panel : {main_, child_})
            for (auto& [id, c] : FindPanel(panel)->controls) {
                QWidget* body = qt::ControlWidget(panel, id);
                if (f && body && (body == f || body->isAncestorOf(f)))
                    return FindPanel(panel)->name + "_" +
                           (id == toolRing_ ? std::string("TOOLBARRING") : c->name);
            }
        return "";
    }
    QWindow* Window() { return WindowOf(qt::PanelWidget(main_)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Window(), key, mods);
        Settle();
    }
    bool Committed(int control) {
        for (auto [c, e] : gEvents)
            if (c == control && e == event::kCommit)
                return true;
        return false;
    }

    int main_ = 0, child_ = 0, toolRing_ = 0;
};

TEST_F(Focus, TabAndShiftTabCycleTheChildWindowAndItsToolbarOnly) {
    ASSERT_EQ(DisplayPanel(child_), 0);
    Settle();
    Click(qt::ControlWidget(child_, Ctrl(child_, "ZAHL")));
    Settle();
    // Tab order is the model's: the controls in id order, the toolbar ring made last;
    // the indicator takes no focus.
    const std::vector<std::string> cycle = {"KIND_OK",     "KIND_KANAL",       "KIND_BEREICH",
                                            "KIND_MODUS",  "KIND_PORT",        "KIND_SCHALTER",
                                            "KIND_LEISTE", "KIND_TOOLBARRING", "KIND_ZAHL"};
    std::vector<std::string> forward, expected;
    for (int i = 0; i < 2 * static_cast<int>(cycle.size()); ++i) {
        Key(Qt::Key_Tab);
        forward.push_back(FocusName());
        expected.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
    }
    EXPECT_EQ(forward, expected);
    std::vector<std::string> backward, reversed;
    for (int i = 0; i < 2 * static_cast<int>(cycle.size()); ++i) {
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(FocusName());
        const std::size_t n = cycle.size();
        reversed.push_back(cycle[(2 * n - 2 - static_cast<std::size_t>(i) % n) % n]);
    }
    EXPECT_EQ(backward, reversed);
}

// The '?' had the focus when the child window came over it: Space, Enter and its
// shortcut press nothing the user cannot see, and Tab goes into the child window.
TEST_F(Focus, AControlCoveredByAChildWindowTakesNoKey) {
    QWidget* help = qt::ControlWidget(main_, Ctrl(main_, "HILFE"));
    Click(help);
    Click(help);
    Settle();
    ASSERT_EQ(FocusName(), "HAUPT_HILFE");
    ASSERT_EQ(DisplayPanel(child_), 0);
    Settle();
    gEvents.clear();
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    Key(Qt::Key_F2);  // the shortcut of the covered "Knopf"
    // The field has the child's focus and took the keys; nothing was pressed.
    for (auto [control, ev] : gEvents)
        EXPECT_EQ(ev, event::kKeyPress) << "a covered control took a key";
    EXPECT_EQ(FocusName(), "KIND_ZAHL");
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "KIND_OK");
    // The child gone, the window's own controls take their keys again.
    ASSERT_EQ(HidePanel(child_), 0);
    Settle();
    Key(Qt::Key_F2);
    EXPECT_TRUE(Committed(Ctrl(main_, "KNOPF")));
}

TEST_F(Focus, AFocusedButtonCheckBoxSwitchRingOrBarShowsAFocusMark) {
    // The bar is drawn as the editors draw their scroll bars: a plot over the whole
    // control, which leaves no room for a mark inside it.
    const int bar = Ctrl(child_, "LEISTE");
    const int plot = PlotRectangle(child_, bar, 0, 0, 100, 100, color::kGray, color::kGray);
    ASSERT_GT(plot, 0);
    ASSERT_EQ(DisplayPanel(child_), 0);
    Settle();
    Click(qt::ControlWidget(child_, Ctrl(child_, "ZAHL")));
    Settle();
    for (const char* name :
         {"OK", "KANAL", "BEREICH", "MODUS", "PORT", "SCHALTER", "LEISTE", "TOOLBARRING"}) {
        SCOPED_TRACE(name);
        const int id = std::string(name) == "TOOLBARRING" ? toolRing_ : Ctrl(child_, name);
        QWidget* w = qt::ControlWidget(child_, id);
        const QImage unfocused = w->grab().toImage();
        Key(Qt::Key_Tab);
        ASSERT_EQ(FocusName(), "KIND_" + std::string(name));
        const QImage focused = w->grab().toImage();
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                changed += focused.pixel(x, y) != unfocused.pixel(x, y);
        EXPECT_GT(changed, 20) << "no focus mark";
    }
}

}  // namespace
