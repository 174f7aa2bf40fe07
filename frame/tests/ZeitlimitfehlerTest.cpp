// A port that opens but refuses its read time-out counts as not opened. A
// pseudo-terminal cannot refuse it, so this test runs against a scripted port.
#include <string>

#include "platform/rs232/rs232.h"
#include "tests/support/Programmtest.h"

namespace {
int sgOeffnungen = 0;
int sgSchliessungen = 0;
}  // namespace

// The scripted port: every call of the serial library, the time-out refused.
namespace rs232 {
int OpenComConfig(int, const char*, long, int, int, int, int, int) {
    ++sgOeffnungen;
    return 0;
}
int CloseCom(int) {
    ++sgSchliessungen;
    return 0;
}
int SetComTime(int, double) {
    return -1;
}
int ComWrt(int, const char*, int count) {
    return count;
}
int ComRdByte(int) {
    return -1;
}
int GetOutQLen(int) {
    return 0;
}
int FlushInQ(int) {
    return 0;
}
int FlushOutQ(int) {
    return 0;
}
int WaitOutQEmpty(int, double) {
    return 0;
}
std::string HostDevicePath(const std::string& name) {
    return name;
}
}  // namespace rs232

namespace frametest {

using dmv7test::Programmtest;
namespace {

class Zeitlimitfehler : public Programmtest {};

TEST_F(Zeitlimitfehler, PortOhneLesezeitGiltAlsNichtGeoeffnet) {
    ASSERT_EQ(Starten(), 0);
    Waehle(gCompanel, COMPNL_PORT, 2);
    EXPECT_EQ(sgOeffnungen, 1);
    EXPECT_EQ(sgSchliessungen, 1);
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), -1);
    ErwarteFehler(-111005, "Konnte kein Timeout für die serielle Schnittstelle setzten");
    // Nor is it the port the picture reconnects to.
    Klick(gMainpanel, MAINPANEL_PICTURERING);
    EXPECT_EQ(sgOeffnungen, 1);
    EXPECT_EQ(OffenerComPort(), -1);
}

}  // namespace
}  // namespace frametest
