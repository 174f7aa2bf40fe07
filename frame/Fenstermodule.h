// The curve generator, the characteristic curves and direct operation join the frame
// through one entry each; the frame never includes their code.
//
// The frame calls every entry in its fixed place of start-up, settings and end;
// an empty entry does what a module without work would do: its init and its
// settings calls succeed, its clear does nothing and its unsaved-work check lets
// the program end. Each module fills its entry in its Anmelden function
// (KurvenmodulAnmelden, ...), which the program's main calls before start-up.
#pragma once

#include "platform/ini/ini.h"

struct Fenstermodul {
    // The window in the resource: its panel id, 0 while the resource has none.
    int ressourcenId = 0;
    // The window's handle variable (gKurvenpanel, ...), set when the window is loaded.
    int* handle = nullptr;

    int (*init)() = nullptr;                         // KurvenpanelInit, ...
    void (*clear)() = nullptr;                       // KurvenpanelClear, ...
    int (*abbruchWeilNichtGespeichert)() = nullptr;  // AbbruchWeilKurvenNichtGespeichert, ...
    int (*readIni)(ini::IniText ini) = nullptr;      // ReadIniKurvenpanel, ...
    int (*writeIni)(ini::IniText ini) = nullptr;     // WriteIniKurvenpanel, ...
    // Called when the user leaves the configuration window (new scaling).
    void (*skaliere)() = nullptr;  // Kurvenpanel_SkaliereYAchse, ...

    // The window's error display (LED, text, number) and port picture; 0 = none.
    int fehlerLed = 0;
    int fehlerString = 0;
    int fehlerNr = 0;
    int pictureRing = 0;
};

Fenstermodul& Kurvenmodul();
Fenstermodul& Kennlinienmodul();
Fenstermodul& Direktmodul();

// The module's window handle, or 0 when the window is not loaded.
int FenstermodulPanel(const Fenstermodul& m);

// The calls with their defaults for an empty entry.
[[nodiscard]] int FenstermodulInit(const Fenstermodul& m);
void FenstermodulClear(const Fenstermodul& m);
[[nodiscard]] int FenstermodulAbbruch(const Fenstermodul& m);
[[nodiscard]] int FenstermodulReadIni(const Fenstermodul& m, ini::IniText ini);
[[nodiscard]] int FenstermodulWriteIni(const Fenstermodul& m, ini::IniText ini);
void FenstermodulSkaliere(const Fenstermodul& m);

// Relabels and rescales the curve, characteristic and direct windows for a new
// configuration record, in this order; sends nothing to the box. Called when the user
// leaves the configuration window and by every loader that applies a record.
void FensterNeuSkalieren();

// Empties all three entries (tests start from a bare frame).
void FenstermoduleZuruecksetzen();
