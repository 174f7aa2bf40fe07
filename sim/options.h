// The command line of dmv7-sim as plain data: what the program sets up on its
// line. Parsed without the process locale; a mistake gives a message and no options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace sim {

struct Options {
    bool help = false;
    std::string link;
    long baud = 0;
    std::vector<BoxState> boxes;                  // empty: one DMV-7 at '1'
    std::array<std::optional<Signal>, 4> inputs;  // for every box
    std::vector<FaultOrder> faults;
    std::string logPath;
    std::optional<int> lateDelayMs;
    std::optional<int> computeReads;
    std::optional<int> computeTimeMs;
};

// args without the program's name. false, with *error set, on a mistake.
[[nodiscard]] bool ParseOptions(const std::vector<std::string>& args, Options* options,
                                std::string* error);

// The text of --help.
std::string Usage();

// One frame for the log: printable ASCII as it is, control bytes by name
// (<ACK> <NAK> <CAN> <CR> <LF>) or in hexadecimal (<1B>), '<' itself as <3C>.
std::string Readable(const std::string& bytes);

}  // namespace sim
