// Direct-help mode across windows, the help pop-up and its placement.
#include "tests/support/Programmtest.h"

namespace frametest {

using dmv7test::Programmtest;
namespace {

// The text the help pop-up shows when the mode is switched on; it is the only help text expected
// after the first click in SchalterAufZweiFenstern.
constexpr const char* kModusEin =
    "Direkthilfe-Modus eingeschaltet!\nZum Beenden auf '?'-Icon klicken";

// Starts the program and shows the main panel before each test, so every test begins with the main
// window up and help mode off.
class Direkthilfe : public Programmtest {
  protected:
    void SetUp() override {
        Programmtest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs against a frame that did
        // not start.
        ASSERT_EQ(Starten(), 0);
        ui::DisplayPanel(gMainpanel);
    }
};

// The mode can be switched on in the main window and off from the connection window. The
// connection window's button has to go down and then come up again before the mode ends.
TEST_F(Direkthilfe, SchalterAufZweiFenstern) {
    Klick(gMainpanel, MAINPANEL_DIREKTHILFE);
    EXPECT_EQ(gHilfeAktiv, 1);
    EXPECT_EQ(d_->Cursor(), ui::cursor::kHelp);
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(hilfetexte_[0], kModusEin);
    // The help pop-up has already been closed by the time Klick returns, because the scripted
    // mouse releases and clicks again while the pop-up polls.
    EXPECT_TRUE(ui::PopupStack().empty());  // the help pop-up is gone again

    ZeigeChildpanel(gCompanel);
    Klick(gCompanel, COMPNL_DIREKTHILFE);  // goes down: the mode stays on
    EXPECT_EQ(IntWert(gCompanel, COMPNL_DIREKTHILFE), 1);
    EXPECT_EQ(gHilfeAktiv, 1);
    Klick(gCompanel, COMPNL_DIREKTHILFE);  // comes up: the mode goes off
    EXPECT_EQ(gHilfeAktiv, 0);
    EXPECT_EQ(d_->Cursor(), ui::cursor::kNormal);
    // Switching the mode off from the connection window does not reset the main window's button.
    EXPECT_EQ(IntWert(gMainpanel, MAINPANEL_DIREKTHILFE), 1);  // still shows itself pressed
    // The mode-on text plus one more help text that arrived over the two clicks in the connection
    // window.
    EXPECT_EQ(hilfetexte_.size(), 2u);
}

// In help mode a main-window button that opens a window only shows its help text. Info and Ende
// show nothing and do nothing.
TEST_F(Direkthilfe, HauptfensterGibtNurFuerFensterknoepfeHilfe) {
    Klick(gMainpanel, MAINPANEL_DIREKTHILFE);
    // Cleared so that only the texts of the clicks below are counted, not the mode-on text.
    hilfetexte_.clear();
    Klick(gMainpanel, MAINPANEL_COM);
    EXPECT_EQ(AktivesChildpanel(), -1);  // nothing was opened
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(hilfetexte_[0],
              "Öffnen, Schließen und Einstellen der\nSeriellen Schnittstelle, an der das\nDMV-7 "
              "Gerät angeschlossen ist.");
    Klick(gMainpanel, MAINPANEL_INFO);
    Klick(gMainpanel, MAINPANEL_ENDE);
    EXPECT_EQ(hilfetexte_.size(), 1u);
    EXPECT_TRUE(ui::PopupStack().empty());
}

TEST_F(Direkthilfe, VerbindungsfensterZeigtTexteUndTutNichts) {
    Box();
    Klick(gMainpanel, MAINPANEL_DIREKTHILFE);
    ZeigeChildpanel(gCompanel);
    hilfetexte_.clear();
    struct Fall {
        int control;
        // A null text means the click must record no help text at all.
        const char* text;  // nullptr = none
    };
    // Shared because both scan LEDs tested, 3 and 8, are expected to give the same text.
    const char* const scann =
        "Das Ergebnis des letzten 'Scann' Befehls für\ndie Geräteadresse 1 bis 8:\ngrau: Kein "
        "Gerät gefunden.\ngrün: DMV-7 gefunden.\nrot: Gerät hat geantwortet, ist aber keine "
        "DMV-7.";
    const Fall faelle[] = {
        {COMPNL_PORT, "Die Serielle Schnittstelle, an die die DMV-7\nangeschlossen ist."},
        {COMPNL_ADRESSE,
         "Die Geräteadresse des angeschlossenen\nDMV-7 Geräts (ist normalerweise 1)."},
        {COMPNL_LED3, scann},
        {COMPNL_LED8, scann},
        {COMPNL_LED9, nullptr},
        {COMPNL_IDSTRING,
         "Die Gerätekennung, mit der die DMV-7 auf\nden 'ID-lesen' Befehl geantwortet "
         "hat\n(enthält Gerätekennung und Versionsnummer)."},
        {COMPNL_FEHLERNR,
         "Zeigt an, ob bei der Datenübertragung zur DMV-7 ein\nFehler aufgetreten ist. Die "
         "Fehleranzeige besteht aus\nFehler-LED, Fehlertext, und Fehlernummer."},
        {COMPNL_LED_FEHLER2,
         "Die Fehlerbits zeigen den Fehlerstatus\nder DMV-7 an. Sie müssen mit "
         "'Fehlerbits\nabfragen' von der DMV-7 gelesen werden."},
        {COMPNL_FEHLERHILFE, "Zeigt in einem Fenster die Bedeutung der\naktiven Fehlerbits an."},
        {COMPNL_SCANN,
         "Durchsucht die geöffnete serielle Schnittstelle\nnach DMV-7 Geräten. Das Ergebnis "
         "wird mit den LED's\n1 bis 8 dargestellt."},
        {COMPNL_IDLESEN, "Ließt die Gerätekennung von der DMV-7."},
        {COMPNL_START, "Sendet den Start-Befehl zur DMV-7."},
        {COMPNL_STOPP, "Sendet den Stopp-Befehl zur DMV-7."},
        {COMPNL_FEHLERABFRAGE, "Fragt die Fehlerbits von der DMV-7 ab."},
        {COMPNL_STARTSTOPPEINGANGEIN,
         "Die DMV-7 wird so eingestellt, daß das Signal an\nEingang 4 als Start/Stopp-Signal "
         "interpretiert wird,\nmit dem der Kurvengenerator bzw. der Kennlinienregler\ngestartet "
         "und gestoppt werden kann."},
        {COMPNL_STARTSTOPPEINGANGAUS,
         "Die DMV-7 wird so eingestellt, daß Eingang 4\nals normaler Analogeingang verwendet "
         "wird."},
        {COMPNL_PICTURERING,
         "Öffnet bzw. trennt die serielle Verbindung zur DMV-7.\nCOM-Port Nummer und "
         "Geräteadresse müssen im\nFenster 'COM-Einstellung' eingestellt werden."},
        {COMPNL_ZURUECK, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.control);
        // Cleared for each case so each click's text is judged on its own.
        hilfetexte_.clear();
        Klick(gCompanel, f.control);
        if (f.text == nullptr) {
            EXPECT_TRUE(hilfetexte_.empty());
        } else {
            // ASSERT keeps the [0] below from reading an empty vector. It ends the whole test at
            // the first case with the wrong count.
            ASSERT_EQ(hilfetexte_.size(), 1u);
            EXPECT_EQ(hilfetexte_[0], f.text);
        }
    }
    // A port chosen in the ring is not opened, and the ring shows the open port again.
    Waehle(gCompanel, COMPNL_PORT, 1);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_PORT), -1);
    // Nothing ran: no port, no pop-up, the window is still shown, the box heard nothing.
    EXPECT_EQ(OffenerComPort(), -1);
    EXPECT_EQ(AktivesChildpanel(), gCompanel);
    EXPECT_TRUE(Box().Requests().empty());
    // The menus do nothing while the mode is on.
    Menue(gCompanel, COM_FENSTER_HAUPT);
    EXPECT_EQ(AktivesChildpanel(), gCompanel);
    // Then queues the menu choice for when the event loop waits, so "Beenden" is chosen from
    // inside the running loop rather than before it.
    d_->Then([&] { Menue(gCompanel, COM_DATEI_BEENDEN); });
    EXPECT_NE(ui::RunUserInterface(), 0);  // "Beenden" did not end the loop
}

