// The dispatcher: the input queue and the loops that wait on it; one pass drains the
// deferred calls, ticks due timers and hands one input event to input.cpp. This is the
// only place that runs application callbacks for input.
#include <algorithm>
#include <cmath>

#include "platform/ui/internal.h"
#include "platform/util/util.h"

namespace ui {

using namespace detail;

// ---- Input queue --------------------------------------------------------------------

void PostInput(InputEvent e) {
    ApiCall call("PostInput");
    // Input made while a pop-up is up goes to that pop-up only.
    if (e.panel != 0 && !InputAllowed(e.panel))
        return;
    S().queue.push_back(std::move(e));
}

std::size_t PendingInputCount() {
    return S().queue.size();
}

// ---- Dispatch -----------------------------------------------------------------------

// Ticks every due timer once. Returns how many ticked.
static int RunDueTimers() {
    int ran = 0;
    std::int64_t now = NowUs();
    std::vector<std::pair<int, int>> due;
    for (auto& [h, p] : S().panels)
        for (auto& [id, c] : p->controls)
            if (c->kind == ControlKind::kTimer && c->enabled && !c->tickRunning &&
                c->nextDueUs <= now)
                due.emplace_back(h, id);
    for (auto [panel, control] : due) {
        Control* c = FindControl(panel, control);
        if (!c || !c->enabled || c->tickRunning || c->nextDueUs > now)
            continue;
        std::int64_t step = std::max<std::int64_t>(1, std::llround(c->interval * 1e6));
        std::int64_t sinceMs = (now - c->lastTickUs) / 1000;
        c->lastTickUs = now;
        c->nextDueUs += step;
        if (c->nextDueUs <= now)
            c->nextDueUs = now + step;  // missed ticks are not made up
        c->tickRunning = true;
        struct Running {
            int panel, control;
            ~Running() {
                if (Control* t = FindControl(panel, control))
                    t->tickRunning = false;
            }
        } running{panel, control};
        (void)CallControl(panel, control, event::kTimerTick, static_cast<std::intptr_t>(sinceMs));
        ++ran;
    }
    return ran;
}

// Deferred calls are program code.
static int RunDeferred() {
    ProgramCode code;
    return util::RunDeferredCalls();
}

// One pass: deferred calls, due timers, then one input event (waiting for it when
// `block`). Returns false when nothing can ever come (headless, nothing scripted).
static bool Step(bool block, bool* didSomething) {
    auto& s = S();
    bool did = false;
    if (util::HasDeferredCalls())
        did |= RunDeferred() > 0;
    did |= RunDueTimers() > 0;
    if (s.queue.empty()) {
        int timeout = 0;
        // After a tick or a deferred call the caller looks at quit and commits first.
        if (block && !did && !util::HasDeferredCalls()) {
            std::int64_t due = NextTimerDueUs();
            if (due < 0) {
                timeout = -1;
            } else {
                std::int64_t us = due - NowUs();
                timeout =
                    us <= 0 ? 0
                            : static_cast<int>(std::min<std::int64_t>((us + 999) / 1000, 1 << 30));
            }
        }
        Backend::Wait w;
        {
            // What the drawing side (or a test's scripted step) does while it waits is
            // not part of this call.
            ProgramCode waiting;
            w = B().WaitForInput(timeout);
        }
        if (w == Backend::Wait::kExhausted && s.queue.empty() && !did) {
            *didSomething = false;
            return false;
        }
    }
    if (!s.queue.empty()) {
        InputEvent e = std::move(s.queue.front());
        s.queue.pop_front();
        Dispatch(e);
        did = true;
    }
    *didSomething = did;
    return true;
}

int ProcessPendingEvents() {
    ApiCall call("ProcessPendingEvents");
    auto& s = S();
    int ran = 0;
    // Until the queue is empty and no timer is due. Deferred calls get one pass per
    // event and one at the end, so a call that posts itself again cannot spin here.
    for (;;) {
        bool did = false;
        Step(false, &did);
        if (did)
            ++ran;
        std::int64_t due = NextTimerDueUs();
        if (s.queue.empty() && (due < 0 || due > NowUs()))
            break;
    }
    if (util::HasDeferredCalls() && RunDeferred() > 0)
        ++ran;
    return ran;
}

int RunUserInterface() {
    ApiCall call("RunUserInterface");
    auto& s = S();
    s.quit = false;
    for (;;) {
        bool did = false;
        if (!Step(true, &did))
            return -1;
        if (s.quit) {
            s.quit = false;
            return s.quitCode;
        }
    }
}

void QuitUserInterface(int code) {
    ApiCall call("QuitUserInterface");
    auto& s = S();
    s.quit = true;
    s.quitCode = code;
}

int GetUserEvent(int wait, int* panel, int* control) {
    ApiCall call("GetUserEvent", wait, panel, control);
    auto& s = S();
    s.commitSeen = false;
    struct Depth {
        Depth() { ++S().userEventDepth; }
        ~Depth() { --S().userEventDepth; }
    } depth;
    for (;;) {
        bool did = false;
        bool alive = Step(wait != 0, &did);
        if (s.commitSeen) {
            s.commitSeen = false;
            if (panel)
                *panel = s.commitPanel;
            if (control)
                *control = s.commitControl;
            return call(event::kCommit);
        }
        if (!alive)
            return call(err::kFailed);
        if (!wait && s.queue.empty() && !did)
            return call(0);
    }
}

void ProcessDrawEvents() {
    ApiCall call("ProcessDrawEvents");
    B().ProcessDrawEvents();
}
}  // namespace ui
