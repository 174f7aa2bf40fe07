#include "sim/sim.h"

#include "sim/box.h"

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
#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr char kCr = '\r';
// Answers wait here while the program does not read; beyond this they are lost,
// as on a line whose far end does not listen.
constexpr std::size_t kMaxPendingOut = 1 << 20;
// After a hang-up of the master (all slave descriptors closed) poll() would
// report it at once, again and again: look again after this pause instead.
constexpr auto kHangupRetry = std::chrono::milliseconds(20);
// The longest sleep of the serving thread when nothing is due.
constexpr auto kLongestSleep = std::chrono::seconds(60);

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

bool Addressable(char address) {
    auto u = static_cast<unsigned char>(address);
    return u < 0x80 && address != '&' && address != '#' && address != kCr && address != '\0';
}

// Bytes on their way along the line: byte i has crossed at first + i character times.
struct Underway {
    Clock::time_point first;
    std::string bytes;
};

}  // namespace

struct Line::Impl {
    using Box = sim::Box;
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
    std::vector<Frame> frames;
    mutable std::condition_variable requestsChanged;
    std::chrono::milliseconds lateDelay{800};
    std::vector<LateSend> late;
    RequestSplitter splitter;
    long baud = 0;
    Clock::duration characterTime{0};  // 0: unpaced
    // Program to boxes, and boxes to program (the pty has not taken these yet).
    std::deque<Underway> inbound;
    std::deque<Underway> outbound;
    std::size_t outboundBytes = 0;
    Clock::time_point inboundFree{};  // when the last byte queued each way crosses
    Clock::time_point outboundFree{};
    std::uint64_t received = 0;
    std::uint64_t sent = 0;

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

    // --- line time ----------------------------------------------------------

