// The evaluator against a frozen copy of its earlier self: generated
// formulas run through long sequences of points and every entry point, and
// each run must give the same error byte, value, residual and variables, to
// the last bit, with the state that runs leave behind carried along. Powers
// and circular functions, whose routines changed, reach the frozen copy
// through reference_maths: there the earlier and the new result may differ
// by one unit in the last place, and those differences are counted. Whole
// powers of negative bases, the product of their factors in both, are held
// to the earlier copy's within a few units and in whether they fail.
#include "formula/formula.h"
#include "formula/formula_generator.h"
#include "formula/reference_evaluator.h"
#include "formula/reference_maths.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using test_formulas::describe;
using test_formulas::FormulaGenerator;
using test_formulas::same_bits;

constexpr int X = variable_index::x, Y = variable_index::y, T = variable_index::t;
constexpr int A = variable_index::first_dummy, B = A + 1, N = A + 7;

constexpr extended inf = std::numeric_limits<extended>::infinity();
constexpr extended nan = std::numeric_limits<extended>::quiet_NaN();
constexpr extended two63 = 9223372036854775808.0L;

// Values where results overflow, underflow, leave a domain, leave the range
// of the bitwise operations or stop being whole.
const std::vector<extended> special_values = {
    0, -0.0L, 1, -1, 2, 3, -3, 0.5L, -0.5L, 2.9L, 4, 10, 1e-1300L, 1e1300L, -1e2500L, 1e2466L, 1e2454L,
    1e4000L, -1e4000L, std::numeric_limits<extended>::max(), std::numeric_limits<extended>::denorm_min(),
    std::numeric_limits<extended>::min(), inf, -inf, nan, -nan, 170, 171, 1754, 2147000000, two63, -two63,
    two63 - 1024, 9.3e18L, 1e-4940L, 3.14159265358979323846L, 1.5707963267948966192L,
};

// Sum and product limits stay small, so that no run reaches the pass cap by
// chance (one test reaches it on purpose).
const std::vector<extended> limit_values = {0, 1, 2, 3, 5, 10, 2.5L, -2, 4.2L, 3.75L, nan, inf, 1e4000L};

// A formula of a table of cases, in notation, with its kind.
struct NotationCase {
    const char* notation;
    int kind;
};

class Identity : public ::testing::Test {
protected:
    Identity()
    {
        add_standard_variables(vars);
        script.allow_information_boxes();
    }

    // Compiles notation; false when it is no formula (the generator may
    // write one too long for the glyph list).
    bool compile(const std::string& notation, int kind)
    {
        f.formula_kind = static_cast<std::uint8_t>(kind);
        try {
            set_formula(f, notation);
        } catch (...) {
            return false;
        }
        int err = -1;
        f.compile(err);
        reference = std::make_unique<reference::Tevaluator>(f);
        return true;
    }

    void put(int k, extended v)
    {
        f.set_variable(k, v);
        reference->set_variable(k, v);
    }

    // Runs entry point mode (0 evaluate, 1 evaluate_relation, 2
    // evaluate_residual, 3 run_program) on both; true when they agree in
    // everything a caller can see.
    bool same_run(int mode, const std::string& notation)
    {
        int err = -1, expected_err = -1;
        extended actual = 0, expected = 0;
        switch (mode) {
        case 0:
            f.evaluate(err);
            reference->evaluate(expected_err);
            break;
        case 1:
            actual = f.evaluate_relation(err);
            expected = reference->evaluate_relation(expected_err);
            break;
        case 2:
            actual = f.evaluate_residual(err);
            expected = reference->evaluate_residual(expected_err);
            break;
        default:
            actual = f.run_program(err);
            expected = reference->run_program(expected_err);
            break;
        }
        bool same = err == expected_err && same_bits(actual, expected) && same_bits(f.residual, reference->residual) &&
                    f.relation_mode == reference->relation_mode;
        for (int p = 0; p < f.constant_count + f.variable_count; ++p)
            same = same && same_bits(f.values[p], reference->values[p]);
        ++runs;
        succeeded += err == 0;
        if (!same && ++mismatches <= 5) {
            std::string variables;
            for (int k = 0; k < f.variable_count; ++k)
                if (!same_bits(f.variable_value(k), reference->variable_value(k)))
                    variables += " " + vars[k].name + "=" + describe(f.variable_value(k)) + " (" +
                                 describe(reference->variable_value(k)) + ")";
            ADD_FAILURE() << notation << " mode " << mode << ": err " << err << " (" << expected_err << ") value "
                          << describe(actual) << " (" << describe(expected) << ") residual " << describe(f.residual)
                          << " (" << describe(reference->residual) << ")" << variables;
        }
        return same;
    }

