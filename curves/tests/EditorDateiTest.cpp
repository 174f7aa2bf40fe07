// The file pieces both editors share, on their own: the title rule, the comment editor
// on a pop-up of its own, the file dialog, the configuration question, and the line
// rules, messages and percent form of the text imports and exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "curves/editor/Dateidialoge.h"
#include "curves/editor/Fenstertitel.h"
#include "curves/editor/Kommentareditor.h"
#include "curves/editor/Textformat.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/Locale.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// ---- the title rule ----

TEST(Fenstertitel, BasisUndDateiname) {
    ui::testing::Driver d;
    const int panel = ui::NewPanel(0, "Fenster", 10, 10, 100, 100);
    struct Fall {
        const char* basis;
        std::string pfad;
        const char* titel;
    };
    // The file name is what follows the last '/' or '\', whatever the platform, and a '%s' in it
    // shows literally; an empty path leaves the bare base name.
    const Fall faelle[] = {
        {"Kurvengenerator", "/home/labor/versuche/test.dmr", "Kurvengenerator - test.dmr"},
        {"Kennlinienregler", "C:\\Daten\\Ventil 5%s.dme", "Kennlinienregler - Ventil 5%s.dme"},
        {"Kurvengenerator", "rampe.dmr", "Kurvengenerator - rampe.dmr"},
        {"Kurvengenerator", "", "Kurvengenerator"},
        {"Kennlinienregler", "", "Kennlinienregler"},
    };
    std::string gemerkt = "alt.dmr";
    for (const Fall& f : faelle) {
        FenstertitelSetzen(panel, f.basis, f.pfad, gemerkt);
        EXPECT_EQ(d.Title(panel), f.titel);
        // The path is also stored back, empty included, replacing the earlier "alt.dmr".
        EXPECT_EQ(gemerkt, f.pfad);
    }
}

// ---- the comment editor ----

char gVorschau[1000];
int gVorschauAufrufe = 0;
void Vorschau(const char* text) {
    ++gVorschauAufrufe;
    // Copying through "%s" keeps the text literal and caps it at 999 characters plus the NUL.
    std::snprintf(gVorschau, sizeof gVorschau, "%s", text);
}

class Kommentareditor : public ::testing::Test {
  protected:
    void SetUp() override {
        gVorschauAufrufe = 0;
        gVorschau[0] = '\0';
        fenster = ui::NewPanel(0, "Editor", 10, 10, 400, 600);
        // The pop-up as the resource lays it out: the text box, then OK.
        popup = ui::NewPanel(fenster, "Kommentar", 20, 20, 300, 460);
        // The editor addresses its controls by KOMM1PNL_TEXTBOX and KOMM1PNL_OK, so they are
        // created first and in this order to receive those ids.
        ASSERT_EQ(ui::NewCtrl(popup, ui::ControlKind::kTextBox, "", 10, 10), KOMM1PNL_TEXTBOX);
        ASSERT_EQ(ui::NewCtrl(popup, ui::ControlKind::kCommandButton, "__OK", 250, 190),
                  KOMM1PNL_OK);
        // An extra button, to show that a click other than OK does not close the editor.
        anderer = ui::NewCtrl(popup, ui::ControlKind::kCommandButton, "Anderer", 250, 300);
        // The box takes at most 999 typed characters, matching the 1000-byte buffer with its NUL.
        ui::SetCtrlAttribute(popup, KOMM1PNL_TEXTBOX, ui::attr::kMaxEntryLength, 999);
        puffer.fill('\0');
    }
    void TearDown() override { EXPECT_TRUE(d.ScriptDone()); }

    void Setzen(const std::string& cp1252) { KommentarInPuffer(cp1252, puffer); }
    std::string Gespeichert() const { return KommentarAusPuffer(puffer); }

    // Opens the editor; while it waits, `tippen` is what the user does before OK.
    void Bearbeiten(const std::function<void()>& tippen = {}) {
        // The step is queued and runs while KommentarEditorZeigen waits: it records what the
        // pop-up showed on opening, applies `tippen`, then clicks OK, which lets the call return.
        d.Then([&, tippen] {
            gesehen = d.Text(popup, KOMM1PNL_TEXTBOX);
            titel = d.Title(popup);
            aktiv = d.ActivePopup();
            if (tippen) {
                tippen();
            }
            d.Click(popup, KOMM1PNL_OK);
        });
        // The comment is passed as the Windows-1252 buffer; geaendert and the preview callback are
        // what the editor updates on OK.
        KommentarEditorZeigen(popup, "Kommentar - Kurve 2", puffer, geaendert, Vorschau);
    }

