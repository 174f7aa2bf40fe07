// What the curve and the characteristic editors' views share: the visible X range and
// its zoom rules, the scroll bar kept in step with the range, the staircase of a line
// as the box outputs it, and the mark rectangles. Parameters only; nothing here knows
// either editor's state.
//
// X is microseconds in the curve editor and input digits in the characteristic editor;
// Y is digital 0..4095. The duration D is the whole curve's X extent (the
// characteristic: 4095).
#pragma once

#include <optional>

#include "frame/KonfigDaten.h"
#include "platform/ui/graph.h"

// The visible X range of an editor graph, both ends included.
struct XAnsicht {
    double min = 0.0;
    double max = 0.0;
};

// The mark of an editor, start <= ende while it is set.
struct Markierung {
    double start = 0.0;
    double ende = -1.0;
    char aktiv = 0;
};

// Plot handles of the two mark rectangles: -1 after a full redraw, 0 once deleted.
struct Markierungsplots {
    int gross = -1;
    int klein = -1;
};

// W = max - min + 1; a span below 1 (or not a number) counts as 1.
double AnsichtBreite(XAnsicht a);

// ---- Zoom rules ----
// The view shrinks about its centre to W / 1.5, at least 1.
XAnsicht ZoomPlus(XAnsicht a);
// The view grows about its centre to 1.5 W, never left of 0; on the right it may pass
// the end unless rechteGrenze holds its right end (the characteristic: 4095).
XAnsicht ZoomMinus(XAnsicht a, std::optional<double> rechteGrenze = std::nullopt);
// start .. ende - 1 when the mark is longer than 0, else the view as it was. The
// caller switches the mark off in either case.
XAnsicht ZoomMarkierung(XAnsicht a, const Markierung& m);
// 0 .. D - 1; a duration below 1 counts as 1 (a curve of no length).
XAnsicht GanzeAnsicht(double dauer);

// ---- Scroll bar, range 0..100 ----
// Page 100 W / D, held within 1..100; 100 when D <= W or D <= 0.
int ScrollbarSeite(XAnsicht a, double dauer);
// 100 min / (D - W), held within 0..100; 0 when the whole curve fits.
int ScrollbarPosition(XAnsicht a, double dauer);
// The view and duration the scroll bar's page and position were last set for, or the
// view a scroll gave. A redraw that shows another view or duration sets the bar anew,
// so no road (new, load, undo, curve selection, ...) leaves it showing an old one; after
// a scroll the bar keeps the place the user put it.
struct ScrollbarStand {
    XAnsicht sicht{0.0, -1.0};
    double dauer = -1.0;  // none yet
};
// Sets the page (attribute 2), then the position (attribute 1) of the scroll bar, and
// notes them in the stand when one is given.
void ScrollbarAbgleichen(int panel, int scrollbar, XAnsicht a, double dauer,
                         ScrollbarStand* stand = nullptr);
// ScrollbarAbgleichen, only when the view or the duration differs from the stand.
void ScrollbarNachfuehren(int panel, int scrollbar, XAnsicht a, double dauer,
                          ScrollbarStand* stand);
// The view of the same width at a scroll position: min = position (D - W) / 100
// rounded, never below 0.
XAnsicht AnsichtBeiScrollposition(XAnsicht a, int position, double dauer);
// AnsichtBeiScrollposition, noted in the stand as what the bar shows.
XAnsicht AnsichtGescrollt(XAnsicht a, int position, double dauer, ScrollbarStand* stand);

// ---- Drawing ----
// The main graph's X axis: manual from min to min + W (max + 1 for every real view).
void XAchseSetzen(int panel, int graph, XAnsicht a);
// The overview's X axis: 0 .. D, at least 0 .. 1.
void UebersichtXAchseSetzen(int panel, int graph, double dauer);
// One axis of a graph in a channel's physical unit: a digital value shows as
// value x gain + offset, and the axis is named by the unit.
void AchseBeschriften(int panel, int graph, ui::Axis achse, KonfigSeite seite, int kanal);

// The staircase of the line (x0, y0) .. (x1, y1) in ticks of `tick`: a line over the
// first tick, the step plot of one whole value per tick, and a vertical step at x1 to
// y1, all in `farbe`. Nothing for tick <= 0 or fewer than one tick. Where ticks are
// narrower than a pixel column of the graph as its X axis stands now, the step plot
// holds only the first and the last tick of each column (the columns left and right of
// the plot area count as one each): the same pixels, at most two points a column. An
// allocation failure shows "Speicherreservierung fehlgeschlagen" and draws nothing.
void StufenZeichnen(int panel, int graph, double x0, double y0, double x1, double y1, double tick,
                    int farbe);
// With false every staircase holds every tick (the picture test's comparison).
void StufenAusduennenSetzen(bool an);

// Deletes the two mark rectangles the handles name (those above 0; then 0) and, while
// the mark is set, plots it anew on both graphs from (start, 0) to (ende, 4095) in dark
// green without fill.
void MarkierungsrechteckeZeichnen(int panel, int graph, int graphKlein, const Markierung& m,
                                  Markierungsplots* plots);
