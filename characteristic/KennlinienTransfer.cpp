/*
 * Moves the active characteristic between the editor and one slot of the box over the open COM
 * port. To send, AbbildBauen builds the slot image from the curve, the output-2 limit and the
 * rise-time code. The mode byte is then checked, all slots are blanked when it does not mark
 * characteristic curves, and the image is written block by block. To read, the mode byte is
 * checked, the slot is read and its checksum tested, and KennlinieDekodieren replaces the curve
 * before the header's values go to the panel controls. A GeraeteZugriff object lives across each
 * road's exchanges, and device failures go to ComFehlerSetzen instead of the return value.
 */
#include "characteristic/KennlinienTransfer.h"

#include <algorithm>
#include <vector>

#include "characteristic/KennlinienAnstiegszeit.h"
#include "characteristic/KennlinienModell.h"
#include "curves/editor/Blocktransfer.h"
#include "device/QELPWL4.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fehlerpopup.h"
#include "frame/Geraetezugriff.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

// KennliniendatenGueltigLesen requires the own bit set and the other bit clear, and the block
// transfer gets both bits for its checks.
constexpr Speicherinhalt kKennlinien{.eigenesBit = 0x02, .anderesBit = 0x04};

constexpr const char* kHilfeAnstiegszeit =
    "Der Kennlinienausgang wird so verzögert, daß er\n"
    "die hier eingestellte Zeit benötigt, um von 0 auf\n"
    "100% anzusteigen (oder abzufallen).\n"
    "Diese Einstellung dient zur Unterdrückung von\n"
    "Schwingungen.";
constexpr const char* kHilfeAusgang4 =
    "Setzt Ausgang 4 der DMV-7 auf die Auswahlspannung,\n"
    "für die in 'Kurve Nr.' eingestellte Kennlinie.\n"
    "Damit wird diese Kennlinie ausgewählt, falls an\n"
    "der DMV-7 Ausgang 4 mit dem Kennlinienauswahl-\n"
    "Eingang (Eingang 3) verbunden wurde.";

// The slot number as the 'Kurve Nr.' control holds it; every caller passes it through SlotGueltig
// before using it as an address.
int Kurvennummer() {
    int n = 0;
    ui::GetCtrlVal(gKennlinienpanel, KENNLPNL_KURVENNR, &n);
    return n;
}

bool SlotGueltig(int n) {
    return n >= 1 && n <= kKennlSlots;
}

double Wert(int control) {
    double v = 0.0;
    ui::GetCtrlVal(gKennlinienpanel, control, &v);
    return v;
}

// The image of the current characteristic: 0 or -1023505.
int AbbildBauen(KennlinienSpeicherabbild& abbild) {
    // The count is raised to at least 0, so a negative count gives an empty span instead of a huge
    // size_t.
    const KennlinienDaten& kurve = sgKennlinie[static_cast<std::size_t>(sgKennlak)];
    const std::span<const KurvenPunkt> punkte(kurve.punkte.data(),
                                              static_cast<std::size_t>(std::max(kurve.anzahl, 0)));
    // A refusal here, such as a table that is too long, comes back before any device exchange.
    if (const int code = KennlTabelleFuellen(punkte, abbild); code != 0) {
        return code;
    }
    // Output 2's own conversion, clamped in double: within 0..4095 also for a falling
    // scale. The control keeps what the user entered.
    const int ausgang2 =
        KonfigPhysikZuDigitalwert(gKonfig, KonfigSeite::Ausgang, 1, Wert(KENNLPNL_BEGRENZUNG));
    // The header carries the digital output-2 value and the rise-time code, not the physical
    // values shown in the controls.
    KennlKopfFuellen(ausgang2, AnstiegszeitInCode(Wert(KENNLPNL_ANSTIEGSZEIT)), abbild);
    return 0;
}

}  // namespace

