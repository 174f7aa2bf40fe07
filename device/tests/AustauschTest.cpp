// Every command over a real pseudo-terminal against the stand-in box: what
// reaches the line, each acknowledgement and answer fault with its code, and
// that the port stays usable after a failed exchange.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/QELPWL4.h"
#include "sim/sim.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sim::Fault;

namespace {

constexpr int kPort = 1;
constexpr double kFrist = 2.0;
constexpr double kKurzeFrist = 0.2;
// For an answer that stops: its acknowledgement comes before the silence and must beat
// the time-out too, so it gets the connection window's own.
constexpr double kAbbruchFrist = 0.5;

// A fresh current directory with the stand-in linked as ports/com1, opened as
// the connection window opens it. Good exchanges never wait for the read
// time-out, so it is long enough for a loaded machine; a command that waits for
// silence runs with a short one (OhneAntwort).
class Austausch : public ::testing::Test {
  protected:
    void SetUp() override {
        alt_ = fs::current_path();
        dir_ = dmv7test::MakeTempDir("dmv7-device");
        ASSERT_FALSE(dir_.empty());
        fs::current_path(dir_);
        line_ = std::make_unique<sim::Line>((dir_ / "ports" / "com1").string());
        ASSERT_EQ(QELPWL4_Open(kPort, 9600), 0);
        ASSERT_EQ(QELPWL4_Timeout(kPort, kFrist), 0);
    }

    // A command that meets silence (no acknowledgement, or an answer that stops) waits a
    // whole read time-out, so it gets a short one. Commands the box answers keep the long
    // one: the stand-in answers from its own thread, which a loaded machine can hold up
    // past a short time-out, and its answer would then pass for silence.
    static int OhneAntwort(const std::function<int()>& befehl, double frist = kKurzeFrist) {
        EXPECT_EQ(QELPWL4_Timeout(kPort, frist), 0);
        const int code = befehl();
        EXPECT_EQ(QELPWL4_Timeout(kPort, kFrist), 0);
        return code;
    }

    void TearDown() override {
        (void)QELPWL4_Close(kPort);
        line_.reset();
        fs::current_path(alt_);
        dmv7test::RemoveTempDir(dir_);
    }

    sim::Line& Line() { return *line_; }

    // Frames the box received since the last call.
    std::vector<std::string> Neue() {
        std::vector<std::string> r = line_->Requests();
        line_->ClearRequests();
        return r;
    }

    // A status read that must work: proves the port is usable and in step.
    void GehtNoch() {
        int wert = -1;
        Line().WithBox('1', [](sim::BoxState& b) { b.status1 = 0x05; });
        EXPECT_EQ(QELPWL4_StatusLesen(kPort, '1', 1, &wert), 0);
        EXPECT_EQ(wert, 0x05);
    }

