// The two error pop-ups of the error module, on the user-interface layer's message
// pop-up. Kept apart from errorV3 so the command library needs no window code.
#pragma once

// "Fehler #<-code>" ("Error #..." in English) with the class text; nothing for class -6.
void QEL_Fehlerpopup(int code);
// The caller's title followed by " #<-code>", with the class text; nothing for class -6.
void QEL_Fehlerpopup2(int code, const char* titel);
