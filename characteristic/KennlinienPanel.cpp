/*
 * Sets up and drives the characteristic window. KennlinienpanelInit loads the two pop-ups, limits
 * the comment box and fetches the menu bar. It then builds the toolbar from kWerkzeuge, prepares
 * the scroll bar, graphs and display-mode check marks, opens the model store and draws. The
 * callbacks pass user actions to the model, file and transfer calls and redraw afterwards; while
 * direct help is on, most of them show a help text or do nothing instead of acting. The file-scope
 * sg variables hold the window's handles, scroll state and display mode for the module's other
 * files, and KennlinienPanelZuruecksetzen puts them back to their start values.
 */
#include "characteristic/KennlinienPanel.h"

#include <array>

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienDatei.h"
#include "characteristic/KennlinienEinstellungen.h"
#include "characteristic/KennlinienHilfetexte.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienTransfer.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "curves/ScrollBar.h"
#include "curves/editor/Bedienelemente.h"
#include "curves/editor/Speicherabfrage.h"
#include "curves/editor/Werkzeugleiste.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

// Filled from the panel's menu bar in KennlinienpanelInit; until then 0, and the reset sets it
// back to 0.
int sgKennlMenuBar = 0;
int sgKennlToolbar = 0;
int sgKennlPunktpanel = 0;
int sgKennlKommentarpanel = 0;
// The start value 3 matches the default branch of DarstellungsMenuepunkt and the value
// KennlinienPanelZuruecksetzen restores.
char sgKennlDarstellung = 3;
int sgKennlScrollAktion = 0;

