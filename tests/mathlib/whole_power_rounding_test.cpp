// Whole powers of negative bases against the exact power rounded to the
// nearest extended, computed here with integers: rounded once everywhere,
// subnormal results included; 3 and 4 within the small range the products
// rounded at each step.
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Unsigned integers of any size, 32 bits a word, lowest word first.
using Big = std::vector<std::uint32_t>;

void trim(Big& a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

Big from_u64(std::uint64_t v)
{
    Big a{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    trim(a);
    return a;
}

Big times(const Big& a, const Big& b)
{
    Big r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(r);
    return r;
}

long bit_length(const Big& a)
{
    if (a.empty())
        return 0;
    return static_cast<long>(a.size() - 1) * 32 + (32 - __builtin_clz(a.back()));
}

bool bit(const Big& a, long i)
{
    const auto word = static_cast<std::size_t>(i / 32);
    return i >= 0 && word < a.size() && ((a[word] >> (i % 32)) & 1u) != 0;
}

// Whether a bit below i is set.
bool any_below(const Big& a, long i)
{
    for (long j = 0; j < i && j < bit_length(a); ++j)
        if (bit(a, j))
            return true;
    return false;
}

// The bits of a from i up (i >= 0), at most 64 of them.
std::uint64_t bits_from(const Big& a, long i)
{
    std::uint64_t v = 0;
    for (long j = 63; j >= 0; --j)
        v = v << 1 | (bit(a, i + j) ? 1u : 0u);
    return v;
}

bool less(const Big& a, const Big& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

void subtract(Big& a, const Big& b) // a >= b
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = t < 0;
        a[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    trim(a);
}

void twice_plus(Big& a, bool one)
{
    std::uint32_t carry = one;
    for (std::uint32_t& w : a) {
        const std::uint32_t next = w >> 31;
        w = w << 1 | carry;
        carry = next;
    }
    if (carry)
        a.push_back(carry);
}

// floor(2^e / p) and whether a remainder is left.
Big power_of_two_over(long e, const Big& p, bool& inexact)
{
    Big q, r;
    for (long i = e; i >= 0; --i) {
        twice_plus(r, i == e);
        twice_plus(q, false);
        if (!less(r, p)) {
            subtract(r, p);
            if (q.empty())
                q.push_back(0);
            q[0] |= 1u;
        }
    }
    trim(q);
    inexact = !r.empty();
    return q;
}

// The nearest extended (ties to even) to p * 2^k, or to a little more than
// that when above is set (a value strictly between p * 2^k and the next
// multiple of 2^k), with the sign given.
extended nearest(const Big& p, long k, bool above, bool negative)
{
    const long top = k + bit_length(p) - 1; // exponent of the leading bit
    const long cut = top >= -16382 ? bit_length(p) - 64 : -(k + 16445);
    extended v;
    if (top > 16383) {
        v = std::numeric_limits<extended>::infinity();
    } else if (cut <= 0) {
        v = std::ldexp(static_cast<extended>(bits_from(p, 0)), static_cast<int>(k)); // exact
    } else {
        std::uint64_t kept = bits_from(p, cut);
        const bool half = bit(p, cut - 1), rest = any_below(p, cut - 1) || above;
        long unit = k + cut;
        if (half && (rest || (kept & 1) != 0)) {
            if (++kept == 0) {
                kept = std::uint64_t{1} << 63;
                ++unit;
            }
        }
        v = std::ldexp(static_cast<extended>(kept), static_cast<int>(unit));
    }
    return negative ? -v : v;
}

// The nearest extended to base^n, base a negative extended.
extended exact_power(extended base, long n)
{
    int e = 0;
    const extended fraction = std::frexp(-base, &e); // in [0.5, 1)
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    long scale = e - 64;
    const int zeros = __builtin_ctzll(significand); // kept out of the product
    significand >>= zeros;
    scale += zeros;
    const long m = n < 0 ? -n : n;
    Big p{1};
    const Big factor = from_u64(significand);
    for (long i = 0; i < m; ++i)
        p = times(p, factor);
    const bool negative = (m & 1) != 0;
    if (n > 0)
        return nearest(p, scale * m, false, negative);
    // 2^(-scale m) / p with some 80 bits of quotient.
    const long e2 = bit_length(p) + 80;
    bool inexact = false;
    const Big q = power_of_two_over(e2, p, inexact);
    return nearest(q, -scale * m - e2, inexact, negative);
}

// A negative base of about 2^e in size, its low bits at random.
extended random_base(std::mt19937_64& random, double e)
{
    const double whole = std::floor(e);
    const auto significand =
        static_cast<std::uint64_t>(std::ldexp(static_cast<extended>(std::fmin(std::exp2(e - whole), 1.999)), 63)) ^ (random() >> 28);
    return -std::ldexp(static_cast<extended>(significand), static_cast<int>(whole) - 63);
}

TEST(WholePowerRounding, SubnormalResultsAreRoundedOnce)
{
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> depth(0, 64);
    for (const long n : {2L, 3L, 4L, 5L, 7L, 10L, 33L, 64L, 65L, 127L, 301L, -1L, -2L, -3L, -4L, -5L, -9L, -64L,
                         -101L}) {
        for (int i = 0; i < 60; ++i) {
            // |base^n| between 2^-16446 and 2^-16382.
            // (1 / base stays below 2^-16382 only for a base above it.)
            const double d = n == -1 ? depth(random) / 40 : depth(random);
            const double e = (n > 0 ? -1 : 1) * (16382 + d) / static_cast<double>(n < 0 ? -n : n);
            const extended base = random_base(random, e);
            const extended expected = exact_power(base, n);
            ASSERT_LT(std::fabs(expected), 0x1p-16382L);
            int err = -1;
            const extended v = safe_power(err, base, static_cast<extended>(n));
            EXPECT_EQ(err, 0);
            EXPECT_TRUE(same_bits(v, expected)) << static_cast<double>(base) << " ^ " << n << ": " << v << " for "
                                                << expected;
        }
    }
}

TEST(WholePowerRounding, OtherPowersAreTheNearest)
{
    std::mt19937_64 random(1218);
    std::uniform_real_distribution<double> spread(-3, 3);
    for (const long n : {5L, 6L, 17L, 64L, 1000L, -2L, -3L, -4L, -7L, -65L}) {
        for (int i = 0; i < 40; ++i) {
            const extended base = random_base(random, spread(random));
            int err = -1;
            const extended v = safe_power(err, base, static_cast<extended>(n));
            EXPECT_EQ(err, 0);
            EXPECT_TRUE(same_bits(v, exact_power(base, n))) << static_cast<double>(base) << " ^ " << n;
        }
    }
}

// Within the small range 3 and 4 are the products rounded at each step;
// just beyond it, the nearest.
TEST(WholePowerRounding, CubesAndFourthPowersInTheSmallRange)
{
    std::mt19937_64 random(74);
    std::uniform_real_distribution<double> spread(-3999.9, 3999.9);
    for (int i = 0; i < 300; ++i) {
        const extended base = random_base(random, i < 5 ? 0.5 : spread(random));
        ASSERT_TRUE(maths95::small_power_fits(base));
        for (const long n : {3L, 4L}) {
            int err = -1;
            const extended v = safe_power(err, base, static_cast<extended>(n));
            EXPECT_EQ(err, 0);
            EXPECT_TRUE(same_bits(v, n == 3 ? base * (base * base) : (base * base) * (base * base)));
            const extended expected = exact_power(base, n);
            const extended unit =
                std::nextafter(std::fabs(expected), std::numeric_limits<extended>::infinity()) - std::fabs(expected);
            EXPECT_LE(std::fabs(v - expected), 2 * unit) << static_cast<double>(base) << " ^ " << n;
        }
    }
    for (const extended size : {0x1.0000000000000002p4000L, 0x1.fffffffffffffffep-4001L, 0x1.3p4010L,
                                0x1.3p-4010L}) {
        ASSERT_FALSE(maths95::small_power_fits(-size));
        for (const long n : {3L, 4L}) {
            int err = -1;
            EXPECT_TRUE(same_bits(safe_power(err, -size, static_cast<extended>(n)), exact_power(-size, n)));
            EXPECT_EQ(err, 0);
        }
    }
}

// Exact powers halfway between two subnormals go to the even one:
// (-3 2^-5482)^3 is -13.5 units of 2^-16445, (-5 2^-5482)^3 is -62.5, and
// (-2^-5482)^3 half the least subnormal.
TEST(WholePowerRounding, HalfwayPowersRoundToEven)
{
    const struct {
        extended base;
        extended expected;
    } cases[] = {
        {-3 * 0x1p-5482L, -14 * 0x1p-16445L},
        {-5 * 0x1p-5482L, -62 * 0x1p-16445L},
        {-0x1p-5482L, -0.0L},
        {-7 * 0x1p-5482L, -172 * 0x1p-16445L}, // 171.5
    };
    for (const auto& c : cases) {
        int err = -1;
        const extended v = safe_power(err, c.base, 3);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(same_bits(v, c.expected)) << v << " for " << c.expected;
        EXPECT_TRUE(same_bits(exact_power(c.base, 3), c.expected));
    }
}

// The reference itself, on powers whose values are plain.
TEST(WholePowerRounding, ExactReference)
{
    EXPECT_EQ(exact_power(-3, 3), -27);
    EXPECT_EQ(exact_power(-0.5L, -3), -8);
    EXPECT_EQ(exact_power(-2, -16445), -0x1p-16445L);
    EXPECT_EQ(exact_power(-2, -16446), 0); // halfway to the least subnormal: to even
    EXPECT_TRUE(std::signbit(exact_power(-2, -16447)));
    EXPECT_EQ(exact_power(-3, -1), -1 / 3.0L);
    EXPECT_EQ(exact_power(-(1 + 0x1p-32L), 2), 1 + 0x1p-31L); // halfway: to even
    EXPECT_EQ(exact_power(-(1 + 0x1p-32L + 0x1p-63L), 2), 1 + 0x1p-31L + 0x1p-62L + 0x1p-63L);
    EXPECT_EQ(exact_power(-2, 16384), std::numeric_limits<extended>::infinity());
}

} // namespace
