/*
 * Joins the direct window to the frame. DirektmodulAnmelden fills the frame's Fenstermodul record
 * with the panel's resource, its hooks and the controls of its error display, then registers its
 * callbacks and menu callbacks by name. DirektmodulZuruecksetzen returns the statics of the panel
 * and of the callbacks to their start state.
 */
#include "direct/Direktmodul.h"

#include "direct/DirektPanel.h"
#include "direct/DirektPanelIntern.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/Fenstermodule.h"
#include "platform/ui/ui.h"

void DirektmodulAnmelden() {
    Fenstermodul& m = Direktmodul();
    m.ressourcenId = DIREKTPNL;
    m.init = DirektpanelInit;
    m.clear = DirektpanelClear;
    m.abbruchWeilNichtGespeichert = AbbruchWeilDirektpanelNichtGespeichert;
    m.readIni = ReadIniDirektpanel;
    m.writeIni = WriteIniDirektpanel;
    m.skaliere = Direktpanel_SkaliereElemente;
    // These four fields name this window's own controls, where the frame shows an error and its
    // picture.
    m.fehlerLed = DIREKTPNL_FEHLERLED;
    m.fehlerString = DIREKTPNL_FEHLERSTRING;
    m.fehlerNr = DIREKTPNL_FEHLERNR;
    m.pictureRing = DIREKTPNL_PICTURERING;
    // DirektDirekthilfe_Callback, ComPicture_Callback and HilfetexteCom_Callback are
    // the frame's.
    ui::RegisterCallback("Abfragen_Callback", Abfragen_Callback);
    ui::RegisterCallback("Ausgang_Callback", Ausgang_Callback);
    ui::RegisterCallback("AusgaengeAufNull_Callback", AusgaengeAufNull_Callback);
    ui::RegisterCallback("Abtastzeit_Callback", Abtastzeit_Callback);
    ui::RegisterCallback("Traceauswahl_Callback", Traceauswahl_Callback);
    ui::RegisterCallback("DirektZoom_Callback", DirektZoom_Callback);
    ui::RegisterCallback("MinMaxReset_Callback", MinMaxReset_Callback);
    ui::RegisterCallback("HilfetexteDirekt_Callback", HilfetexteDirekt_Callback);
    ui::RegisterCallback("Direktbuttons_Callback", Direktbuttons_Callback);
    ui::RegisterCallback("DirektTimer_Callback", DirektTimer_Callback);
    ui::RegisterMenuCallback("Menu_Direkt_Datei", Menu_Direkt_Datei);
    ui::RegisterMenuCallback("Menu_Direkt_Fenster", Menu_Direkt_Fenster);
    ui::RegisterMenuCallback("Menu_Direkt_Hilfe_Pins", Menu_Direkt_Hilfe_Pins);
}

void DirektmodulZuruecksetzen() {
    // The panel's statics (its log included) come first, then the callbacks' state (the strip
    // chart's zoom).
    DirektPanelZuruecksetzen();
    DirektCallbacksZuruecksetzen();
}
