// Running a compiled formula: a flat loop over the decoded instructions that
// never raises and never allocates. Any failure gives err 1 and the value 0.

#include "formula/evaluator_steps.h"
#include "formula/evaluator_sums.h"
#include "formula/formula.h"
#include "mathlib/wait_bound.h"
#include "formula/rounding.h"

#include "mathlib/circular_kernels.h"
#include "mathlib/maths95.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Bitwise operands: reals that truncate into a 64-bit integer.
constexpr extended int64_bound = 9223372036854775808.0L; // 2^63

bool fits_int64(extended x) { return x > -int64_bound && x < int64_bound; }

// A square of any value as one product (a negative base's fails only where
// it overflows, as safe_power's product of factors); a cube and a fourth
// power of a value of either sign within the small range as safe_power
// makes them (maths95::cube, maths95::fourth_power); a positive base to a
// whole exponent of at most 64 in size by repeated squaring: exact where
// the result is representable, where exp(n ln b) is off in the last bits
// (x^2 at 3 would not be 9), and the same failures as safe_power. Anything
// else goes to safe_power.
inline extended power_of(int& flag, extended base, extended exponent)
{
    if (exponent == 2) {
        const extended result = base * base;
        if ((result >= power_low && result <= power_high) || (base <= 0 && finite_value(result)))
            return result;
        flag = 1;
        return 0;
    }
    if ((exponent == 3 || exponent == 4) && maths95::small_power_fits(base))
        return exponent == 3 ? maths95::cube(base) : maths95::fourth_power(base);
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
    if (!fits_int64(l) || !fits_int64(r)) {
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

template <bool as_equation>
extended Tformula::run(int& err)
{
    static void* const table[] = {
#define STEP_LABEL(name) &&name,
        STEP_KINDS(STEP_LABEL)
#undef STEP_LABEL
    };

    if (!compiled_) {
        err = 1;
        return 0;
    }
    char* const pool = reinterpret_cast<char*>(values.zero_slot());
    const Tstep* const code = steps_.data();
    const Tstep* const end = code + steps_.size();
    const Tstep* const stop = as_equation ? end - 1 : end;
    const Tstep* s = code;
    const Tevaluation_settings& set = *settings;
    const bool relations = relation_mode;
    // The loop passes of this run count towards the next reading of the
    // wait's clock; a run past the cap of passes is noted.
    struct Spent {
        long passes = 0;
        ~Spent()
        {
            if (passes != 0) {
                wait_bound::spend(passes);
                if (passes > max_loop_passes)
                    wait_bound::note_capped();
            }
        }
    } spent;
    long& passes = spent.passes;
    int flag = 0;
    extended r = 0;
    // The entry whose value r holds, for the last instruction.
    std::int32_t result_at = 0;
    // The start of a sum or product that goes to quick_sum, and whether its
    // control variable is still to take it.
    double quick_start = 0;
    bool control_pending = false;

#define AT(offset) (*reinterpret_cast<extended*>(pool + (offset)))
#define L AT(s->left)
#define R AT(s->right)
#define OUT AT(s->out)
#define NEXT                                                                                           \
    do {                                                                                               \
        if (++s == stop)                                                                               \
            goto at_stop;                                                                              \
        goto* table[s->kind];                                                                          \
    } while (0)
// Stores a result that cannot fail and goes on; with as_equation, when the
// last instruction follows, to it with the result at hand.
#define STORE(value)                                                                                   \
    do {                                                                                               \
        r = (value);                                                                                   \
        OUT = r;                                                                                       \
        if constexpr (as_equation) {                                                                   \
            if (s + 1 == stop)                                                                         \
                goto equation_after_result;                                                            \
        }                                                                                              \
        NEXT;                                                                                          \
    } while (0)
// Stores a result and goes on when it is finite.
#define FINITE(value)                                                                                  \
    do {                                                                                               \
        r = (value);                                                                                   \
        if (!finite_value(r))                                                                          \
            goto fail;                                                                                 \
        STORE(r);                                                                                      \
    } while (0)
// The same after the routine's flag.
#define CHECKED(value)                                                                                 \
    do {                                                                                               \
        r = (value);                                                                                   \
        if (flag != 0)                                                                                 \
            goto fail;                                                                                 \
        FINITE(r);                                                                                     \
    } while (0)

    if (s == stop)
        goto at_stop;
    goto* table[s->kind];

plus: FINITE(L + R);
minus: FINITE(L - R);
times: FINITE(L * R);
divide: {
    // Within safe_divide's limits the quotient is finite.
    const extended x = L, y = R;
    if (quotient_fits(x, y))
        STORE(x / y);
    CHECKED(safe_divide(flag, x, y));
}
power: CHECKED(power_of(flag, L, R));
square: {
    // A constant exponent 2; the range test leaves the result finite.
    const extended base = L;
    r = base * base;
    if (square_fits(base, r))
        STORE(r);
    goto fail;
}
root: CHECKED(root_of(flag, R, L));
log: CHECKED(safe_log(flag, L, R));
ln: CHECKED(safe_ln(flag, L));
sin:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, sin_degrees, L));
    FINITE(maths95::kernels::sine_of(L));
cos:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, cos_degrees, L));
    FINITE(maths95::kernels::cosine_of(L));
