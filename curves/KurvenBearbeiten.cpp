/*
 * Runs the undo ring and the clipboard for the current curve sgak. The curve's point count and
 * points go, together with the curve's own ring, to the shared editor helpers, and sgak is clamped
 * to a valid index first. The clipboard commands do nothing unless the mark is active. A paste
 * takes an undo snapshot through RueckgaengigSichern before it changes the curve.
 */
#include "curves/KurvenBearbeiten.h"

#include <algorithm>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/editor/Rueckgaengig.h"

namespace {

// Each curve has its own ring, so undo never crosses curves.
RueckgaengigRing& Ring() {
    return sgRueckgaengigRing[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

Punktfeld AktuelleKurve() {
    KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
    return {kurve.anzahl, kurve.punkte};
}

}  // namespace

// ---- Undo ring of the current curve ---------------------------------------------------

void RueckgaengigSichern() {
    // sgKurvenGeaendert goes in so the snapshot can flag the curves as changed.
    RingSichern(Ring(), AktuelleKurve(), sgKurvenGeaendert, KurvenRueckgaengigBedienung());
}

void KurveRueckgaengig() {
    RingRueckgaengig(Ring(), AktuelleKurve(), KurvenRueckgaengigBedienung());
}

void KurveWiederherstellen() {
    RingWiederherstellen(Ring(), AktuelleKurve(), KurvenRueckgaengigBedienung());
}

// ---- Clipboard on the mark ----------------------------------------------------------------

int MarkierungKopieren() {
    if (sgMarkierung.aktiv == 0) {
        return 0;
    }
    return ZwischenablageFuellen(sgMarkierung.start, sgMarkierung.ende);
}

void MarkierungLoeschen(char sichern) {
    if (sgMarkierung.aktiv == 0) {
        return;
    }
    // Shrinking never allocates, so there is no failure to show.
    (void)MarkiertePunkteEntfernen(sgMarkierung.start, sgMarkierung.ende,
                                   sichern != 0 ? RueckgaengigSichern : nullptr);
}

int MarkierungEinfuegen() {
    if (sgMarkierung.aktiv == 0) {
        return 0;
    }
    double marke = 0.0;
    const int code =
        ZwischenablageEinsetzen(sgMarkierung.start, sgMarkierung.ende, RueckgaengigSichern, &marke);
    if (code == 0) {
        // One instant just after the start of the point behind the block; still active.
        sgMarkierung.start = sgMarkierung.ende = marke;
    }
    return code;
}
