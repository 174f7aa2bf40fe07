// The connection window against the stand-in box on a pseudo-terminal.
#include <algorithm>
#include <chrono>
#include <thread>

#include "device/QELPWL4.h"
#include "frame/ComStatus.h"
#include "frame/Fehleranzeige.h"
#include "frame/Geraetezugriff.h"
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

// The read time-out of the scan test: seven silent addresses cost only this long each,
// while it still leaves a loaded machine time for the boxes that answer. Every other
// test keeps the program's own 0.5 s.
constexpr double kScannLesezeit = 0.25;

class ComPanel : public Programmtest {
  protected:
    // Starts with COM1 open to the stand-in box.
    void StartenMitBox(const std::string& weitere = "") {
        Box();
        SchreibeIni("[com]\nport = 1\nlport = 1\n" + weitere);
        ASSERT_EQ(Starten(), 0);
        ASSERT_EQ(OffenerComPort(), 1);
    }
    int Portbild(int panel, int control) { return IntWert(panel, control); }
    // Waits (boundedly) until bit 0x01 of the box's mode byte is `bit`.
    bool ModusWird(char adresse, int bit) {
        for (int i = 0; i < 400; ++i) {
            if ((Box().Box(adresse).mode & 0x01) == bit) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(ComPanel, ScannFindetDmv7UndAnderesGeraet) {
    StartenMitBox();
    Box().RemoveAllBoxes();
    sim::BoxState dmv7;
    dmv7.address = '2';
    dmv7.id = "QEL-DMV7R_V2.1";
    Box().AddBox(dmv7);
    sim::BoxState fremd;
    fremd.address = '5';
    fremd.id = "QEL-TZN6_V1.0";
    Box().AddBox(fremd);
    ASSERT_EQ(QELPWL4_Timeout(1, kScannLesezeit), 0);
    ComFehlerSetzen(-403012);
    // What the progress line shows each time the window is drawn during the scan.
    std::vector<std::string> gezeichnet;
    d_->OnDraw([&] { gezeichnet.push_back(Text(gCompanel, COMPNL_TEXT)); });

    Klick(gCompanel, COMPNL_SCANN);

    const int leds[] = {COMPNL_LED1, COMPNL_LED2, COMPNL_LED3, COMPNL_LED4, COMPNL_LED5,
                        COMPNL_LED6, COMPNL_LED7, COMPNL_LED8, COMPNL_LED9};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(IntWert(gCompanel, leds[i]), (i == 1 || i == 4) ? 1 : 0) << i + 1;
    }
    EXPECT_EQ(Attribut(gCompanel, COMPNL_LED2, ui::attr::kOnColor), ui::MakeColor(0, 204, 0));
    EXPECT_EQ(Attribut(gCompanel, COMPNL_LED5, ui::attr::kOnColor), ui::MakeColor(255, 0, 0));
    EXPECT_EQ(CharWert(gCompanel, COMPNL_ADRESSE), '2');
    EXPECT_EQ(Text(gCompanel, COMPNL_IDSTRING), "QEL-DMV7R_V2.1");
    EXPECT_EQ(Text(gCompanel, COMPNL_TEXT), "");
    std::vector<std::string> suche;
    for (const std::string& t : gezeichnet) {
        if (suche.empty() || suche.back() != t) {
            suche.push_back(t);
        }
    }
    // First the window as it was, drawn with the busy cursor, then each address.
    std::vector<std::string> erwartet{""};
    for (char a = '1'; a <= '9'; ++a) {
        erwartet.push_back(std::string("Suche nach Gerät ") + a);
    }
    EXPECT_EQ(suche, erwartet);
    ErwarteFehler(0, "");
}

TEST_F(ComPanel, IDLesen) {
    StartenMitBox();
    Klick(gCompanel, COMPNL_IDLESEN);
    EXPECT_EQ(Text(gCompanel, COMPNL_IDSTRING), "QEL-DMV7R_V1.0");
    ErwarteFehler(0, "");
    Waehle(gCompanel, COMPNL_ADRESSE, '&');
    Klick(gCompanel, COMPNL_IDLESEN);
    ErwarteFehler(-400006, "Unzulässige Geräteadresse");
    EXPECT_EQ(Text(gCompanel, COMPNL_IDSTRING), "");
}

TEST_F(ComPanel, WartecursorWaehrendDieBoxGefragtWird) {
    StartenMitBox();
    // Only the cursor counts here, not the answers: a short wait for the silent ones.
    ASSERT_EQ(QELPWL4_Timeout(1, 0.05), 0);
    std::vector<bool> gezeichnet;  // busy cursor at each drawing
    d_->OnDraw([&] { gezeichnet.push_back(ui::WaitCursorShown()); });
    for (bool mitPort : {true, false}) {
        if (!mitPort) {
            Klick(gMainpanel, MAINPANEL_PICTURERING);  // closes the port
            ASSERT_EQ(OffenerComPort(), -1);
        }
        for (int knopf : {COMPNL_SCANN, COMPNL_IDLESEN, COMPNL_START, COMPNL_STOPP}) {
            gezeichnet.clear();
            Klick(gCompanel, knopf);
            EXPECT_NE(std::find(gezeichnet.begin(), gezeichnet.end(), true), gezeichnet.end())
                << "knopf " << knopf << (mitPort ? " mit Port" : " ohne Port");
            EXPECT_FALSE(ui::WaitCursorShown()) << "knopf " << knopf;
        }
    }
    // In direct-help mode a click only shows help: no waiting.
    DirekthilfeSetzen(1);
    gezeichnet.clear();
    Klick(gCompanel, COMPNL_SCANN);
    EXPECT_EQ(std::find(gezeichnet.begin(), gezeichnet.end(), true), gezeichnet.end());
}

TEST_F(ComPanel, OhnePortMeldetJedeAktionIhrenCode) {
    ASSERT_EQ(Starten(), 0);
    struct Fall {
        int control;
        int code;
    };
    const Fall faelle[] = {{COMPNL_IDLESEN, -122232},
                           {COMPNL_SCANN, -122233},
                           {COMPNL_START, -122234},
                           {COMPNL_STOPP, -122235},
                           {COMPNL_STARTSTOPPEINGANGEIN, -122236},
                           {COMPNL_FEHLERABFRAGE, -122237}};
    for (const Fall& f : faelle) {
        Klick(gCompanel, f.control);
        ErwarteFehler(f.code, "Serielle Schnittstelle ist nicht geöffnet");
    }
}

TEST_F(ComPanel, PortbildTrenntUndVerbindetWieder) {
    StartenMitBox();
    const int bilder[][2] = {{gCompanel, COMPNL_PICTURERING},
                             {gMainpanel, MAINPANEL_PICTURERING},
                             {gKonfigpanel, KONFIGPNL_PICTURERING}};
    for (const auto& b : bilder) {
        EXPECT_EQ(Portbild(b[0], b[1]), 1);
    }
    ComFehlerSetzen(-403012);
    Klick(gMainpanel, MAINPANEL_PICTURERING);
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    for (const auto& b : bilder) {
        EXPECT_EQ(Portbild(b[0], b[1]), -1);
    }
    ErwarteFehler(-403012, "");  // closing leaves the error display alone
    Klick(gCompanel, COMPNL_PICTURERING);
    EXPECT_EQ(OffenerComPort(), 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), 1);
    for (const auto& b : bilder) {
        EXPECT_EQ(Portbild(b[0], b[1]), 1);
    }
    ErwarteFehler(0, "");
}

TEST_F(ComPanel, PortbildOhneFruherenPortLoeschtNurDieAnzeige) {
    ASSERT_EQ(Starten(), 0);
    ComFehlerSetzen(-403012);
    Klick(gMainpanel, MAINPANEL_PICTURERING);
    EXPECT_EQ(OffenerComPort(), -1);
    ErwarteFehler(0, "");
}

TEST_F(ComPanel, PortWahl) {
    StartenMitBox();
    ComFehlerSetzen(-403012);
    Waehle(gCompanel, COMPNL_PORT, 1);  // the open port: stays open, display cleared
    EXPECT_EQ(OffenerComPort(), 1);
    ErwarteFehler(0, "");
    Waehle(gCompanel, COMPNL_PORT, 3);  // no COM3 here: the open port is closed first
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), -1);
    ErwarteFehler(-100003, "Fehler beim öffnen der seriellen Schnittstelle");
    Waehle(gCompanel, COMPNL_PORT, 1);
    EXPECT_EQ(OffenerComPort(), 1);
    ErwarteFehler(0, "");
}

