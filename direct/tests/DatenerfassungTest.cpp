// Start and end of an acquisition and its timer tick against the stand-in box: what
// crosses the line, what the window shows, and the idle state every end leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "direct/tests/Direkttest.h"
#include "frame/ComPanel.h"
#include "frame/Fehleranzeige.h"
#include "frame/Geraetezugriff.h"
#include "frame/Steuerung.h"

namespace direkttest {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// The column line with the test configuration's units, in Windows-1252.
constexpr const char* kKopfEnde =
    "Datum\tUhrzeit\tEing1[\xB0"
    "C]\tEing2[mbar]\tEing3[\xB5m]\tEing4[kN]\tAusg1[bar]\tAusg2[\xB5"
    "A]\tAusg3[mA]\tAusg4[l/min]\r\n";

using Datenerfassung = Direktfenster;

// With no port open, the click fails on its first output write and leaves the window idle; the
// direct start then fails as well, but only after it has opened the log.
TEST_F(Datenerfassung, OhnePortBleibtSieAus) {
    StartenOhnePort();
    ProtokollWaehlen(Pfad("ohneport.txt"));
    AbfragenKlicken();
    // The outputs go first and find no port: nothing else happens, no file is asked for.
    ErwarteDirektFehler(-122303);
    ErwarteLeerlauf();
    EXPECT_EQ(d_->PopupsShown().size(), 0u);

    // The start itself without a port: the log it opened is closed again.
    DatenerfassungStarten();
    ErwarteDirektFehler(-122315);
    EXPECT_EQ(Text(gDirektpanel, DIREKTPNL_FEHLERSTRING),
              "Serielle Schnittstelle ist nicht geöffnet");
    ErwarteLeerlauf();
    // The log written by the failed start ends with the column line, so neither a data line nor an
    // end text was added after the header.
    EXPECT_THAT(LiesDatei(Pfad("ohneport.txt")), EndsWith(kKopfEnde));
}

TEST_F(Datenerfassung, StummeBoxBeimModusLassenSieAus) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("stumm.txt"));
    // Only the mode query is silenced, so the four output writes at the start succeed and the
    // start fails at the query that follows them.
    Box().InjectFault(sim::FaultOrder(sim::Fault::kSilence).Command("M1R"));
    AbfragenKlicken();
    ErwarteDirektFehler(-403156);
    ErwarteLeerlauf();
    // The header is already in the file when the mode query fails, so the log ends with the column
    // line.
    EXPECT_THAT(LiesDatei(Pfad("stumm.txt")), EndsWith(kKopfEnde));
    AnfragenLeeren();
    // Two seconds of ticks send nothing, which shows that a failed start leaves the timer off.
    Ticken(2.0);
    EXPECT_THAT(Anfragen(), IsEmpty());
}

TEST_F(Datenerfassung, AbgewieseneAusgabeBeimStartLaesstSieAus) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("nie.txt"));
    // A NAK on output 3 stops the start there, so output 4 is never written, as the three requests
    // below show.
    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("V3W"));
    AbfragenKlicken();
    ErwarteDirektFehler(-402065);
    ErwarteLeerlauf();
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W0.000\r"));
    // The file was not asked for: the next start asks.
    AbfragenKlicken();
    // A second click starts the acquisition, so a refused write does not block later starts.
    EXPECT_TRUE(ErfasstGerade());
}

TEST_F(Datenerfassung, StilleImLaufBeendetSieMitTextImProtokoll) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("still.txt"));
    AbfragenKlicken();
    Ticken(1.0);
    // The log is kept after one good tick, so the check below can require that the failure appends
    // exactly the two text lines.
    const std::string vorher = LiesDatei(Pfad("still.txt"));
    // Silence on the second input read: the tick sends V1R and V2R and then stops, never asking
    // inputs 3 and 4.
    Box().InjectFault(sim::FaultOrder(sim::Fault::kSilence).Command("V2R"));
    AnfragenLeeren();
    Ticken(1.0);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1R\r", "#1V2R\r"));
    ErwarteDirektFehler(-403051);
    ErwarteLeerlauf();
    // The single popup is the file dialog from ProtokollWaehlen, so the read failure shows its
    // error only in the window.
    EXPECT_EQ(d_->PopupsShown().size(), 1u) << "only the file dialog";
    EXPECT_EQ(LiesDatei(Pfad("still.txt")),
              vorher +
                  "Fehler - Daten\xFC"
                  "bertragung abgebrochen\r\nKeine Antwort vom Ger\xE4t\r\n");
    AnfragenLeeren();
    Ticken(2.0);
    EXPECT_THAT(Anfragen(), IsEmpty());
}

