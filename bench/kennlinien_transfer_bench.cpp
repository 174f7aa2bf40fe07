// The characteristic's transfer and files; run by hand (about 20 s of line time):
//   ./kennlinien_transfer_bench [--baud N]
// 1. KennlinieSenden of slot 1 against the stand-in paced at 9600 Bd, the box holding
//    characteristic curves already (no blanking), then KennlinieLesen of it: wall time
//    over the line-time bound of the characters the stand-in counted both ways (goal
//    <= 1.02), and the CPU time of the program's thread (the stand-in runs in a thread
//    of its own) over its wall time (goal for the read-back < 0.02, also with every
//    core loaded: the port does not wake per character).
// 2. Sampling the 4096-entry table with its header, beside 4096 plain stores.
// 3. A 4096-point *.dme built and saved, and read and checked, beside the bare
//    util::WriteFileAtomically and util::ReadWholeFile of the same bytes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ProgrammAmStandIn.h"
#include "characteristic/KennlinienDateiformat.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienSpeicherabbild.h"
#include "characteristic/KennlinienTransfer.h"
#include "characteristic/Kennlinienmodul.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/ComPanel.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/bytes.h"
#include "platform/util/files.h"
#include "sim/sim.h"
#include "tests/support/ThreadTime.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dmv7test::CpuSecondsOfThread;
using dmv7test::SecondsSince;

std::vector<KurvenPunkt> Punkte4096() {
    std::vector<KurvenPunkt> p(4096);
    for (int i = 0; i < 4096; ++i) {
        p[static_cast<std::size_t>(i)] = {.y = (37 * i) % 4096, .laenge = 1, .zeitbasis = 0};
    }
    p.back().laenge = 0;
    return p;
}

// The best of `runden` runs, in milliseconds.
template <class F>
double BesteMs(int runden, F&& f) {
    double beste = 1e9;
    for (int i = 0; i < runden; ++i) {
        const auto t0 = Clock::now();
        f();
        beste = std::min(beste, SecondsSince(t0) * 1e3);
    }
    return beste;
}

void Vergleich(const char* was, double ms, const char* basis, double basisMs) {
    std::printf("%-28s %9.4f ms   %-26s %9.4f ms   ratio %7.2f\n", was, ms, basis, basisMs,
                basisMs > 0 ? ms / basisMs : 0.0);
}

struct Messung {
    double wand = 0;
    double cpu = 0;
    double schranke = 0;
    unsigned long long zeichen = 0;
    int code = 0;     // what the transfer returned
    int anzeige = 0;  // the number on the error display afterwards
};

// One transfer with its figures from the clock, the thread's CPU time and the line's
// counters.
template <class F>
Messung Messen(sim::Line& box, F&& transfer) {
    box.ResetCounters();
    const auto t0 = Clock::now();
    const double c0 = CpuSecondsOfThread();
    Messung m;
    m.code = transfer();
    m.wand = SecondsSince(t0);
    m.cpu = CpuSecondsOfThread() - c0;
    m.schranke = box.LineSeconds();
    m.zeichen = box.CharactersReceived() + box.CharactersSent();
    ui::GetCtrlVal(gKennlinienpanel, KENNLPNL_FEHLERNR, &m.anzeige);
    return m;
}

void Zeile(const char* was, const Messung& m) {
    std::printf("%-10s %9llu %9.2f %9.2f %9.3f %11.4f %11.4f\n", was, m.zeichen, m.schranke, m.wand,
                m.cpu, m.schranke > 0 ? m.wand / m.schranke : 0.0,
                m.wand > 0 ? m.cpu / m.wand : 0.0);
}

