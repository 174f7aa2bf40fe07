// Refused calls reach the error hook, once, with their name and arguments; the test
// driver fails a test on a refusal it does not expect; calls from a second thread
// abort in debug builds.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/graph_api.h"
#include "platform/ui/progress.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

using ui::testing::Driver;
namespace attr = ui::attr;
namespace err = ui::err;

// The expected report texts below write num as 2, ring as 3, graph as 5, strip as 6 and item as 3
// literally. They therefore depend on MakeWindow creating these in this order.
struct Window {
    int panel, num, ring, text, graph, strip, bar, menu, item;
};

Window MakeWindow() {
    Window w{};
    w.panel = ui::NewPanel(0, "Fenster", 0, 0, 300, 400);
    w.num = ui::NewCtrl(w.panel, ui::ControlKind::kNumeric, "Zahl", 0, 0);
    w.ring = ui::NewCtrl(w.panel, ui::ControlKind::kRing, "Adresse", 30, 0);
    (void)ui::InsertListItem(w.panel, w.ring, -1, "1", '1');
    w.text = ui::NewCtrl(w.panel, ui::ControlKind::kTextMessage, "", 60, 0);
    w.graph = ui::NewCtrl(w.panel, ui::ControlKind::kGraph, "", 90, 0);
    w.strip = ui::NewCtrl(w.panel, ui::ControlKind::kStripChart, "", 90, 200);
    w.bar = ui::NewMenuBar(w.panel);
    w.menu = ui::NewMenu(w.bar, "Datei", -1);
    w.item = ui::NewMenuItem(w.bar, w.menu, "Neu", -1, 0, nullptr, nullptr);
    return w;
}

// Collects what reaches the hook while it lives, in place of the driver's hook.
class Collect {
  public:
    // The lambda captures this, so a Collect must stay where it was built for as long as its hook
    // is installed; it is never moved or copied here.
    Collect() {
        previous_ = ui::SetErrorHook([this](const ui::RefusedCall& r) { seen.push_back(r); });
    }
    // Restoring the saved hook hands refusals back to the driver once the collector leaves scope.
    ~Collect() { ui::SetErrorHook(std::move(previous_)); }
    std::vector<ui::RefusedCall> seen;

  private:
    ui::ErrorHook previous_;
};

