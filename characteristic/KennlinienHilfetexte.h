// The direct-help texts of the characteristic window.
#pragma once

// A control of KENNLPNL; nullptr for those without a text of this window (the main
// graph, the scroll bar, the rise time, the output-4 button, the error display, the
// port picture, Start, Stopp and "Zurück zum Hauptfenster").
const char* KennlControlHilfetext(int control);
// A menu item of KENNLI; nullptr for "Beenden", "Alles Markieren", the window menu and
// the help menu.
const char* KennlMenueHilfetext(int item);

// The main graph's text, shown by its own callback.
extern const char* const kKennlHilfeGraph;
