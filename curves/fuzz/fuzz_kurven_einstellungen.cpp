// The "kurven" section reader on arbitrary settings text: it never crashes, hands on
// only marks and a display mode the window can take, and what it writes reads back
// the same.
#include <cstddef>
#include <cstdint>

#include "curves/KurvenEinstellungen.h"
#include "frame/fuzz/IniRundreise.h"

namespace {

// The marks the reader starts from: some set, some not, so a missing key shows.
const KurvenEinstellungen kBisher{.hintergrund = {1, 0, 1, 0}, .darstellung = 2};

KurvenEinstellungen Lesen(ini::IniText ini) {
    return KurvenEinstellungenLesen(ini, kBisher);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return IniRundreise(
        data, size, Lesen, KurvenEinstellungenSchreiben,
        [](const KurvenEinstellungen& e) {
            for (int h : e.hintergrund) {
                FuzzPruefen(h == 0 || h == 1);
            }
            FuzzPruefen(e.darstellung >= 1 && e.darstellung <= 3);
        },
        [](const KurvenEinstellungen& e, const KurvenEinstellungen& g) {
            FuzzPruefen(g.hintergrund == e.hintergrund && g.darstellung == e.darstellung);
        });
}
