// Request frames and answer parsing, byte for byte, without a port.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "device/Geraeteprotokoll.h"

namespace gp = Geraeteprotokoll;

namespace {

// One request-builder case. bauen is a captureless lambda converted to a plain function pointer;
// rahmen is the whole expected frame when code is 0 and is not checked otherwise.
struct RahmenFall {
    const char* name;
    int code;
    std::string rahmen;  // expected frame when code is 0
    int (*bauen)(std::string*);
};

// The checksum of these bytes is 1 + 0x01 + 0xAB + 0xFF = 0x01AC, which ends both the write frame
// and the echoed read answer.
const unsigned char kDreiBytes[] = {0x01, 0xAB, 0xFF};
// Sixty-four zero bytes, the largest block a write accepts; a count of 65 is rejected.
const unsigned char kNullBytes[64] = {};

// Each row builds one request; the codes are those the command table assigns.
const RahmenFall kRahmen[] = {
    {"ID", 0, "#1IDR\r", [](std::string* r) { return gp::IDLesenAnfrage('1', r); }},
    {"ID f", 0, "#fIDR\r", [](std::string* r) { return gp::IDLesenAnfrage('f', r); }},
    {"ID upper B", -400006, "", [](std::string* r) { return gp::IDLesenAnfrage('B', r); }},
    {"ID 0", -400006, "", [](std::string* r) { return gp::IDLesenAnfrage('0', r); }},
    {"ID all", -400006, "", [](std::string* r) { return gp::IDLesenAnfrage('&', r); }},
    {"ID g", -400006, "", [](std::string* r) { return gp::IDLesenAnfrage('g', r); }},

    {"DF start", 0, "#1DF1\r",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('1', "start", r); }},
    {"DF stopp", 0, "#&DF2\r",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('&', "stopp", r); }},
    {"DF berechnen", 0, "#9DF5\r",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('9', "berechnen", r); }},
    {"DF Start", -401035, "",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('1', "Start", r); }},
    {"DF null", -401035, "",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('1', nullptr, r); }},
    {"DF address first", -400034, "",
     [](std::string* r) { return gp::DeviceFunctionAnfrage('A', "Start", r); }},

    {"input e3", 0, "#aV3R\r",
     [](std::string* r) { return gp::EingangLesenAnfrage('a', "e3", r); }},
    {"input to all", -400043, "",
     [](std::string* r) { return gp::EingangLesenAnfrage('&', "e1", r); }},
    {"input e5", -401044, "", [](std::string* r) { return gp::EingangLesenAnfrage('1', "e5", r); }},
    {"input e0", -401044, "", [](std::string* r) { return gp::EingangLesenAnfrage('1', "e0", r); }},
    {"input a1", -401044, "", [](std::string* r) { return gp::EingangLesenAnfrage('1', "a1", r); }},
    {"input e11", -401044, "",
     [](std::string* r) { return gp::EingangLesenAnfrage('1', "e11", r); }},

    {"output 10", 0, "#1V1W10.000\r",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a1", 10.0, r); }},
    {"output 0", 0, "#1V1W0.000\r",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a1", 0.0, r); }},
    {"output 5 a4 all", 0, "#&V4W5.000\r",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('&', "a4", 5, r); }},
    {"output rounds", 0, "#2V2W1.235\r",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('2', "a2", 1.23456, r); }},
    {"output minus zero", 0, "#1V3W0.000\r",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a3", -0.0, r); }},
    {"output a1 high", -500056, "",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a1", 10.0001, r); }},
    {"output a2 low", -500057, "",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a2", -0.001, r); }},
    {"output a3 high", -500058, "",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a3", 11.0, r); }},
    {"output a4 nan", -500059, "",
     [](std::string* r) {
         // NaN compares false against any bound, yet the row expects it to be rejected with a4's
         // limit code. Each of a1 to a4 has its own out-of-limit code, from -500056 to -500059,
         // and a5 is refused as a parameter whatever the value.
         return gp::AusgangSchreibenAnfrage('1', "a4", std::numeric_limits<double>::quiet_NaN(), r);
     }},
    {"output a5 any value", -401060, "",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('1', "a5", 50.0, r); }},
    {"output address first", -400055, "",
     [](std::string* r) { return gp::AusgangSchreibenAnfrage('G', "a1", 50.0, r); }},

    {"status 1", 0, "#1S1R\r", [](std::string* r) { return gp::StatusLesenAnfrage('1', 1, r); }},
    {"status 2", 0, "#eS2R\r", [](std::string* r) { return gp::StatusLesenAnfrage('e', 2, r); }},
    {"status 3", -401136, "", [](std::string* r) { return gp::StatusLesenAnfrage('1', 3, r); }},
    {"status to all", -400135, "",
     [](std::string* r) { return gp::StatusLesenAnfrage('&', 3, r); }},

    {"mode read", 0, "#1M1R\r", [](std::string* r) { return gp::ModusLesenAnfrage('1', r); }},
    {"mode read all", -400150, "", [](std::string* r) { return gp::ModusLesenAnfrage('&', r); }},
    {"mode set all", 0, "#&M1S01\r",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('&', 1, 0x01, r); }},
    {"mode clear", 0, "#1M1C06\r",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('1', 0, 0x06, r); }},
    {"mode set upper hex", 0, "#bM1SAB\r",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('b', -5, 0xAB, r); }},
    {"mode address", -400160, "",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('F', 1, 1, r); }},
    {"mode mask too wide", -202161, "",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('1', 1, 0x100, r); }},
    {"mode mask negative", -202161, "",
     [](std::string* r) { return gp::ModusSchreibenAnfrage('1', 1, -1, r); }},

    {"BDW example", 0, "#1BDW40100000301ABFF01AC\r",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 4, 0x0100, 3, kDreiBytes, r); }},
    {"BDW empty", 0, "#1BDW4010000000001\r",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 4, 0x0100, 0, nullptr, r); }},
    {"BDW keeps lower address", 0, "#cBDW4FFFF000301ABFF01AC\r",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('c', 4, 0xFFFF, 3, kDreiBytes, r); }},
    {"BDW address", -400118, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('0', 3, -1, 65, kDreiBytes, r); }},
    {"BDW start before count", -894119, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 3, 65536, 65, kDreiBytes, r); }},
    {"BDW start negative", -894119, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 4, -1, 1, kDreiBytes, r); }},
    {"BDW count 65", -895120, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 3, 0, 65, kNullBytes, r); }},
    {"BDW count negative", -895120, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 4, 0, -1, kNullBytes, r); }},
    {"BDW type", -896121, "",
     [](std::string* r) { return gp::SpeicherSchreibenAnfrage('1', 3, 0, 64, kNullBytes, r); }},

    {"BDR", 0, "#2BDR4ABCD0040\r",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('2', 4, 0xABCD, 64, r); }},
    {"BDR max", 0, "#dBDR40000FFFF\r",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('d', 4, 0, 65535, r); }},
    {"BDR to all", -400092, "",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('&', 4, 0, 1, r); }},
    {"BDR start", -894093, "",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('1', 4, 70000, 0, r); }},
    {"BDR count 0", -895094, "",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('1', 5, 0, 0, r); }},
    {"BDR count 65536", -895094, "",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('1', 4, 0, 65536, r); }},
    {"BDR type", -896095, "",
     [](std::string* r) { return gp::SpeicherLesenAnfrage('1', 5, 0, 1, r); }},

    {"TZN6 baud", 0, "#1BRW9600\r",
     [](std::string* r) { return gp::BaudrateSchreibenAnfrage(1, 9600, r); }},
    {"TZN6 baud common", 0, "#9BRW38400\r",
     [](std::string* r) { return gp::BaudrateSchreibenAnfrage(9, 38400, r); }},
    {"TZN6 baud address", -400016, "",
     [](std::string* r) { return gp::BaudrateSchreibenAnfrage(10, 57600, r); }},
    {"TZN6 baud rate", -125017, "",
     [](std::string* r) { return gp::BaudrateSchreibenAnfrage(0, 57600, r); }},
    {"TZN6 address", 0, "#3DAW5\r",
     [](std::string* r) { return gp::AdresseSchreibenAnfrage(3, 5, r); }},
    {"TZN6 address 9", -400025, "",
     [](std::string* r) { return gp::AdresseSchreibenAnfrage(9, 1, r); }},
    {"TZN6 new address 9", -401026, "",
     [](std::string* r) { return gp::AdresseSchreibenAnfrage(8, 9, r); }},
};

