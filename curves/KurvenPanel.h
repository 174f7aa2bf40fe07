// The curve window KURVENPNL: start-up and clean-up, the unsaved-changes prompt, the
// toolbar, the callbacks of its menu bar and of the controls outside the main graph,
// curve selection, background curves, display mode, the transfer buttons, direct help
// and the "kurven" settings section.
#pragma once

#include <cstdint>

#include "curves/editor/Rueckgaengig.h"
#include "platform/ini/ini.h"

// ---- Window state (the module's other files read it) ----
extern int sgMenuBar;
extern int sgToolbar;
// The pop-ups, children of the curve window.
extern int sgKPunktpanel;
extern int sgKGeradepanel;
extern int sgKommentarpanel;
extern int sgDitherpanel;
// Display mode: 1 lines, 2 steps, 3 lines and steps.
extern char sgDarstellung;
// 1 while the tool "Zeitbasis anzeigen" is chosen: every redraw shows the markers.
extern char sgZeitbasismarkenAn;
// The scroll event (1..5) seen since the last end of a scroll action; 0 = none.
extern int sgScrollAktion;

// ---- Called by the frame (through the module entry) ----
// 0, -1 (a pop-up did not load), -653401 (toolbar) or -600402 (model).
[[nodiscard]] int KurvenpanelInit();
void KurvenpanelClear();
// YAchseSkalieren for the current curve; nothing is redrawn.
void Kurvenpanel_SkaliereYAchse();
// 0 = go on, 1 = abort (the prompt of editor/Speicherabfrage.h).
int AbbruchWeilKurvenNichtGespeichert();
// Section "kurven". The reader runs before KurvenpanelInit: it sets the background
// marks on the window's menu bar and the display mode.
[[nodiscard]] int ReadIniKurvenpanel(ini::IniText ini);
[[nodiscard]] int WriteIniKurvenpanel(ini::IniText ini);

// ---- Within the module ----
// The first 30 characters of the comment (Windows-1252) in the preview.
void KommentarvorschauSetzen(const char* text);
// Makes the curve of menu item 38..41 current as the curve selection does: its toolbar
// button, the Y raster stored and loaded, Y zoom fields, comment preview, redraw, undo
// and redo dimmed by its counters.
void KurveAuswaehlen(int menuItem);
// Undo and redo, each menu item with its toolbar button, dimmed while the current
// curve has no step of its kind.
void RueckgaengigDimmungSetzen();
// The window's undo and redo items and buttons, for the curves' rings.
RueckgaengigBedienung KurvenRueckgaengigBedienung();
// Dims (1) or undims (0) a menu item of sgMenuBar together with its toolbar button.
void MenuepunktDimmen(int menuItem, int dimmen);
// Back to the start state of the window's statics; for tests.
void KurvenPanelZuruecksetzen();

// ---- Callbacks bound in the resource and the toolbar ----
int Kurvenbuttons_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
int ZyklenUndRuhezustand_Callback(int panel, int control, int event, void* callbackData,
                                  std::intptr_t eventData1, std::intptr_t eventData2);
int Scrollbar_Callback(int panel, int control, int event, void* callbackData,
                       std::intptr_t eventData1, std::intptr_t eventData2);
int Kurvenzahl_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
int HilfetexteKurven_Callback(int panel, int control, int event, void* callbackData,
                              std::intptr_t eventData1, std::intptr_t eventData2);
int KurveSenden_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int YZoomKurven_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int Zeitbasisauswahl_Callback(int panel, int control, int event, void* callbackData,
                              std::intptr_t eventData1, std::intptr_t eventData2);
// Exported for binding, bound to nothing: return 0 and do nothing, except Zoom_Callback,
// which redraws and updates the scroll bar on a commit.
int BearbeitenSchalter_Callback(int panel, int control, int event, void* callbackData,
                                std::intptr_t eventData1, std::intptr_t eventData2);
int Markierungsoperationen_Callback(int panel, int control, int event, void* callbackData,
                                    std::intptr_t eventData1, std::intptr_t eventData2);
int Rueckgaengig_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
int KurveZeigen_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int Kurvenauswahl_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
int Kurvendarstellung_Callback(int panel, int control, int event, void* callbackData,
                               std::intptr_t eventData1, std::intptr_t eventData2);
int Zoom_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                  std::intptr_t eventData2);

void Menu_Kurven_Datei(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Bearbeiten_Command(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Bearbeiten_Toggle(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Bearbeiten_Toggle2(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Bearbeiten_Toggle3(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Ansicht_ToggleDarstellung(int menuBar, int menuItem, void* callbackData,
                                           int panel);
void Menu_Kurven_Fenster(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Hilfe_ToggleHelp(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Kurven_Hilfe_Pins(int menuBar, int menuItem, void* callbackData, int panel);
