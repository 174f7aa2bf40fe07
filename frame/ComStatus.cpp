/*
 * Shows the box's status and fault words on LED groups in the connection and temperature windows,
 * and runs the status query. BeideWorteLesen reads the two words as a pair, either on each timer
 * tick while the query runs or once from the fault query button. StatusLEDsSetzen then spreads
 * them over every group in kLEDGruppen, with bit i lighting LED i. The query counts as on when the
 * TEMPPNL_STATUS control is set. Abfragezustand ties the timer's enabled state and the LEDs'
 * dimming to it, and a failed timer read switches it off. In direct-help mode, clicks get the help
 * texts that ComHilfetext picks.
 */
#include "frame/ComStatus.h"

#include <cstddef>
#include <span>
#include <string>

#include "device/QELPWL4.h"
#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fenstermodule.h"
#include "frame/Geraetezugriff.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

// Error codes for a device step tried with no port open, one per step.
constexpr int kTimerOhnePort = -122231;
constexpr int kEingang4OhnePort = -122236;
constexpr int kFehlerabfrageOhnePort = -122237;

// Mode bit passed to QELPWL4_ModusSchreiben together with the value 1 or 0.
constexpr int kModusStartStoppEingang = 0x01;

// A bit mask and the text listed for it when its LED is lit.
struct Bit {
    int maske;
    const char* text;
};

// The five fault LEDs of the connection window, bit 0x01 .. 0x10.
constexpr int kComFehlerLEDs[] = {COMPNL_LED_FEHLER0, COMPNL_LED_FEHLER1, COMPNL_LED_FEHLER2,
                                  COMPNL_LED_FEHLER3, COMPNL_LED_FEHLER4};
// Status LEDs take bits 0x01..0x04 and fault LEDs 0x01..0x10. The arrays ending in K are a second
// set on the same window, fed the same words.
constexpr int kTempStatusLEDs[] = {TEMPPNL_LED_STATUS0, TEMPPNL_LED_STATUS1, TEMPPNL_LED_STATUS2};
constexpr int kTempFehlerLEDs[] = {TEMPPNL_LED_FEHLER0, TEMPPNL_LED_FEHLER1, TEMPPNL_LED_FEHLER2,
                                   TEMPPNL_LED_FEHLER3, TEMPPNL_LED_FEHLER4};
constexpr int kTempStatusLEDsK[] = {TEMPPNL_LED_STATUS0K, TEMPPNL_LED_STATUS1K,
                                    TEMPPNL_LED_STATUS2K};
constexpr int kTempFehlerLEDsK[] = {TEMPPNL_LED_FEHLER0K, TEMPPNL_LED_FEHLER1K,
                                    TEMPPNL_LED_FEHLER2K, TEMPPNL_LED_FEHLER3K,
                                    TEMPPNL_LED_FEHLER4K};

// Entry i describes LED i of kComFehlerLEDs and bit 1<<i.
constexpr Bit kFehlerbits[] = {{0x01, "Speicherfehler\n"},
                               {0x02, "Checksummenfehler\n"},
                               {0x04, "Eeprom nicht bereit\n"},
                               {0x08, "Daten nicht sinnvoll\n"},
                               {0x10, "Kurvenauswahlfehler\n"}};
// Only two texts, so StatusbitsAnzeigen looks at the first two status LEDs.
constexpr Bit kStatusbits[] = {{0x01, "Kurvengenerator aktiv\n"}, {0x02, "Kennlinie aktiv\n"}};

constexpr const char* kHilfeFehlerLEDs =
    "Die Fehlerbits zeigen den Fehlerstatus\nder DMV-7 an. Sie müssen mit 'Fehlerbits\n"
    "abfragen' von der DMV-7 gelesen werden.";
constexpr const char* kHilfeAdresse =
    "Die Geräteadresse des angeschlossenen\nDMV-7 Geräts (ist normalerweise 1).";
constexpr const char* kHilfeScannLEDs =
    "Das Ergebnis des letzten 'Scann' Befehls für\ndie Geräteadresse 1 bis 8:\ngrau: Kein "
    "Gerät gefunden.\ngrün: DMV-7 gefunden.\nrot: Gerät hat geantwortet, ist aber keine DMV-7.";
