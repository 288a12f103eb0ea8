// Running a compiled formula: a flat loop over the instruction arrays that
// never raises and never allocates. Any failure gives err 1 and the value 0.

#include "formula/formula.h"

#include "mathlib/maths95.h"

#include <cmath>
#include <cstdint>

namespace {

// Bitwise operands: reals that truncate into a 64-bit integer.
constexpr extended int64_bound = 9223372036854775808.0L; // 2^63

bool fits_int64(extended x) { return x > -int64_bound && x < int64_bound; }

// e^11300 and e^-11300: safe_power fails when exponent * ln base leaves
// -11300 .. 11300, that is when the power of a positive base leaves these.
const extended power_high = std::exp(11300.0L);
const extended power_low = std::exp(-11300.0L);

// A positive base to a whole exponent of at most 64 in size, by repeated
// squaring: exact where the result is representable, where exp(n ln b) is
// off in the last bits (x^2 at 3 would not be 9), and the same failures as
// safe_power. Anything else goes to safe_power.
inline extended power_of(int& flag, extended base, extended exponent)
{
    if (exponent == 2 && base > 0) {
        const extended result = base * base;
        if (result >= power_low && result <= power_high)
            return result;
        flag = 1;
        return 0;
    }
    if (base > 0 && exponent >= -64 && exponent <= 64) {
        const int n = static_cast<int>(exponent);
        if (n == exponent) {
            unsigned m = static_cast<unsigned>(n < 0 ? -n : n);
            extended result = 1, square = base;
            while (m != 0) {
                if (m & 1u)
                    result *= square;
                m >>= 1;
                if (m != 0)
                    square *= square;
            }
            if (n < 0)
                result = 1 / result;
            if (!(result >= power_low && result <= power_high)) {
                flag = 1;
                return 0;
            }
            return result;
        }
    }
    return safe_power(flag, base, exponent);
}

// The L-th root of x: the square root directly (exact where exp(ln x / 2)
// is not), any other index through safe_root.
inline extended root_of(int& flag, extended x, extended index)
{
    if (index == 2 && x >= 0 && std::isfinite(x))
        return std::sqrt(x);
    return safe_root(flag, x, index);
}

} // namespace

void Tformula::set_variable(int k, extended value)
{
    if (k >= 0 && k < variable_count)
        values[constant_count + k] = value;
}

extended Tformula::variable_value(int k) const
{
    if (k < 0 || k >= variable_count)
        return 0;
    return values[constant_count + k];
}

namespace {

// The routines that raise instead of reporting a flag, called out of the
// loop so that it keeps no exception state: a raise becomes the flag.
template <typename F>
__attribute__((noinline)) extended raising(int& flag, F f, extended x)
{
    try {
        return f(x);
    } catch (...) {
        flag = 1;
        return 0;
    }
}

__attribute__((noinline)) extended selection(int& flag, bool combinations, extended n, extended r, extended latitude)
{
    try {
        return combinations ? safe_ncr(flag, n, r, latitude) : safe_npr(flag, n, r, latitude);
    } catch (...) {
        flag = 1;
        return 0;
    }
}

__attribute__((noinline)) extended bitwise(int& flag, int op, extended l, extended r)
{
    if (!fits_int64(l) || (op != glyph::bit_not && !fits_int64(r))) {
        flag = 1;
        return 0;
    }
    const std::int64_t a = static_cast<std::int64_t>(l), b = static_cast<std::int64_t>(r);
    switch (op) {
    case glyph::bit_and: return static_cast<extended>(a & b);
    case glyph::bit_or: return static_cast<extended>(a | b);
    case glyph::bit_xor: return static_cast<extended>(a ^ b);
    default: return static_cast<extended>(~a);
    }
}

extended sin_degrees(extended x) { return sin_deg(x); }
extended cos_degrees(extended x) { return cos_deg(x); }
extended arctan_degrees(extended x) { return arctan_deg(x); }
extended tanh_plain(extended x) { return plain_tanh(x); }
extended arsinh_plain(extended x) { return plain_arsinh(x); }

} // namespace

