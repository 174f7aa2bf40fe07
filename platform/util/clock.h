// The one clock of the program. util::Delay, util::Timer, util::MonotonicMs,
// util::DateStr, util::TimeStr and the user-interface timers all read the clock
// installed here; by default that is the real clock. Tests install a VirtualClock
// (the user-interface test driver owns one), so a wait of a minute, a poll every
// half second or a log line at midnight runs in microseconds.
//
// What stays on the real clock: the serial port's read time-outs (platform/rs232)
// and the stand-in box (sim/), which are the world outside the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace util {

// A date and time of day as the user's clock shows them (local time, no zone).
struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Microseconds from an arbitrary origin; never goes back.
    virtual std::int64_t NowUs() const = 0;
    // The local date and time now.
    virtual LocalTime LocalNow() = 0;
    // Blocks the caller for us > 0 microseconds. Runs no event handling.
    virtual void SleepUs(std::int64_t us) = 0;
};

// The machine's clocks: a monotonic clock, and the local time of the process's zone.
class RealClock final : public Clock {
  public:
    // Starts at one second (as the virtual clock does), so 0 can mean "never" to callers.
    std::int64_t NowUs() const override;
    LocalTime LocalNow() override;
    void SleepUs(std::int64_t us) override;
};

// Time that moves only when told: by AdvanceUs/SetUs, and by SleepUs, which returns
// at once with the time moved on (so a Delay in a test takes no real time, and
// nothing else runs meanwhile, as with the real clock). The local date and time run
// on with it from the value last set. NowUs may be read from any thread; the rest
// belongs to the test's thread.
class VirtualClock final : public Clock {
  public:
    // Starts at one second; the local clock shows 2024-05-17 09:30:00.
    VirtualClock();
    std::int64_t NowUs() const override { return nowUs_.load(std::memory_order_relaxed); }
    LocalTime LocalNow() override;
    void SleepUs(std::int64_t us) override { AdvanceUs(us); }

    // Moves the time on; negative steps are ignored (the clock never goes back).
    void AdvanceUs(std::int64_t us);
    // Sets the time; a time before NowUs() is ignored.
    void SetUs(std::int64_t us);
    // The local clock shows `when` now and runs on from there. Fields out of range
    // roll over into the next larger field (minute 60 is the next hour).
    void SetLocalTime(const LocalTime& when);
    // fn runs after every reading of the local time (DateStr, TimeStr), e.g. to let
    // midnight pass between reading the date and reading the time. Empty = none.
    void OnLocalTimeRead(std::function<void()> fn) { onLocalRead_ = std::move(fn); }

  private:
    std::atomic<std::int64_t> nowUs_{1'000'000};
    // The local time as seconds since 1970-01-01 00:00 (no zone), at nowUs = localSetUs_.
    std::int64_t localSeconds_ = 0;
    std::int64_t localSetUs_ = 1'000'000;
    std::function<void()> onLocalRead_;
};

// Installs a clock (not owned; nullptr = the real clock). Callable from any thread,
// but install it before the threads that read it start.
void SetClock(Clock* clock);
Clock& CurrentClock();

// Installs a clock for its lifetime and puts the one before it back.
class ScopedClock {
  public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock* previous_;
};

}  // namespace util
