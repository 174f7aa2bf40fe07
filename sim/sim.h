// The stand-in box: one or more DMV-7 (or other) boxes on a pseudo-terminal.
//
// The line serves the box protocol on the master side of a pty from its own
// thread; the program (or a test) opens the slave side through a link such as
// ports/com1. Only the wire format is shared with device/.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Faults a box can be told to commit on its next answers.
enum class Fault {
    kNone,
    kSilence,       // reads the request, sends nothing
    kNak,           // sends NAK instead of ACK
    kCan,           // sends CAN instead of ACK
    kWrongAck,      // sends '#' instead of ACK
    kCutOff,        // ACK, then the answer without its last bytes (no CR)
    kWrongEcho,     // ACK, then an answer whose echo names another address/command
    kWrongSum,      // ACK, then a memory answer whose sum is off by one
    kLowerHex,      // ACK, then hexadecimal digits of the answer in lower case
    kLateBytes,     // nothing within the read time-out, then ACK and answer late
};

struct BoxState {
    char address = '1';
    std::string id = "QEL-DMV7R_V1.0";   // identification text, no white space
    std::array<double, 4> inputs{};       // box scale 0.0..10.0
    std::array<double, 4> outputs{};      // box scale 0.0..10.0
    int status1 = 0;                      // Geraetestatusbits
    int status2 = 0;                      // Geraetefehlerbits
    int mode = 0;                         // Geraetemodusbits
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(65536, 0xFF);  // type 4
    std::chrono::milliseconds computeTime{1500};  // how long "berechnen" keeps 0x08 set
};

class Line {
public:
    // Opens a pty and, when linkPath is not empty, links linkPath to its slave
    // (replacing an old link). Serving starts at once. Throws std::runtime_error.
    explicit Line(const std::string& linkPath = "");
    ~Line();  // stops serving, removes the link
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    std::string SlavePath() const;

    // Boxes on the line; a new line has one DMV-7 at address '1'.
    void AddBox(const BoxState& box);
    void RemoveAllBoxes();
    // Access under the line's lock: line.WithBox('1', [](BoxState& b) { ... });
    template <class F>
    void WithBox(char address, F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        f(BoxRef(address));
    }

    // The next `count` requests addressed to `address` (any box when '\0') commit the fault.
    void InjectFault(Fault fault, int count = 1, char address = '\0');
    // Every request frame received, CR included, oldest first.
    std::vector<std::string> Requests() const;
    void ClearRequests();
    // Raw bytes to send now, unasked (stale bytes in the program's input queue).
    void SendRaw(const std::string& bytes);
    // How long kLateBytes waits before it sends.
    void SetLateDelay(std::chrono::milliseconds delay);

private:
    BoxState& BoxRef(char address);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    mutable std::mutex mutex_;
    friend struct Impl;
};

}  // namespace sim
