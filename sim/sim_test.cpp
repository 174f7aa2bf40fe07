/*
 * Tests a simulated serial line that runs over a pseudo-terminal. sim::Line publishes a link to
 * its slave side and serves one or more simulated boxes. Each box answers framed ASCII requests
 * with ACK, NAK or CAN, followed by an echoed answer. Client plays the controlling program with
 * plain POSIX calls. SimTest builds a fresh line and client in a temporary directory for each test
 * and tears them down in reverse order. Tests send requests through the client and check both the
 * returned bytes and the box state read back through Line. Option parsing and the readable frame
 * log are tested too. When DMV7_SIM_PROGRAM is defined, the standalone program is also run in a
 * child process and checked.
 */
#include "sim/sim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sim/options.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The ASCII control codes that open or replace an answer: ACK accepts a request, NAK refuses it,
// and CAN is only produced by an injected fault.
const std::string kAck = "\x06";
const std::string kNak = "\x15";
const std::string kCan = "\x18";

// Formats value as upper-case hex, zero-padded to at least `digits` characters. Hex(0x1AC, 4)
// gives "01AC". A wider value is not truncated, and 16 bytes hold any unsigned value.
std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

// "#" a "BDW4" AAAA NNNN data SSSS CR with the correct sum unless told otherwise.
std::string BlockWrite(char address, unsigned start, const std::vector<unsigned char>& data,
                       int sumOffset = 0) {
    // Header layout: '#', the address, "BDW", memory type 4, a four-digit start address and a
    // four-digit byte count. For 64 bytes at 0xFFC0 this is "#1BDW4FFC00040".
    std::string f = std::string("#") + address + "BDW4" + Hex(start, 4) +
                    Hex(static_cast<unsigned>(data.size()), 4);
    // The sum starts at 1, not 0. An empty block therefore carries "0001", and {0x01, 0xAB, 0xFF}
    // carries 1 + 0x01 + 0xAB + 0xFF = 0x01AC.
    unsigned sum = 1;
    for (unsigned char b : data) {
        f += Hex(b, 2);
        sum += b;
    }
    // sumOffset is added before the 16-bit mask, so an offset of 1 yields a frame whose sum is off
    // by one, used for requests that must be refused.
    return f + Hex((sum + static_cast<unsigned>(sumOffset)) & 0xFFFF, 4) + "\r";
}

// The program's side of the line, with nothing but POSIX calls on the slave.
class Client {
  public:
    explicit Client(const std::string& path) {
        // Non-blocking, so neither read nor write can hang a test; waits go through poll instead.
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            throw std::runtime_error("open " + path);
        }
        termios t{};
        tcgetattr(fd_, &t);
        // Raw mode turns off echo and CR/LF translation, so the CR that ends each frame arrives as
        // sent.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
        // Drops input already queued on the slave, for example bytes the line sent while no one
        // had the port open.
        tcflush(fd_, TCIFLUSH);
    }
    ~Client() { close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Writes all bytes, retrying partial writes. When write makes no progress, it waits up to 100
    // ms per round for POLLOUT and gives up after 5 s in total.
    void Write(const std::string& bytes) {
        std::size_t done = 0;
        const auto end = Clock::now() + 5s;
        while (done < bytes.size() && Clock::now() < end) {
            ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else {
                pollfd pfd{fd_, POLLOUT, 0};
                poll(&pfd, 1, 100);
            }
        }
        // A failed ASSERT inside this void helper only leaves Write; the calling test goes on and
        // will usually fail at its next comparison.
        ASSERT_EQ(done, bytes.size());
    }

    // Reads until `done` says the bytes are complete or the wait is over.
    template <class Done>
    std::string ReadUntil(Done done, std::chrono::milliseconds wait) {
        // Returns whatever arrived, even if incomplete, so callers compare it against the full
        // expected answer and see exactly what was missing.
        std::string got;
        const auto end = Clock::now() + wait;
        while (!done(got)) {
            // The remaining time is recomputed each round, so several partial reads together never
            // exceed `wait`.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd pfd{fd_, POLLIN, 0};
            // A poll timeout (0) or error ends the read. A read that then returns -1 for lack of
            // data just loops back to poll.
            if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buf[4096];
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<std::size_t>(n));
            }
        }
        return got;
    }

    // A read command: the acknowledgement and, after an ACK, the line up to CR.
    std::string Ask(const std::string& request, std::chrono::milliseconds wait = 2000ms) {
        Write(request);
        return ReadUntil(
            [](const std::string& s) {
                // Done when the first byte is not ACK (a refusal or replaced acknowledgement,
                // taken as one byte), or when more than one byte has come and the last is CR. A
                // lone ACK therefore waits out the full time, which the fault cases rely on for
                // answers with no line.
                return (!s.empty() && s[0] != '\x06') || (s.size() > 1 && s.back() == '\r');
            },
            wait);
    }
    // A write command: the acknowledgement byte alone.
    std::string Tell(const std::string& request) {
        Write(request);
        // Stops at the first byte, so a write's acknowledgement is returned alone; any later bytes
        // stay queued for the next read.
        return ReadUntil([](const std::string& s) { return !s.empty(); }, 2000ms);
    }
    // Whatever arrives within the wait (for what should stay silent).
    std::string Listen(std::chrono::milliseconds wait) {
        // Never done, so it always spends the whole wait and returns everything that came.
        return ReadUntil([](const std::string&) { return false; }, wait);
    }

  private:
    int fd_ = -1;
};

// Each test gets a new temporary directory, a Line whose link lives at ports/com1 inside it, and a
// Client opened through that link.
class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = dmv7test::MakeTempDir("sim-test");
        ASSERT_FALSE(dir_.empty());
        link_ = (dir_ / "ports" / "com1").string();
        // The line must exist before the client, because the client opens the link the line
        // creates.
        line_ = std::make_unique<sim::Line>(link_);
        client_ = std::make_unique<Client>(link_);
    }
    // The client is closed first, then the line (which removes its link), and only then the
    // directory.
    void TearDown() override {
        client_.reset();
        line_.reset();
        dmv7test::RemoveTempDir(dir_);
    }

    // A box with only address and identification set; all other state keeps BoxState's defaults.
    sim::BoxState BoxAt(char address, const std::string& id = "QEL-DMV7R_V1.0") {
        sim::BoxState b;
        b.address = address;
        b.id = id;
        return b;
    }

    fs::path dir_;
    std::string link_;
    std::unique_ptr<sim::Line> line_;
    std::unique_ptr<Client> client_;
};

TEST_F(SimTest, AnswersIdentificationThroughItsLinkAndRecordsTheRequest) {
    // The link is a symlink whose target is the line's slave device path.
    EXPECT_EQ(fs::read_symlink(link_), fs::path(line_->SlavePath()));
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    // Requests are recorded verbatim, including the closing CR.
    EXPECT_EQ(line_->Requests(), std::vector<std::string>{"#1IDR\r"});
    line_->ClearRequests();
    EXPECT_TRUE(line_->Requests().empty());
}

