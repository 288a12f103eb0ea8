// The straight residual: a program of sums, differences, products,
// quotients, squares, cubes, fourth powers and moduli and its last
// instruction, decoded into
// handlers that know where their operands are, and run in one switch.

#include "formula/evaluator_steps.h"
#include "formula/formula.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The handlers of straight_residual: for each operation of a run, its
// operand sources (the pool or a window register) and whether the window
// moves on (fast::keep); then the last instruction, by which of its sides
// is the run's result (r0), which the result before it (r1) and which
// comes from the pool.
namespace straight {
enum : std::uint16_t { P, R0, R1, R2 };
enum : std::uint16_t { plus = 0, minus = 1, times = 2, divide = 3 };
constexpr std::uint16_t binary(std::uint16_t operation, std::uint16_t left, std::uint16_t right, bool keep)
{
    return static_cast<std::uint16_t>(operation * 32 + left * 8 + right * 2 + keep);
}
constexpr std::uint16_t square = 128, modulus = 136, cube = 196, fourth_power = 204;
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
// The same for the last instruction as last_r1_r0 (side 0) or last_r0_r1
// (side 1).
constexpr std::uint16_t last_r1_r0 = 308, last_r0_r1 = 309;
constexpr std::uint16_t then_last_r1(std::uint16_t side, std::uint16_t operation, std::uint16_t left,
                                     std::uint16_t right)
{
    return static_cast<std::uint16_t>(212 + side * 48 + operation * 16 + left * 4 + right);
}
} // namespace straight

