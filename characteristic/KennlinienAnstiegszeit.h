// The rise-time code of a characteristic slot: the box limits how fast the
// characteristic output may change, as a 24-bit rate code in the slot image.
//
//   fast: k x 256, k = 1..4095 (0x100..0xFFF00), t = 409.5 / k ms (0.1..409.5)
//   slow: d,       d = 1..255,                    t = 409.5 x (256 - d) ms
//
// Both conversions are pure and total: any double and any int give a valid result.
#pragma once

// The slide's range, in milliseconds.
inline constexpr double kAnstiegszeitMin = 0.1;
inline constexpr double kAnstiegszeitMax = 104422.5;

// The code for a rise time. t is first clamped to kAnstiegszeitMin..kAnstiegszeitMax
// (NaN gives kAnstiegszeitMin), so no division by zero or infinity reaches an int.
int AnstiegszeitInCode(double t);
// The rise time a code stands for: below 1 counts as 1, above 0xFFF00 as 0xFFF00, and
// the low 8 bits of a fast code are ignored.
double AnstiegszeitAusCode(int code);
