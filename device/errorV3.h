// Error codes and their messages.
//
// A Fehlercode is class * 1000 - site with a negative class; the class picks
// the catalogue text, the site names the check that fired. Texts are UTF-8.
#pragma once

#include <string>

// The text of the code's class in the current language. The pointer stays
// valid until the next call (one shared buffer, user-interface thread only).
const char* QEL_Fehlermeldung(int code);

// 1 German (start value), 2 English; any other value means German.
void QEL_Fehlersprache(int sprache);

// Title of the error pop-up for a code: "Fehler #<-code>" ("Error #..." in
// English). False when nothing is to be shown (class -6); the title is then empty.
bool QEL_FehlerpopupTitel(int code, std::string* titel);

// Title of the second pop-up form: the caller's text, " #" and -code in both
// languages, at most 99 characters (the caller's text is shortened, never the
// number). False for class -6.
bool QEL_Fehlerpopup2Titel(int code, const char* text, std::string* titel);
