/*
 * Builds and drives the curve window. KurvenpanelInit loads the editor pop-ups, takes the panel's
 * menu bar, builds the toolbar from kWerkzeuge with its time-base ring, mirrors the menu check
 * marks into the toolbar, and then sets up the curve memory and draws. Menu bar and toolbar are
 * kept in step through ToolbarWertSetzen and MenuepunktDimmen, and the current curve index sgak
 * selects the per-curve arrays for zoom, raster, cycles, idle value and undo rings. Callbacks
 * first divert to direct help when it is active, act only on the commit event, and end with a
 * redraw. The ini reader and writer carry the background marks and the display mode.
 */
#include "curves/KurvenPanel.h"

#include <algorithm>
#include <array>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenDatei.h"
#include "curves/KurvenEinstellungen.h"
#include "curves/KurvenHilfetexte.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenModus.h"
#include "curves/KurvenPanel_Dither.h"
#include "curves/KurvenTransfer.h"
#include "curves/ScrollBar.h"
#include "curves/Zeitbasis.h"
#include "curves/editor/Bedienelemente.h"
#include "curves/editor/Kommentarvorschau.h"
#include "curves/editor/Speicherabfrage.h"
#include "curves/editor/Werkzeugleiste.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

// Stays 0 until KurvenpanelInit takes the panel's menu bar; WriteIniKurvenpanel asks the panel
// itself while it is 0.
int sgMenuBar = 0;
// KurvenpanelClear discards it only while it is positive and then sets it back to 0.
int sgToolbar = 0;
int sgKPunktpanel = 0;
int sgKGeradepanel = 0;
int sgKommentarpanel = 0;
int sgDitherpanel = 0;
// Starts at lines and steps; DarstellungsMenuepunkt also maps any value other than 1 or 2 to that
// item.
char sgDarstellung = 3;
char sgZeitbasismarkenAn = 0;
int sgScrollAktion = 0;