    // Every entry point in turn at points of random variables.
    void run_points(FormulaGenerator& generate, const std::string& notation, int points)
    {
        for (int point = 0; point < points && mismatches < 5; ++point) {
            for (const int k : {X, Y, T, A, B}) {
                const int pick = generate.below(3);
                extended v = pick == 0 ? special_values[static_cast<std::size_t>(
                                             generate.below(static_cast<int>(special_values.size())))]
                                       : static_cast<extended>(generate.below(4001) - 2000) / 400;
                if (pick == 2)
                    v = std::round(v);
                put(k, v);
            }
            put(N, limit_values[static_cast<std::size_t>(generate.below(static_cast<int>(limit_values.size())))]);
            for (int mode = 0; mode < 4; ++mode)
                same_run((mode + point) % 4, notation);
        }
    }

    support::ScriptedDialogs script;
    Tvariables vars;
    Tevaluation_settings settings;
    Tformula f{0, 0, 20, nullptr, nullptr, &vars, &settings};
    std::unique_ptr<reference::Tevaluator> reference;
    int runs = 0, succeeded = 0, mismatches = 0;

    // What the changed routines did in this test: no power or circular
    // function differs by more than a unit in the last place or in whether
    // it fails; a whole power of a negative base, the product of its
    // factors in both (the earlier one through the C library's pow, within
    // 2 units of the exact product, the new one within half a unit and a
    // little), differs by at most 3 units and never in whether it fails.
    void SetUp() override
    {
        reference::power_differences() = {};
        reference::circular_differences() = {};
    }
    void TearDown() override
    {
        const reference::Routine_differences& p = reference::power_differences();
        const reference::Routine_differences& c = reference::circular_differences();
        std::printf("[ identity ] %d runs; powers: %ld calls, %ld differ by a unit, %ld in failing, %ld by more; "
                    "whole powers of negative bases: %ld calls, %ld differ by a unit, %ld in failing, %ld by more "
                    "(at most %.3Lg units); circular: %ld calls, %ld differ by a unit, %ld in failing, %ld by more\n",
                    runs, p.calls, p.unit_differences, p.failure_differences, p.larger_differences, p.negative_calls,
                    p.negative_unit_differences, p.negative_failure_differences, p.negative_larger_differences,
                    p.negative_worst_units, c.calls, c.unit_differences, c.failure_differences, c.larger_differences);
        EXPECT_EQ(p.larger_differences, 0);
        EXPECT_EQ(p.failure_differences, 0);
        EXPECT_EQ(p.negative_failure_differences, 0);
        EXPECT_LE(p.negative_worst_units, 3);
        EXPECT_EQ(c.larger_differences, 0);
        EXPECT_EQ(c.failure_differences, 0);
    }
};

// Chains of the arithmetic that runs keep in registers: sums, differences,
// products, quotients, squares, moduli, sines and cosines and comparisons,
// over x, y, t, a, b and the control variable k inside sums; with cubes
// set, powers by 3 and 4 beside the squares.
class ChainGenerator {
public:
    explicit ChainGenerator(FormulaGenerator& random, bool cubes = false) : random_(random), cubes_(cubes) {}