TEST_F(ComPanel, StartUndStoppErreichenDieBox) {
    StartenMitBox();
    Box().ClearRequests();
    Klick(gCompanel, COMPNL_START);
    Klick(gCompanel, COMPNL_STOPP);
    const std::vector<std::string> erwartet = {"#1DF1\r", "#1DF2\r"};
    EXPECT_EQ(Box().Requests(), erwartet);
    ErwarteFehler(0, "");
}

TEST_F(ComPanel, FehlerbitsUndIhreErklaerung) {
    StartenMitBox();
    Box().WithBox('1', [](sim::BoxState& b) { b.status2 = 0x05; });
    Klick(gCompanel, COMPNL_FEHLERABFRAGE);
    ErwarteFehler(0, "");
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER0), 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER1), 0);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER2), 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER3), 0);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER4), 0);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_FEHLER2K), 1);
    d_->ExpectMessage("Fehlerbits", "Speicherfehler\nEeprom nicht bereit\n");
    Klick(gCompanel, COMPNL_FEHLERHILFE);
    EXPECT_TRUE(d_->ScriptDone());
}

TEST_F(ComPanel, FehlerabfrageOhnePortBehaeltDieLEDs) {
    StartenMitBox();
    Box().WithBox('1', [](sim::BoxState& b) { b.status2 = 0x10; });
    Klick(gCompanel, COMPNL_FEHLERABFRAGE);
    Klick(gMainpanel, MAINPANEL_PICTURERING);  // closes the port, dims the LEDs
    EXPECT_EQ(Attribut(gCompanel, COMPNL_LED_FEHLER4, ui::attr::kDimmed), 1);
    Klick(gCompanel, COMPNL_FEHLERABFRAGE);
    ErwarteFehler(-122237, "");
    EXPECT_EQ(Attribut(gCompanel, COMPNL_LED_FEHLER4, ui::attr::kDimmed), 0);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER4), 1);
}

