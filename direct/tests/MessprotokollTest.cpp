// The measurement log as real files in a temporary folder: its bytes, the file
// dialog's outcomes, a full disk at every line, the midnight rule and the locale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "direct/tests/Direkttest.h"
#include "frame/Steuerung.h"
#include "platform/util/clock.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/Locale.h"

namespace direkttest {
namespace {

using ::testing::_;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr const char* kDialog = "Datei zum Speichern/Erweitern";

// The test configuration's block: two empty lines, the start, eight ranges (physical
// values at 0 V and at full scale, 5 V in, 10 V out), the column line; units in
// Windows-1252 ("\xB0" is °, "\xB5" is µ).
const std::string kKopf =
    "\r\n\r\nDatenerfassung gestartet\r\n"
    "Eingang1: -12.50..112.50 \xB0"
    "C\r\n"
    "Eingang2: -250.0..1000.0 mbar\r\n"
    "Eingang3: 50.00..-50.00 \xB5m\r\n"
    "Eingang4: -5.000..20.000 kN\r\n"
    "Ausgang1: -50.0..450.0 bar\r\n"
    "Ausgang2: -20.00..80.00 \xB5"
    "A\r\n"
    "Ausgang3: 4.000..44.000 mA\r\n"
    "Ausgang4: -25.00..25.00 l/min\r\n"
    "Datum\tUhrzeit\tEing1[\xB0"
    "C]\tEing2[mbar]\tEing3[\xB5m]\tEing4[kN]\tAusg1[bar]\tAusg2[\xB5"
    "A]\tAusg3[mA]\tAusg4[l/min]\r\n";

// Every channel at 0 V, with its decimals.
constexpr const char* kNullVolt = "-12.50\t-250.0\t50.00\t-5.000\t-50.0\t-20.00\t4.000\t-25.00";

using dmv7test::Dateigrenze;

// The machine's date and time of day with the test's virtual time for the timers, so a
// tick comes when the test says and its line carries the real date.
class EchteOrtszeit final : public util::Clock {
  public:
    explicit EchteOrtszeit(util::Clock& zeit) : zeit_(zeit) {}
    std::int64_t NowUs() const override { return zeit_.NowUs(); }
    util::LocalTime LocalNow() override { return echt_.LocalNow(); }
    void SleepUs(std::int64_t us) override { zeit_.SleepUs(us); }

  private:
    util::Clock& zeit_;
    util::RealClock echt_;
};

// Day, month and year, and the time of day, of a moment as localtime_r gives them.
std::string OrtsDatum(std::time_t t) {
    std::tm o{};
    localtime_r(&t, &o);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", o.tm_mday, o.tm_mon + 1, o.tm_year + 1900);
    return text;
}
std::string OrtsZeit(std::time_t t) {
    std::tm o{};
    localtime_r(&t, &o);
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", o.tm_hour, o.tm_min, o.tm_sec);
    return text;
}

class Messprotokoll : public Direktfenster {
  protected:
    void SetUp() override {
        Direktfenster::SetUp();
        d_->Clock().SetLocalTime({2024, 5, 17, 9, 30, 0});
    }
    // One acquisition of `takte` ticks into the file, started and stopped by the toggle.
    void Lauf(const std::string& pfad, int takte) {
        ProtokollWaehlen(pfad);
        AbfragenKlicken();
        ASSERT_TRUE(ErfasstGerade());
        Ticken(takte);
        AbfragenKlicken();
    }
    static std::string Zeile(const std::string& zeit, const std::string& werte) {
        return "17.05.2024\t" + zeit + "\t" + werte + "\r\n";
    }
};

TEST_F(Messprotokoll, BlockUndZeilen) {
    StartenMitBox();
    EingangSetzen(0, 5.0);                                    // 2.5 V: 50 °C
    EingangSetzen(3, 2.5);                                    // 1.25 V: 1.25 kN
    d_->EnterNumber(gDirektpanel, DIREKTPNL_AUSGANG2, 1.25);  // 2.125 V
    const std::string pfad = Pfad("messung.txt");
    ProtokollWaehlen(pfad);
    AbfragenKlicken();
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERNLED), 1);
    EXPECT_TRUE(Gedimmt(DIREKTPNL_DATEISPEICHERN));
    EXPECT_EQ(LiesDatei(pfad), kKopf);
    // Each tick's line is in the file when the tick is over.
    Ticken(1.0);
    const std::string eins =
        Zeile("09:30:01", "50.00\t-250.0\t50.00\t1.250\t-50.0\t1.25\t4.000\t-25.00");
    EXPECT_EQ(LiesDatei(pfad), kKopf + eins);
    EingangSetzen(0, 10.0);  // 5 V: 5 x 25 - 12.5 = 112.5 °C
    Ticken(1.0);
    const std::string zwei =
        Zeile("09:30:02", "112.50\t-250.0\t50.00\t1.250\t-50.0\t1.25\t4.000\t-25.00");
    EXPECT_EQ(LiesDatei(pfad), kKopf + eins + zwei);
    AbfragenKlicken();
    EXPECT_EQ(LiesDatei(pfad), kKopf + eins + zwei + "Datenerfassung beendet\r\n");
    ErwarteLeerlauf();
}