TEST_F(SimTest, BlockWriteThenReadRoundTripsWithSums) {
    // 1 + 0x01 + 0xAB + 0xFF = 0x01AC
    EXPECT_EQ(client_->Tell("#1BDW40100000301ABFF01AC\r"), kAck);
    // A read echoes the write's layout with "BDR" and returns the stored bytes with the same sum.
    EXPECT_EQ(client_->Ask("#1BDR401000003\r"), kAck + "#1BDR40100000301ABFF01AC\r");

    std::vector<unsigned char> block(64);
    for (std::size_t i = 0; i < block.size(); ++i) {
        // i * 37 + 5 is truncated to a byte, which gives 64 distinct values across the block.
        block[i] = static_cast<unsigned char>(i * 37 + 5);
    }
    // 0xFFC0 + 64 ends exactly at 0xFFFF, the last address that accepts a write, as the refusals
    // of a 2-byte write at 0xFFFF show.
    EXPECT_EQ(client_->Tell(BlockWrite('1', 0xFFC0, block)), kAck);  // the last 64 bytes
    std::string expected = BlockWrite('1', 0xFFC0, block);
    // Characters 2 to 4 are the command after '#' and the address. Replacing "BDW" with "BDR"
    // turns the write frame into the expected read answer.
    expected.replace(2, 3, "BDR");
    EXPECT_EQ(client_->Ask("#1BDR4FFC00040\r"), kAck + expected);
    const sim::BoxState box = line_->Box('1');
    EXPECT_TRUE(std::equal(block.begin(), block.end(), box.memory.begin() + 0xFFC0));
    EXPECT_EQ(box.memory[0x0100], 0x01);
    // 0xFF is the erased value: no write touched 0x00FF, yet it reads as 0xFF.
    EXPECT_EQ(box.memory[0x00FF], 0xFF);  // untouched memory reads as erased

    // An empty write carries sum 0001; lower-case digits are taken too.
    EXPECT_EQ(client_->Tell("#1BDW4000000000001\r"), kAck);
    // "#1BDW4" + "0000" start + "0000" count + sum "0001" is the empty write. In the lower-case
    // one, start 0x2000, count 1, data ab and sum 1 + 0xAB = 0xAC.
    EXPECT_EQ(client_->Tell("#1BDW420000001ab00ac\r"), kAck);
    EXPECT_EQ(line_->Box('1').memory[0x2000], 0xAB);
}

TEST_F(SimTest, BadRequestsGetNakAndChangeNothing) {
    const sim::BoxState before = line_->Box('1');
    // Each request is malformed in exactly one way. Between them they cover block frames, output
    // writes outside the 0 to 10 scale or in bad number syntax, mode bytes that are not two hex
    // digits, unknown channels or curve numbers, extra characters after IDR, unknown commands and
    // an empty command.
    for (const std::string& request :
         {BlockWrite('1', 0x0100, {1, 2, 3}, 1),                       // wrong sum
          std::string("#1BDW40100000301ABFF01\r"),                     // sum cut short
          std::string("#1BDW40100000401ABFF01AC\r"),                   // count says 4, 3 bytes come
          std::string("#1BDW30100000301ABFF01AC\r"),                   // memory type 3
          BlockWrite('1', 0x0100, std::vector<unsigned char>(65, 0)),  // more than 64
          BlockWrite('1', 0xFFFF, {1, 2}),                             // past the end
          std::string("#1BDW40100000301ABXF01AC\r"),                   // not hexadecimal
          std::string("#1BDR401000000\r"),                             // read of 0 bytes
          std::string("#1BDR4FFFF0002\r"),                             // read past the end
          std::string("#1BDR40100\r"),                                 // header cut short
          std::string("#1V5R\r"),
          std::string("#1V1W10.001\r"),
          std::string("#1V1W-1.000\r"),
          std::string("#1V1Wabc\r"),
          std::string("#1V1W1e1\r"),
          std::string("#1V1W\r"),
          std::string("#1V1W.\r"),
          std::string("#1M1Sxz\r"),
          std::string("#1M1S1\r"),
          std::string("#1S3R\r"),
          std::string("#1DF3\r"),
          std::string("#1IDRX\r"),
          std::string("#1XYZ\r"),
          std::string("#1\r")}) {
        SCOPED_TRACE(request);
        EXPECT_EQ(client_->Tell(request), kNak);
    }
    // Nothing a refused request touched may change: memory, outputs and mode are compared against
    // the copy taken before the loop.
    const sim::BoxState after = line_->Box('1');
    EXPECT_EQ(after.memory, before.memory);
    EXPECT_EQ(after.outputs, before.outputs);
    EXPECT_EQ(after.mode, before.mode);
}

TEST_F(SimTest, OutputsInputsStatusAndModeFollowTheCommands) {
    // Channels are numbered from 1 in commands but from 0 in outputs[], so V2W writes outputs[1].
    EXPECT_EQ(client_->Tell("#1V2W5.500\r"), kAck);
    EXPECT_EQ(client_->Tell("#1V4W10.000\r"), kAck);
    EXPECT_EQ(client_->Tell("#1V1W0.000\r"), kAck);
    EXPECT_DOUBLE_EQ(line_->Box('1').outputs[1], 5.5);
    EXPECT_DOUBLE_EQ(line_->Box('1').outputs[3], 10.0);

    line_->WithBox('1', [](sim::BoxState& b) {
        // 12.0 and -1.0 lie off the 0 to 10 scale and are answered as 10.000 and 0.000. 9.9996
        // rounds to 10.000 at three decimals.
        b.inputs = {3.25, 12.0, -1.0, 9.9996};
        b.status2 = 0x1A;
    });
    EXPECT_EQ(client_->Ask("#1V1R\r"), kAck + "#1V1R3.250\r");
    EXPECT_EQ(client_->Ask("#1V2R\r"), kAck + "#1V2R10.000\r");  // the scale ends at 10
    EXPECT_EQ(client_->Ask("#1V3R\r"), kAck + "#1V3R0.000\r");
    EXPECT_EQ(client_->Ask("#1V4R\r"), kAck + "#1V4R10.000\r");
    // Status bytes are answered as '$' and two upper-case hex digits.
    EXPECT_EQ(client_->Ask("#1S2R\r"), kAck + "#1S2R$1A\r");

    // M1S sets the given bits and M1C clears them: 0x05, then clearing 0x01, leaves 0x04.
    EXPECT_EQ(client_->Tell("#1M1S05\r"), kAck);
    EXPECT_EQ(client_->Ask("#1M1R\r"), kAck + "#1M1R$05\r");
    EXPECT_EQ(client_->Tell("#1M1C01\r"), kAck);
    EXPECT_EQ(client_->Ask("#1M1R\r"), kAck + "#1M1R$04\r");

    // With mode bit 0x04 set, DF1 reports status 0x01. After 0x04 is cleared and 0x02 is set, the
    // same DF1 reports 0x02 instead. DF2 brings it back to 0x00.
    EXPECT_EQ(client_->Tell("#1DF1\r"), kAck);  // generator curves: the generator runs
    EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$01\r");
    EXPECT_EQ(client_->Tell("#1DF2\r"), kAck);
    EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$00\r");
    EXPECT_EQ(client_->Tell("#1M1C04\r"), kAck);
    EXPECT_EQ(client_->Tell("#1M1S02\r"), kAck);
    EXPECT_EQ(client_->Tell("#1DF1\r"), kAck);  // characteristic curves instead
    EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$02\r");
    EXPECT_EQ(client_->Tell("#1DF2\r"), kAck);

    // computeTime makes DF5 keep status bit 0x08 set for that long before it clears.
    line_->WithBox('1', [](sim::BoxState& b) { b.computeTime = 400ms; });
    const auto start = Clock::now();
    EXPECT_EQ(client_->Tell("#1DF5\r"), kAck);
    // Checked through Line rather than the port, so it shows the state at the moment the ACK was
    // received.
    EXPECT_EQ(line_->Box('1').status1, 0x08);  // set before the ACK went out
    std::string status;
    // Polls every 20 ms, for at most 3 s, until the answer stops being the busy status.
    while (Clock::now() - start < 3s) {
        status = client_->Ask("#1S1R\r");
        if (status != kAck + "#1S1R$08\r") {
            break;
        }
        usleep(20000);
    }
    EXPECT_EQ(status, kAck + "#1S1R$00\r");
    // The busy status must have lasted at least the configured 400 ms.
    EXPECT_GE(Clock::now() - start, 400ms);
}

