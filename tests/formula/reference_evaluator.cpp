// The evaluator as it stood before its hot paths were reworked, copied
// unchanged but for its class, as the oracle of the identity tests. The
// numeric routines whose results changed since come from reference_maths,
// which counts the changes and hands on the new results.

#include "formula/reference_evaluator.h"
#include "formula/reference_maths.h"
#include "formula/rounding.h"

#include "mathlib/maths95.h"

#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace reference {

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
    if (base > 0 && squared_exponent(exponent))
        return earlier_positive_power(flag, base, exponent);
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

// Whether x is a whole number. Adding and taking away 1.5 * 2^63 rounds any
// x below 2^62 in size to a whole number; beyond that the answer may be a
// false "no", never a false "yes".
inline bool is_whole(extended x)
{
    constexpr extended magic = 13835058055282163712.0L;
    return (x + magic) - magic == x;
}

// Whether x is finite: x - x is 0 for every finite x and NaN for infinities
// and NaNs. Unlike std::isfinite it needs no constant from memory.
inline bool finite_value(extended x) { return x - x == 0; }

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
    X(relation_to_variable) X(sum) X(product) X(run_of_arithmetic) X(fast_sum) X(fast_product)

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
// pool and whether it ends the run. Each result stays in a register for the
// next step; only results that something else reads are stored.
namespace fast {
enum : std::uint16_t {
    none, plus, minus, times, divide, square, modulus, less, greater, less_equal, greater_equal, sin, cos,
};
constexpr std::uint16_t operation = 0x0f;
constexpr std::uint16_t left_from_previous = 0x10;
constexpr std::uint16_t right_from_previous = 0x20;
constexpr std::uint16_t store = 0x40;
constexpr std::uint16_t last = 0x80;
// In a sum's second slot: the summand is the result of the run of
// arithmetic that makes up the sum's body.
constexpr std::uint16_t summand_is_run = 1;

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

// Runs the run of arithmetic that starts at p, up to its last step, and
// hands back that step's result. Results go to the pool where the run says
// so (the last one only with store_last). False at a failure, p then at the
// failing step.
template <bool store_last, typename Step>
__attribute__((always_inline)) inline bool run_arithmetic(const Step*& p, char* pool, bool degrees, extended& result)
{
    extended previous = 0;
    for (;;) {
        const std::uint16_t code = p->fast;
        const auto left = [&] { return (code & fast::left_from_previous) ? previous : pool_at(pool, p->left); };
        const auto right = [&] { return (code & fast::right_from_previous) ? previous : pool_at(pool, p->right); };
        int flag = 0;
        extended v;
        switch (code & fast::operation) {
        case fast::plus:
            v = left() + right();
            if (!finite_value(v))
                return false;
            break;
        case fast::minus:
            v = left() - right();
            if (!finite_value(v))
                return false;
            break;
        case fast::times:
            v = left() * right();
            if (!finite_value(v))
                return false;
            break;
        case fast::divide: {
            // Within safe_divide's limits the quotient is finite.
            const extended x = left(), y = right();
            if (std::fabs(y) >= 1e-1200L && std::fabs(x) <= 1e1200L) {
                v = x / y;
                break;
            }
            v = safe_divide(flag, x, y);
            if (flag != 0 || !finite_value(v))
                return false;
            break;
        }
        case fast::square: {
            const extended base = left();
            if (base > 0) {
                v = base * base;
                if (!(v >= power_low && v <= power_high))
                    return false;
                break;
            }
            v = safe_power(flag, base, 2);
            if (flag != 0 || !finite_value(v))
                return false;
            break;
        }
        case fast::modulus:
            v = std::fabs(left());
            if (!finite_value(v))
                return false;
            break;
        case fast::less: v = left() < right() ? 1.0L : 0.0L; break;
        case fast::greater: v = left() > right() ? 1.0L : 0.0L; break;
        case fast::less_equal: v = left() <= right() ? 1.0L : 0.0L; break;
        case fast::greater_equal: v = left() >= right() ? 1.0L : 0.0L; break;
        case fast::sin:
            v = degrees ? raising(flag, sin_degrees, left()) : sine(left());
            if (flag != 0 || !finite_value(v))
                return false;
            break;
        case fast::cos:
            v = degrees ? raising(flag, cos_degrees, left()) : cosine(left());
            if (flag != 0 || !finite_value(v))
                return false;
            break;
        default:
            return false; // not decoded as arithmetic
        }
        if ((code & fast::store) && (store_last || !(code & fast::last)))
            pool_at(pool, p->out) = v;
        if (code & fast::last) {
            result = v;
            return true;
        }
        previous = v;
        ++p;
    }
}

// A run of arithmetic of the main loop, out of line so that its registers
// are its own.
template <typename Step>
__attribute__((noinline)) bool arithmetic_run(const Step*& p, char* pool, bool degrees)
{
    extended result;
    return run_arithmetic<true>(p, pool, degrees, result);
}

// The passes of a sum or product from its slot s (its first pass done):
// the running total, the control value and the limit stay in registers,
// the pool receives the control value once a pass (the body reads it
// there) and the totals at the end. With body_runs the summand is the
// result of the body, one run of arithmetic from code + the tail's left;
// otherwise it is read from the pool every pass. The failing step, or null
// when the passes are done.
template <bool product, bool body_runs, typename Step>
__attribute__((noinline)) const Step* fast_passes(const Step* s, const Step* code, char* pool, bool degrees,
                                                  extended limit, long& passes, long max_passes)
{
    const Step& tail = s[1];
    const extended start = pool_at(pool, s->left);
    extended& control_entry = pool_at(pool, tail.out);
    extended control = control_entry;
    // Whole control values stay whole: one test serves every pass.
    const bool whole = is_whole(control + 1);
    extended total = pool_at(pool, s->out);
    extended term = pool_at(pool, tail.right);
    extended count = 0;
    for (;;) {
        if (++passes > max_passes)
            return s;
        total = control == start ? term : product ? total * term : total + term;
        if (!finite_value(total))
            return s;
        control += 1;
        control_entry = control;
        if (!(whole && control <= limit)) {
            count = rounded_real(control);
            if (!(count <= limit))
                break;
        }
        if constexpr (body_runs) {
            const Step* p = code + tail.left;
            if (!run_arithmetic<false>(p, pool, degrees, term)) {
                pool_at(pool, s->out) = total;
                return p;
            }
        } else {
            term = pool_at(pool, tail.right);
        }
    }
    extended& result = pool_at(pool, s->out + static_cast<std::int32_t>(sizeof(extended)));
    if (count - 1 > limit) {
        put_zero(pool_at(pool, s->out));
        put_zero(result);
    } else {
        pool_at(pool, s->out) = total;
        result = total;
    }
    return nullptr;
}

} // namespace

