/*
 * Simulates a box on the serial line: Answer takes a command body and returns what the box would
 * send. That is an ACK byte, followed for read commands by an answer line ending in CR, or a NAK.
 * Each answer first brings the inputs up to the moment from their signals and ends a timed
 * computation that has run out. Then either a fault replaces the whole reply, or Execute parses
 * the body, changes the shared BoxState and builds the line, which the remaining faults can spoil.
 * Block data travels as hexadecimal with a 16-bit sum that starts at 1.
 */
#include "sim/box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// Value of one hexadecimal digit in either case, so 'b' gives 11; anything else gives -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

namespace {

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;
constexpr char kCr = '\r';

// Exactly `digits` hexadecimal digits at text[pos...], or nullopt.
std::optional<unsigned> ParseHex(const std::string& text, std::size_t pos, std::size_t digits) {
    // Too few characters left counts as not hexadecimal, so no read goes past the end.
    if (pos + digits > text.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int d = HexDigit(text[pos + i]);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

std::string Hex(unsigned value, int digits, bool lower = false) {
    const char* set = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    // Fills from the right, one nibble per digit, and drops the bits above the digits, so
    // Hex(0x1A3, 2) gives A3.
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = set[value & 0xF];
        value >>= 4;
    }
    return s;
}

// A plain decimal: optional sign, digits, optional point and digits. No
// exponent, no locale.
std::optional<double> ParseDecimal(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10.0 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            value += (text[i] - '0') * scale;
            scale /= 10.0;
        }
    }
    // Digits on both sides of the point count together, so 5., .5 and 5.5 pass, while ., - and 1e3
    // are refused.
    if (digits == 0 || digits > 30 || i != text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// "%.3f" of a value on the box scale, independent of the locale.
std::string FormatScale(double value) {
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    value = std::clamp(value, 0.0, 10.0);
    // Rounds to thousandths and writes the whole and fractional parts apart, padding the fraction:
    // 0.05 gives 50 and 0.050, and 10 gives 10.000.
    long thousandths = std::lround(value * 1000.0);
    std::string frac = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - frac.size(), '0') + frac;
}

char OtherAddress(char address) {
    return address == '1' ? '2' : '1';
}

// An empty line means the ACK is the whole answer, as for the write commands.
struct Reply {
    char ack = kAck;   // what the box sends first
    std::string line;  // the answer line after an ACK (read commands)
};

Reply Refuse() {
    return Reply{kNak, {}};
}

// "BDW" t AAAA NNNN data SSSS
bool WriteBlock(BoxState& s, const std::string& body) {
    auto start = ParseHex(body, 4, 4);
    auto count = ParseHex(body, 8, 4);
    if (body.size() < 16 || body[3] != '4' || !start || !count || *count > 64 ||
        body.size() != 16 + 2 * static_cast<std::size_t>(*count) ||
        *start + *count > s.memory.size()) {
        return false;
    }
    std::vector<std::uint8_t> data(*count);
    // The sum starts at 1, adds every byte and keeps 16 bits, so bytes 0x10 and 0x20 give 1 + 16 +
    // 32 = 0x0031.
    unsigned sum = 1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto byte = ParseHex(body, 12 + 2 * i, 2);
        if (!byte) {
            return false;
        }
        data[i] = static_cast<std::uint8_t>(*byte);
        sum += *byte;
    }
    auto sent = ParseHex(body, 12 + 2 * data.size(), 4);
    if (!sent || *sent != (sum & 0xFFFF)) {
        return false;
    }
    // Memory changes only after the whole body and its sum have passed.
    std::copy(data.begin(), data.end(), s.memory.begin() + *start);
    return true;
}

// "BDR" t AAAA NNNN -> the answer line after "#" a
std::optional<std::string> ReadBlock(const BoxState& s, const std::string& body, Fault fault) {
    auto start = ParseHex(body, 4, 4);
    auto count = ParseHex(body, 8, 4);
    // A read asks for at least one byte and has no 64-byte cap, only the end of memory.
    if (body.size() != 12 || body[3] != '4' || !start || !count || *count == 0 ||
        *start + *count > s.memory.size()) {
        return std::nullopt;
    }
    // kLowerHex spoils only the data and sum digits, while start and count stay uppercase.
    // kWrongEchoCommand echoes the start one higher, wrapping FFFF to 0000, and kWrongSum sends
    // the sum one too high.
    const bool lower = fault == Fault::kLowerHex;
    unsigned echoStart = fault == Fault::kWrongEchoCommand ? (*start + 1) & 0xFFFF : *start;
    std::string line = "BDR4" + Hex(echoStart, 4) + Hex(*count, 4);
    line.reserve(line.size() + 2 * *count + 5);
    unsigned sum = 1;
    for (unsigned i = 0; i < *count; ++i) {
        std::uint8_t byte = s.memory[*start + i];
        line += Hex(byte, 2, lower);
        sum += byte;
    }
    if (fault == Fault::kWrongSum) {
        ++sum;
    }
    line += Hex(sum & 0xFFFF, 4, lower);
    line += kCr;
    return line;
}

