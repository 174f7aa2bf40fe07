// The characteristic's files from the window's file menu as a user works with them, on
// real files in the test's folder: *.dme saved and loaded with its refusals and the
// configuration question, "Neu", failed saves that keep the old file, the text export
// under a German locale and the import with its checks, undo and line ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "characteristic/KennlinienDatei.h"
#include "characteristic/tests/Kennlinienzugriff.h"
#include "curves/editor/Kommentareditor.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "platform/util/bytes.h"
#include "platform/util/util.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/Locale.h"

namespace {

using kennltest::P;
using Punktliste = std::vector<std::pair<int, int>>;

// Title of the pop-up that asks whether to take the file's configuration. Scripted answers and the
// checks on shown pop-ups find it by this title.
constexpr const char* kKonfigFrage = "Konfiguration laden?";

// Binary mode, so the bytes land unchanged with no line-end translation. The temporary stream
// closes at the end of the statement, so the file is complete before the test reads it.
void Schreiben(const std::string& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary) << bytes;
}

// A file as another writer may have left it, field by field, saved in the configuration
// the tests run in.
std::string Datei(std::int32_t anzahl, const std::vector<KurvenPunkt>& punkte,
                  double anstiegszeit = 5.0, std::int32_t version = 2,
                  const char* kennung = "dmv7 Kennlinien Datei") {
    // Zero-filled layout: a 1424-byte header, then 12 bytes per point, with Y at +0, length at +4
    // and the last 4 bytes left 0. For example, two points give 1448 bytes. The identifier is
    // copied without its NUL, and the zero fill ends it. The comment at 36 stays empty.
    std::string b(1424 + 12 * punkte.size(), '\0');
    auto* u = reinterpret_cast<std::uint8_t*>(b.data());
    const std::span<std::uint8_t> s(u, b.size());
    std::memcpy(b.data(), kennung, std::strlen(kennung));
    util::PutInt32LE(s, 32, version);
    const KonfigBytes k = KonfigZuBytes(dmv7test::Testkonfiguration());
    std::memcpy(b.data() + 1040, k.data(), k.size());
    // The count is written apart from punkte.size(), so cases can claim more or fewer points than
    // follow, or a count of 0, -1 or 0x7FFFFFFF.
    util::PutInt32LE(s, 1392, anzahl);
    // Output 2's stored value, a digit of input 2.
    util::PutDoubleLE(s, 1400, 1000.0);
    util::PutDoubleLE(s, 1408, anstiegszeit);
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        util::PutInt32LE(s, 1424 + 12 * i, punkte[i].y);
        util::PutInt32LE(s, 1428 + 12 * i, punkte[i].laenge);
    }
    return b;
}

using dmv7test::Dateigrenze;

// Fixture for file tests. It supplies paths in the test's folder, access to the record's CP1252
// comment buffer, and the scripted dialogs of save and load.
class Kennliniendateien : public kennltest::Kennlinienzugriff {
  protected:
    std::string Pfad(const std::string& name) const { return (verzeichnis_ / name).string(); }

    // Writes CP1252 text into the fixed comment buffer of sgKennlinie[0]. Callers convert from
    // UTF-8 first.
    void Kommentar(const std::string& cp1252) {
        KommentarInPuffer(cp1252,
                          {sgKennlinie[0].kommentar.data(), sgKennlinie[0].kommentar.size()});
    }
    static std::string Kommentar() {
        return KommentarAusPuffer(
            {sgKennlinie[0].kommentar.data(), sgKennlinie[0].kommentar.size()});
    }

    // "Speichern unter" and "Kennlinie laden" with this file; `danach` scripts the
    // pop-ups that follow the dialog.
    void SpeichernUnter(const std::string& pfad, const std::function<void()>& danach = {}) {
        // The dialog answer is queued first and `danach`'s answers after it, in the order the menu
        // command will show them while it runs.
        d_->AnswerFileSelect("Kennlinie speichern", pfad, 1);
        if (danach) {
            danach();
        }
        Menue(k_, KENNLI_DATEI_SPEICHERNUNTER);
    }
    void Laden(const std::string& pfad, const std::function<void()>& danach = {}) {
        d_->AnswerFileSelect("Kennlinie laden", pfad, 1);
        if (danach) {
            danach();
        }
        Menue(k_, KENNLI_DATEI_LADEN);
    }

