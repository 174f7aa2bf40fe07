// The settings file on real files in the test's own directory.
#include <filesystem>
#include <string>
#include <vector>

#include "frame/Einstellungsdatei.h"
#include "frame/KonfigDaten.h"
#include "tests/support/FileCallsRecorder.h"
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

// The file itself is under test: written byte for byte as each test gives it.
class Einstellungsdatei : public Programmtest {
  protected:
    Einstellungsdatei() { MitStandardkonfiguration(); }
};

TEST_F(Einstellungsdatei, ComRundlauf) {
    Box();
    SchreibeIni("[com]\nadresse = 50\nport = 1\nlport = 1\nstat1 = 1\nstat2 = 1\n");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '2');
    EXPECT_EQ(OffenerComPort(), 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), 1);
    EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), 1);
    ErwarteFehler(0, "");
    // stat2 comes after the open: the query waits for the next port.
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_STATUS), 0);
    EXPECT_EQ(StatusabfrageGemerkt(), 1);

    SteuerungBeenden();
    EXPECT_EQ(OffenerComPort(), -1);
    const std::string datei = LiesDatei(kEinstellungsdatei);
    for (const char* zeile : {"adresse = 50", "port = 1", "lport = 1", "stat1 = 0", "stat2 = 1"}) {
        EXPECT_NE(datei.find(std::string(zeile) + "\n"), std::string::npos) << zeile << "\n"
                                                                            << datei;
    }
}

TEST_F(Einstellungsdatei, ComRegeln) {
    struct Fall {
        const char* text;
        char adresse;
        int port;
        int fehler;
    };
    const Fall faelle[] = {
        {"[com]\nadresse = 65\n", '1', -1, 0},                  // 'A' is no address of the ring
        {"[com]\nlport = 5\n", '1', -1, 0},                     // missing address and port
        {"[com]\nadresse = 38\nport = 9\n", '&', -1, 0},        // no port 9: none opened
        {"[com]\nadresse = 57\nport = 3\n", '9', -1, -100003},  // COM3 is absent
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        SchreibeIni(f.text);
        ASSERT_EQ(Starten(), 0);
        EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), f.adresse);
        EXPECT_EQ(OffenerComPort(), f.port);
        EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
        ErwarteFehler(f.fehler, "");
        ComPanelZuruecksetzen();
        ui::ResetUserInterface();
    }
}

// One damaged line (a stray control byte, a NUL, an overlong line, no "=") costs
// that line only: no pop-up, every other value arrives, and the end of the run
// writes the file again without it.
TEST_F(Einstellungsdatei, BeschaedigteZeileKostetNurSich) {
    const std::string zeilen[] = {
        "\x01\x02 Unsinn",
        std::string("adresse = 5\0", 12),
        "lport = " + std::string(9000, '7'),
        "nur ein Wort",
    };
    for (const std::string& zeile : zeilen) {
        SCOPED_TRACE(zeile.substr(0, 16));
        SchreibeIni("[com]\r\nadresse = 50\r\n" + zeile +
                    "\r\nstat2 = 1\r\n[konfig]\r\nvoutmax = 5\r\n");
        ASSERT_EQ(Starten(), 0);
        EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '2');
        EXPECT_EQ(StatusabfrageGemerkt(), 1);
        EXPECT_EQ(gKonfig.voutmax, 5.0);
        SteuerungBeenden();
        const std::string datei = LiesDatei(kEinstellungsdatei);
        EXPECT_NE(datei.find("adresse = 50\n"), std::string::npos);
        EXPECT_NE(datei.find("voutmax = 5\n"), std::string::npos);
        EXPECT_EQ(datei.find("Unsinn"), std::string::npos);
        ComPanelZuruecksetzen();
        ui::ResetUserInterface();
    }
}

// A file that cannot be read at all is told at start and left alone at the end: the
// defaults of this run must not replace the user's settings.
TEST_F(Einstellungsdatei, UnlesbareDateiBleibtAmEndeStehen) {
    // Too large to be a settings file, and one a user without rights cannot open.
    const std::string riesig = "[com]\nadresse = 50\n" + std::string(2 * 1024 * 1024, ';');
    for (const bool gesperrt : {false, true}) {
        SCOPED_TRACE(gesperrt ? "gesperrt" : "riesig");
        const std::string inhalt = gesperrt ? std::string("[com]\nadresse = 50\n") : riesig;
        SchreibeIni(inhalt);
        {
            dmv7test::FileCallsRecorder aufrufe;
            if (gesperrt) {
                aufrufe.failOn = "open";
            }
            d_->ExpectMessage("Fehler #801202", "Fehler beim lesen der INI-Datei");
            ASSERT_EQ(Starten(), 0);
        }
        EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '1');  // no section was read
        d_->ExpectMessage("Fehler #800203", "Fehler beim schreiben in die INI-Datei");
        SteuerungBeenden();
        EXPECT_TRUE(d_->ScriptDone());
        EXPECT_EQ(LiesDatei(kEinstellungsdatei), inhalt);
        ComPanelZuruecksetzen();
        ui::ResetUserInterface();
    }
    // Once the user has removed it, the end of a run creates it afresh.
    SchreibeIni(riesig);
    d_->ExpectMessage("Fehler #801202", "Fehler beim lesen der INI-Datei");
    ASSERT_EQ(Starten(), 0);
    std::filesystem::remove(kEinstellungsdatei);
    SteuerungBeenden();
    EXPECT_NE(LiesDatei(kEinstellungsdatei).find("[com]"), std::string::npos);
}

