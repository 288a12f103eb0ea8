#include "mathlib/maths95.h"

#include "mathlib/checked_arithmetic.h"
#include "mathlib/circular.h"
#include "mathlib/decimal_digits.h"
#include "mathlib/errors.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr extended two_pi = 2 * extended_pi;
constexpr int largest_factorial = 1754;

bool finite(extended v) { return std::isfinite(v); }


extended checked_divide(extended x, extended y)
{
    if (y == 0) {
        if (x == 0 || std::isnan(x))
            throw EMathError("Invalid floating point operation");
        throw EMathError("Floating point division by zero");
    }
    return checked(x / y);
}

// base to a whole power n >= 0: the magnitude in closed form, the sign from the
// parity of n. May give infinity or 0 (callers check).
extended whole_power(extended base, extended n)
{
    const extended magnitude = std::pow(std::fabs(base), n);
    return base < 0 && std::fmod(n, 2.0L) != 0 ? -magnitude : magnitude;
}

// ---- the product of n factors base --------------------------------------
//
// In integers: the significand M of |base| (or 2^191 / M, cut to 128 bits,
// for a negative n) to the power |n| by squaring, each product cut to its
// top 128 bits, the scale kept apart, so that nothing over- or underflows on
// the way. Each cut leaves the value a little below the exact one, by less
// than 2^-127 of it, and |n| < 2^31 cuts of it at most leave it within
// 2^-94; the one rounding at the end, to 64 bits or to the subnormal grid,
// is then the nearest unless the exact power lies within that of halfway
// between two values (where it comes out within 2^-30 units of the nearest,
// at worst). An exact product (no bit cut) rounds a halfway case to even.

using wide = unsigned __int128;

// The top 128 bits of a * b for a, b in [2^127, 2^128), moved so that bit
// 127 is set; the product is the result times 2^shift (127 or 128); lost
// gains whether a bit set was cut.
inline wide top_product(wide a, wide b, int& shift, bool& lost)
{
    const auto a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const auto b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    const wide p00 = wide{a0} * b0, p01 = wide{a0} * b1, p10 = wide{a1} * b0, p11 = wide{a1} * b1;
    const wide middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    const wide high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    const auto low_high = static_cast<std::uint64_t>(middle), low_low = static_cast<std::uint64_t>(p00);
    if (high >> 127) {
        shift = 128;
        lost |= (low_high | low_low) != 0;
        return high;
    }
    shift = 127;
    lost |= ((low_high << 1) | low_low) != 0;
    return (high << 1) | (low_high >> 63);
}

// a * 2^scale, a in [2^127, 2^128), rounded once to the nearest extended
// (to even where exact and halfway), with the sign given: an infinity
// beyond the range, a subnormal or a signed zero below it.
extended rounded_extended(wide a, long scale, bool lost, bool negative)
{
    const std::uint16_t sign = negative ? extended_bits::sign_bit : 0;
    const long exponent = scale + 127; // of a's top bit
    if (exponent > 16383)
        return negative ? -std::numeric_limits<extended>::infinity() : std::numeric_limits<extended>::infinity();
    // The bits kept (64 of a normal, fewer of a subnormal, whose unit is
    // 2^-16445) and the rest.
    const long cut = exponent >= 1 - extended_bits::bias ? 64 : -(scale + 16445);
    if (cut > 128)
        return from_bits({0, sign});
    std::uint64_t kept = cut == 128 ? 0 : static_cast<std::uint64_t>(a >> cut);
    const wide rest = cut == 128 ? a : a & ((wide{1} << cut) - 1), half = wide{1} << (cut - 1);
    const bool up = rest > half || (rest == half && (lost || (kept & 1) != 0));
    long biased = cut == 64 ? exponent + extended_bits::bias : 0;
    if (up && ++kept == 0) { // 2^64: the next binade
        kept = std::uint64_t{1} << 63;
        if (++biased > 0x7ffe)
            return negative ? -std::numeric_limits<extended>::infinity() : std::numeric_limits<extended>::infinity();
    }
    if (biased == 0 && (kept >> 63) != 0)
        biased = 1; // a subnormal rounded up to the least normal
    return from_bits({kept, static_cast<std::uint16_t>(sign | biased)});
}

