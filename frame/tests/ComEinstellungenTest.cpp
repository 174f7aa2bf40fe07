/*
 * Checks how ComEinstellungenLesen reads the "com" section: which address and port values it
 * keeps, which it replaces, what stat2 is when absent, and that a written record reads back
 * unchanged. Each case goes through real settings text via Lesen.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/ComEinstellungen.h"
#include "platform/ini/ini.h"

namespace {

// Parses the text into a fresh IniText and reads the record from it. A parse failure is reported,
// but the record is still returned.
ComEinstellungen Lesen(const std::string& text) {
    ini::IniText ini = ini::Ini_New(1);
    EXPECT_EQ(ini::Ini_ReadFromString(ini, text), 0) << text;
    ComEinstellungen e = ComEinstellungenLesen(ini);
    ini::Ini_Dispose(ini);
    return e;
}

TEST(ComEinstellungen, AdresseNachIhrerRegel) {
    struct Fall {
        const char* zeile;
        char adresse;
    };
    // Codes 50, 57 and 38 are kept as '2', '9' and '&'. Code 48, 65, -1, non-numbers and a missing
    // key all give '1'.
    const Fall faelle[] = {
        {"adresse = 50", '2'}, {"adresse = 57", '9'},
        {"adresse = 38", '&'}, {"adresse = 65", '1'},  // 'A' is no address of the ring
        {"adresse = 48", '1'}, {"adresse = -1", '1'},
        {"adresse = x", '1'},  {"", '1'},  // missing
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Lesen(std::string("[com]\n") + f.zeile + "\n").adresse, f.adresse) << f.zeile;
    }
}

TEST(ComEinstellungen, PortsNachIhrerRegel) {
    struct Fall {
        const char* wert;
        int port;
    };
    // 1 to 8 and -1 are kept; out-of-range values, fractions and words give -1, for port and lport
    // alike.
    const Fall faelle[] = {{"1", 1},  {"8", 8},   {"-1", -1},  {"9", -1},
                           {"0", -1}, {"-2", -1}, {"3.5", -1}, {"drei", -1}};
    for (const Fall& f : faelle) {
        const ComEinstellungen e =
            Lesen(std::string("[com]\nport = ") + f.wert + "\nlport = " + f.wert + "\n");
        EXPECT_EQ(e.port, f.port) << f.wert;
        EXPECT_EQ(e.lport, f.port) << f.wert;
    }
}

TEST(ComEinstellungen, Stat2NimmtJedenWert) {
    EXPECT_EQ(Lesen("[com]\nstat2 = 7\n").stat2, 7);
    // A missing stat2 reads as 0 even when stat1 is set.
    EXPECT_EQ(Lesen("[com]\nstat1 = 1\n").stat2, 0);
}

TEST(ComEinstellungen, RundlaufUeberText) {
    ComEinstellungen e;
    e.adresse = '&';
    e.port = 3;
    e.lport = 5;
    e.stat1 = 1;
    e.stat2 = 1;
    ini::IniText ini = ini::Ini_New(1);
    ComEinstellungenSchreiben(ini, e);
    const std::string text = ini::Ini_WriteToString(ini);
    ini::Ini_Dispose(ini);
    const ComEinstellungen g = Lesen(text);
    EXPECT_EQ(g.adresse, '&');
    EXPECT_EQ(g.port, 3);
    EXPECT_EQ(g.lport, 5);
    EXPECT_EQ(g.stat1, 1);
    EXPECT_EQ(g.stat2, 1);
    // The address is stored as its character code, 38, not as the character.
    EXPECT_NE(text.find("adresse = 38"), std::string::npos) << text;
}

}  // namespace
