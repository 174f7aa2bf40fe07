// Random bytes on the line must never crash a box, grow an answer past its
// bounds, or produce an answer that is not of the protocol's shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/box.h"

namespace {

// Accepts upper-case digits only, so a lower-case hexadecimal digit anywhere in a checked answer
// reads as -1 and fails the check.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Aborts rather than returning, so the fuzzer records the input that broke a rule as a crash.
void Require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// An acknowledged block read carries data whose sum is the one it names.
void CheckBlockAnswer(const std::string& a) {
    // ACK "#1BDR4" AAAA NNNN data SSSS CR
    Require(a.size() >= 1 + 14 + 4 + 1 && a.back() == '\r');
    // NNNN, the byte count, sits at indices 11..14: byte 0 is the ACK, 1..6 the echo "#1BDR4",
    // 7..10 the address. With NNNN "0002", the answer must be 1 + 14 + 4 + 4 + 1 = 24 bytes.
    unsigned count = 0;
    for (std::size_t i = 11; i < 15; ++i) {
        Require(HexValue(a[i]) >= 0);
        count = count * 16 + static_cast<unsigned>(HexValue(a[i]));
    }
    Require(a.size() == 1 + 14 + 2 * count + 4 + 1);
    // The named sum is 1 plus the data bytes: data 01 02 gives 1 + 1 + 2 = 4, so SSSS must read
    // "0004".
    unsigned sum = 1;
    for (unsigned i = 0; i < count; ++i) {
        int hi = HexValue(a[15 + 2 * i]);
        int lo = HexValue(a[16 + 2 * i]);
        Require(hi >= 0 && lo >= 0);
        sum += static_cast<unsigned>(hi * 16 + lo);
    }
    unsigned sent = 0;
    for (std::size_t i = 15 + 2 * count; i < 19 + 2 * count; ++i) {
        Require(HexValue(a[i]) >= 0);
        sent = sent * 16 + static_cast<unsigned>(HexValue(a[i]));
    }
    // SSSS has four digits, so only the low 16 bits of the running sum are compared.
    Require(sent == (sum & 0xFFFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // kNone is listed three times out of seventeen, so undisturbed answers come up more often.
    // Only those answers are checked for shape below.
    static constexpr sim::Fault kFaults[] = {
        sim::Fault::kNone,
        sim::Fault::kNone,
        sim::Fault::kNone,
        sim::Fault::kSilence,
        sim::Fault::kNak,
        sim::Fault::kCan,
        sim::Fault::kWrongAck,
        sim::Fault::kCutOff,
        sim::Fault::kWrongEcho,
        sim::Fault::kWrongSum,
        sim::Fault::kLowerHex,
        sim::Fault::kLateBytes,
        sim::Fault::kWrongEchoCommand,
        sim::Fault::kAckByte,
        sim::Fault::kAckOnly,
        sim::Fault::kNoCr,
        sim::Fault::kShort,
    };
    sim::Box box;
    box.state.computeTime = std::chrono::milliseconds(5);
    // An empty input gives salt 0: three moving inputs, no counted pre-computation, a DMV-7, and
    // ack byte 0.
    const unsigned salt = size > 0 ? data[0] : 0;
    // The first byte also picks how the box is set up: moving inputs, a counted
    // pre-computation, or another device.
    box.state.computeReads = static_cast<int>(salt & 3);
    box.state.otherDevice = (salt & 0x80) != 0;
    box.state.signals[0].form = sim::Signal::Form::kSine;
    box.state.signals[1].form = sim::Signal::Form::kLoop;
    // salt 0 gives -1 and salt 6 gives 5.
    box.state.signals[1].output = static_cast<int>(salt % 7) - 1;  // also outside 0..3
    box.state.signals[2].form = sim::Signal::Form::kSquare;
    box.state.signals[2].low = -3.0;
    // The limits lie outside 0..10, yet the checks below require every input to stay within 0..10.
    box.state.signals[2].high = 1e300;
    sim::RequestSplitter splitter;
    // Time starts at 0 and moves 1 ms a frame, so a 5 ms pre-computation that ends by time can
    // finish within a short input.
    auto now = sim::Box::Clock::time_point{};
    std::size_t frames = 0;
    splitter.Feed(reinterpret_cast<const char*>(data), size, [&](const std::string& frame) {
        Require(frame.size() >= 2 && frame.size() <= sim::Line::kMaxRequest);
        Require(frame.front() == '#' && frame.back() == '\r');
        for (char c : frame) {
            Require((static_cast<unsigned char>(c) & 0x80) == 0);
        }
        // The body drops '#', the address and CR: "#1IDR\r" gives "IDR". For the two-byte frame
        // "#\r", the count wraps, and substr clamps it to an empty body.
        const std::string body = frame.substr(2, frame.size() - 3);
        const sim::Fault fault = kFaults[(frames++ + salt) % std::size(kFaults)];
        now += std::chrono::milliseconds(1);
        // Only kAckByte sends this byte, and it keeps the line's 7 bits.
        const std::string a = box.Answer(body, fault, now, static_cast<char>(salt & 0x7F));
        // The longest answer is a block read of 0xFFFF bytes: the ACK, two hex digits a byte, and
        // 14 + 4 + 1 bytes of echo, sum and CR.
        Require(a.size() <= 1 + 2 * 65535 + 19);
        if (fault == sim::Fault::kNone) {
            Require(a.size() >= 1 && (a[0] == '\x06' || a[0] == '\x15'));
            // A NAK comes alone; only an ACK may be followed by an answer line.
            Require(a[0] == '\x06' || a.size() == 1);
            if (a.size() > 1) {
                // a[2] must echo this box's address.
                Require(a[1] == '#' && a[2] == box.state.address && a.back() == '\r');
            }
            if (a.size() > 1 && body.compare(0, 3, "BDR") == 0) {
                CheckBlockAnswer(a);
            }
        }
        Require(box.state.memory.size() == 65536);
        for (double v : box.state.outputs) {
            Require(v >= 0.0 && v <= 10.0);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            Require(box.state.inputs[i] >= 0.0 && box.state.inputs[i] <= 10.0);
        }
        if (box.state.otherDevice && a.size() > 1) {
            Require(body == "IDR");  // another device answers nothing else
        }
    });
    return 0;
}
