// The configuration window as the user meets it: a started frame in a temporary
// directory, driven through the test driver, with real *.dmo and settings files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/Direkthilfe.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDatei.h"
#include "frame/KonfigPanel.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ini/ini.h"
#include "tests/support/FileCallsRecorder.h"
#include "tests/support/Files.h"
#include "tests/support/Programmtest.h"

namespace {

namespace fs = std::filesystem;

// A and E pick the output or input side in conversion calls.
constexpr auto A = KonfigSeite::Ausgang;
constexpr auto E = KonfigSeite::Eingang;

// Which windows were rescaled, in order, and which child window was shown then.
std::vector<std::string> gSkaliert;
// gSkaliert records each rescale hook in call order. gSichtbarBeimSkalieren records the active
// child window whenever the curve window's hook runs, which shows whether the next window was
// displayed before the rescaling.
std::vector<int> gSichtbarBeimSkalieren;
void SkaliereKurven() {
    gSkaliert.push_back("kurven");
    gSichtbarBeimSkalieren.push_back(AktivesChildpanel());
}
void SkaliereKennlinie() {
    gSkaliert.push_back("kennlinie");
}
void SkaliereDirekt() {
    gSkaliert.push_back("direkt");
}

class KonfigPanelTest : public dmv7test::Programmtest {
  protected:
    // Points the three modules' rescale hooks at the recorders and clears their lists, so each
    // test starts empty.
    void SetUp() override {
        Programmtest::SetUp();
        gSkaliert.clear();
        gSichtbarBeimSkalieren.clear();
        Kurvenmodul().skaliere = SkaliereKurven;
        Kennlinienmodul().skaliere = SkaliereKennlinie;
        Direktmodul().skaliere = SkaliereDirekt;
    }

    void TearDown() override {
        // Each answer and expectation queued on the driver must have been used up by the end of
        // the test.
        EXPECT_TRUE(d_->ScriptDone());
        Programmtest::TearDown();
    }

    // Starts the frame; without a settings file the start says so.
    void Starten(bool mitEinstellungen = true) {
        // A settings file with only an empty [konfig] section lets the start run without the
        // missing-file pop-up and keeps every default.
        if (mitEinstellungen && !fs::exists(kEinstellungsdatei())) {
            Schreiben(kEinstellungsdatei(), "[konfig]\n");
        }
        // Without a settings file the start expects the pop-up that says so.
        ASSERT_EQ(Programmtest::Starten(), 0);
        // The start must have loaded the configuration window, which is then shown as the main
        // window's child.
        ASSERT_GT(gKonfigpanel, 0);
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(gKonfigpanel);
    }

    static const char* kEinstellungsdatei() { return "dmv7Steuerung.ini"; }
    // Paths lie inside the test's temporary directory.
    std::string Pfad(const char* name) const { return (verzeichnis_ / name).string(); }
    static void Schreiben(const std::string& pfad, const std::string& bytes) {
        dmv7test::Spit(pfad, bytes);
    }
    static std::string Lesen(const std::string& pfad) { return dmv7test::Slurp(pfad); }
    // The bytes KonfigDateiBauen makes for a record, returned as a string to compare with file
    // contents.
    static std::string DateiMit(const KonfigDaten& k) {
        const KonfigDateiBytes b = KonfigDateiBauen(k);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

    // Reads a control of the configuration window through the driver.
    double Zahl(int control) const { return d_->Number(gKonfigpanel, control); }
    std::string Text(int control) const { return d_->Text(gKonfigpanel, control); }

    // Output 1: 0..5 V to 0..60 "V"; input 1: 1..6 V to 0..1000 "mBar"; outputs 5 V.
    void BeispielEingeben() {
        // Choosing the ring item "0 - 5 V" sets the output full scale to 5 V.
        d_->SelectLabel(gKonfigpanel, KONFIGPNL_AUSGANGSBEREICH, "0 - 5 V");
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SPANNUNG_OUTMAX1, 5.0);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1, 60.0);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SPANNUNG_INMIN1, 1.0);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SPANNUNG_INMAX1, 6.0);
        d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAINMAX1, 1000.0);
        d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN1, "mBar");
    }
    // The record that BeispielEingeben must produce once the window is taken over. The window's
    // channel 1 is index 0 in the arrays.
    static KonfigDaten Beispiel() {
        KonfigDaten k = KonfigStandard();
        k.voutmax = 5.0;
        k.outmax[0] = 5.0;
        k.outskalamax[0] = 60.0;
        k.inmin[0] = 1.0;
        k.inmax[0] = 6.0;
        k.inskalamax[0] = 1000.0;
        k.ineinheit[0] = EinheitAusText("mBar");
        return k;
    }
};

