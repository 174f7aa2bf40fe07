#include "curves/editor/Kommentarvorschau.h"

#include <string>

#include "platform/ui/ui.h"
#include "platform/util/util.h"

void KommentarvorschauZeigen(int panel, int control, const char* kommentar) {
    std::string anfang;
    // One Windows-1252 byte is one character; the buffer is read no further than that.
    for (int i = 0; kommentar != nullptr && i < kKommentarvorschauZeichen && kommentar[i] != '\0';
         ++i) {
        anfang.push_back(kommentar[i]);
    }
    ui::SetCtrlVal(panel, control, util::Cp1252ToUtf8(anfang));
}
