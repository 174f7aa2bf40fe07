// The direct window DIREKTPNL: the four outputs set with knobs under their limits, the
// four inputs polled on a timer into meters, extremes and a strip chart, and the
// start and end of an acquisition with its log (Protokolldatei).
//
// Every exchange takes the connection window's open port and address at its moment
// and holds a GeraeteZugriff; failures go to the error display (ComFehlerSetzen).
#pragma once

#include <cstdint>

#include "direct/Messprotokoll.h"
#include "platform/ini/ini.h"

// Hooks of the frame (Fenstermodul entry of direct operation).
int DirektpanelInit();
// Closes a log that is still open; appends nothing.
void DirektpanelClear();
void Direktpanel_SkaliereElemente();
int AbbruchWeilDirektpanelNichtGespeichert();
// Section "direkt": applied to the loaded window before DirektpanelInit.
[[nodiscard]] int ReadIniDirektpanel(ini::IniText ini);
[[nodiscard]] int WriteIniDirektpanel(ini::IniText ini);

// Scaling: ranges, values, decimals and units of every display and knob in the
// configuration of the moment. Sends nothing.
void DirektElementeSkalieren();
void EingangsanzeigeSkalieren(int kanal, int control, int mitLabel);
void AusgangsreglerSkalieren(int kanal, int knopf, int grenze);

// The roads to the box (channel 0..3).
[[nodiscard]] int DirektEingangLesen(int kanal);
[[nodiscard]] int DirektAusgangSchreiben(int kanal);
[[nodiscard]] int DirektAusgangAufNull(int kanal);
// analog = 1 when the box's input 4 is an analogue input (mode bit 0x01 clear).
[[nodiscard]] int Eingang4AnalogLesen(char* analog);
void DatenerfassungStarten();
void DatenerfassungBeenden();

// What the log's data line shows now.
ProtokollMesswerte DirektMesswerte();

// Back to the start state of the module's statics, a log closed; touches no window.
void DirektPanelZuruecksetzen();

// Callbacks bound in the resource.
int Abfragen_Callback(int panel, int control, int event, void* callbackData,
                      std::intptr_t eventData1, std::intptr_t eventData2);
int Ausgang_Callback(int panel, int control, int event, void* callbackData,
                     std::intptr_t eventData1, std::intptr_t eventData2);
int AusgaengeAufNull_Callback(int panel, int control, int event, void* callbackData,
                              std::intptr_t eventData1, std::intptr_t eventData2);
int Abtastzeit_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
int Traceauswahl_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
int DirektZoom_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
int MinMaxReset_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int HilfetexteDirekt_Callback(int panel, int control, int event, void* callbackData,
                              std::intptr_t eventData1, std::intptr_t eventData2);
int Direktbuttons_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
int DirektTimer_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
void Menu_Direkt_Datei(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Direkt_Fenster(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Direkt_Hilfe_Pins(int menuBar, int menuItem, void* callbackData, int panel);
