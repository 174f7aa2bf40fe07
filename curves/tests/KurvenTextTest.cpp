// The curves as text from the curve window as a user meets it: the export's bytes on
// a real file under the German locale, a round trip, and the import's checks on real
// files, each with the message the user sees and the curves as they were after a
// refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "curves/KurvenDatei.h"
#include "curves/tests/Kurvendatei.h"
#include "tests/support/Files.h"
#include "tests/support/Locale.h"

namespace dmv7test {
namespace {

using ::testing::ElementsAre;

const std::string kKopf =
    "# Kurven exportiert aus DMV7-Steuerung\n"
    "# Spalte 1 = Zeit in Sekunden\n"
    "# Spalte 2 = Y-Wert in Prozent\n"
    "# Spalte 3 = Zeitbasis\n"
    "# Spalte 4 = Kuvennummer\n"
    "\n";

// Adds to Kurvendatei a fixed starting state and an import from text, so each table row can
// compare the curves before and after one import.
class KurvenText : public Kurvendatei {
  protected:
    // Four short curves in the 1-curve mode, none changed yet.
    void Ausgang() {
        // Points read as P(y, length, time-base code): with the codes traced in the export test, 5
        // is 10ms, 6 is 100ms, 7 is 1sek and 8 is 1min.
        Kurve(0, {P(10, 2, 5), P(20, 1, 5)});
        Kurve(1, {P(30, 4, 6)});
        Kurve(2, {P(40, 1, 7)});
        Kurve(3, {P(50, 1, 8)});
        // The comment on curve 1 has to survive every import, since the import leaves comments
        // alone.
        Kommentar(0, "bleibt");
        sgZyklen = {1, 2, 3, 4};
        // Mode 1 is chosen before the flag is cleared, so choosing it cannot leave the curves
        // marked as changed.
        Waehle(k_, KURVENPNL_MODUS, 1);
        // With the flag at 0, the value 1 that the table expects after an accepted row comes from
        // the import alone.
        sgKurvenGeaendert = 0;
    }
    // Imports the text from a file; with a code, the "Importfehler" pop-up shows
    // `meldung` first.
    void TextImportieren(const std::string& text, int code = 0, const std::string& meldung = "") {
        // Every row goes through the same real file, which is overwritten each time.
        Spit(Pfad("import.txt"), text);
        Importieren(Pfad("import.txt"), code, [&] {
            // The expected message is registered only for refusals that name a text; rows with an
            // empty message still have their code checked by Importieren.
            if (code != 0 && !meldung.empty()) {
                d_->ExpectMessage("Importfehler", meldung);
            }
        });
    }
};

// Each point's time is the sum of the earlier lengths times their time bases, e.g. 3 x 100us =
// 0.00030 s, then 0.00030 + 7 x 200us = 0.00170 s; Y is y/4095 in percent, so 1000 gives 24.42 and
// 2047 gives 49.99.
TEST_F(KurvenText, ExportUnterDeutschemGebietsschemaMitCrLf) {
    Oeffnen();
    Kurve(0, {P(0, 3, 2), P(4095, 7, 3), P(1000, 2, 9)});
    Kurve(1, {P(2047, 1, 5)});
    // 65535 ticks of 1min put the second point at 65535 x 60 = 3932100 s, the largest time one
    // segment can reach.
    Kurve(2, {P(1, 65535, 8), P(0, 1, 4)});
    Kurve(3, {P(4095, 1, 7)});
    // The German locale is set only now, so the dots in the expected text show that the export
    // does not use the locale's decimal comma.
    DMV7_GERMAN_LOCALE(de);
    Exportieren(Pfad("kurven"));  // no extension is added
    // Lines end in CR LF and each curve ends with an empty line; the last point's length is not
    // written anywhere.
    EXPECT_EQ(Slurp(Pfad("kurven")),
              "# Kurven exportiert aus DMV7-Steuerung\r\n"
              "# Spalte 1 = Zeit in Sekunden\r\n"
              "# Spalte 2 = Y-Wert in Prozent\r\n"
              "# Spalte 3 = Zeitbasis\r\n"
              "# Spalte 4 = Kuvennummer\r\n"
              "\r\n"
              "0.00000\t0.00\t100us\t1\r\n"
              "0.00030\t100.00\t200us\t1\r\n"
              "0.00170\t24.42\t500us\t1\r\n"
              "\r\n"
              "0.00000\t49.99\t10ms\t2\r\n"
              "\r\n"
              "0.00000\t0.02\t1min\t3\r\n"
              "3932100.00000\t0.00\t1ms\t3\r\n"
              "\r\n"
              "0.00000\t100.00\t1sek\t4\r\n"
              "\r\n");
    // Nothing of the window changes.
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
    // An export neither renames the document nor changes its title.
    EXPECT_EQ(sgDateiname, "");
}

// The text carries two decimals of percent and no length for the last point, so both can be lost
// on the way back.
TEST_F(KurvenText, RundreiseVerliertHoechstensEineStelleUndDieLetzteLaenge) {
    Oeffnen();
    Kurve(0, {P(0, 3, 2), P(4095, 7, 3), P(1000, 2, 9), P(2047, 40, 4)});
    Kurve(1, {P(1, 1, 5), P(4094, 65535, 6)});
    Kurve(2, {P(100, 12, 7), P(200, 3, 8)});
    Kurve(3, {P(3000, 5, 5)});
    Kommentar(1, "Kommentar");
    sgZyklen = {5, 6, 7, 8};
    Exportieren(Pfad("rund.txt"));
    // A new document in mode 1 gives the state that the import should change only in the points.
    Menue(k_, KURVEN_DATEI_NEU);
    Waehle(k_, KURVENPNL_MODUS, 1);
    const Kurvenzustand neu = Zustand();
    Importieren(Pfad("rund.txt"));
    // Values come back truncated: 1000 is 24.42 % and 999.99 digits.
    EXPECT_THAT(Punkte(0), ElementsAre(P(0, 3, 2), P(4095, 7, 3), P(999, 2, 9), P(2047, 1, 4)));
    // 1/4095 is 0.02 %, and 0.02 x 40.95 = 0.819 truncates to 0; the last length of 65535 comes
    // back as 1.
    EXPECT_THAT(Punkte(1), ElementsAre(P(0, 1, 5), P(4094, 1, 6)));
    // 100 is written as 2.44 %, and 2.44 x 40.95 = 99.918 truncates to 99.
    EXPECT_THAT(Punkte(2), ElementsAre(P(99, 12, 7), P(199, 1, 8)));
    EXPECT_THAT(Punkte(3), ElementsAre(P(2999, 1, 5)));
    // Comments, cycles, name and title are not the import's.
    Kurvenzustand jetzt = Zustand();
    EXPECT_EQ(jetzt.kommentare, neu.kommentare);
    EXPECT_EQ(jetzt.zyklen, neu.zyklen);
    EXPECT_EQ(jetzt.dateiname, "");
    // The import marks the curves as changed but leaves the file name empty.
    EXPECT_EQ(jetzt.geaendert, 1);
    EXPECT_EQ(d_->Title(k_), "Kurvengenerator");
}

// Part of the file format's edge cases: each row a file, its code and message, and
// what the accepted rows leave in curve 1.
TEST_F(KurvenText, ImportfaelleAlsTabelle) {
    Oeffnen();
    struct Fall {
        const char* was;
        std::string text;
        int code;
        std::string meldung;                // refusals: the "Importfehler" text
        std::vector<KurvenPunkt> kurve1{};  // accepted: curve 1
    };
    // 12 characters of values plus 288 letters make 300 characters: the rows below show that only
    // the first 95 of them are read and that the line is still counted once.
    const std::string lang = "0\t50\t10ms\t1 " + std::string(288, 'x');
    const std::vector<Fall> faelle = {
        {"blanks and # and blanks only are skipped",
         kKopf + "   # Kommentar\n    \n0\t25\t10ms\t1\n0.01\t100\t10ms\t1\n",
         0,
         "",
         {P(1023, 1, 5), P(4095, 1, 5)}},
        {"a lone tab", kKopf + "\t\n", -312447, "Fehler in Zeile 7:\nFalsche oder zu wenig Werte."},
        {"curves 1-2-1", kKopf + "0\t0\t10ms\t1\n0\t0\t10ms\t2\n0\t0\t10ms\t1\n", -312449,
         "Fehler in Zeile 9:\nAlle Punkte der Kurve 1 müssen zusammenhängend sein."},
        {"curve 5", kKopf + "0\t0\t10ms\t5\n", -312448,
         "Fehler in Zeile 7:\nKurvennummer 5 ist nicht erlaubt."},
        {"an unknown time base, echoed as read", kKopf + "0\t0\t100\xB5s\t1\n", -312451,
         "Fehler in Zeile 7:\nUnbekannte Zeitbasis '100µs'."},
        {"0.00015 s on a 100us line", kKopf + "0\t0\t100us\t1\n0.00015\t0\t100us\t1\n", -312456,
         "Fehler in Zeile 8:\nZeitunterschied von 0.000 Sekunden läßt sich nicht\ndurch die "
         "Zeitbasis 100us ausdrücken."},
        {"0.0002 s on a 100us line",
         kKopf + "0\t0\t100us\t1\n0.0002\t0\t100us\t1\n",
         0,
         "",
         {P(0, 2, 2), P(0, 1, 2)}},
        {"65535 ticks",
         kKopf + "0\t0\t1ms\t1\n65.535\t0\t1ms\t1\n",
         0,
         "",
         {P(0, 65535, 4), P(0, 1, 4)}},
        {"65536 ticks", kKopf + "0\t0\t1ms\t1\n65.536\t0\t1ms\t1\n", -312455,
         "Fehler in Zeile 8:\nKuvenabschnitt zu lang\n(muß kleiner sein als 65536 Zeiteinheiten)."},
        {"Y 100.001", kKopf + "0\t100.001\t10ms\t1\n", -312452,
         "Fehler in Zeile 7:\nY-Wert von 100.001% ist nicht erlaubt '0 bis 100%'."},
        {"Y below 0", kKopf + "0\t-0.5\t10ms\t1\n", -312452,
         "Fehler in Zeile 7:\nY-Wert von -0.500% ist nicht erlaubt '0 bis 100%'."},
        {"Y 100", kKopf + "0\t100\t10ms\t1\n", 0, "", {P(4095, 1, 5)}},
        {"not starting at 0", kKopf + "0.001\t0\t10ms\t1\n", -312453,
         "Fehler in Zeile 7:\nKurve muß bei Zeit=0 beginnen."},
        {"times going back", kKopf + "0\t0\t10ms\t1\n0.02\t0\t10ms\t1\n0.01\t0\t10ms\t1\n", -312454,
         "Fehler in Zeile 9:\nZeitangaben nicht fortlaufend."},
        {"a step below one tick", kKopf + "0\t0\t1min\t1\n0.00000002\t0\t1min\t1\n", -312457,
         "Fehler in Zeile 8:\nZeitunterschied zwischen zwei Punkten muß größer Null sein."},
        {"header lines only", kKopf, -312458, "Keine Kurvendaten gefunden."},
        {"an empty file", "", -312458, "Keine Kurvendaten gefunden."},
        {"nan", kKopf + "0\tnan\t10ms\t1\n", -312447,
         "Fehler in Zeile 7:\nFalsche oder zu wenig Werte."},
        {"inf", kKopf + "0\t0\t10ms\t1\ninf\t0\t10ms\t1\n", -312447,
         "Fehler in Zeile 8:\nFalsche oder zu wenig Werte."},
        {"a decimal comma", kKopf + "0\t0,5\t10ms\t1\n", -312447,
         "Fehler in Zeile 7:\nFalsche oder zu wenig Werte."},
        {"three columns", kKopf + "0\t0\t10ms\n", -312447,
         "Fehler in Zeile 7:\nFalsche oder zu wenig Werte."},
        {"a 300-character line counts once", lang + "\n0.01\t200\t10ms\t1\n", -312452,
         "Fehler in Zeile 2:\nY-Wert von 200.000% ist nicht erlaubt '0 bis 100%'."},
        {"only the first 95 characters count", "0" + std::string(94, ' ') + "\t50\t10ms\t1\n",
         -312447, "Fehler in Zeile 1:\nFalsche oder zu wenig Werte."},
        {"a long line's first 95 characters are its values", lang + "\n", 0, "", {P(2047, 1, 5)}},
        {"LF", "0\t0\t10ms\t1\n0.01\t100\t10ms\t1\n", 0, "", {P(0, 1, 5), P(4095, 1, 5)}},
        {"CR LF", "0\t0\t10ms\t1\r\n0.01\t100\t10ms\t1\r\n", 0, "", {P(0, 1, 5), P(4095, 1, 5)}},
        {"CR", "0\t0\t10ms\t1\r0.01\t100\t10ms\t1\r", 0, "", {P(0, 1, 5), P(4095, 1, 5)}},
        {"CR counts lines", "# a\r# b\r0\t0\t10ms\t9\r", -312448,
         "Fehler in Zeile 3:\nKurvennummer 9 ist nicht erlaubt."},
        {"blanks as separators, leading blanks, extra columns",
         "  0 0  10ms 1 x y\n 0.01\t 100\t10ms\t1\tz\n",
         0,
         "",
         {P(0, 1, 5), P(4095, 1, 5)}},
    };
    // Ausgang runs before every row, so no row depends on what an earlier row imported.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Ausgang();
        const Kurvenzustand vorher = Zustand();
        TextImportieren(f.text, f.code, f.meldung);
        Kurvenzustand jetzt = Zustand();
        if (f.code != 0) {
            // A refusal must leave the whole state unchanged, the flag included.
            EXPECT_EQ(jetzt, vorher);
            continue;
        }
        EXPECT_EQ(Punkte(0), f.kurve1);
        EXPECT_EQ(jetzt.geaendert, 1);
        // Only curve 1 was in the file.
        jetzt.punkte[0] = vorher.punkte[0];
        jetzt.geaendert = vorher.geaendert;
        EXPECT_EQ(jetzt, vorher);
    }
}

// In mode 4 each import replaces only the curves named in the file, and each replaced curve gets
// its own undo step.
TEST_F(KurvenText, JedeErsetzteKurveWirdFuerSichRueckgaengig) {
    Oeffnen();
    Waehle(k_, KURVENPNL_MODUS, 4);
    Kurve(0, {P(10, 2, 5), P(20, 1, 5)});
    Kurve(2, {P(40, 1, 7)});
    const Kurvenzustand vorher = Zustand();
    // Curve 3 alone, then curves 1 and 3: each replaced curve has its own snapshot.
    TextImportieren(kKopf + "0\t100\t1ms\t3\n0.005\t0\t1ms\t3\n");
    // 0.005 s on a 1ms line is 5 ticks, so the first point has length 5 and the last one length 1.
    EXPECT_THAT(Punkte(2), ElementsAre(P(4095, 5, 4), P(0, 1, 4)));
    EXPECT_EQ(Punkte(0), vorher.punkte[0]);
    EXPECT_EQ(Punkte(1), vorher.punkte[1]);
    EXPECT_EQ(Punkte(3), vorher.punkte[3]);
    // The empty line between the two curves is skipped, and curve 1 ends up with a single point.
    TextImportieren(kKopf + "0\t0\t10ms\t1\n\n0\t50\t1sek\t3\n");
    EXPECT_THAT(Punkte(0), ElementsAre(P(0, 1, 5)));
    EXPECT_THAT(Punkte(2), ElementsAre(P(2047, 1, 7)));
    // The current curve stays 1; undo on it touches curve 1 alone.
    Menue(k_, KURVEN_BEARBEITEN_RUECKGAENGIG);
    EXPECT_EQ(Punkte(0), vorher.punkte[0]);
    EXPECT_THAT(Punkte(2), ElementsAre(P(2047, 1, 7)));
    Menue(k_, KURVEN_ANSICHT_KURVE_K3);
    // Curve 3 was replaced twice: the first undo brings back the first import's points, the second
    // brings back the points from before it.
    Menue(k_, KURVEN_BEARBEITEN_RUECKGAENGIG);
    EXPECT_THAT(Punkte(2), ElementsAre(P(4095, 5, 4), P(0, 1, 4)));
    Menue(k_, KURVEN_BEARBEITEN_RUECKGAENGIG);
    EXPECT_EQ(Punkte(2), vorher.punkte[2]);
    EXPECT_EQ(Punkte(0), vorher.punkte[0]);
}

// A 100us time base cannot be used in the 4-curve mode, so the import shows the message and
// switches to mode 1, both in the variable and in the control.
TEST_F(KurvenText, HundertMikrosekundenImVierKurvenModusSchaltenAufEins) {
    Oeffnen();
    Waehle(k_, KURVENPNL_MODUS, 4);
    // The message comes with the import; mode 1 afterwards, in the ring too.
    Spit(Pfad("import.txt"), kKopf + "0\t0\t100us\t1\n");
    Importieren(Pfad("import.txt"), 0, [&] {
        d_->ExpectMessage("Fehler",
                          "Kurve 1 enthält die Zeitbasis 100us.\nUmschalten auf "
                          "4-Kurven-Modus nicht möglich.");
    });
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), 1);
}

