// The shared block writer and reader of the device images, called as the curve and
// the characteristic transfers call them: the program started with the bare frame,
// COM1 open on the stand-in box over a real pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curves/editor/Blocktransfer.h"
#include "platform/ui/progress.h"
#include "tests/support/Programmtest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// For a write, the first byte is the mode bit set after the last block and the second the bit
// cleared just before that set: kKennlinien clears 0x04 and sets 0x02, kKurven does the reverse. A
// read with kKennlinien passes only with 0x02 set and 0x04 clear.
constexpr Speicherinhalt kKurven{0x04, 0x02};
constexpr Speicherinhalt kKennlinien{0x02, 0x04};
// The caller's codes for no open port and for a mode byte that refuses a read; the functions
// return them unchanged, so any distinct values serve.
constexpr int kKeinPort = -122510;
constexpr int kVerweigert = -1026525;

class Blocktransfer : public dmv7test::Programmtest {
  protected:
    void SetUp() override {
        Programmtest::SetUp();
        // Touching Box() first brings the box up before Starten opens COM1 on it.
        Box();
        SchreibeIni("[com]\nport = 1\nlport = 1\n");
        ASSERT_EQ(Starten(), 0);
        ASSERT_EQ(OffenerComPort(), 1);
        // Startup traffic is dropped so Bloecke and Modusbefehle see only what a test sends.
        Box().ClearRequests();
        // What the progress pop-up showed at each drawing.
        d_->OnDraw([this] {
            if (const ui::ProgressDialog* p = ui::FindProgressDialog(d_->ActivePopup())) {
                titel_ = p->title;
                text_ = p->label;
                // Every drawn percent is kept, repeats included, so the tests check with
                // IsSupersetOf and the last value rather than an exact list.
                prozente_.push_back(p->percent);
            }
        });
    }

    static std::vector<std::uint8_t> Muster(std::size_t n) {
        std::vector<std::uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Byte i is (i * 37 + 11) mod 256, e.g. 11, 48, 85 for i = 0, 1, 2, so a block landing
            // at a wrong offset shows as a mismatch.
            b[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        return b;
    }

    // Start address and count of every memory request, in order ("BDW" or "BDR").
    std::vector<std::pair<int, int>> Bloecke(const std::string& befehl) {
        std::vector<std::pair<int, int>> out;
        for (const std::string& r : Box().Requests()) {
            if (r.compare(2, 3, befehl) == 0) {
                // A request looks like "#7BDW4000000030B3...": the command sits at index 2, the
                // start address in hex at 6..9 and the count at 10..13, so that example gives
                // start 0 and count 3.
                out.emplace_back(std::stoi(r.substr(6, 4), nullptr, 16),
                                 std::stoi(r.substr(10, 4), nullptr, 16));
            }
        }
        return out;
    }

    std::vector<std::string> Modusbefehle() {
        std::vector<std::string> out;
        for (const std::string& r : Box().Requests()) {
            // Matches every M1 command, mode reads as well as clears and sets.
            if (r.compare(2, 2, "M1") == 0) {
                out.push_back(r);
            }
        }
        return out;
    }

    std::string titel_, text_;
    std::vector<int> prozente_;
};

// Writes end at the box's 64-byte boundaries; reads go in blocks of 64 from the start.
TEST_F(Blocktransfer, SchreibenEndetAnDen64ByteGrenzenLesenNicht) {
    struct Fall {
        int start;
        int anzahl;
        std::vector<std::pair<int, int>> schreiben;
        std::vector<std::pair<int, int>> lesen;
    };
    const Fall faelle[] = {
        // A slot 32 bytes past a boundary starts with the 32 bytes up to it.
        {32,
         200,
         {{32, 32}, {64, 64}, {128, 64}, {192, 40}},
         {{32, 64}, {96, 64}, {160, 64}, {224, 8}}},
        // The curve image from address 0: blocks of 64 and the rest, both ways.
        {0, 130, {{0, 64}, {64, 64}, {128, 2}}, {{0, 64}, {64, 64}, {128, 2}}},
        {0x2020, 96, {{0x2020, 32}, {0x2040, 64}}, {{0x2020, 64}, {0x2060, 32}}},
        {100, 10, {{100, 10}}, {{100, 10}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.start);
        Box().ClearRequests();
        const std::vector<std::uint8_t> daten = Muster(static_cast<std::size_t>(f.anzahl));
        ASSERT_EQ(SpeicherBlockweiseSchreiben(f.start, daten, kKennlinien, kKeinPort, nullptr), 0);
        EXPECT_EQ(Bloecke("BDW"), f.schreiben);
        // The box's memory image, compared from the start address over the written length.
        const std::vector<std::uint8_t> speicher = Box().Box('1').memory;
        EXPECT_TRUE(std::equal(daten.begin(), daten.end(), speicher.begin() + f.start));

        Box().ClearRequests();
        std::vector<std::uint8_t> zurueck(daten.size());
        ASSERT_EQ(
            SpeicherBlockweiseLesen(f.start, zurueck, kKennlinien, kKeinPort, kVerweigert, nullptr),
            0);
        // Reads ignore the 64-byte boundaries: from 32, the 200 bytes come as 64, 64, 64 and 8.
        EXPECT_EQ(Bloecke("BDR"), f.lesen);
        EXPECT_EQ(zurueck, daten);
    }
}

TEST_F(Blocktransfer, SchreibenSetztDieBitsSeinerArtErstNachDemLetztenBlock) {
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x01 | 0x04; });
    const std::vector<std::uint8_t> daten = Muster(200);
    const Fortschrittsanzeige senden{"Daten senden", "Daten senden"};
    // 200 bytes from 32 go as four BDW blocks of 32, 64, 64 and 40, so the clear and the set are
    // requests 4 and 5 and nothing follows them.
    ASSERT_EQ(SpeicherBlockweiseSchreiben(32, daten, kKennlinien, kKeinPort, &senden), 0);
    const std::vector<std::string> r = Box().Requests();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[4], "#1M1C04\r");
    EXPECT_EQ(r[5], "#1M1S02\r");
    EXPECT_EQ(Box().Box('1').mode, 0x01 | 0x02);  // the start/stop bit stays
    // The pop-up after each block: 100 x written / length, whole percent.
    EXPECT_EQ(titel_, "Daten senden");
    EXPECT_EQ(text_, "Daten senden");
    // For 200 bytes from 32: 32 written gives 16, 96 gives 48, 160 gives 80, 200 gives 100.
    EXPECT_THAT(prozente_, ::testing::IsSupersetOf({16, 48, 80, 100}));
    EXPECT_EQ(prozente_.back(), 100);
    // The pop-up is removed once the write has ended.
    EXPECT_EQ(d_->ActivePopup(), 0);

    // The curve kind the other way round.
    Box().ClearRequests();
    ASSERT_EQ(SpeicherBlockweiseSchreiben(0, daten, kKurven, kKeinPort, nullptr), 0);
    EXPECT_THAT(Modusbefehle(), ElementsAre("#1M1C02\r", "#1M1S04\r"));
    EXPECT_EQ(Box().Box('1').mode, 0x01 | 0x04);
}

