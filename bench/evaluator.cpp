// Nanoseconds per evaluation of compiled formulas, each beside muparser
// (double) and a hand-written long double function of the same formula: the
// evaluator should stay within twice the hand-written figure. Each runs at
// x near 0.7 (argument 1) and near -0.7 (argument -1); the sine in degrees
// at x near 40 and -40. The folium x³ + y³ = 6xy and x⁴ + y⁴ = 2xy stand
// beside their limits in the same run: at (-0.7, -1.25) beside (0.7, 1.25),
// within 1.2 times, and beside the hand-written function, within 2.5 times.
#include "formula/formula.h"

#include "pairs.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

// Kept as an extended literal so hand_quotient and hand_sine_degrees scale by π at the same
// precision as the evaluator's arithmetic.
constexpr extended pi = 3.14159265358979324L;
// X and Y index the standard variables for set_variable and variable_value; A and B are the first
// two dummy variables, which the quotient formula reads as a and b.
constexpr int X = variable_index::x, Y = variable_index::y;
constexpr int A = variable_index::first_dummy, B = A + 1;

// A compiled formula over the standard variables; the glyphs are given by
// code (the compiler reads codes only, so part links are not needed).
struct Compiled {
    // Registers the standard variables, builds a Tformula over this object's vars and settings,
    // adds one glyph per code at positions 0, 1, 2 …, sets the kind and compiles. On any compile
    // error, or a formula that cannot be evaluated, the run aborts, so no figure is ever timed for
    // a broken formula. The formula keeps the addresses of vars and settings, which is why each
    // Compiled lives in a function-local static and is never moved.
    Compiled(std::initializer_list<int> codes, int kind, bool degrees = false)
    {
        add_standard_variables(vars);
        settings.angle_in_degrees = degrees;
        // Both pointer arguments point into this object, so they stay valid as long as formula
        // does.
        formula = std::make_unique<Tformula>(0, 0, 20, nullptr, nullptr, &vars, &settings);
        int i = 0;
        for (int code : codes)
            formula->add_hyglif(i++, make_hyglif(static_cast<std::uint8_t>(code)));
        // The kind is set before compile, which has to know it to compile the glyphs.
        formula->formula_kind = static_cast<std::uint8_t>(kind);
        int err = 0;
        formula->compile(err);
        if (err != 0 || !formula->can_evaluate()) {
            std::fprintf(stderr, "formula does not compile\n");
            std::abort();
        }
    }
    // Declared before formula, so both are destroyed after it; the formula holds their addresses.
    Tvariables vars;
    Tevaluation_settings settings;
    std::unique_ptr<Tformula> formula;
};

// Glyph codes.
constexpr int x = 80, y = 81, a = 87, b = 88, k = 92;
// Small codes such as 1, 2, 3 are used directly as digit glyphs, as the comment above each formula
// shows.
constexpr int eq = 49, less = 50, plus = 12, minus = 13, times = 14, frac = 15, pow = 16, sin = 20, pi_glyph = 36,
              sum = 48;
// Open and close brackets group the exponent after pow, each side of frac, and the argument of a
// sine.
constexpr int po = 55, pc = 56;

// y = sin x
Compiled& sine()
{
    // Compiled once, on the first call; each benchmark calls this before its timing loop, so
    // compile time never falls inside the measurement.
    static Compiled c({y, eq, sin, x}, formula_kind::y_of_x);
    return c;
}
// y = x² sin(1/x) + 3x - 2
Compiled& mixed()
{
    // Each operand of pow and frac is bracketed, so the 1 and the x around frac form the fraction
    // 1/x.
    static Compiled c({y, eq, x, pow, po, 2, pc, sin, po, 1, pc, frac, po, x, pc, plus, 3, x, minus, 2},
                      formula_kind::y_of_x);
    return c;
}
// y = a² / sin(2π / b) - a / 2
Compiled& quotient()
{
    static Compiled c({y, eq, po, a, pow, po, 2, pc, pc, frac, po, sin, po, 2, pi_glyph, pc, frac, po, b, pc, pc,
                       minus, po, a, pc, frac, po, 2, pc},
                      formula_kind::y_of_x);
    return c;
}
// x² + y² = 4
Compiled& circle()
{
    static Compiled c({x, pow, po, 2, pc, plus, y, pow, po, 2, pc, eq, 4}, formula_kind::implicit);
    return c;
}
// y = Σ x / k for k = 1 .. 10
Compiled& series()
{
    // The sum glyph is followed by a bracketed lower bound k = 1, a bracketed upper bound made of
    // the digits 1 and 0, and the bracketed summand x / k.
    static Compiled c({y, eq, sum, po, k, eq, 1, pc, po, 1, 0, pc, po, x, pc, frac, po, k, pc},
                      formula_kind::y_of_x);
    return c;
}

