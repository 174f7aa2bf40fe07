// Dispatch rules: what runs callbacks, when, and what never does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/graph_api.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

using ui::testing::Driver;
namespace event = ui::event;

std::vector<std::string> gLog;
int gSwallow = 0;

std::string Ev(int panel, int control, int ev) {
    return std::to_string(panel) + ":" + std::to_string(control) + ":" + std::to_string(ev);
}

int LogCb(int panel, int control, int ev, void*, std::intptr_t d1, std::intptr_t) {
    gLog.push_back(Ev(panel, control, ev));
    if (ev == event::kKeyPress)
        return gSwallow;
    (void)d1;
    return 0;
}

void LogMenu(int bar, int item, void*, int panel) {
    gLog.push_back("menu " + std::to_string(bar) + ":" + std::to_string(item) + ":" +
                   std::to_string(panel));
}

struct Window {
    int panel, ok, toggle, num, str, ring, timer, graph, bar, menu, item, dimmedItem;
};

Window MakeWindow() {
    Window w{};
    w.panel = ui::NewPanel(0, "Fenster", 10, 10, 300, 400);
    ui::InstallPanelCallback(w.panel, LogCb, nullptr);
    w.ok = ui::NewCtrl(w.panel, ui::ControlKind::kCommandButton, "OK", 10, 10);
    w.toggle = ui::NewCtrl(w.panel, ui::ControlKind::kPictureToggle, "?", 10, 100);
    w.num = ui::NewCtrl(w.panel, ui::ControlKind::kNumeric, "Zahl", 40, 10);
    w.str = ui::NewCtrl(w.panel, ui::ControlKind::kString, "Text", 70, 10);
    w.ring = ui::NewCtrl(w.panel, ui::ControlKind::kRing, "Ring", 100, 10);
    w.timer = ui::NewCtrl(w.panel, ui::ControlKind::kTimer, "", 0, 0);
    w.graph = ui::NewCtrl(w.panel, ui::ControlKind::kGraph, "", 130, 10);
    for (int c : {w.ok, w.toggle, w.num, w.str, w.ring, w.timer, w.graph})
        ui::InstallCtrlCallback(w.panel, c, LogCb, nullptr);
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kMinValue, 0.0);
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kMaxValue, 10.0);
    ui::SetCtrlAttribute(w.panel, w.str, ui::attr::kMaxEntryLength, 8);
    ui::InsertListItem(w.panel, w.ring, -1, "eins", 1);
    ui::InsertListItem(w.panel, w.ring, -1, "zwei", 2);
    w.bar = ui::NewMenuBar(w.panel);
    w.menu = ui::NewMenu(w.bar, "Datei", -1);
    w.item = ui::NewMenuItem(w.bar, w.menu, "Neu", -1, ui::key::kCtrl | 'N', LogMenu, nullptr);
    w.dimmedItem =
        ui::NewMenuItem(w.bar, w.menu, "Rückgängig", -1, ui::key::kCtrl | 'Z', LogMenu, nullptr);
    ui::SetMenuBarAttribute(w.bar, w.dimmedItem, ui::attr::kMenuDimmed, 1);
    gLog.clear();
    gSwallow = 0;
    return w;
}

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
    ui::ProcessDrawEvents();
    d.RunPending();
    EXPECT_TRUE(gLog.empty());
}

TEST(Dispatch, ClickGivesLeftClickThenCommitAndTogglesKeepState) {
    Driver d;
    Window w = MakeWindow();
    d.Click(w.panel, w.ok);
    d.Click(w.panel, w.toggle);
    EXPECT_EQ(d.Int(w.panel, w.toggle), 1);
    d.Click(w.panel, w.toggle);
    EXPECT_EQ(d.Int(w.panel, w.toggle), 0);
    int p = w.panel;
    std::vector<std::string> want = {Ev(p, w.ok, 3),     Ev(p, w.ok, 1),     Ev(p, w.toggle, 3),
                                     Ev(p, w.toggle, 1), Ev(p, w.toggle, 3), Ev(p, w.toggle, 1)};
    EXPECT_EQ(gLog, want);
    // Focus events come from the keyboard only.
    gLog.clear();
    d.PressKey(p, ui::key::kTab);
    want = {Ev(p, w.toggle, 7), Ev(p, w.toggle, 9), Ev(p, w.num, 8)};
    EXPECT_EQ(gLog, want);
}

