/*
 * Checks the configuration record on its own: its defaults, the value-by-value comparison, the
 * fixed byte layout and its round trip, unit fields of at most eight bytes in Windows-1252, and
 * the conversions between digits, volts and physical values. The conversion tests follow one
 * linear rule. A digit d in 0..4095 is d/4095 of the side's full scale in volts. A voltage maps to
 * the physical scale along the straight line through (min, skalamin) and (max, skalamax).
 * Degenerate or nonsensical records must still give fixed values and whole digits within 0..4095.
 */
#include "frame/KonfigDaten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A and E pick the output or input side in every conversion call below.
constexpr auto A = KonfigSeite::Ausgang;
constexpr auto E = KonfigSeite::Eingang;

TEST(KonfigDaten, StartwerteSindDieStandardwerte) {
    const KonfigDaten k = KonfigStandard();
    // The global record gKonfig equals the defaults as well.
    EXPECT_EQ(KonfigurationenVergleichen(gKonfig, k), 1);
    EXPECT_EQ(k.voutmax, 10.0);
    EXPECT_EQ(k.vinmax, 10.0);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(EinheitBytes(k.outeinheit[n]), "V");
        EXPECT_EQ(EinheitBytes(k.ineinheit[n]), "V");
        // Digit 4095 is the full 10 V, and the default line maps 0..10 V onto 0..10, so the
        // physical value is 10.0 on both sides.
        EXPECT_EQ(KonfigDigitalZuPhysik(k, A, n, 4095), 10.0);
        EXPECT_EQ(KonfigDigitalZuPhysik(k, E, n, 4095), 10.0);
    }
}

// Only values that matter are compared: the reserved bytes and any bytes after a unit's NUL are
// ignored.
TEST(KonfigDaten, VergleichUebersiehtReserviertesUndBytesNachDemNul) {
    KonfigDaten a = KonfigStandard();
    KonfigDaten b = a;
    b.reserviertOut = {1, 2, 3, 4};
    b.reserviertIn = {9, 9, 9, 9};
    b.outeinheit[2][5] = 'x';  // after the NUL of "V"
    b.ineinheit[3][8] = 'y';
    EXPECT_EQ(KonfigurationenVergleichen(a, b), 1);

    // A 9th byte in a field without NUL lies beyond the 8 that count.
    std::memcpy(a.ineinheit[0].data(), "abcdefghX", 9);
    std::memcpy(b.ineinheit[0].data(), "abcdefghY", 9);
    EXPECT_EQ(KonfigurationenVergleichen(a, b), 1);
}

// Each case changes one value in a copy of the defaults, and the records must then differ in both
// argument orders. 'v' against 'V' shows that units compare case-sensitively. 'VV' shows that a
// longer unit with the same first byte differs.
TEST(KonfigDaten, VergleichFindetJedeAbweichung) {
    const KonfigDaten basis = KonfigStandard();
    struct Fall {
        const char* name;
        void (*aendern)(KonfigDaten&);
    };
    // The "outmax0 ulp" value lies one step in the last place above 10.0, so doubles are compared
    // exactly, with no tolerance.
    const Fall faelle[] = {
        {"voutmax", [](KonfigDaten& k) { k.voutmax = 5.0; }},
        {"vinmax", [](KonfigDaten& k) { k.vinmax = 4.095; }},
        {"outmin3", [](KonfigDaten& k) { k.outmin[3] = 1.0; }},
        {"outmax0 ulp", [](KonfigDaten& k) { k.outmax[0] = 10.000000000000002; }},
        {"outskalamin1", [](KonfigDaten& k) { k.outskalamin[1] = -1.0; }},
        {"outskalamax2", [](KonfigDaten& k) { k.outskalamax[2] = 60.0; }},
        {"outeinheit case", [](KonfigDaten& k) { k.outeinheit[0] = Einheitfeld{'v'}; }},
        {"inmin2", [](KonfigDaten& k) { k.inmin[2] = 1.0; }},
        {"inmax1", [](KonfigDaten& k) { k.inmax[1] = 6.0; }},
        {"inskalamin0", [](KonfigDaten& k) { k.inskalamin[0] = 0.5; }},
        {"inskalamax3", [](KonfigDaten& k) { k.inskalamax[3] = 1000.0; }},
        {"ineinheit longer",
         [](KonfigDaten& k) {
             k.ineinheit[1] = Einheitfeld{'V', 'V'};
         }},
        {"NaN", [](KonfigDaten& k) { k.inmin[0] = std::nan(""); }},
    };
    for (const Fall& f : faelle) {
        KonfigDaten b = basis;
        f.aendern(b);
        EXPECT_EQ(KonfigurationenVergleichen(basis, b), 0) << f.name;
        EXPECT_EQ(KonfigurationenVergleichen(b, basis), 0) << f.name;
    }
    // -0.0 and 0.0 are equal doubles.
    KonfigDaten b = basis;
    b.outmin[0] = -0.0;
    // These compare equal although their sign bits differ, so doubles are compared by value and
    // not by their bytes.
    EXPECT_EQ(KonfigurationenVergleichen(basis, b), 1);
}