// A frame is '#', the address character, the command and its arguments, then CR. Addresses '1'-'9'
// and 'a'-'f' pass, 'B', '0' and 'g' fail, and '&' passes only for commands that may go to all
// devices. Rows named "address first" give both a bad address and a bad argument and expect the
// address code.
TEST(Anfrage, FramesAndArgumentChecksAsTheCommandTable) {
    // Outputs print with three decimals, so 1.23456 becomes 1.235 and -0.0 becomes 0.000 with no
    // sign. A mode write uses S for any non-zero flag (even -5) and C for zero, and the mask is
    // two upper-case hex digits from 0 to 0xFF. Memory checks run start, count, type: start 65536
    // with count 65 gives the start code, and count 0 with type 5 gives the count code.
    for (const RahmenFall& fall : kRahmen) {
        // The sentinel shows that a failed build leaves the output untouched and a good one
        // replaces it.
        std::string rahmen = "unchanged";
        // TZN6 addresses are numbers. A baud write accepts 9 and rejects 10, while an address
        // write rejects 9 both as the old and as the new address. 57600 fails as a rate.
        EXPECT_EQ(fall.bauen(&rahmen), fall.code) << fall.name;
        EXPECT_EQ(rahmen, fall.code == 0 ? fall.rahmen : "unchanged") << fall.name;
    }
}