    std::string chain(int depth, bool in_sum = false)
    {
        static const char* const leaves[] = {"x", "y", "t", "a", "b", "2", "0.5", "3", "1.25", "4"};
        if (depth <= 0 || random_.below(5) == 0) {
            if (in_sum && random_.below(3) == 0)
                return "k";
            return leaves[random_.below(10)];
        }
        const int d = depth - 1;
        switch (random_.below(13)) {
        case 0:
        case 1: return chain(d, in_sum) + "+" + chain(d, in_sum);
        case 2: return chain(d, in_sum) + "-" + chain(d, in_sum);
        case 3: return "(" + chain(d, in_sum) + ")(" + chain(d, in_sum) + ")";
        case 4: return chain(d, in_sum) + "*" + chain(d, in_sum);
        case 5: return "[" + chain(d, in_sum) + "]/[" + chain(d, in_sum) + "]";
        case 6:
        case 7: {
            static const char* const exponents[] = {"^[2]", "^[3]", "^[4]"};
            const char* const exponent = cubes_ ? exponents[random_.below(3)] : "^[2]";
            return "(" + chain(d, in_sum) + ")" + exponent;
        }
        case 8: return "{abs}[" + chain(d, in_sum) + "]";
        case 9: return std::string(random_.below(2) ? "{sin}(" : "{cos}(") + chain(d, in_sum) + ")";
        case 10: {
            static const char* const comparisons[] = {"<", ">", "<=", ">="};
            return "(" + chain(d, in_sum) + comparisons[random_.below(4)] + chain(d, in_sum) + ")";
        }
        case 11: return "-(" + chain(d, in_sum) + ")";
        default: {
            if (in_sum)
                return "(" + chain(d, true) + ")";
            static const char* const starts[] = {"1", "0", "-2", "1.5", "x", "a"};
            static const char* const uppers[] = {"n", "4", "10", "n+1", "2.5"};
            return std::string("(") + (random_.below(3) ? "{sum}" : "{prod}") + "[k=" + starts[random_.below(6)] +
                   "][" + uppers[random_.below(5)] + "](" + chain(d, true) + "))";
        }
        }
    }

private:
    FormulaGenerator& random_;
    bool cubes_;
};

// A formula of one of the four shapes a graph can have: y = ..., a
// relation y < ..., an implicit equation, an assignment.
std::string shaped(int shape, const std::string& left, const std::string& right, int& kind)
{
    kind = formula_kind::y_of_x;
    switch (shape) {
    case 0: return "y=" + right;
    case 1: return std::string("y") + (right.size() % 2 ? "<" : ">=") + right;
    case 2: kind = formula_kind::implicit; return left + "=" + right;
    default: kind = formula_kind::assignment; return "a=" + right;
    }
}

TEST_F(Identity, GeneratedFormulasMatchTheEarlierEvaluator)
{
    FormulaGenerator generate(4949);
    ChainGenerator chains(generate);
    int compiled = 0;
    constexpr int formulas = 3000;
    for (int n = 0; n < formulas && mismatches < 5; ++n) {
        settings.angle_in_degrees = n % 5 == 4;
        settings.integer_latitude = n % 7 == 6 ? 0.05L : n % 11 == 10 ? 0.5L : 0.3L;
        // Half of the formulas mix every function, half are chains of arithmetic.
        const bool chain = n % 2 == 1;
        const std::string left = chain ? chains.chain(3) : generate.expression(2);
        const std::string right =
            chain ? chains.chain(2 + generate.below(3)) : generate.expression(2 + generate.below(2));
        int kind = 0;
        const std::string notation = shaped(generate.below(4), left, right, kind);
        if (!compile(notation, kind))
            continue;
        compiled += f.can_evaluate();
        run_points(generate, notation, 16);
    }
    EXPECT_EQ(mismatches, 0);
    // Most formulas compile and enough runs succeed that values are
    // compared as well as failures.
    EXPECT_GT(compiled, formulas * 2 / 3);
    EXPECT_GT(succeeded, runs / 5);
}

