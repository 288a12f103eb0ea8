#include "sample_graph.h"

#include "plotwindow/lines.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::Sample;
using Walking = plot_test::SampleGraphFixture;

constexpr extended pi = 3.14159265358979323846L;

// Nine samples: a run 0 .. 2, then a closed loop 3 .. 8 whose last sample
// L = 8 is joined to its start j = 3 both ways.
constexpr int loop_start = 3, loop_end = 8;
std::vector<Sample> run_and_loop()
{
    std::vector<Sample> v(9);
    for (int i = 0; i < 9; ++i)
        v[static_cast<std::size_t>(i)].x = i;
    v[0].link = point_link::first;
    v[2].link = point_link::last;
    v[loop_start].link = loop_end;
    v[loop_end].link = loop_start;
    return v;
}

TEST_F(Walking, NextAndPreviousFollowTheLinks)
{
    tpointset& g = sample_graph("y=x", formula_kind::first_order_de, run_and_loop());
    struct Case {
        int i, next, prev;
    };
    const std::vector<Case> cases = {
        {-1, -1, -1},
        {0, 1, -1},                                  // first of a run
        {1, 2, 0},
        {2, -1, 1},                                  // last of a run (-3)
        {loop_start, loop_start + 1, loop_end - 1},  // the forward join is not followed by next
        {loop_start + 1, loop_start + 2, loop_start},
        {loop_end, loop_start + 1, loop_start - 1},  // the backward join by both
        {9, -1, -1},                                 // not below the count: no link is read
        {50, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.next_index(c.i), c.next) << c.i;
        EXPECT_EQ(g.prev_index(c.i), c.prev) << c.i;
    }

    // The last sample of a graph with an ordinary link ends the walk by the count.
    std::vector<Sample> open(3);
    tpointset& h = sample_graph("y=x", formula_kind::y_of_x, open);
    EXPECT_EQ(h.next_index(2), -1);
    EXPECT_EQ(h.prev_index(0), -1);
}

TEST_F(Walking, StepIndex)
{
    tpointset& g = sample_graph("y=x", formula_kind::first_order_de, run_and_loop());
    struct Case {
        int i, n, result, err;
    };
    const std::vector<Case> cases = {
        {4, 0, 4, 0},
        {-1, 0, -1, 0},     // no step: even -1 comes back with no error
        {0, 2, 2, 0},
        {0, 3, -1, 1},      // runs off the end of the first run
        {4, 5, 4, 0},       // once round the loop: 5 6 7 8 -> 4
        {4, -2, 7, 0},      // back through the join at the loop's start
        {5, -9, 6, 0},      // exactly the count is walked: round the loop backwards
        {5, 10, -1, 1},     // more than the count: fails at once
        {5, -10, -1, 1},
        {2, 1, -1, 1},
    };
    for (const Case& c : cases) {
        int err = -7;
        EXPECT_EQ(g.step_index(c.i, c.n, err), c.result) << c.i << " " << c.n;
        EXPECT_EQ(err, c.err) << c.i << " " << c.n;
    }
}

TEST_F(Walking, StepIndexReportsAFaultOfTheWalk)
{
    tpointset& g = sample_graph("y=x", formula_kind::first_order_de, run_and_loop());
    g.links->delete_at(8); // the link array is one short
    int err = 0;
    EXPECT_EQ(g.step_index(6, 3, err), -1);
    EXPECT_EQ(err, 1);
}