namespace {

// KennlinienpanelInit returns this in place of the -1 that KennlinienpanelToolbarErstellen gives
// for either of its failures.
constexpr int kFehlerToolbar = -653501;
// The comment text box's entry limit, one below the stored comment's byte count: for a count of 81
// the box would take 80 characters.
constexpr int kKommentarZeichen = static_cast<int>(kKennlKommentarBytes) - 1;
constexpr int kKurvennummerMax = 7;  // the box's slots

// Shown unchanged in a message pop-up by Menu_Kennlinie_Hilfe_Pins.
constexpr const char* kPinbelegung =
    "Pinbelegung für den Kennlinienreglerbetrieb\n\n"
    "Pin 1:    UB +15V DC\n"
    "Pin 2:    UB GND\n"
    "Pin 3:    Kennlinienausgang\n"
    "Pin 4:    GND\n"
    "Pin 5:    einstellbarer Analogausgang 2\n"
    "Pin 6:    GND\n"
    "Pin 7:    frei\n"
    "Pin 8:    GND\n"
    "Pin 9:    Ausgang 4: 10 V bzw. Auswahlspannung-Ausgang\n"
    "Pin 10:  frei\n"
    "Pin 11:  GND\n"
    "Pin 12:  Kennlinieneingang\n"
    "Pin 13:  GND\n"
    "Pin 14:  Kennlinienauswahlspannung-Eingang\n"
    "Pin 15:  GND\n"
    "Pin 16:  Start/Stopp-Signal";

using Art = ui::ToolbarItemKind;

// The toolbar, item by item. The display-mode items are not drawn: the user works with
// their menu items, and through them the check marks stay exclusive.
constexpr std::array<Werkzeug, 25> kWerkzeuge = {{
    {Art::kButton, true, "Neu", KENNLI_DATEI_NEU, "new.bmp"},
    {Art::kButton, true, "Kennlinie Laden", KENNLI_DATEI_LADEN, "open.bmp"},
    {Art::kButton, true, "Kennlinie Speichern", KENNLI_DATEI_SPEICHERN, "save.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kButton, true, "Rückgängig", KENNLI_BEARBEITEN_RUECKGAENGIG, "undo.bmp"},
    {Art::kButton, true, "Wiederherstellen", KENNLI_BEARBEITEN_WIEDERHERST, "redo.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kRadio, true, "Markieren", KENNLI_BEARBEITEN_MARKIEREN, "mark.bmp"},
    {Art::kRadio, true, "Punkt zeichnen", KENNLI_BEARBEITEN_ZEICHNEN, "stift.bmp"},
    {Art::kRadio, true, "Punkt verschieben", KENNLI_BEARBEITEN_VERSCHIEBEN, "verschieben.bmp"},
    {Art::kRadio, true, "Punktkoordinaten zeigen/ändern", KENNLI_BEARBEITEN_PUNKTKOORDINAT,
     "punktinfo.bmp"},
    {Art::kRadio, true, "Koordinaten anzeigen", KENNLI_BEARBEITEN_KOORDINATZEIG, "xyzeigen2.bmp"},
    {Art::kRadio, true, "Punkt auflösen", KENNLI_BEARBEITEN_PUNKTLOESCHEN, "punktdel.bmp"},
    {Art::kRadio, true, "Gerade teilen", KENNLI_BEARBEITEN_GERADETEILEN, "geradeteilen.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kButton, true, "Zoom +", KENNLI_ANSICHT_ZOOMPLUS, "zoomplus.bmp"},
    {Art::kButton, true, "Zoom -", KENNLI_ANSICHT_ZOOMMINUS, "zoomminus.bmp"},
    {Art::kButton, true, "Zoom Markierung", KENNLI_ANSICHT_ZOOMMARK, "zoommark.bmp"},
    {Art::kButton, true, "Zoom Gesammtkurve", KENNLI_ANSICHT_ZOOMVOLL, "zoomvoll.bmp"},
    {Art::kSeparator, false, "", 0, ""},
    {Art::kRadio, false, "Kurven als Linien + Stufen darstellen", KENNLI_ANSICHT_DARSTELLUNG_LINST,
     "leer.bmp"},
    {Art::kRadio, false, "Kurven als Linien darstellen", KENNLI_ANSICHT_DARSTELLUNG_LIN,
     "leer.bmp"},
    {Art::kRadio, false, "Kurven als Stufen darstellen", KENNLI_ANSICHT_DARSTELLUNG_ST, "leer.bmp"},
    {Art::kSeparator, true, "", 0, ""},
    {Art::kToggle, true, "Direkthilfe", KENNLI_HILFE_DIREKTHILFE, "help.bmp"},
}};

// Every callback tests this first; any non-zero gHilfeAktiv counts as direct help on.
bool Hilfe() {
    return gHilfeAktiv != 0;
}

// Zero is success, so only a failing model, file or transfer call opens a pop-up; callers pass the
// call's return straight in.
void FehlerZeigen(int code) {
    if (code != 0) {
        QEL_Fehlerpopup(code);
    }
}

// The toolbar item is found by its menu-item id, so the same ids drive menu and toolbar.
void WertSetzen(int menuepunkt, int wert) {
    WerkzeugWertSetzen(sgKennlToolbar, menuepunkt, wert);
}

// The comment of the active curve sgKennlak; an empty comment gives "" rather than the data
// pointer of an empty container.
const char* Kommentar() {
    const KennlinienDaten& kurve = sgKennlinie[static_cast<std::size_t>(sgKennlak)];
    return kurve.kommentar.empty() ? "" : kurve.kommentar.data();
}

// Maps a stored mode to its menu item: 1 gives the lines item and 2 the steps item. Any other
// value, 3 included, gives lines and steps, so an out-of-range mode still checks exactly one item.
int DarstellungsMenuepunkt(int darstellung) {
    switch (darstellung) {
        case 1:
            return KENNLI_ANSICHT_DARSTELLUNG_LIN;
        case 2:
            return KENNLI_ANSICHT_DARSTELLUNG_ST;
        default:
            return KENNLI_ANSICHT_DARSTELLUNG_LINST;
    }
}

// Items whose help text lookup gives null show nothing, which is how items like Beenden stay
// silent in help mode.
void MenueHilfeZeigen(int menuepunkt) {
    if (const char* text = KennlMenueHilfetext(menuepunkt)) {
        Hilfetext(text);
    }
}

// Direct help: a left click shows the control's text and the control does nothing.
bool ControlHilfeStattAktion(int control, int event) {
    // Callers return 0 as soon as this is true, so the control's own action is skipped.
    return HilfeStattAktion(event, KennlControlHilfetext(control));
}

// Builds the toolbar over the menu bar with undo and redo dimmed at the start and no further
// option, stores its handle in sgKennlToolbar, then shows it. -1 if either step fails.
[[nodiscard]] int KennlinienpanelToolbarErstellen() {
    constexpr int gedimmt[] = {KENNLI_BEARBEITEN_RUECKGAENGIG, KENNLI_BEARBEITEN_WIEDERHERST};
    if (WerkzeugleisteErstellen(gKennlinienpanel, sgKennlMenuBar, kWerkzeuge, gedimmt, nullptr,
                                &sgKennlToolbar) != 0) {
        return -1;
    }
    return ui::Toolbar_Display(sgKennlToolbar) == 0 ? 0 : -1;
}

void KennlinienpanelBedienelementeInit() {
    // The scroll thumb is made proportional only when the conversion returns a positive value;
    // otherwise the bar is left as it is.
    if (ScrollBar_ConvertFromGraph(gKennlinienpanel, KENNLPNL_SCROLLBAR, nullptr, nullptr) > 0) {
        (void)ScrollBar_SetAttribute(gKennlinienpanel, KENNLPNL_SCROLLBAR,
                                     scrollbar::kAttrProportional, 1);
    }
    // Both graphs get a manual Y range of 0..kDigitalMax; the X axis is passed as unchanged.
    for (int graph : {KENNLPNL_GRAPH, KENNLPNL_GRAPHKLEIN}) {
        (void)ui::SetAxisRange(gKennlinienpanel, graph, ui::kAxisUnchanged, 0.0, 0.0,
                               ui::kAxisManual, 0.0, kDigitalMax);
    }
    // The overview is only looked at: no cursor crosshair over the curve.
    ui::SetCursorAttribute(gKennlinienpanel, KENNLPNL_GRAPHKLEIN, 1, ui::kAttrCursorColor,
                           ui::kTransparent);
    // Caps the curve-number control at the last slot, 7.
    ui::SetCtrlAttribute(gKennlinienpanel, KENNLPNL_KURVENNR, ui::attr::kMaxValue,
                         static_cast<double>(kKurvennummerMax));
    // All three check marks are cleared first, so exactly one stays checked after the next lines
    // set the stored mode's item.
    for (int punkt : {KENNLI_ANSICHT_DARSTELLUNG_LIN, KENNLI_ANSICHT_DARSTELLUNG_ST,
                      KENNLI_ANSICHT_DARSTELLUNG_LINST}) {
        ui::SetMenuBarAttribute(sgKennlMenuBar, punkt, ui::attr::kChecked, 0);
    }
    // For example, a stored mode of 2 checks the steps item in the menu bar and its radio item in
    // the toolbar.
    const int darstellung = DarstellungsMenuepunkt(sgKennlDarstellung);
    ui::SetMenuBarAttribute(sgKennlMenuBar, darstellung, ui::attr::kChecked, 1);
    WertSetzen(darstellung, 1);
}

}  // namespace

// ---- Frame entry ----------------------------------------------------------------

int KennlinienpanelInit() {
    // The loader writes each pop-up handle into the static given beside its resource id.
    const EditorPopup popups[] = {{KEPUNKTPNL, &sgKennlPunktpanel},
                                  {KOMM1PNL, &sgKennlKommentarpanel}};
    // On failure nothing else is set up and -1 goes back to the frame.
    if (EditorPopupsLaden(gKennlinienpanel, popups) != 0) {
        return -1;
    }
    ui::SetCtrlAttribute(sgKennlKommentarpanel, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength,
                         kKommentarZeichen);
    // The menu bar must be known before the toolbar is built on it and before the check marks are
    // set.
    sgKennlMenuBar = ui::GetPanelMenuBar(gKennlinienpanel);
    if (KennlinienpanelToolbarErstellen() != 0) {
        return kFehlerToolbar;
    }
    KennlinienpanelBedienelementeInit();
    // The store's own error code is returned unchanged; the toolbar built above stays in place in
    // that case.
    const int code = KennlinienspeicherInit();
    if (code != 0) {
        return code;
    }
    // Scroll bar, drawing and limit labels come only after the store exists, since they read the
    // curve.
    KennlScrollbarAktualisieren();
    KennlinieNeuZeichnen();
    KennlBegrenzungBeschriften(1);
    return 0;
}

// The store is freed first, then the toolbar; setting the handle to 0 makes a repeated call skip
// the discard.
void KennlinienpanelClear() {
    KennlinienspeicherFreigeben();
    if (sgKennlToolbar > 0) {
        ui::Toolbar_Discard(sgKennlToolbar);
    }
    sgKennlToolbar = 0;
}

// Rescales the Y axis before the X axis, then relabels the limits.
void Kennlinienpanel_SkaliereYAchse() {
    KennlYAchseSkalieren(0);
    KennlXAchseSkalieren(1);
    KennlBegrenzungBeschriften(1);
}

// Hands the change flag, the file name, the window label and the save routine to the shared
// prompt; the prompt may call KennlinieSpeichern when the user chooses to save.
int AbbruchWeilKennlinieNichtGespeichert() {
    return AbbruchWeilNichtGespeichertFragen(sgKennlGeaendert, sgKennlDateiname, "Kennlinienregler",
                                             KennlinieSpeichern);
}

// Only the display mode is taken from the section, narrowed to char; the result is always 0.
int ReadIniKennlinienpanel(ini::IniText ini) {
    sgKennlDarstellung = static_cast<char>(KennlinienEinstellungenLesen(ini).darstellung);
    return 0;
}

// Writes just the display mode; always returns 0.
int WriteIniKennlinienpanel(ini::IniText ini) {
    KennlinienEinstellungenSchreiben(ini, {.darstellung = sgKennlDarstellung});
    return 0;
}

// Same values as the initialisers above, so a test starts from a freshly loaded state.
void KennlinienPanelZuruecksetzen() {
    sgKennlMenuBar = 0;
    sgKennlToolbar = 0;
    sgKennlPunktpanel = 0;
    sgKennlKommentarpanel = 0;
    sgKennlDarstellung = 3;
    sgKennlScrollAktion = 0;
}

// ---- Control callbacks --------------------------------------------------------------

int Kennlinienbuttons_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // In help mode only the comment button gives a text, on its commit; the other buttons do
    // nothing.
    if (Hilfe()) {
        // The comment button gives its text on the commit, not on the click.
        if (control == KENNLPNL_KOMMENTAR && event == ui::event::kCommit) {
            Hilfetext(KennlControlHilfetext(control));
        }
        return 0;
    }
    if (event != ui::event::kCommit) {
        return 0;
    }
    // Zurück hands -1 to ZeigeChildpanel, and Kommentar opens the comment editing.
    if (control == KENNLPNL_ZURUECK) {
        ZeigeChildpanel(-1);
    } else if (control == KENNLPNL_KOMMENTAR) {
        KennlKommentarBearbeiten();
    }
    return 0;
}

int KennlScrollbar_Callback(int panel, int control, int event, void*, std::intptr_t,
                            std::intptr_t) {
    if (Hilfe()) {
        // The bar does nothing: it stays where the view is.
        return event >= scrollbar::kEventLineUp && event <= scrollbar::kEventThumb ? 1 : 0;
    }
    int position = 0;
    // Redraws only when ScrollaktionBeendet reports true, using the position it wrote.
    // sgKennlScrollAktion carries the event seen between calls, so intermediate moves cause no
    // redraw.
    if (ScrollaktionBeendet(panel, control, event, &sgKennlScrollAktion, &position)) {
        KennlXAchseScrollen(position);
        KennlinieNeuZeichnen();
    }
    return 0;  // never vetoes a move
}

int KennlinieSenden_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // Help mode or any event other than a commit ends here without action.
    if (ControlHilfeStattAktion(control, event) || event != ui::event::kCommit) {
        return 0;
    }
    if (control == KENNLPNL_SCHREIBEN) {
        FehlerZeigen(KennlinieSenden());  // no pre-computation for a characteristic
    } else if (control == KENNLPNL_LESEN) {
        FehlerZeigen(KennlinieLesen());
        // Whatever the result: no file, the whole range, drawn anew.
        KennlFenstertitelSetzen("");
        GanzeKennlinieZeigen();
        KennlinieNeuZeichnen();
    }
    return 0;
}

int HilfetexteKennlinien_Callback(int, int control, int event, void*, std::intptr_t,
                                  std::intptr_t) {
    (void)ControlHilfeStattAktion(control, event);
    return 0;
}

int YZoomKennl_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // Rewrites both zoom fields from the stored digital limits, converted to physical values.
    const auto gespeicherteZeigen = [] {
        YZoomFelderZeigen(gKennlinienpanel, KENNLPNL_YZOOMMIN, KENNLPNL_YZOOMMAX,
                          KennlYPhysikalischAusYDigital, 0, sgKennlYZoomMin, sgKennlYZoomMax);
    };
    if (ControlHilfeStattAktion(control, event)) {
        if (event == ui::event::kCommit) {
            // Without this, the fields would keep whatever the user typed while help was on.
            gespeicherteZeigen();  // the limits the graph shows
        }
        return 0;
    }
    if (event != ui::event::kCommit) {
        return 0;
    }
    int lo = 0, hi = 0;
    // If the fields do not give a valid pair, the stored limits are written back, so the fields
    // never show limits the graph is not using.
    if (!YZoomGrenzenLesen(gKennlinienpanel, KENNLPNL_YZOOMMIN, KENNLPNL_YZOOMMAX,
                           KennlYDigitalAusYPhysikalisch, 0, &lo, &hi)) {
        gespeicherteZeigen();
        return 0;
    }
    // Both limits change only together, after a successful read, and then the curve is redrawn.
    sgKennlYZoomMin = lo;
    sgKennlYZoomMax = hi;
    KennlinieNeuZeichnen();
    return 0;
}

