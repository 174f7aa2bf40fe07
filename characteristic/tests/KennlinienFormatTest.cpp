// What the box and the files hold, without a window: the rise-time code, the slot
// image and its decoding, the file *.dme byte for byte and its refusals, the text
// form and its import checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "characteristic/KennlinienAnstiegszeit.h"
#include "characteristic/KennlinienDateiformat.h"
#include "characteristic/KennlinienSpeicherabbild.h"
#include "characteristic/KennlinienTextformat.h"
#include "device/Geraeteprotokoll.h"
#include "platform/util/allocation.h"
#include "platform/util/bytes.h"

namespace {

using ::testing::ElementsAre;

// Builds a curve point with time base 0, so the cases below need to give only Y and the length.
KurvenPunkt P(int y, int laenge) {
    return {.y = y, .laenge = laenge, .zeitbasis = 0};
}

// Reads table entry x as the two big-endian bytes at kKennlTabelleStart + 2x; entry 4095, for
// example, starts 8190 bytes past the table start.
int Eintrag(const KennlinienSpeicherabbild& a, int x) {
    return static_cast<int>(util::GetBigEndian(a, kKennlTabelleStart + 2 * x, 2));
}

// ---- Rise time ----

TEST(Anstiegszeit, CodesUndZeitenDerBeidenFormen) {
    // t is the rise time handed in, code the expected code, and zurueck the time that code decodes
    // back to.
    struct Fall {
        double t;
        int code;
        double zurueck;
    };
    // The cases fit two forms. Codes n × 256 decode as 409.5 / n: 0xFFF00 is 4095 × 256, giving
    // 0.1, and 0x100 gives 409.5. Codes 1..255 decode as 409.5 × (256 − code): 254 gives 819, 134
    // gives 49959 and 1 gives 104422.5. The quotient is taken down, so 10.0 gives 409.5 / 10 =
    // 40.95, stored as 40 and read back as 10.2375, and 1000 gives 2.44, stored as 2 (code 254)
    // and read back as 819.
    const Fall faelle[] = {
        {0.1, 0xFFF00, 0.1},
        {104422.5, 1, 104422.5},
        {409.5, 0x100, 409.5},
        {410.0, 0xFF, 409.5},
        {1.0, 409 * 256, 409.5 / 409},
        {10.0, 40 * 256, 10.2375},
        {1000.0, 254, 819.0},
        {50000.0, 134, 49959.0},
        // Clamped before the encoding: no division by zero, no infinity into an int.
        {0.0, 0xFFF00, 0.1},
        {-5.0, 0xFFF00, 0.1},
        {std::numeric_limits<double>::quiet_NaN(), 0xFFF00, 0.1},
        {1e9, 1, 104422.5},
        {std::numeric_limits<double>::infinity(), 1, 104422.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.t);
        EXPECT_EQ(AnstiegszeitInCode(f.t), f.code);
        // The tolerance is relative, 1e-9 of the expected time, because the times range from 0.1
        // to 104422.5.
        EXPECT_NEAR(AnstiegszeitAusCode(f.code), f.zurueck, 1e-9 * f.zurueck);
    }
}

// Codes outside both forms decode as the nearest limit. 0 and negative codes read as the longest
// time, like code 1. 0x1FF (256 + 255, no multiple of 256) reads as 409.5. Anything from 0xFFF00
// up reads as 0.1.
TEST(Anstiegszeit, CodesAusserhalbDerFormenZaehlenWieIhreGrenzen) {
    struct Fall {
        int code;
        double t;
    };
    const Fall faelle[] = {{0, 104422.5},  {-7, 104422.5}, {1, 104422.5},   {0x1FF, 409.5},
                           {0xFFF00, 0.1}, {0xFFF01, 0.1}, {0xFFFFFF, 0.1}, {0x7FFFFFFF, 0.1}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        EXPECT_NEAR(AnstiegszeitAusCode(f.code), f.t, 1e-9 * f.t);
    }
}

// ---- Slot image ----

TEST(Speicherabbild, TabelleAusDenPunkten) {
    // anfang holds the expected first entries and letzter the expected entry 4095. The entries
    // between them are not checked.
    struct Fall {
        const char* name;
        std::vector<KurvenPunkt> punkte;
        std::vector<int> anfang;  // the first entries
        int letzter;              // entry 4095
    };
    // Worked cases. With (0, length 2) then (4095, length 1), entry 1 is the midpoint 2047.5,
    // stored as 2048. With (100, 0), (200, 2), (300, 0), the first point adds no entry, so the
    // table starts at 200, steps to 250 and then 300. In "4096 without repetition", length 4095
    // gives entries 0..4094 and the last point's single entry gives 4095.
    const Fall faelle[] = {
        {"new curve", {P(4095, 0)}, {4095, 4095}, 4095},
        {"2047.5 rounds up", {P(0, 2), P(4095, 1)}, {0, 2048, 4095, 4095}, 4095},
        {"length 0 adds nothing", {P(100, 0), P(200, 2), P(300, 0)}, {200, 250, 300}, 300},
        {"negative length adds nothing", {P(100, -3), P(200, 1), P(5, 0)}, {200, 5}, 5},
        {"values clamped", {P(-5, 1), P(70000, 1)}, {0, 4095, 4095}, 4095},
        {"4096 without repetition", {P(0, 4095), P(4095, 1)}, {0, 1, 2}, 4095},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from a zeroed image, so the expected entries come only from the points.
        KennlinienSpeicherabbild a{};
        ASSERT_EQ(KennlTabelleFuellen(f.punkte, a), 0);
        for (std::size_t x = 0; x < f.anfang.size(); ++x) {
            EXPECT_EQ(Eintrag(a, static_cast<int>(x)), f.anfang[x]) << "entry " << x;
        }
        EXPECT_EQ(Eintrag(a, 4095), f.letzter);
    }
    // 4096 entries from the lengths: the last line's last entry, not the repeat.
    KennlinienSpeicherabbild a{};
    // The first line alone fills all 4096 entries, and the last point's length of 0 adds none
    // after them.
    ASSERT_EQ(KennlTabelleFuellen(std::vector{P(0, 4096), P(4095, 0)}, a), 0);
    EXPECT_EQ(Eintrag(a, 4095), 4094);  // 4095 x 4095 / 4096 = 4094.0002
}

TEST(Speicherabbild, MehrAls4096EintraegeWerdenAbgelehnt) {
    // 4097 entries come from a single length or from a sum of lengths. The pair of 2147483647
    // lengths has a sum that does not fit an int, and it must still be refused as too long.
    const std::vector<std::vector<KurvenPunkt>> faelle = {
        {P(0, 4097)},
        {P(0, 4000), P(1, 97)},
        {P(0, 2147483647), P(5, 2147483647)},
    };
    for (const auto& punkte : faelle) {
        KennlinienSpeicherabbild a{};
        EXPECT_EQ(KennlTabelleFuellen(punkte, a), kFehlerKennlZuLang);
    }
}

TEST(Speicherabbild, KopfUndPruefsumme) {
    KennlinienSpeicherabbild a{};
    ASSERT_EQ(KennlTabelleFuellen(std::vector{P(0, 2), P(4095, 1)}, a), 0);
    // Byte 3 belongs to the header's zero word at bytes 2..3, so filling the header must clear it.
    a[3] = 0x77;  // a stale byte of the header is zeroed
    // After this call, bytes 4..5 hold 0xABC big-endian, bytes 6..8 hold the 24-bit code and byte
    // 9 is 0. The checksum goes into bytes 0..1.
    KennlKopfFuellen(0xABC, 0x123456, a);
    EXPECT_EQ(util::GetBigEndian(a, 2, 2), 0u);
    EXPECT_EQ(util::GetBigEndian(a, 4, 2), 0xABCu);
    EXPECT_THAT(std::vector<int>(a.begin() + 6, a.begin() + 10), ElementsAre(0x12, 0x34, 0x56, 0));
    // 1 + 0A BC + 12 34 56 + the entries 0, 08 00 and 4094 x 0F FF = 1105743 = 16 x 65536
    // + 0xDF4F.
    EXPECT_EQ(util::GetBigEndian(a, 0, 2), 0xDF4Fu);
    EXPECT_TRUE(KennlPruefsummeStimmt(a));
    const KennlAbbildKopf kopf = KennlAbbildKopfLesen(a);
    EXPECT_EQ(kopf.ausgang2, 0xABC);
    EXPECT_EQ(kopf.anstiegszeitcode, 0x123456);
    EXPECT_EQ(kopf.leer, 0);
    EXPECT_EQ(KennlEintraege(kopf), 4096);
    // Flipping one bit deep inside the table breaks the check, which shows that the checksum
    // covers the entries as well as the header.
    a[5000] ^= 1;
    EXPECT_FALSE(KennlPruefsummeStimmt(a));
}

TEST(Speicherabbild, LeerabbildUndSlotadressen) {
    // The empty image's checksum 0xCF is the same byte sum as above: 1, plus byte 9's value 1,
    // plus the entry byte 0xCD.
    const KennlinienLeerabbild leer = KennlLeerabbild();
    std::vector<int> erwartet(34, 0);
    erwartet[1] = 0xCF;
    erwartet[9] = 1;
    erwartet[33] = 0xCD;
    EXPECT_EQ(std::vector<int>(leer.begin(), leer.end()), erwartet);
    // Read back as a slot: only bytes 2..33 count, the rest of the slot is anything.
    KennlinienSpeicherabbild a;
    a.fill(0x5A);
    std::copy(leer.begin(), leer.end(), a.begin());
    EXPECT_TRUE(KennlPruefsummeStimmt(a));
    EXPECT_EQ(KennlEintraege(KennlAbbildKopfLesen(a)), 1);
    // Slots are 0x2020 = 8224 bytes apart, which is 32 header bytes plus 4096 two-byte entries.
    // Slot 1 is at 0, so slot 7 is at 6 × 0x2020 = 0xC0C0.
    EXPECT_THAT((std::vector<int>{KennlSlotAdresse(1), KennlSlotAdresse(2), KennlSlotAdresse(3),
                                  KennlSlotAdresse(7)}),
                ElementsAre(0x0000, 0x2020, 0x4040, 0xC0C0));
}

TEST(Speicherabbild, DekodierenGibtPunkteImAbstandEins) {
    KennlinienSpeicherabbild a{};
    util::PutBigEndian(a, 32, 205, 2);
    util::PutBigEndian(a, 34, 0xFFFF, 2);  // above 4095: clamped
    util::SeamVector<KurvenPunkt> punkte;
    // Two entries are decoded from byte 32 on. Each entry becomes one point of length 1, and its Y
    // is clamped to 0..4095.
    ASSERT_EQ(KennlTabelleDekodieren(a, 32, 2, &punkte), 0);
    ASSERT_EQ(punkte.size(), 2u);
    EXPECT_EQ(punkte[0].y, 205);
    EXPECT_EQ(punkte[1].y, 4095);
    EXPECT_EQ(punkte[1].laenge, 1);
    // Too many entries, or more than the image holds, and each allocation failing: the
    // array handed in stays.
    punkte.assign(1, P(7, 7));
    EXPECT_EQ(KennlTabelleDekodieren(a, 32, 4097, &punkte), kFehlerKennlZuVieleEintraege);
    // From byte 34, 4096 entries end two bytes further than the accepted run from byte 32, so the
    // image cannot hold them.
    EXPECT_EQ(KennlTabelleDekodieren(a, 34, 4096, &punkte), kFehlerKennlZuVieleEintraege);
    // Failing the first allocation gives the list error, and failing the second gives the points
    // error. In both cases the one-point array handed in is left as it was.
    util::FailAllocation(1);
    EXPECT_EQ(KennlTabelleDekodieren(a, 32, 4096, &punkte), kFehlerKennlDekodierListe);
    util::FailAllocation(2);
    EXPECT_EQ(KennlTabelleDekodieren(a, 32, 4096, &punkte), kFehlerKennlDekodierPunkte);
    util::ResetAllocationSeam();
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0].y, 7);
}

