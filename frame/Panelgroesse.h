// The aspect-keeping size of the main window: pure arithmetic, no window.
#pragma once

struct Panelgroesse {
    int breite = 0;
    int hoehe = 0;
};

// The size the main window takes after the user resized it from start size (b0, h0)
// to (w, h): the side that grew less decides the scale, the other side follows, and
// the window never gets smaller than at start. A start size of 0 (never recorded)
// leaves (w, h) as it is.
Panelgroesse AspektGroesse(int b0, int h0, int w, int h);
