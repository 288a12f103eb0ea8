/*
 * Tests the formula compiler and evaluator through Tformula: compile turns notation into a pool
 * whose slots hold the constants, then the variables, then one instruction per step with an op and
 * left and right operand slots, and index -1 reads as a zero slot. Fixtures compile into the
 * shared f, set variables with put and read results back from a variable slot. Value tables,
 * relations, residuals, failures and compile messages are checked case by case, and a differential
 * test compares thousands of generated formulas with ReferenceRun, a plain reading of the same
 * instructions.
 */
#include "compiled_formula.h"
#include "formula/formula.h"
#include "mathlib/circular.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// pi to the precision extended holds, for the angles in the value tables.
constexpr extended pi = 3.14159265358979324L;
// Indices among the variables; a program slot adds constant_count. A, B, K and N are the variables
// written a, b, k and n in the notations, counted from first_dummy.
constexpr int X = variable_index::x, Y = variable_index::y, T = variable_index::t;
constexpr int A = variable_index::first_dummy, B = A + 1, K = A + 5, N = A + 7;

// Variable values for one evaluation.
struct Values {
    // a, b and n default to 1 so formulas that use them without a value still run; put writes all
    // six every time, so nothing carries over from an earlier case.
    extended x = 0, y = 0, a = 1, b = 1, n = 1, t = 0;
};

class Formulas : public formula_test::CompiledFormula {
protected:
    void put(const Values& v)
    {
        f.set_variable(X, v.x);
        f.set_variable(Y, v.y);
        f.set_variable(A, v.a);
        f.set_variable(B, v.b);
        f.set_variable(N, v.n);
        f.set_variable(T, v.t);
    }

    // evaluate, then the value it left in variable k.
    extended evaluate(const Values& v, int& err, int k = Y)
    {
        // The result is read from variable k, y by default, where the run stored it.
        put(v);
        f.evaluate(err);
        return f.variable_value(k);
    }
};

// One formula y = ..., its variables and the value of y, or an error.
struct ValueCase {
    const char* notation;
    Values values;
    extended expected;
    bool fails = false;
    // Relative to |expected| but never below an absolute 1e-15, since the scale is at least 1;
    // cases that lose accuracy widen it.
    extended relative_tolerance = 1e-15L;
};


TEST_F(Formulas, SimpleLinearProgram)
{
    compile("y=2x+1");
    // Program slots start after the constants and the variables.
    const int first = f.constant_count + f.variable_count;
    // Constants 2 and 1 take slots 0 and 1 in the order they appear.
    ASSERT_EQ(f.constant_count, 2);
    ASSERT_EQ(f.variable_count, vars.count());
    ASSERT_EQ(f.program_end, first + 3);
    const int x = f.constant_count + X, y = f.constant_count + Y;
    // 2x is the tight product of constant slot 0 and x's slot.
    EXPECT_EQ(f.ops[first], glyph::tight_times);
    EXPECT_EQ(f.left_args[first], 0);
    EXPECT_EQ(f.right_args[first], x);
    EXPECT_EQ(f.ops[first + 1], glyph::plus);
    // +1 adds constant slot 1 to the previous instruction's result.
    EXPECT_EQ(f.left_args[first + 1], first);
    EXPECT_EQ(f.right_args[first + 1], 1);
    // The relation pairs y's slot with the right side's instruction; evaluate runs this last step
    // as the assignment to y.
    EXPECT_EQ(f.ops[first + 2], glyph::relation_equals);
    EXPECT_EQ(f.left_args[first + 2], y);
    EXPECT_EQ(f.right_args[first + 2], first + 1);
    EXPECT_EQ(f.values[0], 2);
    EXPECT_EQ(f.values[1], 1);
    // Index -1 is the zero slot, readable though it lies before slot 0.
    EXPECT_EQ(f.values[-1], 0);
    EXPECT_EQ(f.last_operation(), glyph::relation_equals);
    EXPECT_TRUE(f.can_evaluate());
}

TEST_F(Formulas, SumTakesTwoSlots)
{
    // A sum compiles to an equals step that sets the control k to its start, the sum instruction
    // whose left reads that start and whose right reads the upper limit, and a second slot holding
    // the control's index as its op, the jump target as its left and the summand as its right.
    compile("y={sum}[k=1][4]k");
    const int first = f.constant_count + f.variable_count;
    const int k = f.constant_count + K;
    // k = 1, the sum's two slots, the relation.
    ASSERT_EQ(f.program_end, first + 4);
    EXPECT_EQ(f.ops[first], glyph::equals);
    EXPECT_EQ(f.left_args[first], k);
    EXPECT_EQ(f.ops[first + 1], glyph::sum);
    // The sum's start is the value the equals step assigned.
    EXPECT_EQ(f.left_args[first + 1], f.right_args[first]);
    EXPECT_EQ(f.ops[first + 2], k);
    // The summand k is no instruction, so the jump target is the sum instruction itself.
    EXPECT_EQ(f.left_args[first + 2], first + 1);
    EXPECT_EQ(f.right_args[first + 2], k);
    // The relation reads the sum's result from its first slot.
    EXPECT_EQ(f.right_args[first + 3], first + 1);
}

TEST_F(Formulas, TimesResumesBehindASumsOperands)
{
    // After the sum's operands end, x^[2]y must still multiply as one product added to the sum.
    compile("y={sum}[k=1][n]k+x^[2]y");
    EXPECT_EQ(f.last_operation(), glyph::relation_equals);
    int err = -1;
    put({.x = 2, .y = 3, .n = 4});
    // Relation mode keeps the last = a comparison, so no variable changes and the slots hold 10
    // and 12 for the check below.
    f.evaluate_relation(err);
    EXPECT_EQ(err, 0);
    // The sum's value and x²y in the instruction before the relation.
    EXPECT_EQ(f.values[f.program_end - 2], 10 + 12);
}

TEST_F(Formulas, PiAndEAreTheNearestExtendedValues)
{
    compile("y={pi}");
    // Compared exactly, so the constants must be the nearest extended values.
    EXPECT_EQ(f.values[0], 3.14159265358979324L);
    compile("y={e}");
    EXPECT_EQ(f.values[0], 2.71828182845904524L);
}

class FormulaValues : public Formulas {
protected:
    // compile's ASSERT only returns from compile, so HasFatalFailure stops the table rather than
    // evaluating a program that was never built.
    void check(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(c.notation);
            compile(c.notation);
            if (HasFatalFailure())
                return;
            int err = -1;
            // The same f is recompiled for each case, and evaluate rewrites all six variables
            // before running.
            const extended y = evaluate(c.values, err);
            if (c.fails) {
                // A failing case must report err 1; its value is not checked.
                EXPECT_EQ(err, 1);
                continue;
            }
            EXPECT_EQ(err, 0);
            // Example: expected 12.5 gives a tolerance of 1.25e-14, expected 0.5 keeps 1e-15.
            const extended tolerance = c.relative_tolerance * std::max<extended>(1, std::fabs(c.expected));
EXPECT_LE(std::fabs(y - c.expected), tolerance)
                << "y=" << static_cast<double>(y) << " expected " << static_cast<double>(c.expected);
        }
    }
};