// '#1BDW4' (6 characters), start and count (8), 64 bytes as 128 hex digits, checksum (4) and CR
// add up to 147. Zero bytes leave only the initial 1, so the frame ends in 0001 and CR from index
// 142.
TEST(Anfrage, LongestWriteFrameIs147Characters) {
    std::string rahmen;
    ASSERT_EQ(gp::SpeicherSchreibenAnfrage('1', 4, 0, 64, kNullBytes, &rahmen), 0);
    EXPECT_EQ(rahmen.size(), 147u);
    EXPECT_EQ(rahmen.substr(142), "0001\r");
}

// The sum starts at 1, adds each byte and keeps the low 16 bits: for kDreiBytes that is 1 + 1 +
// 171 + 255 = 428 = 0x01AC, and with no bytes only the 1 remains.
TEST(Speichersumme, OnePlusTheBytesModulo65536) {
    EXPECT_EQ(Speichersumme(kDreiBytes, 3), 0x01AC);
    EXPECT_EQ(Speichersumme(nullptr, 0), 1);
    std::vector<unsigned char> voll(257, 0xFF);  // 1 + 257 * 255 = 65536
    EXPECT_EQ(Speichersumme(voll.data(), voll.size()), 0);
}

// Every char value is tried, including the 128 outside ASCII. Only the three digit ranges map to 0
// to 15; anything else must give -1.
TEST(Hexchar2Int, EveryCharacter) {
    for (int c = -128; c < 128; ++c) {
        int erwartet = -1;
        if (c >= '0' && c <= '9')
            erwartet = c - '0';
        if (c >= 'a' && c <= 'f')
            erwartet = c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            erwartet = c - 'A' + 10;
        EXPECT_EQ(Hexchar2Int(static_cast<char>(c)), erwartet) << c;
    }
}

