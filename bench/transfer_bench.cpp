// A whole 32 KiB memory image written and read back in 64-byte blocks through
// QELPWL4_SpeicherSchreiben / QELPWL4_SpeicherLesen against the stand-in paced at
// 9600 Bd, as a curve transfer meets the real line. Prints the measured time next
// to the line-time bound from the stand-in's counters (characters x 10 / 9600 s),
// their ratio (goal <= 1.02: the program adds no waits of its own), and CPU time
// per wall time of the program's thread, beside that of the whole process with the
// stand-in's thread (no busy waiting; for the read-back < 0.02 also with every core
// loaded, since the port does not wake per character). Takes about three minutes; run
// by hand.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BoxAmPort.h"
#include "device/QELPWL4.h"
#include "sim/sim.h"
#include "tests/support/ThreadTime.h"

using Clock = std::chrono::steady_clock;
using dmv7test::CpuSecondsOfThread;
using dmv7test::SecondsSince;

namespace {

constexpr int kPort = dmv7bench::BoxAmPort::kPort;
constexpr long kBaud = 9600;
constexpr int kBlock = 64;
constexpr std::size_t kBild = 32768;

double CpuSecondsOfProcess() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Phase {
    const char* name;
    double wall = 0;
    double cpu = 0;     // the program's thread
    double cpuAll = 0;  // the process, with the stand-in's thread
    double bound = 0;   // line time of the characters that crossed
    std::uint64_t characters = 0;

    void Print() const {
        std::printf(
            "%-10s %8.3f s measured, %8.3f s line time (%llu characters), ratio %.4f, "
            "CPU/wall %.3f (with the stand-in %.3f)\n",
            name, wall, bound, static_cast<unsigned long long>(characters), wall / bound,
            cpu / wall, cpuAll / wall);
    }
};

// Runs one phase and takes its figures from the clock and the line's counters.
template <class F>
bool Measure(sim::Line& line, Phase* phase, F&& run) {
    line.ResetCounters();
    const Clock::time_point t = Clock::now();
    const double c = CpuSecondsOfThread();
    const double all = CpuSecondsOfProcess();
    const bool ok = run();
    phase->wall = SecondsSince(t);
    phase->cpu = CpuSecondsOfThread() - c;
    phase->cpuAll = CpuSecondsOfProcess() - all;
    phase->bound = line.LineSeconds();
    phase->characters = line.CharactersReceived() + line.CharactersSent();
    return ok;
}

// Every block of the image through one command, in address order.
bool AlleBloecke(const char* was, const std::function<int(std::size_t start)>& befehl) {
    for (std::size_t a = 0; a < kBild; a += kBlock) {
        const int r = befehl(a);
        if (r != 0) {
            std::fprintf(stderr, "%s of the block at %zu: %d\n", was, a, r);
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    int rc = 0;
    {
        dmv7bench::BoxAmPort box;
        if (!box.Bereit()) {
            return 1;
        }
        sim::Line& line = box.Line();
        line.SetBaud(kBaud);
        std::vector<unsigned char> bild(kBild);
        for (std::size_t i = 0; i < bild.size(); ++i) {
            bild[i] = static_cast<unsigned char>((i * 131) ^ (i >> 8));
        }
        std::vector<unsigned char> zurueck(bild.size());
        std::printf("32 KiB in %zu blocks of %d bytes at %ld Bd, 10 bits a character\n",
                    kBild / kBlock, kBlock, kBaud);
        std::fflush(stdout);

        Phase schreiben{"write"};
        Phase lesen{"read back"};
        const bool geschrieben = Measure(line, &schreiben, [&] {
            return AlleBloecke("write", [&](std::size_t a) {
                return QELPWL4_SpeicherSchreiben(kPort, '1', 4, static_cast<int>(a), kBlock,
                                                 bild.data() + a);
            });
        });
        schreiben.Print();
        std::fflush(stdout);
        const bool gelesen =
            geschrieben && Measure(line, &lesen, [&] {
                return AlleBloecke("read", [&](std::size_t a) {
                    return QELPWL4_SpeicherLesen(kPort, '1', 4, static_cast<int>(a), kBlock,
                                                 zurueck.data() + a);
                });
            });
        if (!gelesen || zurueck != bild) {
            std::fprintf(stderr, "the image did not come back whole\n");
            rc = 1;
        } else {
            lesen.Print();
            Phase alles{"both"};
            alles.wall = schreiben.wall + lesen.wall;
            alles.cpu = schreiben.cpu + lesen.cpu;
            alles.cpuAll = schreiben.cpuAll + lesen.cpuAll;
            alles.bound = schreiben.bound + lesen.bound;
            alles.characters = schreiben.characters + lesen.characters;
            alles.Print();
            const double ratio = alles.wall / alles.bound;
            std::printf("ratio measured / line time: %.4f (goal <= 1.02: %s)\n", ratio,
                        ratio <= 1.02 ? "met" : "NOT met");
            const double lesenCpu = lesen.cpu / lesen.wall;
            std::printf("read-back CPU/wall of the program's thread: %.4f (goal < 0.02: %s)\n",
                        lesenCpu, lesenCpu < 0.02 ? "met" : "NOT met");
        }
    }
    return rc;
}
