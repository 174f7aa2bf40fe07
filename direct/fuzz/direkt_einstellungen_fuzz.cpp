// The "direkt" section reader on arbitrary settings text: every value it hands on is
// one the window can take, and what is written back reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "direct/DirektEinstellungen.h"
#include "frame/fuzz/IniRundreise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return IniRundreise(
        data, size, DirektEinstellungenLesen, DirektEinstellungenSchreiben,
        [](const DirektEinstellungen& e) {
            for (int n = 0; n < kDirektKanaele; ++n) {
                FuzzPruefen(!e.kurve[n] || *e.kurve[n] == 0 || *e.kurve[n] == 1);
                FuzzPruefen(!e.grenze[n] || std::isfinite(*e.grenze[n]));
            }
        },
        // The file holds 16 significant digits: a limit reads back within half a unit of
        // the 16th digit and the reading's rounding (a further save may round it once more).
        [](const DirektEinstellungen& e, const DirektEinstellungen& g) {
            FuzzPruefen(g.kurve == e.kurve);
            for (int n = 0; n < kDirektKanaele; ++n) {
                FuzzPruefen(g.grenze[n].has_value() == e.grenze[n].has_value());
                FuzzPruefen(!e.grenze[n] || std::abs(*g.grenze[n] - *e.grenze[n]) <=
                                                std::abs(*e.grenze[n]) * 1e-15 +
                                                    std::numeric_limits<double>::denorm_min());
            }
        });
}