TEST_F(KurvenText, ZehnStundenKurveKommtZurueck) {
    Oeffnen();
    Waehle(k_, KURVENPNL_MODUS, 1);
    // Ten hours of 1min lines, then 100us lines: at 36000 s the last bits of a time are
    // coarser than 10^-8 of a 100us tick.
    std::vector<KurvenPunkt> punkte(10, P(2047, 60, 8));
    for (int i = 0; i < 20; ++i) {
        punkte.push_back(P(i * 100, 1 + i % 7, 2));
    }
    Kurve(0, punkte);
    Exportieren(Pfad("lang.txt"));
    Menue(k_, KURVEN_DATEI_NEU);
    Importieren(Pfad("lang.txt"));
    // The export writes no length for the last point, and the import gives it 1.
    punkte.back().laenge = 1;
    std::vector<KurvenPunkt> erwartet = punkte;
    for (KurvenPunkt& p : erwartet) {
        // 2047 is kept and multiples of 100 stay as they are; the check below also allows a
        // difference of one digit, for the truncation of the percent values.
        p.y = p.y == 2047 ? 2047 : p.y - (p.y % 100 != 0 ? 1 : 0);
    }
    const std::vector<KurvenPunkt> jetzt = Punkte(0);
    ASSERT_EQ(jetzt.size(), erwartet.size());
    for (std::size_t i = 0; i < jetzt.size(); ++i) {
        EXPECT_EQ(jetzt[i].laenge, erwartet[i].laenge) << i;
        EXPECT_EQ(jetzt[i].zeitbasis, erwartet[i].zeitbasis) << i;
        EXPECT_LE(std::abs(jetzt[i].y - erwartet[i].y), 1) << i;
    }
}

