// The editing tools of the characteristic window on its main graph: the graph's
// callback, which hands each drag and release of cursor 1 to the checked tool; the mark,
// draw, move, point-coordinates, show-coordinates, dissolve and split tools with their
// snapping to the X and Y rasters; the nearest point; and undo and redo of the curve.
//
// Positions are digital: X in input-2 digits, Y in output-1 digits. What the user sees
// and types is physical, through input channel 1 for X and output channel 0 for Y.
// Every tool checks first and refuses with a "Fehler" pop-up that leaves the curve as
// it was; an edit takes one undo snapshot right before it changes the curve.
#pragma once

#include <cstdint>

// ---- Tool state (start values in brackets) ----
extern char sgKennlNeueMarkierung;         // the next drag of the mark tool starts a mark [1]
extern char sgKennlVerschiebePunktSuchen;  // the next drag of the move tool picks a point [1]
extern int sgKennlVerschiebePunkt;         // the point the move tool drags [0]

// User-interface callback of KENNLPNL_GRAPH; always 0.
int KennlGraph_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);

// ---- Rasters: whole digits 0..4095. The raster values are read afresh at every call;
// 0, or a value whose step is no digit, is no raster. ----
// X nearest, next above and next below, on multiples of the step from digital 0.
double KennlXWertRasten(int c, double x);
double KennlXWertAufrasten(int c, double x);
double KennlXWertAbrasten(int c, double x);
// Y nearest, on multiples of the raster counted from physical 0.
double KennlYWertRasten(int c, double y);

// ---- Drawing a point at the end ----
// Snaps the draw cursor right of the last point at x0: 0 with x, y and laenge set, or
// -2004 (beyond X 4095) with them unchanged.
[[nodiscard]] int KennlNeuenPunktRasten(double x0, double* x, double* y, int* laenge);
void KennlPunktZeichnenVorschau(double x, double y, int zeigen);
void KennlPunktZeichnen(double x, double y);

// The point nearest to a graph position, measured in pixels of the plot area; on equal
// distances the lower index.
int KennlNaechsterPunkt(double x, double y);

// ---- Moving a point ----
// Snaps a moved point between its neighbours; x = -1 when the X raster has no point
// strictly between them (the point keeps its X).
void KennlVerschobenenPunktRasten(int vorher, int i, int nachher, double* x, double* y);
void KennlPunktMarkierungZeichnen(int i, double x, double y, int zeigen);
void KennlPunktVerschieben(int i, double x, double y);

// ---- Point and line tools ----
// The pop-up KEPUNKTPNL for the point nearest to (x, y); 1 when the curve changed.
int KennlPunktkoordinatenAendern(double x, double y);
void KennlPunktAufloesen(double x, double y);
void KennlinieGeradeTeilen(double x);
// The coordinate read-out KENNLPNL_X / KENNLPNL_Y in physical units.
void KennlKoordinatenAnzeigen(double x, double y);

// ---- Undo ring of the characteristic ----
void KennlRueckgaengigSichern();
void KennlRueckgaengig();
void KennlWiederherstellen();

// Back to the start state of the tools; for tests.
void KennlinienWerkzeugeZuruecksetzen();
