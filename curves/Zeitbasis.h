// The eight time bases of a curve line: their codes, names, durations and the numbers
// the box gives them. Plain data.
#pragma once

#include <array>
#include <string_view>

// The codes in the order of their durations, as the time-base rings list them. The
// numeric order of the codes is not that order: "500us" carries 9.
inline constexpr std::array<int, 8> kZeitbasisCodes = {2, 3, 9, 4, 5, 6, 7, 8};

// "100us", "200us", "500us", "1ms", "10ms", "100ms", "1sek", "1min"; " " for any other
// code.
const char* ZeitbasisText(int code);
// The code whose name equals the text exactly (case and blanks count), 0 when none.
int ZeitbasisAusText(std::string_view text);
// Microseconds of one tick; 0.0 for any other code.
double ZeitbasisInMikrosekunden(int code);
// The box's number of the time base, 0..7 in order of duration; -1 for any other code.
int ZeitbasisGeraetecode(int code);
// The code of the box's number 0..7; 0 for any other number.
int ZeitbasisAusGeraetecode(int geraetecode);
