// C-locale number text. std::to_chars and std::from_chars never consult the locale;
// the syntax checks in front of from_chars keep out what it would also take.
#include "platform/util/numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace util {

namespace {

// Enough for every double in fixed form (309 digits before the point) plus sign and
// point; the decimals come on top.
constexpr std::size_t kFixedRoom = 330;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of [sign] digits [. digits] with at least one digit, or 0 when the text does
// not start so. The sign is not counted as a digit.
std::size_t DecimalLength(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    return digits == 0 ? 0 : i;
}

// from_chars takes a minus sign but not a plus sign.
std::string_view WithoutPlus(std::string_view t) {
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    return t;
}

bool ReadDouble(std::string_view t, std::chars_format format, double* value) {
    t = WithoutPlus(t);
    double parsed = 0.0;
    const char* const last = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), last, parsed, format);
    if (ec != std::errc() || ptr != last || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) {
        decimals = 6;
    }
    std::string out(kFixedRoom + static_cast<std::size_t>(decimals), '\0');
    const auto result = std::to_chars(out.data(), out.data() + out.size(), value,
                                      std::chars_format::fixed, decimals);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

std::string FormatGeneral(double value, int significant) {
    if (significant < 0) {
        significant = 6;
    }
    // Either form needs at most the digits, sign, point, four leading zeros or "e-308".
    std::string out(static_cast<std::size_t>(significant) + 16, '\0');
    const auto result = std::to_chars(out.data(), out.data() + out.size(), value,
                                      std::chars_format::general, significant);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

bool ParseDecimal(std::string_view text, double* value) {
    if (value == nullptr || text.empty() || DecimalLength(text) != text.size()) {
        return false;
    }
    return ReadDouble(text, std::chars_format::fixed, value);
}

bool ParseInteger(std::string_view text, int* value) {
    if (value == nullptr) {
        return false;
    }
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    const std::string_view digits = WithoutPlus(text);
    int parsed = 0;
    const char* const last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), last, parsed);
    if (ec != std::errc() || ptr != last) {
        return false;  // out of the range of int
    }
    *value = parsed;
    return true;
}

bool ParseNumber(std::string_view text, double* value) {
    if (value == nullptr) {
        return false;
    }
    std::size_t i = DecimalLength(text);
    if (i == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }
    return ReadDouble(text, std::chars_format::general, value);
}

}  // namespace util
