/*
 * Moves the curves between the program and the box. KurvenSenden builds a memory image from the
 * global curve arrays and writes it in blocks. KurvenLesen reads the image's head, takes the total
 * length from it, reads the rest and swaps the decoded curves into the globals.
 * VorabberechnungStarten starts the box's pre-computation and polls its status once a second
 * behind a small window, until the running bit clears, a read fails or a time limit passes. Device
 * errors mostly go to the error display through ComFehlerSetzen, while allocation failures and the
 * pre-computation codes are returned.
 */
#include "curves/KurvenTransfer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <string>

#include "curves/KurvenModell.h"
#include "curves/KurvenModus.h"
#include "curves/KurvenSpeicherabbild.h"
#include "curves/editor/Blocktransfer.h"
#include "device/QELPWL4.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/ComPanel.h"
#include "frame/Fehleranzeige.h"
#include "frame/Geraetezugriff.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

constexpr Speicherinhalt kGeneratorkurven{0x04, 0x02};
constexpr int kFehlerSchreibenKeinPort = -122430;
constexpr int kFehlerLesenKeinPort = -122431;
constexpr int kFehlerBerechnenKeinPort = -122474;
constexpr int kFehlerKeineKurven = -1018471;
// The box never cleared its "pre-computation running" bit.
constexpr int kFehlerBerechnenEndetNicht = -403413;

// The status bit that the box holds set while it pre-computes.
constexpr int kStatusVorabberechnung = 0x08;
// The box's own figure per point, with a tenth to spare.
constexpr double kSekundenProPunkt = 0.0116 * 1.1;
// How long the wait for the box may last at least, and in estimates.
constexpr double kWarteMindestens = 60.0;
// Example: 1000 points estimate 12.76 s, so the limit is the 60 s minimum. 10000 points estimate
// 127.6 s and allow 382.8 s.
constexpr double kWarteSchaetzungen = 3.0;

constexpr const char* kKeinPlatz =
    "Benötigter Platz für die Kurven überschreitet\nden verfügbaren Speicherplatz in der DMV-7.";
constexpr const char* kUnbekannteZeitbasis = "unbekannte Zeitbasis";

// sgKurvenanzahl is kept to 1..kKurven, so the loops over the curves in use stay inside the curve
// arrays.
int KurvenInGebrauch() {
    return std::clamp(sgKurvenanzahl, 1, kKurven);
}

// The decoder's allocation failures, which KurvenLesen returns instead of showing.
bool Speichermangel(int code) {
    return code == kFehlerPunkteZuteilen || code == kFehlerPunkteWachsen ||
           code == kFehlerPunkteGroesse;
}

std::string Verstrichen(double sekunden) {
    return "Verstrichene Zeit:                 " + util::FormatFixed(sekunden, 0) + " sek";
}

// The small window of the wait, made at run time and gone on every road out.
class Vorabberechnungsfenster {
  public:
    // When the panel cannot be made, panel_ stays 0 and every later call skips the controls, so
    // the wait goes on without a window.
    explicit Vorabberechnungsfenster(double schaetzung) {
        panel_ = ui::NewPanel(0, "Vorabberechnungen durchführen", ui::kAutoCenter, ui::kAutoCenter,
                              50, 350);
        if (panel_ < 0) {
            panel_ = 0;
            return;
        }
        for (int a : {ui::attr::kCanMinimize, ui::attr::kCanMaximize, ui::attr::kCloseBox}) {
            ui::SetPanelAttribute(panel_, a, 0);
        }
        schaetzung_ = ui::NewCtrl(panel_, ui::ControlKind::kTextMessage, "", 10, 80);
        zeit_ = ui::NewCtrl(panel_, ui::ControlKind::kTextMessage, "", 30, 80);
        ui::SetCtrlVal(panel_, schaetzung_,
                       "Geschätzte Gesamtzeit: ca. " + util::FormatFixed(schaetzung, 0) + " sek");
        ui::SetCtrlVal(panel_, zeit_, "Verstrichene Zeit");
        ui::DisplayPanel(panel_);
    }
    ~Vorabberechnungsfenster() {
        if (panel_ > 0) {
            ui::DiscardCtrl(panel_, schaetzung_);
            ui::DiscardCtrl(panel_, zeit_);
            ui::DiscardPanel(panel_);
            ui::ProcessDrawEvents();
        }
    }
    Vorabberechnungsfenster(const Vorabberechnungsfenster&) = delete;
    Vorabberechnungsfenster& operator=(const Vorabberechnungsfenster&) = delete;