TEST(Refusal, EveryRefusedCallReachesTheHookOnceWithItsNameAndArguments) {
    Driver d;
    const Window w = MakeWindow();
    struct Case {
        std::function<int()> call;
        // The code the call must return, and also the code the hook must receive.
        int result;
        std::string text;  // how the report begins; "%" stands for the panel, "#" the bar
    };
    // x, xs and index are passed by address, so their reports print pointers; the expected texts
    // for those cases stop at "0x".
    double x = 0;
    const double xs[2] = {0, 1};
    int index = 0;
    // Each case is one refused call. Every case checks both the returned code and the code carried
    // in the report; texts that end before the name in parentheses are matched as prefixes.
    const std::vector<Case> cases = {
        {[&] { return ui::SetCtrlVal(w.panel, 99, 1); }, err::kInvalidControl,
         "SetCtrlVal(%, 99, 1) refused: -5 (no such control)"},
        {[&] { return ui::SetCtrlVal(999, w.num, 2.5); }, err::kInvalidPanel,
         "SetCtrlVal(999, 2, 2.5) refused: -4 (no such panel)"},
        {[&] { return ui::SetCtrlVal(w.panel, w.ring, 'x'); }, err::kNotInList,
         "SetCtrlVal(%, 3, 'x') refused: -8 (value not among the ring's items)"},
        {[&] { return ui::SetCtrlVal(w.panel, w.num, "Gerät \"1\"\n"); }, err::kWrongType,
         "SetCtrlVal(%, 2, \"Gerät \\\"1\\\"\\n\") refused: -7 (value of the wrong type or out "
         "of range)"},
        {[&] { return ui::GetCtrlVal(w.panel, w.num, static_cast<std::string*>(nullptr)); },
         err::kWrongType, "GetCtrlVal(%, 2, null) refused: -7"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.num, attr::kLabelText, 3); }, err::kWrongType,
         "SetCtrlAttribute(%, 2, 2202, 3) refused: -7"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.num, attr::kInterval, 1.0); },
         err::kInvalidAttribute, "SetCtrlAttribute(%, 2, 2217, 1) refused: -6"},
        // Inside, the attribute call sets the index; the program made one call.
        {[&] { return ui::SetCtrlAttribute(w.panel, w.ring, attr::kCtrlIndex, 9); }, err::kIndex,
         "SetCtrlAttribute(%, 3, 2220, 9) refused: -9 (index out of range)"},
        // Graph attribute values the graph refuses.
        {[&] { return ui::SetCtrlAttribute(w.panel, w.graph, ui::kAttrGraphYPrecision, 16); },
         err::kBadGraphValue, "SetCtrlAttribute(%, 5, 1098, 16) refused: -101"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.graph, ui::kAttrGraphXGrid, 0.5); },
         err::kWrongType, "SetCtrlAttribute(%, 5, 1087, 0.5) refused: -7"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.graph, ui::kAttrGraphXGrid, "0"); },
         err::kWrongType, "SetCtrlAttribute(%, 5, 1087, \"0\") refused: -7"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.graph, attr::kPlotAreaWidth, 10); },
         err::kInvalidAttribute, "SetCtrlAttribute(%, 5, 5001, 10) refused: -6"},
        {[&] { return ui::SetCtrlAttribute(w.panel, w.strip, attr::kPointsPerScreen, "x"); },
         err::kWrongType, "SetCtrlAttribute(%, 6, 5003, \"x\") refused: -7"},
        {[&] {
             return ui::GetCtrlAttribute(w.panel, w.num, attr::kCallbackData,
                                         static_cast<ui::CtrlCallback*>(nullptr));
         },
         err::kInvalidAttribute, "GetCtrlAttribute(%, 2, 2008, null) refused: -6"},
        {[&] { return ui::SetPanelAttribute(w.panel, attr::kTitle, 3); }, err::kWrongType,
         "SetPanelAttribute(%, 2101, 3) refused: -7"},
        {[&] { return ui::GetMenuBarAttribute(w.bar, w.item, attr::kTitle, &index); },
         err::kInvalidAttribute, "GetMenuBarAttribute(#, 3, 2101, 0x"},
        {[&] { return ui::SetMenuBarAttribute(w.bar, 99, attr::kChecked, 1); }, err::kInvalidMenu,
         "SetMenuBarAttribute(#, 99, 2301, 1) refused: -10"},
        {[&] { return ui::PlotLine(w.panel, w.num, 0, 0, 1, 1, ui::color::kRed); }, err::kWrongKind,
         "PlotLine(%, 2, 0, 0, 1, 1, 16711680) refused: -13"},
        {[&] { return ui::PlotXY(w.panel, w.graph, xs, xs, -1, ui::kPlotThinStep, 0); },
         err::kBadGraphValue, "PlotXY(%, 5, 0x"},
        {[&] { return ui::DeleteGraphPlot(w.panel, w.graph, 77, ui::kDrawImmediate); },
         err::kNoSuchPlot, "DeleteGraphPlot(%, 5, 77, 1) refused: -102 (no such plot)"},
        {[&] { return ui::GetGraphCursor(w.panel, w.graph, 2, &x, &x); }, err::kNoSuchCursor,
         "GetGraphCursor(%, 5, 2, 0x"},
        {[&] { return ui::Toolbar_SetItemVal(999, 1, 1); }, err::kInvalidToolbar,
         "Toolbar_SetItemVal(999, 1, 1) refused: -121 (no such toolbar)"},
        {[&] { return ui::UpdateProgressDialog(999, 10); }, err::kInvalidPanel,
         "UpdateProgressDialog(999, 10) refused: -4"},
        {[&] { return ui::LoadPanel(0, "/nonexistent/dmv7.uir", 1); }, err::kFile,
         "LoadPanel(0, \"/nonexistent/dmv7.uir\", 1) refused: -1"},
        {[&] { return ui::RemovePopup(0); }, err::kNoPopup, "RemovePopup(0) refused: -11"},
        {[&] { return ui::InstallCtrlCallback(w.panel, 99, nullptr, nullptr); },
         err::kInvalidControl, "InstallCtrlCallback(%, 99, null, null) refused: -5"},
    };
    for (const Case& c : cases) {
        std::string want = c.text;
        // Only the first "%" and the first "#" are replaced, which is enough because each text
        // names at most one panel and one bar.
        if (auto at = want.find('%'); at != std::string::npos)
            want.replace(at, 1, std::to_string(w.panel));
        if (auto at = want.find('#'); at != std::string::npos)
            want.replace(at, 1, std::to_string(w.bar));
        // A fresh collector per case means seen holds only this call's reports. A size of one then
        // proves the refusal was reported exactly once, and not again by calls made inside it.
        Collect collect;
        EXPECT_EQ(c.call(), c.result) << want;
        ASSERT_EQ(collect.seen.size(), 1u) << want;
        // Comparing a prefix of Text lets a case end early, as the pointer cases do at "0x".
        EXPECT_EQ(collect.seen[0].Text().substr(0, want.size()), want);
        EXPECT_EQ(collect.seen[0].result, c.result);
    }
    // A refused graph value leaves the attribute as it was.
    int precision = 0;
    // Reading the attribute back still gives 2, showing that the refused value 16 changed nothing.
    EXPECT_EQ(ui::GetCtrlAttribute(w.panel, w.graph, ui::kAttrGraphYPrecision, &precision), 0);
    EXPECT_EQ(precision, 2);
    // Calls that succeed report nothing, also when they fail on the way inside.
    Collect collect;
    // This collector stays installed for the rest of the test; all three calls succeed, so it must
    // see nothing.
    EXPECT_GT(ui::CreateProgressDialog("Daten senden", "Daten senden", 1, 2, ""), 0);
    EXPECT_EQ(ui::SetCtrlAttribute(w.panel, w.graph, ui::kAttrGraphYPrecision, 3), 0);
    // '1' is the value of the ring's only item, so this set succeeds.
    EXPECT_EQ(ui::SetCtrlVal(w.panel, w.ring, '1'), 0);
    EXPECT_TRUE(collect.seen.empty());
}