TEST_F(SimTest, CommonAddressReachesAllBoxesAndNobodyAnswers) {
    // A second box is added to show that '&' reaches more than one box.
    line_->AddBox(BoxAt('2', "QEL-TZN6_V2.1"));
    client_->Write("#&M1S04\r");
    client_->Write(BlockWrite('&', 0x0010, {0x42}));
    client_->Write("#&V3W7.000\r");
    client_->Write("#&IDR\r");
    client_->Write("#&S1R\r");
    // Waiting until all five requests are recorded means the following silence check cannot pass
    // merely because the line had not yet read them.
    ASSERT_TRUE(line_->WaitForRequests(5, 2000ms));
    EXPECT_EQ(client_->Listen(200ms), "");
    // The two writes that carry data (mode and memory) and the output write all landed at both
    // addresses, even though nobody answered.
    for (char address : {'1', '2'}) {
        SCOPED_TRACE(address);
        const sim::BoxState box = line_->Box(address);
        EXPECT_EQ(box.mode, 0x04);
        EXPECT_EQ(box.memory[0x0010], 0x42);
        EXPECT_DOUBLE_EQ(box.outputs[2], 7.0);
    }
    // A refused write to '&' is silent as well.
    client_->Write(BlockWrite('&', 0x0010, {0x43}, 1));
    // The refused write is the sixth recorded request; memory keeps the 0x42 from the accepted
    // one.
    ASSERT_TRUE(line_->WaitForRequests(6, 2000ms));
    EXPECT_EQ(client_->Listen(100ms), "");
    EXPECT_EQ(line_->Box('1').memory[0x0010], 0x42);
}

TEST_F(SimTest, EachBoxAnswersOnlyItsOwnAddress) {
    // A lower-case address serves a second box; '3' and 'A' have no box, so those requests fall
    // silent.
    line_->AddBox(BoxAt('a', "QEL-TZN6_V2.1"));
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    EXPECT_EQ(client_->Ask("#aIDR\r"), kAck + "#aQEL-TZN6_V2.1\r");
    client_->Write("#3IDR\r");
    client_->Write("#AIDR\r");  // addresses are case-sensitive
    // The two answered and the two unanswered requests make four.
    ASSERT_TRUE(line_->WaitForRequests(4, 2000ms));
    EXPECT_EQ(client_->Listen(150ms), "");

    EXPECT_EQ(client_->Tell("#aV1W2.000\r"), kAck);
    EXPECT_DOUBLE_EQ(line_->Box('a').outputs[0], 2.0);
    EXPECT_DOUBLE_EQ(line_->Box('1').outputs[0], 0.0);

    // AddBox with an existing address replaces that box instead of adding one.
    line_->AddBox(BoxAt('1', "QEL-DMV7R_V9.9"));  // replaces the box at '1'
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V9.9\r");
    line_->RemoveAllBoxes();
    client_->Write("#1IDR\r");
    EXPECT_EQ(client_->Listen(150ms), "");
    // Box throws invalid_argument for an address without a box; AddBox refuses the common address
    // '&' the same way.
    EXPECT_THROW(line_->Box('1'), std::invalid_argument);
    EXPECT_THROW(line_->AddBox(BoxAt('&')), std::invalid_argument);
}

