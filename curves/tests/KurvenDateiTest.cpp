// The curve file *.dmr from the curve window as a user meets it: real files in the
// program's folder, the dialogs answered with paths, the title, the prompt, the
// configuration question and the comment editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenDatei.h"
#include "curves/tests/Kurvendatei.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigPanel.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/Files.h"

namespace dmv7test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class KurvenDateiTest : public Kurvendatei {};

// ---- save and load -------------------------------------------------------------------

TEST_F(KurvenDateiTest, RundreiseImModusEinsMitAllenVierKurven) {
    Oeffnen();
    Beispiel();
    sgKurvenGeaendert = 1;
    SpeichernUnter(Pfad("test"));  // the dialog appends the extension
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator - test.dmr");
    EXPECT_EQ(sgDateiname, Pfad("test.dmr"));
    EXPECT_EQ(sgKurvenGeaendert, 0);
    const Kurvenzustand gespeichert = Zustand();
    // All four curves, whatever the mode: 10 points.
    EXPECT_EQ(Slurp(Pfad("test.dmr")).size(), 4600u + 12u * 10u);

    // "Neu", another mode and the dither switch off, then the file again.
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    Waehle(k_, KURVENPNL_MODUS, 4);
    ui::SetCtrlVal(k_, KURVENPNL_DITHERAKTIV, 0);
    sgDither = kDitherStandard;
    Laden(Pfad("test.dmr"));
    Kurvenzustand geladen = Zustand();
    EXPECT_EQ(geladen.punkte, gespeichert.punkte);
    EXPECT_EQ(geladen.kommentare, gespeichert.kommentare);
    EXPECT_EQ(geladen.zyklen, gespeichert.zyklen);
    EXPECT_EQ(geladen.ruhezustand, gespeichert.ruhezustand);
    EXPECT_EQ(geladen.ditherSchalter, 1);
    EXPECT_EQ(geladen.modus, 1);
    EXPECT_EQ(geladen.modusRing, 1);
    EXPECT_EQ(geladen.geaendert, 0);
    // The record comes whole; its word at 20 holds the switch as saved.
    DitherDaten erwartet = DitherAusBytes(gespeichert.dither);
    erwartet.ditherAktiv = 1;
    EXPECT_EQ(geladen.dither, DitherZuBytes(erwartet));
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator - test.dmr");
    // The window shows curve 1 whole, its comment, cycles and rest value.
    EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), "Sprung auf 5 V");
    EXPECT_EQ(sgXAnsichtMax, 3 * 100 + 7 * 200 + 2 * 500 - 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_ZYKLEN), 0);
    // Nothing to save now: "Neu" asks nothing.
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(sgDateiname, "");
}

