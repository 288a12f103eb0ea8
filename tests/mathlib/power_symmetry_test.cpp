// Whole powers of negative bases: (-b)^n is b^n, negated for odd n, to the
// last bit and with the same failures; other powers of negative bases keep
// their rules.
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Only the first ten bytes are compared, the sign, exponent and significand of the x87 extended,
// so later bytes play no part, and -0 differs from +0.
bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(PowerSymmetry, WholePowersOfNegativeBasesMirrorThePositiveBase)
{
    const extended bases[] = {0.5L, 0.7L, 1, 1.1L, 2, 3, 10, 123.456L, 1e-100L, 1e-1300L, 1e-3000L, 1e1300L,
                              1e3000L, 1e-4940L, LDBL_MIN, LDBL_MAX, 1.0000001L};
    const extended exponents[] = {1, 2, 3, 4, 5, 7, 10, 63, 64, 65, 100, 1001, -1, -2, -3, -64, -65, -1001,
                                  2147000001.0L, 0x1p63L, 0x1p63L + 1, 0x1p64L, 1e30L, -1e30L};
    int failures = 0;
    for (const extended b : bases)
        for (const extended n : exponents) {
            // Both codes start at -1, so the equality check below fails if the call for one base
            // writes a code and the call for the other does not.
            int err_positive = -1, err_negative = -1;
            const extended positive = safe_power(err_positive, b, n);
            const extended negative = safe_power(err_negative, -b, n);
            // n counts as odd only below 2^64, where fmod by 2 can leave 1. 2^63+1 is held exactly
            // and is odd, while 2^64 and 1e30 are even, since every extended of 2^64 or more is a
            // multiple of 2.
            const bool odd = std::fabs(n) < 0x1p64L && std::fmod(n, 2.0L) != 0;
            EXPECT_EQ(err_negative, err_positive) << static_cast<double>(b) << " ^ " << static_cast<double>(n);
            // (A failure gives 0 for either.)
            EXPECT_TRUE(err_positive != 0 ? negative == 0 && positive == 0
                                          : same_bits(negative, odd ? -positive : positive))
                << static_cast<double>(b) << " ^ " << static_cast<double>(n) << ": " << static_cast<double>(negative)
                << " against " << static_cast<double>(positive);
            failures += err_positive != 0;
        }
    // Overflow and underflow both occur in the table.
    EXPECT_GT(failures, 20);
}

struct PowerCase {
    extended base, exponent;
    extended expected;
    int err;
};

TEST(PowerSymmetry, FailuresAndTheRulesOfOtherPowers)
{
    // err 1 marks a failed power whose result is 0: out of range, a base of 0 with a power of 0 or
    // below, an infinite base, a NaN exponent, or an exponent that is not whole. An exponent
    // within about 1e-7 of a whole number counts as that number, so (-2)^2.0000001 is 4.
    const PowerCase cases[] = {
        {-2, 2, 4, 0},
        {-2, 3, -8, 0},
        {-2, -1, -0.5L, 0},
        {-1, 1e30L, 1, 0},
        {-1, 0x1p63L + 1, -1, 0},
        {-1e3000L, 2, 0, 1},      // beyond e^11300
        {-1e-3000L, 2, 0, 1},     // below e^-11300
        {-1e-1300L, 2, 1e-2600L, 0},
        {-1e2000L, 5, 0, 1},
        {-2, 2.5L, 0, 1},         // not whole
        {-2, 2.0000001L, 4, 0},   // near enough to whole: the nearest whole power
        {-2, -1.9999999L, 0.25L, 0},
        {-8, 1.0L / 3, 0, 1},
        {-3, 0, 1, 0},
        {0, 2, 0, 0},
        {-0.0L, 3, 0, 0},
        {0, 0, 0, 1},
        {0, -2, 0, 1},
        {-std::numeric_limits<extended>::infinity(), 2, 0, 1},
        {-2, std::numeric_limits<extended>::quiet_NaN(), 0, 1},
    };
    for (const PowerCase& c : cases) {
        int err = -1;
        const extended v = safe_power(err, c.base, c.exponent);
        EXPECT_EQ(err, c.err) << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
        // Dividing by the expected value makes the check relative, a ratio of 1 within 1e-17. When
        // 0 is expected the value is divided by 1 instead, so it must itself lie within 1e-17 of
        // zero.
        EXPECT_NEAR(static_cast<double>(v / (c.expected == 0 ? 1 : c.expected)), c.expected == 0 ? 0.0 : 1.0, 1e-17)
            << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
    }
}

} // namespace
