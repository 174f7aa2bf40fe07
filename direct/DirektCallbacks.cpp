// The callbacks of the direct window and its menu bar, with the window's help texts.
#include <cstdint>

#include "device/errorV3.h"
#include "direct/DirektPanel.h"
#include "direct/DirektPanelIntern.h"
#include "direct/Protokolldatei.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fehlerpopup.h"
#include "frame/Geraetezugriff.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace {

// Floor of the timer interval in seconds; Abtastzeit_Callback puts anything below it, NaN
// included, up to 0.2.
constexpr double kMinAbtastzeit = 0.2;
// Points per screen used when the X zoom control holds 0 or a negative number.
constexpr int kMinPunkteProBild = 10;
// Clamp range of the Y zoom in percent; kMaxZoomY is also the starting and reset value of
// sgZoomYGenommen.
constexpr int kMinZoomY = 10;
constexpr int kMaxZoomY = 100;

// Help texts that HilfetextVon hands to HilfeStattAktion, one per control or per group of channel
// controls.
constexpr const char* kHilfeAbfragen = "Schaltet die laufende Abfrage der\nEingänge ein und aus.";
constexpr const char* kHilfeAusgang =
    "Die vier Ausgänge der DMV-7 können mit\nden Drehreglern oder durch Eingabe "
    "eines\nZahlenwertes eingestellt werden.\nDie Einheit der Zahlenwerte entspricht "
    "der\nEinheit, die im Fenster 'Konfiguration'\neingestellt wurde.";
constexpr const char* kHilfeAufNull =
    "Setzt alle vier Ausgänge auf Null. Null bezieht sich hier auf die\nphysikalische "
    "Einheit nach der Umrechnung und entspricht nicht\nunbedingt Null Volt am Ausgang der "
    "DMV-7.";
constexpr const char* kHilfeAbtastzeit =
    "Das Zeitintervall mit dem die Eingänge\nder DMV-7 abgefragt werden, wenn "
    "'Eingänge\nabfragen' aktiv ist.";
constexpr const char* kHilfePlot =
    "Bestimmt, ob dieser Eingang als Kurvendiagramm\ndargestellt werden soll.";
constexpr const char* kHilfeZoomX =
    "Wieviel Abtastpunkte sollen im Diagramm pro\nDiagrammbreite dargestellt "
    "werden?\nDurch größere Werte kann ein größerer Zeitraum\ndargestellt werden, kleinere "
    "Werte bewirken,\ndaß das Diagramm in X-Richtung vergrößert wird.";
constexpr const char* kHilfeZoomY =
    "Der Maximalwert des Diagramms in Prozent.\nDer Wert 100 zeigt den gesammten "
    "Eingangs-\nspannungsbereich. Durch kleinere Werte können\nkleine Spannungen vergrößert "
    "dargestellt werden.";
constexpr const char* kHilfeMinMaxReset = "Setzt alle Min- und Max-Werte zurück.";
constexpr const char* kHilfeEingang =
    "Analogeingang der DMV-7, dargestellt mit einem\nnachgebildeten Zeigerinstrument "
    "sowie einem\nZahlenwert. Die Eingänge werden gelesen, wenn\nder Knopf 'Eingänge "
    "lesen' aktiviert wurde.\nDie Einheit der Zahlenwerte entspricht der Einheit,\ndie im "
    "Fenster 'Konfiguration' eingestellt wurde.";
constexpr const char* kHilfeMin =
    "Kleinster aufgetretener Wert für diesen Eingang.\nDer Wert kann mit dem Knopf "
    "'min/max Reset' zurück-\ngesetzt werden.";
constexpr const char* kHilfeMax =
    "Größter aufgetretener Wert für diesen Eingang.\nDer Wert kann mit dem Knopf "
    "'min/max Reset'\nzurückgesetzt werden.";
constexpr const char* kHilfeBegrenzung =
    "Die Ausgänge werden auf den hier eingestellten Wert begrenzt.\nSo kann vermieden "
    "werden, dass versehentlich ein gefährlich hoher\nWert eingestellt wird.";
constexpr const char* kHilfeDateiSpeichern =
    "Protokollieren der Ein- und Ausgänge in eine Textdatei.";
constexpr const char* kHilfeDateiLed = "LED grün -> speichern in eine Datei ist aktiv.";
constexpr const char* kHilfeStripchart = "Graphische Darstellung der Eingänge.\nSkala: 0 bis 100%";

