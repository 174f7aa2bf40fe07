// The direct-help texts of the curve window.
#pragma once

// A control of KURVENPNL; nullptr for those without a text of this window (the main
// graph, the scroll bar, the dither switch and button, the error display, the port
// picture, Start, Stopp and "zurück zum Hauptfenster").
const char* KurvenControlHilfetext(int control);
// A menu item of KURVEN; nullptr for "Beenden", the window menu and the help menu.
const char* KurvenMenueHilfetext(int item);

// The main graph (Graph_Callback).
extern const char* const kHilfeGraph;
// The toolbar's time-base ring.
extern const char* const kHilfeZeitbasisring;
// The dither switch and button, for the dither module.
extern const char* const kHilfeDitheraktiv;
extern const char* const kHilfeDitherknopf;
