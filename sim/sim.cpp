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
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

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

bool Addressable(char address) {
    auto u = static_cast<unsigned char>(address);
    return u < 0x80 && address != '&' && address != '#' && address != kCr && address != '\0';
}

}  // namespace

struct Line::Impl {
    using Box = sim::Box;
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
    std::string out;  // bytes the pty has not taken yet
    RequestSplitter splitter;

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
        splitter.Feed(data, size, [this](const std::string& frame) { Handle(frame); });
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

    void Handle(const std::string& frame) {
        requests.push_back(frame);
        requestsChanged.notify_all();
        if (frame.size() < 3) {
            return;
        }
        const char address = frame[1];
        const std::string body = frame.substr(2, frame.size() - 3);
        const auto now = Clock::now();
        if (address == '&') {
            for (Box& b : boxes) {
                (void)b.Answer(body, Fault::kNone, now);  // reads change nothing; nobody answers
            }
            return;
        }
        Box* box = Find(address);
        if (box == nullptr) {
            return;
        }
        const Fault fault = TakeFault(address);
        std::string bytes = box->Answer(body, fault, now);
        if (bytes.empty()) {
            return;
        }
        if (fault == Fault::kLateBytes) {
            late.push_back({now + lateDelay, bytes});
            Wake();
        } else {
            Send(bytes);
        }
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
    b->Refresh(Clock::now());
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
