// The two error pop-ups of the error module.
#include <gtest/gtest.h>

#include "frame/Fehlerpopup.h"
#include "platform/ui/testing/driver.h"

namespace {

TEST(Fehlerpopup, TitelUndText) {
    ui::testing::Driver d;
    d.ExpectMessage("Fehler #122232", "Serielle Schnittstelle ist nicht geöffnet");
    QEL_Fehlerpopup(-122232);
    d.ExpectMessage("Fehler #2004", "Ein Fehler ist aufgetreten");
    QEL_Fehlerpopup(-2004);
    d.ExpectMessage("Verbindung #403012", "Keine Antwort vom Gerät");
    QEL_Fehlerpopup2(-403012, "Verbindung");
    EXPECT_TRUE(d.ScriptDone());
}

TEST(Fehlerpopup, KlasseMinus6BleibtStumm) {
    ui::testing::Driver d;  // any pop-up would fail the test
    QEL_Fehlerpopup(-6123);
    QEL_Fehlerpopup2(-6999, "Still");
    EXPECT_TRUE(d.PopupsShown().empty());
}

}  // namespace
