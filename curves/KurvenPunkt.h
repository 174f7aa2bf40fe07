// The point record of the curve generator and of the characteristic editor, the same
// 12 bytes in memory, in curve files and in characteristic files.
#pragma once

#include <cstdint>

// Point i starts a line: it begins at y, lasts laenge ticks of its time base (input
// digits in the characteristic editor) and ends at the value of the next point.
struct KurvenPunkt {
    std::int32_t y = 0;          // output value, digital 0..4095
    std::int32_t laenge = 0;     // ticks of zeitbasis (characteristic: input digits)
    std::uint8_t zeitbasis = 0;  // Zeitbasiscode; 0 in the characteristic editor
    std::uint8_t reserviert[3] = {0, 0, 0};
};
static_assert(sizeof(KurvenPunkt) == 12, "the stored point record is 12 bytes");