// Fields sit at fixed offsets. voutmax is at 0, followed by outmin, outmax, outskalamin and
// outskalamax as four doubles each, at 8, 40, 72 and 104. The four 9-byte output units start at
// 136 and four reserved bytes at 172. The input side repeats this pattern from 176, with its units
// at 312 and its reserved bytes at 348.
TEST(KonfigDaten, ByteLayoutAnDenFestenStellen) {
    KonfigDaten k = KonfigStandard();
    k.voutmax = 5.0;
    k.outmin[1] = 1.5;
    k.outskalamax[3] = -2.0;
    k.outeinheit[3] = EinheitAusBytes("mBar");
    k.reserviertOut = {0xA1, 0xA2, 0xA3, 0xA4};
    k.vinmax = 4.095;
    k.inmax[2] = 6.0;
    k.ineinheit[0] = EinheitAusBytes("12345678");
    k.reserviertIn = {0xB1, 0xB2, 0xB3, 0xB4};
    const KonfigBytes b = KonfigZuBytes(k);

    // Reads the eight bytes at offset at as a double, lowest byte first.
    auto dbl = [&](std::size_t at) {
        double d;
        std::uint8_t le[8];
        for (int i = 0; i < 8; ++i)
            le[i] = b[at + i];
        // The test machine is little-endian like the file.
        std::memcpy(&d, le, 8);
        return d;
    };
    EXPECT_EQ(dbl(0), 5.0);
    // outmin starts at 8 and each channel takes 8 bytes, so 8 + 8 is outmin[1]. Offset 40 is
    // outmax[0], still the default 10.0.
    EXPECT_EQ(dbl(8 + 8), 1.5);
    EXPECT_EQ(dbl(40), 10.0);
    // 104 + 24 is outskalamax[3]. 136 + 27 is the fourth unit, because each unit field is 9 bytes
    // wide.
    EXPECT_EQ(dbl(104 + 24), -2.0);
    // The fifth byte after "mBar" is the NUL that ends the unit.
    EXPECT_EQ(std::memcmp(&b[136 + 27], "mBar\0", 5), 0);
    EXPECT_EQ(b[172], 0xA1);
    EXPECT_EQ(b[175], 0xA4);
    EXPECT_EQ(dbl(176), 4.095);
    // inmax starts at 216, so 216 + 16 is inmax[2].
    EXPECT_EQ(dbl(216 + 16), 6.0);
    // Eight characters fill the unit, and the ninth byte of the field stays NUL.
    EXPECT_EQ(std::memcmp(&b[312], "12345678\0", 9), 0);
    EXPECT_EQ(b[348], 0xB1);
    EXPECT_EQ(b[351], 0xB4);
    // 5.0 as IEEE bits 0x4014000000000000, lowest byte first.
    EXPECT_EQ(b[7], 0x40);
    EXPECT_EQ(b[6], 0x14);
    EXPECT_EQ(b[0], 0x00);

    // Reading back gives an equal record. It keeps the reserved bytes that the comparison ignores,
    // and it writes out the same bytes again.
    const KonfigDaten zurueck = KonfigAusBytes(b);
    EXPECT_EQ(KonfigurationenVergleichen(k, zurueck), 1);
    EXPECT_EQ(zurueck.reserviertOut, k.reserviertOut);
    EXPECT_EQ(zurueck.reserviertIn, k.reserviertIn);
    EXPECT_EQ(KonfigZuBytes(zurueck), b);
}

