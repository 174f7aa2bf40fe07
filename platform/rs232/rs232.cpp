#include "platform/rs232/rs232.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/util.h"

namespace rs232 {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPortCount = 8;
constexpr int kMaxQueueSize = 1 << 20;
// Sleeps of the drain wait end this much after the line should have sent the
// queued bytes: covers scheduler latency without turning into a poll loop.
constexpr double kDrainSlackSeconds = 0.002;
constexpr double kCloseDrainBoundSeconds = 1.0;
// While an answer of known length comes in, the port sleeps for the line time of the
// bytes still missing rather than waking per character: each wake-up costs the same
// whatever it brings, and more on a loaded machine. No sleep lasts longer than this
// share of the read time-out, so a pause in the answer is seen at most that late (a
// byte-by-byte read under load sees it a scheduler latency late).
constexpr double kPauseNoticeShare = 1.0 / 10.0;

struct PortState {
    int fd = -1;
    long baud = 0;
    int bitsPerChar = 10;  // start + data + parity + stop
    unsigned char mask = 0xFF;
    double timeout = kDefaultTimeout;
    // Input queue: a ring filled from the device with what has come at each wake-up.
    std::vector<unsigned char> in;
    std::size_t inHead = 0;
    std::size_t inCount = 0;
    // The answer being read (ExpectInput): bytes of it not handed out yet, and the
    // byte that ends it early (negative: none).
    std::size_t expectLeft = 0;
    int terminator = -1;
    // While the port waited for the answer, the byte after the queued ones missed its
    // time-out: the next read of the empty queue reports that at once.
    bool lapsed = false;
    // Output queue: bytes the device did not take yet, oldest first.
    std::vector<char> out;
    std::size_t outCapacity = 0;
    // A pseudo-terminal slave: its driver queue always reads 0, so it is not asked.
    bool pty = false;
    // The device hung up or went away: every call fails until the port is reopened.
    bool gone = false;
    termios requested{};  // what the driver was asked for at open
};

std::array<PortState, kPortCount> gPorts;

PortState* Lookup(int port, int* error) {
    if (port < 1 || port > kPortCount) {
        *error = kErrPortNumber;
        return nullptr;
    }
    PortState& p = gPorts[static_cast<std::size_t>(port - 1)];
    if (p.fd < 0) {
        *error = kErrNotOpen;
        return nullptr;
    }
    return &p;
}

speed_t SpeedOf(long baud) {
    switch (baud) {
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        default:
            return B0;
    }
}

int MillisUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
        return 0;
    }
    // Round up so a wait never ends before the time-out.
    long long ms = (left.count() + 999) / 1000;
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

// A device that hung up or was unplugged answers with these.
bool GoneErrno(int e) {
    return e == EIO || e == ENXIO || e == ENODEV;
}

// A failed call on the device: kErrIo, and the port marked gone when the error
// says so.
int DeviceFailure(PortState& p) {
    if (GoneErrno(errno)) {
        p.gone = true;
    }
    return kErrIo;
}

// poll() reported a hang-up or an error on the descriptor itself.
int HungUp(PortState& p) {
    p.gone = true;
    return kErrIo;
}

Clock::duration Span(double seconds) {
    if (!(seconds > 0.0)) {
        return Clock::duration::zero();
    }
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(seconds, 1.0e6)));
}

Clock::time_point DeadlineAfter(double seconds) {
    return Clock::now() + Span(seconds);
}

