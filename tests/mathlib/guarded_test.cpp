// The guarded routines: one table of (routine, arguments -> value, flag).
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Expected angles use the library's own extended_pi.
constexpr extended pi = extended_pi;
// eps is the step of extended at 1; the default tolerance allows 64 of them.
constexpr extended eps = LDBL_EPSILON;
// These feed the rows where NaN and infinity inputs must come back finite with flag 1.
const extended nan_value = std::numeric_limits<extended>::quiet_NaN();
const extended inf_value = std::numeric_limits<extended>::infinity();

// One table row: call labels failure messages, run calls the routine with the flag by reference,
// and value and flag are what it must return and leave behind.
struct GuardedCase {
    const char* call;
    std::function<extended(int&)> run;
    extended value;
    // Failures in the table set 1, except safe_ln, whose non-positive arguments set 2.
    int flag;
    // A fifth value in a row is this tolerance, not the initial flag: a row ending in value, 0, 0
    // expects flag 0 and an exact value, so safe_power(-2, 3) must give exactly -8, and failing
    // rows with tolerance 0 expect exactly 0.
    extended tolerance = 64 * eps; // relative; absolute for expected values below 1
    // Only the safe_ncr and safe_npr rows pass a sixth value, 0; every other row starts from 99.
    int initial_flag = 99;          // the flag before the call: must be overwritten
};

// Reference for log_factorial at large n: the Stirling series for ln n! up to its 1/(360 n^3)
// term; at n = 2147000000 the next term, 1/(1260 n^5), is far below extended precision.
extended stirling_log_factorial(extended n)
{
    return n * std::log(n) - n + 0.5L * std::log(2 * pi * n) + 1 / (12 * n) - 1 / (360 * n * n * n);
}