    // A state every refusal must leave as it is.
    void Vorher() {
        Kurve({P(10, 20), P(30, 0)});
        Kommentar("bisher");
        Setzen(KENNLPNL_BEGRENZUNG, 2.5);
        Setzen(KENNLPNL_ANSTIEGSZEIT, 5.0);
        // A known file name and title. The refusal test checks that a refused load clears the
        // title, and the save test checks that a failed save keeps it.
        KennlFenstertitelSetzen(Pfad("alt.dme"));
        // Marked as changed, so a load first asks the "Warnung" question.
        sgKennlGeaendert = 1;
    }
    void ErwarteVorher() {
        EXPECT_EQ(Punkte(), (Punktliste{{10, 20}, {30, 0}}));
        EXPECT_EQ(Kommentar(), "bisher");
        EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 2.5);
        EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 5.0);
        EXPECT_EQ(sgKennlGeaendert, 1);
        // A refused load must not have taken the file's configuration.
        EXPECT_EQ(KonfigurationenVergleichen(gKonfig, dmv7test::Testkonfiguration()), 1);
    }
};

TEST_F(Kennliniendateien, SpeichernUndLadenGibtAllesZurueck) {
    OeffnenMitBox();
    std::string kommentar = "Prüfstand äöü° ";
    kommentar = util::Utf8ToCp1252(kommentar);
    // Pads the comment to 999 bytes. With its NUL, this fills the 1000-byte field read back at
    // offset 36.
    kommentar += std::string(999 - kommentar.size(), 'k');
    Kurve({P(0, 100), P(2000, 3995), P(4095, 0)});
    Kommentar(kommentar);
    Setzen(KENNLPNL_BEGRENZUNG, 3.3);
    Setzen(KENNLPNL_ANSTIEGSZEIT, 5.0);  // not a value the code can hold: kept as stored
    sgKennlGeaendert = 1;
    const std::string pfad = Pfad("kennlinie.dme");
    SpeichernUnter(pfad);
    EXPECT_EQ(sgKennlGeaendert, 0);
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler - kennlinie.dme");
    const std::string bytes = LiesDatei(pfad);
    // 1424 header bytes plus 3 points of 12 bytes each.
    ASSERT_EQ(bytes.size(), 1424u + 36u);
    EXPECT_EQ(bytes.substr(36, 1000), kommentar + '\0');
    // Output 2's value is stored as a digit of input 2: (3.3 + 250) / 250 V x 819.
    EXPECT_DOUBLE_EQ(util::GetDoubleLE(
                         {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 1400),
                     (3.3 + 250) / 250 * 819);

    // "Neu" leaves the single point (4095, 0), so the load below must bring back every field.
    Menue(k_, KENNLI_DATEI_NEU);
    ASSERT_EQ(Punkte(), (Punktliste{{4095, 0}}));
    Laden(pfad);
    EXPECT_EQ(Punkte(), (Punktliste{{0, 100}, {2000, 3995}, {4095, 0}}));
    EXPECT_EQ(Kommentar(), kommentar);
    // The preview shows the first 30 characters: the 15 of "Prüfstand äöü° " followed by 15 'k',
    // converted back to UTF-8.
    EXPECT_EQ(d_->Text(k_, KENNLPNL_KOMMENTARVORSCHAU), "Prüfstand äöü° kkkkkkkkkkkkkkk");
    EXPECT_NEAR(Zahl(KENNLPNL_BEGRENZUNG), 3.3, 1e-9);
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 5.0);
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler - kennlinie.dme");
    EXPECT_EQ(sgKennlDateiname, pfad);
    EXPECT_EQ(sgKennlGeaendert, 0);
    // Loading sends nothing to the box.
    EXPECT_TRUE(Box().Requests().empty());

    // "Speichern" writes to the known file without asking.
    Kurve({P(1, 0)});
    Menue(k_, KENNLI_DATEI_SPEICHERN);
    // One point: 1424 + 12 bytes.
    EXPECT_EQ(LiesDatei(pfad).size(), 1424u + 12u);
}