    void SetBaud(long rate) {
        baud = rate > 0 ? rate : 0;
        characterTime =
            baud > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                           static_cast<double>(kBitsPerCharacter) / baud))
                     : Clock::duration{0};
        Wake();  // sleeps were planned at the old speed
    }

    // Puts bytes on the line after what is already underway, from `from` on.
    // Returns when their last byte will have crossed.
    Clock::time_point Queue(std::deque<Underway>& q, Clock::time_point& free,
                            const std::string& bytes, Clock::time_point from) {
        if (characterTime == Clock::duration{0}) {
            q.push_back({from, bytes});
            return from;
        }
        const Clock::time_point first = std::max(from, free) + characterTime;
        free = first + characterTime * static_cast<long>(bytes.size() - 1);
        q.push_back({first, bytes});
        return free;
    }

    // How many bytes of u have crossed by `now`.
    std::size_t Crossed(const Underway& u, Clock::time_point now) const {
        if (now < u.first) {
            return 0;
        }
        if (characterTime == Clock::duration{0}) {
            return u.bytes.size();
        }
        const auto n = static_cast<std::size_t>((now - u.first) / characterTime) + 1;
        return std::min(n, u.bytes.size());
    }

    // When the next byte of q is due, or none.
    std::optional<Clock::time_point> NextDue(const std::deque<Underway>& q) const {
        if (q.empty()) {
            return std::nullopt;
        }
        return q.front().first;
    }

    // --- the serving thread -------------------------------------------------

    void Serve() {
        bool hungUp = false;
        char buf[4096];
        while (!stop) {
            Clock::time_point wake = Clock::now() + kLongestSleep;
            bool wantOut = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                const auto now = Clock::now();
                for (const LateSend& l : late) {
                    wake = std::min(wake, l.due);
                }
                if (auto due = NextDue(inbound)) {
                    wake = std::min(wake, *due);
                }
                if (auto due = NextDue(outbound)) {
                    // Due and not taken yet: the pty is full, wait until it has room.
                    wantOut = *due <= now;
                    if (!wantOut) {
                        wake = std::min(wake, *due);
                    }
                }
            }
            pollfd fds[2] = {
                {wakeRead, POLLIN, 0},
                {hungUp ? -1 : master, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0}};
            if (hungUp) {
                // Someone hung the line up (vhangup): our slave descriptor is dead
                // too. Hold a fresh one so the master serves again.
                ReopenSlave();
                wake = std::min(wake, Clock::now() + kHangupRetry);
                hungUp = false;
            }
            const auto left = std::max(wake - Clock::now(), Clock::duration{0});
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timespec timeout{static_cast<time_t>(ns / 1000000000),
                             static_cast<long>(ns % 1000000000)};
            int r = ::ppoll(fds, 2, &timeout, nullptr);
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
                    Queue(inbound, inboundFree, std::string(buf, static_cast<std::size_t>(n)),
                          Clock::now());
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    hungUp = true;  // EIO: no slave open; keep the master and wait
                }
            } else if (r > 0 && (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
                hungUp = true;
            }
            std::lock_guard<std::mutex> lock(mutex);
            const auto now = Clock::now();
            Receive(now);
            SendDueLate(now);
            FlushOut(now);
        }
    }

    void ReopenSlave() {
        int fd = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(slave);
            slave = fd;
        }
    }

    // Hands the bytes that have crossed by now to the boxes, each at its own time.
    void Receive(Clock::time_point now) {
        while (!inbound.empty()) {
            Underway& u = inbound.front();
            const std::size_t n = Crossed(u, now);
            for (std::size_t i = 0; i < n; ++i) {
                const Clock::time_point at = u.first + characterTime * static_cast<long>(i);
                ++received;
                splitter.Feed(&u.bytes[i], 1,
                              [this, at](const std::string& frame) { Handle(frame, at); });
            }
            if (n < u.bytes.size()) {
                u.bytes.erase(0, n);
                u.first += characterTime * static_cast<long>(n);
                break;
            }
            inbound.pop_front();
        }
    }

    Fault TakeFault(char address, const std::string& body, char* ackByte) {
        Fault chosen = Fault::kNone;
        for (auto it = faults.begin(); it != faults.end();) {
            const bool matches = (it->address == '\0' || it->address == address) &&
                                 body.compare(0, it->command.size(), it->command) == 0;
            if (matches && it->skip > 0) {
                --it->skip;  // one of the requests it lets through
            } else if (matches && chosen == Fault::kNone) {
                chosen = it->fault;
                *ackByte = it->ackByte;
                if (--it->count <= 0) {
                    it = faults.erase(it);
                    continue;
                }
            }
            ++it;
        }
        return chosen;
    }

    Box* Find(char address) {
        for (Box& b : boxes) {
            if (b.state.address == address) {
                return &b;
            }
        }
        return nullptr;
    }

    // A request whose last byte crossed at `at`.
    void Handle(const std::string& frame, Clock::time_point at) {
        requests.push_back(frame);
        frames.push_back({at, true, frame});
        requestsChanged.notify_all();
        if (frame.size() < 3) {
            return;
        }
        const char address = frame[1];
        const std::string body = frame.substr(2, frame.size() - 3);
        if (address == '&') {
            for (Box& b : boxes) {
                (void)b.Answer(body, Fault::kNone, at);  // reads change nothing; nobody answers
            }
            return;
        }
        Box* box = Find(address);
        if (box == nullptr) {
            return;
        }
        char ackByte = '\x06';
        const Fault fault = TakeFault(address, body, &ackByte);
        std::string bytes = box->Answer(body, fault, at, ackByte);
        if (bytes.empty()) {
            return;
        }
        if (fault == Fault::kLateBytes) {
            late.push_back({at + lateDelay, bytes});
            Wake();
        } else {
            Send(bytes, at);
        }
    }

    void SendDueLate(Clock::time_point now) {
        for (auto it = late.begin(); it != late.end();) {
            if (it->due <= now) {
                Send(it->bytes, it->due);
                it = late.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Queues bytes for the line as 7-bit characters, from `from` on, and hands over
    // what is due and what the pty takes.
    void Send(std::string bytes, Clock::time_point from) {
        if (outboundBytes + bytes.size() > kMaxPendingOut || bytes.empty()) {
            return;
        }
        for (char& c : bytes) {
            c = static_cast<char>(c & 0x7F);
        }
        outboundBytes += bytes.size();
        const Clock::time_point last = Queue(outbound, outboundFree, bytes, from);
        frames.push_back({last, false, std::move(bytes)});
        FlushOut(Clock::now());
        if (!outbound.empty()) {
            Wake();  // the serving thread hands over the rest when due or when there is room
        }
    }

    void FlushOut(Clock::time_point now) {
        while (!outbound.empty()) {
            Underway& u = outbound.front();
            const std::size_t due = Crossed(u, now);
            if (due == 0) {
                return;
            }
            ssize_t n = ::write(master, u.bytes.data(), due);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;  // full (EAGAIN) or hung up: the serving thread tries again
            }
            const auto taken = static_cast<std::size_t>(n);
            sent += taken;
            outboundBytes -= taken;
            if (taken < u.bytes.size()) {
                u.bytes.erase(0, taken);
                u.first += characterTime * static_cast<long>(taken);
            } else {
                outbound.pop_front();
            }
        }
    }
};

Line::Line(const std::string& linkPath) : impl_(std::make_unique<Impl>(mutex_)) {
    impl_->Open(linkPath);  // on a throw ~Impl closes what was opened
    AddBox(BoxState{});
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
    Impl::Box added;
    added.state = box;
    added.epoch = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (Impl::Box* b = impl_->Find(box.address)) {
        *b = added;
    } else {
        impl_->boxes.push_back(added);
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
    b->Refresh(Clock::now());
    return b->state;
}

BoxState Line::Box(char address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return const_cast<Line*>(this)->BoxRef(address);
}

void Line::InjectFault(Fault fault, int count, char address) {
    InjectFault(FaultOrder(fault).Count(count).Address(address));
}

void Line::InjectFault(const FaultOrder& order) {
    if (order.count <= 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->faults.push_back(order);
    impl_->faults.back().skip = std::max(order.skip, 0);
}

void Line::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->faults.clear();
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

std::vector<Frame> Line::Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->frames;
}

std::vector<Frame> Line::TakeFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Frame> taken;
    taken.swap(impl_->frames);
    return taken;
}

void Line::SetBaud(long baud) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->SetBaud(baud);
}

long Line::Baud() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->baud;
}

std::uint64_t Line::CharactersReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->received;
}

std::uint64_t Line::CharactersSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->sent;
}

void Line::ResetCounters() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->received = 0;
    impl_->sent = 0;
}

double Line::LineSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (impl_->baud <= 0) {
        return 0.0;
    }
    return static_cast<double>(impl_->received + impl_->sent) * kBitsPerCharacter /
           static_cast<double>(impl_->baud);
}

void Line::SendRaw(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->Send(bytes, Clock::now());
}

void Line::SendLateNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = Clock::now();
    for (auto& l : impl_->late) {
        l.due = now;
    }
    impl_->SendDueLate(now);
}

void Line::SetLateDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->lateDelay = std::max(delay, std::chrono::milliseconds(0));
}

}  // namespace sim
