// The curve file: save, load, append, "Neu", the window title and the comment editor.
#include "curves/KurvenDatei.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "curves/KurvenDateiFormat.h"
#include "curves/KurvenModus.h"
#include "curves/KurvenPanel.h"
#include "curves/editor/Dateidialoge.h"
#include "curves/editor/Fenstertitel.h"
#include "curves/editor/Kommentareditor.h"
#include "curves/editor/Textformat.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/files.h"

namespace {

// Returned unchanged to the caller: one code for a save file that could not be opened, one for a
// failed write, one for a load file that could not be opened.
constexpr int kFehlerSpeichernOeffnen = -308432;
constexpr int kFehlerSpeichernSchreiben = -301433;
constexpr int kFehlerLadenOeffnen = -308435;

constexpr const char* kTitel = "Kurvengenerator";
// The single point every curve gets from "Neu".
constexpr KurvenPunkt kNeuerPunkt{.y = 0, .laenge = 1, .zeitbasis = 5};

constexpr const char* kKonfigurationsfrage =
    "Die Konfiguration (siehe Fenster 'Konfiguration') der geladenen\n"
    "Kurven unterscheidet sich von der aktuellen Konfiguration.\n"
    "Soll die Konfiguration zusammen mit den Kurven geladen werden\n"
    "oder soll die aktuelle Konfiguration behalten werden?";

constexpr Dateidialog kSpeichernDialog{"Kurve speichern", "*.dmr", ui::FileButton::kSave, true};
constexpr Dateidialog kLadenDialog{"Kurve laden", "*.dmr", ui::FileButton::kLoad, true};
constexpr Dateidialog kAnhaengenDialog{"Kurven anhängen", "*.dmr", ui::FileButton::kLoad, true};

// A view over the whole comment buffer, kKommentarBytes long after "Neu" or a load.
std::span<char> Kommentarpuffer(std::size_t k) {
    util::SeamVector<char>& puffer = sgKurven[k].kommentar;
    return {puffer.data(), puffer.size()};
}

// Snapshot of the state for saving: the comments are read back from their buffers and the dither
// switch from the panel.
KurvenDateiKopf KopfAusZustand() {
    KurvenDateiKopf kopf;
    kopf.modus = sgKurvenanzahl;
    for (std::size_t k = 0; k < kKurven; ++k) {
        kopf.kommentare[k] = KommentarAusPuffer(Kommentarpuffer(k));
        kopf.zyklen[k] = sgZyklen[k];
        kopf.ruhezustand[k] = sgRuhezustand[k];
    }
    kopf.dither = sgDither;
    // The file keeps the switch, not the word of the committed record.
    int schalter = 0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_DITHERAKTIV, &schalter);
    kopf.dither.ditherAktiv = schalter;
    kopf.konfig = gKonfig;
    return kopf;
}

// Load and append: the file is read and checked whole, with everything it needs
// allocated, before the curves change.
int DateiEinlesenUndUebernehmen(const Dateidialog& dialog, bool anhaengen) {
    std::string pfad;
    // A cancelled dialog returns 0 and changes nothing.
    if (!DateiWaehlen(dialog, &pfad)) {
        return 0;
    }
    // Title and remembered name are cleared once a file is chosen, so a refused file leaves them
    // cleared.
    FenstertitelSetzen("");
    KurvenDatei datei;
    std::array<util::SeamVector<char>, kKurven> kommentare;
    {
        // Scoped so the raw file bytes are freed before the curves are swapped.
        std::string bytes;
        int code = DateiEinlesen(pfad, kKurvenDateiMaxBytes, &bytes, kFehlerLadenOeffnen,
                                 kFehlerKurvenDateiKopf);
        if (code != 0) {
            return code;
        }
        // When appending, each curve's present points are copied in front of the file's, so after
        // the swap a curve holds its old points and then the new ones.
        const KurvenPunkteSicht davor = PunkteAllerKurven();
        code = KurvenDateiAuswerten(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &datei,
            anhaengen ? &davor : nullptr);
        if (code != 0) {
            return code;
        }
        if (!anhaengen) {
            try {
                // The comment buffers are allocated here, before any state changes; a shortage is
                // reported with the point-count code.
                for (auto& puffer : kommentare) {
                    puffer.assign(kKommentarBytes, '\0');
                }
            } catch (const std::bad_alloc&) {
                return kFehlerKurvenDateiPunktzahl;
            }
        }
    }

    // In one step: nothing below can fail.
    const KurvenDateiKopf& kopf = datei.kopf;
    for (std::size_t k = 0; k < kKurven; ++k) {
        KurvenDaten& kurve = sgKurven[k];
        // The old points end up in datei and are freed when it leaves scope.
        kurve.punkte.swap(datei.punkte[k]);
        kurve.anzahl = static_cast<std::int32_t>(kurve.punkte.size());
        if (!anhaengen) {
            kurve.kommentar.swap(kommentare[k]);
            KommentarInPuffer(kopf.kommentare[k], Kommentarpuffer(k));
            sgZyklen[k] = kopf.zyklen[k];
            sgRuhezustand[k] = kopf.ruhezustand[k];
        }
    }
    // The dither the curves came with belongs to the file's mode; appended curves keep
    // the one in force.
    int ditherModus = sgKurvenanzahl;
    if (!anhaengen) {
        // The panel switch gets the file's dither state, normalised to 0 or 1.
        ui::SetCtrlVal(gKurvenpanel, KURVENPNL_DITHERAKTIV, kopf.dither.ditherAktiv != 0 ? 1 : 0);
        sgDither = kopf.dither;
        ditherModus = kopf.modus;
    }

    KonfigurationAusDateiAnbieten(kopf.konfig, kKonfigurationsfrage);
    FenstertitelSetzen(pfad);
    (void)KurvenanzahlUebernehmen(kopf.modus, ditherModus);
    // Appended curves belong to no file as they are: the prompt names the file.
    sgKurvenGeaendert = anhaengen ? 1 : 0;
    return 0;
}

}  // namespace