// base^n for n >= 1 as the product of n factors base, or 1 divided -n times
// by base for n <= -1, rounded once (see above; 3 and 4 within the small
// range as maths95::cube and maths95::fourth_power): a signed zero or a
// subnormal where it underflows, an infinity where it overflows.
extended product_power(extended base, long n)
{
    const bool negative = base < 0 && (n & 1) != 0;
    const unsigned long m = n < 0 ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    if (m == 0)
        return 1; // no factors (an exponent within 1e-6 of 0)
    if (m == 1)
        return n > 0 ? base : 1 / base;
    if (n > 0 && m <= 4 && maths95::small_power_fits(base))
        return m == 2 ? base * base : m == 3 ? maths95::cube(base) : maths95::fourth_power(base);
    if (m == 2 && n > 0)
        return base * base; // one product, as a square is everywhere
    // |base| = significand * 2^scale, the significand's top bit set.
    const extended_bits bits = bits_of(base);
    const int biased = bits.top & extended_bits::exponent_mask;
    const int shift = __builtin_clzll(bits.mantissa);
    const std::uint64_t significand = bits.mantissa << shift;
    const long scale = (biased == 0 ? 1 : biased) - extended_bits::bias - 63 - shift;
    constexpr std::uint64_t one = std::uint64_t{1} << 63;
    wide factor;
    long factor_scale;
    bool lost = false;
    if (n > 0) {
        factor = wide{significand} << 64;
        factor_scale = scale - 64;
    } else if (significand == one) {
        factor = wide{1} << 127; // a power of two
        factor_scale = -scale - 190;
    } else {
        // 2^191 / significand, in [2^127, 2^128), in two divisions.
        const wide top = wide{1} << 127;
        const wide high = top / significand, rest = (top % significand) << 64;
        factor = high << 64 | rest / significand;
        lost = rest % significand != 0;
        factor_scale = -scale - 191;
    }
    // From left to right through the bits of m. The running value is
    // |base|^(the bits so far), whose size only grows away from 1, so once
    // its scale passes 2^+-20000 the exact result is beyond the range.
    wide r = factor;
    long r_scale = factor_scale;
    for (int bit = 62 - __builtin_clzl(m); bit >= 0 && r_scale >= -20000 && r_scale <= 20000; --bit) {
        int k = 0;
        r = top_product(r, r, k, lost);
        r_scale = 2 * r_scale + k;
        if ((m >> bit) & 1u) {
            r = top_product(r, factor, k, lost);
            r_scale += factor_scale + k;
        }
    }
    if (r_scale < -20000)
        return negative ? -0.0L : 0.0L;
    return rounded_extended(r, r_scale, lost, negative);
}

// 0!, 1!, ... 1754!, each the running product 1 * 2 * ... * n.
const std::array<extended, largest_factorial + 1>& factorial_table()
{
    static const auto table = [] {
        std::array<extended, largest_factorial + 1> t{};
        t[0] = 1;
        for (int k = 1; k <= largest_factorial; ++k)
            t[k] = t[k - 1] * k;
        return t;
    }();
    return table;
}

extended fail(int& err, extended value)
{
    err = 1;
    return value;
}

} // namespace

// ---- guarded routines -------------------------------------------------------

extended safe_divide(int& err, extended x, extended y)
{
    err = 0;
    if (!finite(x) || !finite(y) || std::fabs(y) < 1e-1200L || std::fabs(x) > 1e1200L)
        return fail(err, 1e2400L);
    const extended q = x / y;
    if (!finite(q))
        return fail(err, 1e2400L);
    return q;
}

extended safe_exp(int& err, extended x)
{
    err = 0;
    if (!finite(x) || x < -11300 || x > 11300)
        return fail(err, 0);
    return std::exp(x);
}

extended safe_power(int& err, extended base, extended exponent)
{
    err = 0;
    if (!finite(base) || !finite(exponent))
        return fail(err, 0);
    if (base > 0)
        return safe_exp(err, exponent * std::log(base));
    if (base == 0 && exponent > 0)
        return 0;
    if (base != 0 && exponent == 0)
        return 1;
    if (base < 0 && is_integer(exponent)) {
        // Only an overflow fails; an underflow gives a signed zero or a
        // subnormal.
        const extended result = product_power(base, round_int(exponent));
        if (!finite(result))
            return fail(err, 0);
        return result;
    }
    return fail(err, 0);
}

extended safe_root(int& err, extended x, extended n)
{
    err = 0;
    if (!finite(x) || !finite(n))
        return fail(err, 0);
    if (x >= 0) {
        const extended q = safe_divide(err, 1, n);
        if (err != 0)
            return fail(err, 0);
        return safe_power(err, x, q);
    }
    const int rounded = round_int(n);
    if (std::fabs(n - rounded) < 1e-5L && rounded > 0 && rounded % 2 != 0) {
        const extended root = safe_power(err, -x, 1 / n);
        if (err != 0)
            return fail(err, 0);
        return -root;
    }
    return fail(err, 0);
}

