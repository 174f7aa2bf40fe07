// The configuration window KONFIGPNL: shows and edits gKonfig, its file menu loads
// and saves *.dmo files, and leaving it hands the new scaling to the curve,
// characteristic and direct windows.
#pragma once

#include <cstdint>

#include "frame/KonfigDaten.h"
#include "platform/ini/ini.h"

// Reads the 42 value controls of the window into gKonfig.
void KonfigpanelLesen();
// Writes gKonfig into the 42 value controls.
void KonfigpanelAnzeigen();
// Copies the record whole into gKonfig and shows it; rescales no other window.
void KonfigurationSetzen(KonfigDaten k);

// Limits the eight unit controls to 8 characters. Called once after the settings are
// read; always 0, and its result is not used.
int InitialisiereKonfigPanel();

// Section "konfig": the writer first takes the window into gKonfig; the reader sets
// the defaults, takes every valid key and shows the result. Both return 0.
[[nodiscard]] int WriteIniKonfigpanel(ini::IniText ini);
[[nodiscard]] int ReadIniKonfigpanel(ini::IniText ini);

// The two items of the file menu. 0 also when the user cancels the file dialog.
[[nodiscard]] int KonfigDateiSpeichern();
[[nodiscard]] int KonfigDateiLaden();

// The leaving steps: the window into gKonfig, then the curve, characteristic and
// direct windows rescale (through their module entries; none while they are absent).
void KonfigpanelVerlassen();

// Callbacks bound in the resource. KonfigDirekthilfe_Callback (the '?' button) and
// ComPicture_Callback (the port picture) belong to the direct-help and connection
// modules.
int Konfigcontrols_Callback(int panel, int control, int event, void* callbackData,
                            std::intptr_t eventData1, std::intptr_t eventData2);
int Konfigbuttons_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
void Menu_Konfig_Datei(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Konfig_Fenster(int menuBar, int menuItem, void* callbackData, int panel);

// Registers the four callbacks above by their names.
void KonfigPanelCallbacksRegistrieren();
