// Dispatch rules: what runs callbacks for input, when, and what never does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/dispatch_window.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

using namespace dispatch_test;
using ui::testing::Driver;

TEST(Dispatch, CodeChangesRunNoCallback) {
    Driver d;
    Window w = MakeWindow();
    EXPECT_EQ(ui::SetCtrlVal(w.panel, w.num, 5.0), 0);
    EXPECT_EQ(ui::SetCtrlVal(w.panel, w.str, "abc"), 0);
    EXPECT_EQ(ui::SetCtrlIndex(w.panel, w.ring, 1), 0);
    EXPECT_EQ(ui::SetCtrlVal(w.panel, w.toggle, 1), 0);
    EXPECT_EQ(ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kDimmed, 1), 0);
    EXPECT_EQ(ui::SetPanelAttribute(w.panel, ui::attr::kWidth, 500), 0);
    EXPECT_EQ(ui::SetMenuBarAttribute(w.bar, w.item, ui::attr::kChecked, 1), 0);
    // Drawing and running everything the driver has pending shows that the setters did not just
    // queue callbacks for later: none exist.
    ui::ProcessDrawEvents();
    d.RunPending();
    EXPECT_TRUE(gLog.empty());
}

// The raw event numbers here match the names the later tests use for the same actions: 3 is a left
// click, 1 a commit, 2 a value change, 7 a key press, 8 got focus and 9 lost focus.
TEST(Dispatch, ClickGivesLeftClickThenCommitAndTogglesKeepState) {
    Driver d;
    Window w = MakeWindow();
    d.Click(w.panel, w.ok);
    d.Click(w.panel, w.toggle);
    // A picture toggle flips its value on each click and holds it between clicks: 1, then back to
    // 0.
    EXPECT_EQ(d.Int(w.panel, w.toggle), 1);
    d.Click(w.panel, w.toggle);
    EXPECT_EQ(d.Int(w.panel, w.toggle), 0);
    int p = w.panel;
    std::vector<std::string> want = {Ev(p, w.ok, 3),     Ev(p, w.ok, 1),     Ev(p, w.toggle, 3),
                                     Ev(p, w.toggle, 1), Ev(p, w.toggle, 3), Ev(p, w.toggle, 1)};
    EXPECT_EQ(gLog, want);
    // Focus events come from the keyboard only.
    gLog.clear();
    // The mouse clicks moved the focus to the toggle without any focus events. The Tab key press
    // is therefore logged on the toggle, and then focus passes to the next control in creation
    // order.
    d.PressKey(p, ui::key::kTab);
    want = {Ev(p, w.toggle, 7), Ev(p, w.toggle, 9), Ev(p, w.num, 8)};
    EXPECT_EQ(gLog, want);
}

TEST(Dispatch, EntriesAreCoercedAndReportChangeThenCommit) {
    Driver d;
    Window w = MakeWindow();
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kCtrlMode, static_cast<int>(ui::CtrlMode::kHot));
    // MakeWindow limits the numeric to 0..10, so the entered 42 is stored as 10.
    d.EnterNumber(w.panel, w.num, 42.0);
    EXPECT_EQ(d.Number(w.panel, w.num), 10.0);
    // The string has a maximum entry length of 8, so the ninth character is cut.
    d.EnterText(w.panel, w.str, "Kilometer");
    EXPECT_EQ(d.Text(w.panel, w.str), "Kilomete");
    d.SelectIndex(w.panel, w.ring, 1);
    int v = 0;
    EXPECT_EQ(ui::GetCtrlVal(w.panel, w.ring, &v), 0);
    // The value of a ring is the value of its chosen item, not its index: MakeWindow gives index 1
    // the value 2.
    EXPECT_EQ(v, 2);
    int p = w.panel;
    std::vector<std::string> want = {Ev(p, w.num, 2), Ev(p, w.num, 1),  Ev(p, w.str, 2),
                                     Ev(p, w.str, 1), Ev(p, w.ring, 2), Ev(p, w.ring, 1)};
    EXPECT_EQ(gLog, want);
}

