// Windows-1252 <-> UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/cp1252_units.h"
#include "platform/util/util.h"

namespace util {

namespace {
// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1 control
// of the same number, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return '?';
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0xA0) {
            AppendUtf8(out, kHighControls[c - 0x80]);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

void Utf8ToCp1252Units(std::string_view text, std::string* out,
                       std::vector<std::size_t>* unitStarts) {
    out->reserve(out->size() + text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Every unit (a character, or a broken sequence) gives exactly one byte.
    auto emit = [&](char byte, std::size_t start) {
        out->push_back(byte);
        if (unitStarts != nullptr) {
            unitStarts->push_back(start);
        }
    };
    while (i < n) {
        const std::size_t start = i;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            emit(static_cast<char>(lead), start);
            ++i;
            continue;
        }
        int length;
        char32_t cp;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead byte no valid text has.
            emit('?', start);
            ++i;
            continue;
        }
        // Take the continuation bytes that are there; a broken sequence becomes one '?'
        // and the byte that broke it starts the next character.
        int taken = 1;
        while (taken < length && i + taken < n &&
               IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            emit('?', start);
            continue;
        }
        emit(static_cast<char>(ToCp1252(cp)), start);
    }
}

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    Utf8ToCp1252Units(text, &out, nullptr);
    return out;
}

}  // namespace util