// In the default record the reserved bytes are zero and each unit is 'V' followed by eight NULs.
TEST(KonfigDaten, StandardRecordHatNullenInReserviertenBytes) {
    const KonfigBytes b = KonfigZuBytes(KonfigStandard());
    for (std::size_t i : {172u, 173u, 174u, 175u, 348u, 349u, 350u, 351u}) {
        EXPECT_EQ(b[i], 0) << i;
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(b[136 + 9 * n], 'V');
        for (int i = 1; i < 9; ++i)
            EXPECT_EQ(b[136 + 9 * n + i], 0);
    }
}

// EinheitBytes stops at the first NUL or after 8 bytes. EinheitAusBytes keeps at most 8 bytes and
// ends at an embedded NUL. EinheitAusText converts UTF-8 to the code page before it cuts, and
// EinheitAnzeige converts back.
TEST(KonfigDaten, EinheitenHoechstensAchtBytesInWindows1252) {
    Einheitfeld ohneNul;
    std::memcpy(ohneNul.data(), "abcdefghi", 9);
    EXPECT_EQ(EinheitBytes(ohneNul), "abcdefgh");
    // The string_view carries its length of 5, so the embedded NUL reaches EinheitAusBytes, which
    // keeps only "ab".
    EXPECT_EQ(EinheitBytes(EinheitAusBytes(std::string_view("ab\0cd", 5))), "ab");
    EXPECT_EQ(EinheitBytes(EinheitAusBytes("0123456789")), "01234567");

    // "°C" and "µm" are one byte each in Windows-1252.
    const Einheitfeld grad = EinheitAusText(
        "\xC2\xB0"
        "C");
    EXPECT_EQ(EinheitBytes(grad),
              "\xB0"
              "C");
    EXPECT_EQ(EinheitAnzeige(grad),
              "\xC2\xB0"
              "C");
    // Eight umlauts fit (8 bytes in the code page, 16 in UTF-8).
    const std::string acht = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F";
    EXPECT_EQ(EinheitAnzeige(EinheitAusText(acht)), acht);
    // With 'x' the text is nine characters. The cut counts code-page bytes, so 8 remain.
    EXPECT_EQ(EinheitBytes(EinheitAusText(acht + "x")).size(), 8u);
}

// Output 1 is scaled from 0..5 V to 0..60 at a full scale of 10 V. Digit 4095 is 10 V, beyond the
// 5 V point, so the line extends to 120.
TEST(KonfigUmrechnung, Ausgang0bis5VAuf0bis60) {
    KonfigDaten k = KonfigStandard();
    k.outmin[0] = 0.0;
    k.outmax[0] = 5.0;
    k.outskalamin[0] = 0.0;
    k.outskalamax[0] = 60.0;
    EXPECT_DOUBLE_EQ(KonfigDigitalZuVolt(k, A, 4095), 10.0);
    EXPECT_DOUBLE_EQ(KonfigDigitalZuPhysik(k, A, 0, 4095), 120.0);
    EXPECT_DOUBLE_EQ(KonfigVoltZuPhysik(k, A, 0, 5.0), 60.0);
    // 30 is half of 60, so it lies at half of 5 V.
    EXPECT_DOUBLE_EQ(KonfigPhysikZuVolt(k, A, 0, 30.0), 2.5);
    const KonfigBereich r = KonfigPhysikBereich(k, A, 0);
    EXPECT_DOUBLE_EQ(r.min, 0.0);
    EXPECT_DOUBLE_EQ(r.max, 120.0);
    // 60 physical = 5 V = digital 2047.5 unrounded, 2048 whole.
    EXPECT_DOUBLE_EQ(KonfigPhysikZuDigital(k, A, 0, 60.0), 2047.5);
    EXPECT_EQ(DigitalwertRunden(KonfigPhysikZuDigital(k, A, 0, 60.0)), 2048);
    EXPECT_EQ(KonfigPhysikZuDigitalwert(k, A, 0, 60.0), 2048);
    // 1000 would need 1000 / 12 = 83.3 V, or digit 34125, which is clamped to 4095. -1 lies below
    // the line's start and clamps to 0.
    EXPECT_EQ(KonfigPhysikZuDigitalwert(k, A, 0, 1000.0), 4095);
    EXPECT_EQ(KonfigPhysikZuDigitalwert(k, A, 0, -1.0), 0);
    EXPECT_EQ(KonfigVoltZuDigitalwert(k, A, 2.5), 1024);  // 1023.75
    // Other channels keep the defaults.
    EXPECT_DOUBLE_EQ(KonfigDigitalZuPhysik(k, A, 1, 4095), 10.0);
    const KonfigGerade g = KonfigDigitalPhysikGerade(k, A, 0);
    EXPECT_DOUBLE_EQ(g.offset, 0.0);
    // The line from digit to physical value starts at 0 and rises by 120 over the 4095 digits.
    EXPECT_DOUBLE_EQ(g.steigung * 4095, 120.0);
}

