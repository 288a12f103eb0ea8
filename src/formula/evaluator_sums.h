#pragma once

// Runs of arithmetic and the passes of sums and products: the loops that
// keep their operands, totals and control values in registers. Included by
// the evaluator's files only.

#include "formula/evaluator_steps.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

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
// next_term(control, term) makes the next summand from the new control
// value and hands back null, or the failing step. Nothing in the passes
// reads the control variable from the pool, so it goes there once, as the
// passes end; the totals too. The failing step, or null when the passes
// are done.
template <bool product, typename Step, typename Next_term>
__attribute__((always_inline)) inline const Step* passes_with(const Step* s, char* pool, double limit, long& passes,
                                                              long max_passes, Next_term next_term)
{
    const Step& tail = s[1];
    extended& control_entry = pool_at(pool, tail.out);
    extended control = control_entry;
    const Step_start begins(control);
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
        if (const Step* body_failed = next_term(control, term)) {
            pool_at(pool, s->out) = total;
            failed = body_failed;
            goto failure;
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

// The passes with body_runs: the summand is the result of the body, one
// run of arithmetic from code + the tail's left, which takes the control
// value from a register; otherwise the summand is the control value itself
// or an entry that the passes do not change.
template <bool product, bool body_runs, typename Step>
__attribute__((noinline)) const Step* fast_passes(const Step* s, const Step* code, char* pool, double limit,
                                                  long& passes, long max_passes)
{
    const Step* const body = code + s[1].left;
    const bool term_is_control = !body_runs && (s[1].fast & fast::summand_is_control);
    const auto next_term = [&](extended control, extended& term) -> const Step* {
        if constexpr (body_runs) {
            const Step* p = body;
            if (!run_arithmetic<false, true>(p, pool, control, term))
                return p;
        } else if (term_is_control) {
            term = control;
        }
        return nullptr;
    };
    return passes_with<product>(s, pool, limit, passes, max_passes, next_term);
}

// The passes of a sum or product whose body is one step of arithmetic
// (operation) on the control value and entries that the passes leave
// alone, written out in the loop.
template <bool product, std::uint16_t operation, bool left_is_control, bool right_is_control, typename Step>
__attribute__((noinline)) const Step* step_passes(const Step* s, const Step* code, char* pool, double limit,
                                                  long& passes, long max_passes)
{
    const Step* const body = code + s[1].left;
    const extended& left_entry = pool_at(pool, body->left);
    const extended& right_entry = pool_at(pool, body->right);
    // The tests of a quotient's limits on an operand that the passes do
    // not change, made once.
    bool left_fits = left_is_control || std::fabs(left_entry) <= 1e1200L;
    bool right_fits = right_is_control || std::fabs(right_entry) >= 1e-1200L;
    asm("" : "+r"(left_fits), "+r"(right_fits));
    const auto next_term = [&](extended control, extended& term) -> const Step* {
        const extended x = left_is_control ? control : left_entry;
        if constexpr (operation == fast::square) {
            term = x * x;
            if (!square_fits(x, term))
                return body;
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
                        return body;
                }
            } else {
                term = operation == fast::plus ? x + y : operation == fast::minus ? x - y : x * y;
                if (!finite_value(term))
                    return body;
            }
        }
        return nullptr;
    };
    return passes_with<product>(s, pool, limit, passes, max_passes, next_term);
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
        if (!left_is_control && !square_fits(x, x * x))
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
inline std::uint16_t quick_loop_number(bool product, std::uint16_t body)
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