// Carries out one command on one box; the fault spoils only the answer line.
Reply Execute(Box& box, const std::string& body, Fault fault, Box::Clock::time_point now) {
    BoxState& s = box.state;
    const std::string head = std::string("#") + s.address;
    std::string echoHead = head;
    // kWrongEcho answers under the other address for every command; kWrongEchoCommand does so only
    // for IDR, whose line echoes no command.
    if (fault == Fault::kWrongEcho || (fault == Fault::kWrongEchoCommand && body == "IDR")) {
        echoHead[1] = OtherAddress(s.address);
    }
    const bool wrongCommand = fault == Fault::kWrongEchoCommand;
    const bool lower = fault == Fault::kLowerHex;
    Reply a;

    if (s.otherDevice && body != "IDR") {
        return Refuse();  // not a DMV-7: it knows none of these commands
    }
    if (body == "IDR") {
        a.line = echoHead + s.id + kCr;
    } else if (body == "DF1") {
        // Mode bit 0x04 wins over 0x02: with both set, only status bit 0x01 is raised, and with
        // neither, DF1 changes nothing.
        if (s.mode & 0x04) {
            s.status1 |= 0x01;
        } else if (s.mode & 0x02) {
            s.status1 |= 0x02;
        }
    } else if (body == "DF2") {
        s.status1 &= ~0x03;
    } else if (body == "DF5") {
        s.status1 |= 0x08;
        box.computing = true;
        // A positive read count ends the computation after that many status reads; otherwise -1
        // leaves the end to computeEnd, and the Refresh below already ends a computation with zero
        // time.
        box.computeReadsLeft = s.computeReads > 0 ? s.computeReads : -1;
        box.computeEnd = now + s.computeTime;
        box.Refresh(now);
    } else if (body.size() == 3 && body[0] == 'V' && body[1] >= '1' && body[1] <= '4' &&
               body[2] == 'R') {
        char channel = body[1];
        // The echoed channel moves one on, with 4 going back to 1, while the value still comes
        // from the channel asked.
        if (wrongCommand) {
            channel = channel == '4' ? '1' : static_cast<char>(channel + 1);
        }
        a.line = echoHead + "V" + channel + "R" +
                 FormatScale(s.inputs[static_cast<std::size_t>(body[1] - '1')]) + kCr;
    } else if (body.size() > 3 && body[0] == 'V' && body[1] >= '1' && body[1] <= '4' &&
               body[2] == 'W') {
        std::optional<double> v = ParseDecimal(body.substr(3));
        // A value off the 0 to 10 scale is refused, and the output keeps its old value.
        if (!v || !(*v >= 0.0 && *v <= 10.0)) {
            return Refuse();
        }
        s.outputs[static_cast<std::size_t>(body[1] - '1')] = *v;
    } else if (body == "S1R" || body == "S2R") {
        // With computeReads 2, the replies to the first two S1R still show bit 0x08; the third
        // read clears the bit before its own reply.
        if (body[1] == '1' && box.computing && box.computeReadsLeft >= 0) {
            // Counted down by the reads: this one sees the end when none are left.
            if (box.computeReadsLeft == 0) {
                box.computing = false;
                s.status1 &= ~0x08;
            } else {
                --box.computeReadsLeft;
            }
        }
        char word = body[1];
        if (wrongCommand) {
            word = word == '1' ? '2' : '1';
        }
        // The value comes from the word asked, even when the echo names the other one.
        int value = body[1] == '1' ? s.status1 : s.status2;
        a.line =
            echoHead + "S" + word + "R$" + Hex(static_cast<unsigned>(value) & 0xFF, 2, lower) + kCr;
    } else if (body == "M1R") {
        a.line = echoHead + (wrongCommand ? "M2R$" : "M1R$") +
                 Hex(static_cast<unsigned>(s.mode) & 0xFF, 2, lower) + kCr;
    } else if (body.size() == 5 &&
               (body.compare(0, 3, "M1S") == 0 || body.compare(0, 3, "M1C") == 0)) {
        std::optional<unsigned> mask = ParseHex(body, 3, 2);
        if (!mask) {
            return Refuse();
        }
        if (body[2] == 'S') {
            s.mode |= static_cast<int>(*mask);
        } else {
            s.mode &= ~static_cast<int>(*mask);
        }
    } else if (body.compare(0, 3, "BDW") == 0) {
        if (!WriteBlock(s, body)) {
            return Refuse();
        }
    } else if (body.compare(0, 3, "BDR") == 0) {
        std::optional<std::string> line = ReadBlock(s, body, fault);
        if (!line) {
            return Refuse();
        }
        a.line = echoHead + *line;
    } else {
        return Refuse();
    }

    if (fault == Fault::kCutOff && !a.line.empty()) {
        // kCutOff drops the last three characters but always leaves one, so #1V1R2.500 with its CR
        // loses 00 and the CR.
        a.line.resize(a.line.size() - std::min<std::size_t>(3, a.line.size() - 1));
    } else if (fault == Fault::kAckOnly) {
        a.line.clear();
    } else if (fault == Fault::kNoCr && !a.line.empty() && a.line.back() == kCr) {
        a.line.pop_back();
    } else if (fault == Fault::kShort && a.line.size() >= 2 && a.line.back() == kCr) {
        a.line.erase(a.line.size() - 2, 1);
    }
    return a;
}

}  // namespace