// Title and text of the pin assignment message that Menu_Direkt_Hilfe_Pins shows.
constexpr const char* kPinbelegungTitel = "DMV-7 Pinbelegung";
constexpr const char* kPinbelegung =
    "Pinbelegung für den Direktbetrieb\n\nPin 1:    UB +15V DC\nPin 2:    UB GND\nPin 3:    "
    "Ausgang 1\nPin 4:    GND\nPin 5:    Ausgang 2\nPin 6:    GND\nPin 7:    Ausgang 3\nPin "
    "8:    GND\nPin 9:    Ausgang 4\nPin 10:  Eingang 1\nPin 11:  GND\nPin 12:  Eingang "
    "2\nPin 13:  GND\nPin 14:  Eingang 3\nPin 15:  GND\nPin 16:  Eingang 4";

// The help text of a control of the window, or nullptr.
const char* HilfetextVon(int control) {
    // The single controls are matched first; the per-channel controls are then found through their
    // tables.
    switch (control) {
        case DIREKTPNL_ABFRAGEN:
            return kHilfeAbfragen;
        case DIREKTPNL_AUSGAENGEAUFNULL:
            return kHilfeAufNull;
        case DIREKTPNL_ABTASTZEIT:
            return kHilfeAbtastzeit;
        case DIREKTPNL_ZOOMX:
            return kHilfeZoomX;
        case DIREKTPNL_ZOOMY:
            return kHilfeZoomY;
        case DIREKTPNL_MINMAXRESET:
            return kHilfeMinMaxReset;
        case DIREKTPNL_DATEISPEICHERN:
            return kHilfeDateiSpeichern;
        case DIREKTPNL_DATEISPEICHERNLED:
            return kHilfeDateiLed;
        case DIREKTPNL_STRIPCHART:
            return kHilfeStripchart;
        default:
            break;
    }
    // KanalVon gives a channel index of 0 or more only for a control listed in the given table, so
    // any one of the four knobs gets the same output text.
    if (KanalVon(kAusgangKnopf, control) >= 0) {
        return kHilfeAusgang;
    }
    if (KanalVon(kPlotBox, control) >= 0) {
        return kHilfePlot;
    }
    if (KanalVon(kEingangMeter, control) >= 0) {
        return kHilfeEingang;
    }
    if (KanalVon(kMinFeld, control) >= 0) {
        return kHilfeMin;
    }
    if (KanalVon(kMaxFeld, control) >= 0) {
        return kHilfeMax;
    }
    if (KanalVon(kGrenzfeld, control) >= 0) {
        return kHilfeBegrenzung;
    }
    // Any other control, such as DIREKTPNL_ZURUECK or the timer, has no text.
    return nullptr;
}

// The top of the strip chart's Y axis, as the last commit of DIREKTPNL_ZOOMY set it.
int sgZoomYGenommen = kMaxZoomY;

// A control changed in direct-help mode shows again what the window uses: the output
// the box has, the acquisition that runs or not, the timer's interval, the trace shown,
// the strip chart's zoom.
void ZeigtWiederWasGilt(int panel, int control) {
    // Each branch reads the state from what the control drives (trace, timer, chart) rather than
    // from a copy, so the control shows what is in effect. The exception is the Y zoom, which is
    // restored from sgZoomYGenommen.
    if (const int n = KanalVon(kAusgangKnopf, control); n >= 0) {
        AusgangsreglerZeigtGesendetenWert(n);
    } else if (const int n = KanalVon(kPlotBox, control); n >= 0) {
        int sichtbar = 0;
        // Traces are counted from 1, so channel 0 is trace 1, as in Traceauswahl_Callback and
        // ReadIniDirektpanel.
        ui::GetTraceAttribute(panel, DIREKTPNL_STRIPCHART, n + 1, ui::kAttrTraceVisible, &sichtbar);
        ui::SetCtrlVal(panel, control, sichtbar);
    } else if (control == DIREKTPNL_ABFRAGEN) {
        int laeuft = 0;
        ui::GetCtrlAttribute(panel, DIREKTPNL_TIMER, ui::attr::kEnabled, &laeuft);
        ui::SetCtrlVal(panel, control, laeuft);
    } else if (control == DIREKTPNL_ABTASTZEIT) {
        double sekunden = 0.0;
        ui::GetCtrlAttribute(panel, DIREKTPNL_TIMER, ui::attr::kInterval, &sekunden);
        ui::SetCtrlVal(panel, control, sekunden);
    } else if (control == DIREKTPNL_ZOOMX) {
        int punkte = 0;
        ui::GetCtrlAttribute(panel, DIREKTPNL_STRIPCHART, ui::attr::kPointsPerScreen, &punkte);
        ui::SetCtrlVal(panel, control, punkte);
    } else if (control == DIREKTPNL_ZOOMY) {
        // sgZoomYGenommen changes only when SetAxisRange succeeded, so this is the range the chart
        // has.
        ui::SetCtrlVal(panel, control, sgZoomYGenommen);
    }
}