// The answer byte maps onto the four codes by position: ACK 0x06 to 0, NAK 0x15 to the first, CAN
// 0x18 to the second, -1 to the third and any other byte to the fourth.
TEST(Quittung, EachByteGivesItsCode) {
    const gp::Quittungscodes codes{-1, -2, -3, -4};
    EXPECT_EQ(gp::QuittungAuswerten(0x06, codes), 0);
    EXPECT_EQ(gp::QuittungAuswerten(0x15, codes), -1);
    EXPECT_EQ(gp::QuittungAuswerten(0x18, codes), -2);
    EXPECT_EQ(gp::QuittungAuswerten(-1, codes), -3);
    EXPECT_EQ(gp::QuittungAuswerten('#', codes), -4);
    // 0x86 is ACK with the top bit set; it must not count as ACK, so the whole byte is compared.
    EXPECT_EQ(gp::QuittungAuswerten(0x86, codes), -4);
}

// An ID answer is '#', the requested address, 1 to 26 characters and CR, 29 bytes at most; a 27th
// character reaches that limit before the CR. A space, tab, NUL or DEL in the text fails.
TEST(IDAntwort, Outcomes) {
    struct Fall {
        std::string antwort;
        int code;
        std::string id;
    };
    const std::string lang26(26, 'X');
    const Fall faelle[] = {
        {"#1QEL-DMV7R_V1.0\r", 0, "QEL-DMV7R_V1.0"},
        {"#1" + lang26 + "\r", 0, lang26},
        {"#1" + std::string(27, 'X'), -404015, ""},  // limit reached without CR
        {"#2QEL-DMV7R\r", -404015, ""},              // other address
        {"*1QEL-DMV7R\r", -404015, ""},
        {"#1QEL DMV7R\r", -404015, ""},  // space in the text
        {"#1QEL\tDMV7R\r", -404015, ""},
        {std::string("#1QEL\0X\r", 8), -404015, ""},
        {"#1QEL\x7F\r", -404015, ""},
        {"#1\r", -404015, ""},  // empty text
        {"#1", -404015, ""},
        {"", -404015, ""},
    };
    for (const Fall& f : faelle) {
        std::string id = "unchanged";
        // On any failure the id string keeps its previous value.
        EXPECT_EQ(gp::IDLesenAntwort(f.antwort, '1', &id), f.code) << f.antwort;
        EXPECT_EQ(id, f.code == 0 ? f.id : "unchanged") << f.antwort;
    }
}

// The number is an optional sign and digits with at most one point, and it needs at least one
// digit; exponents, hex, nan, inf, commas, spaces and repeated signs or points fail. Address, 'V',
// channel and 'R' must echo the request. '#1V2R', 8 digits and CR make 14 bytes, so a ninth digit
// reaches the limit before the CR.
TEST(EingangAntwort, NumbersOnlyInTheBoxFormat) {
    struct Fall {
        const char* antwort;
        int code;
        double wert;
    };
    const Fall faelle[] = {
        {"#1V2R5.000\r", 0, 5.0},       {"#1V2R10.000\r", 0, 10.0},
        {"#1V2R-0.5\r", 0, -0.5},       {"#1V2R+3\r", 0, 3.0},
        {"#1V2R7\r", 0, 7.0},           {"#1V2R.25\r", 0, 0.25},
        {"#1V2R4.\r", 0, 4.0},          {"#1V2R12345678\r", 0, 12345678.0},  // 14 bytes: the limit
        {"#1V2R123456789", -404054, 0},                                      // cut off by the limit
        {"#1V2R\r", -404054, 0},                                             // empty number
        {"#1V2R-\r", -404054, 0},       {"#1V2R.\r", -404054, 0},
        {"#1V2Rnan\r", -404054, 0},     {"#1V2Rinf\r", -404054, 0},
        {"#1V2R1e300\r", -404054, 0},   {"#1V2R1e3\r", -404054, 0},
        {"#1V2R0x10\r", -404054, 0},    {"#1V2R5,000\r", -404054, 0},
        {"#1V2R1.2.3\r", -404054, 0},   {"#1V2R--1\r", -404054, 0},
        {"#1V2R 5.0\r", -404054, 0},    {"#1V2R5.0 \r", -404054, 0},
        {"#1V1R5.000\r", -404054, 0},  // other channel
        {"#2V2R5.000\r", -404054, 0},  // other address
        {"#1W2R5.000\r", -404054, 0},   {"#1V2W5.000\r", -404054, 0},
        {"#1V2R5.000", -404054, 0},
    };
    for (const Fall& f : faelle) {
        double wert = -99.0;
        EXPECT_EQ(gp::EingangLesenAntwort(f.antwort, '1', '2', &wert), f.code) << f.antwort;
        EXPECT_EQ(wert, f.code == 0 ? f.wert : -99.0) << f.antwort;
    }
}

