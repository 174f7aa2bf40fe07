// Numbers as text for files, frames, exports, logs and the resource: always with a
// decimal point and never a thousands separator, whatever locale the process runs in
// (the Qt window sets the process locale from the desktop, and a German desktop
// would make printf write "0,500" and strtod stop at the point).
//
// Formatting follows printf in the C locale exactly; parsing reads the forms the
// program's readers accept and refuses everything else whole (no partial numbers).
#pragma once

#include <string>
#include <string_view>

namespace util {

// printf's "%.*f": `decimals` digits after the point, rounded as printf rounds (the
// exact binary value to nearest, ties to even). A negative count means 6, as in
// printf. -0.0 keeps its sign ("-0.000"); NaN and infinities read "nan", "-nan",
// "inf", "-inf".
std::string FormatFixed(double value, int decimals);

// printf's "%.*g": `significant` digits (0 counts as 1, negative as 6), the shorter
// of plain and exponent form, trailing zeros dropped. "%.16g" of 1e-7 is "1e-07".
std::string FormatGeneral(double value, int significant);

// A plain decimal as the box's answers and the text imports carry it: an optional
// '+' or '-', digits, at most one decimal point, at least one digit ("5", "-0.25",
// "+3.", ".5"). No blanks, no exponent, no comma, no "nan"/"inf", nothing behind the
// number. A value too large for a double is refused. *value changes only on true.
[[nodiscard]] bool ParseDecimal(std::string_view text, double* value);

// A decimal integer: an optional '+' or '-' and digits, within the range of int.
[[nodiscard]] bool ParseInteger(std::string_view text, int* value);

// A finite number as a program writes it: ParseDecimal's forms plus an exponent
// ("1e-07", "2.5E3"), as the settings file's "%.16g" and the resource write them.
// No blanks, no hexadecimal, no "nan"/"inf".
[[nodiscard]] bool ParseNumber(std::string_view text, double* value);

}  // namespace util