// sin x + sin y = 0.5
Compiled& sines()
{
    static Compiled c({sin, x, plus, sin, y, eq, 0, 11, 5}, formula_kind::implicit);
    return c;
}
// (x² + y²)² - 4(x² - y²) = 0
Compiled& lemniscate()
{
    static Compiled c({po, x, pow, po, 2, pc, plus, y, pow, po, 2, pc, pc, pow, po, 2, pc, minus, 4, po, x, pow, po,
                       2, pc, minus, y, pow, po, 2, pc, pc, eq, 0},
                      formula_kind::implicit);
    return c;
}
// x³ + y³ = 6xy (the folium)
Compiled& folium()
{
    static Compiled c({x, pow, po, 3, pc, plus, y, pow, po, 3, pc, eq, 6, times, x, times, y}, formula_kind::implicit);
    return c;
}
// x⁴ + y⁴ = 2xy
Compiled& quartic()
{
    static Compiled c({x, pow, po, 4, pc, plus, y, pow, po, 4, pc, eq, 2, times, x, times, y}, formula_kind::implicit);
    return c;
}
// x = 4: the last instruction alone, the fixed cost of a residual
Compiled& trivial()
{
    // Only x - 4 is left to compute, so this residual measures the fixed cost of a call.
    static Compiled c({x, eq, 4}, formula_kind::implicit);
    return c;
}
// y = sin x, x in degrees
Compiled& sine_degrees()
{
    // The third argument sets angle_in_degrees, so the compiled sine takes x in degrees.
    static Compiled c({y, eq, sin, x}, formula_kind::y_of_x, true);
    return c;
}
// y < sin x
Compiled& below_sine()
{
    // less instead of eq makes this a relation, which the benchmarks ask through
    // evaluate_relation.
    static Compiled c({y, less, sin, x}, formula_kind::y_of_x);
    return c;
}

// The hand-written functions (the limit for 80-bit arithmetic).
__attribute__((noipa)) extended hand_sine(extended xv) { return std::sin(xv); }
// As with every hand-written function, noipa stops inlining and interprocedural optimisation, so
// each call is really made, as the evaluator's are. The degrees are converted as x·π/180, e.g. 40
// becomes about 0.698 radians.
__attribute__((noipa)) extended hand_sine_degrees(extended xv) { return std::sin(xv * pi / 180); }
__attribute__((noipa)) extended hand_mixed(extended xv) { return xv * xv * std::sin(1 / xv) + 3 * xv - 2; }
__attribute__((noipa)) extended hand_quotient(extended av, extended bv)
{
    return av * av / std::sin(2 * pi / bv) - av / 2;
}
__attribute__((noipa)) extended hand_circle(extended xv, extended yv) { return xv * xv + yv * yv - 4; }
__attribute__((noipa)) extended hand_series(extended xv)
{
    extended s = 0;
    // The terms are added in order k = 1 to 10, matching the summand the series glyphs describe.
    for (int kv = 1; kv <= 10; ++kv)
        s += xv / kv;
    return s;
}