    ui::testing::Driver d;
    int fenster = 0, popup = 0, anderer = 0;
    std::array<char, 1000> puffer{};
    char geaendert = 0;
    std::string gesehen, titel;
    int aktiv = 0;
};

TEST_F(Kommentareditor, ZeigtDenKommentarUndNimmtDieZeilenMitZeilenvorschub) {
    Setzen("Sprung\nauf 5 V");
    Bearbeiten([&] { d.EnterText(popup, KOMM1PNL_TEXTBOX, "a\nb"); });
    EXPECT_EQ(gesehen, "Sprung\nauf 5 V");
    EXPECT_EQ(titel, "Kommentar - Kurve 2");
    EXPECT_EQ(aktiv, popup);
    EXPECT_EQ(d.ActivePopup(), 0);  // removed after OK
    EXPECT_EQ(Gespeichert(), "a\nb");
    // Changed text sets the flag and calls the preview once with the stored text.
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(gVorschauAufrufe, 1);
    EXPECT_STREQ(gVorschau, "a\nb");
}

TEST_F(Kommentareditor, OhneAenderungBleibtDasFlag) {
    Setzen("unverändert");
    // The editor only ever sets the flag: unchanged text leaves both 0 and 1 as they were.
    for (char vorher : {0, 1}) {
        geaendert = vorher;
        Bearbeiten();
        EXPECT_EQ(geaendert, vorher);
        EXPECT_EQ(Gespeichert(), "unverändert");
    }
    // One more character sets it.
    geaendert = 0;
    Bearbeiten([&] { d.EnterText(popup, KOMM1PNL_TEXTBOX, "unverändert!"); });
    EXPECT_EQ(geaendert, 1);
}

TEST_F(Kommentareditor, ZeichenInWindows1252) {
    struct Fall {
        std::string getippt;  // UTF-8
        std::string bytes;    // stored, Windows-1252
        std::string zurueck;  // shown on the next opening
    };
    // Characters outside Windows-1252 are stored as '?' and come back as '?'; each case is typed,
    // then the editor is opened again without typing to see the stored bytes shown.
    const Fall faelle[] = {
        {"ä€", "\xE4\x80", "ä€"},
        {"Ω = 5 µs", "? = 5 \xB5s", "? = 5 µs"},  // Greek Omega is not in Windows-1252
        {"", "", ""},
        {"\n", "\n", "\n"},  // two empty lines
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        Bearbeiten([&] { d.EnterText(popup, KOMM1PNL_TEXTBOX, f.getippt); });
        EXPECT_EQ(Gespeichert(), f.bytes);
        Bearbeiten();
        EXPECT_EQ(gesehen, f.zurueck);
    }
}

TEST_F(Kommentareditor, NurDasOkDiesesPopupsBeendetIhn) {
    // Another button of the pop-up, and the window behind it, do not end the editor.
    d.Then([&] {
        d.EnterText(popup, KOMM1PNL_TEXTBOX, "erst");
        d.Click(popup, anderer);
        d.Click(fenster, 0);
    });
    d.Then([&] {
        EXPECT_EQ(d.ActivePopup(), popup);
        d.EnterText(popup, KOMM1PNL_TEXTBOX, "dann");
        d.Click(popup, KOMM1PNL_OK);
    });
    KommentarEditorZeigen(popup, "Kommentar - Kennlinie", puffer, geaendert, Vorschau);
    EXPECT_EQ(Gespeichert(), "dann");
    // The title given to the editor stays on the pop-up after it closes.
    EXPECT_EQ(d.Title(popup), "Kommentar - Kennlinie");
}

