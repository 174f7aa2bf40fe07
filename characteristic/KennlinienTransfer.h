// The characteristic to the box's slot and back: the slot image and its block
// transfer, and the selection of a slot through output 4 with the rise time.
#pragma once

#include <cstdint>

// Writes the characteristic into the slot of KENNLPNL_KURVENNR; returns only its own
// refusals (table length, slot number), device errors go to the error display.
[[nodiscard]] int KennlinieSenden();
// Reads the slot back into the characteristic; returns only its own refusals, an
// allocation failure and a failed mode read.
[[nodiscard]] int KennlinieLesen();

// Callbacks of the rise-time slide and of "über Ausg.4 anwählen".
int Anstiegszeit_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
int Ausgang4Setzen_Callback(int panel, int control, int event, void* callbackData,
                            std::intptr_t eventData1, std::intptr_t eventData2);
