/*
 * Tests writing and reading *.dmo configuration files on real files in a fresh temporary folder.
 * The file is 392 bytes: 32 bytes of identifier text, a four-byte version at 32, four reserved
 * bytes and the record from 40. Tests either build valid bytes with KonfigDateiBauen and alter
 * single bytes, or write files through KonfigDateiSchreiben. They check that refused files leave
 * both the target record and the file untouched, and that a failed or repeated save leaves exactly
 * one complete file. KonfigurationenVergleichen returning 1 is taken as equality.
 */
#include "frame/KonfigDatei.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class KonfigDateiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner_ = dmv7test::MakeTempDir("konfigdatei");
        ASSERT_FALSE(ordner_.empty());
    }
    void TearDown() override { dmv7test::RemoveTempDir(ordner_); }

    std::string Pfad(const char* name) const { return (ordner_ / name).string(); }

    // Truncating matters because the refusal loop reuses x.dmo: a shorter case must not keep bytes
    // of a longer one.
    static void Schreiben(const std::string& pfad, const std::vector<std::uint8_t>& bytes) {
        std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file reads as an empty vector.
    static std::vector<std::uint8_t> Lesen(const std::string& pfad) {
        std::ifstream f(pfad, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // Changes values on both sides and gives one output unit a multi-byte UTF-8 text, so the round
    // trip covers non-ASCII units.
    static KonfigDaten Beispiel() {
        KonfigDaten k = KonfigStandard();
        k.voutmax = 5.0;
        k.outmax[0] = 5.0;
        k.outskalamax[0] = 60.0;
        k.inmin[0] = 1.0;
        k.inmax[0] = 6.0;
        k.inskalamax[0] = 1000.0;
        k.ineinheit[0] = EinheitAusText("mBar");
        // The literal is split because "\xB0C" would read C as one more hex digit of the escape.
        k.outeinheit[3] = EinheitAusText(
            "\xC2\xB0"
            "C");
        return k;
    }

    static std::vector<std::uint8_t> Gueltig(const KonfigDaten& k) {
        const KonfigDateiBytes b = KonfigDateiBauen(k);
        return {b.begin(), b.end()};
    }

    fs::path ordner_;
};

TEST_F(KonfigDateiTest, SpeichernUndLadenGibtGleichenRecord) {
    const std::string pfad = Pfad("a.dmo");
    ASSERT_EQ(KonfigDateiSchreiben(pfad, Beispiel()), 0);
    const auto bytes = Lesen(pfad);
    // 32 text bytes + 4 version bytes + 4 reserved bytes + the 352-byte record.
    ASSERT_EQ(bytes.size(), 392u);
    EXPECT_EQ(std::memcmp(bytes.data(), "pwl4 Konfigurations Datei\0\0\0\0\0\0\0", 32), 0);
    // Version 2 sits in the lowest byte; the rest of the version field and the reserved bytes are
    // zero.
    EXPECT_EQ(bytes[32], 2);
    EXPECT_EQ(bytes[33] | bytes[34] | bytes[35] | bytes[36] | bytes[37] | bytes[38] | bytes[39], 0);

    KonfigDaten geladen = KonfigStandard();
    ASSERT_EQ(KonfigDateiLesen(pfad, &geladen), 0);
    EXPECT_EQ(KonfigurationenVergleichen(geladen, Beispiel()), 1);
    EXPECT_EQ(EinheitAnzeige(geladen.outeinheit[3]),
              "\xC2\xB0"
              "C");

    // Saving again over the file replaces it.
    KonfigDaten anders = Beispiel();
    anders.vinmax = 4.095;
    ASSERT_EQ(KonfigDateiSchreiben(pfad, anders), 0);
    ASSERT_EQ(KonfigDateiLesen(pfad, &geladen), 0);
    EXPECT_EQ(geladen.vinmax, 4.095);
    // Only a.dmo may be left in the folder after the second save.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(KonfigDateiTest, RecordMitReserviertenBytesKommtUnveraendertAn) {
    std::vector<std::uint8_t> b = Gueltig(Beispiel());
    // Offsets 172 and 351 within the record land in reserviertOut[0] and reserviertIn[3]. Bytes
    // 26, 31 and 36 lie after the text's NUL at 25 and in the header's reserved bytes, and they
    // are accepted.
    b[40 + 172] = 0x55;
    b[40 + 351] = 0x66;
    b[26] = 'x';  // reserved bytes after the NUL of the text
    b[31] = 0xFF;
    b[36] = 7;  // reserved after the version
    KonfigDaten k{};
    ASSERT_EQ(KonfigDateiAuswerten(b, &k), 0);
    EXPECT_EQ(k.reserviertOut[0], 0x55);
    EXPECT_EQ(k.reserviertIn[3], 0x66);
    // The record still compares equal to Beispiel() although its reserved bytes differ, so the
    // comparison disregards them.
    EXPECT_EQ(KonfigurationenVergleichen(k, Beispiel()), 1);
}

TEST_F(KonfigDateiTest, AbgewieseneDateienAendernNichts) {
    struct Fall {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int code;
    };
    const std::vector<std::uint8_t> gut = Gueltig(Beispiel());
    // Copies the valid bytes and applies a single change.
    auto mit = [&](auto aendern) {
        std::vector<std::uint8_t> b = gut;
        aendern(b);
        return b;
    };
    // The text is 25 characters long with its NUL at 25 and must match exactly, upper case
    // included. The version is read as four little-endian bytes: b[33] = 1 makes 2 + 256 = 258,
    // and FE FF FF FF makes -2.
    const Fall faelle[] = {
        {"leer", {}, kKonfigDateiLadenLesen},
        {"391 Bytes", mit([](auto& b) { b.pop_back(); }), kKonfigDateiLadenLesen},
        {"Leerzeichen statt NUL", mit([](auto& b) { b[25] = ' '; }), kKonfigDateiLadenKennung},
        {"Kleinbuchstabe", mit([](auto& b) { b[0] = 'P'; }), kKonfigDateiLadenKennung},
        {"kurzer Text", mit([](auto& b) { b[24] = 0; }), kKonfigDateiLadenKennung},
        {"Kurvendatei", mit([](auto& b) {
             std::memset(b.data(), 0, 32);
             std::memcpy(b.data(), "dmv7r Kurvengenerator Datei", 27);
         }),
         kKonfigDateiLadenKennung},
        {"Version 1", mit([](auto& b) { b[32] = 1; }), kKonfigDateiLadenVersion},
        {"Version 3", mit([](auto& b) { b[32] = 3; }), kKonfigDateiLadenVersion},
        {"Version 2 + 2^8", mit([](auto& b) { b[33] = 1; }), kKonfigDateiLadenVersion},
        {"Version -2", mit([](auto& b) {
             b[32] = 0xFE;
             b[33] = b[34] = b[35] = 0xFF;
         }),
         kKonfigDateiLadenVersion},
    };
    for (const Fall& f : faelle) {
        const std::string pfad = Pfad("x.dmo");
        Schreiben(pfad, f.bytes);
        KonfigDaten k = KonfigStandard();
        EXPECT_EQ(KonfigDateiLesen(pfad, &k), f.code) << f.name;
        EXPECT_EQ(KonfigurationenVergleichen(k, KonfigStandard()), 1) << f.name;
        // A refused file is left on disk byte for byte.
        EXPECT_EQ(Lesen(pfad), f.bytes) << f.name;
    }
}

TEST_F(KonfigDateiTest, LaengereDateiZaehltMitIhrenErsten392Bytes) {
    std::vector<std::uint8_t> b = Gueltig(Beispiel());
    // Eight bytes past the 392 are ignored.
    b.resize(400, 0xAB);
    Schreiben(Pfad("lang.dmo"), b);
    KonfigDaten k = KonfigStandard();
    ASSERT_EQ(KonfigDateiLesen(Pfad("lang.dmo"), &k), 0);
    EXPECT_EQ(KonfigurationenVergleichen(k, Beispiel()), 1);
}

// What is no regular file cannot be opened as one; a FIFO must not make the load wait
// for a writer that never comes.
TEST_F(KonfigDateiTest, FehlendeOderUnlesbareDatei) {
    KonfigDaten k = KonfigStandard();
    EXPECT_EQ(KonfigDateiLesen(Pfad("fehlt.dmo"), &k), kKonfigDateiLadenOeffnen);
    fs::create_directory(Pfad("ordner.dmo"));
    EXPECT_EQ(KonfigDateiLesen(Pfad("ordner.dmo"), &k), kKonfigDateiLadenOeffnen);
    ASSERT_EQ(::mkfifo(Pfad("fifo.dmo").c_str(), 0600), 0);
    EXPECT_EQ(KonfigDateiLesen(Pfad("fifo.dmo"), &k), kKonfigDateiLadenOeffnen);
    // /dev/null is a character device, not a regular file, so it is refused like the folder and
    // the FIFO.
    EXPECT_EQ(KonfigDateiLesen("/dev/null", &k), kKonfigDateiLadenOeffnen);
    EXPECT_EQ(KonfigurationenVergleichen(k, KonfigStandard()), 1);
}

TEST_F(KonfigDateiTest, SpeichernInFehlendenOrdnerGibtOeffnenFehler) {
    EXPECT_EQ(KonfigDateiSchreiben(Pfad("gibtsnicht/a.dmo"), Beispiel()),
              kKonfigDateiSpeichernOeffnen);
    // Saving does not create the missing folder.
    EXPECT_FALSE(fs::exists(Pfad("gibtsnicht")));
}

// A write that stops half way (here: the file size limit of the process, which also
// binds root) must leave the previous file byte for byte.
TEST_F(KonfigDateiTest, FehlgeschlagenesSpeichernLaesstAlteDateiStehen) {
    const std::string pfad = Pfad("alt.dmo");
    ASSERT_EQ(KonfigDateiSchreiben(pfad, KonfigStandard()), 0);
    const auto vorher = Lesen(pfad);

    rlimit alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
    // The default action of SIGXFSZ ends the process. Ignoring it makes the over-limit write
    // return an error instead.
    const auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = alt;
    // 100 bytes is below the 392 to be written, so the save stops part way.
    klein.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &klein), 0);
    const int code = KonfigDateiSchreiben(pfad, Beispiel());
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, altesSignal);

    EXPECT_EQ(code, kKonfigDateiSpeichernSchreiben);
    EXPECT_EQ(Lesen(pfad), vorher);
    // Exactly one file remains, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner_), fs::directory_iterator()), 1);
}

}  // namespace