TEST(Dispatch, DimmedControlsAndItemsTakeNoInputAndMenusKeepCheckMarks) {
    Driver d;
    Window w = MakeWindow();
    ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kDimmed, 1);
    d.Click(w.panel, w.ok);
    // The dimmed item is ignored both when chosen from the menu and through its Ctrl+Z shortcut.
    d.ChooseMenu(w.panel, w.dimmedItem);
    d.PressKey(w.panel, ui::key::kCtrl | 'Z');
    EXPECT_TRUE(gLog.empty());
    d.ChooseMenu(w.panel, w.item);
    d.PressKey(w.panel, ui::key::kCtrl | 'N');
    // LogMenu writes the bar, item and panel. Choosing the item and pressing its Ctrl+N shortcut
    // therefore log the same line twice.
    std::string m = "menu " + std::to_string(w.bar) + ":" + std::to_string(w.item) + ":" +
                    std::to_string(w.panel);
    EXPECT_EQ(gLog, (std::vector<std::string>{m, m}));
    // Choosing an item does not tick it; the check mark stays whatever the program set.
    EXPECT_FALSE(d.Checked(w.panel, w.item));
}

TEST(Dispatch, KeyPressGoesToFocusAndANonZeroResultSwallowsIt) {
    Driver d;
    Window w = MakeWindow();
    d.Focus(w.panel, w.graph);
    gLog.clear();
    // LogCb returns gSwallow for key presses. With 1, the Ctrl+N press reaches the focused graph
    // and stops there, so the menu item's shortcut does not fire.
    gSwallow = 1;
    d.PressKey(w.panel, ui::key::kCtrl | 'N');
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, w.graph, event::kKeyPress)}));
    gSwallow = 0;
    gLog.clear();
    d.PressKey(w.panel, ui::key::kTab);  // passed on: focus moves to the first control
    ASSERT_GE(gLog.size(), 1u);
    EXPECT_EQ(gLog[0], Ev(w.panel, w.graph, event::kKeyPress));
    int focus = 0;
    ui::GetPanelAttribute(w.panel, ui::attr::kActiveControl, &focus);
    // The graph is the last control that takes focus, so Tab wraps around to the first, the OK
    // button.
    EXPECT_EQ(focus, w.ok);
}

// A child window shown in a window covers it: the window's keys go to the child (its
// focus, its Tab order, its shortcuts), and come back when the child goes.
TEST(Dispatch, TheKeysOfAWindowGoToTheChildWindowShownInIt) {
    Driver d;
    Window w = MakeWindow();
    // Created inside the main panel, so once it is shown it covers that panel's keyboard input.
    const int child = ui::NewPanel(w.panel, "Kind", 5, 5, 200, 300);
    const int field = ui::NewCtrl(child, ui::ControlKind::kNumeric, "Zahl", 10, 10);
    const int go = ui::NewCtrl(child, ui::ControlKind::kCommandButton, "Los", 40, 10);
    for (int c : {field, go})
        ui::InstallCtrlCallback(child, c, LogCb, nullptr);
    ui::SetCtrlAttribute(child, go, ui::attr::kShortcutKey, ui::key::kF1);
    // Both panels use F1, so which control fires shows which panel received the key.
    ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kShortcutKey, ui::key::kF1);
    ASSERT_EQ(ui::DisplayPanel(w.panel), 0);
    ASSERT_EQ(ui::DisplayPanel(child), 0);
    // The OK button holds the main panel's focus under the child. After the child is hidden, F1 is
    // logged on OK again.
    d.Focus(w.panel, w.ok);
    gLog.clear();
    // Shown, the child has its first control focused.
    d.PressKey(w.panel, ui::key::kEnter);  // the covered OK is not pressed
    d.PressKey(w.panel, ui::key::kF1);     // the child's shortcut, not the window's
    d.PressKey(w.panel, ui::key::kTab);
    d.PressKey(w.panel, ui::key::kTab | ui::key::kShift);
    EXPECT_EQ(gLog, (std::vector<std::string>{
                        Ev(child, field, event::kKeyPress),                                 // Enter
                        Ev(child, field, event::kKeyPress), Ev(child, go, event::kCommit),  // F1
                        Ev(child, field, event::kKeyPress), Ev(child, field, event::kLostFocus),
                        Ev(child, go, event::kGotFocus),  // Tab
                        Ev(child, go, event::kKeyPress), Ev(child, go, event::kLostFocus),
                        Ev(child, field, event::kGotFocus)}));  // Shift+Tab
    ASSERT_EQ(ui::HidePanel(child), 0);
    gLog.clear();
    // With the child gone, F1 goes first to the main panel's focused OK as a key press and then
    // fires OK's own shortcut.
    d.PressKey(w.panel, ui::key::kF1);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, w.ok, event::kKeyPress),
                                              Ev(w.panel, w.ok, event::kCommit)}));
}

