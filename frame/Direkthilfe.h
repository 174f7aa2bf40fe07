// Direct-help mode: while it is on, a left click on a control shows the control's
// help text instead of operating it.
#pragma once

#include <cstdint>

// 1 while the mode is on. Written only by the toggles of the mode.
extern char gHilfeAktiv;

// Shows the text in a small pop-up at the mouse, opening towards the centre of the
// main window, and returns after the next left click. Runs no callback meanwhile.
void Hilfetext(const char* text);

// The guard of a control's callback: while the mode is on, a left click shows the text
// (none for a null text) and the event is taken, so the control does nothing; true
// then. Off: false, and the callback goes on.
[[nodiscard]] bool HilfeStattAktion(int event, const char* text);

// The common tail of every toggle: writes the flag, sets the cursor and, when the
// mode comes on, says so in a help pop-up.
void DirekthilfeSetzen(int ein);

// The '?' picture buttons of the main, connection, configuration and direct windows:
// the mode takes the button's own state.
int MainDirekthilfe_Callback(int panel, int control, int event, void* callbackData,
                             std::intptr_t eventData1, std::intptr_t eventData2);
int ComDirekthilfe_Callback(int panel, int control, int event, void* callbackData,
                            std::intptr_t eventData1, std::intptr_t eventData2);
int KonfigDirekthilfe_Callback(int panel, int control, int event, void* callbackData,
                               std::intptr_t eventData1, std::intptr_t eventData2);
int DirektDirekthilfe_Callback(int panel, int control, int event, void* callbackData,
                               std::intptr_t eventData1, std::intptr_t eventData2);

// For the editors' "Direkthilfe" menu items: flips the mode and returns the new state,
// which the caller shows as the item's check mark and on its toolbar button.
int DirekthilfeUmschalten();
