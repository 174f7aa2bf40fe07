/*
 * Translates the time-base codes into names, tick lengths in microseconds and box numbers, and
 * back, using one table ordered by duration. A box number is that table's index, so code 9
 * ("500us") sits at index 2. Every lookup scans the table in order, and unknown input gives " ",
 * 0.0, -1 or 0.
 */
#include "curves/Zeitbasis.h"

namespace {

struct Zeitbasis {
    int code;
    const char* name;
    double mikrosekunden;
};

// In order of duration: the index is the box's number of the time base.
constexpr std::array<Zeitbasis, 8> kZeitbasen = {{
    {2, "100us", 100.0},
    {3, "200us", 200.0},
    {9, "500us", 500.0},
    {4, "1ms", 1'000.0},
    {5, "10ms", 10'000.0},
    {6, "100ms", 100'000.0},
    {7, "1sek", 1'000'000.0},
    {8, "1min", 60'000'000.0},
}};

// The pointer points into the static table, so it never dangles; nullptr means the code is
// unknown.
const Zeitbasis* Finden(int code) {
    for (const Zeitbasis& z : kZeitbasen) {
        if (z.code == code) {
            return &z;
        }
    }
    return nullptr;
}

}  // namespace

const char* ZeitbasisText(int code) {
    const Zeitbasis* z = Finden(code);
    return z != nullptr ? z->name : " ";
}

int ZeitbasisAusText(std::string_view text) {
    for (const Zeitbasis& z : kZeitbasen) {
        if (text == z.name) {
            return z.code;
        }
    }
    return 0;
}

double ZeitbasisInMikrosekunden(int code) {
    const Zeitbasis* z = Finden(code);
    return z != nullptr ? z->mikrosekunden : 0.0;
}

int ZeitbasisGeraetecode(int code) {
    // Unlike Finden, this needs the index rather than the entry.
    for (std::size_t i = 0; i < kZeitbasen.size(); ++i) {
        if (kZeitbasen[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ZeitbasisAusGeraetecode(int geraetecode) {
    // Checking the range first keeps the table index within 0..7.
    if (geraetecode < 0 || geraetecode >= static_cast<int>(kZeitbasen.size())) {
        return 0;
    }
    return kZeitbasen[static_cast<std::size_t>(geraetecode)].code;
}
