/*
 * Tests the bounded vector and matrix types, element-wise vector arithmetic and the Powell-style
 * minimiser, checking both their results and which numbered information boxes each failure raises.
 * boxes_of runs a piece of work with every box allowed and returns the box numbers in order, so
 * each case compares lists such as {806, 807}. A vector of n holds n + 1 elements, and index 0 is
 * a real element. Failed containers hold no elements and answer every get with zero. The minimiser
 * tests wrap a lambda in Tfunction_optimize to count and shape objective calls.
 */
#include "mathlib/minimiser.h"

#include "mathlib/error_unit.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using support::ScriptedDialogs;

// Runs work with every information box allowed and gives their numbers.
std::vector<int> boxes_of(const std::function<void()>& work)
{
    // A fresh script per call keeps each case's box numbers apart.
    ScriptedDialogs script;
    script.allow_information_boxes();
    work();
    return script.information_box_numbers();
}

// ---- vectors and matrices -----------------------------------------------------------

TEST(Tvector, SizeLimit)
{
    struct Case {
        std::int32_t n;
        std::vector<int> boxes;
        std::size_t elements;
    };
    // Tvector(n) holds n + 1 elements, so 60000 gives 60001. Any larger or negative n shows box
    // 800 and leaves no elements at all.
    const Case cases[] = {
        {0, {}, 1}, {60000, {}, 60001}, {60001, {800}, 0}, {-1, {800}, 0},
    };
    for (const Case& c : cases) {
        // 99 is a sentinel that proves the size was really read.
        std::size_t elements = 99;
        EXPECT_EQ(boxes_of([&] { elements = Tvector(c.n).elements.size(); }), c.boxes) << c.n;
        EXPECT_EQ(elements, c.elements) << c.n;
    }
}

TEST(Tvector, StartsAtZeroAndKeepsWhatIsPut)
{
    ScriptedDialogs script;
    Tvector v(3);
    // Indices 0 to 3 are all valid for Tvector(3).
    for (std::int32_t i = 0; i <= 3; ++i)
        EXPECT_EQ(v.get(i), 0);
    v.put(0, 1.5L);
    v.put(3, -2.25L);
    EXPECT_EQ(v.get(0), 1.5L);
    EXPECT_EQ(v.get(3), -2.25L);
}

TEST(Tvector, IndexOutsideShowsItsBoxAndGivesZero)
{
    std::vector<int> boxes = boxes_of([] {
        Tvector v(2);
        v.put(-1, 5);
        v.put(3, 5);
        EXPECT_EQ(v.get(-1), 0);
        EXPECT_EQ(v.get(3), 0);
        for (std::int32_t i = 0; i <= 2; ++i)
            EXPECT_EQ(v.get(i), 0) << i;
    });
    // Each put outside shows 801 and each get outside shows 802 and yields 0; the loop above
    // confirms no element was written.
    EXPECT_EQ(boxes, (std::vector<int>{801, 801, 802, 802}));
}

TEST(Tvector, AFailedVectorRefusesEveryIndex)
{
    ScriptedDialogs script;
    script.allow_information_boxes();
    // A failed vector refuses even index 0, so one construction and two accesses give three boxes.
    Tvector v(-5);
    v.put(0, 1);
    EXPECT_EQ(v.get(0), 0);
    EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{800, 801, 802}));
}

TEST(Tmatrix, SizeLimit)
{
    struct Case {
        std::int32_t rows, cols;
        std::vector<int> boxes;
        std::size_t elements;
    };
    const Case cases[] = {
        {243, 243, {}, 244 * 244}, {0, 0, {}, 1},       {0, 59999, {}, 60000}, {1, 29999, {}, 60000},
        {244, 244, {805}, 0},      {0, 60000, {805}, 0}, {-1, 3, {805}, 0},     {3, -1, {805}, 0},
    };
    for (const Case& c : cases) {
        std::size_t elements = 99;
        // -9 sentinels show that a refused matrix really reports 0 rows and 0 columns.
        std::int32_t rows = -9, cols = -9;
        EXPECT_EQ(boxes_of([&] {
                      const Tmatrix m(c.rows, c.cols);
                      elements = m.elements.size();
                      rows = m.rows;
                      cols = m.cols;
                  }),
                  c.boxes)
            << c.rows << " x " << c.cols;
        EXPECT_EQ(elements, c.elements) << c.rows << " x " << c.cols;
        if (!c.boxes.empty()) {
            EXPECT_EQ(rows, 0);
            EXPECT_EQ(cols, 0);
        }
    }
}

