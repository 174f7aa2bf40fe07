// The dither record: form, wanted frequency, digital amplitude, step table and clock
// divider that the box adds to all four curves. Plain data; its computation belongs to
// the dither module, its stored form (in the curve file) is below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// ---- Stored form: 112 bytes, little-endian, an IEEE double ----
//
//   0 form, 4 padding (written 0, never read), 8 frequenz, 16 amplitude,
//   20 ditherAktiv, 24 schritte, 28 teiler, 32 tabelle (20 x int32)

inline constexpr std::size_t kDitherBytes = 112;
using DitherBytes = std::array<std::uint8_t, kDitherBytes>;

DitherBytes DitherZuBytes(const DitherDaten& d);
// Every field is taken as it stands; nothing is checked.
DitherDaten DitherAusBytes(std::span<const std::uint8_t, kDitherBytes> bytes);

// True when the record is one the box can play as it stands: 2, 8, 12, 16 or 20 steps,
// a divider of 1..255 and a form of the ring (0..6). Frequency, amplitude and table
// are not looked at.
bool DitherSpielbar(const DitherDaten& d);