namespace {

// Returned by KurvenpanelInit when the toolbar cannot be built or shown.
constexpr int kFehlerToolbar = -653401;
// One byte of the comment buffer is kept for the terminating zero, so the text box accepts one
// character fewer than kKommentarBytes.
constexpr int kKommentarZeichen = static_cast<int>(kKommentarBytes) - 1;
// As wide as "100ms" and the ring's arrow.
constexpr int kZeitbasisringBreite = 76;
constexpr int kZeitbasisStart = 2;  // "500us"

// Shown unchanged in the pop-up of Menu_Kurven_Hilfe_Pins.
constexpr const char* kPinbelegung =
    "Pinbelegung für den Kurvengeneratorbetrieb\n\n"
    "Pin 1:    UB +15V DC\n"
    "Pin 2:    UB GND\n"
    "Pin 3:    Ausgang Kurve 1\n"
    "Pin 4:    GND\n"
    "Pin 5:    Ausgang Kurve 2\n"
    "Pin 6:    GND\n"
    "Pin 7:    Ausgang Kurve 3\n"
    "Pin 8:    GND\n"
    "Pin 9:    Ausgang Kurve 4\n"
    "Pin 10:  frei\n"
    "Pin 11:  GND\n"
    "Pin 12:  frei\n"
    "Pin 13:  GND\n"
    "Pin 14:  frei\n"
    "Pin 15:  GND\n"
    "Pin 16:  Start/Stopp-Signal";

using Art = ui::ToolbarItemKind;

// The toolbar, item by item. The display-mode and background items are not drawn: the
// user works with their menu items, and through them the check marks stay exclusive.
constexpr std::array<Werkzeug, 42> kWerkzeuge = {{
    {Art::kButton, true, "Neu", KURVEN_DATEI_NEU, "new.bmp"},
    {Art::kButton, true, "Kurven Laden", KURVEN_DATEI_LADEN, "open.bmp"},
    {Art::kButton, true, "Kurven Speichern", KURVEN_DATEI_SPEICHERN, "save.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kButton, true, "Ausschneiden", KURVEN_BEARBEITEN_AUSSCHNEIDEN, "cut.bmp"},
    {Art::kButton, true, "Kopieren", KURVEN_BEARBEITEN_KOPIEREN, "copy.bmp"},
    {Art::kButton, true, "Einfügen", KURVEN_BEARBEITEN_EINFUEGEN, "paste.bmp"},
    {Art::kButton, true, "Löschen", KURVEN_BEARBEITEN_LOESCHEN, "del.bmp"},
    {Art::kButton, true, "Rückgängig", KURVEN_BEARBEITEN_RUECKGAENGIG, "undo.bmp"},
    {Art::kButton, true, "Wiederherstellen", KURVEN_BEARBEITEN_WIEDERHERST, "redo.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kRadio, true, "Markieren", KURVEN_BEARBEITEN_MARKIEREN, "mark.bmp"},
    {Art::kRadio, true, "Punkt zeichnen", KURVEN_BEARBEITEN_ZEICHNEN, "stift.bmp"},
    {Art::kRadio, true, "Punkt verschieben", KURVEN_BEARBEITEN_VERSCHIEBEN, "verschieben.bmp"},
    {Art::kRadio, true, "Punktkoordinaten zeigen/ändern", KURVEN_BEARBEITEN_PUNKTKOORDINAT,
     "punktinfo.bmp"},
    {Art::kRadio, true, "Koordinaten und Zeitbasis anzeigen", KURVEN_BEARBEITEN_ZEITBASISZEIG,
     "xyzeigen.bmp"},
    {Art::kRadio, true, "Punkt auflösen", KURVEN_BEARBEITEN_PUNKTLOESCHEN, "punktdel.bmp"},
    {Art::kRadio, true, "Gerade teilen", KURVEN_BEARBEITEN_GERADETEILEN, "geradeteilen.bmp"},
    {Art::kRadio, true, "Zeitbasis ändern", KURVEN_BEARBEITEN_ZEITBASIS, "zeitbasis.bmp"},
    {Art::kRadio, true, "Geradenlänge ändern", KURVEN_BEARBEITEN_LAENGEAENDERN,
     "geradenlaenge.bmp"},
    {Art::kRing, true, "Zeitbasis", 0, ""},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kButton, true, "Zoom +", KURVEN_ANSICHT_ZOOMPLUS, "zoomplus.bmp"},
    {Art::kButton, true, "Zoom -", KURVEN_ANSICHT_ZOOMMINUS, "zoomminus.bmp"},
    {Art::kButton, true, "Zoom Markierung", KURVEN_ANSICHT_ZOOMMARK, "zoommark.bmp"},
    {Art::kButton, true, "Zoom Gesammtkurve", KURVEN_ANSICHT_ZOOMVOLL, "zoomvoll.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kRadio, true, "Kurve 1 bearbeiten", KURVEN_ANSICHT_KURVE_K1, "k1.bmp"},
    {Art::kRadio, true, "Kurve 2 bearbeiten", KURVEN_ANSICHT_KURVE_K2, "k2.bmp"},
    {Art::kRadio, true, "Kurve 3 bearbeiten", KURVEN_ANSICHT_KURVE_K3, "k3.bmp"},
    {Art::kRadio, true, "Kurve 4 bearbeiten", KURVEN_ANSICHT_KURVE_K4, "k4.bmp"},
    {Art::kSeparator, false, "", 0, ""},
    {Art::kToggle, false, "Kurve 1 im Hintergrund", KURVEN_ANSICHT_HINTERGRUND_K1, "leer.bmp"},
    {Art::kToggle, false, "Kurve 2 im Hintergrund", KURVEN_ANSICHT_HINTERGRUND_K2, "leer.bmp"},
    {Art::kToggle, false, "Kurve 3 im Hintergrund", KURVEN_ANSICHT_HINTERGRUND_K3, "leer.bmp"},
    {Art::kToggle, false, "Kurve 4 im Hintergrund", KURVEN_ANSICHT_HINTERGRUND_K4, "leer.bmp"},
    {Art::kSeparator, false, "", 0, ""},
    {Art::kRadio, false, "Kurven als Linien + Stufen darstellen", KURVEN_ANSICHT_DARSTELLUNG_LINST,
     "leer.bmp"},
    {Art::kRadio, false, "Kurven als Linien darstellen", KURVEN_ANSICHT_DARSTELLUNG_LIN,
     "leer.bmp"},
    {Art::kRadio, false, "Kurven als Stufen darstellen", KURVEN_ANSICHT_DARSTELLUNG_ST, "leer.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kToggle, true, "Direkthilfe", KURVEN_HILFE_WASISTDAS, "help.bmp"},
}};

// True while direct help is on; the callbacks that test it show a help text instead of acting.
bool Hilfe() {
    return gHilfeAktiv != 0;
}

// Shows the error pop-up only for a nonzero code, so callers can pass any result straight through.
void FehlerZeigen(int code) {
    if (code != 0) {
        QEL_Fehlerpopup(code);
    }
}

// Clamps sgak before it indexes the per-curve arrays: a value of 7 gives kKurven-1, and -1 gives
// 0.
std::size_t Aktuelle() {
    return static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1));
}

// A comment with no elements yields a literal "" instead of the data pointer of an empty
// container.
const char* AktuellerKommentar() {
    const KurvenDaten& kurve = sgKurven[Aktuelle()];
    return kurve.kommentar.empty() ? "" : kurve.kommentar.data();
}

void ToolbarWertSetzen(int menuepunkt, int wert) {
    WerkzeugWertSetzen(sgToolbar, menuepunkt, wert);
}

// Inverse of the mapping in Menu_Kurven_Ansicht_ToggleDarstellung: 1 gives lines, 2 gives steps,
// and anything else gives the combined item.
int DarstellungsMenuepunkt(int darstellung) {
    switch (darstellung) {
        case 1:
            return KURVEN_ANSICHT_DARSTELLUNG_LIN;
        case 2:
            return KURVEN_ANSICHT_DARSTELLUNG_ST;
        default:
            return KURVEN_ANSICHT_DARSTELLUNG_LINST;
    }
}

// Menu items without a help text are ignored silently.
void MenueHilfeZeigen(int menuepunkt) {
    if (const char* text = KurvenMenueHilfetext(menuepunkt)) {
        Hilfetext(text);
    }
}

// Direct help: a left click shows the control's text and the control does nothing.
bool ControlHilfeStattAktion(int control, int event) {
    return ::HilfeStattAktion(event, KurvenControlHilfetext(control));
}

// Shows the current curve's stored Y zoom limits in physical units, converted through
// YPhysikalischAusYDigital for curve sgak.
void YZoomfelderZeigen() {
    const std::size_t k = Aktuelle();
    YZoomFelderZeigen(gKurvenpanel, KURVENPNL_YZOOMMIN, KURVENPNL_YZOOMMAX,
                      YPhysikalischAusYDigital, sgak, sgYZoomMin[k], sgYZoomMax[k]);
}

// Builds the toolbar with undo and redo dimmed from the start, fills its time-base ring with every
// code of kZeitbasisCodes (each item's value is its code) and selects the start entry. Any failure
// returns -1, which KurvenpanelInit turns into kFehlerToolbar.
[[nodiscard]] int KurvenpanelToolbarErstellen() {
    constexpr int gedimmt[] = {KURVEN_BEARBEITEN_RUECKGAENGIG, KURVEN_BEARBEITEN_WIEDERHERST};
    if (WerkzeugleisteErstellen(gKurvenpanel, sgMenuBar, kWerkzeuge, gedimmt,
                                Zeitbasisauswahl_Callback, &sgToolbar) != 0) {
        return -1;
    }
    int panel = 0, ring = 0;
    // The ring is found by its description "Zeitbasis", which must match the text of the kRing
    // entry in kWerkzeuge.
    ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring);
    for (int code : kZeitbasisCodes) {
        ui::InsertListItem(panel, ring, -1, ZeitbasisText(code), code);
    }
    if (ui::SetCtrlAttribute(panel, ring, ui::attr::kWidth, kZeitbasisringBreite) != 0) {
        return -1;
    }
    // Sets an index, not a value: kZeitbasisStart picks the third entry inserted.
    ui::SetCtrlIndex(panel, ring, kZeitbasisStart);
    return ui::Toolbar_Display(sgToolbar) == 0 ? 0 : -1;
}

void KurvenpanelBedienelementeInit() {
    // The proportional thumb is set only when the conversion reports success with a positive
    // result.
    if (ScrollBar_ConvertFromGraph(gKurvenpanel, KURVENPNL_SCROLLBAR, nullptr, nullptr) > 0) {
        (void)ScrollBar_SetAttribute(gKurvenpanel, KURVENPNL_SCROLLBAR,
                                     scrollbar::kAttrProportional, 1);
    }
    // Both graphs get a fixed Y range from 0 to kDigitalMax; their X axis is left unchanged.
    for (int graph : {KURVENPNL_GRAPH, KURVENPNL_GRAPHKLEIN}) {
        (void)ui::SetAxisRange(gKurvenpanel, graph, ui::kAxisUnchanged, 0.0, 0.0, ui::kAxisManual,
                               0.0, kDigitalMax);
    }
    // The overview is only looked at: no cursor crosshair over the curve.
    ui::SetCursorAttribute(gKurvenpanel, KURVENPNL_GRAPHKLEIN, 1, ui::kAttrCursorColor,
                           ui::kTransparent);
    // The list is cleared first, so a repeated init does not list each time base twice.
    ui::ClearListCtrl(gKurvenpanel, KURVENPNL_ZEITBASISINDICATOR);
    for (int code : kZeitbasisCodes) {
        ui::InsertListItem(gKurvenpanel, KURVENPNL_ZEITBASISINDICATOR, -1, ZeitbasisText(code),
                           code);
    }
    // All three display items are unchecked before the one for sgDarstellung is checked, so
    // exactly one stays checked whatever the resource had marked.
    for (int punkt : {KURVEN_ANSICHT_DARSTELLUNG_LIN, KURVEN_ANSICHT_DARSTELLUNG_ST,
                      KURVEN_ANSICHT_DARSTELLUNG_LINST}) {
        ui::SetMenuBarAttribute(sgMenuBar, punkt, ui::attr::kChecked, 0);
    }
    const int darstellung = DarstellungsMenuepunkt(sgDarstellung);
    ui::SetMenuBarAttribute(sgMenuBar, darstellung, ui::attr::kChecked, 1);
    ToolbarWertSetzen(darstellung, 1);
    // The toolbar shows from the start what the menu bar holds: the tool, the curve
    // and the background marks the settings gave.
    for (int punkt = KURVEN_BEARBEITEN_MARKIEREN; punkt <= KURVEN_BEARBEITEN_LAENGEAENDERN;
         ++punkt) {
        // Each checked tool item from MARKIEREN through LAENGEAENDERN gets its toolbar button
        // pressed; the loop relies on those menu ids being contiguous.
        if (Abgehakt(sgMenuBar, punkt)) {
            ToolbarWertSetzen(punkt, 1);
        }
    }
    ToolbarWertSetzen(KURVEN_ANSICHT_KURVE_K1 + sgak, 1);
    for (int k = 0; k < kKurven; ++k) {
        const int punkt = KURVEN_ANSICHT_HINTERGRUND_K1 + k;
        // Background buttons are set both ways, so an unchecked mark also releases its button.
        ToolbarWertSetzen(punkt, Abgehakt(sgMenuBar, punkt) ? 1 : 0);
    }
}

}  // namespace