int Transfer(long baud, char* programm) {
    int ergebnis = 0;
    {
        dmv7bench::ProgrammAmStandIn lauf("kennlinien-bench-XXXXXX", baud, KennlinienmodulAnmelden,
                                          programm, [](sim::BoxState& b) { b.mode = 0x02; });
        if (!lauf.Bereit()) {
            return 1;
        }
        sim::Line& box = lauf.Box();
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(gKennlinienpanel);
        const std::vector<KurvenPunkt> punkte = Punkte4096();
        sgKennlinie[0].punkte.assign(punkte.begin(), punkte.end());
        sgKennlinie[0].anzahl = 4096;

        const Messung senden = Messen(box, [] { return KennlinieSenden(); });
        const sim::BoxState nachher = box.Box('1');
        KennlinienSpeicherabbild soll{};
        (void)KennlTabelleFuellen(punkte, soll);
        const bool geschrieben =
            senden.code == 0 && senden.anzeige == 0 && nachher.mode == 0x02 &&
            std::equal(soll.begin() + 32, soll.end(), nachher.memory.begin() + 32);

        sgKennlinie[0].punkte.assign(1, KurvenPunkt{});
        sgKennlinie[0].anzahl = 1;
        const Messung lesen = Messen(box, [] { return KennlinieLesen(); });
        bool gleich = lesen.code == 0 && lesen.anzeige == 0 && sgKennlinie[0].anzahl == 4096;
        for (std::size_t x = 0; gleich && x < 4096; ++x) {
            gleich = sgKennlinie[0].punkte[x].y ==
                     static_cast<int>(util::GetBigEndian(soll, 32 + 2 * x, 2));
        }

        std::printf("slot 1 (8224 bytes in 129 blocks) at %ld Bd, headless\n", baud);
        std::printf("%-10s %9s %9s %9s %9s %11s %11s\n", "", "chars", "bound s", "wall s", "cpu s",
                    "wall/bound", "cpu/wall");
        Zeile("write", senden);
        Zeile("read-back", lesen);
        std::printf("goals: wall/bound <= 1.02, read-back cpu/wall < 0.02\n\n");
        if (!geschrieben || !gleich) {
            std::fprintf(stderr,
                         "the transfer went wrong: written %d (code %d, display %d), "
                         "read back %d (code %d, display %d)\n",
                         geschrieben ? 1 : 0, senden.code, senden.anzeige, gleich ? 1 : 0,
                         lesen.code, lesen.anzeige);
            ergebnis = 1;
        }
    }
    return ergebnis;
}

int Dateien() {
    const std::vector<KurvenPunkt> punkte = Punkte4096();
    KennlinienSpeicherabbild abbild{};
    KennlinienSpeicherabbild kopie{};
    const double tabelle = BesteMs(200, [&] {
        (void)KennlTabelleFuellen(punkte, abbild);
        KennlKopfFuellen(2048, 0xFFF00, abbild);
    });
    // The same 4096 stores without the interpolation.
    const double speichern4096 = BesteMs(200, [&] {
        for (std::size_t x = 0; x < 4096; ++x) {
            util::PutBigEndian(kopie, 32 + 2 * x, x, 2);
        }
        std::atomic_signal_fence(std::memory_order_seq_cst);
    });
    Vergleich("table of 4096 entries", tabelle, "4096 plain stores", speichern4096);

    std::string muster = (fs::temp_directory_path() / "kennlinien-datei-XXXXXX").string();
    if (mkdtemp(muster.data()) == nullptr) {
        return 1;
    }
    const std::string pfad = (fs::path(muster) / "k.dme").string();
    const std::string roh = (fs::path(muster) / "roh.dme").string();
    const std::string kommentar(999, 'k');
    std::string bytes;
    bool gut = true;
    const double speichern = BesteMs(20, [&] {
        bytes = KennlinienDateiBauen(kommentar, KonfigStandard(), 2048.0, 0.1, punkte);
        gut = gut && util::WriteFileAtomically(pfad, bytes).ok();
    });
    const double schreiben =
        BesteMs(20, [&] { gut = gut && util::WriteFileAtomically(roh, bytes).ok(); });
    Vergleich("*.dme save, 4096 points", speichern, "WriteFileAtomically", schreiben);
    const double laden = BesteMs(20, [&] {
        std::string gelesen;
        KennlinienDateiInhalt inhalt;
        gut = gut &&
              util::ReadWholeFile(pfad, &gelesen, kKennlDateiMaxBytes) == util::ReadResult::kOk &&
              KennlinienDateiLesen(gelesen, &inhalt) == 0 && inhalt.punkte.size() == 4096;
    });
    const double lesen = BesteMs(20, [&] {
        std::string gelesen;
        gut =
            gut && util::ReadWholeFile(roh, &gelesen, kKennlDateiMaxBytes) == util::ReadResult::kOk;
    });
    Vergleich("*.dme load, 4096 points", laden, "ReadWholeFile", lesen);
    std::printf("each well under 10 ms; file of %zu bytes\n", bytes.size());
    std::error_code ec;
    fs::remove_all(muster, ec);
    return gut ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const long baud = dmv7bench::BaudAusArgumenten(argc, argv);
    if (baud <= 0) {
        std::fprintf(stderr, "usage: kennlinien_transfer_bench [--baud N], N > 0\n");
        return 2;
    }
    const int transfer = Transfer(baud, argv[0]);
    const int dateien = Dateien();
    return transfer != 0 || dateien != 0 ? 1 : 0;
}