// ---- File *.dme ----

// A file built by hand, field by field.
std::string Handgebaut(std::int32_t anzahl, const std::vector<KurvenPunkt>& punkte) {
    // The hand layout puts the mark at 0, the version at 32, the comment at 36, the configuration
    // at 1040, the point count at 1392, output 2 at 1400 and the rise time at 1408. From 1424 on
    // come 12 bytes per point: Y at +0 and the length at +4, with the other four bytes left zero.
    std::string b(1424 + 12 * punkte.size(), '\0');
    std::memcpy(b.data(), "dmv7 Kennlinien Datei", 21);
    // The lambda gives a writable byte view of the whole string; each Put call passes its offset
    // separately.
    auto u = [&](std::size_t at) {
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(b.data()), b.size())
            .subspan(at);
    };
    util::PutInt32LE(u(0), 32, 2);
    // The comment holds bytes above 0x7F and goes in raw. The zero bytes after its 14 bytes end
    // it.
    std::memcpy(b.data() + 36, "Kommentar \xE4\xF6\xFC\xB0", 14);
    const KonfigBytes k = KonfigZuBytes(KonfigStandard());
    std::memcpy(b.data() + 1040, k.data(), k.size());
    util::PutInt32LE(u(0), 1392, anzahl);
    util::PutDoubleLE(u(0), 1400, 1234.5);
    util::PutDoubleLE(u(0), 1408, 819.0);
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        util::PutInt32LE(u(0), 1424 + 12 * i, punkte[i].y);
        util::PutInt32LE(u(0), 1428 + 12 * i, punkte[i].laenge);
    }
    return b;
}