TEST_F(FormulaValues, PrecedenceAndImplicitProducts)
{
    // Worked rows: 2x2x2x at 1.5 is 2·1.5·2·1.5·2·1.5 = 27, and [6]/[2](1+2) is 3·3 = 9, the
    // product following the whole fraction.
    check({
        {"y=2x+1", {.x = 3}, 7},
        {"y=2+3*4", {}, 14},
        {"y=2*3+4", {}, 10},
        {"y=10-4-3", {}, 3},
        {"y=[12]/[2]*3", {}, 18},
        {"y=2(x+1)", {.x = 4}, 10},
        {"y=(x+1)(x-1)", {.x = 3}, 8},
        {"y=2{sin}x", {.x = pi / 2}, 2},
        {"y=x{root}[][a]", {.x = 3, .a = 16}, 12},
        {"y=x^[2]a", {.x = 2, .a = 3}, 12},
        {"y=2x2x2x", {.x = 1.5L}, 27},
        {"y=ab+x", {.x = 1, .a = 2, .b = 5}, 11},
        {"y=2[1]/[x]", {.x = 4}, 0.5L},
        {"y=x[5]{C}[2]", {.x = 3}, 30},
        {"y=[x]/[2]{sin}x", {.x = pi / 2}, pi / 4},
        {"y=3(x)", {.x = 2}, 6},
        {"y=3(x+1)^[2]", {.x = 1}, 12},
        {"y=2{sin}x{cos}x", {.x = 1}, 2 * std::sin(std::cos(1.0L))},
        {"y=[1]/[2][1]/[3]", {}, 1.0L / 6},
        {"y=[6]/[2](1+2)", {}, 9},
        {"y={pi}x", {.x = 2}, 2 * pi},
        {"y=2{e}", {}, 2 * 2.71828182845904524L},
        {"y=12.5", {}, 12.5L},
        {"y=.5", {}, 0.5L},
        {"y=7.", {}, 7},
        {"y=1234567890123456789", {}, 1234567890123456789.0L},
    });
}

TEST_F(FormulaValues, SignsPowersAndRoots)
{
    // -x^[2] at 3 gives -9, so the power binds before the sign; x^[2]^[3] at 2 gives 64, that is
    // (2²)³ and not 2⁹; an empty exponent leaves x as it is.
    check({
        {"y=-x^[2]", {.x = 3}, -9},
        {"y=-3+5", {}, 2},
        {"y=5*(-2)", {}, -10},
        {"y=-(x)", {.x = 4}, -4},
        {"y=x^[3]", {.x = 2}, 8},
        {"y=x^[3]", {.x = -2}, -8},
        {"y=x^[-2]", {.x = -2}, 0.25L},
        {"y=x^[0.5]", {.x = -4}, 0, true},
        {"y=x^[0]", {.x = 0}, 0, true},
        {"y=x^[]", {.x = 5}, 5},
        {"y=x^[2.5]", {.x = 4}, 32},
        {"y=x^[2]", {.x = 1e2450L}, 1e4900L},
        {"y=x^[2]", {.x = 1e2460L}, 0, true},
        {"y=x^[-2]", {.x = 1e-2460L}, 0, true},
        {"y=x^[64]", {.x = 2}, 18446744073709551616.0L},
        {"y=x^[65]", {.x = 2}, 36893488147419103232.0L},
        {"y=x^[2]^[3]", {.x = 2}, 64},
        {"y=2^[-1]", {}, 0.5L},
        {"y=-2^[2]", {}, -4},
        {"y={root}[][{root}[][x]]", {.x = 16}, 2},
        {"y={root}[3][{root}[][x]]", {.x = 64}, 2},
        {"y=x^[y]", {.x = 2, .y = 3}, 8},
        {"y={root}[][x]", {.x = 9}, 3},
        {"y={root}[3][x]", {.x = -8}, -2},
        {"y={root}[2][x]", {.x = -8}, 0, true},
        {"y={root}[0][x]", {.x = 8}, 0, true},
        {"y=[x]/[2]", {.x = 2e1200L}, 0, true},
        {"y=[x]/[2]", {.x = 1e1200L}, 5e1199L},
        {"y=[1]/[x]", {.x = 1e-1201L}, 0, true},
        {"y=[1]/[x]", {.x = -1e-1200L}, -1e1200L},
        {"y={abs}[x]", {.x = -3}, 3},
        {"y={abs}[x-5]+1", {.x = 2}, 4},
    });
}

TEST_F(FormulaValues, LogsAndFunctions)
{
    // {log}[] with an empty base gives base 10, so 100 gives 2, and base 1 fails. {int} rounds
    // only within the latitude: 2.2 gives 2, -2.8 gives -3, and 2.5, half-way between, fails.
    check({
        {"y={log}[2]8", {}, 3},
        {"y={log}[]100", {}, 2},
        {"y={log}[2]x+1", {.x = 4}, 3},
        {"y={log}[1]x", {.x = 4}, 0, true},
        {"y={log}[2]x^[3]", {.x = 8}, 9},
        {"y={log}[2]{log}[2]x", {.x = 16}, 2},
        {"y={log}[10]x", {.x = -1}, 0, true},
        {"y={ln}{e}", {}, 1},
        {"y={ln}x", {.x = -1}, 0, true},
        {"y={ln}x", {.x = 0}, 0, true},
        {"y={sin}x", {.x = pi / 6}, 0.5L},
        {"y={cos}x", {.x = pi}, -1},
        {"y={tan}x", {.x = pi / 4}, 1},
        {"y={asin}x", {.x = 1}, pi / 2},
        {"y={asin}x", {.x = 1.0000001L}, 0, true},
        {"y={acos}x", {.x = -1}, pi},
        {"y={atan}x", {.x = 1}, pi / 4},
        {"y={sinh}x", {.x = 1}, (std::exp(1.0L) - std::exp(-1.0L)) / 2},
        {"y={cosh}x", {.x = 0}, 1},
        {"y={tanh}x", {.x = 0}, 0},
        {"y={sinh}x", {.x = -20000}, 0, true},
        {"y={asinh}x", {.x = 0}, 0},
        {"y={acosh}x", {.x = 1}, 0},
        {"y={acosh}x", {.x = 0.5L}, 0, true},
        {"y={atanh}x", {.x = 0}, 0},
        {"y={atanh}x", {.x = 1}, 0, true},
        // Arguments run to the next +, -, times or closing glyph.
        {"y={sin}x{cos}x", {.x = 1}, std::sin(1 * std::cos(1.0L))},
        {"y={sin}x*{cos}x", {.x = 1}, std::sin(1.0L) * std::cos(1.0L)},
        {"y={sin}2x", {.x = 0.25L}, std::sin(0.5L)},
        {"y={sin}-x", {.x = pi / 2}, -1},
        {"y={sin}x+1", {.x = pi / 2}, 2},
        {"y={sin}[x]/[2]", {.x = pi}, 1},
        {"y={sin}^[2]x+{cos}^[2]x", {.x = 0.7L}, 1},
        {"y={ln}^[2]x", {.x = 2.71828182845904524L}, 1},
        {"y={asin}^[2]x", {.x = 0.5L}, 0, true},
        // A power on sin is a power of its value: sin^-1 x is 1/sin x.
        {"y={sin}^[-1]x", {.x = pi / 6}, 2},
        {"y={int}x", {.x = 2.2L}, 2},
        {"y={int}x", {.x = -2.8L}, -3},
        {"y={int}x", {.x = 2.5L}, 0, true},
    });
}

