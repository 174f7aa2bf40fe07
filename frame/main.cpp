// The program dmv7r-steuerung: registers the window modules with the frame and runs it.
#include "frame/Steuerung.h"

int main(int argc, char** argv) {
    // The window modules of the curve generator, the characteristic curves and direct
    // operation register their entries (frame/Fenstermodule.h) here, before start-up.
    return Steuerung_main(argc, argv);
}