extended safe_log(int& err, extended base, extended x)
{
    err = 0;
    if (!finite(base) || !finite(x) || !(base > 0 && x > 0))
        return fail(err, 0);
    const extended lb = std::log(base);
    if (lb == 0)
        return fail(err, 0);
    const extended r = std::log(x) / lb;
    if (!finite(r))
        return fail(err, 0);
    return r;
}

extended safe_ln(int& err, extended x)
{
    err = 0;
    if (!finite(x))
        return fail(err, 0);
    if (x <= 0) {
        err = 2;
        return 0;
    }
    return std::log(x);
}

extended safe_sinh(int& err, extended x)
{
    err = 0;
    if (std::isnan(x))
        return fail(err, 0);
    if (std::fabs(x) > 11300)
        return fail(err, x < 0 ? -1e4900L : 1e4900L);
    return std::sinh(x);
}

extended safe_cosh(int& err, extended x)
{
    err = 0;
    if (std::isnan(x))
        return fail(err, 0);
    if (std::fabs(x) > 11300)
        return fail(err, 1e4900L);
    return std::cosh(x);
}

extended safe_tan(int& err, extended x)
{
    err = 0;
    if (!finite(x))
        return fail(err, 1e4000L);
    const extended t = maths95::tangent(x);
    if (!finite(t))
        return fail(err, 1e4000L);
    return t;
}

extended safe_arcsin(int& err, extended x)
{
    err = 0;
    if (!finite(x) || std::fabs(x) > 1)
        return fail(err, 0);
    if (x == 1)
        return extended_pi / 2;
    if (x == -1)
        return -extended_pi / 2;
    return std::asin(x);
}

extended safe_arccos(int& err, extended x)
{
    err = 0;
    if (!finite(x) || std::fabs(x) > 1)
        return fail(err, 0);
    if (std::fabs(x) < 1e-4000L)
        return extended_pi / 2;
    if (x == -1)
        return extended_pi;
    return std::acos(x);
}

extended safe_arcosh(int& err, extended x)
{
    err = 0;
    if (!finite(x) || x < 1)
        return fail(err, 0);
    return std::acosh(x);
}

extended safe_artanh(int& err, extended x)
{
    err = 0;
    if (!finite(x) || !(x > -1 && x < 1))
        return fail(err, 0);
    return std::atanh(x);
}

extended safe_factorial(int& err, extended x, extended latitude)
{
    err = 0;
    if (!finite(x) || x < 0 || x > largest_factorial || !near_integer(x, latitude))
        return fail(err, 0);
    return factorial_of_real(x);
}

extended safe_int(int& err, extended x, extended latitude)
{
    err = 0;
    if (!finite(x) || !near_integer(x, latitude))
        return fail(err, 0);
    return round_int(x);
}

extended log_factorial(int& err, extended n, extended latitude)
{
    err = 0;
    if (!finite(n) || n < -0.5L || !near_integer(n, latitude))
        return fail(err, 0);
    const int m = round_int(n);
    if (m <= 1)
        return 0;
    if (m <= largest_factorial)
        return std::log(factorial_table()[m]);
    // ln m! = ln Gamma(m + 1); the reentrant form leaves signgam alone.
    int sign = 0;
    return lgammal_r(static_cast<extended>(m) + 1, &sign);
}

namespace {

// Shared checks of nCr and nPr; false (with err set to 1) when refused.
bool selection_arguments(int& err, extended n, extended r, extended latitude)
{
    if (!finite(n) || !finite(r) || n < -0.5L || r < -0.5L || round_int(r) > round_int(n) ||
        !near_integer(n, latitude) || !near_integer(r, latitude)) {
        err = 1;
        return false;
    }
    return true;
}

} // namespace

extended safe_ncr(int& err, extended n, extended r, extended latitude)
{
    if (!selection_arguments(err, n, r, latitude))
        return 0;
    int e1 = 0, e2 = 0, e3 = 0;
    const extended ln_n = log_factorial(e1, n, latitude);
    const extended ln_r = log_factorial(e2, r, latitude);
    const extended ln_nr = log_factorial(e3, round_int(n - r), latitude);
    if (e1 != 0 || e2 != 0 || e3 != 0) {
        err = 1;
        return 0;
    }
    return checked(std::exp(ln_n - ln_r - ln_nr));
}