TEST_F(KurvenDateiTest, KopfBytesWieVonHandGebaut) {
    Oeffnen();
    Kurve(0, {P(4095, 2, 5), P(-7, 65535, 9)});
    Kurve(1, {P(1, 1, 8)});
    Kurve(2, {P(2, 3, 4)});
    Kurve(3, {P(3, 4, 7)});
    Kommentar(0, "a\nb");
    Kommentar(2, "\xE4\x80");
    sgZyklen = {1, 2, 3, 65535};
    sgRuhezustand = {4095, 0, 7, 8};
    sgDither.tabelle[19] = -5;
    sgDither.ditherAktiv = 1;  // the committed word is not what the file keeps
    gKonfig.outskalamax[1] = 250.0;
    SpeichernUnter(Pfad("kopf.dmr"));

    std::string b(4600 + 5 * 12, '\0');
    const std::string marke = "dmv7r Kurvengenerator Datei";
    b.replace(0, marke.size(), marke);
    Le32(b, 32, 1);
    Le32(b, 36, 4);
    b.replace(40, 3, "a\nb");
    b.replace(2040, 2, "\xE4\x80");
    const int zyklen[] = {1, 2, 3, 65535}, ruhe[] = {4095, 0, 7, 8}, anzahl[] = {2, 1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        Le32(b, 4040 + 4 * k, zyklen[k]);
        Le32(b, 4056 + 4 * k, ruhe[k]);
        Le32(b, 4536 + 16 * k, anzahl[k]);
    }
    // The dither record: form, 4 bytes of padding, frequency, amplitude, the switch
    // (off), steps, divider, table.
    Le32(b, 4072, 0);
    const auto frequenz = std::bit_cast<std::uint64_t>(50.0);
    Le32(b, 4080, static_cast<std::int32_t>(frequenz & 0xFFFFFFFF));
    Le32(b, 4084, static_cast<std::int32_t>(frequenz >> 32));
    Le32(b, 4088, 100);
    Le32(b, 4092, 0);
    Le32(b, 4096, 2);
    Le32(b, 4100, 20);
    Le32(b, 4104, 100);
    Le32(b, 4108, -100);
    Le32(b, 4104 + 4 * 19, -5);
    const KonfigBytes konfig = KonfigZuBytes(gKonfig);
    b.replace(4184, konfig.size(), reinterpret_cast<const char*>(konfig.data()), konfig.size());
    const std::vector<std::array<int, 3>> punkte = {
        {4095, 2, 5}, {-7, 65535, 9}, {1, 1, 8}, {2, 3, 4}, {3, 4, 7}};
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        Le32(b, 4600 + 12 * i, punkte[i][0]);
        Le32(b, 4604 + 12 * i, punkte[i][1]);
        b[4608 + 12 * i] = static_cast<char>(punkte[i][2]);
    }

    const std::string datei = Slurp(Pfad("kopf.dmr"));
    ASSERT_EQ(datei.size(), b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(datei[i])),
                  static_cast<int>(static_cast<unsigned char>(b[i])))
            << "offset " << i;
    }
}

// A saved file, and one byte-changed copy of it per refusal.
TEST_F(KurvenDateiTest, AbgewieseneDateienAendernNichtsAusserTitelUndName) {
    Oeffnen();
    Beispiel();
    SpeichernUnter(Pfad("gut.dmr"));
    const std::string gut = Slurp(Pfad("gut.dmr"));
    ASSERT_EQ(gut.size(), 4600u + 120u);

    struct Fall {
        const char* was;
        std::string bytes;  // empty: no file written
        int code;
    };
    auto mit = [&](std::size_t at, std::int32_t wert) {
        std::string b = gut;
        Le32(b, at, wert);
        return b;
    };
    std::string marke = gut;
    marke[27] = ' ';  // the mark's NUL is a blank
    const std::vector<Fall> faelle = {
        {"version 2", mit(32, 2), -303438},
        {"4599 bytes", gut.substr(0, 4599), -304436},
        {"a wrong mark", marke, -1020437},
        {"points end early", gut.substr(0, gut.size() - 1), -304412},
        {"count 0", mit(4536 + 16, 0), -600439},
        {"count -1", mit(4536 + 32, -1), -600439},
        {"count 0x7FFFFFFF", mit(4536, 0x7FFFFFFF), -600439},
        {"four counts whose sum passes the bound",
         [&] {
             std::string b = gut;
             for (int k = 0; k < 4; ++k) {
                 Le32(b, 4536 + 16 * static_cast<std::size_t>(k), 0x20000000);
             }
             return b;
         }(),
         -600439},
        {"a missing file", "", -308435},
    };
    // The state to keep: changed, after a save under a name of its own.
    Kurve(0, {P(5, 10, 5), P(6, 20, 6)});
    Waehle(k_, KURVENPNL_MODUS, 2);
    SpeichernUnter(Pfad("vorher.dmr"));
    sgKurvenGeaendert = 1;
    gKonfig.outskalamax[0] = 99.0;
    const Kurvenzustand vorher = Zustand();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string pfad = Pfad("kaputt.dmr");
        std::filesystem::remove(pfad);
        if (!f.bytes.empty()) {
            Spit(pfad, f.bytes);
        }
        SichtbereichSetzen({100, 200});
        sgDateiname = Pfad("vorher.dmr");
        d_->AnswerGeneric("Warnung", 2);  // "Nein": load without saving
        Laden(pfad, f.code);
        Kurvenzustand jetzt = Zustand();
        EXPECT_EQ(jetzt.dateiname, "");
        jetzt.dateiname = vorher.dateiname;
        EXPECT_EQ(jetzt, vorher);
        EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
        // The road's redraw shows the whole curve.
        EXPECT_EQ(sgXAnsichtMin, 0);
        EXPECT_EQ(sgXAnsichtMax, 10 * 10000 + 20 * 100000 - 1);
        // "Kurven speichern" asks for a name again.
        d_->AnswerFileSelect("Kurve speichern", "", 0);
        Menue(k_, KURVEN_DATEI_SPEICHERN);
    }
}