TEST(Dispatch, EntriesAreCoercedAndReportChangeThenCommit) {
    Driver d;
    Window w = MakeWindow();
    ui::SetCtrlAttribute(w.panel, w.num, ui::attr::kCtrlMode, static_cast<int>(ui::CtrlMode::kHot));
    d.EnterNumber(w.panel, w.num, 42.0);
    EXPECT_EQ(d.Number(w.panel, w.num), 10.0);
    d.EnterText(w.panel, w.str, "Kilometer");
    EXPECT_EQ(d.Text(w.panel, w.str), "Kilomete");
    d.SelectIndex(w.panel, w.ring, 1);
    int v = 0;
    EXPECT_EQ(ui::GetCtrlVal(w.panel, w.ring, &v), 0);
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
    d.ChooseMenu(w.panel, w.dimmedItem);
    d.PressKey(w.panel, ui::key::kCtrl | 'Z');
    EXPECT_TRUE(gLog.empty());
    d.ChooseMenu(w.panel, w.item);
    d.PressKey(w.panel, ui::key::kCtrl | 'N');
    std::string m = "menu " + std::to_string(w.bar) + ":" + std::to_string(w.item) + ":" +
                    std::to_string(w.panel);
    EXPECT_EQ(gLog, (std::vector<std::string>{m, m}));
    EXPECT_FALSE(d.Checked(w.panel, w.item));
}

TEST(Dispatch, KeyPressGoesToFocusAndANonZeroResultSwallowsIt) {
    Driver d;
    Window w = MakeWindow();
    d.Focus(w.panel, w.graph);
    gLog.clear();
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
    EXPECT_EQ(focus, w.ok);
}

// Callbacks of the program return their error code (a status tick, "Fehlerbits
// abfragen"); only a key press reads the result.
int gResult = 0;
int ResultCb(int panel, int control, int ev, void* data, std::intptr_t d1, std::intptr_t d2) {
    LogCb(panel, control, ev, data, d1, d2);
    return gResult;
}

TEST(Dispatch, ANonZeroResultOfATimerOrCommitCallbackChangesNothing) {
    for (int result : {0, 1, -1, -122231, -403142}) {
        Driver d;
        Window w = MakeWindow();
        for (int c : {w.toggle, w.num, w.timer, w.ring})
            ui::InstallCtrlCallback(w.panel, c, ResultCb, nullptr);
        gResult = result;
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
        EXPECT_EQ(d.Int(p, w.toggle), 0) << result;
    }
    gResult = 0;
}

// The scroll bar takes a graph over: it reads the graph's callback and data, puts its
// own in their place, and hands every event on to what it read.
struct Takeover {
    ui::CtrlCallback callback = nullptr;
    void* data = nullptr;
    int events = 0;
};
int gOriginalData = 0;
void* gSeenData = nullptr;
int OriginalGraphCb(int panel, int control, int ev, void* data, std::intptr_t d1,
                    std::intptr_t d2) {
    gSeenData = data;
    return LogCb(panel, control, ev, data, d1, d2);
}
int TakeoverCb(int panel, int control, int ev, void* data, std::intptr_t d1, std::intptr_t d2) {
    auto* t = static_cast<Takeover*>(data);
    ++t->events;
    return t->callback(panel, control, ev, t->data, d1, d2);
}

TEST(Dispatch, ACallbackAndItsDataReadBackSoAnotherCanTakeTheControlOver) {
    Driver d;
    Window w = MakeWindow();
    const int p = w.panel, g = w.graph;
    ui::InstallCtrlCallback(p, g, OriginalGraphCb, &gOriginalData);
    Takeover t;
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
    EXPECT_EQ(gSeenData, &gOriginalData);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{Ev(p, g, event::kLeftClick), Ev(p, g, event::kValueChanged),
                                        Ev(p, g, event::kValueChanged), Ev(p, g, event::kCommit)}));
    // Each pointer goes through its own attribute only, and a number attribute is no
    // pointer: refused, and nothing changes.
    auto refused = d.ExpectRefusal("GetCtrlAttribute", ui::err::kInvalidAttribute);
    auto setRefused = d.ExpectRefusal("SetCtrlAttribute", ui::err::kInvalidAttribute);
    ui::CtrlCallback fn = nullptr;
    void* data = nullptr;
    int number = 0;
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackData, &fn), ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &data),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &number),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::GetCtrlAttribute(p, g, ui::attr::kWidth, &fn), ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackData, &OriginalGraphCb),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(ui::SetCtrlAttribute(p, g, ui::attr::kCallbackFunction, static_cast<void*>(&t)),
              ui::err::kInvalidAttribute);
    EXPECT_EQ(fn, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(refused.Count(), 4);
    EXPECT_EQ(setRefused.Count(), 2);
    ui::GetCtrlAttribute(p, g, ui::attr::kCallbackFunction, &now);
    EXPECT_EQ(now, &TakeoverCb);
}