TEST_F(Datenerfassung, AusschaltenSendetDieAusgaengeUndSchreibtDasEnde) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("ende.txt"));
    AbfragenKlicken();
    d_->EnterNumber(gDirektpanel, DIREKTPNL_AUSGANG3, 8.0);  // (8 - 4) / 4 = 1 V
    Ticken(1.0);
    AnfragenLeeren();
    // The second click ends the acquisition, and the end writes all four outputs with their
    // current knob values, output 3 at the 1 V set above.
    AbfragenKlicken();
    EXPECT_THAT(Anfragen(),
                ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W1.000\r", "#1V4W0.000\r"));
    ErwarteLeerlauf();
    const auto zeilen = Zeilen(LiesDatei(Pfad("ende.txt")));
    ASSERT_GE(zeilen.size(), 2u);
    // The line before the end text is still a data line, recognised by its ten-character date
    // field.
    EXPECT_EQ(zeilen[zeilen.size() - 2].substr(0, 10), "17.05.2024");
    EXPECT_EQ(zeilen.back(), "Datenerfassung beendet");
}

TEST_F(Datenerfassung, VerlassenDesFenstersBeendetSie) {
    StartenMitBox();
    // item is a menu item, or 0 for the back button; fenster is what AktivesChildpanel must report
    // afterwards, or -1 where it must report -1.
    struct Weg {
        int item;  // 0: the button back to the main window
        int fenster;
    };
    const Weg wege[] = {{0, -1},
                        {DIREKT_FENSTER_HAUPT, -1},
                        {DIREKT_FENSTER_COM, gCompanel},
                        {DIREKT_FENSTER_KONFIG, gKonfigpanel},
                        {DIREKT_FENSTER_DIREKT, gDirektpanel},
                        {DIREKT_FENSTER_KURVEN, -1},
                        {DIREKT_FENSTER_KENNLINIE, -1}};
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.item);
        // Each round first shows the direct window again, since the previous round left it.
        ZeigeChildpanel(gDirektpanel);
        AbfragenKlicken();
        // This is asserted, because the idle check below means nothing if the acquisition never
        // started.
        ASSERT_TRUE(ErfasstGerade());
        if (w.item == 0) {
            Klick(gDirektpanel, DIREKTPNL_ZURUECK);
        } else {
            Menue(gDirektpanel, w.item);
        }
        ErwarteLeerlauf();
        EXPECT_EQ(AktivesChildpanel(), w.fenster);
    }
}

TEST_F(Datenerfassung, BelegtesGeraetLaesstDenTaktAus) {
    StartenMitBox();
    AbfragenKlicken();
    AnfragenLeeren();
    {
        // While this object exists the device counts as taken: the tick sends no reads but the
        // acquisition keeps running, and after the scope ends the next tick reads all four inputs.
        GeraeteZugriff andererWeg;
        Ticken(1.0);
        EXPECT_THAT(Anfragen(), IsEmpty());
    }
    Ticken(1.0);
    EXPECT_THAT(Anfragen(), ElementsAre("#1V1R\r", "#1V2R\r", "#1V3R\r", "#1V4R\r"));
    EXPECT_TRUE(ErfasstGerade());
}

TEST_F(Datenerfassung, ProgrammendeSchliesstDasProtokollOhneText) {
    StartenMitBox();
    ProtokollWaehlen(Pfad("ende.txt"));
    AbfragenKlicken();
    Ticken(1.0);
    const std::string vorher = LiesDatei(Pfad("ende.txt"));
    ASSERT_TRUE(ProtokolldateiOffen());
    // Ending the program closes the open log without the end text that the stop button writes, so
    // the file stays as it was after the tick.
    SteuerungBeenden();
    EXPECT_FALSE(ProtokolldateiOffen());
    EXPECT_EQ(LiesDatei(Pfad("ende.txt")), vorher);
}

}  // namespace
}  // namespace direkttest
