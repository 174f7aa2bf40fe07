// The "com" section reader on arbitrary settings text: it never crashes, and what it
// hands on is always a value the window can take.
#include <cstddef>
#include <cstdint>

#include "frame/ComEinstellungen.h"
#include "frame/fuzz/IniRundreise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return IniRundreise(
        data, size, ComEinstellungenLesen, ComEinstellungenSchreiben,
        [](const ComEinstellungen& e) {
            FuzzPruefen(ComAdresseGueltig(static_cast<unsigned char>(e.adresse)) &&
                        ComPortGueltig(e.port) && ComPortGueltig(e.lport));
        },
        // What is written back reads back the same.
        [](const ComEinstellungen& e, const ComEinstellungen& g) {
            FuzzPruefen(g.adresse == e.adresse && g.port == e.port && g.lport == e.lport &&
                        g.stat1 == e.stat1 && g.stat2 == e.stat2);
        });
}