extended safe_npr(int& err, extended n, extended r, extended latitude)
{
    if (!selection_arguments(err, n, r, latitude))
        return 0;
    int e1 = 0, e3 = 0;
    const extended ln_n = log_factorial(e1, n, latitude);
    const extended ln_nr = log_factorial(e3, round_int(n - r), latitude);
    if (e1 != 0 || e3 != 0) {
        err = 1;
        return 0;
    }
    return checked(std::exp(ln_n - ln_nr));
}

extended safe_tan_deg(int& err, extended x)
{
    return safe_tan(err, x * extended_pi / 180);
}

extended safe_arcsin_deg(int& err, extended x)
{
    return safe_arcsin(err, x) * 180 / extended_pi;
}

extended safe_arccos_deg(int& err, extended x)
{
    return safe_arccos(err, x) * 180 / extended_pi;
}

extended polar_angle(int& err, extended x, extended y)
{
    err = 0;
    if (!finite(x) || !finite(y) || (std::fabs(x) < 1e-4000L && std::fabs(y) < 1e-4000L))
        return fail(err, 0);
    extended a = std::atan2(y, x);
    if (a < 0)
        a += two_pi;
    if (a >= two_pi) // a tiny negative angle rounds up to 2 pi
        a = 0;
    return a + 0; // no negative zero
}

// ---- unguarded routines ----------------------------------------------------

extended sin_deg(extended x) { return checked(maths95::sine(checked(x * extended_pi / 180))); }

extended cos_deg(extended x) { return checked(maths95::cosine(checked(x * extended_pi / 180))); }

extended arctan_deg(extended x) { return checked(std::atan(checked(x)) * 180 / extended_pi); }

namespace {

// Largest abs(x) whose exponential is finite.
const extended exp_limit = std::log(LDBL_MAX);

void check_exponential(extended x)
{
    checked(x);
    if (std::fabs(x) > exp_limit)
        throw EMathError("Floating point overflow");
}

} // namespace

extended plain_tanh(extended x)
{
    check_exponential(x);
    return std::tanh(x);
}

extended plain_sinh(extended x)
{
    check_exponential(x);
    return checked(std::sinh(x));
}

extended plain_cosh(extended x)
{
    check_exponential(x);
    return checked(std::cosh(x));
}

extended plain_arsinh(extended x) { return checked(std::asinh(checked(x))); }

extended plain_tan(extended x)
{
    return checked(maths95::tangent(checked(x)));
}

extended plain_arcsin(extended x)
{
    checked(x);
    if (std::fabs(x) > 1)
        throw EMathError("Invalid floating point operation");
    if (std::fabs(x) == 1)
        throw EMathError("Floating point division by zero");
    return std::asin(x);
}

extended plain_arccos(extended x)
{
    checked(x);
    if (std::fabs(x) > 1)
        throw EMathError("Invalid floating point operation");
    if (x == 0)
        throw EMathError("Floating point division by zero");
    if (std::fabs(x) < 1 / LDBL_MAX)
        throw EMathError("Floating point overflow");
    return std::acos(x);
}

extended plain_arcosh(extended x)
{
    checked(x);
    if (x < 1)
        throw EMathError("Invalid floating point operation");
    return std::acosh(x);
}

extended plain_artanh(extended x)
{
    checked(x);
    if (std::fabs(x) > 1)
        throw EMathError("Invalid floating point operation");
    if (std::fabs(x) == 1)
        throw EMathError("Floating point division by zero");
    return std::atanh(x);
}

extended power(extended base, extended exponent)
{
    checked(base);
    checked(exponent);
    if (base == 0)
        return 0;
    if (base > 0)
        return checked(std::exp(checked(exponent * std::log(base))));
    const extended count = std::trunc(exponent);
    if (count < 1)
        return 1;
    if (count >= 0x1p63L)
        throw EMathError("Invalid floating point operation");
    return checked(whole_power(base, count));
}

extended log_base(extended base, extended x)
{
    checked(base);
    checked(x);
    if (x <= 0 || base <= 0)
        throw EMathError(x == 0 || base == 0 ? "Floating point division by zero"
                                             : "Invalid floating point operation");
    return checked_divide(std::log(x), std::log(base));
}

extended factorial(int n)
{
    if (n < 0)
        return -1;
    if (n > largest_factorial)
        return -2;
    return factorial_table()[n];
}

extended factorial_of_real(extended x)
{
    const extended t = std::trunc(x + 0.5L);
    if (!(t >= INT_MIN && t <= INT_MAX))
        throw ERangeError();
    return factorial(static_cast<int>(t));
}