    fs::path alt_;
    fs::path dir_;
    std::unique_ptr<sim::Line> line_;
};

TEST_F(Austausch, EveryCommandWorksAndSendsItsFrame) {
    Line().WithBox('1', [](sim::BoxState& b) {
        b.inputs = {1.5, 2.25, 9.999, 10.0};
        b.status1 = 0x02;
        b.status2 = 0x1F;
        b.mode = 0x01;
    });
    char id[32];
    std::memset(id, 'x', sizeof id);
    ASSERT_EQ(QELPWL4_IDLesen(kPort, '1', id), 0);
    EXPECT_STREQ(id, "QEL-DMV7R_V1.0");

    double wert = -1;
    ASSERT_EQ(QELPWL4_EingangLesen(kPort, '1', "e2", &wert), 0);
    EXPECT_EQ(wert, 2.25);
    ASSERT_EQ(QELPWL4_EingangLesen(kPort, '1', "e4", &wert), 0);
    EXPECT_EQ(wert, 10.0);

    ASSERT_EQ(QELPWL4_AusgangSchreiben(kPort, '1', "a3", 7.5), 0);
    EXPECT_EQ(Line().Box('1').outputs[2], 7.5);

    int status = -1;
    ASSERT_EQ(QELPWL4_StatusLesen(kPort, '1', 1, &status), 0);
    EXPECT_EQ(status, 0x02);
    ASSERT_EQ(QELPWL4_StatusLesen(kPort, '1', 2, &status), 0);
    EXPECT_EQ(status, 0x1F);

    ASSERT_EQ(QELPWL4_ModusSchreiben(kPort, '1', 1, 0x04), 0);
    ASSERT_EQ(QELPWL4_ModusSchreiben(kPort, '1', 0, 0x01), 0);
    int modus = -1;
    ASSERT_EQ(QELPWL4_ModusLesen(kPort, '1', &modus), 0);
    EXPECT_EQ(modus, 0x04);

    ASSERT_EQ(QELPWL4_DeviceFunction(kPort, '1', "start"), 0);
    ASSERT_EQ(QELPWL4_StatusLesen(kPort, '1', 1, &status), 0);
    EXPECT_EQ(status & 0x01, 0x01);

    EXPECT_EQ(Neue(), (std::vector<std::string>{"#1IDR\r", "#1V2R\r", "#1V4R\r", "#1V3W7.500\r",
                                                "#1S1R\r", "#1S2R\r", "#1M1S04\r", "#1M1C01\r",
                                                "#1M1R\r", "#1DF1\r", "#1S1R\r"}));
}

TEST_F(Austausch, MemoryBlocksGoAndComeBack) {
    const unsigned char drei[] = {0x01, 0xAB, 0xFF};
    ASSERT_EQ(QELPWL4_SpeicherSchreiben(kPort, '1', 4, 0x0100, 3, drei), 0);
    EXPECT_EQ(Neue(), std::vector<std::string>{"#1BDW40100000301ABFF01AC\r"});
    const std::vector<std::uint8_t> speicher = Line().Box('1').memory;
    EXPECT_EQ(speicher[0x100], 0x01);
    EXPECT_EQ(speicher[0x101], 0xAB);
    EXPECT_EQ(speicher[0x102], 0xFF);

    // 16 blocks of 64 bytes, then the whole kilobyte in one read.
    std::vector<unsigned char> bild(1024);
    for (std::size_t i = 0; i < bild.size(); ++i) {
        bild[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    for (int block = 0; block < 16; ++block) {
        ASSERT_EQ(QELPWL4_SpeicherSchreiben(kPort, '1', 4, 0x2000 + 64 * block, 64,
                                            bild.data() + 64 * block),
                  0);
    }
    std::vector<unsigned char> zurueck(bild.size());
    ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0x2000, 1024, zurueck.data()), 0);
    EXPECT_EQ(zurueck, bild);
    EXPECT_EQ(Neue().back(), "#1BDR420000400\r");

    ASSERT_EQ(QELPWL4_SpeicherSchreiben(kPort, '1', 4, 0x0100, 0, nullptr), 0);
    EXPECT_EQ(Neue(), std::vector<std::string>{"#1BDW4010000000001\r"});

    // The largest read: 131089 characters in one answer.
    std::vector<unsigned char> alles(65535);
    ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0, 65535, alles.data()), 0);
    const std::vector<std::uint8_t> box = Line().Box('1').memory;
    EXPECT_TRUE(std::equal(alles.begin(), alles.end(), box.begin()));
    EXPECT_EQ(alles[0x2000 + 1023], bild[1023]);
}

// A transfer that fails in the middle: the box refuses exactly the fifth block.
TEST_F(Austausch, AFaultOnTheKthBlockHitsThatBlockOnly) {
    Line().InjectFault(sim::FaultOrder(Fault::kNak).Command("BDW").Skip(4));
    std::vector<unsigned char> bild(8 * 64, 0x3C);
    std::vector<int> codes;
    for (int block = 0; block < 8; ++block) {
        codes.push_back(
            QELPWL4_SpeicherSchreiben(kPort, '1', 4, 64 * block, 64, bild.data() + 64 * block));
        // Reads between the blocks do not count for an order of block writes.
        int zahl = -1;
        EXPECT_EQ(QELPWL4_StatusLesen(kPort, '1', 1, &zahl), 0);
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0, -402127, 0, 0, 0}));
    const std::vector<std::uint8_t> speicher = Line().Box('1').memory;
    EXPECT_EQ(speicher[4 * 64 - 1], 0x3C);
    EXPECT_EQ(speicher[4 * 64], 0xFF);  // the refused block was not stored
    EXPECT_EQ(speicher[5 * 64], 0x3C);
}

// At 9600 Bd a 64-byte read takes the line time of its 15 + 148 characters, and the
// line's counters agree with the frames it saw.
TEST_F(Austausch, PacedLineDeliversABlockInItsLineTime) {
    Line().SetBaud(9600);
    Line().ResetCounters();
    (void)Line().TakeFrames();
    std::vector<unsigned char> block(64);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0x100, 64, block.data()), 0);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Line().CharactersReceived(), 15u);
    EXPECT_EQ(Line().CharactersSent(), 1u + 147u);
    const double lineTime = Line().LineSeconds();
    EXPECT_NEAR(lineTime, 163 * 10.0 / 9600, 1e-9);
    EXPECT_GE(took, lineTime - 0.001);
    EXPECT_LT(took, lineTime + 0.080);
    std::size_t hin = 0;
    std::size_t her = 0;
    for (const sim::Frame& f : Line().TakeFrames()) {
        (f.toBox ? hin : her) += f.bytes.size();
    }
    EXPECT_EQ(hin, Line().CharactersReceived());
    EXPECT_EQ(her, Line().CharactersSent());
}