TEST(Tmatrix, ElementsInRowOrder)
{
    ScriptedDialogs script;
    Tmatrix m(2, 3);
    m.put(1, 2, 7);
    m.put(2, 0, 9);
    // Row-major with a stride of cols + 1: for 2 x 3 the stride is 4, so (1, 2) sits at index 6.
    EXPECT_EQ(m.elements[1 * 4 + 2], 7);
    EXPECT_EQ(m.elements[2 * 4 + 0], 9);
    EXPECT_EQ(m.get(1, 2), 7);
    EXPECT_EQ(m.get(2, 0), 9);
    // (2, 3) is the last valid corner; unwritten elements read 0.
    EXPECT_EQ(m.get(2, 3), 0);
}

TEST(Tmatrix, ElementOutsideShowsItsBoxAndGivesZero)
{
    struct Case {
        std::int32_t r, c;
    };
    const Case outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}, {3, 4}};
    for (const Case& c : outside) {
        extended got = 99;
        const std::vector<int> boxes = boxes_of([&] {
            Tmatrix m(2, 3);
            m.put(c.r, c.c, 5);
            got = m.get(c.r, c.c);
            for (std::int32_t r = 0; r <= 2; ++r)
                for (std::int32_t k = 0; k <= 3; ++k)
                    EXPECT_EQ(m.get(r, k), 0);
        });
        // Every outside case, whether in a row, a column or both, shows 806 for the put and 807
        // for the get, and nothing is written.
        EXPECT_EQ(boxes, (std::vector<int>{806, 807})) << c.r << ", " << c.c;
        EXPECT_EQ(got, 0);
    }
}

TEST(Tmatrix, AFailedMatrixRefusesEvenTheCorner)
{
    ScriptedDialogs script;
    script.allow_information_boxes();
    Tmatrix m(244, 244);
    m.put(0, 0, 1);
    EXPECT_EQ(m.get(0, 0), 0);
    Tvector v(0);
    m.put_column(0, v);
    m.get_column(0, v);
    // With no elements, even column 0 is refused by put_column (810) and get_column (814).
    EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{805, 806, 807, 810, 814}));
}

// Tmatrix(2, 1) has 3 rows and 2 columns, so a column holds the three elements of Tvector(2),
// index 0 included.
TEST(Tmatrix, ColumnsCopyEveryRow)
{
    ScriptedDialogs script;
    Tmatrix m(2, 1);
    Tvector v(2);
    v.put(0, 1);
    v.put(1, 2);
    v.put(2, 3);
    m.put_column(1, v);
    EXPECT_EQ(m.get(0, 1), 1);
    EXPECT_EQ(m.get(2, 1), 3);
    EXPECT_EQ(m.get(1, 0), 0);
    Tvector back(2);
    m.get_column(1, back);
    EXPECT_EQ(back.elements, v.elements);
}