// ---- Frame entry ----------------------------------------------------------------

int KurvenpanelInit() {
    // Each loaded handle is written through its pointer into the matching pop-up static.
    const EditorPopup popups[] = {{KPUNKTPNL, &sgKPunktpanel},
                                  {KGERADEPNL, &sgKGeradepanel},
                                  {KOMM1PNL, &sgKommentarpanel},
                                  {DITHERPNL, &sgDitherpanel}};
    if (EditorPopupsLaden(gKurvenpanel, popups) != 0) {
        return -1;  // the pop-ups loaded so far stay
    }
    ui::SetCtrlAttribute(sgKommentarpanel, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength,
                         kKommentarZeichen);
    // sgMenuBar must be set before the toolbar is built, because the toolbar creation,
    // ToolbarWertSetzen and Abgehakt all work on it.
    sgMenuBar = ui::GetPanelMenuBar(gKurvenpanel);
    if (KurvenpanelToolbarErstellen() != 0) {
        return kFehlerToolbar;
    }
    KurvenpanelBedienelementeInit();
    // A failure of the curve memory is returned unchanged, after toolbar and controls have already
    // been set up.
    const int code = KurvenspeicherInit();
    if (code != 0) {
        return code;
    }
    // The scroll bar is brought up to date before the first drawing.
    ScrollbarAktualisieren();
    KurvenNeuZeichnen();
    return 0;
}

