/*
 * Checks how the configuration record is read from and written to the "konfig" section of the
 * settings file. It covers a round trip through a real file, missing or invalid keys leaving the
 * default, units cut to eight code-page bytes, and control characters in units written as '?'.
 * Each test fills an in-memory ini object from text or from KonfigInIniSchreiben, then reads the
 * record back with KonfigAusIniLesen.
 */
#include "frame/KonfigIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Owns one ini object and disposes of it when the scope ends, also when an ASSERT returns early.
struct IniObjekt {
    ini::IniText ini = ini::Ini_New(1);
    ~IniObjekt() { ini::Ini_Dispose(ini); }
};

// Parses text into a fresh ini object and reads the record from it. A parse failure is reported
// together with the text, but the record is still read.
KonfigDaten Aus(const std::string& text) {
    IniObjekt o;
    EXPECT_EQ(ini::Ini_ReadFromString(o.ini, text), 0) << text;
    return KonfigAusIniLesen(o.ini);
}

TEST(KonfigIni, RundreiseUeberEineEchteDatei) {
    const fs::path ordner = dmv7test::MakeTempDir("konfigini");
    ASSERT_FALSE(ordner.empty());
    const std::string pfad = (ordner / "dmv7Steuerung.ini").string();

    KonfigDaten k = KonfigStandard();
    k.voutmax = 4.095;
    k.vinmax = 5.0;
    k.outmax[1] = 5.0;
    k.outskalamax[1] = 60.0;
    k.inmin[3] = 1.0;
    k.inmax[3] = 6.0;
    k.inskalamax[3] = 1000.0;
    k.inskalamin[2] = -0.1;
    k.ineinheit[3] = EinheitAusText("mBar");
    k.outeinheit[0] = EinheitAusText("12345678");             // 8 characters survive
    k.outeinheit[2] = EinheitAusText("\xC2\xB5m/s\xC2\xB2");  // µm/s² in the code page
    k.outeinheit[3] = EinheitAusText(" m ");                  // blanks at the ends too
    k.ineinheit[0] = EinheitAusText("");
    {
        IniObjekt o;
        KonfigInIniSchreiben(o.ini, k);
        ASSERT_EQ(ini::Ini_WriteToFile(o.ini, pfad), 0);
    }
    IniObjekt o;
    ASSERT_EQ(ini::Ini_ReadFromFile(o.ini, pfad), 0);
    const KonfigDaten zurueck = KonfigAusIniLesen(o.ini);
    // Values that differ from the defaults, an 8-character unit, µ and ² in the code page, blanks
    // at both ends and an empty unit all come back equal.
    EXPECT_EQ(KonfigurationenVergleichen(zurueck, k), 1);
    EXPECT_EQ(EinheitBytes(zurueck.outeinheit[0]), "12345678");
    EXPECT_EQ(EinheitBytes(zurueck.outeinheit[3]), " m ");
    dmv7test::RemoveTempDir(ordner);
}

TEST(KonfigIni, FehlendeSchluesselLassenStandardwerte) {
    // Only the given key changes the record; a key in another section is ignored.
    const KonfigDaten k = Aus("[konfig]\noutmin2 = 1.5\n[com]\nport = 1\n");
    KonfigDaten erwartet = KonfigStandard();
    erwartet.outmin[2] = 1.5;
    EXPECT_EQ(KonfigurationenVergleichen(k, erwartet), 1);

    IniObjekt leer;
    // An empty ini object gives the defaults.
    EXPECT_EQ(KonfigurationenVergleichen(KonfigAusIniLesen(leer.ini), KonfigStandard()), 1);
}

TEST(KonfigIni, UngueltigeWerteZaehlenAlsFehlend) {
    struct Fall {
        const char* zeile;
    };
    // Each line on its own must leave the defaults. The lines cover full scales that are not
    // accepted, NaN, infinities, a number too large for a double, a word, a decimal comma and an
    // empty value.
    const Fall faelle[] = {
        {"voutmax = 7.5"},      {"voutmax = 0"},    {"vinmax = 4.0950001"},  {"vinmax = -10"},
        {"voutmax = nan"},      {"vinmax = inf"},   {"outmin0 = nan"},       {"outmax1 = inf"},
        {"inskalamax3 = -inf"}, {"inmin0 = 1e999"}, {"outskalamin2 = zehn"}, {"inmax2 = 4,5"},
        {"outmax0 ="},
    };
    for (const Fall& f : faelle) {
        const KonfigDaten k = Aus(std::string("[konfig]\n") + f.zeile + "\n");
        EXPECT_EQ(KonfigurationenVergleichen(k, KonfigStandard()), 1) << f.zeile;
    }
    // The valid full scales are taken.
    const struct {
        const char* text;
        double value;
    } gueltig[] = {{"4.095", 4.095}, {"5", 5.0}, {"5.0", 5.0}, {"10", 10.0}};
    // 4.095, 5 and 10 are taken for both sides, written with or without a fraction.
    for (const auto& g : gueltig) {
        const KonfigDaten k =
            Aus(std::string("[konfig]\nvoutmax = ") + g.text + "\nvinmax = " + g.text + "\n");
        EXPECT_EQ(k.voutmax, g.value) << g.text;
        EXPECT_EQ(k.vinmax, g.value) << g.text;
    }
}

TEST(KonfigIni, EinheitHoechstensAchtZeichen) {
    const KonfigDaten k =
        Aus("[konfig]\nouteinheit0 = Kilopascal\nineinheit1 = \xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
            "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\nineinheit2 =\n");
    // "Kilopascal" is cut to its first 8 bytes. Nine ä are 18 UTF-8 bytes but nine code-page bytes
    // 0xE4, of which 8 remain. An empty value gives an empty unit, while ineinheit3, which is
    // absent, keeps V.
    EXPECT_EQ(EinheitBytes(k.outeinheit[0]), "Kilopasc");
    EXPECT_EQ(EinheitBytes(k.ineinheit[1]), std::string(8, '\xE4'));
    EXPECT_EQ(EinheitBytes(k.ineinheit[2]), "");
    EXPECT_EQ(EinheitBytes(k.ineinheit[3]), "V");
}

TEST(KonfigIni, SteuerzeichenInEinheitWerdenLesbarGeschrieben) {
    KonfigDaten k = KonfigStandard();
    k.outeinheit[1] = EinheitAusBytes("a\nb\tc");
    IniObjekt o;
    KonfigInIniSchreiben(o.ini, k);
    IniObjekt neu;
    ASSERT_EQ(ini::Ini_ReadFromString(neu.ini, ini::Ini_WriteToString(o.ini)), 0);
    // The newline and the tab come back as '?' after the round trip through text.
    EXPECT_EQ(EinheitBytes(KonfigAusIniLesen(neu.ini).outeinheit[1]), "a?b?c");
}

}  // namespace