// Callbacks of the program return their error code (a status tick, "Fehlerbits
// abfragen"); only a key press reads the result.
int gResult = 0;
// Logs like LogCb but returns gResult for every event, so the test can see that non-key events
// ignore the result.
int ResultCb(int panel, int control, int ev, void* data, std::intptr_t d1, std::intptr_t d2) {
    LogCb(panel, control, ev, data, d1, d2);
    return gResult;
}

TEST(Dispatch, ANonZeroResultOfATimerOrCommitCallbackChangesNothing) {
    // Covers zero, both signs and large negative codes. Each pass builds a fresh driver and
    // window, so nothing carries over between results.
    for (int result : {0, 1, -1, -122231, -403142}) {
        Driver d;
        Window w = MakeWindow();
        for (int c : {w.toggle, w.num, w.timer, w.ring})
            ui::InstallCtrlCallback(w.panel, c, ResultCb, nullptr);
        gResult = result;
        // With an interval of 0.5, advancing 2.0 seconds gives four ticks, and the later 0.5
        // seconds gives one more.
        ui::SetCtrlAttribute(w.panel, w.timer, ui::attr::kInterval, 0.5);
        ui::SetCtrlAttribute(w.panel, w.timer, ui::attr::kEnabled, 1);
        d.Advance(2.0);
        d.Click(w.panel, w.toggle);
        d.EnterNumber(w.panel, w.num, 7.0);
        d.SelectIndex(w.panel, w.ring, 1);
        d.Advance(0.5);
        const int p = w.panel;
        const std::vector<std::string> want = {
            Ev(p, w.timer, event::kTimerTick),   Ev(p, w.timer, event::kTimerTick),
            Ev(p, w.timer, event::kTimerTick),   Ev(p, w.timer, event::kTimerTick),
            Ev(p, w.toggle, event::kLeftClick),  Ev(p, w.toggle, event::kCommit),
            Ev(p, w.num, event::kValueChanged),  Ev(p, w.num, event::kCommit),
            Ev(p, w.ring, event::kValueChanged), Ev(p, w.ring, event::kCommit),
            Ev(p, w.timer, event::kTimerTick)};
        EXPECT_EQ(gLog, want) << result;
        // The user's input stands even though the callbacks returned non-zero.
        EXPECT_EQ(d.Int(p, w.toggle), 1) << result;
        EXPECT_EQ(d.Number(p, w.num), 7.0) << result;
        EXPECT_EQ(d.Index(p, w.ring), 1) << result;
        int enabled = 0;
        double interval = 0;
        ui::GetCtrlAttribute(p, w.timer, ui::attr::kEnabled, &enabled);
        ui::GetCtrlAttribute(p, w.timer, ui::attr::kInterval, &interval);
        EXPECT_EQ(enabled, 1) << result;
        EXPECT_EQ(interval, 0.5) << result;
        // A commit that a modal loop waits for comes back whatever its callback said.
        d.Then([&] { d.Click(p, w.toggle); });
        int panel = 0, control = 0;
        EXPECT_EQ(ui::GetUserEvent(1, &panel, &control), event::kCommit) << result;
        EXPECT_EQ(control, w.toggle) << result;
        // The waited-for click still flips the toggle, back from 1 to 0.
        EXPECT_EQ(d.Int(p, w.toggle), 0) << result;
    }
    // Resets the shared result so no later test inherits the last value, -403142.
    gResult = 0;
}