// A box that ends a block's answer with its CR one character early: the code comes as
// soon as the CR has, not after a read time-out spent waiting for a character the line
// will not bring.
TEST_F(Austausch, ABlockAnswerEndedEarlyByItsCrIsReportedWhenTheCrComes) {
    Line().SetBaud(9600);
    Line().ResetCounters();
    Line().InjectFault(Fault::kShort);
    std::vector<unsigned char> block(64);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0x100, 64, block.data()), -404106);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Line().CharactersSent(), 1u + 146u);  // the ACK and 2n + 18 characters
    // The line time of the request, the ACK and the short answer: 162 characters of 10
    // bits at 9600 Bd, 0.169 s. Half a read time-out on top is slack for a loaded
    // machine; a port waiting for the 2n + 19th character would take a whole one more.
    EXPECT_LT(took, Line().LineSeconds() + kFrist / 2) << "took " << took << " s";
}

// Every command at boxes that do not sit at '1', with a box at '1' beside them
// holding other values: each answer must be checked against the address asked.
TEST_F(Austausch, EveryCommandReachesTheBoxAtTheAddressAsked) {
    for (const char a : {'2', '9', 'a', 'f'}) {
        SCOPED_TRACE(a);
        Line().RemoveAllBoxes();
        sim::BoxState eins;
        eins.id = "QEL-DMV7R_EINS";
        eins.status1 = 0x01;
        eins.status2 = 0x01;
        eins.mode = 0x01;
        eins.inputs = {1.0, 1.0, 1.0, 1.0};
        Line().AddBox(eins);
        sim::BoxState box;
        box.address = a;
        box.id = std::string("QEL-DMV7R_") + a;
        box.status1 = 0x06;
        box.status2 = 0x1C;
        box.mode = 0x04;
        box.inputs = {2.5, 4.75, 6.0, 9.125};
        box.memory[0x0200] = 0xA5;
        box.memory[0x0201] = 0x5A;
        Line().AddBox(box);
        (void)Neue();

        char id[32] = {};
        ASSERT_EQ(QELPWL4_IDLesen(kPort, a, id), 0);
        EXPECT_EQ(std::string(id), box.id);
        for (int n = 0; n < 4; ++n) {
            double wert = -1;
            const std::string kanal = "e" + std::to_string(n + 1);
            ASSERT_EQ(QELPWL4_EingangLesen(kPort, a, kanal.c_str(), &wert), 0) << kanal;
            EXPECT_EQ(wert, box.inputs[static_cast<std::size_t>(n)]) << kanal;
        }
        int zahl = -1;
        ASSERT_EQ(QELPWL4_StatusLesen(kPort, a, 1, &zahl), 0);
        EXPECT_EQ(zahl, 0x06);
        ASSERT_EQ(QELPWL4_StatusLesen(kPort, a, 2, &zahl), 0);
        EXPECT_EQ(zahl, 0x1C);
        ASSERT_EQ(QELPWL4_ModusLesen(kPort, a, &zahl), 0);
        EXPECT_EQ(zahl, 0x04);
        unsigned char block[2] = {};
        ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, a, 4, 0x0200, 2, block), 0);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[1], 0x5A);

        const unsigned char neu[1] = {0x77};
        ASSERT_EQ(QELPWL4_AusgangSchreiben(kPort, a, "a2", 3.25), 0);
        ASSERT_EQ(QELPWL4_ModusSchreiben(kPort, a, 0, 0x04), 0);
        ASSERT_EQ(QELPWL4_DeviceFunction(kPort, a, "berechnen"), 0);
        ASSERT_EQ(QELPWL4_SpeicherSchreiben(kPort, a, 4, 0x0300, 1, neu), 0);
        const sim::BoxState danach = Line().Box(a);
        EXPECT_EQ(danach.outputs[1], 3.25);
        EXPECT_EQ(danach.mode, 0x00);
        EXPECT_EQ(danach.memory[0x0300], 0x77);
        const sim::BoxState unberuehrt = Line().Box('1');
        EXPECT_EQ(unberuehrt.outputs[1], 0.0);
        EXPECT_EQ(unberuehrt.mode, 0x01);
        EXPECT_EQ(unberuehrt.memory[0x0300], 0xFF);

        const std::string kopf = std::string("#") + a;
        for (const std::string& r : Neue()) {
            EXPECT_EQ(r.compare(0, 2, kopf), 0) << r;
        }
    }
}