TEST_F(Kennliniendateien, AbgelehnteDateienAendernNichtsAusserDemTitel) {
    // A file with the curve generator's identifier under a .dme name.
    std::string dmr = Datei(1, {P(1, 0)}, 5.0, 2, "dmv7r Kurvengenerator Datei");
    struct Fall {
        const char* name;
        std::string datei;  // empty: no file at all
        int code;
    };
    const Fall faelle[] = {
        {"curve file named .dme", dmr, -1025520},
        {"version 1", Datei(1, {P(1, 0)}, 5.0, 1), -303521},
        {"1423 bytes", Datei(1, {P(1, 0)}).substr(0, 1423), -304519},
        {"count 0", Datei(0, {P(1, 0)}), -600522},
        {"count -1", Datei(-1, {P(1, 0)}), -600522},
        {"count 0x7FFFFFFF", Datei(0x7FFFFFFF, {P(1, 0)}), -600522},
        {"points cut short", Datei(3, {P(1, 1), P(2, 0)}), -304504},
        {"NaN rise time", Datei(1, {P(1, 0)}, std::numeric_limits<double>::quiet_NaN()), -304504},
        {"missing file", "", -308518},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = Pfad("f.dme");
        // Removed first, so the "missing file" case finds nothing left over from the case before
        // it.
        std::filesystem::remove(pfad);
        if (!f.datei.empty()) {
            Schreiben(pfad, f.datei);
        }
        Vorher();
        d_->AnswerGeneric("Warnung", 2);  // "Nein": the changes may go
        d_->AnswerFileSelect("Kennlinie laden", pfad, 1);
        // The expected code is announced before the menu command that raises it.
        ErwartePopup(f.code);
        Menue(k_, KENNLI_DATEI_LADEN);
        // Every scripted answer was used.
        ASSERT_TRUE(d_->ScriptDone());
        ErwarteVorher();
        EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
        // The next save asks for a name.
        d_->AnswerFileSelect("Kennlinie speichern", "", 0);
        Menue(k_, KENNLI_DATEI_SPEICHERN);
        EXPECT_EQ(sgKennlGeaendert, 1);
    }
}

TEST_F(Kennliniendateien, FehlgeschlagenesSpeichernLaesstDieAlteDatei) {
    OeffnenMitBox();
    const std::string pfad = Pfad("alt.dme");
    const std::string alt = Datei(1, {P(1, 0)});
    Schreiben(pfad, alt);
    struct Fall {
        const char* name;
        std::string ziel;
        // File size limit applied for the save. RLIM_INFINITY leaves writing unlimited.
        rlim_t grenze;
        int code;
    };
    const Fall faelle[] = {
        {"missing folder", Pfad("fehlt/k.dme"), RLIM_INFINITY, -308515},
        {"file size limit", pfad, 1000, -301516},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Vorher();
        // 50 points make 1424 + 600 = 2024 bytes, more than the 1000-byte limit, so the write
        // fails partway through.
        Kurve(std::vector<KurvenPunkt>(50, P(3, 1)));
        {
            // The limit lasts only for this scope, so later reads of the file are not limited.
            Dateigrenze grenze(f.grenze);
            SpeichernUnter(f.ziel, [&] { ErwartePopup(f.code); });
        }
        ASSERT_TRUE(d_->ScriptDone());
        EXPECT_EQ(LiesDatei(pfad), alt);
        // No file appears at a new target. Only the old file may exist at its own path.
        EXPECT_FALSE(std::filesystem::exists(f.ziel) && f.ziel != pfad);
        EXPECT_EQ(sgKennlGeaendert, 1);
        EXPECT_EQ(sgKennlDateiname, Pfad("alt.dme"));
        EXPECT_EQ(d_->Title(k_), "Kennlinienregler - alt.dme");
    }
    // No temporary stays behind.
    for (const auto& e : std::filesystem::directory_iterator(verzeichnis_)) {
        // Looks for any name that starts with the target's name followed by a dot.
        EXPECT_EQ(e.path().string().find("alt.dme."), std::string::npos) << e.path();
    }
}

