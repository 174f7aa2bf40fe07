// The status and fault bits of the box on the connection window and the status
// window TEMPPNL, the start/stop input, and the periodic status query.
#pragma once

#include <cstdint>

void StatusLEDsSetzen(int status, int fehler);
void StatusLEDsDimmen(int dim);
// ein: 1 makes input 4 the start/stop signal, 0 an analogue input.
[[nodiscard]] int StartStoppEingangSetzen(int ein);
void StatusbitsAnzeigen();
void FehlerbitsAnzeigen();

// Switches the periodic query on (LEDs undimmed, timer enabled, toggle 1) or off
// (LEDs dimmed, timer disabled, toggle 0). The toggle itself also clears the error
// display when it switches on.
void StatusabfrageSchalten(int ein);
// The toggle's state: 1 while the query runs.
int StatusabfrageLaeuft();

int Statustimer_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int Statusabfrage_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
int Fehlerabfrage_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
int StartStoppEingang_Callback(int panel, int control, int event, void* callbackData,
                               std::intptr_t eventData1, std::intptr_t eventData2);
int StatusbitsHilfe_Callback(int panel, int control, int event, void* callbackData,
                             std::intptr_t eventData1, std::intptr_t eventData2);
int HilfetexteCom_Callback(int panel, int control, int event, void* callbackData,
                           std::intptr_t eventData1, std::intptr_t eventData2);