__attribute__((noipa)) extended hand_sines(extended xv, extended yv) { return std::sin(xv) + std::sin(yv) - 0.5L; }
__attribute__((noipa)) extended hand_lemniscate(extended xv, extended yv)
{
    // The square sum is formed once and squared, rather than being computed twice.
    const extended r = xv * xv + yv * yv;
    return r * r - 4 * (xv * xv - yv * yv);
}
__attribute__((noipa)) extended hand_folium(extended xv, extended yv)
{
    return xv * xv * xv + yv * yv * yv - 6 * xv * yv;
}
__attribute__((noipa)) extended hand_quartic(extended xv, extended yv)
{
    return xv * xv * xv * xv + yv * yv * yv * yv - 2 * xv * yv;
}
// The second parameter is unnamed but present, so the function fits the (extended, extended)
// signature that the implicit templates take.
__attribute__((noipa)) extended hand_trivial(extended xv, extended) { return xv - 4; }
__attribute__((noipa)) bool hand_below_sine(extended xv, extended yv) { return yv < std::sin(xv); }

// Arguments move a little every call so nothing is folded.
constexpr extended start = 0.7L, step = 1e-9L;

// The start of a run: its argument's sign times start.
extended signed_start(const benchmark::State& state) { return state.range(0) < 0 ? -start : start; }

// Aborts when the evaluator and the hand-written value differ by more than 1e-15 relative to
// |hand|, or 1e-15 absolute when |hand| is below 1. For example, hand = 3 allows 3e-15 and hand =
// 0.2 allows 1e-15. A wrong result therefore ends the run instead of giving a fast figure.
void check(const char* name, extended ours, extended hand)
{
    if (std::fabs(ours - hand) > 1e-15L * std::fmax(1.0L, std::fabs(hand))) {
        std::fprintf(stderr, "%s: evaluator %.20Lg, hand-written %.20Lg\n", name, ours, hand);
        std::abort();
    }
}

// ---- y = sin x
void BM_Sin_Kurvex(benchmark::State& state)
{
    // The static Compiled is fetched before the loop, so the loop pays only for setting the
    // variable and evaluating.
    Tformula& f = *sine().formula;
    extended xv = signed_start(state);
    int err = 0;
    for (auto _ : state) {
        // The argument is written on every iteration; evaluate leaves the result in Y, which is
        // read back rather than returned.
        f.set_variable(X, xv);
        f.evaluate(err);
        benchmark::DoNotOptimize(f.variable_value(Y));
        xv += step;
    }
    // After the loop xv is one step past the last evaluated argument, so xv - step is the point of
    // the final evaluation.
    check("sin", f.variable_value(Y), hand_sine(xv - step));
}
void BM_Sin_Muparser(benchmark::State& state)
{
    // muparser computes in double; DefineVar binds the address of xd, so stepping xd changes what
    // the next Eval reads.
    double xd = static_cast<double>(signed_start(state));
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.SetExpr("sin(x)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}
void BM_Sin_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand_sine(xv));
        xv += step;
    }
}

// ---- y = x² sin(1/x) + 3x - 2
void BM_Mixed_Kurvex(benchmark::State& state)
{
    Tformula& f = *mixed().formula;
    extended xv = signed_start(state);
    int err = 0;
    for (auto _ : state) {
        f.set_variable(X, xv);
        f.evaluate(err);
        benchmark::DoNotOptimize(f.variable_value(Y));
        xv += step;
    }
    check("mixed", f.variable_value(Y), hand_mixed(xv - step));
}
void BM_Mixed_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state));
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.SetExpr("x^2*sin(1/x)+3*x-2");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}
void BM_Mixed_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand_mixed(xv));
        xv += step;
    }
}

// ---- y = a² / sin(2π / b) - a / 2
void BM_Quotient_Kurvex(benchmark::State& state)
{
    Tformula& f = *quotient().formula;
    extended av = signed_start(state);
    extended bv = 5;
    int err = 0;
    for (auto _ : state) {
        // Stops b from being treated as the constant 5, in line with the other two quotient runs.
        benchmark::DoNotOptimize(bv);
        // Both dummies are set on every iteration, even though b never changes.
        f.set_variable(B, bv);
        f.set_variable(A, av);
        f.evaluate(err);
        benchmark::DoNotOptimize(f.variable_value(Y));
        av += step;
    }
    // bv is never stepped, so it is passed unchanged.
    check("quotient", f.variable_value(Y), hand_quotient(av - step, bv));
}
void BM_Quotient_Muparser(benchmark::State& state)
{
    double ad = static_cast<double>(signed_start(state)), bd = 5;
    mu::Parser p;
    p.DefineVar("a", &ad);
    p.DefineVar("b", &bd);
    // _pi is muparser's built-in constant.
    p.SetExpr("(a^2/sin(2*_pi/b))-a/2");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bd);
        benchmark::DoNotOptimize(p.Eval());
        ad += static_cast<double>(step);
    }
}
void BM_Quotient_LongDouble(benchmark::State& state)
{
    extended av = signed_start(state);
    extended bv = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bv);
        benchmark::DoNotOptimize(hand_quotient(av, bv));
        av += step;
    }
}