void KurvenpanelClear() {
    // Markers are switched off before the curve memory is freed, and then the toolbar is dropped;
    // zeroing sgToolbar makes a second clear skip the discard.
    ZeitbasismarkenZeichnen(0);
    KurvenspeicherFreigeben();
    if (sgToolbar > 0) {
        ui::Toolbar_Discard(sgToolbar);
    }
    sgToolbar = 0;
}

void Kurvenpanel_SkaliereYAchse() {
    YAchseSkalieren(sgak);
}

int AbbruchWeilKurvenNichtGespeichert() {
    // KurvenSpeichern is passed so that the prompt can save before going on.
    return AbbruchWeilNichtGespeichertFragen(sgKurvenGeaendert, sgDateiname, "Kurvengenerator",
                                             KurvenSpeichern);
}

int ReadIniKurvenpanel(ini::IniText ini) {
    // The menu bar of the loaded window: sgMenuBar is taken only at initialisation.
    const int bar = gKurvenpanel > 0 ? ui::GetPanelMenuBar(gKurvenpanel) : 0;
    // The marks on the loaded menu bar and the current display mode are handed to
    // KurvenEinstellungenLesen as the prior state.
    KurvenEinstellungen bisher;
    for (int k = 0; k < kKurven; ++k) {
        bisher.hintergrund[static_cast<std::size_t>(k)] =
            bar > 0 && Abgehakt(bar, KURVEN_ANSICHT_HINTERGRUND_K1 + k) ? 1 : 0;
    }
    bisher.darstellung = sgDarstellung;
    const KurvenEinstellungen e = KurvenEinstellungenLesen(ini, bisher);
    // Without a loaded window the marks that were read are not kept; only the display mode is
    // stored.
    if (bar > 0) {
        for (int k = 0; k < kKurven; ++k) {
            ui::SetMenuBarAttribute(bar, KURVEN_ANSICHT_HINTERGRUND_K1 + k, ui::attr::kChecked,
                                    e.hintergrund[static_cast<std::size_t>(k)]);
        }
    }
    sgDarstellung = static_cast<char>(e.darstellung);
    return 0;
}

