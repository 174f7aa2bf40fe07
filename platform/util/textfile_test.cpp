// The text files of the imports, exports and the measurement log, on real files.
#include "platform/util/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/util/numbers.h"
#include "tests/support/FileCallsRecorder.h"
#include "tests/support/Files.h"
#include "tests/support/Locale.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using dmv7test::FileCallsRecorder;
using dmv7test::Slurp;
using dmv7test::Spit;
using Status = util::LineReader::Status;

class Folder : public dmv7test::TempDir {
  public:
    Folder() : dmv7test::TempDir("dmv7-text") {}
};

// Reads until Next stops giving lines and expects that stop to be kEnd, so a kError fails the
// calling test.
std::vector<std::string> AllLines(util::LineReader& reader) {
    std::vector<std::string> lines;
    std::string line;
    Status s;
    while ((s = reader.Next(&line)) == Status::kLine) {
        lines.push_back(line);
        // Stops after 1001 lines so a reader that never reports its end cannot hang the test; s is
        // then still kLine and the EXPECT below fails.
        if (lines.size() > 1000) {
            break;
        }
    }
    EXPECT_EQ(s, Status::kEnd);
    return lines;
}

// Each case goes through the reader with a limit of 10, from a file and from memory, with chunk
// sizes 1, 2, 3, 7 and 65536.
TEST(LineReader, EveryLineEndAndTheCutOfLongLines) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty file", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"mixed, last line without end", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines of each kind", "\n\r\n\r", {"", "", ""}},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"cut to 10, rest of the line skipped",
         "1234567890abc\nabc\r\n12345678901\r",
         {"1234567890", "abc", "1234567890"}},
        {"exactly 10", "1234567890\n", {"1234567890"}},
        {"NUL and tab are characters", std::string("a\0b\tc\n", 6), {std::string("a\0b\tc", 5)}},
        {"Windows-1252 to UTF-8", "Gr\xFC\xDF\x65 \x80\n", {"Grüße €"}},
        {"blanks stay", "  # x  \n", {"  # x  "}},
    };
    for (const auto& c : cases) {
        // Chunk 1 puts each CR and its LF in different chunks, so skipLf_ has to carry over a
        // Fill; the 65536 case reads each file in one chunk.
        for (std::size_t chunk : {1, 2, 3, 7, 65536}) {
            SCOPED_TRACE(std::string(c.what) + ", chunk " + std::to_string(chunk));
            Folder dir;
            Spit(dir.File("import.txt"), c.bytes);
            util::LineReader fromFile(10, chunk);
            ASSERT_EQ(fromFile.Open(dir.File("import.txt")), util::ReadResult::kOk);
            EXPECT_EQ(AllLines(fromFile), c.lines);
            // After kEnd a further Next must give kEnd again and leave *line untouched.
            std::string line = "unverändert";
            EXPECT_EQ(fromFile.Next(&line), Status::kEnd) << "the end is not sticky";
            EXPECT_EQ(line, "unverändert");
        }
        // From memory there is only one buffer and no Fill, because OpenBytes sets end_.
        util::LineReader fromMemory(10);
        fromMemory.OpenBytes(c.bytes);
        EXPECT_EQ(AllLines(fromMemory), c.lines) << c.what;
    }
}

// A file of one enormous line is read with memory for the kept part only.
TEST(LineReader, AHugeLineDoesNotGrowTheReader) {
    Folder dir;
    Spit(dir.File("lang.txt"), std::string(3'000'000, 'x') + "\nzweite\n");
    // Only the first 95 x's are copied into the line; the other 2,999,905 bytes are skipped chunk
    // by chunk in a 4096-byte buffer before "zweite".
    util::LineReader reader(95, 4096);
    ASSERT_EQ(reader.Open(dir.File("lang.txt")), util::ReadResult::kOk);
    EXPECT_EQ(AllLines(reader), (std::vector<std::string>{std::string(95, 'x'), "zweite"}));
}