// What the program does in its callbacks and deferred calls is its own call, however
// deep inside the layer it runs.
int gBadPanel = 0;
// Adds 100 to the control id so that SetCtrlVal targets a control that does not exist and is
// refused. The event number becomes the value, which lets the expected list tell commit, timer
// tick and discard apart.
int RefusingCallback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kCommit || event == ui::event::kDiscard ||
        event == ui::event::kTimerTick)
        (void)ui::SetCtrlVal(panel, control + 100, event);
    return 0;
}
// Uses the global because a deferred call receives only a void pointer, here null. gBadPanel is
// set to 999 before the call is posted.
void RefusingDeferred(void*) {
    (void)ui::SetCtrlVal(gBadPanel, 2, 5);
}

TEST(Refusal, CallsOfCallbacksAndDeferredCallsAreThePrograms) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int b = ui::NewCtrl(p, ui::ControlKind::kCommandButton, "OK", 0, 0);
    int t = ui::NewCtrl(p, ui::ControlKind::kTimer, "", 0, 0);
    (void)ui::InstallCtrlCallback(p, b, RefusingCallback, nullptr);
    (void)ui::InstallCtrlCallback(p, t, RefusingCallback, nullptr);
    (void)ui::SetCtrlAttribute(p, t, attr::kInterval, 1.0);
    (void)ui::SetCtrlAttribute(p, t, attr::kEnabled, 1);
    gBadPanel = 999;
    // One expectation without a code covers all five refusals below, so the driver does not fail
    // the test on any of them.
    auto refused = d.ExpectRefusal("SetCtrlVal");
    d.Click(p, b);
    // With the timer's interval set to 1.0, advancing by 1.0 gives exactly one tick, the second
    // entry in want.
    d.Advance(1.0);
    // Posting to the current thread only queues the call; it runs, and is refused, inside
    // RunPending.
    ASSERT_EQ(util::PostDeferredCallToThread(RefusingDeferred, nullptr, util::CurrThreadId()), 0);
    d.RunPending();
    (void)ui::DiscardPanel(p);  // the discard events of both controls
    // The order follows the events: button commit, timer tick, deferred call, then the discard of
    // the button and of the timer. The values 1, 20 and 16 are the numbers those events deliver.
    const std::vector<std::string> want = {
        "SetCtrlVal(" + std::to_string(p) + ", 102, 1)",
        "SetCtrlVal(" + std::to_string(p) + ", 103, 20)",
        "SetCtrlVal(999, 2, 5)",
        "SetCtrlVal(" + std::to_string(p) + ", 102, 16)",
        "SetCtrlVal(" + std::to_string(p) + ", 103, 16)",
    };
    std::vector<std::string> seen;
    // Refused holds every refusal the driver saw, expected or not. Each one is rebuilt as call and
    // arguments, without the code, so only the calls are compared.
    for (const ui::RefusedCall& r : d.Refused())
        seen.push_back(r.call + "(" + r.arguments + ")");
    EXPECT_EQ(seen, want);
    EXPECT_EQ(refused.Count(), 5);
}