int WriteIniKurvenpanel(ini::IniText ini) {
    // Uses the stored bar first and the panel's second, so settings can also be written before
    // init; without either, every background mark is written as 0.
    const int bar = sgMenuBar > 0      ? sgMenuBar
                    : gKurvenpanel > 0 ? ui::GetPanelMenuBar(gKurvenpanel)
                                       : 0;
    KurvenEinstellungen e;
    for (int k = 0; k < kKurven; ++k) {
        e.hintergrund[static_cast<std::size_t>(k)] =
            bar > 0 && Abgehakt(bar, KURVEN_ANSICHT_HINTERGRUND_K1 + k) ? 1 : 0;
    }
    e.darstellung = sgDarstellung;
    KurvenEinstellungenSchreiben(ini, e);
    return 0;
}

// ---- Within the module ------------------------------------------------------------

void KommentarvorschauSetzen(const char* text) {
    KommentarvorschauZeigen(gKurvenpanel, KURVENPNL_KOMMENTARVORSCHAU, text);
}

// The Y raster control belongs to the outgoing curve, so it is saved into that curve's slot before
// sgak changes and then reloaded from the new curve's slot. Swapping these steps would overwrite
// one curve's raster with the other's. A menu item outside K1 to K1+kKurven-1 selects curve 0.
void KurveAuswaehlen(int menuItem) {
    ToolbarWertSetzen(menuItem, 1);
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_YRASTER, &sgYRaster[Aktuelle()]);
    const int neu = menuItem - KURVEN_ANSICHT_KURVE_K1;
    sgak = neu >= 0 && neu < kKurven ? neu : 0;
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_YRASTER, sgYRaster[Aktuelle()]);
    YZoomfelderZeigen();
    KommentarvorschauSetzen(AktuellerKommentar());
    KurvenNeuZeichnen();
    // Comes last, since the undo and redo dimming follows the ring of the new current curve.
    RueckgaengigDimmungSetzen();
}

void MenuepunktDimmen(int menuItem, int dimmen) {
    MenuepunktMitWerkzeugDimmen(sgToolbar, sgMenuBar, menuItem, dimmen);
}

RueckgaengigBedienung KurvenRueckgaengigBedienung() {
    return {sgMenuBar, sgToolbar, KURVEN_BEARBEITEN_RUECKGAENGIG, KURVEN_BEARBEITEN_WIEDERHERST};
}

void RueckgaengigDimmungSetzen() {
    // Uses the ring of the current curve, so every curve change has to call it again.
    RingDimmen(sgRueckgaengigRing[Aktuelle()], KurvenRueckgaengigBedienung());
}

int Kurvenpanel_Ditherpanelhandle() {
    return sgDitherpanel;
}

void KurvenPanelZuruecksetzen() {
    sgMenuBar = 0;
    sgToolbar = 0;
    sgKPunktpanel = 0;
    sgKGeradepanel = 0;
    sgKommentarpanel = 0;
    sgDitherpanel = 0;
    sgDarstellung = 3;
    sgZeitbasismarkenAn = 0;
    sgScrollAktion = 0;
}

// ---- Control callbacks --------------------------------------------------------------