// Failed calls return 0, except safe_divide with 1e2400L, safe_tan of NaN with 1e4000L, and
// overflowing safe_sinh and safe_cosh with plus or minus 1e4900L. Negative bases in safe_power
// need whole exponents, and 2.0000001 already counts as whole, giving 4; underflow to 0 is not a
// failure. safe_root takes 3.000001 as an odd root of -8 but rejects 3.00002. In the factorial and
// int routines the last argument is how far from a whole number the input may lie: 2.9 is within
// 0.3 of 3, 2.5 only within 0.6.
const GuardedCase guarded_cases[] = {
    // safe_divide
    {"safe_divide(6, 3)", [](int& e) { return safe_divide(e, 6, 3); }, 2, 0},
    {"safe_divide(1, 0)", [](int& e) { return safe_divide(e, 1, 0); }, 1e2400L, 1},
    {"safe_divide(1, 1e-1201)", [](int& e) { return safe_divide(e, 1, 1e-1201L); }, 1e2400L, 1},
    {"safe_divide(2e1200, 1)", [](int& e) { return safe_divide(e, 2e1200L, 1); }, 1e2400L, 1},
    {"safe_divide(1e1200, 1e-1200) at both limits",
     [](int& e) { return safe_divide(e, 1e1200L, 1e-1200L); }, 1e1200L / 1e-1200L, 0},
    {"safe_divide(-1e1200, -1e-1200)", [](int& e) { return safe_divide(e, -1e1200L, -1e-1200L); },
     1e1200L / 1e-1200L, 0},
    {"safe_divide(NaN, 1)", [](int& e) { return safe_divide(e, nan_value, 1); }, 1e2400L, 1},
    {"safe_divide(1, inf)", [](int& e) { return safe_divide(e, 1, inf_value); }, 1e2400L, 1},
    // safe_power
    {"safe_power(2, 10)", [](int& e) { return safe_power(e, 2, 10); }, 1024, 0},
    {"safe_power(-2, 3)", [](int& e) { return safe_power(e, -2, 3); }, -8, 0, 0},
    // Whole powers of negative bases: the product of the factors.
    {"safe_power(-2, -2)", [](int& e) { return safe_power(e, -2, -2); }, 0.25L, 0, 0},
    {"safe_power(-3, 0)", [](int& e) { return safe_power(e, -3, 0); }, 1, 0, 0},
    {"safe_power(-8, 1/3)", [](int& e) { return safe_power(e, -8, 1.0L / 3); }, 0, 1},
    {"safe_power(0, 0)", [](int& e) { return safe_power(e, 0, 0); }, 0, 1},
    {"safe_power(0, 2)", [](int& e) { return safe_power(e, 0, 2); }, 0, 0},
    {"safe_power(0, -1)", [](int& e) { return safe_power(e, 0, -1); }, 0, 1},
    {"safe_power(2, 20000)", [](int& e) { return safe_power(e, 2, 20000); }, 0, 1},
    {"safe_power(-2, 2.0000001) whole by is_integer",
     [](int& e) { return safe_power(e, -2, 2.0000001L); }, 4, 0, 0},
    {"safe_power(-1, 1999999999)", [](int& e) { return safe_power(e, -1, 1999999999); }, -1, 0, 0},
    {"safe_power(-1, 2000000000)", [](int& e) { return safe_power(e, -1, 2000000000); }, 1, 0, 0},
    {"safe_power(-1.0000001, 1e9) squaring",
     [](int& e) { return safe_power(e, -1.0000001L, 1e9L); }, std::pow(1.0000001L, 1e9L), 0,
     1e-14L},
    {"safe_power(-2, 2000000000) overflows", [](int& e) { return safe_power(e, -2, 2000000000); },
     0, 1},
    {"safe_power(-2, -2000000000) underflows", [](int& e) { return safe_power(e, -2, -2000000000); },
     0, 0},
    {"safe_power(-1e-3000, -2) overflows", [](int& e) { return safe_power(e, -1e-3000L, -2); }, 0, 1},
    {"safe_power(-1, 3e9) beyond the saturation", [](int& e) { return safe_power(e, -1, 3e9L); }, 0,
     1},
    {"safe_power(-1, 2146999999) odd", [](int& e) { return safe_power(e, -1, 2146999999); }, -1, 0, 0},
    {"safe_power(NaN, 2)", [](int& e) { return safe_power(e, nan_value, 2); }, 0, 1},
    // safe_root
    {"safe_root(-8, 3)", [](int& e) { return safe_root(e, -8, 3); }, -2, 0},
    {"safe_root(-8, 3.000001)", [](int& e) { return safe_root(e, -8, 3.000001L); },
     -std::exp(std::log(8.0L) / 3.000001L), 0},
    {"safe_root(-8, -3)", [](int& e) { return safe_root(e, -8, -3); }, 0, 1},
    {"safe_root(-8, 2)", [](int& e) { return safe_root(e, -8, 2); }, 0, 1},
    {"safe_root(-8, 2.5)", [](int& e) { return safe_root(e, -8, 2.5L); }, 0, 1},
    {"safe_root(-8, 3.00002)", [](int& e) { return safe_root(e, -8, 3.00002L); }, 0, 1},
    {"safe_root(8, 0)", [](int& e) { return safe_root(e, 8, 0); }, 0, 1},
    {"safe_root(27, 3)", [](int& e) { return safe_root(e, 27, 3); }, 3, 0},
    {"safe_root(0, 3)", [](int& e) { return safe_root(e, 0, 3); }, 0, 0},
    {"safe_root(0, -3)", [](int& e) { return safe_root(e, 0, -3); }, 0, 1},
    // safe_log and safe_ln
    {"safe_log(10, 1000)", [](int& e) { return safe_log(e, 10, 1000); }, 3, 0},
    {"safe_log(2, 0.125)", [](int& e) { return safe_log(e, 2, 0.125L); }, -3, 0},
    {"safe_log(1, 5)", [](int& e) { return safe_log(e, 1, 5); }, 0, 1},
    {"safe_log(10, -1)", [](int& e) { return safe_log(e, 10, -1); }, 0, 1},
    {"safe_log(-10, 5)", [](int& e) { return safe_log(e, -10, 5); }, 0, 1},
    {"safe_log(10, 0)", [](int& e) { return safe_log(e, 10, 0); }, 0, 1},
    {"safe_ln(e)", [](int& e) { return safe_ln(e, std::exp(1.0L)); }, 1, 0},
    {"safe_ln(0)", [](int& e) { return safe_ln(e, 0); }, 0, 2},
    {"safe_ln(-1)", [](int& e) { return safe_ln(e, -1); }, 0, 2},
    {"safe_ln(1e-4900)", [](int& e) { return safe_ln(e, 1e-4900L); }, -4900 * std::log(10.0L), 0},
    // safe_exp, safe_sinh, safe_cosh
    {"safe_exp(1)", [](int& e) { return safe_exp(e, 1); }, std::exp(1.0L), 0},
    {"safe_exp(11300)", [](int& e) { return safe_exp(e, 11300); }, std::exp(11300.0L), 0},
    {"safe_exp(-11300)", [](int& e) { return safe_exp(e, -11300); }, std::exp(-11300.0L), 0},
    {"safe_exp(-11300.5)", [](int& e) { return safe_exp(e, -11300.5L); }, 0, 1},
    {"safe_exp(-20000)", [](int& e) { return safe_exp(e, -20000); }, 0, 1},
    {"safe_exp(11300.5)", [](int& e) { return safe_exp(e, 11300.5L); }, 0, 1},
    {"safe_sinh(1)", [](int& e) { return safe_sinh(e, 1); }, std::sinh(1.0L), 0},
    {"safe_sinh(-20000)", [](int& e) { return safe_sinh(e, -20000); }, -1e4900L, 1},
    {"safe_sinh(20000)", [](int& e) { return safe_sinh(e, 20000); }, 1e4900L, 1},
    {"safe_sinh(11300)", [](int& e) { return safe_sinh(e, 11300); }, std::sinh(11300.0L), 0},
    {"safe_cosh(0)", [](int& e) { return safe_cosh(e, 0); }, 1, 0},
    {"safe_cosh(-20000)", [](int& e) { return safe_cosh(e, -20000); }, 1e4900L, 1},
    {"safe_cosh(20000)", [](int& e) { return safe_cosh(e, 20000); }, 1e4900L, 1},
    // safe_tan
    {"safe_tan(pi/4)", [](int& e) { return safe_tan(e, pi / 4); }, 1, 0},
    {"safe_tan(0)", [](int& e) { return safe_tan(e, 0); }, 0, 0},
    {"safe_tan(NaN)", [](int& e) { return safe_tan(e, nan_value); }, 1e4000L, 1},
    {"safe_tan_deg(45)", [](int& e) { return safe_tan_deg(e, 45); }, 1, 0},
    {"safe_tan_deg(-135)", [](int& e) { return safe_tan_deg(e, -135); }, 1, 0},
    // inverse circular functions
    {"safe_arcsin(1)", [](int& e) { return safe_arcsin(e, 1); }, pi / 2, 0},
    {"safe_arcsin(-1)", [](int& e) { return safe_arcsin(e, -1); }, -pi / 2, 0},
    {"safe_arcsin(0.5)", [](int& e) { return safe_arcsin(e, 0.5L); }, pi / 6, 0},
    {"safe_arcsin(1.0000001)", [](int& e) { return safe_arcsin(e, 1.0000001L); }, 0, 1},
    {"safe_arcsin(-1.0000001)", [](int& e) { return safe_arcsin(e, -1.0000001L); }, 0, 1},
    {"safe_arcsin_deg(1)", [](int& e) { return safe_arcsin_deg(e, 1); }, 90, 0},
    {"safe_arcsin_deg(2)", [](int& e) { return safe_arcsin_deg(e, 2); }, 0, 1},
    {"safe_arccos(-1)", [](int& e) { return safe_arccos(e, -1); }, pi, 0},
    {"safe_arccos(1)", [](int& e) { return safe_arccos(e, 1); }, 0, 0},
    {"safe_arccos(0)", [](int& e) { return safe_arccos(e, 0); }, pi / 2, 0},
    {"safe_arccos(1e-4001)", [](int& e) { return safe_arccos(e, 1e-4001L); }, pi / 2, 0},
    {"safe_arccos(0.5)", [](int& e) { return safe_arccos(e, 0.5L); }, pi / 3, 0},
    {"safe_arccos(-0.5)", [](int& e) { return safe_arccos(e, -0.5L); }, 2 * pi / 3, 0},
    {"safe_arccos(1.0000001)", [](int& e) { return safe_arccos(e, 1.0000001L); }, 0, 1},
    {"safe_arccos_deg(-1)", [](int& e) { return safe_arccos_deg(e, -1); }, 180, 0},
    {"safe_arccos_deg(0.5)", [](int& e) { return safe_arccos_deg(e, 0.5L); }, 60, 0},
    {"safe_arccos_deg(-3)", [](int& e) { return safe_arccos_deg(e, -3); }, 0, 1},
    // inverse hyperbolic functions
    {"safe_arcosh(1)", [](int& e) { return safe_arcosh(e, 1); }, 0, 0},
    {"safe_arcosh(cosh 2)", [](int& e) { return safe_arcosh(e, std::cosh(2.0L)); }, 2, 0},
    {"safe_arcosh(0.5)", [](int& e) { return safe_arcosh(e, 0.5L); }, 0, 1},
    {"safe_artanh(0.5)", [](int& e) { return safe_artanh(e, 0.5L); }, 0.5L * std::log(3.0L), 0},
    {"safe_artanh(1)", [](int& e) { return safe_artanh(e, 1); }, 0, 1},
    {"safe_artanh(-1)", [](int& e) { return safe_artanh(e, -1); }, 0, 1},
    // safe_factorial and safe_int
    {"safe_factorial(1754, 0.3)", [](int& e) { return safe_factorial(e, 1754, 0.3L); },
     factorial(1754), 0},
    {"safe_factorial(1754.2, 0.3)", [](int& e) { return safe_factorial(e, 1754.2L, 0.3L); }, 0, 1},
    {"safe_factorial(3.2, 0.3)", [](int& e) { return safe_factorial(e, 3.2L, 0.3L); }, 6, 0, 0},
    {"safe_factorial(3.4, 0.3)", [](int& e) { return safe_factorial(e, 3.4L, 0.3L); }, 0, 1},
    {"safe_factorial(0, 0.3)", [](int& e) { return safe_factorial(e, 0, 0.3L); }, 1, 0, 0},
    {"safe_factorial(-1, 0.3)", [](int& e) { return safe_factorial(e, -1, 0.3L); }, 0, 1},
    {"safe_int(2.9, 0.3)", [](int& e) { return safe_int(e, 2.9L, 0.3L); }, 3, 0, 0},
    {"safe_int(-2.8, 0.3)", [](int& e) { return safe_int(e, -2.8L, 0.3L); }, -3, 0, 0},
    {"safe_int(2.5, 0.3)", [](int& e) { return safe_int(e, 2.5L, 0.3L); }, 0, 1},
    {"safe_int(2.5, 0.6)", [](int& e) { return safe_int(e, 2.5L, 0.6L); }, 3, 0, 0},
    {"safe_int(3e9, 0.3) saturated, not within the latitude",
     [](int& e) { return safe_int(e, 3e9L, 0.3L); }, 0, 1},
    // selections; these only ever set the flag, so it starts at 0
    {"safe_ncr(5, 2, 0.3)", [](int& e) { return safe_ncr(e, 5, 2, 0.3L); }, 10, 0, 64 * eps, 0},
    {"safe_ncr(5, 0, 0.3)", [](int& e) { return safe_ncr(e, 5, 0, 0.3L); }, 1, 0, 64 * eps, 0},
    {"safe_ncr(5.1, 1.9, 0.3)", [](int& e) { return safe_ncr(e, 5.1L, 1.9L, 0.3L); }, 10, 0,
     64 * eps, 0},
    {"safe_ncr(3000, 2, 0.3)", [](int& e) { return safe_ncr(e, 3000, 2, 0.3L); }, 4498500, 0,
     1e-14L, 0},
    {"safe_ncr(2, 5, 0.3)", [](int& e) { return safe_ncr(e, 2, 5, 0.3L); }, 0, 1, 0, 0},
    {"safe_ncr(-1, 0, 0.3)", [](int& e) { return safe_ncr(e, -1, 0, 0.3L); }, 0, 1, 0, 0},
    {"safe_ncr(5, -1, 0.3)", [](int& e) { return safe_ncr(e, 5, -1, 0.3L); }, 0, 1, 0, 0},
    {"safe_ncr(5.5, 2, 0.3)", [](int& e) { return safe_ncr(e, 5.5L, 2, 0.3L); }, 0, 1, 0, 0},
    {"safe_ncr(5, 2.5, 0.3)", [](int& e) { return safe_ncr(e, 5, 2.5L, 0.3L); }, 0, 1, 0, 0},
    {"safe_npr(5, 2, 0.3)", [](int& e) { return safe_npr(e, 5, 2, 0.3L); }, 20, 0, 64 * eps, 0},
    {"safe_npr(5, 5, 0.3)", [](int& e) { return safe_npr(e, 5, 5, 0.3L); }, 120, 0, 64 * eps, 0},
    {"safe_npr(2, 5, 0.3)", [](int& e) { return safe_npr(e, 2, 5, 0.3L); }, 0, 1, 0, 0},
    {"safe_npr(2000000000, 1, 0.3) in bounded time",
     [](int& e) { return safe_npr(e, 2000000000, 1, 0.3L); }, 2000000000, 0, 1e-7L, 0},
    {"log_factorial(5, 0.3)", [](int& e) { return log_factorial(e, 5, 0.3L); }, std::log(120.0L), 0},
    {"log_factorial(0, 0.3)", [](int& e) { return log_factorial(e, 0, 0.3L); }, 0, 0},
    {"log_factorial(-0.2, 0.3)", [](int& e) { return log_factorial(e, -0.2L, 0.3L); }, 0, 0},
    {"log_factorial(-0.6, 0.3)", [](int& e) { return log_factorial(e, -0.6L, 0.3L); }, 0, 1},
    {"log_factorial(4.5, 0.3)", [](int& e) { return log_factorial(e, 4.5L, 0.3L); }, 0, 1},
    {"log_factorial(1755, 0.3)", [](int& e) { return log_factorial(e, 1755, 0.3L); },
     std::log(factorial(1754)) + std::log(1755.0L), 0, 1e-17L},
    {"log_factorial(2147000000, 0.3)", [](int& e) { return log_factorial(e, 2147000000, 0.3L); },
     stirling_log_factorial(2147000000), 0, 1e-17L},
    // polar_angle
    {"polar_angle(0, 0)", [](int& e) { return polar_angle(e, 0, 0); }, 0, 1},
    {"polar_angle(1e-4001, -1e-4001)", [](int& e) { return polar_angle(e, 1e-4001L, -1e-4001L); }, 0,
     1},
    {"polar_angle(1, 0)", [](int& e) { return polar_angle(e, 1, 0); }, 0, 0},
    {"polar_angle(1, 1)", [](int& e) { return polar_angle(e, 1, 1); }, pi / 4, 0},
    {"polar_angle(0, 1)", [](int& e) { return polar_angle(e, 0, 1); }, pi / 2, 0},
    {"polar_angle(-1, 0)", [](int& e) { return polar_angle(e, -1, 0); }, pi, 0},
    {"polar_angle(-1, -1)", [](int& e) { return polar_angle(e, -1, -1); }, 5 * pi / 4, 0},
    {"polar_angle(0, -1)", [](int& e) { return polar_angle(e, 0, -1); }, 3 * pi / 2, 0},
    {"polar_angle(1, -1)", [](int& e) { return polar_angle(e, 1, -1); }, 7 * pi / 4, 0},
    {"polar_angle(1e-1300, 1e-1300)", [](int& e) { return polar_angle(e, 1e-1300L, 1e-1300L); },
     pi / 4, 0},
    {"polar_angle(-1e1300, 1e1300)", [](int& e) { return polar_angle(e, -1e1300L, 1e1300L); },
     3 * pi / 4, 0},
    {"polar_angle(1e-3000, 0)", [](int& e) { return polar_angle(e, 1e-3000L, 0); }, 0, 0},
    {"polar_angle(-1e-3000, 0)", [](int& e) { return polar_angle(e, -1e-3000L, 0); }, pi, 0},
    {"polar_angle(NaN, 1)", [](int& e) { return polar_angle(e, nan_value, 1); }, 0, 1},
    // sin_between: P1 (0, 0), P2 (1, 0)
    {"sin_between left turn", [](int& e) { return sin_between(e, 0, 0, 1, 0, 1, 1); }, -1, 0},
    {"sin_between right turn", [](int& e) { return sin_between(e, 0, 0, 1, 0, 2, -1); },
     1 / std::sqrt(2.0L), 0},
    {"sin_between straight on", [](int& e) { return sin_between(e, 0, 0, 1, 0, 5, 0); }, 0, 0},
    {"sin_between P2 = P3", [](int& e) { return sin_between(e, 0, 0, 1, 0, 1, 0); }, 0, 0},
    {"sin_between P1 = P2", [](int& e) { return sin_between(e, 1, 0, 1, 0, 2, 2); }, 0, 1},
    {"sin_between far points", [](int& e) { return sin_between(e, 0, 0, 1e1300L, 0, 1e1300L, 1e1300L); },
     -1, 0},
    // cos_between
    {"cos_between perpendicular", [](int& e) { return cos_between(e, 1, 0, 0, 3); }, 0, 0},
    {"cos_between 45 degrees", [](int& e) { return cos_between(e, 2, 0, 1, 1); }, 1 / std::sqrt(2.0L), 0},
    {"cos_between opposite", [](int& e) { return cos_between(e, 1, 1, -2, -2); }, -1, 0},
    {"cos_between null vector", [](int& e) { return cos_between(e, 0, 0, 1, 0); }, 0, 1},
    {"cos_between short vector", [](int& e) { return cos_between(e, 1, 0, 1e-1201L, 0); }, 0, 1},
    {"cos_between long vectors", [](int& e) { return cos_between(e, 1e3000L, 0, 1e3000L, 1e3000L); },
     1 / std::sqrt(2.0L), 0},
};

