/*
 * Pairs old and new numeric routines for the frozen evaluator. Each public routine computes the
 * earlier value (C library sin, cos and pow, or a local copy of the earlier checks) and the
 * current value, records how the two differ in one of two file-wide Routine_differences counters,
 * and returns the current value. Powers are counted in one counter and circular functions in the
 * other. Negative bases raised to whole powers get their own set of fields, including a worst
 * difference in units in the last place. Routines that signal failure by throwing EMathError are
 * turned into error flags first, so that one comparison path serves both styles.
 */
#include "formula/reference_maths.h"

#include "mathlib/checked_arithmetic.h"
#include "mathlib/circular.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace reference {
namespace {

// File-wide totals that build up across every call until a caller resets them through the
// references returned below.
Routine_differences powers, circulars;

// Raises the magnitude and restores the sign for odd n, e.g. base -2, n 3 gives pow(2, 3) = 8 and
// fmod(3, 2) = 1, so -8.
extended whole_power(extended base, extended n)
{
    const extended magnitude = std::pow(std::fabs(base), n);
    return base < 0 && std::fmod(n, 2.0L) != 0 ? -magnitude : magnitude;
}

extended fail(int& err, extended value)
{
    err = 1;
    return value;
}

// A zero base with an exponent of zero or less, and a negative base with a fractional exponent,
// both fall through to the final failure. For example, (-2, -2) gives 1 / whole_power(-2, 2) =
// 0.25.
extended earlier_safe_power(int& err, extended base, extended exponent)
{
    err = 0;
    if (!std::isfinite(base) || !std::isfinite(exponent))
        return fail(err, 0);
    if (base > 0)
        return safe_exp(err, exponent * std::log(base));
    if (base == 0 && exponent > 0)
        return 0;
    if (base != 0 && exponent == 0)
        return 1;
    if (base < 0 && is_integer(exponent)) {
        extended result;
        if (exponent > 0)
            result = whole_power(base, round_int(exponent));
        else
            result = 1 / whole_power(base, round_int(-exponent));
        if (!std::isfinite(result))
            return fail(err, 0);
        return result;
    }
    return fail(err, 0);
}

// The evaluator's power_of, as it now stands: a square as one product,
// failing for a positive base outside e^-11300 .. e^11300 and for any other
// only where it overflows; the earlier power of a positive base; safe_power
// for the rest.
const extended power_high = std::exp(11300.0L);
const extended power_low = std::exp(-11300.0L);

// Declared here because the definition follows squared_exponent, further down.
extended earlier_squared_power(int& flag, extended base, int n);

extended current_power(int& flag, extended base, extended exponent)
{
    flag = 0;
    if (exponent == 2) {
        const extended result = base * base;
        // A positive base is rejected when its square falls outside the range. For example,
        // 1e-3000 squared is 1e-6000, which is below e^-11300 (about 1e-4907), so it fails. A zero
        // or negative base only needs a finite square.
        if ((result >= power_low && result <= power_high) || (base <= 0 && std::isfinite(result)))
            return result;
        flag = 1;
        return 0;
    }
    if (base > 0 && squared_exponent(exponent))
        return earlier_squared_power(flag, base, static_cast<int>(exponent));
    // Resolves to the library routine in the global namespace, not to reference::safe_power, which
    // would recurse.
    return ::safe_power(flag, base, exponent);
}

// Compares only the first 10 bytes of the representation, so any bytes beyond them never cause a
// mismatch.
bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Counts the pair (earlier, current) into the unit, failure and larger
// counters given.
void count_difference(long& units, long& failures, long& larger, extended& worst_relative, int earlier_err,
                      extended earlier, int current_err, extended current)
{
    // The cases are tried in order. Agreement covers both failing, identical bits, +0 against -0,
    // and any two NaNs. Only a finite earlier value can count as one unit apart.
    if (earlier_err != current_err)
        ++failures;
    else if (earlier_err != 0 || same_bits(earlier, current) || (earlier == 0 && current == 0) ||
             (std::isnan(earlier) && std::isnan(current)))
        ;
    else if (std::isfinite(earlier) && std::nextafter(earlier, current) == current)
        ++units;
    else {
        ++larger;
        const extended relative = std::fabs((current - earlier) / earlier);
        // The negated test also lets a NaN ratio replace the worst value.
        if (!(relative <= worst_relative))
            worst_relative = relative;
    }
}

// Counts the pair (earlier, current) and hands on current.
extended compared(Routine_differences& counts, int earlier_err, extended earlier, int current_err, extended current)
{
    ++counts.calls;
    count_difference(counts.unit_differences, counts.failure_differences, counts.larger_differences,
                     counts.worst_relative, earlier_err, earlier, current_err, current);
    // Returning the current value means the frozen evaluator goes on computing exactly as the fast
    // one does.
    return current;
}

// The same for routines that raise: a raise is a failure.
template <typename F>
void run_raising(F f, extended x, int& err, extended& value)
{
    try {
        value = f(x);
        err = 0;
    } catch (const EMathError&) {
        value = 0;
        err = 1;
    }
}

// Runs both routines and then rethrows only when the current one raised. The caller sees the
// current behaviour, while the earlier failure is only counted.
template <typename Earlier, typename Current>
extended compared_raising(Earlier earlier, Current current, extended x)
{
    int earlier_err = 0, current_err = 0;
    extended earlier_value = 0, current_value = 0;
    run_raising(earlier, x, earlier_err, earlier_value);
    run_raising(current, x, current_err, current_value);
    compared(circulars, earlier_err, earlier_value, current_err, current_value);
    if (current_err != 0)
        throw EMathError("Invalid floating point operation");
    return current_value;
}

extended earlier_safe_tan(int& err, extended x)
{
    err = 0;
    if (!std::isfinite(x))
        return fail(err, 1e4000L);
    const extended c = std::cos(x);
    if (c == 0)
        return fail(err, 1e4000L);
    const extended t = std::sin(x) / c;
    if (!std::isfinite(t))
        return fail(err, 1e4000L);
    return t;
}

} // namespace

