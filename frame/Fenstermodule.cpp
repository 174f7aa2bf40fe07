/*
 * Keeps the three module entries as file statics, which the accessors hand out for the modules'
 * Anmelden functions to fill. Each call is wrapped so that an empty pointer gives the default.
 * Entries store a pointer to the handle variable, so FenstermodulPanel reads the window as it is
 * loaded at call time.
 */
#include "frame/Fenstermodule.h"

#include "frame/Steuerung.h"

namespace {
Fenstermodul sgKurven{.handle = &gKurvenpanel};
Fenstermodul sgKennlinien{.handle = &gKennlinienpanel};
Fenstermodul sgDirekt{.handle = &gDirektpanel};
}  // namespace

Fenstermodul& Kurvenmodul() {
    return sgKurven;
}
Fenstermodul& Kennlinienmodul() {
    return sgKennlinien;
}
Fenstermodul& Direktmodul() {
    return sgDirekt;
}

int FenstermodulPanel(const Fenstermodul& m) {
    return m.handle != nullptr ? *m.handle : 0;
}

int FenstermodulInit(const Fenstermodul& m) {
    return m.init != nullptr ? m.init() : 0;
}

void FenstermodulClear(const Fenstermodul& m) {
    if (m.clear != nullptr) {
        m.clear();
    }
}

int FenstermodulAbbruch(const Fenstermodul& m) {
    return m.abbruchWeilNichtGespeichert != nullptr ? m.abbruchWeilNichtGespeichert() : 0;
}

int FenstermodulReadIni(const Fenstermodul& m, ini::IniText ini) {
    return m.readIni != nullptr ? m.readIni(ini) : 0;
}

int FenstermodulWriteIni(const Fenstermodul& m, ini::IniText ini) {
    return m.writeIni != nullptr ? m.writeIni(ini) : 0;
}

void FenstermodulSkaliere(const Fenstermodul& m) {
    if (m.skaliere != nullptr) {
        m.skaliere();
    }
}

void FensterNeuSkalieren() {
    FenstermodulSkaliere(sgKurven);
    FenstermodulSkaliere(sgKennlinien);
    FenstermodulSkaliere(sgDirekt);
}

void FenstermoduleZuruecksetzen() {
    // Only the handle pointers survive the reset; every callback and control id goes back to empty
    // or 0.
    sgKurven = Fenstermodul{.handle = &gKurvenpanel};
    sgKennlinien = Fenstermodul{.handle = &gKennlinienpanel};
    sgDirekt = Fenstermodul{.handle = &gDirektpanel};
}
