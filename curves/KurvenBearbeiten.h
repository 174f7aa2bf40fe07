// Editing the current curve: the main graph's callback with its tools, the undo ring
// and the clipboard on the mark.
#pragma once

#include <cstdint>

int Graph_Callback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                   std::intptr_t eventData2);
// A snapshot of the current curve before an edit; marks the curves changed.
void RueckgaengigSichern();
void KurveRueckgaengig();
void KurveWiederherstellen();
// The marked points into the clipboard: 0 or -600460.
[[nodiscard]] int MarkierungKopieren();
// Deletes the marked points; with 1 after a snapshot.
void MarkierungLoeschen(char sichern);
// The clipboard in place of the marked points: 0 or -600461.
[[nodiscard]] int MarkierungEinfuegen();
