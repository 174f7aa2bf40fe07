// Looks for a box on the host's serial ports COM1..COM8 and prints the port number
// of the first one that answers the identification request as a DMV-7 ("QEL-DMV7R").
// Exit code 0 when one answers, 1 when none does. scripts/start uses it to decide
// whether the stand-in box is needed.
#include <cstdio>
#include <cstring>

#include "device/QELPWL4.h"

int main() {
    const char adressen[] = "123456789abcdef";
    for (int port = 1; port <= 8; ++port) {
        if (QELPWL4_Open(port, 9600) != 0) {
            continue;
        }
        // A silent address costs one time-out; keep it short for the scan.
        bool gefunden = false;
        if (QELPWL4_Timeout(port, 0.1) == 0) {
            for (const char* a = adressen; *a != '\0' && !gefunden; ++a) {
                char id[32] = {};
                gefunden =
                    QELPWL4_IDLesen(port, *a, id) == 0 && std::strncmp(id, "QEL-DMV7R", 9) == 0;
            }
        }
        (void)QELPWL4_Close(port);
        if (gefunden) {
            std::printf("%d\n", port);
            return 0;
        }
    }
    return 1;
}