// Value-parameterised fixture: each row of guarded_cases becomes its own test.
class GuardedTable : public ::testing::TestWithParam<GuardedCase> {};

TEST_P(GuardedTable, GivesValueAndFlag)
{
    const GuardedCase& c = GetParam();
    // Starting from 99 shows whether a routine writes the flag on success; one that left it alone
    // would report 99, not 0.
    int err = c.initial_flag;
    // run passes err by reference, so the routine writes straight into this local.
    const extended v = c.run(err);
    EXPECT_EQ(err, c.flag) << c.call;
    // The value must be finite even when the flag reports a failure.
    EXPECT_TRUE(std::isfinite(v)) << c.call;
    // For safe_power(2, 10) the limit is 1024 * 64 * eps; for safe_arcsin(0.5), whose pi / 6 is
    // below 1, it is 64 * eps itself, and a tolerance of 0 makes the comparison exact.
    const extended scale = std::fabs(c.value) > 1 ? std::fabs(c.value) : 1;
    EXPECT_LE(std::fabs(v - c.value), c.tolerance * scale)
        << c.call << ": got " << static_cast<double>(v) << ", expected "
        << static_cast<double>(c.value);
}

// Instance names are indices, so the call string printed with each failure identifies the row.
INSTANTIATE_TEST_SUITE_P(Maths95, GuardedTable, ::testing::ValuesIn(guarded_cases));

