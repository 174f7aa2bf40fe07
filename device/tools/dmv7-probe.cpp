// Looks for a box on the host's serial ports COM1..COM8 and prints the port number
// of the first one that answers the identification request as a DMV-7 ("QEL-DMV7R").
// Exit code 0 when one answers, 1 when none does. scripts/start uses it to decide
// whether the stand-in box is needed.
#include <cstdio>

#include "device/tools/Sonde.h"

int main() {
    const int port = Dmv7PortSuchen();
    if (port == 0) {
        return 1;
    }
    std::printf("%d\n", port);
    return 0;
}
