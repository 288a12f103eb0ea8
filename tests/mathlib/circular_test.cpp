// Sine, cosine and tangent against quad precision (libquadmath): within one
// unit in the last place at a million arguments spread over the reduced
// range, every size up to the reduction's bound, and the arguments nearest
// to multiples of pi/2, where the reduction cancels; beyond the bound the
// C library's routines, within their own accuracy.
#include "mathlib/circular.h"
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using maths95::circular_bound;

enum Function { sine, cosine, tangent };
const char* const names[] = {"sine", "cosine", "tangent"};

extended ours(Function f, extended x)
{
    return f == sine ? maths95::sine(x) : f == cosine ? maths95::cosine(x) : maths95::tangent(x);
}

__float128 exact(Function f, extended x)
{
    const __float128 q = x;
    return f == sine ? sinq(q) : f == cosine ? cosq(q) : tanq(q);
}

// The error of v in units of the last place of the extended value nearest
// to t (t normal and finite).
double units_off(extended v, __float128 t)
{
    int exponent = 0;
    frexpq(t, &exponent);
    const __float128 unit = ldexpq(static_cast<__float128>(1), exponent - 64);
    return static_cast<double>(fabsq(static_cast<__float128>(v) - t) / unit);
}

struct Worst {
    double units = 0;
    extended at = 0;
    long count = 0;
};

class Circular : public ::testing::Test {
protected:
    // Checks f at x against quad precision, keeping the worst case.
    void check(Function f, extended x)
    {
        Worst& w = worst[f];
        ++w.count;
        const double u = units_off(ours(f, x), exact(f, x));
        if (u > w.units) {
            w.units = u;
            w.at = x;
        }
    }
    // x in turn with each function.
    void check_all(extended x, int& turn)
    {
        check(static_cast<Function>(turn), x);
        turn = (turn + 1) % 3;
    }
    // The worst cases so far, each below limit units.
    void report(const char* what, double limit = 1)
    {
        for (int f = 0; f < 3; ++f) {
            std::printf("[ ulp ] %s %s: %ld arguments, worst %.4f units at %.21Lg\n", what, names[f], worst[f].count,
                        worst[f].units, worst[f].at);
            EXPECT_LT(worst[f].units, limit) << what << " " << names[f] << " at " << static_cast<double>(worst[f].at);
        }
    }
    Worst worst[3];
    std::mt19937_64 random{2024};
    // A random extended value in [0, 1) with all 64 bits of its mantissa used.
    extended fraction()
    {
        return std::ldexp(static_cast<extended>(random() | 1ull << 63), -64);
    }
};

TEST_F(Circular, WithinOneUnitInTheReducedRange)
{
    int turn = 0;
    const extended quarter = extended_pi / 4;
    for (int n = 0; n < 300000; ++n)
        check_all((2 * fraction() - 1) * quarter, turn);
    report("|x| <= pi/4");
}

TEST_F(Circular, WithinOneUnitAtEverySize)
{
    // Sizes spread evenly in their logarithm from 2^-70 to the bound, either sign.
    int turn = 0;
    const extended top = std::log2(circular_bound);
    for (int n = 0; n < 400000; ++n) {
        const extended size = std::exp2(-70 + (top + 70) * fraction());
        check_all(random() & 1 ? -size : size, turn);
    }
    report("2^-70 .. bound");
}

TEST_F(Circular, WithinOneUnitNearMultiplesOfHalfPi)
{
    // The extended values nearest to k pi/2 and a few steps either side, for
    // every k up to 20000 and for k spread up to the bound.
    int turn = 0;
    const __float128 half_pi = acosq(static_cast<__float128>(0));
    const long last = static_cast<long>(circular_bound / 1.5707963267948966L);
    std::vector<long> ks;
    for (long k = 1; k <= 20000; ++k)
        ks.push_back(k);
    for (int n = 0; n < 6000; ++n)
        ks.push_back(20000 + static_cast<long>(random() % static_cast<unsigned long>(last - 20000)));
    ks.push_back(last);
    for (const long k : ks) {
        const extended nearest = static_cast<extended>(half_pi * k);
        for (const extended sign : {1.0L, -1.0L}) {
            extended below = nearest, above = nearest;
            check_all(sign * nearest, turn);
            for (int step = 0; step < 5; ++step) {
                below = std::nextafter(below, -1.0L);
                above = std::nextafter(above, 1e30L);
                check_all(sign * below, turn);
                check_all(sign * above, turn);
            }
        }
    }
    report("near k pi/2");
}

