// What the characteristic window shows: the main graph with the visible X range of the
// characteristic (input 2 on X, output 1 on Y, both labelled in their physical units),
// the overview with the whole range 0..4095 and a frame round the visible part, the
// mark, the Y zoom fields, the output-2 box's label and limits, and the memory figure;
// and the scroll bar kept in step with the range.
#pragma once

#include "characteristic/KennlinienModell.h"
#include "curves/editor/Ansicht.h"
#include "curves/editor/Werkzeugplots.h"

// Colours of the view (those of the curve window).
inline constexpr int kKennlFarbeLinie = 0xFF0000;
inline constexpr int kKennlFarbeStufe = 0x0000FF;
inline constexpr int kKennlFarbeSchlusslinie = 0xFF9696;  // RGB(255, 150, 150)
inline constexpr int kKennlFarbeSchlussstufe = 0x9696FF;  // RGB(150, 150, 255)
inline constexpr int kKennlFarbeRahmen = 0xFF0000;

// The mark (input digits) and its rectangles; set by the mark tool and "Alles
// Markieren", switched off by the tool choice and "Zoom Markierung".
extern Markierung sgKennlMarkierung;
extern Markierungsplots sgKennlMarkierungsplots;

// The plots the tools draw while the mouse is held (a full redraw takes them all).
extern Werkzeugplots sgKennlWerkzeugplots;

// The visible range as one value, and back into sgKennlXAnsichtMin / Max.
XAnsicht KennlSichtbereich();
void KennlSichtbereichSetzen(XAnsicht a);

// Full redraw of both graphs and the memory figure.
void KennlinieNeuZeichnen();
// The characteristic within the visible range, with its extension piece to X 4095, and
// its overview.
void KennlinieZeichnen(const KennlinienDaten& kurve, int farbeLinie, int farbePunkt, int farbeStufe,
                       int farbeSchluss, int farbeSchlussstufe);
// The staircase of one line in steps of one input digit.
void KennlGeradeStufenZeichnen(double x0, double y0, double x1, double y1, int code, int farbe);
void KennlMarkierungZeichnen();
// The main graph's Y axis in the unit of output channel c, its manual range
// sgKennlYZoomMin..Max, and the Y zoom fields.
void KennlYAchseSkalieren(int c);
// The main graph's X axis in the unit of input channel c.
void KennlXAchseSkalieren(int c);
// The output-2 box: "Analogausgang2 [unit]" of output channel c, limits between the
// physical values of its two scale points.
void KennlBegrenzungBeschriften(int c);
// The memory figure of the slot image in the status window.
void KennlSpeicherbedarfAnzeigen();
void KennlScrollbarAktualisieren();
// Moves the visible range to a scroll position 0..100; the scroll bar stays.
void KennlXAchseScrollen(int position);
// Visible range = 0..4094 (the whole X range).
void GanzeKennlinieZeigen();

// Back to the start state (no mark, no plots); for tests.
void KennlinienAnsichtZuruecksetzen();