TEST(LineReader, OpenAndReadFailures) {
    Folder dir;
    util::LineReader reader(95);
    // A missing file gives kMissing; a FIFO and a folder give kUnreadable.
    EXPECT_EQ(reader.Open(dir.File("fehlt.txt")), util::ReadResult::kMissing);
    ASSERT_EQ(mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    EXPECT_EQ(reader.Open(dir.File("fifo.txt")), util::ReadResult::kUnreadable);
    EXPECT_EQ(reader.Open(dir.path().string()), util::ReadResult::kUnreadable);
    std::string line;
    // After the failed Open the reader is closed, so Next reports kEnd, not kError.
    EXPECT_EQ(reader.Next(&line), Status::kEnd);

    // A read that fails after the first chunk (a USB stick pulled) is an error, and
    // stays one: the import must not take the lines read so far for the whole file.
    Spit(dir.File("a.txt"), "eins\nzwei\ndrei\n");
    // With 6-byte chunks the first read brings "eins\nz", enough for the first line; the second
    // Next needs another read, which the recorder makes fail.
    util::LineReader small(95, 6);
    ASSERT_EQ(small.Open(dir.File("a.txt")), util::ReadResult::kOk);
    FileCallsRecorder calls;
    calls.failOn = "read";
    calls.failAfter = 1;
    EXPECT_EQ(small.Next(&line), Status::kLine);
    EXPECT_EQ(line, "eins");
    // The "z" already in the buffer is not handed out as a line. failed_ keeps every later Next at
    // kError, and line still holds "eins" because only kLine writes it.
    EXPECT_EQ(small.Next(&line), Status::kError);
    EXPECT_EQ(small.Next(&line), Status::kError);
    EXPECT_EQ(line, "eins");
}

// A run of several blanks or tabs separates only two fields, with no empty field between them.
// Blanks at either end give nothing. Field text is not checked, so "10ms" is a field.
TEST(SplitFields, ColumnsBetweenTabsAndBlanks) {
    using F = std::vector<std::string_view>;
    const struct {
        const char* line;
        F fields;
    } cases[] = {
        {"0.00000\t50.00\t10ms\t1", {"0.00000", "50.00", "10ms", "1"}},
        {"  1.5   2.5 ", {"1.5", "2.5"}},
        {"\t", {}},
        {"", {}},
        {"a\t\tb", {"a", "b"}},
        {"eins", {"eins"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::SplitFields(c.line), c.fields) << c.line;
    }
}

TEST(TextFile, SavesWindows1252WithCrLf) {
    Folder dir;
    util::TextFile file;
    file.AddLine("# Kurven exportiert aus DMV7-Steuerung", -1);
    file.AddLine("", -2);
    // ö, ß, µ and € have Windows-1252 bytes (F6, DF, B5, 80). Ω has none and is saved as '?'.
    file.AddLine("Größe µA €\tΩ", -3);
    // The "\n" inside this text becomes its own CR LF, so the file gets two lines from one
    // AddLine.
    file.AddLine("zwei\nZeilen", -4);
    ASSERT_EQ(file.Save(dir.File("export.txt"), -9), 0);
    EXPECT_EQ(Slurp(dir.File("export.txt")),
              "# Kurven exportiert aus DMV7-Steuerung\r\n\r\nGr\xF6\xDF"
              "e \xB5"
              "A \x80\t?\r\nzwei\r\nZeilen\r\n");
}

// A save that fails part way names the line whose bytes did not all reach the file;
// the old export stays.
TEST(TextFile, AFailedSaveNamesTheLineAndKeepsTheOldFile) {
    util::TextFile file;
    // The line ends are 6, 27 and 29, and CodeAt picks the first end greater than the offset.
    // Offset 5 gives end 6, the first line. Offset 6 gives end 27, the second line. Offset 27
    // gives end 29, the third line.
    file.AddLine("kopf", -301442);                    // bytes 0..5
    file.AddLine("0.00000\t0.00\t10ms\t1", -301443);  // bytes 6..26
    file.AddLine("", -301444);                        // bytes 27..28
    const struct {
        std::size_t reached;
        int code;
    } cases[] = {{0, -301442}, {5, -301442}, {6, -301443}, {26, -301443}, {27, -301444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reached);
        EXPECT_EQ(file.CodeAt(c.reached), c.code);
        Folder dir;
        Spit(dir.File("alt.txt"), "alter Export");
        FileCallsRecorder calls;
        // writeLimit lets that many bytes reach the file before the write fails; with 0 the first
        // write fails outright.
        if (c.reached > 0) {
            calls.writeLimit = c.reached;
            calls.failAfter = 1;
        }
        calls.failOn = "write";
        EXPECT_EQ(file.Save(dir.File("alt.txt"), -308441), c.code);
        // However far the write got, the old export is unchanged, because Save replaces the file
        // only when everything succeeded.
        EXPECT_EQ(Slurp(dir.File("alt.txt")), "alter Export");
    }
    {
        Folder dir;
        FileCallsRecorder calls;
        // Every byte is written but the flush fails, so the code is the last line's and no file
        // appears at the path.
        calls.failOn = "fsync";
        EXPECT_EQ(file.Save(dir.File("neu.txt"), -308441), -301444);
        EXPECT_FALSE(fs::exists(dir.File("neu.txt")));
    }
    Folder dir;
    // A missing folder means nothing could be opened, so Save returns cannotOpenCode.
    EXPECT_EQ(file.Save(dir.File("fehlt/neu.txt"), -308441), -308441);
    EXPECT_EQ(util::TextFile().CodeAt(0), 0);
}

TEST(LogFile, AppendsLinesToWhatTheFileHeld) {
    Folder dir;
    const std::string path = dir.File("protokoll.txt");
    Spit(path, "alte Messung\r\n");
    util::LogFile log;
    ASSERT_EQ(log.Open(path), util::WriteStatus::kOk);
    EXPECT_TRUE(log.IsOpen());
    // Append adds after the old content, and every "\n" of the text becomes CR LF.
    ASSERT_TRUE(log.Append("\n\nDatenerfassung gestartet\n").ok());
    ASSERT_TRUE(log.Append("Fehler - Datenübertragung abgebrochen\n").ok());
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(Slurp(path),
              "alte Messung\r\n\r\n\r\nDatenerfassung gestartet\r\n"
              "Fehler - Daten\xFC"
              "bertragung abgebrochen\r\n");
    // After Close there is no descriptor, and Append returns kCannotWrite without writing.
    EXPECT_EQ(log.Append("x\n").status, util::WriteStatus::kCannotWrite);

    // A second run through a link extends the same file.
    fs::create_symlink(path, dir.File("link.txt"));
    // stat and the open both follow the link, so the regular target passes the checks and the new
    // line lands at the target's end.
    ASSERT_EQ(log.Open(dir.File("link.txt")), util::WriteStatus::kOk);
    ASSERT_TRUE(log.Append("weiter\n").ok());
    log.Close();
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(Slurp(path).substr(Slurp(path).size() - 8), "weiter\r\n");
}

// One write per line: a crash between lines never leaves half a line, and a data
// line's fields go out together.
TEST(LogFile, OneWritePerLine) {
    Folder dir;
    util::LogFile log;
    ASSERT_EQ(log.Open(dir.File("p.txt")), util::WriteStatus::kOk);
    // The recorder starts after Open, so only the two Appends are seen: exactly one write each.
    FileCallsRecorder calls;
    const std::string line = "15.05.2011\t12:00:00\t" + util::FormatFixed(1.5, 3) + "\t" +
                             util::FormatFixed(-200.0, 1) + "\n";
    ASSERT_TRUE(log.Append(line).ok());
    ASSERT_TRUE(log.Append("Datenerfassung beendet\n").ok());
    EXPECT_EQ(calls.Names(), (std::vector<std::string>{"write", "write"}));
    // The line is all ASCII, so the write is one byte longer than the text: its single "\n" goes
    // out as CR LF.
    EXPECT_EQ(calls.calls[0].size, line.size() + 1);  // CR LF
}

// A write that stops in the middle of a line tells how much of the caller's text got
// out, counted in the text's own characters (an umlaut is one byte in the file, two in
// the text) and never splitting the CR LF.
TEST(LogFile, AShortWriteTellsHowMuchOfTheLineGotOut) {
    // The file bytes a, FC, b, CR, LF start at text offsets 0, 1, 3, 4, 4. Two file bytes cover
    // "aü", 3 text bytes. Four file bytes stop between CR and LF, so the "\n" does not count and
    // the answer stays 4.
    const std::string text =
        "a\xC3\xBC"
        "b\n";  // "aüb\n": 5 bytes of text, 5 in the file
    const struct {
        std::size_t fileBytes;
        std::size_t textBytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileBytes);
        Folder dir;
        util::LogFile log;
        ASSERT_EQ(log.Open(dir.File("p.txt")), util::WriteStatus::kOk);
        FileCallsRecorder calls;
        calls.failOn = "write";
        if (c.fileBytes > 0) {
            calls.writeLimit = c.fileBytes;
            calls.failAfter = 1;
        }
        const util::WriteResult r = log.Append(text);
        EXPECT_EQ(r.status, util::WriteStatus::kCannotWrite);
        EXPECT_EQ(r.bytesWritten, c.textBytes);
        EXPECT_EQ(r.error, EIO);
        // A failed Append leaves the file open.
        EXPECT_TRUE(log.IsOpen()) << "the caller decides whether the log is closed";
        // The file holds exactly the bytes the limited write let through.
        EXPECT_EQ(Slurp(dir.File("p.txt")).size(), c.fileBytes);
    }
}

TEST(LogFile, TargetsThatCannotBeOpened) {
    Folder dir;
    ASSERT_TRUE(fs::create_directory(dir.File("ordner")));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    Spit(dir.File("geschuetzt.txt"), "alt");
    util::LogFile log;
    EXPECT_EQ(log.Open(dir.File("ordner")), util::WriteStatus::kCannotOpen);
    EXPECT_EQ(log.Open(dir.File("fifo")), util::WriteStatus::kCannotOpen);  // and does not block
    EXPECT_EQ(log.Open(dir.File("fehlt/p.txt")), util::WriteStatus::kCannotOpen);
    // /dev/null is a device, not a regular file; the FIFO is likewise refused by the stat check
    // before any open.
    EXPECT_EQ(log.Open("/dev/null"), util::WriteStatus::kCannotOpen);
    {
        FileCallsRecorder calls;
        // The write-permission check fails for this file, so Open refuses before opening it, and
        // its content "alt" stays.
        calls.failAccess = {dir.File("geschuetzt.txt")};
        EXPECT_EQ(log.Open(dir.File("geschuetzt.txt")), util::WriteStatus::kCannotOpen);
    }
    // Each Open closes the previous file first and keeps a descriptor only on success, so after
    // these failures none is open.
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(Slurp(dir.File("geschuetzt.txt")), "alt");
}

// The texts and numbers of an export under a German process locale.
TEST(TextFile, GermanLocaleWritesDecimalPoints) {
    DMV7_GERMAN_LOCALE(german);
    Folder dir;
    util::TextFile file;
    // FormatFixed must write decimal points even under the German locale: 0.0002 with 5 places is
    // "0.00020", and 100/4095 ≈ 0.0244 with 2 places is "0.02".
    file.AddLine(util::FormatFixed(0.0002, 5) + "\t" + util::FormatFixed(100.0 * 1 / 4095, 2), 0);
    ASSERT_EQ(file.Save(dir.File("e.txt"), -1), 0);
    util::LineReader reader(95);
    ASSERT_EQ(reader.Open(dir.File("e.txt")), util::ReadResult::kOk);
    std::string line;
    ASSERT_EQ(reader.Next(&line), Status::kLine);
    EXPECT_EQ(line, "0.00020\t0.02");
    const auto fields = util::SplitFields(line);
    double t = 0.0;
    // ParseDecimal reads the point form back under the same locale, giving exactly the value
    // written.
    ASSERT_TRUE(util::ParseDecimal(fields.at(0), &t));
    EXPECT_EQ(t, 0.0002);
}

}  // namespace