TEST_F(Walking, ExplicitGraphUsesTheSnapshotOfItsPlot)
{
    // y = a x plotted with a = 1; then a changes to 3.
    tpointset& g = plot("y=a*x");
    ASSERT_GT(g.x_values->size, 10);
    const int a_index = variable_index::first_dummy;
    form.variables[a_index].set_value(3);
    g.formula->set_variable(a_index, 3);

    extended wx = 99, wy = 99;
    int err = -1;
    g.eval_between(wx, wy, 5, 0, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(wx, (*g.x_values)[5]);
    EXPECT_EQ(wy, (*g.x_values)[5]);

    g.eval_between(wx, wy, 5, 0.25L, err);
    EXPECT_EQ(err, 0);
    const extended x = 0.75L * (*g.x_values)[5] + 0.25L * (*g.x_values)[6];
    EXPECT_EQ(wx, x);
    EXPECT_EQ(wy, x);
    EXPECT_EQ(g.compile_error, 0);
}

TEST_F(Walking, ValuesBetweenSamplesByKind)
{
    struct Case {
        std::string name;
        std::string notation;
        int kind;
        std::vector<Sample> samples;
        extended t;
        bool degrees;
        extended wx, wy;
    };
    const extended r45 = 45 * std::sqrt(0.5L);
    const extended R4 = -0.75L, th4 = std::asin(R4);
    const std::vector<Case> cases = {
        {"x=f(y)", "x=y^[2]", formula_kind::x_of_y, {{0, 1}, {0, 3}}, 0.5L, false, 4, 2},
        {"y=f(x)", "y=x^[2]", formula_kind::y_of_x, {{1, 0}, {3, 0}}, 0.5L, false, 2, 4},
        {"y=f(x) extrapolated", "y=x^[2]", formula_kind::y_of_x, {{1, 0}, {3, 0}}, 1.5L, false, 4, 16},
        {"polar radians", "R=q", formula_kind::polar_R, {{0, 0, 0.5L}, {0, 0, 1.5L}}, 0.5L, false, std::cos(1.0L),
         std::sin(1.0L)},
        {"polar degrees", "R=q", formula_kind::polar_R, {{0, 0, 30}, {0, 0, 60}}, 0.5L, true, r45, r45},
        // R comes from the samples, not from param_start and param_step.
        {"theta=f(R)", "{q}={asin}R", formula_kind::polar_theta, {{0, 0, -1}, {0, 0, -0.5L}}, 0.5L, false,
         R4 * std::cos(th4), R4 * std::sin(th4)},
        {"first-order, t=1", "{dydx}=x", formula_kind::first_order_de, {{1, 2}, {3, 5}, {4, 9}, {8, 1}, {0, 0}},
         1, false, 3, 5},
        {"first-order, t=2.5", "{dydx}=x", formula_kind::first_order_de,
         {{1, 2}, {3, 5}, {4, 9}, {8, 1}, {0, 0}}, 2.5L, false, 6, 5},
        {"second-order, t=-0.5", "{d2ydx2}=x", formula_kind::second_order_de,
         {{0, 0}, {1, 2}, {3, 5}, {4, 9}}, -0.5L, false, 0.5L, 1},
    };
    for (const Case& c : cases) {
        tpointset& g = sample_graph(c.notation, c.kind, c.samples);
        g.param_start = 100; // a start and step no sample lies at
        g.param_step = 7;
        form.angle_in_degrees = c.degrees;
        const int a = c.kind == formula_kind::second_order_de ? 1 : 0;
        extended wx = 0, wy = 0;
        int err = -1;
        g.eval_between(wx, wy, a, c.t, err);
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_NEAR(static_cast<double>(wx), static_cast<double>(c.wx), 1e-15) << c.name;
        EXPECT_NEAR(static_cast<double>(wy), static_cast<double>(c.wy), 1e-15) << c.name;
    }
    form.angle_in_degrees = false;
}

TEST_F(Walking, DifferentialEquationStepsWholeSamples)
{
    tpointset& g = sample_graph("{dydx}=x", formula_kind::first_order_de,
                                {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}});
    for (int a : {0, 2, 3}) {
        int err = 0, step_err = 0;
        extended wx = 0, wy = 0;
        g.eval_between(wx, wy, a, 1, err);
        const int b = g.step_index(a, 1, step_err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(wx, (*g.x_values)[b]) << a;
        EXPECT_EQ(wy, (*g.y_values)[b]) << a;
    }
    // Two samples on from 3 is 5, the end: the step runs off.
    extended wx = -1, wy = -1;
    int err = 0;
    g.eval_between(wx, wy, 3, 2.5L, err);
    EXPECT_EQ(err, 3);
    EXPECT_EQ(wx, -1);
    EXPECT_EQ(wy, -1);
}

TEST_F(Walking, ParametricPairFailsWhenEitherFormulaFails)
{
    // x = 1/(t - 1) fails at t = 1, y = 1/t at t = 0; the samples lie at t = -1 and 1.
    tpointset& g = sample_graph("x=[1]/[t-1]", formula_kind::parametric_x, {{0, 0, -1}, {0, 0, 1}});
    tpointset& y_half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    y_half.formula = formula("y=[1]/[t]", formula_kind::parametric_y);
    g.partner = &y_half;
    y_half.first_of_pair = &g;

    struct Case {
        extended t;
        int err;
        bool x_evaluates, y_evaluates;
        extended wx, wy;
    };
    const std::vector<Case> cases = {
        {0.25L, 0, true, true, 1 / (-0.5L - 1), 1 / -0.5L},
        {0.5L, 1, true, false, -1, 0}, // y fails at t = 0
        {1, 1, false, true, 0, 1},     // x fails at t = 1
    };
    for (const Case& c : cases) {
        extended wx = 7, wy = 7;
        int err = -1;
        g.eval_between(wx, wy, 0, c.t, err);
        EXPECT_EQ(err, c.err) << static_cast<double>(c.t);
        if (c.x_evaluates) {
            EXPECT_EQ(wx, c.wx) << static_cast<double>(c.t);
        }
        if (c.y_evaluates) {
            EXPECT_EQ(wy, c.wy) << static_cast<double>(c.t);
        }
    }
    // The error byte is the y half's after its evaluation.
    extended wx = 0, wy = 0;
    int err = 0;
    g.eval_between(wx, wy, 0, 0.5L, err);
    EXPECT_NE(g.compile_error, 0);
    g.eval_between(wx, wy, 0, 1, err);
    EXPECT_EQ(g.compile_error, 0);
    EXPECT_EQ(err, 1);
}

TEST_F(Walking, KindsWithNothingToComputeLeaveThePoint)
{
    for (int kind : {formula_kind::none, formula_kind::parametric_y, formula_kind::assignment}) {
        tpointset& g = sample_graph("y=x", kind, {{1, 1}, {2, 2}});
        extended wx = 5, wy = 6;
        int err = -1;
        g.eval_between(wx, wy, 0, 0.5L, err);
        EXPECT_EQ(err, 0) << kind;
        EXPECT_EQ(wx, 5) << kind;
        EXPECT_EQ(wy, 6) << kind;
    }
}

TEST_F(Walking, EndOfLineAndBackwardJoinShowTheirBoxEveryTime)
{
    script.allow_information_boxes();
    tpointset& g = sample_graph("{dydx}=x", formula_kind::first_order_de, run_and_loop());
    for (int k = 0; k < 3; ++k) {
        extended wx = 1, wy = 2;
        int err = 0;
        g.eval_between(wx, wy, 2, 0.5L, err); // last of a run
        EXPECT_EQ(err, 1);
        EXPECT_EQ(wx, 1);
        EXPECT_EQ(wy, 2);
        g.eval_between(wx, wy, loop_end, 0.5L, err); // its successor lies behind it
        EXPECT_EQ(err, 2);
    }
    EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{130, 131, 130, 131, 130, 131}));
    const auto& boxes = script.information_boxes();
    EXPECT_EQ(boxes[0].message, "Attempt to find solution beyond end of line");
    EXPECT_EQ(boxes[0].more_info,
              "It may help to change the range if you are using parametric equations or polar coordinates.");
    EXPECT_EQ(boxes[1].message, "Attempt to find solution beyond end of line");
    EXPECT_EQ(boxes[1].more_info, "-");
}

