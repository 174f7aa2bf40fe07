/*
 * Turns the program's arguments into an Options value. ParseOptions walks flag-and-value pairs and
 * hands --box, --input and --fault to their own parsers, which fill or append to the Options being
 * built. Numbers go through Whole and Decimal, which read digits themselves instead of using
 * library conversions, so the process locale plays no part. Everything is built in a local Options
 * and copied out only when every argument passes, so a failure leaves the caller's Options as it
 * was. Usage gives the --help text, and Readable renders frames for the log.
 */
#include "sim/options.h"

#include "sim/box.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace sim {
namespace {

// A whole number 0..max in decimal, nothing else.
std::optional<long> Whole(const std::string& text, long max) {
    // An empty text and any text longer than ten characters are rejected before any digit is read.
    // There is no sign, and leading zeros are accepted: "007" gives 7.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // With max 4, "4" passes and "5" fails.
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

// A plain decimal: digits with at most one point ("2", "0.25", ".5").
std::optional<double> Decimal(const std::string& text) {
    double value = 0.0;
    // A scale of 0 marks the whole part. The first '.' sets it to 0.1, and a second '.' falls to
    // the rejecting branch. "0.25" traces as 0, then 0.2 with scale 0.01, then 0.25.
    double scale = 0.0;  // 0 before the point
    int digits = 0;
    for (char c : text) {
        if (c == '.' && scale == 0.0) {
            scale = 0.1;
        } else if (c >= '0' && c <= '9' && digits < 15) {
            if (scale == 0.0) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10.0;
            }
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

// Empty parts are kept: "a::b" gives {"a", "", "b"} and "" gives {""}. There is always at least
// one part, so p[0] is always valid.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// Only lower-case letters are addresses.
bool BoxAddress(char c) {
    return (c >= '1' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool Baud(long baud) {
    return baud == 0 || baud == 4800 || baud == 9600 || baud == 19200 || baud == 38400;
}

// N=FORM:ARGS
bool ParseInput(const std::string& spec, Options* o, std::string* error) {
    // Without '=', substr takes the whole spec, and a bare "1" would parse as a channel. The eq
    // test is what rejects it. Whole with max 4, plus the test for at least 1, gives 1..4.
    const std::size_t eq = spec.find('=');
    const auto channel = Whole(spec.substr(0, eq), 4);
    if (eq == std::string::npos || !channel || *channel < 1) {
        *error = "--input " + spec + ": the input is 1..4, as in 1=sine:2:8:0.2";
        return false;
    }
    const std::vector<std::string> p = Split(spec.substr(eq + 1), ':');
    Signal s;
    bool ok = false;
    // A constant sets low and high to V and leaves form as Signal's default.
    if (p[0] == "constant" && p.size() == 2) {
        const auto v = Decimal(p[1]);
        ok = v && *v <= 10.0;
        s.low = s.high = v.value_or(0.0);
    } else if (p[0] == "loop" && p.size() == 2) {
        const auto out = Whole(p[1], 4);
        ok = out && *out >= 1;
        s.form = Signal::Form::kLoop;
        // Outputs are stored from 0: loop:1 gives 0. The value_or fallbacks fill fields even on a
        // failed parse, but that Signal is then dropped.
        s.output = static_cast<int>(out.value_or(1)) - 1;
    } else if ((p[0] == "ramp" || p[0] == "sine" || p[0] == "square") && p.size() == 4) {
        s.form = p[0] == "ramp"   ? Signal::Form::kRamp
                 : p[0] == "sine" ? Signal::Form::kSine
                                  : Signal::Form::kSquare;
        const auto low = Decimal(p[1]);
        const auto high = Decimal(p[2]);
        const auto hertz = Decimal(p[3]);
        // low may be above high. Only each bound's upper limit and the frequency range are
        // checked.
        ok = low && high && hertz && *low <= 10.0 && *high <= 10.0 && *hertz > 0.0 &&
             *hertz <= 1000.0;
        s.low = low.value_or(0.0);
        s.high = high.value_or(0.0);
        s.hertz = hertz.value_or(1.0);
    }
    if (!ok) {
        *error = "--input " + spec +
                 ": expected constant:V, ramp|sine|square:LOW:HIGH:HZ or loop:OUTPUT "
                 "(values 0..10 on the box scale, HZ above 0 up to 1000, OUTPUT 1..4)";
        return false;
    }
    // Channel 1 lands in inputs[0]. A repeated --input for the same channel replaces the earlier
    // one.
    o->inputs[static_cast<std::size_t>(*channel - 1)] = s;
    return true;
}

struct FaultName {
    const char* name;
    Fault fault;
};
// kAckByte is absent from the table because it comes from "ack=XX" below.
constexpr FaultName kFaultNames[] = {
    {"silence", Fault::kSilence},
    {"nak", Fault::kNak},
    {"can", Fault::kCan},
    {"wrong-ack", Fault::kWrongAck},
    {"cut-off", Fault::kCutOff},
    {"wrong-echo", Fault::kWrongEcho},
    {"wrong-sum", Fault::kWrongSum},
    {"lower-hex", Fault::kLowerHex},
    {"late", Fault::kLateBytes},
    {"wrong-echo-command", Fault::kWrongEchoCommand},
    {"ack-only", Fault::kAckOnly},
    {"no-cr", Fault::kNoCr},
    {"short", Fault::kShort},
};

// COMMAND:FAULT[:count=N][:skip=K][:box=A]
bool ParseFault(const std::string& spec, Options* o, std::string* error) {
    const std::vector<std::string> p = Split(spec, ':');
    FaultOrder order;
    // The command is 1 to 8 characters: "*" or upper-case letters and digits. "bdw" and "BDW!"
    // fail.
    bool ok = p.size() >= 2 && !p[0].empty() && p[0].size() <= 8;
    if (ok && p[0] != "*") {
        for (char c : p[0]) {
            ok = ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        }
        order.command = p[0];
    }
    if (ok) {
        ok = false;
        for (const FaultName& f : kFaultNames) {
            if (p[1] == f.name) {
                order.fault = f.fault;
                ok = true;
            }
        }
        // ack=XX: that byte in place of the acknowledgement
        if (p[1].size() == 6 && p[1].compare(0, 4, "ack=") == 0 && HexDigit(p[1][4]) >= 0 &&
            HexDigit(p[1][5]) >= 0) {
            order.fault = Fault::kAckByte;
            order.ackByte = static_cast<char>(HexDigit(p[1][4]) * 16 + HexDigit(p[1][5]));
            // "ack=80" gives a byte with the top bit set, and the parse fails.
            ok = (order.ackByte & 0x80) == 0;  // the line carries 7 bits
        }
    }
    // Options may come in any order. A repeated option overwrites the earlier one, and any unknown
    // option fails the parse.
    for (std::size_t i = 2; ok && i < p.size(); ++i) {
        const std::string& k = p[i];
        if (k.compare(0, 6, "count=") == 0) {
            // count runs 1..1000000000 and skip 0..1000000000, both within int.
            const auto n = Whole(k.substr(6), 1000000000);
            ok = n && *n >= 1;
            order.count = static_cast<int>(n.value_or(1));
        } else if (k.compare(0, 5, "skip=") == 0) {
            const auto n = Whole(k.substr(5), 1000000000);
            ok = n.has_value();
            order.skip = static_cast<int>(n.value_or(0));
        } else if (k.size() == 5 && k.compare(0, 4, "box=") == 0 && BoxAddress(k[4])) {
            order.address = k[4];
        } else {
            ok = false;
        }
    }
    if (!ok) {
        *error = "--fault " + spec +
                 ": expected COMMAND:FAULT[:count=N][:skip=K][:box=A], COMMAND as BDW, V2R or *";
        return false;
    }
    o->faults.push_back(order);
    return true;
}

// ADDRESS[:ID]
bool ParseBox(const std::string& spec, Options* o, std::string* error) {
    BoxState box;
    // Accepts "3" or "3:ID". "3:" fails, because an empty identification needs size 2.
    bool ok = !spec.empty() && BoxAddress(spec[0]) &&
              (spec.size() == 1 || (spec.size() > 2 && spec[1] == ':'));
    if (ok && spec.size() > 2) {
        box.id = spec.substr(2);
    }
    for (char c : box.id) {
        // Each identification byte must lie between '!' and '~'. With a bare address, the default
        // identification goes through the same check.
        ok = ok && c > ' ' && c < 0x7F;  // one word of printable ASCII
    }
    ok = ok && !box.id.empty();
    // A second --box at an address already taken fails, whichever identification it has.
    for (const BoxState& other : o->boxes) {
        ok = ok && other.address != spec[0];
    }
    if (!ok) {
        *error = "--box " + spec +
                 ": the address is 1..9 or a..f, once each; the identification one word";
        return false;
    }
    box.address = spec[0];
    // Another device of the family answers with its own identification only.
    box.otherDevice = box.id.compare(0, 9, "QEL-DMV7R") != 0;
    o->boxes.push_back(box);
    return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --help does not stop the parse: "--help --bogus" still fails.
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        const bool takesValue = arg == "--link" || arg == "--box" || arg == "--baud" ||
                                arg == "--input" || arg == "--fault" || arg == "--log" ||
                                arg == "--late-delay" || arg == "--compute-reads" ||
                                arg == "--compute-time";
        if (!takesValue) {
            *error = "unknown argument " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = arg + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like. "--link --box" links the
        // path "--box".
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--link") {
            o.link = value;
            ok = !value.empty();
        } else if (arg == "--log") {
            o.logPath = value;
            ok = !value.empty();
        } else if (arg == "--box") {
            if (!ParseBox(value, &o, error)) {
                return false;
            }
        } else if (arg == "--input") {
            if (!ParseInput(value, &o, error)) {
                return false;
            }
        } else if (arg == "--fault") {
            if (!ParseFault(value, &o, error)) {
                return false;
            }
        } else if (arg == "--baud") {
            // Whole caps the rate at 38400, and Baud then keeps only 0 and the four listed rates:
            // 1200 fails.
            const auto baud = Whole(value, 38400);
            ok = baud && Baud(*baud);
            o.baud = baud.value_or(0);
        } else {
            // The last three flags share the range 0..3600000. Both --compute-reads and
            // --compute-time may be given; the parser keeps both.
            const auto n = Whole(value, 3600000);
            ok = n.has_value();
            const int v = static_cast<int>(n.value_or(0));
            if (arg == "--late-delay") {
                o.lateDelayMs = v;
            } else if (arg == "--compute-reads") {
                o.computeReads = v;
            } else {
                o.computeTimeMs = v;
            }
        }
        if (!ok) {
            *error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    *options = std::move(o);
    return true;
}

std::string Usage() {
    return "usage: dmv7-sim [--link PATH] [--box ADDRESS[:ID]]... [--baud RATE]\n"
           "                [--input N=FORM]... [--fault COMMAND:FAULT[:OPTION]...]...\n"
           "                [--log FILE] [--late-delay MS] [--compute-reads N | "
           "--compute-time MS]\n"
           "  --link PATH         link PATH (e.g. ports/com1) to the line's pseudo-terminal\n"
           "  --box ADDRESS[:ID]  a box at ADDRESS (1..9, a..f) identifying as ID (default\n"
           "                      QEL-DMV7R_V1.0); an ID not starting with QEL-DMV7R is\n"
           "                      another device: it answers ID reads and NAKs the rest.\n"
           "                      Without --box one DMV-7 answers at 1.\n"
           "  --baud RATE         pace the line at 4800, 9600, 19200 or 38400 Bd (10 bits a\n"
           "                      character each way); 0 (the default) is unpaced\n"
           "  --input N=FORM      how input N (1..4) of every box moves, on the box scale\n"
           "                      0..10:\n"
           "                        constant:V            always V\n"
           "                        ramp:LOW:HIGH:HZ      LOW to HIGH, HZ times a second\n"
           "                        sine:LOW:HIGH:HZ      a sine wave between LOW and HIGH\n"
           "                        square:LOW:HIGH:HZ    HIGH, then LOW, each half a period\n"
           "                        loop:M                what output M (1..4) is set to\n"
           "                      e.g. --input 1=sine:2:8:0.2 --input 4=loop:1\n"
           "  --fault COMMAND:FAULT[:count=N][:skip=K][:box=A]\n"
           "                      the next N requests (default 1) whose command begins\n"
           "                      with COMMAND (BDW, BDR, V2R, S1R, IDR, ...; * for any),\n"
           "                      after K such requests let through, get FAULT:\n"
           "                        silence    no answer at all\n"
           "                        nak, can   NAK or CAN instead of ACK\n"
           "                        wrong-ack  '#' instead of ACK\n"
           "                        ack=XX     the byte XX (hex, 00..7F) instead of ACK\n"
           "                        ack-only   ACK without the answer line\n"
           "                        no-cr      the answer line without its CR\n"
           "                        short      the answer line one character short, CR kept\n"
           "                        cut-off    the answer without its last 3 bytes\n"
           "                        wrong-echo the answer names another address\n"
           "                        wrong-echo-command  the answer echoes another command\n"
           "                        wrong-sum  a memory answer with a wrong sum\n"
           "                        lower-hex  hexadecimal digits in lower case\n"
           "                        late       ACK and answer after the late delay\n"
           "                      box=A limits it to the box at A. e.g. --fault "
           "BDW:nak:skip=99\n"
           "  --log FILE          append every frame each way with its time to FILE\n"
           "  --late-delay MS     how late a 'late' answer comes (default 800)\n"
           "  --compute-reads N   'berechnen' runs for N reads of status word 1\n"
           "  --compute-time MS   'berechnen' runs this long (default 1500)\n";
}

// '<' is escaped too, so a logged "<ACK>" always means the byte and never the text. 0x1B gives
// "<1B>", and '<' gives "<3C>".
std::string Readable(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (u) {
            case 0x06:
                out += "<ACK>";
                break;
            case 0x15:
                out += "<NAK>";
                break;
            case 0x18:
                out += "<CAN>";
                break;
            case '\r':
                out += "<CR>";
                break;
            case '\n':
                out += "<LF>";
                break;
            default:
                // DEL (0x7F) and bytes from 0x80 up are written in hexadecimal.
                if (u >= 0x20 && u < 0x7F && c != '<') {
                    out += c;
                } else {
                    out += '<';
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                    out += '>';
                }
        }
    }
    return out;
}

}  // namespace sim
