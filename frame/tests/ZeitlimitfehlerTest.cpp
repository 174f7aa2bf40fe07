// A port that opens but refuses its read time-out counts as not opened. A
// pseudo-terminal cannot refuse it, so this test runs against a scripted port.
#include <vector>

#include "platform/rs232/fake_port.h"
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

class Zeitlimitfehler : public Programmtest {};

TEST_F(Zeitlimitfehler, PortOhneLesezeitGiltAlsNichtGeoeffnet) {
    rs232::fake::Port& port = rs232::fake::Reset();
    port.setTime = -1;
    ASSERT_EQ(Starten(), 0);
    Waehle(gCompanel, COMPNL_PORT, 2);
    EXPECT_EQ(port.opens.size(), 1u);
    EXPECT_EQ(port.closes, std::vector<int>{2});
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), -1);
    ErwarteFehler(-111005, "Konnte kein Timeout für die serielle Schnittstelle setzten");
    // Nor is it the port the picture reconnects to.
    Klick(gMainpanel, MAINPANEL_PICTURERING);
    EXPECT_EQ(port.opens.size(), 1u);
    EXPECT_EQ(OffenerComPort(), -1);
}

}  // namespace
}  // namespace frametest
