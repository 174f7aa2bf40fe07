// The dither: its pop-up DITHERPNL, the computation of table and divider, and the
// dither switch of the curve window.
#pragma once

#include <cstdint>

int Ditherbutton_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
int Ditheraktiv_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int Ditherpanel_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
int Dither_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                    std::intptr_t eventData2);
// After every change attempt of the curve-count mode: the record computed again for the
// mode's tick and committed. 0.
int DitherNeuBerechnen();
// The amplitude field's label and value in the unit of the current curve. 0.
int DitherpanelYAchseSkalieren();
