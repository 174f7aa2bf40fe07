// The "kennlinie" section reader on arbitrary settings text: the display mode it hands
// on is one the window has, and what is written back reads back the same.
#include <cstddef>
#include <cstdint>

#include "characteristic/KennlinienEinstellungen.h"
#include "frame/fuzz/IniRundreise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return IniRundreise(
        data, size, KennlinienEinstellungenLesen, KennlinienEinstellungenSchreiben,
        [](const KennlinienEinstellungen& e) {
            FuzzPruefen(e.darstellung >= 1 && e.darstellung <= 3);
        },
        [](const KennlinienEinstellungen& e, const KennlinienEinstellungen& g) {
            FuzzPruefen(g.darstellung == e.darstellung);
        });
}