double Signal::At(double seconds) const {
    // A frequency that is not positive or not finite, or a time that is not finite, gives the low
    // value.
    if (!(hertz > 0.0) || !std::isfinite(hertz) || !std::isfinite(seconds)) {
        return low;
    }
    double phase = seconds * hertz;
    // At 2 Hz and 1.3 s the phase is 2.6, of which 0.6 remains. A ramp from 0 to 10 then gives 6,
    // and a square wave gives low, since it is high only in the first half.
    phase -= std::floor(phase);  // 0 <= phase < 1 within the period
    constexpr double kTwoPi = 6.283185307179586;
    switch (form) {
        case Form::kRamp:
            return low + (high - low) * phase;
        case Form::kSine:
            return (low + high) / 2.0 + (high - low) / 2.0 * std::sin(kTwoPi * phase);
        case Form::kSquare:
            return phase < 0.5 ? high : low;
        default:
            return low;
    }
}

void Box::Refresh(Clock::time_point now) {
    // Only a computation without a read count ends by time.
    if (computing && computeReadsLeft < 0 && now >= computeEnd) {
        computing = false;
        state.status1 &= ~0x08;
    }
    const double seconds = std::chrono::duration<double>(now - epoch).count();
    for (std::size_t i = 0; i < state.inputs.size(); ++i) {
        const Signal& signal = state.signals[i];
        if (signal.form == Signal::Form::kConstant) {
            continue;  // as the test or the user set it
        }
        // A loop input follows the output it names, with the index clamped to 0..3. Every input
        // ends on the 0 to 10 scale, and a non-finite value becomes 0.
        const double value =
            signal.form == Signal::Form::kLoop
                ? state.outputs[static_cast<std::size_t>(std::clamp(signal.output, 0, 3))]
                : signal.At(seconds);
        state.inputs[i] = std::isfinite(value) ? std::clamp(value, 0.0, 10.0) : 0.0;
    }
}

std::string Box::Answer(const std::string& body, Fault fault, Clock::time_point now, char ackByte) {
    // Refresh runs even for the faults below, so a timed computation can end on a reply that never
    // arrives.
    Refresh(now);
    // These faults replace the whole reply and leave the command unexecuted; kAckByte sends the
    // byte the caller gives in place of ACK.
    switch (fault) {
        case Fault::kSilence:
            return {};
        case Fault::kNak:
            return std::string(1, kNak);
        case Fault::kCan:
            return std::string(1, kCan);
        case Fault::kWrongAck:
            return "#";
        case Fault::kAckByte:
            return std::string(1, ackByte);
        default:
            break;
    }
    Reply r = Execute(*this, body, fault, now);
    // The ACK or NAK byte comes first, then the line, which is empty for a refusal or a write.
    return r.ack + r.line;
}

}  // namespace sim