TEST_F(FormulaValues, FactorialsAndSelections)
{
    // Arguments near a whole number count as it: 3.2! is 3! = 6 while 3.5 fails. x!! is (x!)!, so
    // 3!! is 6! = 720, and x^[2]! at 2 is 4! = 24, the factorial applying to the whole power.
    check({
        {"y=x!", {.x = 3.2L}, 6},
        {"y=x!", {.x = 3.5L}, 0, true},
        {"y=x!", {.x = -1}, 0, true},
        {"y=x!", {.x = 0}, 1},
        {"y=170!", {}, 7.257415615307998967396728e306L},
        {"y=x!!", {.x = 3}, 720},
        {"y=[50]{C}[25]", {}, 126410606437752.0L},
        {"y=2x!", {.x = 3}, 12},
        {"y=x^[2]!", {.x = 2}, 24},
        {"y=[5]{C}[2]", {}, 10},
        {"y=[5]{P}[2]", {}, 20},
        {"y=[x]{C}[2]", {.x = 5.2L}, 10},
        {"y=[x]{C}[2]", {.x = 5.5L}, 0, true},
        {"y=[2]{C}[5]", {}, 0, true},
        {"y=[x]{C}[2]", {.x = 30}, 435},
        {"y=[x]{P}[3]", {.x = 10}, 720},
        // Large n stay bounded; the logarithms of the factorials keep 1e-8.
        {"y=[x]{C}[2]", {.x = 2147000000}, 2147000000.0L * 2146999999 / 2, false, 1e-8L},
    });
}

TEST_F(FormulaValues, SumsAndProducts)
{
    // Trace of {sum}[k=1][10-k]2k: the limit is recomputed each pass, 9, 8, 7, 6, 5 for k = 1 to
    // 5, adding 2+4+6+8+10 = 30, and k = 6 exceeds 5. With [6]/[k] as limit the passes at k = 1,
    // 2, 3 see limits 6, 3, 2, and at k = 3 the count 4 - 1 = 3 exceeds 2, which zeroes the
    // result.
    check({
        {"y={sum}[k=1][4]k", {}, 10},
        {"y={sum}[k=5][4]k", {}, 0},
        {"y={prod}[k=1][4]k", {}, 24},
        {"y={prod}[k=5][4]k", {}, 0},
        {"y={sum}[k=1][4]k+1", {}, 11},
        {"y={sum}[k=1][3]kx", {.x = 2}, 12},
        {"y={sum}[k=1][3]k^[2]", {}, 14},
        {"y={sum}[k=1][n]k", {.n = 5}, 15},
        {"y={sum}[k=1][x]1", {.x = 6}, 6},
        {"y={sum}[k=1][2.5]k", {}, 0, true},
        {"y={sum}[k=1.5][3]k", {}, 0, true},
        {"y={sum}[k=1.2][3]k", {}, 1.2L + 2.2L + 3.2L},
        {"y={sum}[k=1][4]k+x^[2]b", {.x = 3, .b = 2}, 28},
        {"y=2{sum}[k=1][3]k", {}, 12},
        {"y={sum}[i=1][3]{sum}[k=1][i]k", {}, 10},
        {"y={sum}[k=1][3]([1]/[k])", {}, 1 + 0.5L + 1.0L / 3},
        {"y={sum}[k=0][2]([1]/[k])", {}, 0, true},
        {"y={sum}[k=1][2147000000]k", {}, 0, true},
        {"y={prod}[k=1][2147000000]1", {}, 0, true},
        // A summand that is no instruction leaves the upper limit as first
        // computed; one that is an instruction computes it again every pass.
        {"y={sum}[k=1][10-k]k", {}, 45},
        {"y={sum}[k=1][10-k]2k", {}, 30},
        {"y={sum}[k=1][[7]/[k]]2k", {}, 0, true},
        {"y={sum}[k=1][[6]/[k]]2k", {}, 0},
        {"y={sum}[i=1][3]{sum}[k=1][4-i]k", {}, 6 + 3 + 1},
        // Control values below zero and between whole numbers.
        {"y={sum}[k=-3][2]k", {}, -3},
        {"y={prod}[k=-2][-1]k", {}, 2},
        {"y={sum}[k=0.2][2]k", {}, 0.2L + 1.2L + 2.2L},
        {"y={sum}[k=-0.2][1]k", {}, -0.2L + 0.8L},
        {"y={sum}[k=1][-1]k", {}, 0},
        {"y={sum}[k=-3][-1]k", {}, -6},
        {"y={sum}[k=3][1]k", {}, 0},
        {"y={sum}[i=1][3]{sum}[k=i][3]k", {}, 6 + 5 + 3},
        {"y={sum}[k=1][3]k-1", {}, 5},
    });
}

TEST_F(FormulaValues, BitwiseOperations)
{
    // Operands are truncated toward zero into 64-bit integers: 6.9 acts as 6, so 6 and 3 is 2; x
    // not 0 is ~5 = -6, the right operand only range-checked.
    check({
        {"y=(x{and}3)", {.x = 6}, 2},
        {"y=(x{or}3)", {.x = 6}, 7},
        {"y=(x{xor}3)", {.x = 6}, 5},
        {"y=(x{not}0)", {.x = 5}, -6},
        {"y=(x{and}3)", {.x = 6.9L}, 2},
        {"y=(x{and}3)", {.x = 1e19L}, 0, true},
        {"y=(x{or}3)", {.x = -1e19L}, 0, true},
        {"y=(x{not}0)", {.x = 1e30L}, 0, true},
        // NOT takes a left and a right operand like the others.
        {"y=({not}x)", {.x = 5}, 0, true},
        // Both operands of every operation must truncate into 64 bits.
        {"y=(x{not}a)", {.x = 5, .a = 9e18L}, -6},
        {"y=(x{not}a)", {.x = 5, .a = -9e18L}, -6},
        {"y=(x{not}a)", {.x = 5, .a = 9223372036854775808.0L}, 0, true},
        {"y=(x{not}a)", {.x = 5, .a = -9223372036854775808.0L}, 0, true},
        {"y=(x{not}a)", {.x = 5, .a = 1e19L}, 0, true},
        {"y=(x{not}a)", {.x = 5, .a = -1e30L}, 0, true},
        {"y=(x{and}a)", {.x = 5, .a = 1e19L}, 0, true},
        {"y=(x{xor}a)", {.x = 5, .a = -1e19L}, 0, true},
    });
}

TEST_F(FormulaValues, DegreesMode)
{
    // settings is read when the formula runs, so degree mode set before check applies to every
    // row.
    settings.angle_in_degrees = true;
    check({
        {"y={sin}x", {.x = 90}, 1},
        {"y={cos}x", {.x = 180}, -1},
        {"y={tan}x", {.x = 45}, 1},
        {"y={asin}x", {.x = 1}, 90},
        {"y={acos}x", {.x = 0.5L}, 60},
        {"y={atan}x", {.x = 1}, 45},
        {"y={sinh}x", {.x = 0}, 0},
        {"y={sin}x", {.x = 30}, 0.5L},
        // The hyperbolic functions take no angle.
        {"y={sinh}x", {.x = 1}, std::sinh(1.0L)},
        {"y={asinh}x", {.x = 1}, std::asinh(1.0L)},
    });
}

TEST_F(Formulas, LatitudeComesFromTheSettings)
{
    // The default latitude lets 3.25 count as 3; with 0.2 the gap of 0.25 is too wide and the
    // factorial fails.
    compile("y=x!");
    int err = -1;
    EXPECT_EQ(evaluate({.x = 3.25L}, err), 6);
    EXPECT_EQ(err, 0);
    settings.integer_latitude = 0.2L;
    evaluate({.x = 3.25L}, err);
    EXPECT_EQ(err, 1);
}