TEST_F(ComPanel, Eingang4AnAlleGeraete) {
    StartenMitBox();
    sim::BoxState zweite;
    zweite.address = '3';
    Box().AddBox(zweite);
    Box().ClearRequests();
    Waehle(gCompanel, COMPNL_ADRESSE, '&');
    Klick(gCompanel, COMPNL_STARTSTOPPEINGANGEIN);
    ErwarteFehler(0, "");
    // No box acknowledges a write to all: the program is done once the frame has left,
    // the boxes act when it arrives.
    EXPECT_TRUE(ModusWird('1', 0x01));
    EXPECT_TRUE(ModusWird('3', 0x01));
    Klick(gCompanel, COMPNL_STARTSTOPPEINGANGAUS);
    ErwarteFehler(0, "");
    EXPECT_TRUE(ModusWird('1', 0));
    EXPECT_TRUE(ModusWird('3', 0));
    const std::vector<std::string> erwartet = {"#&M1S01\r", "#&M1C01\r"};
    EXPECT_EQ(Box().Requests(), erwartet);
}

TEST_F(ComPanel, PeriodischeAbfrageEndetWennDieBoxSchweigt) {
    // The query was on at the last close: it starts with the first port opened.
    Box();
    SchreibeIni("[com]\nport = -1\nlport = 1\nstat2 = 1\n");
    ASSERT_EQ(Starten(), 0);
    EXPECT_EQ(StatusabfrageLaeuft(), 0);
    Waehle(gCompanel, COMPNL_PORT, 1);
    ASSERT_EQ(OffenerComPort(), 1);
    EXPECT_EQ(StatusabfrageLaeuft(), 1);
    EXPECT_EQ(Attribut(gTemppanel, TEMPPNL_STATUSTIMER, ui::attr::kEnabled), 1);

    Box().WithBox('1', [](sim::BoxState& b) {
        b.status1 = 0x01;
        b.status2 = 0x02;
    });
    Ticken(0.5);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_STATUS0), 1);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_STATUS0K), 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER1), 1);
    ErwarteFehler(0, "");

    Box().InjectFault(sim::Fault::kSilence, 100);
    Ticken(0.5);
    ErwarteFehler(-403142, "Keine Antwort vom Gerät");
    EXPECT_EQ(StatusabfrageLaeuft(), 0);
    EXPECT_EQ(Attribut(gTemppanel, TEMPPNL_STATUSTIMER, ui::attr::kEnabled), 0);
    EXPECT_EQ(Attribut(gCompanel, COMPNL_LED_FEHLER0, ui::attr::kDimmed), 1);
    EXPECT_EQ(Attribut(gTemppanel, TEMPPNL_LED_STATUS0, ui::attr::kDimmed), 1);
}

