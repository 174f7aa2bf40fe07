// The curve files with four curves of 3630 points: the *.dmr saved and loaded (178 840
// bytes), the text exported and its 14 520 point lines imported. Each beside the bare
// write or read of the same bytes in the same run; run by hand:
//   ./kurven_datei_bench
// The goal is under 50 ms for each.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>

#include "curves/KurvenDateiFormat.h"
#include "curves/KurvenTextformat.h"
#include "platform/util/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPunkte = 3630;
constexpr int kRunden = 20;
constexpr double kZielMs = 50.0;

// The best of kRunden runs, in milliseconds.
double Messen(const std::function<void()>& schritt) {
    // Starts far above any real time, so the first run always becomes the best; the minimum over
    // the kRunden (20) runs is kept.
    double best = 1e300;
    for (int i = 0; i < kRunden; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        schritt();
        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

void Zeile(const char* was, double ms, double basisMs) {
    // Two ratios: against the bare write or read of the same bytes, and against the 50 ms goal.
    // For example, 10 ms beside 2 ms of bare I/O prints 5.0x and 0.200.
    std::printf("%-34s %8.3f ms   %6.1fx bare I/O   %5.3f of the %.0f ms goal\n", was, ms,
                ms / basisMs, ms / kZielMs, kZielMs);
}

}  // namespace

int main() {
    std::string muster = (fs::temp_directory_path() / "kurven-datei-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX of the pattern inside the string's own buffer, so muster then
    // holds the created folder's path. On failure the bench ends with 1 before anything is
    // written.
    if (mkdtemp(muster.data()) == nullptr) {
        return 1;
    }
    const fs::path ordner = muster;

    // Lines of 1 to 20 ticks of 500 us or 1 ms, values on a random walk.
    std::mt19937 zufall(20240517);
    // Rows 0–99 of each curve get time base 4, rows 100–199 get 9, and so on; the values stay
    // within 0 to 4095 through the clamp.
    std::uniform_int_distribution<int> laenge(1, 20), schritt(-300, 300);
    std::array<std::vector<KurvenPunkt>, kKurven> kurven;
    for (auto& kurve : kurven) {
        int y = 2000;
        for (int i = 0; i < kPunkte; ++i) {
            y = std::clamp(y + schritt(zufall), 0, 4095);
            kurve.push_back({.y = y,
                             .laenge = laenge(zufall),
                             .zeitbasis = static_cast<std::uint8_t>((i / 100) % 2 == 0 ? 4 : 9)});
        }
    }
    KurvenPunkteSicht sicht;
    for (std::size_t k = 0; k < kKurven; ++k) {
        sicht[k] = kurven[k];
    }
    KurvenDateiKopf kopf;
    kopf.kommentare[0] = std::string(999, 'k');

    const std::string dmr = (ordner / "bench.dmr").string();
    const std::string txt = (ordner / "bench.txt").string();
    const std::string dmrBytes = KurvenDateiBauen(kopf, sicht);
    const util::TextFile text = KurvenTextBauen(sicht, -1);
    // gut starts true only if the built file has the expected size. Every step ANDs its own
    // success into it, so the timings still run after a failure, and the exit code reports it at
    // the end.
    bool gut = dmrBytes.size() == 178840;

    // The baseline writes bytes built once. The save below builds them in every round, so the gap
    // between the two is the build cost.
    const double dmrSchreiben = Messen(
        [&] { gut &= util::WriteFileAtomically(dmr, dmrBytes).status == util::WriteStatus::kOk; });
    const double speichern = Messen([&] {
        gut &= util::WriteFileAtomically(dmr, KurvenDateiBauen(kopf, sicht)).status ==
               util::WriteStatus::kOk;
    });
    std::string gelesen;
    const double dmrLesen = Messen([&] {
        gut &= util::ReadWholeFile(dmr, &gelesen, kKurvenDateiMaxBytes) == util::ReadResult::kOk;
    });
    // A fresh buffer in each round, so the load pays its own read and allocation before the check;
    // an evaluation result of 0 counts as success.
    const double laden = Messen([&] {
        std::string b;
        gut &= util::ReadWholeFile(dmr, &b, kKurvenDateiMaxBytes) == util::ReadResult::kOk;
        KurvenDatei datei;
        gut &=
            KurvenDateiAuswerten(
                std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()), &datei) == 0;
    });

    const double txtSchreiben = Messen([&] {
        gut &= util::WriteFileAtomically(txt, text.Bytes()).status == util::WriteStatus::kOk;
    });
    const double exportieren =
        Messen([&] { gut &= KurvenTextBauen(sicht, -1).Save(txt, -2) == 0; });
    const double txtLesen = Messen([&] {
        gut &= util::ReadWholeFile(txt, &gelesen, kImportMaxBytes) == util::ReadResult::kOk;
    });
    // The buffer is moved into the parser. The count check on curve 3 confirms that the last curve
    // came back with all of its points.
    const double importieren = Messen([&] {
        std::string b;
        gut &= util::ReadWholeFile(txt, &b, kImportMaxBytes) == util::ReadResult::kOk;
        KurvenImport arbeit;
        Importfehler fehler;
        gut &=
            KurvenTextAuswerten(std::move(b), &arbeit, &fehler) == 0 && arbeit[3].anzahl == kPunkte;
    });

    std::printf("four curves of %d points, best of %d runs\n", kPunkte, kRunden);
    std::printf("*.dmr %zu bytes, text %zu bytes\n", dmrBytes.size(), text.Bytes().size());
    Zeile("save *.dmr (build + write)", speichern, dmrSchreiben);
    Zeile("load *.dmr (read + check)", laden, dmrLesen);
    Zeile("export text (compose + write)", exportieren, txtSchreiben);
    Zeile("import 14 520 lines (read + check)", importieren, txtLesen);
    // The folder is removed before gut is looked at, so a failed step leaves no files behind.
    fs::remove_all(ordner);
    if (!gut) {
        std::printf("a step failed\n");
        return 1;
    }
    return 0;
}