// All or nothing: everything is allocated first, then only swaps and plain stores follow, so a
// shortage returns kFehlerKurvenpunkte with the curves untouched.
int KurvenNeu() {
    std::array<util::SeamVector<KurvenPunkt>, kKurven> punkte;
    std::array<util::SeamVector<char>, kKurven> kommentare;
    try {
        for (std::size_t k = 0; k < kKurven; ++k) {
            punkte[k].assign(1, kNeuerPunkt);
            kommentare[k].assign(kKommentarBytes, '\0');
        }
    } catch (const std::bad_alloc&) {
        return kFehlerKurvenpunkte;
    }
    for (std::size_t k = 0; k < kKurven; ++k) {
        sgKurven[k].punkte.swap(punkte[k]);
        sgKurven[k].kommentar.swap(kommentare[k]);
        sgKurven[k].anzahl = 1;
        sgZyklen[k] = 0;
        sgRuhezustand[k] = 0;
    }
    FenstertitelSetzen("");
    return 0;
}

int KurvenLaden() {
    // A nonzero answer means the user cancelled at the unsaved-changes prompt; that is no error.
    if (AbbruchWeilKurvenNichtGespeichert() != 0) {
        return 0;
    }
    return DateiEinlesenUndUebernehmen(kLadenDialog, false);
}

int KurvenAnhaengen() {
    return DateiEinlesenUndUebernehmen(kAnhaengenDialog, true);
}

int KurvenSpeichern(char neuerName) {
    std::string pfad = sgDateiname;
    // The dialog opens only for "save as" or when no name is known; cancelling returns 0 with
    // nothing written.
    if ((neuerName != 0 || pfad.empty()) && !DateiWaehlen(kSpeichernDialog, &pfad)) {
        return 0;
    }
    const std::string bytes = KurvenDateiBauen(KopfAusZustand(), PunkteAllerKurven());
    // The write replaces the file whole; on failure the helper's result becomes one of the two
    // save codes and the old file stays.
    const int code = util::SaveErrorCode(util::WriteFileAtomically(pfad, bytes),
                                         kFehlerSpeichernOeffnen, kFehlerSpeichernSchreiben);
    if (code != 0) {
        return code;
    }
    // Title, name and changed flag change only after a successful write.
    FenstertitelSetzen(pfad);
    sgKurvenGeaendert = 0;
    return 0;
}

void FenstertitelSetzen(const std::string& pfad) {
    FenstertitelSetzen(gKurvenpanel, kTitel, pfad, sgDateiname);
}

void KommentarBearbeiten() {
    const auto k = static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1));
    // Curves count from 1 in the title: sgak 0 gives "Kommentar - Kurve 1".
    KommentarEditorZeigen(sgKommentarpanel, "Kommentar - Kurve " + std::to_string(k + 1),
                          Kommentarpuffer(k), sgKurvenGeaendert, KommentarvorschauSetzen);
}
