/*
 * Wraps the file dialogs of the editors: choosing a path, offering a loaded file's configuration,
 * and reporting an import error. KonfigurationAusDateiAnbieten works on the global gKonfig.
 */
#include "curves/editor/Dateidialoge.h"

#include "frame/Fenstermodule.h"
#include "frame/KonfigPanel.h"
#include "platform/ui/ui.h"

namespace {
constexpr int kLaden = 1;
constexpr int kNichtLaden = 2;
}  // namespace

bool DateiWaehlen(const Dateidialog& dialog, std::string* pfad) {
    std::string gewaehlt;
    // The pattern serves as both the default file spec and the type list.
    const int r = ui::FileSelectPopup("", dialog.muster, dialog.muster, dialog.titel, dialog.knopf,
                                      dialog.endungFest ? 1 : 0, 0, 1, 1, &gewaehlt);
    // A result of 0 or less leaves *pfad untouched.
    if (r <= 0) {
        return false;
    }
    *pfad = gewaehlt;
    return true;
}

void KonfigurationAusDateiAnbieten(const KonfigDaten& ausDatei, const std::string& frage) {
    // The question is asked only when KonfigurationenVergleichen returns 0.
    if (KonfigurationenVergleichen(ausDatei, gKonfig) != 0) {
        return;
    }
    const int antwort = ui::GenericMessagePopup("Konfiguration laden?", frage, "laden",
                                                "nicht laden", "", kLaden, kNichtLaden, kLaden);
    if (antwort == kLaden) {
        KonfigurationSetzen(ausDatei);
        FensterNeuSkalieren();
    }
}

int ImportfehlerMelden(const Importfehler& fehler) {
    // An empty message shows no pop-up, but the code is still returned.
    if (!fehler.meldung.empty()) {
        ui::MessagePopup("Importfehler", fehler.meldung);
    }
    return fehler.code;
}
