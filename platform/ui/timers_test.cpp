// Timers, the waiting loops and quitting, deferred calls, drawing without dispatch.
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

// Timers.
int gTicks = 0;
// Tests timer ticks, blocking waits, the quit path of RunUserInterface, deferred calls and
// ProcessDrawEvents against the test Driver's virtual clock. The callbacks share the global
// counters and logs, and each test resets the ones it checks before it acts. Several tests queue
// steps with Driver::Then and then call RunUserInterface, so those steps run while the dispatcher
// waits for input. The recurring rule is that a timer tick never runs inside a callback or a
// blocking call, and a tick owed during such a wait is delivered once afterwards rather than in a
// burst.
int gNestedTicks = 0;
// Counts only kTimerTick events, so the same callback can sit on a timer whose other events must
// not be counted.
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
    // Two virtual seconds at a 0.5 s interval give four ticks, which shows the second Advance
    // counts from enabling and not from the earlier unenabled second.
    EXPECT_EQ(gTicks, 4);
    ui::SetCtrlAttribute(p, t, ui::attr::kInterval, 1.0);
    d.Advance(2.9);
    // After the switch to 1 s, 2.9 s gives two more ticks rather than three, so a partly elapsed
    // interval does not tick.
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
    // Only the first tick blocks; later ticks just count, so gTicks shows how many ran after the
    // nested wait.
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
    // Asserts that the clock stays where the nested Advance left it plus the catch-up, instead of
    // returning to the 0.5 s the outer Advance aimed at.
    EXPECT_EQ(d.Clock().NowUs(), 4'500'000);
    d.Advance(0.4);
    // The next tick is due a full 0.5 s after the catch-up tick: 0.4 s brings none and the
    // following 0.1 s brings the third.
    EXPECT_EQ(gTicks, 2);
    d.Advance(0.1);
    EXPECT_EQ(gTicks, 3);
}

// An enabled timer on the panel ticking every `interval` seconds into cb.
int EnabledTimer(int panel, double interval, ui::CtrlCallback cb) {
    // The callback and the interval are set before enabling, so the first tick already uses the
    // requested interval.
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
    // The loop ends on util::Timer elapsed time, and with sixty Delay(1.0) calls the test can only
    // finish quickly if Delay advances that clock instead of sleeping.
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
    // A real-time bound of 5 s shows that the minute passed on the virtual clock.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
    // The start is 30 s before midnight, so after 60 s the second entry reads "00:00:30". "ticks
    // 0" proves the 0.5 s timer did not fire inside the wait.
    EXPECT_EQ(gWaitLog, (std::vector<std::string>{"23:59:30", "00:00:30 ticks 0"}));
    // Crossing midnight during the wait moves the date string forward one day.
    EXPECT_EQ(util::DateStr(), "05-18-2024");
    EXPECT_EQ(gTicks, 1);  // the one that fell due meanwhile, once
    d.Advance(0.5);
    // After the single catch-up tick, the timer resumes its normal 0.5 s rhythm.
    EXPECT_EQ(gTicks, 2);
}

int QuitOnCommit(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == event::kCommit) {
        // RunUserInterface returns 7, the code passed here.
        ui::QuitUserInterface(7);
        gLog.push_back("after quit");  // the callback runs to its end
    }
    return 0;
}

int gInfoPanel = 0, gInfoOk = 0;
// Shows a pop-up and runs its own modal loop, consuming events with GetUserEvent until the OK
// button of the info panel commits. Every other event is discarded by the empty loop body.
int ModalWait(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev != event::kCommit)
        return 0;
    ui::InstallPopup(gInfoPanel);
    int p = 0, c = 0;
    while (!(ui::GetUserEvent(1, &p, &c) == event::kCommit && p == gInfoPanel && c == gInfoOk)) {
    }
    // The pop-up is removed only after the loop ends, so any quit requested inside the loop takes
    // effect later, in RunUserInterface.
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
    // The Info click enters ModalWait, so the next three steps happen inside its modal loop.
    d.Then([&] { d.Click(main, info); });
    d.Then([&] { d.Advance(1.0); });
    d.Then([&] { d.Click(gInfoPanel, quit); });  // quit asked inside the modal loop
    d.Then([&] { d.Click(gInfoPanel, gInfoOk); });
    EXPECT_EQ(ui::RunUserInterface(), 7);
    // The 1 s advance inside the modal loop at 0.5 s gives exactly these two ticks, so timers keep
    // running there.
    EXPECT_EQ(gTicks, 2);
    // "after quit" is logged before "info closed", and the result is 7, so the quit waited until
    // ModalWait had returned.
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
    // No input is queued besides this advance, so the loop must end on the tick's quit alone.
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
    // The quitting callback finishes its own body first, as the log shows, before RunUserInterface
    // returns.
    EXPECT_EQ(ui::RunUserInterface(), 7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"after quit"}));
    EXPECT_EQ(ui::RunUserInterface(), -1);  // nothing more can come
}

// Deferred calls interleave with queued input.
int gRepeats = 0;
bool gHeld = false;
// Reposts itself for as long as gHeld is set. The first run after gHeld clears neither counts nor
// reposts, which ends the chain.
void Repeat(void*) {
    if (!gHeld)
        return;
    ++gRepeats;
    (void)util::PostDeferredCallToThread(Repeat, nullptr, util::CurrThreadId());
}
int HoldCb(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    // The press starts the repeat chain and the commit from the release stops it.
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
    // Because Repeat counts only while held, at least one repeat must have run between the press
    // and the release, interleaved with the queued input.
    EXPECT_GE(gRepeats, 1);
    // Drains the last repost, which sees gHeld false and posts nothing more, leaving the deferred
    // queue empty.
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
    // The draw hook records the label as drawn, and the change of label is what gives it something
    // to draw.
    ui::ProcessDrawEvents();
    util::Delay(0.001);  // a blocking wait runs nothing either
    EXPECT_EQ(seen, (std::vector<std::string>{"Suche nach Gerät 2"}));
    EXPECT_TRUE(gLog.empty());
    // The press posted above remains queued and nothing was logged, so neither ProcessDrawEvents
    // nor Delay dispatched input.
    EXPECT_EQ(ui::PendingInputCount(), 1u);
}

}  // namespace
