// Start-up, the end paths, child windows, the info window and the aspect rule.
#include "frame/Einstellungsdatei.h"
#include "frame/KonfigDaten.h"
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

// Counts the calls of the three "abort because not saved" callbacks: index 0 is the curves module,
// 1 the Kennlinie module and 2 the Direkt module. The curves callback returns sgAntwortKurven, so
// a test can make it answer that the user wants to stay.
int sgAufrufe[3];
int sgAntwortKurven = 0;
int AbbruchKurven() {
    ++sgAufrufe[0];
    return sgAntwortKurven;
}
int AbbruchKennlinie() {
    ++sgAufrufe[1];
    return 0;
}
int AbbruchDirekt() {
    ++sgAufrufe[2];
    return 0;
}

// Each test starts with all three counters at zero and with the three counting callbacks installed
// in their modules.
class Steuerung : public Programmtest {
  protected:
    void SetUp() override {
        Programmtest::SetUp();
        // These are globals that outlive a test, so they are reset here before every test.
        sgAufrufe[0] = sgAufrufe[1] = sgAufrufe[2] = 0;
        sgAntwortKurven = 0;
        Kurvenmodul().abbruchWeilNichtGespeichert = AbbruchKurven;
        Kennlinienmodul().abbruchWeilNichtGespeichert = AbbruchKennlinie;
        Direktmodul().abbruchWeilNichtGespeichert = AbbruchDirekt;
    }
    // Runs the event loop with one user action; true when the loop ended on its own.
    bool LoopEndetNach(std::function<void()> aktion) {
        // The action is queued first and runs inside the loop. A return of 0 from RunUserInterface
        // counts as the loop having ended on its own.
        d_->Then(std::move(aktion));
        return ui::RunUserInterface() == 0;
    }
};

// With no settings file, start-up still succeeds. It shows error 802201, opens no port (-1) and
// keeps the default address '1'. Ending then writes a new file holding the defaults, where the
// address character '1' is stored as its code, 49.
TEST_F(Steuerung, ErsterStartOhneEinstellungsdatei) {
    ASSERT_EQ(Starten(), 0);
    ASSERT_EQ(d_->PopupsShown().size(), 1u);
    EXPECT_EQ(d_->PopupsShown()[0].title, "Fehler #802201");
    EXPECT_EQ(d_->PopupsShown()[0].text, "INI-Datei nicht gefunden");
    EXPECT_EQ(Text(gInfopanel, INFOPNL_VERSION), "V 0.9.2");
    EXPECT_EQ(Text(gInfopanel, INFOPNL_DATUM), "05/2011");
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '1');
    EXPECT_EQ(AktivesChildpanel(), -1);

    SteuerungBeenden();
    const std::string datei = LiesDatei(kEinstellungsdatei);
    EXPECT_NE(datei.find("[com]"), std::string::npos) << datei;
    EXPECT_NE(datei.find("[konfig]"), std::string::npos) << datei;
    EXPECT_NE(datei.find("adresse = 49"), std::string::npos) << datei;
    EXPECT_NE(datei.find("port = -1"), std::string::npos) << datei;
    EXPECT_NE(datei.find("voutmax = 10"), std::string::npos) << datei;
    EXPECT_NE(datei.find("outeinheit0 = V"), std::string::npos) << datei;
}

TEST_F(Steuerung, StartOrdnungDerFensterUndModule) {
    // Static so that the lambdas below, which capture nothing, can still append to it.
    static std::vector<std::string> folge;
    folge.clear();
    Kurvenmodul().init = [] {
        folge.push_back("kurven");
        return 0;
    };
    Kennlinienmodul().init = [] {
        folge.push_back("kennlinie");
        return 0;
    };
    Direktmodul().init = [] {
        folge.push_back("direkt");
        return 0;
    };
    Direktmodul().readIni = [](ini::IniText) {
        folge.push_back("ini direkt");
        return 0;
    };
    Kurvenmodul().readIni = [](ini::IniText) {
        folge.push_back("ini kurven");
        return 0;
    };
    Kennlinienmodul().readIni = [](ini::IniText) {
        folge.push_back("ini kennlinie");
        return 0;
    };
    Kennlinienmodul().clear = [] { folge.push_back("clear kennlinie"); };
    Kurvenmodul().clear = [] { folge.push_back("clear kurven"); };
    Direktmodul().clear = [] { folge.push_back("clear direkt"); };
    SchreibeIni("[com]\nadresse = 50\n");
    ASSERT_EQ(Starten(), 0);
    SteuerungBeenden();
    // Settings are read module by module first (Direkt, curves, Kennlinie). The modules are then
    // initialised as curves, Kennlinie, Direkt. On ending they are cleared as Kennlinie, curves,
    // Direkt.
    const std::vector<std::string> erwartet = {"ini direkt",      "ini kurven",   "ini kennlinie",
                                               "kurven",          "kennlinie",    "direkt",
                                               "clear kennlinie", "clear kurven", "clear direkt"};
    EXPECT_EQ(folge, erwartet);
}