TEST(Kennliniendatei, KopfBytesWieVonHandGebaut) {
    const std::vector<KurvenPunkt> punkte = {P(0, 100), P(4095, 0)};
    const std::string gebaut =
        KennlinienDateiBauen("Kommentar \xE4\xF6\xFC\xB0", KonfigStandard(), 1234.5, 819.0, punkte);
    // The builder must match the hand layout byte for byte, so it writes zeros in every reserved
    // field and in each time base.
    EXPECT_EQ(gebaut, Handgebaut(2, punkte));
}

TEST(Kennliniendatei, LesenNimmtDieFelderUndUebergehtReserviertes) {
    // Y −5, Y 70000 and length 2147483647 are read back unchanged; the reader does no clamping.
    std::string b = Handgebaut(2, {P(-5, 0), P(70000, 2147483647)});
    // Bytes that earlier writers may have filled: behind the mark, behind the
    // comment's NUL, the reserved words, the point's time-base byte.
    for (std::size_t at : {25u, 600u, 1037u, 1397u, 1420u, 1432u, 1433u}) {
        b[at] = '\x7F';
    }
    KennlinienDateiInhalt inhalt;
    ASSERT_EQ(KennlinienDateiLesen(b, &inhalt), 0);
    EXPECT_EQ(inhalt.kommentar, "Kommentar \xE4\xF6\xFC\xB0");
    EXPECT_EQ(inhalt.ausgang2, 1234.5);
    EXPECT_EQ(inhalt.anstiegszeit, 819.0);
    // KonfigurationenVergleichen gives 1 here for an equal record.
    EXPECT_EQ(KonfigurationenVergleichen(inhalt.konfig, KonfigStandard()), 1);
    ASSERT_EQ(inhalt.punkte.size(), 2u);
    EXPECT_EQ(inhalt.punkte[0].y, -5);
    EXPECT_EQ(inhalt.punkte[0].zeitbasis, 0);
    EXPECT_EQ(inhalt.punkte[1].y, 70000);
    EXPECT_EQ(inhalt.punkte[1].laenge, 2147483647);
}

