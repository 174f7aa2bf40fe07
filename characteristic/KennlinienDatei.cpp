/*
 * Saves, loads, exports and imports the active characteristic sgKennlinie[sgKennlak] through file
 * dialogs. The file text is built and parsed by KennlinienDateiBauen/Lesen and
 * KennlinienTextBauen/Lesen. Each entry returns 0 when the user cancels or everything succeeds,
 * and an error code otherwise. A successful save or load puts the path in the window title and
 * clears sgKennlGeaendert. The output-2 limit and the rise time pass between the file and the
 * controls KENNLPNL_BEGRENZUNG and KENNLPNL_ANSTIEGSZEIT.
 */
#include "characteristic/KennlinienDatei.h"

#include <span>
#include <utility>

#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "curves/editor/Dateidialoge.h"
#include "curves/editor/Fenstertitel.h"
#include "curves/editor/Kommentareditor.h"
#include "curves/editor/Kommentarvorschau.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/files.h"

namespace {

constexpr const char* kTitel = "Kennlinienregler";
constexpr const char* kKonfigurationFrage =
    "Die Konfiguration (siehe Fenster 'Konfiguration') der geladenen\n"
    "Kennlinie unterscheidet sich von der aktuellen Konfiguration.\n"
    "Soll die Konfiguration zusammen mit der Kennlinie geladen werden\n"
    "oder soll die aktuelle Konfiguration behalten werden?";

constexpr Dateidialog kSpeichernDialog{"Kennlinie speichern", "*.dme", ui::FileButton::kSave, true};
constexpr Dateidialog kLadenDialog{"Kennlinie laden", "*.dme", ui::FileButton::kLoad, true};
constexpr Dateidialog kExportDialog{"Kennlinie exportieren", "*.txt", ui::FileButton::kSave, false};
constexpr Dateidialog kImportDialog{"Kennlinie importieren", "*.txt", ui::FileButton::kLoad, false};

KennlinienDaten& Kurve() {
    return sgKennlinie[static_cast<std::size_t>(sgKennlak)];
}

std::span<const KurvenPunkt> Punkte() {
    const KennlinienDaten& k = Kurve();
    // Covers the first anzahl points; a negative count gives an empty span.
    return {k.punkte.data(), static_cast<std::size_t>(std::max(k.anzahl, 0))};
}

std::span<char> Kommentarpuffer() {
    KennlinienDaten& k = Kurve();
    return {k.kommentar.data(), k.kommentar.size()};
}

// v starts at 0.0, so a read that leaves it untouched yields 0.
double Wert(int control) {
    double v = 0.0;
    ui::GetCtrlVal(gKennlinienpanel, control, &v);
    return v;
}

}  // namespace

void KennlFenstertitelSetzen(const std::string& pfad) {
    FenstertitelSetzen(gKennlinienpanel, kTitel, pfad, sgKennlDateiname);
}

void KennlKommentarBearbeiten() {
    KommentarEditorZeigen(sgKennlKommentarpanel, "Kommentar - Kennlinie", Kommentarpuffer(),
                          sgKennlGeaendert, KennlKommentarvorschauSetzen);
}

void KennlKommentarvorschauSetzen(const char* text) {
    KommentarvorschauZeigen(gKennlinienpanel, KENNLPNL_KOMMENTARVORSCHAU, text);
}

int KennlinieNeu() {
    // Space for one point is taken first. If that fails, the record, comment and controls stay
    // unchanged and the code is passed on.
    if (const int code = KennlPunkteAllozieren(sgKennlak, 1); code != 0) {
        return code;
    }
    KennlinienDaten& k = Kurve();
    // A new characteristic is one point at digit 4095 with zero length, which the drawing extends
    // flat to the end of the range.
    k.punkte[0] = {.y = 4095, .laenge = 0, .zeitbasis = 0};
    k.anzahl = 1;
    KommentarInPuffer("", Kommentarpuffer());
    // Output 2 starts at the physical value of digit 0 through channel 1's scaling. The rise time
    // starts at its minimum of 0.1 ms.
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_BEGRENZUNG, KennlXPhysikalischAusXDigital(1, 0.0));
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, 0.1);
    KennlFenstertitelSetzen("");
    return 0;
}