TEST_F(Formulas, ResultVariableByKind)
{
    // The kind decides which variable receives the result, read back by its index.
    struct Case { const char* notation; int kind; int variable; Values values; extended expected; };
    const Case cases[] = {
        {"x=2y", formula_kind::x_of_y, X, {.y = 3}, 6},
        {"x=3", formula_kind::x_of_y, X, {}, 3},
        {"R=2{q}", formula_kind::polar_R, variable_index::R, {}, 0},
        {"x=2t", formula_kind::parametric_x, X, {.t = 4}, 8},
        {"{dydx}=x+y", formula_kind::first_order_de, variable_index::dy_dx, {.x = 1, .y = 2}, 3},
        {"{d2ydx2}=-y", formula_kind::second_order_de, variable_index::d2y_dx2, {.y = 2}, -2},
        {"a=2b", formula_kind::assignment, A, {.b = 4}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation, c.kind);
        int err = -1;
        EXPECT_EQ(evaluate(c.values, err, c.variable), c.expected);
        EXPECT_EQ(err, 0);
    }
}

TEST_F(Formulas, InequalitiesAndRelations)
{
    // evaluate runs the final >= as an assignment, so y becomes 9 though 100 >= 9 holds.
    compile("y>=x^[2]");
    EXPECT_EQ(f.last_operation(), glyph::greater_equal);
    int err = -1;
    EXPECT_EQ(evaluate({.x = 3, .y = 100}, err), 9);
    EXPECT_EQ(err, 0);
    // evaluate leaves the relation in place.
    EXPECT_EQ(f.last_operation(), glyph::greater_equal);

    struct Case { const char* notation; Values values; bool holds; };
    const Case cases[] = {
        {"y>=x^[2]", {.x = 2, .y = 5}, true},
        {"y>=x^[2]", {.x = 2, .y = 4}, true},
        {"y>=x^[2]", {.x = 2, .y = 3}, false},
        {"y>x", {.x = 2, .y = 2}, false},
        {"y<x", {.x = 2, .y = 2}, false},
        {"y>=x", {.x = 2, .y = 2}, true},
        {"y<x", {.x = 3, .y = 2}, true},
        {"y<=x", {.x = 2, .y = 2}, true},
        {"y=x", {.x = 2, .y = 2}, true},
        {"y=x", {.x = 2, .y = 2.5L}, false},
        {"y=x=2", {.x = 2, .y = 2}, false},
        {"y=x=1", {.x = 2, .y = 2}, true},
    };
    // evaluate_relation compares instead; y=x=2 compares (y = x), which is 1, with 2, so it fails
    // at x = y = 2 while y=x=1 holds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation);
        put(c.values);
        EXPECT_EQ(f.evaluate_relation(err), c.holds);
        EXPECT_EQ(err, 0);
    }
}

TEST_F(Formulas, SecondRelationFailsEveryEvaluation)
{
    // Outside relation mode an = that is not the last step fails, so this formula fails for every
    // x.
    compile("y=x=2");
    int err = -1;
    for (extended x : {0.0L, 2.0L, -5.0L}) {
        evaluate({.x = x}, err);
        EXPECT_EQ(err, 1);
    }
}

TEST_F(Formulas, RelationModeLastsForOneRelationRun)
{
    // Plain runs of y = x = 2 fail at the first "=", so a plain run after
    // evaluate_relation shows whether relation mode was left set. The second
    // formula's relation run itself fails (1/x at x = 0).
    for (const extended x : {2.0L, 0.0L}) {
        SCOPED_TRACE(static_cast<double>(x));
        compile(x == 0 ? "y=[1]/[x]=2" : "y=x=2");
        put({.x = x, .y = 2});
        int err = -1;
        // Whether it succeeds or fails, evaluate_relation leaves relation_mode false when it was
        // false before the call.
        f.evaluate_relation(err);
        EXPECT_EQ(err, x == 0 ? 1 : 0);
        EXPECT_FALSE(f.relation_mode);
        f.run_program(err);
        EXPECT_EQ(err, 1);
        // Set beforehand, relation_mode is still set afterwards, so evaluate_relation restores the
        // earlier setting rather than clearing it; it is reset for the next round.
        f.relation_mode = true;
        f.evaluate_relation(err);
        EXPECT_TRUE(f.relation_mode);
        f.relation_mode = false;
    }
}

// A residual is left minus right: at (3,1) x²+y²=4 gives 10 - 4 = 6, and the true repeat x y + x y
// at (2,3) still gives 6 + 6 - 4 = 8.
TEST_F(Formulas, Residuals)
{
    struct Case { const char* notation; Values values; extended residual; };
    // Steps that share an operation and one operand are not repeats of each
    // other: x x + x y, x y + y y, (x - y) + (x + y), x / y + y / x.
    const Case cases[] = {
        {"x^[2]+y^[2]=4", {.x = 2, .y = 0}, 0},
        {"x^[2]+y^[2]=4", {.x = 0, .y = 0}, -4},
        {"x^[2]+y^[2]=4", {.x = 3, .y = 1}, 6},
        {"x*x+x*y=4", {.x = 2, .y = 3}, 6},
        {"x*y+y*y=4", {.x = 2, .y = 3}, 11},
        {"(x-y)+(x+y)=4", {.x = 2, .y = 3}, 0},
        {"[x]/[y]+[y]/[x]=1", {.x = 2, .y = 4}, 1.5L},
        {"x*y+x*y=4", {.x = 2, .y = 3}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation, formula_kind::implicit);
        int err = -1;
        put(c.values);
        EXPECT_EQ(f.evaluate_residual(err), c.residual);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(f.residual, c.residual);
    }
    // Kind 7 never assigns, even with a variable on the left.
    compile("y=x^[2]", formula_kind::implicit);
    int err = -1;
    put({.x = 3, .y = 1});
    // y - x² = 1 - 9 = -8, and y keeps its value.
    EXPECT_EQ(f.evaluate_residual(err), -8);
    EXPECT_EQ(f.variable_value(Y), 1);
    // A left side that is not a variable gives a residual for any kind.
    compile("2y=x");
    put({.x = 3, .y = 1});
    // 2·1 - 3 = -1, and y is not assigned.
    EXPECT_EQ(f.evaluate_residual(err), -1);
    EXPECT_EQ(f.variable_value(Y), 1);
}

TEST_F(Formulas, WholePowersAndSquareRootsAreExact)
{
    struct Case { const char* notation; extended x; extended expected; };
    const Case cases[] = {
        {"y=x^[2]", 3, 9}, {"y=x^[3]", 7, 343}, {"y=x^[-1]", 4, 0.25L}, {"y=x^[10]", 10, 1e10L},
        {"y={root}[][x]", 9, 3}, {"y={root}[2][x]", 0.25L, 0.5L}, {"y={root}[][x]", 0, 0},
    };
    // Exact equality, which whole powers by repeated products and square roots by sqrt deliver.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation);
        int err = -1;
        EXPECT_EQ(evaluate({.x = c.x}, err), c.expected);
        EXPECT_EQ(err, 0);
    }
}

