// What the connection window asks of the serial port on every road that opens it:
// the line settings and the read time-out the box needs. A pseudo-terminal takes
// any settings, so this runs against the scripted port that records them.
#include <string>
#include <vector>

#include "platform/rs232/fake_port.h"
#include "tests/support/BoxLeitung.h"
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

class PortEinstellung : public Programmtest {};

// 9600 Bd, odd parity, 7 data bits, 1 stop bit, 512-byte queues on "comN", then a
// read time-out of 0.5 s on the same port.
void ErwarteLeitung(const rs232::fake::Port& port, int nummer) {
    ASSERT_EQ(port.opens.size(), 1u);
    EXPECT_EQ(port.opens[0], dmv7test::BoxLeitung(nummer));
    ASSERT_EQ(port.times.size(), 1u);
    EXPECT_EQ(port.times[0].port, nummer);
    EXPECT_EQ(port.times[0].seconds, 0.5);
}

TEST_F(PortEinstellung, PortRing) {
    rs232::fake::Port& port = rs232::fake::Reset();
    ASSERT_EQ(Starten(), 0);
    Waehle(gCompanel, COMPNL_PORT, 2);
    EXPECT_EQ(OffenerComPort(), 2);
    ErwarteLeitung(port, 2);
}

TEST_F(PortEinstellung, GespeicherterPortBeimStart) {
    rs232::fake::Port& port = rs232::fake::Reset();
    SchreibeIni("[com]\nport = 5\nlport = 5\n");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(OffenerComPort(), 5);
    ErwarteLeitung(port, 5);
}

TEST_F(PortEinstellung, PortbildVerbindetWieder) {
    rs232::fake::Port& port = rs232::fake::Reset();
    SchreibeIni("[com]\nport = -1\nlport = 7\n");
    ASSERT_EQ(Starten(), 0);
    Klick(gKonfigpanel, KONFIGPNL_PICTURERING);
    EXPECT_EQ(OffenerComPort(), 7);
    ErwarteLeitung(port, 7);
}

}  // namespace
}  // namespace frametest
