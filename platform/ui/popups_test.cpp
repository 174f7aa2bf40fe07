// Pop-ups: installed pop-ups take all input; blocking pop-ups answered from the
// script; pop-up menus; the mouse the program polls.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/dispatch_window.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

using namespace dispatch_test;
using ui::testing::Driver;

// Modal pop-ups.
TEST(Dispatch, InstalledPopupTakesAllInputAndGetUserEventReturnsItsCommit) {
    // Tests the pop-up stack and the blocking pop-ups from the program's side, with the driver
    // acting as the user and as the script that answers each pop-up. While a panel is installed as
    // a pop-up, clicks and menu choices on other panels are dropped, as the empty gLog shows,
    // until RemovePopup, HidePanel or a commit callback ends it. Blocking pop-ups, file dialogs
    // and pop-up menus take their answers from the script in the order they were queued, and an
    // unexpected one fails the test. The dispatch_test helpers provide the main window and the
    // shared gLog.
    Driver d;
    Window w = MakeWindow();
    int dlg = ui::NewPanel(w.panel, "Info", ui::kAutoCenter, ui::kAutoCenter, 100, 100);
    int ok = ui::NewCtrl(dlg, ui::ControlKind::kCommandButton, "OK", 10, 10);  // no callback
    ASSERT_EQ(ui::InstallPopup(dlg), 0);
    EXPECT_TRUE(d.PanelVisible(dlg));
    d.Then([&] {
        d.Click(w.panel, w.ok);  // dropped: another panel
        d.ChooseMenu(w.panel, w.item);
    });
    d.Then([&] { d.Click(dlg, ok); });
    int panel = 0, control = 0;
    int ev;
    // GetUserEvent is polled until the pop-up's OK commits, and any other event returned before
    // that is skipped.
    do {
        ev = ui::GetUserEvent(1, &panel, &control);
    } while (!(ev == event::kCommit && panel == dlg && control == ok));
    EXPECT_EQ(ui::RemovePopup(0), 0);
    EXPECT_FALSE(d.PanelVisible(dlg));
    // No callback of the main window ran while the pop-up held the input.
    EXPECT_TRUE(gLog.empty());
    {
        auto refused = d.ExpectRefusal("RemovePopup", ui::err::kNoPopup);
        // With the stack empty, RemovePopup has nothing to remove.
        EXPECT_EQ(ui::RemovePopup(0), ui::err::kNoPopup);
    }
    d.Click(w.panel, w.ok);  // the main window reacts again
    EXPECT_FALSE(gLog.empty());
}

// Left-click callback that installs a pop-up and busy-polls the mouse, first until the button is
// up and then until it is pressed again, before removing and discarding the pop-up.
int PopupFromPress(int panel, int, int ev, void*, std::intptr_t, std::intptr_t) {
    gLog.push_back("ev " + std::to_string(ev));
    if (ev == event::kLeftClick) {
        // Like the help pop-up: install, poll the mouse without dispatching, remove.
        int p = ui::NewPanel(panel, "", 0, 0, 20, 20);
        ui::InstallPopup(p);
        // down starts at 1, so the first loop polls at least once.
        int x, y, down = 1;
        while (down)
            ui::GetRelativeMouseState(panel, 0, &x, &y, &down, nullptr, nullptr);
        while (!down)
            ui::GetRelativeMouseState(panel, 0, &x, &y, &down, nullptr, nullptr);
        ui::RemovePopup(0);
        ui::DiscardPanel(p);
    }
    return 0;
}

TEST(Dispatch, AClickWhosePressOpenedAPopupDoesNotCommit) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "Dither", 0, 0);
    ui::InstallCtrlCallback(p, b, PopupFromPress, nullptr);
    gLog.clear();
    // The three scripted polls: down (still held), up (ends the first loop), down (ends the
    // second).
    d.ScriptMouseButton({true, false, true});
    d.Click(p, b);
    // Only the press event is logged, and no commit follows the click.
    EXPECT_EQ(gLog, (std::vector<std::string>{"ev 3"}));
    EXPECT_EQ(d.MousePolls(), 3);
}

int gDitherPanel = 0;
// Commit callback that logs its panel and pops the top pop-up.
int RemoveOnCommit(int panel, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kCommit) {
        gLog.push_back("remove " + std::to_string(panel));
        ui::RemovePopup(0);
    }
    return 0;
}

TEST(Dispatch, InstallPopupDoesNotBlockAndTheMainLoopDrivesIt) {
    Driver d;
    Window w = MakeWindow();
    gDitherPanel = ui::NewPanel(w.panel, "Dither", 0, 0, 100, 100);
    int ok = ui::NewCtrl(gDitherPanel, ui::ControlKind::kCommandButton, "OK", 0, 0);
    ui::InstallCtrlCallback(gDitherPanel, ok, RemoveOnCommit, nullptr);
    // InstallPopup only pushes and shows the panel; the clicks below are what drive it.
    EXPECT_EQ(ui::InstallPopup(gDitherPanel), 0);  // returns at once
    EXPECT_EQ(d.ActivePopup(), gDitherPanel);
    d.Click(w.panel, w.ok);
    // The click on the main window was dropped while the pop-up was installed.
    EXPECT_TRUE(gLog.empty());
    d.Click(gDitherPanel, ok);
    // The OK commit ran RemoveOnCommit, which emptied the stack.
    EXPECT_EQ(d.ActivePopup(), 0);
    // Hiding an installed pop-up also ends its hold on the other windows.
    ui::InstallPopup(gDitherPanel);
    ui::HidePanel(gDitherPanel);
    EXPECT_EQ(d.ActivePopup(), 0);
    // Only the one commit was logged; hiding the pop-up added no entry.
    EXPECT_EQ(gLog, (std::vector<std::string>{"remove " + std::to_string(gDitherPanel)}));
}

