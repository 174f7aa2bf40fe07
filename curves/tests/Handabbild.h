// A device curve image written out byte by byte, beside the round trips through the
// image builder: two curves, each field where the box expects it. Test code only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "curves/KurvenPunkt.h"

namespace dmv7test {

// What the image holds: curve 1 of two points, curve 2 of one; cycles and rest values
// of all four outputs; the dither off.
struct Handabbild {
    std::vector<KurvenPunkt> kurve1 = {{.y = 100, .laenge = 7, .zeitbasis = 4},      // 1ms
                                       {.y = 4095, .laenge = 1, .zeitbasis = 5}};    // 10ms
    std::vector<KurvenPunkt> kurve2 = {{.y = 2000, .laenge = 300, .zeitbasis = 3}};  // 200us
    std::array<int, 4> zyklen = {3, 65535, 7, 9};
    std::array<int, 4> ruhe = {4095, 1, 2, 3};

    // 96 bytes of header, then 9 bytes a point; big-endian.
    std::vector<std::uint8_t> bytes = {
        // checksum: 1 + every byte from offset 2 on = 1 + 1044 + 646 = 0x069B
        0x06, 0x9B,
        // the last byte of areas 1 and 2 (96 + 18 - 1, + 9); areas 3 and 4 unused
        0x00, 0x71, 0x00, 0x7A, 0x00, 0x00, 0x00, 0x00,
        // cycles of curves 1..4
        0x00, 0x03, 0xFF, 0xFF, 0x00, 0x07, 0x00, 0x09,
        // rest values of outputs 1..4
        0x0F, 0xFF, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03,
        // curve count, 5 zero bytes
        0x02, 0, 0, 0, 0, 0,
        // dither off: one step, divider 1, one entry 0; zero up to offset 96
        0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        // curve 1: y, length, device code (1ms = 3, 10ms = 4), 4 zero bytes
        0x00, 0x64, 0x00, 0x07, 0x03, 0, 0, 0, 0, 0x0F, 0xFF, 0x00, 0x01, 0x04, 0, 0, 0, 0,
        // curve 2: 200us = device code 1
        0x07, 0xD0, 0x01, 0x2C, 0x01, 0, 0, 0, 0};
};

}  // namespace dmv7test