TEST_F(Kennliniendateien, AndereKonfigurationLadenOderNicht) {
    OeffnenMitBox();
    int kurvenSkaliert = 0, direktSkaliert = 0;
    // The lambdas below capture nothing, so they reach the local counters through these statics.
    static int* kurven;
    static int* direkt;
    kurven = &kurvenSkaliert;
    direkt = &direktSkaliert;
    // Entries standing in for the curve and direct windows.
    Kurvenmodul().skaliere = [] { ++*kurven; };
    Direktmodul().skaliere = [] { ++*direkt; };

    // Saved with input 2 scaled 1..5 V to 0..2000: output 2's 20 is stored as the input-2
    // digit (20 + 500) / 500 V x 819 = 851.76.
    KonfigDaten andere = dmv7test::Testkonfiguration();
    // Input 2 now scales to 0..2000 instead of the test configuration's range.
    andere.inskalamax[1] = 2000.0;
    gKonfig = andere;
    Setzen(KENNLPNL_BEGRENZUNG, 20.0);  // output 2's box shows input 2's scaling here
    const std::string pfad = Pfad("andere.dme");
    SpeichernUnter(pfad);
    gKonfig = dmv7test::Testkonfiguration();
    // Rescales the windows to the restored configuration, then zeroes the counters so that only
    // the load's rescaling is counted.
    FensterNeuSkalieren();
    kurvenSkaliert = direktSkaliert = 0;

    // "nicht laden": gKonfig stays; the stored digit shows in the current units.
    Laden(pfad, [&] { d_->AnswerGeneric(kKonfigFrage, 2); });
    ASSERT_EQ(d_->PopupsShown().back().title, kKonfigFrage);
    const ui::GenericPopupSpec& frage = d_->PopupsShown().back().generic;
    EXPECT_EQ(frage.text,
              "Die Konfiguration (siehe Fenster 'Konfiguration') der geladenen\nKennlinie "
              "unterscheidet sich von der aktuellen Konfiguration.\nSoll die Konfiguration "
              "zusammen mit der Kennlinie geladen werden\noder soll die aktuelle Konfiguration "
              "behalten werden?");
    EXPECT_THAT(frage.buttons, ::testing::ElementsAre("laden", "nicht laden"));
    // Enter picks "laden" and Escape picks "nicht laden".
    EXPECT_EQ(frage.enterButton, 1);
    EXPECT_EQ(frage.escapeButton, 2);
    EXPECT_EQ(frage.focusButton, 1);
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, dmv7test::Testkonfiguration()), 1);
    EXPECT_EQ(kurvenSkaliert + direktSkaliert, 0);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_BEGRENZUNG), 10.0);  // 851.76 / 819 x 250 - 250

    // "laden": the record is taken, each window rescaled once, nothing sent, and
    // output 2 shown in the new units.
    Laden(pfad, [&] { d_->AnswerGeneric(kKonfigFrage, 1); });
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, andere), 1);
    EXPECT_EQ(kurvenSkaliert, 1);
    EXPECT_EQ(direktSkaliert, 1);
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_BEGRENZUNG), 20.0);
    EXPECT_TRUE(Box().Requests().empty());
    // Cleared, so no later test calls lambdas that point at this test's locals.
    Kurvenmodul().skaliere = nullptr;
    Direktmodul().skaliere = nullptr;
}

