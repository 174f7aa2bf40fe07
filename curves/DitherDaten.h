// The dither record: form, wanted frequency, digital amplitude, step table and clock
// divider that the box adds to all four curves. Plain data; its computation and its
// stored form belong to the dither module.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kDitherTabelleMax = 20;

struct DitherDaten {
    std::int32_t form = 0;         // 0..6, the item of the form ring
    double frequenz = 50.0;        // wanted frequency in Hz
    std::int32_t amplitude = 100;  // digital, 0..2047
    std::int32_t ditherAktiv = 0;  // only the curve file uses it
    std::int32_t schritte = 2;     // N: 2, 8, 12, 16 or 20
    std::int32_t teiler = 20;      // divider 1..255
    // Signed digital steps; only the first `schritte` count.
    std::array<std::int32_t, kDitherTabelleMax> tabelle = {100, -100};
};

// The defaults belong to the default curve-count mode 4: 2 steps of 500 us with
// divider 20 give 50 Hz.
inline constexpr DitherDaten kDitherStandard{};