TEST(Kennliniendatei, KommentarHoechstens999BytesBisZumNul) {
    std::string b = Handgebaut(1, {P(1, 0)});
    // Bytes 36..1035 are the 1000-byte comment field. With no NUL in it, the reader keeps 999
    // bytes.
    std::memset(b.data() + 36, 'k', 1000);  // no NUL at all
    KennlinienDateiInhalt inhalt;
    ASSERT_EQ(KennlinienDateiLesen(b, &inhalt), 0);
    EXPECT_EQ(inhalt.kommentar, std::string(999, 'k'));
    const std::string lang = KennlinienDateiBauen(std::string(1500, 'k'), KonfigStandard(), 0, 0.1,
                                                  std::vector{P(1, 0)});
    // A longer comment is cut to 999 bytes, and the field always ends with a NUL.
    EXPECT_EQ(lang.substr(36, 1000), std::string(999, 'k') + '\0');
}

TEST(Kennliniendatei, AbgelehnteDateien) {
    const std::string gut = Handgebaut(2, {P(1, 1), P(2, 0)});
    auto mit = [&](std::size_t at, auto wert) {
        std::string b = gut;
        // The value's own bytes are copied in, so the patched field holds it little-endian like
        // the rest of the file.
        std::memcpy(b.data() + at, &wert, sizeof wert);  // the test host is little-endian
        return b;
    };
    std::string dmr = gut;
    // The 22 bytes include the NUL padding, so no tail of the old mark is left.
    std::memcpy(dmr.data(), "dmv7 Kurven Datei\0\0\0\0\0", 22);
    struct Fall {
        const char* name;
        std::string datei;
        int code;
    };
    // 1423 is one byte short of the fixed 1424-byte head. Count 5592287 needs 1424 + 5592287 × 12
    // = 67108868 bytes, four more than 64 MiB (67108864). Count 3 asks for more points than the
    // two whose bytes the file holds. Output 2 and the rise time must be finite.
    const Fall faelle[] = {
        {"empty", "", kFehlerKennlDateiKurz},
        {"1423 bytes", gut.substr(0, 1423), kFehlerKennlDateiKurz},
        {"another mark", dmr, kFehlerKennlDateiKennung},
        {"version 1", mit(32, std::int32_t{1}), kFehlerKennlDateiVersion},
        {"count 0", mit(1392, std::int32_t{0}), kFehlerKennlDateiAnzahl},
        {"count -1", mit(1392, std::int32_t{-1}), kFehlerKennlDateiAnzahl},
        {"count 0x7FFFFFFF", mit(1392, std::int32_t{0x7FFFFFFF}), kFehlerKennlDateiAnzahl},
        {"count past 64 MiB", mit(1392, std::int32_t{5592287}), kFehlerKennlDateiAnzahl},
        {"points cut short", gut.substr(0, gut.size() - 1), kFehlerKennlDateiInhalt},
        {"count above the points", mit(1392, std::int32_t{3}), kFehlerKennlDateiInhalt},
        {"NaN rise time", mit(1408, std::numeric_limits<double>::quiet_NaN()),
         kFehlerKennlDateiInhalt},
        {"infinite output 2", mit(1400, -std::numeric_limits<double>::infinity()),
         kFehlerKennlDateiInhalt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        KennlinienDateiInhalt inhalt;
        // Preset values show that a refused file leaves the content handed in untouched.
        inhalt.kommentar = "bisher";
        inhalt.punkte.assign(1, P(7, 7));
        util::ResetAllocationSeam();
        EXPECT_EQ(KennlinienDateiLesen(f.datei, &inhalt), f.code);
        EXPECT_EQ(inhalt.kommentar, "bisher");
        ASSERT_EQ(inhalt.punkte.size(), 1u);
        // An impossible count allocates nothing.
        if (f.code == kFehlerKennlDateiAnzahl) {
            // A count refusal comes before any allocation.
            EXPECT_EQ(util::AllocationCount(), 0);
        }
    }
    // No memory for the points: the same refusal.
    KennlinienDateiInhalt inhalt;
    util::FailAllocation(1);
    // A good file whose point allocation fails gives the same code as an impossible count.
    EXPECT_EQ(KennlinienDateiLesen(gut, &inhalt), kFehlerKennlDateiAnzahl);
    util::ResetAllocationSeam();
}

// ---- Text ----

Importfehler Import(const std::string& text, KennlinienDaten* arbeit) {
    return KennlinienTextLesen(text, arbeit);
}

TEST(Kennlinientext, ExportGanzeDatei) {
    const std::vector<KurvenPunkt> punkte = {P(0, 2), P(2048, 4093), P(4095, 77)};
    // Export writes CRLF lines: a header, a blank line, then X and Y in percent with two decimals,
    // then a blank line. X is the sum of the lengths so far: point 1 sits at X 2, and 2 / 4095 ×
    // 100 = 0.0488 is printed as 0.05. Y 2048 gives 50.012, printed as 50.01. The last length, 77,
    // appears nowhere.
    EXPECT_EQ(KennlinienTextBauen(punkte).Bytes(),
              "# Kennlinie exportiert aus DMV7-Steuerung\r\n"
              "# Spalte 1 = X-Wert in Prozent\r\n"
              "# Spalte 2 = Y-Wert in Prozent\r\n"
              "\r\n"
              "0.00\t0.00\r\n"
              "0.05\t50.01\r\n"
              "100.00\t100.00\r\n"
              "\r\n");
}

TEST(Kennlinientext, ImportPruefungen) {
    const std::string kopf = "# Kennlinie exportiert aus DMV7-Steuerung\n\n";
    struct Fall {
        const char* name;
        std::string text;
        int code;
        std::string meldung;
        std::vector<std::pair<int, int>> punkte;
    };
    const Fall faelle[] = {
        {"one digit apart",
         kopf + "0.00\t0.00\n0.02\t10.00\n",
         kFehlerKennlImportAbstand,
         "Fehler in Zeile 4:\nX-Unterschied zwischen zwei Punkten muß größer Null sein.",
         {}},
        {"two digits apart", kopf + "0.00\t0.00\n0.05\t10.00\n", 0, "", {{0, 2}, {409, 0}}},
        {"one line", "0.00\t100.00\n", 0, "", {{4095, 0}}},
        {"X 100.5",
         kopf + "0.00\t1.00\n100.5\t1.00\n",
         kFehlerKennlImportX,
         "Fehler in Zeile 4:\nX-Wert von 100.500% ist nicht erlaubt '0 bis 100%'.",
         {}},
        {"Y 100.001",
         "0\t100.001\n",
         kFehlerKennlImportY,
         "Fehler in Zeile 1:\nY-Wert von 100.001% ist nicht erlaubt '0 bis 100%'.",
         {}},
        {"Y below 0",
         "0\t-0.5\n",
         kFehlerKennlImportY,
         "Fehler in Zeile 1:\nY-Wert von -0.500% ist nicht erlaubt '0 bis 100%'.",
         {}},
        {"header only",
         kopf + "# nur Kopf\n   \n",
         kFehlerKennlImportLeer,
         "Keine Kurvendaten gefunden.",
         {}},
        {"first X 0.5",
         "0.5\t1\n",
         kFehlerKennlImportStart,
         "Fehler in Zeile 1:\nKurve muß bei X=0 beginnen.",
         {}},
        {"X falling",
         "0\t1\n50\t1\n40\t1\n",
         kFehlerKennlImportFallend,
         "Fehler in Zeile 3:\nX-Achse nicht fortlaufend.",
         {}},
        {"X repeated",
         "0\t1\n0\t1\n",
         kFehlerKennlImportFallend,
         "Fehler in Zeile 2:\nX-Achse nicht fortlaufend.",
         {}},
        {"nan",
         "0\tnan\n",
         kFehlerKennlImportWerte,
         "Fehler in Zeile 1:\nFalsche oder zu wenig Werte.",
         {}},
        {"inf",
         "inf\t1\n",
         kFehlerKennlImportWerte,
         "Fehler in Zeile 1:\nFalsche oder zu wenig Werte.",
         {}},
        {"one column",
         "0\n",
         kFehlerKennlImportWerte,
         "Fehler in Zeile 1:\nFalsche oder zu wenig Werte.",
         {}},
        {"decimal comma",
         "0\t1,5\n",
         kFehlerKennlImportWerte,
         "Fehler in Zeile 1:\nFalsche oder zu wenig Werte.",
         {}},
        {"blanks, tabs and a third column",
         "  0 \t 10  x\n\t50.00   20.00\t7\n",
         0,
         "",
         {{409, 2047}, {819, 0}}},
        {"CR line ends counted",
         "# a\r\r0\t1\r0.02\t1\r",
         kFehlerKennlImportAbstand,
         "Fehler in Zeile 4:\nX-Unterschied zwischen zwei Punkten muß größer Null sein.",
         {}},
        {"CR LF and no last line end",
         "0.00\t0.00\r\n100.00\t100.00",
         0,
         "",
         {{0, 4095}, {4095, 0}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        KennlinienDaten arbeit;
        const Importfehler e = Import(f.text, &arbeit);
        EXPECT_EQ(e.code, f.code);
        EXPECT_EQ(e.meldung, f.meldung);
        // Points are compared only after a successful import. On a refusal, the contents of arbeit
        // are not checked.
        if (f.code == 0) {
            std::vector<std::pair<int, int>> punkte;
            for (int i = 0; i < arbeit.anzahl; ++i) {
                punkte.emplace_back(arbeit.punkte[i].y, arbeit.punkte[i].laenge);
            }
            EXPECT_EQ(punkte, f.punkte);
        }
    }
}

TEST(Kennlinientext, LangeZeileZaehltNurIhreErsten95Zeichen) {
    // A 300-character line is read as its first 95 characters; the rest is no new line.
    const std::string lang = "0.00\t150." + std::string(290, '0');
    KennlinienDaten arbeit;
    const Importfehler e = Import(lang + "\n0.05\t1\n", &arbeit);
    EXPECT_EQ(e.code, kFehlerKennlImportY);
    EXPECT_EQ(e.meldung, "Fehler in Zeile 1:\nY-Wert von 150.000% ist nicht erlaubt '0 bis 100%'.");
    // The x-filled third column falls beyond the 95 characters and is ignored, so both points are
    // taken.
    ASSERT_EQ(Import("0\t1 " + std::string(290, 'x') + "\n0.05\t1\n", &arbeit).code, 0);
    EXPECT_EQ(arbeit.anzahl, 2);
}

TEST(Kennlinientext, RundreiseVerliertHoechstensEineStelle) {
    std::vector<KurvenPunkt> punkte;
    int summe = 0;
    // Lengths run from 2 to 51 and Y ranges over 0..4095. The loop stops once the sum reaches
    // 4000, so the curve stays within 4096 entries.
    for (int i = 0; summe < 4000; ++i) {
        const int laenge = 2 + (i * 7) % 50;
        punkte.push_back(P((i * 997) % 4096, laenge));
        summe += laenge;
    }
    punkte.back().laenge = 0;
    KennlinienDaten arbeit;
    ASSERT_EQ(Import(KennlinienTextBauen(punkte).Bytes(), &arbeit).code, 0);
    ASSERT_EQ(arbeit.anzahl, static_cast<int>(punkte.size()));
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        SCOPED_TRACE(i);
        // Every Y and every length comes back equal or one lower, never higher, matching the
        // rounding down on import.
        EXPECT_LE(punkte[i].y - arbeit.punkte[i].y, 1);
        EXPECT_GE(punkte[i].y - arbeit.punkte[i].y, 0);
        EXPECT_LE(punkte[i].laenge - arbeit.punkte[i].laenge, 1);
        EXPECT_GE(punkte[i].laenge - arbeit.punkte[i].laenge, 0);
    }
}

TEST(Kennlinientext, UebernehmenAllesOderNichts) {
    KennlinienDaten quelle;
    // Only the first anzahl points (two of the three) are to be taken over.
    quelle.punkte.assign({P(1, 2), P(3, 0), P(9, 9)});
    quelle.anzahl = 2;
    KennlinienDaten ziel;
    ziel.punkte.assign(1, P(7, 7));
    ziel.anzahl = 1;
    util::FailAllocation(1);
    // If the allocation fails, ziel keeps its old count and point.
    EXPECT_EQ(KennlinieUebernehmen(ziel, quelle), kFehlerKennlUebernehmen);
    util::ResetAllocationSeam();
    EXPECT_EQ(ziel.anzahl, 1);
    EXPECT_EQ(ziel.punkte[0].y, 7);
    ASSERT_EQ(KennlinieUebernehmen(ziel, quelle), 0);
    EXPECT_EQ(ziel.anzahl, 2);
    EXPECT_EQ(ziel.punkte[1].y, 3);
}

}  // namespace