// ---- Menu callbacks -------------------------------------------------------------------

void Menu_Kennlinie_Datei(int, int menuItem, void*, int) {
    if (Hilfe()) {
        // "Beenden" has no text and does nothing in the mode.
        MenueHilfeZeigen(menuItem);
        return;
    }
    switch (menuItem) {
        case KENNLI_DATEI_NEU:
            // A non-zero answer means the user aborted, and the current curve stays untouched.
            if (AbbruchWeilKennlinieNichtGespeichert() != 0) {
                return;
            }
            FehlerZeigen(KennlinieNeu());
            KennlKommentarvorschauSetzen("");
            GanzeKennlinieZeigen();
            KennlinieNeuZeichnen();
            // Cleared last, so the fresh curve counts as unchanged even after the redraw.
            sgKennlGeaendert = 0;
            break;
        case KENNLI_DATEI_LADEN:
            // Whatever the result: the comment, the whole range, drawn anew.
            FehlerZeigen(KennlinieLaden());
            // The comment is read after the load, so the preview follows the active curve as it is
            // now.
            KennlKommentarvorschauSetzen(Kommentar());
            GanzeKennlinieZeigen();
            KennlinieNeuZeichnen();
            break;
        case KENNLI_DATEI_SPEICHERN:
            FehlerZeigen(KennlinieSpeichern(0));
            break;
        case KENNLI_DATEI_SPEICHERNUNTER:
            FehlerZeigen(KennlinieSpeichern(1));
            break;
        case KENNLI_DATEI_IMPORT:
            // Import redraws but keeps the current visible range.
            FehlerZeigen(KennlinieImportieren());
            KennlinieNeuZeichnen();
            break;
        case KENNLI_DATEI_EXPORT:
            FehlerZeigen(KennlinieExportieren());
            break;
        case KENNLI_DATEI_BEENDEN:
            ProgrammendeFallsAllesGespeichert();
            break;
        default:
            break;
    }
}