int KennliniendatenGueltigLesen(int* gueltig) {
    GeraeteZugriff belegt;
    const int port = OffenerComPort();
    // Without a port the function returns at once and *gueltig is not written.
    if (port < 0) {
        return kFehlerKennlModusKeinPort;
    }
    int modus = 0;
    if (const int code = QELPWL4_ModusLesen(port, ComAdresse(), &modus); code != 0) {
        return code;
    }
    *gueltig = (modus & kKennlinien.eigenesBit) != 0 && (modus & kKennlinien.anderesBit) == 0;
    return 0;
}

int KennlSpeicherabbildSchreiben(std::span<const std::uint8_t> abbild, int start,
                                 bool fortschritt) {
    // The progress display is passed only when asked for, so the blanking loop writes without a
    // pop-up.
    const Fortschrittsanzeige anzeige{.titel = "Daten senden", .text = "Daten senden"};
    return SpeicherBlockweiseSchreiben(start, abbild, kKennlinien, kFehlerKennlSchreibenKeinPort,
                                       fortschritt ? &anzeige : nullptr);
}

int KennlSpeicherabbildLesen(int start, std::span<std::uint8_t> puffer, bool fortschritt) {
    const Fortschrittsanzeige anzeige{.titel = "Daten lesen", .text = "Daten lesen"};
    return SpeicherBlockweiseLesen(start, puffer, kKennlinien, kFehlerKennlLesenKeinPort,
                                   kFehlerKennlLesenVerweigert, fortschritt ? &anzeige : nullptr);
}

int GeraetKennlinienspeicherLeeren() {
    GeraeteZugriff belegt;
    if (OffenerComPort() < 0) {
        return kFehlerKennlLeerenKeinPort;
    }
    const KennlinienLeerabbild leer = KennlLeerabbild();
    // Slots are written in order 1..kKennlSlots, and the loop stops at the first failure, so the
    // earlier slots stay blanked.
    for (int slot = 1; slot <= kKennlSlots; ++slot) {
        if (const int code = KennlSpeicherabbildSchreiben(leer, KennlSlotAdresse(slot), false);
            code != 0) {
            return code;
        }
    }
    return 0;
}

int KennlinieSenden() {
    // The image is built before the slot check and before the box is touched, so a table that is
    // too long is refused with nothing sent.
    KennlinienSpeicherabbild abbild{};
    if (const int code = AbbildBauen(abbild); code != 0) {
        return code;
    }
    // Before any exchange: a bad slot must not blank the box.
    const int slot = Kurvennummer();
    if (!SlotGueltig(slot)) {
        return kFehlerKennlSendenSlot;
    }
    GeraeteZugriff belegt;
    // The error display is cleared first, so after this road it shows only this road's device
    // failure.
    ComFehlerSetzen(0);
    int gueltig = 0;
    if (const int code = KennliniendatenGueltigLesen(&gueltig); code != 0) {
        ComFehlerSetzen(code);
        // A device failure is returned as 0 because the display already shows it, and the button
        // pops up only the road's own refusals.
        return 0;
    }
    if (gueltig == 0) {
        // The box holds no characteristic curves, so every slot is blanked before the target slot
        // gets the new image.
        if (const int code = GeraetKennlinienspeicherLeeren(); code != 0) {
            ComFehlerSetzen(code);
            return 0;
        }
    }
    if (const int code = KennlSpeicherabbildSchreiben(abbild, KennlSlotAdresse(slot), true);
        code != 0) {
        ComFehlerSetzen(code);
    }
    return 0;
}

int KennlinieDekodieren(int c, std::span<const std::uint8_t> abbild, std::size_t erster, int n) {
    // The points are decoded into a local vector and swapped in only on success, so a failure
    // leaves the curve as it was.
    util::SeamVector<KurvenPunkt> punkte;
    const int code = KennlTabelleDekodieren(abbild, erster, n, &punkte);
    // Too many entries: a pop-up is shown here and 0 is returned, with the curve unchanged.
    if (code == kFehlerKennlZuVieleEintraege) {
        QEL_Fehlerpopup(code);
        return 0;
    }
    if (code != 0) {
        return code;
    }
    KennlinienDaten& kurve = sgKennlinie[static_cast<std::size_t>(c)];
    kurve.punkte.swap(punkte);
    // The count is set only after the swap, so count and points change together.
    kurve.anzahl = n;
    return 0;
}