TEST_F(Blocktransfer, DerErsteFehlerEndetSofort) {
    struct Fall {
        const char* was;
        sim::FaultOrder fehler;
        int code;
        std::size_t bloecke;
        std::vector<std::string> modus;
    };
    // Skip(2) lets two BDW requests pass and faults the third, so three blocks go out; a failed
    // block sends no mode command, and a refused clear stops before the set.
    const Fall faelle[] = {
        {"NAK at block 3",
         sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(2),
         -402127,
         3,
         {}},
        {"silence at block 1",
         sim::FaultOrder(sim::Fault::kSilence).Command("BDW"),
         -403129,
         1,
         {}},
        {"clearing the other bit refused",
         sim::FaultOrder(sim::Fault::kNak).Command("M1C"),
         -402165,
         4,
         {"#1M1C04\r"}},
        {"setting its own refused",
         sim::FaultOrder(sim::Fault::kCan).Command("M1S"),
         -405166,
         4,
         {"#1M1C04\r", "#1M1S02\r"}},
    };
    const std::vector<std::uint8_t> daten = Muster(200);
    const Fortschrittsanzeige senden{"Daten senden", "Daten senden"};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Faults and the mode byte are reset for each case so an earlier fault order or a set bit
        // does not reach the next one.
        Box().ClearFaults();
        Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0; });
        Box().InjectFault(f.fehler);
        Box().ClearRequests();
        EXPECT_EQ(SpeicherBlockweiseSchreiben(32, daten, kKennlinien, kKeinPort, &senden), f.code);
        EXPECT_EQ(Bloecke("BDW").size(), f.bloecke);
        EXPECT_EQ(Modusbefehle(), f.modus);
        EXPECT_EQ(d_->ActivePopup(), 0);  // the pop-up is gone
        // Where the set was never sent, the mode byte, started at 0, must still be 0.
        if (f.modus.size() < 2) {
            EXPECT_EQ(Box().Box('1').mode, 0);
        }
    }
}

