// Truncation to int at its edges and over many values, against the plain conversion.
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

// The conversion as the language defines it, saturated and with NaN as 0.
int plain_truncation(extended x)
{
    // NaN of either sign, quiet or signalling, counts as 0.
    if (std::isnan(x))
        return 0;
    // Saturation is at plus or minus 2147000000, not at the int limits, so 2147483647.0 gives
    // 2147000000 although it fits an int.
    if (x > 2147000000)
        return 2147000000;
    if (x < -2147000000)
        return -2147000000;
    // Within the bounds the cast truncates toward zero: -2.5 gives -2.
    return static_cast<int>(x);
}

// One representable step down or up, to land on either side of a whole number or a bound.
extended below(extended x) { return std::nextafter(x, -std::numeric_limits<extended>::infinity()); }
extended above(extended x) { return std::nextafter(x, std::numeric_limits<extended>::infinity()); }

std::string text(extended x)
{
    char buf[64];
    // 21 significant digits tell apart extended values with a 64-bit mantissa, so a failure
    // message shows the exact input.
    std::snprintf(buf, sizeof buf, "%.21Lg", x);
    return buf;
}

TEST(FloatToInt, EdgesTruncateTowardZeroAndSaturate)
{
    using limits = std::numeric_limits<extended>;
    const struct {
        extended x;
        int expected;
    } cases[] = {
        {0.0L, 0},
        {-0.0L, 0},
        {0.5L, 0},
        {-0.5L, 0},
        {below(1.0L), 0},
        {above(-1.0L), 0},
        {1.0L, 1},
        {-1.0L, -1},
        {1.5L, 1},
        {-1.5L, -1},
        {2.5L, 2},
        {-2.5L, -2},
        {below(3.0L), 2},
        {above(-3.0L), -2},
        {limits::denorm_min(), 0},
        {-limits::denorm_min(), 0},
        {limits::min(), 0},
        {1919.9999999999999999L, 1919},
        {-1920.0000000000000001L, -1920},
        {2146999999.5L, 2146999999},
        {below(2147000000.0L), 2146999999},
        {2147000000.0L, 2147000000},
        {above(2147000000.0L), 2147000000},
        {above(-2147000000.0L), -2146999999},
        {-2147000000.0L, -2147000000},
        {below(-2147000000.0L), -2147000000},
        {2147483647.0L, 2147000000},
        {2147483648.0L, 2147000000},
        {-2147483648.0L, -2147000000},
        {-2147483649.0L, -2147000000},
        {4294967296.0L, 2147000000},
        {9223372036854775808.0L, 2147000000},
        {-9223372036854775808.0L, -2147000000},
        {1e300L, 2147000000},
        {-1e4000L, -2147000000},
        {limits::max(), 2147000000},
        {limits::lowest(), -2147000000},
        {limits::infinity(), 2147000000},
        {-limits::infinity(), -2147000000},
        {limits::quiet_NaN(), 0},
        {-limits::quiet_NaN(), 0},
        {limits::signaling_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(float_to_int(c.x), c.expected) << text(c.x);
        // This keeps the table and plain_truncation in agreement, so each row also tests the
        // reference.
        EXPECT_EQ(float_to_int(c.x), plain_truncation(c.x)) << text(c.x);
    }
}

TEST(FloatToInt, ManyValuesMatchThePlainConversionInEveryRoundingMode)
{
    // The fixed seed gives every run the same 800000 inputs.
    std::mt19937_64 rng(2147);
    std::uniform_int_distribution<int> whole(-2147483647 - 1, 2147483647);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> power(-70, 40);
    // float_to_int must truncate whatever the current rounding mode is, so the same kinds of input
    // run under all four modes.
    for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (int i = 0; i < 200000; ++i) {
            extended x;
            switch (i % 4) {
            case 0: x = whole(rng); break;                                       // whole numbers
            case 1: x = extended(whole(rng)) + extended(unit(rng)) / 2; break;   // and near them
            // Values in (-1, 1) scaled by 2^-70 up to 2^40 span far below one to far past the
            // saturation bound.
            case 2: x = std::ldexp(extended(unit(rng)), power(rng)); break;     // every size
            default: {
                // One step either side of a whole number or a half.
                const extended w = extended(whole(rng) / 2) + (i % 8 == 3 ? 0.5L : 0.0L);
                x = i % 16 < 8 ? below(w) : above(w);
            }
            }
            const int got = float_to_int(x), want = plain_truncation(x);
            if (got != want) {
                // FAIL returns from the test, so the mode is reset first or later tests would run
                // in it.
                std::fesetround(FE_TONEAREST);
                FAIL() << "rounding mode " << mode << ": " << text(x) << " gave " << got << ", not " << want;
            }
        }
    }
    std::fesetround(FE_TONEAREST);
}

} // namespace
