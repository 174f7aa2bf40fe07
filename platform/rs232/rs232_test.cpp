#include "platform/rs232/rs232.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/util.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadTime.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using dmv7test::CpuSecondsOfThread;
using dmv7test::SecondsSince;

// A pseudo-terminal whose slave is linked as ports/comN in a fresh current
// directory; the test plays the far end on the master.
class Rs232Test : public ::testing::Test {
  protected:
    void SetUp() override {
        oldCwd_ = fs::current_path();
        dir_ = dmv7test::MakeTempDir("rs232-test");
        ASSERT_FALSE(dir_.empty());
        fs::current_path(dir_);
        fs::create_directory("ports");

        NewDevice();
    }

    // A fresh pseudo-terminal behind ports/com3 (the old link replaced).
    void NewDevice() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        char name[128] = {};
        ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
        slavePath_ = name;
        // Held open so that the master never sees a hang-up; also used to look
        // at the slave's input without taking it.
        peek_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(peek_, 0);
        fs::remove("ports/com3");
        fs::create_symlink(slavePath_, "ports/com3");
    }

    void TearDown() override {
        for (int port = 1; port <= 8; ++port) {
            (void)rs232::CloseCom(port);
        }
        if (peek_ >= 0) {
            close(peek_);
        }
        if (master_ >= 0) {
            close(master_);
        }
        fs::current_path(oldCwd_);
        dmv7test::RemoveTempDir(dir_);
    }

    int Open(int port = 3, long baud = 9600, int inQueue = 512) {
        return rs232::OpenComConfig(port, port == 3 ? "com3" : "", baud, rs232::kParityOdd, 7, 1,
                                    inQueue, 512);
    }

    void SendFromBox(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything the port sent that has reached the master within the wait.
    std::string ReadAtBox(std::size_t want, double seconds = 2.0) {
        std::string got;
        auto start = Clock::now();
        while (got.size() < want && SecondsSince(start) < seconds) {
            pollfd pfd{master_, POLLIN, 0};
            if (poll(&pfd, 1, 50) > 0) {
                char buf[4096];
                ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) {
                    got.append(buf, static_cast<std::size_t>(n));
                }
            }
        }
        return got;
    }

    // Waits until the slave holds `count` unread bytes from the master.
    bool WaitSlaveInput(int count) {
        auto start = Clock::now();
        while (SecondsSince(start) < 2.0) {
            int avail = 0;
            if (ioctl(peek_, FIONREAD, &avail) == 0 && avail >= count) {
                return true;
            }
            usleep(1000);
        }
        return false;
    }

    // Writes to port 3 (time-out 0) until neither the pty nor our queue takes
    // more for a while: the pty frees room in steps as it moves its buffers.
    int FillUntilStuck() {
        std::vector<char> chunk(4096, 'u');
        int total = 0;
        int idle = 0;
        for (int i = 0; i < 1000 && idle < 5; ++i) {
            int n = rs232::ComWrt(3, chunk.data(), static_cast<int>(chunk.size()));
            if (n < 0) {
                ADD_FAILURE() << "ComWrt " << n;
                break;
            }
            total += n;
            if (n < static_cast<int>(chunk.size())) {
                idle = n == 0 ? idle + 1 : 0;
                usleep(5000);
            }
        }
        return total;
    }

    fs::path oldCwd_;
    fs::path dir_;
    std::string slavePath_;
    int master_ = -1;
    int peek_ = -1;
};

TEST_F(Rs232Test, BytesTravelBothWaysThroughThePortsLink) {
    ASSERT_EQ(rs232::HostDevicePath("com3"), "ports/com3");
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);

    const std::string frame = "#1IDR\r";
    EXPECT_EQ(rs232::ComWrt(3, frame.data(), static_cast<int>(frame.size())), 6);
    EXPECT_EQ(rs232::WaitOutQEmpty(3, 1.0), 0);
    EXPECT_EQ(rs232::GetOutQLen(3), 0);
    EXPECT_EQ(ReadAtBox(frame.size()), frame);

    // A 7-bit line delivers no eighth bit, even where the pty would.
    SendFromBox("\x06#1\xC1\r");
    std::string got;
    for (int i = 0; i < 5; ++i) {
        int b = rs232::ComRdByte(3);
        ASSERT_GE(b, 0) << "byte " << i;
        ASSERT_LE(b, 0x7F);
        got.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(got, "\x06#1A\r");
    EXPECT_EQ(rs232::ComWrt(3, frame.data(), 0), 0);
}

