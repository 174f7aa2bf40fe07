/*
 * Ties the configuration window's controls to gKonfig. Per-channel tables of control IDs, grouped
 * by side in Seitencontrols, are walked alongside the record fields from KonfigSeiteFelder, so
 * reading and showing share one routine for outputs and inputs. Reading overwrites only the fields
 * whose control answered; showing writes every control and snaps the full scale to a ring value.
 * The callbacks send help mode to the help texts, the buttons to a reset or to leaving the window,
 * and the file menu to loading and saving *.dmo files. The reading and showing steps do nothing
 * while gKonfigpanel is not positive, although gKonfig itself can still change.
 */
#include "frame/KonfigPanel.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDatei.h"
#include "frame/KonfigIni.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

using Kanalcontrols = std::array<int, kKonfigKanaele>;

// Position n in each table is channel n from 0, and SeiteLesen and SeiteZeigen pair control and
// record field by that position, so the order must follow channels 1 to 4.
constexpr Kanalcontrols kOutMin = {KONFIGPNL_SPANNUNG_OUTMIN1, KONFIGPNL_SPANNUNG_OUTMIN2,
                                   KONFIGPNL_SPANNUNG_OUTMIN3, KONFIGPNL_SPANNUNG_OUTMIN4};
constexpr Kanalcontrols kOutMax = {KONFIGPNL_SPANNUNG_OUTMAX1, KONFIGPNL_SPANNUNG_OUTMAX2,
                                   KONFIGPNL_SPANNUNG_OUTMAX3, KONFIGPNL_SPANNUNG_OUTMAX4};
constexpr Kanalcontrols kOutSkalaMin = {KONFIGPNL_SKALAOUTMIN1, KONFIGPNL_SKALAOUTMIN2,
                                        KONFIGPNL_SKALAOUTMIN3, KONFIGPNL_SKALAOUTMIN4};
constexpr Kanalcontrols kOutSkalaMax = {KONFIGPNL_SKALAOUTMAX1, KONFIGPNL_SKALAOUTMAX2,
                                        KONFIGPNL_SKALAOUTMAX3, KONFIGPNL_SKALAOUTMAX4};
constexpr Kanalcontrols kOutEinheit = {KONFIGPNL_EINHEITOUT1, KONFIGPNL_EINHEITOUT2,
                                       KONFIGPNL_EINHEITOUT3, KONFIGPNL_EINHEITOUT4};
constexpr Kanalcontrols kInMin = {KONFIGPNL_SPANNUNG_INMIN1, KONFIGPNL_SPANNUNG_INMIN2,
                                  KONFIGPNL_SPANNUNG_INMIN3, KONFIGPNL_SPANNUNG_INMIN4};
constexpr Kanalcontrols kInMax = {KONFIGPNL_SPANNUNG_INMAX1, KONFIGPNL_SPANNUNG_INMAX2,
                                  KONFIGPNL_SPANNUNG_INMAX3, KONFIGPNL_SPANNUNG_INMAX4};
constexpr Kanalcontrols kInSkalaMin = {KONFIGPNL_SKALAINMIN1, KONFIGPNL_SKALAINMIN2,
                                       KONFIGPNL_SKALAINMIN3, KONFIGPNL_SKALAINMIN4};
constexpr Kanalcontrols kInSkalaMax = {KONFIGPNL_SKALAINMAX1, KONFIGPNL_SKALAINMAX2,
                                       KONFIGPNL_SKALAINMAX3, KONFIGPNL_SKALAINMAX4};
constexpr Kanalcontrols kInEinheit = {KONFIGPNL_EINHEITIN1, KONFIGPNL_EINHEITIN2,
                                      KONFIGPNL_EINHEITIN3, KONFIGPNL_EINHEITIN4};

// Help texts for help mode; HilfetextFuer gives one text to a whole group of controls.
constexpr const char* kHilfeAusgangsbereich =
    "Die DMV-7 Box ist mit 0-10V, 0-5V oder 0-4V Ausgängen\nerhältlich (unterschiedliche "
    "Hardware). Welche Box benutzt\nwird, muss hier eingestellt werden.";
constexpr const char* kHilfeAusgangSkala =
    "Die Spannungen der Ausgänge der DMV-7 können innerhalb von \nDMV7-Steuerung in andere "
    "physikalische Größen umgerechnet \nwerden. Das ist nützlich, wenn mit der DMV-7 ein "
    "anderes Gerät \ngesteuert wird.\nBeispiel:\nWenn an Ausgang 1 ein 0-60 Volt Netzgerät "
    "angeschlossen ist, das \neine Steuerspannung von 0-5 Volt erwartet, so muß für Ausgang 1 "
    "\nfolgendes eingestellt werden:\n'Ausgang 1 von 0.0 bis 5.0 V wird umgerechnet in 0.000 "
    "bis 60.000 V'";