// Pop-ups through the script.
TEST(Dispatch, PopupsAreAnsweredFromTheScript) {
    Driver d;
    // The answers are queued before the calls and used in order, one for each pop-up.
    d.ExpectMessage("Fehler #802201", "INI-Datei nicht gefunden");
    d.AnswerGeneric("Warnung", 2);
    // Answered with Escape, which picks escapeButton 2 of the matching call below.
    d.AnswerGenericKey("Werte zurücksetzen", ui::key::kEscape);
    // The answer has no extension, so with restrictExtension 1 and "*.dmr" the call appends ".dmr"
    // and recomputes the result from whether that file exists.
    d.AnswerFileSelect("/tmp/x/kurve", 2);
    d.AnswerFileSelect("/tmp/x/kurve.dmr", 1);
    // An empty answer with 0 is a cancel: the call returns 0 and clears the path.
    d.AnswerFileSelect("", 0);
    EXPECT_EQ(ui::MessagePopup("Fehler #802201", "INI-Datei nicht gefunden"), 0);
    EXPECT_EQ(ui::GenericMessagePopup("Warnung", "Speichern?", "Ja", "Nein", "Abbrechen", 3, 3, 3),
              2);
    EXPECT_EQ(ui::GenericMessagePopup("Werte zurücksetzen", "?", "Ja", "Nein", "", 1, 2, 1), 2);
    std::string path;
    EXPECT_EQ(ui::FileSelectPopup("", "*.dmr", "*.dmr", "Kurve speichern", ui::FileButton::kSave, 1,
                                  0, 1, 1, &path),
              2);
    EXPECT_EQ(path, "/tmp/x/kurve.dmr");
    EXPECT_EQ(ui::FileSelectPopup("", "*.dmr", "*.dmr", "Kurve laden", ui::FileButton::kLoad, 1, 0,
                                  1, 1, &path),
              1);
    EXPECT_EQ(ui::FileSelectPopup("", "*.txt", "", "Kurven exportieren", ui::FileButton::kSave, 0,
                                  0, 1, 1, &path),
              0);
    EXPECT_TRUE(path.empty());
    // One message, two generic pop-ups and three file dialogs were shown.
    ASSERT_EQ(d.PopupsShown().size(), 6u);
    EXPECT_EQ(d.PopupsShown()[1].generic.buttons,
              (std::vector<std::string>{"Ja", "Nein", "Abbrechen"}));
    // The first generic pop-up kept its Escape button 3 as passed, since 3 lies within 1..3.
    EXPECT_EQ(d.PopupsShown()[1].generic.escapeButton, 3);
}

// The driver has nothing queued, so this message pop-up is unexpected.
void ShowUnexpectedMessage() {
    Driver d;
    ui::MessagePopup("Fehler", "Kurve zu lang");
}

TEST(Dispatch, AnUnexpectedPopupFailsTheTestWithTitleAndText) {
    // The failure message must quote both the title and the text.
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedMessage(), "\"Fehler\": \"Kurve zu lang\"");
}

TEST(Dispatch, PopupMenuReturnsTheChoiceAndRunsNoCallback) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    // The bar is created with panel 0 and is used only for the pop-up menu.
    int bar = ui::NewMenuBar(0);
    int menu = ui::NewMenu(bar, "Zeitbasis", -1);
    int a = ui::NewMenuItem(bar, menu, "100us", -1, 0, LogMenu, nullptr);
    int b = ui::NewMenuItem(bar, menu, "1ms", -1, 0, LogMenu, nullptr);
    ui::SetMenuBarAttribute(bar, a, ui::attr::kChecked, 1);
    gLog.clear();
    // The first run answers item b, and the second cancels with 0.
    d.AnswerPopupMenu(b);
    d.AnswerPopupMenu(0);
    EXPECT_EQ(ui::RunPopupMenu(bar, menu, p, 10, 20), b);
    EXPECT_EQ(ui::RunPopupMenu(bar, menu, p, 10, 20), 0);
    std::string label;
    ui::GetMenuBarAttribute(bar, b, ui::attr::kItemName, &label);
    EXPECT_EQ(label, "1ms");
    // LogMenu, installed on both items, did not run.
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(ui::DiscardMenuBar(bar), 0);
}

TEST(Dispatch, MouseStateIsRelativeToPanelAndControl) {
    Driver d;
    int main = ui::NewPanel(0, "", 100, 50, 300, 300);
    int child = ui::NewPanel(main, "", 17, 1, 200, 200);
    int g = ui::NewCtrl(child, ui::ControlKind::kGraph, "", 30, 40);
    // The mouse is placed at x 60, y 45 in the child's coordinates.
    d.MoveMouse(child, 60, 45);
    d.ScriptMouseButton({true});
    int x, y, down;
    ui::GetRelativeMouseState(main, 0, &x, &y, &down, nullptr, nullptr);
    // Relative to main, the child's offset is added: x = 60 + 1 = 61 and y = 45 + 17 = 62, while
    // main's own position of 100, 50 does not enter.
    EXPECT_EQ(x, 61);
    EXPECT_EQ(y, 62);
    EXPECT_EQ(down, 1);
    ui::GetRelativeMouseState(child, g, &x, &y, &down, nullptr, nullptr);
    // Relative to the graph, its origin is subtracted: x = 60 - 40 = 20 and y = 45 - 30 = 15.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
    EXPECT_EQ(ui::SetMouseCursor(ui::cursor::kHelp), 0);
    EXPECT_EQ(d.Cursor(), ui::cursor::kHelp);
}

}  // namespace