TEST_F(ComPanel, NichtOffenWaehrendDerAbfrageMeldetSichBeimNaechstenTick) {
    StartenMitBox();
    StatusabfrageSchalten(1);
    Waehle(gCompanel, COMPNL_PORT, -1);
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(StatusabfrageGemerkt(), 1);
    EXPECT_EQ(StatusabfrageLaeuft(), 1);  // switched on again by the remembered state
    ErwarteFehler(0, "");
    Ticken(0.5);
    ErwarteFehler(-122231, "Serielle Schnittstelle ist nicht geöffnet");
    EXPECT_EQ(StatusabfrageLaeuft(), 0);
    EXPECT_EQ(Attribut(gTemppanel, TEMPPNL_STATUSTIMER, ui::attr::kEnabled), 0);
}

TEST_F(ComPanel, TimerTickWeichtEinemLaufendenAustauschAus) {
    StartenMitBox();
    StatusabfrageSchalten(1);
    Box().ClearRequests();
    {
        GeraeteZugriff zugriff;
        Ticken(0.5);
        EXPECT_TRUE(Box().Requests().empty());
    }
    Ticken(0.5);
    EXPECT_EQ(Box().Requests().size(), 2u);
}

// The box goes away while its port is open (a pulled USB adapter; here the pty
// hangs up): whichever road meets it first shows its own code, the port is closed
// as the port picture closes it, and once the box is back the first open works.
TEST_F(ComPanel, VerschwundenerPortWirdGeschlossenUndOeffnetWiederBeimErstenVersuch) {
    StartenMitBox();
    struct Weg {
        const char* name;
        int control;  // a button of the connection window, or 0 for a status-query tick
        int code;     // what the error display shows (the scan reports none)
    };
    const Weg wege[] = {
        {"ID lesen", COMPNL_IDLESEN, -124148},
        {"Start", COMPNL_START, -124148},
        {"Fehlerbits abfragen", COMPNL_FEHLERABFRAGE, -124148},
        {"Eingang 4", COMPNL_STARTSTOPPEINGANGEIN, -112162},
        {"Scann", COMPNL_SCANN, 0},
        {"Statusabfrage", 0, -124148},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(OffenerComPort(), 1);
        if (w.control == 0) {
            StatusabfrageSchalten(1);
        }
        BoxAbziehen();
        if (w.control != 0) {
            Klick(gCompanel, w.control);
        } else {
            Ticken(0.5);
        }
        ErwarteFehler(w.code, "");
        EXPECT_EQ(OffenerComPort(), -1);
        EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
        EXPECT_EQ(IntWert(gCompanel, COMPNL_PICTURERING), -1);
        EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), -1);
        EXPECT_EQ(IntWert(gKonfigpanel, KONFIGPNL_PICTURERING), -1);
        EXPECT_EQ(StatusabfrageLaeuft(), 0);

        Box();  // plugged in again
        Waehle(gCompanel, COMPNL_PORT, 1);
        ASSERT_EQ(OffenerComPort(), 1);
        ErwarteFehler(0, "");
        EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_PICTURERING), 1);
        // A query that ran when the port went away runs again.
        EXPECT_EQ(StatusabfrageLaeuft(), w.control == 0 ? 1 : 0);
        StatusabfrageSchalten(0);
        Klick(gCompanel, COMPNL_IDLESEN);
        ErwarteFehler(0, "");
        EXPECT_EQ(Text(gCompanel, COMPNL_IDSTRING), "QEL-DMV7R_V1.0");
    }
}

