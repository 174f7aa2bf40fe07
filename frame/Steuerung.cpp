/*
 * Starts and ends the program: it finds the resource file, loads the main window and its child
 * windows into the global handles, reads the settings, initialises the window modules and runs the
 * event loop. On the way out it writes the settings and clears the modules. The main window's
 * buttons and the window menus turn a place in the window order into a handle through
 * Fensterhandle. ZeigeChildpanel keeps at most one child shown at a time and records it in
 * sgAktivesChildpanel. SteuerungZuruecksetzen returns this file's state to its start values.
 */
#include "frame/Steuerung.h"

#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <system_error>

#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Einstellungsdatei.h"
#include "frame/Fehlerpopup.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "frame/KonfigPanel.h"
#include "frame/Panelgroesse.h"
#include "frame/Ressource.h"
#include "platform/ui/ui.h"

int gMainpanel = 0;
int gCompanel = 0;
int gKonfigpanel = 0;
int gDirektpanel = 0;
int gKurvenpanel = 0;
int gKennlinienpanel = 0;
int gInfopanel = 0;
int gTemppanel = 0;

namespace {

// Handle of the child now shown, or -1 for none; only ZeigeChildpanel and SteuerungZuruecksetzen
// change it.
int sgAktivesChildpanel = -1;
// Main window size taken by PanelgroesseAendern(1) at the end of start-up; every later resize is
// measured against it.
int sgMainpanelBreite0 = 0;
int sgMainpanelHoehe0 = 0;
std::string sgRessourcendatei;

// Fixed place of every child window inside the main window, passed to SetPanelPos as top, then
// left.
constexpr int kChildOben = 17;
constexpr int kChildLinks = 1;

// The help texts of the five window buttons; kHilfe in Mainbuttons_Callback lists them in button
// order.
constexpr const char* kHilfeCom =
    "Öffnen, Schließen und Einstellen der\nSeriellen Schnittstelle, an der das\nDMV-7 Gerät "
    "angeschlossen ist.";
constexpr const char* kHilfeKonfig =
    "Konfiguration der DMV-7 Ausgänge:\nDie DMV-7 besitzt vier 0 bis 10 Volt\nAusgänge. Jeder "
    "dieser Ausgänge kann\nauf eine beliebige andere Einheit\nskaliert werden.";
constexpr const char* kHilfeDirekt =
    "Direktes Schreiben der Ausgänge:\nHier können die Ausgänge der DMV-7 direkt\ngesetzt, "
    "werden.";
constexpr const char* kHilfeKurven =
    "Die DMV-7 kann bis zu vier unabhängige Kurven\nausgeben. Hier können die Kurvenformen "
    "erstellt\nund in die DMV-7 übertragen werden.";
constexpr const char* kHilfeKennlinie =
    "Hier können Kennlinien erstellt und in die DMV-7 über-\ntragen werden.\nBei der "
    "Kennlinienregelung wird abhängig von einem\nEingangssignal aufgrund einer beliebigen "
    "Kennlinie\nein Ausgangssignal erzeugt.\nDie DMV-7 kann bis zu 7 Kennlinien speichern. "
    "Die\nAuswahl der Kennlinie erfolgt über eine Analogspannung.";

// The windows in their loading order; the later ones only when the resource has them.
struct Fenster {
    int* handle;
    int ressourcenId;  // 0 = not in the resource (yet)
    // When true the window is loaded with gMainpanel as parent, so the main window's entry must
    // come first in the table.
    bool kind;         // child of the main window
};

// Discards in reverse load order, children before the main window; handles of 0 or below are
// skipped but still set to 0, so a second call discards nothing.
void AllePanelsVerwerfen() {
    for (int* h : {&gTemppanel, &gInfopanel, &gKennlinienpanel, &gKurvenpanel, &gDirektpanel,
                   &gKonfigpanel, &gCompanel, &gMainpanel}) {
        if (*h > 0) {
            ui::DiscardPanel(*h);
        }
        *h = 0;
    }
}

// 0 when every window with a resource id loaded. On the first failed load it discards all windows
// loaded so far and returns -1. Entries with id 0 are skipped and keep their handle.
[[nodiscard]] int FensterLaden(const std::string& datei) {
    const Fenster fenster[] = {
        {&gMainpanel, MAINPANEL, false},
        {&gCompanel, COMPNL, true},
        {&gKonfigpanel, KONFIGPNL, true},
        {&gDirektpanel, Direktmodul().ressourcenId, true},
        {&gKurvenpanel, Kurvenmodul().ressourcenId, true},
        {&gKennlinienpanel, Kennlinienmodul().ressourcenId, true},
        {&gInfopanel, INFOPNL, true},
        {&gTemppanel, TEMPPNL, true},
    };
    for (const Fenster& f : fenster) {
        if (f.ressourcenId == 0) {
            continue;
        }
        const int h = ui::LoadPanel(f.kind ? gMainpanel : 0, datei, f.ressourcenId);
        if (h < 0) {
            AllePanelsVerwerfen();
            return -1;
        }
        *f.handle = h;
    }
    return 0;
}

// The error_code form gives false for a missing or unreadable path instead of throwing.
bool DateiDa(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// Tries the current directory, then the executable's directory. For an executable at
// /opt/dmv/bin/prog that is /opt/dmv/bin/dmv7rsteuerung.uir. If neither exists, the bare name is
// returned, so the failure shows up in LoadPanel.
std::string Ressourcenpfad(const char* argv0) {
    if (DateiDa(kRessourcendatei)) {
        return kRessourcendatei;
    }
    // Next to the executable: the build copies the resource there.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /proc/self/exe is read first; argv0 made absolute is used only when that link cannot be
    // read. If that also fails, exe stays empty and the check below skips it.
    if (ec && argv0 != nullptr) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    if (!exe.empty()) {
        const std::filesystem::path neben = exe.parent_path() / kRessourcendatei;
        if (DateiDa(neben)) {
            return neben.string();
        }
    }
    return kRessourcendatei;
}

const std::string& Ressourcendatei() {
    return sgRessourcendatei;
}

void SteuerungCallbacksRegistrieren() {
    ui::RegisterCallback("Mainpanel_Callback", Mainpanel_Callback);
    ui::RegisterCallback("Mainbuttons_Callback", Mainbuttons_Callback);
    ui::RegisterCallback("MainDirekthilfe_Callback", MainDirekthilfe_Callback);
    ui::RegisterCallback("KonfigDirekthilfe_Callback", KonfigDirekthilfe_Callback);
    ui::RegisterCallback("DirektDirekthilfe_Callback", DirektDirekthilfe_Callback);
    ComPanelCallbacksRegistrieren();
    KonfigPanelCallbacksRegistrieren();
}

// Only sets the handles to 0 and discards nothing, so any window still loaded stays loaded.
void SteuerungZuruecksetzen() {
    ComPanelZuruecksetzen();
    FenstermoduleZuruecksetzen();
    for (int* h : {&gMainpanel, &gCompanel, &gKonfigpanel, &gDirektpanel, &gKurvenpanel,
                   &gKennlinienpanel, &gInfopanel, &gTemppanel}) {
        *h = 0;
    }
    sgAktivesChildpanel = -1;
    sgMainpanelBreite0 = 0;
    sgMainpanelHoehe0 = 0;
    sgRessourcendatei.clear();
    gHilfeAktiv = 0;
    KonfigStandardwerte();
}

int AktivesChildpanel() {
    return sgAktivesChildpanel;
}

int SteuerungStarten(int argc, char** argv) {
    if (ui::InitUserInterface(argc, argv) != 0) {
        return -1;
    }
    SteuerungCallbacksRegistrieren();
    sgAktivesChildpanel = -1;
    // With argc of 0 there is no argv[0], so only the executable link is tried.
    sgRessourcendatei = Ressourcenpfad(argc > 0 ? argv[0] : nullptr);
    if (FensterLaden(sgRessourcendatei) != 0) {
        return -1;
    }
    ui::SetCtrlVal(gInfopanel, INFOPNL_VERSION, kVersionstext);
    ui::SetCtrlVal(gInfopanel, INFOPNL_DATUM, kDatumstext);

    // A failed settings read is shown, but start-up goes on.
    const int r = ReadIni();
    if (r != 0) {
        QEL_Fehlerpopup(r);
    }
    // A failed module start is shown and ends start-up with -1.
    const int init = InitialisierePanels();
    if (init != 0) {
        QEL_Fehlerpopup(init);
        return -1;
    }
    // Runs after the windows are loaded and initialised, so the remembered size is the main
    // window's start size.
    PanelgroesseAendern(1);
    return 0;
}

void SteuerungBeenden() {
    // A failed write is shown; the modules are cleared either way.
    const int r = WriteIni();
    if (r != 0) {
        QEL_Fehlerpopup(r);
    }
    DeinitialisierePanels();
}

int Steuerung_main(int argc, char** argv) {
    if (SteuerungStarten(argc, argv) != 0) {
        return -1;
    }
    ui::DisplayPanel(gMainpanel);
    ui::RunUserInterface();
    SteuerungBeenden();
    return 0;
}

// Sets kPanel618 on every loaded window in the list; a handle of 0 is skipped. Returns the first
// nonzero module code, and CompanelInit runs only when all three modules started.
int InitialisierePanels() {
    for (int p : {gMainpanel, gKonfigpanel, gCompanel, gInfopanel, gKennlinienpanel, gKurvenpanel,
                  gDirektpanel}) {
        if (p > 0) {
            ui::SetPanelAttribute(p, ui::attr::kPanel618, 1);
        }
    }
    InitialisiereKonfigPanel();
    // Stops at the first failing module, so the modules after it are not initialised.
    for (const Fenstermodul* m : {&Kurvenmodul(), &Kennlinienmodul(), &Direktmodul()}) {
        const int r = FenstermodulInit(*m);
        if (r != 0) {
            return r;
        }
    }
    CompanelInit();
    return 0;
}

void DeinitialisierePanels() {
    FenstermodulClear(Kennlinienmodul());
    FenstermodulClear(Kurvenmodul());
    FenstermodulClear(Direktmodul());
    CompanelClear();
}

// First hides any shown child and enables the buttons again. A panel of 0 or below leaves the bare
// main window. Any other panel is dimmed behind, placed at the fixed spot, made immovable and
// unsizable, then shown and recorded.
void ZeigeChildpanel(int panel) {
    if (sgAktivesChildpanel != -1) {
        ui::HidePanel(sgAktivesChildpanel);
        sgAktivesChildpanel = -1;
        MainbuttonsDimmen(0);
    }
    // -1 returns to the bare main window; 0 names a window that is not loaded.
    if (panel <= 0) {
        return;
    }
    MainbuttonsDimmen(1);
    ui::SetPanelPos(panel, kChildOben, kChildLinks);
    ui::SetPanelAttribute(panel, ui::attr::kMovable, 0);
    ui::SetPanelAttribute(panel, ui::attr::kSizable, 0);
    ui::DisplayPanel(panel);
    sgAktivesChildpanel = panel;
}

// Place 0 has no handle and gives -1, as does a window whose handle is 0. For example, stelle 4
// with gKurvenpanel 0 gives -1, and stelle 6 gives 0. Both make ZeigeChildpanel only hide the
// current child.
int Fensterhandle(int stelle) {
    const int* const handles[] = {nullptr,       &gCompanel,    &gKonfigpanel,
                                  &gDirektpanel, &gKurvenpanel, &gKennlinienpanel};
    if (stelle < 0 || stelle >= static_cast<int>(std::size(handles))) {
        return 0;
    }
    const int h = handles[stelle] != nullptr ? *handles[stelle] : 0;
    return h > 0 ? h : -1;
}

// Example: the item two after "Hauptfenster" gives Fensterhandle(2), which is gKonfigpanel.
int FenstermenueZiel(int menuItem, int hauptfensterItem) {
    return Fensterhandle(menuItem - hauptfensterItem);
}

// Relies on the button ids MAINPANEL_COM to MAINPANEL_ENDE being consecutive; any nonzero dim dims
// them all.
void MainbuttonsDimmen(int dim) {
    for (int c = MAINPANEL_COM; c <= MAINPANEL_ENDE; ++c) {
        ui::SetCtrlAttribute(gMainpanel, c, ui::attr::kDimmed, dim != 0 ? 1 : 0);
    }
}

// With remember set it only stores the current size. Otherwise AspektGroesse gets the stored and
// current sizes, and the window is resized only when the result differs. SetPanelSize takes the
// height before the width.
void PanelgroesseAendern(char remember) {
    int w = 0, h = 0;
    ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &w);
    ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &h);
    if (remember != 0) {
        sgMainpanelBreite0 = w;
        sgMainpanelHoehe0 = h;
        return;
    }
    const Panelgroesse g = AspektGroesse(sgMainpanelBreite0, sgMainpanelHoehe0, w, h);
    if (g.breite != w || g.hoehe != h) {
        ui::SetPanelSize(gMainpanel, g.hoehe, g.breite);
    }
}