remembered_sin:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, sin_degrees, L));
    FINITE(remembered_value(static_cast<std::size_t>(s - code), L, false));
remembered_cos:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, cos_degrees, L));
    FINITE(remembered_value(static_cast<std::size_t>(s - code), L, true));
tan: CHECKED(set.angle_in_degrees ? safe_tan_deg(flag, L) : safe_tan(flag, L));
sinh: CHECKED(safe_sinh(flag, L));
cosh: CHECKED(safe_cosh(flag, L));
tanh: CHECKED(raising(flag, tanh_plain, L));
arcsin: CHECKED(set.angle_in_degrees ? safe_arcsin_deg(flag, L) : safe_arcsin(flag, L));
arccos: CHECKED(set.angle_in_degrees ? safe_arccos_deg(flag, L) : safe_arccos(flag, L));
arctan:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, arctan_degrees, L));
    FINITE(std::atan(L));
arsinh: CHECKED(raising(flag, arsinh_plain, L));
arcosh: CHECKED(safe_arcosh(flag, L));
artanh: CHECKED(safe_artanh(flag, L));
modulus: FINITE(std::fabs(L));
factorial: CHECKED(safe_factorial(flag, L, set.integer_latitude));
ncr: CHECKED(selection(flag, true, L, R, set.integer_latitude));
npr: CHECKED(selection(flag, false, L, R, set.integer_latitude));
int_part: CHECKED(safe_int(flag, L, set.integer_latitude));
less: STORE(L < R ? 1.0L : 0.0L);
greater: STORE(L > R ? 1.0L : 0.0L);
less_equal: STORE(L <= R ? 1.0L : 0.0L);
greater_equal: STORE(L >= R ? 1.0L : 0.0L);
logic_and: CHECKED(bitwise(flag, glyph::bit_and, L, R));
logic_or: CHECKED(bitwise(flag, glyph::bit_or, L, R));
logic_xor: CHECKED(bitwise(flag, glyph::bit_xor, L, R));
logic_not: CHECKED(bitwise(flag, glyph::bit_not, L, R));

assign: {
    // A sum's control variable takes its start value, which must be whole.
    const extended start = R;
    L = start;
    if (!(std::fabs(start - rounded_real(start)) < set.integer_latitude))
        goto fail;
    STORE(start);
}

relation:
    if (relations)
        STORE(L == R ? 1.0L : 0.0L);
    if (s != end - 1)
        goto fail; // a second relation
    residual = L - R;
    if (!std::isfinite(residual))
        goto fail;
    put_zero(OUT);
    NEXT;