TEST_F(Circular, WithinOneUnitJustOffMultiplesOfHalfPi)
{
    // k pi/2 + -2^-j for j from 20 to 40 and every k up to 2608, where x
    // stays below 2^12 and the reduced argument is too large for the full
    // reduction (the narrowest band, 2^-31 .. 2^-29, most often); then
    // k pi/2 + 2^-30 .. 2^-24 for k spread from 2^12 to 10^6.
    int turn = 0;
    const __float128 half_pi = acosq(static_cast<__float128>(0));
    for (long k = 1; k <= 2608; ++k) {
        const extended nearest = static_cast<extended>(half_pi * k);
        for (int j = 20; j <= 40; ++j)
            for (const extended side : {1.0L, -1.0L}) {
                const extended x = nearest + side * std::ldexp(1.0L, -j);
                check_all(x, turn);
                check_all(-x, turn);
                if (j >= 29 && j <= 31) {
                    // and a little either way of the power of two
                    check_all(nearest + side * std::ldexp(1.0L + fraction() / 2, -j), turn);
                    check_all(-nearest - side * std::ldexp(1.0L + fraction() / 2, -j), turn);
                }
            }
    }
    report("k pi/2 + -2^-40 .. 2^-20 below 2^12");
    for (Worst& w : worst)
        w = Worst{};
    for (int n = 0; n < 20000; ++n) {
        const long k = 2608 + static_cast<long>(random() % (636620 - 2608));
        const extended x = static_cast<extended>(half_pi * k) +
                           (random() & 1 ? 1 : -1) * std::ldexp(1.0L + fraction(), -24 - static_cast<int>(random() % 7));
        check_all(random() & 1 ? -x : x, turn);
    }
    report("k pi/2 + -2^-30 .. 2^-24 from 2^12 to 10^6");
}

TEST_F(Circular, BeyondTheBoundAndOutsideTheDomain)
{
    int turn = 0;
    for (int n = 0; n < 3000; ++n)
        check_all(circular_bound * std::exp2(40 * fraction()), turn);
    const extended edges[] = {circular_bound, std::nextafter(circular_bound, 0.0L),
                              std::nextafter(circular_bound, 2e6L)};
    for (const extended x : edges)
        for (int f = 0; f < 3; ++f)
            check(static_cast<Function>(f), x);
    // The C library's figures there (its tangent reaches about 1.13 units).
    report("beyond the bound", 1.5);
    for (const extended x : {std::numeric_limits<extended>::infinity(), -std::numeric_limits<extended>::infinity(),
                             std::numeric_limits<extended>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(maths95::sine(x)));
        EXPECT_TRUE(std::isnan(maths95::cosine(x)));
        EXPECT_TRUE(std::isnan(maths95::tangent(x)));
    }
}

// Zeros keep their sign, tiny arguments give themselves (and cosine 1),
// and the odd and even symmetries hold to the bit.
TEST_F(Circular, ZerosTinyArgumentsAndSymmetry)
{
    EXPECT_TRUE(std::signbit(maths95::sine(-0.0L)));
    EXPECT_TRUE(std::signbit(maths95::tangent(-0.0L)));
    EXPECT_FALSE(std::signbit(maths95::sine(0.0L)));
    EXPECT_EQ(maths95::cosine(-0.0L), 1.0L);
    for (const extended x : {std::numeric_limits<extended>::denorm_min(), 1e-4000L, 1e-20L}) {
        EXPECT_EQ(maths95::sine(x), x);
        EXPECT_EQ(maths95::tangent(-x), -x);
        EXPECT_EQ(maths95::cosine(x), 1.0L);
    }
    for (int n = 0; n < 20000; ++n) {
        const extended x = std::exp2(-20 + 40 * fraction());
        ASSERT_EQ(maths95::sine(-x), -maths95::sine(x)) << static_cast<double>(x);
        ASSERT_EQ(maths95::cosine(-x), maths95::cosine(x)) << static_cast<double>(x);
        ASSERT_EQ(maths95::tangent(-x), -maths95::tangent(x)) << static_cast<double>(x);
    }
}

// Degrees go to radians as before (x pi / 180, rounded twice) and then
// through the same routines.
TEST_F(Circular, DegreesThroughTheSameRoutines)
{
    for (const extended x : {0.0L, 30.0L, 45.0L, 90.0L, 180.0L, 270.0L, 360.0L, -90.0L, 1e5L, 123.456L}) {
        const extended radians = x * extended_pi / 180;
        EXPECT_EQ(sin_deg(x), maths95::sine(radians)) << static_cast<double>(x);
        EXPECT_EQ(cos_deg(x), maths95::cosine(radians)) << static_cast<double>(x);
        int err = 0;
        EXPECT_EQ(safe_tan_deg(err, x), maths95::tangent(radians)) << static_cast<double>(x);
    }
    int turn = 0;
    for (int n = 0; n < 60000; ++n)
        check_all((2 * fraction() - 1) * 360 * 8 * extended_pi / 180, turn);
    report("degrees");
}

} // namespace
