// The stand-in box: one or more DMV-7 (or other) boxes on a pseudo-terminal.
//
// The line serves the box protocol on the master side of a pty from its own
// thread; the program (or a test) opens the slave side through a link such as
// ports/com1. Only the wire format is shared with device/.
//
// What a box does on the line:
// - A request is "#", the address, the command and CR. A '#' always starts a new
//   request, so garbage before it is dropped; bytes outside a request and requests
//   longer than kMaxRequest are ignored. Every byte is taken and sent as 7 bits,
//   as on the real 7-bit line (a pty would carry the eighth bit).
// - A box answers only requests to its own address; a request to an address
//   without a box gets silence. '&' reaches every box: writes are carried out by
//   all of them and none acknowledges; reads to '&' get no answer.
// - Accepted requests get ACK (0x06), read commands then their answer line.
//   Unknown commands and bad arguments get NAK (0x15) and change nothing.
//     IDR                   -> "#" a id CR
//     DF1 / DF2 / DF5       -> start: status1 |= 0x01 when mode has 0x04, else 0x02 when
//                              mode has 0x02; stopp: status1 &= ~0x03; berechnen:
//                              status1 |= 0x08 for computeTime
//     V n R  (n 1..4)       -> "#" a "V" n "R" value CR, value "%.3f" of the input, 0.0..10.0
//     V n W value           -> output n = value (decimal, 0.0..10.0, else NAK)
//     S1R / S2R             -> "#" a "S" w "R$" 2 upper-case hex digits CR
//     M1R                   -> "#" a "M1R$" 2 hex CR
//     M1S xx / M1C xx       -> mode |= xx / mode &= ~xx
//     BDW t AAAA NNNN data SSSS -> stores n <= 64 bytes; NAK for a type other than 4, a
//                              wrong length or sum, or a block past the end of memory
//     BDR t AAAA NNNN       -> the 14-character header (upper-case hex), 2n hex digits of
//                              data, the 4-digit sum, CR; NAK for type, n = 0, or past the end
//   The sum is 1 plus the sum of the data bytes, modulo 65536. Hexadecimal digits
//   are accepted in either case.
// - Faults (InjectFault) are taken by the next requests a box handles; '&'
//   requests and requests to absent addresses take none. kSilence, kNak, kCan and
//   kWrongAck refuse the request (nothing is carried out); the others carry it out
//   and spoil only the answer; an answer fault on a command without an answer
//   line leaves the plain ACK.
// - Requests() records every request frame the line received, to any address.
//   A request is recorded, and carried out, before any answer to it is sent; after
//   a '&' write, which has no answer, WaitForRequests tells when it has arrived.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Faults a box can be told to commit on its next answers.
enum class Fault {
    kNone,
    kSilence,           // reads the request, sends nothing
    kNak,               // sends NAK instead of ACK
    kCan,               // sends CAN instead of ACK
    kWrongAck,          // sends '#' instead of ACK
    kCutOff,            // ACK, then the answer without its last bytes (no CR)
    kWrongEcho,         // ACK, then an answer whose echo names another address
    kWrongSum,          // ACK, then a memory answer whose sum is off by one
    kLowerHex,          // ACK, then the hexadecimal value, data and sum of the answer in lower case
    kLateBytes,         // nothing within the read time-out, then ACK and answer late
    kWrongEchoCommand,  // ACK, then an answer that echoes another command: the other
                        // status word, another channel, "M2R", a start address one
                        // higher; the identification (no command echo) gets another address
};

struct BoxState {
    char address = '1';
    std::string id = "QEL-DMV7R_V1.0";  // identification text, no white space
    std::array<double, 4> inputs{};     // box scale 0.0..10.0
    std::array<double, 4> outputs{};    // box scale 0.0..10.0
    int status1 = 0;                    // Geraetestatusbits
    int status2 = 0;                    // Geraetefehlerbits
    int mode = 0;                       // Geraetemodusbits
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(65536, 0xFF);  // type 4
    std::chrono::milliseconds computeTime{1500};  // how long "berechnen" keeps 0x08 set
};

class Line {
  public:
    static constexpr std::size_t kMaxRequest = 512;  // bytes from '#' to CR

    // Opens a pty and, when linkPath is not empty, links linkPath to its slave
    // (replacing an old link; its folder is made when missing; a file that is not
    // a link is left alone and refused). Serving starts at once. Throws
    // std::runtime_error.
    explicit Line(const std::string& linkPath = "");
    ~Line();  // stops serving, removes the link (when it still points to this line)
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    std::string SlavePath() const;

    // Boxes on the line; a new line has one DMV-7 at address '1'. A box at an
    // address already taken replaces that box. Addresses '&', '#', CR and bytes
    // above 0x7F throw std::invalid_argument.
    void AddBox(const BoxState& box);
    void RemoveAllBoxes();
    // Access under the line's lock: line.WithBox('1', [](BoxState& b) { ... });
    // Throws std::invalid_argument when no box has that address. The serving
    // thread waits meanwhile, so keep the function short.
    template <class F>
    void WithBox(char address, F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        f(BoxRef(address));
    }
    // A copy of the box at that address (throws like WithBox).
    BoxState Box(char address) const;

    // The next `count` requests addressed to `address` (any box when '\0') commit the fault.
    void InjectFault(Fault fault, int count = 1, char address = '\0');
    // Every request frame received, CR included, oldest first.
    std::vector<std::string> Requests() const;
    void ClearRequests();
    // Waits until at least `count` request frames are recorded; false when the
    // time-out passed first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Raw bytes to send now, unasked (stale bytes in the program's input queue).
    // They are handed to the pty before the call returns.
    void SendRaw(const std::string& bytes);
    // How long kLateBytes waits before it sends (800 ms unless set).
    void SetLateDelay(std::chrono::milliseconds delay);

  private:
    BoxState& BoxRef(char address);  // caller holds mutex_
    struct Impl;
    // Declared before impl_: the serving thread uses it until impl_ is gone.
    mutable std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
