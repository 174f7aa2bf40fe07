#include "direct/Direktmodul.h"

#include "frame/Fenstermodule.h"

void DirektmodulAnmelden() {
    // The window is not in the resource yet: Direktmodul() stays empty, which lets the
    // program start and end, and no panel binds a callback name of this module.
}

void DirektmodulZuruecksetzen() {
    // The module keeps no state yet.
}
