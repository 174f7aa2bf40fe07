// What the curve window shows: the main graph with the visible range of the current
// curve and the others in the background, the overview with the whole current curve
// and a frame round the visible part, the mark, the time-base markers, the Y axis in
// the unit of the curve's output, the memory display and the cycles and rest-value
// fields; and the scroll bar kept in step with the range.
#pragma once

#include "curves/KurvenModell.h"
#include "curves/editor/Ansicht.h"

// Colours of the view.
inline constexpr int kFarbeLinie = 0xFF0000;
inline constexpr int kFarbeStufe = 0x0000FF;
inline constexpr int kFarbeSchlusslinie = 0xFF9696;  // RGB(255, 150, 150)
inline constexpr int kFarbeSchlussstufe = 0x9696FF;  // RGB(150, 150, 255)
inline constexpr int kFarbeHintergrund = 0x008080;
inline constexpr int kFarbeRahmen = 0xFF0000;
inline constexpr int kFarbeZeitbasismarke = 0xFFFF00;

// The mark (microseconds) and its rectangles; set by the mark tool, "Alles Markieren"
// and the paste, switched off by the edit commands.
extern Markierung sgMarkierung;
extern Markierungsplots sgMarkierungsplots;

// The visible range as one value, and back into sgXAnsichtMin / sgXAnsichtMax.
XAnsicht Sichtbereich();
void SichtbereichSetzen(XAnsicht a);

// Full redraw of both graphs and the fields below them.
void KurvenNeuZeichnen();
// One curve within the visible range, and its overview.
void KurveZeichnen(const KurvenDaten& kurve, int farbeLinie, int farbePunkt, int farbeStufe,
                   int farbeSchluss, int farbeSchlussstufe);
// The staircase of one line in the ticks of its time-base code.
void GeradeStufenZeichnen(double x0, double y0, double x1, double y1, int zeitbasis, int farbe);
void MarkierungZeichnen();
// Removes the time-base markers; with 1 draws them anew.
void ZeitbasismarkenZeichnen(int zeigen);
// The main graph's Y axis for curve k in its unit, the rest-value label and field, the
// Y zoom fields, then the dither pop-up's amplitude field.
void YAchseSkalieren(int k);
void SpeicherbedarfAnzeigen();
void ScrollbarAktualisieren();
// Moves the visible range to a scroll position 0..100; the scroll bar stays.
void XAchseScrollen(int position);
// Visible range = the whole current curve.
void GanzeKurveZeigen();

// Back to the start state (no mark, no markers); for tests.
void KurvenAnsichtZuruecksetzen();