extended Tformula::run_program(int& err)
{
    err = 0;
    if (!compiled_) {
        err = 1;
        return 0;
    }
    const int first = constant_count + variable_count;
    const int end = program_end;
    extended* const v = values.base();
    const int* const op = ops.data();
    const int* const la = left_args.data();
    const int* const ra = right_args.data();
    const bool degrees = settings->angle_in_degrees;
    const extended latitude = settings->integer_latitude;
    long passes = 0;
    int i = first;
    while (i < end) {
        const extended L = v[la[i]];
        const extended R = v[ra[i]];
        int flag = 0;
        extended r = 0;
        switch (op[i]) {
        case glyph::plus: r = L + R; break;
        case glyph::minus: r = L - R; break;
        case glyph::times:
        case glyph::tight_times: r = L * R; break;
        case glyph::fraction: r = safe_divide(flag, L, R); break;
        case glyph::power: r = power_of(flag, L, R); break;
        case glyph::root: r = root_of(flag, R, L); break;
        case glyph::log: r = safe_log(flag, L, R); break;
        case glyph::ln: r = safe_ln(flag, L); break;
        case glyph::sin: r = degrees ? raising(flag, sin_degrees, L) : std::sin(L); break;
        case glyph::cos: r = degrees ? raising(flag, cos_degrees, L) : std::cos(L); break;
        case glyph::tan: r = degrees ? safe_tan_deg(flag, L) : safe_tan(flag, L); break;
        case glyph::sinh: r = safe_sinh(flag, L); break;
        case glyph::cosh: r = safe_cosh(flag, L); break;
        case glyph::tanh: r = raising(flag, tanh_plain, L); break;
        case glyph::arcsin: r = degrees ? safe_arcsin_deg(flag, L) : safe_arcsin(flag, L); break;
        case glyph::arccos: r = degrees ? safe_arccos_deg(flag, L) : safe_arccos(flag, L); break;
        case glyph::arctan: r = degrees ? raising(flag, arctan_degrees, L) : std::atan(L); break;
        case glyph::arsinh: r = raising(flag, arsinh_plain, L); break;
        case glyph::arcosh: r = safe_arcosh(flag, L); break;
        case glyph::artanh: r = safe_artanh(flag, L); break;
        case glyph::modulus: r = std::fabs(L); break;
        case glyph::factorial: r = safe_factorial(flag, L, latitude); break;
        case glyph::ncr: r = selection(flag, true, L, R, latitude); break;
        case glyph::npr: r = selection(flag, false, L, R, latitude); break;
        case glyph::int_part: r = safe_int(flag, L, latitude); break;
        case glyph::less: r = L < R ? 1.0L : 0.0L; break;
        case glyph::greater: r = L > R ? 1.0L : 0.0L; break;
        case glyph::less_equal: r = L <= R ? 1.0L : 0.0L; break;
        case glyph::greater_equal: r = L >= R ? 1.0L : 0.0L; break;
        case glyph::bit_and:
        case glyph::bit_or:
        case glyph::bit_xor:
        case glyph::bit_not: r = bitwise(flag, op[i], L, R); break;
        case glyph::equals:
            // A sum's control variable takes its start value.
            v[la[i]] = R;
            if (near_integer(R, latitude))
                r = R;
            else
                flag = 1;
            break;
        case glyph::relation_equals:
            if (relation_mode) {
                r = L == R ? 1.0L : 0.0L;
            } else if (i != end - 1) {
                flag = 1; // a second relation
            } else if (la[i] >= constant_count && la[i] < first && formula_kind != formula_kind::implicit) {
                v[la[i]] = R;
            } else {
                residual = L - R;
                if (!std::isfinite(residual))
                    flag = 1;
            }
            break;
        case glyph::sum:
        case glyph::product: {
            const int control = op[i + 1];
            const int body = la[i + 1];
            const int summand = ra[i + 1];
            const int limit = round_int(R);
            if (!(std::fabs(R - limit) < latitude) || ++passes > max_loop_passes) {
                flag = 1;
                break;
            }
            const extended term = v[summand];
            if (v[control] == L)
                r = term;
            else
                r = op[i] == glyph::sum ? v[i] + term : v[i] * term;
            if (!std::isfinite(r))
                break;
            v[i] = r;
            v[control] += 1;
            const int count = round_int(v[control]);
            if (count <= limit) {
                if (summand >= first)
                    i = body;
                continue;
            }
            if (count - 1 > limit) {
                v[i] = 0;
                v[i + 1] = 0;
            } else {
                v[i + 1] = v[i];
            }
            i += 2;
            continue;
        }
        default:
            ++i;
            continue;
        }
        if (flag != 0 || !std::isfinite(r)) {
            v[i] = 0;
            err = 1;
            return 0;
        }
        v[i] = r;
        ++i;
    }
    return v[end - 1];
}

void Tformula::evaluate(int& err)
{
    if (!compiled_) {
        err = 1;
        return;
    }
    const std::size_t last = static_cast<std::size_t>(program_end - 1);
    const bool as_equation = sum_tail_[last] == 0;
    const int saved = ops[last];
    if (as_equation)
        ops[last] = glyph::relation_equals;
    relation_mode = false;
    run_program(err);
    if (as_equation)
        ops[last] = saved;
}

bool Tformula::evaluate_relation(int& err)
{
    relation_mode = true;
    const extended result = run_program(err);
    return err == 0 && result != 0;
}

extended Tformula::evaluate_residual(int& err)
{
    evaluate(err);
    return err == 0 ? residual : 0;
}
