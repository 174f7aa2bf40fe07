/*
 * Keeps the connection state in three file-scope values: the open port, the last port that fully
 * opened, and the status query state remembered at the last close. The port ring holds the wanted
 * port. ComPortOeffnen closes the current port and opens the ring's choice; callers then write
 * sgComPort back into the ring and refresh every port picture with PortbilderSetzen. Each device
 * call runs while a GeraeteZugriff object is in scope. The button callbacks run their step under a
 * wait cursor and pass its result to ComFehlerSetzen. ReadIniCompanel and WriteIniCompanel map
 * this state to the settings section through ComEinstellungen.
 */
#include "frame/ComPanel.h"

#include <cstring>
#include <string>

#include "device/QELPWL4.h"
#include "frame/ComEinstellungen.h"
#include "frame/ComStatus.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fenstermodule.h"
#include "frame/Geraetezugriff.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"

namespace {

// 1..8 while a port is open, -1 otherwise; ComPortOeffnen compares the ring's choice against it
// and does nothing when they match.
int sgComPort = -1;
// Set only after both the open and the time-out succeed. A click on the port picture reopens it
// while nothing is open, and it is saved as lport.
int sgLetzterComPort = -1;
// StatusabfrageLaeuft at the last close; ComPortOeffnen switches the query back on when this is
// nonzero.
int sgStatusabfrageGemerkt = 0;

constexpr int kBaudrate = 9600;
constexpr double kLesezeitSekunden = 0.5;

// Returned instead of a device call when no port is open, one code per command.
constexpr int kIDLesenOhnePort = -122232;
constexpr int kScannOhnePort = -122233;
constexpr int kStartOhnePort = -122234;
constexpr int kStoppOhnePort = -122235;

constexpr const char* kDmv7Kennung = "QEL-DMV7R";

constexpr const char* kHilfePortSelect =
    "Die Serielle Schnittstelle, an die die DMV-7\nangeschlossen ist.";
constexpr const char* kHilfeIDLesen = "Ließt die Gerätekennung von der DMV-7.";
constexpr const char* kHilfeScann =
    "Durchsucht die geöffnete serielle Schnittstelle\nnach DMV-7 Geräten. Das Ergebnis wird "
    "mit den LED's\n1 bis 8 dargestellt.";
constexpr const char* kHilfeStart = "Sendet den Start-Befehl zur DMV-7.";
constexpr const char* kHilfeStopp = "Sendet den Stopp-Befehl zur DMV-7.";
constexpr const char* kHilfePicture =
    "Öffnet bzw. trennt die serielle Verbindung zur DMV-7.\nCOM-Port Nummer und "
    "Geräteadresse müssen im\nFenster 'COM-Einstellung' eingestellt werden.";

int GewaehlterPort() {
    int port = -1;
    ui::GetCtrlVal(gCompanel, COMPNL_PORT, &port);
    return port;
}

void PortWaehlen(int port) {
    ui::SetCtrlVal(gCompanel, COMPNL_PORT, port);
}

// Handles at or below 0 are skipped, so windows or modules without a picture are passed over.
void Portbild(int panel, int control) {
    if (panel > 0 && control > 0) {
        ui::SetCtrlVal(panel, control, sgComPort);
    }
}

// Scan LED of an address: LED1..LED7 for '1'..'7', LED8 for '8', LED9 for '9'.
int ScannLED(char adresse) {
    static const int kLeds[] = {COMPNL_LED1, COMPNL_LED2, COMPNL_LED3, COMPNL_LED4, COMPNL_LED5,
                                COMPNL_LED6, COMPNL_LED7, COMPNL_LED8, COMPNL_LED9};
    return kLeds[adresse - '1'];
}

// Runs a named device function on the open port at the window's address. With no port open it
// makes no device call and returns ohnePort as given.
[[nodiscard]] int Geraetefunktion(const char* funktion, int ohnePort) {
    const int port = OffenerComPort();
    if (port == -1) {
        return ohnePort;
    }
    GeraeteZugriff zugriff;
    return QELPWL4_DeviceFunction(port, ComAdresse(), funktion);
}

}  // namespace

int OffenerComPort() {
    return sgComPort;
}