TEST_F(Austausch, WritesToAllBoxesReadNoAcknowledgement) {
    sim::BoxState zweite;
    zweite.address = '2';
    Line().AddBox(zweite);
    const unsigned char byte[] = {0x42};
    EXPECT_EQ(QELPWL4_ModusSchreiben(kPort, '&', 1, 0x01), 0);
    EXPECT_EQ(QELPWL4_AusgangSchreiben(kPort, '&', "a2", 3.0), 0);
    EXPECT_EQ(QELPWL4_DeviceFunction(kPort, '&', "stopp"), 0);
    EXPECT_EQ(QELPWL4_SpeicherSchreiben(kPort, '&', 4, 0x10, 1, byte), 0);
    ASSERT_TRUE(Line().WaitForRequests(4, 2s));
    EXPECT_EQ(Neue(), (std::vector<std::string>{"#&M1S01\r", "#&V2W3.000\r", "#&DF2\r",
                                                "#&BDW400100001420043\r"}));
    for (char a : {'1', '2'}) {
        const sim::BoxState box = Line().Box(a);
        EXPECT_EQ(box.mode & 0x01, 0x01) << a;
        EXPECT_EQ(box.outputs[1], 3.0) << a;
        EXPECT_EQ(box.memory[0x10], 0x42) << a;
    }
    // With no box on the line nobody answers, and still nothing waits for an answer.
    Line().RemoveAllBoxes();
    EXPECT_EQ(QELPWL4_ModusSchreiben(kPort, '&', 0, 0x01), 0);
    EXPECT_EQ(QELTZN6_BaudrateSchreiben(kPort, 9, 9600), 0);  // that family's common address
}

TEST_F(Austausch, ArgumentChecksComeBeforeThePort) {
    char id[32] = "unchanged";
    double wert = -1;
    int zahl = -1;
    unsigned char block[4] = {};
    EXPECT_EQ(QELPWL4_IDLesen(kPort, '&', id), -400006);
    EXPECT_EQ(QELPWL4_IDLesen(kPort, 'B', id), -400006);
    EXPECT_EQ(QELPWL4_IDLesen(kPort, '0', id), -400006);
    EXPECT_EQ(QELPWL4_DeviceFunction(kPort, 'A', "start"), -400034);
    EXPECT_EQ(QELPWL4_DeviceFunction(kPort, '1', "Start"), -401035);
    EXPECT_EQ(QELPWL4_EingangLesen(kPort, '&', "e1", &wert), -400043);
    EXPECT_EQ(QELPWL4_EingangLesen(kPort, '1', "e5", &wert), -401044);
    EXPECT_EQ(QELPWL4_AusgangSchreiben(kPort, 'g', "a1", 1.0), -400055);
    EXPECT_EQ(QELPWL4_AusgangSchreiben(kPort, '1', "a1", 10.0001), -500056);
    EXPECT_EQ(QELPWL4_AusgangSchreiben(kPort, '1', "a5", 1.0), -401060);
    EXPECT_EQ(QELPWL4_StatusLesen(kPort, '&', 1, &zahl), -400135);
    EXPECT_EQ(QELPWL4_StatusLesen(kPort, '1', 3, &zahl), -401136);
    EXPECT_EQ(QELPWL4_ModusLesen(kPort, '&', &zahl), -400150);
    EXPECT_EQ(QELPWL4_ModusSchreiben(kPort, 'F', 1, 1), -400160);
    EXPECT_EQ(QELPWL4_SpeicherSchreiben(kPort, '1', 4, 0, 65, block), -895120);
    EXPECT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0, 0, block), -895094);
    EXPECT_EQ(QELPWL4_SpeicherLesen(kPort, '&', 4, 0, 1, block), -400092);
    EXPECT_EQ(QELTZN6_BaudrateSchreiben(kPort, 1, 57600), -125017);
    EXPECT_EQ(QELTZN6_AdresseSchreiben(kPort, 1, 9), -401026);
    EXPECT_STREQ(id, "unchanged");
    EXPECT_EQ(wert, -1);
    EXPECT_EQ(zahl, -1);
    // The next good command is the first frame the line sees.
    GehtNoch();
    EXPECT_EQ(Neue(), std::vector<std::string>{"#1S1R\r"});
}

// One command of each kind, run through a function the tables below share.
struct Befehl {
    const char* name;
    std::function<int()> ausfuehren;
};

