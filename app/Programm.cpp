/*
 * Calls the registration function of each of the three window modules in turn.
 */
#include "app/Programm.h"

#include "characteristic/Kennlinienmodul.h"
#include "curves/Kurvenmodul.h"
#include "direct/Direktmodul.h"

void FenstermoduleAnmelden() {
    KurvenmodulAnmelden();
    KennlinienmodulAnmelden();
    DirektmodulAnmelden();
}
