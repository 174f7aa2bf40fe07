// CPU time of the calling thread and wall time since a moment, in seconds, for
// tests and benchmarks that weigh how busy a wait keeps the machine.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace dmv7test {

inline double CpuSecondsOfThread() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace dmv7test