TEST(Dispatch, GraphCursorPressMovesAndRelease) {
    Driver d;
    Window w = MakeWindow();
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
    ui::SetCtrlAttribute(p, meter, ui::attr::kCtrlMode, static_cast<int>(ui::CtrlMode::kIndicator));
    ui::InstallCtrlCallback(p, knob, LogCb, nullptr);
    ui::InstallCtrlCallback(p, meter, LogCb, nullptr);
    gLog.clear();
    d.Turn(p, knob, {1.0, 2.5, 11.0});
    EXPECT_EQ(d.Number(p, knob), 10.0);  // the knob's range is 0..10
    d.EnterNumber(p, meter, 5.0);
    d.Click(p, meter);
    EXPECT_EQ(d.Number(p, meter), 0.0);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, knob, 2), Ev(p, knob, 2), Ev(p, knob, 2),
                                              Ev(p, knob, 1), Ev(p, meter, 3)}));
    // A step to where the knob stands is no change: let go there, only the commit comes.
    gLog.clear();
    d.Turn(p, knob, {4.0, 4.0, 6.0, 6.0});
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(p, knob, 2), Ev(p, knob, 2), Ev(p, knob, 1)}));
}

TEST(Dispatch, AccessKeysAndShortcutsPressButtons) {
    Driver d;
    Window w = MakeWindow();
    ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kLabelText, "__Beenden");
    ui::SetCtrlAttribute(w.panel, w.toggle, ui::attr::kShortcutKey, ui::key::kEscape);
    d.PressKey(w.panel, ui::key::kAlt | 'B');
    d.PressKey(w.panel, ui::key::kEscape);
    EXPECT_EQ(d.Int(w.panel, w.toggle), 1);
    // The Esc key reaches the focused button first, then presses the toggle.
    std::vector<std::string> want = {Ev(w.panel, w.ok, 8), Ev(w.panel, w.ok, 1),
                                     Ev(w.panel, w.ok, 7), Ev(w.panel, w.toggle, 1)};
    EXPECT_EQ(gLog, want);
}

int WaitForever(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kCommit) {
        int p, c;
        while (ui::GetUserEvent(1, &p, &c) != event::kCommit) {
        }
        gLog.push_back("never");
    }
    return 0;
}

void ClickIntoAnUnscriptedWait() {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "", 0, 0);
    ui::InstallCtrlCallback(p, b, WaitForever, nullptr);
    d.Click(p, b);
}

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
    EXPECT_NONFATAL_FAILURE(ClickIntoAnUnscriptedWait(), "nothing more is scripted");
    EXPECT_TRUE(gLog.empty());
    EXPECT_NONFATAL_FAILURE(WaitDirectly(), "nothing more is scripted");
}

TEST(Dispatch, DriverClicksToolbarItemsAndReadsPlots) {
    Driver d;
    Window w = MakeWindow();
    int tb = ui::Toolbar_New(w.panel, w.bar);
    ASSERT_GT(tb, 0);
    int neu = ui::Toolbar_InsertItem(tb, ui::kToolbarEnd, ui::ToolbarItemKind::kButton, 1, "Neu",
                                     ui::ToolbarCallbackType::kMenuItem, w.item, nullptr, nullptr,
                                     "buttons\\new.bmp");
    ASSERT_GE(neu, 0);
    d.ClickToolbar(tb, neu);
    EXPECT_EQ(gLog.size(), 1u);
    int h = ui::PlotLine(w.panel, w.graph, 0, 0, 10, 10, ui::color::kRed);
    ASSERT_GT(h, 0);
    auto plots = d.Plots(w.panel, w.graph);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].color, ui::color::kRed);
    EXPECT_EQ(plots[0].x1, 10.0);
    EXPECT_EQ(ui::DeleteGraphPlot(w.panel, w.graph, h, 1), 0);
    EXPECT_TRUE(d.Plots(w.panel, w.graph).empty());
}

