// The curve-count mode: one, two or four curves in use, each with the time bases it
// forbids, the dimming of the curve selection, and the change of the current curve a
// smaller mode forces.
#pragma once

// 1 when a point of curve k (0..3) has the time base code, else 0.
int KurveEnthaeltZeitbasis(int k, int zeitbasis);
// Checks mode n against the curves in use (a "Fehler" pop-up names the first time base
// in the way, and its code -2062..-2073 is returned; -510070 without a pop-up for a
// mode other than 1, 2, 4), then dims the curve selection and makes curve 1 or 2
// current where the mode no longer uses the current one; 0. Does not store the mode.
[[nodiscard]] int KurvenanzahlSetzen(int n);

// The mode that came with curves (a file, the box, an import): KurvenanzahlSetzen with
// it, and with 1 where the curves refuse it (after its message) or it is none; the ring
// and sgKurvenanzahl then show the mode taken, which is returned. ditherModus is the
// mode whose tick the committed dither belongs to: for any other mode taken, or a record
// the box cannot play, the dither is computed again for the new tick.
int KurvenanzahlUebernehmen(int modus, int ditherModus);
