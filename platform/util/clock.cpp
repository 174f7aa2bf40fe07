// The clock seam, the real and the virtual clock, and the calls that read them:
// delay, timer and the date and time texts.
#include "platform/util/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/util/util.h"

namespace util {

namespace {

using Steady = std::chrono::steady_clock;

// Null means CurrentClock falls back to its own RealClock. SetClock stores with release and
// CurrentClock loads with acquire, so a clock installed on one thread is seen whole on another.
std::atomic<Clock*> gClock{nullptr};

// The longest wait we honour; far beyond any wait of the program, and it keeps the
// conversion to microseconds from overflowing.
constexpr double kMaxDelaySeconds = 1.0e6;

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar; months
// outside 1..12 roll into the neighbouring years.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Folds out-of-range months into the year. Month 13 adds a year and becomes 1; month 0 takes a
    // year off and, with the next line, becomes 12.
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    // Years are counted from March, so a leap day falls at the end of a year; January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days; the offset makes the division round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from March 1: March 1 gives 0 and January 1 gives 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. Traced through, 1970-01-01 gives era
    // 4, doe 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

LocalTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Rounds the day down for times before 1970, so the time of day stays non-negative: -1 gives
    // day -1 with 86399 seconds, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days within the era so that the division by 365 gives the year of the
    // era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February.
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    LocalTime t;
    // January and February were counted in the year before, so they get one year back here.
    t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::int64_t SecondsFromCivil(const LocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay +
           static_cast<std::int64_t>(t.hour) * 3600 + static_cast<std::int64_t>(t.minute) * 60 +
           t.second;
}

}  // namespace

// ---- The real clock -------------------------------------------------------------------

std::int64_t RealClock::NowUs() const {
    // The origin is fixed on the first call, one second earlier, so the first reading is about
    // 1,000,000. C++ initialises a function-local static once, even when threads race to it.
    static const Steady::time_point origin = Steady::now() - std::chrono::seconds(1);
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - origin).count();
}

LocalTime RealClock::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The POSIX reentrant form, for the process's zone; tm_year counts from 1900 and tm_mon from
    // 0.
    localtime_r(&now, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

void RealClock::SleepUs(std::int64_t us) {
    const auto deadline = Steady::now() + std::chrono::microseconds(us);
    // sleep_until can wake early on some systems; wait out the rest.
    while (Steady::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

// ---- The virtual clock ----------------------------------------------------------------

VirtualClock::VirtualClock() {
    // nowUs_ already holds one second from its initializer, so the local time is anchored at that
    // instant.
    SetLocalTime({2024, 5, 17, 9, 30, 0});
}

void VirtualClock::AdvanceUs(std::int64_t us) {
    if (us > 0) {
        nowUs_.fetch_add(us, std::memory_order_relaxed);
    }
}

void VirtualClock::SetUs(std::int64_t us) {
    if (us > NowUs()) {
        nowUs_.store(us, std::memory_order_relaxed);
    }
}

void VirtualClock::SetLocalTime(const LocalTime& when) {
    // Pairs the local seconds with the microsecond at which they hold; LocalNow adds the whole
    // seconds passed since.
    localSeconds_ = SecondsFromCivil(when);
    localSetUs_ = NowUs();
}

LocalTime VirtualClock::LocalNow() {
    // Truncates to whole seconds: 2,500,000 µs after SetLocalTime the clock shows the set time
    // plus 2 s.
    const std::int64_t elapsed = (NowUs() - localSetUs_) / 1'000'000;
    const LocalTime t = CivilFromSeconds(localSeconds_ + elapsed);
    // t is computed first, so a hook that moves the clock changes the next reading, not this one.
    if (onLocalRead_) {
        onLocalRead_();
    }
    return t;
}

// ---- The seam -------------------------------------------------------------------------

void SetClock(Clock* clock) {
    gClock.store(clock, std::memory_order_release);
}

Clock& CurrentClock() {
    static RealClock real;
    Clock* c = gClock.load(std::memory_order_acquire);
    return c != nullptr ? *c : real;
}

ScopedClock::ScopedClock(Clock& clock) : previous_(gClock.load(std::memory_order_acquire)) {
    SetClock(&clock);
}

ScopedClock::~ScopedClock() {
    SetClock(previous_);
}

// ---- What the program calls -----------------------------------------------------------

void Delay(double seconds) {
    // The negated test also returns on NaN, because NaN > 0.0 is false.
    if (!(seconds > 0.0)) {
        return;
    }
    if (seconds > kMaxDelaySeconds) {
        seconds = kMaxDelaySeconds;
    }
    // Rounds up, so any positive wait sleeps at least 1 µs. Even 1e-7 s becomes 1 µs, and the 1e6
    // s cap gives 1e12 µs, well inside int64.
    const auto us = static_cast<std::int64_t>(std::ceil(seconds * 1e6));
    CurrentClock().SleepUs(us);
}

double Timer() {
    // Seconds as a double; both clocks start near 1.0.
    return static_cast<double>(CurrentClock().NowUs()) / 1e6;
}

long long MonotonicMs() {
    return CurrentClock().NowUs() / 1000;
}

std::string DateStr() {
    const LocalTime t = CurrentClock().LocalNow();
    char text[32];
    // Month-day-year, so the default virtual clock gives 05-17-2024. 32 bytes leave room even for
    // out-of-range fields.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
    return text;
}

std::string TimeStr() {
    const LocalTime t = CurrentClock().LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

}  // namespace util
