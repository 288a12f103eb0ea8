/*
 * Checks that extended reaches past the double range, and that bits_of, from_bits and put_bits map
 * a value to and from its 64-bit mantissa and the 16-bit sign and exponent word.
 */
#include "mathlib/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

TEST(Extended, HoldsValuesBeyondDouble)
{
    const extended big = 1e2400L;
    EXPECT_GT(big, static_cast<extended>(std::numeric_limits<double>::max()));
    EXPECT_GT(big * big, 1e4800L);
}

// The fields of an extended as the x87 stores them, read and written back.
TEST(Extended, BitsOfValues)
{
    // top holds the sign in bit 15 and the exponent biased by 16383, and the mantissa keeps its
    // leading one: -2 is 1 * 2^1, so 0x8000 | 16384 with mantissa 1 << 63.
    const struct {
        extended value;
        std::uint64_t mantissa;
        std::uint16_t top;
    } cases[] = {
        {1, std::uint64_t{1} << 63, 16383},
        {-2, std::uint64_t{1} << 63, 0x8000 | 16384},
        {3, std::uint64_t{3} << 62, 16384},
        {0, 0, 0},
        {-0.0L, 0, 0x8000},
        {0x1p-16445L, 1, 0},                           // the least subnormal
        {0x1p-16382L, std::uint64_t{1} << 63, 1},      // the least normal
        {std::numeric_limits<extended>::max(), ~std::uint64_t{0}, 0x7ffe},
        {-std::numeric_limits<extended>::infinity(), std::uint64_t{1} << 63, 0xffff},
    };
    for (const auto& c : cases) {
        const extended_bits bits = bits_of(c.value);
        EXPECT_EQ(bits.mantissa, c.mantissa) << static_cast<double>(c.value);
        EXPECT_EQ(bits.top, c.top) << static_cast<double>(c.value);
        const extended back = from_bits({c.mantissa, c.top});
        // Only the ten value bytes are compared, since sizeof(extended) may add padding with
        // unspecified contents.
        EXPECT_EQ(std::memcmp(&back, &c.value, 10), 0) << static_cast<double>(c.value);
    }
    // put_bits writes the ten bytes of the value, nothing after them.
    alignas(extended) unsigned char entry[sizeof(extended)];
    // The 0xa5 fill shows any write past byte ten.
    std::memset(entry, 0xa5, sizeof entry);
    put_bits(*reinterpret_cast<extended*>(entry), {std::uint64_t{1} << 63, 16383});
    const extended one = 1;
    EXPECT_EQ(std::memcmp(entry, &one, 10), 0);
    for (std::size_t i = 10; i < sizeof entry; ++i)
        EXPECT_EQ(entry[i], 0xa5) << i;
}