// Without a settings file, the record and the window show the defaults. Per-channel controls are
// five IDs apart, so adding 5 * n walks through channels 1 to 4.
TEST_F(KonfigPanelTest, ErsterStartZeigtStandardwerte) {
    Starten(false);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
    EXPECT_EQ(Zahl(KONFIGPNL_AUSGANGSBEREICH), 10.0);
    EXPECT_EQ(Zahl(KONFIGPNL_EINGANGSBEREICH), 10.0);
    EXPECT_EQ(d_->ItemLabel(gKonfigpanel, KONFIGPNL_AUSGANGSBEREICH), "0 - 10 V");
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Zahl(KONFIGPNL_SPANNUNG_OUTMIN1 + 5 * n), 0.0);
        EXPECT_EQ(Zahl(KONFIGPNL_SPANNUNG_OUTMAX1 + 5 * n), 10.0);
        EXPECT_EQ(Zahl(KONFIGPNL_SKALAINMAX1 + 5 * n), 10.0);
        EXPECT_EQ(Text(KONFIGPNL_EINHEITOUT1 + 5 * n), "V");
        EXPECT_EQ(Text(KONFIGPNL_EINHEITIN1 + 5 * n), "V");
    }
    EXPECT_EQ(KonfigDigitalZuPhysik(gKonfig, E, 3, 4095), 10.0);
    EXPECT_EQ(d_->Title(gKonfigpanel), "Konfiguration");
    // The menu item for this window is checked while the window is shown.
    EXPECT_TRUE(d_->Checked(gKonfigpanel, KONFIG_FENSTER_KONFIG));
}

TEST_F(KonfigPanelTest, VerlassenUeberDenKnopfUebernimmtUndSkaliert) {
    Starten();
    BeispielEingeben();
    // The edits stay in the window until the user leaves it.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
    EXPECT_TRUE(gSkaliert.empty());

    // Leaving through the button takes the window into the record and calls the three hooks in
    // order while this window is still visible. It then shows the bare main window, reported as
    // -1.
    d_->Click(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
    EXPECT_EQ(gSkaliert, (std::vector<std::string>{"kurven", "kennlinie", "direkt"}));
    EXPECT_EQ(gSichtbarBeimSkalieren, (std::vector<int>{gKonfigpanel}))
        << "the button rescales before it shows the main window";
    EXPECT_EQ(AktivesChildpanel(), -1);

    // The two examples of the help texts, through the one conversion rule.
    EXPECT_DOUBLE_EQ(KonfigDigitalZuVolt(gKonfig, A, 4095), 5.0);
    EXPECT_DOUBLE_EQ(KonfigVoltZuPhysik(gKonfig, A, 0, 5.0), 60.0);
    EXPECT_DOUBLE_EQ(KonfigPhysikBereich(gKonfig, E, 0).min, -200.0);
    EXPECT_DOUBLE_EQ(KonfigPhysikBereich(gKonfig, E, 0).max, 1800.0);
    EXPECT_EQ(KonfigEinheit(gKonfig, E, 0), "mBar");
}

// Choosing another window in the menu shows it first and rescales after, so the COM window is the
// visible one when the hooks run. The window's SKALAOUTMIN2 lands in outskalamin[1].
TEST_F(KonfigPanelTest, FenstermenueZeigtErstUndSkaliertDann) {
    Starten();
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMIN2, -5.0);
    d_->ChooseMenu(gKonfigpanel, KONFIG_FENSTER_COM);
    EXPECT_EQ(AktivesChildpanel(), gCompanel);
    EXPECT_EQ(gSichtbarBeimSkalieren, (std::vector<int>{gCompanel}));
    EXPECT_EQ(gKonfig.outskalamin[1], -5.0);

    // Choosing this window itself takes the values and rescales too.
    ZeigeChildpanel(gKonfigpanel);
    gSkaliert.clear();
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITOUT4,
                  "\xC2\xB0"
                  "C");
    // Choosing this window while it is shown takes its values and rescales, and the window stays
    // in front.
    d_->ChooseMenu(gKonfigpanel, KONFIG_FENSTER_KONFIG);
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    EXPECT_EQ(gSkaliert, (std::vector<std::string>{"kurven", "kennlinie", "direkt"}));
    EXPECT_EQ(EinheitBytes(gKonfig.outeinheit[3]),
              "\xB0"
              "C");  // stored in Windows-1252

    d_->ChooseMenu(gKonfigpanel, KONFIG_FENSTER_HAUPT);
    EXPECT_EQ(AktivesChildpanel(), -1);

    // A window that is not loaded yet gives the bare main window; the leaving steps
    // still run.
    ZeigeChildpanel(gKonfigpanel);
    gSkaliert.clear();
    d_->ChooseMenu(gKonfigpanel, KONFIG_FENSTER_KURVEN);
    EXPECT_EQ(AktivesChildpanel(), -1);
    EXPECT_EQ(gSkaliert.size(), 3u);
}