namespace {

// 10^k for k >= 0, exact up to 10^27.
extended power_of_ten(int k)
{
    if (k <= 27) {
        extended p = 1;
        for (int i = 0; i < k; ++i)
            p *= 10;
        return p;
    }
    return std::pow(10.0L, static_cast<extended>(k));
}

// a / 10^k with one rounding, snapped to a whole number within a few units of
// the last place, so that decimal values such as 0.01 count as what they stand for.
extended scaled_by_power(extended a, int k)
{
    const extended s = k >= 0 ? a / power_of_ten(k) : a * power_of_ten(-k);
    const extended whole = std::round(s);
    if (std::fabs(s - whole) <= 8 * LDBL_EPSILON * s)
        return whole;
    return s;
}

// m * 10^k correctly rounded, the way the decimal literal would be read.
extended times_power(int m, int k)
{
    char text[32];
    std::snprintf(text, sizeof text, "%de%d", m, k);
    return strtold_l(text, nullptr, c_locale());
}

} // namespace

extended nice_step(bool integer_only, extended raw)
{
    const extended a = std::fabs(raw);
    extended result;
    if (a == 0 || !finite(a)) {
        result = 0.1L;
    } else if (a < 1e-4900L || a > 1e4900L) {
        result = a;
    } else {
        // Above 1 the power p is the largest power of ten not above a, otherwise the
        // largest strictly below a; s = a / p then lies in [1, 10) or (1, 10].
        const bool above_one = a > 1;
        int k = static_cast<int>(std::floor(std::log10(a)));
        extended s = scaled_by_power(a, k);
        for (int i = 0; i < 4; ++i) {
            if (above_one ? s < 1 : s <= 1)
                --k;
            else if (above_one ? s >= 10 : s > 10)
                ++k;
            else
                break;
            s = scaled_by_power(a, k);
        }
        const int r = static_cast<int>(std::trunc(s));
        const int m = r <= 0 ? 1 : r == 1 ? 2 : r <= 4 ? 5 : 10;
        result = times_power(m, k);
    }
    if (integer_only && result != std::trunc(result))
        result = std::trunc(result + 1);
    return result;
}

extended maths95::hypot(extended a, extended b) { return checked(std::sqrt(checked(a * a + b * b))); }

extended dot_product(extended a1, extended a2, extended b1, extended b2)
{
    return checked(a1 * b1 + a2 * b2);
}

// ---- rounding, conversion and comparison -----------------------------------

namespace maths95 {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
const bool truncating_store = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3") != 0;
}();
#else
const bool truncating_store = false;
#endif
} // namespace maths95

int round_int(extended x) { return x > 0 ? float_to_int(x + 0.5L) : float_to_int(x - 0.5L); }

int floor_int(extended x)
{
    const extended f = std::floor(x);
    if (!(f >= INT_MIN && f <= INT_MAX))
        throw ERangeError();
    return static_cast<int>(f);
}

bool is_integer(extended x) { return std::fabs(x - round_int(x)) < 1e-6L; }

bool near_integer(extended x, extended tolerance) { return std::fabs(x - round_int(x)) < tolerance; }

bool near_equal(extended a, extended b, extended tolerance) { return std::fabs(a - b) < tolerance; }

int clamp_int(int x, int a, int b)
{
    if (a > b)
        swap_int(a, b);
    return x < a ? a : x > b ? b : x;
}

int sign_of(extended x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

extended min_real(extended a, extended b) { return a < b ? a : b; }
extended max_real(extended a, extended b) { return a > b ? a : b; }
int min_int(int a, int b) { return a < b ? a : b; }
int max_int(int a, int b) { return a > b ? a : b; }

extended bool_to_real(bool b) { return b ? 1.0L : 0.0L; }
int bool_to_int(bool b) { return b ? 1 : 0; }
bool int_to_bool(int v) { return v == 1; }
void toggle_bool(bool& b) { b = !b; }

void swap_real(extended& a, extended& b)
{
    const extended t = a;
    a = b;
    b = t;
}

void swap_int(int& a, int& b)
{
    const int t = a;
    a = b;
    b = t;
}

bool is_bad_number(extended x) { return !std::isfinite(x); }

std::unique_ptr<char[]> new_pchar(std::string_view text, int n)
{
    if (n < 0)
        n = 0;
    auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(n) + 1); // zero-filled
    std::size_t length = 0;
    while (length < text.size() && length < static_cast<std::size_t>(n) && text[length] != '\0')
        ++length;
    if (length > 0)
        std::memcpy(buffer.get(), text.data(), length);
    return buffer;
}
