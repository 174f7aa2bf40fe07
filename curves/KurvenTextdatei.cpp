// The curves as text: the export, and the import with its undo snapshots.
#include <algorithm>
#include <utility>

#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenDatei.h"
#include "curves/KurvenModus.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenTextformat.h"
#include "curves/editor/Dateidialoge.h"
#include "curves/editor/Textformat.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kFehlerExportOeffnen = -308441;
constexpr int kFehlerExportSchreiben = -301442;
constexpr int kFehlerImportOeffnen = -308445;
constexpr int kFehlerImportLesen = -304446;
constexpr int kFehlerUebernehmen = -600459;

constexpr Dateidialog kExportDialog{"Kurven exportieren", "*.txt", ui::FileButton::kSave, false};
constexpr Dateidialog kImportDialog{"Kurven importieren", "*.txt", ui::FileButton::kLoad, false};

}  // namespace

int KurvenExportieren() {
    std::string pfad;
    if (!DateiWaehlen(kExportDialog, &pfad)) {
        return 0;
    }
    // One write: a failure cannot tell which line it met, and the old file stays.
    return KurvenTextBauen(PunkteAllerKurven(), kFehlerExportSchreiben)
        .Save(pfad, kFehlerExportOeffnen);
}

int KurvenImportieren() {
    std::string pfad;
    if (!DateiWaehlen(kImportDialog, &pfad)) {
        return 0;
    }
    std::string bytes;
    int code =
        DateiEinlesen(pfad, kImportMaxBytes, &bytes, kFehlerImportOeffnen, kFehlerImportLesen);
    if (code != 0) {
        return code;
    }
    KurvenImport arbeit;
    Importfehler fehler;
    if (KurvenTextAuswerten(std::move(bytes), &arbeit, &fehler) != 0) {
        return ImportfehlerMelden(fehler);
    }
    // Each replaced curve gets its own snapshot, taken as its curve.
    const int bisher = sgak;
    for (int k = 0; k < kKurven && code == 0; ++k) {
        const KurvenDaten& neu = arbeit[static_cast<std::size_t>(k)];
        if (neu.anzahl > 0) {
            sgak = k;
            RueckgaengigSichern();
            code = KurveUebernehmen(sgKurven[static_cast<std::size_t>(k)], neu);
        }
    }
    sgak = bisher;
    RueckgaengigDimmungSetzen();
    // Also after a failed commit: the curves replaced so far must fit the mode.
    (void)KurvenanzahlUebernehmen(sgKurvenanzahl, sgKurvenanzahl);
    return code;
}

char ErstesZeichen(const char* zeile) {
    return zeile != nullptr ? ErstesNichtLeerzeichen(zeile) : '\0';
}

int KurveUebernehmen(KurvenDaten& ziel, const KurvenDaten& quelle) {
    const int n = Punktzahl(quelle);
    if (!PunkteGroesseAendern(ziel, n)) {
        return kFehlerUebernehmen;
    }
    std::copy_n(quelle.punkte.begin(), n, ziel.punkte.begin());
    ziel.anzahl = n;
    return 0;
}