TEST_F(Rs232Test, ManyBytesPassASmallInputQueueInOrder) {
    // The ring wraps many times; one read per wake-up fills at most its free room.
    ASSERT_EQ(Open(3, 38400, 30), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    std::string sent;
    for (int i = 0; i < 1000; ++i) {
        sent.push_back(static_cast<char>(i % 128));
    }
    SendFromBox(sent);
    std::string got;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        int b = rs232::ComRdByte(3);
        ASSERT_GE(b, 0) << "byte " << i;
        got.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(got, sent);
}

TEST_F(Rs232Test, ReadWithoutDataEndsAfterTheTimeOutWithoutSpinning) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.3), 0);
    const double cpuBefore = CpuSecondsOfThread();
    const auto start = Clock::now();
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrTimeout);
    const double wall = SecondsSince(start);
    EXPECT_GE(wall, 0.3 * 0.8);
    EXPECT_LE(wall, 0.3 * 3);
    EXPECT_LT(CpuSecondsOfThread() - cpuBefore, wall / 2);

    // A time-out of 0 only takes what is there.
    ASSERT_EQ(rs232::SetComTime(3, 0.0), 0);
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrTimeout);
    SendFromBox("z");
    ASSERT_TRUE(WaitSlaveInput(1));
    EXPECT_EQ(rs232::ComRdByte(3), 'z');
}

// A memory block's answer: 147 characters ending in CR, as the box sends a 64-byte block.
std::string BlockAnswer() {
    std::string a =
        "#1BDR40100"
        "0040";
    for (int i = 0; i < 64; ++i) {
        a += "5A";
    }
    return a + "1681\r";
}

// Reads `count` bytes; stops at the first failure, whose code goes to *failure.
std::string ReadBytes(std::size_t count, int* failure = nullptr) {
    std::string got;
    while (got.size() < count) {
        const int b = rs232::ComRdByte(3);
        if (b < 0) {
            if (failure != nullptr) {
                *failure = b;
            }
            break;
        }
        got.push_back(static_cast<char>(b));
    }
    return got;
}

TEST_F(Rs232Test, AnExpectedAnswerComesWholeInBurstsAndWhatFollowsIsKept) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    const std::string answer = BlockAnswer();
    ASSERT_EQ(answer.size(), 147u);
    ASSERT_EQ(rs232::ExpectInput(3, 147, '\r'), 0);
    // As a USB adapter hands them over: bursts of unequal size with gaps between,
    // and after the CR the start of something else.
    std::thread box([&] {
        SendFromBox(answer.substr(0, 1));
        usleep(30000);
        SendFromBox(answer.substr(1, 60));
        usleep(50000);
        SendFromBox(answer.substr(61, 85));
        usleep(20000);
        SendFromBox(answer.substr(146) + "\x06#");
    });
    const auto start = Clock::now();
    EXPECT_EQ(ReadBytes(147), answer);
    const double took = SecondsSince(start);
    box.join();
    EXPECT_GE(took, 0.1 - 0.01);
    EXPECT_LT(took, 0.1 + 0.5);
    // The bytes after the answer are neither lost nor waited for.
    EXPECT_EQ(ReadBytes(2), "\x06#");

    // An answer that ends early with its CR is handed out at once, not after the rest
    // of the count.
    ASSERT_EQ(rs232::ExpectInput(3, 147, '\r'), 0);
    const auto shortStart = Clock::now();
    SendFromBox("#1BDR4\r");
    EXPECT_EQ(ReadBytes(7), "#1BDR4\r");
    EXPECT_LT(SecondsSince(shortStart), 0.5);
}