// The unit control keeps 8 code-page characters. "Kilopascal" shows as "Kilopasc", and eight
// umlauts plus 'x' are stored as the eight bytes of ä ö ü ß twice.
TEST_F(KonfigPanelTest, EinheitNimmtHoechstensAchtZeichen) {
    Starten();
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN2, "Kilopascal");
    EXPECT_EQ(Text(KONFIGPNL_EINHEITIN2), "Kilopasc");
    d_->EnterText(gKonfigpanel, KONFIGPNL_EINHEITIN3,
                  "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9Fx");
    d_->Click(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    EXPECT_EQ(EinheitBytes(gKonfig.ineinheit[1]), "Kilopasc");
    EXPECT_EQ(EinheitBytes(gKonfig.ineinheit[2]), "\xE4\xF6\xFC\xDF\xE4\xF6\xFC\xDF");
}

// The defaults button asks first. "Nein" and Escape keep both the record and the window. Enter
// picks "Ja" because it is the enter button.
TEST_F(KonfigPanelTest, StandardwerteNurNachJa) {
    Starten();
    BeispielEingeben();
    d_->Click(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    ZeigeChildpanel(gKonfigpanel);
    gSkaliert.clear();

    d_->AnswerGeneric("Werte zurücksetzen", 2);  // "Nein"
    d_->Click(gKonfigpanel, KONFIGPNL_STANDARDWERTE);
    // Exactly one pop-up is recorded, with "Ja" as the enter and focus button and "Nein" on
    // Escape.
    ASSERT_EQ(d_->PopupsShown().size(), 1u);
    const auto& spec = d_->PopupsShown()[0].generic;
    EXPECT_EQ(spec.text, "Wollen Sie alle Werte löschen und\nauf Standardwerte zurücksetzen?");
    EXPECT_EQ(spec.buttons, (std::vector<std::string>{"Ja", "Nein"}));
    EXPECT_EQ(spec.enterButton, 1);
    EXPECT_EQ(spec.escapeButton, 2);
    EXPECT_EQ(spec.focusButton, 1);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
    EXPECT_EQ(Zahl(KONFIGPNL_SKALAOUTMAX1), 60.0);

    d_->AnswerGenericKey("Werte zurücksetzen", ui::key::kEscape);
    d_->Click(gKonfigpanel, KONFIGPNL_STANDARDWERTE);
    EXPECT_EQ(Text(KONFIGPNL_EINHEITIN1), "mBar");

    d_->AnswerGenericKey("Werte zurücksetzen", ui::key::kEnter);  // "Ja"
    d_->Click(gKonfigpanel, KONFIGPNL_STANDARDWERTE);
    // After "Ja", the record and the window both hold the defaults, the output ring included.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
    EXPECT_EQ(Zahl(KONFIGPNL_SKALAOUTMAX1), 10.0);
    EXPECT_EQ(Zahl(KONFIGPNL_AUSGANGSBEREICH), 10.0);
    EXPECT_EQ(Text(KONFIGPNL_EINHEITIN1), "V");
    EXPECT_TRUE(gSkaliert.empty()) << "the defaults rescale no other window";
}

// The help button switches help mode, shown by gHilfeAktiv. While it is on, clicking a control
// shows that control's help text instead of acting, and the main-window button shows none. A
// second click on the help button ends help mode.
TEST_F(KonfigPanelTest, DirekthilfeZeigtTexteUndTutSonstNichts) {
    Starten();
    d_->Click(gKonfigpanel, KONFIGPNL_DIREKTHILFE);
    ASSERT_EQ(gHilfeAktiv, 1);
    hilfetexte_.clear();
    struct Fall {
        int control;
        const char* text;  // nullptr = no help text
    };
    const char* const ausgaenge =
        "Die Spannungen der Ausgänge der DMV-7 können innerhalb von \nDMV7-Steuerung in andere "
        "physikalische Größen umgerechnet \nwerden. Das ist nützlich, wenn mit der DMV-7 ein "
        "anderes Gerät \ngesteuert wird.\nBeispiel:\nWenn an Ausgang 1 ein 0-60 Volt Netzgerät "
        "angeschlossen ist, das \neine Steuerspannung von 0-5 Volt erwartet, so muß für Ausgang "
        "1 \nfolgendes eingestellt werden:\n'Ausgang 1 von 0.0 bis 5.0 V wird umgerechnet in "
        "0.000 bis 60.000 V'";
    const char* const eingaenge =
        "Die Spannungen der Eingänge der DMV-7 können innerhalb von \nDMV7-Steuerung in andere "
        "physikalische Größen umgerechnet \nwerden. Das ist nützlich, wenn mit der DMV-7 z.B. "
        "ein Sensor \nabgefragt wird.\nBeispiel:\nWenn an Eingang 1 ein 0-1000 mBar Drucksensor "
        "angeschlossen ist, \nder eine Ausgangsspannung von 1-6 Volt liefert, so muß für "
        "Eingang 1 \nfolgendes eingestellt werden:\n'Eingang 1 von 1.0 bis 6.0 V wird "
        "umgerechnet in 0.000 bis 1000.000 mBar'";
    // Outputs share one help text and inputs another across all channels; the cases sample first
    // and last channels.
    const Fall faelle[] = {
        {KONFIGPNL_AUSGANGSBEREICH,
         "Die DMV-7 Box ist mit 0-10V, 0-5V oder 0-4V Ausgängen\nerhältlich (unterschiedliche "
         "Hardware). Welche Box benutzt\nwird, muss hier eingestellt werden."},
        {KONFIGPNL_SPANNUNG_OUTMIN1, ausgaenge},
        {KONFIGPNL_SKALAOUTMAX4, ausgaenge},
        {KONFIGPNL_EINHEITOUT3, "Die Bezeichnung der Einheit für die Ausgangsgröße."},
        {KONFIGPNL_EINGANGSBEREICH,
         "Die DMV-7 Box ist mit 0-10V, 0-5V oder 0-4V Eingängen\nerhältlich (unterschiedliche "
         "Hardware). Welche Box benutzt\nwird, muss hier eingestellt werden."},
        {KONFIGPNL_SPANNUNG_INMAX2, eingaenge},
        {KONFIGPNL_SKALAINMIN4, eingaenge},
        {KONFIGPNL_SKALAINMAX1, eingaenge},
        {KONFIGPNL_EINHEITIN1, "Die Bezeichnung der Einheit für die Eingangsgröße."},
        {KONFIGPNL_STANDARDWERTE,
         "Setzt alle Eingabefelder auf die Standardwerte\n( 0 bis 10V ) zurück."},
        {KONFIGPNL_HAUPTFENSTER, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.control);
        // Each click is checked on its own, so the collected texts are cleared before it.
        hilfetexte_.clear();
        d_->Click(gKonfigpanel, f.control);
        if (f.text == nullptr) {
            EXPECT_TRUE(hilfetexte_.empty());
        } else {
            ASSERT_EQ(hilfetexte_.size(), 1u);
            EXPECT_EQ(hilfetexte_[0], f.text);
        }
    }

    // Nothing acted: no defaults pop-up, still this window, nothing rescaled, and no
    // menu item does anything (no file dialog, no window change).
    EXPECT_TRUE(d_->PopupsShown().empty());
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    for (int item : {KONFIG_DATEI_LADEN, KONFIG_DATEI_SPEICHERN, KONFIG_DATEI_BEENDEN,
                     KONFIG_FENSTER_HAUPT, KONFIG_FENSTER_COM, KONFIG_FENSTER_KONFIG}) {
        d_->ChooseMenu(gKonfigpanel, item);
    }
    EXPECT_TRUE(d_->PopupsShown().empty());
    EXPECT_EQ(AktivesChildpanel(), gKonfigpanel);
    EXPECT_TRUE(gSkaliert.empty());

    d_->Click(gKonfigpanel, KONFIGPNL_DIREKTHILFE);
    EXPECT_EQ(gHilfeAktiv, 0);
}

// Saving asks for a *.dmo name, takes the window into the record without rescaling, and writes
// exactly the bytes of KonfigDateiBauen. Loading fills the record and the window, output ring
// included, again without rescaling.
TEST_F(KonfigPanelTest, SpeichernUndLaden) {
    Starten();
    BeispielEingeben();
    const std::string pfad = Pfad("beispiel.dmo");
    d_->AnswerFileSelect("Konfiguration speichern", pfad, 2);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
    ASSERT_EQ(d_->PopupsShown().size(), 1u);
    const auto& spec = d_->PopupsShown()[0].file;
    EXPECT_EQ(spec.defaultFileSpec, "*.dmo");
    EXPECT_EQ(spec.typeList, "*.dmo");
    EXPECT_EQ(spec.defaultDirectory, "");
    EXPECT_EQ(spec.button, ui::FileButton::kSave);
    EXPECT_TRUE(spec.restrictToExtension);
    EXPECT_FALSE(spec.restrictDirectory);
    EXPECT_TRUE(spec.allowCancel);
    EXPECT_TRUE(spec.allowMakeDirectory);
    // Saving took the window into the record, without rescaling the other windows.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
    EXPECT_TRUE(gSkaliert.empty());
    EXPECT_EQ(Lesen(pfad), DateiMit(Beispiel()));

    // Resets to the defaults first, so that loading has something to restore.
    d_->AnswerGeneric("Werte zurücksetzen", 1);
    d_->Click(gKonfigpanel, KONFIGPNL_STANDARDWERTE);
    d_->AnswerFileSelect("Konfiguration laden", pfad, 1);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);
    EXPECT_EQ(d_->PopupsShown().back().file.button, ui::FileButton::kLoad);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
    EXPECT_EQ(Zahl(KONFIGPNL_SKALAINMAX1), 1000.0);
    EXPECT_EQ(Text(KONFIGPNL_EINHEITIN1), "mBar");
    EXPECT_EQ(Zahl(KONFIGPNL_AUSGANGSBEREICH), 5.0);
    EXPECT_TRUE(gSkaliert.empty());

    // Cancelling either dialog changes nothing and shows nothing.
    d_->AnswerFileSelect("Konfiguration laden", "", 0);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);
    d_->AnswerFileSelect("Konfiguration speichern", "", 0);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
}

