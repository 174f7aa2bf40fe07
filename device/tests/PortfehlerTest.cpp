// Port failures a pseudo-terminal cannot produce (refused flushes, short or
// failed writes, an output queue that never drains), against a scripted port.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "device/QELPWL4.h"
#include "platform/rs232/fake_port.h"
#include "platform/rs232/rs232.h"

namespace {

struct Fall {
    const char* name;
    std::function<int()> befehl;
    std::array<int, 4> codes;  // input flush, output flush, write failed, short write
};

char id[32];
double wert;
int zahl;
unsigned char block[8];

const Fall kFaelle[] = {
    {"IDLesen", [] { return QELPWL4_IDLesen(1, '1', id); }, {-124148, -123149, -101008, -114009}},
    {"DeviceFunction",
     [] { return QELPWL4_DeviceFunction(1, '1', "start"); },
     {-124148, -123149, -101037, -101038}},
    {"EingangLesen",
     [] { return QELPWL4_EingangLesen(1, '1', "e1", &wert); },
     {-112046, -112046, -101047, -114048}},
    {"AusgangSchreiben",
     [] { return QELPWL4_AusgangSchreiben(1, '1', "a1", 1.0); },
     {-112062, -112062, -101063, -101064}},
    {"StatusLesen",
     [] { return QELPWL4_StatusLesen(1, '1', 1, &zahl); },
     {-124148, -123149, -101138, -114139}},
    {"ModusLesen",
     [] { return QELPWL4_ModusLesen(1, '1', &zahl); },
     {-124148, -123149, -101152, -114153}},
    {"ModusSchreiben",
     [] { return QELPWL4_ModusSchreiben(1, '&', 1, 1); },
     {-112162, -112162, -101163, -101164}},
    {"SpeicherSchreiben",
     [] { return QELPWL4_SpeicherSchreiben(1, '1', 4, 0, 8, block); },
     {-124148, -123149, -101125, -101126}},
    {"SpeicherLesen",
     [] { return QELPWL4_SpeicherLesen(1, '1', 4, 0, 8, block); },
     {-124148, -123149, -101097, -114098}},
    {"BaudrateSchreiben",
     [] { return QELTZN6_BaudrateSchreiben(1, 1, 9600); },
     {-124148, -123149, -101019, -101020}},
    {"AdresseSchreiben",
     [] { return QELTZN6_AdresseSchreiben(1, 1, 2); },
     {-124148, -123149, -101028, -101029}},
};

TEST(Portfehler, EachStepOfEachCommandGivesItsCode) {
    for (const Fall& f : kFaelle) {
        rs232::fake::Port* p = &rs232::fake::Reset();
        p->flushIn = -7;
        EXPECT_EQ(f.befehl(), f.codes[0]) << f.name;
        EXPECT_EQ(p->flushOutCalls, 0) << f.name << ": output queue left alone";
        EXPECT_EQ(p->written, "") << f.name;

        p = &rs232::fake::Reset();
        p->flushOut = -7;
        EXPECT_EQ(f.befehl(), f.codes[1]) << f.name;
        EXPECT_EQ(p->written, "") << f.name;

        p = &rs232::fake::Reset();
        p->write = [](int) { return -7; };
        EXPECT_EQ(f.befehl(), f.codes[2]) << f.name;

        // Fewer bytes taken than the frame holds, down to the CR alone missing.
        for (const auto& kurz : {std::function<int(int)>([](int) { return 3; }),
                                 std::function<int(int)>([](int n) { return n - 1; })}) {
            p = &rs232::fake::Reset();
            p->write = kurz;
            EXPECT_EQ(f.befehl(), f.codes[3]) << f.name;
            EXPECT_EQ(p->read, 0u) << f.name << ": no acknowledgement read";
        }

        // The queue does not drain: the output queue is emptied and the write
        // counts as failed.
        p = &rs232::fake::Reset();
        p->drain = rs232::kErrTimeout;
        EXPECT_EQ(f.befehl(), f.codes[2]) << f.name;
        EXPECT_EQ(p->flushOutCalls, 2) << f.name;
        EXPECT_EQ(p->read, 0u) << f.name << ": no acknowledgement read";
    }
}

TEST(Portfehler, AnAcknowledgementThenAnAnswerByteByByte) {
    rs232::fake::Port* p = &rs232::fake::Reset();
    p->replies = {0x06, '#', '1', 'S', '1', 'R', '$', '0', 'c', '\r', 'x'};
    zahl = -1;
    EXPECT_EQ(QELPWL4_StatusLesen(1, '1', 1, &zahl), 0);
    EXPECT_EQ(zahl, 0x0C);
    EXPECT_EQ(p->read, 10u);  // nothing read beyond CR
    EXPECT_EQ(p->written, "#1S1R\r");

    // A memory read stops at its limit of 2n + 19 characters.
    p = &rs232::fake::Reset();
    p->replies.assign(200, 'F');
    p->replies[0] = 0x06;
    EXPECT_EQ(QELPWL4_SpeicherLesen(1, '1', 4, 0, 8, block), -404105);
    EXPECT_EQ(p->read, 1u + 35u);
}

}  // namespace