relation_to_variable:
    if (relations)
        STORE(L == R ? 1.0L : 0.0L);
    if (s != end - 1)
        goto fail; // a second relation
    if (formula_kind != formula_kind::implicit)
        copy_result(L, R, s->right >= offset_of(constant_count + variable_count));
    else {
        residual = L - R;
        if (!std::isfinite(residual))
            goto fail;
    }
    put_zero(OUT);
    NEXT;

sum:
product: {
    // The next step holds the control variable, the step to go on at after
    // a pass and the summand.
    const Tstep& tail = s[1];
    const extended upper = R;
    if (!(upper == limit_seen_.upper)) {
        limit_seen_.upper = upper;
        limit_seen_.rounded = rounded_real(upper);
    }
    const extended limit = limit_seen_.rounded;
    if (!(std::fabs(upper - limit) < set.integer_latitude) || ++passes > max_loop_passes)
        goto fail;
    const extended term = AT(tail.right);
    extended& control = AT(tail.out);
    const extended current = control;
    if (current == L)
        r = term;
    else
        r = s->kind == kind_sum ? OUT + term : OUT * term;
    OUT = r;
    if (!stored_finite(OUT))
        goto fail;
    const extended next = current + 1;
    control = next;
    // Another pass while round_int(next) is within the limit: at once when
    // next is whole and no more than the limit (round_int keeps it, or
    // saturates it at -2147000000, which no limit is below).
    if (is_whole(next) && next <= limit) {
        s = code + tail.left;
        goto* table[s->kind];
    }
    const extended count = rounded_real(next);
    if (count <= limit) {
        s = code + tail.left;
        goto* table[s->kind];
    }
    extended& total = AT(s->out + static_cast<std::int32_t>(sizeof(extended)));
    if (count - 1 > limit) {
        put_zero(OUT);
        put_zero(total);
    } else {
        copy_value(total, OUT);
    }
    s += 2;
    if (s >= stop)
        goto at_stop;
    goto* table[s->kind];
}

run_of_arithmetic: {
    const Tstep* p = s;
    bool done;
    if constexpr (as_equation) {
        // The last instruction as "=" right after the run, its result at
        // hand; the last instruction alone reads it, so it is not stored.
        if (s->fast & fast::before_last) {
            r = arithmetic_run<Tstep, false>(p, pool, done);
            s = p;
            if (!done)
                goto fail;
            result_at = s->out;
            ++s;
            goto equation_at;
        }
    }
    (void)arithmetic_run(p, pool, done);
    s = p;
    if (!done)
        goto fail;
    NEXT;
}

assign_start: {
    // As assign, for the start of a sum or product that makes its body's
    // first run: the start goes on to it at hand when the passes can take
    // it so.
    // Its result is read by no step; the control variable takes the start
    // as the passes end, or before the tested passes begin.
    const extended start = R;
    // rounded_real keeps such a start as it is.
    if (!(is_whole(start) && start > -2147000000 && start < 2146999999)) {
        L = start;
        if (!(std::fabs(start - rounded_real(start)) < set.integer_latitude))
            goto fail;
        NEXT;
    }
    if (!(0 < set.integer_latitude)) {
        L = start;
        goto fail;
    }
    quick_start = static_cast<double>(start);
    control_pending = true;
    s += 2;
    goto quick_sum;
}

fast_sum:
fast_product:
    if (s[1].fast & fast::first_in_loop) {
        const extended start = AT(s[1].out);
        if (is_whole(start) && start > -2147000000 && start < 2146999999) {
            quick_start = static_cast<double>(start);
            goto quick_sum;
        }
        goto first_body_run;
    }
    goto tested_sum;