// Implicit equations of chains with cubes and fourth powers, whose two
// sides the straight residual may hold in its window to the end.
TEST_F(Identity, ImplicitChainsWithCubesAndFourthPowers)
{
    FormulaGenerator generate(7474);
    ChainGenerator chains(generate, true);
    for (int n = 0; n < 600 && mismatches < 5; ++n) {
        const std::string left = chains.chain(3), right = chains.chain(1 + generate.below(3));
        int kind = 0;
        const std::string notation = shaped(2, left, right, kind);
        if (!compile(notation, kind))
            continue;
        run_points(generate, notation, 16);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(succeeded, runs / 5);
}

TEST_F(Identity, FormulasTheTracersAndShadingRun)
{
    const NotationCase cases[] = {
        {"y={sin}x", formula_kind::y_of_x},
        {"y=x^[2]{sin}([1]/[x])+3x-2", formula_kind::y_of_x},
        {"y=[a^[2]]/[{sin}([2{pi}]/[b])]-[a]/[2]", formula_kind::y_of_x},
        {"x^[2]+y^[2]=4", formula_kind::implicit},
        {"y={sum}[k=1][10]([x]/[k])", formula_kind::y_of_x},
        {"y={prod}[k=1][n]([x]/[k])", formula_kind::y_of_x},
        {"{sin}x+{sin}y=0.5", formula_kind::implicit},
        {"(x^[2]+y^[2])^[2]-4(x^[2]-y^[2])=0", formula_kind::implicit},
        {"x^[3]+y^[3]=6xy", formula_kind::implicit},
        {"x^[4]+y^[4]=2xy", formula_kind::implicit},
        {"2xy=x^[4]+y^[4]", formula_kind::implicit},
        {"y<{sin}x", formula_kind::y_of_x},
        {"y={sum}[k=1][n]{sum}[i=1][k](ix)", formula_kind::y_of_x},
        {"y={sum}[k=1][n]k+{prod}[i=1][3]x", formula_kind::y_of_x},
        {"y={sum}[k=x][n]k", formula_kind::y_of_x},
        {"y={sum}[k=1][10-k]2k", formula_kind::y_of_x},
        {"y={sum}[k=1][n]x", formula_kind::y_of_x},
        {"y=x*x*x*x*x*x*x*x*x*x*x*x", formula_kind::y_of_x},
        {"y=(((x^[2])^[2])^[2])^[2]", formula_kind::y_of_x},
        {"a=({sum}[k=1][n](k^[2]))", formula_kind::assignment},
    };
    FormulaGenerator generate(7);
    for (const NotationCase& c : cases) {
        for (const bool degrees : {false, true}) {
            settings.angle_in_degrees = degrees;
            ASSERT_TRUE(compile(c.notation, c.kind)) << c.notation;
            ASSERT_TRUE(f.can_evaluate()) << c.notation;
            run_points(generate, c.notation, 200);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Sums and products whose body is one step on the control value, which
// run their passes in one loop: starts that are whole or not, negative or
// huge, control values passing through 0, limits below the start, bodies
// whose other operand is out of a quotient's range, the sum at the end of
// the formula or inside it, and latitudes that no start meets.
TEST_F(Identity, SumsAndProductsOfOneStep)
{
    const NotationCase cases[] = {
        {"y={sum}[k=1][n]([x]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=-3][n]([x]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=a][n]([x]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=x][n]([a]/[k])", formula_kind::y_of_x},
        {"y={prod}[k=1][n]([x]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=1][n]([k]/[x])", formula_kind::y_of_x},
        {"y={sum}[k=a][n]([k]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=1][n]([x]/[a])", formula_kind::y_of_x},
        {"y={prod}[k=a][n](k^[2])", formula_kind::y_of_x},
        {"y={sum}[k=1][n](x^[2])", formula_kind::y_of_x},
        {"y={sum}[k=b][n](k-x)", formula_kind::y_of_x},
        {"y={sum}[k=-1][n](k-x)", formula_kind::y_of_x},
        {"y={prod}[k=1][n](x+k)", formula_kind::y_of_x},
        {"y={prod}[k=-2][n](kx)", formula_kind::y_of_x},
        {"y=x+{sum}[k=1][n]([x]/[k])", formula_kind::y_of_x},
        {"{sum}[k=1][n]([x]/[k])=y", formula_kind::implicit},
        {"x^[2]+{sum}[k=1][n]([y]/[k])=1", formula_kind::implicit},
        {"a={sum}[k=1][n]([x]/[k])", formula_kind::assignment},
        {"y<{sum}[k=1][n]([x]/[k])", formula_kind::y_of_x},
        {"y={sum}[k=1][n]{sum}[i=1][k]([x]/[i])", formula_kind::y_of_x},
        {"y={sum}[k=1][n+1]([x]/[k])", formula_kind::y_of_x},
    };
    FormulaGenerator generate(49);
    for (const NotationCase& c : cases) {
        for (const extended latitude : {0.3L, 0.5L, 0.0L}) {
            settings.integer_latitude = latitude;
            ASSERT_TRUE(compile(c.notation, c.kind)) << c.notation;
            ASSERT_TRUE(f.can_evaluate()) << c.notation;
            run_points(generate, c.notation, 120);
            // Longer runs, past several powers of two.
            for (const extended limit : {16.0L, 40.0L, 64.0L, 1000.0L})
                for (const extended v : {0.75L, -3.0L, 1e-4940L, 1e1300L}) {
                    for (const int k : {X, Y, A, B})
                        put(k, v);
                    put(N, limit);
                    for (int mode = 0; mode < 4; ++mode)
                        same_run(mode, c.notation);
                }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Sums and products that reach the pass cap, alone, nested and with a
// control value too large to move, and then run again from the state that
// left.
TEST_F(Identity, PassCapAndTheRunsAfterIt)
{
    for (const char* notation : {"y={sum}[k=1][n]k", "y={sum}[k=1][n]([x]/[k])", "y={prod}[k=1][n]1",
                                 "y={sum}[i=1][n]{sum}[k=1][n]1", "y={sum}[k=x][3]k"}) {
        ASSERT_TRUE(compile(notation, formula_kind::y_of_x));
        for (const extended limit : {2147000000.0L, 3.0L})
            for (const extended start : {0.75L, -1e30L}) {
                put(N, limit);
                put(X, start);
                EXPECT_TRUE(same_run(0, notation));
                EXPECT_TRUE(same_run(3, notation));
            }
    }
}

// A sum whose limit is itself a sum over the same control variable finds
// the control value moved when its passes begin, below or above its start.
TEST_F(Identity, SumsWhoseLimitMovesTheirControl)
{
    FormulaGenerator generate(11);
    for (const char* notation : {"y={sum}[k=1][{sum}[k=1][3]k]k", "y={sum}[k=5][{sum}[k=1][2]k]k",
                                 "y={sum}[k=5][{sum}[k=1][2]k]([x]/[k])", "y={prod}[k=2][{sum}[k=1][n]1](kx)",
                                 "y={sum}[k=-1][{sum}[k=1][n]k](k^[2])"}) {
        ASSERT_TRUE(compile(notation, formula_kind::y_of_x));
        run_points(generate, notation, 50);
    }
    EXPECT_EQ(mismatches, 0);
}

// A formula that does not compile fails every entry point in both, before
// and after one that does.
TEST_F(Identity, FailedCompilesFailAlike)
{
    for (const char* notation : {"y=(x+", "y={sum}[x][3]k", "y=x+", "x^[2]+y^[2]=4", "y=12345678901234567890123"}) {
        ASSERT_TRUE(compile(notation, formula_kind::y_of_x));
        put(X, 2);
        put(Y, 1);
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_TRUE(same_run(mode, notation));
    }
}

} // namespace