TEST_F(Kennliniendateien, ExtremePunkteAusEinerDatei) {
    OeffnenMitBox();
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x02; });
    const std::string pfad = Pfad("extrem.dme");
    // Y below 0 and above 4095, and lengths of 65536 and INT32_MAX. The load takes them as stored.
    Schreiben(pfad, Datei(4, {P(-5, 0), P(70000, -3), P(1, 65536), P(2, 2147483647)}));
    Laden(pfad);
    ASSERT_EQ(Punkte(), (Punktliste{{-5, 0}, {70000, -3}, {1, 65536}, {2, 2147483647}}));
    EXPECT_EQ(sgKennlGeaendert, 0);
    // The slot refuses it before anything is sent.
    ErwartePopup(kFehlerKennlZuLang);
    Klick(k_, KENNLPNL_SCHREIBEN);
    EXPECT_TRUE(Box().Requests().empty());
    // The view and its tools take it as it is.
    for (int punkt : {KENNLI_ANSICHT_ZOOMPLUS, KENNLI_ANSICHT_ZOOMMINUS, KENNLI_ANSICHT_ZOOMVOLL,
                      KENNLI_BEARBEITEN_ALLESMARK, KENNLI_ANSICHT_ZOOMMARK,
                      KENNLI_ANSICHT_DARSTELLUNG_ST, KENNLI_ANSICHT_DARSTELLUNG_LINST}) {
        // Each view command runs on the extreme curve. The test only requires that it comes
        // through.
        Menue(k_, punkt);
    }
    // The graph's tools on it.
    Werkzeug(KENNLI_BEARBEITEN_MARKIEREN);
    Ziehen({{10.0, 100.0}, {3000.0, 100.0}});
    Werkzeug(KENNLI_BEARBEITEN_KOORDINATZEIG);
    Ziehen({{10.0, 100.0}, {4000.0, 3000.0}});
    Werkzeug(KENNLI_BEARBEITEN_GERADETEILEN);
    Klicken(2000.0, 100.0);
    Werkzeug(KENNLI_BEARBEITEN_VERSCHIEBEN);
    Ziehen({{0.0, 0.0}, {5.0, 500.0}});
    Werkzeug(KENNLI_BEARBEITEN_PUNKTLOESCHEN);
    Klicken(4095.0, 0.0);
    Werkzeug(KENNLI_BEARBEITEN_ZEICHNEN);
    Klicken(4095.0, 2000.0);
    // Undo and redo on the edited extreme curve.
    Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
    Menue(k_, KENNLI_BEARBEITEN_WIEDERHERST);
    // Exported as the sums of its lengths give X (point 0 was moved above).
    d_->AnswerFileSelect("Kennlinie exportieren", Pfad("extrem.txt"), 1);
    Menue(k_, KENNLI_DATEI_EXPORT);
    EXPECT_THAT(LiesDatei(Pfad("extrem.txt")),
                ::testing::HasSubstr("\r\n0.00\t1709.40\r\n-0.07\t0.02\r\n1600.32\t0.05\r\n\r\n"));
}

TEST_F(Kennliniendateien, JaMitAbgebrochenemSpeichernBleibt) {
    OeffnenMitBox();
    Vorher();
    // With no file name, the "Ja" answer must open the save dialog. Cancelling that dialog then
    // stops the load.
    KennlFenstertitelSetzen("");
    d_->AnswerGeneric("Warnung", 1);  // "Ja"
    d_->AnswerFileSelect("Kennlinie speichern", "", 0);
    Menue(k_, KENNLI_DATEI_LADEN);
    ASSERT_TRUE(d_->ScriptDone());
    // Only the warning and the save dialog were shown.
    EXPECT_EQ(d_->PopupsShown().size(), 2u);  // no load dialog, no error
    ErwarteVorher();
}

TEST_F(Kennliniendateien, NeuNimmtEingang2sSkalierung) {
    OeffnenMitBox();
    // Input 2 reads 0 V as 4 at digit 0. "Neu" must set output 2's box to that value.
    gKonfig.inmin[1] = 0.0;  // input 2: 0..5 V as 4..1000, 4 at digit 0
    gKonfig.inskalamin[1] = 4.0;
    FensterNeuSkalieren();
    Vorher();
    sgKennlGeaendert = 0;
    Menue(k_, KENNLI_DATEI_NEU);
    EXPECT_EQ(Punkte(), (Punktliste{{4095, 0}}));
    EXPECT_EQ(Kommentar(), "");
    EXPECT_EQ(d_->Text(k_, KENNLPNL_KOMMENTARVORSCHAU), "");
    EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 4.0);
    // "Neu" sets the rise time to 0.1.
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 0.1);
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
    EXPECT_EQ(sgKennlDateiname, "");
}