TEST_F(Messprotokoll, BereichInMbarMitEinerStelle) {
    StartenMitBox(
        "[konfig]\ninmin1 = 1\ninmax1 = 6\ninskalamin1 = 0\ninskalamax1 = 1000\n"
        "ineinheit1 = mBar\n");
    EingangSetzen(1, 5.0);
    const std::string pfad = Pfad("mbar.txt");
    Lauf(pfad, 1);
    const auto zeilen = Zeilen(LiesDatei(pfad));
    ASSERT_EQ(zeilen.size(), 14u);
    // 1..6 V to 0..1000: k = 200, -200 mBar at 0 V, 5 x 200 - 200 = 800 at the 5 V full
    // scale; the reading 5.0 is 2.5 V, 300 mBar.
    EXPECT_EQ(zeilen[4], "Eingang2: -200.0..800.0 mBar");
    EXPECT_EQ(zeilen[3],
              "Eingang1: -12.50..112.50 \xB0"
              "C");
    EXPECT_EQ(Felder(zeilen[11])[3], "Eing2[mBar]");
    EXPECT_THAT(Felder(zeilen[12]),
                ElementsAre("17.05.2024", "09:30:01", "-12.50", "300.0", "50.00", "-5.000", "-50.0",
                            "-20.00", "4.000", "-25.00"));
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG2), 300.0);
}

TEST_F(Messprotokoll, ZweiLaeufeHaengenAnDieAltenBytesAn) {
    StartenMitBox();
    const std::string pfad = Pfad("zwei.txt");
    const std::string alt = "Messung vom Vortag: \xE4\xF6\xFC\n\x01 ohne Zeilenende";
    SchreibeIniIn(pfad, alt);
    Lauf(pfad, 1);
    Lauf(pfad, 2);
    const std::string ende = "Datenerfassung beendet\r\n";
    const std::string leer = kNullVolt;
    EXPECT_EQ(LiesDatei(pfad), alt + kKopf + Zeile("09:30:01", leer) + ende + kKopf +
                                   Zeile("09:30:02", leer) + Zeile("09:30:03", leer) + ende);
}

