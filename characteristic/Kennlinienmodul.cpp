#include "characteristic/Kennlinienmodul.h"

#include "frame/Fenstermodule.h"

void KennlinienmodulAnmelden() {
    // The window is not in the resource yet: Kennlinienmodul() stays empty, which lets the
    // program start and end, and no panel binds a callback name of this module.
}

void KennlinienmodulZuruecksetzen() {
    // The module keeps no state yet.
}