// The answer of a box on a 9600 Bd line, one character per character time: read in a
// few wake-ups, not one per character (which would be about 147).
TEST_F(Rs232Test, AnExpectedAnswerOnAPacedLineTakesFewWakeUps) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.5), 0);
    const std::string answer = BlockAnswer();
    ASSERT_EQ(rs232::ExpectInput(3, 147, '\r'), 0);
    std::thread box([&] {
        auto next = Clock::now();
        for (char ch : answer) {
            next += std::chrono::microseconds(1042);
            std::this_thread::sleep_until(next);
            SendFromBox(std::string(1, ch));
        }
    });
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    const std::string got = ReadBytes(147);
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    box.join();
    EXPECT_EQ(got, answer);
    // Voluntary context switches of the reading thread: each wait that slept.
    EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 30);
}

// Within an expected answer every byte still has the read time-out after the one
// before it (the first after the call), as a byte-by-byte read gives it.
TEST_F(Rs232Test, EveryByteOfAnExpectedAnswerKeepsTheTimeOutAfterTheOneBefore) {
    constexpr double kTimeout = 0.3;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, kTimeout), 0);
    const std::string answer = BlockAnswer();
    struct Case {
        const char* what;
        std::vector<std::pair<double, std::size_t>> bursts;  // pause before, bytes
        std::size_t taken;  // bytes read before the time-out (147: none)
        double reportedAt;  // when the time-out is reported, after the start
    };
    const Case cases[] = {
        {"first byte just under", {{kTimeout - 0.12, 147}}, 147, 0},
        {"first byte just over", {{kTimeout + 0.15, 147}}, 0, kTimeout},
        {"pause just under", {{0, 40}, {kTimeout - 0.12, 107}}, 147, 0},
        {"pause just over", {{0, 40}, {kTimeout + 0.15, 107}}, 40, kTimeout},
        // Each pause under the time-out, together far over it.
        {"dripping", {{0, 1}, {0.2, 1}, {0.2, 1}, {0.2, 1}, {0.2, 143}}, 147, 0},
        {"stopped after a drip", {{0, 1}, {0.2, 1}, {0.2, 1}}, 3, 0.4 + kTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(rs232::FlushInQ(3), 0);
        ASSERT_EQ(rs232::ExpectInput(3, 147, '\r'), 0);
        const auto start = Clock::now();
        std::thread box([&] {
            auto at = start;
            std::size_t sent = 0;
            for (const auto& [pause, bytes] : c.bursts) {
                at += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(pause));
                std::this_thread::sleep_until(at);
                SendFromBox(answer.substr(sent, bytes));
                sent += bytes;
            }
        });
        int failure = 0;
        const std::string got = ReadBytes(147, &failure);
        const double reported = SecondsSince(start);
        box.join();
        EXPECT_EQ(got, answer.substr(0, c.taken));
        if (c.taken < 147) {
            EXPECT_EQ(failure, rs232::kErrTimeout);
            // No earlier than the time-out, and at most a tenth of it late, plus what a
            // loaded machine takes to run the reading thread again (0.16 s was seen in
            // the sanitizer build); a doubled time-out still fails.
            EXPECT_GE(reported, c.reportedAt - 0.01);
            EXPECT_LT(reported, c.reportedAt + kTimeout / 10 + 0.25);
            // The late rest is still there for whoever reads it (the device library
            // flushes it before its next request).
            std::size_t sent = 0;
            for (const auto& burst : c.bursts) {
                sent += burst.second;
            }
            ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
            EXPECT_EQ(ReadBytes(sent - c.taken), answer.substr(c.taken, sent - c.taken));
            ASSERT_EQ(rs232::SetComTime(3, kTimeout), 0);
        }
    }
}

TEST_F(Rs232Test, FlushInQDropsStaleInputInQueueAndDriver) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    SendFromBox("abc");
    ASSERT_EQ(rs232::ComRdByte(3), 'a');  // "bc" now waits in our queue
    SendFromBox("def");                   // and this in the driver
    ASSERT_TRUE(WaitSlaveInput(3));
    EXPECT_EQ(rs232::FlushInQ(3), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.05), 0);
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrTimeout);
    SendFromBox("x");
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    EXPECT_EQ(rs232::ComRdByte(3), 'x');
}