TEST_F(Messprotokoll, AusgangDesDateidialogs) {
    StartenMitBox();
    struct Fall {
        int dialog;
        const char* popup;  // title, or nullptr for none
        const char* text;
    };
    const Fall faelle[] = {
        {0, nullptr, nullptr},
        {-1, "Fehler #317305", "Fehler beim Aufrufen des Dateiauswahlfensters"},
        {2, "Fehler #308306", "Fehler beim Öffnen der Datei"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dialog);
        // The third answer names a file in a folder that is not there.
        ProtokollWaehlen(Pfad("fehlt/protokoll.txt"), f.dialog);
        if (f.popup != nullptr) {
            d_->ExpectMessage(f.popup, f.text);
        }
        AbfragenKlicken();
        // The acquisition runs without a log.
        EXPECT_TRUE(ErfasstGerade());
        EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERNLED), 0);
        EXPECT_FALSE(ProtokolldateiOffen());
        AnfragenLeeren();
        Ticken(1.0);
        EXPECT_EQ(Lesungen(0), 1);
        AbfragenKlicken();
    }
    EXPECT_FALSE(std::filesystem::exists(Pfad("fehlt")));
    // The dialog as the log asks for it.
    ASSERT_FALSE(d_->PopupsShown().empty());
    const auto& dialog = d_->PopupsShown().front().file;
    EXPECT_EQ(dialog.title, kDialog);
    EXPECT_EQ(dialog.defaultFileSpec, "*.txt");
    EXPECT_EQ(dialog.defaultDirectory, "");
    EXPECT_EQ(dialog.typeList, "");
    EXPECT_TRUE(dialog.restrictToExtension);
    EXPECT_FALSE(dialog.restrictDirectory);
    EXPECT_TRUE(dialog.allowCancel);
    EXPECT_TRUE(dialog.allowMakeDirectory);
    EXPECT_EQ(dialog.button, ui::FileButton::kOk);
}

TEST_F(Messprotokoll, VolleDateiBeimKopf) {
    StartenMitBox();
    const std::string pfad = Pfad("voll.txt");
    const std::string alt = "alte Messung\r\n";
    SchreibeIniIn(pfad, alt);
    {
        Dateigrenze grenze(alt.size());
        ProtokollWaehlen(pfad);
        d_->ExpectMessage("Fehler #301307", "Fehler beim Schreiben auf Datei");
        AbfragenKlicken();
    }
    EXPECT_TRUE(ErfasstGerade());
    EXPECT_FALSE(ProtokolldateiOffen());
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERNLED), 0);
    Ticken(1.0);
    EXPECT_EQ(LiesDatei(pfad), alt);
}

// A full disk during a run: the code names the field the line stopped in, the log
// closes, the acquisition stops, and what the file held stays with the line's start.
// Each field's first and last byte: the date and time are bytes 0..19, the inputs
// 20..46, the outputs from 47 on.
TEST_F(Messprotokoll, VolleDateiMittenInDerZeile) {
    StartenMitBox();
    struct Fall {
        rlim_t mehr;
        const char* titel;
    };
    const Fall faelle[] = {{0, "Fehler #301311"},  {19, "Fehler #301311"}, {20, "Fehler #301312"},
                           {46, "Fehler #301312"}, {47, "Fehler #301313"}, {50, "Fehler #301313"}};
    const std::string pfad = Pfad("voll.txt");
    const std::string zeile = Zeile("09:30:01", kNullVolt);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        std::filesystem::remove(pfad);
        d_->Clock().SetLocalTime({2024, 5, 17, 9, 30, 0});
        ProtokollWaehlen(pfad);
        AbfragenKlicken();
        ASSERT_TRUE(ProtokolldateiOffen());
        const std::string vorher = LiesDatei(pfad);
        {
            Dateigrenze grenze(vorher.size() + f.mehr);
            d_->ExpectMessage(f.titel, "Fehler beim Schreiben auf Datei");
            Ticken(1.0);
        }
        ErwarteLeerlauf();
        EXPECT_EQ(LiesDatei(pfad), vorher + zeile.substr(0, f.mehr));
        AnfragenLeeren();
        Ticken(1.0);
        EXPECT_EQ(Lesungen(0), 0);
    }
    // The next start asks for a file again.
    ProtokollWaehlen(pfad, 0);
    AbfragenKlicken();
    EXPECT_TRUE(ErfasstGerade());
}