TEST(Tmatrix, ColumnFailures)
{
    struct Case {
        const char* what;
        std::function<void(Tmatrix&)> work;
        std::vector<int> boxes;
    };
    // put_column refuses a bad column with 810 and a vector not rows + 1 long with 811; get_column
    // refuses a bad column with 814.
    const Case cases[] = {
        {"put column -1", [](Tmatrix& m) { m.put_column(-1, Tvector(2)); }, {810}},
        {"put column 2", [](Tmatrix& m) { m.put_column(2, Tvector(2)); }, {810}},
        {"put shorter vector", [](Tmatrix& m) { m.put_column(0, Tvector(1)); }, {811}},
        {"put longer vector", [](Tmatrix& m) { m.put_column(0, Tvector(3)); }, {811}},
        {"get column -1", [](Tmatrix& m) {
             Tvector v(2);
             m.get_column(-1, v);
         }, {814}},
        {"get column 2", [](Tmatrix& m) {
             Tvector v(2);
             m.get_column(2, v);
         }, {814}},
    };
    for (const Case& c : cases) {
        Tmatrix m(2, 1);
        m.put(1, 0, 4);
        // Snapshot taken so each case can show that a refused call leaves the matrix as it was.
        const std::vector<extended> before = m.elements;
        EXPECT_EQ(boxes_of([&] { c.work(m); }), c.boxes) << c.what;
        EXPECT_EQ(m.elements, before) << c.what;
    }
}

// Unlike put_column, which shows box 811, a size mismatch in get_column calls fatal_error.
TEST(Tmatrix, GetColumnIntoAVectorOfAnotherSizeIsFatal)
{
    ScriptedDialogs script;
    script.expect_fatal("incompatible matrix and vector");
    Tmatrix m(2, 1);
    Tvector v(1);
    EXPECT_THROW(m.get_column(0, v), EFatalError);
}

Tvector vector_of(std::vector<extended> values)
{
    // Tvector(n) holds n + 1 elements, so n is size - 1 to fit the values exactly before they
    // overwrite the zeros.
    Tvector v(static_cast<std::int32_t>(values.size()) - 1);
    v.elements = values;
    return v;
}

TEST(VectorArithmetic, AddAndScaleLeaveElementZero)
{
    ScriptedDialogs script;
    // Element 0 of a starts at 9 to show that the arithmetic only touches indices 1 upward.
    Tvector a = vector_of({9, 0, 0});
    // a becomes b + c element-wise: 2 + 10 = 12 and 3 + 20 = 23.
    vector_add(a, vector_of({1, 2, 3}), vector_of({1, 10, 20}));
    EXPECT_EQ(a.elements, (std::vector<extended>{9, 12, 23}));
    // a becomes b times the factor: 2 * 0.5 = 1 and -3 * 0.5 = -1.5.
    vector_scale(a, vector_of({1, 2, -3}), 0.5L);
    EXPECT_EQ(a.elements, (std::vector<extended>{9, 1, -1.5L}));
    vector_scale(a, vector_of({5, 4, 8}), 1);
    EXPECT_EQ(a.elements, (std::vector<extended>{9, 4, 8}));
}

TEST(VectorArithmetic, DifferentSizesChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(Tvector&)> work;
        int box;
    };
    // Every operand must have a's length. Tvector(3) holds 4 elements against a's 3, so even
    // matching b and c are refused when a differs.
    const Case cases[] = {
        {"add, b shorter", [](Tvector& a) { vector_add(a, Tvector(1), Tvector(2)); }, 818},
        {"add, c longer", [](Tvector& a) { vector_add(a, Tvector(2), Tvector(3)); }, 818},
        {"add, a other", [](Tvector& a) { vector_add(a, Tvector(3), Tvector(3)); }, 818},
        {"scale", [](Tvector& a) { vector_scale(a, Tvector(3), 2); }, 819},
    };
    for (const Case& c : cases) {
        Tvector a = vector_of({1, 2, 3});
        EXPECT_EQ(boxes_of([&] { c.work(a); }), std::vector<int>{c.box}) << c.what;
        EXPECT_EQ(a.elements, (std::vector<extended>{1, 2, 3})) << c.what;
    }
}

// ---- the minimiser ------------------------------------------------------------------

// An objective given as a function, counting its calls.
class Tfunction_optimize : public Toptimize {
public:
    using Objective = std::function<extended(const Tvector&, int& err, long calls)>;
    // Passes nullptr as the base's second argument; every value comes from func.
    Tfunction_optimize(std::int32_t n, Objective objective) : Toptimize(n, nullptr), objective_(std::move(objective))
    {
    }
    extended func(Tvector& v, int& err) override
    {
        // calls counts every evaluation the minimiser makes, so tests can match it against call
        // budgets and failure points.
        ++calls;
        return objective_(v, err, calls);
    }
    long calls = 0;

private:
    Objective objective_;
};

