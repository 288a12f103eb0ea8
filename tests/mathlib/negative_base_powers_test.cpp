// Whole powers of negative bases: the product of the factors, within 2
// units in the last place; a signed zero or a subnormal where it
// underflows, a failure only where it overflows. Other powers of negative
// bases keep their rules, and positive bases their range.
#include "mathlib/maths95.h"
#include "mathlib/negative_power_table.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

// How many units in the last place of expected lie between v and expected
// (subnormals count in units of 2^-16445).
extended units_off(extended v, extended expected)
{
    const extended size = std::fabs(expected);
    const extended unit = std::nextafter(size, std::numeric_limits<extended>::infinity()) - size;
    return std::fabs(v - expected) / unit;
}

TEST(NegativeBasePowers, AgainstExactValues)
{
    for (const negative_power_table::Row& row : negative_power_table::rows) {
        ASSERT_TRUE(same_bits(row.base, row.rounded)) << static_cast<double>(row.base);
        // Whole within 1e-6 is whole.
        for (const extended exponent : {static_cast<extended>(row.exponent), row.exponent + 4e-7L}) {
            int err = -1;
            const extended v = safe_power(err, row.base, exponent);
            SCOPED_TRACE(testing::Message() << static_cast<double>(row.base) << " ^ " << static_cast<double>(exponent));
            if (row.overflow) {
                EXPECT_EQ(err, 1);
                EXPECT_EQ(v, 0);
                continue;
            }
            EXPECT_EQ(err, 0);
            EXPECT_EQ(std::signbit(v), std::signbit(row.value));
            if (row.value == 0)
                EXPECT_EQ(v, 0);
            else
                EXPECT_LE(units_off(v, row.value), 2) << static_cast<double>(v);
        }
    }
}

struct PowerCase {
    extended base, exponent;
    extended expected;
    int err;
};

TEST(NegativeBasePowers, OtherPowersKeepTheirRules)
{
    const PowerCase cases[] = {
        {-2, 2, 4, 0},
        {-2, 3, -8, 0},
        {-2, -1, -0.5L, 0},
        {-1, 1e30L, 0, 1},          // beyond round_int, so not whole
        {-1e-3000L, 2, 0, 0},       // an underflow: 0
        {-1e3000L, 2, 0, 1},        // an overflow
        {-1e2000L, 5, 0, 1},
        {-2, 2.5L, 0, 1},           // not whole
        {-2, 2.0000001L, 4, 0},     // near enough to whole: the nearest whole power
        {-2, -1.9999999L, 0.25L, 0},
        {-2, 2.000002L, 0, 1},
        {-8, 1.0L / 3, 0, 1},
        {-3, 0, 1, 0},
        {0, 2, 0, 0},
        {-0.0L, 3, 0, 0},
        {0, 0, 0, 1},
        {0, -2, 0, 1},
        {-std::numeric_limits<extended>::infinity(), 2, 0, 1},
        {-2, std::numeric_limits<extended>::quiet_NaN(), 0, 1},
        // Positive bases: e^(n ln b), within e^-11300 .. e^11300.
        {2, 3, 8, 0},
        {1e3000L, 2, 0, 1},
        {1e-3000L, 2, 0, 1},
        {2, 20000, 0, 1},
        {2.5L, -20001, 0, 1},
    };
    for (const PowerCase& c : cases) {
        int err = -1;
        const extended v = safe_power(err, c.base, c.exponent);
        EXPECT_EQ(err, c.err) << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
        EXPECT_NEAR(static_cast<double>(v / (c.expected == 0 ? 1 : c.expected)), c.expected == 0 ? 0.0 : 1.0, 1e-17)
            << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
    }
}

// A power whose product of factors is exact comes out exact: (-3)^n while
// 3^n fits 64 bits, and (-1/2)^n wherever it is representable.
TEST(NegativeBasePowers, ExactPowersComeOutExact)
{
    long double three = 1;
    for (int n = 1; n <= 40; ++n) {
        three *= 3;
        int err = -1;
        const extended v = safe_power(err, -3, n);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(same_bits(v, n % 2 != 0 ? -three : three)) << n;
    }
    for (const int n : {2, 3, 64, 65, 1001, 16382, 16445, -1, -2, -65, -16383}) {
        int err = -1;
        const extended v = safe_power(err, -0.5L, n);
        const extended expected = std::ldexp(n % 2 != 0 ? -1.0L : 1.0L, -n); // 2^-16445 is the least subnormal
        EXPECT_EQ(err, 0) << n;
        EXPECT_TRUE(same_bits(v, expected)) << n;
    }
}

} // namespace