// Hands queued output to the device without waiting. false on a device error.
bool PumpOut(PortState& p) {
    while (!p.out.empty()) {
        ssize_t n = ::write(p.fd, p.out.data(), p.out.size());
        if (n > 0) {
            p.out.erase(p.out.begin(), p.out.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            (void)DeviceFailure(p);
            return false;
        }
        break;
    }
    return true;
}

// Bytes in the driver's transmit queue, negative when it cannot be read.
int DriverOutQLen(PortState& p) {
    if (p.pty) {
        return 0;
    }
    int queued = 0;
    if (::ioctl(p.fd, TIOCOUTQ, &queued) != 0) {
        return DeviceFailure(p);
    }
    return std::max(queued, 0);
}

// Drops what the driver still holds for sending. Only when it reports bytes:
// with an empty driver queue there is nothing to drop on a real port, while on a
// pseudo-terminal (whose queue always reads 0) TCOFLUSH would discard bytes that
// have already left, in the other side's buffer.
bool FlushDriverOut(PortState& p) {
    int queued = DriverOutQLen(p);
    if (queued < 0) {
        return false;
    }
    if (queued == 0 || ::tcflush(p.fd, TCOFLUSH) == 0) {
        return true;
    }
    (void)DeviceFailure(p);
    return false;
}

int QueuedOut(PortState& p) {
    if (!PumpOut(p)) {
        return kErrIo;
    }
    int driver = DriverOutQLen(p);
    if (driver < 0) {
        return driver;
    }
    return driver + static_cast<int>(p.out.size());
}

void DropInput(PortState& p) {
    p.inHead = 0;
    p.inCount = 0;
    p.expectLeft = 0;
    p.terminator = -1;
    p.lapsed = false;
}

// Moves what the device holds into the input queue, up to its free room, without
// waiting. The number of bytes taken, or negative when the device failed. In raw
// mode without VMIN a read of nothing returns 0: *ended tells when that happened
// (after POLLIN it is the end of file of a hang-up).
int ReadArrived(PortState& p, bool* ended = nullptr) {
    if (p.inCount == 0) {
        p.inHead = 0;  // the whole ring is free: read into it in one piece
    }
    int taken = 0;
    while (p.inCount < p.in.size()) {
        const std::size_t tail = (p.inHead + p.inCount) % p.in.size();
        // Read into the contiguous free part of the ring.
        const std::size_t chunk = std::min(p.in.size() - p.inCount, p.in.size() - tail);
        const ssize_t n = ::read(p.fd, p.in.data() + tail, chunk);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                p.in[tail + static_cast<std::size_t>(i)] &= p.mask;
            }
            p.inCount += static_cast<std::size_t>(n);
            taken += static_cast<int>(n);
            continue;
        }
        if (n == 0) {
            if (ended != nullptr) {
                *ended = true;
            }
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return DeviceFailure(p);
        }
        break;
    }
    return taken;
}

// Waits until the device becomes readable, then takes what it holds. 0 when bytes
// came, negative otherwise.
int WaitForInput(PortState& p, Clock::time_point deadline) {
    bool outStalled = false;  // writable, yet nothing taken: stop asking this call
    for (;;) {
        bool wantOut = !p.out.empty() && !outStalled;
        pollfd pfd{p.fd, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0};
        int r = ::poll(&pfd, 1, MillisUntil(deadline));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return DeviceFailure(p);
        }
        if (r == 0) {
            return kErrTimeout;
        }
        if ((pfd.revents & POLLOUT) != 0) {
            std::size_t before = p.out.size();
            if (!PumpOut(p)) {
                return kErrIo;
            }
            outStalled = p.out.size() == before;
        }
        if ((pfd.revents & POLLIN) != 0) {
            bool ended = false;
            const int taken = ReadArrived(p, &ended);
            if (taken > 0) {
                return 0;
            }
            if (ended) {
                return HungUp(p);
            }
            if (taken < 0) {
                return taken;
            }
        } else if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return HungUp(p);
        }
        if (MillisUntil(deadline) == 0) {
            return kErrTimeout;
        }
    }
}

// The queue holds the rest of the expected answer (or as much of it as fits), or the
// byte that ends it.
bool AnswerQueued(const PortState& p) {
    const std::size_t want = std::min(p.expectLeft, p.in.size());
    if (p.inCount >= want) {
        return true;
    }
    if (p.terminator >= 0) {
        for (std::size_t i = 0; i < p.inCount; ++i) {
            if (p.in[(p.inHead + i) % p.in.size()] == p.terminator) {
                return true;
            }
        }
    }
    return false;
}