TEST_F(SimTest, EachFaultSpoilsOneAnswerThenTheBoxAnswersAgain) {
    // Known memory and status values make each spoiled answer predictable. Block sum: 1 + 0xAB +
    // 0xCD = 0x0179.
    line_->WithBox('1', [](sim::BoxState& b) {
        b.memory[0] = 0xAB;
        b.memory[1] = 0xCD;
        b.status1 = 0x0A;
    });
    const std::string id = kAck + "#1QEL-DMV7R_V1.0\r";
    const std::string block = kAck + "#1BDR400000002ABCD0179\r";  // 1 + 0xAB + 0xCD
    struct Case {
        sim::Fault fault;
        std::string request, answer;
    };
    // Some cases change the echo. kWrongEcho changes the address to '2'. kWrongEchoCommand bumps
    // the channel number or the start address by one. kWrongSum adds 1 to the sum. kLowerHex
    // lowers the hex digits. kCutOff ends the answer partway. kShort drops the character before
    // CR. kNoCr drops CR. For a write there is no line to spoil, so only the ACK remains.
    for (const Case& c : {
             Case{sim::Fault::kNak, "#1IDR\r", kNak},
             Case{sim::Fault::kCan, "#1IDR\r", kCan},
             Case{sim::Fault::kWrongAck, "#1IDR\r", "#"},
             Case{sim::Fault::kWrongEcho, "#1IDR\r", kAck + "#2QEL-DMV7R_V1.0\r"},
             Case{sim::Fault::kWrongEcho, "#1S1R\r", kAck + "#2S1R$0A\r"},
             Case{sim::Fault::kWrongEchoCommand, "#1S1R\r", kAck + "#1S2R$0A\r"},
             Case{sim::Fault::kWrongEchoCommand, "#1M1R\r", kAck + "#1M2R$00\r"},
             Case{sim::Fault::kWrongEchoCommand, "#1V2R\r", kAck + "#1V3R0.000\r"},
             Case{sim::Fault::kWrongEchoCommand, "#1BDR400000002\r",
                  kAck + "#1BDR400010002ABCD0179\r"},
             Case{sim::Fault::kWrongSum, "#1BDR400000002\r", kAck + "#1BDR400000002ABCD017A\r"},
             Case{sim::Fault::kLowerHex, "#1BDR400000002\r", kAck + "#1BDR400000002abcd0179\r"},
             Case{sim::Fault::kLowerHex, "#1S1R\r", kAck + "#1S1R$0a\r"},
             Case{sim::Fault::kCutOff, "#1BDR400000002\r", kAck + "#1BDR400000002ABCD01"},
             Case{sim::Fault::kCutOff, "#1V1W1.000\r", kAck},  // nothing to cut
             Case{sim::Fault::kAckOnly, "#1S1R\r", kAck},
             Case{sim::Fault::kNoCr, "#1S1R\r", kAck + "#1S1R$0A"},
             Case{sim::Fault::kNoCr, "#1V1W1.000\r", kAck},
             Case{sim::Fault::kShort, "#1BDR400000002\r", kAck + "#1BDR400000002ABCD017\r"},
             Case{sim::Fault::kShort, "#1S1R\r", kAck + "#1S1R$0\r"},
             Case{sim::Fault::kShort, "#1V1W1.000\r", kAck},
         }) {
        SCOPED_TRACE(c.request + " fault " + std::to_string(static_cast<int>(c.fault)));
        line_->InjectFault(c.fault);
        // 300 ms is enough, and it also bounds the cases whose answer never ends with CR and so
        // runs until the timeout.
        EXPECT_EQ(client_->Ask(c.request, 300ms), c.answer);
        // Nothing may trail the spoiled answer.
        EXPECT_EQ(client_->Listen(20ms), "");
        // An unspoiled identification right after each case shows that every injected fault was
        // taken by one answer only.
        EXPECT_EQ(client_->Ask("#1IDR\r"), id);  // the fault was taken once
    }
    EXPECT_EQ(client_->Ask("#1BDR400000002\r"), block);

    // Refusing faults carry nothing out.
    line_->InjectFault(sim::Fault::kNak);
    EXPECT_EQ(client_->Tell("#1V1W3.000\r"), kNak);
    // The loop's V1W1.000 cases still carried out the write, so output 1 is 1.0. The refused
    // V1W3.000 left it there.
    EXPECT_DOUBLE_EQ(line_->Box('1').outputs[0], 1.0);
    // kAckByte sends a chosen byte in place of the acknowledgement; as with NAK, the write is not
    // carried out.
    line_->InjectFault(sim::FaultOrder(sim::Fault::kAckByte).AckByte('A'));
    EXPECT_EQ(client_->Tell("#1V1W3.000\r"), "A");
    EXPECT_DOUBLE_EQ(line_->Box('1').outputs[0], 1.0);

    // The count of 2 silences the next two requests; the third is answered.
    line_->InjectFault(sim::Fault::kSilence, 2);
    EXPECT_EQ(client_->Ask("#1IDR\r", 150ms), "");
    EXPECT_EQ(client_->Ask("#1IDR\r", 150ms), "");
    EXPECT_EQ(client_->Ask("#1IDR\r"), id);
}

TEST_F(SimTest, FaultsForOneAddressLeaveOtherBoxesAlone) {
    line_->AddBox(BoxAt('2'));
    // The fault is bound to address '2' with count 1, so requests to '1' and the unanswered '&'
    // write do not use it up.
    line_->InjectFault(sim::Fault::kCan, 1, '2');
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    client_->Write("#&DF2\r");  // takes no fault
    EXPECT_EQ(client_->Ask("#2IDR\r"), kCan);
    EXPECT_EQ(client_->Ask("#2IDR\r"), kAck + "#2QEL-DMV7R_V1.0\r");
}

// Each order counts the requests that match its command and address on its own;
// the first order that is due commits its fault.
TEST_F(SimTest, FaultOrdersHitExactlyTheRequestsTheyName) {
    line_->AddBox(BoxAt('2'));
    // Every case starts on a fresh line state; S1R answers $00 while nothing is computing.
    const std::string okS1 = kAck + "#1S1R$00\r";
    struct Step {
        std::string request, answer;
    };
    struct Case {
        const char* name;
        std::vector<sim::FaultOrder> orders;
        std::vector<Step> steps;
    };
    // Skip counts matching requests to let pass before the fault; Count is how many in a row it
    // then spoils. Command matches on the command's start, so "V" matches both V1R and V2W.
    const Case cases[] = {
        {"the third status-1 read",
         {sim::FaultOrder(sim::Fault::kNak).Skip(2).Command("S1R")},
         {{"#1S1R\r", okS1},
          {"#1S2R\r", kAck + "#1S2R$00\r"},
          {"#1S1R\r", okS1},
          {"#1IDR\r", kAck + "#1QEL-DMV7R_V1.0\r"},
          {"#1S1R\r", kNak},
          {"#1S1R\r", okS1}}},
        {"two of every input or output command",
         {sim::FaultOrder(sim::Fault::kCan).Count(2).Command("V")},
         {{"#1V1R\r", kCan},
          {"#1IDR\r", kAck + "#1QEL-DMV7R_V1.0\r"},
          {"#1V2W1.000\r", kCan},
          {"#1V1R\r", kAck + "#1V1R0.000\r"}}},
        {"the second request of any kind, at one box only",
         {sim::FaultOrder(sim::Fault::kNak).Skip(1).Address('2')},
         {{"#1S1R\r", okS1},
          {"#2IDR\r", kAck + "#2QEL-DMV7R_V1.0\r"},
          {"#1S1R\r", okS1},
          {"#2S1R\r", kNak},
          {"#2S1R\r", kAck + "#2S1R$00\r"}}},
        {"orders count apart",
         {sim::FaultOrder(sim::Fault::kNak).Skip(1).Command("S1R"),
          sim::FaultOrder(sim::Fault::kCan).Command("S1R")},
         {{"#1S1R\r", kCan}, {"#1S1R\r", kNak}, {"#1S1R\r", okS1}}},
        {"an order for no request lets all pass",
         {sim::FaultOrder(sim::Fault::kNak).Command("BDW")},
         {{"#1S1R\r", okS1}, {"#1BDR400000001\r", kAck + "#1BDR400000001FF0100\r"}}},
    };
    // ClearFaults ensures an order left pending by one case, such as the never-matched BDW order,
    // cannot reach into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line_->ClearFaults();
        for (const sim::FaultOrder& o : c.orders) {
            line_->InjectFault(o);
        }
        for (const Step& step : c.steps) {
            // Each step's answer is checked in sequence, because an order's count only advances on
            // requests that match it.
            EXPECT_EQ(client_->Ask(step.request, 500ms), step.answer) << step.request;
        }
    }
}