// A constant exponent 2 gives exactly what the same power of a variable
// exponent 2 gives, failures included.
TEST_F(Formulas, ConstantSquareMatchesPower)
{
    const extended inf = std::numeric_limits<extended>::infinity();
    // Bases around the e^±11300 bounds of a square, signed zeros, values past the range,
    // infinities and NaN.
    const extended bases[] = {3,     -3,      0.5L,    -0.5L,   0,       -0.0L,    1e-2460L, -1e-2460L, 1e2450L,
                              1e2460L, -1e2460L, 1e-2470L, 1e4000L, inf,     -inf,     std::numeric_limits<extended>::quiet_NaN()};
    for (const extended base : bases) {
        SCOPED_TRACE(static_cast<double>(base));
        int err_constant = -1, err_variable = -1;
        compile("y=x^[2]");
        const extended constant = evaluate({.x = base}, err_constant);
        compile("y=x^[a]");
        const extended variable = evaluate({.x = base, .a = 2}, err_variable);
        EXPECT_EQ(err_constant, err_variable);
        // Values are compared only when both runs succeed.
        if (err_variable == 0) {
            EXPECT_EQ(constant, variable);
        }
    }
}

// A result that is not finite fails its instruction, whatever made it.
TEST_F(Formulas, NonFiniteResultsFail)
{
    const extended inf = std::numeric_limits<extended>::infinity();
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    const char* formulas[] = {"y=x+1", "y=1-x", "y=2x", "y=x*x", "y=[x]/[2]", "y=[2]/[x]+x", "y={abs}x",
                              "y={sin}x", "y={atan}x+x", "y=x^[2]", "y=x^[3]", "y={sum}[k=1][3]x"};
    for (const char* notation : formulas) {
        SCOPED_TRACE(notation);
        compile(notation);
        // inf, -inf and NaN must fail every formula, while 0.5 must pass, so the failure comes
        // from the value and not the formula.
        for (const extended x : {inf, -inf, nan}) {
            int err = -1;
            evaluate({.x = x}, err);
            EXPECT_EQ(err, 1) << static_cast<double>(x);
        }
        int err = -1;
        evaluate({.x = 0.5L}, err);
        EXPECT_EQ(err, 0);
    }
    // Residuals too.
    compile("x=y", formula_kind::implicit);
    int err = -1;
    // x - y = 2e4932 overflows and fails with residual 0; equal huge values subtract to 0 and
    // pass.
    put({.x = 1e4932L, .y = -1e4932L});
    EXPECT_EQ(f.evaluate_residual(err), 0);
    EXPECT_EQ(err, 1);
    put({.x = 1e4932L, .y = 1e4932L});
    EXPECT_EQ(f.evaluate_residual(err), 0);
    EXPECT_EQ(err, 0);
}

TEST_F(Formulas, FailuresReadZero)
{
    compile("y=[1]/[x]");
    int err = -1;
    put({.x = 0});
    // A failed run_program returns 0 along with err 1.
    EXPECT_EQ(f.run_program(err), 0);
    EXPECT_EQ(err, 1);
    put({.x = 4, .y = 9});
    f.evaluate(err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(f.variable_value(Y), 0.25L);
    put({.x = 0, .y = 9});
    f.evaluate(err);
    EXPECT_EQ(err, 1);
    // A failed evaluate leaves y as it was and zeroes the failing instruction's slot, here the
    // first instruction.
    EXPECT_EQ(f.variable_value(Y), 9);
    EXPECT_EQ(f.values[f.constant_count + f.variable_count], 0);
    // evaluate_residual on the same values fails too and returns 0.
    EXPECT_EQ(f.evaluate_residual(err), 0);
    EXPECT_EQ(err, 1);
}

TEST_F(Formulas, OverflowIsAnError)
{
    compile("y=x*x*x");
    int err = -1;
    // 1e2000 cubed is 1e6000 and overflows; below, 1e4932 doubled overflows while 1e4931 doubled
    // does not.
    evaluate({.x = 1e2000L}, err);
    EXPECT_EQ(err, 1);
    compile("y=x+x");
    evaluate({.x = 1e4932L}, err);
    EXPECT_EQ(err, 1);
    evaluate({.x = 1e4931L}, err);
    EXPECT_EQ(err, 0);
}

// Compile failures: the box, its texts and err 1, and no program.
TEST_F(Formulas, CompileFailures)
{
    struct Case { const char* notation; int number; const char* message; const char* more_info; };
    const char* syntax_more = "Kurvex cannot understand the equation you have just entered.";
    const Case cases[] = {
        {"y=12345678901234567890", 228, "number too long", "No number can contain more than 19 digits"},
        {"y=1234567890.123456789", 228, "number too long", "No number can contain more than 19 digits"},
        {"y={sum}[1][4]k", 229, "Bad syntax in summation", "Below the sigma you must have \"variable\" = \"expression\""},
        {"y={sum}[k][4]k", 229, "Bad syntax in summation", "Below the sigma you must have \"variable\" = \"expression\""},
        {"y={sum}[2=1][4]k", 229, "Bad syntax in summation", "Below the sigma you must have \"variable\" = \"expression\""},
        {"y={prod}[{pi}=1][4]k", 229, "Bad syntax in summation", "Below the sigma you must have \"variable\" = \"expression\""},
        {"y={sum}[k=1<2][4]k", 230, "sigma control variable not assigned",
         "The control variable for the summation must be assigned for the summation to work. See help file for more details"},
        {"y=2+-3", 231, "Syntax error", syntax_more},
        {"y=2#46", 231, "Syntax error", syntax_more},
        {"y=2x#46(", 231, "Syntax error", syntax_more},
        // An unclosed "(" (the entry window allows one) is no formula.
        {"y=(x<2", 231, "Syntax error", syntax_more},
        {"y=x+(a=x", 231, "Syntax error", syntax_more},
        {"(y=x+1", 231, "Syntax error", syntax_more},
        {"y=[(x]/[2]", 231, "Syntax error", syntax_more},
        {"y=*x", 231, "Syntax error", syntax_more},
        {"y=!", 231, "Syntax error", syntax_more},
        {"y=2*-3", 231, "Syntax error", syntax_more},
        {"", 231, "Syntax error", syntax_more},
        {"y={sin}", 231, "Syntax error", syntax_more},
        {"y={log}x", 201, "Error interpreting log", "-"},
        {"y=1.2.3", 231, "Syntax error", syntax_more},
        {"y=.", 231, "Syntax error", syntax_more},
        {"y=#10", 231, "Syntax error", syntax_more},
    };
    // expect_information_box names the box that must appear and verify checks it did; the recorded
    // box then gives its number, message and more-info text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        set_formula(f, c.notation);
        script.expect_information_box(c.number);
        int err = -1;
        EXPECT_NO_THROW(f.compile(err));
        EXPECT_EQ(err, 1);
        script.verify();
        ASSERT_FALSE(script.information_boxes().empty());
        const auto& box = script.information_boxes().back();
        EXPECT_EQ(box.number, c.number);
        EXPECT_EQ(box.message, QString(c.message));
        EXPECT_EQ(box.more_info, QString(c.more_info));
        // A failed compile leaves nothing to run: no last operation, and every evaluation fails.
        EXPECT_FALSE(f.can_evaluate());
        EXPECT_EQ(f.last_operation(), 0);
        f.evaluate(err);
        EXPECT_EQ(err, 1);
        EXPECT_FALSE(f.evaluate_relation(err));
        EXPECT_EQ(err, 1);
    }
}

TEST_F(Formulas, LongestNumberCompiles)
{
    // A 19-digit whole number reads without loss, compared exactly.
    compile("y=9999999999999999999");
    EXPECT_EQ(f.values[0], 9999999999999999999.0L);
    compile("y=0.00000000000000001");
    EXPECT_EQ(f.values[0], 1e-17L);
}