TEST_F(KurvenDateiTest, OrdnerZuGrosseDateiUndSpeichermangelWerdenAbgewiesen) {
    Oeffnen();
    Beispiel();
    SpeichernUnter(Pfad("gut.dmr"));
    const Kurvenzustand vorher = Zustand();
    std::filesystem::create_directory(Pfad("ordner.dmr"));
    {
        // 64 MiB and one byte, without taking the space.
        Spit(Pfad("gross.dmr"), "");
        std::filesystem::resize_file(Pfad("gross.dmr"), (64u << 20) + 1);
    }
    for (const auto& [pfad, code] : std::vector<std::pair<std::string, int>>{
             {Pfad("ordner.dmr"), -308435}, {Pfad("gross.dmr"), -304436}}) {
        Laden(pfad, code);
        Kurvenzustand jetzt = Zustand();
        jetzt.dateiname = vorher.dateiname;
        EXPECT_EQ(jetzt, vorher) << pfad;
    }
    // Every allocation of a load in turn fails: nothing changes.
    util::ResetAllocationSeam();
    Laden(Pfad("gut.dmr"));
    const long long schritte = util::AllocationCount();
    ASSERT_GT(schritte, 0);
    const Kurvenzustand geladen = Zustand();
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        sgDateiname = Pfad("gut.dmr");
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        Laden(Pfad("gut.dmr"), -600439);
        Kurvenzustand jetzt = Zustand();
        jetzt.dateiname = geladen.dateiname;
        EXPECT_EQ(jetzt, geladen);
    }
}

// ---- mode, dither and configuration of a loaded file --------------------------------

TEST_F(KurvenDateiTest, EinVerbotenerOderUnbekannterModusWirdZuEins) {
    Oeffnen();
    // Mode 4 while curve 1 holds 200us, as no window would save it.
    Kurve(0, {P(0, 5, 3), P(10, 1, 5)});
    SpeichernUnter(Pfad("m4.dmr"));
    ASSERT_EQ(sgKurvenanzahl, 4);
    std::string b = Slurp(Pfad("m4.dmr"));
    Le32(b, 36, 3);
    Spit(Pfad("m3.dmr"), b);
    Kurve(0, {P(0, 1, 5)});

    Laden(Pfad("m4.dmr"), 0, [&] {
        d_->ExpectMessage("Fehler",
                          "Kurve 1 enthält die Zeitbasis 200us.\nUmschalten auf "
                          "4-Kurven-Modus nicht möglich.");
    });
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), 1);
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_ANSICHT_KURVE_K2));

    Waehle(k_, KURVENPNL_MODUS, 1);
    Kurve(0, {P(0, 1, 5)});
    Waehle(k_, KURVENPNL_MODUS, 2);
    Laden(Pfad("m3.dmr"));  // no message
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), 1);
}

