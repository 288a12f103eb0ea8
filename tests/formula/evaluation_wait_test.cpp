// Evaluation within the bound on the wait: every evaluation and loop pass
// counts towards the next reading of the clock, and past the deadline every
// evaluation fails at once, whatever the formula, until the scope ends.

#include "compiled_formula.h"
#include "formula/formula.h"
#include "mathlib/wait_bound.h"
#include "support/glyph_notation.h"
#include "support/test_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int X = variable_index::x, Y = variable_index::y;
constexpr std::int64_t second = wait_bound::allowance_ns;

class EvaluationWait : public formula_test::CompiledFormula {
protected:
    // evaluate at x; the value of y, err set.
    extended at(extended x, int& err)
    {
        f.set_variable(X, x);
        f.evaluate(err);
        return f.variable_value(Y);
    }
};

// Formulas whose evaluation at x = 2 makes 1100 loop passes, of every shape
// of sum the evaluator runs in its own way, with the value there (0: not
// checked).
struct Sum_case {
    const char* notation;
    extended value;
};

constexpr long passes_per_case = 1100;

const Sum_case sum_cases[] = {
    {"y={sum}[k=1][1100]k", 605550},                      // the summand is the control value
    {"y={sum}[k=1][1100]kx", 1211100},                    // one step on the control value
    {"y={sum}[k=1][1100]k^[2]", 0},                       // its square
    {"y={sum}[k=1][1100](kk+x)", 0},                      // a run of arithmetic
    {"y={sum}[k=1][1100]{sin}k", 0},                      // a function: the main loop
    {"y=1+{sum}[k=1][1100]k", 605551},                    // a sum within the formula
    {"y={prod}[k=1][1100]([k+1]/[k])", 1101},             // a product
    {"y={sum}[i=1][100]{sum}[k=1][10]1", 1000},           // nested sums: the inner passes count
    {"y={sum}[k=1][550]k+{sum}[k=1][550]x", 151525 + 1100}, // two sums
    {"y={sum}[k=1][1100x-1100]k", 605550},                // a limit that grows with x
};

TEST_F(EvaluationWait, EveryShapeOfSumCountsItsPassesTowardsTheNextReading)
{
    // The scope reads the clock as it starts; then 4096 ticks pass before the
    // next reading: four evaluations of 1 + 1100 ticks leave 4096 - 4404 < 0,
    // so the fifth reads it.
    static_assert(4 * (1 + passes_per_case) > wait_bound::ticks_per_reading);
    static_assert(3 * (1 + passes_per_case) + 1 <= wait_bound::ticks_per_reading);
    for (const Sum_case& c : sum_cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation);
        int err = 0;
        const extended alone = at(2, err);
        ASSERT_EQ(err, 0);
        if (c.value != 0) {
            EXPECT_NEAR(double(alone), double(c.value), 1e-9 * double(c.value));
        }
        const support::ClockSteps clock(0);
        const wait_bound::Tscope wait;
        EXPECT_EQ(clock.readings(), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(at(2, err), alone);
            EXPECT_EQ(err, 0);
        }
        EXPECT_EQ(clock.readings(), 1) << "the passes of four evaluations";
        EXPECT_EQ(at(2, err), alone);
        EXPECT_EQ(clock.readings(), 2) << "the fifth evaluation";
    }
}

TEST_F(EvaluationWait, PastTheDeadlineEveryEvaluationFailsAndAfterItNone)
{
    compile("y=x^[2]+{sin}x");
    int err = 0;
    const extended alone = at(3, err);
    ASSERT_EQ(err, 0);
    const long refused = wait_bound::events.refused;
    {
        // The clock passes the deadline at its second reading.
        const support::ClockSteps clock(second, 1);
        const wait_bound::Tscope wait;
        for (long i = 0; i < wait_bound::ticks_per_reading; ++i) {
            ASSERT_EQ(at(3, err), alone) << i;
            ASSERT_EQ(err, 0);
        }
        EXPECT_FALSE(wait.expired());
        at(3, err);
        EXPECT_EQ(err, 1) << "the evaluation that reads the clock past the deadline";
        EXPECT_TRUE(wait.expired());
        f.set_variable(X, 3);
        f.run_program(err);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(wait_bound::events.refused, refused + 2);
    }
    // The other entries and kinds too.
    {
        const support::ClockSteps clock(second);
        const wait_bound::Tscope wait;
        at(3, err); // reads the clock only once the first ticks are spent
        compile("y<x+1");
        f.set_variable(X, 1);
        f.set_variable(Y, 0);
        for (long i = 0; i <= wait_bound::ticks_per_reading; ++i)
            f.evaluate_relation(err);
        EXPECT_EQ(err, 1);
        compile("x^[2]+y^[2]=4", formula_kind::implicit);
        f.evaluate_residual(err);
        EXPECT_EQ(err, 1);
    }
    // Outside a scope nothing is refused.
    compile("y=x^[2]+{sin}x");
    EXPECT_EQ(at(3, err), alone);
    EXPECT_EQ(err, 0);
}

TEST_F(EvaluationWait, ManyPassesWithinTheDeadlineNeverFail)
{
    // Ten million passes, far beyond what the pass budget allowed a plot.
    compile("y={sum}[k=1][1000000]([1]/[kk])");
    const support::ClockSteps clock(0);
    const wait_bound::Tscope wait;
    int err = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(double(at(0, err)), 1.6449330668, 1e-9);
        ASSERT_EQ(err, 0) << i;
    }
}

TEST_F(EvaluationWait, OneEvaluationKeepsItsCapAndNotesIt)
{
    constexpr long cap = Tformula::max_loop_passes;
    const wait_bound::Tevents before = wait_bound::events;
    compile("y={sum}[k=1][" + std::to_string(cap) + "]1");
    int err = 0;
    EXPECT_EQ(at(0, err), cap);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(wait_bound::events.capped, before.capped);
    compile("y={sum}[k=0][" + std::to_string(cap) + "]1");
    at(0, err);
    EXPECT_EQ(err, 1) << "one pass beyond the cap of one evaluation";
    EXPECT_EQ(wait_bound::events.capped, before.capped + 1);
    EXPECT_EQ(wait_bound::events.refused, before.refused);
}

TEST_F(EvaluationWait, AnInnerScopeEndsFirstAndTheOuterHoldsAfterIt)
{
    compile("y=x+1");
    int err = 0;
    const support::ClockSteps clock(second / 8);
    const wait_bound::Tscope outer; // deadline 8 steps after its start
    EXPECT_TRUE(outer.outermost());
    {
        const wait_bound::Tscope inner(second / 2); // 4 steps after its own
        EXPECT_FALSE(inner.outermost());
        while (err == 0)
            at(0, err);
        EXPECT_TRUE(inner.expired());
    }
    EXPECT_FALSE(outer.expired());
    err = 0;
    for (long i = 0; i < wait_bound::ticks_per_reading; ++i)
        at(0, err);
    EXPECT_EQ(err, 0) << "the outer deadline is one step further";
    {
        const wait_bound::Tunbounded shown;
        for (long i = 0; i < 3 * wait_bound::ticks_per_reading; ++i) {
            at(0, err);
            ASSERT_EQ(err, 0);
        }
    }
    while (err == 0)
        at(0, err);
    EXPECT_TRUE(outer.expired());
}

} // namespace