// Fills the empty input queue. A lone byte (no answer expected) is woken for. While
// an expected answer is still coming, the port sleeps until all but the last of its
// missing bytes should have come and takes what came; the last one, or the next one
// after a look that found nothing new, it wakes for. Each byte keeps the read
// time-out after the byte before it (the first after the call), counted from the look
// that saw that one: after a longer pause the bytes that came are handed out and the
// read for the missing one reports the time-out.
int FillInput(PortState& p, Clock::time_point deadline) {
    if (AnswerQueued(p)) {
        return WaitForInput(p, deadline);
    }
    const Clock::duration timeout = Span(p.timeout);
    const Clock::duration notice = Span(p.timeout * kPauseNoticeShare);
    const double charSeconds = static_cast<double>(p.bitsPerChar) / static_cast<double>(p.baud);
    auto byteDeadline = deadline;  // for the first byte not seen yet
    do {
        const std::size_t missing = std::min(p.expectLeft, p.in.size()) - p.inCount;
        int rc = 0;
        if (missing > 1) {
            const auto now = Clock::now();
            std::this_thread::sleep_until(
                std::min({now + Span(static_cast<double>(missing - 1) * charSeconds), now + notice,
                          byteDeadline}));
            (void)PumpOut(p);  // a failure shows at the next call
            rc = ReadArrived(p);
        }
        if (rc == 0) {
            // The last byte, or nothing since the last look (the box has not begun,
            // paused or stopped): wake for the next byte, within its time-out.
            rc = WaitForInput(p, byteDeadline);
        }
        if (rc < 0) {
            if (p.inCount == 0) {
                return rc;
            }
            // Hand out what came; the read after it meets the time-out or the failure.
            p.lapsed = rc == kErrTimeout;
            return 0;
        }
        byteDeadline = Clock::now() + timeout;
    } while (!AnswerQueued(p));
    return 0;
}

// A pseudo-terminal keeps CS8 without parity whatever it is told, and glibc's
// tcsetattr then reports EINVAL although everything else took effect. Such a
// device is accepted when the rest matches; the byte mask stands in for the
// character size.
bool ApplySettings(int fd, const termios& wanted) {
    if (::tcsetattr(fd, TCSANOW, &wanted) == 0) {
        return true;
    }
    termios got{};
    if (errno != EINVAL || ::tcgetattr(fd, &got) != 0) {
        return false;
    }
    const tcflag_t frame = CSIZE | PARENB | PARODD;
    return got.c_iflag == wanted.c_iflag && got.c_oflag == wanted.c_oflag &&
           got.c_lflag == wanted.c_lflag && (got.c_cflag & ~frame) == (wanted.c_cflag & ~frame) &&
           ::cfgetispeed(&got) == ::cfgetispeed(&wanted) &&
           ::cfgetospeed(&got) == ::cfgetospeed(&wanted);
}

// Unix98 pseudo-terminal slaves have the majors 136..143.
bool IsPseudoTerminal(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

}  // namespace

std::string HostDevicePath(const std::string& deviceName) {
    if (deviceName.size() == 4 && std::tolower(static_cast<unsigned char>(deviceName[0])) == 'c' &&
        std::tolower(static_cast<unsigned char>(deviceName[1])) == 'o' &&
        std::tolower(static_cast<unsigned char>(deviceName[2])) == 'm' && deviceName[3] >= '1' &&
        deviceName[3] <= '8') {
        std::string local = std::string("ports/com") + deviceName[3];
        struct stat st {};
        // lstat: a link that points nowhere is still the user's choice, not a
        // reason to fall back to a host port.
        if (::lstat(local.c_str(), &st) == 0) {
            return local;
        }
        return std::string("/dev/ttyS") + static_cast<char>(deviceName[3] - 1);
    }
    return deviceName;
}

int OpenComConfig(int port, const char* deviceName, long baud, int parity, int dataBits,
                  int stopBits, int inQueueSize, int outQueueSize) {
    util::CheckInterfaceThread("OpenComConfig");
    if (port < 1 || port > kPortCount) {
        return kErrPortNumber;
    }
    PortState& p = gPorts[static_cast<std::size_t>(port - 1)];
    if (p.fd >= 0) {
        return kErrAlreadyOpen;
    }
    speed_t speed = SpeedOf(baud);
    if (speed == B0 || (parity != kParityNone && parity != kParityOdd && parity != kParityEven) ||
        dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2) ||
        inQueueSize > kMaxQueueSize || outQueueSize > kMaxQueueSize) {
        return kErrArgument;
    }
    std::string name = (deviceName != nullptr && deviceName[0] != '\0')
                           ? std::string(deviceName)
                           : std::string("com") + static_cast<char>('0' + port);
    std::string path = HostDevicePath(name);

    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return kErrOpenFailed;
    }
    termios t{};
    if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return kErrOpenFailed;
    }
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[dataBits - 5] | CLOCAL | CREAD;
    if (parity != kParityNone) {
        t.c_cflag |= PARENB;
        if (parity == kParityOdd) {
            t.c_cflag |= PARODD;
        }
    }
    if (stopBits == 2) {
        t.c_cflag |= CSTOPB;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0 || !ApplySettings(fd, t)) {
        ::close(fd);
        return kErrOpenFailed;
    }
    p.requested = t;
    // Whatever arrived before the port was ours is stale.
    ::tcflush(fd, TCIFLUSH);

    p.fd = fd;
    p.gone = false;
    p.pty = IsPseudoTerminal(fd);
    p.baud = baud;
    p.bitsPerChar = 1 + dataBits + (parity != kParityNone ? 1 : 0) + stopBits;
    p.mask = static_cast<unsigned char>((1u << dataBits) - 1u);
    p.timeout = kDefaultTimeout;
    p.in.assign(static_cast<std::size_t>(inQueueSize > 0 ? inQueueSize : kDefaultQueueSize), 0);
    DropInput(p);
    p.out.clear();
    p.outCapacity = static_cast<std::size_t>(outQueueSize > 0 ? outQueueSize : kDefaultQueueSize);
    p.out.reserve(p.outCapacity);
    return 0;
}