// Input 1 is scaled from 1..6 V to 0..1000 and rises 200 per volt. So 0 V gives (0 - 1) * 200 =
// -200, and 10 V gives 9 * 200 = 1800.
TEST(KonfigUmrechnung, Eingang1bis6VAuf0bis1000mBar) {
    KonfigDaten k = KonfigStandard();
    k.inmin[0] = 1.0;
    k.inmax[0] = 6.0;
    k.inskalamin[0] = 0.0;
    k.inskalamax[0] = 1000.0;
    k.ineinheit[0] = EinheitAusText("mBar");
    EXPECT_DOUBLE_EQ(KonfigVoltZuPhysik(k, E, 0, 0.0), -200.0);
    EXPECT_DOUBLE_EQ(KonfigVoltZuPhysik(k, E, 0, 10.0), 1800.0);
    EXPECT_DOUBLE_EQ(KonfigDigitalZuPhysik(k, E, 0, 0), -200.0);
    EXPECT_DOUBLE_EQ(KonfigDigitalZuPhysik(k, E, 0, 4095), 1800.0);
    // The inverse takes 0 mBar back to the 1 V point.
    EXPECT_DOUBLE_EQ(KonfigPhysikZuVolt(k, E, 0, 0.0), 1.0);
    const KonfigBereich r = KonfigPhysikBereich(k, E, 0);
    EXPECT_DOUBLE_EQ(r.min, -200.0);
    EXPECT_DOUBLE_EQ(r.max, 1800.0);
    EXPECT_EQ(KonfigEinheit(k, E, 0), "mBar");
    const KonfigGerade g = KonfigDigitalPhysikGerade(k, E, 0);
    EXPECT_DOUBLE_EQ(g.offset, -200.0);
    EXPECT_DOUBLE_EQ(g.offset + g.steigung * 4095, 1800.0);
    // Outputs are untouched by input scaling.
    EXPECT_DOUBLE_EQ(KonfigVoltZuPhysik(k, A, 0, 0.0), 0.0);
}

// The scale falls from 100 to 0 over 0..10 V, with a full scale of 5 V. Digit 4095 is 5 V, which
// gives 100 - 5 * 10 = 50. The range keeps the order of digits 0 and 4095, so its min of 100 is
// larger than its max of 50.
TEST(KonfigUmrechnung, FallendeSkalaUndRundung) {
    KonfigDaten k = KonfigStandard();
    k.voutmax = 5.0;
    k.outskalamin[2] = 100.0;
    k.outskalamax[2] = 0.0;
    EXPECT_DOUBLE_EQ(KonfigDigitalZuPhysik(k, A, 2, 4095), 50.0);
    EXPECT_DOUBLE_EQ(KonfigPhysikBereich(k, A, 2).min, 100.0);
    EXPECT_DOUBLE_EQ(KonfigPhysikBereich(k, A, 2).max, 50.0);
    // Every digit survives the way there and back.
    for (int d = 0; d <= 4095; ++d) {
        const double p = KonfigDigitalZuPhysik(k, A, 2, d);
        // ASSERT stops at the first digit that fails instead of logging up to 4096 failures.
        ASSERT_EQ(DigitalwertRunden(KonfigPhysikZuDigital(k, A, 2, p)), d) << d;
    }
}