TEST_F(SimTest, AnotherDeviceAnswersItsIdentificationAndRefusesTheRest) {
    // otherDevice marks a box that only answers identification.
    sim::BoxState other = BoxAt('3', "QEL-TZN6_V2.1");
    other.otherDevice = true;
    line_->AddBox(other);
    EXPECT_EQ(client_->Ask("#3IDR\r"), kAck + "#3QEL-TZN6_V2.1\r");
    for (const char* request :
         {"#3S1R\r", "#3V1R\r", "#3V1W1.000\r", "#3M1S01\r", "#3DF1\r", "#3BDR400000001\r"}) {
        // Every command except IDR, reads and writes alike, is refused with NAK.
        EXPECT_EQ(client_->Ask(request), kNak) << request;
    }
    client_->Write("#&M1S01\r");  // a DMV-7 write to all: only the DMV-7 carries it out
    // One IDR, the six refused requests and the common write make eight recorded requests.
    ASSERT_TRUE(line_->WaitForRequests(8, 2000ms));
    EXPECT_EQ(line_->Box('1').mode, 0x01);
    // The common mode write changed only box '1'; the other device's mode and outputs keep their
    // defaults.
    EXPECT_EQ(line_->Box('3').mode, 0x00);
    EXPECT_DOUBLE_EQ(line_->Box('3').outputs[0], 0.0);
}

TEST_F(SimTest, PreComputationCanLastAGivenNumberOfStatusReads) {
    // computeReads ends the busy status after that many S1R answers, with computeTime 0 so that
    // time has no say; status1 0x01 shows that bit 0x08 is ORed in and later removed without
    // touching other bits.
    line_->WithBox('1', [](sim::BoxState& b) {
        b.computeReads = 3;
        b.computeTime = 0ms;  // the reads decide, not the time
        b.status1 = 0x01;
    });
    EXPECT_EQ(client_->Tell("#1DF5\r"), kAck);
    for (int i = 0; i < 3; ++i) {
        // Busy: 0x01 | 0x08 = 0x09 for each of the three counted reads.
        EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$09\r") << i;
        EXPECT_EQ(client_->Ask("#1S2R\r"), kAck + "#1S2R$00\r") << i;  // does not count
    }
    // The next S1R is silenced and gets no answer; the two reads after it both show plain $01.
    line_->InjectFault(sim::Fault::kSilence);  // a read that got no answer does not count
    EXPECT_EQ(client_->Ask("#1S1R\r", 100ms), "");
    EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$01\r");
    EXPECT_EQ(client_->Ask("#1S1R\r"), kAck + "#1S1R$01\r");
}

TEST(Signal, WavesOverOnePeriod) {
    using Form = sim::Signal::Form;
    // Signal.At gives an input's value at a time in seconds from its form, low, high and hertz.
    struct Case {
        Form form;
        double seconds, expected;
    };
    // 2..8 at 0.5 Hz: a period of 2 s.
    const Case cases[] = {
        {Form::kRamp, 0.0, 2.0},    {Form::kRamp, 0.5, 3.5},   {Form::kRamp, 1.0, 5.0},
        {Form::kRamp, 2.5, 3.5},    {Form::kSine, 0.0, 5.0},   {Form::kSine, 0.5, 8.0},
        {Form::kSine, 1.5, 2.0},    {Form::kSine, 4.0, 5.0},   {Form::kSquare, 0.0, 8.0},
        {Form::kSquare, 0.99, 8.0}, {Form::kSquare, 1.0, 2.0}, {Form::kSquare, 1.99, 2.0},
        {Form::kSquare, 2.0, 8.0},
    };
    // Ramp rises from low to high over one period and wraps: at 0.5 s it is 2 + 6 * 0.25 = 3.5,
    // and 2.5 s wraps to 0.5 s. Sine is centred at 5 with amplitude 3: 8 at a quarter period, 2 at
    // three quarters. Square is high for the first half period and low for the second.
    for (const Case& c : cases) {
        sim::Signal s;
        s.form = c.form;
        s.low = 2.0;
        s.high = 8.0;
        s.hertz = 0.5;
        EXPECT_NEAR(s.At(c.seconds), c.expected, 1e-9)
            << static_cast<int>(c.form) << " at " << c.seconds;
    }
    sim::Signal still;
    still.form = Form::kSine;
    still.low = 3.0;
    still.hertz = 0.0;
    // With zero frequency a sine gives low rather than dividing by zero.
    EXPECT_EQ(still.At(0.3), 3.0);
}

TEST_F(SimTest, InputsMoveOrFollowAnOutput) {
    // Input 4 follows output index 1, which is the output written by V2W. Input 3 is a square from
    // -5 to 20, held to the 0 to 10 scale.
    line_->WithBox('1', [](sim::BoxState& b) {
        b.signals[0].form = sim::Signal::Form::kRamp;
        b.signals[0].low = 0.0;
        b.signals[0].high = 10.0;
        b.signals[0].hertz = 0.5;
        b.signals[3].form = sim::Signal::Form::kLoop;
        b.signals[3].output = 1;
        b.signals[2].form = sim::Signal::Form::kSquare;
        b.signals[2].low = -5.0;  // held on the scale
        b.signals[2].high = 20.0;
    });
    EXPECT_EQ(client_->Tell("#1V2W3.500\r"), kAck);
    EXPECT_EQ(client_->Ask("#1V4R\r"), kAck + "#1V4R3.500\r");
    EXPECT_EQ(client_->Tell("#1V2W9.125\r"), kAck);
    EXPECT_EQ(client_->Ask("#1V4R\r"), kAck + "#1V4R9.125\r");
    // The loop value is also visible in the stored inputs, not only in answers.
    EXPECT_DOUBLE_EQ(line_->Box('1').inputs[3], 9.125);
    const double v3 = line_->Box('1').inputs[2];
    // Either half of the square, held on the scale.
    EXPECT_TRUE(v3 == 0.0 || v3 == 10.0) << v3;

    const double before = line_->Box('1').inputs[0];
    std::this_thread::sleep_for(100ms);
    const double after = line_->Box('1').inputs[0];
    // The ramp runs 10 over a 2 s period, 5 per second, so 100 ms moves it by 0.5 unless it
    // wrapped past 10.
    EXPECT_NE(before, after);  // 5 per second: 0.5 in 100 ms (unless it wrapped)
    EXPECT_GE(after, 0.0);
    EXPECT_LE(after, 10.0);
}

