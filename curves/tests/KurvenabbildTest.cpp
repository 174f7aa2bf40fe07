// The device curve image byte for byte, reading it back, and the dither arithmetic:
// plain data, no window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "curves/DitherRechnung.h"
#include "curves/KurvenSpeicherabbild.h"
#include "curves/Zeitbasis.h"
#include "curves/tests/Handabbild.h"
#include "device/Geraeteprotokoll.h"
#include "platform/util/allocation.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The time base is narrowed to uint8_t, so an int above 255 would wrap rather than be refused.
KurvenPunkt P(int y, int laenge, int zeitbasis) {
    return {.y = y, .laenge = laenge, .zeitbasis = static_cast<std::uint8_t>(zeitbasis)};
}

// n points with every value, length and time base coming round.
std::vector<KurvenPunkt> Punkte(int n, int y0 = 0) {
    // The sequence is deterministic, so calling again with the same n and y0 gives the same
    // points, and built and read-back curves can be compared. y stays in 0..4095 and the length in
    // 1..65535, never 0. For example, i = 2 with y0 = 0 gives y 74, length 27 and the third entry
    // of kZeitbasisCodes.
    std::vector<KurvenPunkt> p;
    for (int i = 0; i < n; ++i) {
        p.push_back(P((y0 + 37 * i) % 4096, 1 + (i * 13) % 65535,
                      kZeitbasisCodes[static_cast<std::size_t>(i % 8)]));
    }
    return p;
}

// The inputs of an image, as the window holds them: every curve one default point.
struct Eingabe {
    // Indexed by curve; only the first anzahl curves reach the image, and the rest are passed in
    // but ignored.
    std::array<KurvenDaten, kKurven> kurven;
    // Zero-initialised, as is ruhe, so a case that leaves them alone writes zero cycles and zero
    // rest values.
    std::array<int, kKurven> zyklen{};
    std::array<int, kKurven> ruhe{};
    // Count 1 with one 9-byte record after the 96-byte header gives the 105-byte image most cases
    // expect.
    int anzahl = 1;
    bool ditherAn = false;
    DitherDaten dither;

    // Each curve gets one point, so every area, used or not, holds a record with a known time
    // base.
    Eingabe() {
        for (int k = 0; k < kKurven; ++k) {
            Kurve(k, {P(0, 1, 5)});
        }
    }
    // Replaces the points rather than appending and keeps anzahl equal to their number; returning
    // *this lets calls chain.
    Eingabe& Kurve(int k, const std::vector<KurvenPunkt>& punkte) {
        KurvenDaten& d = kurven[static_cast<std::size_t>(k)];
        d.punkte.assign(punkte.begin(), punkte.end());
        d.anzahl = static_cast<int>(punkte.size());
        return *this;
    }
    // Each call builds a fresh image, so nothing from one build carries into the next; the error
    // and the length are read from the returned image.
    Kurvenabbild Bauen() const {
        Kurvenabbild a;
        KurvenSpeicherabbildBauen({kurven, zyklen, ruhe, anzahl, ditherAn, dither}, &a);
        return a;
    }
};

// The sum the box checks, counted here: 1 + the bytes von..bis, modulo 65536.
std::uint16_t Summe(const std::uint8_t* b, int von, int bis) {
    // Starting at 1 rather than 0 belongs to the sum itself. With bis below von the loop is
    // skipped and the result is 1.
    unsigned summe = 1;
    for (int i = von; i <= bis; ++i) {
        summe += b[i];
    }
    return static_cast<std::uint16_t>(summe % 65536);
}

// Widens the bytes to int so ElementsAreArray can compare them with int literals; the range is not
// checked, so von + n must stay within bytes.
std::vector<int> Bytes(const Kurvenabbild& a, int von, int n) {
    return {a.bytes.begin() + von, a.bytes.begin() + von + n};
}

// Covers only the used length, not the whole buffer, so the reader sees just the built image.
std::span<const std::uint8_t> Gebaut(const Kurvenabbild& a) {
    return {a.bytes.data(), static_cast<std::size_t>(a.laenge)};
}