Routine_differences& power_differences() { return powers; }
Routine_differences& circular_differences() { return circulars; }

bool squared_exponent(extended exponent)
{
    // The cast test rejects fractions, e.g. 2.5 truncates to 2, which is not equal to 2.5.
    return exponent >= -64 && exponent <= 64 && static_cast<int>(exponent) == exponent;
}

namespace {

// A positive base to a whole power of at most 64 in size, by repeated
// squaring, failing where the result leaves e^-11300 .. e^11300.
extended earlier_squared_power(int& flag, extended base, int n)
{
    unsigned m = static_cast<unsigned>(n < 0 ? -n : n);
    extended result = 1, square = base;
    // Square-and-multiply on the magnitude. For n = 5 (binary 101): result becomes b, then square
    // becomes b^4, then result becomes b^5. The final squaring is skipped, so a square that is
    // never used cannot overflow.
    while (m != 0) {
        if (m & 1u)
            result *= square;
        m >>= 1;
        if (m != 0)
            square *= square;
    }
    if (n < 0)
        result = 1 / result;
    // The negated range test also fails a NaN result.
    if (!(result >= power_low && result <= power_high)) {
        flag = 1;
        return 0;
    }
    return result;
}

} // namespace

extended earlier_positive_power(int& flag, extended base, extended exponent)
{
    if (!squared_exponent(exponent))
        return earlier_safe_power(flag, base, exponent);
    return earlier_squared_power(flag, base, static_cast<int>(exponent));
}

extended safe_power(int& err, extended base, extended exponent)
{
    int earlier_err = 0;
    const extended earlier = earlier_safe_power(earlier_err, base, exponent);
    const extended current = current_power(err, base, exponent);
    // A negative base with a whole exponent is counted apart. Every other call goes to the general
    // power counters.
    if (!(base < 0 && std::isfinite(exponent) && is_integer(exponent)))
        return compared(powers, earlier_err, earlier, err, current);

    Routine_differences& p = powers;
    ++p.negative_calls;
    count_difference(p.negative_unit_differences, p.negative_failure_differences, p.negative_larger_differences,
                     p.negative_worst_relative, earlier_err, earlier, err, current);
    if (earlier_err == 0 && err == 0 && earlier != current) {
        // In units in the last place of the earlier value (subnormals in
        // units of 2^-16445).
        const extended size = std::fabs(earlier);
        // One unit is the gap from the earlier value's magnitude to the next representable value
        // above it. A difference of two such gaps records 2.
        const extended unit = std::nextafter(size, std::numeric_limits<extended>::infinity()) - size;
        const extended units = std::fabs(current - earlier) / unit;
        if (!(units <= p.negative_worst_units))
            p.negative_worst_units = units;
    }
    return current;
}

extended safe_tan(int& err, extended x)
{
    int earlier_err = 0;
    const extended earlier = earlier_safe_tan(earlier_err, x);
    const extended current = ::safe_tan(err, x);
    return compared(circulars, earlier_err, earlier, err, current);
}

extended safe_tan_deg(int& err, extended x)
{
    int earlier_err = 0;
    // The earlier tangent takes radians, so the degrees are converted before the call.
    const extended earlier = earlier_safe_tan(earlier_err, x * extended_pi / 180);
    const extended current = ::safe_tan_deg(err, x);
    return compared(circulars, earlier_err, earlier, err, current);
}

extended sin_deg(extended x)
{
    return compared_raising([](extended v) { return checked(std::sin(checked(v * extended_pi / 180))); },
                            [](extended v) { return ::sin_deg(v); }, x);
}

extended cos_deg(extended x)
{
    return compared_raising([](extended v) { return checked(std::cos(checked(v * extended_pi / 180))); },
                            [](extended v) { return ::cos_deg(v); }, x);
}

// Neither routine reports failure, so only the two values are compared.
extended sine(extended x) { return compared(circulars, 0, std::sin(x), 0, maths95::sine(x)); }

extended cosine(extended x) { return compared(circulars, 0, std::cos(x), 0, maths95::cosine(x)); }

} // namespace reference