// In direct-help mode a left click shows the control's text and nothing else runs;
// true when help mode took the event. A value changed meanwhile from the keyboard
// goes back to what the window uses.
bool Hilfe(int panel, int control, int event) {
    // When HilfeStattAktion does not take the event, the caller goes on with its normal handling.
    if (!HilfeStattAktion(event, HilfetextVon(control))) {
        return false;
    }
    // Only these two events can have changed the control's value; a click in help mode leaves it
    // as it was.
    if (event == ui::event::kValueChanged || event == ui::event::kCommit) {
        ZeigtWiederWasGilt(panel, control);
    }
    return true;
}

}  // namespace

int Abfragen_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // Every callback below acts only on a commit outside help mode.
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    // The access object lives until return, across all four writes and the start or stop.
    GeraeteZugriff zugriff;
    // The outputs first, whichever way the toggle went.
    for (int n = 0; n < kKanaele; ++n) {
        // A failed write stops here: the outputs after it are not sent, acquisition ends and the
        // toggle is not read. For example, if output 2 fails, outputs 3 and 4 stay as they were.
        if (DirektAusgangSchreiben(n) != 0) {
            DatenerfassungBeenden();
            return 0;
        }
    }
    int ein = 0;
    ui::GetCtrlVal(panel, control, &ein);
    // The toggle is read after the writes; a nonzero value starts acquisition.
    if (ein != 0) {
        DatenerfassungStarten();
    } else {
        // The log is closed right after, so a failed text changes nothing more.
        static_cast<void>(ProtokollTextSchreiben(kProtokollBeendet));
        DatenerfassungBeenden();
    }
    return 0;
}

int Ausgang_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // One command per turning step and per entered number: the commit at the end of a
    // turn or an entry repeats the last value and sends nothing.
    if (Hilfe(panel, control, event) || event != ui::event::kValueChanged) {
        return 0;
    }
    // A control that is not one of the output knobs does nothing.
    const int kanal = KanalVon(kAusgangKnopf, control);
    if (kanal < 0) {
        return 0;
    }
    // Clearing the display first means that a success leaves no old error showing.
    // DirektAusgangSchreiben clamps the knob to its limit before sending.
    ComFehlerSetzen(0);
    // The write has set the error display.
    static_cast<void>(DirektAusgangSchreiben(kanal));
    return 0;
}

int AusgaengeAufNull_Callback(int panel, int control, int event, void*, std::intptr_t,
                              std::intptr_t) {
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    // The display is cleared once; a failing output then sets its own code, so the last failure is
    // the one shown.
    ComFehlerSetzen(0);
    GeraeteZugriff zugriff;
    // A failed output does not keep the others from zero.
    for (int n = 0; n < kKanaele; ++n) {
        static_cast<void>(DirektAusgangAufNull(n));
    }
    return 0;
}

int Abtastzeit_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    double sekunden = 0.0;
    ui::GetCtrlVal(panel, control, &sekunden);
    // The negated comparison also catches NaN. For example, 0.05 becomes 0.2 and 0.5 stays. The
    // control itself is not rewritten, so it keeps the entered number.
    if (!(sekunden >= kMinAbtastzeit)) {
        sekunden = kMinAbtastzeit;
    }
    // Only the interval changes; whether the timer runs stays as it was.
    ui::SetCtrlAttribute(panel, DIREKTPNL_TIMER, ui::attr::kInterval, sekunden);
    return 0;
}

int Traceauswahl_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    const int kanal = KanalVon(kPlotBox, control);
    if (kanal < 0) {
        return 0;
    }
    int sichtbar = 0;
    ui::GetCtrlVal(panel, control, &sichtbar);
    // Any nonzero box value shows the trace.
    ui::SetTraceAttribute(panel, DIREKTPNL_STRIPCHART, kanal + 1, ui::kAttrTraceVisible,
                          sichtbar != 0 ? 1 : 0);
    return 0;
}