// Timers.
int gTicks = 0;
int gNestedTicks = 0;
int TickCb(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kTimerTick)
        ++gTicks;
    return 0;
}

TEST(Dispatch, TimersTickOnHiddenPanelsByTheVirtualClockAndFollowInterval) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 10, 10);  // never displayed
    int t = ui::NewCtrl(p, ui::ControlKind::kTimer, "", 0, 0);
    ui::InstallCtrlCallback(p, t, TickCb, nullptr);
    ui::SetCtrlAttribute(p, t, ui::attr::kInterval, 0.5);
    gTicks = 0;
    d.Advance(1.0);
    EXPECT_EQ(gTicks, 0);  // not enabled yet
    ui::SetCtrlAttribute(p, t, ui::attr::kEnabled, 1);
    d.Advance(2.0);
    EXPECT_EQ(gTicks, 4);
    ui::SetCtrlAttribute(p, t, ui::attr::kInterval, 1.0);
    d.Advance(2.9);
    EXPECT_EQ(gTicks, 6);
    ui::SetCtrlAttribute(p, t, ui::attr::kEnabled, 0);
    d.Advance(5.0);
    EXPECT_EQ(gTicks, 6);
}

int gTimerPanel = 0, gTimerCtrl = 0;
Driver* gDriver = nullptr;
int ReenterTick(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev != event::kTimerTick)
        return 0;
    ++gTicks;
    if (gTicks == 1) {
        // Blocking work inside the tick: no other tick may run in here.
        util::Delay(0.0);
        ui::ProcessDrawEvents();
        gDriver->Advance(3.0);  // the clock runs on while the callback blocks
        gNestedTicks = gTicks;
    }
    return 0;
}

TEST(Dispatch, ATickNeverReentersItsOwnCallbackNorRunsInsideBlockingCalls) {
    Driver d;
    gDriver = &d;
    gTicks = gNestedTicks = 0;
    gTimerPanel = ui::NewPanel(0, "", 0, 0, 10, 10);
    gTimerCtrl = ui::NewCtrl(gTimerPanel, ui::ControlKind::kTimer, "", 0, 0);
    ui::InstallCtrlCallback(gTimerPanel, gTimerCtrl, ReenterTick, nullptr);
    ui::SetCtrlAttribute(gTimerPanel, gTimerCtrl, ui::attr::kInterval, 0.5);
    ui::SetCtrlAttribute(gTimerPanel, gTimerCtrl, ui::attr::kEnabled, 1);
    d.Advance(0.5);
    EXPECT_EQ(gNestedTicks, 1);
    // The 3 s inside the tick owe six ticks: one runs when it returns, the rest are not
    // made up in a burst, and the clock does not go back to where Advance aimed.
    EXPECT_EQ(gTicks, 2);
    EXPECT_EQ(d.Clock().NowUs(), 4'500'000);
    d.Advance(0.4);
    EXPECT_EQ(gTicks, 2);
    d.Advance(0.1);
    EXPECT_EQ(gTicks, 3);
}

// An enabled timer on the panel ticking every `interval` seconds into cb.
int EnabledTimer(int panel, double interval, ui::CtrlCallback cb) {
    int t = ui::NewCtrl(panel, ui::ControlKind::kTimer, "", 0, 0);
    ui::InstallCtrlCallback(panel, t, cb, nullptr);
    ui::SetCtrlAttribute(panel, t, ui::attr::kInterval, interval);
    ui::SetCtrlAttribute(panel, t, ui::attr::kEnabled, 1);
    return t;
}

// A callback that waits a minute on the box, polling each second, while a status
// timer of 0.5 s is enabled: the wait runs on the driver's clock in no real time, the
// timer never ticks inside it, and ticks once when it is over.
std::vector<std::string> gWaitLog;
int WaitMinuteCb(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev != event::kCommit)
        return 0;
    const double start = util::Timer();
    gWaitLog.push_back(util::TimeStr());
    while (util::Timer() - start < 60.0)
        util::Delay(1.0);
    gWaitLog.push_back(util::TimeStr() + " ticks " + std::to_string(gTicks));
    return 0;
}

