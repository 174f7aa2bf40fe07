#include "curves/KurvenBearbeiten.h"

#include <algorithm>

#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/editor/Rueckgaengig.h"

namespace {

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
    RingSichern(Ring(), AktuelleKurve(), sgKurvenGeaendert, KurvenRueckgaengigBedienung());
}

void KurveRueckgaengig() {
    RingRueckgaengig(Ring(), AktuelleKurve(), KurvenRueckgaengigBedienung());
}

void KurveWiederherstellen() {
    RingWiederherstellen(Ring(), AktuelleKurve(), KurvenRueckgaengigBedienung());
}
