// What the text exports and imports of both editors share, without a window: the
// line rules of the imports, their messages, the percent form of output values, and
// reading a whole file with the editor's codes. The curve import uses it for its four
// columns, the characteristic import for its two.
//
//   ImportZeilen zeilen(std::move(bytes));
//   std::string zeile;
//   int nummer = 0;
//   while (zeilen.Naechste(&zeile, &nummer)) {
//       const auto felder = util::SplitFields(zeile);
//       ... on a fault: *fehler = {code, ZeilenMeldung(nummer, "Falsche oder zu wenig Werte.")};
//   }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/util/textfile.h"

// The imports use the first 95 characters of a line and read files up to 64 MiB.
inline constexpr std::size_t kImportZeichen = 95;
inline constexpr std::size_t kImportMaxBytes = 64u << 20;

// The first character that is not a blank (0x20), or 0 for an empty or all-blank line.
// A tab is not a blank here.
char ErstesNichtLeerzeichen(std::string_view zeile);

// The lines of an import file that hold data: every physical line (CR LF, LF and CR
// each end one) is counted from 1, cut to its first 95 characters, and skipped when it
// is empty, all blanks, or begins with "#" after blanks. Lines are UTF-8.
class ImportZeilen {
  public:
    explicit ImportZeilen(std::string bytes);
    // The next data line and its number; false at the end.
    bool Naechste(std::string* zeile, int* nummer);

  private:
    util::LineReader leser_;
    int nummer_ = 0;
};

// A refused import: its code, and the message it shows in "Importfehler" (empty for
// the codes that have none of their own).
struct Importfehler {
    int code = 0;
    std::string meldung;
};

// "Fehler in Zeile <n>:\n" and the text.
std::string ZeilenMeldung(int zeile, std::string_view text);
// The range message of a value in percent, e.g. for "Y-Wert" and 100.001 in line 7:
// "Fehler in Zeile 7:\nY-Wert von 100.001% ist nicht erlaubt '0 bis 100%'."
std::string BereichsMeldung(int zeile, std::string_view wertname, double prozent);

// Percent of 4095 to digits, 4095 x (percent / 100) truncated toward zero, for
// 0..100 (values outside give the nearer end, NaN gives 0).
int DigitalAusProzent(double prozent);
// Digits as percent of 4095 with two decimals ("%.2f" in the C locale).
std::string ProzentText(double digital);

// Reads a whole file of at most `maxBytes`: 0, or codeOeffnen when it is missing or
// cannot be read, codeZuGross when it is longer. *bytes changes only on 0.
[[nodiscard]] int DateiEinlesen(const std::string& pfad, std::size_t maxBytes, std::string* bytes,
                                int codeOeffnen, int codeZuGross);
