// The comment editor of both editors: each loads its own instance of the pop-up
// KOMM1PNL (a text box limited to 999 characters and an OK button, the only way out).
#pragma once

#include <span>
#include <string>

// The editor's comment preview (KommentarvorschauSetzen, KennlKommentarvorschauSetzen).
using Kommentarvorschau = void (*)(const char* kommentar);

// Shows the comment in the pop-up under `titel`, waits (the event loop running) for
// the OK of this very pop-up, and takes the text box back: its lines joined with line
// feeds, in Windows-1252 (characters it lacks become '?'), at most 999 bytes and never
// more than the buffer holds besides its NUL. Then the preview shows the new comment,
// the pop-up goes, and `geaendert` is set when the bytes differ from the old ones.
//
// `kommentar` is the editor's NUL-terminated Windows-1252 buffer of 1000 bytes. The
// curve window calls it with "Kommentar - Kurve <n>", sgKurvenGeaendert and
// KommentarvorschauSetzen; the characteristic window with "Kommentar - Kennlinie",
// its comment, sgKennlGeaendert and KennlKommentarvorschauSetzen.
void KommentarEditorZeigen(int popup, const std::string& titel, std::span<char> kommentar,
                           char& geaendert, Kommentarvorschau vorschau);

// The comment of a NUL-terminated buffer: the bytes up to the first NUL, at most 999.
std::string KommentarAusPuffer(std::span<const char> puffer);
// Writes the comment into the buffer, cut to 999 bytes and to the buffer's size less
// its NUL, and zeroes the rest.
void KommentarInPuffer(const std::string& kommentar, std::span<char> puffer);