// A stored dither record counts when the box can play it; otherwise its form,
// frequency and amplitude are computed again for the mode in force after the load.
TEST_F(KurvenDateiTest, UnspielbarerDitherWirdFuerDenGeladenenModusNeuBerechnet) {
    Oeffnen();
    Beispiel();  // mode 1
    SpeichernUnter(Pfad("d1.dmr"));
    const std::string d1 = Slurp(Pfad("d1.dmr"));
    // The same curves in mode 4, with curve 1's 100us: the load falls back to 1.
    std::string d4 = d1;
    Le32(d4, 36, 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Fall {
        const char* was;
        const std::string* datei;
        int form, amplitude, schritte, teiler;
        double frequenz;
        DitherDaten erwartet;  // the table past the steps: the file's
    };
    auto satz = [](int form, double f, int a, int n, int teiler, std::vector<int> tabelle) {
        DitherDaten d{.form = form,
                      .frequenz = f,
                      .amplitude = a,
                      .ditherAktiv = 1,
                      .schritte = n,
                      .teiler = teiler};
        d.tabelle.fill(0);
        d.tabelle[5] = 1234;
        std::copy(tabelle.begin(), tabelle.end(), d.tabelle.begin());
        return d;
    };
    const Fall faelle[] = {
        {"30 steps, divider 0, form 9, NaN Hz", &d1, 9, 3000, 30, 0, nan,
         satz(0, 50.0, 2047, 2, 100, {2047, -2047})},
        {"the same after the mode fell back to 1", &d4, 9, 3000, 30, 0, nan,
         satz(0, 50.0, 2047, 2, 100, {2047, -2047})},
        {"divider 256, 1 MHz clamped to 5000 Hz", &d1, 0, 10, 2, 256, 1e6,
         satz(0, 5000.0, 10, 2, 1, {10, -10})},
        {"0.01 Hz clamped to 0.39 Hz, a triangle", &d1, 1, 40, 7, 20, 0.01,
         satz(1, 0.39, 40, 8, 255, {0, 20, 40, 20, 0, -20, -40, -20})},
        {"playable: taken as stored, NaN and all", &d1, 5, 9999, 16, 7, nan,
         satz(5, nan, 9999, 16, 7, {})},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        std::string b = *f.datei;
        Le32(b, 4072, f.form);
        const auto bits = std::bit_cast<std::uint64_t>(f.frequenz);
        Le32(b, 4080, static_cast<std::int32_t>(bits & 0xFFFFFFFF));
        Le32(b, 4084, static_cast<std::int32_t>(bits >> 32));
        Le32(b, 4088, f.amplitude);
        Le32(b, 4096, f.schritte);
        Le32(b, 4100, f.teiler);
        for (int i = 0; i < 20; ++i) {
            Le32(b, 4104 + 4 * static_cast<std::size_t>(i), i == 5 ? 1234 : 0);
        }
        Spit(Pfad("dither.dmr"), b);
        sgKurvenGeaendert = 0;
        Laden(Pfad("dither.dmr"), 0, [&] {
            if (f.datei == &d4) {
                d_->ExpectMessage("Fehler", ::testing::HasSubstr("Umschalten auf 4-Kurven-Modus"));
            }
        });
        EXPECT_EQ(sgKurvenanzahl, 1);
        EXPECT_EQ(DitherZuBytes(sgDither), DitherZuBytes(f.erwartet));
        EXPECT_EQ(IntWert(k_, KURVENPNL_DITHERAKTIV), 1);
    }
}

std::vector<const char*> gSkaliert;

TEST_F(KurvenDateiTest, KonfigurationDerDateiNurAufNachfrage) {
    Oeffnen("[com]\nport = 1\n");
    // The windows not built yet stand in with their rescaling hooks.
    gSkaliert.clear();
    Kennlinienmodul().skaliere = [] { gSkaliert.push_back("Kennlinie"); };
    Direktmodul().skaliere = [] { gSkaliert.push_back("Direkt"); };
    Beispiel();
    gKonfig.outskalamax[0] = 100.0;
    gKonfig.outeinheit[0] = EinheitAusText("kPa");
    SpeichernUnter(Pfad("bar.dmr"));
    const KonfigDaten ausDatei = gKonfig;

    // Equal: no question.
    Laden(Pfad("bar.dmr"));
    EXPECT_TRUE(gSkaliert.empty());

    // "nicht laden" keeps the configuration in force.
    KonfigStandardwerte();
    Laden(Pfad("bar.dmr"), 0,
          [&] { d_->AnswerGenericKey("Konfiguration laden?", ui::key::kEscape); });
    EXPECT_EQ(d_->PopupsShown().back().text,
              "Die Konfiguration (siehe Fenster 'Konfiguration') der geladenen\n"
              "Kurven unterscheidet sich von der aktuellen Konfiguration.\n"
              "Soll die Konfiguration zusammen mit den Kurven geladen werden\n"
              "oder soll die aktuelle Konfiguration behalten werden?");
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, KonfigStandard()), 1);
    EXPECT_TRUE(gSkaliert.empty());

    // "laden" takes the file's record and rescales every window; nothing reaches the
    // box.
    Box().ClearRequests();
    Laden(Pfad("bar.dmr"), 0,
          [&] { d_->AnswerGenericKey("Konfiguration laden?", ui::key::kEnter); });
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, ausDatei), 1);
    EXPECT_THAT(gSkaliert, ElementsAre("Kennlinie", "Direkt"));
    EXPECT_EQ(d_->Label(k_, KURVENPNL_RUHEZUSTAND), "Ruhezustand [kPa]");
    EXPECT_TRUE(Box().Requests().empty());
    FenstermoduleZuruecksetzen();
    KurvenmodulAnmelden();
}