// The scroll bar takes a graph over: it reads the graph's callback and data, puts its
// own in their place, and hands every event on to what it read.
struct Takeover {
    // The callback and data read from the graph before the takeover; every event is passed on to
    // them.
    ui::CtrlCallback callback = nullptr;
    void* data = nullptr;
    // Counts the events that went through TakeoverCb, to show that the replacement really sits in
    // front of the original.
    int events = 0;
};
// Only its address matters: it is the original callback data whose arrival OriginalGraphCb
// records.
int gOriginalData = 0;
void* gSeenData = nullptr;
int OriginalGraphCb(int panel, int control, int ev, void* data, std::intptr_t d1,
                    std::intptr_t d2) {
    gSeenData = data;
    return LogCb(panel, control, ev, data, d1, d2);
}
// Counts the event, then calls the saved callback with the saved data, so the original sees what
// it would have seen without the takeover.
int TakeoverCb(int panel, int control, int ev, void* data, std::intptr_t d1, std::intptr_t d2) {
    auto* t = static_cast<Takeover*>(data);
    ++t->events;
    return t->callback(panel, control, ev, t->data, d1, d2);
}

TEST(Dispatch, ACallbackAndItsDataReadBackSoAnotherCanTakeTheControlOver) {
    // Before the driver: the driver's end discards the window, which still calls the
    // takeover callback with this data.
    Takeover t;
    Driver d;
    Window w = MakeWindow();
    const int p = w.panel, g = w.graph;
    ui::InstallCtrlCallback(p, g, OriginalGraphCb, &gOriginalData);
    // Each attribute is read into a pointer of its own type: a function pointer for the callback
    // and a void pointer for the data.
    ASSERT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &t.callback), 0);
    ASSERT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackData, &t.data), 0);
    EXPECT_EQ(t.callback, &OriginalGraphCb);
    EXPECT_EQ(t.data, &gOriginalData);
    ASSERT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &TakeoverCb), 0);
    ASSERT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackData, static_cast<void*>(&t)), 0);
    ui::CtrlCallback now = nullptr;
    ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &now);
    EXPECT_EQ(now, &TakeoverCb);
    d.DragGraphCursor(p, g, {{1.0, 2.0}, {3.0, 4.0}});
    EXPECT_EQ(t.events, 4);  // every event went through the new callback first
    // The original callback still received its own data, not the Takeover object that the graph
    // now holds.
    EXPECT_EQ(gSeenData, &gOriginalData);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{Ev(p, g, event::kLeftClick), Ev(p, g, event::kValueChanged),
                                        Ev(p, g, event::kValueChanged), Ev(p, g, event::kCommit)}));
    // Each pointer goes through its own attribute only, and a number attribute is no
    // pointer: refused, and nothing changes.
    auto refused = d.ExpectRefusal("GetCtrlAttribute", ui::err::kInvalidAttribute);
    // The refusal watchers count expected kInvalidAttribute refusals of each function, so the test
    // can check the exact counts below.
    auto setRefused = d.ExpectRefusal("SetCtrlAttribute", ui::err::kInvalidAttribute);
    ui::CtrlCallback fn = nullptr;
    void* data = nullptr;
    int number = 0;
    // Each read below puts a pointer of the wrong type against a pointer attribute, or a pointer
    // against a plain attribute. All four are refused and the out variables stay null or zero.
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackData, &fn), ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &data),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &number),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kWidth, &fn), ui::err::kInvalidAttribute);
    // Setting the data attribute to a function, or the function attribute to data, is refused in
    // the same way.
    EXPECT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackData, &OriginalGraphCb),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackFunction, static_cast<void*>(&t)),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(fn, nullptr);
    EXPECT_EQ(data, nullptr);
    // Four refused reads and two refused writes.
    EXPECT_EQ(refused.Count(), 4);
    EXPECT_EQ(setRefused.Count(), 2);
    ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &now);
    // The refused writes left the takeover callback installed.
    EXPECT_EQ(now, &TakeoverCb);
}

