// Clock, delay and the date and time texts.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/util/util.h"

namespace util {

namespace {
using Clock = std::chrono::steady_clock;

// One origin for Timer and MonotonicMs, taken at the first use.
Clock::time_point Origin() {
    static const Clock::time_point origin = Clock::now();
    return origin;
}

// The longest wait we honour; far beyond any wait of the program, and it keeps the
// conversion to clock ticks from overflowing.
constexpr double kMaxDelaySeconds = 1.0e6;

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
}  // namespace

void Delay(double seconds) {
    if (!(seconds > 0.0)) {
        return;
    }
    if (seconds > kMaxDelaySeconds) {
        seconds = kMaxDelaySeconds;
    }
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    // sleep_until can wake early on some systems; wait out the rest.
    while (Clock::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

double Timer() {
    return std::chrono::duration<double>(Clock::now() - Origin()).count();
}

long long MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Origin()).count();
}

std::string DateStr() {
    const std::tm t = LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    return text;
}

std::string TimeStr() {
    const std::tm t = LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace util