constexpr const char* kHilfeAusgangEinheit = "Die Bezeichnung der Einheit für die Ausgangsgröße.";
constexpr const char* kHilfeEingangsbereich =
    "Die DMV-7 Box ist mit 0-10V, 0-5V oder 0-4V Eingängen\nerhältlich (unterschiedliche "
    "Hardware). Welche Box benutzt\nwird, muss hier eingestellt werden.";
constexpr const char* kHilfeEingangSkala =
    "Die Spannungen der Eingänge der DMV-7 können innerhalb von \nDMV7-Steuerung in andere "
    "physikalische Größen umgerechnet \nwerden. Das ist nützlich, wenn mit der DMV-7 z.B. ein "
    "Sensor \nabgefragt wird.\nBeispiel:\nWenn an Eingang 1 ein 0-1000 mBar Drucksensor "
    "angeschlossen ist, \nder eine Ausgangsspannung von 1-6 Volt liefert, so muß für Eingang 1 "
    "\nfolgendes eingestellt werden:\n'Eingang 1 von 1.0 bis 6.0 V wird umgerechnet in 0.000 "
    "bis 1000.000 mBar'";
constexpr const char* kHilfeEingangEinheit = "Die Bezeichnung der Einheit für die Eingangsgröße.";
constexpr const char* kHilfeStandardwerte =
    "Setzt alle Eingabefelder auf die Standardwerte\n( 0 bis 10V ) zurück.";

// A linear search over the four IDs of one table.
bool Enthaelt(const Kanalcontrols& controls, int control) {
    for (int c : controls) {
        if (c == control) {
            return true;
        }
    }
    return false;
}

// Checks the range rings, then each side's scale fields, then the unit fields; any other control
// gets nullptr.
const char* HilfetextFuer(int control) {
    if (control == KONFIGPNL_AUSGANGSBEREICH) {
        return kHilfeAusgangsbereich;
    }
    if (control == KONFIGPNL_EINGANGSBEREICH) {
        return kHilfeEingangsbereich;
    }
    if (Enthaelt(kOutMin, control) || Enthaelt(kOutMax, control) ||
        Enthaelt(kOutSkalaMin, control) || Enthaelt(kOutSkalaMax, control)) {
        return kHilfeAusgangSkala;
    }
    if (Enthaelt(kInMin, control) || Enthaelt(kInMax, control) || Enthaelt(kInSkalaMin, control) ||
        Enthaelt(kInSkalaMax, control)) {
        return kHilfeEingangSkala;
    }
    if (Enthaelt(kOutEinheit, control)) {
        return kHilfeAusgangEinheit;
    }
    if (Enthaelt(kInEinheit, control)) {
        return kHilfeEingangEinheit;
    }
    return nullptr;
}

// The window's handle is positive once the window exists; every step that touches its controls
// checks this first.
bool PanelDa() {
    return gKonfigpanel > 0;
}

// The range rings hold 4.095, 5 and 10 V only. A record from a file with another full
// scale shows the nearest of them (NaN: 10 V); leaving the window takes what it shows.
double RingWert(double volt) {
    if (IstGueltigerVollausschlag(volt)) {
        return volt;
    }
    if (std::isnan(volt)) {
        return 10.0;
    }
    double bester = 10.0;
    for (double kandidat : {4.095, 5.0, 10.0}) {
        if (std::fabs(volt - kandidat) < std::fabs(volt - bester)) {
            bester = kandidat;
        }
    }
    return bester;
}

// A result of 0 is success; on any other result the field keeps what it held.
void DoubleLesen(int control, double* ziel) {
    double wert = 0.0;
    if (ui::GetCtrlVal(gKonfigpanel, control, &wert) == 0) {
        *ziel = wert;
    }
}

// Text typed in the window is UTF-8; EinheitAusText turns it into Windows-1252 and cuts it after 8
// bytes.
void EinheitLesen(int control, Einheitfeld* ziel) {
    std::string text;
    if (ui::GetCtrlVal(gKonfigpanel, control, &text) == 0) {
        *ziel = EinheitAusText(text);
    }
}

// The controls of one side of the window: its range ring and the channels' fields.
struct Seitencontrols {
    // The ring that holds the side's full scale.
    int bereich;
    const Kanalcontrols& min;
    const Kanalcontrols& max;
    const Kanalcontrols& skalamin;
    const Kanalcontrols& skalamax;
    const Kanalcontrols& einheit;
};