TEST_F(Kommentareditor, HoechstensNeunhundertneunundneunzigBytes) {
    // Text set by code is not cut by the box; the comment still fits its buffer.
    const std::string lang(1200, 'x');
    // ResetTextBox bypasses the 999-character entry limit, so the cut to 999 bytes comes from the
    // copy into the buffer.
    Bearbeiten([&] { ui::ResetTextBox(popup, KOMM1PNL_TEXTBOX, lang); });
    EXPECT_EQ(Gespeichert(), std::string(999, 'x'));
    EXPECT_EQ(puffer[999], '\0');
    // A smaller buffer keeps its NUL.
    std::array<char, 8> klein{};
    d.Then([&] {
        d.EnterText(popup, KOMM1PNL_TEXTBOX, "0123456789");
        d.Click(popup, KOMM1PNL_OK);
    });
    // An 8-byte buffer keeps 7 bytes and its NUL; a null preview callback is accepted.
    KommentarEditorZeigen(popup, "k", klein, geaendert, nullptr);
    EXPECT_EQ(KommentarAusPuffer(klein), "0123456");
    EXPECT_EQ(klein[7], '\0');
}

TEST(Kommentarpuffer, BisZumErstenNulUndHoechstens999) {
    std::array<char, 1000> voll;
    voll.fill('y');  // a field without a NUL
    // A buffer with no NUL still yields at most 999 bytes.
    EXPECT_EQ(KommentarAusPuffer(voll), std::string(999, 'y'));
    std::array<char, 1000> mitNul{};
    std::copy_n("ab\0cd", 5, mitNul.begin());
    EXPECT_EQ(KommentarAusPuffer(mitNul), "ab");
    // A shorter comment fills the rest with NUL, so the old "cd" is gone.
    KommentarInPuffer("neu", mitNul);
    EXPECT_EQ(std::string(mitNul.data(), 6), std::string("neu\0\0\0", 6));
    KommentarInPuffer("x", std::span<char>());  // nothing to write into
}

// ---- the file dialog and the configuration question ----

TEST(Dateidialog, AngabenUndAbbruch) {
    ui::testing::Driver d;
    std::string pfad = "unberührt";
    // Answer 0 is a cancel: DateiWaehlen returns false and leaves the path as it was.
    d.AnswerFileSelect("Kurven exportieren", "", 0);
    EXPECT_FALSE(
        DateiWaehlen({"Kurven exportieren", "*.txt", ui::FileButton::kSave, false}, &pfad));
    EXPECT_EQ(pfad, "unberührt");
    d.AnswerFileSelect("Kurve laden", "/tmp/a.dmr", 1);
    EXPECT_TRUE(DateiWaehlen({"Kurve laden", "*.dmr", ui::FileButton::kLoad, true}, &pfad));
    EXPECT_EQ(pfad, "/tmp/a.dmr");
    const auto& s = d.PopupsShown();
    ASSERT_EQ(s.size(), 2u);
    // The pattern serves both as the default file spec and as the type list.
    EXPECT_EQ(s[0].file.defaultFileSpec, "*.txt");
    EXPECT_EQ(s[0].file.typeList, "*.txt");
    EXPECT_EQ(s[0].file.button, ui::FileButton::kSave);
    EXPECT_FALSE(s[0].file.restrictToExtension);
    EXPECT_EQ(s[1].file.defaultFileSpec, "*.dmr");
    EXPECT_EQ(s[1].file.button, ui::FileButton::kLoad);
    EXPECT_TRUE(s[1].file.restrictToExtension);
    // The settings every file dialog gets, whatever the caller passes.
    for (const auto& f : s) {
        EXPECT_EQ(f.file.defaultDirectory, "");
        EXPECT_FALSE(f.file.restrictDirectory);
        EXPECT_TRUE(f.file.allowCancel);
        EXPECT_TRUE(f.file.allowMakeDirectory);
    }
}

std::vector<const char*> gSkaliert;

class Konfigurationsfrage : public ::testing::Test {
  protected:
    void SetUp() override {
        gSkaliert.clear();
        // gKonfig starts at the defaults; each module's skaliere hook records its name so the
        // order of rescaling can be checked.
        KonfigStandardwerte();
        Kurvenmodul().skaliere = [] { gSkaliert.push_back("Kurven"); };
        Kennlinienmodul().skaliere = [] { gSkaliert.push_back("Kennlinie"); };
        Direktmodul().skaliere = [] { gSkaliert.push_back("Direkt"); };
        // The file's configuration differs from the default only in the third output's range and
        // unit, which is enough for the question to appear.
        datei.outskalamax[2] = 250.0;
        datei.outeinheit[2] = EinheitAusText("bar");
    }
    void TearDown() override {
        // Modules and gKonfig are reset so the hooks and any loaded configuration do not reach
        // other tests.
        FenstermoduleZuruecksetzen();
        KonfigStandardwerte();
        EXPECT_TRUE(d.ScriptDone());
    }

