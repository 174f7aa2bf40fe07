// The curve file *.dmr, the window title, the comment editor and the text export and
// import.
#pragma once

#include <string>

// Resets all four curves (one default point, empty comment, cycles and rest value 0)
// and forgets the file name.
[[nodiscard]] int KurvenNeu();
[[nodiscard]] int KurvenLaden();
[[nodiscard]] int KurvenAnhaengen();
// Asks for a file name when neuerName is set or none is known.
[[nodiscard]] int KurvenSpeichern(char neuerName);
// Remembers the path in sgDateiname and sets the window title.
void FenstertitelSetzen(const std::string& pfad);
// The modal comment editor for the current curve.
void KommentarBearbeiten();
[[nodiscard]] int KurvenExportieren();
[[nodiscard]] int KurvenImportieren();
