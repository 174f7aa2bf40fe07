// The edits of the current curve sgKurven[sgak] as plain operations: each checks first
// and either refuses with its message, leaving the curve as it was, or calls the
// snapshot it is given right before it changes the curve. No user interface: the
// window's tools (KurvenWerkzeuge.h) read the mouse, the fields and the pop-ups, show
// the refusals and redraw.
//
// Times and durations are whole microseconds in 64 bits wherever a test of equality
// or divisibility depends on them; the cursor's time stays a double.
#pragma once

#include <cstdint>
#include <optional>

#include "curves/KurvenModell.h"

// What an edit came to.
struct Aenderung {
    // The refusal, for a "Fehler" pop-up; the curve is as it was.
    const char* ablehnung = nullptr;
    // An allocation failure (-600403), for QEL_Fehlerpopup.
    int fehler = 0;
    // The curve was changed.
    bool geaendert = false;
};

// The undo snapshot of the current curve (RueckgaengigSichern in the window).
using Sicherung = void (*)();

// ---- Exact times ----
// One tick of the code in microseconds; 0 for an unknown code.
std::int64_t TickMikrosekunden(int code);
std::int64_t GeradenDauerUs(const KurvenPunkt& p);
// Start of point n of the current curve (n = anzahl: its duration).
std::int64_t StartzeitUs(int n);

// A time as the read-out and the pop-ups show it, and back.
struct Zeitfelder {
    int stunden = 0;
    int minuten = 0;
    int sekunden = 0;
    double millisekunden = 0.0;  // with its fraction: 100 us is 0.1
};
Zeitfelder ZeitZerlegen(double mikrosekunden);
// (((h x 60 + min) x 60 + s) x 1000 + ms) x 1000, rounded to whole microseconds.
std::int64_t ZeitZusammensetzen(const Zeitfelder& f);

// ---- Y raster ----
// The digital y of curve k snapped to the raster r (physical units; 0 = off) anchored
// at physical zero, then clamped to 0..4095 and rounded. A raster whose step in
// digits is 0, not finite or below 1e-9 counts as off.
double YRasterAnwenden(int k, double y, double raster);

// ---- The mark: points a .. b - 1 ----
struct MarkierteIndizes {
    int a = 0;
    int b = 0;
    int Anzahl() const { return b > a ? b - a : 0; }
};
// A point that starts exactly at s is marked; the point whose line holds e is not, so
// the last point never is.
MarkierteIndizes MarkiertePunkte(double s, double e);
// The marked points into the clipboard: 0, or -600460 with the clipboard as it was.
// Nothing marked: 0 and the clipboard stays.
[[nodiscard]] int ZwischenablageFuellen(double s, double e);
// Removes the marked points; with a snapshot first when `sicherung` is given. Nothing
// marked: nothing (no snapshot either). Never allocates. True when points went.
bool MarkiertePunkteEntfernen(double s, double e, Sicherung sicherung);
// The clipboard in place of the marked points, behind GeradeBeiZeit(s) (but never
// behind the last point); the first pasted point takes the y of the point that follows
// the block. The final array is reserved first: -600461 with curve, ring and changed
// flag untouched. Then the snapshot, the deletion and the insertion; *marke = the start
// of the point behind the block + 0.05. 0.
[[nodiscard]] int ZwischenablageEinsetzen(double s, double e, Sicherung sicherung, double* marke);

// ---- Drawing and moving ----
// The refusal of a time base the curve-count mode forbids, nullptr when allowed.
const char* ZeitbasisVerboten(int kurvenanzahl, int code);
// The draw tool's cursor on the grid of the code from the line start, at least one
// tick on; y on the raster.
void NeuenPunktRastern(double linienstart, int code, double raster, double* x, double* y);
// Appends a point at the cursor whose line from the last point has the time base code.
Aenderung PunktAnhaengen(double x, double y, int code, double raster, Sicherung sicherung);
// A dragged point cur between prev and next, on the grid of the coarser of its two
// lines, anchored where that line does not move; y on the raster; the first point
// stays at time 0.
void VerschobenenPunktRastern(int prev, int cur, int next, double raster, double* x, double* y);
// Moves point `index` to the snapped cursor; an inner move keeps the joint duration of
// its two lines exactly. An index that is no point moves nothing.
Aenderung PunktVerschiebenAuf(int index, double x, double y, double raster, Sicherung sicherung);

// ---- Line and point tools ----
// Line i (not the closing line) gets the duration `dauer`, in its own time base.
Aenderung GeradenlaengeSetzen(int i, std::int64_t dauer, Sicherung sicherung);
// The line at time x gets the time base `code`, keeping its duration (the closing line
// keeps its ticks instead; beyond the curve's end nothing happens).
Aenderung ZeitbasisSetzen(double x, int code, Sicherung sicherung);
// A new point on the line at time x, at the tick nearest to x.
Aenderung GeradeTeilenBei(double x, Sicherung sicherung);
// Removes point i, merging its two lines.
Aenderung PunktAufloesenBei(int i, Sicherung sicherung);
// Point i to the time `zeit` and the digital value `y` (each left alone when not
// given); one snapshot for both. A refused time changes nothing and Y is not looked
// at; a refused Y keeps the time change. y is checked in double before it is rounded.
Aenderung PunktkoordinatenSetzen(int i, std::optional<std::int64_t> zeit, std::optional<double> y,
                                 Sicherung sicherung);