// ---- append --------------------------------------------------------------------------

TEST_F(KurvenDateiTest, AnhaengenAnSichSelbstVerdoppeltJedeKurve) {
    Oeffnen();
    Beispiel();
    SpeichernUnter(Pfad("selbst.dmr"));
    const Kurvenzustand vorher = Zustand();
    // Another mode in the window and other values: the file's mode comes, the values
    // in memory stay.
    Kurve(0, {P(0, 1, 5)});
    Waehle(k_, KURVENPNL_MODUS, 4);
    sgZyklen[1] = 44;
    Kommentar(2, "eigener");
    Anhaengen(Pfad("selbst.dmr"));
    EXPECT_THAT(Punkte(0), ElementsAre(P(0, 1, 5), P(0, 3, 2), P(4095, 7, 3), P(1000, 2, 9)));
    for (int k = 1; k < 4; ++k) {
        std::vector<KurvenPunkt> doppelt = vorher.punkte[static_cast<std::size_t>(k)];
        doppelt.insert(doppelt.end(), doppelt.begin(), doppelt.end());
        EXPECT_EQ(Punkte(k), doppelt) << k;
    }
    EXPECT_EQ(sgZyklen[1], 44);
    EXPECT_EQ(KommentarVon(2), "eigener");
    EXPECT_EQ(KommentarVon(0), "Sprung auf 5 V");
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator - selbst.dmr");
    // Changed: the prompt names the file.
    EXPECT_EQ(sgKurvenGeaendert, 1);
    d_->AnswerGeneric("Warnung", 3);
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(d_->PopupsShown().back().text, "Möchten Sie die Änderungen in selbst.dmr speichern?");
}

TEST_F(KurvenDateiTest, AnhaengenUeberDieGrenzeEinerKurveWirdAbgewiesen) {
    Oeffnen();
    SpeichernUnter(Pfad("eins.dmr"));
    std::string b = Slurp(Pfad("eins.dmr"));
    // 178956970 points fit 2^31 - 1 bytes alone, not behind the curve's own point; no
    // file within the read bound holds them anyway.
    Le32(b, 4536, 178956970);
    Spit(Pfad("viele.dmr"), b);
    const Kurvenzustand vorher = Zustand();
    Anhaengen(Pfad("viele.dmr"), -600439);
    Kurvenzustand jetzt = Zustand();
    EXPECT_EQ(jetzt.dateiname, "");
    jetzt.dateiname = vorher.dateiname;
    EXPECT_EQ(jetzt, vorher);
}

// ---- "Neu", the title and failed saves -----------------------------------------------

TEST_F(KurvenDateiTest, NeuSetztDieKurvenZurueckUndLaesstDitherUndModus) {
    Oeffnen();
    Beispiel();
    SpeichernUnter(Pfad("a.dmr"));
    const Kurvenzustand vorher = Zustand();
    Menue(k_, KURVEN_DATEI_NEU);
    const Kurvenzustand neu = Zustand();
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_THAT(neu.punkte[i], ElementsAre(P(0, 1, 5)));
        EXPECT_EQ(neu.kommentare[i], "");
        EXPECT_EQ(neu.zyklen[i], 0);
        EXPECT_EQ(neu.ruhezustand[i], 0);
    }
    EXPECT_EQ(neu.dither, vorher.dither);
    EXPECT_EQ(neu.ditherSchalter, 1);
    EXPECT_EQ(neu.modus, 1);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    EXPECT_EQ(sgDateiname, "");

    // Without memory for the new points: the code, and the curves as they were.
    Beispiel();
    const Kurvenzustand beispiel = Zustand();
    for (int n = 1; n <= 8; ++n) {
        util::ResetAllocationSeam();
        util::FailAllocation(n);
        EXPECT_EQ(KurvenNeu(), -600403) << n;
        EXPECT_EQ(Zustand(), beispiel) << n;
    }
}