TEST_F(Formulas, FormulasThatCompileButNeverEvaluate)
{
    // An operator without an operand on one side.
    for (const char* notation : {"y=", "y=x+", "y={asin}^[2]x", "y=#150"}) {
        SCOPED_TRACE(notation);
        // These compile, but can_evaluate refuses them, so evaluate and run_program fail without a
        // value.
        compile(notation);
        EXPECT_FALSE(f.can_evaluate());
        int err = -1;
        evaluate({.x = 0.5L}, err);
        EXPECT_EQ(err, 1);
        put({.x = 0.5L});
        EXPECT_EQ(f.run_program(err), 0);
        EXPECT_EQ(err, 1);
    }
}

TEST_F(Formulas, NeverCompiledFormulaFails)
{
    int err = -1;
    f.evaluate(err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(f.evaluate_residual(err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(f.run_program(err), 0);
    EXPECT_EQ(err, 1);
    // Before any compile the pool is empty, so the write is dropped and x reads 0.
    f.set_variable(X, 3);
    EXPECT_EQ(f.variable_value(X), 0);
}

TEST_F(Formulas, FailedCompileDropsTheOldProgram)
{
    compile("y=2x");
    int err = -1;
    evaluate({.x = 2}, err);
    ASSERT_EQ(err, 0);
    // The failing compile must discard the working y=2x program, not leave it runnable.
    set_formula(f, "y=2+-3");
    script.expect_information_box(231);
    f.compile(err);
    ASSERT_EQ(err, 1);
    evaluate({.x = 2}, err);
    EXPECT_EQ(err, 1);
}

TEST_F(Formulas, VariablesAddedAfterCompileAreIgnored)
{
    compile("y=a+x");
    const int compiled_with = f.variable_count;
    // The pool was sized at compile time, so z has no slot yet and the write below is dropped.
    Tvariable::Create(vars, "z", false, 5);
    const int z = vars.count() - 1;
    ASSERT_EQ(z, compiled_with);
    const int pool = f.values.size();
    f.set_variable(z, 123);
    EXPECT_EQ(f.variable_value(z), 0);
    // Writes beyond the pool are dropped; reads there give 0.
    f.values[pool] = 7;
    // pool, pool + 100 and -2 all lie outside the slots; only -1 is a real slot, and it stays 0.
    f.values[pool + 100] = 7;
    f.values[-2] = 7;
    EXPECT_EQ(f.values[pool], 0);
    EXPECT_EQ(f.values[-2], 0);
    EXPECT_EQ(f.values[-1], 0);
    int err = -1;
    // The compiled program still runs on its old pool: 1 + 2.
    EXPECT_EQ(evaluate({.x = 1, .a = 2}, err), 3);
    EXPECT_EQ(err, 0);
    // A glyph naming the new variable is no value until the next compile.
    set_formula(f, "y=z");
    f.compile(err);
    ASSERT_EQ(err, 0);
    // Recompiling sizes the pool to include z.
    EXPECT_EQ(f.variable_count, vars.count());
    f.set_variable(z, 4);
    f.evaluate(err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(f.variable_value(Y), 4);
}

TEST_F(Formulas, ZeroSlotStaysZero)
{
    // Both negations read the zero slot as their left operand; had the first written into it, the
    // second would not cancel it.
    compile("y=-x-(-x)");
    int err = -1;
    EXPECT_EQ(evaluate({.x = 3}, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(f.values[-1], 0);
    compile("y=-x");
    // Unary minus is 0 - x, its left operand the zero slot at index -1.
    EXPECT_EQ(f.left_args[f.constant_count + f.variable_count], -1);
    EXPECT_EQ(evaluate({.x = 3}, err), -3);
}

TEST_F(Formulas, ControlVariableKeepsItsLastValue)
{
    compile("y={sum}[k=1][4]k");
    int err = -1;
    evaluate({}, err);
    ASSERT_EQ(err, 0);
    // A sum from 1 to 4 leaves k one past the limit.
    EXPECT_EQ(f.variable_value(K), 5);
    // The next evaluation starts the sum again.
    EXPECT_EQ(evaluate({}, err), 10);
}

} // namespace

#include "formula/formula_generator.h"
#include "formula/rounding.h"
#include "mathlib/maths95.h"

#include <limits>

namespace {

using test_formulas::FormulaGenerator;
using test_formulas::describe;
using test_formulas::same_bits;

TEST(RoundedReal, AgreesWithRoundInt)
{
    // Ties, values just off ties, tiny and huge magnitudes, values near 2147000000 and NaN.
    std::vector<extended> xs = {0, 0.5L, -0.5L, 0.49999999999999999999L, 1.5L, 2.5L, -2.5L, 2.4999L, 2.5001L,
                                -3.7L, 1e-4000L, -1e-4000L, 2146999999.5L, 2146999999.4L, 2147000000,
                                2147000001, -2147000000.7L, 3e9L, -3e9L, 1e4000L, -1e4000L, 9.2e18L,
                                std::numeric_limits<extended>::quiet_NaN()};
    // Quarter steps from -500 to 500, moved by up to ±0.006, so both exact halves and near-halves
    // appear.
    for (int k = -2000; k <= 2000; ++k)
        xs.push_back(k * 0.25L + 0.001L * (k % 7));
    for (extended x : xs)
        EXPECT_EQ(rounded_real(x), static_cast<extended>(round_int(x))) << static_cast<double>(x);
}

// The evaluator's meaning written out plainly: every instruction in turn,
// every result into a copy of the pool, a sum's passes by round_int.
class ReferenceRun {
public:
    // Copies the pool from the zero slot upward, so pool_[p + 1] is slot p, and starts from the
    // formula's residual; it must be built after the variables are set and before f runs, since a
    // run changes both.
    ReferenceRun(const Tformula& f, const Tevaluation_settings& settings) : f_(f), settings_(settings)
    {
        for (int p = -1; p < f.values.size(); ++p)
            pool_.push_back(f.values[p]);
        residual = f.residual;
    }

    // relations: relation mode; as_equation: the last instruction runs as "=".
    extended run(int& err, bool relations, bool as_equation)
    {
        // err stays 1 through every early return; only a run that reaches the end clears it.
        err = 1;
        if (!f_.can_evaluate())
            return 0;
        const int first = f_.constant_count + f_.variable_count, end = f_.program_end;
        // Counts sum and product passes over the whole run, nested ones included; a pass beyond
        // 1000000 fails.
        long passes = 0;
        for (int i = first; i < end;) {
            const std::size_t u = static_cast<std::size_t>(i);
            const int op = f_.ops[u], l = f_.left_args[u], r = f_.right_args[u];
            const bool last = i == end - 1;
            const extended L = at(l), R = at(r);
            int flag = 0;
            extended v = 0;
            bool checked = true;
            // The last step of evaluate and evaluate_residual, and any relation = outside relation
            // mode, is an equation: a variable on the left takes the right side, unless the kind
            // is implicit; anything else sets residual = left - right. An equation before the last
            // step fails.
            if ((as_equation && last) || (op == glyph::relation_equals && !relations)) {
                if (!last)
                    return fail(i, err);
                if (l >= f_.constant_count && l < first && f_.formula_kind != formula_kind::implicit) {
                    at(l) = R;
                } else {
                    residual = L - R;
                    if (!std::isfinite(residual))
                        return fail(i, err);
                }
                // An equation's own slot reads 0.
                at(i) = 0;
                ++i;
                continue;
            }
            // One pass of a sum or product. For {sum}[k=1][4]k the equals step set k = 1, so the
            // first pass finds the control equal to the start L and takes the term alone; later
            // passes add, k reaches 5, and 5 - 1 = 4 is not above the limit, so the total 10
            // stays.
            if (op == glyph::sum || op == glyph::product) {
                const int control = f_.ops[u + 1], body = f_.left_args[u + 1], summand = f_.right_args[u + 1];
                // The upper limit must lie within the latitude of a whole number; 2.5 fails.
                const extended limit = round_int(R);
                if (!(std::fabs(R - limit) < settings_.integer_latitude) || ++passes > 1000000)
                    return fail(i, err);
                const extended term = at(summand), current = at(control);
                const extended total = current == L ? term : op == glyph::sum ? at(i) + term : at(i) * term;
                at(i) = total;
                if (!std::isfinite(total))
                    return fail(i, err);
                at(control) = current + 1;
                // For another pass, jump back to the body when the summand is an instruction, so
                // the summand and any limit inside the body are computed again; otherwise rerun
                // this instruction with the limit unchanged.
                if (round_int(current + 1) <= limit) {
                    i = summand >= first ? body : i;
                    continue;
                }
                // Leaving: if even the first pass lay past the limit, as for k=5 to 4 where k
                // reaches 6 and 6 - 1 > 4, both slots read 0, so an empty product is 0; otherwise
                // the second slot copies the total.
                at(i + 1) = round_int(current + 1) - 1 > limit ? 0 : at(i);
                if (round_int(current + 1) - 1 > limit)
                    at(i) = 0;
                i += 2;
                continue;
            }
            const bool degrees = settings_.angle_in_degrees;
            const extended latitude = settings_.integer_latitude;
            switch (op) {
            case glyph::plus: v = L + R; break;
            case glyph::minus: v = L - R; break;
            case glyph::times:
            case glyph::tight_times: v = L * R; break;
            case glyph::fraction:
                // Quotients within safe_divide's limits are taken as they are.
                v = std::fabs(R) >= 1e-1200L && std::fabs(L) <= 1e1200L ? L / R : safe_divide(flag, L, R);
                break;
            case glyph::power: v = power(flag, L, R); break;
            // The index comes from the left and the radicand from the right; index 2 with a
            // non-negative finite radicand takes sqrt, exact for perfect squares.
            case glyph::root: v = L == 2 && R >= 0 && std::isfinite(R) ? std::sqrt(R) : safe_root(flag, R, L); break;
            case glyph::log: v = safe_log(flag, L, R); break;
            case glyph::ln: v = safe_ln(flag, L); break;
            case glyph::sin: v = degrees ? guarded(flag, [](extended a) { return sin_deg(a); }, L) : maths95::sine(L); break;
            case glyph::cos: v = degrees ? guarded(flag, [](extended a) { return cos_deg(a); }, L) : maths95::cosine(L); break;
            case glyph::tan: v = degrees ? safe_tan_deg(flag, L) : safe_tan(flag, L); break;
            case glyph::sinh: v = safe_sinh(flag, L); break;
            case glyph::cosh: v = safe_cosh(flag, L); break;
            case glyph::tanh: v = guarded(flag, [](extended a) { return plain_tanh(a); }, L); break;
            case glyph::arcsin: v = degrees ? safe_arcsin_deg(flag, L) : safe_arcsin(flag, L); break;
            case glyph::arccos: v = degrees ? safe_arccos_deg(flag, L) : safe_arccos(flag, L); break;
            case glyph::arctan: v = degrees ? guarded(flag, [](extended a) { return arctan_deg(a); }, L) : std::atan(L); break;
            case glyph::arsinh: v = guarded(flag, [](extended a) { return plain_arsinh(a); }, L); break;
            case glyph::arcosh: v = safe_arcosh(flag, L); break;
            case glyph::artanh: v = safe_artanh(flag, L); break;
            case glyph::modulus: v = std::fabs(L); break;
            case glyph::factorial: v = safe_factorial(flag, L, latitude); break;
            // nCr and nPr may throw; a throw fails the instruction like a set flag.
            case glyph::ncr:
            case glyph::npr:
                try {
                    v = op == glyph::ncr ? safe_ncr(flag, L, R, latitude) : safe_npr(flag, L, R, latitude);
                } catch (...) {
                    flag = 1;
                }
                break;
            case glyph::int_part: v = safe_int(flag, L, latitude); break;
            // Comparisons give 1 or 0 and skip the finiteness check, so comparing infinities
            // succeeds.
            case glyph::less: v = L < R; checked = false; break;
            case glyph::greater: v = L > R; checked = false; break;
            case glyph::less_equal: v = L <= R; checked = false; break;
            case glyph::greater_equal: v = L >= R; checked = false; break;
            case glyph::relation_equals: v = L == R; checked = false; break;
            case glyph::bit_and:
            case glyph::bit_or:
            case glyph::bit_xor:
            case glyph::bit_not: v = bitwise(flag, op, L, R); break;
            // A sum's equals step assigns the control's start, which must lie within the latitude
            // of a whole number.
            case glyph::equals:
                at(l) = R;
                if (!(std::fabs(R - round_int(R)) < latitude))
                    return fail(i, err);
                v = R;
                break;
            default:
                // Nothing is computed.
                ++i;
                continue;
            }
            // A raised flag, or a non-finite value from a checked operation, fails at this
            // instruction.
            if (flag != 0 || (checked && !std::isfinite(v)))
                return fail(i, err);
            at(i) = v;
            ++i;
        }
        err = 0;
        // The run's value is the last instruction's slot.
        return at(end - 1);
    }

    // Slots outside the pool all map to one scratch value, so stray writes never reach the copy.
    extended& at(int p)
    {
        return p >= -1 && p + 1 < static_cast<int>(pool_.size()) ? pool_[static_cast<std::size_t>(p + 1)] : scratch_;
    }

    // Public so the test can compare it with the formula's residual after the run.
    extended residual = 0;

private:
    // Zeroes the failing instruction's slot and sets err, returning 0 as a failed run does.
    extended fail(int i, int& err)
    {
        at(i) = 0;
        err = 1;
        return 0;
    }

    // Calls the function and turns any exception into a raised flag with value 0.
    template <typename F>
    static extended guarded(int& flag, F function, extended x)
    {
        try {
            return function(x);
        } catch (...) {
            flag = 1;
            return 0;
        }
    }

    // A square of any value as one product, failing for a positive base
    // outside e^-11300 .. e^11300 and for any other only where it overflows;
    // whole exponents up to 64 of a positive base by repeated squaring, as
    // exact as the product allows; the rest (negative bases among them) by
    // safe_power.
    static extended power(int& flag, extended base, extended exponent)
    {
        // e^11300 is about 10^4907.5, so 1e2450 squared, 1e4900, passes and 1e2460 squared,
        // 1e4920, fails.
        const extended high = std::exp(11300.0L), low = std::exp(-11300.0L);
        if (exponent == 2) {
            const extended result = base * base;
            // A non-positive base only needs a finite square: 0 gives 0 and -1e-2460 a value below
            // the low bound, both accepted.
            if (!((result >= low && result <= high) || (base <= 0 && std::isfinite(result))))
                flag = 1;
            return result;
        }
        // Anything but a whole exponent from -64 to 64 of a positive base goes to safe_power.
        if (!(base > 0 && exponent >= -64 && exponent <= 64 && exponent == static_cast<int>(exponent)))
            return safe_power(flag, base, exponent);
        const int n = static_cast<int>(exponent);
        extended result = 1, square = base;
        // Binary powering: for n = 10, binary 1010, the square runs through b², b⁴ and b⁸ and the
        // result collects b² · b⁸ = b¹⁰; no square is taken once no bits remain.
        for (unsigned m = static_cast<unsigned>(n < 0 ? -n : n); m != 0;) {
            if (m & 1u)
                result *= square;
            m >>= 1;
            if (m != 0)
                square *= square;
        }
        // A negative exponent inverts the positive power, so x^[-1] at 4 is exactly 0.25.
        if (n < 0)
            result = 1 / result;
        if (!(result >= low && result <= high))
            flag = 1;
        return result;
    }

    static extended bitwise(int& flag, int op, extended l, extended r)
    {
        // 2^63 exactly; the open range keeps every truncated operand inside int64, and both
        // operands are checked even for not, which uses only the left.
        constexpr extended bound = 9223372036854775808.0L;
        if (!(l > -bound && l < bound) || !(r > -bound && r < bound)) {
            flag = 1;
            return 0;
        }
        // The casts truncate toward zero, so 6.9 acts as 6.
        const auto a = static_cast<std::int64_t>(l), b = static_cast<std::int64_t>(r);
        return static_cast<extended>(op == glyph::bit_and ? a & b : op == glyph::bit_or ? a | b : op == glyph::bit_xor ? a ^ b : ~a);
    }

    // References to the caller's formula and settings, which must outlive the run.
    const Tformula& f_;
    const Tevaluation_settings& settings_;
    std::vector<extended> pool_;
    extended scratch_ = 0;
};

// Thousands of generated formulas, each run at many points in every mode,
// give exactly what the plain reading of their instructions gives: the
// value, the error byte, the residual and every variable, bit for bit.
TEST(EvaluatorDifferential, GeneratedFormulasMatchThePlainReading)
{
    support::ScriptedDialogs script;
    // Generated formulas that fail to compile raise information boxes; allowing them keeps those
    // failures from failing the test.
    script.allow_information_boxes();
    Tvariables vars;
    add_standard_variables(vars);
    Tevaluation_settings settings;
    Tformula f{0, 0, 20, nullptr, nullptr, &vars, &settings};
    // A fixed seed gives the same formulas on every run.
    FormulaGenerator generate(49);
    const extended inf = std::numeric_limits<extended>::infinity();
    // Values also used in the tables above: small whole numbers, a near-integer, values past the
    // divide and power bounds, infinities, NaN, 170 and 2147000000.
    const extended special[] = {0, 1, -1, 2, 3, -3, 0.5L, -0.5L, 2.9L, 4, 10, 1e-1300L, 1e1300L, -1e2500L,
                                1e4000L, inf, -inf, std::numeric_limits<extended>::quiet_NaN(), 170, 2147000000};
    const int letters[] = {X, Y, A, B, N};
    int compiled = 0, succeeded = 0, mismatches = 0;
    constexpr int formulas = 3000;
    // Generation stops after five mismatches, so one fault does not flood the output.
    for (int n = 0; n < formulas && mismatches < 5; ++n) {
        // Four shapes: y = expression, y < or >= expression, an implicit equation, and an
        // assignment to a.
        const int shape = generate.below(4);
        std::string notation;
        int kind = formula_kind::y_of_x;
        switch (shape) {
        case 0: notation = "y=" + generate.expression(2 + generate.below(2)); break;
        case 1: notation = std::string("y") + (generate.below(2) ? "<" : ">=") + generate.expression(2); break;
        case 2:
            notation = generate.expression(2) + "=" + generate.expression(2);
            kind = formula_kind::implicit;
            break;
        default:
            notation = "a=" + generate.expression(2);
            kind = formula_kind::assignment;
            break;
        }
        // Every fifth formula runs in degrees and every seventh with the tighter latitude 0.05.
        settings.angle_in_degrees = n % 5 == 4;
        settings.integer_latitude = n % 7 == 6 ? 0.05L : 0.3L;
        f.formula_kind = static_cast<std::uint8_t>(kind);
        int err = 0;
        try {
            // Formulas too long for the glyph list and numbers that do not
            // read are no formulas.
            set_formula(f, notation);
            f.compile(err);
        } catch (...) {
            continue;
        }
        // Only formulas that compile and can run are compared.
        if (err != 0 || !f.can_evaluate())
            continue;
        ++compiled;
        // 24 points per formula with mode point % 4, so each mode runs six times.
        for (int point = 0; point < 24 && mismatches < 5; ++point) {
            for (const int letter : letters) {
                // A third of the values come from the special list; the rest are steps of 1/400
                // between -5 and 5, half of these rounded to whole numbers.
                const int pick = generate.below(3);
                extended v = pick == 0 ? special[generate.below(20)]
                                       : static_cast<extended>(generate.below(4001) - 2000) / 400;
                if (pick == 2)
                    v = std::round(v);
                f.set_variable(letter, v);
            }
            const int mode = point % 4; // evaluate, evaluate_relation, evaluate_residual, run_program
            // Built after the variables are set and before f runs, so both start from the same
            // pool.
            ReferenceRun reference(f, settings);
            int expected_err = -1, actual_err = -1;
            // Relation mode only for evaluate_relation; evaluate and evaluate_residual run the
            // last step as an equation when there is one, and run_program runs it as written.
            const extended expected = reference.run(expected_err, mode == 1, mode != 1 && mode != 3 && f.last_operation() != 0);
            extended actual = 0;
            switch (mode) {
            case 0: f.evaluate(actual_err); break;
            case 1: actual = f.evaluate_relation(actual_err); break;
            case 2: actual = f.evaluate_residual(actual_err); break;
            default: actual = f.run_program(actual_err); break;
            }
            // What each call should return: evaluate_relation true only for a successful nonzero
            // value, evaluate_residual the residual or 0 on failure, evaluate nothing, so actual
            // stays 0, and run_program the last slot.
            const extended wanted = mode == 1   ? static_cast<extended>(expected_err == 0 && expected != 0)
                                    : mode == 2 ? (expected_err == 0 ? reference.residual : 0)
                                    : mode == 0 ? 0
                                                : expected;
            succeeded += actual_err == 0;
            // The error, the returned value, the residual and every variable slot after the run
            // must match bit for bit.
            bool same = actual_err == expected_err && same_bits(actual, wanted) && same_bits(f.residual, reference.residual);
            for (int k = 0; k < f.variable_count; ++k)
                same = same && same_bits(f.variable_value(k), reference.at(f.constant_count + k));
            if (!same) {
                ++mismatches;
                std::string at;
                for (const int letter : letters) {
                    at += ' ';
                    at += describe(reference.at(f.constant_count + letter));
                }
                ADD_FAILURE() << notation << " mode " << mode << " err " << actual_err << " (plain " << expected_err
                              << ") value " << describe(actual) << " (plain " << describe(wanted) << ") residual "
                              << describe(f.residual) << " (plain " << describe(reference.residual)
                              << ") variables after:" << at;
            }
        }
    }
    // Most generated formulas compile, and enough runs of them succeed, so
    // the comparison covers values as well as failures.
    EXPECT_GT(compiled, formulas * 2 / 3);
    // Each compiled formula has 24 runs; on average more than four of them, a sixth, must succeed.
    EXPECT_GT(succeeded, compiled * 24 / 6);
}

} // namespace