TEST(Dispatch, GraphCursorPressMovesAndRelease) {
    Driver d;
    Window w = MakeWindow();
    // A press gives a left click and a value change, each move a further value change, and the
    // release a commit: three points give five events.
    d.DragGraphCursor(w.panel, w.graph, {{1, 1}, {2, 2}, {3, 3}});
    int p = w.panel, g = w.graph;
    std::vector<std::string> want = {Ev(p, g, 3), Ev(p, g, 2), Ev(p, g, 2), Ev(p, g, 2),
                                     Ev(p, g, 1)};
    EXPECT_EQ(gLog, want);
}

TEST(Dispatch, KnobsReportEachStepAndIndicatorsOnlyClicks) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int knob = ui::NewCtrl(p, ui::ControlKind::kKnob, "Ausgang 1", 0, 0);
    int meter = ui::NewCtrl(p, ui::ControlKind::kNumeric, "Eingang", 0, 0);
    // An indicator takes no user input: the entered 5 is dropped, and a click logs only the left
    // click, without a commit.
    ui::SetCtrlAttribute(p, meter, ui::attr::kCtrlMode, static_cast<int>(ui::CtrlMode::kIndicator));
    ui::InstallCtrlCallback(p, knob, LogCb, nullptr);
    ui::InstallCtrlCallback(p, meter, LogCb, nullptr);
    gLog.clear();
    // Each step of the turn is a value change; then the release commits. The 11 is clamped to the
    // knob's maximum of 10.
    d.Turn(p, knob, {1.0, 2.5, 11.0});
    EXPECT_EQ(d.Number(p, knob), 10.0);  // the knob's range is 0..10
    d.EnterNumber(p, meter, 5.0);
    d.Click(p, meter);
    EXPECT_EQ(d.Number(p, meter), 0.0);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, knob, 2), Ev(p, knob, 2), Ev(p, knob, 2),
                                              Ev(p, knob, 1), Ev(p, meter, 3)}));
    // A step to where the knob stands is no change: let go there, only the commit comes.
    gLog.clear();
    // From 10: the first 4 and the first 6 are changes, and the repeated 4 and 6 are not. The log
    // is two value changes and a commit.
    d.Turn(p, knob, {4.0, 4.0, 6.0, 6.0});
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, knob, 2), Ev(p, knob, 2), Ev(p, knob, 1)}));
}

// A program that keeps a slide on a grid of ten: its commit rounds what the user set.
int RoundToTensCb(int panel, int control, int ev, void* data, std::intptr_t d1, std::intptr_t d2) {
    LogCb(panel, control, ev, data, d1, d2);
    // Only the commit rounds, so values set during a drag pass through unchanged. std::round takes
    // halves away from zero, so 25 becomes 30 and 5 becomes 10.
    if (ev == event::kCommit) {
        double v = 0;
        ui::GetCtrlVal(panel, control, &v);
        ui::SetCtrlVal(panel, control, std::round(v / 10) * 10);
    }
    return 0;
}