quick_sum: {
    // A sum or product whose control variable holds quick_start (or will,
    // with control_pending), by quick_passes where it can; otherwise the
    // body's first run and the passes with their tests.
    if (!(same_bits(R, quick_limit_.upper) & same_bits(set.integer_latitude, quick_limit_.latitude))) {
        const extended upper = R;
        const extended limit = rounded_real(upper);
        copy_value(quick_limit_.upper, R);
        copy_value(quick_limit_.latitude, set.integer_latitude);
        quick_limit_.fits = std::fabs(upper - limit) < set.integer_latitude;
        quick_limit_.rounded = static_cast<double>(limit);
    }
    // With as_equation, when the last instruction follows, it takes the
    // value at hand, and no other step reads the sum's entries.
    const bool at_hand = as_equation && s + 2 == stop;
    bool done = false;
    if (quick_limit_.fits)
        r = quick_loops<Tstep>[s[1].fast >> fast::quick_shift](s, code, pool, quick_limit_.rounded, quick_start,
                                                              passes, max_loop_passes, at_hand,
                                                              done);
    if (!done) {
        if (control_pending)
            AT(s[1].out) = static_cast<extended>(quick_start);
        control_pending = false;
        goto first_body_run;
    }
    control_pending = false;
    if constexpr (as_equation) {
        if (at_hand) {
            result_at = s->out;
            s += 2;
            goto equation_at;
        }
    }
    s += 2;
    if (s >= stop)
        goto at_stop;
    goto* table[s->kind];
}

first_body_run: {
    // The body's first run, as the main loop would have made it.
    const Tstep* p = code + s[1].left;
    bool done;
    (void)arithmetic_run(p, pool, done);
    if (!done) {
        s = p;
        goto fail;
    }
}

tested_sum: {
    // As a sum or product above, with the passes in a loop of their own.
    const extended upper = R;
    if (!(upper == limit_seen_.upper)) {
        limit_seen_.upper = upper;
        limit_seen_.rounded = rounded_real(upper);
    }
    const extended limit = limit_seen_.rounded;
    if (!(std::fabs(upper - limit) < set.integer_latitude))
        goto fail;
    // A whole number of at most 2147000000 in size: a double holds it.
    const double whole_limit = static_cast<double>(limit);
    const long pass_cap = max_loop_passes;
    const Tstep* const failed = s->kind == kind_fast_sum
                                    ? passes_of<false>(s, code, pool, whole_limit, passes, pass_cap)
                                    : passes_of<true>(s, code, pool, whole_limit, passes, pass_cap);
    if (failed) {
        s = failed;
        goto fail;
    }
    s += 2;
    if (s >= stop)
        goto at_stop;
    goto* table[s->kind];
}

other:
    // Nothing is computed.
    NEXT;

equation_after_result: // reached only with as_equation
    __attribute__((unused));
    if constexpr (as_equation) {
        // The last instruction as "=", the result that s stored being r.
        result_at = s->out;
        ++s;
    }
equation_at: // the same with s at the last instruction, r the entry at result_at
    __attribute__((unused));
    if constexpr (as_equation) {
        const std::int32_t at = result_at;
        if (last_left_is_variable_ && formula_kind != formula_kind::implicit) {
            if (s->right == at)
                L = r; // the bits that the pool holds
            else
                copy_result(L, R, s->right >= offset_of(constant_count + variable_count));
            put_zero(OUT);
            err = 0;
            return residual;
        }
        const extended left = s->left == at ? r : L;
        const extended right = s->right == at ? r : R;
        r = left - right;
        residual = r;
        if (!finite_value(r))
            goto fail;
        put_zero(OUT);
        err = 0;
        return r;
    }

at_stop:
    if constexpr (as_equation) {
        // The last instruction as "="; the residual as it then stands is the
        // value, handed back without reading it again.
        if (s == end - 1) {
            if (last_left_is_variable_ && formula_kind != formula_kind::implicit) {
                copy_result(L, R, s->right >= offset_of(constant_count + variable_count));
            } else {
                r = L - R;
                residual = r;
                if (!finite_value(r))
                    goto fail;
                put_zero(OUT);
                err = 0;
                return r;
            }
            put_zero(OUT);
        }
        err = 0;
        return residual;
    }
    err = 0;
    return values.zero_slot()[program_end];