void Menu_Kennlinie_Bearbeiten_Command(int, int menuItem, void*, int) {
    if (Hilfe()) {
        // "Alles Markieren" has no text: it does nothing in the mode.
        MenueHilfeZeigen(menuItem);
        return;
    }
    // Undo and redo redraw without updating the scroll bar; the zoom items update both.
    bool scrollbar = true;
    switch (menuItem) {
        case KENNLI_BEARBEITEN_ALLESMARK:
            // Marks from x = 0 to the end of the active curve and draws only the mark, returning
            // before the full redraw.
            sgKennlMarkierung.start = 0.0;
            sgKennlMarkierung.ende = KennlXEnde(sgKennlak);
            sgKennlMarkierung.aktiv = 1;
            KennlMarkierungZeichnen();
            return;
        case KENNLI_BEARBEITEN_RUECKGAENGIG:
            KennlRueckgaengig();
            scrollbar = false;
            break;
        case KENNLI_BEARBEITEN_WIEDERHERST:
            KennlWiederherstellen();
            scrollbar = false;
            break;
        case KENNLI_ANSICHT_ZOOMPLUS:
            KennlSichtbereichSetzen(ZoomPlus(KennlSichtbereich()));
            break;
        case KENNLI_ANSICHT_ZOOMMINUS:
            // The right end never passes the end of the range.
            KennlSichtbereichSetzen(ZoomMinus(KennlSichtbereich(), KennlXEnde(sgKennlak)));
            break;
        case KENNLI_ANSICHT_ZOOMMARK:
            // Without an active mark this zoom does nothing; after zooming, the mark is dropped.
            if (sgKennlMarkierung.aktiv == 0) {
                return;
            }
            KennlSichtbereichSetzen(ZoomMarkierung(KennlSichtbereich(), sgKennlMarkierung));
            sgKennlMarkierung.aktiv = 0;
            break;
        case KENNLI_ANSICHT_ZOOMVOLL:
            GanzeKennlinieZeigen();
            break;
        // Items not handled here return without a redraw.
        default:
            return;
    }
    KennlinieNeuZeichnen();
    if (scrollbar) {
        KennlScrollbarAktualisieren();
    }
}