constexpr Seitencontrols kAusgangscontrols{
    KONFIGPNL_AUSGANGSBEREICH, kOutMin, kOutMax, kOutSkalaMin, kOutSkalaMax, kOutEinheit};
constexpr Seitencontrols kEingangscontrols{
    KONFIGPNL_EINGANGSBEREICH, kInMin, kInMax, kInSkalaMin, kInSkalaMax, kInEinheit};

const Seitencontrols& ControlsDer(KonfigSeite s) {
    return s == KonfigSeite::Ausgang ? kAusgangscontrols : kEingangscontrols;
}

// Controls that do not answer leave their fields in k unchanged. Values are taken as they stand:
// equal points are allowed, and the conversion rules handle them.
void SeiteLesen(KonfigDaten& k, KonfigSeite s) {
    const auto f = KonfigSeiteFelder(k, s);
    const Seitencontrols& c = ControlsDer(s);
    DoubleLesen(c.bereich, f.vmax);
    for (int n = 0; n < kKonfigKanaele; ++n) {
        DoubleLesen(c.min[n], &(*f.min)[n]);
        DoubleLesen(c.max[n], &(*f.max)[n]);
        DoubleLesen(c.skalamin[n], &(*f.skalamin)[n]);
        DoubleLesen(c.skalamax[n], &(*f.skalamax)[n]);
        EinheitLesen(c.einheit[n], &(*f.einheit)[n]);
    }
}

// Units are shown as UTF-8 by EinheitAnzeige; the full scale is shown after RingWert, so the ring
// can differ from gKonfig until the window is read again.
void SeiteZeigen(const KonfigDaten& k, KonfigSeite s) {
    const auto f = KonfigSeiteFelder(k, s);
    const Seitencontrols& c = ControlsDer(s);
    ui::SetCtrlVal(gKonfigpanel, c.bereich, RingWert(*f.vmax));
    for (int n = 0; n < kKonfigKanaele; ++n) {
        ui::SetCtrlVal(gKonfigpanel, c.min[n], (*f.min)[n]);
        ui::SetCtrlVal(gKonfigpanel, c.max[n], (*f.max)[n]);
        ui::SetCtrlVal(gKonfigpanel, c.skalamin[n], (*f.skalamin)[n]);
        ui::SetCtrlVal(gKonfigpanel, c.skalamax[n], (*f.skalamax)[n]);
        ui::SetCtrlVal(gKonfigpanel, c.einheit[n], EinheitAnzeige((*f.einheit)[n]));
    }
}

// Code 0 means success, and also a cancelled file dialog, so neither opens a popup.
void FehlerZeigen(int code) {
    if (code != 0) {
        QEL_Fehlerpopup(code);
    }
}

}  // namespace

void KonfigpanelLesen() {
    if (!PanelDa()) {
        return;
    }
    SeiteLesen(gKonfig, KonfigSeite::Ausgang);
    SeiteLesen(gKonfig, KonfigSeite::Eingang);
}

void KonfigpanelAnzeigen() {
    if (!PanelDa()) {
        return;
    }
    SeiteZeigen(gKonfig, KonfigSeite::Ausgang);
    SeiteZeigen(gKonfig, KonfigSeite::Eingang);
}

// Takes the record by value and replaces gKonfig whole.
void KonfigurationSetzen(KonfigDaten k) {
    gKonfig = k;
    KonfigpanelAnzeigen();
}

// Windows-1252 has one byte per character, so 8 characters typed here fill the 8-byte unit field
// exactly.
int InitialisiereKonfigPanel() {
    if (!PanelDa()) {
        return 0;
    }
    for (const Kanalcontrols* controls : {&kOutEinheit, &kInEinheit}) {
        for (int c : *controls) {
            ui::SetCtrlAttribute(gKonfigpanel, c, ui::attr::kMaxEntryLength,
                                 static_cast<int>(kEinheitMaxBytes));
        }
    }
    return 0;
}

// Reading the window first puts edits not yet taken into gKonfig into the file too.
int WriteIniKonfigpanel(ini::IniText ini) {
    KonfigpanelLesen();
    KonfigInIniSchreiben(ini, gKonfig);
    return 0;
}

// Because KonfigAusIniLesen starts from the defaults, the earlier gKonfig is replaced, not merged.
int ReadIniKonfigpanel(ini::IniText ini) {
    gKonfig = KonfigAusIniLesen(ini);
    KonfigpanelAnzeigen();
    return 0;
}

// A cancelled dialog (result 0 or below) returns before the window is read; otherwise the file
// writer's code is passed up to FehlerZeigen.
int KonfigDateiSpeichern() {
    std::string pfad;
    if (ui::FileSelectPopup("", "*.dmo", "*.dmo", "Konfiguration speichern", ui::FileButton::kSave,
                            1, 0, 1, 1, &pfad) <= 0) {
        return 0;
    }
    KonfigpanelLesen();
    return KonfigDateiSchreiben(pfad, gKonfig);
}