// DigitalwertRunden adds 0.5 and cuts toward zero, then clamps to 0..4095 or to the given bounds.
// NaN gives the lower bound. For example, -0.7 + 0.5 = -0.2 cuts to 0, and 4095.4 clamps to 4095.
TEST(KonfigUmrechnung, DigitalwertRundenKlemmtUndFaengtNaN) {
    struct Fall {
        double wert;
        int erwartet;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Fall faelle[] = {
        {0.0, 0},       {0.49, 0},         {0.5, 1},      {2047.5, 2048}, {4094.6, 4095},
        {4095.0, 4095}, {4095.4, 4095},    {1e300, 4095}, {inf, 4095},    {-0.7, 0},
        {-inf, 0},      {std::nan(""), 0}, {-1e300, 0},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(DigitalwertRunden(f.wert), f.erwartet) << f.wert;
    }
    EXPECT_EQ(DigitalwertRunden(std::nan(""), -10, 10), -10);
    EXPECT_EQ(DigitalwertRunden(-3.7, -10, 10), -3);  // +0.5 then toward zero
    EXPECT_EQ(DigitalwertRunden(99.0, -10, 10), 10);
}

TEST(KonfigUmrechnung, EntarteteSkalierungenGebenFesteWerte) {
    KonfigDaten k = KonfigStandard();
    // Equal volt points: physical value is the scale min, whatever the voltage.
    k.outmin[0] = k.outmax[0] = 3.0;
    k.outskalamin[0] = 7.0;
    k.outskalamax[0] = 9.0;
    EXPECT_EQ(KonfigVoltZuPhysik(k, A, 0, 1.0), 7.0);
    EXPECT_EQ(KonfigDigitalZuPhysik(k, A, 0, 4095), 7.0);
    EXPECT_EQ(KonfigPhysikZuVolt(k, A, 0, 8.0), 3.0);
    EXPECT_EQ(KonfigPhysikBereich(k, A, 0).min, 7.0);
    EXPECT_EQ(KonfigPhysikBereich(k, A, 0).max, 7.0);
    EXPECT_EQ(KonfigDigitalPhysikGerade(k, A, 0).steigung, 0.0);
    // Without a line, 8 inverts to the volt point 3 V. That is 3 / 10 * 4095 = 1228.5, which
    // rounds up to 1229.
    EXPECT_EQ(DigitalwertRunden(KonfigPhysikZuDigital(k, A, 0, 8.0)), 1229);  // 3 V

    // Equal volt and equal physical points.
    k.outskalamax[0] = 7.0;
    EXPECT_EQ(KonfigVoltZuPhysik(k, A, 0, 1.0), 7.0);
    EXPECT_EQ(KonfigPhysikZuVolt(k, A, 0, 1.0), 3.0);

    // Equal physical points only: the line is flat, its inverse is the lower volt point.
    k.inmin[1] = 2.0;
    k.inmax[1] = 4.0;
    k.inskalamin[1] = k.inskalamax[1] = 5.0;
    EXPECT_EQ(KonfigVoltZuPhysik(k, E, 1, 9.0), 5.0);
    // The inverse of a flat line gives inmin, 2 V, whatever physical value is asked for.
    EXPECT_EQ(KonfigPhysikZuVolt(k, E, 1, 123.0), 2.0);

    // Full scale 0: every digit is 0 V and every voltage digit 0.
    k.vinmax = 0.0;
    // With full scale 0, volt-to-digit would divide by zero; these conversions give 0 instead.
    EXPECT_EQ(KonfigDigitalZuVolt(k, E, 4095), 0.0);
    EXPECT_EQ(KonfigVoltZuDigital(k, E, 5.0), 0.0);
    EXPECT_EQ(KonfigPhysikZuDigital(k, E, 0, 5.0), 0.0);

    // Points so close that the gain overflows count as equal.
    k.inmin[2] = 0.0;
    k.inmax[2] = 1e-310;
    k.inskalamin[2] = 0.0;
    k.inskalamax[2] = 1e10;
    // 1e10 / 1e-310 exceeds the largest double, so the result falls back to inskalamin, 0.
    EXPECT_EQ(KonfigVoltZuPhysik(k, E, 2, 1.0), 0.0);
}

// Each of the 729 combinations of full scale, lower volt point and upper scale point is tried with
// three inputs. The values range over finite extremes, the infinities, NaN and the smallest
// subnormal. Every result must still round to a digit in 0..4095.
TEST(KonfigUmrechnung, UnsinnigeRecordsGebenImmerGanzeZahlenImBereich) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const double werte[] = {0.0, 1.0, -1.0, 1e308, -1e308, inf, -inf, nan, 5e-324};
    for (double f : werte) {
        for (double v : werte) {
            for (double p : werte) {
                KonfigDaten k = KonfigStandard();
                k.voutmax = f;
                k.outmin[0] = v;
                k.outskalamax[0] = p;
                for (double x : {0.0, 4095.0, 1.0}) {
                    const int d = DigitalwertRunden(KonfigPhysikZuDigital(k, A, 0, x));
                    ASSERT_GE(d, 0);
                    ASSERT_LE(d, 4095);
                }
            }
        }
    }
}

}  // namespace
