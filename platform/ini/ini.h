// The settings file: an ini file of "[section]" lines and "key = value" lines.
//
// Layout written: each section as "[name]" followed by its "key = value" lines, a blank
// line between sections, LF line ends. When the object is created sorted, sections
// and keys are written in name order; otherwise in the order they were first put.
//
// Reading takes CR LF, LF and a CR alone as line ends, blank lines, comment lines
// starting with ";" or "#" (only whole lines: a ";" inside a value belongs to the
// value), blanks around names, "=" and values. Section and key names are matched
// without regard to ASCII case ("Konfig" is "konfig"); the spelling first used is
// kept. A key given twice, or a section given twice, merges: the later value wins.
//
// One damaged line must not cost the user every other setting: a line that is none of
// section, key, comment or blank, holds a NUL or another control character (TAB
// aside), is longer than kMaxLineBytes, or has an empty or malformed name is skipped
// and the rest is read. A key before the first section is skipped too, and so are the
// keys below a damaged section line up to the next good one (their section is
// unknown). Only a file that cannot be read at all is refused: missing, not a
// regular file, not readable, or longer than kMaxFileBytes.
//
// Values are kept as text. Integers are written in decimal, doubles with "%.16g" in
// the C locale whatever the process locale. Raw strings are written as they are; only
// a value with a blank at either end, or one that itself starts and ends with '"',
// is wrapped in double quotes so that it reads back the same. On reading, one pair of
// surrounding double quotes is taken off.
//
// The file is Windows-1252 on disk; names and values in the program are UTF-8 and are
// converted on read and write (characters the code page lacks become '?'). A file
// that starts with the UTF-8 byte-order mark, as some editors save it, is read as
// UTF-8 instead.
#pragma once

#include <cstddef>
#include <string>

namespace ini {

struct IniData;
using IniText = IniData*;

inline constexpr int kFileMissing = -1;     // the file does not exist
inline constexpr int kFileUnreadable = -2;  // it exists but cannot be read or parsed
inline constexpr int kWriteFailed = -3;     // the file could not be replaced
inline constexpr int kBadArgument = -4;     // no object, or a name or value that cannot be written

// Bounds on what a reader takes; a settings file is a few kilobytes.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxLineBytes = 8192;

// Null when memory runs out.
IniText Ini_New(int sorted);
void Ini_Dispose(IniText ini);

// Adds the file's well-formed sections and keys to the object (later values win). 0,
// kFileMissing or kFileUnreadable; a refused file leaves the object as it was.
[[nodiscard]] int Ini_ReadFromFile(IniText ini, const std::string& path);
// Replaces the file whole (temporary file, flush, rename). 0 or kWriteFailed; on
// failure the old file stays as it was.
[[nodiscard]] int Ini_WriteToFile(IniText ini, const std::string& path);
// The same from and to text in memory (UTF-8, no code-page conversion). Reading
// gives 0, or kFileUnreadable for a text longer than kMaxFileBytes, which changes
// nothing.
[[nodiscard]] int Ini_ReadFromString(IniText ini, const std::string& text);
std::string Ini_WriteToString(IniText ini);

// 0, or kBadArgument for a name that cannot be written: empty, with a control
// character or blanks at its ends, a section name with "[" or "]", a key with "=" or
// starting with "[", ";" or "#". The names the program uses are constants, so only
// the raw string, whose value can come from the user, is marked nodiscard.
int Ini_PutInt(IniText ini, const std::string& section, const std::string& key, int value);
int Ini_PutDouble(IniText ini, const std::string& section, const std::string& key, double value);
// Also kBadArgument for a value holding a control character other than TAB (a line break).
[[nodiscard]] int Ini_PutRawString(IniText ini, const std::string& section, const std::string& key,
                                   const std::string& value);

// 1 found (and the value stored), 0 not found or not of that type; the target is
// changed only on 1. An integer is an optional sign and decimal digits within the
// range of int; a double is a finite decimal number ("inf", "nan", "4,095" are not).
int Ini_GetInt(IniText ini, const std::string& section, const std::string& key, int* value);
int Ini_GetDouble(IniText ini, const std::string& section, const std::string& key, double* value);
// Copies at most size-1 bytes and a NUL, cut back to a whole UTF-8 character.
int Ini_GetRawStringIntoBuffer(IniText ini, const std::string& section, const std::string& key,
                               char* buffer, std::size_t size);
int Ini_GetRawString(IniText ini, const std::string& section, const std::string& key,
                     std::string* value);

}  // namespace ini
