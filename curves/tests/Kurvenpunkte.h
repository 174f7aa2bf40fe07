// Curves set from code as a loaded file leaves them, for the curve window's tests and
// its show program. Test code only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curves/KurvenModell.h"

namespace dmv7test {

// A point: its digit, its length in ticks and its time base code.
inline KurvenPunkt P(int y, int laenge, int zeitbasis) {
    return {.y = y, .laenge = laenge, .zeitbasis = static_cast<std::uint8_t>(zeitbasis)};
}

// Curve k made of these points.
inline void Kurve(int k, const std::vector<KurvenPunkt>& punkte) {
    KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    kurve.punkte.assign(punkte.begin(), punkte.end());
    kurve.anzahl = static_cast<int>(punkte.size());
}

}  // namespace dmv7test