constexpr const char* kHilfeIDString =
    "Die Gerätekennung, mit der die DMV-7 auf\nden 'ID-lesen' Befehl geantwortet hat\n"
    "(enthält Gerätekennung und Versionsnummer).";
constexpr const char* kHilfeFehleranzeige =
    "Zeigt an, ob bei der Datenübertragung zur DMV-7 ein\nFehler aufgetreten ist. Die "
    "Fehleranzeige besteht aus\nFehler-LED, Fehlertext, und Fehlernummer.";
constexpr const char* kHilfeTempLEDs =
    "Eine verkleinerte Darstellung der LED's 'DMV-7 Status'\nund 'DMV-7 Fehler' aus dem "
    "Fenster 'COM-Einstellung'.";
constexpr const char* kHilfeFehlerabfrage = "Fragt die Fehlerbits von der DMV-7 ab.";
constexpr const char* kHilfeEingangEin =
    "Die DMV-7 wird so eingestellt, daß das Signal an\nEingang 4 als Start/Stopp-Signal "
    "interpretiert wird,\nmit dem der Kurvengenerator bzw. der Kennlinienregler\ngestartet und "
    "gestoppt werden kann.";
constexpr const char* kHilfeEingangAus =
    "Die DMV-7 wird so eingestellt, daß Eingang 4\nals normaler Analogeingang verwendet wird.";
constexpr const char* kHilfeFehlerhilfe =
    "Zeigt in einem Fenster die Bedeutung der\naktiven Fehlerbits an.";
constexpr const char* kHilfeStatushilfe =
    "Zeigt in einem Fenster die Bedeutung der\naktiven Statusbits an.";

// LED i shows bit 1<<i of wort; e.g. wort 0x05 lights LEDs 0 and 2 and turns the others off.
void LEDsSetzen(int panel, std::span<const int> leds, int wort) {
    for (std::size_t i = 0; i < leds.size(); ++i) {
        ui::SetCtrlVal(panel, leds[i], (wort & (1 << i)) != 0 ? 1 : 0);
    }
}

void LEDsDimmen(int panel, std::span<const int> leds, int dim) {
    for (int led : leds) {
        ui::SetCtrlAttribute(panel, led, ui::attr::kDimmed, dim);
    }
}

// Every group of LEDs that shows the box's status or fault bits, in the order they
// are set and dimmed; the panel is read when they are.
struct LEDGruppe {
    const int* panel;
    std::span<const int> leds;
    bool fehler;  // shows the fault bits, else the status bits
};
const LEDGruppe kLEDGruppen[] = {{&gCompanel, kComFehlerLEDs, true},
                                 {&gTemppanel, kTempStatusLEDsK, false},
                                 {&gTemppanel, kTempFehlerLEDsK, true},
                                 {&gTemppanel, kTempStatusLEDs, false},
                                 {&gTemppanel, kTempFehlerLEDs, true}};

template <std::size_t N>
bool Enthalten(const int (&liste)[N], int wert) {
    for (int w : liste) {
        if (w == wert) {
            return true;
        }
    }
    return false;
}

int LEDWert(int panel, int led) {
    int wert = 0;
    ui::GetCtrlVal(panel, led, &wert);
    return wert;
}

// Reads both words; 0 and the words, or the first failure.
[[nodiscard]] int BeideWorteLesen(int port, char adresse, int* status, int* fehler) {
    // Word 1 fills status and word 2 fills fehler; the second read runs only after the first
    // succeeds.
    int r = QELPWL4_StatusLesen(port, adresse, 1, status);
    if (r == 0) {
        r = QELPWL4_StatusLesen(port, adresse, 2, fehler);
    }
    return r;
}

// On: LEDs undimmed and timer enabled. Off: LEDs dimmed and timer disabled. The query control
// itself is not changed here.
void Abfragezustand(int ein) {
    StatusLEDsDimmen(ein != 0 ? 0 : 1);
    ui::SetCtrlAttribute(gTemppanel, TEMPPNL_STATUSTIMER, ui::attr::kEnabled, ein != 0 ? 1 : 0);
}