TEST_F(KurvenDateiTest, TitelNachSpeichernNeuUndLesenVomGeraet) {
    Oeffnen();
    SpeichernUnter(Pfad("test.dmr"));
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator - test.dmr");
    // "Kurven speichern" now takes the name without asking.
    Kurve(0, {P(1, 1, 5)});
    Menue(k_, KURVEN_DATEI_SPEICHERN);
    EXPECT_EQ(Le32(Slurp(Pfad("test.dmr")), 4600), 1);
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    SpeichernUnter(Pfad("test.dmr"));
    Klick(k_, KURVENPNL_LESEN);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    EXPECT_EQ(sgDateiname, "");
}

TEST_F(KurvenDateiTest, JaMitAbgebrochenemDialogBleibtStehen) {
    Oeffnen();
    Beispiel();
    sgKurvenGeaendert = 1;
    const Kurvenzustand vorher = Zustand();
    // "Ja", then the save dialog is cancelled: stay, without an error pop-up.
    d_->AnswerGeneric("Warnung", 1);
    d_->AnswerFileSelect("Kurve speichern", "", 0);
    EXPECT_EQ(AbbruchWeilKurvenNichtGespeichert(), 1);
    // "Neu" does nothing then.
    d_->AnswerGeneric("Warnung", 1);
    d_->AnswerFileSelect("Kurve speichern", "", 0);
    Menue(k_, KURVEN_DATEI_NEU);
    EXPECT_EQ(Zustand(), vorher);
    // Nor does the program end.
    d_->Then([&] { Menue(k_, KURVEN_DATEI_BEENDEN); });
    d_->AnswerGeneric("Warnung", 1);
    d_->AnswerFileSelect("Kurve speichern", "", 0);
    EXPECT_NE(ui::RunUserInterface(), 0);
    EXPECT_EQ(Zustand(), vorher);
    for (const auto& p : d_->PopupsShown()) {
        EXPECT_NE(p.title.rfind("Fehler", 0), 0u) << p.title;
    }
}

TEST_F(KurvenDateiTest, FehlgeschlageneSicherungLaesstDieAlteDatei) {
    Oeffnen();
    Beispiel();
    SpeichernUnter(Pfad("alt.dmr"));
    const std::string alt = Slurp(Pfad("alt.dmr"));
    std::filesystem::create_directory(Pfad("ordner.dmr"));
    Kurve(0, std::vector<KurvenPunkt>(200, P(1, 1, 5)));
    sgKurvenGeaendert = 1;
    const Kurvenzustand vorher = Zustand();
    struct Fall {
        const char* was;
        std::string pfad;
        bool grenze;  // with the file limit
        int code;
    };
    const Fall faelle[] = {
        {"a missing folder", Pfad("fehlt/neu.dmr"), false, -308432},
        {"a folder at the path", Pfad("ordner.dmr"), false, -308432},
        {"the file limit", Pfad("alt.dmr"), true, -301433},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        if (f.grenze) {
            Dateigrenze grenze(1000);
            SpeichernUnter(f.pfad, f.code);
        } else {
            SpeichernUnter(f.pfad, f.code);
        }
        EXPECT_EQ(Slurp(Pfad("alt.dmr")), alt);
        EXPECT_EQ(Zustand(), vorher);
        EXPECT_EQ(d_->Title(k_), "Kurvengenerator - alt.dmr");
    }
    // No temporary file stays behind.
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(verzeichnis_)) {
        if (e.path().extension() == ".dmr") {
            namen.push_back(e.path().filename().string());
        }
    }
    std::sort(namen.begin(), namen.end());
    EXPECT_THAT(namen, ElementsAre("alt.dmr", "ordner.dmr"));
}

