/*
 * Switches the number of curves in use between one, two and four, and refuses a mode when a curve
 * it uses holds a time base that the mode cannot play. KurvenanzahlSetzen runs the mode's ordered
 * check table through Pruefen, which asks KurveEnthaeltZeitbasis about the model's sgKurven and
 * shows a pop-up for the first match. On success it dims the menu items of unused curves and moves
 * the current curve sgak back into range. KurvenanzahlUebernehmen falls back to mode 1 on refusal,
 * writes the ring and sgKurvenanzahl, and recomputes the dither when the tick changed or the
 * record cannot be played.
 */
#include "curves/KurvenModus.h"

#include <span>
#include <string>

#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenPanel_Dither.h"
#include "curves/Zeitbasis.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kFehlerModus = -510070;
constexpr int k100us = 2;
constexpr int k200us = 3;
constexpr int k500us = 9;

// One refusal check: a time base in a curve in use that the mode's tick cannot play.
struct Pruefung {
    int kurve;  // 0..3
    int zeitbasis;
    int code;
};

// In the order the checks run: the first that finds its time base names it.
constexpr Pruefung kZweiKurven[] = {
    {0, k100us, -2068},
    {1, k100us, -2069},
    {0, k500us, -2072},
    {1, k500us, -2073},
};
constexpr Pruefung kVierKurven[] = {
    {3, k200us, -2062}, {2, k200us, -2063}, {1, k200us, -2064},
    {0, k200us, -2065}, {0, k100us, -2066}, {1, k100us, -2067},
};

// Returns the code of the first entry whose curve holds its time base, after naming that curve
// (shown 1-based) and the time base in a pop-up, or 0 when nothing matches. Example: in four-curve
// mode with a 200us point on curve 3 (index 2) and curve 4 clean, the first entry misses and the
// second returns -2063.
int Pruefen(std::span<const Pruefung> pruefungen, int modus) {
    for (const Pruefung& p : pruefungen) {
        if (KurveEnthaeltZeitbasis(p.kurve, p.zeitbasis) != 0) {
            ui::MessagePopup("Fehler", "Kurve " + std::to_string(p.kurve + 1) +
                                           " enthält die Zeitbasis " + ZeitbasisText(p.zeitbasis) +
                                           ".\nUmschalten auf " + std::to_string(modus) +
                                           "-Kurven-Modus nicht möglich.");
            return p.code;
        }
    }
    return 0;
}

}  // namespace

int KurveEnthaeltZeitbasis(int k, int zeitbasis) {
    // An index outside the model counts as holding nothing, so the lookup stays inside sgKurven.
    if (k < 0 || k >= kKurven) {
        return 0;
    }
    const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    for (int i = 0; i < Punktzahl(kurve); ++i) {
        if (kurve.punkte[static_cast<std::size_t>(i)].zeitbasis == zeitbasis) {
            return 1;
        }
    }
    return 0;
}

int KurvenanzahlSetzen(int n) {
    int code = 0;
    if (n == 2) {
        code = Pruefen(kZweiKurven, 2);
    } else if (n == 4) {
        code = Pruefen(kVierKurven, 4);
    } else if (n != 1) {
        return kFehlerModus;
    }
    if (code != 0) {
        return code;
    }
    // Items K1 to K1+n-1 are enabled and the rest dimmed: with n = 2, curves 3 and 4 are dimmed.
    for (int k = 0; k < kKurven; ++k) {
        MenuepunktDimmen(KURVEN_ANSICHT_KURVE_K1 + k, k < n ? 0 : 1);
    }
    // A curve the mode no longer uses cannot stay current.
    if (n == 1 && sgak != 0) {
        KurveAuswaehlen(KURVEN_ANSICHT_KURVE_K1);
    } else if (n == 2 && sgak >= 2) {
        KurveAuswaehlen(KURVEN_ANSICHT_KURVE_K2);
    }
    return 0;
}

int KurvenanzahlUebernehmen(int modus, int ditherModus) {
    // A refused mode leaves the menu and the current curve untouched, so mode 1 is applied
    // instead; it has no checks and always returns 0.
    if (KurvenanzahlSetzen(modus) != 0) {
        (void)KurvenanzahlSetzen(1);
        modus = 1;
    }
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, modus);
    sgKurvenanzahl = modus;
    if (modus != ditherModus || !DitherSpielbar(sgDither)) {
        (void)DitherNeuBerechnen();
    }
    return modus;
}