TEST(Refusal, TheDriverFailsATestOnARefusalItDoesNotExpect) {
    // The driver reports an unexpected refusal as a non-fatal failure whose message carries the
    // full report text, which EXPECT_NONFATAL_FAILURE matches.
    EXPECT_NONFATAL_FAILURE(
        {
            Driver d;
            (void)ui::SetCtrlVal(9999, 42, 1);
        },
        "refused call SetCtrlVal(9999, 42, 1) refused: -4 (no such panel)");
    // Expected, but with another code: still a failure.
    EXPECT_NONFATAL_FAILURE(
        {
            Driver d;
            auto refused = d.ExpectRefusal("SetCtrlVal", err::kWrongType);
            int p = ui::NewPanel(0, "", 0, 0, 100, 100);
            int n = ui::NewCtrl(p, ui::ControlKind::kNumeric, "", 0, 0);
            (void)ui::SetCtrlVal(p, n, "x");  // the expected one
            (void)ui::SetCtrlVal(7, 2, 1);
        },
        "refused call SetCtrlVal(7, 2, 1) refused: -4");
    // Expected and never made.
    EXPECT_NONFATAL_FAILURE(
        {
            Driver d;
            auto refused = d.ExpectRefusal("DiscardPanel");
        },
        "the expected refusal of DiscardPanel never came");
    // Expected: passes, and the innermost matching expectation takes it.
    Driver d;
    // The inner expectation names a code and is newer, so it takes the first refusal. After it
    // leaves scope, the outer one takes the second.
    auto any = d.ExpectRefusal("SetCtrlVal");
    {
        auto bad = d.ExpectRefusal("SetCtrlVal", err::kInvalidPanel);
        EXPECT_EQ(ui::SetCtrlVal(7, 2, 1), err::kInvalidPanel);
        EXPECT_EQ(bad.Count(), 1);
    }
    EXPECT_EQ(ui::SetCtrlVal(7, 2, 1), err::kInvalidPanel);
    EXPECT_EQ(any.Count(), 1);
    // Refused counts both refusals, whichever expectation accepted them.
    EXPECT_EQ(d.Refused().size(), 2u);
}

TEST(Refusal, WithoutAHookARefusalIsALineOnStandardError) {
    // Clearing the hook sends refusals to standard error. The old hook is kept and restored at the
    // end so later tests get the driver's hook back.
    ui::ErrorHook before = ui::SetErrorHook({});
    ::testing::internal::CaptureStderr();
    // The bytes of the non-ASCII character are copied unescaped, so the line shows the text as
    // written.
    EXPECT_EQ(ui::SetCtrlVal(999, 2, "Ölstand"), err::kInvalidPanel);
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "SetCtrlVal(999, 2, \"Ölstand\") refused: -4 (no such panel)\n");
    ui::SetErrorHook(std::move(before));
}

// Neither the layer nor the serial port is made for a second thread: a debug build
// stops the program at the first such call, naming it.
TEST(RefusalDeathTest, ACallFromAnotherThreadAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is built into debug builds only";
#else
    // The threadsafe style re-runs the test binary for each death check, which suits code that
    // starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Driver d;
            int p = ui::NewPanel(0, "", 0, 0, 100, 100);
            int n = ui::NewCtrl(p, ui::ControlKind::kNumeric, "", 0, 0);
            std::thread([&] { (void)ui::SetCtrlVal(p, n, 1.0); }).join();
        },
        "SetCtrlVal called from a thread other than the user-interface thread");
    // The expected message is matched as a pattern, so this shorter text is enough.
    EXPECT_DEATH(
        {
            Driver d;
            std::thread([] { ui::ProcessDrawEvents(); }).join();
        },
        "ProcessDrawEvents called from a thread");
    // The same calls from the thread that started the interface pass.
    Driver d;
    // The same calls made on the starting thread succeed, showing that the aborts above came from
    // the thread check.
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int n = ui::NewCtrl(p, ui::ControlKind::kNumeric, "", 0, 0);
    EXPECT_EQ(ui::SetCtrlVal(p, n, 1.0), 0);
#endif
}

}  // namespace