// The pop-up opens away from the nearest window edges. For example, with the mouse at (w-10, 10)
// it is expected at left = x - width and top = y, so it lies left of the mouse and below it.
TEST_F(Direkthilfe, HilfeOeffnetSichZurMitteHin) {
    // The panel's size gives the four corner points of the table, each 10 pixels in from two
    // edges.
    int w = 0, h = 0;
    ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &w);
    ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &h);
    struct Fall {
        int x, y;
        bool links, oben;  // the pop-up lies left of / above the mouse
    };
    const Fall faelle[] = {{10, 10, false, false},
                           {w - 10, h - 10, true, true},
                           {w - 10, 10, true, false},
                           {10, h - 10, false, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y);
        d_->MoveMouse(gMainpanel, f.x, f.y);
        // Cleared so that exactly one position, that of this pop-up, is checked.
        popupLage_.clear();
        Hilfetext("Ein Text\nmit zwei Zeilen");
        ASSERT_EQ(popupLage_.size(), 1u);
        // Positions are recorded in the order top, left, width, height.
        const auto [top, left, breite, hoehe] = popupLage_[0];
        EXPECT_EQ(left, f.links ? f.x - breite : f.x);
        EXPECT_EQ(top, f.oben ? f.y - hoehe : f.y);
    }
}

}  // namespace
}  // namespace frametest
