// One box's side of the protocol, without a line: how requests are cut out of the
// bytes on the line, and what a box answers to each. sim::Line runs this on a pty;
// the fuzz target runs it on random bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "sim/sim.h"

namespace sim {

// 0..15 for a hexadecimal digit in either case, else -1.
int HexDigit(char c);

// Cuts request frames out of the bytes on the line: '#' starts a frame (dropping
// any unfinished one), CR ends it; bytes outside a frame and frames that grow to
// Line::kMaxRequest bytes are dropped. Bytes are taken as 7 bits.
class RequestSplitter {
  public:
    // Calls onFrame(const std::string& frame) for each frame completed, CR included.
    template <class F>
    void Feed(const char* data, std::size_t size, F&& onFrame) {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = static_cast<char>(data[i] & 0x7F);
            if (c == '#') {
                frame_.assign(1, c);
                inFrame_ = true;
            } else if (inFrame_) {
                frame_.push_back(c);
                if (c == '\r') {
                    inFrame_ = false;
                    onFrame(static_cast<const std::string&>(frame_));
                } else if (frame_.size() >= Line::kMaxRequest) {
                    inFrame_ = false;
                }
            }
        }
    }

  private:
    std::string frame_;
    bool inFrame_ = false;
};

struct Box {
    using Clock = sim::Clock;

    BoxState state;
    Clock::time_point epoch{};  // the moving inputs' time 0
    bool computing = false;     // "berechnen" runs until computeEnd, or for computeReadsLeft reads
    Clock::time_point computeEnd{};
    int computeReadsLeft = -1;  // -1: the pre-computation ends by time

    // Ends a finished pre-computation (clears status bit 0x08) and moves the
    // inputs to their values at `now`.
    void Refresh(Clock::time_point now);
    // What the box sends for one request addressed to it, given as the part
    // between the address and CR: the acknowledgement byte and, for read commands,
    // the answer line; empty for silence. The fault spoils the answer as sim.h
    // says (ackByte is what kAckByte sends); kLateBytes is the line's business and
    // answers normally here.
    std::string Answer(const std::string& body, Fault fault, Clock::time_point now,
                       char ackByte = '\x06');
};

}  // namespace sim