// The box sits at another address than '1': the identification and the periodic
// status query go to the address chosen and take its answers.
TEST_F(ComPanel, IDUndStatusabfrageAnEinerAnderenAdresse) {
    StartenMitBox();
    Box().RemoveAllBoxes();
    sim::BoxState box;
    box.address = '7';
    box.id = "QEL-DMV7R_V7.7";
    box.status1 = 0x02;
    box.status2 = 0x10;
    Box().AddBox(box);
    Waehle(gCompanel, COMPNL_ADRESSE, '7');
    Box().ClearRequests();
    Klick(gCompanel, COMPNL_IDLESEN);
    ErwarteFehler(0, "");
    EXPECT_EQ(Text(gCompanel, COMPNL_IDSTRING), "QEL-DMV7R_V7.7");

    StatusabfrageSchalten(1);
    Ticken(0.5);
    ErwarteFehler(0, "");
    EXPECT_EQ(StatusabfrageLaeuft(), 1);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_STATUS1), 1);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_STATUS0), 0);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_LED_FEHLER4), 1);
    EXPECT_EQ(IntWert(gTemppanel, TEMPPNL_LED_FEHLER4K), 1);
    const std::vector<std::string> erwartet = {"#7IDR\r", "#7S1R\r", "#7S2R\r"};
    EXPECT_EQ(Box().Requests(), erwartet);
}

TEST_F(ComPanel, FehleranzeigeAufAllenFenstern) {
    ASSERT_EQ(Starten(), 0);
    // A later window with its own error display joins through its module entry.
    gKurvenpanel = ui::NewPanel(gMainpanel, "Kurven", 0, 0, 100, 100);
    Fenstermodul& k = Kurvenmodul();
    k.fehlerLed = ui::NewCtrl(gKurvenpanel, ui::ControlKind::kLed, "", 0, 0);
    k.fehlerString = ui::NewCtrl(gKurvenpanel, ui::ControlKind::kString, "Fehler", 0, 20);
    k.fehlerNr = ui::NewCtrl(gKurvenpanel, ui::ControlKind::kNumeric, "", 0, 80);
    ComFehlerSetzen(-122232);
    ErwarteFehler(-122232, "Serielle Schnittstelle ist nicht geöffnet");
    EXPECT_EQ(IntWert(gKurvenpanel, k.fehlerLed), 1);
    EXPECT_EQ(Text(gKurvenpanel, k.fehlerString), "Serielle Schnittstelle ist nicht geöffnet");
    EXPECT_EQ(IntWert(gKurvenpanel, k.fehlerNr), 122232);
    ComFehlerSetzen(0);
    ErwarteFehler(0, "");
    EXPECT_EQ(IntWert(gKurvenpanel, k.fehlerLed), 0);
    EXPECT_EQ(Text(gKurvenpanel, k.fehlerString), "");
    EXPECT_EQ(IntWert(gKurvenpanel, k.fehlerNr), 0);
}

}  // namespace
}  // namespace frametest
