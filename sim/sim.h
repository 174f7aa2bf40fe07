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
//                              status1 |= 0x08 for computeTime, or for computeReads
//                              reads of status word 1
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
// - A box marked otherDevice is another device of the family on the same line: it
//   answers IDR with its identification and NAK to every other command (and
//   carries out no '&' write).
// - Inputs follow their Signal: a constant (the value in inputs[]), a ramp, sine or
//   square wave over time, or one of the box's own outputs (a loop-back cable).
// - Pacing (SetBaud): at 0 the line is as fast as the pty. Otherwise every
//   character takes 10 bits of line time in each direction: a request is taken
//   when its last byte would have crossed, and answer bytes reach the pty one per
//   character time. Both directions run at the same time, as on RS-232.
// - Faults (InjectFault) are taken by the next requests a box handles that match
//   the order's command and address; '&' requests and requests to absent
//   addresses take none. kSilence, kNak, kCan, kWrongAck and kAckByte refuse the
//   request (nothing is carried out); the others carry it out and spoil only the
//   answer; an answer fault on a command without an answer line leaves the plain
//   ACK.
// - Requests() records every request frame the line received, to any address;
//   Frames() records every frame each way with the time its last byte crossed.
//   A request is recorded, and carried out, before any answer to it is sent; after
//   a '&' write, which has no answer, WaitForRequests tells when it has arrived.
//
// In a test:
//   sim::Line line("ports/com1");                  // one DMV-7 at '1'
//   line.WithBox('1', [](sim::BoxState& b) { b.status2 = 0x05; });
//   line.InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(99));
//   ... the program talks to COM1 ...
//   EXPECT_EQ(line.Requests().back(), "#1S1R\r");
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sim {

using Clock = std::chrono::steady_clock;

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
    kAckByte,           // sends FaultOrder::ackByte instead of ACK
    kAckOnly,           // ACK, then no answer line
    kNoCr,              // ACK, then the answer line without its CR
    kShort,             // ACK, then the answer line one character short: the one before
                        // its CR dropped, so it ends early but whole
};

// Which requests commit a fault. Each order counts the requests that match it on
// its own; the first order that is due commits its fault.
//   line.InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(99));  // the 100th
struct FaultOrder {
    explicit FaultOrder(Fault f = Fault::kNone) : fault(f) {}

    Fault fault;
    int count = 1;          // matching requests that commit it
    int skip = 0;           // matching requests let through first: skip = k - 1 hits the k-th
    std::string command;    // empty: any request; else requests whose command begins so
                            // ("BDW", "V2R", "S1R", "DF5", "V": every input and output)
    char address = '\0';    // '\0': a box at any address
    char ackByte = '\x06';  // what kAckByte sends

    FaultOrder& Count(int n) {
        count = n;
        return *this;
    }
    FaultOrder& Skip(int n) {
        skip = n;
        return *this;
    }
    FaultOrder& Command(std::string c) {
        command = std::move(c);
        return *this;
    }
    FaultOrder& Address(char a) {
        address = a;
        return *this;
    }
    FaultOrder& AckByte(char b) {
        ackByte = b;
        return *this;
    }
};

// How an input moves. The value is on the box scale and held within 0.0..10.0.
struct Signal {
    enum class Form {
        kConstant,  // the value in BoxState::inputs, as tests set it
        kRamp,      // low to high over each period, then back to low at once
        kSine,      // between low and high, starting in the middle and rising
        kSquare,    // high for the first half of each period, low for the second
        kLoop,      // the value of output `output` (a cable from that output)
    };
    Form form = Form::kConstant;
    double low = 0.0;
    double high = 10.0;
    double hertz = 1.0;  // periods per second; not above 0: the wave stays at low
    int output = 0;      // kLoop: output index 0..3

    // The wave's value `seconds` after its start (kRamp, kSine, kSquare); low for
    // the other forms.
    double At(double seconds) const;
};

