/*
 * Converts a rise time in ms to the slot's rate code and back. It uses the fast form k x 256 up to
 * 409.5 ms and the slow form d above that.
 */
#include "characteristic/KennlinienAnstiegszeit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLangsamGrenze = 409.5;  // 4095 x 0.1 ms
constexpr int kSchnellMax = 0xFFF00;
}  // namespace

int AnstiegszeitInCode(double t) {
    t = std::isnan(t) ? kAnstiegszeitMin : std::clamp(t, kAnstiegszeitMin, kAnstiegszeitMax);
    if (t <= kLangsamGrenze) {
        // Example: 1 ms gives k = 409 and code 104704, read back as about 1.0012 ms. 1000 ms gives
        // d = 254, read back as 819 ms.
        const int k = static_cast<int>(4095.0 * (0.1 / t));
        return std::clamp(k, 1, 4095) * 256;
    }
    const int d = static_cast<int>(256.0 - 1.0 / (4095.0 * (0.1 / t)) + 0.5);
    return std::clamp(d, 1, 255);
}

double AnstiegszeitAusCode(int code) {
    code = std::max(code, 1);
    if (code > 255) {
        const int k = (std::min(code, kSchnellMax) & ~0xFF) / 256;
        return 0.1 / (k / 4095.0);
    }
    const int d = code & 0xFF;
    return 0.1 / ((1.0 / (256 - d)) / 4095.0);
}
