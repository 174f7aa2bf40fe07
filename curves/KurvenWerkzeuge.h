// The main graph's callback Graph_Callback and its tools, for the tool checked among
// the edit menu's items 21..29: drawing and moving points with their rubber band and
// highlight, the nearest point, the read-out and the snapping (all in
// KurvenZeichnen.cpp), and the line and point tools with their pop-ups and the
// time-base menu (KurvenWerkzeuge.cpp). All act on the current curve; x and y are the
// graph cursor's time (microseconds) and digital Y. Refusals are "Fehler" pop-ups; the
// plain edits behind them are KurvenAenderungen.h.
#pragma once

#include <cstdint>

struct Aenderung;

// The callback of KURVENPNL_GRAPH; always 0.
int Graph_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                   std::intptr_t eventData2);

// ---- Tool state of the window ----
extern int sgVerschiebePunkt;        // the point the move tool drags [0]
extern int sgVerschiebePunktSuchen;  // 1: the next drag event chooses the point anew [1]
extern int sgNeueMarkierung;         // 1: the next drag event starts a new mark [1]
// The full redraw removed every plot: the rubber band and highlight handles are none.
void WerkzeugplotsVergessen();
// Back to the start state; for tests.
void KurvenWerkzeugeZuruecksetzen();
// A refusal in a "Fehler" pop-up, an allocation failure with QEL_Fehlerpopup.
void AenderungZeigen(const Aenderung& a);

// ---- Drawing and moving ----
// Shows (1) or removes (0) the draw tool's rubber band from the last point.
void PunktZeichnenVorschau(double x, double y, int code, int show);
// Appends a point at the cursor with the time base code.
void PunktZeichnen(double x, double y, int code);
// Shows (1) or removes (0) the highlight of point index dragged to the cursor.
void PunktMarkierungZeichnen(int index, double x, double y, int show);
// Commits the drag of point index to the cursor.
void PunktVerschieben(int index, double x, double y);
// The point nearest to the cursor in pixels of the main graph's plot area.
int NaechsterKurvenpunkt(double x, double y);
// The read-out: hours, minutes, seconds, milliseconds and the physical Y.
void KoordinatenAnzeigen(double t, double y);
// The draw tool's snapping from the start of the last point.
void NeuenPunktRasten(double linienstart, int code, double* x, double* y);
// A dragged point's snapping between its neighbours.
void VerschobenenPunktRasten(int prev, int cur, int next, double* x, double* y);
// y snapped to the raster of KURVENPNL_YRASTER for curve k: whole, 0..4095.
double YWertRasten(int k, double y);

// ---- Line and point tools (KurvenWerkzeuge.cpp) ----
// The length of the line under the cursor in a pop-up "Gerade %d".
void GeradenlaengeAendern(double x, double y);
// The time-base menu at the mouse: 0 and *code = the chosen code, or -1 without one.
int ZeitbasisMenue(double x, int* code);
// The line at time x gets the time base code.
void ZeitbasisAendern(double x, int code);
// A new point on the line under the cursor.
void GeradeTeilen(double x, double y);
// Removes the point nearest to the cursor.
void PunktAufloesen(double x, double y);
// Time and Y of the nearest point in a pop-up "Punkt %d": 1 when the curve changed.
int PunktkoordinatenAendern(double x, double y);