fail:
    OUT = 0;
    err = 1;
    return 0;

#undef CHECKED
#undef FINITE
#undef STORE
#undef NEXT
#undef OUT
#undef R
#undef L
#undef AT
}

#undef STEP_KINDS

namespace {

// Whether the program is one run of arithmetic and the last instruction.
template <typename Step>
bool one_run_then_last(const Step* steps)
{
    return steps->kind == kind_run_of_arithmetic && (steps->fast & fast::before_last);
}

// The last instruction as "=" with the value v of the entry at at in hand:
// to_variable, a variable on its left takes the value on its right;
// results_from is the offset of the first instruction's result.
template <typename Step>
__attribute__((always_inline)) inline extended last_with(const Step* p, char* pool, extended v, std::int32_t at,
                                                         bool to_variable, std::int32_t results_from,
                                                         extended& residual, int& err)
{
    if (to_variable) {
        if (p->right == at)
            pool_at(pool, p->left) = v;
        else
            copy_result(pool_at(pool, p->left), pool_at(pool, p->right), p->right >= results_from);
        put_zero(pool_at(pool, p->out));
        err = 0;
        return residual;
    }
    const extended r = (p->left == at ? v : pool_at(pool, p->left)) - (p->right == at ? v : pool_at(pool, p->right));
    residual = r;
    if (!finite_value(r)) {
        pool_at(pool, p->out) = 0;
        err = 1;
        return 0;
    }
    put_zero(pool_at(pool, p->out));
    err = 0;
    return r;
}

// run<true> for a program that is one run of arithmetic and the last
// instruction, without the main loop: the run, then the last instruction
// with the run's result at hand.
template <typename Step>
__attribute__((always_inline)) inline extended run_then_last(const Step* steps, char* pool, bool to_variable,
                                                             std::int32_t results_from, extended& residual,
                                                             int& err)
{
    const Step* p = steps;
    bool done;
    const extended v = arithmetic_run<Step, false>(p, pool, done);
    if (!done) {
        pool_at(pool, p->out) = 0;
        err = 1;
        return 0;
    }
    return last_with(p + 1, pool, v, p->out, to_variable, results_from, residual, err);
}

// Whether an entry holds put_zero's bytes.
inline bool is_zero_entry(const extended& entry)
{
    std::uint64_t low, high;
    std::memcpy(&low, &entry, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&entry) + sizeof low, sizeof high);
    return (low | high) == 0;
}

// Whether the program is one sine or cosine and the last instruction.
template <typename Step>
bool circular_then_last(const Step* steps, std::size_t count)
{
    return count == 2 && (steps->kind == kind_sin || steps->kind == kind_cos);
}

// evaluate for a program of circular_then_last, as run<true> makes it
// without the main loop: the sine or cosine at hand for the last
// instruction, which alone reads it (so that it is not stored).
template <typename Step>
__attribute__((noinline)) void circular_then_last_run(const Step* steps, char* pool, bool degrees, bool to_variable,
                                                      std::int32_t results_from, extended& residual, int& err)
{
    const extended x = pool_at(pool, steps->left);
    const bool sine = steps->kind == kind_sin;
    int flag = 0;
    const extended v = degrees ? raising(flag, sine ? sin_degrees : cos_degrees, x)
                       : sine  ? maths95::kernels::sine_of(x)
                               : maths95::kernels::cosine_of(x);
    if (flag != 0 || !finite_value(v)) {
        pool_at(pool, steps->out) = 0;
        err = 1;
        return;
    }
    (void)last_with(steps + 1, pool, v, steps->out, to_variable, results_from, residual, err);
}

// Whether the program is the assignment of a sum's or product's start, its
// body of one step (which the passes make), the sum or product and the
// last instruction.
template <typename Step>
bool sum_then_last(const Step* steps, std::size_t count)
{
    return count == 5 && steps->kind == kind_assign_start;
}

} // namespace