TEST(Dispatch, AFocusedSlideStepsByItsKeys) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 200, 200);
    int slide = ui::NewCtrl(p, ui::ControlKind::kSlide, "Anstieg", 0, 0);
    int other = ui::NewCtrl(p, ui::ControlKind::kSlide, "andere", 0, 60);
    for (int c : {slide, other}) {
        // Range 0..200 with an increment of 0.5. In the table below, Page Up and Page Down move
        // 20, Home and End jump to the ends, and the arrows move one increment.
        ui::SetCtrlAttribute(p, c, ui::attr::kMinValue, 0.0);
        ui::SetCtrlAttribute(p, c, ui::attr::kMaxValue, 200.0);
        ui::SetCtrlAttribute(p, c, ui::attr::kIncrement, 0.5);
        ui::SetCtrlVal(p, c, 100.0);
        ui::InstallCtrlCallback(p, c, LogCb, nullptr);
    }
    d.Focus(p, slide);
    namespace key = ui::key;
    // Each row is one key press and the value the focused slide must show afterwards. Each row
    // starts from the value left by the row before, beginning at 100.
    const struct {
        int key;
        double after;
    } steps[] = {
        {key::kUp, 100.5},   {key::kRight, 101},    {key::kDown, 100.5}, {key::kLeft, 100},
        {key::kPageUp, 120}, {key::kPageDown, 100}, {key::kEnd, 200},    {key::kPageDown, 180},
        {key::kHome, 0},     {key::kPageUp, 20},    {key::kPageDown, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        gLog.clear();
        d.PressKey(p, s.key);
        EXPECT_EQ(d.Number(p, slide), s.after);
        EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, slide, event::kKeyPress),
                                                  Ev(p, slide, event::kValueChanged),
                                                  Ev(p, slide, event::kCommit)}));
    }
    EXPECT_EQ(d.Number(p, other), 100.0);  // only the focused slide steps
    // At an end a key toward it does nothing; a key the program swallows neither.
    for (int k : {key::kDown, key::kLeft, key::kPageDown, key::kHome}) {
        gLog.clear();
        d.PressKey(p, k);
        EXPECT_EQ(gLog, std::vector<std::string>{Ev(p, slide, event::kKeyPress)});
    }
    // The swallowed Up is logged only on the slide and does not step it.
    gSwallow = 1;
    d.PressKey(p, key::kUp);
    gSwallow = 0;
    EXPECT_EQ(d.Number(p, slide), 0.0);
    // Shift or Ctrl with an arrow is no step.
    d.PressKey(p, key::kUp | key::kShift);
    d.PressKey(p, key::kUp | key::kCtrl);
    EXPECT_EQ(d.Number(p, slide), 0.0);
    // The mouse steps a slide as its keys do, also one without the focus.
    ui::InputEvent click;
    click.kind = ui::InputEvent::Kind::kStep;
    click.panel = p;
    click.control = other;
    click.key = key::kPageDown;
    gLog.clear();
    d.Post(click);
    d.RunPending();
    EXPECT_EQ(d.Number(p, other), 80.0);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, other, event::kValueChanged),
                                              Ev(p, other, event::kCommit)}));
}

