/*
 * Tests of the settings module through its public functions only: values put, written to disk or
 * text and read back, the reader's tolerance of odd layouts and damaged lines, the writer's
 * refusals, and the codes for files that cannot be read or replaced. Each object lives in a
 * unique_ptr whose deleter calls Ini_Dispose, so an ASSERT that leaves a test early still frees
 * it. FromText builds a sorted object from text, and Raw fetches a string with a marker for "not
 * found". Tests that touch the disk work in their own temporary folder. The permission and
 * write-failure tests run the call as an ordinary user or in a forked child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ini/ini.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test; tests run in parallel.
class TempDir : public dmv7test::TempDir {
  public:
    TempDir() : dmv7test::TempDir("dmv7-ini") {}
};

using dmv7test::Slurp;
using dmv7test::Spit;

struct IniDeleter {
    void operator()(ini::IniData* ini) const { ini::Ini_Dispose(ini); }
};
using Ini = std::unique_ptr<ini::IniData, IniDeleter>;

// Sorted by default, so the written text is in name order and tests can compare it as a whole
// string; a null from Ini_New is reported but still returned.
Ini NewIni(int sorted = 1) {
    Ini ini(ini::Ini_New(sorted));
    EXPECT_NE(ini, nullptr);
    return ini;
}

// A refused text is reported with the text itself in the message, and the object is still returned
// so the test goes on.
Ini FromText(const std::string& text) {
    Ini ini = NewIni();
    EXPECT_EQ(ini::Ini_ReadFromString(ini.get(), text), 0) << text;
    return ini;
}

std::string Raw(ini::IniText ini, const char* section, const char* key) {
    std::string value = "<none>";
    (void)ini::Ini_GetRawString(ini, section, key, &value);
    return value;
}

// The int extremes are included; INT_MIN, at index 6, is checked on disk below as "i6 =
// -2147483648".
const int kInts[] = {0, 1, -1, 49, -32768, INT_MAX, INT_MIN};
// Each of these must come back bit-equal: 5e-324 is the smallest subnormal, 0.1 has no exact
// binary form, and 1e300 and 1e-300 take the exponent form.
const double kDoubles[] = {4.095, 1e-300, 10.0, 0.0, -0.5, 1e300, 5e-324, -123.456, 0.1};
// Each string probes a writer or reader rule: blanks at an end (" V", "V ") force quotes, while
// inner blanks ("mm Hg  x") do not; "\"q\"" starts and ends with a quote; "=", ";" and "[" inside
// a value must stay value; TAB is allowed; "€" and the umlauts exist in Windows-1252.
const char* const kStrings[] = {
    "V",    "m/s ²", "Grüße",     "°C öÄü€", "mm Hg  x", " V",     "V ", "\"q\"",    "\"",
    "a\"b", "",      "x = y ; z", "[k]",     "\tTab",    "µA\tmA", "ß",  "12345678",
};

}  // namespace

TEST(Ini, EveryTypeRoundTripsThroughTheFile) {
    TempDir dir;
    const std::string path = dir.File("dmv7Steuerung.ini");
    {
        // The inner block ends the writing object before reading, so the file is the only thing
        // the two objects share.
        Ini out = NewIni();
        for (std::size_t i = 0; i < std::size(kInts); ++i) {
            EXPECT_EQ(ini::Ini_PutInt(out.get(), "ints", "i" + std::to_string(i), kInts[i]), 0);
        }
        for (std::size_t i = 0; i < std::size(kDoubles); ++i) {
            EXPECT_EQ(
                ini::Ini_PutDouble(out.get(), "doubles", "d" + std::to_string(i), kDoubles[i]), 0);
        }
        for (std::size_t i = 0; i < std::size(kStrings); ++i) {
            EXPECT_EQ(
                ini::Ini_PutRawString(out.get(), "strings", "s" + std::to_string(i), kStrings[i]),
                0);
        }
        // Stop here on a failed write, since the read below would then test nothing.
        ASSERT_EQ(ini::Ini_WriteToFile(out.get(), path), 0);
    }
    Ini in = NewIni();
    ASSERT_EQ(ini::Ini_ReadFromFile(in.get(), path), 0);
    for (std::size_t i = 0; i < std::size(kInts); ++i) {
        int value = 12345;
        EXPECT_EQ(ini::Ini_GetInt(in.get(), "ints", "i" + std::to_string(i), &value), 1);
        EXPECT_EQ(value, kInts[i]);
    }
    for (std::size_t i = 0; i < std::size(kDoubles); ++i) {
        double value = 12345.0;
        EXPECT_EQ(ini::Ini_GetDouble(in.get(), "doubles", "d" + std::to_string(i), &value), 1);
        // An exact comparison with no tolerance; "%.16g" with 17 digits where needed must give the
        // same double back.
        EXPECT_EQ(value, kDoubles[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(kStrings); ++i) {
        EXPECT_EQ(Raw(in.get(), "strings", ("s" + std::to_string(i)).c_str()), kStrings[i]);
    }
    // The disk holds Windows-1252: one byte per umlaut, "%.16g" numbers.
    const std::string disk = Slurp(path);
    // The literals are split because a hex escape runs on through hex digits: "\xDFe" would be
    // read as one escape, not ß followed by 'e'.
    EXPECT_NE(disk.find("s2 = Gr\xFC\xDF"
                        "e\n"),
              std::string::npos);
    EXPECT_NE(disk.find("s3 = \xB0"
                        "C \xF6\xC4\xFC\x80\n"),
              std::string::npos);
    // 0xC3 is the UTF-8 lead byte of ä, ö, ü, Ä and ß, so its absence shows that no value reached
    // the disk as UTF-8.
    EXPECT_EQ(disk.find("\xC3"), std::string::npos);
    EXPECT_NE(disk.find("d0 = 4.095\n"), std::string::npos);
    EXPECT_NE(disk.find("d1 = 1e-300\n"), std::string::npos);
    // "%.16g" writes 10.0 as "10" with no point, yet the reader still takes it as a double.
    EXPECT_NE(disk.find("d2 = 10\n"), std::string::npos);
    EXPECT_NE(disk.find("d8 = 0.1\n"), std::string::npos);
    EXPECT_NE(disk.find("i6 = -2147483648\n"), std::string::npos);
    EXPECT_NE(disk.find("s5 = \" V\"\n"), std::string::npos);  // quoted only where needed
    EXPECT_NE(disk.find("s4 = mm Hg  x\n"), std::string::npos);
    // An empty value is written with nothing after the "=", not even a blank.
    EXPECT_NE(disk.find("s10 =\n"), std::string::npos);
}

// A user's scale values come back from the disk exactly: 16 significant digits, the
// exponent form where "%.16g" takes it, 17 only where 16 would not read back.
TEST(Ini, DoublesKeepSixteenDigitsOnDiskAndComeBackExact) {
    TempDir dir;
    const std::string path = dir.File("dmv7Steuerung.ini");
    const struct {
        double value;
        const char* disk;
    } cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {1e-7, "1e-07"},
        {-12345.678901234, "-12345.678901234"},
        // 16 digits would round these past the double range.
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
        {1.797693134862315e308, "1.797693134862315e+308"},
    };
    {
        Ini out = NewIni();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            ini::Ini_PutDouble(out.get(), "konfig", "d" + std::to_string(i), cases[i].value);
        }
        ASSERT_EQ(ini::Ini_WriteToFile(out.get(), path), 0);
    }
    const std::string disk = Slurp(path);
    Ini in = NewIni();
    ASSERT_EQ(ini::Ini_ReadFromFile(in.get(), path), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "d" + std::to_string(i);
        // The trailing "\n" makes the match cover the whole written value, not just a prefix of a
        // longer one.
        EXPECT_NE(disk.find(key + " = " + cases[i].disk + "\n"), std::string::npos) << disk;
        double back = 0.0;
        ASSERT_EQ(ini::Ini_GetDouble(in.get(), "konfig", key, &back), 1);
        EXPECT_EQ(back, cases[i].value) << cases[i].disk;
    }
}

TEST(Ini, UnitNameOfEightCharactersFitsTheBuffer) {
    Ini ini = NewIni();
    ASSERT_EQ(ini::Ini_PutRawString(ini.get(), "konfig", "outeinheit0", "kg m/s2"), 0);
    ASSERT_EQ(ini::Ini_PutRawString(ini.get(), "konfig", "outeinheit1", "Pa pro m"), 0);
    ASSERT_EQ(ini::Ini_PutRawString(ini.get(), "konfig", "outeinheit2", "äöü"), 0);
    // Nine bytes hold an eight-byte unit name and its NUL.
    char unit[9];
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "konfig", "outeinheit1", unit, 9), 1);
    EXPECT_STREQ(unit, "Pa pro m");
    // Size 4 leaves room for three bytes: "kg m/s2" is cut to "kg ".
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "konfig", "outeinheit0", unit, 4), 1);
    EXPECT_STREQ(unit, "kg ");
    // A cut never splits a character: "ä" and half an "ö" give "ä".
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "konfig", "outeinheit2", unit, 4), 1);
    EXPECT_STREQ(unit, "ä");
    // Size 0 leaves no room even for the NUL, so the call reports 0.
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "konfig", "outeinheit2", unit, 0), 0);
}

TEST(Ini, DoublesIgnoreTheProcessLocale) {
    // The same German locale goes by different names on different systems; any of them uses ',' as
    // the decimal sign.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"};
    const char* set = nullptr;
    for (const char* name : names) {
        if ((set = std::setlocale(LC_ALL, name)) != nullptr) {
            break;
        }
    }
    if (set == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    Ini ini = NewIni();
    EXPECT_EQ(ini::Ini_PutDouble(ini.get(), "konfig", "voutmax", 4.095), 0);
    const std::string text = ini::Ini_WriteToString(ini.get());
    Ini back = FromText(text);
    double value = 0.0;
    EXPECT_EQ(ini::Ini_GetDouble(back.get(), "konfig", "voutmax", &value), 1);
    // The text and value were taken under the German locale; the reset comes before the checks so
    // later tests in this process start from "C".
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "[konfig]\nvoutmax = 4.095\n");
    EXPECT_EQ(value, 4.095);
}

TEST(Ini, SortedObjectWritesSectionsAndKeysInNameOrder) {
    Ini sorted = NewIni(1);
    Ini unsorted = NewIni(0);
    for (ini::IniText ini : {sorted.get(), unsorted.get()}) {
        ini::Ini_PutInt(ini, "kurven", "hintergrund2", 1);
        ini::Ini_PutInt(ini, "kurven", "darstellung", 3);
        ini::Ini_PutInt(ini, "com", "stat2", 0);
        ini::Ini_PutInt(ini, "com", "Adresse", 49);
        ini::Ini_PutInt(ini, "com", "port", -1);
        // The same key in other case: in the sorted text it keeps its first spelling "Adresse",
        // and in the unsorted text its first place.
        ini::Ini_PutInt(ini, "com", "adresse", 50);  // the same key: replaces the value
    }
    EXPECT_EQ(ini::Ini_WriteToString(sorted.get()),
              "[com]\nAdresse = 50\nport = -1\nstat2 = 0\n\n"
              "[kurven]\ndarstellung = 3\nhintergrund2 = 1\n");
    EXPECT_EQ(ini::Ini_WriteToString(unsorted.get()),
              "[kurven]\nhintergrund2 = 1\ndarstellung = 3\n\n"
              "[com]\nstat2 = 0\nAdresse = 50\nport = -1\n");
}

TEST(Ini, ReaderTakesTheCommonLayout) {
    // Mixed CR LF and LF, blanks inside the brackets and around "=", an inner double blank, a
    // quoted value with blanks, ";" inside a value, a TAB-only last line, and the same section and
    // key again in capitals.
    Ini ini = FromText(
        "; Einstellungen\r\n"
        "\r\n"
        "  [ Konfig ]  \r\n"
        "voutmax=5\r\n"
        "  outeinheit0   =   mm Hg  \r\n"
        "# auch ein Kommentar\n"
        "outeinheit1 = \"  V \"\n"
        "outeinheit2 = a ; b = c\n"
        "leer =\n"
        "[com]\n"
        "port = 3\n"
        "[KONFIG]\n"
        "VOUTMAX = 10\n"
        "\t\n");
    double d = 0.0;
    EXPECT_EQ(ini::Ini_GetDouble(ini.get(), "konfig", "voutmax", &d), 1);
    EXPECT_EQ(d, 10.0);  // the later value wins, whatever the case
    EXPECT_EQ(Raw(ini.get(), "KonFig", "OutEinheit0"), "mm Hg");
    EXPECT_EQ(Raw(ini.get(), "konfig", "outeinheit1"), "  V ");
    EXPECT_EQ(Raw(ini.get(), "konfig", "outeinheit2"), "a ; b = c");
    EXPECT_EQ(Raw(ini.get(), "konfig", "leer"), "");
    int port = 0;
    EXPECT_EQ(ini::Ini_GetInt(ini.get(), "com", "port", &port), 1);
    EXPECT_EQ(port, 3);
    // The first spelling stays.
    EXPECT_EQ(ini::Ini_WriteToString(ini.get()).substr(0, 22), "[com]\nport = 3\n\n[Konfi");
}

TEST(Ini, ReadingMergesIntoTheObject) {
    Ini ini = FromText("[com]\nport = 3\nlport = 2\n");
    // lport survives, port is overwritten, and a new section is added: reading adds to the object
    // rather than replacing it.
    ASSERT_EQ(ini::Ini_ReadFromString(ini.get(), "[com]\nport = 4\n[direkt]\nkurve1 = 0\n"), 0);
    EXPECT_EQ(ini::Ini_WriteToString(ini.get()),
              "[com]\nlport = 2\nport = 4\n\n[direkt]\nkurve1 = 0\n");
}

TEST(Ini, GettersLeaveTheTargetAloneWhenNotFoundOrNotOfTheType) {
    // "big" is out of int range but a valid double, "sign" has two signs, "hex" is not decimal,
    // and "huge" and "tiny" lie beyond what a double holds.
    Ini ini = FromText(
        "[s]\n"
        "text = abc\nfrac = 4.5\nbig = 99999999999\nempty =\ncomma = 4,095\n"
        "nan = nan\ninf = inf\nhuge = 1e999\ntiny = 1e-999\nhex = 0x10\nsign = +-5\n"
        "spaced = \" 7 \"\nplus = +7\nint = -12\n");
    const char* notInts[] = {"text", "frac", "big", "empty", "comma", "hex", "sign", "missing"};
    for (const char* key : notInts) {
        int value = 77;
        EXPECT_EQ(ini::Ini_GetInt(ini.get(), "s", key, &value), 0) << key;
        EXPECT_EQ(value, 77) << key;
    }
    const char* notDoubles[] = {"text", "empty", "comma", "nan",  "inf",
                                "huge", "tiny",  "hex",   "sign", "missing"};
    for (const char* key : notDoubles) {
        double value = 7.5;
        EXPECT_EQ(ini::Ini_GetDouble(ini.get(), "s", key, &value), 0) << key;
        EXPECT_EQ(value, 7.5) << key;
    }
    int i = 0;
    // The quotes come off first, and the blanks inside them do not stop " 7 " reading as 7.
    EXPECT_EQ(ini::Ini_GetInt(ini.get(), "s", "spaced", &i), 1);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(ini::Ini_GetInt(ini.get(), "s", "plus", &i), 1);
    EXPECT_EQ(i, 7);
    double d = 0.0;
    EXPECT_EQ(ini::Ini_GetDouble(ini.get(), "s", "big", &d), 1);
    EXPECT_EQ(d, 99999999999.0);
    EXPECT_EQ(ini::Ini_GetDouble(ini.get(), "s", "int", &d), 1);
    EXPECT_EQ(d, -12.0);

    // The buffer must keep "alt" for both a missing key and a missing section.
    char buffer[8] = "alt";
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "s", "missing", buffer, 8), 0);
    EXPECT_EQ(ini::Ini_GetRawStringIntoBuffer(ini.get(), "other", "text", buffer, 8), 0);
    EXPECT_STREQ(buffer, "alt");
    // A null object and a null target both give 0 rather than a crash.
    EXPECT_EQ(ini::Ini_GetInt(nullptr, "s", "int", &i), 0);
    EXPECT_EQ(ini::Ini_GetInt(ini.get(), "s", "int", nullptr), 0);
}

// One damaged line costs that line only: every well-formed line around it is read.
TEST(Ini, DamagedLinesAreSkippedAndTheRestIsRead) {
    const std::string good = "[com]\nport = 3\nlport = 2\n[konfig]\nvoutmax = 5\n";
    const std::string damaged[] = {
        std::string("k = a\0b", 7),                     // NUL
        "k = a\x01",                                    // another control character
        "nur ein Wort",                                 // neither key nor section
        " = v",                                         // empty key
        "k = " + std::string(ini::kMaxLineBytes, 'x'),  // over the line limit
        std::string(ini::kMaxLineBytes + 1, ';'),       // even as a comment
        "\xFF\xFE binary \x02\x03",
    };
    for (const std::string& line : damaged) {
        SCOPED_TRACE(line.substr(0, 20));
        // The damaged line before, inside and after the sections.
        for (const std::size_t at :
             {std::size_t{0}, std::size_t{6}, std::size_t{15}, good.size()}) {
            // Offsets 0, 6 and 15 put the damaged line before "[com]", before "port" and before
            // "lport"; good.size() puts it after the last key.
            std::string text = good;
            text.insert(at, line + "\n");
            Ini ini = NewIni();
            EXPECT_EQ(ini::Ini_ReadFromString(ini.get(), text), 0);
            // The damaged text must read exactly as the good text does, so every line around the
            // damage has been kept.
            EXPECT_EQ(ini::Ini_WriteToString(ini.get()),
                      ini::Ini_WriteToString(FromText(good).get()));
        }
    }
}

TEST(Ini, KeysBelowADamagedSectionLineBelongNowhere) {
    // A control character, no closing bracket, an empty name, a stray "]", a key-like line, and a
    // header of 8194 bytes, past the line limit.
    const std::string headers[] = {
        "[kon\x01"
        "fig]",
        "[konfig",
        "[]",
        "[a]b]",
        "[x = v",
        "[" + std::string(ini::kMaxLineBytes, 'k') + "]"};
    for (const std::string& header : headers) {
        SCOPED_TRACE(header.substr(0, 20));
        Ini ini = FromText("frueh = 1\n[com]\nport = 3\n" + header +
                           "\nvoutmax = 5\n[direkt]\nkurve1 = 0\n");
        // "frueh" has no section yet, and "voutmax" sits under the damaged header; both are
        // dropped, and "[direkt]" starts reading again.
        EXPECT_EQ(ini::Ini_WriteToString(ini.get()), "[com]\nport = 3\n\n[direkt]\nkurve1 = 0\n");
    }
}

TEST(Ini, EveryLineEndEndsALine) {
    // The last text pairs CR LF with a lone CR and LF with CR LF, which gives blank lines, and it
    // ends without a line end, yet "lport" is still read.
    const std::string texts[] = {
        "[com]\nport = 3\nlport = 2\n",
        "[com]\r\nport = 3\r\nlport = 2\r\n",
        "[com]\rport = 3\rlport = 2\r",  // as old Mac editors save
        "[com]\r\n\rport = 3\n\r\nlport = 2",
    };
    for (const std::string& text : texts) {
        Ini ini = FromText(text);
        EXPECT_EQ(ini::Ini_WriteToString(ini.get()), "[com]\nlport = 2\nport = 3\n") << text;
    }
}

// A text larger than any settings file is refused whole, not read in part.
TEST(Ini, AHugeTextIsRefusedWhole) {
    Ini ini = FromText("[com]\nport = 3\n");
    std::string huge = "[s]\n";
    // Growing by six bytes stops just past kMaxFileBytes, so a limit that is only a little off
    // would fail this test.
    while (huge.size() <= ini::kMaxFileBytes) {
        huge += "k = v\n";
    }
    EXPECT_EQ(ini::Ini_ReadFromString(ini.get(), huge), ini::kFileUnreadable);
    EXPECT_EQ(ini::Ini_WriteToString(ini.get()), "[com]\nport = 3\n");
}

TEST(Ini, PutRefusesWhatCannotBeReadBack) {
    Ini ini = NewIni();
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"", "k", "v"},    {"a]", "k", "v"},  {"[a", "k", "v"},   {" s", "k", "v"},
        {"s", "", "v"},    {"s", "k=1", "v"}, {"s", ";k", "v"},   {"s", "#k", "v"},
        {"s", "[k", "v"},  {"s", "k ", "v"},  {"s", "k", "a\nb"}, {"s", "k", "a\r"},
        {"s\n", "k", "v"}, {"s", "k\t", "v"},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(ini::Ini_PutRawString(ini.get(), b.section, b.key, b.value), ini::kBadArgument)
            << b.section << "/" << b.key;
    }
    EXPECT_EQ(ini::Ini_PutInt(ini.get(), "s", "k=", 1), ini::kBadArgument);
    EXPECT_EQ(ini::Ini_PutInt(nullptr, "s", "k", 1), ini::kBadArgument);
    // An empty text shows that none of the refused calls stored anything.
    EXPECT_EQ(ini::Ini_WriteToString(ini.get()), "");
}

TEST(Ini, MissingAndUnreadableFilesAreTold) {
    TempDir dir;
    Ini ini = FromText("[com]\nport = 3\n");
    const std::string before = ini::Ini_WriteToString(ini.get());

    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("dmv7Steuerung.ini")), ini::kFileMissing);
    // A missing parent folder counts as a missing file, not as an unreadable one.
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("fehlt/dmv7Steuerung.ini")),
              ini::kFileMissing);

    fs::create_directory(dir.File("ordner.ini"));
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("ordner.ini")), ini::kFileUnreadable);

    ASSERT_EQ(mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("fifo.ini")), ini::kFileUnreadable);

    // Four bytes over kMaxFileBytes, all comment: the size alone refuses it.
    Spit(dir.File("riesig.ini"), "[s]\n" + std::string(ini::kMaxFileBytes, ';'));
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("riesig.ini")), ini::kFileUnreadable);

    // Mode 0000, as a user without root meets it.
    Spit(dir.File("gesperrt.ini"), "[com]\nport = 4\n");
    ASSERT_EQ(chmod(dir.File("gesperrt.ini").c_str(), 0000), 0);
    // The ordinary user needs search permission on the folder, so the refusal comes from the
    // file's own mode 0000.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // The lambda returns 0 when the read was refused with kFileUnreadable; root would pass by file
    // modes, hence the ordinary user.
    EXPECT_EQ(dmv7test::AsOrdinaryUser([&] {
                  return ini::Ini_ReadFromFile(ini.get(), dir.File("gesperrt.ini")) ==
                                 ini::kFileUnreadable
                             ? 0
                             : 1;
              }),
              0);
    // None of the refused reads above changed the object.
    EXPECT_EQ(ini::Ini_WriteToString(ini.get()), before);

    // A file with damaged lines is read; a binary file saved under the name of the
    // settings file gives what looks like settings and nothing else.
    Spit(dir.File("binaer.ini"), std::string("\x7F"
                                             "ELF\0\0\n[com]\nport = 4\n\0\0\x07\x01",
                                             26));
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("binaer.ini")), 0);
    int port = 0;
    EXPECT_EQ(ini::Ini_GetInt(ini.get(), "com", "port", &port), 1);
    EXPECT_EQ(port, 4);

    // Windows-1252 on disk comes in as UTF-8, CR LF and all.
    Spit(dir.File("gut.ini"),
         "[konfig]\r\nineinheit0 = \xB0"
         "C\r\n");
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("gut.ini")), 0);
    EXPECT_EQ(Raw(ini.get(), "konfig", "ineinheit0"), "°C");
    // A null object is a bad argument, even for a file that reads well.
    EXPECT_EQ(ini::Ini_ReadFromFile(nullptr, dir.File("gut.ini")), ini::kBadArgument);

    // Saved by an editor as UTF-8 with a byte-order mark.
    Spit(dir.File("utf8.ini"),
         "\xEF\xBB\xBF[konfig]\nineinheit1 = \xC2\xB5"
         "A \xCE\xA9\n");
    EXPECT_EQ(ini::Ini_ReadFromFile(ini.get(), dir.File("utf8.ini")), 0);
    // With the mark the bytes are UTF-8: "µ" exists in Windows-1252 and is kept, while "Ω" does
    // not and becomes '?'.
    EXPECT_EQ(Raw(ini.get(), "konfig", "ineinheit1"), "µA ?");
}

TEST(Ini, FailedWriteKeepsTheOldFileByteForByte) {
    TempDir dir;
    const std::string path = dir.File("dmv7Steuerung.ini");
    // CR LF and a hand-written comment, so a byte-for-byte match shows the old file was not
    // rewritten.
    const std::string old = "[com]\r\nport = 2\r\n; von Hand\r\n";
    Spit(path, old);
    Ini ini = FromText("[com]\nport = 5\n");

    // The write runs out of room halfway (a file-size limit, in a child process).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the 8-byte limit fails with an error instead of
        // killing the child, so Ini_WriteToFile can report kWriteFailed.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit carries the result out as 0 or 1 without running the test framework's exit
        // handlers in the child.
        _exit(ini::Ini_WriteToFile(ini.get(), path) == ini::kWriteFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(Slurp(path), old);

    // Targets that cannot be replaced by a file.
    EXPECT_EQ(ini::Ini_WriteToFile(ini.get(), dir.File("fehlt/dmv7Steuerung.ini")),
              ini::kWriteFailed);
    fs::create_directory(dir.File("ordner.ini"));
    EXPECT_EQ(ini::Ini_WriteToFile(ini.get(), dir.File("ordner.ini")), ini::kWriteFailed);
    EXPECT_EQ(Slurp(path), old);
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    // Only these two names remain, so the failed writes left no temporary file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"dmv7Steuerung.ini", "ordner.ini"}));

    // And a good write replaces it whole.
    ASSERT_EQ(ini::Ini_WriteToFile(ini.get(), path), 0);
    // The comment line and the CR LF endings are gone: a good write replaces the file whole.
    EXPECT_EQ(Slurp(path), "[com]\nport = 5\n");
}