TEST(Dispatch, AMinuteOfDelayInACallbackRunsOnTheDriversClockAndNoTimerTicksInside) {
    Driver d;
    d.Clock().SetLocalTime({2024, 5, 17, 23, 59, 30});
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "Warten", 0, 0);
    ui::InstallCtrlCallback(p, b, WaitMinuteCb, nullptr);
    EnabledTimer(p, 0.5, TickCb);
    gTicks = 0;
    gWaitLog.clear();
    const auto realStart = std::chrono::steady_clock::now();
    d.Click(p, b);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
    EXPECT_EQ(gWaitLog, (std::vector<std::string>{"23:59:30", "00:00:30 ticks 0"}));
    EXPECT_EQ(util::DateStr(), "05-18-2024");
    EXPECT_EQ(gTicks, 1);  // the one that fell due meanwhile, once
    d.Advance(0.5);
    EXPECT_EQ(gTicks, 2);
}

// Modal pop-ups.
TEST(Dispatch, InstalledPopupTakesAllInputAndGetUserEventReturnsItsCommit) {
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
    do {
        ev = ui::GetUserEvent(1, &panel, &control);
    } while (!(ev == event::kCommit && panel == dlg && control == ok));
    EXPECT_EQ(ui::RemovePopup(0), 0);
    EXPECT_FALSE(d.PanelVisible(dlg));
    EXPECT_TRUE(gLog.empty());
    {
        auto refused = d.ExpectRefusal("RemovePopup", ui::err::kNoPopup);
        EXPECT_EQ(ui::RemovePopup(0), ui::err::kNoPopup);
    }
    d.Click(w.panel, w.ok);  // the main window reacts again
    EXPECT_FALSE(gLog.empty());
}

int PopupFromPress(int panel, int, int ev, void*, std::intptr_t, std::intptr_t) {
    gLog.push_back("ev " + std::to_string(ev));
    if (ev == event::kLeftClick) {
        // Like the help pop-up: install, poll the mouse without dispatching, remove.
        int p = ui::NewPanel(panel, "", 0, 0, 20, 20);
        ui::InstallPopup(p);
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
    d.ScriptMouseButton({true, false, true});
    d.Click(p, b);
    EXPECT_EQ(gLog, (std::vector<std::string>{"ev 3"}));
    EXPECT_EQ(d.MousePolls(), 3);
}

int gDitherPanel = 0;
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
    EXPECT_EQ(ui::InstallPopup(gDitherPanel), 0);  // returns at once
    EXPECT_EQ(d.ActivePopup(), gDitherPanel);
    d.Click(w.panel, w.ok);
    EXPECT_TRUE(gLog.empty());
    d.Click(gDitherPanel, ok);
    EXPECT_EQ(d.ActivePopup(), 0);
    // Hiding an installed pop-up also ends its hold on the other windows.
    ui::InstallPopup(gDitherPanel);
    ui::HidePanel(gDitherPanel);
    EXPECT_EQ(d.ActivePopup(), 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"remove " + std::to_string(gDitherPanel)}));
}

int QuitOnCommit(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kCommit) {
        ui::QuitUserInterface(7);
        gLog.push_back("after quit");  // the callback runs to its end
    }
    return 0;
}

int gInfoPanel = 0, gInfoOk = 0;
int ModalWait(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev != event::kCommit)
        return 0;
    ui::InstallPopup(gInfoPanel);
    int p = 0, c = 0;
    while (!(ui::GetUserEvent(1, &p, &c) == event::kCommit && p == gInfoPanel && c == gInfoOk)) {
    }
    ui::RemovePopup(0);
    gLog.push_back("info closed");
    return 0;
}

TEST(Dispatch, TimersTickAndQuitWaitsDuringAModalGetUserEventLoop) {
    Driver d;
    int main = ui::NewPanel(0, "", 0, 0, 100, 100);
    int info = ui::NewCtrl(main, ui::ControlKind::kCommandButton, "Info", 0, 0);
    int ende = ui::NewCtrl(main, ui::ControlKind::kCommandButton, "Ende", 0, 0);
    int timer = ui::NewCtrl(main, ui::ControlKind::kTimer, "", 0, 0);
    gInfoPanel = ui::NewPanel(main, "Info", 0, 0, 50, 50);
    gInfoOk = ui::NewCtrl(gInfoPanel, ui::ControlKind::kCommandButton, "OK", 0, 0);
    int quit = ui::NewCtrl(gInfoPanel, ui::ControlKind::kCommandButton, "Quit", 0, 0);
    ui::InstallCtrlCallback(main, info, ModalWait, nullptr);
    ui::InstallCtrlCallback(main, ende, QuitOnCommit, nullptr);
    ui::InstallCtrlCallback(gInfoPanel, quit, QuitOnCommit, nullptr);
    ui::InstallCtrlCallback(main, timer, TickCb, nullptr);
    ui::SetCtrlAttribute(main, timer, ui::attr::kInterval, 0.5);
    ui::SetCtrlAttribute(main, timer, ui::attr::kEnabled, 1);
    gTicks = 0;
    gLog.clear();
    d.Then([&] { d.Click(main, info); });
    d.Then([&] { d.Advance(1.0); });
    d.Then([&] { d.Click(gInfoPanel, quit); });  // quit asked inside the modal loop
    d.Then([&] { d.Click(gInfoPanel, gInfoOk); });
    EXPECT_EQ(ui::RunUserInterface(), 7);
    EXPECT_EQ(gTicks, 2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"after quit", "info closed"}));
}

