// The program's text files: Windows-1252 on disk with CR LF line ends, UTF-8 inside
// the program. Three users shape this API:
//
// - the text imports (curves, characteristic curve) read a file line by line with
//   LineReader: the first N characters of every physical line, whatever its line end,
//   and number the lines themselves (one Next() per physical line);
// - the text exports build the whole file with TextFile, one AddLine() per line with
//   the error code that line's failure has, and Save() it in one step: the user's old
//   file stays whole when the save fails, and the code names the line that did not
//   reach the disk;
// - the measurement log appends to a file that stays open with LogFile: one write per
//   Append() (give it one line at a time), so a crash loses at most the line being
//   written, and a failed or short write says how much of the text reached the file.
//
// Numbers go into and come out of these lines through numbers.h, never through the
// locale-dependent printf and strtod. SplitFields cuts a line into its columns.
//
// Example, an export:
//     util::TextFile datei;
//     datei.AddLine("# Kennlinie exportiert aus DMV7-Steuerung", kKopfFehler);
//     datei.AddLine(util::FormatFixed(x, 2) + "\t" + util::FormatFixed(y, 2), kPunktFehler);
//     return datei.Save(pfad, kOeffnenFehler);
// an import:
//     util::LineReader leser(95);
//     if (leser.Open(pfad) != util::ReadResult::kOk) return kOeffnenFehler;
//     std::string zeile;
//     int nummer = 0;
//     for (;;) {
//         const auto s = leser.Next(&zeile);
//         if (s == util::LineReader::Status::kEnd) break;
//         if (s == util::LineReader::Status::kError) return kLesefehler;
//         ++nummer;
//         const auto felder = util::SplitFields(zeile);
//         double x;
//         if (felder.size() < 2 || !util::ParseDecimal(felder[0], &x)) ...
//     }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/files.h"

namespace util {

// Reads the lines of a text file. CR LF, LF and a CR alone each end a line; a last
// line without a line end is a line too, an empty file has none. Each line comes
// without its line end, cut to its first maxChars characters (the rest of a longer
// line is skipped, not handed out as another line), in UTF-8. Memory stays bounded by
// maxChars and one chunk, however long the file or its lines.
class LineReader {
  public:
    enum class Status { kLine, kEnd, kError };

    // chunkBytes is how much is read from the file at a time; tests make it small to
    // reach the chunk boundaries.
    explicit LineReader(std::size_t maxChars, std::size_t chunkBytes = 64 * 1024);

    // kOk, kMissing or kUnreadable (not a regular file, or not readable): never
    // blocks on a FIFO.
    [[nodiscard]] ReadResult Open(const std::string& path);
    // Reads the bytes of a file already in memory instead.
    void OpenBytes(std::string bytes);
    // The next line into *line; kEnd at the end of the file, kError when reading
    // failed (and on every call after that). *line is changed only on kLine.
    [[nodiscard]] Status Next(std::string* line);
    void Close();

  private:
    bool Fill();

    std::size_t maxChars_;
    std::size_t chunkBytes_;
    InputFile file_;
    bool fromFile_ = false;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool end_ = true;
    bool failed_ = false;
    bool skipLf_ = false;  // the last line ended in CR: an LF right behind it belongs to it
};

// The columns of a line: runs of characters between blanks and tabs; blanks and tabs
// at either end and between columns are not part of any. A line of blanks and tabs
// has none. The views point into `line`.
std::vector<std::string_view> SplitFields(std::string_view line);

// A text file built in memory and saved whole (WriteFileAtomically). Each line is
// converted to Windows-1252 (characters it lacks become '?') and ends in CR LF; a
// "\n" inside a line's text becomes CR LF as well.
class TextFile {
  public:
    // Appends a line; `code` is the error code a save reports when this line is the
    // first that did not reach the file.
    void AddLine(std::string_view text, int code);
    // 0 when saved; cannotOpenCode when nothing could be written (see WriteStatus);
    // otherwise the code of the line holding the first byte that did not reach the
    // file (the last line's when the flush or the rename failed).
    [[nodiscard]] int Save(const std::string& path, int cannotOpenCode) const;
    // The code of the line that holds byte `offset` of Bytes() (the last line's past
    // the end; 0 without lines).
    int CodeAt(std::size_t offset) const;
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // offset behind each line's CR LF
    std::vector<int> codes_;
};

// A log file, appended to while it stays open: the measurement log.
class LogFile {
  public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, creating it when missing (closes a file opened
    // before). kCannotOpen, with nothing written, for a folder, FIFO or device at the
    // path, a file this user may not write, or a missing folder.
    [[nodiscard]] WriteStatus Open(const std::string& path);
    // Appends text (UTF-8; "\n" becomes CR LF) in one write. On failure bytesWritten
    // counts the bytes of `text` whose characters reached the file whole, so a caller
    // writing a line of several fields can tell which field failed; the file stays
    // open. kCannotWrite also when no file is open.
    [[nodiscard]] WriteResult Append(std::string_view text);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace util
