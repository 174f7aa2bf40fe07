// The characteristic file *.dme, the window title, the comment editor and preview, and
// the text export and import, as the characteristic window's file menu calls them.
//
// Saves build the whole file in memory and replace the old one in one step: a failed
// save leaves it byte for byte, and title, file name and changed flag as they were.
// Loads and imports check the whole file before anything changes.
#pragma once

#include <string>

#include "characteristic/KennlinienDateiformat.h"
#include "characteristic/KennlinienTextformat.h"

inline constexpr int kFehlerKennlSpeichernOeffnen = -308515;
inline constexpr int kFehlerKennlSpeichernSchreiben = -301516;
inline constexpr int kFehlerKennlLadenOeffnen = -308518;

// One point {4095, 0, 0}, an empty comment, output 2 at 0 digits of input 2's scaling,
// rise time 0.1, no file name: 0, or -600503 with everything as it was.
[[nodiscard]] int KennlinieNeu();
// Asks about unsaved changes, then for the file; takes points, comment, rise time,
// perhaps the configuration, and output 2. A refusal clears only name and title.
[[nodiscard]] int KennlinieLaden();
// Asks for a file name when neuerName is set or none is known. A cancelled dialog is 0
// with sgKennlGeaendert still set.
[[nodiscard]] int KennlinieSpeichern(char neuerName);
// Replaces the points (one undo step, the changed flag set); comment, output 2, rise
// time and title stay. A refusal shows its message in "Importfehler" and returns its code.
[[nodiscard]] int KennlinieImportieren();
[[nodiscard]] int KennlinieExportieren();
// Remembers the path in sgKennlDateiname and sets the window title.
void KennlFenstertitelSetzen(const std::string& pfad);
// The modal comment editor for the characteristic's comment.
void KennlKommentarBearbeiten();
// The start of the comment (Windows-1252) in KENNLPNL_KOMMENTARVORSCHAU.
void KennlKommentarvorschauSetzen(const char* text);