char ComAdresse() {
    char adresse = '1';
    ui::GetCtrlVal(gCompanel, COMPNL_ADRESSE, &adresse);
    return adresse;
}

int StatusabfrageGemerkt() {
    return sgStatusabfrageGemerkt;
}

void PortbilderSetzen() {
    Portbild(gCompanel, COMPNL_PICTURERING);
    Portbild(gMainpanel, MAINPANEL_PICTURERING);
    Portbild(gKonfigpanel, KONFIGPNL_PICTURERING);
    for (const Fenstermodul* m : {&Direktmodul(), &Kurvenmodul(), &Kennlinienmodul()}) {
        Portbild(FenstermodulPanel(*m), m->pictureRing);
    }
}

// Example: the ring shows 3 while port 5 is open. Port 5 is closed and its query state stored, 3
// is opened at 9600 baud with a 0.5 s read time-out, and sgLetzterComPort becomes 3. Choosing -1
// only closes; choosing the open port returns 0 with nothing done.
int ComPortOeffnen() {
    const int wahl = GewaehlterPort();
    if (wahl == sgComPort) {
        return 0;
    }
    // Closed before the new open so at most one port is open at a time.
    static_cast<void>(ComPortSchliessen());
    if (wahl != -1) {
        GeraeteZugriff zugriff;
        const int r = QELPWL4_Open(wahl, kBaudrate);
        if (r != 0) {
            sgComPort = -1;
            return r;
        }
        // A port without its read time-out would wait for ever on a silent box: count
        // it as not opened.
        const int t = QELPWL4_Timeout(wahl, kLesezeitSekunden);
        if (t != 0) {
            static_cast<void>(QELPWL4_Close(wahl));
            sgComPort = -1;
            return t;
        }
        // A failed open returns above and keeps the previous last port.
        sgLetzterComPort = wahl;
    }
    sgComPort = wahl;
    // The query stopped by the close above is switched on again if it was running then.
    if (sgStatusabfrageGemerkt != 0) {
        StatusabfrageSchalten(1);
    }
    return 0;
}

int ComPortSchliessen() {
    if (sgComPort == -1) {
        return 0;
    }
    // Captured before the query is stopped below, or it would read as off.
    sgStatusabfrageGemerkt = StatusabfrageLaeuft();
    StatusabfrageSchalten(0);
    GeraeteZugriff zugriff;
    static_cast<void>(QELPWL4_Close(sgComPort));  // the port is gone whatever the close says
    sgComPort = -1;
    return 0;
}

void VerschwundenenPortSchliessen() {
    if (sgComPort == -1 || QELPWL4_PortVerschwunden(sgComPort) == 0) {
        return;
    }
    // Nothing passes a port whose device went away until it is opened anew, and the
    // open of the same port would otherwise be taken for "already open".
    static_cast<void>(ComPortSchliessen());
    PortWaehlen(sgComPort);
    PortbilderSetzen();
}

// Clears the ID field first, so a failed read leaves it empty rather than showing an older ID.
int GeraeteIDLesen() {
    const int port = OffenerComPort();
    if (port == -1) {
        return kIDLesenOhnePort;
    }
    ui::SetCtrlVal(gCompanel, COMPNL_IDSTRING, "");
    char id[32] = {};
    GeraeteZugriff zugriff;
    const int r = QELPWL4_IDLesen(port, ComAdresse(), id);
    if (r == 0) {
        ui::SetCtrlVal(gCompanel, COMPNL_IDSTRING, id);
    }
    return r;
}

