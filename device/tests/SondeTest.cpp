// What dmv7-probe asks of each port, against the scripted port: the line settings
// of the box on every port, its own short time-out, and every address asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/tools/Sonde.h"
#include "platform/rs232/fake_port.h"
#include "tests/support/BoxLeitung.h"

namespace {

TEST(Sonde, FragtJedenPortMitDenLeitungseinstellungenDerBox) {
    rs232::fake::Port& port = rs232::fake::Reset();
    EXPECT_EQ(Dmv7PortSuchen(), 0);  // nobody answers
    ASSERT_EQ(port.opens.size(), 8u);
    std::string frage;
    for (const char a : std::string("123456789abcdef")) {
        frage += std::string("#") + a + "IDR\r";
    }
    std::string alle;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(port.opens[static_cast<std::size_t>(n - 1)], dmv7test::BoxLeitung(n));
        EXPECT_EQ(port.times[static_cast<std::size_t>(n - 1)].port, n);
        EXPECT_EQ(port.times[static_cast<std::size_t>(n - 1)].seconds, 0.1);
        alle += frage;
    }
    EXPECT_EQ(port.closes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(port.written, alle);
}

TEST(Sonde, EndetBeimErstenDmv7) {
    rs232::fake::Port& port = rs232::fake::Reset();
    const std::string antwort = "\x06#1QEL-DMV7R_V1.0\r";
    port.replies.assign(antwort.begin(), antwort.end());
    EXPECT_EQ(Dmv7PortSuchen(), 1);
    EXPECT_EQ(port.opens.size(), 1u);
    EXPECT_EQ(port.closes, std::vector<int>{1});
    EXPECT_EQ(port.written, "#1IDR\r");

    // Another device of the family does not count.
    rs232::fake::Port& zweiter = rs232::fake::Reset();
    const std::string fremd = "\x06#1QEL-TZN6_V2.1\r";
    zweiter.replies.assign(fremd.begin(), fremd.end());
    EXPECT_EQ(Dmv7PortSuchen(), 0);
    EXPECT_EQ(zweiter.opens.size(), 8u);
}

}  // namespace
