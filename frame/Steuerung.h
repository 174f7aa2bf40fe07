// The program's frame: start-up and end, the main window and its child windows.
#pragma once

#include <cstdint>
#include <string>

// Window handles, set once at start-up; 0 while a window is not loaded.
extern int gMainpanel;
extern int gCompanel;
extern int gKonfigpanel;
extern int gDirektpanel;
extern int gKurvenpanel;
extern int gKennlinienpanel;
extern int gInfopanel;
extern int gTemppanel;

inline constexpr const char* kRessourcendatei = "dmv7rsteuerung.uir";
inline constexpr const char* kVersionstext = "V 0.9.2";
inline constexpr const char* kDatumstext = "05/2011";

// The whole program: start-up, event loop, end. 0 after a normal end, -1 when the
// run-time, a window or a window module cannot start.
int Steuerung_main(int argc, char** argv);

// The parts of Steuerung_main, for tests that drive the event loop themselves.
// Steps 1 to 6 of start-up: 0, or -1 (nothing is left loaded then).
[[nodiscard]] int SteuerungStarten(int argc, char** argv);
// Steps 8 and 9: settings file, modules cleared, windows discarded.
void SteuerungBeenden();

// The resource file: in the current directory, else next to the executable.
std::string Ressourcenpfad(const char* argv0);
// The resource file start-up loaded the windows from (Ressourcenpfad), so a module
// loads its pop-up panels from the same file; empty before start-up.
const std::string& Ressourcendatei();

// Registers the callback names of the frame's own windows (main, info, connection,
// status, configuration); SteuerungStarten calls it. The window modules register
// theirs in their Anmelden function before start-up.
void SteuerungCallbacksRegistrieren();

// Back to the start state of every static of the frame: window handles, child window,
// start size, resource path, the connection window, direct help, the configuration
// record and the module entries. For tests, after the windows are gone.
void SteuerungZuruecksetzen();

[[nodiscard]] int InitialisierePanels();
void DeinitialisierePanels();
void ZeigeChildpanel(int panel);

// The windows in the order of every window menu "Fenster" ("Hauptfenster" first) and
// of the main window's buttons: main, connection, configuration, direct, curve
// generator, characteristic curves (0..5).
// The handle ZeigeChildpanel takes for the window at that place: -1 for the main
// window and for a window that is not loaded; 0 for a place outside 0..5.
int Fensterhandle(int stelle);
// The same for an item of a window menu, given the menu's item "Hauptfenster": 0 when
// the item is not one of the six.
int FenstermenueZiel(int menuItem, int hauptfensterItem);
void MainbuttonsDimmen(int dim);
void PanelgroesseAendern(char remember);
void ZeigeInfopanel();
void ProgrammendeFallsAllesGespeichert();

// The child window now shown in the main window, -1 for none.
int AktivesChildpanel();

// Callbacks of the main window.
int Mainpanel_Callback(int panel, int control, int event, void* callbackData,
                       std::intptr_t eventData1, std::intptr_t eventData2);
int Mainbuttons_Callback(int panel, int control, int event, void* callbackData,
                         std::intptr_t eventData1, std::intptr_t eventData2);
