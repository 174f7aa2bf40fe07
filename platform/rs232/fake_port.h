// A scripted stand-in for the serial port, linked in place of rs232.cpp by tests
// that need failures a pseudo-terminal cannot produce (a refused flush, a short
// write, a queue that never drains, a refused time-out) or that check what the
// program asks of the port. It defines every function of rs232.h; a test links the
// object library dmv7_rs232_fake, whose definitions then take the place of the
// real port's.
//
//   rs232::fake::Port& port = rs232::fake::Reset();
//   port.write = [](int count) { return count - 1; };  // one byte short
//   ... run a command ...
//   EXPECT_EQ(port.written, "#1S1R\r");
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rs232::fake {

struct OpenCall {
    int port;
    std::string deviceName;
    long baud;
    int parity;
    int dataBits;
    int stopBits;
    int inQueueSize;
    int outQueueSize;

    bool operator==(const OpenCall&) const = default;
};

struct TimeCall {
    int port;
    double seconds;
};

struct SettleCall {
    int port;
    double waitSeconds;
    double quietSeconds;
    double boundSeconds;
};

// One state for all port numbers.
struct Port {
    // What the calls return.
    int open = 0;       // OpenComConfig
    int close = 0;      // CloseCom
    int setTime = 0;    // SetComTime
    int flushIn = 0;    // FlushInQ
    int flushOut = 0;   // FlushOutQ
    int drain = 0;      // WaitOutQEmpty
    int settle = 0;     // DiscardUntilQuiet
    bool gone = false;  // PortGone
    // ComWrt's result for `count` bytes; unset, every byte is accepted.
    std::function<int(int count)> write;
    std::vector<int> replies;  // what ComRdByte hands out in turn, then kErrTimeout

    // What the program did.
    std::vector<OpenCall> opens;
    std::vector<TimeCall> times;
    std::vector<SettleCall> settles;
    std::vector<int> closes;
    std::string written;   // every byte offered to ComWrt
    std::size_t read = 0;  // replies handed out
    int flushOutCalls = 0;
};

// How a failed comparison shows an open.
std::ostream& operator<<(std::ostream& out, const OpenCall& o);

// The state, fresh.
Port& Reset();
Port& Current();

}  // namespace rs232::fake