TEST_F(Rs232Test, FlushOutQKeepsBytesAlreadyHandedToThePty) {
    // The next request flushes before it writes: a frame that has left must
    // still reach the far end (a pty's driver queue always reads empty).
    ASSERT_EQ(Open(), 0);
    const std::string frame = "#&M1S01\r";
    ASSERT_EQ(rs232::ComWrt(3, frame.data(), static_cast<int>(frame.size())), 8);
    ASSERT_EQ(rs232::WaitOutQEmpty(3, 1.0), 0);
    EXPECT_EQ(rs232::FlushOutQ(3), 0);
    EXPECT_EQ(ReadAtBox(frame.size()), frame);
}

TEST_F(Rs232Test, OutputQueueThatCannotDrainEndsTheWaitAtItsBound) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.0), 0);
    // Nobody reads the master: the pty fills, then our 512-byte queue.
    const int total = FillUntilStuck();
    ASSERT_GT(rs232::GetOutQLen(3), 0);
    EXPECT_EQ(rs232::ComWrt(3, "u", 1), 0);  // full

    const double cpuBefore = CpuSecondsOfThread();
    const auto start = Clock::now();
    EXPECT_EQ(rs232::WaitOutQEmpty(3, 0.3), rs232::kErrTimeout);
    const double wall = SecondsSince(start);
    EXPECT_GE(wall, 0.3 * 0.8);
    EXPECT_LE(wall, 0.3 * 3);
    EXPECT_LT(CpuSecondsOfThread() - cpuBefore, wall / 2);

    // Once the far end reads, the queue drains.
    std::string drained;
    const auto readStart = Clock::now();
    while (rs232::GetOutQLen(3) > 0 && SecondsSince(readStart) < 5.0) {
        drained += ReadAtBox(1 << 20, 0.05);
    }
    EXPECT_EQ(rs232::WaitOutQEmpty(3, 1.0), 0);
    drained += ReadAtBox(static_cast<std::size_t>(total) - drained.size());
    EXPECT_EQ(drained.size(), static_cast<std::size_t>(total));
}

TEST_F(Rs232Test, FlushOutQDropsOurQueueAndCloseIsBounded) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.0), 0);
    (void)FillUntilStuck();
    ASSERT_GT(rs232::GetOutQLen(3), 0);
    EXPECT_EQ(rs232::FlushOutQ(3), 0);
    EXPECT_EQ(rs232::GetOutQLen(3), 0);

    // Fill our queue again and close: the stuck bytes hold the close at most ~1 s.
    (void)FillUntilStuck();
    ASSERT_GT(rs232::GetOutQLen(3), 0);
    const auto start = Clock::now();
    EXPECT_EQ(rs232::CloseCom(3), 0);
    EXPECT_LT(SecondsSince(start), 3.0);
    EXPECT_EQ(rs232::GetOutQLen(3), rs232::kErrNotOpen);
}