    void Zeigen(double sekunden) {
        if (panel_ > 0) {
            ui::SetCtrlVal(panel_, zeit_, Verstrichen(sekunden));
        }
        ui::ProcessDrawEvents();
    }

  private:
    int panel_ = 0;
    int schaetzung_ = 0;
    int zeit_ = 0;
};

// The curves read back take the place of those in use, all at once.
void Uebernehmen(GelesenesKurvenabbild& gelesen) {
    // Only the first gelesen.anzahl curves are replaced; the others keep their points, cycles and
    // rest state. After the swap, gelesen holds the old points.
    for (int k = 0; k < gelesen.anzahl; ++k) {
        const std::size_t s = static_cast<std::size_t>(k);
        KurvenDaten& kurve = sgKurven[s];
        kurve.punkte.swap(gelesen.punkte[s]);
        kurve.anzahl = static_cast<int>(kurve.punkte.size());
        sgZyklen[s] = gelesen.zyklen[s];
        sgRuhezustand[s] = gelesen.ruhezustand[s];
    }
}

}  // namespace

int KurvenlaengenPruefen() {
    std::string text = "Kurven sind nicht gleich lang, und laufen daher nicht synchron.\n\n";
    bool verglichen = false;
    bool ungleich = false;
    double bezug = 0.0;
    // Curves with at most one point are skipped, and the first compared curve sets the reference.
    // Durations are cut to whole microseconds, so 2000000.4 and 2000000.9 count as equal.
    for (int k = 0; k < KurvenInGebrauch(); ++k) {
        if (Punktzahl(sgKurven[static_cast<std::size_t>(k)]) <= 1) {
            continue;  // a single point takes no part
        }
        const double dauer = KurvenGesamtdauer(k);
        if (!verglichen) {
            bezug = std::trunc(dauer);
            verglichen = true;
        } else if (std::trunc(dauer) != bezug) {
            ungleich = true;
        }
        text += "Kurve " + std::to_string(k + 1) + ": " +
                util::FormatFixed(dauer / 1000.0 / 1000.0, 5) + " sek\n";
    }
    if (!ungleich) {
        return 0;
    }
    const int antwort =
        ui::GenericMessagePopup("Warnung", text, "Kurven senden", "zurück", "", 1, 2, 1);
    // Button 1 is "Kurven senden", which sends anyway and returns 0. Any other answer returns 1.
    return antwort == 1 ? 0 : 1;
}

void KurvenSenden() {
    int anzahl = sgKurvenanzahl;
    // The mode control holds the count to send; sgKurvenanzahl is only the value kept if the read
    // writes nothing.
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, &anzahl);
    int ditherAn = 0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_DITHERAKTIV, &ditherAn);
    // 32 KiB: kept off the stack.
    static Kurvenabbild abbild;
    KurvenSpeicherabbildBauen({sgKurven, sgZyklen, sgRuhezustand, anzahl, ditherAn != 0, sgDither},
                              &abbild);
    // A layout error stops before anything is sent and shows its own message, not a device code.
    switch (abbild.fehler) {
        case Kodierfehler::kKeinPlatz:
            ui::MessagePopup("Fehler", kKeinPlatz);
            return;
        case Kodierfehler::kUnbekannteZeitbasis:
            ui::MessagePopup("Fehler", kUnbekannteZeitbasis);
            return;
        case Kodierfehler::kKeiner:
            break;
    }
    // Cleared first, so the error display shows only this write's result.
    ComFehlerSetzen(0);
    const int code = SpeicherabbildSchreiben(abbild.bytes.data(), abbild.laenge);
    if (code != 0) {
        ComFehlerSetzen(code);
    }
}

int SpeicherabbildSchreiben(const unsigned char* bild, int laenge) {
    const Fortschrittsanzeige senden{"Daten senden", "Daten senden"};
    return SpeicherBlockweiseSchreiben(0, {bild, static_cast<std::size_t>(std::max(0, laenge))},
                                       kGeneratorkurven, kFehlerSchreibenKeinPort, &senden);
}