// Asks each address '1'..'9' in turn and colours its LED: off when the read fails, green when the
// ID starts with kDmv7Kennung (the address ring moves there and the ID field shows it), red
// otherwise. A later match overwrites an earlier one, so the ring ends on the highest match. Read
// failures are not returned.
int GeraeteSuchen() {
    const int port = OffenerComPort();
    if (port == -1) {
        return kScannOhnePort;
    }
    ui::SetCtrlVal(gCompanel, COMPNL_IDSTRING, "");
    GeraeteZugriff zugriff;
    std::string text = "Suche nach Gerät x";
    for (char a = '1'; a <= '9'; ++a) {
        const int led = ScannLED(a);
        // Replaces the trailing 'x', e.g. "Suche nach Gerät 3".
        text.back() = a;
        ui::SetCtrlVal(gCompanel, COMPNL_TEXT, text);
        // Drawn before each blocking read so the progress text and the last LED show during the
        // scan.
        ui::ProcessDrawEvents();
        char id[32] = {};
        if (QELPWL4_IDLesen(port, a, id) != 0) {
            ui::SetCtrlVal(gCompanel, led, 0);
        } else if (std::strncmp(id, kDmv7Kennung, std::strlen(kDmv7Kennung)) == 0) {
            ui::SetCtrlAttribute(gCompanel, led, ui::attr::kOnColor, ui::MakeColor(0, 204, 0));
            ui::SetCtrlVal(gCompanel, led, 1);
            ui::SetCtrlVal(gCompanel, COMPNL_ADRESSE, a);
            ui::SetCtrlVal(gCompanel, COMPNL_IDSTRING, id);
        } else {
            ui::SetCtrlAttribute(gCompanel, led, ui::attr::kOnColor, ui::MakeColor(255, 0, 0));
            ui::SetCtrlVal(gCompanel, led, 1);
        }
        ui::ProcessDrawEvents();
    }
    ui::SetCtrlVal(gCompanel, COMPNL_TEXT, "");
    return 0;
}

int GeraetStarten() {
    return Geraetefunktion("start", kStartOhnePort);
}

int GeraetStoppen() {
    return Geraetefunktion("stopp", kStoppOhnePort);
}

void CompanelInit() {
    ui::SetCtrlVal(gCompanel, COMPNL_TEXT, "");
}

void CompanelClear() {
    static_cast<void>(ComPortSchliessen());
}

// The address is set first so the open and later commands use it. Then the last port is restored
// and the saved port is chosen and opened. The ring is set to what actually opened (-1 after a
// failure), and the pictures are refreshed. An open error goes to the error display while the
// function still returns 0.
int ReadIniCompanel(ini::IniText ini) {
    const ComEinstellungen e = ComEinstellungenLesen(ini);
    ui::SetCtrlVal(gCompanel, COMPNL_ADRESSE, e.adresse);
    sgLetzterComPort = e.lport;
    PortWaehlen(e.port);
    ComFehlerSetzen(ComPortOeffnen());
    PortWaehlen(sgComPort);
    PortbilderSetzen();
    // Taken after the open above, so a remembered query waits for the next open.
    sgStatusabfrageGemerkt = e.stat2;
    return 0;
}

// stat1 records whether the query runs now and stat2 the state at the last close; reading restores
// only stat2.
int WriteIniCompanel(ini::IniText ini) {
    ComEinstellungen e;
    e.adresse = ComAdresse();
    e.port = sgComPort;
    e.lport = sgLetzterComPort;
    e.stat1 = StatusabfrageLaeuft();
    e.stat2 = sgStatusabfrageGemerkt;
    ComEinstellungenSchreiben(ini, e);
    return 0;
}

// Closes without ComPortSchliessen, so the status query control and LEDs are left as they are.
void ComPanelZuruecksetzen() {
    if (sgComPort != -1) {
        static_cast<void>(QELPWL4_Close(sgComPort));
    }
    sgComPort = -1;
    sgLetzterComPort = -1;
    sgStatusabfrageGemerkt = 0;
}

int PortSelect_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfePortSelect)) {
        // Nothing is opened in direct-help mode: the ring goes on showing the open port.
        if (event == ui::event::kCommit) {
            PortWaehlen(sgComPort);
        }
        return 0;
    }
    if (event != ui::event::kCommit) {
        return 0;
    }
    const int r = ComPortOeffnen();
    // Every failing path of ComPortOeffnen has set sgComPort to -1, and the ring follows it.
    if (r != 0) {
        PortWaehlen(-1);
    }
    ComFehlerSetzen(r);
    PortbilderSetzen();
    return 0;
}

// A left click toggles the connection. It closes the open port, or reopens sgLetzterComPort by
// putting it into the ring first. If no port ever opened, -1 goes into the ring and the open
// returns 0 with nothing done.
int ComPicture_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfePicture) || event != ui::event::kLeftClick) {
        return 0;
    }
    if (sgComPort != -1) {
        static_cast<void>(ComPortSchliessen());
    } else {
        PortWaehlen(sgLetzterComPort);
        ComFehlerSetzen(ComPortOeffnen());
    }
    PortWaehlen(sgComPort);
    PortbilderSetzen();
    return 0;
}