// What the driver holds after the open, read back from the device: raw mode, no
// handshake, the speed, and of the frame what a pseudo-terminal keeps (parity odd,
// stop bits); the character size and parity enable, which a pty replaces with 8N,
// from what the driver was asked.
TEST_F(Rs232Test, TheDeviceHoldsTheLineSettingsTheBoxNeeds) {
    struct Case {
        long baud;
        speed_t speed;
        int parity, dataBits, stopBits;
        tcflag_t size;
    };
    const Case cases[] = {
        {9600, B9600, rs232::kParityOdd, 7, 1, CS7},  // the box
        {4800, B4800, rs232::kParityOdd, 7, 1, CS7},
        {19200, B19200, rs232::kParityOdd, 7, 1, CS7},
        {38400, B38400, rs232::kParityOdd, 7, 1, CS7},
        {9600, B9600, rs232::kParityEven, 7, 1, CS7},
        {9600, B9600, rs232::kParityNone, 8, 2, CS8},
        {9600, B9600, rs232::kParityOdd, 5, 1, CS5},
        {9600, B9600, rs232::kParityOdd, 6, 2, CS6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " " + std::to_string(c.parity) + " " +
                     std::to_string(c.dataBits) + " " + std::to_string(c.stopBits));
        ASSERT_EQ(
            rs232::OpenComConfig(3, "com3", c.baud, c.parity, c.dataBits, c.stopBits, 512, 512), 0);
        termios held{};
        ASSERT_EQ(tcgetattr(peek_, &held), 0);  // the settings of the device, not of a descriptor
        termios asked{};
        ASSERT_TRUE(rs232::RequestedTermios(3, &asked));
        for (const termios* t : {&held, &asked}) {
            const bool device = t == &held;
            SCOPED_TRACE(device ? "held by the device" : "asked of the driver");
            EXPECT_EQ(cfgetispeed(t), c.speed);
            EXPECT_EQ(cfgetospeed(t), c.speed);
            EXPECT_EQ(t->c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                    IXON | IXOFF | IXANY),
                      0u);
            EXPECT_EQ(t->c_oflag & OPOST, 0u);
            EXPECT_EQ(t->c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
            EXPECT_EQ(t->c_cflag & CRTSCTS, 0u);
            EXPECT_EQ(t->c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
            EXPECT_EQ((t->c_cflag & CSTOPB) != 0, c.stopBits == 2);
            EXPECT_EQ((t->c_cflag & PARODD) != 0, c.parity == rs232::kParityOdd);
            EXPECT_EQ(t->c_cc[VMIN], 0);
            EXPECT_EQ(t->c_cc[VTIME], 0);
            if (!device) {
                EXPECT_EQ(t->c_cflag & CSIZE, c.size);
                EXPECT_EQ((t->c_cflag & PARENB) != 0, c.parity != rs232::kParityNone);
            }
        }
        EXPECT_EQ(rs232::CloseCom(3), 0);
    }
    termios none{};
    EXPECT_FALSE(rs232::RequestedTermios(3, &none));
}

// The device goes away while the port is open (the far end hangs up, as a pulled
// USB adapter does): the calls fail, the port says it is gone, and once a device is
// back under the name the next open works at once.
TEST_F(Rs232Test, APortWhoseDeviceWentAwaySaysSoAndReopensOnceItIsBack) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 0.2), 0);
    EXPECT_FALSE(rs232::PortGone(3));
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrTimeout);  // a silent line is not a gone one
    EXPECT_FALSE(rs232::PortGone(3));

    close(peek_);
    peek_ = -1;
    close(master_);
    master_ = -1;
    EXPECT_LT(rs232::FlushInQ(3), 0);
    EXPECT_TRUE(rs232::PortGone(3));
    EXPECT_LT(rs232::ComRdByte(3), 0);
    EXPECT_LT(rs232::ComWrt(3, "#1IDR\r", 6), 0);
    EXPECT_TRUE(rs232::PortGone(3));
    EXPECT_EQ(rs232::CloseCom(3), 0);
    EXPECT_FALSE(rs232::PortGone(3));

    NewDevice();
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    EXPECT_FALSE(rs232::PortGone(3));
    SendFromBox("b");
    EXPECT_EQ(rs232::ComRdByte(3), 'b');
}

