// Every callback name the resource binds, in every panel and menu bar of every part,
// is one the program registers: the frame's own and those of the three window modules.
// So a typo fails here even in a window whose panel no test loads yet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Programm.h"
#include "frame/Steuerung.h"
#include "platform/ui/resource.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// "<file>:<line>: <name>" for every name the program has not registered.
std::vector<std::string> FehlendeNamen(const ui::res::File& f) {
    std::vector<std::string> fehlend;
    auto melden = [&](int source, int line, const std::string& name) {
        fehlend.push_back(f.sources[source] + ":" + std::to_string(line) + ": " + name);
    };
    for (const auto& p : f.panels) {
        if (!p.callbackName.empty() && ui::FindCallback(p.callbackName) == nullptr) {
            melden(p.source, p.callbackLine, p.callbackName);
        }
        for (const auto& c : p.controls) {
            if (!c.data.callbackName.empty() && ui::FindCallback(c.data.callbackName) == nullptr) {
                melden(p.source, c.line, c.data.callbackName);
            }
        }
    }
    for (const auto& b : f.bars) {
        for (const auto& e : b.entries) {
            if (!e.entry.callbackName.empty() &&
                ui::FindMenuCallback(e.entry.callbackName) == nullptr) {
                melden(b.source, e.line, e.entry.callbackName);
            }
        }
    }
    return fehlend;
}

class Callbacknamen : public ::testing::Test {
  protected:
    // What the program registers: the frame at start-up, the modules before it.
    void SetUp() override {
        ui::ClearCallbackRegistry();
        FenstermoduleAnmelden();
        SteuerungCallbacksRegistrieren();
    }
    void TearDown() override { ui::ClearCallbackRegistry(); }
};

TEST_F(Callbacknamen, JederNameDerRessourceIstAngemeldet) {
    ui::res::File f;
    std::string fehler;
    ASSERT_TRUE(ui::res::ParseFile(DMV7_TEST_UIR, DMV7_TEST_UIR, &f, &fehler)) << fehler;
    ASSERT_GE(f.parts.size(), 6u) << "one part per window";
    EXPECT_THAT(FehlendeNamen(f), ::testing::IsEmpty());
}

// The check itself finds a misspelt name in a part, in a control, a panel and a menu.
TEST_F(Callbacknamen, TippfehlerInEinemTeilWirdMitStelleGemeldet) {
    dmv7test::TempDir ordner("dmv7-callbacknamen");
    const std::string ressource = ordner.File("programm.uir");
    dmv7test::Spit(ressource, "include \"gut.uir\"\ninclude \"falsch.uir\"\n");
    dmv7test::Spit(ordner.File("gut.uir"),
                   "panel GUT callback=Mainpanel_Callback\n"
                   "    control A command callback=Mainbuttons_Callback\n"
                   "end\n");
    dmv7test::Spit(ordner.File("falsch.uir"),
                   "panel FALSCH callback=Mainpanel_Calback\n"
                   "    control A command callback=Mainbutons_Callback\n"
                   "end\n"
                   "menubar FALSCHMENUE\n"
                   "    menu DATEI \"Datei\"\n"
                   "        item BEENDEN \"Beenden\" callback=Menu_Com_Dattei\n"
                   "    end\n"
                   "end\n");
    ui::res::File f;
    std::string fehler;
    ASSERT_TRUE(ui::res::ParseFile(ressource, "programm.uir", &f, &fehler)) << fehler;
    EXPECT_THAT(FehlendeNamen(f), ::testing::ElementsAre("falsch.uir:1: Mainpanel_Calback",
                                                         "falsch.uir:2: Mainbutons_Callback",
                                                         "falsch.uir:6: Menu_Com_Dattei"));
}

}  // namespace