// A program that rounds in its commit would put a small step back where it stood: the
// step is taken again twice as far until the value moves the key's way.
TEST(Dispatch, ASlideStepThatTheCommitPutsBackIsTakenFarther) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 200, 200);
    int slide = ui::NewCtrl(p, ui::ControlKind::kSlide, "Anstieg", 0, 0);
    ui::SetCtrlAttribute(p, slide, ui::attr::kMinValue, 0.0);
    ui::SetCtrlAttribute(p, slide, ui::attr::kMaxValue, 100.0);
    // Increment 1 on a 0..100 range. RoundToTensCb keeps the value on multiples of ten, which
    // forces the doubling retries.
    ui::SetCtrlAttribute(p, slide, ui::attr::kIncrement, 1.0);
    ui::SetCtrlVal(p, slide, 20.0);
    ui::InstallCtrlCallback(p, slide, RoundToTensCb, nullptr);
    d.Focus(p, slide);
    gLog.clear();
    // Up: 21, 22 and 24 round back to 20; 28 rounds to 30.
    d.PressKey(p, ui::key::kUp);
    EXPECT_EQ(d.Number(p, slide), 30.0);
    // One key press followed by four tries, each a value change and a commit: +1, +2, +4 and +8
    // from 20.
    std::vector<std::string> tries{Ev(p, slide, event::kKeyPress)};
    for (int i = 0; i < 4; ++i) {
        tries.push_back(Ev(p, slide, event::kValueChanged));
        tries.push_back(Ev(p, slide, event::kCommit));
    }
    EXPECT_EQ(gLog, tries);
    // Down: 29, 28, 26 round back to 30, 22 to 20.
    d.PressKey(p, ui::key::kDown);
    EXPECT_EQ(d.Number(p, slide), 20.0);
    // Set from code off the grid, at 97: Up tries 98 (rounds to 100).
    ui::SetCtrlVal(p, slide, 97.0);
    d.PressKey(p, ui::key::kUp);
    EXPECT_EQ(d.Number(p, slide), 100.0);
    // 3 from code: Up to 4 rounds to 0, against the key; 5 rounds up to 10.
    ui::SetCtrlVal(p, slide, 3.0);
    gLog.clear();
    d.PressKey(p, ui::key::kUp);
    EXPECT_EQ(d.Number(p, slide), 10.0);
    // The key press, then two tries: 4, which rounds back to 0, and 5, which rounds to 10.
    EXPECT_EQ(gLog.size(), 1u + 2 * 2);
    // A program that always puts it back: tried up to the end of the range, then left.
    ui::SetCtrlAttribute(p, slide, ui::attr::kIncrement, 0.5);
    ui::SetCtrlVal(p, slide, 98.0);
    // The unary plus turns the captureless lambda into the plain function pointer the callback API
    // needs. It puts the value back to 98 on every commit.
    ui::InstallCtrlCallback(
        p, slide,
        +[](int panel, int control, int ev, void*, std::intptr_t, std::intptr_t) {
            if (ev == event::kCommit)
                ui::SetCtrlVal(panel, control, 98.0);
            gLog.push_back(Ev(panel, control, ev));
            return 0;
        },
        nullptr);
    gLog.clear();
    d.PressKey(p, ui::key::kUp);  // 98.5, 99, 100
    EXPECT_EQ(d.Number(p, slide), 98.0);
    // Tries at 98.5, 99 and 100, where 100 comes from clamping 98 + 2. The next doubling would
    // pass the end, so the retries stop and the program's 98 is kept.
    EXPECT_EQ(gLog.size(), 1u + 3 * 2);
}

TEST(Dispatch, AccessKeysAndShortcutsPressButtons) {
    Driver d;
    Window w = MakeWindow();
    // The label marks B as the access key, so Alt+B presses the OK button.
    ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kLabelText, "__Beenden");
    ui::SetCtrlAttribute(w.panel, w.toggle, ui::attr::kShortcutKey, ui::key::kEscape);
    // Alt+B gives OK the focus (event 8) and commits it (event 1), without logging the key press
    // itself.
    d.PressKey(w.panel, ui::key::kAlt | 'B');
    d.PressKey(w.panel, ui::key::kEscape);
    // The Escape shortcut commits the toggle, and that commit flips its value to 1.
    EXPECT_EQ(d.Int(w.panel, w.toggle), 1);
    // The Esc key reaches the focused button first, then presses the toggle.
    std::vector<std::string> want = {Ev(w.panel, w.ok, 8), Ev(w.panel, w.ok, 1),
                                     Ev(w.panel, w.ok, 7), Ev(w.panel, w.toggle, 1)};
    EXPECT_EQ(gLog, want);
}

// On a commit it waits in a loop for another commit. Nothing scripted will ever deliver one, so
// "never" must not be logged.
int WaitForever(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kCommit) {
        int p, c;
        while (ui::GetUserEvent(1, &p, &c) != event::kCommit) {
        }
        gLog.push_back("never");
    }
    return 0;
}

// Clicking the button enters WaitForever from a callback, so the wait runs inside the driver's
// click.
void ClickIntoAnUnscriptedWait() {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "", 0, 0);
    ui::InstallCtrlCallback(p, b, WaitForever, nullptr);
    d.Click(p, b);
}

// Waits without a callback around it. ScriptExhausted is caught here, so only the reported failure
// remains.
void WaitDirectly() {
    Driver d;
    int p = 0, c = 0;
    try {
        while (ui::GetUserEvent(1, &p, &c) != event::kCommit) {
        }
    } catch (const ui::testing::ScriptExhausted&) {
    }
}

