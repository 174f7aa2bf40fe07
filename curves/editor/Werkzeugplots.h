// The plots both editors' tools draw on the main graph while the mouse is held: the
// draw tool's preview (a line from the last point and the new point) and the move
// tool's highlight (the point and its lines to both neighbours).
#pragma once

#include <optional>

// Plot handles, -1 whenever the plot is not on the graph: a full redraw takes every
// plot, so it sets them all back to -1 (the start values).
struct Werkzeugplots {
    int vorschauLinie = -1;    // draw tool: the line from the last point
    int vorschauPunkt = -1;    // draw tool: the new point
    int verschiebePunkt = -1;  // move tool: the point
    int linieDavor = -1;       // move tool: the line from the point before
    int linieDanach = -1;      // move tool: the line to the point after
};

// The window and graph the tools draw on, and their colour.
struct Werkzeuggraph {
    int panel = 0;
    int graph = 0;
    int farbe = 0;
};

// A position on the graph in its axes' units.
struct Graphpunkt {
    double x = 0.0;
    double y = 0.0;
};

// Deletes the plot of a handle above 0 with immediate redraw; the handle is -1 after.
void WerkzeugplotEntfernen(const Werkzeuggraph& g, int* handle);
// A point (solid square) at p; its handle.
int WerkzeugpunktZeichnen(const Werkzeuggraph& g, Graphpunkt p);

// The preview: removed; drawn anew from `von` to `nach` (after a removal).
void VorschauEntfernen(const Werkzeuggraph& g, Werkzeugplots* plots);
void VorschauZeichnen(const Werkzeuggraph& g, Werkzeugplots* plots, Graphpunkt von,
                      Graphpunkt nach);

// The highlight: removed; drawn anew (after a removal) as a line from `davor` where
// there is a point before, a line to `danach` where there is one after, and the point.
void HervorhebungEntfernen(const Werkzeuggraph& g, Werkzeugplots* plots);
void HervorhebungZeichnen(const Werkzeuggraph& g, Werkzeugplots* plots,
                          std::optional<Graphpunkt> davor, Graphpunkt punkt,
                          std::optional<Graphpunkt> danach);
