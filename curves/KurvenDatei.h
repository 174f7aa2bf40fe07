// The curve file *.dmr, the window title, the comment editor and the text export and
// import of the curve window. The formats themselves are plain data in
// KurvenDateiFormat.h and KurvenTextformat.h.
#pragma once

#include <string>

#include "curves/KurvenModell.h"

// Resets all four curves (one point {0, 1, 10 ms}, empty comment, cycles and rest value
// 0) and forgets the file name; the dither, its switch and the mode stay. All or
// nothing: -600403 with the curves as they were when memory cannot be had.
[[nodiscard]] int KurvenNeu();
// After the unsaved-changes prompt: a file's curves, comments, cycles, rest values,
// dither record and switch, and its mode, maybe its configuration. The file is checked
// whole first; a refused file changes nothing but the title and the remembered name,
// which are cleared once the file is chosen.
[[nodiscard]] int KurvenLaden();
// A file's points behind each curve's own, its mode, maybe its configuration; the
// curves count as changed afterwards.
[[nodiscard]] int KurvenAnhaengen();
// Asks for a file name when neuerName is set or none is known. Replaces the file whole:
// a failure (-308432 nothing could be opened, -301433 the writing failed) leaves the
// old file, the title, the name and the changed flag as they were.
[[nodiscard]] int KurvenSpeichern(char neuerName);
// Remembers the path in sgDateiname and titles the window "Kurvengenerator - <name>",
// or "Kurvengenerator" for an empty path.
void FenstertitelSetzen(const std::string& pfad);
// The modal comment editor for the current curve.
void KommentarBearbeiten();
// All four curves as text (-308441 nothing could be opened, -301442 the writing
// failed; the old file stays as it was).
[[nodiscard]] int KurvenExportieren();
// A text file's curves in place of the curves it holds, each after an undo snapshot;
// a refused file shows its message in "Importfehler" and changes nothing.
[[nodiscard]] int KurvenImportieren();
// The first character of a line that is not a blank, or 0 for an empty or all-blank
// line.
char ErstesZeichen(const char* zeile);
// The source's points in place of the target's (nothing else of the record): 0, or
// -600459 with the target as it was.
[[nodiscard]] int KurveUebernehmen(KurvenDaten& ziel, const KurvenDaten& quelle);
