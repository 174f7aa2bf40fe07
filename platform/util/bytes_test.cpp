// Little-endian fields at their offsets, whatever the host's byte order.
#include "platform/util/bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using Bytes = std::array<std::uint8_t, 12>;

// Each case writes the field at offset 3 of a buffer filled with 0xAA, so bytes 2 and 7 show that
// the write stays within its four bytes. GetInt32LE then reads the value back. For example,
// 0x01020304 lands as 04 03 02 01, lowest byte first, and INT32_MIN lands as 00 00 00 80.
TEST(Bytes, Int32LowestByteFirstAtItsOffset) {
    struct Case {
        std::int32_t value;
        // The expected bytes in the order they appear in the buffer, from offset 3 upwards.
        std::array<std::uint8_t, 4> bytes;
    } cases[] = {
        {2, {0x02, 0x00, 0x00, 0x00}},
        {0x01020304, {0x04, 0x03, 0x02, 0x01}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<std::int32_t>::min(), {0x00, 0x00, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        Bytes b{};
        // 0xAA marks bytes the write must not touch; a zero fill could not tell them from the zero
        // bytes that values such as 2 write.
        b.fill(0xAA);
        util::PutInt32LE(b, 3, c.value);
        EXPECT_EQ(b[2], 0xAA);  // nothing before the field
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(b[3 + i], c.bytes[i]) << c.value << " byte " << i;
        }
        EXPECT_EQ(b[7], 0xAA);  // nothing after it
        EXPECT_EQ(util::GetInt32LE(b, 3), c.value);
    }
}

TEST(Bytes, DoubleAsIeeeBinary64LowestByteFirst) {
    Bytes b{};
    util::PutDoubleLE(b, 1, 1.0);
    // 1.0 in IEEE binary64 is 0x3FF0000000000000, so only the two highest bytes are non-zero and
    // they come last.
    const std::array<std::uint8_t, 8> eins = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b[1 + i], eins[i]) << i;
    }
    // Signed zeros, a subnormal and infinity cover the edges of the format. EXPECT_EQ counts 0.0
    // and -0.0 as equal, so the signbit check below tells them apart.
    for (double v : {0.0, -0.0, 4.095, -1e300, std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::infinity()}) {
        util::PutDoubleLE(b, 4, v);
        const double zurueck = util::GetDoubleLE(b, 4);
        EXPECT_EQ(zurueck, v);
        EXPECT_EQ(std::signbit(zurueck), std::signbit(v));
    }
    // NaN never compares equal, even to itself, so only its NaN-ness is checked.
    util::PutDoubleLE(b, 4, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(util::GetDoubleLE(b, 4)));
}

TEST(Bytes, BigEndianHighestByteFirstAtItsOffset) {
    struct Case {
        std::uint64_t value;
        int n;
        // Three bytes from offset 5; when n is 2 the third must still be the 0xAA fill.
        std::array<std::uint8_t, 3> bytes;
    } cases[] = {
        {0x0068, 2, {0x00, 0x68, 0xAA}},
        {0xFF9C, 2, {0xFF, 0x9C, 0xAA}},
        {0x1ABCDE, 3, {0x1A, 0xBC, 0xDE}},
        // Only the n low bytes are written.
        {0x12345678, 2, {0x56, 0x78, 0xAA}},
    };
    for (const Case& c : cases) {
        Bytes b{};
        b.fill(0xAA);
        util::PutBigEndian(b, 5, c.value, c.n);
        EXPECT_EQ(b[4], 0xAA);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b[5 + i], c.bytes[i]) << c.value << " byte " << i;
        }
        // Keeps the n low bytes of the value: n = 2 gives 0xFFFF, so 0x12345678 reads back as
        // 0x5678.
        const std::uint64_t maske = (std::uint64_t{1} << (8 * c.n)) - 1;
        EXPECT_EQ(util::GetBigEndian(b, 5, c.n), c.value & maske);
    }
}

}  // namespace