// (x1 - 1)^2 + 2 (x2 + 3)^2 + x1 x2: its minimum lies at (20/7, -26/7).
extended bowl(const Tvector& v, int&, long)
{
    // Uses elements 1 and 2 only; element 0 is ignored. Setting both partial derivatives to zero
    // gives b = 2 - 2a and a = -4(b + 3), which solve to the minimum quoted above.
    const extended a = v.elements[1], b = v.elements[2];
    return (a - 1) * (a - 1) + 2 * (b + 3) * (b + 3) + a * b;
}

TEST(Toptimize, BaseObjectiveReachesItsMinimum)
{
    ScriptedDialogs script;
    Toptimize o(3, nullptr);
    ASSERT_TRUE(o.usable());
    // err starts non-zero to show that a successful optimise sets it to 0.
    int err = 5;
    o.optimise(err, 12);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(static_cast<double>(o.x.get(1)), 7, 1e-5);
    EXPECT_NEAR(static_cast<double>(o.x.get(2)), 6, 1e-5);
    EXPECT_NEAR(static_cast<double>(o.x.get(3)), 5, 1e-5);
    EXPECT_LT(o.func(o.x, err), 1e-9L);
    // The safety bounds leave this search as the plain method makes it.
    EXPECT_EQ(o.evaluations, 270);
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST(Toptimize, OneIterationIsOnePowellStepAndOneEvaluation)
{
    ScriptedDialogs script;
    Tfunction_optimize step(2, bowl), run(2, bowl);
    for (Tfunction_optimize* o : {&step, &run}) {
        o->x.put(1, 4);
        o->x.put(2, 1);
    }
    int err = 0;
    step.powell_step(err);
    ASSERT_EQ(err, 0);
    run.optimise(err, 1);
    // optimise with one iteration evaluates once before the Powell step and once after it. A
    // two-variable quadratic reaches its minimum in that one step.
    EXPECT_EQ(run.calls, 1 + step.calls + 1);
    EXPECT_EQ(run.x.elements, step.x.elements);
    EXPECT_NEAR(static_cast<double>(run.x.get(1)), 20.0 / 7, 1e-6);
    EXPECT_NEAR(static_cast<double>(run.x.get(2)), -26.0 / 7, 1e-6);
}

TEST(Toptimize, AFailingObjectiveRestoresTheStartAndShowsOneBox)
{
    // The calls of one powell step from the start.
    long step_calls = 0;
    {
        ScriptedDialogs script;
        Tfunction_optimize twin(2, bowl);
        twin.x.put(1, 4);
        twin.x.put(2, 1);
        int err = 0;
        twin.powell_step(err);
        step_calls = twin.calls;
        // Ensures the step moves x, so the later restore of (4, 1) is a real restore.
        ASSERT_NE(twin.x.get(1), 4);
    }
    // Failing from the first line search on, and from the second
    // iteration's first line search on, after the first has moved x.
    for (const long fail_after : {1L, 1 + step_calls + 1 + 1}) {
        ScriptedDialogs script;
        script.expect_information_box(820);
        Tfunction_optimize o(2, [fail_after](const Tvector& v, int& err, long calls) {
            int unused = 0;
            const extended value = bowl(v, unused, calls);
            // The value stays the bowl's, so only err marks the failure.
            err = calls > fail_after ? 1 : 0;
            return value;
        });
        o.x.put(1, 4);
        o.x.put(2, 1);
        int err = 0;
        o.optimise(err, 12);
        EXPECT_NE(err, 0) << fail_after;
        EXPECT_EQ(o.x.get(1), 4) << fail_after;
        EXPECT_EQ(o.x.get(2), 1) << fail_after;
        // fail_after + 1 calls means optimise stops at the first call that sets err.
        EXPECT_EQ(o.calls, fail_after + 1);
        EXPECT_EQ(script.information_box_numbers(), std::vector<int>{820}) << fail_after;
        const auto& box = script.information_boxes().front();
        EXPECT_EQ(box.message, "Kurvex unable to optimize curve");
        EXPECT_TRUE(box.more_info.startsWith("Try changing some of the dummy variables manually"));
    }
}

TEST(Toptimize, FlatDirectionReturnsAtOnce)
{
    ScriptedDialogs script;
    // The objective ignores element 1, so searching along it finds no change.
    Tfunction_optimize o(2, [](const Tvector& v, int&, long) { return 3 + v.elements[2] * v.elements[2]; });
    Tvector start(2), along(2);
    start.put(1, 1);
    along.put(1, 1);
    int err = 0;
    // A flat direction returns a step of 0 after three calls, with no error.
    EXPECT_EQ(o.line_search(start, along, err, 1e-4L), 0);
    EXPECT_EQ(o.calls, 3);
    EXPECT_EQ(err, 0);
}

TEST(Toptimize, LineSearchFindsTheMinimumOfAParabola)
{
    ScriptedDialogs script;
    Tfunction_optimize o(1, [](const Tvector& v, int&, long) {
        const extended d = v.elements[1] - 2.5L;
        return d * d + 1;
    });
    Tvector start(1), along(1);
    along.put(1, 2);
    int err = 0;
    // Starting at 0 along a direction of 2, the minimum at 2.5 is reached at 2.5 / 2 = 1.25 steps.
    EXPECT_NEAR(static_cast<double>(o.line_search(start, along, err, 1e-4L)), 1.25, 1e-6);
}

TEST(Toptimize, ObjectivesWithoutFiniteValuesEndInBoundedTime)
{
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    const extended inf = std::numeric_limits<extended>::infinity();
    struct Case {
        const char* what;
        Tfunction_optimize::Objective objective;
    };
    const Case cases[] = {
        {"NaN everywhere", [nan](const Tvector&, int&, long) { return nan; }},
        {"NaN away from the start",
         [nan](const Tvector& v, int&, long) { return v.elements[1] == 0 ? 1 : nan; }},
        {"infinite", [inf](const Tvector&, int&, long) { return inf; }},
        {"unbounded below",
         [](const Tvector& v, int&, long) { return -v.elements[1] * v.elements[1] * v.elements[1] * v.elements[1]; }},
        {"NaN after some calls",
         [nan](const Tvector& v, int& err, long calls) { return calls > 40 ? nan : bowl(v, err, calls); }},
    };
    for (const Case& c : cases) {
        ScriptedDialogs script;
        // Element 2 starts at 0.5, while element 1 starts at 0, which the second case's finite
        // point needs.
        Tfunction_optimize o(2, c.objective);
        o.x.put(2, 0.5L);
        int err = 0;
        o.optimise(err, 12);
        // 12 iterations of n (n + 1) searches, each of at most the bounded passes.
        EXPECT_LT(o.calls, 12L * 6 * Toptimize::max_line_search_passes * 24 + 2) << c.what;
        // None of these objectives raise a box: they end within the bound without reporting a
        // failure.
        EXPECT_TRUE(script.information_boxes().empty()) << c.what;
    }
}

TEST(Toptimize, ASizeTooLargeIsOneBox)
{
    ScriptedDialogs script;
    script.allow_information_boxes();
    // 244 is also the first square size that Tmatrix refuses in the size-limit test.
    Toptimize o(244, nullptr);
    EXPECT_FALSE(o.usable());
    int err = 0;
    o.optimise(err, 12);
    EXPECT_NE(err, 0);
    // An unusable optimiser shows one 815 box and makes no evaluation; optimise then only sets
    // err.
    EXPECT_EQ(o.evaluations, 0);
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{815});
    EXPECT_EQ(script.information_boxes().front().message, "Error occured creating optimise object");
    EXPECT_EQ(script.information_boxes().front().more_info, "-");
}

} // namespace