// setlocale affects the whole process, and a German locale writes a comma; the parser and the
// output frame must both still use a point.
TEST(ZahlLesen, IgnoresTheProgramLocale) {
    // A German locale writes "5,5"; the box always sends a point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // Without that locale the test is skipped and checks nothing.
        GTEST_SKIP() << "no German locale installed";
    }
    double wert = 0;
    EXPECT_TRUE(gp::ZahlLesen("5.5", &wert));
    EXPECT_EQ(wert, 5.5);
    std::string rahmen;
    EXPECT_EQ(gp::AusgangSchreibenAnfrage('1', "a1", 2.5, &rahmen), 0);
    EXPECT_EQ(rahmen, "#1V1W2.500\r");
    // Sets numeric formatting back to the C locale for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

// A status answer is '#', address, 'S', the word, 'R', '$', exactly two hex digits in either case
// and CR; a mode answer uses 'M1R'. A malformed status answer gives -404145. A wrong word echo
// gives -404146 when word 1 was asked for and -404147 when word 2 was. Every mode fault gives
// -404159.
TEST(StatusUndModusAntwort, Outcomes) {
    struct Fall {
        const char* antwort;
        int wort;  // 0: mode read
        int code;
        int wert;
    };
    const Fall faelle[] = {
        {"#1S1R$0A\r", 1, 0, 0x0A},     {"#1S2R$ff\r", 2, 0, 0xFF},    // lower case accepted
        {"#1S2R$1F\r", 2, 0, 0x1F},     {"#1S1R$0\r", 1, -404145, 0},  // one digit
        {"#1S1R$0AB\r", 1, -404145, 0}, {"#1S1R$G0\r", 1, -404145, 0},
        {"#1S1R$ 1\r", 1, -404145, 0},  {"#1S1R0A\r", 1, -404145, 0},
        {"#1S1R$0A", 1, -404145, 0},    {"#1M1R$0A\r", 1, -404145, 0},
        {"#2S1R$0A\r", 1, -404145, 0},  {"#1S1X$0A\r", 1, -404145, 0},
        {"#1S2R$0A\r", 1, -404146, 0},  // echo of word 2 to a request for word 1
        {"#1S1R$0A\r", 2, -404147, 0},  {"#1S3R$0A\r", 2, -404147, 0},
        {"#1M1R$07\r", 0, 0, 0x07},     {"#1M1R$c0\r", 0, 0, 0xC0},
        {"#1M2R$07\r", 0, -404159, 0},  {"#1M1R$7\r", 0, -404159, 0},
        {"#1S1R$07\r", 0, -404159, 0},  {"#1M1R07\r", 0, -404159, 0},
        {"#1M1R$07$\r", 0, -404159, 0},
    };
    for (const Fall& f : faelle) {
        int wert = -99;
        // wort 0 selects the mode reader; any other value is passed on as the status word.
        const int code = f.wort == 0 ? gp::ModusLesenAntwort(f.antwort, '1', &wert)
                                     : gp::StatusLesenAntwort(f.antwort, '1', f.wort, &wert);
        EXPECT_EQ(code, f.code) << f.antwort;
        EXPECT_EQ(wert, f.code == 0 ? f.wert : -99) << f.antwort;
    }
}

