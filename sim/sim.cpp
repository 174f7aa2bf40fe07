#include "sim/sim.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;
constexpr char kCr = '\r';
// Answers wait here while the program does not read; beyond this they are lost,
// as on a line whose far end does not listen.
constexpr std::size_t kMaxPendingOut = 1 << 20;
// After a hang-up of the master (all slave descriptors closed) poll() would
// report it at once, again and again: look again after this pause instead.
constexpr int kHangupRetryMs = 20;

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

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

// Exactly `digits` hexadecimal digits at text[pos...], or nullopt.
std::optional<unsigned> ParseHex(const std::string& text, std::size_t pos, std::size_t digits) {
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
    long thousandths = std::lround(value * 1000.0);
    std::string frac = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - frac.size(), '0') + frac;
}

bool Addressable(char address) {
    auto u = static_cast<unsigned char>(address);
    return u < 0x80 && address != '&' && address != '#' && address != kCr && address != '\0';
}

char OtherAddress(char address) {
    return address == '1' ? '2' : '1';
}

struct Answer {
    char ack = kAck;   // what the box sends first
    std::string line;  // the answer line after an ACK (read commands)
    bool refused = false;
};

Answer Refuse() {
    return Answer{kNak, {}, true};
}

}  // namespace

struct Line::Impl {
    struct Box {
        BoxState state;
        bool computing = false;
        Clock::time_point computeEnd{};
    };
    struct FaultOrder {
        Fault fault;
        int remaining;
        char address;
    };
    struct LateSend {
        Clock::time_point due;
        std::string bytes;
    };

    explicit Impl(std::mutex& m) : mutex(m) {}
    ~Impl() { Shutdown(); }

    std::mutex& mutex;
    int master = -1;
    int slave = -1;  // held open: the master never hangs up between program opens
    int wakeRead = -1;
    int wakeWrite = -1;
    std::string slavePath;
    std::string linkPath;
    std::thread thread;
    std::atomic<bool> stop{false};

    // Everything below is guarded by `mutex`.
    std::vector<Box> boxes;
    std::vector<FaultOrder> faults;
    std::vector<std::string> requests;
    mutable std::condition_variable requestsChanged;
    std::chrono::milliseconds lateDelay{800};
    std::vector<LateSend> late;
    std::string out;      // bytes the pty has not taken yet
    std::string request;  // the request being received, from its '#'
    bool inRequest = false;

