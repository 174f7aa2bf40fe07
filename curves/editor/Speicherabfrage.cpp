#include "curves/editor/Speicherabfrage.h"

#include "frame/Fehlerpopup.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {
constexpr int kJa = 1;
constexpr int kNein = 2;
constexpr int kAbbrechen = 3;
}  // namespace

int AbbruchWeilNichtGespeichertFragen(const char& geaendert, const std::string& dateiname,
                                      const std::string& standardname, Speichern speichern) {
    if (geaendert == 0) {
        return 0;
    }
    std::string name;
    util::SplitPath(dateiname, nullptr, nullptr, &name);
    if (name.empty()) {
        name = standardname;
    }
    // The name is text, never part of a format: a "%" in a file name stays a "%".
    const int antwort =
        ui::GenericMessagePopup("Warnung", "Möchten Sie die Änderungen in " + name + " speichern?",
                                "Ja", "Nein", "Abbrechen", kAbbrechen, kAbbrechen, kAbbrechen);
    if (antwort == kNein) {
        return 0;
    }
    if (antwort != kJa) {
        return 1;
    }
    const int code = speichern != nullptr ? speichern(0) : 0;
    if (code != 0) {
        QEL_Fehlerpopup(code);
        return 1;
    }
    // A save whose file dialog was cancelled returns 0 and leaves the data unsaved.
    return geaendert != 0 ? 1 : 0;
}