// A failing curves init aborts the start with -1 and shows its error number as a message. The
// Kennlinie init after it never runs, and the settings file is left byte for byte as it was.
TEST_F(Steuerung, FehlschlagendesKurvenInitBeendetDenStart) {
    static int kennlinienInit = 0;
    kennlinienInit = 0;
    Kurvenmodul().init = [] { return -600401; };
    Kennlinienmodul().init = [] { return ++kennlinienInit, 0; };
    SchreibeIni("[com]\nadresse = 50\nport = -1\n");
    const std::string vorher = LiesDatei(kEinstellungsdatei);
    d_->ExpectMessage("Fehler #600401");
    EXPECT_EQ(Starten(), -1);
    EXPECT_TRUE(d_->ScriptDone());
    EXPECT_EQ(kennlinienInit, 0);
    EXPECT_EQ(LiesDatei(kEinstellungsdatei), vorher);
}

TEST_F(Steuerung, FensterDasNichtLaedtBeendetOhneMeldung) {
    SchreibeIni("[com]\nadresse = 50\n");
    const std::string vorher = LiesDatei(kEinstellungsdatei);
    // A resource file with an unterminated title makes LoadPanel fail with a resource error.
    SchreibeIniIn(kRessourcendatei, "panel MAINPANEL title=\"kaputt\n");
    auto refused = d_->ExpectRefusal("LoadPanel", ui::err::kResource);
    EXPECT_EQ(Starten(), -1);
    EXPECT_TRUE(d_->PopupsShown().empty());
    // The handle of the main window stays 0 after the failed load, and no popup is shown.
    EXPECT_EQ(gMainpanel, 0);
    EXPECT_EQ(LiesDatei(kEinstellungsdatei), vorher);
}

TEST_F(Steuerung, EndeUeberKnopfSchliessfeldUndDateimenue) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    EXPECT_TRUE(LoopEndetNach([&] { Klick(gMainpanel, MAINPANEL_ENDE); }));
    EXPECT_TRUE(LoopEndetNach([&] { d_->ClosePanel(gMainpanel); }));
    ZeigeChildpanel(gCompanel);
    EXPECT_TRUE(LoopEndetNach([&] { Menue(gCompanel, COM_DATEI_BEENDEN); }));
    // Each of the three end paths asks all three modules once, so every counter ends at 3.
    for (int n : sgAufrufe) {
        EXPECT_EQ(n, 3);
    }
}

TEST_F(Steuerung, UngespeicherteKurvenHaltenDasProgramm) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    sgAntwortKurven = 1;  // the user chose to stay
    // The curves callback answers 1, so the checks stop there: the loop keeps running and the
    // other two modules are never asked.
    EXPECT_FALSE(LoopEndetNach([&] { Klick(gMainpanel, MAINPANEL_ENDE); }));
    EXPECT_EQ(sgAufrufe[0], 1);
    EXPECT_EQ(sgAufrufe[1], 0);
    EXPECT_EQ(sgAufrufe[2], 0);
}

TEST_F(Steuerung, KindfensterWechseln) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    Klick(gMainpanel, MAINPANEL_COM);
    EXPECT_EQ(AktivesChildpanel(), gCompanel);
    const ui::Panel* com = ui::FindPanel(gCompanel);
    ASSERT_NE(com, nullptr);
    EXPECT_TRUE(com->visible);
    // The COM window opens at top 17, left 1, and can be neither moved nor resized.
    EXPECT_EQ(com->top, 17);
    EXPECT_EQ(com->left, 1);
    EXPECT_FALSE(com->movable);
    EXPECT_FALSE(com->sizable);
    // The loop relies on the main buttons from MAINPANEL_COM to MAINPANEL_ENDE having contiguous
    // ids. They stay dimmed while any child window is shown.
    for (int c = MAINPANEL_COM; c <= MAINPANEL_ENDE; ++c) {
        EXPECT_EQ(Attribut(gMainpanel, c, ui::attr::kDimmed), 1) << c;
    }
    Menue(gCompanel, COM_FENSTER_KONFIG);
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    EXPECT_FALSE(ui::FindPanel(gCompanel)->visible);
    Menue(gKonfigpanel, 0);  // nothing
    ZeigeChildpanel(gCompanel);
    // "Back" hides the child window and returns to the bare main window, which makes the buttons
    // usable again.
    Klick(gCompanel, COMPNL_ZURUECK);
    EXPECT_EQ(AktivesChildpanel(), -1);
    EXPECT_FALSE(ui::FindPanel(gCompanel)->visible);
    for (int c = MAINPANEL_COM; c <= MAINPANEL_ENDE; ++c) {
        EXPECT_EQ(Attribut(gMainpanel, c, ui::attr::kDimmed), 0) << c;
    }
    // A window that is not there yet leaves the bare main window.
    Menue(gCompanel, COM_FENSTER_KURVEN);
    EXPECT_EQ(AktivesChildpanel(), -1);
}