// Three damaged files are each refused with their own error title: one byte short of 392, a blank
// at offset 25 (the "Kennung" case), and version byte 32 set to 3. Each time the record, the
// window and the file stay unchanged.
TEST_F(KonfigPanelTest, AbgewieseneDateiZeigtFehlerUndAendertNichts) {
    Starten();
    struct Fall {
        const char* name;
        std::string bytes;
        const char* titel;
    };
    std::string kurz = DateiMit(Beispiel());
    kurz.pop_back();
    std::string leerzeichen = DateiMit(Beispiel());
    leerzeichen[25] = ' ';
    std::string version3 = DateiMit(Beispiel());
    version3[32] = 3;
    const Fall faelle[] = {
        {"391 Bytes", kurz, "Fehler #304264"},
        {"Kennung", leerzeichen, "Fehler #1021265"},
        {"Version", version3, "Fehler #303266"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = Pfad("falsch.dmo");
        Schreiben(pfad, f.bytes);
        d_->AnswerFileSelect("Konfiguration laden", pfad, 1);
        d_->ExpectMessage(f.titel);
        d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);
        EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
        EXPECT_EQ(Zahl(KONFIGPNL_SKALAOUTMAX1), 10.0);
        EXPECT_EQ(Lesen(pfad), f.bytes);
    }
    // A missing file fails at opening, with its own title.
    d_->AnswerFileSelect("Konfiguration laden", Pfad("fehlt.dmo"), 1);
    d_->ExpectMessage("Fehler #308263", "Fehler beim Öffnen der Datei");
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);

    // A longer file counts with its first 392 bytes.
    Schreiben(Pfad("lang.dmo"), DateiMit(Beispiel()) + std::string(8, '\x7F'));
    d_->AnswerFileSelect("Konfiguration laden", Pfad("lang.dmo"), 1);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);
    // The eight trailing bytes are ignored and the record loads.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);
}

