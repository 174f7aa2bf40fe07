// The comment preview of both editors: a string indicator showing the start of the
// current comment.
#pragma once

inline constexpr int kKommentarvorschauZeichen = 30;

// Shows the first 30 characters of a NUL-terminated Windows-1252 comment (as UTF-8)
// in the string control; the comment itself stays whole. nullptr shows nothing.
void KommentarvorschauZeigen(int panel, int control, const char* kommentar);
