/*
 * Fills the curve panel's Fenstermodul record with its panel resource, its lifecycle and ini
 * hooks, its y-axis scaling and the ids of its error and picture-ring controls, so the frame can
 * load and drive the panel only through that record. It then registers every control and menu
 * callback the panel binds under its own name, so bindings made by name find the function. A
 * second function resets the module's parts one after another, ending with the curve model.
 */
#include "curves/Kurvenmodul.h"

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenPanel_Dither.h"
#include "curves/KurvenWerkzeuge.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Fenstermodule.h"
#include "platform/ui/ui.h"

void KurvenmodulAnmelden() {
    // Kurvenmodul() hands back a reference, so each assignment below writes into the record the
    // frame itself reads, not into a copy.
    Fenstermodul& m = Kurvenmodul();
    m.ressourcenId = KURVENPNL;
    m.init = KurvenpanelInit;
    m.clear = KurvenpanelClear;
    m.abbruchWeilNichtGespeichert = AbbruchWeilKurvenNichtGespeichert;
    m.readIni = ReadIniKurvenpanel;
    m.writeIni = WriteIniKurvenpanel;
    m.skaliere = Kurvenpanel_SkaliereYAchse;
    // These four are ids of KURVENPNL controls, passed on so the frame can reach the panel's error
    // display and picture ring without knowing the panel.
    m.fehlerLed = KURVENPNL_FEHLERLED;
    m.fehlerString = KURVENPNL_FEHLERSTRING;
    m.fehlerNr = KURVENPNL_FEHLERNR;
    m.pictureRing = KURVENPNL_PICTURERING;

    // Every name KURVENPNL, its menu bar and its pop-ups bind, the toolbar ring's, and
    // those exported for binding. Start_Callback, Stopp_Callback, ComPicture_Callback
    // and HilfetexteCom_Callback are the frame's.
    ui::RegisterCallback("Graph_Callback", Graph_Callback);
    // The string is the name a binding looks up, so it must match the bound name letter for
    // letter; the function pointer alone does not link it.
    ui::RegisterCallback("Kurvenbuttons_Callback", Kurvenbuttons_Callback);
    ui::RegisterCallback("ZyklenUndRuhezustand_Callback", ZyklenUndRuhezustand_Callback);
    ui::RegisterCallback("Scrollbar_Callback", Scrollbar_Callback);
    ui::RegisterCallback("Kurvenzahl_Callback", Kurvenzahl_Callback);
    ui::RegisterCallback("HilfetexteKurven_Callback", HilfetexteKurven_Callback);
    ui::RegisterCallback("KurveSenden_Callback", KurveSenden_Callback);
    ui::RegisterCallback("YZoomKurven_Callback", YZoomKurven_Callback);
    ui::RegisterCallback("Zeitbasisauswahl_Callback", Zeitbasisauswahl_Callback);
    ui::RegisterCallback("Ditherbutton_Callback", Ditherbutton_Callback);
    ui::RegisterCallback("Ditheraktiv_Callback", Ditheraktiv_Callback);
    ui::RegisterCallback("Ditherpanel_Callback", Ditherpanel_Callback);
    ui::RegisterCallback("Dither_Callback", Dither_Callback);
    ui::RegisterCallback("BearbeitenSchalter_Callback", BearbeitenSchalter_Callback);
    ui::RegisterCallback("Markierungsoperationen_Callback", Markierungsoperationen_Callback);
    ui::RegisterCallback("Rueckgaengig_Callback", Rueckgaengig_Callback);
    ui::RegisterCallback("KurveZeigen_Callback", KurveZeigen_Callback);
    ui::RegisterCallback("Kurvenauswahl_Callback", Kurvenauswahl_Callback);
    ui::RegisterCallback("Kurvendarstellung_Callback", Kurvendarstellung_Callback);
    ui::RegisterCallback("Zoom_Callback", Zoom_Callback);
    // Menu entries go through a registration of their own, separate from the one for control
    // callbacks above.
    ui::RegisterMenuCallback("Menu_Kurven_Datei", Menu_Kurven_Datei);
    ui::RegisterMenuCallback("Menu_Kurven_Bearbeiten_Command", Menu_Kurven_Bearbeiten_Command);
    ui::RegisterMenuCallback("Menu_Kurven_Bearbeiten_Toggle", Menu_Kurven_Bearbeiten_Toggle);
    ui::RegisterMenuCallback("Menu_Kurven_Bearbeiten_Toggle2", Menu_Kurven_Bearbeiten_Toggle2);
    ui::RegisterMenuCallback("Menu_Kurven_Bearbeiten_Toggle3", Menu_Kurven_Bearbeiten_Toggle3);
    ui::RegisterMenuCallback("Menu_Kurven_Ansicht_ToggleDarstellung",
                             Menu_Kurven_Ansicht_ToggleDarstellung);
    ui::RegisterMenuCallback("Menu_Kurven_Fenster", Menu_Kurven_Fenster);
    ui::RegisterMenuCallback("Menu_Kurven_Hilfe_ToggleHelp", Menu_Kurven_Hilfe_ToggleHelp);
    ui::RegisterMenuCallback("Menu_Kurven_Hilfe_Pins", Menu_Kurven_Hilfe_Pins);
}

// Resets the panel, dither, view and tool state first and the curve model last, each through its
// own reset call.
void KurvenmodulZuruecksetzen() {
    KurvenPanelZuruecksetzen();
    KurvenDitherZuruecksetzen();
    KurvenAnsichtZuruecksetzen();
    KurvenWerkzeugeZuruecksetzen();
    KurvenmodellZuruecksetzen();
}