TEST(Dispatch, AWaitWithNothingScriptedFailsInsteadOfHanging) {
    gLog.clear();
    // The wait is reported as a non-fatal failure naming the empty script, and the empty log shows
    // that the wait never returned normally.
    EXPECT_NONFATAL_FAILURE(ClickIntoAnUnscriptedWait(), "nothing more is scripted");
    EXPECT_TRUE(gLog.empty());
    EXPECT_NONFATAL_FAILURE(WaitDirectly(), "nothing more is scripted");
}

TEST(Dispatch, DriverClicksToolbarItemsAndReadsPlots) {
    Driver d;
    Window w = MakeWindow();
    // A toolbar on the window's panel and menu bar; a handle above 0 means it was created.
    int tb = ui::Toolbar_New(w.panel, w.bar);
    ASSERT_GT(tb, 0);
    // The button is bound to the window's "Neu" menu item, so clicking it should run that item's
    // menu callback.
    int neu = ui::Toolbar_InsertItem(tb, ui::kToolbarEnd, ui::ToolbarItemKind::kButton, 1, "Neu",
                                     ui::ToolbarCallbackType::kMenuItem, w.item, nullptr, nullptr,
                                     "buttons\\new.bmp");
    ASSERT_GE(neu, 0);
    d.ClickToolbar(tb, neu);
    // The single log line is the menu entry that LogMenu wrote for the bound item.
    EXPECT_EQ(gLog.size(), 1u);
    int h = ui::PlotLine(w.panel, w.graph, 0, 0, 10, 10, ui::color::kRed);
    ASSERT_GT(h, 0);
    // The driver reads the model's plot records; x1 is the line's second X, 10.
    auto plots = d.Plots(w.panel, w.graph);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].color, ui::color::kRed);
    EXPECT_EQ(plots[0].x1, 10.0);
    // After the delete the graph holds no plots.
    EXPECT_EQ(ui::DeleteGraphPlot(w.panel, w.graph, h, 1), 0);
    EXPECT_TRUE(d.Plots(w.panel, w.graph).empty());
}

TEST(Dispatch, CloseAndResizeReachThePanelCallbackAndEchoesAreDropped) {
    Driver d;
    Window w = MakeWindow();
    d.ClosePanel(w.panel);
    // A resize to the current size is dropped. This also shows that ResizePanel takes width then
    // height, and that MakeWindow's panel is 400 wide and 300 high.
    d.ResizePanel(w.panel, 400, 300);  // the size it has: an echo
    d.ResizePanel(w.panel, 600, 300);
    // Panel events arrive with control 0: one close and one real resize.
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, 0, event::kClose),
                                              Ev(w.panel, 0, event::kResize)}));
    int width = 0;
    // The real resize also changed the stored width.
    ui::GetPanelAttribute(w.panel, ui::attr::kWidth, &width);
    EXPECT_EQ(width, 600);
}

TEST(Dispatch, DiscardSendsDiscardToControlsAndPanel) {
    Driver d;
    Window w = MakeWindow();
    ui::DiscardCtrl(w.panel, w.graph);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, w.graph, event::kDiscard)}));
    gLog.clear();
    // Discarding the panel discards its remaining controls first and then the panel itself.
    ui::DiscardPanel(w.panel);
    EXPECT_EQ(gLog.back(), Ev(w.panel, 0, event::kDiscard));
    // Six remaining controls, since the graph went earlier, plus the panel make seven discard
    // events.
    EXPECT_EQ(gLog.size(), 7u);
    EXPECT_EQ(ui::FindPanel(w.panel), nullptr);
}

TEST(Dispatch, TheDriverDiscardsWhatATestLeavesWithDiscardEvents) {
    gLog.clear();
    {
        // The driver is destroyed at the closing brace with the window still alive, so the
        // driver's end has to discard it.
        Driver d;
        (void)MakeWindow();
    }
    EXPECT_EQ(gLog.size(), 8u);  // seven controls and the panel
    // No panel handle survives the driver.
    EXPECT_TRUE(ui::PanelHandles().empty());
}

}  // namespace