// ---- residual of x² + y² = 4
void BM_Circle_Kurvex(benchmark::State& state)
{
    Tformula& f = *circle().formula;
    extended xv = signed_start(state);
    extended yv = 1.25L;
    int err = 0;
    // Kept outside the loop so that the last residual reaches check.
    extended r = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yv);
        f.set_variable(Y, yv);
        f.set_variable(X, xv);
        // The residual is returned rather than written to a variable. check compares it with x² +
        // y² - 4, so it is the left side minus the right.
        r = f.evaluate_residual(err);
        benchmark::DoNotOptimize(r);
        xv += step;
    }
    check("circle", r, hand_circle(xv - step, yv));
}
void BM_Circle_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state)), yd = 1.25;
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.DefineVar("y", &yd);
    p.SetExpr("x^2+y^2-4");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}
void BM_Circle_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    extended yv = 1.25L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yv);
        benchmark::DoNotOptimize(hand_circle(xv, yv));
        xv += step;
    }
}

// ---- y = Σ x / k for k = 1 .. 10
void BM_Sum10_Kurvex(benchmark::State& state)
{
    Tformula& f = *series().formula;
    extended xv = signed_start(state);
    int err = 0;
    for (auto _ : state) {
        f.set_variable(X, xv);
        f.evaluate(err);
        benchmark::DoNotOptimize(f.variable_value(Y));
        xv += step;
    }
    check("sum", f.variable_value(Y), hand_series(xv - step));
}
void BM_Sum10_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state));
    mu::Parser p;
    p.DefineVar("x", &xd);
    // Written out as ten terms, so muparser computes the same sum.
    p.SetExpr("x/1+x/2+x/3+x/4+x/5+x/6+x/7+x/8+x/9+x/10");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}
void BM_Sum10_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand_series(xv));
        xv += step;
    }
}

// ---- residuals of two implicit curves, with y fixed
template <Compiled& (*formula)(), extended (*hand)(extended, extended)>
void BM_Implicit_Kurvex(benchmark::State& state)
{
    // The template parameter selects which static formula runs, so one body serves several named
    // benchmarks.
    Tformula& f = *formula().formula;
    extended xv = signed_start(state);
    extended yv = 1.25L;
    int err = 0;
    extended r = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yv);
        f.set_variable(Y, yv);
        f.set_variable(X, xv);
        r = f.evaluate_residual(err);
        benchmark::DoNotOptimize(r);
        xv += step;
    }
    // Every instantiation reports as "implicit"; the registered name tells the formulas apart.
    check("implicit", r, hand(xv - step, yv));
}
template <extended (*hand)(extended, extended)>
void BM_Implicit_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    extended yv = 1.25L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yv);
        benchmark::DoNotOptimize(hand(xv, yv));
        xv += step;
    }
}
// The residual of an implicit curve as the tracer makes it, at a point
// (x, y) that moves a little every call.
template <Compiled& (*formula)()>
struct Residual_at {
    // Set by aggregate initialisation, and xv moves one step after each call.
    extended xv, yv;
    int err = 0;
    extended r = 0;
    // One residual at the current point. Y and X are both written on every call, because two
    // instances of the same formula share one Tformula.
    void operator()()
    {
        Tformula& f = *formula().formula;
        f.set_variable(Y, yv);
        f.set_variable(X, xv);
        r = f.evaluate_residual(err);
        benchmark::DoNotOptimize(r);
        xv += step;
    }
};