TEST_F(Kennliniendateien, KommentarEditor) {
    OeffnenMitBox();
    Kommentar(util::Utf8ToCp1252("alt °"));
    sgKennlGeaendert = 0;
    // Runs once the comment pop-up is open. It checks the old text, types two lines and confirms
    // with OK.
    d_->Then([this] {
        const int popup = d_->ActivePopup();
        EXPECT_EQ(d_->Title(popup), "Kommentar - Kennlinie");
        EXPECT_EQ(d_->Text(popup, KOMM1PNL_TEXTBOX), "alt °");
        d_->EnterText(popup, KOMM1PNL_TEXTBOX, "Zeile 1 äöü\nZeile 2");
        d_->Click(popup, KOMM1PNL_OK);
    });
    Klick(k_, KENNLPNL_KOMMENTAR);
    // The typed UTF-8 is stored in CP1252.
    EXPECT_EQ(Kommentar(), util::Utf8ToCp1252("Zeile 1 äöü\nZeile 2"));
    EXPECT_EQ(sgKennlGeaendert, 1);
    EXPECT_EQ(d_->Text(k_, KENNLPNL_KOMMENTARVORSCHAU), "Zeile 1 äöü\nZeile 2");
    // The pop-up is closed again.
    EXPECT_EQ(d_->ActivePopup(), 0);
}

// ---- text ------------------------------------------------------------------------

TEST_F(Kennliniendateien, ExportUnterDeutschemGebietsschema) {
    // A German locale would write decimal commas. The expected text still uses points.
    dmv7test::GermanLocale deutsch;
    ASSERT_TRUE(deutsch.active());
    OeffnenMitBox();
    Vorher();
    Kurve({P(0, 2), P(2048, 4093), P(4095, 0)});
    d_->AnswerFileSelect("Kennlinie exportieren", Pfad("k.txt"), 1);
    Menue(k_, KENNLI_DATEI_EXPORT);
    // Point i's X is the sum of the lengths before it. Point 1 sits at X 2: 2 / 4095 x 100 =
    // 0.0488, shown as 0.05. Its Y 2048 gives 50.01. Point 2 at 2 + 4093 = 4095 gives 100.00. The
    // last length is not written.
    EXPECT_EQ(LiesDatei(Pfad("k.txt")),
              "# Kennlinie exportiert aus DMV7-Steuerung\r\n"
              "# Spalte 1 = X-Wert in Prozent\r\n"
              "# Spalte 2 = Y-Wert in Prozent\r\n"
              "\r\n"
              "0.00\t0.00\r\n"
              "0.05\t50.01\r\n"
              "100.00\t100.00\r\n"
              "\r\n");
    // Exporting changes neither the title nor the changed flag.
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler - alt.dme");
    EXPECT_EQ(sgKennlGeaendert, 1);
    // A folder that is missing: the code, no file.
    d_->AnswerFileSelect("Kennlinie exportieren", Pfad("fehlt/k.txt"), 1);
    // A missing folder raises the open code, and no file is written.
    ErwartePopup(kFehlerKennlExportOeffnen);
    Menue(k_, KENNLI_DATEI_EXPORT);
}

TEST_F(Kennliniendateien, ImportZurueckUndWiederEinSchritt) {
    OeffnenMitBox();
    // The same file with each of the three line ends.
    const std::vector<std::string> zeilenenden = {"\n", "\r\n", "\r"};
    for (const std::string& ende : zeilenenden) {
        SCOPED_TRACE(ende.size());
        Vorher();
        sgKennlGeaendert = 0;
        Schreiben(Pfad("i.txt"), "# Kopf" + ende + ende + "0.00\t0.00" + ende + "50.00\t100.00" +
                                     ende + "100.00\t50.00" + ende);
        d_->AnswerFileSelect("Kennlinie importieren", Pfad("i.txt"), 1);
        Menue(k_, KENNLI_DATEI_IMPORT);
        // 50% of 4095 is 2047.5 and comes in as 2047, both for Y and for each of the two X steps
        // of 50%. The last point's length is 0.
        EXPECT_EQ(Punkte(), (Punktliste{{0, 2047}, {4095, 2047}, {2047, 0}}));
        EXPECT_EQ(sgKennlGeaendert, 1);
        // The import replaces only the points. Comment, output 2, rise time and title stay as they
        // were.
        EXPECT_EQ(Kommentar(), "bisher");
        EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 2.5);
        EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 5.0);
        EXPECT_EQ(d_->Title(k_), "Kennlinienregler - alt.dme");
        // The whole import is one undo step back to the earlier curve.
        Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
        EXPECT_EQ(Punkte(), (Punktliste{{10, 20}, {30, 0}}));
        Menue(k_, KENNLI_BEARBEITEN_WIEDERHERST);
        EXPECT_EQ(Punkte(), (Punktliste{{0, 2047}, {4095, 2047}, {2047, 0}}));
    }
}

