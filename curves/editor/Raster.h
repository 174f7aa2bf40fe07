// What both editors' tools snap to, without a window: the raster rule, the Y raster
// anchored at physical 0, and the two X grids a dragged point snaps to between its
// neighbours (Verschieben.h): the curve editor's grid of a line's ticks in
// microseconds (Zeitgitter) and the characteristic editor's X raster of input digits
// (Stellengitter).
#pragma once

// The conversion of a channel between physical and digital values (unrounded).
using Umrechnung = double (*)(int kanal, double wert);

// A raster step in digits counts when it is finite and at least 1e-9 in size; a step of
// 0 (a degenerate scaling) or a smaller one is no raster.
bool RasterschrittZaehlt(double schritt);

// The digital y on a raster of `raster` physical units of the channel, anchored at the
// digital place of physical 0, so that its points are whole multiples of the raster in
// physical units; then clamped to 0..4095 and rounded. Raster 0, or a step that does
// not count: y only clamped and rounded.
double YRasterWert(double y, double raster, Umrechnung zuDigital, int kanal);

// The grid anker + k x schritt of a line's ticks; a negative schritt counts back from
// the anchor. The nearest point rounds halves away from the anchor.
struct Zeitgitter {
    double anker = 0.0;
    double schritt = 0.0;  // never 0
    double Naechster(double x) const;
    // The first grid point right of v, and the last left of v.
    double Darueber(double v) const;
    double Darunter(double v) const;
};

// The X raster on multiples of `schritt` digits counted from digital 0, whatever the
// input's scaling; schritt 0 is no raster. Every answer is a whole digit 0..4095.
struct Stellengitter {
    double schritt = 0.0;
    // s x floor(0.5 + x / s).
    double Naechster(double x) const;
    // The next raster point above x: floor(0.5 + s x (floor(x / s) + 1)).
    double Darueber(double x) const;
    // The next one below x: floor(0.5 + s x floor((x - 1) / s)).
    double Darunter(double x) const;
};

// The X raster of `raster` physical units of an input: its step is the digital value
// the raster value itself converts to, in size (a reversed scaling gives the same
// grid); raster 0, or a step that does not count, is no raster.
Stellengitter StellengitterAus(double raster, Umrechnung zuDigital, int kanal);
