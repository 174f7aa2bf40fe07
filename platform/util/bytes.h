// Fixed-size fields of binary records: little-endian integers and IEEE 754 doubles at
// a byte offset (the program's files), big-endian integers (the box's memory images),
// independent of the host's byte order and of alignment. The caller keeps the offset
// inside the record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace util {

// The n low bytes of v, lowest first, from b[at] on.
inline void PutLittleEndian(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

inline std::uint64_t GetLittleEndian(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
    }
    return v;
}

inline void PutInt32LE(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
    PutLittleEndian(b, at, static_cast<std::uint32_t>(v), 4);
}

inline std::int32_t GetInt32LE(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittleEndian(b, at, 4)));
}

inline void PutDoubleLE(std::span<std::uint8_t> b, std::size_t at, double v) {
    PutLittleEndian(b, at, std::bit_cast<std::uint64_t>(v), 8);
}

inline double GetDoubleLE(std::span<const std::uint8_t> b, std::size_t at) {
    return std::bit_cast<double>(GetLittleEndian(b, at, 8));
}

// The n low bytes of v, highest first, from b[at] on.
inline void PutBigEndian(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
    }
}

inline std::uint64_t GetBigEndian(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

}  // namespace util