std::vector<Befehl> AlleBefehle() {
    static char id[32];
    static double wert;
    static int zahl;
    static unsigned char block[8];
    return {
        {"IDLesen", [] { return QELPWL4_IDLesen(kPort, '1', id); }},
        {"DeviceFunction", [] { return QELPWL4_DeviceFunction(kPort, '1', "stopp"); }},
        {"EingangLesen", [] { return QELPWL4_EingangLesen(kPort, '1', "e1", &wert); }},
        {"AusgangSchreiben", [] { return QELPWL4_AusgangSchreiben(kPort, '1', "a1", 1.0); }},
        {"StatusLesen", [] { return QELPWL4_StatusLesen(kPort, '1', 2, &zahl); }},
        {"ModusLesen", [] { return QELPWL4_ModusLesen(kPort, '1', &zahl); }},
        {"ModusSchreiben", [] { return QELPWL4_ModusSchreiben(kPort, '1', 1, 0x01); }},
        {"SpeicherSchreiben", [] { return QELPWL4_SpeicherSchreiben(kPort, '1', 4, 0, 8, block); }},
        {"SpeicherLesen", [] { return QELPWL4_SpeicherLesen(kPort, '1', 4, 0, 8, block); }},
    };
}

TEST_F(Austausch, EveryAcknowledgementOutcomeOfEveryCommand) {
    // NAK, CAN, silence, another byte: the codes of each command's table.
    const std::array<int, 4> erwartet[] = {
        {-402010, -405011, -403012, -404013}, {-402039, -405040, -403041, -404042},
        {-402049, -405050, -403051, -404052}, {-402065, -405066, -403067, -404068},
        {-402140, -405141, -403142, -404143}, {-402154, -405155, -403156, -404157},
        {-402165, -405166, -403167, -404168}, {-402127, -405128, -403129, -404130},
        {-402099, -405100, -403101, -404102},
    };
    const Fault faults[] = {Fault::kNak, Fault::kCan, Fault::kSilence, Fault::kWrongAck};
    const std::vector<Befehl> befehle = AlleBefehle();
    for (std::size_t b = 0; b < befehle.size(); ++b) {
        for (std::size_t f = 0; f < 4; ++f) {
            Line().InjectFault(faults[f]);
            const std::function<int()>& befehl = befehle[b].ausfuehren;
            const int code = faults[f] == Fault::kSilence ? OhneAntwort(befehl) : befehl();
            EXPECT_EQ(code, erwartet[b][f]) << befehle[b].name << " " << f;
        }
        EXPECT_EQ(befehle[b].ausfuehren(), 0) << befehle[b].name;
    }
    // The other family's commands: this box refuses them.
    EXPECT_EQ(QELTZN6_BaudrateSchreiben(kPort, 1, 19200), -402021);
    EXPECT_EQ(QELTZN6_AdresseSchreiben(kPort, 1, 2), -402030);
    Line().RemoveAllBoxes();
    EXPECT_EQ(OhneAntwort([] { return QELTZN6_BaudrateSchreiben(kPort, 1, 19200); }), -403023);
    EXPECT_EQ(OhneAntwort([] { return QELTZN6_AdresseSchreiben(kPort, 1, 2); }), -403032);
}