TEST_F(Kennliniendateien, AbgelehnterImportLaesstKurveUndRing) {
    struct Fall {
        const char* name;
        std::string text;
        int code;
        // An empty text means the file is not written, so that case finds no file.
        std::string meldung;  // empty: none of its own
    };
    const Fall faelle[] = {
        {"one digit apart", "0.00\t0.00\n0.02\t1\n", -312541,
         "Fehler in Zeile 2:\nX-Unterschied zwischen zwei Punkten muß größer Null sein."},
        {"X 100.5", "0\t1\n100.5\t1\n", -312538,
         "Fehler in Zeile 2:\nX-Wert von 100.500% ist nicht erlaubt '0 bis 100%'."},
        {"header only", "# Kennlinie exportiert aus DMV7-Steuerung\n\n", -312542,
         "Keine Kurvendaten gefunden."},
        {"nan", "0\tnan\n", -312535, "Fehler in Zeile 1:\nFalsche oder zu wenig Werte."},
        {"missing file", "", -308533, ""},
    };
    OeffnenMitBox();
    Vorher();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove(Pfad("i.txt"));
        if (!f.text.empty()) {
            Schreiben(Pfad("i.txt"), f.text);
        }
        d_->AnswerFileSelect("Kennlinie importieren", Pfad("i.txt"), 1);
        if (!f.meldung.empty()) {
            // The "Importfehler" message with the line number is expected before the code pop-up.
            d_->ExpectMessage("Importfehler", f.meldung);
        }
        ErwartePopup(f.code);
        Menue(k_, KENNLI_DATEI_IMPORT);
        ASSERT_TRUE(d_->ScriptDone());
        ErwarteVorher();
        // Undo stays dimmed, so a refused import took no undo snapshot.
        EXPECT_TRUE(Gedimmt(KENNLI_BEARBEITEN_RUECKGAENGIG));
    }
}

TEST_F(Kennliniendateien, RundreiseUeberDenText) {
    OeffnenMitBox();
    std::vector<KurvenPunkt> punkte;
    for (int i = 0; i < 400; ++i) {
        // Y steps by 331 around 0..4095, and lengths cycle through 2..18.
        punkte.push_back(P((i * 331) % 4096, 2 + i % 17));
    }
    // The last point's length 0 matches what an import gives back.
    punkte.back().laenge = 0;
    Kurve(punkte);
    d_->AnswerFileSelect("Kennlinie exportieren", Pfad("r.txt"), 1);
    Menue(k_, KENNLI_DATEI_EXPORT);
    d_->AnswerFileSelect("Kennlinie importieren", Pfad("r.txt"), 1);
    Menue(k_, KENNLI_DATEI_IMPORT);
    const Punktliste zurueck = Punkte();
    ASSERT_EQ(zurueck.size(), punkte.size());
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        SCOPED_TRACE(i);
        // Each Y and length comes back either equal or one digit lower, never higher.
        EXPECT_GE(punkte[i].y - zurueck[i].first, 0);
        EXPECT_LE(punkte[i].y - zurueck[i].first, 1);
        EXPECT_GE(punkte[i].laenge - zurueck[i].second, 0);
        EXPECT_LE(punkte[i].laenge - zurueck[i].second, 1);
    }
}

}  // namespace
