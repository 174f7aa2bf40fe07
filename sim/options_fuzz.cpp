// Any command line: the parser must not crash, and what it accepts must be a line
// the stand-in can serve (addresses the protocol reaches, a known rate, inputs on
// the box scale).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/options.h"

namespace {

void Require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments separated by NUL bytes, as the program would get them.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    sim::Options o;
    std::string error;
    if (!sim::ParseOptions(args, &o, &error)) {
        Require(!error.empty());
        return 0;
    }
    Require(o.baud == 0 || o.baud == 4800 || o.baud == 9600 || o.baud == 19200 || o.baud == 38400);
    for (const sim::BoxState& b : o.boxes) {
        Require((b.address >= '1' && b.address <= '9') || (b.address >= 'a' && b.address <= 'f'));
        Require(!b.id.empty() && b.id.find_first_of(" \t\r\n") == std::string::npos);
    }
    for (const auto& s : o.inputs) {
        if (s) {
            Require(s->low >= 0.0 && s->low <= 10.0 && s->high >= 0.0 && s->high <= 10.0);
            Require(s->output >= 0 && s->output <= 3);
        }
    }
    for (const sim::FaultOrder& f : o.faults) {
        Require(f.count >= 1 && f.skip >= 0 && (f.ackByte & 0x80) == 0);
    }
    return 0;
}
