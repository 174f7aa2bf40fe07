// Shared by the fuzz targets: the first input byte picks the request the answer
// belongs to, the rest is what the box sent.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline char Adresse(std::uint8_t b) {
    static constexpr char kAdressen[] = "123456789abcdef";
    return kAdressen[b % 15];
}

// Stops the run with a report when an accepted answer is not a well-formed one.
inline void Pruefen(bool gut) {
    if (!gut) {
        std::abort();
    }
}

inline std::string Hex(unsigned wert, int stellen) {
    static constexpr char kZiffern[] = "0123456789ABCDEF";
    std::string s;
    for (int i = stellen - 1; i >= 0; --i) {
        s.push_back(kZiffern[(wert >> (4 * i)) & 0xF]);
    }
    return s;
}

// The answer with its hexadecimal digits (from offset `ab`) in upper case.
inline std::string Gross(std::string_view s, std::size_t ab) {
    std::string t(s);
    for (std::size_t i = ab; i < t.size(); ++i) {
        t[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
    }
    return t;
}

}  // namespace fuzz
