// Cost of one exchange with the box, against the stand-in on a pseudo-terminal
// at full speed: QELPWL4_StatusLesen next to a minimal termios loop that writes
// the same frame and reads the same answer, and a 32 KiB image written and read
// back in 64-byte blocks. Prints the rate ratio and CPU time per wall time.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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
// Rates and CPU time from alternating rounds of each loop.
constexpr int kRunden = 20;
constexpr int kProRunde = 250;
// The ratio from single exchanges taken in turns: the median exchange of each
// loop is steady on a busy machine, where whole rounds catch other work.
constexpr int kPaare = 10000;

struct Messung {
    double wand = 0;
    double cpu = 0;
    long anzahl = 0;
    void Addieren(double w, double c, long n) {
        wand += w;
        cpu += c;
        anzahl += n;
    }
    double Rate() const { return static_cast<double>(anzahl) / wand; }
};

// The same line settings as the port layer, on a second descriptor of the pty.
int RohOeffnen(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    t.c_cflag = CS7 | PARENB | PARODD | CREAD | CLOCAL;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// Write the frame, then poll and read until ACK and the answer line up to CR.
bool RohAustausch(int fd, const char* rahmen, std::size_t laenge) {
    if (::write(fd, rahmen, laenge) != static_cast<ssize_t>(laenge)) {
        return false;
    }
    char puffer[64];
    std::size_t n = 0;
    while (n == 0 || puffer[n - 1] != '\r') {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) <= 0) {
            return false;
        }
        const ssize_t r = ::read(fd, puffer + n, sizeof puffer - n);
        if (r <= 0 || (n += static_cast<std::size_t>(r)) >= sizeof puffer) {
            return false;
        }
    }
    return puffer[0] == 0x06 && n == 10;
}

}  // namespace

int main() {
    // Both loops and the serving thread on one CPU: each exchange then costs the
    // same two wake-ups in both loops, instead of whatever the scheduler picks.
    cpu_set_t eine;
    CPU_ZERO(&eine);
    CPU_SET(sched_getcpu(), &eine);
    if (sched_setaffinity(0, sizeof eine, &eine) != 0) {
        std::perror("sched_setaffinity (figures will be noisier)");
    }
    int rc = 0;
    {
        dmv7bench::BoxAmPort box;
        if (!box.Bereit()) {
            return 1;
        }
        sim::Line& line = box.Line();
        line.WithBox('1', [](sim::BoxState& b) { b.status1 = 0x01; });
        const int roh = RohOeffnen(line.SlavePath());
        if (roh < 0) {
            std::perror("open");
            return 1;
        }

        auto unser = [&] {
            int wert = 0;
            return QELPWL4_StatusLesen(kPort, '1', 1, &wert) == 0 && wert == 0x01;
        };
        auto roher = [&] { return RohAustausch(roh, "#1S1R\r", 6); };

        // Alternating rounds, so that drift of the machine hits both alike.
        Messung unsere;
        Messung rohe;
        for (int runde = 0; runde < kRunden && rc == 0; ++runde) {
            Clock::time_point t = Clock::now();
            double c = CpuSecondsOfThread();
            for (int i = 0; i < kProRunde && rc == 0; ++i) {
                rc = unser() ? 0 : 1;
            }
            unsere.Addieren(SecondsSince(t), CpuSecondsOfThread() - c, kProRunde);
            t = Clock::now();
            c = CpuSecondsOfThread();
            for (int i = 0; i < kProRunde && rc == 0; ++i) {
                rc = roher() ? 0 : 2;
            }
            rohe.Addieren(SecondsSince(t), CpuSecondsOfThread() - c, kProRunde);
        }
        std::vector<double> dauerUnser;
        std::vector<double> dauerRoh;
        for (int i = 0; i < kPaare && rc == 0; ++i) {
            // Each loop goes first in every other pair.
            for (int k = 0; k < 2 && rc == 0; ++k) {
                const bool unsererZug = (i + k) % 2 == 0;
                const Clock::time_point t = Clock::now();
                const bool gut = unsererZug ? unser() : roher();
                (unsererZug ? dauerUnser : dauerRoh).push_back(SecondsSince(t));
                rc = gut ? 0 : (unsererZug ? 1 : 2);
            }
        }
        if (rc != 0) {
            std::fprintf(stderr, "%s failed\n", rc == 1 ? "QELPWL4_StatusLesen" : "raw exchange");
            return 1;
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double medianUnser = median(dauerUnser);
        const double medianRoh = median(dauerRoh);
        const double verhaeltnis = medianRoh / medianUnser;
        ::close(roh);

        std::printf("QELPWL4_StatusLesen: %8.0f exchanges/s, %6.1f us each, CPU/wall %.2f\n",
                    unsere.Rate(), 1e6 / unsere.Rate(), unsere.cpu / unsere.wand);
        std::printf("raw termios loop:    %8.0f exchanges/s, %6.1f us each, CPU/wall %.2f\n",
                    rohe.Rate(), 1e6 / rohe.Rate(), rohe.cpu / rohe.wand);
        std::printf("median exchange: ours %.1f us, raw %.1f us (%d each, in turns)\n",
                    1e6 * medianUnser, 1e6 * medianRoh, kPaare);
        std::printf(
            "ratio ours/raw: %.3f by the medians, %.3f by the round rates (goal >= 0.9: "
            "%s)\n",
            verhaeltnis, unsere.Rate() / rohe.Rate(), verhaeltnis >= 0.9 ? "met" : "NOT met");

        // A 32 KiB image, written and read back in 64-byte blocks.
        std::vector<unsigned char> bild(32768);
        for (std::size_t i = 0; i < bild.size(); ++i) {
            bild[i] = static_cast<unsigned char>((i * 131) ^ (i >> 8));
        }
        std::vector<unsigned char> zurueck(bild.size());
        Clock::time_point t = Clock::now();
        double c = CpuSecondsOfThread();
        for (std::size_t a = 0; a < bild.size() && rc == 0; a += 64) {
            if (QELPWL4_SpeicherSchreiben(kPort, '1', 4, static_cast<int>(a), 64,
                                          bild.data() + a) != 0) {
                std::fprintf(stderr, "write of block %zu failed\n", a);
                rc = 1;
            }
        }
        const double schreibWand = SecondsSince(t);
        const double schreibCpu = CpuSecondsOfThread() - c;
        t = Clock::now();
        c = CpuSecondsOfThread();
        for (std::size_t a = 0; a < bild.size() && rc == 0; a += 64) {
            if (QELPWL4_SpeicherLesen(kPort, '1', 4, static_cast<int>(a), 64, zurueck.data() + a) !=
                0) {
                std::fprintf(stderr, "read of block %zu failed\n", a);
                rc = 1;
            }
        }
        const double leseWand = SecondsSince(t);
        const double leseCpu = CpuSecondsOfThread() - c;
        if (rc == 0 && zurueck != bild) {
            std::fprintf(stderr, "the image came back changed\n");
            rc = 1;
        }
        std::printf(
            "32 KiB in 512 blocks: write %.1f ms (CPU/wall %.2f), read %.1f ms (CPU/wall "
            "%.2f)\n",
            1e3 * schreibWand, schreibCpu / schreibWand, 1e3 * leseWand, leseCpu / leseWand);
    }
    return rc;
}