TEST_F(SimTest, PacedLineTakesTheLineTimeOfEachCharacterBothWays) {
    // 9600 Bd paces each character at 10 bit times (start, 8 data, stop), about 1.0417 ms.
    line_->SetBaud(9600);
    EXPECT_EQ(line_->Baud(), 9600);
    const std::vector<unsigned char> block(64, 0x5A);
    line_->WithBox('1', [&](sim::BoxState& b) {
        std::copy(block.begin(), block.end(), b.memory.begin() + 0x0400);
    });
    // Counters and frames from setup are cleared, so the checks below count only this exchange.
    line_->ResetCounters();
    (void)line_->TakeFrames();
    const auto character = std::chrono::duration<double>(10.0 / 9600);

    const std::string request = "#1BDR404000040\r";  // 15 characters
    std::string expected = BlockWrite('1', 0x0400, block);
    // 1 + 1 + 4 + 4 + 4 + 128 data digits + 4 + 1 CR = 147 characters; the ACK makes the 148 the
    // line sends.
    expected.replace(2, 3, "BDR");  // 147 characters, after the ACK
    const auto start = Clock::now();
    client_->Write(request);
    // The time each byte of the answer arrives.
    std::vector<Clock::time_point> arrivals;
    std::string got;
    // Reads in chunks until the ACK and whole answer are in, giving every byte of a chunk the time
    // that chunk arrived.
    while (got.size() < 1 + expected.size() && Clock::now() - start < 3s) {
        const std::string more =
            client_->ReadUntil([](const std::string& s) { return !s.empty(); }, 1000ms);
        got += more;
        arrivals.insert(arrivals.end(), more.size(), Clock::now());
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(got, kAck + expected);

    // The exact schedule is pinned by the frame times below; the wall clock only shows
    // that the line really waits. Its upper bound is loose: a loaded machine
    // (sanitizers, parallel tests) may wake the reader late.
    const double lineTime = (15 + 148) * character.count();  // 169.8 ms
    // 163 characters at 10/9600 s each = 0.16979 s. The slack of 1 ms absorbs clock rounding.
    EXPECT_GE(took, lineTime - 0.001);
    EXPECT_LT(took, 2 * lineTime + 0.5);
    // One byte per character time: the acknowledgement comes after the request's
    // line time and its own, long before the whole answer has crossed.
    const double ack = std::chrono::duration<double>(arrivals.front() - start).count();
    // The ACK cannot arrive before the 15 request characters and its own character have crossed,
    // that is, 16 character times.
    EXPECT_GE(ack, 16 * character.count() - 0.001);
    EXPECT_LT(ack, lineTime);

    EXPECT_EQ(line_->CharactersReceived(), 15u);
    EXPECT_EQ(line_->CharactersSent(), 148u);
    // LineSeconds counts character times in both directions, not wall time.
    EXPECT_NEAR(line_->LineSeconds(), lineTime, 1e-9);
    const std::vector<sim::Frame> frames = line_->TakeFrames();
    // TakeFrames returns recorded frames and empties the record, so the second call yields
    // nothing.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].toBox);
    EXPECT_EQ(frames[0].bytes, request);
    EXPECT_FALSE(frames[1].toBox);
    EXPECT_EQ(frames[1].bytes, kAck + expected);
    EXPECT_EQ(frames[0].bytes.size(), line_->CharactersReceived());
    EXPECT_EQ(frames[1].bytes.size(), line_->CharactersSent());
    // The answer's last byte crosses 148 character times after the request's.
    EXPECT_NEAR(std::chrono::duration<double>(frames[1].time - frames[0].time).count(),
                148 * character.count(), 1e-6);
    EXPECT_TRUE(line_->TakeFrames().empty());

    // Back to unpaced: an exchange costs no line time.
    line_->SetBaud(0);
    // Setting baud 0 turns pacing off and also reads back zero line time.
    EXPECT_EQ(line_->LineSeconds(), 0.0);
    const auto quick = Clock::now();
    EXPECT_EQ(client_->Ask(request), kAck + expected);
    EXPECT_LT(Clock::now() - quick, 100ms);
}

TEST_F(SimTest, LateBytesComeAfterTheDelay) {
    // kLateBytes withholds the answer for the late delay, so a 100 ms ask gets nothing.
    line_->SetLateDelay(300ms);
    line_->InjectFault(sim::Fault::kLateBytes);
    const auto start = Clock::now();
    EXPECT_EQ(client_->Ask("#1IDR\r", 100ms), "");
    EXPECT_EQ(client_->ReadUntil([](const std::string& s) { return s.size() >= 17; }, 3000ms),
              kAck + "#1QEL-DMV7R_V1.0\r");
    // Checked against 250 ms rather than the full 300 ms to leave slack in the timing.
    EXPECT_GE(Clock::now() - start, 250ms);
}

TEST_F(SimTest, GarbageOnTheLineIsSurvivedAndAGoodRequestStillAnswered) {
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 random(7);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) {
        garbage.push_back(static_cast<char>(random() & 0xFF));
    }
    garbage += std::string(10000, 'x');                             // an endless line without CR
    // A '#' followed by three times the maximum request length, so the line must drop an over-long
    // request and still recover.
    garbage += "#" + std::string(3 * sim::Line::kMaxRequest, '1');  // an endless request
    garbage += "1IDR\r\r\rnot a request\r";
    client_->Write(garbage);
    // Drains whatever the garbage drew, so it cannot be mistaken for the next answer.
    client_->Listen(200ms);  // whatever the garbage earned

    // Garbage right before the '#' does not spoil the request.
    EXPECT_EQ(client_->Ask("\x01\x7F zz#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    // The line carries 7 bits: '#' with the eighth bit set is still '#'.
    EXPECT_EQ(client_->Ask("\xA3"
                           "1IDR\r"),
              kAck + "#1QEL-DMV7R_V1.0\r");
    // Sent bytes are masked to 7 bits as well, so 0xFF arrives as 0x7F.
    line_->SendRaw("\xFFz");
    EXPECT_EQ(client_->ReadUntil([](const std::string& s) { return s.size() >= 2; }, 2000ms),
              "\x7Fz");
}

TEST_F(SimTest, KeepsServingWhenTheProgramClosesAndReopensThePort) {
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    client_.reset();
    // The raw bytes wait on the slave while no client has it open.
    line_->SendRaw("stale");  // lands while nobody has the port open
    usleep(20000);
    // A new Client flushes pending input, so the stale bytes never reach the next answer.
    client_ = std::make_unique<Client>(link_);  // drops stale input like the program
    EXPECT_EQ(client_->Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
}

TEST_F(SimTest, LinkIsReplacedRefusedAndRemovedWithCare) {
    const std::string second = (dir_ / "ports" / "com2").string();
    // A dangling link at the path is replaced by the new line's link.
    fs::create_symlink(dir_ / "nowhere", second);  // an old, dangling link
    {
        sim::Line other(second);
        EXPECT_EQ(fs::read_symlink(second), fs::path(other.SlavePath()));
        Client c(second);
        EXPECT_EQ(c.Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
    }
    // When the line is destroyed, its link goes away, not just the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(second)));

    // A line whose link another line took over leaves that link alone.
    auto first = std::make_unique<sim::Line>(second);
    // The second line takes over the link, so destroying the first must not remove the link that
    // now points to the taker.
    sim::Line taker(second);
    first.reset();
    EXPECT_EQ(fs::read_symlink(second), fs::path(taker.SlavePath()));

    const std::string file = (dir_ / "plain").string();
    std::fclose(std::fopen(file.c_str(), "w"));
    // A regular file at the link path is refused with runtime_error and left in place.
    EXPECT_THROW(sim::Line{file}, std::runtime_error);
    EXPECT_TRUE(fs::is_regular_file(file));

    line_.reset();
    // The fixture's line removes its link on destruction; TearDown later finds line_ already
    // empty.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link_)));
}

TEST(Options, EveryOptionReachesItsSetting) {
    sim::Options o;
    std::string error;
    // Options are passed without the program name. ParseOptions fills the Options it is given and
    // writes a message to error when it fails.
    ASSERT_TRUE(sim::ParseOptions({"--link",          "ports/com2",
                                   "--baud",          "9600",
                                   "--box",           "2",
                                   "--box",           "f:QEL-TZN6_V2.1",
                                   "--input",         "1=sine:2:8:0.2",
                                   "--input",         "3=constant:4.25",
                                   "--input",         "4=loop:2",
                                   "--input",         "2=square:0:10:.5",
                                   "--fault",         "BDW:nak:skip=99",
                                   "--fault",         "*:ack=41:count=3:box=f",
                                   "--fault",         "V2R:no-cr",
                                   "--log",           "frames.log",
                                   "--late-delay",    "300",
                                   "--compute-reads", "4",
                                   "--compute-time",  "0"},
                                  &o, &error))
        << error;
    EXPECT_EQ(o.link, "ports/com2");
    EXPECT_EQ(o.baud, 9600);
    ASSERT_EQ(o.boxes.size(), 2u);
    // A box given by address alone gets the default identification and is not marked as another
    // device; in this case, the box given with an identification is marked as one.
    EXPECT_EQ(o.boxes[0].address, '2');
    EXPECT_EQ(o.boxes[0].id, "QEL-DMV7R_V1.0");
    EXPECT_FALSE(o.boxes[0].otherDevice);
    EXPECT_EQ(o.boxes[1].address, 'f');
    EXPECT_EQ(o.boxes[1].id, "QEL-TZN6_V2.1");
    EXPECT_TRUE(o.boxes[1].otherDevice);
    // Inputs are numbered 1 to 4 in the option but stored at index 0 to 3, and "4=loop:2" follows
    // output index 1.
    ASSERT_TRUE(o.inputs[0] && o.inputs[1] && o.inputs[2] && o.inputs[3]);
    EXPECT_EQ(o.inputs[0]->form, sim::Signal::Form::kSine);
    EXPECT_EQ(o.inputs[0]->low, 2.0);
    EXPECT_EQ(o.inputs[0]->high, 8.0);
    EXPECT_DOUBLE_EQ(o.inputs[0]->hertz, 0.2);
    EXPECT_EQ(o.inputs[1]->form, sim::Signal::Form::kSquare);
    EXPECT_DOUBLE_EQ(o.inputs[1]->hertz, 0.5);
    EXPECT_EQ(o.inputs[2]->form, sim::Signal::Form::kConstant);
    EXPECT_EQ(o.inputs[2]->low, 4.25);
    EXPECT_EQ(o.inputs[3]->form, sim::Signal::Form::kLoop);
    EXPECT_EQ(o.inputs[3]->output, 1);
    ASSERT_EQ(o.faults.size(), 3u);
    // A fault option is command:fault then key=value settings. Skip and count default to 0 and 1
    // when not given, and "*" leaves the command empty so it matches any.
    EXPECT_EQ(o.faults[0].fault, sim::Fault::kNak);
    EXPECT_EQ(o.faults[0].command, "BDW");
    EXPECT_EQ(o.faults[0].skip, 99);
    EXPECT_EQ(o.faults[0].count, 1);
    EXPECT_EQ(o.faults[1].fault, sim::Fault::kAckByte);
    // ack= takes a hex byte: 41 is ASCII 'A'.
    EXPECT_EQ(o.faults[1].ackByte, 'A');
    EXPECT_EQ(o.faults[1].command, "");
    EXPECT_EQ(o.faults[1].count, 3);
    EXPECT_EQ(o.faults[1].address, 'f');
    EXPECT_EQ(o.faults[2].fault, sim::Fault::kNoCr);
    EXPECT_EQ(o.logPath, "frames.log");
    EXPECT_EQ(o.lateDelayMs, 300);
    EXPECT_EQ(o.computeReads, 4);
    EXPECT_EQ(o.computeTimeMs, 0);

    // Every fault of the library has its name.
    for (const char* name :
         {"silence", "nak", "can", "wrong-ack", "cut-off", "wrong-echo", "wrong-sum", "lower-hex",
          "late", "wrong-echo-command", "ack-only", "no-cr", "short", "ack=15"}) {
        // Each fault name must parse after a command and appear, at least by its first four
        // letters, in the usage text.
        EXPECT_TRUE(sim::ParseOptions({"--fault", std::string("IDR:") + name}, &o, &error))
            << name << ": " << error;
        EXPECT_NE(sim::Usage().find(std::string(name).substr(0, 4)), std::string::npos) << name;
    }
}

TEST(Options, MistakesAreRefusedWithAMessage) {
    // Each mistake breaks one rule at a time: bad or repeated addresses, a missing link, unknown
    // options, a refused baud rate, input channels or values off range, malformed signal forms and
    // fault specifications with bad names, commands or settings.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--box", "&"},
        {"--box", "0"},
        {"--box", "A"},  // the protocol's addresses are lower case
        {"--box", "g"},
        {"--box", "12"},
        {"--box", "1:"},
        {"--box", "1:QEL DMV7R"},
        {"--box", "1", "--box", "1"},
        {"--link"},
        {"--link", ""},
        {"--speed", "9600"},
        {"--baud", "1200"},
        {"--baud", "-9600"},
        {"--input", "5=constant:1"},
        {"--input", "0=constant:1"},
        {"--input", "1=constant:10.5"},
        {"--input", "1=constant:-1"},
        {"--input", "1=constant:1,5"},  // no decimal comma, whatever the locale
        {"--input", "1=sine:2:8"},
        {"--input", "1=sine:2:8:0"},
        {"--input", "1=sine:2:11:1"},
        {"--input", "1=sine:2:8:1e3"},
        {"--input", "1=wobble:2:8:1"},
        {"--input", "1=loop:5"},
        {"--input", "sine:2:8:1"},
        {"--fault", "BDW"},
        {"--fault", "BDW:bogus"},
        {"--fault", "bdw:nak"},
        {"--fault", ":nak"},
        {"--fault", "BDW:nak:count=0"},
        {"--fault", "BDW:nak:skip=-1"},
        {"--fault", "BDW:nak:box=&"},
        {"--fault", "BDW:nak:often"},
        {"--fault", "*:ack=80"},
        {"--fault", "*:ack=4"},
        {"--late-delay", "soon"},
        {"--compute-reads", "-2"},
    };
    for (const auto& args : mistakes) {
        sim::Options o;
        o.link = "untouched";
        std::string error;
        // Every mistake must fail, give a message and leave the given Options untouched: o.link
        // keeps its marker value.
        EXPECT_FALSE(sim::ParseOptions(args, &o, &error)) << args[0] << " " << args.back();
        EXPECT_FALSE(error.empty()) << args[0] << " " << args.back();
        EXPECT_EQ(o.link, "untouched");
    }
}

TEST(Options, FramesAreLoggedReadably) {
    // Printable characters pass through. Named control codes appear in angle brackets, and any
    // other byte appears as <hex>. '<' itself becomes <3C>, so a literal '<' can never be read as
    // the start of an escape.
    EXPECT_EQ(sim::Readable("#1IDR\r"), "#1IDR<CR>");
    EXPECT_EQ(sim::Readable("\x06#1S1R$0A\r"), "<ACK>#1S1R$0A<CR>");
    EXPECT_EQ(sim::Readable("\x15\x18\n"), "<NAK><CAN><LF>");
    EXPECT_EQ(sim::Readable(std::string("a<b\x01\x7F\xFF", 6)), "a<3C>b<01><7F><FF>");
}

}  // namespace

#ifdef DMV7_SIM_PROGRAM
namespace {

// dmv7-sim run with the given arguments, its standard output on a pipe; killed
// when the test leaves it running.
class Program {
  public:
    // Starts the program at DMV7_SIM_PROGRAM with args, its stdout sent into a pipe read back by
    // ReadLine.
    explicit Program(std::vector<std::string> args) {
        std::string program = DMV7_SIM_PROGRAM;
        args.insert(args.begin(), program);
        // Everything the child needs is made before fork: the line's thread may
        // hold the allocator's lock at that moment.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        int pipeFds[2];
        // O_CLOEXEC closes both pipe ends in the child on exec. dup2 gives the copy on
        // STDOUT_FILENO no such flag, so only that copy survives.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            // If the pipe fails, pid_ stays -1, so Started reports false.
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            // Reached only if execv fails; _exit skips the parent's copied state.
            _exit(127);
        }
        // The parent drops the write end, so the read end sees EOF once the child closes its
        // stdout.
        close(pipeFds[1]);
        out_ = pipeFds[0];
    }
    // Kills and reaps a child still running; after ExitCode has reaped it, pid_ is -1 and nothing
    // more is done.
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) { kill(pid_, signal); }

    // A line of its output, or what came of it within 10 s.
    std::string ReadLine() {
        std::string line;
        const auto end = Clock::now() + 10s;
        char c;
        while (Clock::now() < end) {
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, 100) > 0) {
                // Reads one byte at a time so nothing past the newline is taken. EOF or a read
                // error ends the line early.
                if (read(out_, &c, 1) != 1 || c == '\n') {
                    break;
                }
                line.push_back(c);
            }
        }
        return line;
    }

    // Its exit code once it has ended, -1 when it did not end normally.
    int ExitCode() {
        // Blocks until the child ends, then clears pid_ so the destructor will not signal a reaped
        // process.
        int status = 0;
        pid_t done = waitpid(pid_, &status, 0);
        pid_ = -1;
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST_F(SimTest, ProgramServesItsBoxesUntilTerminatedAndRemovesItsLink) {
    const std::string link = (dir_ / "run" / "ports" / "com1").string();
    // The link lies two directories below the temporary one.
    Program program({"--link", link, "--box", "1", "--box", "2:QEL-TZN6_V2.1"});
    ASSERT_TRUE(program.Started());
    // Reading this line first ensures the link exists before the client opens it.
    const std::string first = program.ReadLine();  // printed once the link is in place
    EXPECT_NE(first.find("listening on /dev/pts/"), std::string::npos) << first;
    EXPECT_NE(first.find(link), std::string::npos) << first;
    {
        Client c(link);
        EXPECT_EQ(c.Ask("#1IDR\r"), kAck + "#1QEL-DMV7R_V1.0\r");
        EXPECT_EQ(c.Ask("#2IDR\r"), kAck + "#2QEL-TZN6_V2.1\r");
    }
    program.Signal(SIGTERM);
    // SIGTERM must end the program with exit code 0 and remove its link.
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(SimTest, ProgramOffersFaultsInputsPacingAndALog) {
    const std::string link = (dir_ / "ports" / "com4").string();
    const std::string log = (dir_ / "frames.log").string();
    // Output 3 is fed back to input 2, and the fault replaces the second S1R acknowledgement with
    // 'A'.
    Program program({"--link", link, "--box", "2", "--box", "3:QEL-TZN6_V2.1", "--baud", "9600",
                     "--input", "1=constant:4.5", "--input", "2=loop:3", "--fault",
                     "S1R:ack=41:skip=1", "--log", log});
    ASSERT_TRUE(program.Started());
    const std::string first = program.ReadLine();
    // Startup prints the baud rate, then one line per box; a box with its own identification is
    // listed as another device.
    EXPECT_NE(first.find("9600 Bd"), std::string::npos) << first;
    EXPECT_NE(program.ReadLine().find("'2': QEL-DMV7R_V1.0"), std::string::npos);
    EXPECT_NE(program.ReadLine().find("'3': QEL-TZN6_V2.1 (another device)"), std::string::npos);
    {
        Client c(link);
        const auto start = Clock::now();
        EXPECT_EQ(c.Ask("#2V1R\r"), kAck + "#2V1R4.500\r");
        // 6 request and 12 answer characters at about 1.04 ms each is about 18.75 ms; 15 ms leaves
        // slack.
        EXPECT_GE(Clock::now() - start, 15ms);  // 6 + 12 characters at 9600 Bd
        EXPECT_EQ(c.Tell("#2V3W2.250\r"), kAck);
        EXPECT_EQ(c.Ask("#2V2R\r"), kAck + "#2V2R2.250\r");
        EXPECT_EQ(c.Ask("#2S1R\r"), kAck + "#2S1R$00\r");
        // Tell is used here because the replaced acknowledgement 'A' is the whole answer.
        EXPECT_EQ(c.Tell("#2S1R\r"), "A");
        EXPECT_EQ(c.Ask("#2S1R\r"), kAck + "#2S1R$00\r");
        EXPECT_EQ(c.Ask("#3IDR\r"), kAck + "#3QEL-TZN6_V2.1\r");
        EXPECT_EQ(c.Ask("#3S1R\r"), kNak);
    }
    program.Signal(SIGTERM);
    EXPECT_EQ(program.ExitCode(), 0);
    std::string text;
    // The log is read only after the program has ended, so it holds every frame.
    if (FILE* f = std::fopen(log.c_str(), "r")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            text.append(buf, n);
        }
        std::fclose(f);
    }
    // Frames to the box are logged with "->" and frames from it with "<-", both in the readable
    // form.
    for (const char* line : {" -> #2V1R<CR>\n", " <- <ACK>#2V1R4.500<CR>\n", " <- A\n",
                             " -> #3S1R<CR>\n", " <- <NAK>\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // Each line starts with its date and time: "2024-05-01 12:34:56.789012 ->".
    ASSERT_GE(text.size(), 27u);
    // Positions 4, 10, 19 and 26 hold the date hyphen, the space before the time, the dot before
    // the fraction and the space before the arrow.
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[19], '.');
    EXPECT_EQ(text[26], ' ');
}

TEST_F(SimTest, ProgramRefusesBadArguments) {
    // Each argument list is one the options parser refuses.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--box", "&"},
                                                 {"--box", "A"},
                                                 {"--link"},
                                                 {"--fault", "BDW:often"},
                                                 {"--speed", "9600"}}) {
        Program program(args);
        ASSERT_TRUE(program.Started());
        // Refused arguments end the program with exit code 2, before any line is served.
        EXPECT_EQ(program.ExitCode(), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
#endif
