#include "formula/reference_maths.h"

#include "mathlib/checked_arithmetic.h"
#include "mathlib/maths95.h"

#include <cmath>

namespace reference {
namespace {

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

} // namespace

extended safe_power(int& err, extended base, extended exponent)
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

extended safe_tan(int& err, extended x)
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

extended safe_tan_deg(int& err, extended x) { return safe_tan(err, x * extended_pi / 180); }

extended sin_deg(extended x) { return checked(std::sin(checked(x * extended_pi / 180))); }

extended cos_deg(extended x) { return checked(std::cos(checked(x * extended_pi / 180))); }

} // namespace reference