int CloseCom(int port) {
    util::CheckInterfaceThread("CloseCom");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    // Give queued bytes their time on the line, then drop the rest.
    if (WaitOutQEmpty(port, kCloseDrainBoundSeconds) != 0) {
        (void)FlushDriverOut(*p);
    }
    int rc = ::close(p->fd);
    int closeErrno = errno;
    *p = PortState{};
    // The descriptor is gone either way; EINTR on close does not leave it open on Linux.
    return (rc == 0 || closeErrno == EINTR) ? 0 : kErrIo;
}

int SetComTime(int port, double seconds) {
    util::CheckInterfaceThread("SetComTime");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        return kErrArgument;
    }
    p->timeout = seconds;
    return 0;
}

int ComWrt(int port, const char* buffer, int count) {
    util::CheckInterfaceThread("ComWrt");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (count < 0 || (buffer == nullptr && count > 0)) {
        return kErrArgument;
    }
    if (!PumpOut(*p)) {
        return kErrIo;
    }
    const auto deadline = DeadlineAfter(p->timeout);
    int accepted = 0;
    for (;;) {
        // Straight to the device while nothing older waits in our queue.
        while (p->out.empty() && accepted < count) {
            ssize_t n =
                ::write(p->fd, buffer + accepted, static_cast<std::size_t>(count - accepted));
            if (n > 0) {
                accepted += static_cast<int>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                const int failure = DeviceFailure(*p);
                return accepted > 0 ? accepted : failure;
            }
        }
        std::size_t room = p->outCapacity - std::min(p->outCapacity, p->out.size());
        std::size_t take = std::min(room, static_cast<std::size_t>(count - accepted));
        p->out.insert(p->out.end(), buffer + accepted, buffer + accepted + take);
        accepted += static_cast<int>(take);
        if (accepted >= count) {
            return accepted;
        }
        // Device and queue full: wait for room up to the time-out.
        pollfd pfd{p->fd, POLLOUT, 0};
        int r = ::poll(&pfd, 1, MillisUntil(deadline));
        if (r < 0 && errno != EINTR) {
            const int failure = DeviceFailure(*p);
            return accepted > 0 ? accepted : failure;
        }
        if (r == 0) {
            return accepted;
        }
        if ((pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            const int failure = HungUp(*p);
            return accepted > 0 ? accepted : failure;
        }
        std::size_t before = p->out.size();
        if (!PumpOut(*p)) {
            return accepted > 0 ? accepted : kErrIo;
        }
        if (p->out.size() == before) {
            // Writable, yet nothing taken: wait a character's time before asking again.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

int ComRdByte(int port) {
    util::CheckInterfaceThread("ComRdByte");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (p->inCount == 0) {
        if (p->lapsed) {
            p->lapsed = false;
            return kErrTimeout;
        }
        int rc = FillInput(*p, DeadlineAfter(p->timeout));
        if (rc != 0) {
            return rc;
        }
    }
    unsigned char byte = p->in[p->inHead];
    p->inHead = (p->inHead + 1) % p->in.size();
    --p->inCount;
    if (p->expectLeft > 0) {
        p->expectLeft = static_cast<int>(byte) == p->terminator ? 0 : p->expectLeft - 1;
    }
    return byte;
}

int ExpectInput(int port, int count, int terminator) {
    util::CheckInterfaceThread("ExpectInput");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (count < 0 || terminator > 0xFF) {
        return kErrArgument;
    }
    p->expectLeft = static_cast<std::size_t>(count);
    p->terminator = terminator < 0 ? -1 : terminator;
    p->lapsed = false;
    return 0;
}

int GetOutQLen(int port) {
    util::CheckInterfaceThread("GetOutQLen");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    return QueuedOut(*p);
}

int FlushInQ(int port) {
    util::CheckInterfaceThread("FlushInQ");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    DropInput(*p);
    // Asking first is cheaper than a flush when nothing waits, which is the rule
    // before each request; a byte still on its way is as stale either way.
    int waiting = 0;
    if (::ioctl(p->fd, FIONREAD, &waiting) == 0 && waiting == 0) {
        return 0;
    }
    return ::tcflush(p->fd, TCIFLUSH) == 0 ? 0 : DeviceFailure(*p);
}

int FlushOutQ(int port) {
    util::CheckInterfaceThread("FlushOutQ");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    p->out.clear();
    return FlushDriverOut(*p) ? 0 : kErrIo;
}

int WaitOutQEmpty(int port, double boundSeconds) {
    util::CheckInterfaceThread("WaitOutQEmpty");
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (std::isnan(boundSeconds)) {
        return kErrArgument;
    }
    const auto deadline = DeadlineAfter(boundSeconds);
    for (;;) {
        int queued = QueuedOut(*p);
        if (queued <= 0) {
            return queued;  // 0: empty; negative: the length cannot be read
        }
        auto now = Clock::now();
        if (now >= deadline) {
            return kErrTimeout;
        }
        // The time the queued bytes need on the line, plus a little slack.
        double need = static_cast<double>(queued) * p->bitsPerChar / static_cast<double>(p->baud) +
                      kDrainSlackSeconds;
        auto wake = std::min(deadline, now + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(need)));
        if (!p->out.empty()) {
            // Our own queue drains only when we hand it over: wait for room.
            pollfd pfd{p->fd, POLLOUT, 0};
            int r = ::poll(&pfd, 1, MillisUntil(wake));
            if (r < 0 && errno != EINTR) {
                return DeviceFailure(*p);
            }
            if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                return HungUp(*p);
            }
            if (r > 0 && (pfd.revents & POLLOUT) != 0 && !PumpOut(*p)) {
                return kErrIo;
            }
            if (r > 0 && !p->out.empty()) {
                // Writable yet nothing taken: do not poll again at once.
                std::this_thread::sleep_until(wake);
            }
        } else {
            std::this_thread::sleep_until(wake);
        }
    }
}

int DiscardUntilQuiet(int port, double waitSeconds, double quietSeconds, double boundSeconds) {
    int error = 0;
    PortState* p = Lookup(port, &error);
    if (p == nullptr) {
        return error;
    }
    if (std::isnan(waitSeconds) || std::isnan(quietSeconds) || std::isnan(boundSeconds)) {
        return kErrArgument;
    }
    const auto earliest = DeadlineAfter(waitSeconds);
    const auto bound = DeadlineAfter(boundSeconds);
    const auto quiet = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::clamp(quietSeconds, 0.0, 60.0)));
    // What the input queue holds is as stale as what is still coming.
    DropInput(*p);
    auto lastByte = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        const auto done = std::max(earliest, lastByte + quiet);
        if (now >= done) {
            return 0;
        }
        if (now >= bound) {
            return kErrTimeout;
        }
        pollfd pfd{p->fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, MillisUntil(std::min(done, bound)));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return DeviceFailure(*p);
        }
        if (r == 0) {
            continue;
        }
        if ((pfd.revents & POLLIN) != 0) {
            char scratch[256];
            const ssize_t n = ::read(p->fd, scratch, sizeof scratch);
            if (n > 0) {
                lastByte = Clock::now();
            } else if (n == 0) {
                return HungUp(*p);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return DeviceFailure(*p);
            }
        } else if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return HungUp(*p);
        }
    }
}

bool PortGone(int port) {
    int error = 0;
    const PortState* p = Lookup(port, &error);
    return p != nullptr && p->gone;
}

bool RequestedTermios(int port, termios* settings) {
    int error = 0;
    const PortState* p = Lookup(port, &error);
    if (p == nullptr || settings == nullptr) {
        return false;
    }
    *settings = p->requested;
    return true;
}

}  // namespace rs232
