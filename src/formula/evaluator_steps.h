#pragma once

// The decoded program of a formula as the evaluator's files share it: the
// kinds of its steps, the codes of its runs of arithmetic, the pool and
// the arithmetic of one step. Included by the evaluator's files only.

#include "formula/formula.h"
#include "formula/rounding.h"

#include "mathlib/maths95.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// e^11300 and e^-11300: safe_power fails when exponent * ln base leaves
// -11300 .. 11300, that is when the power of a positive base leaves these.
const extended power_high = std::exp(11300.0L);
const extended power_low = std::exp(-11300.0L);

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
    const extended_bits bits_a = bits_of(a), bits_b = bits_of(b);
    return ((bits_a.mantissa ^ bits_b.mantissa) | static_cast<std::uint64_t>(bits_a.top ^ bits_b.top)) == 0;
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
// Whether a square v of x is safe_power's: within the range for a positive
// x, finite for any other (an underflow is no failure there).
inline bool square_fits(extended x, extended v)
{
    return in_power_range(v) || (x <= 0 && finite_value(v));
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
    const std::uint16_t sign = n < 0 ? extended_bits::sign_bit : 0;
    const std::uint64_t size = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    extended_bits bits{0, 0};
    if (size != 0) {
        const int shift = __builtin_clzll(size);
        bits = {size << shift, static_cast<std::uint16_t>(sign | (extended_bits::bias + 63 - shift))};
    }
    put_bits(to, bits);
}

// Whether a value the x87 has stored is finite, from its exponent bits (all
// ones for infinities and NaNs), without a second x87 pass. (It is dearer
// than std::isfinite right after most handlers, but not in the sum loop.)
inline bool stored_finite(const extended& x)
{
    return (bits_of(x).top & extended_bits::exponent_mask) != extended_bits::exponent_mask;
}

} // namespace

// The handlers of the decoded program, in the order of the runner's table.
#define STEP_KINDS(X)                                                                                  \
    X(other) X(plus) X(minus) X(times) X(divide) X(power) X(square) X(root) X(log) X(ln) X(sin) X(cos) \
    X(tan) X(sinh) X(cosh) X(tanh) X(arcsin) X(arccos) X(arctan) X(arsinh) X(arcosh) X(artanh)        \
    X(modulus) X(factorial) X(ncr) X(npr) X(int_part) X(less) X(greater) X(less_equal)                \
    X(greater_equal) X(logic_and) X(logic_or) X(logic_xor) X(logic_not) X(assign) X(relation)         \
    X(relation_to_variable) X(sum) X(product) X(run_of_arithmetic) X(fast_sum) X(fast_product) X(assign_start) \
    X(remembered_sin) X(remembered_cos)

namespace {

enum step_kind : std::int32_t {
#define STEP_KIND(name) kind_##name,
    STEP_KINDS(STEP_KIND)
#undef STEP_KIND
};

// The handler of an instruction's operation code.
inline step_kind kind_of(int op)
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
// A power by a constant 3 or 4, which only the straight residual takes as
// one step (no run holds these codes).
constexpr std::uint16_t cube = 16, fourth_power = 17;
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

inline std::uint16_t operation_of(step_kind kind)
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
inline std::int32_t offset_of(int p)
{
    return static_cast<std::int32_t>((p + 1) * static_cast<int>(sizeof(extended)));
}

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
        // range (one test for both).
        v = x * x;
        const extended size = std::fabs(x);
        if (size >= 0x1p-500L && size <= 0x1p500L)
            return true;
        return square_fits(x, v);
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

} // namespace
