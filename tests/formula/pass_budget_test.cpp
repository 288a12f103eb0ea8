// The budget of loop passes that the sums and products of one plot share.

#include "compiled_formula.h"
#include "formula/formula.h"
#include "formula/pass_budget.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int X = variable_index::x, Y = variable_index::y;

class PassBudget : public formula_test::CompiledFormula {
protected:
    // evaluate at x; the value of y, err set.
    extended at(extended x, int& err)
    {
        f.set_variable(X, x);
        f.evaluate(err);
        return f.variable_value(Y);
    }
};

// Formulas whose evaluation at x = 2 makes 1100 loop passes, 100 beyond
// those that the budget does not count, of every shape of sum the
// evaluator runs in its own way, with the value there (0: not checked).
struct Budget_case {
    const char* notation;
    extended value;
};

constexpr long charged = 100; // passes a case takes from the budget
static_assert(pass_budget::free_passes + charged == 1100);

const Budget_case budget_cases[] = {
    {"y={sum}[k=1][1100]k", 605550},                      // the summand is the control value
    {"y={sum}[k=1][1100]kx", 1211100},                    // one step on the control value
    {"y={sum}[k=1][1100]k^[2]", 0},                       // its square
    {"y={sum}[k=1][1100](kk+x)", 0},                      // a run of arithmetic
    {"y={sum}[k=1][1100]{sin}k", 0},                      // a function: the main loop
    {"y=1+{sum}[k=1][1100]k", 605551},                    // a sum within the formula
    {"y={prod}[k=1][1100]([k+1]/[k])", 1101},             // a product
    {"y={sum}[i=1][100]{sum}[k=1][10]1", 1000},           // nested sums: the inner passes count
    {"y={sum}[k=1][550]k+{sum}[k=1][550]x", 151525 + 1100}, // two sums share the passes
    {"y={sum}[k=1][1100x-1100]k", 605550},                // a limit that grows with x
};

TEST_F(PassBudget, EverySumDrawsItsPassesFromTheBudget)
{
    for (const Budget_case& c : budget_cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation);
        int err = 0;
        const extended alone = at(2, err);
        ASSERT_EQ(err, 0);
        if (c.value != 0) {
            EXPECT_NEAR(double(alone), double(c.value), 1e-9 * double(c.value));
        }
        {
            // Two evaluations and a half.
            const pass_budget::Tscope scope(5 * charged / 2);
            EXPECT_EQ(at(2, err), alone);
            EXPECT_EQ(err, 0);
            EXPECT_EQ(at(2, err), alone);
            EXPECT_EQ(err, 0);
            EXPECT_EQ(pass_budget::open_passes, charged / 2);
            at(2, err);
            EXPECT_EQ(err, 1) << "the third runs out of passes";
            at(2, err);
            EXPECT_EQ(err, 1);
        }
        // Outside the scope, as before it.
        EXPECT_EQ(at(2, err), alone);
        EXPECT_EQ(err, 0);
    }
}

TEST_F(PassBudget, ExactlyTheBudgetIsEnough)
{
    compile("y={sum}[k=1][1010]k");
    int err = 0;
    const pass_budget::Tscope scope(20);
    EXPECT_EQ(at(0, err), 510555);
    EXPECT_EQ(at(0, err), 510555);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(pass_budget::open_passes, 0);
    at(0, err);
    EXPECT_EQ(err, 1);
}

TEST_F(PassBudget, SumsWithinTheFreePassesNeverDrawOnIt)
{
    // An ordinary sum, as often as a plot evaluates it, with one pass left.
    compile("y={sum}[k=0][999]kx");
    const pass_budget::Tscope scope(1);
    int err = 0;
    for (int i = 0; i < 3000; ++i) {
        at(1, err);
        ASSERT_EQ(err, 0) << i;
    }
    EXPECT_EQ(pass_budget::open_passes, 1);
    // Once the budget is spent, every sum fails at its first pass.
    compile("y={sum}[k=0][1000]kx");
    at(1, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(pass_budget::open_passes, 0);
    compile("y={sum}[k=1][2]kx");
    at(1, err);
    EXPECT_EQ(err, 1);
}

TEST_F(PassBudget, RelationsAndResidualsDrawFromItToo)
{
    compile("y<{sum}[k=1][1010]kx");
    const pass_budget::Tscope scope(15);
    f.set_variable(X, 1);
    f.set_variable(Y, 0);
    int err = 0;
    EXPECT_TRUE(f.evaluate_relation(err));
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(f.evaluate_relation(err));
    EXPECT_EQ(err, 1);

    compile("x^[2]+y^[2]={sum}[k=1][1010]k", formula_kind::implicit);
    const pass_budget::Tscope second(15);
    f.set_variable(X, 1);
    f.set_variable(Y, 2);
    EXPECT_EQ(f.evaluate_residual(err), 5 - 510555);
    EXPECT_EQ(err, 0);
    f.evaluate_residual(err);
    EXPECT_EQ(err, 1);
}

TEST_F(PassBudget, AFormulaWithoutSumsIsNotBounded)
{
    compile("y=x^[2]+{sin}x");
    int err = 0;
    const extended alone = at(3, err);
    ASSERT_EQ(err, 0);
    const pass_budget::Tscope scope(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(3, err), alone);
        EXPECT_EQ(err, 0);
    }
    EXPECT_EQ(pass_budget::open_passes, 0);
}

TEST_F(PassBudget, OneEvaluationKeepsItsOwnCapWithinALargerBudget)
{
    constexpr long cap = 1000000; // the evaluator's cap of one evaluation
    const pass_budget::Tscope scope(3 * cap);
    compile("y={sum}[k=1][" + std::to_string(cap) + "]1");
    int err = 0;
    EXPECT_EQ(at(0, err), cap);
    EXPECT_EQ(err, 0);
    compile("y={sum}[k=0][" + std::to_string(cap) + "]1");
    at(0, err);
    EXPECT_EQ(err, 1) << "one pass beyond the cap of one evaluation";
    // The failed evaluation spent what it made.
    EXPECT_EQ(pass_budget::open_passes, 3 * cap - (cap - pass_budget::free_passes) -
                                            (cap + 1 - pass_budget::free_passes));
}

TEST_F(PassBudget, ScopesWithinScopesLeaveTheOuterBudgetAsItWas)
{
    compile("y={sum}[k=1][1010]k");
    int err = 0;
    const pass_budget::Tscope outer(30);
    at(0, err);
    EXPECT_EQ(pass_budget::open_passes, 20);
    {
        const pass_budget::Tscope inner(10);
        at(0, err);
        EXPECT_EQ(err, 0);
        at(0, err);
        EXPECT_EQ(err, 1);
    }
    EXPECT_EQ(pass_budget::open_passes, 20);
}

} // namespace