int KonfigDateiLaden() {
    std::string pfad;
    if (ui::FileSelectPopup("", "*.dmo", "*.dmo", "Konfiguration laden", ui::FileButton::kLoad, 1,
                            0, 1, 1, &pfad) <= 0) {
        return 0;
    }
    // Reading into a separate record means a failed read leaves both gKonfig and the window
    // untouched; the other windows rescale only when this window is left.
    KonfigDaten neu{};
    const int code = KonfigDateiLesen(pfad, &neu);
    if (code != 0) {
        return code;
    }
    KonfigurationSetzen(neu);
    return 0;
}

// The window is read first, so the rescaling works from the values just edited.
void KonfigpanelVerlassen() {
    KonfigpanelLesen();
    FensterNeuSkalieren();
}

int Konfigcontrols_Callback(int /*panel*/, int control, int event, void* /*callbackData*/,
                            std::intptr_t /*eventData1*/, std::intptr_t /*eventData2*/) {
    // The value fields act on nothing themselves; in help mode they show their text.
    static_cast<void>(HilfeStattAktion(event, HilfetextFuer(control)));
    return 0;
}

int Konfigbuttons_Callback(int /*panel*/, int control, int event, void* /*callbackData*/,
                           std::intptr_t /*eventData1*/, std::intptr_t /*eventData2*/) {
    // In help mode the button only shows its text; only the reset button has one.
    if (HilfeStattAktion(event,
                         control == KONFIGPNL_STANDARDWERTE ? kHilfeStandardwerte : nullptr)) {
        return 0;
    }
    // Only commit events act; all other events end here.
    if (event != ui::event::kCommit) {
        return 0;
    }
    if (control == KONFIGPNL_STANDARDWERTE) {
        const int antwort = ui::GenericMessagePopup(
            "Werte zurücksetzen",
            "Wollen Sie alle Werte löschen und\nauf Standardwerte zurücksetzen?", "Ja", "Nein", "",
            1, 2, 1);
        // Only answer 1 resets; any other answer leaves the record and the window unchanged.
        if (antwort == 1) {
            KonfigStandardwerte();
            KonfigpanelAnzeigen();
        }
    } else if (control == KONFIGPNL_HAUPTFENSTER) {
        KonfigpanelVerlassen();
        ZeigeChildpanel(-1);
    }
    return 0;
}

void Menu_Konfig_Datei(int /*menuBar*/, int menuItem, void* /*callbackData*/, int /*panel*/) {
    // Menu items do nothing while help mode is active.
    if (gHilfeAktiv) {
        return;
    }
    switch (menuItem) {
        case KONFIG_DATEI_LADEN:
            FehlerZeigen(KonfigDateiLaden());
            break;
        case KONFIG_DATEI_SPEICHERN:
            FehlerZeigen(KonfigDateiSpeichern());
            break;
        case KONFIG_DATEI_BEENDEN:
            ProgrammendeFallsAllesGespeichert();
            break;
        default:
            break;
    }
}

void Menu_Konfig_Fenster(int /*menuBar*/, int menuItem, void* /*callbackData*/, int /*panel*/) {
    // The build fails unless KONFIG_FENSTER_KENNLINIE lies five above KONFIG_FENSTER_HAUPT, the
    // spacing of the six items that FenstermenueZiel is given with KONFIG_FENSTER_HAUPT as its
    // base.
    static_assert(KONFIG_FENSTER_KENNLINIE - KONFIG_FENSTER_HAUPT == 5,
                  "the six items in window order");
    const int ziel = FenstermenueZiel(menuItem, KONFIG_FENSTER_HAUPT);
    // A target of 0 means the item chose no window, and nothing happens.
    if (gHilfeAktiv || ziel == 0) {
        return;
    }
    // First the chosen window, then the leaving steps (also for this window itself).
    ZeigeChildpanel(ziel);
    KonfigpanelVerlassen();
}

// The names must match those bound in the resource, or the controls and menus get no handler.
void KonfigPanelCallbacksRegistrieren() {
    ui::RegisterCallback("Konfigcontrols_Callback", Konfigcontrols_Callback);
    ui::RegisterCallback("Konfigbuttons_Callback", Konfigbuttons_Callback);
    ui::RegisterMenuCallback("Menu_Konfig_Datei", Menu_Konfig_Datei);
    ui::RegisterMenuCallback("Menu_Konfig_Fenster", Menu_Konfig_Fenster);
}