    ui::testing::Driver d;
    KonfigDaten datei = KonfigStandard();
};

TEST_F(Konfigurationsfrage, GleicheKonfigurationFragtNicht) {
    // An identical configuration asks nothing and rescales nothing.
    KonfigurationAusDateiAnbieten(KonfigStandard(), "Frage");
    EXPECT_TRUE(d.PopupsShown().empty());
    EXPECT_TRUE(gSkaliert.empty());
}

TEST_F(Konfigurationsfrage, LadenNimmtSieUndSkaliertDieFenster) {
    // Enter picks button 1, "laden".
    d.AnswerGenericKey("Konfiguration laden?", ui::key::kEnter);
    KonfigurationAusDateiAnbieten(datei, "Die Konfiguration der geladenen\nKurven ...");
    ASSERT_EQ(d.PopupsShown().size(), 1u);
    const auto& g = d.PopupsShown()[0];
    EXPECT_EQ(g.text, "Die Konfiguration der geladenen\nKurven ...");
    EXPECT_THAT(g.generic.buttons, ElementsAre("laden", "nicht laden"));
    EXPECT_EQ(g.generic.enterButton, 1);
    EXPECT_EQ(g.generic.escapeButton, 2);
    EXPECT_EQ(g.generic.focusButton, 1);
    // KonfigurationenVergleichen returns 1 for equal sets: gKonfig now matches the file, and the
    // three windows are rescaled in this order.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, datei), 1);
    EXPECT_THAT(gSkaliert, ElementsAre("Kurven", "Kennlinie", "Direkt"));
}

TEST_F(Konfigurationsfrage, NichtLadenBehaeltSie) {
    // Button 2 and Escape both keep the current configuration and rescale nothing.
    for (auto antwort : {2, 0}) {
        if (antwort == 0) {
            d.AnswerGenericKey("Konfiguration laden?", ui::key::kEscape);
        } else {
            d.AnswerGeneric("Konfiguration laden?", antwort);
        }
        KonfigurationAusDateiAnbieten(datei, "Frage");
        EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
        EXPECT_TRUE(gSkaliert.empty());
    }
}

TEST(Importfehler, MeldungNurWoEsEineGibt) {
    ui::testing::Driver d;
    // Only a call with a text shows the message; an empty text returns its code silently, so one
    // pop-up in all.
    d.ExpectMessage("Importfehler", "Fehler in Zeile 3:\nFalsche oder zu wenig Werte.");
    EXPECT_EQ(ImportfehlerMelden({-312447, ZeilenMeldung(3, "Falsche oder zu wenig Werte.")}),
              -312447);
    EXPECT_EQ(ImportfehlerMelden({-600450, ""}), -600450);
    EXPECT_EQ(d.PopupsShown().size(), 1u);
    EXPECT_TRUE(d.ScriptDone());
}

// ---- text pieces ----

TEST(Textformat, ErstesNichtLeerzeichen) {
    // Only blanks are skipped: a tab counts as a character, and an empty or all-blank line gives
    // '\0'.
    const std::vector<std::pair<std::string, char>> faelle = {
        {"", '\0'},   {"   ", '\0'},  {"  # Kopf", '#'},
        {"\t", '\t'}, {" \t0", '\t'}, {"0.00000\t0.00", '0'},
    };
    for (const auto& [zeile, erstes] : faelle) {
        EXPECT_EQ(ErstesNichtLeerzeichen(zeile), erstes) << '"' << zeile << '"';
    }
}