// A save that fails part way must report a write error and leave the old file's bytes in place.
TEST_F(KonfigPanelTest, FehlgeschlagenesSpeichernLaesstAlteDateiStehen) {
    Starten();
    const std::string pfad = Pfad("alt.dmo");
    Schreiben(pfad, DateiMit(KonfigStandard()));
    const std::string vorher = Lesen(pfad);
    BeispielEingeben();

    // The file size limit of the process stops the write half way, also for root.
    rlimit alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
    // With RLIMIT_FSIZE at 100, a write past 100 bytes fails. Ignoring SIGXFSZ makes that write
    // return an error instead of the signal ending the process.
    const auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = alt;
    klein.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &klein), 0);
    d_->AnswerFileSelect("Konfiguration speichern", pfad, 1);
    d_->ExpectMessage("Fehler #301262", "Fehler beim Schreiben auf Datei");
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, altesSignal);

    EXPECT_EQ(Lesen(pfad), vorher);
    // As before a failed save, the window's values are in the record already.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, Beispiel()), 1);

    // A path in a directory that does not exist fails at opening.
    d_->AnswerFileSelect("Konfiguration speichern", Pfad("fehlt/neu.dmo"), 2);
    d_->ExpectMessage("Fehler #308261", "Fehler beim Öffnen der Datei");
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
}