TEST_F(Rs232Test, DiscardUntilQuietDropsWhatComesUntilTheLineRests) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    SendFromBox("old");
    ASSERT_EQ(rs232::ComRdByte(3), 'o');  // "ld" waits in our queue

    // Bytes come during the wait and a little after it: the wait ends only when
    // the line has been quiet for the quiet time after the last of them. The sender
    // is a thread, so what counts is when it really wrote; the quiet time is long
    // beside a loaded machine's delays, so its bytes come before the wait may end.
    constexpr double kQuiet = 0.3;
    std::atomic<double> lastSent{0.0};  // when the last bytes were sent
    const auto start = Clock::now();
    std::thread late([&] {
        usleep(60000);
        SendFromBox("\x06#1S1R$A3\r");
        usleep(40000);
        lastSent = SecondsSince(start);  // the read of it comes later still
        SendFromBox("more");             // within the quiet time after the first
    });
    EXPECT_EQ(rs232::DiscardUntilQuiet(3, 0.1, kQuiet, 5.0), 0);
    const double took = SecondsSince(start);
    late.join();
    EXPECT_GE(took, lastSent + kQuiet - 0.01);
    EXPECT_LT(took, lastSent + kQuiet + 1.0);
    ASSERT_EQ(rs232::SetComTime(3, 0.05), 0);
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrTimeout);  // nothing of it is left

    // A quiet line after the wait: the wait and the quiet time, no longer.
    const auto quiet = Clock::now();
    EXPECT_EQ(rs232::DiscardUntilQuiet(3, 0.0, 0.03, 2.0), 0);
    EXPECT_GE(SecondsSince(quiet), 0.03 - 0.005);
    EXPECT_LT(SecondsSince(quiet), 0.5);

    // A line that never rests ends at the bound: a byte every 5 ms, against a quiet
    // time no thread of a loaded machine sleeps through.
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) {
            if (write(master_, "z", 1) < 0) {
                break;
            }
            usleep(5000);
        }
    });
    const auto busy = Clock::now();
    EXPECT_EQ(rs232::DiscardUntilQuiet(3, 0.0, kQuiet, 0.6), rs232::kErrTimeout);
    EXPECT_GE(SecondsSince(busy), 0.6 - 0.01);
    EXPECT_LT(SecondsSince(busy), 2.0);
    stop = true;
    chatter.join();
    EXPECT_FALSE(rs232::PortGone(3));
}

TEST_F(Rs232Test, PortNumbersOutsideOneToEightAreRefusedByEveryCall) {
    char byte = 'x';
    for (int port : {0, 9, -1, 100}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(rs232::OpenComConfig(port, "com3", 9600, rs232::kParityOdd, 7, 1, 512, 512),
                  rs232::kErrPortNumber);
        EXPECT_EQ(rs232::CloseCom(port), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::SetComTime(port, 0.5), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::ComWrt(port, &byte, 1), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::ComRdByte(port), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::GetOutQLen(port), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::FlushInQ(port), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::FlushOutQ(port), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::WaitOutQEmpty(port, 1.0), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::DiscardUntilQuiet(port, 0.0, 0.0, 1.0), rs232::kErrPortNumber);
        EXPECT_EQ(rs232::ExpectInput(port, 19, '\r'), rs232::kErrPortNumber);
        EXPECT_FALSE(rs232::PortGone(port));
    }
}

TEST_F(Rs232Test, CallsOnAPortThatIsNotOpenAreRefused) {
    char byte = 'x';
    EXPECT_EQ(rs232::CloseCom(3), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::SetComTime(3, 0.5), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::ComWrt(3, &byte, 1), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::ComRdByte(3), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::GetOutQLen(3), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::FlushInQ(3), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::FlushOutQ(3), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::WaitOutQEmpty(3, 1.0), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::DiscardUntilQuiet(3, 0.0, 0.0, 1.0), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::ExpectInput(3, 19, '\r'), rs232::kErrNotOpen);

    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(rs232::ExpectInput(3, -1, '\r'), rs232::kErrArgument);
    EXPECT_EQ(rs232::ExpectInput(3, 19, 256), rs232::kErrArgument);
    EXPECT_EQ(rs232::CloseCom(3), 0);
    EXPECT_EQ(rs232::CloseCom(3), rs232::kErrNotOpen);
}