// The residual at (-0.7, -1.25) beside the same at (0.7, 1.25): a whole
// power of a negative value should cost what that of a positive one does.
template <Compiled& (*formula)(), extended (*hand)(extended, extended)>
void BM_Implicit_NegativeBesidePositive(benchmark::State& state)
{
    // Both instances drive the same static Tformula with alternating calls. Each call writes both
    // coordinates, so neither point's values carry over into the other's. The first callable is
    // measured beside the second as its limit, with 1.2 as the ratio.
    Residual_at<formula> negative{-start, -1.25L}, positive{start, 1.25L};
    bench::run_beside_limit(state, 1.2, [&] { negative(); }, [&] { positive(); });
    // Each xv is one step past its last call, so subtracting step recovers the point of that call.
    check("implicit at a negative point", negative.r, hand(negative.xv - step, negative.yv));
    check("implicit at a positive point", positive.r, hand(positive.xv - step, positive.yv));
}

// The residual beside the hand-written long double function, at (0.7, 1.25)
// (argument 1) or at (-0.7, -1.25) (argument -1).
template <Compiled& (*formula)(), extended (*hand)(extended, extended)>
void BM_Implicit_BesideLongDouble(benchmark::State& state)
{
    // y takes the sign of the argument along with x, which gives (0.7, 1.25) or (-0.7, -1.25).
    Residual_at<formula> ours{signed_start(state), state.range(0) < 0 ? -1.25L : 1.25L};
    // A separate copy gives the hand-written side its own moving x from the same start; y stays
    // fixed on both sides.
    extended xv = ours.xv;
    const extended yv = ours.yv;
    bench::run_beside_limit(
        state, 2.5, [&] { ours(); },
        [&] {
            benchmark::DoNotOptimize(yv);
            benchmark::DoNotOptimize(hand(xv, yv));
            xv += step;
        });
    check("implicit", ours.r, hand(ours.xv - step, ours.yv));
    // The least a residual costs (x = 4, the last instruction alone) beside
    // the same limit: no residual of this formula can be cheaper.
    Residual_at<trivial> least{ours.xv, ours.yv};
    // times doubles until one timing reaches 0.02 s or times reaches 2^22. For example, at 10 ns a
    // call, 2^20 calls take about 0.0105 s and 2^21 take about 0.021 s, which stops the loop.
    std::int64_t times = 1;
    while (bench::seconds_of(times, least) < 0.02 && times < (std::int64_t{1} << 22))
        times *= 2;
    // Measured again at the final count, then converted to milliseconds per call.
    const double least_ms = 1e3 * bench::seconds_of(times, least) / static_cast<double>(times);
    // The cost of the trivial residual divided by the per-call limit in limit_ms. For example,
    // 0.000004 ms over 0.000008 ms gives 0.5, the share of the limit that any residual spends
    // before computing anything.
    state.counters["floor_ratio"] = least_ms / state.counters["limit_ms"];
}

void BM_Sines_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state)), yd = 1.25;
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.DefineVar("y", &yd);
    p.SetExpr("sin(x)+sin(y)-0.5");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}
void BM_Lemniscate_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state)), yd = 1.25;
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.DefineVar("y", &yd);
    p.SetExpr("(x^2+y^2)^2-4*(x^2-y^2)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
    }
}

// ---- the relation y < sin x, as shading asks it (y moves with x)
void BM_Below_Kurvex(benchmark::State& state)
{
    Tformula& f = *below_sine().formula;
    extended xv = signed_start(state);
    // y starts at 0.5 and moves with x. At x = 0.7, sin x ≈ 0.644 > 0.5, so the relation holds; at
    // x = -0.7, sin x ≈ -0.644, so it fails. The two arguments therefore time both outcomes.
    extended yv = 0.5L;
    int err = 0;
    bool holds = false;
    for (auto _ : state) {
        f.set_variable(X, xv);
        f.set_variable(Y, yv);
        // Returns whether the relation holds, not a value.
        holds = f.evaluate_relation(err);
        benchmark::DoNotOptimize(holds);
        xv += step;
        yv += step;
    }
    // Unlike check, this also requires err to have stayed 0.
    if (holds != hand_below_sine(xv - step, yv - step) || err != 0) {
        std::fprintf(stderr, "y<sin x: evaluator and hand-written disagree\n");
        std::abort();
    }
}
void BM_Below_Muparser(benchmark::State& state)
{
    double xd = static_cast<double>(signed_start(state)), yd = 0.5;
    mu::Parser p;
    p.DefineVar("x", &xd);
    p.DefineVar("y", &yd);
    // muparser gives the comparison as 1 or 0 in double.
    p.SetExpr("y<sin(x)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Eval());
        xd += static_cast<double>(step);
        yd += static_cast<double>(step);
    }
}
void BM_Below_LongDouble(benchmark::State& state)
{
    extended xv = signed_start(state);
    extended yv = 0.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand_below_sine(xv, yv));
        xv += step;
        yv += step;
    }
}