// safe_ncr only ever sets the flag, so an earlier failure survives a later good call.
TEST(GuardedRoutines, SelectionsLeaveASetFlagAlone)
{
    // err starts at 1 as if an earlier call had failed.
    int err = 1;
    EXPECT_NEAR(static_cast<double>(safe_ncr(err, 5, 2, 0.3L)), 10.0, 1e-12);
    EXPECT_EQ(err, 1);
}

// C(2000000000, 1000000000) is about 2^2000000000, far past the largest extended near 2^16384, and
// the call must throw EMathError rather than return.
TEST(GuardedRoutines, SelectionBeyondTheExtendedRangeThrows)
{
    int err = 0;
    EXPECT_THROW(safe_ncr(err, 2000000000, 1000000000, 0.3L), EMathError);
}

// The exact angle 2π - 1e-30 lies within half a step of 2π in extended, so a plainly rounded
// result would be 2π itself; it must stay in [0, 2π).
TEST(GuardedRoutines, PolarAngleStaysBelowTwoPi)
{
    int err = 0;
    const extended a = polar_angle(err, 1, -1e-30L);
    EXPECT_EQ(err, 0);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * pi);
    // A y of -0 must not yield -0.
    EXPECT_FALSE(std::signbit(polar_angle(err, 1, -0.0L)));
}

