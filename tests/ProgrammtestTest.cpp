// The program fixture with a window module of the test's own: the module's part of
// the resource, its Anmelden and its reset, as a window module brings them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "frame/Fehleranzeige.h"
#include "platform/ui/resource.h"
#include "tests/support/Files.h"
#include "tests/support/Programmtest.h"

namespace {

using ::testing::HasSubstr;

// The probe window in a part of its own, with a pop-up beside it. Its names sort after
// every window of the program, so no constant the program was built with moves.
constexpr const char* kProbeTeil =
    "# the probe module's windows\n"
    "panel ZPROBEPNL title=\"Probe\" top=17 left=1 height=200 width=300 menubar=ZPROBE\n"
    "    control KNOPF command label=\"Knopf\" callback=Probe_Callback\n"
    "    control FEHLERLED led\n"
    "    control FEHLERSTRING string\n"
    "    control FEHLERNR numeric type=int\n"
    "end\n"
    "panel ZPROBEPOPUP title=\"Probe-Popup\" height=100 width=200\n"
    "end\n"
    "menubar ZPROBE\n"
    "    menu DATEI \"Datei\"\n"
    "        item EINS \"Eins\" callback=Menu_Probe\n"
    "    end\n"
    "end\n";

int gKnopfAufrufe = 0;
int gMenueAufrufe = 0;
int gZuruecksetzungen = 0;
bool gOhneKnopfCallback = false;

// The panel's resource id, as the generated constant would give it.
int PanelId(const std::string& name) {
    ui::res::File f;
    std::string fehler;
    EXPECT_TRUE(ui::res::ParseFile(kRessourcendatei, kRessourcendatei, &f, &fehler)) << fehler;
    for (const auto& p : f.panels) {
        if (p.name == name) {
            return p.resourceId;
        }
    }
    ADD_FAILURE() << "no panel " << name;
    return 0;
}

int Probe_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kCommit) {
        ++gKnopfAufrufe;
    }
    return 0;
}

void Menu_Probe(int, int, void*, int) {
    ++gMenueAufrufe;
}

// What a window module's Anmelden does: its entry and its callback names.
void ProbeAnmelden() {
    dmv7test::Spit("probe.uir", kProbeTeil);
    dmv7test::Spit(kRessourcendatei, dmv7test::Slurp(kRessourcendatei) + "include \"probe.uir\"\n");
    Fenstermodul& m = Kurvenmodul();
    m.ressourcenId = PanelId("ZPROBEPNL");
    m.fehlerLed = 3;
    m.fehlerString = 4;
    m.fehlerNr = 5;
    if (!gOhneKnopfCallback) {
        ui::RegisterCallback("Probe_Callback", Probe_Callback);
    }
    ui::RegisterMenuCallback("Menu_Probe", Menu_Probe);
}

void ProbeZuruecksetzen() {
    ++gZuruecksetzungen;
    gKnopfAufrufe = 0;
    gMenueAufrufe = 0;
}

class Probemodul : public dmv7test::Programmtest {
  protected:
    Probemodul() : Programmtest({{ProbeAnmelden, ProbeZuruecksetzen}}) {}
};

// The same module with a name its part binds left unregistered.
class ProbemodulOhneKnopfname : public Probemodul {
  protected:
    ProbemodulOhneKnopfname() { gOhneKnopfCallback = true; }
    ~ProbemodulOhneKnopfname() override { gOhneKnopfCallback = false; }
};

TEST_F(Probemodul, LaedtSeinFensterUndBindetSeineCallbacks) {
    EXPECT_EQ(gZuruecksetzungen % 2, 1) << "reset before every start";
    ASSERT_EQ(Starten(), 0);
    const int probe = gKurvenpanel;
    ASSERT_GT(probe, 0);

    // The main window's button shows the module's window; its button and menu work.
    ui::DisplayPanel(gMainpanel);
    Klick(gMainpanel, MAINPANEL_KURVEN);
    EXPECT_EQ(AktivesChildpanel(), probe);
    Klick(probe, 2);
    EXPECT_EQ(gKnopfAufrufe, 1);
    Menue(probe, 3);
    EXPECT_EQ(gMenueAufrufe, 1);

    // Its error display joins the frame's.
    ComFehlerSetzen(-122232);
    EXPECT_EQ(IntWert(probe, 3), 1);
    EXPECT_EQ(IntWert(probe, 5), 122232);

    // A pop-up of the module loads from the file the frame loaded.
    EXPECT_EQ(Ressourcendatei(), kRessourcendatei);
    const int popup = ui::LoadPanel(0, Ressourcendatei(), PanelId("ZPROBEPOPUP"));
    EXPECT_GT(popup, 0) << ui::LastErrorMessage();
}

// Runs after the test above in one process: only the registry's reset between tests
// lets the missing name show.
TEST_F(ProbemodulOhneKnopfname, BeendetDenStartMitDemFehlendenNamen) {
    SchreibeIni("[com]\n");
    auto refused = d_->ExpectRefusal("LoadPanel", ui::err::kUnboundCallback);
    EXPECT_EQ(Starten(), -1);
    EXPECT_EQ(gKurvenpanel, 0);
    EXPECT_THAT(ui::LastErrorMessage(), HasSubstr("probe.uir:3: callback \"Probe_Callback\""));
}

// The bare frame: the modules the test does not name stay empty.
class OhneModule : public dmv7test::Programmtest {};

TEST_F(OhneModule, LeereEintraegeLassenDasProgrammStartenUndEnden) {
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(gKurvenpanel, 0);
    EXPECT_EQ(Ressourcendatei(), kRessourcendatei);
    SteuerungBeenden();
}

// The test configuration reaches the program as a user's settings file brings it: the
// record, the configuration window, and keys of the test's own section over it.
TEST_F(OhneModule, TestkonfigurationKommtUeberDieEinstellungsdatei) {
    SchreibeIni("[com]\n[konfig]\nouteinheit3 = kPa\ninskalamax1 = 2000\n");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(gKonfig.voutmax, 10.0);
    EXPECT_EQ(gKonfig.vinmax, 5.0);
    EXPECT_EQ(gKonfig.outmin[1], 2.0);
    EXPECT_EQ(gKonfig.outskalamax[0], 400.0);
    EXPECT_EQ(gKonfig.inmin[0], 0.5);
    EXPECT_EQ(gKonfig.inskalamin[2], 50.0);
    EXPECT_EQ(gKonfig.inskalamax[2], -50.0);
    EXPECT_EQ(gKonfig.inskalamax[1], 2000.0);
    EXPECT_EQ(EinheitBytes(gKonfig.ineinheit[0]),
              "\xB0"
              "C");
    EXPECT_EQ(EinheitBytes(gKonfig.outeinheit[1]),
              "\xB5"
              "A");
    EXPECT_EQ(EinheitBytes(gKonfig.outeinheit[3]), "kPa");
    EXPECT_EQ(Text(gKonfigpanel, KONFIGPNL_EINHEITIN1), "°C");
    double bereich = 0.0;
    ui::GetCtrlVal(gKonfigpanel, KONFIGPNL_EINGANGSBEREICH, &bereich);
    EXPECT_EQ(bereich, 5.0);
    SteuerungBeenden();
}

class MitStandardwerten : public dmv7test::Programmtest {
  protected:
    MitStandardwerten() { MitStandardkonfiguration(); }
};

TEST_F(MitStandardwerten, DieEinstellungsdateiBleibtWieGeschrieben) {
    SchreibeIni("[com]\n");
    EXPECT_EQ(LiesDatei("dmv7Steuerung.ini"), "[com]\n");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
}

}  // namespace