void Menu_Kennlinie_Bearbeiten_Toggle(int, int menuItem, void*, int) {
    if (Hilfe()) {
        MenueHilfeZeigen(menuItem);
        return;
    }
    // Checks the chosen tool in the toolbar; any tool but Markieren also drops the mark and draws
    // its removal.
    WertSetzen(menuItem, 1);
    if (menuItem != KENNLI_BEARBEITEN_MARKIEREN) {
        sgKennlMarkierung.aktiv = 0;
        KennlMarkierungZeichnen();
    }
}

void Menu_Kennlinie_Ansicht_ToggleDarstellung(int, int menuItem, void*, int) {
    // Set before the help test so that the item is checked in both branches.
    WertSetzen(menuItem, 1);
    if (Hilfe()) {
        // The mode stays in direct-help mode, so the check mark goes back to it: what the
        // menu and the toolbar show is what the graph draws.
        MenueHilfeZeigen(menuItem);
        WertSetzen(DarstellungsMenuepunkt(sgKennlDarstellung), 1);
        return;
    }
    // Any other item, the lines-and-steps item included, stores 3.
    switch (menuItem) {
        case KENNLI_ANSICHT_DARSTELLUNG_LIN:
            sgKennlDarstellung = 1;
            break;
        case KENNLI_ANSICHT_DARSTELLUNG_ST:
            sgKennlDarstellung = 2;
            break;
        default:
            sgKennlDarstellung = 3;
            break;
    }
    KennlinieNeuZeichnen();
}

void Menu_Kennlinie_Fenster(int, int menuItem, void*, int) {
    // Keeps the six window items numbered consecutively from Haupt to Kennlinie, the range that
    // FenstermenueZiel is given with KENNLI_FENSTER_HAUPT as its base.
    static_assert(KENNLI_FENSTER_KENNLINIE - KENNLI_FENSTER_HAUPT == 5,
                  "the six items in window order");
    // A target of 0 switches nothing, and in help mode no window is switched either.
    const int ziel = FenstermenueZiel(menuItem, KENNLI_FENSTER_HAUPT);
    if (!Hilfe() && ziel != 0) {
        ZeigeChildpanel(ziel);
    }
}

void Menu_Kennlinie_Hilfe_ToggleHelp(int, int, void*, int) {
    // Has no help test, since it is how direct help is switched off again.
    DirekthilfeMenuepunktUmschalten(sgKennlMenuBar, sgKennlToolbar, KENNLI_HILFE_DIREKTHILFE);
}

void Menu_Kennlinie_Hilfe_Pins(int, int, void*, int) {
    // In help mode the item gives no text and shows no pop-up.
    if (Hilfe()) {
        return;
    }
    ui::MessagePopup("DMV-7 Pinbelegung", kPinbelegung);
}