int DirektZoom_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    int wert = 0;
    ui::GetCtrlVal(panel, control, &wert);
    // One callback serves both zoom controls, told apart by the control.
    if (control == DIREKTPNL_ZOOMX) {
        // A value of 0 or less sets 10 points per screen.
        ui::SetCtrlAttribute(panel, DIREKTPNL_STRIPCHART, ui::attr::kPointsPerScreen,
                             wert > 0 ? wert : kMinPunkteProBild);
    } else if (control == DIREKTPNL_ZOOMY) {
        // Clamped to 10..100; for example, 5 gives 10, 150 gives 100 and 40 stays 40. The Y axis
        // then runs from 0 to that value, and the X axis is left unchanged.
        const int oben = wert < kMinZoomY ? kMinZoomY : (wert > kMaxZoomY ? kMaxZoomY : wert);
        // The value is kept only when the axis call returns 0, so a failed call leaves the help
        // restore at the range last applied.
        if (ui::SetAxisRange(panel, DIREKTPNL_STRIPCHART, ui::kAxisUnchanged, 0, 0, ui::kAxisManual,
                             0, oben) == 0) {
            sgZoomYGenommen = oben;
        }
    }
    return 0;
}

int MinMaxReset_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (Hilfe(panel, control, event) || event != ui::event::kCommit) {
        return 0;
    }
    // This only raises a flag; the extremes are cleared by the next input read in
    // DirektEingangLesen.
    MinMaxZuruecksetzenAnfordern();
    return 0;
}

int HilfetexteDirekt_Callback(int panel, int control, int event, void*, std::intptr_t,
                              std::intptr_t) {
    // Serves the controls that have no action of their own, so they take part in help mode only.
    static_cast<void>(Hilfe(panel, control, event));
    return 0;
}

int Direktbuttons_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // These buttons check gHilfeAktiv directly and get no help text; in help mode they do nothing.
    if (gHilfeAktiv != 0 || event != ui::event::kCommit) {
        return 0;
    }
    // Going back ends acquisition before the child panel changes.
    if (control == DIREKTPNL_ZURUECK) {
        DatenerfassungBeenden();
        ZeigeChildpanel(-1);
    }
    return 0;
}

int DirektTimer_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    // Ticks go on in direct-help mode; one that finds another road at the box skips.
    if (event != ui::event::kTimerTick || GeraetBelegt()) {
        return 0;
    }
    // One access object covers all four reads and the log line of this tick.
    GeraeteZugriff zugriff;
    for (int n = 0; n < kKanaele; ++n) {
        // The first failing channel ends the tick: the channels after it are not read and no log
        // line is written.
        if (const int r = DirektEingangLesen(n)) {
            // The error display shows the code already; the log says why it ends.
            static_cast<void>(ProtokollTextSchreiben(kProtokollAbgebrochen));
            static_cast<void>(ProtokollTextSchreiben(QEL_Fehlermeldung(r)));
            static_cast<void>(ProtokollTextSchreiben("\n"));
            DatenerfassungBeenden();
            return 0;
        }
    }
    // A log line is written only after all four reads succeeded; if the log fails, acquisition
    // ends and a popup shows the code.
    if (const int r = ProtokollzeileSchreiben()) {
        DatenerfassungBeenden();
        QEL_Fehlerpopup(r);
    }
    return 0;
}

void Menu_Direkt_Datei(int, int menuItem, void*, int) {
    // Menu items are ignored in help mode.
    if (gHilfeAktiv != 0) {
        return;
    }
    if (menuItem == DIREKT_DATEI_BEENDEN) {
        // BEENDEN is the only item handled here.
        ProgrammendeFallsAllesGespeichert();
    }
}

void Menu_Direkt_Fenster(int, int menuItem, void*, int) {
    // FenstermenueZiel counts items from DIREKT_FENSTER_HAUPT, so the six window items must have
    // consecutive IDs in this order.
    static_assert(DIREKT_FENSTER_KENNLINIE - DIREKT_FENSTER_HAUPT == 5,
                  "the six items in window order");
    // A target of 0 returns before acquisition is touched.
    const int ziel = FenstermenueZiel(menuItem, DIREKT_FENSTER_HAUPT);
    if (gHilfeAktiv != 0 || ziel == 0) {
        return;
    }
    // Leaving the window ends the acquisition, also for its own item.
    DatenerfassungBeenden();
    ZeigeChildpanel(ziel);
}

void DirektCallbacksZuruecksetzen() {
    // Back to the full 0..100 percent range, the value it starts with.
    sgZoomYGenommen = kMaxZoomY;
}

void Menu_Direkt_Hilfe_Pins(int, int, void*, int) {
    if (gHilfeAktiv != 0) {
        return;
    }
    // Outside help mode, the pin assignment is shown in a message popup.
    ui::MessagePopup(kPinbelegungTitel, kPinbelegung);
}
