// The sine of an argument told small from its bits (small_sine_at, the
// evaluator's path for y = sin x): it takes exactly the arguments of at most
// pi/4 in size, on both sides of each bound and for every kind of encoding,
// and gives the bits sine_of gives them.
#include "mathlib/circular.h"
#include "mathlib/circular_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace maths95::kernels;

extended from_bits(std::uint16_t top, std::uint64_t mantissa)
{
    extended x = 0;
    std::memcpy(&x, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof mantissa, &top, sizeof top);
    return x;
}

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

std::string describe(const extended& x)
{
    std::uint64_t mantissa;
    std::uint16_t top;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + sizeof mantissa, sizeof top);
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", top, static_cast<unsigned long long>(mantissa));
    return text;
}

// Taken: the argument is small_sine_at's, whose sine then has sine_of's bits
// (of the value as the x87 reads it).
void expect_taken(const extended& x, bool taken)
{
    extended v = 12345;
    const bool got = small_sine_at(x, v);
    EXPECT_EQ(got, taken) << describe(x);
    if (got) {
        const extended loaded = x;
        EXPECT_TRUE(same_bits(v, sine_of(loaded))) << describe(x) << " gives " << describe(v);
        EXPECT_TRUE(same_bits(v, maths95::sine(loaded))) << describe(x);
    } else {
        EXPECT_EQ(v, 12345) << describe(x);
    }
}

TEST(SmallSine, QuarterPiAndTinyOnBothSides)
{
    const extended inf = std::numeric_limits<extended>::infinity();
    const struct {
        extended x;
        bool taken;
    } cases[] = {
        {pi_4, true},
        {std::nextafter(pi_4, inf), false},
        {std::nextafter(pi_4, 0.0L), true},
        {tiny, true},
        {std::nextafter(tiny, 0.0L), true},
        {std::nextafter(tiny, inf), true},
        {0.5L, true},
        {std::nextafter(0.5L, 0.0L), true},
        {0.7L, true},
        {1, false},
        {3, false},
        {1e6L, false},
        {inf, false},
        {std::numeric_limits<extended>::quiet_NaN(), false},
        {0.0L, true},
        {std::numeric_limits<extended>::denorm_min(), true},
        {std::numeric_limits<extended>::min(), true},
        {std::nextafter(std::numeric_limits<extended>::min(), 0.0L), true},
    };
    for (const auto& c : cases) {
        expect_taken(c.x, c.taken);
        expect_taken(-c.x, c.taken);
    }
    // Zeros keep their sign.
    extended v = 1;
    ASSERT_TRUE(small_sine_at(-0.0L, v));
    EXPECT_TRUE(std::signbit(v));
}

// Encodings no arithmetic makes: an unnormal (integer bit clear) and pseudo
// infinity the x87 reads as NaN, so that they are not taken; a
// pseudo-denormal it reads as its value.
TEST(SmallSine, EncodingsWithoutTheIntegerBit)
{
    const std::uint64_t quarter_pi_bits = 0xc90fdaa22168c235u;
    for (const std::uint16_t sign : {0x0000, 0x8000}) {
        expect_taken(from_bits(sign | 0x3ffe, quarter_pi_bits & ~(std::uint64_t{1} << 63)), false);
        expect_taken(from_bits(sign | 0x3fe0, 0x4000000000000000u), false);
        expect_taken(from_bits(sign | 0x3fd0, 0x4000000000000000u), false);
        expect_taken(from_bits(sign | 0x7fff, 0), false);
        expect_taken(from_bits(sign | 0x0000, 0x8000000000000001u), true);
    }
}

// Arguments of every exponent from well below tiny to beyond pi/4, each
// taken exactly when it is at most pi/4 in size.
TEST(SmallSine, TakesExactlyTheSmallArguments)
{
    std::mt19937_64 generate(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint16_t exponent = static_cast<std::uint16_t>(0x3fd8 + generate() % 0x2a);
        const std::uint16_t sign = generate() % 2 ? 0x8000 : 0;
        const std::uint64_t mantissa = generate() | (std::uint64_t{1} << 63);
        const extended x = from_bits(sign | exponent, mantissa);
        expect_taken(x, std::fabs(x) <= pi_4);
        if (HasFailure())
            return;
    }
}

} // namespace
