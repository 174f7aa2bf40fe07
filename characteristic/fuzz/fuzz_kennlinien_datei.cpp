// The *.dme reader on arbitrary bytes: it never crashes, refuses only with its own
// codes, and what it accepts has at least one point, a comment of at most 999 bytes
// without a NUL, finite values, and is written back to the same fields.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "characteristic/KennlinienDateiformat.h"
#include "device/fuzz/FuzzHilfen.h"

using fuzz::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view datei(reinterpret_cast<const char*>(data), size);
    KennlinienDateiInhalt inhalt;
    const int code = KennlinienDateiLesen(datei, &inhalt);
    if (code != 0) {
        Pruefen(code == kFehlerKennlDateiKurz || code == kFehlerKennlDateiKennung ||
                code == kFehlerKennlDateiVersion || code == kFehlerKennlDateiAnzahl ||
                code == kFehlerKennlDateiInhalt);
        Pruefen(inhalt.punkte.empty() && inhalt.kommentar.empty());
        return 0;
    }
    Pruefen(!inhalt.punkte.empty());
    Pruefen(inhalt.kommentar.size() <= 999 &&
            inhalt.kommentar.find('\0') == std::string_view::npos);
    Pruefen(std::isfinite(inhalt.ausgang2) && std::isfinite(inhalt.anstiegszeit));
    Pruefen(std::all_of(inhalt.punkte.begin(), inhalt.punkte.end(),
                        [](const KurvenPunkt& p) { return p.zeitbasis == 0; }));

    // Written again and read back: the same points, comment and values.
    const std::string wieder =
        KennlinienDateiBauen(inhalt.kommentar, inhalt.konfig, inhalt.ausgang2, inhalt.anstiegszeit,
                             {inhalt.punkte.data(), inhalt.punkte.size()});
    KennlinienDateiInhalt zurueck;
    Pruefen(KennlinienDateiLesen(wieder, &zurueck) == 0);
    Pruefen(zurueck.kommentar == inhalt.kommentar && zurueck.ausgang2 == inhalt.ausgang2 &&
            zurueck.anstiegszeit == inhalt.anstiegszeit &&
            zurueck.punkte.size() == inhalt.punkte.size());
    for (std::size_t i = 0; i < inhalt.punkte.size(); ++i) {
        Pruefen(zurueck.punkte[i].y == inhalt.punkte[i].y &&
                zurueck.punkte[i].laenge == inhalt.punkte[i].laenge);
    }
    return 0;
}