// Without fortschritt, no progress window is shown; KurvenLesen reads the short head this way.
int SpeicherabbildLesen(int start, int anzahl, unsigned char* puffer, int fortschritt) {
    const Fortschrittsanzeige lesen{"Daten lesen", "Daten lesen"};
    return SpeicherBlockweiseLesen(start, {puffer, static_cast<std::size_t>(std::max(0, anzahl))},
                                   kGeneratorkurven, kFehlerLesenKeinPort, kFehlerKeineKurven,
                                   fortschritt != 0 ? &lesen : nullptr);
}

int VorabberechnungStarten() {
    GeraeteZugriff belegt;
    const int port = OffenerComPort();
    const char adresse = ComAdresse();
    if (port < 0) {
        return kFehlerBerechnenKeinPort;
    }
    ui::WaitCursor warten;
    int code = QELPWL4_DeviceFunction(port, adresse, "berechnen");
    if (code != 0) {
        VerschwundenenPortSchliessen();
        return code;
    }
    int punkte = 0;
    for (int k = 0; k < KurvenInGebrauch(); ++k) {
        punkte += Punktzahl(sgKurven[static_cast<std::size_t>(k)]);
    }
    // The estimate counts only the points of the curves in use.
    const double schaetzung = punkte * kSekundenProPunkt;
    // A box that never reports the end must not hold the program for ever.
    const double grenze = std::max(kWarteMindestens, kWarteSchaetzungen * schaetzung);
    Vorabberechnungsfenster fenster(schaetzung);
    const double start = util::Timer();
    for (;;) {
        // The window is updated before the one-second delay, so the first status read comes about
        // a second after the command.
        fenster.Zeigen(util::Timer() - start);
        util::Delay(1.0);
        int status = 0;
        code = QELPWL4_StatusLesen(port, adresse, 1, &status);
        // A failed status read also ends the loop, keeping its code. A cleared bit ends the loop
        // with 0.
        if (code != 0 || (status & kStatusVorabberechnung) == 0) {
            break;
        }
        // Checked after the status read, so a box that finished right at the limit still counts as
        // finished.
        if (util::Timer() - start >= grenze) {
            code = kFehlerBerechnenEndetNicht;
            break;
        }
    }
    if (code != 0) {
        // Shown in a pop-up, not on the error display, which would close it.
        VerschwundenenPortSchliessen();
    }
    return code;
}

int KurvenLesen() {
    GeraeteZugriff belegt;
    ComFehlerSetzen(0);
    util::SeamVector<unsigned char> puffer;
    try {
        puffer.resize(kAbbildKopf);
    } catch (const std::bad_alloc&) {
        return kFehlerKopfpuffer;
    }
    // The head is read first, without progress, and decoded to learn the image's total length.
    int code = SpeicherabbildLesen(0, kAbbildKopf, puffer.data(), 0);
    Kurvenabbildkopf kopf;
    if (code == 0) {
        code = KurvenabbildkopfLesen(puffer, &kopf);
    }
    if (code != 0) {
        ComFehlerSetzen(code);
        // Device and format errors are shown, not returned, so the caller sees 0.
        return 0;
    }
    try {
        puffer.resize(static_cast<std::size_t>(kopf.laenge));
    } catch (const std::bad_alloc&) {
        return kFehlerAbbildpuffer;
    }
    code =
        SpeicherabbildLesen(kAbbildKopf, kopf.laenge - kAbbildKopf, puffer.data() + kAbbildKopf, 1);
    GelesenesKurvenabbild gelesen;
    if (code == 0) {
        code = KurvenabbildLesen(kopf, puffer, &gelesen);
    }
    if (Speichermangel(code)) {
        return code;
    }
    if (code != 0) {
        ComFehlerSetzen(code);
        return 0;
    }
    // Only a fully decoded image reaches the globals; any earlier failure leaves the curves in use
    // untouched.
    Uebernehmen(gelesen);
    // The count becomes the mode, 1 where the time bases refuse it.
    (void)KurvenanzahlUebernehmen(gelesen.anzahl, sgKurvenanzahl);
    return 0;
}