void Tevaluator::decode_program()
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
}

// Groups consecutive arithmetic steps into runs that keep their results in
// registers, and gives sums and products whose body is such a run (or that
// repeat their own slot alone) a loop of their own.
void Tevaluator::decode_runs()
{
    const int first = constant_count + variable_count;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const auto step_at = [&](int j) -> Tstep& { return steps_[at(j - first)]; };
    const auto is_sum = [&](int j) { return !sum_tail_[at(j)] && (ops[at(j)] == glyph::sum || ops[at(j)] == glyph::product); };

    // How often each pool entry is read, and where a sum's passes go on.
    std::vector<int> readers(at(values.size() + 1), 0);
    std::vector<bool> target(at(program_end + 1), false);
    const auto read = [&](int p) { ++readers[at(p + 1)]; };
    for (int j = first; j < program_end; ++j) {
        if (sum_tail_[at(j)])
            continue;
        read(left_args[at(j)]);
        read(right_args[at(j)]);
        if (is_sum(j)) {
            read(right_args[at(j + 1)]);
            target[at(left_args[at(j + 1)])] = true;
        }
    }
    read(program_end - 1);
    const auto read_once = [&](int p) { return readers[at(p + 1)] == 1; };

    // Runs end before the last instruction, which may run as "=".
    const auto in_run = [&](int j) {
        return j < program_end - 1 && !sum_tail_[at(j)] &&
               fast::operation_of(static_cast<step_kind>(step_at(j).kind)) != fast::none;
    };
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
        for (int j = head; j < end; ++j) {
            Tstep& step = step_at(j);
            std::uint16_t code = fast::operation_of(static_cast<step_kind>(step.kind));
            if (j > head && read_once(j - 1)) {
                if (left_args[at(j)] == j - 1)
                    code |= fast::left_from_previous;
                else if (right_args[at(j)] == j - 1)
                    code |= fast::right_from_previous;
            }
            const bool next_takes_it = j + 1 < end && read_once(j) &&
                                       (left_args[at(j + 1)] == j || right_args[at(j + 1)] == j);
            if (!next_takes_it)
                code |= fast::store;
            if (j == end - 1)
                code |= fast::last;
            step.fast = code;
        }
        step_at(head).kind = kind_run_of_arithmetic;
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
        }
        step_at(j).kind = static_cast<std::int16_t>(ops[at(j)] == glyph::sum ? kind_fast_sum : kind_fast_product);
    }
}