TEST_F(Messprotokoll, EinheitenUndTexteAlsWindows1252) {
    // The settings file is Windows-1252 on disk: "°C" is B0 43.
    StartenMitBox(
        "[konfig]\nineinheit0 = %s%n\nouteinheit1 = \xB0"
        "C\n");
    const std::string pfad = Pfad("einheit.txt");
    ProtokollWaehlen(pfad);
    AbfragenKlicken();
    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("V1R"));
    Ticken(1.0);
    const std::string log = LiesDatei(pfad);
    const auto zeilen = Zeilen(log);
    ASSERT_EQ(zeilen.size(), 14u) << log;
    EXPECT_EQ(zeilen[3], "Eingang1: -12.50..112.50 %s%n");
    EXPECT_EQ(zeilen[8],
              "Ausgang2: -20.00..80.00 \xB0"
              "C");
    EXPECT_THAT(Felder(zeilen[11]), ElementsAre("Datum", "Uhrzeit", "Eing1[%s%n]", "Eing2[mbar]",
                                                "Eing3[\xB5m]", "Eing4[kN]", "Ausg1[bar]",
                                                "Ausg2[\xB0"
                                                "C]",
                                                "Ausg3[mA]", "Ausg4[l/min]"));
    EXPECT_EQ(zeilen[12],
              "Fehler - Daten\xFC"
              "bertragung abgebrochen");
    EXPECT_EQ(zeilen[13], "Fehlermeldung (NAK) vom Ger\xE4t erhalten");
    EXPECT_EQ(d_->Label(gDirektpanel, DIREKTPNL_AUSGANG2), "°C");
}

// A German process locale, as the Qt window sets it on a German desktop: the log still
// has decimal points.
TEST_F(Messprotokoll, DeutschesGebietsschemaSchreibtDezimalpunkte) {
    DMV7_GERMAN_LOCALE(deutsch);
    StartenMitBox();
    EingangSetzen(2, 1.234);  // 0.617 V on the falling input: 50 - 0.617 x 20 = 37.66 µm
    const std::string pfad = Pfad("deutsch.txt");
    Lauf(pfad, 1);
    EXPECT_THAT(LiesDatei(pfad), StartsWith(kKopf));
    const auto zeilen = Zeilen(LiesDatei(pfad));
    ASSERT_GE(zeilen.size(), 13u);
    EXPECT_EQ(zeilen[12],
              "17.05.2024\t09:30:01\t-12.50\t-250.0\t37.66\t-5.000\t-50.0\t-20.00\t4.000\t-25.00");
    EXPECT_DOUBLE_EQ(Zahl(DIREKTPNL_EINGANG3), 37.66);
}

// On the machine's clock, the line's date and time are the local ones of the moment of
// the tick.
TEST_F(Messprotokoll, DatumUndZeitDerEchtenUhr) {
    StartenMitBox();
    const std::string pfad = Pfad("echt.txt");
    ProtokollWaehlen(pfad);
    AbfragenKlicken();
    EchteOrtszeit echt(d_->Clock());
    util::ScopedClock uhr(echt);
    const std::time_t vorher = std::time(nullptr);
    Ticken(1.0);
    const std::time_t nachher = std::time(nullptr);
    const std::vector<std::string> felder = LetzteZeile(pfad);
    ASSERT_EQ(felder.size(), 10u);
    EXPECT_THAT(felder[0], AnyOf(OrtsDatum(vorher), OrtsDatum(nachher)));
    EXPECT_THAT(felder[1], AnyOf(OrtsZeit(vorher), OrtsZeit(nachher)));
    EXPECT_EQ(felder[2], "-12.50");
}

// Midnight passes between the first reading of the date and the reading of the time:
// the line carries the new date with the new time.
TEST_F(Messprotokoll, MitternachtZwischenDatumUndZeit) {
    StartenMitBox();
    const std::string pfad = Pfad("mitternacht.txt");
    ProtokollWaehlen(pfad);
    AbfragenKlicken();
    d_->Clock().SetLocalTime({2024, 12, 31, 23, 59, 58});
    int lesungen = 0;
    d_->Clock().OnLocalTimeRead([&] {
        // The tick comes at 23:59:59; a second passes right after its first reading.
        if (++lesungen == 1) {
            d_->Clock().AdvanceUs(1'000'000);
        }
    });
    Ticken(1.0);
    d_->Clock().OnLocalTimeRead({});
    // The second that passed inside the tick lets one more tick follow it at once.
    const auto zeilen = Zeilen(LiesDatei(pfad));
    ASSERT_GE(zeilen.size(), 13u);
    EXPECT_THAT(Felder(zeilen[12]), ElementsAre("01.01.2025", "00:00:00", _, _, _, _, _, _, _, _));
}

}  // namespace
}  // namespace direkttest