// Whether the pool entry x lies within 2^-size .. 2^size in size (without
// its top), from its bits: normal and of an exponent within -size ..
// size - 1, of either sign. (A square's first range for 500, the small
// range of a cube and a fourth power for 4000.)
template <int size>
inline bool range_bits(const extended& x)
{
    const extended_bits bits = bits_of(x);
    return static_cast<std::uint16_t>((bits.top & extended_bits::exponent_mask) - (extended_bits::bias - size)) <
               2 * size &&
           (bits.mantissa >> 63) != 0;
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
            return range_bits<500>(x);
        const extended size = std::fabs(x);
        return size >= 0x1p-500L && size <= 0x1p500L;
    } else if constexpr (operation == fast::cube || operation == fast::fourth_power) {
        v = operation == fast::cube ? maths95::cube(x) : maths95::fourth_power(x);
        if constexpr (from_pool)
            return range_bits<4000>(x);
        return maths95::small_power_fits(x);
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
    // its kind; a power by a constant 3 or 4 is one step, while no
    // assignment changes constants: only the last instruction could.)
    const bool constants_fixed = !(ops[at(final)] == glyph::equals && left_args[at(final)] < constant_count);
    const auto operation_at = [&](int j) -> std::uint16_t {
        const Tstep& step = steps_[at(j - first)];
        if (step.kind == kind_other)
            return fast::none;
        if (step.kind == kind_power) {
            const int exponent = right_args[at(j)];
            if (!constants_fixed || exponent < 0 || exponent >= constant_count)
                return fast::none;
            if (values[exponent] == 3)
                return fast::cube;
            return values[exponent] == 4 ? fast::fourth_power : std::uint16_t{fast::none};
        }
        return step.fast != 0 ? step.fast & fast::operation : fast::operation_of(static_cast<step_kind>(step.kind));
    };
    const auto is_unary = [](std::uint16_t operation) {
        return operation == fast::square || operation == fast::modulus || operation == fast::cube ||
               operation == fast::fourth_power;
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
    // (The last instruction reads after them all, so that the window may
    // hold its sides.)
    if (is_result(final_left))
        last_reader[at(final_left)] = final;
    if (is_result(final_right))
        last_reader[at(final_right)] = final;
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
        case fast::cube: handler = straight::unary(straight::cube, l, keep); break;
        case fast::fourth_power: handler = straight::unary(straight::fourth_power, l, keep); break;
        default: handler = straight::unary(straight::modulus, l, keep); break;
        }
        steps.push_back(
            Tstraight_step{handler, false, false, offset_of(j), offset_of(left[at(j)]), offset_of(right[at(j)]), 0});
    }
    // The last instruction takes the latest result from r0, the one before
    // it from r1 where the other side is r0, any other result from the pool.
    const int latest = kept.empty() ? program_end : kept.back();
    std::uint16_t how = final_left == latest ? final_right == latest ? straight::last_r0_r0 : straight::last_r0_P
                                             : final_right == latest ? straight::last_P_r0 : straight::last_P_P;
    if (how == straight::last_P_r0 && is_result(final_left) && held[1] == final_left)
        how = straight::last_r1_r0;
    else if (how == straight::last_r0_P && is_result(final_right) && held[1] == final_right)
        how = straight::last_r0_r1;
    if (how != straight::last_r1_r0 && final_left != latest && is_result(final_left))
        stored[at(final_left)] = true;
    if (how != straight::last_r0_r1 && final_right != latest && is_result(final_right))
        stored[at(final_right)] = true;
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
    } else if ((how == straight::last_r1_r0 || how == straight::last_r0_r1) &&
               (latest_operation == fast::plus || latest_operation == fast::minus ||
                latest_operation == fast::times) &&
               steps[steps.size() - 2].handler % 2 == 0) {
        // (Where the step leaves r1 as it is: one that moves the window
        // would bring r0 there.)
        Tstraight_step& run_end = steps[steps.size() - 2];
        const std::uint16_t window = run_end.handler % 32 / 2;
        run_end.handler = straight::then_last_r1(how == straight::last_r0_r1, run_end.handler / 32, window / 4,
                                                 window % 4);
        run_end.out = steps.back().out;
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
            STRAIGHT_UNARY(cube)
            STRAIGHT_UNARY(fourth_power)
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
#define THEN_LAST_R1(side, operation, l, rs)                                                           \
    case straight::then_last_r1(side, straight::operation, straight::l, straight::rs): {              \
        extended v;                                                                                    \
        (void)quick_compute<fast::operation, false>(SOURCE_##l(p->left), SOURCE_##rs(p->right), v);    \
        r = side == 0 ? r1 - v : v - r1;                                                               \
        break;                                                                                         \
    }
#define THEN_LAST_R1_RIGHT(side, operation, l)                                                         \
    THEN_LAST_R1(side, operation, l, P) THEN_LAST_R1(side, operation, l, R0)                           \
    THEN_LAST_R1(side, operation, l, R1) THEN_LAST_R1(side, operation, l, R2)
#define THEN_LAST_R1_OPERATION(side, operation)                                                        \
    THEN_LAST_R1_RIGHT(side, operation, P) THEN_LAST_R1_RIGHT(side, operation, R0)                     \
    THEN_LAST_R1_RIGHT(side, operation, R1) THEN_LAST_R1_RIGHT(side, operation, R2)
            THEN_LAST_R1_OPERATION(0, plus)
            THEN_LAST_R1_OPERATION(0, minus)
            THEN_LAST_R1_OPERATION(0, times)
            THEN_LAST_R1_OPERATION(1, plus)
            THEN_LAST_R1_OPERATION(1, minus)
            THEN_LAST_R1_OPERATION(1, times)
#undef THEN_LAST_R1_OPERATION
#undef THEN_LAST_R1_RIGHT
#undef THEN_LAST_R1
#undef THEN_LAST_OPERATION
#undef THEN_LAST_RIGHT
#undef THEN_LAST
        case straight::last_r0_P: r = r0 - pool_at(pool, p->right); break;
        case straight::last_P_r0: r = pool_at(pool, p->left) - r0; break;
        case straight::last_r0_r0: r = r0 - r0; break;
        case straight::last_r1_r0: r = r1 - r0; break;
        case straight::last_r0_r1: r = r0 - r1; break;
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
