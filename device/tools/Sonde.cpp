#include "device/tools/Sonde.h"

#include <cstring>

#include "device/QELPWL4.h"

namespace {

// A silent address costs one time-out; short for the search, where no box is the
// common answer.
constexpr double kSuchzeitSekunden = 0.1;

}  // namespace

int Dmv7PortSuchen() {
    const char adressen[] = "123456789abcdef";
    for (int port = 1; port <= 8; ++port) {
        if (QELPWL4_Open(port, 9600) != 0) {
            continue;
        }
        bool gefunden = false;
        if (QELPWL4_Timeout(port, kSuchzeitSekunden) == 0) {
            for (const char* a = adressen; *a != '\0' && !gefunden; ++a) {
                char id[32] = {};
                gefunden =
                    QELPWL4_IDLesen(port, *a, id) == 0 && std::strncmp(id, "QEL-DMV7R", 9) == 0;
            }
        }
        (void)QELPWL4_Close(port);
        if (gefunden) {
            return port;
        }
    }
    return 0;
}
