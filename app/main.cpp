// The program dmv7r-steuerung: opens the Qt window of the user-interface layer,
// registers the window modules with the frame and runs it.
#include "app/Programm.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"

int main(int argc, char** argv) {
    if (ui::qt::Initialize(argc, argv) != 0) {
        return -1;  // no display to open a window on
    }
    FenstermoduleAnmelden();
    const int ergebnis = Steuerung_main(argc, argv);
    ui::qt::Shutdown();
    return ergebnis;
}