void ErwartePunkte(const util::SeamVector<KurvenPunkt>& ist, const std::vector<KurvenPunkt>& soll) {
    // An ASSERT here leaves only this helper on a size mismatch; the calling loop goes on.
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < soll.size(); ++i) {
        EXPECT_EQ(ist[i].y, soll[i].y) << i;
        EXPECT_EQ(ist[i].laenge, soll[i].laenge) << i;
        EXPECT_EQ(ist[i].zeitbasis, soll[i].zeitbasis) << i;
    }
}

// ---- building ---------------------------------------------------------------------

TEST(Kurvenabbild, BytesWieVonHandGebaut) {
    struct Fall {
        const char* was;
        Eingabe e;
        int laenge;
        std::vector<std::pair<int, std::vector<int>>> bytes;  // offset, bytes there
    };
    // The cases fix the layout: the sum at 0, the area ends from 2, the cycles from 10, the rest
    // values from 18, the count at 26, the dither from 32, the records from 96, nine bytes per
    // point.
    Eingabe eins;
    Eingabe ditherAn;
    ditherAn.ditherAn = true;
    // With the switch on, the table entries are written as 16-bit two's complement, so -100
    // becomes 0xFF9C.
    ditherAn.dither.tabelle = {100, -100};
    Eingabe grenzen;
    // 70000 appears as 0x1170, its low 16 bits (70000 - 65536 = 4464); 65535 is the largest value
    // that is written whole.
    grenzen.zyklen = {65535, 1, 0, 70000};
    grenzen.ruhe = {4095, 0, 2048, 0};
    Eingabe zuVieleSchritte;
    zuVieleSchritte.ditherAn = true;
    // The 30 steps come out as 20 (0x0014) and the divider 300 as 0x00FF. The values ±40000
    // saturate to 0x7FFF and 0x8000, and bytes 76..95 past the twentieth entry stay zero.
    zuVieleSchritte.dither.schritte = 30;
    zuVieleSchritte.dither.teiler = 300;
    zuVieleSchritte.dither.tabelle.fill(-1);
    zuVieleSchritte.dither.tabelle[0] = 40000;
    zuVieleSchritte.dither.tabelle[1] = -40000;
    Eingabe zwei;
    zwei.anzahl = 2;
    zwei.Kurve(0, {P(4095, 65535, 8), P(1, 2, 2)});
    zwei.Kurve(1, {P(0x0123, 0x4567, 9)});
    // Two curves of 2 and 1 points end their areas at 96 + 18 - 1 = 113 and 113 + 9 = 122, which
    // gives a length of 123.
    zwei.Kurve(2, Punkte(5));  // beyond the count: not in the image
    const Fall faelle[] = {
        {"one default point",
         eins,
         105,
         {{2, {0x00, 0x68}},
          {4, {0, 0, 0, 0, 0, 0}},
          {26, {1}},
          {96, {0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00}}}},
        {"dither off", eins, 105, {{32, {0x00, 0x01, 0x00, 0x01, 0x00, 0x00}}}},
        {"dither on", ditherAn, 105, {{32, {0x00, 0x02, 0x00, 0x14, 0x00, 0x64, 0xFF, 0x9C}}}},
        {"cycles and rest values, low 16 bits",
         grenzen,
         105,
         {{10, {0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x11, 0x70}},
          {18, {0x0F, 0xFF, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}}}},
        {"30 steps set directly: 20 entries, the divider held, the steps clamped",
         zuVieleSchritte,
         105,
         {{32, {0x00, 0x14, 0x00, 0xFF, 0x7F, 0xFF, 0x80, 0x00, 0xFF, 0xFF}},
          {74, {0xFF, 0xFF}},
          {76, std::vector<int>(20, 0)},
          {96, {0x00, 0x00, 0x00, 0x01, 0x04}}}},
        {"two curves, areas in order",
         zwei,
         96 + 27,
         {{2, {0x00, 0x71, 0x00, 0x7A, 0x00, 0x00, 0x00, 0x00}},
          {26, {2}},
          {96, {0x0F, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0, 0x00, 0x01, 0x00, 0x02, 0, 0, 0, 0, 0}},
          {114, {0x01, 0x23, 0x45, 0x67, 2, 0, 0, 0, 0}}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Kurvenabbild a = f.e.Bauen();
        EXPECT_EQ(a.fehler, Kodierfehler::kKeiner);
        // ASSERT because the byte checks that follow index by this length.
        ASSERT_EQ(a.laenge, f.laenge);
        for (const auto& [at, soll] : f.bytes) {
            EXPECT_THAT(Bytes(a, at, static_cast<int>(soll.size())), ElementsAreArray(soll))
                << "at " << at;
        }
        // The sum: 1 + bytes 2 .. last, big-endian at 0; nothing after the image.
        const std::uint16_t summe = Summe(a.bytes.data(), 2, a.laenge - 1);
        EXPECT_THAT(Bytes(a, 0, 2), ElementsAre(summe >> 8, summe & 0xFF));
        // Bytes past the length stay zero, so the builder writes nothing beyond its last record.
        EXPECT_TRUE(std::all_of(a.bytes.begin() + a.laenge, a.bytes.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
    // The default point's sum by hand: 1 + the end 0x68 + the count 1 + the dither's
    // steps 1 and divider 1 + the record's 1 and 4.
    EXPECT_THAT(Bytes(eins.Bauen(), 0, 2), ElementsAre(0x00, 0x71));
}

// A record takes 9 bytes after the 96-byte header. 3630 points need 96 + 32670 = 32766 bytes; one
// more needs 32775 and is refused, which leaves length 0.
TEST(Kurvenabbild, PlatzUndZeitbasisVerweigern) {
    struct Fall {
        const char* was;
        Eingabe e;
        Kodierfehler fehler;
        int laenge;
    };
    Eingabe voll;
    voll.anzahl = 4;
    voll.Kurve(0, Punkte(1000)).Kurve(1, Punkte(1000)).Kurve(2, Punkte(1000)).Kurve(3, Punkte(630));
    Eingabe einZuviel = voll;
    einZuviel.Kurve(3, Punkte(631));
    Eingabe zeitbasis0;
    zeitbasis0.anzahl = 2;
    // Curve index 1 is in use with count 2, so its time base 0 is refused. In hinterDerAnzahl the
    // same point lies beyond count 1 and is never checked.
    zeitbasis0.Kurve(1, {P(0, 1, 5), P(0, 1, 0)});
    Eingabe hinterDerAnzahl;  // curve 2 is not in use
    hinterDerAnzahl.Kurve(1, {P(0, 1, 0)});
    const Fall faelle[] = {
        {"3630 points", voll, Kodierfehler::kKeiner, 32766},
        {"3631 points", einZuviel, Kodierfehler::kKeinPlatz, 0},
        {"time-base code 0", zeitbasis0, Kodierfehler::kUnbekannteZeitbasis, 0},
        {"an unknown time base beyond the count", hinterDerAnzahl, Kodierfehler::kKeiner, 105},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Kurvenabbild a = f.e.Bauen();
        EXPECT_EQ(a.fehler, f.fehler);
        EXPECT_EQ(a.laenge, f.laenge);
    }
    // A refused point leaves the image and the position alone.
    Kurvenabbildbytes b{};
    // Eight bytes left cannot hold a nine-byte record.
    int position = kAbbildGroesse - 8;
    EXPECT_EQ(KurvenpunktKodieren(b, &position, P(1, 1, 5)), Kodierfehler::kKeinPlatz);
    EXPECT_EQ(position, kAbbildGroesse - 8);
    position = 96;
    EXPECT_EQ(KurvenpunktKodieren(b, &position, P(1, 1, 1)), Kodierfehler::kUnbekannteZeitbasis);
    EXPECT_EQ(position, 96);
    // Neither refusal wrote a byte, so a failed encode needs no undo.
    EXPECT_EQ(b, Kurvenabbildbytes{});
    // With bis below von the sum is only its start value 1.
    EXPECT_EQ(SpeicherPruefsumme(voll.Bauen().bytes.data(), 2, 1), 1);
}

// ---- reading back -----------------------------------------------------------------

TEST(Kurvenabbild, RundreiseInJedemModus) {
    // Curve k gets 1 + 150k points offset by k, so curve 3 carries 451 points; 65535 cycles checks
    // the largest 16-bit value.
    for (int anzahl : {1, 2, 4}) {
        SCOPED_TRACE(anzahl);
        Eingabe e;
        e.anzahl = anzahl;
        e.zyklen = {65535, 2, 3, 4};
        e.ruhe = {4095, 1, 2, 3};
        for (int k = 0; k < kKurven; ++k) {
            e.Kurve(k, Punkte(1 + 150 * k, k));
        }
        const Kurvenabbild a = e.Bauen();
        Kurvenabbildkopf kopf;
        // Reading the header returns 0 on success and yields the length, which the full read then
        // uses.
        ASSERT_EQ(KurvenabbildkopfLesen(Gebaut(a), &kopf), 0);
        EXPECT_EQ(kopf.anzahl, anzahl);
        EXPECT_EQ(kopf.laenge, a.laenge);
        GelesenesKurvenabbild g;
        ASSERT_EQ(KurvenabbildLesen(kopf, Gebaut(a), &g), 0);
        EXPECT_EQ(g.anzahl, anzahl);
        // Only curves within the count are compared, since the others are never written.
        for (int k = 0; k < anzahl; ++k) {
            const std::size_t s = static_cast<std::size_t>(k);
            ErwartePunkte(g.punkte[s], Punkte(1 + 150 * k, k));
            EXPECT_EQ(g.zyklen[s], e.zyklen[s]);
            EXPECT_EQ(g.ruhezustand[s], e.ruhe[s]);
        }
    }
    // Beside the round trip, an image written by hand: the builder gives its bytes, the
    // reader its curves.
    const dmv7test::Handabbild h;
    ASSERT_EQ(h.bytes.size(), 96u + 27u);
    Eingabe e;
    e.anzahl = 2;
    e.Kurve(0, h.kurve1).Kurve(1, h.kurve2);
    e.zyklen = h.zyklen;
    e.ruhe = h.ruhe;
    const Kurvenabbild a = e.Bauen();
    // Compares the used length byte for byte, so the hand image pins the layout apart from the
    // builder.
    EXPECT_EQ(std::vector<std::uint8_t>(a.bytes.begin(), a.bytes.begin() + a.laenge), h.bytes);
    Kurvenabbildkopf kopf;
    ASSERT_EQ(KurvenabbildkopfLesen(h.bytes, &kopf), 0);
    GelesenesKurvenabbild g;
    ASSERT_EQ(KurvenabbildLesen(kopf, h.bytes, &g), 0);
    EXPECT_EQ(g.anzahl, 2);
    ErwartePunkte(g.punkte[0], h.kurve1);
    ErwartePunkte(g.punkte[1], h.kurve2);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(g.zyklen[k], h.zyklen[k]);
        EXPECT_EQ(g.ruhezustand[k], h.ruhe[k]);
    }
}

// An image of count 1 with one area holding the bytes given after the header.
std::vector<std::uint8_t> Bild(const std::vector<std::uint8_t>& bereich, int ende = -1) {
    // The header stays zero except the first area end, the count and the sum; the unused ends stay
    // 0, which count 1 never looks at.
    std::vector<std::uint8_t> b(96 + bereich.size(), 0);
    std::copy(bereich.begin(), bereich.end(), b.begin() + 96);
    // ende defaults to the last index, so the area covers every byte given.
    const int e = ende >= 0 ? ende : static_cast<int>(b.size()) - 1;
    b[2] = static_cast<std::uint8_t>(e >> 8);
    b[3] = static_cast<std::uint8_t>(e);
    b[26] = 1;
    // The sum comes last because it covers the end and count bytes just written.
    const std::uint16_t summe = Summe(b.data(), 2, static_cast<int>(b.size()) - 1);
    b[0] = static_cast<std::uint8_t>(summe >> 8);
    b[1] = static_cast<std::uint8_t>(summe);
    return b;
}

// Each case writes only a 96-byte header, so the check goes by the stated ends alone: an end of
// 32767 passes though the buffer holds 96 bytes.
TEST(Kurvenabbild, KopfPruefungenVorDemLesen) {
    struct Fall {
        const char* was;
        int anzahl;
        std::array<int, kKurven> enden;
        int code;
    };
    // The rules these cases show: the count is 1, 2 or 4; the first area ends at 96 or later; no
    // end exceeds 32767; each used area ends after the one before.
    const Fall faelle[] = {
        {"count 3", 3, {104, 113, 122, 0}, kFehlerKurvenanzahl},
        {"count 0", 0, {104, 0, 0, 0}, kFehlerKurvenanzahl},
        {"area ends at 95", 1, {95, 0, 0, 0}, kFehlerBereichAnfang},
        {"area ends at 65535", 1, {65535, 0, 0, 0}, kFehlerBereichEnde},
        {"area ends at 32767, the last byte", 1, {32767, 0, 0, 0}, 0},
        {"area ends at 32768", 1, {32768, 0, 0, 0}, kFehlerBereichEnde},
        {"area 2 ends before area 1", 2, {200, 150, 0, 0}, kFehlerBereichAnfang},
        {"area 2 empty after area 1", 2, {200, 200, 0, 0}, kFehlerBereichAnfang},
        {"area 3 past the end", 4, {200, 300, 40000, 40010}, kFehlerBereichEnde},
        {"areas beyond the count are not looked at", 2, {200, 300, 1, 65535}, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        std::vector<std::uint8_t> kopf(96, 0);
        for (int i = 0; i < kKurven; ++i) {
            kopf[2 + 2 * i] = static_cast<std::uint8_t>(f.enden[i] >> 8);
            kopf[3 + 2 * i] = static_cast<std::uint8_t>(f.enden[i]);
        }
        kopf[26] = static_cast<std::uint8_t>(f.anzahl);
        Kurvenabbildkopf k;
        // -7 marks the length as untouched. Any refusal must keep it; success sets it to the last
        // used end + 1, e.g. 300 + 1 for the case with count 2.
        k.laenge = -7;
        EXPECT_EQ(KurvenabbildkopfLesen(kopf, &k), f.code);
        if (f.code != 0) {
            EXPECT_EQ(k.laenge, -7);
        } else {
            EXPECT_EQ(k.laenge, f.enden[static_cast<std::size_t>(f.anzahl - 1)] + 1);
        }
    }
}

TEST(Kurvenabbild, BereicheUndSummeBeimLesen) {
    // Two records: y 0x0102, length 5, code byte 7; then y 0x0FFF, length 0xFFFF, code 0. The
    // trailing 9s fill the record's last four bytes, which the reader ignores; code 7 reads back
    // as time base 8 and code 0 as 2.
    const std::vector<std::uint8_t> zwei = {0x01, 0x02, 0x00, 0x05, 7, 0, 0, 0, 0,
                                            0x0F, 0xFF, 0xFF, 0xFF, 0, 9, 9, 9, 9};
    struct Fall {
        const char* was;
        std::vector<std::uint8_t> bild;
        int code;
        std::vector<KurvenPunkt> punkte;
    };
    std::vector<std::uint8_t> falscheSumme = Bild(zwei);
    // The header still reads, as the check below requires, so the sum is checked only by the full
    // read.
    falscheSumme[100] ^= 0x01;
    std::vector<std::uint8_t> code8 = zwei;
    // Index 13 is the second record's code byte: 96 + 9 + 4 in the image.
    code8[13] = 8;
    const Fall faelle[] = {
        {"18 bytes: two points, trailing bytes ignored",
         Bild(zwei),
         0,
         {P(0x0102, 5, 8), P(4095, 65535, 2)}},
        {"10 bytes: the second record cut off",
         Bild({zwei.begin(), zwei.begin() + 10}),
         kFehlerPunktAbgeschnitten,
         {}},
        {"8 bytes", Bild({zwei.begin(), zwei.begin() + 8}), kFehlerPunktAbgeschnitten, {}},
        {"device code 8", Bild(code8), kFehlerGeraetezeitbasis, {}},
        {"a byte changed after the sum", falscheSumme, kFehlerPruefsumme, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Kurvenabbildkopf kopf;
        ASSERT_EQ(KurvenabbildkopfLesen(f.bild, &kopf), 0);
        GelesenesKurvenabbild g;
        // -1 marks an untouched result, since a failed read must leave the count and the points as
        // they were.
        g.anzahl = -1;
        EXPECT_EQ(KurvenabbildLesen(kopf, f.bild, &g), f.code);
        if (f.code == 0) {
            ErwartePunkte(g.punkte[0], f.punkte);
        } else {
            EXPECT_EQ(g.anzahl, -1);
            EXPECT_TRUE(g.punkte[0].empty());
        }
    }
}

// Counts the allocations of one good read, then makes each of them fail in turn.
TEST(Kurvenabbild, SpeichermangelLaesstDasErgebnisUnveraendert) {
    // One area long enough to grow past the first allocation.
    Eingabe e;
    e.anzahl = 2;
    e.Kurve(0, Punkte(3)).Kurve(1, Punkte(300));
    const Kurvenabbild a = e.Bauen();
    Kurvenabbildkopf kopf;
    ASSERT_EQ(KurvenabbildkopfLesen(Gebaut(a), &kopf), 0);
    // Resetting first means only the read's own allocations are counted.
    util::ResetAllocationSeam();
    {
        GelesenesKurvenabbild g;
        ASSERT_EQ(KurvenabbildLesen(kopf, Gebaut(a), &g), 0);
    }
    const long long schritte = util::AllocationCount();
    ASSERT_GE(schritte, 5);  // first, exact size of curve 1; first, growing, exact of curve 2
    std::vector<int> codes;
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        GelesenesKurvenabbild g;
        // Prefilled so that every failing run can be checked for leaving exactly these values: the
        // reader must not change g until all its allocations succeed.
        g.anzahl = 9;
        g.punkte[0].assign(2, P(7, 7, 7));
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        const int code = KurvenabbildLesen(kopf, Gebaut(a), &g);
        // Reset at once so that the checks after this read are not hit by a failing allocation.
        util::ResetAllocationSeam();
        codes.push_back(code);
        EXPECT_EQ(g.anzahl, 9);
        ErwartePunkte(g.punkte[0], {P(7, 7, 7), P(7, 7, 7)});
    }
    // Each of the three codes turns up for some failed step, and no other code does.
    EXPECT_THAT(codes, ::testing::IsSupersetOf(
                           {kFehlerPunkteZuteilen, kFehlerPunkteWachsen, kFehlerPunkteGroesse}));
    EXPECT_THAT(codes, ::testing::Each(::testing::AnyOf(kFehlerPunkteZuteilen, kFehlerPunkteWachsen,
                                                        kFehlerPunkteGroesse)));
}

// ---- dither -------------------------------------------------------------------------

TEST(Ditherrechnung, TeilerUndErreichteFrequenz) {
    struct Fall {
        int modus, form;
        double frequenz;
        int teiler;
        double erreicht;
    };
    const Fall faelle[] = {
        {4, 0, 50.0, 20, 50.0},           // the defaults
        {2, 2, 100.0, 4, 104.16666666},   // 4.17 rounds to 4
        {1, 0, 5000.0, 1, 5000.0},        // the fastest
        {2, 1, 5000.0, 1, 625.0},         // 0.125 is raised to 1
        {4, 4, 0.39, 255, 0.39215686},    // 256.4 is lowered to 255
        {1, 0, 50.0, 100, 50.0},          // mode 4 -> 1 with the default record
        {3, 0, 50.0, 20, 50.0},           // any other mode ticks at 500 us
        {4, 0, 0.0, 255, 3.92156862},     // no frequency: the slowest divider
        {4, 0, std::nan(""), 1, 1000.0},  // not a number: the fastest
        {4, 9, 50.0, 20, 50.0},           // an unknown form is the square
    };
    // The cases fit a tick of 10 kHz in mode 1, 5 kHz in mode 2 and 2 kHz otherwise, with divider
    // = round(tick / (steps × frequency)) held to 1..255 and achieved = tick / (steps × divider).
    // For example, mode 4, form 4 (20 steps), 0.39 Hz: 2000 / 7.8 = 256.4 → 255, achieved 2000 /
    // 5100 = 0.392.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.modus << " " << f.form << " " << f.frequenz);
        const Ditherergebnis e = DitherRechnen(f.form, f.frequenz, 100.0, f.modus);
        EXPECT_EQ(e.teiler, f.teiler);
        EXPECT_NEAR(e.frequenzIst, f.erreicht, 1e-6);
    }
}

TEST(Ditherrechnung, TabellenBeiAmplitude100) {
    struct Fall {
        int form;
        std::vector<int> tabelle;
    };
    const Fall faelle[] = {
        {0, {100, -100}},
        {1, {0, 50, 100, 50, 0, -50, -100, -50}},
        {2, {0, 33, 67, 100, 67, 33, 0, -33, -67, -100, -67, -33}},
        {3, {0, 25, 50, 75, 100, 75, 50, 25, 0, -25, -50, -75, -100, -75, -50, -25}},
        {4,
         {0, 20, 40, 60, 80, 100, 80, 60, 40, 20, 0, -20, -40, -60, -80, -100, -80, -60, -40, -20}},
        {5, {0, 38, 70, 92, 99, 92, 70, 38, 0, -38, -70, -92, -99, -92, -70, -38}},
        {6,
         {0, 30, 58, 80, 95, 99, 95, 80, 58, 30, 0, -30, -58, -80, -95, -99, -95, -80, -58, -30}},
        {7, {100, -100}},
        {-1, {100, -100}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.form);
        const Ditherergebnis e = DitherRechnen(f.form, 50.0, 100.0, 4);
        // Forms outside 0..6 fall back to form 0, the two-step square, and report 0.
        EXPECT_EQ(e.form, f.form >= 0 && f.form < 7 ? f.form : 0);
        // By form, the step counts are 2, 8, 12, 16, 20, 16 and 20.
        ASSERT_EQ(e.schritte, static_cast<int>(f.tabelle.size()));
        EXPECT_THAT(std::vector<int>(e.tabelle.begin(), e.tabelle.begin() + e.schritte),
                    ElementsAreArray(f.tabelle));
        // The table has room beyond the steps, and those entries stay zero.
        EXPECT_TRUE(std::all_of(e.tabelle.begin() + e.schritte, e.tabelle.end(),
                                [](int t) { return t == 0; }));
    }
}

TEST(Ditherrechnung, Amplituden) {
    struct Fall {
        double digital;
        int amplitude;
    };
    const Fall faelle[] = {
        {0.0, 0},          {0.49, 0},   {0.5, 1},  {1.0, 1},
        {2046.6, 2047},    {1e9, 2047}, {-5.0, 0}, {std::numeric_limits<double>::infinity(), 2047},
        {std::nan(""), 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.digital);
        // Rounded to nearest and held to 0..2047: 0.49 gives 0, 0.5 gives 1, 2046.6 gives 2047;
        // negative values and NaN give 0, infinity gives 2047.
        EXPECT_EQ(DitherRechnen(0, 50.0, f.digital, 4).amplitude, f.amplitude);
    }
    // Amplitude 0: zeros in every form. Amplitude 1: the sine truncates to zeros.
    for (int form = 0; form < kDitherFormen; ++form) {
        // Amplitude 0 must zero the whole table, not just the used steps.
        const Ditherergebnis e = DitherRechnen(form, 50.0, 0.0, 4);
        EXPECT_TRUE(std::all_of(e.tabelle.begin(), e.tabelle.end(), [](int t) { return t == 0; }))
            << form;
    }
    const Ditherergebnis sinus = DitherRechnen(6, 50.0, 1.0, 4);
    EXPECT_TRUE(
        std::all_of(sinus.tabelle.begin(), sinus.tabelle.end(), [](int t) { return t == 0; }));
    // Unlike the sine, the triangle rounds: its half steps ±0.5 at amplitude 1 become ±1, away
    // from zero.
    const Ditherergebnis dreieck = DitherRechnen(1, 50.0, 1.0, 4);
    EXPECT_THAT(std::vector<int>(dreieck.tabelle.begin(), dreieck.tabelle.begin() + 8),
                ElementsAre(0, 1, 1, 1, 0, -1, -1, -1));
}

}  // namespace
