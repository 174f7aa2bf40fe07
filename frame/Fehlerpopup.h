// The two error pop-ups on the user-interface layer's message pop-up. Their titles and
// texts come from the error catalogue of device/errorV3, which knows no window.
#pragma once

// "Fehler #<-code>" ("Error #..." in English) with the class text; nothing for class -6.
void QEL_Fehlerpopup(int code);
// The caller's title followed by " #<-code>", with the class text; nothing for class -6.
void QEL_Fehlerpopup2(int code, const char* titel);
