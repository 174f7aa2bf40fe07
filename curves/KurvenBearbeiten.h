// Editing the current curve: the undo ring and the clipboard on the mark. The main
// graph's callback and its tools are KurvenWerkzeuge.h.
#pragma once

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
