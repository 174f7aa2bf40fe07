// dmv7-sim: the stand-in box as a program.
//
//   dmv7-sim [--link ports/com1] [--box ADDRESS[:ID]]...
//
// Without --box one DMV-7 answers at address '1'. Runs until SIGINT or SIGTERM
// and then removes its link.
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: dmv7-sim [--link PATH] [--box ADDRESS[:ID]]...\n"
                 "  --link PATH        link PATH (e.g. ports/com1) to the line's pseudo-terminal\n"
                 "  --box ADDRESS[:ID] a box at ADDRESS ('1'..'9', 'a'..'f'), identifying as ID\n"
                 "                     (default QEL-DMV7R_V1.0); without --box one box at '1'\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string link;
    std::vector<sim::BoxState> boxes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return 0;
        }
        if ((arg == "--link" || arg == "--box") && i + 1 >= argc) {
            std::fprintf(stderr, "dmv7-sim: %s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--link") {
            link = argv[++i];
        } else if (arg == "--box") {
            std::string spec = argv[++i];
            sim::BoxState box;
            bool ok = !spec.empty() && (spec.size() == 1 || spec[1] == ':');
            if (ok) {
                box.address = spec[0];
                if (spec.size() > 2) {
                    box.id = spec.substr(2);
                }
                ok = box.id.find_first_of(" \t\r\n") == std::string::npos;
            }
            for (const sim::BoxState& other : boxes) {
                ok = ok && other.address != box.address;
            }
            if (!ok || box.address == '&' || box.address == '#') {
                std::fprintf(stderr, "dmv7-sim: bad or repeated --box %s\n", spec.c_str());
                return 2;
            }
            boxes.push_back(box);
        } else {
            std::fprintf(stderr, "dmv7-sim: unknown argument %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }

    // Blocked before the line's thread starts, so that it inherits the mask and
    // only sigwait below takes these signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        sim::Line line(link);
        if (!boxes.empty()) {
            line.RemoveAllBoxes();
            for (const sim::BoxState& box : boxes) {
                line.AddBox(box);
            }
        } else {
            boxes.push_back(sim::BoxState{});
        }
        std::printf("dmv7-sim: listening on %s", line.SlavePath().c_str());
        if (!link.empty()) {
            std::printf(", linked as %s", link.c_str());
        }
        std::printf("\n");
        for (const sim::BoxState& box : boxes) {
            std::printf("dmv7-sim: box at address '%c': %s\n", box.address, box.id.c_str());
        }
        std::fflush(stdout);

        // The line records every request for tests; a long run has no use for
        // the record, so it is dropped once a minute.
        int signal = -1;
        while (signal <= 0) {
            timespec minute{60, 0};
            signal = sigtimedwait(&stopSignals, nullptr, &minute);
            if (signal < 0) {
                line.ClearRequests();
            }
        }
        std::printf("dmv7-sim: stopped (%s)\n", strsignal(signal));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dmv7-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