// ---- the comment editor in the window ----------------------------------------------

class Kommentar : public Kurvendatei {
  protected:
    // The comment button; while the pop-up waits, `tippen`, then OK.
    void Bearbeiten(const std::function<void()>& tippen) {
        d_->Then([this, tippen] {
            titel_ = d_->Title(sgKommentarpanel);
            gezeigt_ = d_->Text(sgKommentarpanel, KOMM1PNL_TEXTBOX);
            if (tippen) {
                tippen();
            }
            Klick(sgKommentarpanel, KOMM1PNL_OK);
        });
        Klick(k_, KURVENPNL_KOMMENTAR);
    }
    void Tippen(const std::string& text) {
        Bearbeiten([this, text] { d_->EnterText(sgKommentarpanel, KOMM1PNL_TEXTBOX, text); });
    }
    std::string titel_, gezeigt_;
};

TEST_F(Kommentar, DesAktuellenKurveMitVorschauUndFlag) {
    Oeffnen();
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    const std::string lang = "Rampe 0 bis 10 V in 5 s, dann 2 s halten";  // 40
    Tippen(lang.substr(0, 35));
    EXPECT_EQ(titel_, "Kommentar - Kurve 2");
    EXPECT_EQ(KommentarVon(1), lang.substr(0, 35));
    EXPECT_EQ(Text(k_, KURVENPNL_KOMMENTARVORSCHAU), lang.substr(0, 30));
    EXPECT_EQ(sgKurvenGeaendert, 1);
    EXPECT_EQ(d_->ActivePopup(), 0);

    // OK without a change keeps the flag; one more character sets it.
    sgKurvenGeaendert = 0;
    Bearbeiten({});
    EXPECT_EQ(gezeigt_, lang.substr(0, 35));
    EXPECT_EQ(sgKurvenGeaendert, 0);
    Tippen(lang.substr(0, 36));
    EXPECT_EQ(sgKurvenGeaendert, 1);

    // Two lines are stored with one line feed; Windows-1252 inside, UTF-8 shown.
    struct Fall {
        std::string getippt, gespeichert, zurueck;
    };
    const Fall faelle[] = {
        {"a\nb", "a\nb", "a\nb"},
        {"ä€", "\xE4\x80", "ä€"},
        {"Ω", "?", "?"},
    };
    for (const Fall& f : faelle) {
        Tippen(f.getippt);
        EXPECT_EQ(KommentarVon(1), f.gespeichert);
        Bearbeiten({});
        EXPECT_EQ(gezeigt_, f.zurueck);
    }
    // The box takes no more than 999 characters.
    Tippen(std::string(1200, 'z'));
    EXPECT_EQ(KommentarVon(1), std::string(999, 'z'));
    EXPECT_EQ(KommentarVon(0), "");
}

TEST_F(Kommentar, NeunhundertneunundneunzigBytesUeberstehenSpeichernUndLaden) {
    Oeffnen();
    std::string text;
    for (int i = 0; text.size() < 999; ++i) {
        text += "Zeile " + std::to_string(i) + " \xE4\xF6\xFC\n";
    }
    text.resize(999);
    Tippen(util::Cp1252ToUtf8(text));
    ASSERT_EQ(KommentarVon(0), text);
    SpeichernUnter(Pfad("lang.dmr"));
    Menue(k_, KURVEN_DATEI_NEU);
    Laden(Pfad("lang.dmr"));
    EXPECT_EQ(KommentarVon(0), text);

    // A file whose comment field has no NUL gives its first 999 bytes.
    std::string b = Slurp(Pfad("lang.dmr"));
    b.replace(40, 1000, std::string(1000, 'q'));
    Spit(Pfad("ohne_nul.dmr"), b);
    Laden(Pfad("ohne_nul.dmr"));
    EXPECT_EQ(KommentarVon(0), std::string(999, 'q'));
    EXPECT_EQ(sgKurven[0].kommentar[999], '\0');
}

}  // namespace
}  // namespace dmv7test