// Doubles go to the file with all the digits they need and come back exact.
TEST_F(Einstellungsdatei, ZahlenBehaltenAlleStellen) {
    const char* const zeilen[] = {"outskalamax0 = 0.3333333333333333", "inmin1 = 1e-07",
                                  "outskalamin2 = -12345.678901234"};
    std::string text = "[konfig]\n";
    for (const char* zeile : zeilen) {
        text += std::string(zeile) + "\n";
    }
    SchreibeIni(text);
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(gKonfig.outskalamax[0], 1.0 / 3.0);
    EXPECT_EQ(gKonfig.inmin[1], 1e-7);
    EXPECT_EQ(gKonfig.outskalamin[2], -12345.678901234);
    SteuerungBeenden();
    const std::string datei = LiesDatei(kEinstellungsdatei);
    for (const char* zeile : zeilen) {
        EXPECT_NE(datei.find(std::string(zeile) + "\n"), std::string::npos) << zeile << "\n"
                                                                            << datei;
    }
}

// Write protection and what stands at the path are the user's: the settings file is
// not replaced through them.
TEST_F(Einstellungsdatei, GeschuetzteDateiWirdNichtErsetzt) {
    SchreibeIni("[com]\nadresse = 50\n");
    ASSERT_EQ(Starten(), 0);
    dmv7test::FileCallsRecorder aufrufe;
    aufrufe.failAccess = {kEinstellungsdatei};
    d_->ExpectMessage("Fehler #800203", "Fehler beim schreiben in die INI-Datei");
    SteuerungBeenden();
    EXPECT_TRUE(d_->ScriptDone());
    EXPECT_EQ(LiesDatei(kEinstellungsdatei), "[com]\nadresse = 50\n");
}

TEST_F(Einstellungsdatei, FehlgeschlagenesSchreibenMeldetSichUndLaesstDasAlteStehen) {
    ASSERT_EQ(Starten(), 0);
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(kEinstellungsdatei);
    SchreibeIniIn(std::string(kEinstellungsdatei) + "/inhalt", "alt");
    d_->ExpectMessage("Fehler #800203", "Fehler beim schreiben in die INI-Datei");
    SteuerungBeenden();
    EXPECT_TRUE(d_->ScriptDone());
    EXPECT_TRUE(std::filesystem::is_directory(kEinstellungsdatei));
    EXPECT_EQ(LiesDatei(std::string(kEinstellungsdatei) + "/inhalt"), "alt");
}

// A window module's section that fails: its code is shown, the sections after it still
// read, and a writer that fails leaves the previous file whole.
TEST_F(Einstellungsdatei, ErgebnisseDerModulabschnitteZaehlen) {
    static std::vector<std::string> folge;
    folge.clear();
    Direktmodul().readIni = [](ini::IniText) {
        folge.push_back("lies direkt");
        return -600301;
    };
    Kurvenmodul().readIni = [](ini::IniText) {
        folge.push_back("lies kurven");
        return -600401;
    };
    Kennlinienmodul().readIni = [](ini::IniText) {
        folge.push_back("lies kennlinie");
        return 0;
    };
    Kurvenmodul().writeIni = [](ini::IniText) {
        folge.push_back("schreib kurven");
        return -600402;
    };
    Kennlinienmodul().writeIni = [](ini::IniText) {
        folge.push_back("schreib kennlinie");
        return 0;
    };
    const std::string vorher = "[com]\nadresse = 50\n";
    SchreibeIni(vorher);
    d_->ExpectMessage("Fehler #600301");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '2');
    d_->ExpectMessage("Fehler #600402");
    SteuerungBeenden();
    EXPECT_TRUE(d_->ScriptDone());
    const std::vector<std::string> erwartet = {"lies direkt", "lies kurven", "lies kennlinie",
                                               "schreib kurven"};
    EXPECT_EQ(folge, erwartet);
    EXPECT_EQ(LiesDatei(kEinstellungsdatei), vorher);
}

TEST_F(Einstellungsdatei, EinheitMitAchtZeichenUeberlebtNeustart) {
    SchreibeIni("[konfig]\nouteinheit2 = mBar1234\n");
    ASSERT_EQ(Starten(), 0);
    SteuerungBeenden();
    EXPECT_NE(LiesDatei(kEinstellungsdatei).find("outeinheit2 = mBar1234\n"), std::string::npos);
}

}  // namespace
}  // namespace frametest