TEST_F(Blocktransfer, LesenPrueftZuerstDasModusbyte) {
    struct Fall {
        int modus;
        int code;
    };
    // A read with kKennlinien passes with 0x02 set and 0x04 clear whatever 0x01 does; 0x00, 0x04
    // and 0x06 give the caller's refusal code.
    const Fall faelle[] = {
        {0x02, 0}, {0x03, 0}, {0x00, kVerweigert}, {0x04, kVerweigert}, {0x06, kVerweigert},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modus);
        Box().WithBox('1', [&](sim::BoxState& b) { b.mode = f.modus; });
        Box().ClearRequests();
        std::vector<std::uint8_t> puffer(10, 0xAA);
        EXPECT_EQ(SpeicherBlockweiseLesen(0, puffer, kKennlinien, kKeinPort, kVerweigert, nullptr),
                  f.code);
        // Ten bytes fit one block; a refused read asks for none and leaves the 0xAA filler in the
        // buffer.
        EXPECT_EQ(Bloecke("BDR").size(), f.code == 0 ? 1u : 0u);
        if (f.code != 0) {
            EXPECT_EQ(puffer, std::vector<std::uint8_t>(10, 0xAA));
        }
    }
    // A failed mode read is passed on, and nothing else is asked.
    Box().InjectFault(sim::FaultOrder(sim::Fault::kSilence).Command("M1R"));
    Box().ClearRequests();
    std::vector<std::uint8_t> puffer(10);
    EXPECT_EQ(SpeicherBlockweiseLesen(0, puffer, kKennlinien, kKeinPort, kVerweigert, nullptr),
              -403156);
    EXPECT_THAT(Box().Requests(), ElementsAre("#1M1R\r"));
}

TEST_F(Blocktransfer, LesenMitFortschrittUndFehlerMittendrin) {
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x04; });
    const Fortschrittsanzeige lesen{"Daten lesen", "Daten lesen"};
    std::vector<std::uint8_t> puffer(300);
    // 300 bytes are read as 64, 64, 64, 64 and 44; the whole part of 100 x read / 300 gives 21,
    // 42, 64, 85 and 100.
    ASSERT_EQ(SpeicherBlockweiseLesen(0, puffer, kKurven, -122431, -1018471, &lesen), 0);
    EXPECT_EQ(titel_, "Daten lesen");
    EXPECT_THAT(prozente_, ::testing::IsSupersetOf({21, 42, 64, 85, 100}));
    EXPECT_EQ(d_->ActivePopup(), 0);

    // The third BDR reply carries a wrong checksum; the read stops there with its error and still
    // removes its pop-up.
    Box().InjectFault(sim::FaultOrder(sim::Fault::kWrongSum).Command("BDR").Skip(2));
    Box().ClearRequests();
    EXPECT_EQ(SpeicherBlockweiseLesen(0, puffer, kKurven, -122431, -1018471, &lesen), -406114);
    EXPECT_EQ(Bloecke("BDR").size(), 3u);
    EXPECT_EQ(d_->ActivePopup(), 0);
}

TEST_F(Blocktransfer, KeineBytesFragenEinenBlockAnDenDerBefehlAblehnt) {
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x04; });
    std::vector<std::uint8_t> nichts;
    // Reading zero bytes still reads the mode byte first, then ends with this code and no BDR
    // request on the line.
    EXPECT_EQ(SpeicherBlockweiseLesen(0, nichts, kKurven, -122431, -1018471, nullptr), -895094);
    EXPECT_THAT(Box().Requests(), ElementsAre("#1M1R\r"));
    // Writing no bytes sends no block, only the mode bits.
    Box().ClearRequests();
    EXPECT_EQ(SpeicherBlockweiseSchreiben(0, nichts, kKurven, -122430, nullptr), 0);
    EXPECT_THAT(Box().Requests(), ElementsAre("#1M1C02\r", "#1M1S04\r"));
}

TEST_F(Blocktransfer, PortUndAdresseAusDemVerbindungsfenster) {
    sim::BoxState sieben;
    sieben.address = '7';
    // A second box at address '7'; choosing it in the connection window sends every request to
    // '#7', and box '1' keeps mode 0.
    Box().AddBox(sieben);
    Waehle(gCompanel, COMPNL_ADRESSE, '7');
    Box().ClearRequests();
    const std::vector<std::uint8_t> daten = Muster(3);
    ASSERT_EQ(SpeicherBlockweiseSchreiben(0, daten, kKurven, -122430, nullptr), 0);
    EXPECT_THAT(Box().Requests(),
                ElementsAre("#7BDW4000000030B30550091\r", "#7M1C02\r", "#7M1S04\r"));
    EXPECT_EQ(Box().Box('1').mode, 0);

    // No port: the caller's code, nothing on the line, no pop-up.
    ASSERT_EQ(ComPortSchliessen(), 0);
    Box().ClearRequests();
    const Fortschrittsanzeige senden{"Daten senden", "Daten senden"};
    // With the port closed, both functions return the caller's no-port code before any request or
    // progress drawing.
    EXPECT_EQ(SpeicherBlockweiseSchreiben(0, daten, kKurven, -122430, &senden), -122430);
    std::vector<std::uint8_t> puffer(3);
    EXPECT_EQ(SpeicherBlockweiseLesen(0, puffer, kKurven, -122431, -1018471, &senden), -122431);
    EXPECT_TRUE(Box().Requests().empty());
    EXPECT_TRUE(prozente_.empty());
}

}  // namespace
