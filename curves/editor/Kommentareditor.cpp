#include "curves/editor/Kommentareditor.h"

#include <algorithm>

#include "dmv7rsteuerung_kurven.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

// The text box's lines joined with single line feeds, none after the last.
std::string TextboxLesen(int popup) {
    int zeilen = 0;
    ui::GetNumTextBoxLines(popup, KOMM1PNL_TEXTBOX, &zeilen);
    std::string text;
    for (int i = 0; i < zeilen; ++i) {
        int laenge = 0;
        std::string zeile;
        ui::GetTextBoxLineLength(popup, KOMM1PNL_TEXTBOX, i, &laenge);
        ui::GetTextBoxLine(popup, KOMM1PNL_TEXTBOX, i, &zeile);
        if (i > 0) {
            text.push_back('\n');
        }
        text.reserve(text.size() + static_cast<std::size_t>(std::max(laenge, 0)));
        text += zeile;
    }
    return text;
}

}  // namespace

void KommentarEditorZeigen(int popup, const std::string& titel, std::span<char> kommentar,
                           char& geaendert, Kommentarvorschau vorschau) {
    const std::string alt = KommentarAusPuffer(kommentar);
    ui::SetPanelAttribute(popup, ui::attr::kTitle, titel);
    ui::ResetTextBox(popup, KOMM1PNL_TEXTBOX, util::Cp1252ToUtf8(alt));
    // The keyboard starts in the text each time, not on the OK pressed last time.
    ui::SetPanelAttribute(popup, ui::attr::kActiveControl, KOMM1PNL_TEXTBOX);
    ui::InstallPopup(popup);
    for (;;) {
        int panel = 0, control = 0;
        const int e = ui::GetUserEvent(1, &panel, &control);
        // A loop that can take no more input (the program is ending) keeps what was
        // typed, as OK would.
        if (e < 0 || (e == ui::event::kCommit && panel == popup && control == KOMM1PNL_OK)) {
            break;
        }
    }
    std::string neu = util::Utf8ToCp1252(TextboxLesen(popup));
    KommentarInPuffer(neu, kommentar);
    neu = KommentarAusPuffer(kommentar);
    if (vorschau != nullptr) {
        vorschau(neu.c_str());
    }
    ui::RemovePopup(0);
    if (neu != alt) {
        geaendert = 1;
    }
}
