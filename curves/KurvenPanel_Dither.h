// The dither: its pop-up DITHERPNL, the computation of table and divider, and the
// dither switch of the curve window. It reaches the curve module only through the
// accessors of KurvenpanelZugriff.h.
#pragma once

#include <cstdint>

// Direct-help mode: every event shows the button's text; otherwise a commit opens the
// pop-up filled from the committed record.
int Ditherbutton_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
// Direct-help mode: every event shows the switch's text; otherwise a commit stores the
// switch in the current curve's record too.
int Ditheraktiv_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
// The close box removes the pop-up; nothing is committed.
int Ditherpanel_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
// Commits only: form, amplitude and frequency compute, "Abbruch" leaves, OK commits.
int Dither_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                    std::intptr_t eventData2);

// The pop-up filled from the committed record, then computed. 0.
int DitherpanelWerteLaden();
// Amplitude, table, divider and reached frequency from the pop-up's fields; plots one
// period and writes the work copy. 0.
int DitherBerechnen();
// n step values (physical) as one closed period of a red staircase. 0.
int DitherZeichnen(int panel, int graph, const double* werte, int n);
// The work copy becomes the committed record, whole. 0.
int DitherUebernehmen();
// The committed record computed again for the tick of the mode in force, from its own
// digital values (DitherFuerModus): divider and reached frequency follow the tick, form,
// frequency, amplitude and table stay. Every road that brings another mode calls it (the
// ring after every change attempt). 0.
int DitherNeuBerechnen();
// The amplitude field's label and value in the unit of the current curve. 0.
int DitherpanelYAchseSkalieren();

// Back to the start state of the module (work copy zero, amplitude 100); for tests.
void KurvenDitherZuruecksetzen();
