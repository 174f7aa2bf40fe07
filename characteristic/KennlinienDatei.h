// The characteristic file *.dme, the window title, the comment editor and preview, and
// the text export and import.
#pragma once

#include <string>

// One point {4095, 0, 0}, an empty comment, the output-2 box and the rise time at their
// start values, no file name.
[[nodiscard]] int KennlinieNeu();
[[nodiscard]] int KennlinieLaden();
// Asks for a file name when neuerName is set or none is known. A cancelled dialog is 0
// with sgKennlGeaendert still set.
[[nodiscard]] int KennlinieSpeichern(char neuerName);
[[nodiscard]] int KennlinieImportieren();
[[nodiscard]] int KennlinieExportieren();
// Remembers the path in sgKennlDateiname and sets the window title.
void KennlFenstertitelSetzen(const std::string& pfad);
// The modal comment editor for the characteristic's comment.
void KennlKommentarBearbeiten();
// The start of the comment (Windows-1252) in KENNLPNL_KOMMENTARVORSCHAU.
void KennlKommentarvorschauSetzen(const char* text);