// ---- y = sin x in degrees
void BM_SinDegrees_Kurvex(benchmark::State& state)
{
    Tformula& f = *sine_degrees().formula;
    // signed_start / start is ±1, so x starts at 40 or -40 degrees.
    extended xv = 40 * signed_start(state) / start;
    int err = 0;
    for (auto _ : state) {
        f.set_variable(X, xv);
        f.evaluate(err);
        benchmark::DoNotOptimize(f.variable_value(Y));
        xv += step;
    }
    check("sin degrees", f.variable_value(Y), hand_sine_degrees(xv - step));
}
void BM_SinDegrees_LongDouble(benchmark::State& state)
{
    extended xv = 40 * signed_start(state) / start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand_sine_degrees(xv));
        xv += step;
    }
}

} // namespace

// Arg(1) and Arg(-1) choose the sign of the start point through signed_start.
BENCHMARK(BM_Sin_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Sin_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Sin_LongDouble)->Arg(1)->Arg(-1);
BENCHMARK(BM_Mixed_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Mixed_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Mixed_LongDouble)->Arg(1)->Arg(-1);
BENCHMARK(BM_Quotient_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Quotient_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Quotient_LongDouble)->Arg(1)->Arg(-1);
BENCHMARK(BM_Circle_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Circle_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Circle_LongDouble)->Arg(1)->Arg(-1);
BENCHMARK(BM_Sum10_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Sum10_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Sum10_LongDouble)->Arg(1)->Arg(-1);
// Name gives each template instance a plain name beside its muparser and long double partners.
BENCHMARK(BM_Implicit_Kurvex<sines, hand_sines>)->Name("BM_Sines_Kurvex")->Arg(1)->Arg(-1);
BENCHMARK(BM_Sines_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_LongDouble<hand_sines>)->Name("BM_Sines_LongDouble")->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_Kurvex<lemniscate, hand_lemniscate>)->Name("BM_Lemniscate_Kurvex")->Arg(1)->Arg(-1);
BENCHMARK(BM_Lemniscate_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_LongDouble<hand_lemniscate>)->Name("BM_Lemniscate_LongDouble")->Arg(1)->Arg(-1);
// No Arg is given, because this benchmark places both signs in one run and never reads range(0).
BENCHMARK(BM_Implicit_NegativeBesidePositive<folium, hand_folium>)->Name("BM_Folium_NegativeBesidePositive");
BENCHMARK(BM_Implicit_BesideLongDouble<folium, hand_folium>)->Name("BM_Folium_BesideLongDouble")->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_NegativeBesidePositive<quartic, hand_quartic>)->Name("BM_Quartic_NegativeBesidePositive");
BENCHMARK(BM_Implicit_BesideLongDouble<quartic, hand_quartic>)->Name("BM_Quartic_BesideLongDouble")->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_Kurvex<trivial, hand_trivial>)->Name("BM_Trivial_Kurvex")->Arg(1)->Arg(-1);
BENCHMARK(BM_Implicit_LongDouble<hand_trivial>)->Name("BM_Trivial_LongDouble")->Arg(1)->Arg(-1);
BENCHMARK(BM_Below_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_Below_Muparser)->Arg(1)->Arg(-1);
BENCHMARK(BM_Below_LongDouble)->Arg(1)->Arg(-1);
BENCHMARK(BM_SinDegrees_Kurvex)->Arg(1)->Arg(-1);
BENCHMARK(BM_SinDegrees_LongDouble)->Arg(1)->Arg(-1);

// Supplies main, which parses the benchmark flags and runs every benchmark registered above.
BENCHMARK_MAIN();