TEST(Textformat, ImportZeilenZaehlenJedeZeileUndUeberspringenKopfUndLeeres) {
    // LF, CR LF and CR each end a line; the second line is 300 characters long.
    const std::string lang = "x" + std::string(93, 'a') + "BCDEFG" + std::string(200, 'z');
    const std::string bytes = "# Kopf\n" + lang + "\r\n   \r  # mehr\n\nzwei\t2\r\t\ndrei";
    ImportZeilen zeilen(bytes);
    std::vector<std::pair<int, std::string>> gelesen;
    std::string zeile;
    int nummer = 0;
    while (zeilen.Naechste(&zeile, &nummer)) {
        gelesen.emplace_back(nummer, zeile);
    }
    EXPECT_THAT(gelesen, ElementsAre(Pair(2, "x" + std::string(93, 'a') + "B"), Pair(6, "zwei\t2"),
                                     Pair(7, "\t"), Pair(8, "drei")));
}

TEST(Textformat, ImportZeilenInUtf8) {
    // The bytes are read as Windows-1252, so 0xB5 comes out as the UTF-8 "µ".
    ImportZeilen zeilen("0\t50\t10\xB5s\t1\n");
    std::string zeile;
    int nummer = 0;
    ASSERT_TRUE(zeilen.Naechste(&zeile, &nummer));
    EXPECT_EQ(zeile, "0\t50\t10µs\t1");
    EXPECT_FALSE(zeilen.Naechste(&zeile, &nummer));
}

TEST(Textformat, MeldungenMitZeilennummer) {
    EXPECT_EQ(ZeilenMeldung(12, "Zeitangaben nicht fortlaufend."),
              "Fehler in Zeile 12:\nZeitangaben nicht fortlaufend.");
    // Under a German locale the value still prints with a dot and three decimals.
    DMV7_GERMAN_LOCALE(deutsch);
    EXPECT_EQ(BereichsMeldung(7, "Y-Wert", 100.001),
              "Fehler in Zeile 7:\nY-Wert von 100.001% ist nicht erlaubt '0 bis 100%'.");
    EXPECT_EQ(BereichsMeldung(1, "X-Wert", -0.5),
              "Fehler in Zeile 1:\nX-Wert von -0.500% ist nicht erlaubt '0 bis 100%'.");
}

TEST(Textformat, ProzentUndDigits) {
    struct Fall {
        double prozent;
        int digital;
    };
    // Percent maps to 0..4095 as the whole part of p x 4095 / 100: 50 gives 2047.5 and so 2047,
    // 0.02 gives 0.82 and so 0, 33.33 gives 1364.86 and so 1364; values below 0 and NaN give 0,
    // above 100 give 4095.
    const Fall hin[] = {{0, 0},        {100, 4095},
                        {50, 2047},    {0.02, 0},
                        {0.03, 1},     {99.99, 4094},
                        {33.33, 1364}, {-1, 0},
                        {150, 4095},   {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Fall& f : hin) {
        EXPECT_EQ(DigitalAusProzent(f.prozent), f.digital) << f.prozent;
    }
    DMV7_GERMAN_LOCALE(deutsch);
    // The other way, with two decimals and a dot: 1 gives 0.0244 and so "0.02", 2047 gives 49.988
    // and so "49.99".
    EXPECT_EQ(ProzentText(0), "0.00");
    EXPECT_EQ(ProzentText(1), "0.02");
    EXPECT_EQ(ProzentText(2047), "49.99");
    EXPECT_EQ(ProzentText(4095), "100.00");
}

TEST(Textformat, DateiEinlesenMitDenCodesDesEditors) {
    dmv7test::TempDir ordner("editor-datei");
    const std::string klein = (ordner.path() / "klein.txt").string();
    const std::string gross = (ordner.path() / "gross.txt").string();
    dmv7test::Spit(klein, "abc");
    dmv7test::Spit(gross, std::string(11, 'g'));
    std::string bytes = "vorher";
    // With a limit of 10 bytes, 3 bytes are read; 11 bytes give the second code, a missing file or
    // a folder the first, and a failure leaves the output string alone.
    EXPECT_EQ(DateiEinlesen(klein, 10, &bytes, -1, -2), 0);
    EXPECT_EQ(bytes, "abc");
    bytes = "vorher";
    EXPECT_EQ(DateiEinlesen(gross, 10, &bytes, -1, -2), -2);
    EXPECT_EQ(DateiEinlesen((ordner.path() / "fehlt.txt").string(), 10, &bytes, -1, -2), -1);
    EXPECT_EQ(DateiEinlesen(ordner.path().string(), 10, &bytes, -1, -2), -1);  // a folder
    EXPECT_EQ(bytes, "vorher");
}

}  // namespace