// Shows the info window as a centred modal pop-up and polls events until its OK button is
// committed, or until GetUserEvent reports an error.
void ZeigeInfopanel() {
    ui::SetPanelAttribute(gInfopanel, ui::attr::kTop, ui::kAutoCenter);
    ui::SetPanelAttribute(gInfopanel, ui::attr::kLeft, ui::kAutoCenter);
    ui::SetPanelAttribute(gInfopanel, ui::attr::kMovable, 0);
    ui::SetPanelAttribute(gInfopanel, ui::attr::kSizable, 0);
    ui::InstallPopup(gInfopanel);
    for (;;) {
        int panel = 0, control = 0;
        const int e = ui::GetUserEvent(1, &panel, &control);
        if (e < 0) {
            break;  // no input can ever come (headless run)
        }
        if (e == ui::event::kCommit && panel == gInfopanel && control == INFOPNL_OK) {
            break;
        }
    }
    ui::RemovePopup(0);
}

// Asks each module in turn; the first nonzero answer keeps the program running, and the modules
// after it are not asked.
void ProgrammendeFallsAllesGespeichert() {
    for (const Fenstermodul* m : {&Kurvenmodul(), &Kennlinienmodul(), &Direktmodul()}) {
        if (FenstermodulAbbruch(*m) != 0) {
            return;
        }
    }
    ui::QuitUserInterface(0);
}