// The three bytes of the write example, as the box echoes them back.
const std::string kGuteAntwort = "#1BDR40100000301ABFF01AC\r";

// The good answer has '#1BDR4' at 0-5, start 0100 at 6-9, count 0003 at 10-13, data at 14-19, sum
// 01AC at 20-23 and CR at 24: 25 characters, which is 2n + 19 for n = 3.
TEST(SpeicherAntwort, GoodBlockAndLowerCaseDigits) {
    std::array<unsigned char, 3> daten{};
    ASSERT_EQ(gp::SpeicherLesenAntwort(kGuteAntwort, '1', 4, 0x100, 3, daten.data()), 0);
    EXPECT_EQ(daten, (std::array<unsigned char, 3>{0x01, 0xAB, 0xFF}));
    daten = {};
    ASSERT_EQ(
        gp::SpeicherLesenAntwort("#1BDR40100000301abff01ac\r", '1', 4, 0x100, 3, daten.data()), 0);
    EXPECT_EQ(daten, (std::array<unsigned char, 3>{0x01, 0xAB, 0xFF}));
    // A one-byte block of 00 carries the sum 0001, the initial 1 alone, and the echoed start abcd
    // shows that the header accepts lower case as well.
    ASSERT_EQ(gp::SpeicherLesenAntwort("#1BDR4abcd0001000001\r", '1', 4, 0xABCD, 1, daten.data()),
              0);
    EXPECT_EQ(daten[0], 0);
}

// Missing CR or empty gives -404105, wrong length -404106, any header field unlike the request
// -404107. A bad data digit gives -404108 at index 14 and -404109 at 17, each sum digit at 20 to
// 23 has its own code from -404110 to -404113, and a sum that decodes but differs gives -406114.
TEST(SpeicherAntwort, EachFaultItsCodeAndTheBufferUntouched) {
    // Copy of the good answer with the character at pos replaced.
    auto mit = [](std::size_t pos, char c) {
        std::string s = kGuteAntwort;
        s[pos] = c;
        return s;
    };
    struct Fall {
        std::string antwort;
        int code;
    };
    const Fall faelle[] = {
        {kGuteAntwort.substr(0, 24), -404105},     // no CR
        {"#1BDR40100000301ABFF01A\r", -404106},    // one character short
        {"#1BDR40100000301ABFF01AC0\r", -404106},  // one too many
        {"", -404105},
        {mit(0, '$'), -404107},
        {mit(1, '2'), -404107},
        {mit(4, 'W'), -404107},
        {mit(5, '3'), -404107},
        {mit(9, '1'), -404107},   // start 0x0101
        {mit(13, '4'), -404107},  // count 4
        {mit(7, 'x'), -404107},   // start not hexadecimal
        {mit(14, 'G'), -404108},
        {mit(17, ' '), -404109},
        {mit(20, 'x'), -404110},
        {mit(21, '-'), -404111},
        {mit(22, 'g'), -404112},
        {mit(23, '\0'), -404113},
        {mit(23, 'D'), -406114},
        {mit(15, '2'), -406114},                         // data byte decodes well, sum off
        {mit(14, 'x').replace(20, 4, "zzzz"), -404108},  // first digit fault wins
    };
    // Changing index 15 makes the first byte 0x02, so the computed sum 0x01AD no longer matches
    // the sent 0x01AC; with two faults, the one at the lower index decides the code.
    for (const Fall& f : faelle) {
        // The 0x55 pattern shows that no fault writes any part of the block, even when the data
        // decoded before the sum failed.
        std::array<unsigned char, 3> daten{0x55, 0x55, 0x55};
        EXPECT_EQ(gp::SpeicherLesenAntwort(f.antwort, '1', 4, 0x100, 3, daten.data()), f.code)
            << f.antwort;
        EXPECT_EQ(daten, (std::array<unsigned char, 3>{0x55, 0x55, 0x55})) << f.antwort;
    }
}

}  // namespace