TEST_F(KurvenText, FehlgeschlageneExporteLassenDieAlteDatei) {
    Oeffnen();
    Ausgang();
    Exportieren(Pfad("alt.txt"));
    const std::string alt = Slurp(Pfad("alt.txt"));
    // A folder named like a file makes the export fail on opening, just as the missing folder
    // does, and both give the same code.
    std::filesystem::create_directory(Pfad("ordner.txt"));
    // The curves differ from those in alt.txt, so any write into that file would show up in the
    // comparison below.
    Kurve(0, std::vector<KurvenPunkt>(200, P(1, 1, 5)));
    const Kurvenzustand vorher = Zustand();
    Exportieren(Pfad("fehlt/neu.txt"), -308441);
    Exportieren(Pfad("ordner.txt"), -308441);
    EXPECT_EQ(Zustand(), vorher);
    EXPECT_EQ(Slurp(Pfad("alt.txt")), alt);
    // A missing or too large import file.
    Importieren(Pfad("fehlt.txt"), -308445);
    Spit(Pfad("gross.txt"), "");
    // 64 MiB plus one byte is the size the import refuses with its own code, -304446, while a
    // missing file gives -308445.
    std::filesystem::resize_file(Pfad("gross.txt"), (64u << 20) + 1);
    Importieren(Pfad("gross.txt"), -304446);
    EXPECT_EQ(Zustand(), vorher);
}

}  // namespace
}  // namespace dmv7test
