// The scroll bar's lock and lifetime: re-entrant calls from its callback, another
// thread waiting for the event handling, and bars discarded or reverted while a held
// button is due to repeat (run under AddressSanitizer in the sanitizer build).
#include <atomic>
#include <chrono>
#include <thread>

#include "curves/tests/ScrollBarFixture.h"

namespace scrollbartest {
namespace {

using namespace scrollbar;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

TEST_F(ScrollBarTest, TheCallbackMayReadAndSetAttributesOfItsBar) {
    Set(hbar, kAttrPosition, 5);
    int seenPosition = -1, getResult = -1, setResult = -1;
    rec.answer = [&](int event, int*) {
        if (event == kEventLineUp) {
            getResult = ScrollBar_GetAttribute(panel, hbar, kAttrPosition, &seenPosition);
            setResult = ScrollBar_SetAttribute(panel, hbar, kAttrPage, 20);
        }
        return 0;
    };
    Drag(hbar, {5});
    EXPECT_EQ(getResult, 0);
    EXPECT_EQ(seenPosition, 5);  // not yet stored while the callback is asked
    EXPECT_EQ(setResult, 0);
    EXPECT_EQ(Get(hbar, kAttrPage), 20);
    EXPECT_EQ(Get(hbar, kAttrPosition), 4);
}

// A second thread asks for the position while the callback of a press is running.
struct OtherThread {
    std::atomic<bool> calling{false}, done{false};
    int result = 12345, value = -1;
    std::thread thread;

    void Start(int panel, int bar, const std::atomic<bool>& go) {
        thread = std::thread([this, panel, bar, &go] {
            while (!go)
                std::this_thread::sleep_for(1ms);
            calling = true;
            result = ScrollBar_GetAttribute(panel, bar, kAttrPosition, &value);
            done = true;
        });
    }
    // Called in the callback: lets the thread reach the lock and wait a little there.
    void LetItWait() {
        while (!calling)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(50ms);
    }
};

TEST_F(ScrollBarTest, AnotherThreadWaitsUntilTheEventHandlingIsDone) {
    Set(hbar, kAttrPosition, 5);
    std::atomic<bool> go{false};
    OtherThread other;
    other.Start(panel, hbar, go);
    bool doneInside = true;
    rec.answer = [&](int event, int*) {
        if (event == kEventLineUp) {
            go = true;
            other.LetItWait();
            doneInside = other.done;
        }
        return 0;
    };
    Press(hbar, 5);
    other.thread.join();
    Release(hbar, 5);
    EXPECT_FALSE(doneInside);
    EXPECT_EQ(other.result, 0);
    EXPECT_EQ(other.value, 4);  // what the press stored after its callback returned
}

TEST_F(ScrollBarTest, AThreadWaitingForABarThatGoesGetsTheLocksError) {
    std::atomic<bool> go{false};
    OtherThread other;
    other.Start(panel, hbar, go);
    int reverted = 0;
    rec.answer = [&](int event, int*) {
        if (event == kEventLineUp) {
            go = true;
            other.LetItWait();
            reverted = ScrollBar_RevertToGraph(panel, hbar);
        }
        return 0;
    };
    Press(hbar, 5);
    other.thread.join();
    EXPECT_EQ(reverted, hbar);
    EXPECT_EQ(other.result, util::kLockInvalid);
    EXPECT_EQ(other.value, -1);
}

TEST_F(ScrollBarTest, ABarThatGoesWhileARepeatIsDueLeavesNothingThatRuns) {
    enum How { kDiscardCtrl, kDiscardPanel, kRevert };
    struct Row {
        How how;
        bool insideCallback;  // from the callback of the press, or between ticks
    };
    const Row rows[] = {{kDiscardCtrl, false}, {kDiscardPanel, false}, {kRevert, false},
                        {kDiscardCtrl, true},  {kDiscardPanel, true},  {kRevert, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "how " << r.how << (r.insideCallback ? " inside" : ""));
        MakePanel();
        const int p = panel, bar = hbar;
        auto end = [&] {
            if (r.how == kDiscardCtrl)
                EXPECT_EQ(ui::DiscardCtrl(p, bar), 0);
            else if (r.how == kDiscardPanel)
                EXPECT_EQ(ui::DiscardPanel(p), 0);
            else
                EXPECT_EQ(ScrollBar_RevertToGraph(p, bar), bar);
        };
        if (r.insideCallback)
            rec.answer = [&](int event, int*) {
                if (event == kEventPageDown)
                    end();
                return 0;
            };
        Press(bar, 150);  // held right of the thumb: a repeat is due after 0.5 s
        if (!r.insideCallback) {
            d.Advance(0.3);
            end();
        }
        ASSERT_THAT(rec.Events(), ElementsAre(kEventPageDown));
        EXPECT_FALSE(util::HasDeferredCalls());
        d.Advance(2);
        Release(bar, 150);
        Drag(bar, {150, 5});
        if (r.how == kDiscardPanel)
            panel = 0;  // gone with its bars
        EXPECT_THAT(rec.Events(), ElementsAre(kEventPageDown));
        if (r.how != kRevert) {
            EXPECT_EQ(ui::FindControl(p, bar), nullptr);
        } else {
            EXPECT_EQ(GetScrollBarPtr(p, bar), nullptr);
            int v = 0;
            EXPECT_EQ(ScrollBar_GetAttribute(p, bar, kAttrPosition, &v), kFailed);
            EXPECT_EQ(ScrollBar_Update(p, bar), kFailed);
        }
        // The other bar on the panel is untouched.
        if (r.how != kDiscardPanel) {
            rec = Recorder{};
            Drag(vbar, {5});
            EXPECT_THAT(rec.Events(), ElementsAre(kEventLineDown, kEventEnd));
        }
    }
}

TEST_F(ScrollBarTest, ACallbackThatEndsItsBarAtTheEndOfAnActionIsNotAnsweredAgain) {
    rec.answer = [&](int event, int* slot) {
        if (event == kEventEnd) {
            *slot = 70;  // would be stored and drawn, but the bar is gone
            EXPECT_EQ(ui::DiscardCtrl(panel, hbar), 0);
        }
        return 0;
    };
    d.Focus(panel, hbar);
    d.PressKey(panel, ui::key::kDown);
    EXPECT_THAT(rec.Events(), ElementsAre(kEventLineDown, kEventEnd));
    d.PressKey(panel, ui::key::kDown);
    EXPECT_THAT(rec.Events(), ElementsAre(kEventLineDown, kEventEnd));
}

}  // namespace
}  // namespace scrollbartest
