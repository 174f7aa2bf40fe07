/*
 * Both pop-ups first ask the error catalogue for a title and show nothing when it declines;
 * otherwise the title and the catalogue's class text go to the message pop-up.
 */
#include "frame/Fehlerpopup.h"

#include <string>

#include "device/errorV3.h"
#include "platform/ui/ui.h"

void QEL_Fehlerpopup(int code) {
    std::string titel;
    if (!QEL_FehlerpopupTitel(code, &titel)) {
        return;
    }
    ui::MessagePopup(titel, QEL_Fehlermeldung(code));
}

void QEL_Fehlerpopup2(int code, const char* titel) {
    std::string ganz;
    if (!QEL_Fehlerpopup2Titel(code, titel != nullptr ? titel : "", &ganz)) {
        return;
    }
    ui::MessagePopup(ganz, QEL_Fehlermeldung(code));
}
