// Routines that let an arithmetic failure reach the caller, and the axis step.
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr extended pi = extended_pi;

// Passes when the error is at most 64 epsilons relative to |expected|, or absolute when |expected|
// is at most 1: expected 0.5 allows 64 * LDBL_EPSILON, while expected 45 allows 45 times that.
void expect_close(extended got, extended expected, const char* what)
{
    const extended scale = std::fabs(expected) > 1 ? std::fabs(expected) : 1;
    EXPECT_LE(std::fabs(got - expected), 64 * LDBL_EPSILON * scale)
        << what << ": got " << static_cast<double>(got) << ", expected "
        << static_cast<double>(expected);
}

// Each routine at a point whose value is known in closed form or from its std counterpart;
// plain_tanh(11000) must still give 1 rather than fail.
TEST(Unguarded, Values)
{
    expect_close(sin_deg(30), 0.5L, "sin_deg(30)");
    expect_close(cos_deg(60), 0.5L, "cos_deg(60)");
    expect_close(arctan_deg(1), 45, "arctan_deg(1)");
    expect_close(plain_tanh(0.5L), std::tanh(0.5L), "plain_tanh(0.5)");
    expect_close(plain_tanh(11000), 1, "plain_tanh(11000)");
    expect_close(plain_arsinh(std::sinh(1.5L)), 1.5L, "plain_arsinh");
    expect_close(plain_arsinh(-1e20L), -std::asinh(1e20L), "plain_arsinh(-1e20)");
    expect_close(plain_tan(pi / 4), 1, "plain_tan");
    expect_close(plain_arcsin(0.5L), pi / 6, "plain_arcsin");
    expect_close(plain_arccos(-0.5L), 2 * pi / 3, "plain_arccos");
    expect_close(plain_sinh(2), (std::exp(2.0L) - std::exp(-2.0L)) / 2, "plain_sinh");
    expect_close(plain_cosh(2), (std::exp(2.0L) + std::exp(-2.0L)) / 2, "plain_cosh");
    expect_close(plain_arcosh(std::cosh(3.0L)), 3, "plain_arcosh");
    expect_close(plain_artanh(std::tanh(0.25L)), 0.25L, "plain_artanh");
    expect_close(log_base(2, 1024), 10, "log_base(2, 1024)");
    expect_close(maths95::hypot(3, 4), 5, "hypot(3, 4)");
    expect_close(dot_product(1, 2, 3, 4), 11, "dot_product");
}

TEST(Unguarded, PowerOfEachKindOfBase)
{
    // A zero base gives 0 even for a negative exponent, with no error.
    EXPECT_EQ(power(0, 5), 0);
    EXPECT_EQ(power(0, -5), 0);
    expect_close(power(2, 0.5L), std::sqrt(2.0L), "power(2, 0.5)");
    EXPECT_EQ(power(-2, 3), -8);
    EXPECT_EQ(power(-2, 3.9L), -8); // Trunc of the exponent
    EXPECT_EQ(power(-2, 0.5L), 1);  // fewer than one factor
    // A negative base with a negative exponent gives 1 in these expectations, as does an exponent
    // below one.
    EXPECT_EQ(power(-2, -3), 1);
    // An even exponent of 1e18 on base -1 gives 1, but 1e30 below throws, so a large enough
    // exponent fails even with base -1.
    EXPECT_EQ(power(-1, 1e18L), 1);
    // Results too large for extended come back as EMathError for positive and negative bases
    // alike.
    EXPECT_THROW(power(2, 20000), EMathError);
    EXPECT_THROW(power(-2, 20000), EMathError);
    EXPECT_THROW(power(-1, 1e30L), EMathError);
}