// Every item of the window menus and every window button leads to its own window, the
// three module windows included (stand-in panels here).
TEST_F(Steuerung, FenstermenuesUndKnoepfeFuehrenZuIhremFenster) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    // Each of the three module windows gets a panel here, so that every menu item and button has a
    // window it can lead to.
    gDirektpanel = ui::NewPanel(gMainpanel, "Direkt", 0, 0, 100, 100);
    gKurvenpanel = ui::NewPanel(gMainpanel, "Kurven", 0, 0, 100, 100);
    gKennlinienpanel = ui::NewPanel(gMainpanel, "Kennlinie", 0, 0, 100, 100);
    struct Ziel {
        int comItem, konfigItem, knopf;
        int fenster;
    } ziele[] = {
        {COM_FENSTER_HAUPT, KONFIG_FENSTER_HAUPT, 0, -1},
        {COM_FENSTER_COM, KONFIG_FENSTER_COM, MAINPANEL_COM, gCompanel},
        {COM_FENSTER_KONFIG, KONFIG_FENSTER_KONFIG, MAINPANEL_KONFIG, gKonfigpanel},
        {COM_FENSTER_DIREKT, KONFIG_FENSTER_DIREKT, MAINPANEL_DIREKT, gDirektpanel},
        {COM_FENSTER_KURVEN, KONFIG_FENSTER_KURVEN, MAINPANEL_KURVEN, gKurvenpanel},
        {COM_FENSTER_KENNLINIE, KONFIG_FENSTER_KENNLINIE, MAINPANEL_KENNLINIE, gKennlinienpanel},
    };
    for (const Ziel& z : ziele) {
        ZeigeChildpanel(gCompanel);
        Menue(gCompanel, z.comItem);
        EXPECT_EQ(AktivesChildpanel(), z.fenster) << "COM item " << z.comItem;
        ZeigeChildpanel(gKonfigpanel);
        Menue(gKonfigpanel, z.konfigItem);
        EXPECT_EQ(AktivesChildpanel(), z.fenster) << "KONFIG item " << z.konfigItem;
        if (z.knopf != 0) {
            // Returning to the bare main window first undims its buttons, so the click below can
            // take effect.
            ZeigeChildpanel(-1);
            Klick(gMainpanel, z.knopf);
            EXPECT_EQ(AktivesChildpanel(), z.fenster) << "button " << z.knopf;
        }
    }
}

TEST_F(Steuerung, InfofensterIstModal) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    // Both clicks are queued before the info window opens. ScriptDone being true afterwards shows
    // that they ran while the info window was up: the COM click went unanswered and OK closed the
    // window.
    d_->Then([&] { Klick(gMainpanel, MAINPANEL_COM); });
    d_->Then([&] { Klick(gInfopanel, INFOPNL_OK); });
    Klick(gMainpanel, MAINPANEL_INFO);
    EXPECT_TRUE(ui::PopupStack().empty());
    EXPECT_EQ(AktivesChildpanel(), -1);  // the click on the main window did nothing
    EXPECT_TRUE(d_->ScriptDone());
}

TEST_F(Steuerung, SeitenverhaeltnisBeimGroessenaendern) {
    ASSERT_EQ(Starten(), 0);
    ui::DisplayPanel(gMainpanel);
    int b0 = 0, h0 = 0;
    ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &b0);
    ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &h0);
    ASSERT_GT(b0, 0);
    ASSERT_GT(h0, 0);
    struct Fall {
        double fw, fh;  // user's size as factors of the start size
        double ew, eh;  // size the window takes
    };
    const Fall faelle[] = {{2.0, 1.0, 1.0, 1.0},
                           {1.5, 1.5, 1.5, 1.5},
                           {1.5, 2.0, 1.5, 1.5},
                           {0.5, 1.2, 1.0, 1.0},
                           {1.2, 0.9, 1.0, 1.0}};
    for (const Fall& f : faelle) {
        // The cast truncates the scaled size, and the rule itself rounds, so sizes are compared
        // within 1 pixel.
        d_->ResizePanel(gMainpanel, static_cast<int>(b0 * f.fw), static_cast<int>(h0 * f.fh));
        int w = 0, h = 0;
        ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &w);
        ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &h);
        EXPECT_NEAR(w, b0 * f.ew, 1.0) << f.fw << "x" << f.fh;
        EXPECT_NEAR(h, h0 * f.eh, 1.0) << f.fw << "x" << f.fh;
    }
}

}  // namespace
}  // namespace frametest