// Closing the window goes the same way as the "Beenden" button; a resize rescales against the
// start size; other events are ignored.
int Mainpanel_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kClose) {
        ProgrammendeFallsAllesGespeichert();
    } else if (event == ui::event::kResize) {
        PanelgroesseAendern(0);
    }
    return 0;
}

// Controls outside the button range are ignored. When HilfeStattAktion returns true, or the event
// is no commit, nothing else happens. Example: control MAINPANEL_COM+2 passes kHilfeDirekt and
// opens Fensterhandle(3), which is gDirektpanel.
int Mainbuttons_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (control < MAINPANEL_COM || control > MAINPANEL_ENDE) {
        return 0;
    }
    // The five window buttons stand in the window order; "Info" and "Beenden" give no
    // help.
    static_assert(MAINPANEL_KENNLINIE - MAINPANEL_COM == 4 &&
                  MAINPANEL_INFO == MAINPANEL_KENNLINIE + 1 &&
                  MAINPANEL_ENDE == MAINPANEL_INFO + 1);
    static constexpr const char* kHilfe[] = {kHilfeCom, kHilfeKonfig, kHilfeDirekt, kHilfeKurven,
                                             kHilfeKennlinie};
    const bool fensterknopf = control <= MAINPANEL_KENNLINIE;
    if (HilfeStattAktion(event, fensterknopf ? kHilfe[control - MAINPANEL_COM] : nullptr) ||
        event != ui::event::kCommit) {
        return 0;
    }
    if (fensterknopf) {
        // +1 because place 0 of the window order is the main window itself.
        ZeigeChildpanel(Fensterhandle(control - MAINPANEL_COM + 1));
    } else if (control == MAINPANEL_INFO) {
        ZeigeInfopanel();
    } else {
        ProgrammendeFallsAllesGespeichert();
    }
    return 0;
}
