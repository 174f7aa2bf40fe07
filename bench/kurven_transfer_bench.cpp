// The curve window's whole transfer against the stand-in box paced at 9600 Bd, the
// window loaded on the headless backend; run by hand (about three minutes):
//   ./kurven_transfer_bench [--baud N]
// KurvenSenden of a full image (3630 points: 32 766 bytes in 512 blocks and the mode
// bits), then KurvenLesen of it. For each: wall time over the line-time bound of the
// characters the stand-in counted both ways (characters x 10 / baud; goal <= 1.02, the
// program adds no waits of its own), and the CPU time of the program's thread (the
// stand-in serves from a thread of its own) over its wall time (goal < 0.05: no wait
// spins; for the read-back < 0.02, also with every core loaded, since the port does
// not wake per character).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ProgrammAmStandIn.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenSpeicherabbild.h"
#include "curves/KurvenTransfer.h"
#include "curves/Kurvenmodul.h"
#include "dmv7rsteuerung.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/ThreadTime.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dmv7test::CpuSecondsOfThread;
using dmv7test::SecondsSince;

// 908 + 908 + 907 + 907 = 3630, the most the image takes.
constexpr int kPunkte[kKurven] = {908, 908, 907, 907};

// Values and lengths that vary, time bases every mode plays.
void Kurvenfuellen() {
    for (int k = 0; k < kKurven; ++k) {
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        kurve.punkte.assign(static_cast<std::size_t>(kPunkte[k]), KurvenPunkt{});
        kurve.anzahl = kPunkte[k];
        for (int i = 0; i < kPunkte[k]; ++i) {
            kurve.punkte[static_cast<std::size_t>(i)] = {
                .y = (k * 1000 + 37 * i) % 4096,
                .laenge = 1 + (i * 13) % 500,
                .zeitbasis = static_cast<std::uint8_t>(4 + i % 5)};
        }
    }
}

// The number on the curve window's error display; 0 when it is clear.
int Fehleranzeige() {
    int nummer = 0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_FEHLERNR, &nummer);
    return nummer;
}

struct Messung {
    double wand = 0;
    double cpu = 0;
    double schranke = 0;
    unsigned long long zeichen = 0;
};

template <class F>
Messung Messen(sim::Line& box, F&& lauf) {
    box.ResetCounters();
    const auto t0 = Clock::now();
    const double c0 = CpuSecondsOfThread();
    lauf();
    Messung m;
    m.wand = SecondsSince(t0);
    m.cpu = CpuSecondsOfThread() - c0;
    m.schranke = box.LineSeconds();
    m.zeichen = box.CharactersReceived() + box.CharactersSent();
    return m;
}

void Zeile(const char* was, const Messung& m) {
    std::printf("%-10s %9llu %9.2f %9.2f %11.4f %11.4f\n", was, m.zeichen, m.schranke, m.wand,
                m.schranke > 0 ? m.wand / m.schranke : 0.0, m.wand > 0 ? m.cpu / m.wand : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const long baud = dmv7bench::BaudAusArgumenten(argc, argv);
    if (baud <= 0) {
        std::fprintf(stderr, "usage: kurven_transfer_bench [--baud N], N > 0\n");
        return 2;
    }
    int ergebnis = 0;
    {
        dmv7bench::ProgrammAmStandIn programm(
            "kurven-transfer-bench-XXXXXX", baud, KurvenmodulAnmelden, argv[0],
            [](sim::BoxState& b) { b.computeTime = std::chrono::milliseconds(0); });
        if (!programm.Bereit()) {
            return 1;
        }
        sim::Line& box = programm.Box();
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(gKurvenpanel);
        Kurvenfuellen();
        Kurvenabbild soll;
        KurvenSpeicherabbildBauen({sgKurven, sgZyklen, sgRuhezustand, kKurven, false, sgDither},
                                  &soll);

        const Messung senden = Messen(box, [] { KurvenSenden(); });
        const sim::BoxState nachher = box.Box('1');
        const bool geschrieben = Fehleranzeige() == 0 && (nachher.mode & 0x06) == 0x04 &&
                                 std::equal(soll.bytes.begin(), soll.bytes.begin() + soll.laenge,
                                            nachher.memory.begin());

        const auto gesendet = sgKurven;
        for (KurvenDaten& k : sgKurven) {
            k.punkte.assign(1, KurvenPunkt{});
            k.anzahl = 1;
        }
        int code = 0;
        const Messung lesen = Messen(box, [&code] { code = KurvenLesen(); });
        bool gleich = code == 0 && Fehleranzeige() == 0;
        for (std::size_t k = 0; gleich && k < sgKurven.size(); ++k) {
            gleich = sgKurven[k].punkte.size() == gesendet[k].punkte.size() &&
                     std::equal(sgKurven[k].punkte.begin(), sgKurven[k].punkte.end(),
                                gesendet[k].punkte.begin(), [](const auto& a, const auto& b) {
                                    return a.y == b.y && a.laenge == b.laenge &&
                                           a.zeitbasis == b.zeitbasis;
                                });
        }

        std::printf("curve image of %d bytes (3630 points) at %ld Bd, the window headless\n",
                    soll.laenge, baud);
        std::printf("%-10s %9s %9s %9s %11s %11s\n", "", "chars", "bound s", "wall s", "wall/bound",
                    "cpu/wall");
        Zeile("write", senden);
        Zeile("read-back", lesen);
        std::printf("goals: wall/bound <= 1.02, cpu/wall < 0.05 (read-back < 0.02)\n");
        if (!geschrieben || !gleich) {
            std::fprintf(stderr, "the transfer went wrong: written %d, read back %d (code %d)\n",
                         geschrieben ? 1 : 0, gleich ? 1 : 0, code);
            ergebnis = 1;
        }
    }
    return ergebnis;
}
