// Running a compiled formula: a flat loop over the instruction arrays that
// never raises and never allocates. Any failure gives err 1 and the value 0.

#include "formula/formula.h"
#include "formula/rounding.h"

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

// x / y: the quotient at once where safe_divide's limits (divisor at least
// 1e-1200, dividend at most 1e1200 in size) clearly hold, safe_divide for
// everything else, so the results and failures are its own.
inline extended quotient_of(int& flag, extended x, extended y)
{
    if (std::fabs(y) >= 1e-1200L && std::fabs(x) <= 1e1200L)
        return x / y;
    return safe_divide(flag, x, y);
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

// Every instruction jumps straight to the handler of the next one (GCC's
// labels as values), so that each handler has a branch of its own to predict.
extended Tformula::run_program(int& err)
{
    static void* table[256];
    static bool table_ready = false;
    if (!table_ready) {
        for (void*& entry : table)
            entry = &&other;
        table[glyph::plus] = &&plus;
        table[glyph::minus] = &&minus;
        table[glyph::times] = &&times;
        table[glyph::tight_times] = &&times;
        table[glyph::fraction] = &&divide;
        table[glyph::power] = &&power;
        table[glyph::root] = &&root;
        table[glyph::log] = &&log;
        table[glyph::ln] = &&ln;
        table[glyph::sin] = &&sin;
        table[glyph::cos] = &&cos;
        table[glyph::tan] = &&tan;
        table[glyph::sinh] = &&sinh;
        table[glyph::cosh] = &&cosh;
        table[glyph::tanh] = &&tanh;
        table[glyph::arcsin] = &&arcsin;
        table[glyph::arccos] = &&arccos;
        table[glyph::arctan] = &&arctan;
        table[glyph::arsinh] = &&arsinh;
        table[glyph::arcosh] = &&arcosh;
        table[glyph::artanh] = &&artanh;
        table[glyph::modulus] = &&modulus;
        table[glyph::factorial] = &&factorial;
        table[glyph::ncr] = &&ncr;
        table[glyph::npr] = &&npr;
        table[glyph::int_part] = &&int_part;
        table[glyph::less] = &&less;
        table[glyph::greater] = &&greater;
        table[glyph::less_equal] = &&less_equal;
        table[glyph::greater_equal] = &&greater_equal;
        table[glyph::bit_and] = &&logic;
        table[glyph::bit_or] = &&logic;
        table[glyph::bit_xor] = &&logic;
        table[glyph::bit_not] = &&logic;
        table[glyph::equals] = &&assign;
        table[glyph::relation_equals] = &&relation;
        table[glyph::sum] = &&sum;
        table[glyph::product] = &&sum;
        table_ready = true;
    }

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
    int flag = 0;
    extended r = 0;

#define L v[la[i]]
#define R v[ra[i]]
// Stores a result that cannot fail and goes on.
#define STORE(value)                                                                                   \
    do {                                                                                               \
        v[i] = (value);                                                                                \
        if (++i >= end)                                                                                \
            goto done;                                                                                 \
        goto* table[op[i]];                                                                            \
    } while (0)
// Stores a result after the routine's flag and a finiteness test.
#define CHECKED(value)                                                                                 \
    do {                                                                                               \
        r = (value);                                                                                   \
        if (flag != 0 || !std::isfinite(r))                                                            \
            goto fail;                                                                                 \
        STORE(r);                                                                                      \
    } while (0)

    if (i >= end)
        goto done;
    goto* table[op[i]];

plus: CHECKED(L + R);
minus: CHECKED(L - R);
times: CHECKED(L * R);
divide: CHECKED(quotient_of(flag, L, R));
power: CHECKED(power_of(flag, L, R));
root: CHECKED(root_of(flag, R, L));
log: CHECKED(safe_log(flag, L, R));
ln: CHECKED(safe_ln(flag, L));
sin: CHECKED(degrees ? raising(flag, sin_degrees, L) : std::sin(L));
cos: CHECKED(degrees ? raising(flag, cos_degrees, L) : std::cos(L));
tan: CHECKED(degrees ? safe_tan_deg(flag, L) : safe_tan(flag, L));
sinh: CHECKED(safe_sinh(flag, L));
cosh: CHECKED(safe_cosh(flag, L));
tanh: CHECKED(raising(flag, tanh_plain, L));
arcsin: CHECKED(degrees ? safe_arcsin_deg(flag, L) : safe_arcsin(flag, L));
arccos: CHECKED(degrees ? safe_arccos_deg(flag, L) : safe_arccos(flag, L));
arctan: CHECKED(degrees ? raising(flag, arctan_degrees, L) : std::atan(L));
arsinh: CHECKED(raising(flag, arsinh_plain, L));
arcosh: CHECKED(safe_arcosh(flag, L));
artanh: CHECKED(safe_artanh(flag, L));
modulus: CHECKED(std::fabs(L));
factorial: CHECKED(safe_factorial(flag, L, latitude));
ncr: CHECKED(selection(flag, true, L, R, latitude));
npr: CHECKED(selection(flag, false, L, R, latitude));
int_part: CHECKED(safe_int(flag, L, latitude));
less: STORE(L < R ? 1.0L : 0.0L);
greater: STORE(L > R ? 1.0L : 0.0L);
less_equal: STORE(L <= R ? 1.0L : 0.0L);
greater_equal: STORE(L >= R ? 1.0L : 0.0L);
logic: CHECKED(bitwise(flag, op[i], L, R));

assign: {
    // A sum's control variable takes its start value, which must be whole.
    const extended start = R;
    L = start;
    if (!(std::fabs(start - rounded_real(start)) < latitude))
        goto fail;
    STORE(start);
}

relation:
    if (relation_mode)
        STORE(L == R ? 1.0L : 0.0L);
    if (i != end - 1)
        goto fail; // a second relation
    if (la[i] >= constant_count && la[i] < first && formula_kind != formula_kind::implicit) {
        L = R;
    } else {
        residual = L - R;
        if (!std::isfinite(residual))
            goto fail;
    }
    STORE(0);

sum: {
    // Slot i + 1 holds the control variable, the first instruction of the
    // loop body and the summand.
    const int control = op[i + 1];
    const int body = la[i + 1];
    const int summand = ra[i + 1];
    const extended upper = R;
    const extended limit = rounded_real(upper);
    if (!(std::fabs(upper - limit) < latitude) || ++passes > max_loop_passes)
        goto fail;
    const extended term = v[summand];
    const extended current = v[control];
    if (current == L)
        r = term;
    else
        r = op[i] == glyph::sum ? v[i] + term : v[i] * term;
    if (!std::isfinite(r))
        goto fail;
    v[i] = r;
    const extended next = current + 1;
    v[control] = next;
    const extended count = rounded_real(next);
    if (count <= limit) {
        if (summand >= first)
            i = body;
        goto* table[op[i]];
    }
    if (count - 1 > limit) {
        v[i] = 0;
        v[i + 1] = 0;
    } else {
        v[i + 1] = v[i];
    }
    i += 2;
    if (i >= end)
        goto done;
    goto* table[op[i]];
}

other:
    // Nothing is computed.
    if (++i >= end)
        goto done;
    goto* table[op[i]];

fail:
    v[i] = 0;
    err = 1;
    return 0;

done:
    return v[end - 1];

#undef CHECKED
#undef STORE
#undef R
#undef L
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