// Out-of-domain arguments, overflow and non-finite inputs all surface as EMathError rather than as
// a NaN or infinite result.
TEST(Unguarded, FailuresReachTheCaller)
{
    // 11400 throws, while 11000 in Values gave 1.
    EXPECT_THROW(plain_tanh(11400), EMathError);
    EXPECT_THROW(plain_tanh(-11400), EMathError);
    EXPECT_THROW(plain_sinh(11400), EMathError);
    EXPECT_THROW(plain_cosh(-11400), EMathError);
    // Both the boundary argument 1 and values beyond [-1, 1] are expected to throw here, as is
    // arccos(0) below.
    EXPECT_THROW(plain_arcsin(1), EMathError);
    EXPECT_THROW(plain_arcsin(-1.5L), EMathError);
    EXPECT_THROW(plain_arccos(0), EMathError);
    EXPECT_THROW(plain_arccos(2), EMathError);
    EXPECT_THROW(plain_arcosh(0.5L), EMathError);
    EXPECT_THROW(plain_artanh(1), EMathError);
    EXPECT_THROW(log_base(1, 5), EMathError);
    EXPECT_THROW(log_base(10, 0), EMathError);
    EXPECT_THROW(log_base(10, -1), EMathError);
    EXPECT_THROW(log_base(0, 5), EMathError);
    // A 1e2500 argument and products of 1e6000 overflow extended.
    EXPECT_THROW(maths95::hypot(1e2500L, 0), EMathError);
    EXPECT_THROW(dot_product(1e3000L, 1, 1e3000L, 1), EMathError);
    // NaN and infinity reach the degree routines and plain_arsinh and must throw.
    const extended nan_value = std::numeric_limits<extended>::quiet_NaN();
    EXPECT_THROW(sin_deg(nan_value), EMathError);
    EXPECT_THROW(cos_deg(std::numeric_limits<extended>::infinity()), EMathError);
    EXPECT_THROW(arctan_deg(nan_value), EMathError);
    EXPECT_THROW(plain_arsinh(nan_value), EMathError);
}

// One example: the raw value, whether only whole steps are allowed, and the step expected.
struct StepCase {
    bool integer_only;
    extended raw;
    extended step;
};

// 3 gives 5 and 10 gives 20, yet 1, 0.1 and 0.01 keep their value; -3 gives the same 5 as 3; 0
// gives 0.1, or 1 when only whole steps are allowed, which also lift 0.3 and 0.02 to 1 while 45
// still gives 50.
TEST(NiceStep, Examples)
{
    const StepCase cases[] = {
        {false, 3, 5},        {false, 7, 10},       {false, 10, 20},      {false, 1, 1},
        {false, 0.15L, 0.2L}, {false, 0.05L, 0.1L}, {false, 0.01L, 0.01L}, {false, -3, 5},
        {false, 0, 0.1L},     {true, 0.3L, 1},      {true, 3, 5},         {true, 0, 1},
        {false, 2, 5},        {false, 5, 10},       {false, 0.1L, 0.1L},  {false, 20, 50},
        {false, 1000, 2000},  {false, 0.001L, 0.001L}, {false, 0.002L, 0.005L},
        {false, 0.0049L, 0.005L}, {false, 0.3L, 0.5L}, {false, 0.7L, 1},   {false, 1.5L, 2},
        {false, 99, 100},     {false, 123456, 200000}, {false, 1e-7L, 1e-7L},
        {false, 5e-7L, 1e-6L}, {false, 1e20L, 2e20L}, {false, 3e30L, 5e30L}, {true, 0.02L, 1},
        {true, 45, 50},
    };
    // The raw value is printed with any failure, prefixed with "integer " for whole-step cases.
    for (const StepCase& c : cases)
        EXPECT_EQ(nice_step(c.integer_only, c.raw), c.step)
            << (c.integer_only ? "integer " : "") << static_cast<double>(c.raw);
}

// The largest, smallest subnormal, infinite and NaN inputs must still give a finite step above
// zero.
TEST(NiceStep, ExtremeMagnitudesStayFiniteAndPositive)
{
    const extended raws[] = {1e4931L, LDBL_MAX, -LDBL_MAX, 1e-4930L, LDBL_TRUE_MIN,
                             std::numeric_limits<extended>::infinity(),
                             std::numeric_limits<extended>::quiet_NaN()};
    for (extended raw : raws) {
        const extended s = nice_step(false, raw);
        EXPECT_TRUE(std::isfinite(s)) << static_cast<double>(raw);
        EXPECT_GT(s, 0) << static_cast<double>(raw);
    }
}

} // namespace