int Kurvenbuttons_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // In help mode the event is used up by the help text; otherwise only a commit acts.
    if (ControlHilfeStattAktion(control, event) || event != ui::event::kCommit) {
        return 0;
    }
    if (control == KURVENPNL_HAUPTFENSTER) {
        ZeigeChildpanel(-1);
    } else if (control == KURVENPNL_KOMMENTAR) {
        KommentarBearbeiten();
    }
    return 0;
}

int ZyklenUndRuhezustand_Callback(int, int control, int event, void*, std::intptr_t,
                                  std::intptr_t) {
    // These two take their values in direct-help mode too.
    (void)ControlHilfeStattAktion(control, event);
    if (event != ui::event::kCommit) {
        return 0;
    }
    const std::size_t k = Aktuelle();
    // Marked as changed on every commit, even when neither value differs.
    sgKurvenGeaendert = 1;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_ZYKLEN, &sgZyklen[k]);
    double ruhe = 0.0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_RUHEZUSTAND, &ruhe);
    // The idle value is converted to the digital scale, rounded there and written back, so the
    // field shows the physical value of what is actually stored.
    sgRuhezustand[k] = DigitalwertRunden(YDigitalAusYPhysikalisch(sgak, ruhe));
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_RUHEZUSTAND,
                   YPhysikalischAusYDigital(sgak, sgRuhezustand[k]));
    return 0;
}

int Scrollbar_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (Hilfe()) {
        // The bar does nothing: it stays where the view is.
        return event >= scrollbar::kEventLineUp && event <= scrollbar::kEventThumb ? 1 : 0;
    }
    int position = 0;
    // The view moves and redraws only once a scroll action has ended; intermediate events are only
    // tracked in sgScrollAktion.
    if (ScrollaktionBeendet(panel, control, event, &sgScrollAktion, &position)) {
        XAchseScrollen(position);
        KurvenNeuZeichnen();
    }
    return 0;  // never vetoes a move
}

int Kurvenzahl_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (ControlHilfeStattAktion(control, event)) {
        // The ring keeps showing the mode in force, which the memory display and the
        // transfer read.
        if (event == ui::event::kValueChanged || event == ui::event::kCommit) {
            ui::SetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, sgKurvenanzahl);
        }
        return 0;
    }
    if (event != ui::event::kCommit) {
        return 0;
    }
    int n = sgKurvenanzahl;
    // n starts at the mode in force in case the read leaves it unchanged.
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, &n);
    // Its refusals say so themselves; the code is not shown again.
    if (KurvenanzahlSetzen(n) != 0) {
        // On refusal the ring returns to sgKurvenanzahl; only a mode that is accepted is stored.
        ui::SetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, sgKurvenanzahl);
    } else {
        sgKurvenanzahl = n;
    }
    (void)DitherNeuBerechnen();
    SpeicherbedarfAnzeigen();
    return 0;
}

int HilfetexteKurven_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    (void)ControlHilfeStattAktion(control, event);
    return 0;
}

int KurveSenden_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (ControlHilfeStattAktion(control, event) || event != ui::event::kCommit) {
        return 0;
    }
    if (control == KURVENPNL_SCHREIBEN) {
        if (KurvenlaengenPruefen() != 0) {
            return 0;  // the user chose "zurück"
        }
        KurvenSenden();
        // Also after a refusal or a failed write: the box computes what it holds.
        FehlerZeigen(VorabberechnungStarten());
    } else if (control == KURVENPNL_LESEN) {
        // After reading from the box the title is cleared and the whole curve is shown, even when
        // the read reported an error.
        FehlerZeigen(KurvenLesen());
        FenstertitelSetzen("");
        GanzeKurveZeigen();
        KurvenNeuZeichnen();
    }
    return 0;
}

int YZoomKurven_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (ControlHilfeStattAktion(control, event)) {
        if (event == ui::event::kCommit) {
            YZoomfelderZeigen();  // the limits the graph shows
        }
        return 0;
    }
    if (event != ui::event::kCommit) {
        return 0;
    }
    int lo = 0, hi = 0;
    // Invalid limits restore the fields from the stored values and change nothing.
    if (!YZoomGrenzenLesen(gKurvenpanel, KURVENPNL_YZOOMMIN, KURVENPNL_YZOOMMAX,
                           YDigitalAusYPhysikalisch, sgak, &lo, &hi)) {
        YZoomfelderZeigen();
        return 0;
    }
    // The new limits are stored in digital units for the current curve only.
    sgYZoomMin[Aktuelle()] = lo;
    sgYZoomMax[Aktuelle()] = hi;
    KurvenNeuZeichnen();
    return 0;
}