int KennlinieLesen() {
    const int slot = Kurvennummer();
    if (!SlotGueltig(slot)) {
        return kFehlerKennlLesenSlot;
    }
    GeraeteZugriff belegt;
    ComFehlerSetzen(0);
    int gueltig = 0;
    if (const int code = KennliniendatenGueltigLesen(&gueltig); code != 0) {
        // Unlike KennlinieSenden, a failed mode read is returned to the caller rather than shown
        // on the display.
        return code;
    }
    if (gueltig == 0) {
        // The box holds no characteristic curves, so nothing is read and the curve stays as it
        // was.
        ComFehlerSetzen(kFehlerKennlKeineKennlinien);
        return 0;
    }
    std::vector<std::uint8_t> puffer(kKennlAbbildBytes);
    if (const int code = KennlSpeicherabbildLesen(KennlSlotAdresse(slot), puffer, true);
        code != 0) {
        ComFehlerSetzen(code);
        return 0;
    }
    // The fixed-extent span hands the checksum and header readers exactly kKennlAbbildBytes bytes.
    const std::span<const std::uint8_t, kKennlAbbildBytes> abbild(puffer.data(), kKennlAbbildBytes);
    // The checksum covers the whole image and is tested before the header or the table is trusted.
    if (!KennlPruefsummeStimmt(abbild)) {
        ComFehlerSetzen(kFehlerKennlPruefsumme);
        return 0;
    }
    const KennlAbbildKopf kopf = KennlAbbildKopfLesen(abbild);
    if (const int code =
            KennlinieDekodieren(sgKennlak, abbild, kKennlTabelleStart, KennlEintraege(kopf));
        code != 0) {
        // No memory: the button shows it; curve, output 2 and rise time stay.
        return code;
    }
    // An output-2 value outside 0..kDigitalMax only sets the display. The curve has already been
    // replaced, and the rise time below is still set.
    if (kopf.ausgang2 < 0 || kopf.ausgang2 > kDigitalMax) {
        ComFehlerSetzen(kFehlerKennlAusgang2);
    } else {
        ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_BEGRENZUNG,
                       KennlYPhysikalischAusYDigital(1, kopf.ausgang2));
    }
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT,
                   AnstiegszeitAusCode(kopf.anstiegszeitcode));
    return 0;
}

int KennlinienauswahlAusgeben() {
    GeraeteZugriff belegt;
    const int port = OffenerComPort();
    if (port < 0) {
        ComFehlerSetzen(kFehlerKennlAuswahlKeinPort);
        return kFehlerKennlAuswahlKeinPort;
    }
    const int code =
        QELPWL4_AusgangSchreiben(port, ComAdresse(), "a4", static_cast<double>(Kurvennummer()));
    if (code != 0) {
        ComFehlerSetzen(code);
    }
    return code;
}

int Anstiegszeit_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // The slide also reports every step as a value change: only the commit quantises.
    // The slide is the rise time itself, so in direct-help mode too it comes to show
    // the time whose code the box gets.
    if (event != ui::event::kCommit) {
        (void)HilfeStattAktion(event, kHilfeAnstiegszeit);
        return 0;
    }
    // On commit the value goes through the code and back. The slide then shows the time that the
    // code stands for, the same value that AbbildBauen sends.
    double t = 0.0;
    ui::GetCtrlVal(panel, control, &t);
    ui::SetCtrlVal(panel, control, AnstiegszeitAusCode(AnstiegszeitInCode(t)));
    return 0;
}

int Ausgang4Setzen_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    // In direct-help mode the help text is shown and nothing is sent; otherwise only a commit
    // acts.
    if (HilfeStattAktion(event, kHilfeAusgang4) || event != ui::event::kCommit) {
        return 0;
    }
    // The error display already shows a failure.
    (void)KennlinienauswahlAusgeben();
    return 0;
}