// Every routine, fed every special value in each argument position, must return a finite value
// without throwing; only the selections may throw, as below.
TEST(GuardedRoutines, NeverThrowNorLetNaNOrInfinityOut)
{
    // 11356.6 sits just above ln(LDBL_MAX), about 11356.52, where exp first overflows; -1e4932 is
    // near the lowest extended; 2147000000 and 3e9 lie at and beyond the point where float_to_int
    // saturates.
    const extended specials[] = {0,          -0.0L,      1,         -1,        0.5L,
                                 -0.5L,      1e-4000L,   -1e-4900L, 1e4000L,   -1e4932L,
                                 11356.6L,   -11356.6L,  2147000000, 3e9L,     nan_value,
                                 inf_value,  -inf_value, LDBL_TRUE_MIN};
    using Unary = extended (*)(int&, extended);
    using Binary = extended (*)(int&, extended, extended);
    // The pointer arrays need each routine to match the signature exactly; those taking a latitude
    // as their last argument fit Binary.
    const Unary unary[] = {safe_ln,     safe_exp,     safe_sinh,       safe_cosh,
                           safe_tan,    safe_arcsin,  safe_arccos,     safe_arcosh,
                           safe_artanh, safe_tan_deg, safe_arcsin_deg, safe_arccos_deg};
    const Binary binary[] = {safe_divide, safe_power, safe_root, safe_log, polar_angle,
                             safe_factorial, safe_int, log_factorial};
    for (extended a : specials) {
        for (Unary f : unary) {
            int err = 0;
            EXPECT_TRUE(std::isfinite(f(err, a))) << static_cast<double>(a);
        }
        // With 18 specials this makes 324 argument pairs per binary routine.
        for (extended b : specials) {
            for (Binary f : binary) {
                int err = 0;
                EXPECT_TRUE(std::isfinite(f(err, a, b)))
                    << static_cast<double>(a) << ", " << static_cast<double>(b);
            }
            // From here one flag is shared by the calls, which is harmless because only finiteness
            // is checked.
            int err = 0;
            // Arguments go in crossed, (a, b) against (b, a), so each pair of specials meets in
            // both vectors.
            EXPECT_TRUE(std::isfinite(cos_between(err, a, b, b, a)));
            EXPECT_TRUE(std::isfinite(sin_between(err, a, b, 1, 2, b, a)));
            // the selections' final exponential may fail outward, but only as EMathError
            for (auto f : {safe_ncr, safe_npr}) {
                try {
                    EXPECT_TRUE(std::isfinite(f(err, a, b, 0.3L)));
                } catch (const EMathError&) {
                    // The catch takes only EMathError, so any other exception type still fails the
                    // test.
                    EXPECT_EQ(a, 2147000000);
                }
            }
        }
    }
}

} // namespace
