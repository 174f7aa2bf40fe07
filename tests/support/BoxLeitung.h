// What every road of the program asks of the port the box hangs on, for the tests
// against the scripted port. Test code only.
#pragma once

#include <string>

#include "platform/rs232/fake_port.h"
#include "platform/rs232/rs232.h"

namespace dmv7test {

// The open of port n: "comN", 9600 Bd, odd parity, 7 data bits, 1 stop bit,
// input and output queues of 512 bytes.
inline rs232::fake::OpenCall BoxLeitung(int port) {
    return {port, "com" + std::to_string(port), 9600, rs232::kParityOdd, 7, 1, 512, 512};
}

}  // namespace dmv7test
