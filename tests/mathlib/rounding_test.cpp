// Rounding, conversion, comparison and the small helpers.
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct IntCase {
    extended x;
    int expected;
};

TEST(Rounding, FloatToIntTruncatesAndSaturates)
{
    // float_to_int truncates toward zero and saturates at plus or minus 2147000000, not at the int
    // limits: 2147000000.5 gives 2147000000, while 3e9 and infinity give the bound, and NaN gives
    // 0.
    const IntCase cases[] = {{0, 0},
                             {2.9L, 2},
                             {-2.9L, -2},
                             {2147000000, 2147000000},
                             {2146999999.9L, 2146999999},
                             {2147000000.5L, 2147000000},
                             {3e9L, 2147000000},
                             {-3e9L, -2147000000},
                             {1e4000L, 2147000000},
                             {-1e4000L, -2147000000},
                             {std::numeric_limits<extended>::infinity(), 2147000000},
                             {-std::numeric_limits<extended>::infinity(), -2147000000},
                             {std::numeric_limits<extended>::quiet_NaN(), 0}};
    for (const IntCase& c : cases)
        EXPECT_EQ(float_to_int(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(Rounding, RoundIntHalvesAwayFromZeroSaturated)
{
    // round_int sends halves away from zero, 2.5 to 3 and -1.5 to -2, and saturates at the same
    // plus or minus 2147000000.
    const IntCase cases[] = {{2.5L, 3},   {-2.5L, -3},  {0, 0},           {0.4L, 0},
                             {-0.4L, 0},  {1.5L, 2},    {-1.5L, -2},      {2.4999L, 2},
                             {3e9L, 2147000000},        {-3e9L, -2147000000},
                             {std::numeric_limits<extended>::quiet_NaN(), 0}};
    for (const IntCase& c : cases)
        EXPECT_EQ(round_int(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(Rounding, FloorIntAndItsRangeError)
{
    // floor_int reaches the full int range, unlike the saturating helpers.
    const IntCase cases[] = {{-2.5L, -3}, {-2, -2}, {2.5L, 2}, {0, 0}, {-0.1L, -1},
                             {2147483647, 2147483647}, {-2147483648.0L, -2147483647 - 1}};
    for (const IntCase& c : cases)
        EXPECT_EQ(floor_int(c.x), c.expected) << static_cast<double>(c.x);
    // 2147483648 lies one past the top of int, and -2147483648.5 floors to -2147483649, so both
    // throw; NaN throws as well.
    EXPECT_THROW(floor_int(2147483648.0L), ERangeError);
    EXPECT_THROW(floor_int(-2147483648.5L), ERangeError);
    EXPECT_THROW(floor_int(std::numeric_limits<extended>::quiet_NaN()), ERangeError);
}

TEST(Rounding, WholeNumberTests)
{
    // A value within about 1e-6 of a whole number counts as whole: 3.0000009 passes and 3.000002
    // does not.
    EXPECT_TRUE(is_integer(3.0000009L));
    EXPECT_FALSE(is_integer(3.000002L));
    EXPECT_TRUE(is_integer(-7));
    EXPECT_FALSE(is_integer(3e9L)); // beyond the saturation
    EXPECT_TRUE(near_integer(2.71L, 0.3L));
    EXPECT_FALSE(near_integer(2.7L, 0.3L) && near_integer(2.5L, 0.3L));
    EXPECT_FALSE(near_integer(2.5L, 0.5L)); // strictly within
    EXPECT_TRUE(near_equal(1, 1.05L, 0.1L));
    // A distance equal to the tolerance fails, as 1 against 2 with tolerance 1 shows.
    EXPECT_FALSE(near_equal(1, 1.1L, 0.1L));
    EXPECT_FALSE(near_equal(1, 2, 1));
}

TEST(Helpers, ClampSignMinMax)
{
    EXPECT_EQ(clamp_int(5, 0, 3), 3);
    EXPECT_EQ(clamp_int(-5, 0, 3), 0);
    // With the bounds given as 3 and 0, 9 still clamps to 3, and 2, which lies between them, is
    // returned as it is.
    EXPECT_EQ(clamp_int(2, 3, 0), 2); // bounds exchanged
    EXPECT_EQ(clamp_int(9, 3, 0), 3);
    EXPECT_EQ(sign_of(-0.001L), -1);
    EXPECT_EQ(sign_of(0), 0);
    EXPECT_EQ(sign_of(1e-4900L), 1);
    EXPECT_EQ(min_real(1, -2), -2);
    EXPECT_EQ(max_real(1, -2), 1);
    EXPECT_EQ(min_int(1, -2), -2);
    EXPECT_EQ(max_int(1, -2), 1);
}

TEST(Helpers, BooleansAndSwaps)
{
    EXPECT_EQ(bool_to_real(true), 1);
    EXPECT_EQ(bool_to_real(false), 0);
    EXPECT_EQ(bool_to_int(true), 1);
    EXPECT_EQ(bool_to_int(false), 0);
    // int_to_bool is true for 1 and false for 2, 0 and -1, so it does not test for nonzero.
    EXPECT_TRUE(int_to_bool(1));
    EXPECT_FALSE(int_to_bool(2));
    EXPECT_FALSE(int_to_bool(0));
    EXPECT_FALSE(int_to_bool(-1));
    bool b = false;
    toggle_bool(b);
    EXPECT_TRUE(b);
    toggle_bool(b);
    EXPECT_FALSE(b);
    extended x = 1, y = 2;
    swap_real(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    int i = 1, j = 2;
    swap_int(i, j);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
}

TEST(Helpers, BadNumbers)
{
    EXPECT_TRUE(is_bad_number(std::numeric_limits<extended>::quiet_NaN()));
    EXPECT_TRUE(is_bad_number(std::numeric_limits<extended>::infinity()));
    EXPECT_TRUE(is_bad_number(-std::numeric_limits<extended>::infinity()));
    EXPECT_FALSE(is_bad_number(0));
    // Only NaN and the infinities are bad: 1e4932, near the top of the finite range, and the
    // smallest subnormal are not.
    EXPECT_FALSE(is_bad_number(1e4932L));
    EXPECT_FALSE(is_bad_number(std::numeric_limits<extended>::denorm_min()));
}

TEST(Helpers, NewPcharCopiesAtMostNCharactersAndPadsWithZeros)
{
    // new_pchar copies at most n characters and stops at an embedded NUL, as the string_view case
    // shows. Every index from the end of the copied text up to n reads zero, so the result is
    // terminated even when n is 0.
    const auto a = new_pchar("alphabetical", 8);
    EXPECT_STREQ(a.get(), "alphabet");
    const auto b = new_pchar("xy", 8);
    EXPECT_STREQ(b.get(), "xy");
    for (int k = 2; k <= 8; ++k)
        EXPECT_EQ(b[k], '\0');
    const auto c = new_pchar(std::string_view("ab\0cd", 5), 8);
    EXPECT_STREQ(c.get(), "ab");
    EXPECT_EQ(c[3], '\0');
    const auto d = new_pchar("abc", 0);
    EXPECT_EQ(d[0], '\0');
}

TEST(Factorials, TableAndConversions)
{
    // factorial gives -1 for a negative argument and -2 when the result would overflow; 1754 is
    // the largest argument it takes, a value near 10^4930.
    EXPECT_EQ(factorial(0), 1);
    EXPECT_EQ(factorial(5), 120);
    EXPECT_EQ(factorial(20), 2432902008176640000.0L);
    EXPECT_EQ(factorial(-1), -1);
    EXPECT_EQ(factorial(1755), -2);
    EXPECT_NEAR(static_cast<double>(std::log10(factorial(1754))), 4930.297, 0.001);
    // factorial_of_real rounds its argument first, 4.5 to 5 and 4.4 to 4, and passes on
    // factorial's codes. It throws ERangeError for NaN and for an argument too large for int, such
    // as 3e10, while 2e9 fits and gives -2.
    EXPECT_EQ(factorial_of_real(4.5L), 120);
    EXPECT_EQ(factorial_of_real(4.4L), 24);
    EXPECT_EQ(factorial_of_real(-3), -1);
    EXPECT_EQ(factorial_of_real(2e9L), -2);
    EXPECT_THROW(factorial_of_real(3e10L), ERangeError);
    EXPECT_THROW(factorial_of_real(std::numeric_limits<extended>::quiet_NaN()), ERangeError);
}

} // namespace
