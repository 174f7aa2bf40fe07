// The connection window: the serial port and the device address for the whole
// program, identification, address scan, start and stop, and (ComStatus) the status
// and fault bits of the box.
#pragma once

#include <cstdint>

#include "platform/ini/ini.h"

// The open port 1..8, or -1 when no port is open.
int OffenerComPort();
// The device address chosen in the connection window: '1'..'9', or '&' for all boxes.
char ComAdresse();

// Makes the port chosen in the port ring the open port. 0, or the code of the failed
// open (no port is open then).
[[nodiscard]] int ComPortOeffnen();
// Closes the open port, if any; remembers and stops the status query. Returns 0.
int ComPortSchliessen();
// Shows the open port on every port picture.
void PortbilderSetzen();
// When the open port reported that its device went away (a pulled USB adapter, a
// hang-up), closes it as ComPortSchliessen does and shows "not open" in the port
// ring and on every port picture, so that the next open, once the device is back,
// works at once. The error shown keeps the code of the command that failed.
void VerschwundenenPortSchliessen();

[[nodiscard]] int GeraeteIDLesen();
[[nodiscard]] int GeraeteSuchen();
[[nodiscard]] int GeraetStarten();
[[nodiscard]] int GeraetStoppen();

void CompanelInit();
void CompanelClear();
// Section "com" of the settings file. Reading reopens the saved port.
[[nodiscard]] int ReadIniCompanel(ini::IniText ini);
[[nodiscard]] int WriteIniCompanel(ini::IniText ini);

// Remembered state of the status query (saved at every port close).
int StatusabfrageGemerkt();
// Back to the start state (no port open, nothing remembered); for tests.
void ComPanelZuruecksetzen();

// Callbacks bound in the resource.
int PortSelect_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
int ComPicture_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
int IDLesen_Callback(int panel, int control, int event, void* callbackData,
                     std::intptr_t eventData1, std::intptr_t eventData2);
int Scann_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                   std::intptr_t eventData2);
int Start_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                   std::intptr_t eventData2);
int Stopp_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                   std::intptr_t eventData2);
int Combuttons_Callback(int panel, int control, int event, void* callbackData,
                        std::intptr_t eventData1, std::intptr_t eventData2);
void Menu_Com_Datei(int menuBar, int menuItem, void* callbackData, int panel);
void Menu_Com_Fenster(int menuBar, int menuItem, void* callbackData, int panel);

// Registers the callbacks of the connection and status windows by their names.
void ComPanelCallbacksRegistrieren();