int QuitOnTick(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kTimerTick)
        ui::QuitUserInterface(3);
    return 0;
}

TEST(Dispatch, AQuitFromATimerTickEndsTheLoopWithoutWaitingForInput) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 10, 10);
    int t = ui::NewCtrl(p, ui::ControlKind::kTimer, "", 0, 0);
    ui::InstallCtrlCallback(p, t, QuitOnTick, nullptr);
    ui::SetCtrlAttribute(p, t, ui::attr::kInterval, 0.2);
    ui::SetCtrlAttribute(p, t, ui::attr::kEnabled, 1);
    d.Then([&] { d.Advance(0.2); });
    EXPECT_EQ(ui::RunUserInterface(), 3);
}

TEST(Dispatch, RunUserInterfaceEndsAfterTheQuittingCallbackReturns) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "Ende", 0, 0);
    ui::InstallCtrlCallback(p, b, QuitOnCommit, nullptr);
    gLog.clear();
    d.Then([&] { d.Click(p, b); });
    EXPECT_EQ(ui::RunUserInterface(), 7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"after quit"}));
    EXPECT_EQ(ui::RunUserInterface(), -1);  // nothing more can come
}

// Deferred calls interleave with queued input.
int gRepeats = 0;
bool gHeld = false;
void Repeat(void*) {
    if (!gHeld)
        return;
    ++gRepeats;
    (void)util::PostDeferredCallToThread(Repeat, nullptr, util::CurrThreadId());
}
int HoldCb(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kLeftClick) {
        gHeld = true;
        (void)util::PostDeferredCallToThread(Repeat, nullptr, util::CurrThreadId());
    }
    if (ev == event::kCommit)
        gHeld = false;
    return 0;
}

TEST(Dispatch, ASelfRepostingDeferredCallInterleavesWithQueuedInput) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "Pfeil", 0, 0);
    ui::InstallCtrlCallback(p, b, HoldCb, nullptr);
    gRepeats = 0;
    ui::InputEvent press;
    press.kind = ui::InputEvent::Kind::kPress;
    press.panel = p;
    press.control = b;
    ui::InputEvent release = press;
    release.kind = ui::InputEvent::Kind::kRelease;
    ui::PostInput(press);
    ui::PostInput(release);
    ui::ProcessPendingEvents();
    EXPECT_FALSE(gHeld);
    EXPECT_GE(gRepeats, 1);
    d.RunPending();
    EXPECT_FALSE(util::HasDeferredCalls());
}

TEST(Dispatch, ProcessDrawEventsDrawsButDispatchesNothing) {
    Driver d;
    Window w = MakeWindow();
    ui::InputEvent e;
    e.kind = ui::InputEvent::Kind::kPress;
    e.panel = w.panel;
    e.control = w.ok;
    ui::PostInput(e);
    std::vector<std::string> seen;
    d.OnDraw([&] { seen.push_back(d.Label(w.panel, w.ok)); });
    ui::SetCtrlAttribute(w.panel, w.ok, ui::attr::kLabelText, "Suche nach Gerät 2");
    ui::ProcessDrawEvents();
    util::Delay(0.001);  // a blocking wait runs nothing either
    EXPECT_EQ(seen, (std::vector<std::string>{"Suche nach Gerät 2"}));
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(ui::PendingInputCount(), 1u);
}

