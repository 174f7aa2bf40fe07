#include "curves/Kurvenmodul.h"

#include "frame/Fenstermodule.h"

void KurvenmodulAnmelden() {
    // The window is not in the resource yet: Kurvenmodul() stays empty, which lets the
    // program start and end, and no panel binds a callback name of this module.
}

void KurvenmodulZuruecksetzen() {
    // The module keeps no state yet.
}
