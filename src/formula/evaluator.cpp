// Running a compiled formula: a flat loop over the decoded instructions that
// never raises and never allocates. Any failure gives err 1 and the value 0.

#include "formula/formula.h"
#include "formula/rounding.h"

#include "mathlib/circular.h"
#include "mathlib/maths95.h"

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

// e^11300 and e^-11300: safe_power fails when exponent * ln base leaves
// -11300 .. 11300, that is when the power of a positive base leaves these.
const extended power_high = std::exp(11300.0L);
const extended power_low = std::exp(-11300.0L);

// A square of any value as one product; a whole exponent of at most 64 in
// size by repeated squaring of the base's size, with the sign of an odd
// exponent, so that (-b)^n is +-b^n to the last bit: exact where the result
// is representable, where exp(n ln b) is off in the last bits (x^2 at 3
// would not be 9), and the failures of safe_power's positive bases, for
// either sign. Anything else goes to safe_power.
inline extended power_of(int& flag, extended base, extended exponent)
{
    if (exponent == 2) {
        const extended result = base * base;
        if ((result >= power_low && result <= power_high) || base == 0)
            return result;
        flag = 1;
        return 0;
    }
    if (base != 0 && exponent >= -64 && exponent <= 64) {
        const int n = static_cast<int>(exponent);
        if (n == exponent) {
            unsigned m = static_cast<unsigned>(n < 0 ? -n : n);
            const bool negative = base < 0 && (m & 1u);
            extended result = 1, square = std::fabs(base);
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
            return negative ? -result : result;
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

namespace {

// Zeros and copies of pool entries without the x87 (whose 80-bit store is
// the dearest operation of a run): the bytes of the value, as they stand.
inline void put_zero(extended& to) { std::memset(&to, 0, sizeof to); }
inline void copy_value(extended& to, const extended& from) { std::memcpy(&to, &from, 10); }
// The same for an entry that an instruction wrote: the x87 (or put_zero)
// stored it, so it keeps its bits through the x87, which reads it right
// after that store far more cheaply than a copy of its bytes would.
inline void copy_result(extended& to, const extended& from, bool stored_by_x87)
{
    if (stored_by_x87)
        to = from;
    else
        copy_value(to, from);
}

// Whether two values have the same bits (compared as integers, without a
// branch).
inline bool same_bits(const extended& a, const extended& b)
{
    std::uint64_t low_a, low_b;
    std::uint16_t high_a, high_b;
    std::memcpy(&low_a, &a, sizeof low_a);
    std::memcpy(&low_b, &b, sizeof low_b);
    std::memcpy(&high_a, reinterpret_cast<const char*>(&a) + 8, sizeof high_a);
    std::memcpy(&high_b, reinterpret_cast<const char*>(&b) + 8, sizeof high_b);
    return ((low_a ^ low_b) | static_cast<std::uint64_t>(high_a ^ high_b)) == 0;
}

// Whether x is a whole number. Adding and taking away 1.5 * 2^63 rounds any
// x below 2^62 in size to a whole number; beyond that the answer may be a
// false "no", never a false "yes".
inline bool is_whole(extended x)
{
    constexpr extended magic = 13835058055282163712.0L;
    return (x + magic) - magic == x;
}

// Whether x is finite: x - x is 0 for every finite x and NaN for infinities
// and NaNs. Unlike std::isfinite it needs no constant from memory, and
// asking whether x - x is a NaN takes one comparison of it with itself.
inline bool finite_value(extended x)
{
    const extended difference = x - x;
    return !__builtin_isnan(difference);
}

// The range of a power of a positive base (see safe_power), and the limits
// within which safe_divide takes a quotient as it is. Each is tried first
// against bounds well inside it that are doubles, which load far more
// cheaply than 80-bit constants; the answer is the same.
inline bool in_power_range(extended v)
{
    return (v >= 0x1p-1000L && v <= 0x1p1000L) || (v >= power_low && v <= power_high);
}
inline bool quotient_fits(extended x, extended y)
{
    const extended size_x = std::fabs(x), size_y = std::fabs(y);
    return (size_y >= 0x1p-1000L && size_x <= 0x1p1000L) || (size_y >= 1e-1200L && size_x <= 1e1200L);
}

// Writes the whole number n (below 2^63 in size) to an entry as the x87
// would store it, without the x87.
inline void put_whole(extended& to, long n)
{
    const std::uint16_t sign = n < 0 ? 0x8000u : 0;
    const std::uint64_t size = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::uint64_t mantissa = 0;
    std::uint16_t top = 0;
    if (size != 0) {
        const int shift = __builtin_clzll(size);
        mantissa = size << shift;
        top = static_cast<std::uint16_t>(sign | (16383 + 63 - shift));
    }
    std::memcpy(&to, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&to) + 8, &top, sizeof top);
}

// Whether a value the x87 has stored is finite, from its exponent bits (all
// ones for infinities and NaNs), without a second x87 pass. (It is dearer
// than std::isfinite right after most handlers, but not in the sum loop.)
inline bool stored_finite(const extended& x)
{
    std::uint16_t top;
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + 8, sizeof top);
    return (top & 0x7fffu) != 0x7fffu;
}

} // namespace

// The handlers of the decoded program, in the order of the runner's table.
#define STEP_KINDS(X)                                                                                  \
    X(other) X(plus) X(minus) X(times) X(divide) X(power) X(square) X(root) X(log) X(ln) X(sin) X(cos) \
    X(tan) X(sinh) X(cosh) X(tanh) X(arcsin) X(arccos) X(arctan) X(arsinh) X(arcosh) X(artanh)        \
    X(modulus) X(factorial) X(ncr) X(npr) X(int_part) X(less) X(greater) X(less_equal)                \
    X(greater_equal) X(logic_and) X(logic_or) X(logic_xor) X(logic_not) X(assign) X(relation)         \
    X(relation_to_variable) X(sum) X(product) X(run_of_arithmetic) X(fast_sum) X(fast_product) X(assign_start)

namespace {

enum step_kind : std::int32_t {
#define STEP_KIND(name) kind_##name,
    STEP_KINDS(STEP_KIND)
#undef STEP_KIND
};

// The handler of an instruction's operation code.
step_kind kind_of(int op)
{
    switch (op) {
    case glyph::plus: return kind_plus;
    case glyph::minus: return kind_minus;
    case glyph::times:
    case glyph::tight_times: return kind_times;
    case glyph::fraction: return kind_divide;
    case glyph::power: return kind_power;
    case glyph::root: return kind_root;
    case glyph::log: return kind_log;
    case glyph::ln: return kind_ln;
    case glyph::sin: return kind_sin;
    case glyph::cos: return kind_cos;
    case glyph::tan: return kind_tan;
    case glyph::sinh: return kind_sinh;
    case glyph::cosh: return kind_cosh;
    case glyph::tanh: return kind_tanh;
    case glyph::arcsin: return kind_arcsin;
    case glyph::arccos: return kind_arccos;
    case glyph::arctan: return kind_arctan;
    case glyph::arsinh: return kind_arsinh;
    case glyph::arcosh: return kind_arcosh;
    case glyph::artanh: return kind_artanh;
    case glyph::modulus: return kind_modulus;
    case glyph::factorial: return kind_factorial;
    case glyph::ncr: return kind_ncr;
    case glyph::npr: return kind_npr;
    case glyph::int_part: return kind_int_part;
    case glyph::less: return kind_less;
    case glyph::greater: return kind_greater;
    case glyph::less_equal: return kind_less_equal;
    case glyph::greater_equal: return kind_greater_equal;
    case glyph::bit_and: return kind_logic_and;
    case glyph::bit_or: return kind_logic_or;
    case glyph::bit_xor: return kind_logic_xor;
    case glyph::bit_not: return kind_logic_not;
    case glyph::equals: return kind_assign;
    case glyph::relation_equals: return kind_relation;
    case glyph::sum: return kind_sum;
    case glyph::product: return kind_product;
    default: return kind_other;
    }
}

// How a run of arithmetic takes each of its steps (Tstep::fast): the
// operation, where its operands come from, whether its result goes to the
// pool and whether it ends the run. A run keeps its latest result and two
// earlier ones in registers (a window: r0 the latest, then r1, r2) for the
// steps that read them; only results that something else reads are stored.
// In a sum's body an operand may also be the control value, which the
// passes keep in a register.
namespace fast {
enum : std::uint16_t {
    none, plus, minus, times, divide, square, modulus, less, greater, less_equal, greater_equal,
};
constexpr std::uint16_t operation = 0x0f;
// Operand sources: the left one in bits 4 .. 6, the right one in 7 .. 9.
enum : std::uint16_t { from_pool, from_r0, from_r1, from_r2, from_control };
constexpr int left_shift = 4;
constexpr int right_shift = 7;
constexpr std::uint16_t source_mask = 7;
constexpr std::uint16_t store = 0x400;
constexpr std::uint16_t last = 0x800;
// Before the result goes to r0, r1 moves to r2 and r0 to r1.
constexpr std::uint16_t keep = 0x1000;
// On the first step of a run: the run ends right before the last instruction.
constexpr std::uint16_t before_last = 0x2000;
// In a sum's second slot: the summand is the result of the run of
// arithmetic that makes up the sum's body, or the control value itself.
constexpr std::uint16_t summand_is_run = 1;
constexpr std::uint16_t summand_is_control = 2;
// With summand_is_run: the body is that one step.
constexpr std::uint16_t summand_is_step = 4;
// With summand_is_step: the main loop leaves the body's first run to the
// sum, which makes it with the passes (the body step's result is read by
// the sum alone).
constexpr std::uint16_t first_in_loop = 8;
// With first_in_loop: the number of its quick_passes from this bit on.
constexpr int quick_shift = 8;

constexpr std::uint16_t left_source(std::uint16_t code) { return (code >> left_shift) & source_mask; }
constexpr std::uint16_t right_source(std::uint16_t code) { return (code >> right_shift) & source_mask; }

std::uint16_t operation_of(step_kind kind)
{
    switch (kind) {
    case kind_plus: return plus;
    case kind_minus: return minus;
    case kind_times: return times;
    case kind_divide: return divide;
    case kind_square: return square;
    case kind_modulus: return modulus;
    case kind_less: return less;
    case kind_greater: return greater;
    case kind_less_equal: return less_equal;
    case kind_greater_equal: return greater_equal;
    default: return none;
    }
}
} // namespace fast

// Byte offset of pool index p from the zero slot.
std::int32_t offset_of(int p) { return static_cast<std::int32_t>((p + 1) * static_cast<int>(sizeof(extended))); }

} // namespace

namespace {

inline extended& pool_at(char* pool, std::int32_t offset) { return *reinterpret_cast<extended*>(pool + offset); }

// The value of a sum or product at the end of its passes, to its slot out
// and to the entry after it: total, or 0 when the limit lay below the start
// (none).
inline void put_sum_value(char* pool, std::int32_t out, bool none, extended total)
{
    extended& result = pool_at(pool, out + static_cast<std::int32_t>(sizeof(extended)));
    if (none) {
        put_zero(pool_at(pool, out));
        put_zero(result);
    } else {
        pool_at(pool, out) = total;
        result = total;
    }
}

// One step of arithmetic (fast::operation) on its operands x and y (y
// unused by square and modulus): its result v, false at a failure.
template <std::uint16_t operation>
__attribute__((always_inline)) inline bool compute(extended x, extended y, extended& v)
{
    if constexpr (operation == fast::plus) {
        v = x + y;
        return finite_value(v);
    } else if constexpr (operation == fast::minus) {
        v = x - y;
        return finite_value(v);
    } else if constexpr (operation == fast::times) {
        v = x * y;
        return finite_value(v);
    } else if constexpr (operation == fast::divide) {
        // Within safe_divide's limits the quotient is finite.
        if (quotient_fits(x, y)) {
            v = x / y;
            return true;
        }
        int flag = 0;
        v = safe_divide(flag, x, y);
        return flag == 0 && finite_value(v);
    } else if constexpr (operation == fast::square) {
        // A base within 2^-500 .. 2^500 in size has its square within the
        // range (one test for both); 0 squares to 0.
        v = x * x;
        const extended size = std::fabs(x);
        if (size >= 0x1p-500L && size <= 0x1p500L)
            return true;
        return in_power_range(v) || x == 0;
    } else if constexpr (operation == fast::modulus) {
        v = std::fabs(x);
        return finite_value(v);
    } else if constexpr (operation == fast::less) {
        v = x < y ? 1.0L : 0.0L;
        return true;
    } else if constexpr (operation == fast::greater) {
        v = x > y ? 1.0L : 0.0L;
        return true;
    } else if constexpr (operation == fast::less_equal) {
        v = x <= y ? 1.0L : 0.0L;
        return true;
    } else {
        v = x >= y ? 1.0L : 0.0L;
        return true;
    }
}

// The code of a step (operation and operand sources, no flags).
constexpr std::uint16_t step_code(std::uint16_t operation, std::uint16_t left, std::uint16_t right)
{
    return static_cast<std::uint16_t>(operation | left << fast::left_shift | right << fast::right_shift);
}
constexpr std::uint16_t step_code_mask = step_code(fast::operation, fast::source_mask, fast::source_mask);

template <std::uint16_t source>
using source_is = std::integral_constant<std::uint16_t, source>;

// Runs the run of arithmetic that starts at step at, up to its last step,
// and hands back that step's result, at then at that step. Results go to
// the pool where the run says so (the last one only with store_last). In
// the passes of a sum (in_passes) the control value comes from control,
// elsewhere from the pool. False at a failure, at then at the failing step.
template <bool store_last, bool in_passes, typename Step>
__attribute__((always_inline)) inline bool run_arithmetic(const Step*& at, char* pool, extended control,
                                                          extended& result)
{
    // The step in a register of its own, handed back as the run ends.
    const Step* p = at;
    extended r0 = 0, r1 = 0, r2 = 0;
    for (;;) {
        const std::uint16_t code = p->fast;
        // (The pool first: the commonest source, tested once.)
        const auto operand = [&](std::uint16_t source, std::int32_t offset) {
            if (source == fast::from_pool || (!in_passes && source == fast::from_control))
                return pool_at(pool, offset);
            switch (source) {
            case fast::from_r0: return r0;
            case fast::from_r1: return r1;
            case fast::from_r2: return r2;
            default: return control;
            }
        };
        // The same for a source known here.
        const auto known = [&](auto source, std::int32_t offset) {
            if constexpr (decltype(source)::value == fast::from_pool)
                return pool_at(pool, offset);
            else if constexpr (decltype(source)::value == fast::from_r0)
                return r0;
            else
                return r1;
        };
        extended v;
        switch (code & step_code_mask) {
            // The commonest steps, with their operands' sources written out.
#define KNOWN_STEP(operation, l, r)                                                                     \
    case step_code(fast::operation, fast::from_##l, fast::from_##r):                                    \
        if (!compute<fast::operation>(known(source_is<fast::from_##l>(), p->left),                      \
                                      known(source_is<fast::from_##r>(), p->right), v))                 \
            goto failed;                                                                                \
        break;
#define KNOWN_UNARY_STEP(operation, l)                                                                  \
    case step_code(fast::operation, fast::from_##l, fast::from_pool):                                   \
        if (!compute<fast::operation>(known(source_is<fast::from_##l>(), p->left), 0, v))               \
            goto failed;                                                                                \
        break;
#define KNOWN_STEPS(operation)                                                                          \
    KNOWN_STEP(operation, pool, pool)                                                                   \
    KNOWN_STEP(operation, pool, r0)                                                                     \
    KNOWN_STEP(operation, r0, pool)                                                                     \
    KNOWN_STEP(operation, r1, r0)
            KNOWN_STEPS(plus)
            KNOWN_STEPS(minus)
            KNOWN_STEPS(times)
            KNOWN_STEPS(divide)
            KNOWN_UNARY_STEP(square, pool)
            KNOWN_UNARY_STEP(square, r0)
            KNOWN_UNARY_STEP(modulus, pool)
            KNOWN_UNARY_STEP(modulus, r0)
#undef KNOWN_STEPS
#undef KNOWN_UNARY_STEP
#undef KNOWN_STEP
        default: {
            bool done;
            const auto left = [&] { return operand(fast::left_source(code), p->left); };
            const auto right = [&] { return operand(fast::right_source(code), p->right); };
            switch (code & fast::operation) {
            case fast::plus: done = compute<fast::plus>(left(), right(), v); break;
            case fast::minus: done = compute<fast::minus>(left(), right(), v); break;
            case fast::times: done = compute<fast::times>(left(), right(), v); break;
            case fast::divide: done = compute<fast::divide>(left(), right(), v); break;
            case fast::square: done = compute<fast::square>(left(), 0, v); break;
            case fast::modulus: done = compute<fast::modulus>(left(), 0, v); break;
            case fast::less: done = compute<fast::less>(left(), right(), v); break;
            case fast::greater: done = compute<fast::greater>(left(), right(), v); break;
            case fast::less_equal: done = compute<fast::less_equal>(left(), right(), v); break;
            case fast::greater_equal: done = compute<fast::greater_equal>(left(), right(), v); break;
            default: done = false; break; // not decoded as arithmetic
            }
            if (!done)
                goto failed;
        }
        }
        if ((code & fast::store) && (store_last || !(code & fast::last)))
            pool_at(pool, p->out) = v;
        if (code & fast::last) {
            result = v;
            at = p;
            return true;
        }
        if (code & fast::keep) {
            r2 = r1;
            r1 = r0;
        }
        r0 = v;
        ++p;
    }
failed:
    at = p;
    return false;
}

// A run of arithmetic of the main loop, out of line so that its registers
// are its own: the result of its last step (also stored), done false at a
// failure.
template <typename Step, bool store_last = true>
__attribute__((noinline)) extended arithmetic_run(const Step*& p, char* pool, bool& done)
{
    extended result = 0;
    done = run_arithmetic<store_last, false>(p, pool, 0, result);
    return result;
}

// What the passes of a sum or product know of the control value from its
// start. The control value is the start value in the first pass (the
// assignment of the start comes right before the passes, with at most the
// body between, which writes no variable); after that it has moved up by
// one each pass, and so is never the start again, unless adding 1 leaves it
// as it is, when it is the start in every pass. Whole control values stay
// whole: one test serves every pass. (The flags are forced into integer
// registers, so that no pass tests them again.)
struct Step_start {
    explicit Step_start(extended control) : stuck(control + 1 == control), whole(is_whole(control + 1))
    {
        asm("" : "+r"(stuck), "+r"(whole));
    }
    bool at_start(bool first) const { return first || stuck; }
    bool stuck;
    bool whole;
};

// The passes of a sum or product from its slot s (its first pass done):
// the running total, the control value and the limit stay in registers.
// With body_runs the summand is the result of the body, one run of
// arithmetic from code + the tail's left, which takes the control value
// from a register; otherwise the summand is the control value itself or an
// entry that the passes do not change. Nothing in the passes reads the
// control variable from the pool, so it goes there once, as the passes end;
// the totals too. The failing step, or null when the passes are done.
template <bool product, bool body_runs, typename Step>
__attribute__((noinline)) const Step* fast_passes(const Step* s, const Step* code, char* pool, double limit,
                                                  long& passes, long max_passes)
{
    const Step& tail = s[1];
    extended& control_entry = pool_at(pool, tail.out);
    extended control = control_entry;
    const Step_start begins(control);
    extended total = pool_at(pool, s->out);
    extended term = pool_at(pool, tail.right);
    const bool term_is_control = !body_runs && (tail.fast & fast::summand_is_control);
    extended count = 0;
    const Step* failed = s;
    long passes_made = passes;
    for (bool first = true;; first = false) {
        if (++passes_made > max_passes)
            goto failure;
        total = begins.at_start(first) ? term : product ? total * term : total + term;
        if (!finite_value(total))
            goto failure;
        control += 1;
        if (!(begins.whole && control <= limit)) {
            count = rounded_real(control);
            if (!(count <= limit))
                break;
        }
        if constexpr (body_runs) {
            const Step* p = code + tail.left;
            if (!run_arithmetic<false, true>(p, pool, control, term)) {
                pool_at(pool, s->out) = total;
                failed = p;
                goto failure;
            }
        } else if (term_is_control) {
            term = control;
        }
    }
    passes = passes_made;
    control_entry = control;
    put_sum_value(pool, s->out, count - 1 > limit, total);
    return nullptr;
failure:
    passes = passes_made;
    control_entry = control;
    return failed;
}

// The passes of a sum or product whose body is one step of arithmetic
// (operation) on the control value and entries that the passes leave
// alone, as fast_passes with the step written out in the loop.
template <bool product, std::uint16_t operation, bool left_is_control, bool right_is_control, typename Step>
__attribute__((noinline)) const Step* step_passes(const Step* s, const Step* code, char* pool, double limit,
                                                  long& passes, long max_passes)
{
    const Step& tail = s[1];
    const Step* const body = code + tail.left;
    const extended& left_entry = pool_at(pool, body->left);
    const extended& right_entry = pool_at(pool, body->right);
    extended& control_entry = pool_at(pool, tail.out);
    extended control = control_entry;
    const Step_start begins(control);
    // The tests of a quotient's limits on an operand that the passes do
    // not change, made once.
    bool left_fits = left_is_control || std::fabs(left_entry) <= 1e1200L;
    bool right_fits = right_is_control || std::fabs(right_entry) >= 1e-1200L;
    asm("" : "+r"(left_fits), "+r"(right_fits));
    extended total = pool_at(pool, s->out);
    extended term = pool_at(pool, tail.right);
    extended count = 0;
    const Step* failed = s;
    long passes_made = passes;
    for (bool first = true;; first = false) {
        if (++passes_made > max_passes)
            goto failure;
        total = begins.at_start(first) ? term : product ? total * term : total + term;
        if (!finite_value(total))
            goto failure;
        control += 1;
        if (!(begins.whole && control <= limit)) {
            count = rounded_real(control);
            if (!(count <= limit))
                break;
        }
        {
            const extended x = left_is_control ? control : left_entry;
            if constexpr (operation == fast::square) {
                term = x * x;
                if (!in_power_range(term) && x != 0)
                    goto body_failure;
            } else {
                const extended y = right_is_control ? control : right_entry;
                if constexpr (operation == fast::divide) {
                    if (left_is_control == right_is_control
                            ? quotient_fits(x, y)
                            : left_is_control ? right_fits && quotient_fits(x, 1) : left_fits && quotient_fits(1, y)) {
                        term = x / y;
                    } else {
                        int flag = 0;
                        term = safe_divide(flag, x, y);
                        if (flag != 0 || !finite_value(term))
                            goto body_failure;
                    }
                } else {
                    term = operation == fast::plus ? x + y : operation == fast::minus ? x - y : x * y;
                    if (!finite_value(term))
                        goto body_failure;
                }
            }
        }
    }
    passes = passes_made;
    control_entry = control;
    put_sum_value(pool, s->out, count - 1 > limit, total);
    return nullptr;
body_failure:
    pool_at(pool, s->out) = total;
    failed = body;
failure:
    passes = passes_made;
    control_entry = control;
    return failed;
}

// The passes of a sum or product as step_passes makes them, body's first
// run included, without a test in the loop, from a start value that is a
// whole number within +-2146999999 (the control variable holds it): every
// pass moves the control value on by one, and the count of passes is known
// and within the cap. A test that would fail in some pass leaves the total
// infinite or NaN from that pass on (an infinite or NaN term or total stays
// so through + and *, a quotient by a control value 0 is one), and the
// operands that the passes do not change are such that no other test can
// fail; so a finite total at the end means every pass went through, and is
// the same total. With done, the sum's value (in the pool too unless
// at_hand: the caller takes it as it is handed back, and nothing else
// reads it); without, the pool is as it was and the caller makes the
// passes with their tests.
template <bool product, std::uint16_t operation, bool left_is_control, bool right_is_control, typename Step>
__attribute__((noinline)) extended quick_passes(const Step* s, const Step* code, char* pool, double limit,
                                                double start, long& passes, long max_passes, bool at_hand,
                                                bool& done)
{
    done = false;
    const Step& tail = s[1];
    const Step* const body = code + tail.left;
    // Below this limit rounded_real keeps every control value the passes reach.
    if (!(limit < 2146999999))
        return 0;
    const extended x = left_is_control ? 0 : pool_at(pool, body->left);
    const extended y = right_is_control ? 0 : pool_at(pool, body->right);
    if constexpr (operation == fast::square) {
        // (Whole control values square within the range, or to 0.)
        if (!left_is_control && !(in_power_range(x * x) || x == 0))
            return 0;
    } else if constexpr (operation == fast::divide) {
        // (Bounds that are doubles first, as in quotient_fits.)
        if (left_is_control == right_is_control ? !left_is_control && !quotient_fits(x, y)
            : left_is_control ? !(std::fabs(y) >= 0x1p-1000L || std::fabs(y) >= 1e-1200L)
                              : !(std::fabs(x) <= 0x1p1000L || std::fabs(x) <= 1e1200L))
            return 0;
    }
    const long count = start <= limit ? static_cast<long>(limit - start) + 1 : 1;
    if (count > max_passes - passes)
        return 0;
    const auto term_at = [&](extended control) {
        const extended l = left_is_control ? control : x;
        const extended r = right_is_control ? control : y;
        switch (operation) {
        case fast::plus: return l + r;
        case fast::minus: return l - r;
        case fast::times: return l * r;
        case fast::divide: return l / r;
        default: return l * l;
        }
    };
    // (A quotient by a power of two could be the product by its inverse,
    // to the last bit, but the branch that picks it costs more than the
    // quotient.)
    extended control = start;
    extended total = term_at(control);
    for (long n = 1; n < count; ++n) {
        control += 1;
        const extended term = term_at(control);
        total = product ? total * term : total + term;
    }
    if (!finite_value(total))
        return 0;
    done = true;
    passes += count;
    // (control + 1, the first control value beyond the passes.)
    put_whole(pool_at(pool, tail.out), static_cast<long>(start) + count);
    if (start > limit)
        total = 0;
    if (!at_hand)
        put_sum_value(pool, s->out, start > limit, total);
    return total;
}

// step_passes for the operands of the body step (its code): which of them
// is the control value.
template <bool product, std::uint16_t operation, typename Step>
const Step* step_passes_by_operands(std::uint16_t body, const Step* s, const Step* code, char* pool, double limit,
                                    long& passes, long max_passes)
{
    const bool left = fast::left_source(body) == fast::from_control;
    const bool right = fast::right_source(body) == fast::from_control;
    if (left && right)
        return step_passes<product, operation, true, true>(s, code, pool, limit, passes, max_passes);
    if (left)
        return step_passes<product, operation, true, false>(s, code, pool, limit, passes, max_passes);
    if (right)
        return step_passes<product, operation, false, true>(s, code, pool, limit, passes, max_passes);
    return step_passes<product, operation, false, false>(s, code, pool, limit, passes, max_passes);
}

// The quick_passes that suit a sum or product, by the number of its body:
// product, then the operation (plus, minus, times, divide, square), then
// whether each operand is the control value.
template <typename Step>
using quick_loop = extended (*)(const Step*, const Step*, char*, double, double, long&, long, bool, bool&);

template <typename Step, std::size_t... n>
constexpr std::array<quick_loop<Step>, sizeof...(n)> quick_loops_of(std::index_sequence<n...>)
{
    constexpr std::uint16_t operations[] = {fast::plus, fast::minus, fast::times, fast::divide, fast::square};
    return {quick_passes<(n / 20 != 0), operations[n / 4 % 5], (n / 2 % 2 != 0), (n % 2 != 0), Step>...};
}

template <typename Step>
constexpr std::array<quick_loop<Step>, 40> quick_loops = quick_loops_of<Step>(std::make_index_sequence<40>());

// The number in quick_loops of a body step (its code) in a sum or a product.
std::uint16_t quick_loop_number(bool product, std::uint16_t body)
{
    int operation = 0;
    switch (body & fast::operation) {
    case fast::plus: operation = 0; break;
    case fast::minus: operation = 1; break;
    case fast::times: operation = 2; break;
    case fast::divide: operation = 3; break;
    default: operation = 4; break;
    }
    const int left = fast::left_source(body) == fast::from_control;
    const int right = fast::right_source(body) == fast::from_control;
    return static_cast<std::uint16_t>((product ? 20 : 0) + operation * 4 + left * 2 + right);
}

// The passes of the fast sum or product at s, by the loop that suits its body.
template <bool product, typename Step>
const Step* passes_of(const Step* s, const Step* code, char* pool, double limit, long& passes, long max_passes)
{
    const std::uint16_t how = s[1].fast;
    if (how & fast::summand_is_step) {
        const std::uint16_t body = code[s[1].left].fast;
        const auto by = [&](auto operation) {
            return step_passes_by_operands<product, decltype(operation)::value>(body, s, code, pool, limit, passes,
                                                                               max_passes);
        };
        switch (body & fast::operation) {
        case fast::plus: return by(std::integral_constant<std::uint16_t, fast::plus>());
        case fast::minus: return by(std::integral_constant<std::uint16_t, fast::minus>());
        case fast::times: return by(std::integral_constant<std::uint16_t, fast::times>());
        case fast::divide: return by(std::integral_constant<std::uint16_t, fast::divide>());
        default: return by(std::integral_constant<std::uint16_t, fast::square>());
        }
    }
    if (how & fast::summand_is_run)
        return fast_passes<product, true>(s, code, pool, limit, passes, max_passes);
    return fast_passes<product, false>(s, code, pool, limit, passes, max_passes);
}

} // namespace

void Tformula::decode_program()
{
    const int first = constant_count + variable_count;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    // Constants keep their compiled values unless an assignment or a control
    // variable names one of them.
    bool constants_fixed = true;
    for (int j = first; j < program_end; ++j) {
        if (sum_tail_[at(j)])
            continue;
        if (ops[at(j)] == glyph::equals && left_args[at(j)] < constant_count)
            constants_fixed = false;
        if ((ops[at(j)] == glyph::sum || ops[at(j)] == glyph::product) && ops[at(j + 1)] < constant_count)
            constants_fixed = false;
    }
    const auto is_constant = [&](int p, extended value) {
        return constants_fixed && p >= 0 && p < constant_count && values[p] == value;
    };

    steps_.assign(at(program_end - first), Tstep{kind_other, 0, 0, 0, 0});
    for (int j = first; j < program_end; ++j) {
        Tstep& step = steps_[at(j - first)];
        if (sum_tail_[at(j)]) {
            // Filled with its sum or product.
            continue;
        }
        const int op = ops[at(j)], left = left_args[at(j)], right = right_args[at(j)];
        step.out = offset_of(j);
        step.left = offset_of(left);
        step.right = offset_of(right);
        step.kind = static_cast<std::int16_t>(kind_of(op));
        if (step.kind == kind_power && is_constant(right, 2))
            step.kind = kind_square;
        else if (step.kind == kind_relation && left >= constant_count && left < first)
            step.kind = kind_relation_to_variable;
        else if (step.kind == kind_sum || step.kind == kind_product) {
            const int control = ops[at(j + 1)], body = left_args[at(j + 1)], summand = right_args[at(j + 1)];
            Tstep& tail = steps_[at(j + 1 - first)];
            tail.out = offset_of(control);
            // A summand computed by instructions runs them again; any other
            // summand repeats the sum's slot alone.
            tail.left = (summand >= first ? body : j) - first;
            tail.right = offset_of(summand);
        }
    }
    const std::size_t last = at(program_end - 1);
    last_is_tail_ = sum_tail_[last] != 0;
    last_left_is_variable_ = left_args[last] >= constant_count && left_args[last] < first;
    decode_runs();
    decode_straight();
}

// Groups consecutive arithmetic steps into runs that keep their results in
// registers, and gives sums and products whose body is such a run (or that
// repeat their own slot alone) a loop of their own.
void Tformula::decode_runs()
{
    const int first = constant_count + variable_count;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const auto step_at = [&](int j) -> Tstep& { return steps_[at(j - first)]; };
    const auto is_sum = [&](int j) { return !sum_tail_[at(j)] && (ops[at(j)] == glyph::sum || ops[at(j)] == glyph::product); };

    // How often each pool entry is read and by which slot (the last one
    // read it; program_end for the final value), and where a sum's passes
    // go on.
    std::vector<int> readers(at(values.size() + 1), 0);
    std::vector<int> reader(at(values.size() + 1), -1);
    std::vector<bool> target(at(program_end + 1), false);
    const auto read = [&](int p, int by) {
        ++readers[at(p + 1)];
        reader[at(p + 1)] = by;
    };
    for (int j = first; j < program_end; ++j) {
        if (sum_tail_[at(j)])
            continue;
        read(left_args[at(j)], j);
        read(right_args[at(j)], j);
        if (is_sum(j)) {
            read(right_args[at(j + 1)], j);
            target[at(left_args[at(j + 1)])] = true;
        }
    }
    read(program_end - 1, program_end);
    const auto read_once = [&](int p) { return readers[at(p + 1)] == 1; };
    const auto reader_of = [&](int p) { return reader[at(p + 1)]; };

    // Runs end before the last instruction, which may run as "=".
    const auto in_run = [&](int j) {
        return j < program_end - 1 && !sum_tail_[at(j)] &&
               fast::operation_of(static_cast<step_kind>(step_at(j).kind)) != fast::none;
    };
    std::vector<bool> in_register(at(program_end + 1), false);
    for (int head = first; head < program_end;) {
        if (!in_run(head)) {
            ++head;
            continue;
        }
        int end = head + 1;
        while (in_run(end) && !target[at(end)])
            ++end;
        // A run of one step gains nothing, unless it is a sum's body.
        if (end - head == 1 && !target[at(head)]) {
            head = end;
            continue;
        }
        // The steps whose results the window holds: r0, r1, r2 (-1 for none).
        // A result read once, later in the run, is taken from the window
        // while it is there; the latest result moves on to r1 when a later
        // step needs it and r2 holds nothing that is still to be read.
        int held[3] = {-1, -1, -1};
        const auto needed_after = [&](int p, int j) {
            return p >= head && read_once(p) && reader_of(p) > j && reader_of(p) < end;
        };
        for (int j = head; j < end; ++j) {
            Tstep& step = step_at(j);
            std::uint16_t code = fast::operation_of(static_cast<step_kind>(step.kind));
            const auto source = [&](int p) -> std::uint16_t {
                if (p < head || p >= j || !read_once(p))
                    return fast::from_pool;
                for (int r = 0; r < 3; ++r)
                    if (held[r] == p) {
                        in_register[at(p)] = true;
                        return static_cast<std::uint16_t>(fast::from_r0 + r);
                    }
                return fast::from_pool;
            };
            code |= static_cast<std::uint16_t>(source(left_args[at(j)]) << fast::left_shift);
            code |= static_cast<std::uint16_t>(source(right_args[at(j)]) << fast::right_shift);
            if (j > head && needed_after(held[0], j) && !needed_after(held[2], j)) {
                code |= fast::keep;
                held[2] = held[1];
                held[1] = held[0];
            }
            held[0] = j;
            if (j == end - 1)
                code |= fast::last;
            step.fast = code;
        }
        for (int j = head; j < end; ++j)
            if (!in_register[at(j)])
                step_at(j).fast |= fast::store;
        step_at(head).kind = kind_run_of_arithmetic;
        if (end == program_end - 1)
            step_at(head).fast |= fast::before_last;
        head = end;
    }

    for (int j = first; j < program_end; ++j) {
        if (!is_sum(j))
            continue;
        const int start = left_args[at(j)], upper = right_args[at(j)];
        const int control = ops[at(j + 1)], body = left_args[at(j + 1)], summand = right_args[at(j + 1)];
        // The start and the limit must stay as they are through the passes.
        if (start == control || upper == control || (upper >= body && upper < j) || (start >= body && start < j))
            continue;
        Tstep& tail = step_at(j + 1);
        if (summand >= first) {
            // The body must be one run of arithmetic ending in the summand.
            if (summand != j - 1 || step_at(body).kind != kind_run_of_arithmetic || !(step_at(j - 1).fast & fast::last))
                continue;
            bool one_run = true;
            for (int i = body; i < j; ++i)
                one_run = one_run && step_at(i).fast != 0 && (i == j - 1 || !(step_at(i).fast & fast::last));
            if (!one_run)
                continue;
            tail.fast = fast::summand_is_run;
            // The body takes the control value from the passes' register.
            for (int i = body; i < j; ++i) {
                std::uint16_t& code = step_at(i).fast;
                if (left_args[at(i)] == control && fast::left_source(code) == fast::from_pool)
                    code |= static_cast<std::uint16_t>(fast::from_control << fast::left_shift);
                if (right_args[at(i)] == control && fast::right_source(code) == fast::from_pool)
                    code |= static_cast<std::uint16_t>(fast::from_control << fast::right_shift);
            }
            const std::uint16_t operation = step_at(body).fast & fast::operation;
            if (body == j - 1 && (operation == fast::plus || operation == fast::minus || operation == fast::times ||
                                  operation == fast::divide || operation == fast::square)) {
                tail.fast |= fast::summand_is_step;
                if (read_once(summand))
                    tail.fast |= static_cast<std::uint16_t>(
                        fast::first_in_loop |
                        quick_loop_number(ops[at(j)] == glyph::product, step_at(body).fast) << fast::quick_shift);
            }
        } else if (summand == control) {
            tail.fast = fast::summand_is_control;
        }
        step_at(j).kind = static_cast<std::int16_t>(ops[at(j)] == glyph::sum ? kind_fast_sum : kind_fast_product);
    }
    // The main loop steps over a body that its sum or product runs; the
    // start assigned right before that body goes on to the passes at hand.
    for (int j = first; j < program_end; ++j) {
        if (!is_sum(j) || !(step_at(j + 1).fast & fast::first_in_loop))
            continue;
        step_at(left_args[at(j + 1)]).kind = kind_other;
        // The assignment comes right before the body, and its result is
        // read by no step.
        const int assignment = left_args[at(j + 1)] - 1;
        if (assignment == j - 2 && assignment >= first && readers[at(assignment + 1)] == 0 &&
            !sum_tail_[at(assignment)] &&
            ops[at(assignment)] == glyph::equals && left_args[at(assignment)] == ops[at(j + 1)] &&
            step_at(assignment).kind == kind_assign)
            step_at(assignment).kind = kind_assign_start;
    }
}

// Every step jumps straight to the handler of the next one (GCC's labels as
// values), so that each handler has a branch of its own to predict. With
// as_equation the last instruction runs as "=" whatever relation it holds,
// and the value is the residual after it; otherwise it is the last
// instruction's result.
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
    long passes = 0;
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
    if (in_power_range(r) || base == 0)
        STORE(r);
    goto fail;
}
root: CHECKED(root_of(flag, R, L));
log: CHECKED(safe_log(flag, L, R));
ln: CHECKED(safe_ln(flag, L));
sin:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, sin_degrees, L));
    FINITE(maths95::sine(L));
cos:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, cos_degrees, L));
    FINITE(maths95::cosine(L));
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
                                                              passes, max_loop_passes, at_hand, done);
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
    const Tstep* const failed = s->kind == kind_fast_sum
                                    ? passes_of<false>(s, code, pool, whole_limit, passes, max_loop_passes)
                                    : passes_of<true>(s, code, pool, whole_limit, passes, max_loop_passes);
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

// run<true> for a program that is one run of arithmetic and the last
// instruction, without the main loop: the run, then the last instruction
// as "=" with the run's result at hand. to_variable: the last instruction
// gives a variable on its left the value on its right; results_from: the
// offset of the first instruction's result.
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
    const std::int32_t at = p->out;
    ++p;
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
        s, code, pool, quick_limit_.rounded, static_cast<double>(start), passes, max_loop_passes, true, done);
    if (!done)
        return false;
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

namespace {

// The handlers of straight_residual: for each operation of a run, its
// operand sources (the pool or a window register) and whether the window
// moves on (fast::keep); then the last instruction, by which of its sides
// is the run's result (r0) and which comes from the pool.
namespace straight {
enum : std::uint16_t { P, R0, R1, R2 };
enum : std::uint16_t { plus = 0, minus = 1, times = 2, divide = 3 };
constexpr std::uint16_t binary(std::uint16_t operation, std::uint16_t left, std::uint16_t right, bool keep)
{
    return static_cast<std::uint16_t>(operation * 32 + left * 8 + right * 2 + keep);
}
constexpr std::uint16_t square = 128, modulus = 136;
constexpr std::uint16_t unary(std::uint16_t operation, std::uint16_t left, bool keep)
{
    return static_cast<std::uint16_t>(operation + left * 2 + keep);
}
constexpr std::uint16_t last_r0_P = 144, last_P_r0 = 145, last_r0_r0 = 146, last_P_P = 147;
// A sum, difference or product and the last instruction as last_r0_P.
constexpr std::uint16_t then_last(std::uint16_t operation, std::uint16_t left, std::uint16_t right)
{
    return static_cast<std::uint16_t>(148 + operation * 16 + left * 4 + right);
}
} // namespace straight

// Whether the pool entry x lies within 2^-500 .. 2^500 in size (a square's
// first range, without its top), from its bits: normal and of an exponent
// within -500 .. 499, of either sign.
inline bool square_range_bits(const extended& x)
{
    std::uint64_t mantissa;
    std::uint16_t top;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + 8, sizeof top);
    return static_cast<std::uint16_t>((top & 0x7fffu) - (16383 - 500)) < 1000 && (mantissa >> 63) != 0;
}

// compute on its first path alone, for straight_residual: false for a
// result that needs a routine. A sum, difference, product or modulus is
// not tested: one that is not finite leaves every result computed from it
// so, up to the residual, or fails the range tests of a square or of a
// quotient's dividend; only a quotient's divisor lets it through (x / inf
// is 0), and a result that reaches the residual by no other way is tested
// where it is made (checked).
template <std::uint16_t operation, bool from_pool>
__attribute__((always_inline)) inline bool quick_compute(const extended& x, extended y, extended& v)
{
    if constexpr (operation == fast::square) {
        v = x * x;
        // (A base in the pool is tested by its bits, off the x87.)
        if constexpr (from_pool)
            return square_range_bits(x);
        const extended size = std::fabs(x);
        return size >= 0x1p-500L && size <= 0x1p500L;
    } else if constexpr (operation == fast::divide) {
        v = x / y;
        return quotient_fits(x, y);
    } else if constexpr (operation == fast::plus) {
        v = x + y;
    } else if constexpr (operation == fast::minus) {
        v = x - y;
    } else if constexpr (operation == fast::times) {
        v = x * y;
    } else {
        static_assert(operation == fast::modulus);
        v = std::fabs(x);
    }
    return true;
}

} // namespace

// A step that repeats an earlier one (the same operation on the same
// operands) gives the same bits, and cannot fail where the earlier one did
// not: it is left out, and its readers read the earlier result. The window
// then holds what later steps read, as decode_runs lets it, for results
// read more than once too; results it cannot hold go to the pool.
void Tformula::decode_straight()
{
    straight_.clear();
    const int first = constant_count + variable_count, final = program_end - 1;
    if (last_is_tail_)
        return;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    // (A step of a run says its operation in its code, any other step by
    // its kind.)
    const auto operation_at = [&](int j) -> std::uint16_t {
        const Tstep& step = steps_[at(j - first)];
        if (step.kind == kind_other)
            return fast::none;
        return step.fast != 0 ? step.fast & fast::operation : fast::operation_of(static_cast<step_kind>(step.kind));
    };
    const auto is_unary = [](std::uint16_t operation) {
        return operation == fast::square || operation == fast::modulus;
    };
    const auto is_result = [&](int p) { return p >= first && p < program_end; };
    // The step whose result each step's result is, and the operands as they
    // are then read.
    std::vector<int> same(at(program_end), -1), left(at(program_end), -1), right(at(program_end), -1);
    const auto result_of = [&](int p) { return is_result(p) ? same[at(p)] : p; };
    std::vector<int> kept;
    for (int j = first; j < final; ++j) {
        const std::uint16_t operation = operation_at(j);
        if (operation != fast::plus && operation != fast::minus && operation != fast::times &&
            operation != fast::divide && !is_unary(operation))
            return;
        const bool unary = is_unary(operation);
        if ((is_result(left_args[at(j)]) && left_args[at(j)] >= j) ||
            (!unary && is_result(right_args[at(j)]) && right_args[at(j)] >= j))
            return;
        left[at(j)] = result_of(left_args[at(j)]);
        right[at(j)] = unary ? right_args[at(j)] : result_of(right_args[at(j)]);
        same[at(j)] = j;
        for (const int i : kept)
            if (operation_at(i) == operation && left[at(i)] == left[at(j)] &&
                (unary || right[at(i)] == right[at(j)])) {
                same[at(j)] = i;
                break;
            }
        if (same[at(j)] == j)
            kept.push_back(j);
    }
    if (left_args[at(final)] >= final || right_args[at(final)] >= final)
        return;
    const int final_left = result_of(left_args[at(final)]), final_right = result_of(right_args[at(final)]);

    // The last step among the kept ones that reads each result.
    std::vector<int> last_reader(at(program_end), -1);
    for (const int j : kept) {
        if (is_result(left[at(j)]))
            last_reader[at(left[at(j)])] = j;
        if (!is_unary(operation_at(j)) && is_result(right[at(j)]))
            last_reader[at(right[at(j)])] = j;
    }
    const auto needed_after = [&](int p, int j) { return p >= 0 && last_reader[at(p)] > j; };
    std::vector<bool> stored(at(program_end), false);
    int held[3] = {-1, -1, -1};
    const auto source = [&](int p) -> std::uint16_t {
        if (!is_result(p))
            return straight::P;
        for (int r = 0; r < 3; ++r)
            if (held[r] == p)
                return static_cast<std::uint16_t>(straight::R0 + r);
        stored[at(p)] = true;
        return straight::P;
    };
    std::vector<Tstraight_step> steps;
    for (const int j : kept) {
        const std::uint16_t operation = operation_at(j);
        const std::uint16_t l = source(left[at(j)]);
        const std::uint16_t r = is_unary(operation) ? std::uint16_t{straight::P} : source(right[at(j)]);
        const bool keep = held[0] >= 0 && needed_after(held[0], j) && !needed_after(held[2], j);
        if (keep) {
            held[2] = held[1];
            held[1] = held[0];
        }
        held[0] = j;
        std::uint16_t handler = 0;
        switch (operation) {
        case fast::plus: handler = straight::binary(straight::plus, l, r, keep); break;
        case fast::minus: handler = straight::binary(straight::minus, l, r, keep); break;
        case fast::times: handler = straight::binary(straight::times, l, r, keep); break;
        case fast::divide: handler = straight::binary(straight::divide, l, r, keep); break;
        case fast::square: handler = straight::unary(straight::square, l, keep); break;
        default: handler = straight::unary(straight::modulus, l, keep); break;
        }
        steps.push_back(
            Tstraight_step{handler, false, false, offset_of(j), offset_of(left[at(j)]), offset_of(right[at(j)]), 0});
    }
    // The last instruction takes the latest result from r0, any other
    // result from the pool.
    const int latest = kept.empty() ? program_end : kept.back();
    if (final_left != latest && is_result(final_left))
        stored[at(final_left)] = true;
    if (final_right != latest && is_result(final_right))
        stored[at(final_right)] = true;
    const std::uint16_t how = final_left == latest ? final_right == latest ? straight::last_r0_r0 : straight::last_r0_P
                                                   : final_right == latest ? straight::last_P_r0 : straight::last_P_P;
    steps.push_back(
        Tstraight_step{how, false, false, offset_of(final), offset_of(final_left), offset_of(final_right), 0});
    // The results that reach the residual other than as a divisor (see
    // quick_compute); the others are tested as they are made.
    std::vector<bool> reaches(at(program_end), false);
    if (is_result(final_left))
        reaches[at(final_left)] = true;
    if (is_result(final_right))
        reaches[at(final_right)] = true;
    for (auto j = kept.rbegin(); j != kept.rend(); ++j) {
        if (!reaches[at(*j)])
            continue;
        if (is_result(left[at(*j)]))
            reaches[at(left[at(*j)])] = true;
        if (!is_unary(operation_at(*j)) && operation_at(*j) != fast::divide && is_result(right[at(*j)]))
            reaches[at(right[at(*j)])] = true;
    }
    for (std::size_t n = 0; n < kept.size(); ++n) {
        steps[n].store = stored[at(kept[n])];
        steps[n].checked = !reaches[at(kept[n])];
    }
    const std::uint16_t latest_operation = kept.empty() ? std::uint16_t{fast::none} : operation_at(latest);
    if (how == straight::last_r0_P &&
        (latest_operation == fast::plus || latest_operation == fast::minus || latest_operation == fast::times)) {
        Tstraight_step& run_end = steps[steps.size() - 2];
        const Tstraight_step& last = steps.back();
        const std::uint16_t window = run_end.handler % 32 / 2;
        run_end.handler = straight::then_last(run_end.handler / 32, window / 4, window % 4);
        run_end.out = last.out;
        run_end.last_right = last.right;
        steps.pop_back();
    }
    straight_ = std::move(steps);
}

// evaluate_residual for a program of decode_straight: one jump per
// instruction to a handler that knows where its operands are, the run's
// latest results in the registers of the window as arithmetic_run keeps
// them, then the residual as run<true> makes it. (One switch in a loop:
// the window stays in registers, where jumps from every handler to every
// other would leave it in memory.) It calls no routine: a step that needs
// one, or that fails, hands the whole evaluation to general_residual, which
// makes it again from the variables (that the steps leave alone), so that
// this needs no registers to save.
extended Tformula::straight_residual(int& err)
{
    char* const pool = reinterpret_cast<char*>(values.zero_slot());
    const Tstraight_step* p = straight_.data();
    extended r0 = 0, r1 = 0, r2 = 0;
    extended r = 0;

#define SOURCE_P(offset) pool_at(pool, offset)
#define SOURCE_R0(offset) r0
#define SOURCE_R1(offset) r1
#define SOURCE_R2(offset) r2
#define WINDOW_0(v) r0 = v
#define WINDOW_1(v) (r2 = r1, r1 = r0, r0 = v)
// One handler: the step's result from its operands, a failure (or, where the
// step is tested there, a value that is not finite) to the general path, the
// result to the pool where the step says so and into the window (move).
#define STRAIGHT_CASE(label, operation, l, right, tested, move)                                        \
    case label: {                                                                                      \
        extended v;                                                                                    \
        if (__builtin_expect(!quick_compute<fast::operation, straight::l == straight::P>(SOURCE_##l(p->left), right, v) || \
                                 ((tested) && p->checked && !finite_value(v)),                         \
                             0))                                                                       \
            goto general;                                                                              \
        if (__builtin_expect(p->store, 0))                                                             \
            pool_at(pool, p->out) = v;                                                                 \
        move(v);                                                                                       \
        continue;                                                                                      \
    }
#define STRAIGHT_STEP(operation, l, r, k)                                                              \
    STRAIGHT_CASE(straight::binary(straight::operation, straight::l, straight::r, k), operation, l,     \
                  SOURCE_##r(p->right), fast::operation != fast::divide, WINDOW_##k)
#define STRAIGHT_KEEP(operation, l, r) STRAIGHT_STEP(operation, l, r, 0) STRAIGHT_STEP(operation, l, r, 1)
#define STRAIGHT_RIGHT(operation, l)                                                                   \
    STRAIGHT_KEEP(operation, l, P)                                                                     \
    STRAIGHT_KEEP(operation, l, R0) STRAIGHT_KEEP(operation, l, R1) STRAIGHT_KEEP(operation, l, R2)
#define STRAIGHT_OPERATION(operation)                                                                  \
    STRAIGHT_RIGHT(operation, P)                                                                       \
    STRAIGHT_RIGHT(operation, R0) STRAIGHT_RIGHT(operation, R1) STRAIGHT_RIGHT(operation, R2)
#define STRAIGHT_UNARY_STEP(operation, l, k)                                                           \
    STRAIGHT_CASE(straight::unary(straight::operation, straight::l, k), operation, l, 0,                \
                  fast::operation == fast::modulus, WINDOW_##k)
#define STRAIGHT_UNARY(operation)                                                                      \
    STRAIGHT_UNARY_STEP(operation, P, 0) STRAIGHT_UNARY_STEP(operation, P, 1)                          \
    STRAIGHT_UNARY_STEP(operation, R0, 0) STRAIGHT_UNARY_STEP(operation, R0, 1)                        \
    STRAIGHT_UNARY_STEP(operation, R1, 0) STRAIGHT_UNARY_STEP(operation, R1, 1)                        \
    STRAIGHT_UNARY_STEP(operation, R2, 0) STRAIGHT_UNARY_STEP(operation, R2, 1)

    for (;; ++p) {
        switch (p->handler) {
            STRAIGHT_OPERATION(plus)
            STRAIGHT_OPERATION(minus)
            STRAIGHT_OPERATION(times)
            STRAIGHT_OPERATION(divide)
            STRAIGHT_UNARY(square)
            STRAIGHT_UNARY(modulus)
#define THEN_LAST(operation, l, rs)                                                                    \
    case straight::then_last(straight::operation, straight::l, straight::rs): {                       \
        extended v;                                                                                    \
        (void)quick_compute<fast::operation, false>(SOURCE_##l(p->left), SOURCE_##rs(p->right), v);    \
        r = v - pool_at(pool, p->last_right);                                                          \
        break;                                                                                         \
    }
#define THEN_LAST_RIGHT(operation, l)                                                                  \
    THEN_LAST(operation, l, P) THEN_LAST(operation, l, R0) THEN_LAST(operation, l, R1) THEN_LAST(operation, l, R2)
#define THEN_LAST_OPERATION(operation)                                                                 \
    THEN_LAST_RIGHT(operation, P)                                                                      \
    THEN_LAST_RIGHT(operation, R0) THEN_LAST_RIGHT(operation, R1) THEN_LAST_RIGHT(operation, R2)
            THEN_LAST_OPERATION(plus)
            THEN_LAST_OPERATION(minus)
            THEN_LAST_OPERATION(times)
#undef THEN_LAST_OPERATION
#undef THEN_LAST_RIGHT
#undef THEN_LAST
        case straight::last_r0_P: r = r0 - pool_at(pool, p->right); break;
        case straight::last_P_r0: r = pool_at(pool, p->left) - r0; break;
        case straight::last_r0_r0: r = r0 - r0; break;
        case straight::last_P_P: r = pool_at(pool, p->left) - pool_at(pool, p->right); break;
        default: __builtin_unreachable();
        }
        break;
    }

#undef STRAIGHT_UNARY
#undef STRAIGHT_UNARY_STEP
#undef STRAIGHT_OPERATION
#undef STRAIGHT_RIGHT
#undef STRAIGHT_KEEP
#undef STRAIGHT_STEP
#undef STRAIGHT_CASE
#undef WINDOW_1
#undef WINDOW_0
#undef SOURCE_R2
#undef SOURCE_R1
#undef SOURCE_R0
#undef SOURCE_P

    if (!finite_value(r))
        goto general;
    residual = r;
    put_zero(pool_at(pool, p->out));
    err = 0;
    return r;

general:
    return general_residual(err);
}

extended Tformula::run_program(int& err)
{
    return run<false>(err);
}

void Tformula::evaluate(int& err)
{
    if (!compiled_) {
        err = 1;
        return;
    }
    relation_mode = false;
    if (last_is_tail_)
        run<false>(err);
    else if (sum_then_last(steps_.data(), steps_.size()) && last_left_is_variable_ &&
             formula_kind != formula_kind::implicit && quick_sum_then_last(err))
        return;
    else if (one_run_then_last(steps_.data()))
        run_then_last(steps_.data(), reinterpret_cast<char*>(values.zero_slot()),
                      last_left_is_variable_ && formula_kind != formula_kind::implicit,
                      offset_of(constant_count + variable_count), residual, err);
    else
        run<true>(err);
}

bool Tformula::evaluate_relation(int& err)
{
    // Relation mode lasts for this run only, whichever way it ends.
    struct Restore {
        bool& mode;
        const bool saved;
        ~Restore() { mode = saved; }
    } restore{relation_mode, relation_mode};
    relation_mode = true;
    const extended result = run<false>(err);
    return err == 0 && result != 0;
}

extended Tformula::evaluate_residual(int& err)
{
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