TEST_F(Rs232Test, BadLineSettingsAreRefusedAndLeaveThePortClosed) {
    struct Case {
        long baud;
        int parity, dataBits, stopBits;
    };
    for (const Case& c : {Case{57600, 1, 7, 1}, Case{0, 1, 7, 1}, Case{9601, 1, 7, 1},
                          Case{-9600, 1, 7, 1}, Case{9600, 3, 7, 1}, Case{9600, 1, 9, 1},
                          Case{9600, 1, 4, 1}, Case{9600, 1, 7, 0}, Case{9600, 1, 7, 3}}) {
        SCOPED_TRACE(c.baud);
        EXPECT_EQ(
            rs232::OpenComConfig(3, "com3", c.baud, c.parity, c.dataBits, c.stopBits, 512, 512),
            rs232::kErrArgument);
        EXPECT_EQ(rs232::GetOutQLen(3), rs232::kErrNotOpen);
    }
    for (long baud : {4800L, 9600L, 19200L, 38400L}) {
        SCOPED_TRACE(baud);
        ASSERT_EQ(Open(3, baud), 0);
        EXPECT_EQ(rs232::CloseCom(3), 0);
    }
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(rs232::SetComTime(3, -0.1), rs232::kErrArgument);
    EXPECT_EQ(rs232::ComWrt(3, nullptr, 1), rs232::kErrArgument);
    EXPECT_EQ(rs232::ComWrt(3, "x", -1), rs232::kErrArgument);
}

TEST_F(Rs232Test, SecondOpenIsRefusedAndTheFirstStaysUsable) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(rs232::SetComTime(3, 1.0), 0);
    EXPECT_EQ(Open(), rs232::kErrAlreadyOpen);
    SendFromBox("k");
    EXPECT_EQ(rs232::ComRdByte(3), 'k');
    // Another port number on the same device is a separate open.
    fs::create_symlink(slavePath_, "ports/com4");
    EXPECT_EQ(Open(4), 0);
    EXPECT_EQ(rs232::CloseCom(4), 0);
    EXPECT_EQ(rs232::CloseCom(3), 0);
    EXPECT_EQ(Open(), 0);  // and reopens after a close
}

TEST_F(Rs232Test, MissingOrUnsuitableDevicesDoNotOpen) {
    fs::create_symlink(dir_ / "nowhere", "ports/com5");
    EXPECT_EQ(Open(5), rs232::kErrOpenFailed);
    {
        FILE* f = fopen("ports/com6", "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    EXPECT_EQ(Open(6), rs232::kErrOpenFailed);  // a plain file is no terminal
    EXPECT_EQ(rs232::GetOutQLen(5), rs232::kErrNotOpen);
    EXPECT_EQ(rs232::GetOutQLen(6), rs232::kErrNotOpen);
}

TEST_F(Rs232Test, DeviceNamesMapToPortsLinksOrHostPorts) {
    fs::create_symlink(dir_ / "nowhere", "ports/com8");
    EXPECT_EQ(rs232::HostDevicePath("com3"), "ports/com3");
    EXPECT_EQ(rs232::HostDevicePath("COM3"), "ports/com3");
    EXPECT_EQ(rs232::HostDevicePath("com8"), "ports/com8");  // dangling, still the user's link
    EXPECT_EQ(rs232::HostDevicePath("com1"), "/dev/ttyS0");
    EXPECT_EQ(rs232::HostDevicePath("com7"), "/dev/ttyS6");
    EXPECT_EQ(rs232::HostDevicePath("com9"), "com9");
    EXPECT_EQ(rs232::HostDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

}  // namespace

namespace {

// The port belongs to the user-interface thread: a debug build stops a call from any
// other thread once the interface has claimed its own, and lets every thread pass
// before that.
TEST(Rs232DeathTest, ACallFromAnotherThreadAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is built into debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int unclaimed = 0;
    std::thread([&] { unclaimed = rs232::FlushInQ(5); }).join();
    EXPECT_EQ(unclaimed, rs232::kErrNotOpen);
    EXPECT_DEATH(
        {
            util::ClaimInterfaceThread();
            std::thread([] { (void)rs232::ComRdByte(5); }).join();
        },
        "ComRdByte called from a thread other than the user-interface thread");
    util::ClaimInterfaceThread();
    EXPECT_EQ(rs232::FlushInQ(5), rs232::kErrNotOpen);
    util::ReleaseInterfaceThread();
#endif
}

}  // namespace