TEST(Dispatch, CloseAndResizeReachThePanelCallbackAndEchoesAreDropped) {
    Driver d;
    Window w = MakeWindow();
    d.ClosePanel(w.panel);
    d.ResizePanel(w.panel, 400, 300);  // the size it has: an echo
    d.ResizePanel(w.panel, 600, 300);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, 0, event::kClose),
                                              Ev(w.panel, 0, event::kResize)}));
    int width = 0;
    ui::GetPanelAttribute(w.panel, ui::attr::kWidth, &width);
    EXPECT_EQ(width, 600);
}

TEST(Dispatch, DiscardSendsDiscardToControlsAndPanel) {
    Driver d;
    Window w = MakeWindow();
    ui::DiscardCtrl(w.panel, w.graph);
    EXPECT_EQ(gLog, (std::vector<std::string>{Ev(w.panel, w.graph, event::kDiscard)}));
    gLog.clear();
    ui::DiscardPanel(w.panel);
    EXPECT_EQ(gLog.back(), Ev(w.panel, 0, event::kDiscard));
    EXPECT_EQ(gLog.size(), 7u);
    EXPECT_EQ(ui::FindPanel(w.panel), nullptr);
}

TEST(Dispatch, TheDriverDiscardsWhatATestLeavesWithDiscardEvents) {
    gLog.clear();
    {
        Driver d;
        (void)MakeWindow();
    }
    EXPECT_EQ(gLog.size(), 8u);  // seven controls and the panel
    EXPECT_TRUE(ui::PanelHandles().empty());
}

// Pop-ups through the script.
TEST(Dispatch, PopupsAreAnsweredFromTheScript) {
    Driver d;
    d.ExpectMessage("Fehler #802201", "INI-Datei nicht gefunden");
    d.AnswerGeneric("Warnung", 2);
    d.AnswerGenericKey("Werte zurücksetzen", ui::key::kEscape);
    d.AnswerFileSelect("/tmp/x/kurve", 2);
    d.AnswerFileSelect("/tmp/x/kurve.dmr", 1);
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
    ASSERT_EQ(d.PopupsShown().size(), 6u);
    EXPECT_EQ(d.PopupsShown()[1].generic.buttons,
              (std::vector<std::string>{"Ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(d.PopupsShown()[1].generic.escapeButton, 3);
}

void ShowUnexpectedMessage() {
    Driver d;
    ui::MessagePopup("Fehler", "Kurve zu lang");
}

TEST(Dispatch, AnUnexpectedPopupFailsTheTestWithTitleAndText) {
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedMessage(), "\"Fehler\": \"Kurve zu lang\"");
}

TEST(Dispatch, PopupMenuReturnsTheChoiceAndRunsNoCallback) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int bar = ui::NewMenuBar(0);
    int menu = ui::NewMenu(bar, "Zeitbasis", -1);
    int a = ui::NewMenuItem(bar, menu, "100us", -1, 0, LogMenu, nullptr);
    int b = ui::NewMenuItem(bar, menu, "1ms", -1, 0, LogMenu, nullptr);
    ui::SetMenuBarAttribute(bar, a, ui::attr::kChecked, 1);
    gLog.clear();
    d.AnswerPopupMenu(b);
    d.AnswerPopupMenu(0);
    EXPECT_EQ(ui::RunPopupMenu(bar, menu, p, 10, 20), b);
    EXPECT_EQ(ui::RunPopupMenu(bar, menu, p, 10, 20), 0);
    std::string label;
    ui::GetMenuBarAttribute(bar, b, ui::attr::kItemName, &label);
    EXPECT_EQ(label, "1ms");
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(ui::DiscardMenuBar(bar), 0);
}

TEST(Dispatch, MouseStateIsRelativeToPanelAndControl) {
    Driver d;
    int main = ui::NewPanel(0, "", 100, 50, 300, 300);
    int child = ui::NewPanel(main, "", 17, 1, 200, 200);
    int g = ui::NewCtrl(child, ui::ControlKind::kGraph, "", 30, 40);
    d.MoveMouse(child, 60, 45);
    d.ScriptMouseButton({true});
    int x, y, down;
    ui::GetRelativeMouseState(main, 0, &x, &y, &down, nullptr, nullptr);
    EXPECT_EQ(x, 61);
    EXPECT_EQ(y, 62);
    EXPECT_EQ(down, 1);
    ui::GetRelativeMouseState(child, g, &x, &y, &down, nullptr, nullptr);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
    EXPECT_EQ(ui::SetMouseCursor(ui::cursor::kHelp), 0);
    EXPECT_EQ(d.Cursor(), ui::cursor::kHelp);
}

}  // namespace