    void Open(const std::string& link) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master < 0) {
            throw SystemError("posix_openpt");
        }
        char name[256] = {};
        if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
            ::ptsname_r(master, name, sizeof name) != 0) {
            throw SystemError("pty slave");
        }
        slavePath = name;
        slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (slave < 0) {
            throw SystemError("open " + slavePath);
        }
        // Raw from the start: with the default echo the line would hand our own
        // answers back to us until the program sets its modes.
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            (void)::tcsetattr(slave, TCSANOW, &t);
        }
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw SystemError("pipe");
        }
        wakeRead = pipeFds[0];
        wakeWrite = pipeFds[1];
        if (!link.empty()) {
            MakeLink(link);
        }
    }

    void MakeLink(const std::string& link) {
        fs::path path(link);
        std::error_code ec;
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path(), ec);
        }
        auto status = fs::symlink_status(path, ec);
        if (fs::exists(status) && !fs::is_symlink(status)) {
            throw std::runtime_error(link + " exists and is not a link");
        }
        // Link under a temporary name, then rename over the old link in one step.
        std::string temp = link + ".new" + std::to_string(::getpid());
        ::unlink(temp.c_str());
        if (::symlink(slavePath.c_str(), temp.c_str()) != 0) {
            throw SystemError("symlink " + temp);
        }
        if (::rename(temp.c_str(), link.c_str()) != 0) {
            int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            throw SystemError("rename " + link);
        }
        linkPath = link;
    }

    void Start() {
        thread = std::thread([this] { Serve(); });
    }

    void Shutdown() {
        if (thread.joinable()) {
            stop = true;
            Wake();
            thread.join();
        }
        if (!linkPath.empty()) {
            // Another line may have taken the link over meanwhile.
            std::error_code ec;
            fs::path target = fs::read_symlink(linkPath, ec);
            if (!ec && target == slavePath) {
                ::unlink(linkPath.c_str());
            }
            linkPath.clear();
        }
        for (int* fd : {&wakeRead, &wakeWrite, &slave, &master}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
    }

    void Wake() const {
        if (wakeWrite >= 0) {
            char b = 1;
            (void)!::write(wakeWrite, &b, 1);
        }
    }

    // --- the serving thread -------------------------------------------------

    void Serve() {
        bool hungUp = false;
        char buf[4096];
        while (!stop) {
            int timeout = -1;
            bool wantOut = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                wantOut = !out.empty();
                auto now = Clock::now();
                for (const LateSend& l : late) {
                    auto ms = std::chrono::ceil<std::chrono::milliseconds>(l.due - now).count();
                    int wait = static_cast<int>(std::clamp<long long>(ms, 0, 60000));
                    timeout = timeout < 0 ? wait : std::min(timeout, wait);
                }
            }
            pollfd fds[2] = {
                {wakeRead, POLLIN, 0},
                {hungUp ? -1 : master, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0}};
            if (hungUp) {
                // Someone hung the line up (vhangup): our slave descriptor is dead
                // too. Hold a fresh one so the master serves again.
                ReopenSlave();
                timeout = timeout < 0 ? kHangupRetryMs : std::min(timeout, kHangupRetryMs);
                hungUp = false;
            }
            int r = ::poll(fds, 2, timeout);
            if (r < 0 && errno != EINTR) {
                break;
            }
            if (r > 0 && (fds[0].revents & POLLIN) != 0) {
                while (::read(wakeRead, buf, sizeof buf) > 0) {
                }
            }
            if (r > 0 && (fds[1].revents & POLLIN) != 0) {
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    Receive(buf, static_cast<std::size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    hungUp = true;  // EIO: no slave open; keep the master and wait
                }
            } else if (r > 0 && (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
                hungUp = true;
            }
            std::lock_guard<std::mutex> lock(mutex);
            SendDueLate();
            FlushOut();
        }
    }

    void ReopenSlave() {
        int fd = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(slave);
            slave = fd;
        }
    }

    void Receive(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            char c = static_cast<char>(data[i] & 0x7F);
            if (c == '#') {
                request.assign(1, c);
                inRequest = true;
                continue;
            }
            if (!inRequest) {
                continue;
            }
            request.push_back(c);
            if (c == kCr) {
                inRequest = false;
                Handle(request);
                request.clear();
            } else if (request.size() >= kMaxRequest) {
                inRequest = false;  // no box takes such a line: drop it
                request.clear();
            }
        }
    }

    Fault TakeFault(char address) {
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->address == '\0' || it->address == address) {
                Fault f = it->fault;
                if (--it->remaining <= 0) {
                    faults.erase(it);
                }
                return f;
            }
        }
        return Fault::kNone;
    }

    Box* Find(char address) {
        for (Box& b : boxes) {
            if (b.state.address == address) {
                return &b;
            }
        }
        return nullptr;
    }

    static void Refresh(Box& b) {
        if (b.computing && Clock::now() >= b.computeEnd) {
            b.computing = false;
            b.state.status1 &= ~0x08;
        }
    }

    void Handle(const std::string& frame) {
        requests.push_back(frame);
        requestsChanged.notify_all();
        if (frame.size() < 3) {
            return;
        }
        const char address = frame[1];
        const std::string body = frame.substr(2, frame.size() - 3);
        if (address == '&') {
            for (Box& b : boxes) {
                (void)Execute(b, body, Fault::kNone);  // reads have no effect; nobody answers
            }
            return;
        }
        Box* box = Find(address);
        if (box == nullptr) {
            return;
        }
        const Fault fault = TakeFault(address);
        std::string bytes;
        switch (fault) {
            case Fault::kSilence:
                return;
            case Fault::kNak:
                bytes.assign(1, kNak);
                break;
            case Fault::kCan:
                bytes.assign(1, kCan);
                break;
            case Fault::kWrongAck:
                bytes.assign(1, '#');
                break;
            default: {
                Answer a = Execute(*box, body, fault);
                bytes.assign(1, a.ack);
                bytes += a.line;
                break;
            }
        }
        if (fault == Fault::kLateBytes) {
            late.push_back({Clock::now() + lateDelay, bytes});
            Wake();
        } else {
            Send(bytes);
        }
    }

    // Carries out one command on one box; the fault spoils only the answer line.
    Answer Execute(Box& box, const std::string& body, Fault fault) {
        Refresh(box);
        BoxState& s = box.state;
        const std::string head = std::string("#") + s.address;
        std::string echoHead = head;
        if (fault == Fault::kWrongEcho || (fault == Fault::kWrongEchoCommand && body == "IDR")) {
            echoHead[1] = OtherAddress(s.address);
        }
        const bool wrongCommand = fault == Fault::kWrongEchoCommand;
        const bool lower = fault == Fault::kLowerHex;
        Answer a;

        if (body == "IDR") {
            a.line = echoHead + s.id + kCr;
        } else if (body == "DF1") {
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
            box.computeEnd = Clock::now() + s.computeTime;
            Refresh(box);
        } else if (body.size() == 3 && body[0] == 'V' && body[1] >= '1' && body[1] <= '4' &&
                   body[2] == 'R') {
            char channel = body[1];
            if (wrongCommand) {
                channel = channel == '4' ? '1' : static_cast<char>(channel + 1);
            }
            a.line = echoHead + "V" + channel + "R" +
                     FormatScale(s.inputs[static_cast<std::size_t>(body[1] - '1')]) + kCr;
        } else if (body.size() > 3 && body[0] == 'V' && body[1] >= '1' && body[1] <= '4' &&
                   body[2] == 'W') {
            std::optional<double> v = ParseDecimal(body.substr(3));
            if (!v || !(*v >= 0.0 && *v <= 10.0)) {
                return Refuse();
            }
            s.outputs[static_cast<std::size_t>(body[1] - '1')] = *v;
        } else if (body == "S1R" || body == "S2R") {
            char word = body[1];
            if (wrongCommand) {
                word = word == '1' ? '2' : '1';
            }
            int value = body[1] == '1' ? s.status1 : s.status2;
            a.line = echoHead + "S" + word + "R$" +
                     Hex(static_cast<unsigned>(value) & 0xFF, 2, lower) + kCr;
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
            a.line.resize(a.line.size() - std::min<std::size_t>(3, a.line.size() - 1));
        }
        return a;
    }

    // "BDW" t AAAA NNNN data SSSS
    static bool WriteBlock(BoxState& s, const std::string& body) {
        auto start = ParseHex(body, 4, 4);
        auto count = ParseHex(body, 8, 4);
        if (body.size() < 16 || body[3] != '4' || !start || !count || *count > 64 ||
            body.size() != 16 + 2 * static_cast<std::size_t>(*count) ||
            *start + *count > s.memory.size()) {
            return false;
        }
        std::vector<std::uint8_t> data(*count);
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
        std::copy(data.begin(), data.end(), s.memory.begin() + *start);
        return true;
    }

    // "BDR" t AAAA NNNN -> the answer line after "#" a
    static std::optional<std::string> ReadBlock(const BoxState& s, const std::string& body,
                                                Fault fault) {
        auto start = ParseHex(body, 4, 4);
        auto count = ParseHex(body, 8, 4);
        if (body.size() != 12 || body[3] != '4' || !start || !count || *count == 0 ||
            *start + *count > s.memory.size()) {
            return std::nullopt;
        }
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

    void SendDueLate() {
        auto now = Clock::now();
        for (auto it = late.begin(); it != late.end();) {
            if (it->due <= now) {
                Send(it->bytes);
                it = late.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Queues bytes for the line as 7-bit characters and hands over what the pty takes.
    void Send(const std::string& bytes) {
        if (out.size() + bytes.size() > kMaxPendingOut) {
            return;
        }
        std::size_t from = out.size();
        out += bytes;
        for (std::size_t i = from; i < out.size(); ++i) {
            out[i] = static_cast<char>(out[i] & 0x7F);
        }
        FlushOut();
        if (!out.empty()) {
            Wake();  // the serving thread waits for room
        }
    }

    void FlushOut() {
        while (!out.empty()) {
            ssize_t n = ::write(master, out.data(), out.size());
            if (n > 0) {
                out.erase(0, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // full (EAGAIN) or hung up: the serving thread tries again
            }
        }
    }
};

Line::Line(const std::string& linkPath) : impl_(std::make_unique<Impl>(mutex_)) {
    impl_->Open(linkPath);  // on a throw ~Impl closes what was opened
    impl_->boxes.push_back(Impl::Box{BoxState{}, false, {}});
    impl_->Start();
}

Line::~Line() {
    impl_.reset();
}

std::string Line::SlavePath() const {
    return impl_->slavePath;
}

void Line::AddBox(const BoxState& box) {
    if (!Addressable(box.address)) {
        throw std::invalid_argument("no box can have this address");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (Impl::Box* b = impl_->Find(box.address)) {
        *b = Impl::Box{box, false, {}};
    } else {
        impl_->boxes.push_back(Impl::Box{box, false, {}});
    }
}

void Line::RemoveAllBoxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->boxes.clear();
}

BoxState& Line::BoxRef(char address) {
    Impl::Box* b = impl_->Find(address);
    if (b == nullptr) {
        throw std::invalid_argument(std::string("no box at address ") + address);
    }
    Impl::Refresh(*b);
    return b->state;
}

BoxState Line::Box(char address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return const_cast<Line*>(this)->BoxRef(address);
}

void Line::InjectFault(Fault fault, int count, char address) {
    if (count <= 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->faults.push_back({fault, count, address});
}

std::vector<std::string> Line::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->requests;
}

void Line::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->requests.clear();
}

bool Line::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return impl_->requestsChanged.wait_for(lock, timeout,
                                           [&] { return impl_->requests.size() >= count; });
}

void Line::SendRaw(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->Send(bytes);
}

void Line::SetLateDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->lateDelay = std::max(delay, std::chrono::milliseconds(0));
}

}  // namespace sim