// What stands at the chosen path is the user's: a write-protected file, a folder or a
// FIFO is "cannot be opened" and stays as it was; a link is saved through. A FIFO
// chosen to load is refused at once instead of waiting for a writer.
TEST_F(KonfigPanelTest, SpeichernAchtetDasZielDesBenutzers) {
    Starten();
    const std::string alt = DateiMit(KonfigStandard());
    Schreiben(Pfad("geschuetzt.dmo"), alt);
    fs::create_directory(Pfad("ordner.dmo"));
    ASSERT_EQ(::mkfifo(Pfad("fifo.dmo").c_str(), 0600), 0);
    BeispielEingeben();
    {
        // failAccess names the path whose access check the recorder makes fail, so that file
        // counts as write-protected regardless of the user.
        dmv7test::FileCallsRecorder aufrufe;
        aufrufe.failAccess = {Pfad("geschuetzt.dmo")};
        for (const char* name : {"geschuetzt.dmo", "ordner.dmo", "fifo.dmo"}) {
            SCOPED_TRACE(name);
            d_->AnswerFileSelect("Konfiguration speichern", Pfad(name), 1);
            d_->ExpectMessage("Fehler #308261", "Fehler beim Öffnen der Datei");
            d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
        }
    }
    // All three targets are left as they were.
    EXPECT_EQ(Lesen(Pfad("geschuetzt.dmo")), alt);
    EXPECT_TRUE(fs::is_directory(Pfad("ordner.dmo")));
    EXPECT_TRUE(fs::is_fifo(Pfad("fifo.dmo")));

    d_->AnswerFileSelect("Konfiguration laden", Pfad("fifo.dmo"), 1);
    d_->ExpectMessage("Fehler #308263", "Fehler beim Öffnen der Datei");
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_LADEN);

    // The link is relative and points to geschuetzt.dmo in the same directory. Saving writes the
    // target and leaves the link as a link.
    fs::create_symlink("geschuetzt.dmo", Pfad("verweis.dmo"));
    d_->AnswerFileSelect("Konfiguration speichern", Pfad("verweis.dmo"), 1);
    d_->ChooseMenu(gKonfigpanel, KONFIG_DATEI_SPEICHERN);
    EXPECT_TRUE(fs::is_symlink(Pfad("verweis.dmo")));
    EXPECT_EQ(Lesen(Pfad("geschuetzt.dmo")), DateiMit(Beispiel()));
}