// A button that runs one step with the box when pressed and shows how it went.
// The busy cursor while the program waits for the box, restored on every road out.
static int MitWartecursor(int (*schritt)()) {
    const ui::WaitCursor warten;
    return schritt();
}

static int Geraeteknopf(int event, const char* hilfe, int (*schritt)()) {
    if (HilfeStattAktion(event, hilfe) || event != ui::event::kCommit) {
        return 0;
    }
    ComFehlerSetzen(MitWartecursor(schritt));
    return 0;
}

int IDLesen_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfeIDLesen) || event != ui::event::kCommit) {
        return 0;
    }
    // Drawn before the wait cursor and the blocking read so the text is visible during it.
    ui::SetCtrlVal(gCompanel, COMPNL_TEXT, "lese ID...");
    ui::ProcessDrawEvents();
    ComFehlerSetzen(MitWartecursor(GeraeteIDLesen));
    ui::SetCtrlVal(gCompanel, COMPNL_TEXT, "");
    return 0;
}

int Scann_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    return Geraeteknopf(event, kHilfeScann, GeraeteSuchen);
}

int Start_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    return Geraeteknopf(event, kHilfeStart, GeraetStarten);
}

int Stopp_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    return Geraeteknopf(event, kHilfeStopp, GeraetStoppen);
}

int Combuttons_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    // In help mode the event is ignored without showing a help text, unlike the other callbacks.
    if (gHilfeAktiv != 0 || event != ui::event::kCommit) {
        return 0;
    }
    // Only the back control acts; other controls bound here do nothing.
    if (control == COMPNL_ZURUECK) {
        ZeigeChildpanel(-1);
    }
    return 0;
}

void Menu_Com_Datei(int, int menuItem, void*, int) {
    if (gHilfeAktiv != 0) {
        return;
    }
    if (menuItem == COM_DATEI_BEENDEN) {
        ProgrammendeFallsAllesGespeichert();
    }
}

void Menu_Com_Fenster(int, int menuItem, void*, int) {
    static_assert(COM_FENSTER_KENNLINIE - COM_FENSTER_HAUPT == 5, "the six items in window order");
    // 0 means the item has no target window.
    const int ziel = FenstermenueZiel(menuItem, COM_FENSTER_HAUPT);
    if (gHilfeAktiv == 0 && ziel != 0) {
        ZeigeChildpanel(ziel);
    }
}

// The names must match those bound in the resource; the status window's callbacks from ComStatus
// are registered here as well.
void ComPanelCallbacksRegistrieren() {
    ui::RegisterCallback("PortSelect_Callback", PortSelect_Callback);
    ui::RegisterCallback("ComPicture_Callback", ComPicture_Callback);
    ui::RegisterCallback("IDLesen_Callback", IDLesen_Callback);
    ui::RegisterCallback("Scann_Callback", Scann_Callback);
    ui::RegisterCallback("Start_Callback", Start_Callback);
    ui::RegisterCallback("Stopp_Callback", Stopp_Callback);
    ui::RegisterCallback("Combuttons_Callback", Combuttons_Callback);
    ui::RegisterCallback("ComDirekthilfe_Callback", ComDirekthilfe_Callback);
    ui::RegisterCallback("Statustimer_Callback", Statustimer_Callback);
    ui::RegisterCallback("Statusabfrage_Callback", Statusabfrage_Callback);
    ui::RegisterCallback("Fehlerabfrage_Callback", Fehlerabfrage_Callback);
    ui::RegisterCallback("StartStoppEingang_Callback", StartStoppEingang_Callback);
    ui::RegisterCallback("StatusbitsHilfe_Callback", StatusbitsHilfe_Callback);
    ui::RegisterCallback("HilfetexteCom_Callback", HilfetexteCom_Callback);
    ui::RegisterMenuCallback("Menu_Com_Datei", Menu_Com_Datei);
    ui::RegisterMenuCallback("Menu_Com_Fenster", Menu_Com_Fenster);
}