struct BoxState {
    char address = '1';
    std::string id = "QEL-DMV7R_V1.0";  // identification text, no white space
    bool otherDevice = false;           // answers IDR only, NAK to everything else
    std::array<double, 4> inputs{};     // box scale 0.0..10.0
    std::array<Signal, 4> signals{};    // how each input moves (constant: inputs[])
    std::array<double, 4> outputs{};    // box scale 0.0..10.0
    int status1 = 0;                    // Geraetestatusbits
    int status2 = 0;                    // Geraetefehlerbits
    int mode = 0;                       // Geraetemodusbits
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(65536, 0xFF);  // type 4
    std::chrono::milliseconds computeTime{1500};  // how long "berechnen" keeps 0x08 set
    // Above 0: "berechnen" keeps 0x08 for this many reads of status word 1 instead
    // (the next read shows it clear), so a test on a virtual clock knows the end.
    int computeReads = 0;
};

// One frame on the line: a request to the boxes, or what the boxes sent for one
// request (acknowledgement and answer), a late answer, or raw bytes.
struct Frame {
    Clock::time_point time;  // when its last byte crossed the line
    bool toBox = true;
    std::string bytes;
};

class Line {
  public:
    static constexpr std::size_t kMaxRequest = 512;  // bytes from '#' to CR
    static constexpr int kBitsPerCharacter = 10;     // start, 7 data, parity, stop

    // Opens a pty and, when linkPath is not empty, links linkPath to its slave
    // (replacing an old link; its folder is made when missing; a file that is not
    // a link is left alone and refused). Serving starts at once, unpaced. Throws
    // std::runtime_error.
    explicit Line(const std::string& linkPath = "");
    ~Line();  // stops serving, removes the link (when it still points to this line)
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    std::string SlavePath() const;

    // Line speed in Bd for pacing; 0 (the start) is as fast as the pty. Takes
    // effect for the characters that arrive or are answered from now on.
    void SetBaud(long baud);
    long Baud() const;

    // Boxes on the line; a new line has one DMV-7 at address '1'. A box at an
    // address already taken replaces that box. Addresses '&', '#', CR and bytes
    // above 0x7F throw std::invalid_argument. Moving inputs start when the box is added.
    void AddBox(const BoxState& box);
    void RemoveAllBoxes();
    // Access under the line's lock: line.WithBox('1', [](BoxState& b) { ... });
    // Throws std::invalid_argument when no box has that address. The serving
    // thread waits meanwhile, so keep the function short. Moving inputs and a
    // finished pre-computation are brought up to date first.
    template <class F>
    void WithBox(char address, F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        f(BoxRef(address));
    }
    // A copy of the box at that address (throws like WithBox).
    BoxState Box(char address) const;

    // The next `count` requests addressed to `address` (any box when '\0') commit the fault.
    void InjectFault(Fault fault, int count = 1, char address = '\0');
    // A fault for chosen requests (see FaultOrder); an order with count <= 0 is dropped.
    void InjectFault(const FaultOrder& order);
    void ClearFaults();

    // Every request frame received, CR included, oldest first.
    std::vector<std::string> Requests() const;
    void ClearRequests();
    // Waits until at least `count` request frames are recorded; false when the
    // time-out passed first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Every frame each way, oldest first; TakeFrames also clears the record.
    std::vector<Frame> Frames() const;
    std::vector<Frame> TakeFrames();

    // Characters that crossed the line to the boxes and from them (sent to the pty).
    std::uint64_t CharactersReceived() const;
    std::uint64_t CharactersSent() const;
    void ResetCounters();
    // The line time those characters need at the current baud rate, in seconds
    // (0 when unpaced): what no exchange can be faster than.
    double LineSeconds() const;

    // Raw bytes to send now, unasked (stale bytes in the program's input queue).
    // Unpaced they are handed to the pty before the call returns.
    void SendRaw(const std::string& bytes);
    // How long kLateBytes waits before it sends (800 ms unless set).
    void SetLateDelay(std::chrono::milliseconds delay);
    // Sends what kLateBytes holds back now, whatever its delay: a late answer after
    // the program gave up, with no race against the clock. Unpaced it is handed to
    // the pty before the call returns.
    void SendLateNow();

  private:
    BoxState& BoxRef(char address);  // caller holds mutex_
    struct Impl;
    // Declared before impl_: the serving thread uses it until impl_ is gone.
    mutable std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