// evaluate for a program of sum_then_last whose last instruction gives a
// variable the value on its right, without the main loop: the start, the
// quick passes with their value at hand and the last instruction, as run
// makes them. False, with the pool as it was, when the quick passes cannot
// take the sum; run then makes it the whole way.
bool Tformula::quick_sum_then_last(int& err)
{
    char* const pool = reinterpret_cast<char*>(values.zero_slot());
    const Tstep* const code = steps_.data();
    const Tstep* const s = code + 2;
    const extended latitude = settings->integer_latitude;
    const extended start = pool_at(pool, code->right);
    if (!(is_whole(start) && start > -2147000000 && start < 2146999999 && 0 <= latitude))
        return false;
    if (!(same_bits(pool_at(pool, s->right), quick_limit_.upper) & same_bits(latitude, quick_limit_.latitude))) {
        const extended upper = pool_at(pool, s->right);
        const extended limit = rounded_real(upper);
        copy_value(quick_limit_.upper, pool_at(pool, s->right));
        copy_value(quick_limit_.latitude, settings->integer_latitude);
        quick_limit_.fits = std::fabs(upper - limit) < latitude;
        quick_limit_.rounded = static_cast<double>(limit);
    }
    if (!quick_limit_.fits)
        return false;
    long passes = 0;
    bool done = false;
    const extended v = quick_loops<Tstep>[s[1].fast >> fast::quick_shift](
        s, code, pool, quick_limit_.rounded, static_cast<double>(start), passes, max_loop_passes,
        true, done);
    if (!done)
        return false;
    wait_bound::spend(passes);
    const Tstep* const last = s + 2;
    if (last->right == s->out)
        pool_at(pool, last->left) = v;
    else
        copy_result(pool_at(pool, last->left), pool_at(pool, last->right),
                    last->right >= offset_of(constant_count + variable_count));
    put_zero(pool_at(pool, last->out));
    err = 0;
    return true;
}

extended Tformula::run_program(int& err)
{
    if (wait_bound::refuses()) {
        err = 1;
        return 0;
    }
    return run<false>(err);
}

void Tformula::remember_circular_values(bool on)
{
    // The sines and cosines take the handlers that remember, and give them
    // back; every other step runs as it does.
    const bool remembering = on && compiled_;
    if (remembering)
        remembered_.assign(steps_.size() * remembered_per_step, Tremembered{});
    else
        remembered_.clear();
    const auto swap = [&](std::int16_t from, std::int16_t to) {
        for (Tstep& step : steps_)
            if (step.kind == from)
                step.kind = to;
    };
    if (remembering) {
        swap(static_cast<std::int16_t>(kind_sin), static_cast<std::int16_t>(kind_remembered_sin));
        swap(static_cast<std::int16_t>(kind_cos), static_cast<std::int16_t>(kind_remembered_cos));
    } else {
        swap(static_cast<std::int16_t>(kind_remembered_sin), static_cast<std::int16_t>(kind_sin));
        swap(static_cast<std::int16_t>(kind_remembered_cos), static_cast<std::int16_t>(kind_cos));
    }
}

__attribute__((noinline)) extended Tformula::remembered_value(std::size_t step, const extended& argument,
                                                               bool cosine)
{
    const auto [mantissa, top] = bits_of(argument);
    const std::uint64_t hash = (mantissa ^ (std::uint64_t{top} << 47)) * 0x9E3779B97F4A7C15ull;
    Tremembered& kept = remembered_[step * remembered_per_step + (hash >> 58)];
    if (kept.used && kept.mantissa == mantissa && kept.top == top)
        return kept.value;
    const extended value = cosine ? maths95::kernels::cosine_of(argument) : maths95::kernels::sine_of(argument);
    if (finite_value(value))
        kept = Tremembered{mantissa, top, true, value};
    return value;
}