int KennlinieSpeichern(char neuerName) {
    std::string pfad = sgKennlDateiname;
    // A nonzero neuerName, or a record with no file name yet, opens the dialog. Cancelling it
    // returns 0 and leaves the name and the changed flag as they were.
    if ((neuerName != 0 || pfad.empty()) && !DateiWaehlen(kSpeichernDialog, &pfad)) {
        return 0;
    }
    // Output 2 is stored through input 2's scaling, as files have always held it.
    const std::string datei =
        KennlinienDateiBauen(KommentarAusPuffer(Kommentarpuffer()), gKonfig,
                             KennlXDigitalAusXPhysikalisch(1, Wert(KENNLPNL_BEGRENZUNG)),
                             Wert(KENNLPNL_ANSTIEGSZEIT), Punkte());
    // The title and the changed flag are updated only after the write reports success; a failed
    // write returns its code with both unchanged.
    if (const int code =
            util::SaveErrorCode(util::WriteFileAtomically(pfad, datei),
                                kFehlerKennlSpeichernOeffnen, kFehlerKennlSpeichernSchreiben);
        code != 0) {
        return code;
    }
    KennlFenstertitelSetzen(pfad);
    sgKennlGeaendert = 0;
    return 0;
}

int KennlinieLaden() {
    if (AbbruchWeilKennlinieNichtGespeichert() != 0) {
        return 0;
    }
    std::string pfad;
    if (!DateiWaehlen(kLadenDialog, &pfad)) {
        return 0;
    }
    // The title is cleared before reading, so a load that fails after this point leaves the window
    // without a file name.
    KennlFenstertitelSetzen("");
    std::string bytes;
    if (const int code = DateiEinlesen(pfad, kKennlDateiMaxBytes, &bytes, kFehlerKennlLadenOeffnen,
                                       kFehlerKennlDateiKurz);
        code != 0) {
        return code;
    }
    KennlinienDateiInhalt inhalt;
    if (const int code = KennlinienDateiLesen(bytes, &inhalt); code != 0) {
        return code;
    }
    KennlinienDaten& k = Kurve();
    // The count comes from the parsed vector just before the swap, so anzahl matches the points
    // now held.
    k.anzahl = static_cast<std::int32_t>(inhalt.punkte.size());
    k.punkte.swap(inhalt.punkte);
    KommentarInPuffer(inhalt.kommentar, Kommentarpuffer());
    // As stored: only the user's entry is quantised.
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, inhalt.anstiegszeit);
    // "laden" rescales the windows; output 2 then shows in the units now in force.
    KonfigurationAusDateiAnbieten(inhalt.konfig, kKonfigurationFrage);
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_BEGRENZUNG,
                   KennlXPhysikalischAusXDigital(1, inhalt.ausgang2));
    KennlFenstertitelSetzen(pfad);
    sgKennlGeaendert = 0;
    return 0;
}

int KennlinieExportieren() {
    std::string pfad;
    if (!DateiWaehlen(kExportDialog, &pfad)) {
        return 0;
    }
    return KennlinienTextBauen(Punkte()).Save(pfad, kFehlerKennlExportOeffnen);
}

int KennlinieImportieren() {
    std::string pfad;
    if (!DateiWaehlen(kImportDialog, &pfad)) {
        return 0;
    }
    std::string bytes;
    if (const int code = DateiEinlesen(pfad, kImportMaxBytes, &bytes, kFehlerKennlImportOeffnen,
                                       kFehlerKennlImportLesen);
        code != 0) {
        return code;
    }
    KennlinienDaten arbeit;
    // Parsing into a separate record leaves the current characteristic untouched when the text is
    // rejected. The undo copy is saved only once the import has parsed.
    if (const Importfehler fehler = KennlinienTextLesen(std::move(bytes), &arbeit);
        fehler.code != 0) {
        return ImportfehlerMelden(fehler);
    }
    KennlRueckgaengigSichern();
    return KennlinieUebernehmen(Kurve(), arbeit);
}
