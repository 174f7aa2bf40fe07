// The characteristic window KENNLPNL: start-up and clean-up, the unsaved-changes
// prompt, the toolbar, the callbacks of its menu bar and of the controls outside the
// main graph, display mode, the transfer buttons, direct help and the "kennlinie"
// settings section.
#pragma once

#include <cstdint>

#include "platform/ini/ini.h"

// ---- Window state (the module's other files read it) ----
extern int sgKennlMenuBar;
extern int sgKennlToolbar;  // 0 before start-up and after clean-up
// The pop-ups, children of the characteristic window.
extern int sgKennlPunktpanel;      // KEPUNKTPNL
extern int sgKennlKommentarpanel;  // the window's own KOMM1PNL
// Display mode: 1 lines, 2 steps, 3 lines and steps.
extern char sgKennlDarstellung;
// The scroll event (1..5) seen since the last end of a scroll action; 0 = none.
extern int sgKennlScrollAktion;

// ---- Called by the frame (through the module entry) ----
// 0, -1 (a pop-up did not load), -653501 (toolbar) or -600502 (model).
[[nodiscard]] int KennlinienpanelInit();
void KennlinienpanelClear();
// Relabels and rescales the axes, the Y zoom fields and the output-2 box for a new
// configuration; nothing is redrawn and nothing goes to the box.
void Kennlinienpanel_SkaliereYAchse();
// 0 = go on, 1 = abort (the prompt of editor/Speicherabfrage.h).
int AbbruchWeilKennlinieNichtGespeichert();
// Section "kennlinie". The reader runs before KennlinienpanelInit and only sets the
// display mode, which the initialisation applies.
[[nodiscard]] int ReadIniKennlinienpanel(ini::IniText ini);
[[nodiscard]] int WriteIniKennlinienpanel(ini::IniText ini);

// ---- Within the module ----
// Back to the start state of the window's statics; for tests.
void KennlinienPanelZuruecksetzen();

// ---- Callbacks bound in the resource and the toolbar ----
int Kennlinienbuttons_Callback(int panel, int control, int event, void* callbackData,
                               std::intptr_t eventData1, std::intptr_t eventData2);
int KennlScrollbar_Callback(int panel, int control, int event, void* callbackData,
                            std::intptr_t eventData1, std::intptr_t eventData2);
int KennlinieSenden_Callback(int panel, int control, int event, void* callbackData,
                             std::intptr_t eventData1, std::intptr_t eventData2);
int HilfetexteKennlinien_Callback(int panel, int control, int event, void* callbackData,
                                  std::intptr_t eventData1, std::intptr_t eventData2);
int YZoomKennl_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);

void Menu_Kennlinie_Datei(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kennlinie_Bearbeiten_Command(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kennlinie_Bearbeiten_Toggle(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kennlinie_Ansicht_ToggleDarstellung(int menuBar, int menuItem, void* callbackData,
                                              int panel);
void Menu_Kennlinie_Fenster(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kennlinie_Hilfe_ToggleHelp(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kennlinie_Hilfe_Pins(int menuBar, int menuItem, void* callbackData, int panel);
