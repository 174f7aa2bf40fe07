/*
 * Registers the characteristic window with the window frame and resets its state for tests.
 * KennlinienmodulAnmelden fills the record returned by Kennlinienmodul() with the panel resource,
 * the frame's hooks (init, clear, the unsaved-changes question, settings read and write, Y-axis
 * scaling) and the controls for the error LED, error text, error number and picture ring. It then
 * registers by name every callback that the panel and its menu bar bind.
 * KennlinienmodulZuruecksetzen returns panel, view, tools and model to their start state, in that
 * order. The picture test passes both functions as a pair to its fixture.
 */
#include "characteristic/Kennlinienmodul.h"

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/KennlinienTransfer.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/Fenstermodule.h"
#include "platform/ui/ui.h"

void KennlinienmodulAnmelden() {
    Fenstermodul& m = Kennlinienmodul();
    m.ressourcenId = KENNLPNL;
    m.init = KennlinienpanelInit;
    m.clear = KennlinienpanelClear;
    m.abbruchWeilNichtGespeichert = AbbruchWeilKennlinieNichtGespeichert;
    m.readIni = ReadIniKennlinienpanel;
    m.writeIni = WriteIniKennlinienpanel;
    m.skaliere = Kennlinienpanel_SkaliereYAchse;
    m.fehlerLed = KENNLPNL_FEHLERLED;
    m.fehlerString = KENNLPNL_FEHLERSTRING;
    m.fehlerNr = KENNLPNL_FEHLERNR;
    m.pictureRing = KENNLPNL_PICTURERING;

    // Every name KENNLPNL and its menu bar bind. Start_Callback, Stopp_Callback,
    // ComPicture_Callback and HilfetexteCom_Callback are the frame's.
    ui::RegisterCallback("KennlGraph_Callback", KennlGraph_Callback);
    ui::RegisterCallback("Kennlinienbuttons_Callback", Kennlinienbuttons_Callback);
    ui::RegisterCallback("KennlScrollbar_Callback", KennlScrollbar_Callback);
    ui::RegisterCallback("KennlinieSenden_Callback", KennlinieSenden_Callback);
    ui::RegisterCallback("HilfetexteKennlinien_Callback", HilfetexteKennlinien_Callback);
    ui::RegisterCallback("YZoomKennl_Callback", YZoomKennl_Callback);
    ui::RegisterCallback("Anstiegszeit_Callback", Anstiegszeit_Callback);
    ui::RegisterCallback("Ausgang4Setzen_Callback", Ausgang4Setzen_Callback);
    ui::RegisterMenuCallback("Menu_Kennlinie_Datei", Menu_Kennlinie_Datei);
    ui::RegisterMenuCallback("Menu_Kennlinie_Bearbeiten_Command",
                             Menu_Kennlinie_Bearbeiten_Command);
    ui::RegisterMenuCallback("Menu_Kennlinie_Bearbeiten_Toggle", Menu_Kennlinie_Bearbeiten_Toggle);
    ui::RegisterMenuCallback("Menu_Kennlinie_Ansicht_ToggleDarstellung",
                             Menu_Kennlinie_Ansicht_ToggleDarstellung);
    ui::RegisterMenuCallback("Menu_Kennlinie_Fenster", Menu_Kennlinie_Fenster);
    ui::RegisterMenuCallback("Menu_Kennlinie_Hilfe_ToggleHelp", Menu_Kennlinie_Hilfe_ToggleHelp);
    ui::RegisterMenuCallback("Menu_Kennlinie_Hilfe_Pins", Menu_Kennlinie_Hilfe_Pins);
}

// Resets panel and view before tools and model. The fixtures call this between tests so that no
// curve, mark or tool state carries over.
void KennlinienmodulZuruecksetzen() {
    KennlinienPanelZuruecksetzen();
    KennlinienAnsichtZuruecksetzen();
    KennlinienWerkzeugeZuruecksetzen();
    KennlinienmodellZuruecksetzen();
}