TEST_F(Walking, SmoothSecantIsTheTangentOnASmoothCurve)
{
    tpointset& g = plot("y={sin}x");
    for (int a : {100, 400, 650}) {
        const extended t = 0.3L;
        const extended x = 0.7L * (*g.x_values)[a] + 0.3L * (*g.x_values)[a + 1];
        Tymxc line;
        bool ok = false;
        g.smooth_secant(line, a, t, ok);
        ASSERT_TRUE(ok) << a;
        EXPECT_FALSE(line.vertical);
        EXPECT_NEAR(static_cast<double>(line.m), static_cast<double>(std::cos(x)), 1e-9) << a;
        // Through the curve, within the secant's offset.
        EXPECT_NEAR(static_cast<double>(line.m * x + line.c), static_cast<double>(std::sin(x)), 1e-9) << a;
    }
}

TEST_F(Walking, SmoothSecantAtACornerLeavesTheLine)
{
    // A polyline that turns through a right angle at sample 1.
    tpointset& g = sample_graph("{dydx}=x", formula_kind::first_order_de, {{0, 0}, {1, 1}, {2, 0}, {3, -1}});
    int err = 0;
    Tymxc line(false, 5, 6, 0, 0, 1, 2, err);
    const Tymxc before = line;
    bool ok = true;
    g.smooth_secant(line, 1, 0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(line.m, before.m);
    EXPECT_EQ(line.c, before.c);
    EXPECT_EQ(line.vertical, before.vertical);
    EXPECT_EQ(line.degenerate, before.degenerate);

    // On a straight stretch of the same polyline the secant is the chord.
    g.smooth_secant(line, 1, 0.5L, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(static_cast<double>(line.m), -1, 1e-12);
    EXPECT_NEAR(static_cast<double>(line.c), 2, 1e-12);
}

} // namespace