// Matches the error LED, text and number of the connection window or of the three module windows;
// a panel handle at or below 0 matches nothing.
bool IstFehleranzeige(int panel, int control) {
    if (panel == gCompanel && panel > 0) {
        return control == COMPNL_FEHLERLED || control == COMPNL_FEHLERSTRING ||
               control == COMPNL_FEHLERNR;
    }
    for (const Fenstermodul* m : {&Kurvenmodul(), &Kennlinienmodul(), &Direktmodul()}) {
        if (panel > 0 && panel == FenstermodulPanel(*m)) {
            return control == m->fehlerLed || control == m->fehlerString || control == m->fehlerNr;
        }
    }
    return false;
}

const char* ComHilfetext(int panel, int control) {
    if (IstFehleranzeige(panel, control)) {
        return kHilfeFehleranzeige;
    }
    if (panel == gCompanel) {
        if (Enthalten(kComFehlerLEDs, control)) {
            return kHilfeFehlerLEDs;
        }
        if (control == COMPNL_ADRESSE) {
            return kHilfeAdresse;
        }
        // The range relies on LED1..LED7 having consecutive IDs; LED8 is tested on its own.
        if ((control >= COMPNL_LED1 && control <= COMPNL_LED7) || control == COMPNL_LED8) {
            return kHilfeScannLEDs;
        }
        if (control == COMPNL_IDSTRING) {
            return kHilfeIDString;
        }
        return nullptr;  // LED9 has no text
    }
    if (panel == gTemppanel) {
        if (Enthalten(kTempStatusLEDs, control) || Enthalten(kTempFehlerLEDs, control) ||
            Enthalten(kTempStatusLEDsK, control) || Enthalten(kTempFehlerLEDsK, control)) {
            return kHilfeTempLEDs;
        }
    }
    return nullptr;
}

// Reads the LEDs, not the device, so the popup lists the bits as last shown; with no LED lit its
// text is empty.
void BitsAnzeigen(const char* titel, int panel, const Bit* bits, const int* leds, int anzahl) {
    std::string text;
    for (int i = 0; i < anzahl; ++i) {
        if (LEDWert(panel, leds[i]) != 0) {
            text += bits[i].text;
        }
    }
    ui::MessagePopup(titel, text);
}

}  // namespace

// Each fault group gets fehler and each status group status, in table order.
void StatusLEDsSetzen(int status, int fehler) {
    for (const LEDGruppe& g : kLEDGruppen) {
        LEDsSetzen(*g.panel, g.leds, g.fehler ? fehler : status);
    }
}

void StatusLEDsDimmen(int dim) {
    for (const LEDGruppe& g : kLEDGruppen) {
        LEDsDimmen(*g.panel, g.leds, dim);
    }
}

// Any nonzero ein writes 1, zero writes 0.
int StartStoppEingangSetzen(int ein) {
    const int port = OffenerComPort();
    if (port == -1) {
        return kEingang4OhnePort;
    }
    GeraeteZugriff zugriff;
    return QELPWL4_ModusSchreiben(port, ComAdresse(), ein != 0 ? 1 : 0, kModusStartStoppEingang);
}

void FehlerbitsAnzeigen() {
    BitsAnzeigen("Fehlerbits", gCompanel, kFehlerbits, kComFehlerLEDs, 5);
}

void StatusbitsAnzeigen() {
    BitsAnzeigen("Statusbits", gTemppanel, kStatusbits, kTempStatusLEDs, 2);
}

// Sets the control as well, unlike Abfragezustand, so StatusabfrageLaeuft reports the new state.
void StatusabfrageSchalten(int ein) {
    Abfragezustand(ein);
    ui::SetCtrlVal(gTemppanel, TEMPPNL_STATUS, ein != 0 ? 1 : 0);
}

// Read from the control, so it follows both user toggles and StatusabfrageSchalten.
int StatusabfrageLaeuft() {
    int wert = 0;
    ui::GetCtrlVal(gTemppanel, TEMPPNL_STATUS, &wert);
    return wert;
}