void Tformula::evaluate(int& err)
{
    // Every program but the sines below out of line (a jump), so that their
    // path saves no registers.
    const auto others = [](Tformula& f, int& e) __attribute__((noinline)) {
        if (!f.compiled_ || wait_bound::refuses()) {
            e = 1;
            return;
        }
        f.relation_mode = false;
        if (circular_then_last(f.steps_.data(), f.steps_.size()))
            circular_then_last_run(f.steps_.data(), reinterpret_cast<char*>(f.values.zero_slot()),
                                   f.settings->angle_in_degrees,
                                   f.last_left_is_variable_ && f.formula_kind != formula_kind::implicit,
                                   offset_of(f.constant_count + f.variable_count), f.residual, e);
        else if (f.last_is_tail_)
            f.run<false>(e);
        else if (sum_then_last(f.steps_.data(), f.steps_.size()) && f.last_left_is_variable_ &&
                 f.formula_kind != formula_kind::implicit && f.quick_sum_then_last(e))
            return;
        else if (one_run_then_last(f.steps_.data()))
            run_then_last(f.steps_.data(), reinterpret_cast<char*>(f.values.zero_slot()),
                          f.last_left_is_variable_ && f.formula_kind != formula_kind::implicit,
                          offset_of(f.constant_count + f.variable_count), f.residual, e);
        else
            f.run<true>(e);
    };
    // The sines of the arguments plotted most (y = sin x), at once, while
    // the wait's countdown runs (refuses would not). What is already so is
    // not stored again: a store whose address matches a later load's in its
    // low 12 bits (the heap's entries against the caller's stack, which
    // moves from process to process) holds that load up.
    char* const pool = reinterpret_cast<char*>(values.zero_slot());
    extended v;
    if (__builtin_expect(compiled_ && wait_bound::countdown > 0 &&
                             circular_then_last(steps_.data(), steps_.size()) && !settings->angle_in_degrees &&
                             steps_[0].kind == kind_sin && maths95::kernels::small_sine_at(pool_at(pool, steps_[0].left), v),
                         1)) {
        --wait_bound::countdown;
        if (relation_mode)
            relation_mode = false;
        const Tstep& last = steps_[1];
        if (last_left_is_variable_ && formula_kind != formula_kind::implicit && last.right == steps_[0].out) {
            pool_at(pool, last.left) = v;
            if (!is_zero_entry(pool_at(pool, last.out)))
                put_zero(pool_at(pool, last.out));
            if (err != 0)
                err = 0;
            return;
        }
        (void)last_with(&last, pool, v, steps_[0].out,
                        last_left_is_variable_ && formula_kind != formula_kind::implicit,
                        offset_of(constant_count + variable_count), residual, err);
        return;
    }
    others(*this, err);
}

bool Tformula::evaluate_relation(int& err)
{
    // Relation mode lasts for this run only, whichever way it ends.
    struct Restore {
        bool& mode;
        const bool saved;
        ~Restore() { mode = saved; }
    } restore{relation_mode, relation_mode};
    if (wait_bound::refuses()) {
        err = 1;
        return false;
    }
    relation_mode = true;
    const extended result = run<false>(err);
    return err == 0 && result != 0;
}

extended Tformula::evaluate_residual(int& err)
{
    if (wait_bound::refuses()) {
        err = 1;
        return 0;
    }
    // (The other programs out of line, so that this is a jump to either.)
    if (compiled_ && !straight_.empty() && !(last_left_is_variable_ && formula_kind != formula_kind::implicit)) {
        relation_mode = false;
        return straight_residual(err);
    }
    return general_residual(err);
}

__attribute__((noinline)) extended Tformula::general_residual(int& err)
{
    if (!compiled_ || last_is_tail_) {
        evaluate(err);
        return err == 0 ? residual : 0;
    }
    relation_mode = false;
    const extended r = one_run_then_last(steps_.data())
                           ? run_then_last(steps_.data(), reinterpret_cast<char*>(values.zero_slot()),
                                           last_left_is_variable_ && formula_kind != formula_kind::implicit,
                                           offset_of(constant_count + variable_count), residual, err)
                           : run<true>(err);
    return err == 0 ? r : 0;
}