// Every step jumps straight to the handler of the next one (GCC's labels as
// values), so that each handler has a branch of its own to predict. With
// as_equation the last instruction runs as "=" whatever relation it holds.
template <bool as_equation>
extended Tevaluator::run(int& err)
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
// Stores a result that cannot fail and goes on.
#define STORE(value)                                                                                   \
    do {                                                                                               \
        OUT = (value);                                                                                 \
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
    if (std::fabs(y) >= 1e-1200L && std::fabs(x) <= 1e1200L)
        STORE(x / y);
    CHECKED(safe_divide(flag, x, y));
}
power: CHECKED(power_of(flag, L, R));
square: {
    // A constant exponent 2; the range test leaves the result finite.
    const extended base = L;
    if (base > 0) {
        r = base * base;
        if (r >= power_low && r <= power_high)
            STORE(r);
        goto fail;
    }
    CHECKED(safe_power(flag, base, 2));
}
root: CHECKED(root_of(flag, R, L));
log: CHECKED(safe_log(flag, L, R));
ln: CHECKED(safe_ln(flag, L));
sin:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, sin_degrees, L));
    FINITE(sine(L));
cos:
    if (set.angle_in_degrees)
        CHECKED(raising(flag, cos_degrees, L));
    FINITE(cosine(L));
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
        copy_value(L, R);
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
    const bool done = arithmetic_run(p, pool, set.angle_in_degrees);
    s = p;
    if (!done)
        goto fail;
    NEXT;
}

fast_sum:
fast_product: {
    // As a sum or product above, with the passes in a loop of their own.
    const extended upper = R;
    if (!(upper == limit_seen_.upper)) {
        limit_seen_.upper = upper;
        limit_seen_.rounded = rounded_real(upper);
    }
    const extended limit = limit_seen_.rounded;
    if (!(std::fabs(upper - limit) < set.integer_latitude))
        goto fail;
    const bool body_runs = (s[1].fast & fast::summand_is_run) != 0;
    const bool degrees = set.angle_in_degrees;
    const Tstep* failed;
    if (s->kind == kind_fast_sum)
        failed = body_runs ? fast_passes<false, true>(s, code, pool, degrees, limit, passes, max_loop_passes)
                           : fast_passes<false, false>(s, code, pool, degrees, limit, passes, max_loop_passes);
    else
        failed = body_runs ? fast_passes<true, true>(s, code, pool, degrees, limit, passes, max_loop_passes)
                           : fast_passes<true, false>(s, code, pool, degrees, limit, passes, max_loop_passes);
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

at_stop:
    if constexpr (as_equation) {
        if (s == end - 1) {
            // The last instruction as "=".
            if (last_left_is_variable_ && formula_kind != formula_kind::implicit)
                copy_value(L, R);
            else {
                residual = L - R;
                if (!std::isfinite(residual))
                    goto fail;
            }
            put_zero(OUT);
        }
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

extended Tevaluator::run_program(int& err)
{
    return run<false>(err);
}

void Tevaluator::evaluate(int& err)
{
    if (!compiled_) {
        err = 1;
        return;
    }
    relation_mode = false;
    if (last_is_tail_)
        run<false>(err);
    else
        run<true>(err);
}

bool Tevaluator::evaluate_relation(int& err)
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

extended Tevaluator::evaluate_residual(int& err)
{
    evaluate(err);
    return err == 0 ? residual : 0;
}

Tevaluator::Tevaluator(const Tformula& formula)
    : formula_kind(formula.formula_kind), settings(&formula.evaluation_settings()),
      program_end(formula.program_end), constant_count(formula.constant_count),
      variable_count(formula.variable_count), values(formula.values), ops(formula.ops),
      left_args(formula.left_args), right_args(formula.right_args), residual(formula.residual),
      relation_mode(formula.relation_mode), compiled_(formula.can_evaluate())
{
    if (!compiled_)
        return;
    // A sum's or product's second slot follows it.
    sum_tail_.assign(ops.size(), 0);
    for (int j = constant_count + variable_count; j < program_end; ++j)
        if (ops[static_cast<std::size_t>(j)] == glyph::sum || ops[static_cast<std::size_t>(j)] == glyph::product)
            sum_tail_[static_cast<std::size_t>(++j)] = 1;
    decode_program();
}

} // namespace reference