int Zeitbasisauswahl_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    // The time base is read when a point is drawn; here only direct help.
    if (Hilfe() && event == ui::event::kCommit) {
        Hilfetext(kHilfeZeitbasisring);
    }
    return 0;
}

int BearbeitenSchalter_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int Markierungsoperationen_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int Rueckgaengig_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int KurveZeigen_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int Kurvenauswahl_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int Kurvendarstellung_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

int Zoom_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kCommit) {
        KurvenNeuZeichnen();
        ScrollbarAktualisieren();
    }
    return 0;
}

// ---- Menu callbacks -------------------------------------------------------------------

void Menu_Kurven_Datei(int, int menuItem, void*, int) {
    if (Hilfe()) {
        // "Beenden" has no text and does nothing in the mode.
        MenueHilfeZeigen(menuItem);
        return;
    }
    switch (menuItem) {
        case KURVEN_DATEI_NEU:
            // A cancelled prompt leaves the curves as they are.
            if (AbbruchWeilKurvenNichtGespeichert() != 0) {
                return;
            }
            FehlerZeigen(KurvenNeu());
            KommentarvorschauSetzen("");
            // A new set starts with the view spanning 0 to 10000 on X, and the changed flag is
            // cleared after the reset so that the fresh curves count as saved.
            SichtbereichSetzen({0.0, 10000.0});
            KurvenNeuZeichnen();
            sgKurvenGeaendert = 0;
            break;
        case KURVEN_DATEI_LADEN:
        case KURVEN_DATEI_ANHAENGEN:
            // Loading and appending share the follow-up of comment preview, full view and redraw,
            // which also runs when the file step reports an error.
            FehlerZeigen(menuItem == KURVEN_DATEI_LADEN ? KurvenLaden() : KurvenAnhaengen());
            KommentarvorschauSetzen(AktuellerKommentar());
            GanzeKurveZeigen();
            KurvenNeuZeichnen();
            break;
        case KURVEN_DATEI_SPEICHERN:
            FehlerZeigen(KurvenSpeichern(0));
            break;
        case KURVEN_DATEI_SPEICHERNUNTER:
            FehlerZeigen(KurvenSpeichern(1));
            break;
        case KURVEN_DATEI_IMPORT:
            FehlerZeigen(KurvenImportieren());
            KurvenNeuZeichnen();
            break;
        case KURVEN_DATEI_EXPORT:
            FehlerZeigen(KurvenExportieren());
            break;
        case KURVEN_DATEI_BEENDEN:
            ProgrammendeFallsAllesGespeichert();
            break;
        default:
            break;
    }
}

void Menu_Kurven_Bearbeiten_Command(int, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    // The commands that change the range or the curve end with a redraw, and those
    // that may change the range also bring the scroll bar along.
    bool neuZeichnen = true;
    bool scrollbar = true;
    switch (menuItem) {
        case KURVEN_BEARBEITEN_AUSSCHNEIDEN: {
            // Points that did not reach the clipboard are not deleted either.
            const int code = MarkierungKopieren();
            if (code != 0) {
                QEL_Fehlerpopup(code);
                return;
            }
            // The points are deleted only after the copy succeeded, and the mark is dropped with
            // them.
            MarkierungLoeschen(1);
            sgMarkierung.aktiv = 0;
            break;
        }
        case KURVEN_BEARBEITEN_KOPIEREN:
            FehlerZeigen(MarkierungKopieren());
            // Copying changes nothing on screen, so it returns before the redraw and the scroll
            // update.
            return;
        case KURVEN_BEARBEITEN_EINFUEGEN:
            FehlerZeigen(MarkierungEinfuegen());
            break;
        case KURVEN_BEARBEITEN_LOESCHEN:
            MarkierungLoeschen(1);
            sgMarkierung.aktiv = 0;
            break;
        case KURVEN_BEARBEITEN_ALLESMARKIEREN:
            sgMarkierung.start = 0.0;
            // Marks the whole current curve, from 0 to its total duration, and redraws only the
            // mark.
            sgMarkierung.ende = KurvenGesamtdauer(sgak);
            sgMarkierung.aktiv = 1;
            MarkierungZeichnen();
            return;
        case KURVEN_BEARBEITEN_RUECKGAENGIG:
            KurveRueckgaengig();
            // Undo and redo redraw but leave the scroll bar as it is.
            scrollbar = false;
            break;
        case KURVEN_BEARBEITEN_WIEDERHERST:
            KurveWiederherstellen();
            scrollbar = false;
            break;
        case KURVEN_ANSICHT_ZOOMPLUS:
            SichtbereichSetzen(ZoomPlus(Sichtbereich()));
            break;
        case KURVEN_ANSICHT_ZOOMMINUS:
            SichtbereichSetzen(ZoomMinus(Sichtbereich()));
            break;
        case KURVEN_ANSICHT_ZOOMMARK:
            // Without an active mark, zooming to the mark does nothing, not even a redraw.
            if (sgMarkierung.aktiv == 0) {
                return;
            }
            SichtbereichSetzen(ZoomMarkierung(Sichtbereich(), sgMarkierung));
            sgMarkierung.aktiv = 0;
            break;
        case KURVEN_ANSICHT_ZOOMVOLL:
            GanzeKurveZeigen();
            break;
        default:
            // Unknown items neither redraw nor touch the scroll bar.
            neuZeichnen = false;
            scrollbar = false;
            break;
    }
    if (neuZeichnen) {
        KurvenNeuZeichnen();
    }
    if (scrollbar) {
        ScrollbarAktualisieren();
    }
}

