// dmv7-sim: the stand-in box as a program (dmv7-sim --help lists what it offers).
//
// Runs until SIGINT, SIGTERM or SIGHUP and then removes its link.
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "sim/options.h"
#include "sim/sim.h"

namespace {

// The log: one line a frame, "2024-05-01 12:34:56.789012 -> #1IDR<CR>" ("->" to the
// boxes, "<-" from them).
class Log {
  public:
    // The Log owns the FILE and closes it. A null file means no log, and Write then does nothing.
    explicit Log(FILE* file) : file_(file) {}
    ~Log() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    // Copying is deleted, so the file is closed once.
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(const std::vector<sim::Frame>& frames) {
        if (file_ == nullptr || frames.empty()) {
            return;
        }
        for (const sim::Frame& f : frames) {
            // Frame times are steady-clock times. They become wall time by their offset from the
            // pair of clock readings taken at construction, so a change of the wall clock mid-run
            // does not shift later frames against each other.
            const auto wall =
                startWall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 f.time - startSteady_);
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch())
                    .count();
            // The microseconds split into whole seconds for localtime_r and a six-digit fraction:
            // 5000123 µs gives 5 s and ".000123".
            const time_t seconds = static_cast<time_t>(micros / 1000000);
            tm local{};
            localtime_r(&seconds, &local);
            std::fprintf(file_, "%04d-%02d-%02d %02d:%02d:%02d.%06d %s %s\n", local.tm_year + 1900,
                         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                         static_cast<int>(micros % 1000000), f.toBox ? "->" : "<-",
                         sim::Readable(f.bytes).c_str());
        }
        // Flushed after each batch, so the log is current even if the process ends abruptly.
        std::fflush(file_);
    }

  private:
    FILE* file_;
    std::chrono::steady_clock::time_point startSteady_ = std::chrono::steady_clock::now();
    std::chrono::system_clock::time_point startWall_ = std::chrono::system_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    // argv + 1 skips the program's name.
    if (!sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "dmv7-sim: %s (dmv7-sim --help lists the options)\n", error.c_str());
        // Exit code 2 is for a bad command line, 1 for a failure while running.
        return 2;
    }
    if (options.help) {
        std::fputs(sim::Usage().c_str(), stdout);
        return 0;
    }
    if (options.boxes.empty()) {
        options.boxes.push_back(sim::BoxState{});
    }
    // Command-line inputs and pre-computation settings apply to every box. A constant input also
    // sets the box's present input value to that constant.
    for (sim::BoxState& box : options.boxes) {
        for (std::size_t i = 0; i < options.inputs.size(); ++i) {
            if (const auto& signal = options.inputs[i]) {
                box.signals[i] = *signal;
                if (signal->form == sim::Signal::Form::kConstant) {
                    box.inputs[i] = signal->low;
                }
            }
        }
        if (options.computeReads) {
            box.computeReads = *options.computeReads;
        }
        if (options.computeTimeMs) {
            box.computeTime = std::chrono::milliseconds(*options.computeTimeMs);
        }
    }
    FILE* logFile = nullptr;
    if (!options.logPath.empty()) {
        // Opened for appending, so runs add to one log.
        logFile = std::fopen(options.logPath.c_str(), "a");
        if (logFile == nullptr) {
            std::fprintf(stderr, "dmv7-sim: cannot open the log %s: %s\n", options.logPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    Log log(logFile);

    // Blocked before the line's thread starts, so that it inherits the mask and
    // only sigwait below takes these signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Any std::exception from setting up or running the line is reported below and ends with
        // exit code 1.
        sim::Line line(options.link);
        line.RemoveAllBoxes();
        for (const sim::BoxState& box : options.boxes) {
            line.AddBox(box);
        }
        line.SetBaud(options.baud);
        if (options.lateDelayMs) {
            line.SetLateDelay(std::chrono::milliseconds(*options.lateDelayMs));
        }
        for (const sim::FaultOrder& order : options.faults) {
            line.InjectFault(order);
        }
        std::printf("dmv7-sim: listening on %s", line.SlavePath().c_str());
        if (!options.link.empty()) {
            std::printf(", linked as %s", options.link.c_str());
        }
        // With baud 0, the format has no conversion, and the extra argument is ignored.
        std::printf(options.baud > 0 ? ", %ld Bd\n" : ", unpaced\n", options.baud);
        for (const sim::BoxState& box : options.boxes) {
            std::printf("dmv7-sim: box at address '%c': %s%s\n", box.address, box.id.c_str(),
                        box.otherDevice ? " (another device)" : "");
        }
        std::fflush(stdout);

        // The line records every request for tests; a long run has no use for
        // that record, so it is dropped once a minute. The frames go to the log
        // as they come.
        int signal = -1;
        int rounds = 0;
        // sigtimedwait returns -1 when the 100 ms pass without a signal, so the loop goes on. A
        // signal number, always positive, ends it.
        while (signal <= 0) {
            timespec wait{0, 100 * 1000 * 1000};
            signal = sigtimedwait(&stopSignals, nullptr, &wait);
            log.Write(line.TakeFrames());
            // 600 rounds of at least 100 ms each make about a minute.
            if (++rounds >= 600) {
                line.ClearRequests();
                rounds = 0;
            }
        }
        // A last drain after the signal, so frames from the final interval reach the log too.
        log.Write(line.TakeFrames());
        std::printf("dmv7-sim: stopped (%s)\n", strsignal(signal));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dmv7-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