// Each tick reads both words and updates every LED group. Any failure, including no open port,
// shows the code and turns the query off (control cleared, timer disabled, LEDs dimmed), and the
// code is returned.
int Statustimer_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event != ui::event::kTimerTick) {
        return 0;
    }
    // Another road is talking to the box: this tick gives way.
    if (GeraetBelegt()) {
        return 0;
    }
    GeraeteZugriff zugriff;
    const char adresse = ComAdresse();
    const int port = OffenerComPort();
    int status = 0, fehler = 0;
    const int r = port == -1 ? kTimerOhnePort : BeideWorteLesen(port, adresse, &status, &fehler);
    if (r == 0) {
        StatusLEDsSetzen(status, fehler);
        return 0;
    }
    ComFehlerSetzen(r);
    StatusabfrageSchalten(0);
    return r;
}

// The toggle has already set the control, so only the timer and LEDs follow it here; switching on
// also clears the error display.
int Statusabfrage_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfeFehlerabfrage) || event != ui::event::kCommit) {
        return 0;
    }
    int ein = 0;
    ui::GetCtrlVal(panel, control, &ein);
    if (ein != 0) {
        StatusLEDsDimmen(0);
        ComFehlerSetzen(0);
        ui::SetCtrlAttribute(gTemppanel, TEMPPNL_STATUSTIMER, ui::attr::kEnabled, 1);
    } else {
        Abfragezustand(0);
    }
    return 0;
}

// One read of both words without the timer. The error display is cleared first and then shows
// either the failure code or the no-port code.
int Fehlerabfrage_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfeFehlerabfrage) || event != ui::event::kCommit) {
        return 0;
    }
    StatusLEDsDimmen(0);
    ComFehlerSetzen(0);
    const char adresse = ComAdresse();
    const int port = OffenerComPort();
    int r = kFehlerabfrageOhnePort;
    if (port != -1) {
        GeraeteZugriff zugriff;
        int status = 0, fehler = 0;
        r = BeideWorteLesen(port, adresse, &status, &fehler);
        if (r == 0) {
            StatusLEDsSetzen(status, fehler);
            return 0;
        }
    }
    ComFehlerSetzen(r);
    return r;
}

int StartStoppEingang_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // One callback serves both buttons: the on button selects the "on" help text, any other
    // control the "off" one.
    const bool ein = control == COMPNL_STARTSTOPPEINGANGEIN;
    if (HilfeStattAktion(event, ein ? kHilfeEingangEin : kHilfeEingangAus) ||
        event != ui::event::kCommit) {
        return 0;
    }
    // Controls other than the two buttons do nothing outside help mode.
    if (control != COMPNL_STARTSTOPPEINGANGEIN && control != COMPNL_STARTSTOPPEINGANGAUS) {
        return 0;
    }
    ComFehlerSetzen(0);
    const int r = StartStoppEingangSetzen(ein ? 1 : 0);
    if (r != 0) {
        ComFehlerSetzen(r);
    }
    return 0;
}

// Shared by the fault help button of the connection window and the status help button of the
// temperature window. In help mode, any control other than the fault button gets the status help
// text.
int StatusbitsHilfe_Callback(int panel, int control, int event, void*, std::intptr_t,
                             std::intptr_t) {
    const bool fehler = panel == gCompanel && control == COMPNL_FEHLERHILFE;
    if (HilfeStattAktion(event, fehler ? kHilfeFehlerhilfe : kHilfeStatushilfe) ||
        event != ui::event::kCommit) {
        return 0;
    }
    if (fehler) {
        FehlerbitsAnzeigen();
    } else if (panel == gTemppanel && control == TEMPPNL_STATUSHILFE) {
        StatusbitsAnzeigen();
    }
    return 0;
}

// Only in help mode: a left click on a control that ComHilfetext knows shows its text; other
// clicks do nothing.
int HilfetexteCom_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (gHilfeAktiv == 0 || event != ui::event::kLeftClick) {
        return 0;
    }
    const char* text = ComHilfetext(panel, control);
    if (text != nullptr) {
        Hilfetext(text);
    }
    return 0;
}