// KonfigurationSetzen copies the whole record, reserved bytes included, and shows it in the window
// without rescaling.
TEST_F(KonfigPanelTest, KonfigurationSetzenZeigtOhneZuSkalieren) {
    Starten();
    KonfigDaten k = Beispiel();
    k.reserviertIn = {1, 2, 3, 4};
    KonfigurationSetzen(k);
    EXPECT_EQ(gKonfig.reserviertIn, k.reserviertIn);  // copied whole
    EXPECT_EQ(Zahl(KONFIGPNL_SPANNUNG_INMAX1), 6.0);
    EXPECT_TRUE(gSkaliert.empty());

    // Full scales the ring lacks show as its nearest item; leaving takes the ring.
    struct Fall {
        double volt, ring;
    };
    // The ring offers 4.095, 5 and 10 V. So 7 shows as 5, 4.2 and 0 as 4.095, 8 as 10, and NaN as
    // 10.
    for (const Fall& f : {Fall{7.0, 5.0}, Fall{4.2, 4.095}, Fall{8.0, 10.0}, Fall{0.0, 4.095},
                          Fall{std::nan(""), 10.0}}) {
        SCOPED_TRACE(f.volt);
        k.vinmax = f.volt;
        KonfigurationSetzen(k);
        EXPECT_EQ(Zahl(KONFIGPNL_EINGANGSBEREICH), f.ring);
    }
    // Leaving takes the ring's item, so the NaN full scale becomes 10.
    d_->Click(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    EXPECT_EQ(gKonfig.vinmax, 10.0);
}

// In this settings file vinmax 7 and outmin1 = nan are both refused and keep their defaults; the
// other keys show in the window.
TEST_F(KonfigPanelTest, EinstellungenHinUndZurueck) {
    Schreiben(kEinstellungsdatei(),
              "[konfig]\nvoutmax = 4.095\nvinmax = 7\ninmin0 = 1\ninmax0 = 6\n"
              "inskalamax0 = 1000\nineinheit0 = mBar\nouteinheit2 = 12345678\n"
              "outmin1 = nan\n");
    Starten();
    EXPECT_EQ(Zahl(KONFIGPNL_AUSGANGSBEREICH), 4.095);
    EXPECT_EQ(Zahl(KONFIGPNL_EINGANGSBEREICH), 10.0);  // 7 V counts as missing
    EXPECT_EQ(Zahl(KONFIGPNL_SKALAINMAX1), 1000.0);
    EXPECT_EQ(Text(KONFIGPNL_EINHEITIN1), "mBar");
    EXPECT_EQ(Text(KONFIGPNL_EINHEITOUT3), "12345678");
    EXPECT_EQ(gKonfig.outmin[1], 0.0);
    EXPECT_EQ(KonfigDigitalZuPhysik(gKonfig, E, 0, 0), -200.0);

    // The end writes what the window shows, even though the user never left it.
    d_->EnterNumber(gKonfigpanel, KONFIGPNL_SKALAOUTMAX2, 42.5);
    SteuerungBeenden();
    ini::IniText ini = ini::Ini_New(1);
    ASSERT_EQ(ini::Ini_ReadFromFile(ini, kEinstellungsdatei()), 0);
    double wert = 0;
    // Settings keys count from 0, so the window's SKALAOUTMAX2 is stored as outskalamax1.
    EXPECT_EQ(ini::Ini_GetDouble(ini, "konfig", "outskalamax1", &wert), 1);
    EXPECT_EQ(wert, 42.5);
    EXPECT_EQ(ini::Ini_GetDouble(ini, "konfig", "voutmax", &wert), 1);
    EXPECT_EQ(wert, 4.095);
    std::string text;
    EXPECT_EQ(ini::Ini_GetRawString(ini, "konfig", "outeinheit2", &text), 1);
    EXPECT_EQ(text, "12345678");
    ini::Ini_Dispose(ini);
}

}  // namespace