void Menu_Kurven_Bearbeiten_Toggle(int, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    // Pressing the tool's button keeps the toolbar's radio group in step with the menu.
    ToolbarWertSetzen(menuItem, 1);
    const bool marken = menuItem == KURVEN_BEARBEITEN_ZEITBASISZEIG;
    // Markers are shown only while the tool "Zeitbasis anzeigen" is chosen, and
    // sgZeitbasismarkenAn keeps that for later redraws.
    ZeitbasismarkenZeichnen(marken ? 1 : 0);
    sgZeitbasismarkenAn = marken ? 1 : 0;
    // Choosing any tool other than marking drops the current mark and redraws it away.
    if (menuItem != KURVEN_BEARBEITEN_MARKIEREN) {
        sgMarkierung.aktiv = 0;
        MarkierungZeichnen();
    }
}

void Menu_Kurven_Bearbeiten_Toggle2(int, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    KurveAuswaehlen(menuItem);
}

void Menu_Kurven_Bearbeiten_Toggle3(int menuBar, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    // Flips the background mark on the menu, mirrors it to the toolbar and redraws, so the
    // background curve appears or disappears.
    const int neu = Abgehakt(menuBar, menuItem) ? 0 : 1;
    ui::SetMenuBarAttribute(menuBar, menuItem, ui::attr::kChecked, neu);
    ToolbarWertSetzen(menuItem, neu);
    KurvenNeuZeichnen();
}

void Menu_Kurven_Ansicht_ToggleDarstellung(int, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    // The item is mapped back to sgDarstellung as DarstellungsMenuepunkt expects: 1 lines, 2
    // steps, anything else both.
    ToolbarWertSetzen(menuItem, 1);
    switch (menuItem) {
        case KURVEN_ANSICHT_DARSTELLUNG_LIN:
            sgDarstellung = 1;
            break;
        case KURVEN_ANSICHT_DARSTELLUNG_ST:
            sgDarstellung = 2;
            break;
        default:
            sgDarstellung = 3;
            break;
    }
    KurvenNeuZeichnen();
}

void Menu_Kurven_Fenster(int, int menuItem, void*, int) {
    static_assert(KURVEN_FENSTER_KENNLINIE - KURVEN_FENSTER_HAUPT == 5,
                  "the six items in window order");
    // A target of 0 shows no window, and help mode also suppresses the switch.
    const int ziel = FenstermenueZiel(menuItem, KURVEN_FENSTER_HAUPT);
    if (!Hilfe() && ziel != 0) {
        ZeigeChildpanel(ziel);
    }
}

void Menu_Kurven_Hilfe_ToggleHelp(int, int, void*, int) {
    // Does not test Hilfe(), so this item also works while help is on and is the way out of the
    // mode.
    DirekthilfeMenuepunktUmschalten(sgMenuBar, sgToolbar, KURVEN_HILFE_WASISTDAS);
}

void Menu_Kurven_Hilfe_Pins(int, int, void*, int) {
    // In help mode this item shows nothing, not even a help text.
    if (Hilfe()) {
        return;
    }
    ui::MessagePopup("DMV-7 Pinbelegung", kPinbelegung);
}