TEST_F(Austausch, SpoiledAnswersGiveTheirCodesAndChangeNothing) {
    char id[32] = "unchanged";
    double wert = -1;
    int zahl = -1;
    std::array<unsigned char, 8> block;
    block.fill(0x55);
    struct Fall {
        Fault fault;
        const char* befehl;
        int code;
    };
    const Fall faelle[] = {
        {Fault::kCutOff, "id", -404014},
        {Fault::kCutOff, "eingang", -404053},
        {Fault::kCutOff, "status1", -404144},
        {Fault::kCutOff, "modus", -404158},
        {Fault::kCutOff, "speicher", -404104},
        {Fault::kWrongEcho, "id", -404015},
        {Fault::kWrongEcho, "eingang", -404054},
        {Fault::kWrongEcho, "status1", -404145},
        {Fault::kWrongEcho, "modus", -404159},
        {Fault::kWrongEcho, "speicher", -404107},
        {Fault::kWrongEchoCommand, "id", -404015},
        {Fault::kWrongEchoCommand, "eingang", -404054},
        {Fault::kWrongEchoCommand, "status1", -404146},
        {Fault::kWrongEchoCommand, "status2", -404147},
        {Fault::kWrongEchoCommand, "modus", -404159},
        {Fault::kWrongEchoCommand, "speicher", -404107},
        {Fault::kWrongSum, "speicher", -406114},
        {Fault::kShort, "speicher", -404106},
    };
    for (const Fall& f : faelle) {
        Line().InjectFault(f.fault);
        const std::string b = f.befehl;
        const std::function<int()> befehl = [&] {
            if (b == "id")
                return QELPWL4_IDLesen(kPort, '1', id);
            if (b == "eingang")
                return QELPWL4_EingangLesen(kPort, '1', "e1", &wert);
            if (b == "status1")
                return QELPWL4_StatusLesen(kPort, '1', 1, &zahl);
            if (b == "status2")
                return QELPWL4_StatusLesen(kPort, '1', 2, &zahl);
            if (b == "modus")
                return QELPWL4_ModusLesen(kPort, '1', &zahl);
            return QELPWL4_SpeicherLesen(kPort, '1', 4, 0, 8, block.data());
        };
        // A cut-off answer stops: its missing bytes are silence.
        const int code = f.fault == Fault::kCutOff ? OhneAntwort(befehl, kAbbruchFrist) : befehl();
        EXPECT_EQ(code, f.code) << f.befehl << " " << static_cast<int>(f.fault);
    }
    EXPECT_STREQ(id, "unchanged");
    EXPECT_EQ(wert, -1);
    EXPECT_EQ(zahl, -1);
    EXPECT_EQ(block,
              (std::array<unsigned char, 8>{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
    GehtNoch();
}

TEST_F(Austausch, LowerCaseHexadecimalIsAccepted) {
    Line().WithBox('1', [](sim::BoxState& b) {
        b.status2 = 0xAB;
        b.mode = 0x0E;
        b.memory[0x40] = 0xFE;
        b.memory[0x41] = 0xDC;
    });
    int zahl = -1;
    Line().InjectFault(Fault::kLowerHex);
    ASSERT_EQ(QELPWL4_StatusLesen(kPort, '1', 2, &zahl), 0);
    EXPECT_EQ(zahl, 0xAB);
    Line().InjectFault(Fault::kLowerHex);
    ASSERT_EQ(QELPWL4_ModusLesen(kPort, '1', &zahl), 0);
    EXPECT_EQ(zahl, 0x0E);
    unsigned char block[2] = {};
    Line().InjectFault(Fault::kLowerHex);
    ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0x40, 2, block), 0);
    EXPECT_EQ(block[0], 0xFE);
    EXPECT_EQ(block[1], 0xDC);
}

TEST_F(Austausch, IdentificationIsBoundedWhateverTheBoxSends) {
    char id[32];
    Line().WithBox('1', [](sim::BoxState& b) { b.id = std::string(26, 'I'); });
    ASSERT_EQ(QELPWL4_IDLesen(kPort, '1', id), 0);
    EXPECT_EQ(std::string(id), std::string(26, 'I'));

    std::strcpy(id, "unchanged");
    // 27 characters: 29 bytes without CR reach the limit.
    Line().WithBox('1', [](sim::BoxState& b) { b.id = std::string(27, 'I'); });
    EXPECT_EQ(QELPWL4_IDLesen(kPort, '1', id), -404015);
    Line().WithBox('1', [](sim::BoxState& b) { b.id = std::string(400, 'J'); });
    EXPECT_EQ(QELPWL4_IDLesen(kPort, '1', id), -404015);
    EXPECT_STREQ(id, "unchanged");
    // The rest of the long line is thrown away by the next command.
    GehtNoch();
}

TEST_F(Austausch, StaleAndLateBytesAreFlushedByTheNextCommand) {
    // Bytes from nowhere that look like an acknowledgement and an answer.
    Line().SendRaw("\x06#1S1R$FF\r\x06#1M1R$FF\r");
    std::this_thread::sleep_for(50ms);
    GehtNoch();

    // The box answers after the read time-out; the next command must not take
    // that answer for its own. The box holds it until the command has given up and
    // the line's quiet time after it has passed, however slow the machine.
    Line().SetLateDelay(std::chrono::hours(1));
    Line().InjectFault(Fault::kLateBytes);
    int zahl = -1;
    EXPECT_EQ(OhneAntwort([&] { return QELPWL4_ModusLesen(kPort, '1', &zahl); }), -403156);
    // Twice the read time-out: no wait left for it.
    std::this_thread::sleep_for(std::chrono::duration<double>(2 * kKurzeFrist));
    const std::uint64_t gesendet = Line().CharactersSent();
    Line().SendLateNow();
    EXPECT_GT(Line().CharactersSent(), gesendet);  // the late ACK and answer wait in our queue
    Line().WithBox('1', [](sim::BoxState& b) { b.status2 = 0x10; });
    EXPECT_EQ(QELPWL4_StatusLesen(kPort, '1', 2, &zahl), 0);
    EXPECT_EQ(zahl, 0x10);
}

// The box answers after the read time-out: the command reports the time-out, and
// an identification read issued at once afterwards must get the box's answer to
// itself, not the late acknowledgement and line of the command before (the
// identification carries no command echo, so "#1S1R$A3" would read as an ID).
TEST_F(Austausch, ALateAnswerIsNeverTakenForTheNextCommandsAnswer) {
    constexpr double kLesezeit = 0.25;
    ASSERT_EQ(QELPWL4_Timeout(kPort, kLesezeit), 0);
    Line().SetLateDelay(std::chrono::milliseconds(375));  // half a time-out too late
    Line().WithBox('1', [](sim::BoxState& b) {
        b.status1 = 0xA3;
        b.status2 = 0xA3;
        b.mode = 0xA3;
        b.inputs[0] = 7.0;
    });
    char id[32];
    double wert;
    int zahl;
    unsigned char block[8];
    struct Fall {
        const char* name;
        std::function<int()> befehl;
        int zeitueberschreitung;
    };
    const Fall faelle[] = {
        {"IDLesen", [&] { return QELPWL4_IDLesen(kPort, '1', id); }, -403012},
        {"EingangLesen", [&] { return QELPWL4_EingangLesen(kPort, '1', "e1", &wert); }, -403051},
        {"StatusLesen 1", [&] { return QELPWL4_StatusLesen(kPort, '1', 1, &zahl); }, -403142},
        {"StatusLesen 2", [&] { return QELPWL4_StatusLesen(kPort, '1', 2, &zahl); }, -403142},
        {"ModusLesen", [&] { return QELPWL4_ModusLesen(kPort, '1', &zahl); }, -403156},
        {"SpeicherLesen", [&] { return QELPWL4_SpeicherLesen(kPort, '1', 4, 0, 8, block); },
         -403101},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Line().InjectFault(Fault::kLateBytes);
        (void)Line().TakeFrames();
        EXPECT_EQ(f.befehl(), f.zeitueberschreitung);
        std::memset(id, 0, sizeof id);
        EXPECT_EQ(QELPWL4_IDLesen(kPort, '1', id), 0);
        EXPECT_STREQ(id, "QEL-DMV7R_V1.0");
        // The identification was asked only after the late answer had come.
        const std::vector<sim::Frame> frames = Line().TakeFrames();
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_FALSE(frames[1].toBox);  // the late answer
        EXPECT_EQ(frames[2].bytes, "#1IDR\r");
        EXPECT_GT(frames[2].time, frames[1].time);
    }
}

// A block's answer that pauses in the middle, as the box writes it: each character
// keeps the read time-out after the one before it, the layer reading ahead or not. A
// pause under it costs nothing; over it the block fails with its "byte missing" code
// one time-out after the last character came, and the rest that comes late is not
// taken by the next command.
TEST_F(Austausch, ABlockAnswerThatPausesKeepsTheTimeOutOfEachCharacter) {
    constexpr double kLesezeit = 0.3;
    ASSERT_EQ(QELPWL4_Timeout(kPort, kLesezeit), 0);
    // 8 bytes 01..08 from 0x0100: sum 1 + 36 = 0x0025.
    const std::string anfang = "\x06#1BDR401000008010203";
    const std::string rest =
        "0405060708"
        "0025\r";
    struct Fall {
        const char* was;
        double pause;
        int code;
    };
    const Fall faelle[] = {
        {"pause just under", kLesezeit - 0.12, 0},
        {"pause just over", kLesezeit + 0.15, -404104},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Line().RemoveAllBoxes();  // only the raw bytes below answer
        Line().ClearRequests();
        std::chrono::steady_clock::time_point erstesTeil{};
        std::thread box([&] {
            ASSERT_TRUE(Line().WaitForRequests(1, 2s));
            Line().SendRaw(anfang);
            erstesTeil = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(f.pause));
            Line().SendRaw(rest);
        });
        std::array<unsigned char, 8> block;
        block.fill(0x55);
        const int code = QELPWL4_SpeicherLesen(kPort, '1', 4, 0x100, 8, block.data());
        const auto ende = std::chrono::steady_clock::now();
        box.join();
        EXPECT_EQ(code, f.code);
        EXPECT_EQ(Neue(), std::vector<std::string>{"#1BDR401000008\r"});
        if (f.code == 0) {
            EXPECT_EQ(block, (std::array<unsigned char, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
            continue;
        }
        EXPECT_EQ(block,
                  (std::array<unsigned char, 8>{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
        const double nachDemAnfang = std::chrono::duration<double>(ende - erstesTeil).count();
        EXPECT_GE(nachDemAnfang, kLesezeit - 0.01);
        EXPECT_LT(nachDemAnfang, kLesezeit + 0.13);
        // The box is back; the rest of the late block must not pass for the
        // answer of the next command.
        Line().AddBox(sim::BoxState{});
        GehtNoch();
        std::array<unsigned char, 8> danach;
        Line().WithBox('1', [](sim::BoxState& b) {
            std::fill(b.memory.begin() + 0x100, b.memory.begin() + 0x108, 0x11);
        });
        ASSERT_EQ(QELPWL4_SpeicherLesen(kPort, '1', 4, 0x100, 8, danach.data()), 0);
        EXPECT_EQ(danach,
                  (std::array<unsigned char, 8>{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}));
    }
}

// After a failure the wait costs only where a late answer could mislead: a read at
// another address (the scan) goes at once, its answer names its box; a write to
// another address waits, since a bare ACK names none.
TEST_F(Austausch, TheWaitAfterAFailureFallsOnlyWhereALateAnswerCouldMislead) {
    constexpr double kLesezeit = 0.2;
    ASSERT_EQ(QELPWL4_Timeout(kPort, kLesezeit), 0);
    char id[32];
    Line().RemoveAllBoxes();
    const auto scan = std::chrono::steady_clock::now();
    for (char a : {'2', '3', '4', '5', '6'}) {
        EXPECT_EQ(QELPWL4_IDLesen(kPort, a, id), -403012) << a;
    }
    const double scanZeit =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - scan).count();
    EXPECT_GE(scanZeit, 5 * kLesezeit - 0.01);
    EXPECT_LT(scanZeit, 8 * kLesezeit);  // no waits between the addresses

    // A write to an absent box right after the box at '1' went silent: the late
    // ACK of '1' must not pass for the acknowledgement of '2'.
    sim::BoxState eins;
    Line().AddBox(eins);
    Line().SetLateDelay(std::chrono::milliseconds(300));
    Line().InjectFault(Fault::kLateBytes);
    int zahl = -1;
    EXPECT_EQ(QELPWL4_StatusLesen(kPort, '1', 1, &zahl), -403142);
    EXPECT_EQ(QELPWL4_DeviceFunction(kPort, '2', "start"), -403041);
    GehtNoch();  // and the box at '1' is in step again
}

TEST_F(Austausch, OtherBoxesAndAbsentAddresses) {
    sim::BoxState fremd;
    fremd.address = 'c';
    fremd.id = "TZN-6";
    Line().AddBox(fremd);
    char id[32];
    ASSERT_EQ(QELPWL4_IDLesen(kPort, 'c', id), 0);
    EXPECT_STREQ(id, "TZN-6");
    EXPECT_EQ(OhneAntwort([&] { return QELPWL4_IDLesen(kPort, '5', id); }), -403012);
    EXPECT_STREQ(id, "TZN-6");
}

TEST_F(Austausch, PortFunctions) {
    EXPECT_EQ(QELPWL4_Open(9, 9600), -100002);
    EXPECT_EQ(QELPWL4_Open(0, 9600), -100002);
    EXPECT_EQ(QELPWL4_Open(2, 57600), -125001);
    EXPECT_EQ(QELPWL4_Open(9, 57600), -125001);  // the rate is checked first
    // ports/com2 is a plain file, not a terminal.
    std::ofstream("ports/com2") << "";
    EXPECT_EQ(QELPWL4_Open(2, 9600), -100003);
    EXPECT_EQ(QELPWL4_Open(kPort, 9600), -100003);  // already open
    EXPECT_EQ(QELPWL4_Close(2), -103004);
    EXPECT_EQ(QELPWL4_Timeout(2, 0.5), -111005);
    EXPECT_EQ(QELPWL4_Timeout(kPort, -1.0), -111005);
    EXPECT_EQ(QELDMV7_ParameterSchreiben(kPort, 1, "x", 1.0), 0);
    double wert = -1;
    EXPECT_EQ(QELDMV7_ParameterLesen(kPort, 1, "x", &wert), 0);
    EXPECT_EQ(wert, -1);
    EXPECT_TRUE(Neue().empty());
    GehtNoch();
    for (int baud : {4800, 19200, 38400, 9600}) {
        ASSERT_EQ(QELPWL4_Close(kPort), 0);
        ASSERT_EQ(QELPWL4_Open(kPort, baud), 0) << baud;
        ASSERT_EQ(QELPWL4_Timeout(kPort, kFrist), 0);
    }
    GehtNoch();
}

TEST_F(Austausch, FlushFailuresOnAPortThatIsNotOpen) {
    char id[32];
    double wert = -1;
    int zahl = -1;
    const unsigned char block[1] = {};
    EXPECT_EQ(FlushInOut(3), -124148);
    EXPECT_EQ(QELPWL4_IDLesen(3, '1', id), -124148);
    EXPECT_EQ(QELPWL4_StatusLesen(3, '1', 1, &zahl), -124148);
    EXPECT_EQ(QELPWL4_SpeicherSchreiben(3, '1', 4, 0, 1, block), -124148);
    // These three report their own code.
    EXPECT_EQ(QELPWL4_EingangLesen(3, '1', "e1", &wert), -112046);
    EXPECT_EQ(QELPWL4_AusgangSchreiben(3, '1', "a1", 1.0), -112062);
    EXPECT_EQ(QELPWL4_ModusSchreiben(3, '1', 1, 1), -112162);
    EXPECT_EQ(FlushInOut(kPort), 0);
}

}  // namespace
