// The "direkt" section of the settings file: what a start reads into the window and
// what the end writes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "direct/DirektPanelIntern.h"
#include "direct/tests/Direkttest.h"
#include "frame/Steuerung.h"
#include "platform/ini/ini.h"

namespace direkttest {
namespace {

using Einstellungen = Direktfenster;

TEST_F(Einstellungen, StartLiestNurWasDieDateiHat) {
    // Only keys present in the file change the window: kurve2 = 0 clears box and trace 2, kurve3 =
    // 7 and kurve4 = ja leave them on, and grenze3 takes 2.5, while grenze4 = nan and grenze1 =
    // 1e999 leave the limit at 10.
    StartenMitBox(
        "[direkt]\nkurve2 = 0\nkurve3 = 7\ngrenze3 = 2.5\nkurve4 = ja\ngrenze4 = nan\n"
        "grenze1 = 1e999\n");
    const int boxen[] = {1, 0, 1, 1};
    const double grenzen[] = {10.0, 10.0, 2.5, 10.0};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(IntWert(gDirektpanel, kPlotBox[n]), boxen[n]);
        EXPECT_EQ(TraceSichtbar(n + 1), boxen[n]);
        EXPECT_EQ(Zahl(kGrenzfeld[n]), grenzen[n]);
    }
}

TEST_F(Einstellungen, EinsZeigtKeineVerborgeneSpur) {
    StartenMitBox();
    // Clicking the box hides trace 1 first, so the reading below starts from a hidden trace.
    Klick(gDirektpanel, DIREKTPNL_PLOT1);
    ASSERT_EQ(TraceSichtbar(1), 0);
    ini::IniText ini = ini::Ini_New(1);
    ASSERT_EQ(ini::Ini_ReadFromString(ini, "[direkt]\nkurve1 = 1\n"), 0);
    // Reading kurve1 = 1 sets the box back to 1 but leaves trace 1 hidden: reading the settings
    // does not redraw the trace.
    EXPECT_EQ(ReadIniDirektpanel(ini), 0);
    ini::Ini_Dispose(ini);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_PLOT1), 1);
    EXPECT_EQ(TraceSichtbar(1), 0);
}

TEST_F(Einstellungen, EndeSchreibtAlleAchtSchluessel) {
    // The end writes all eight keys: grenze2 as read from the file, box 3 as cleared by the click,
    // the negative limit 4 unchanged, and the defaults for the rest.
    StartenMitBox("[direkt]\ngrenze2 = 3.25\n");
    Klick(gDirektpanel, DIREKTPNL_PLOT3);
    d_->EnterNumber(gDirektpanel, DIREKTPNL_BEGRENZUNG4, -1.5);
    SteuerungBeenden();

    ini::IniText ini = ini::Ini_New(1);
    ASSERT_EQ(ini::Ini_ReadFromFile(ini, "dmv7Steuerung.ini"), 0);
    const int boxen[] = {1, 1, 0, 1};
    const double grenzen[] = {10.0, 3.25, 10.0, -1.5};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        int kurve = -1;
        double grenze = 0.0;
        EXPECT_EQ(ini::Ini_GetInt(ini, "direkt", "kurve" + std::to_string(n + 1), &kurve), 1);
        EXPECT_EQ(ini::Ini_GetDouble(ini, "direkt", "grenze" + std::to_string(n + 1), &grenze), 1);
        EXPECT_EQ(kurve, boxen[n]);
        EXPECT_EQ(grenze, grenzen[n]);
    }
    ini::Ini_Dispose(ini);
    // The section stands between "com" and the later ones, as the file keeps it sorted.
    const std::string text = LiesDatei("dmv7Steuerung.ini");
    EXPECT_LT(text.find("[com]"), text.find("[direkt]"));
    EXPECT_LT(text.find("[direkt]"), text.find("[konfig]"));
}

}  // namespace
}  // namespace direkttest
