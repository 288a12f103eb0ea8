/*
 * Tests differential-equation plotting: slope evaluation (grad_calc, grad_2nd_calc), single steps
 * (next_pos_first, next_pos_second) under de_method 0 (Euler), 1 (Runge-Kutta) and 2, full traces
 * (new_first_diff_soln, new_second_diff_soln), and which graphs are traced again on a zoom, an
 * update or a file load. The fixture's equation() plots the formula and makes it form.de_pointset,
 * which the traces and steps use. The script helper holds the expected information boxes and
 * questions: each is queued before the call that raises it and checked with verify() afterwards.
 * step() gives the world length of one step, against which many tests measure positions.
 */
#include "plot_fixture.h"

#include "mathlib/text_values.h"
#include "plotwindow/papercanvas.h"
#include "support/text_record.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

// Compared word for word with the question asked when a solution's arrays are full.
const QString growth_question = "Array full - Do you wish to expand and continue";

// Distance of stored point i from the origin; the circle tests compare it with the radius 2.
double radius(const tpointset& g, int i)
{
    return std::hypot(static_cast<double>((*g.x_values)[i]), static_cast<double>((*g.y_values)[i]));
}

class DifferentialEquations : public PlotFixture {
protected:
    // An equation as the formula commands enter it: plotted (no solution
    // yet) and made the current differential equation.
    tpointset& equation(const std::string& notation, int kind = formula_kind::first_order_de)
    {
        tpointset& g = plot(notation, kind);
        form.de_pointset = &g;
        return g;
    }
    // The world length of one step.
    extended step() const { return form.pixel_size() * form.de_step_length; }
    int count() const { return form.pointsets.count(); }
    tpointset& graph(int i) { return form.pointsets[i]; }
    // xs and ys copy a graph's arrays into vectors so that whole traces can be compared with ==.
    std::vector<extended> xs(const tpointset& g) const
    {
        std::vector<extended> v;
        for (int i = 0; i < g.x_values->size; ++i)
            v.push_back((*g.x_values)[i]);
        return v;
    }
    std::vector<extended> ys(const tpointset& g) const
    {
        std::vector<extended> v;
        for (int i = 0; i < g.y_values->size; ++i)
            v.push_back((*g.y_values)[i]);
        return v;
    }
    // A zoom: a new view and the full recalculation.
    void zoom(extended x_min, extended x_max, extended y_min, extended y_max)
    {
        form.setup_axes(0, 0, x_min, x_max, y_min, y_max, 0, 0, 0, 0);
        // refresh_calc recalculates the graphs for the new axes, which is where the retrace rules
        // below apply.
        form.refresh_calc(false);
    }
};

// ---------------------------------------------------------------------------
// Steps

TEST_F(DifferentialEquations, SlopesComeFromTheFormulaAndFailWithItsEvaluation)
{
    tpointset& first = equation("{dydx}=x*y+1");
    int err = -1;
    // x*y + 1 at (2, 3) is 2*3 + 1 = 7.
    EXPECT_EQ(form.grad_calc(first, err, 2, 3), 7);
    EXPECT_EQ(err, 0);
    tpointset& pole = equation("{dydx}=[1]/[x]");
    // 1/x cannot be evaluated at x = 0: the result is 0 and err is 1. The next call sets err back
    // to 0, so err is written on every call.
    EXPECT_EQ(form.grad_calc(pole, err, 0, 1), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(form.grad_calc(pole, err, 4, 1), 0.25L);
    EXPECT_EQ(err, 0);

    tpointset& second = equation("{d2ydx2}=x+2y+3{dydx}", formula_kind::second_order_de);
    // x + 2y + 3y' at x = 1, y = 2, y' = 3 gives 1 + 4 + 9 = 14.
    EXPECT_EQ(form.grad_2nd_calc(second, err, 1, 2, 3), 14);
    EXPECT_EQ(err, 0);
    tpointset& second_pole = equation("{d2ydx2}=[{dydx}]/[y]", formula_kind::second_order_de);
    // y'/y with y = 0 fails the same way as the first-order pole.
    EXPECT_EQ(form.grad_2nd_calc(second_pole, err, 1, 0, 3), 0);
    EXPECT_EQ(err, 1);
}

TEST_F(DifferentialEquations, EulerStepsOneStepLengthAlongTheSlopeKeepingTheDirectionOfTravel)
{
    tpointset& g = equation("{dydx}=0.5");
    form.de_method = 0;
    const extended h = step();
    // Slope 0.5 gives the direction (1, 0.5) of length sqrt(1.25), so a step of length h moves dx
    // = h / sqrt(1.25) and dy = dx / 2.
    const extended dx = h / std::sqrt(1.25L), dy = dx / 2;
    struct Case {
        const char* name;
        bool backward;
        extended prev_dx, prev_dy;
        extended sign;
    };
    // A backward pass flips the step, and so does a previous step pointing against it. Forward
    // with prev_dx = -1 gives sign -1; backward with prev_dy = 1 flips twice and gives +1.
    for (const Case& c : {Case{"forward", false, 0, 0, 1}, Case{"backward", true, 0, 0, -1},
                          Case{"forward against the last step", false, -1, 0, -1},
                          Case{"backward against the last step", true, 0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        g.backward_pass = c.backward;
        g.prev_dx = c.prev_dx;
        g.prev_dy = c.prev_dy;
        extended x = 1, y = 2;
        int err = -1;
        form.next_pos_first(x, y, err, g);
        ASSERT_EQ(err, 0);
        EXPECT_NEAR(static_cast<double>(x - 1), static_cast<double>(c.sign * dx), 1e-17);
        EXPECT_NEAR(static_cast<double>(y - 2), static_cast<double>(c.sign * dy), 1e-17);
        // The step taken is stored as prev_dx and prev_dy, which the next step compares its
        // direction against.
        EXPECT_NEAR(static_cast<double>(g.prev_dx), static_cast<double>(c.sign * dx), 1e-17);
        EXPECT_NEAR(static_cast<double>(g.prev_dy), static_cast<double>(c.sign * dy), 1e-17);
    }
}

TEST_F(DifferentialEquations, RungeKuttaStepsInXOrInYByTheSteepness)
{
    form.de_method = 1;
    const extended h = step();
    struct Case {
        const char* notation;
        extended slope;
    };
    // A straight solution is followed exactly whichever way the step is taken.
    for (const Case& c : {Case{"{dydx}=0.25", 0.25L}, Case{"{dydx}=-1", -1}, Case{"{dydx}=8", 8},
                          Case{"{dydx}=-40", -40}}) {
        SCOPED_TRACE(c.notation);
        tpointset& g = equation(c.notation);
        extended x = 0, y = 0;
        int err = -1;
        form.next_pos_first(x, y, err, g);
        ASSERT_EQ(err, 0);
        // For slope s the step ends at (h / sqrt(1 + s^2), h s / sqrt(1 + s^2)); for s = -1 that
        // is (h / sqrt 2, -h / sqrt 2).
        const extended length = std::hypot(extended(1), c.slope);
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(h / length), 1e-17);
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(h * c.slope / length), 1e-16);
        EXPECT_NEAR(static_cast<double>(g.prev_dy), static_cast<double>(y), 1e-17);
    }
    // y' = x from 0: the parabola x^2 / 2, steps in x, then in y past x = 1.
    tpointset& parabola = equation("{dydx}=x");
    extended x = 0, y = 0;
    int err = 0;
    // Stops early on a failed step. Up to x = 1 the slope is at most 1 and the parabola is matched
    // to 1e-17; beyond that only the final point is checked, to 1e-8.
    for (int i = 0; i < 100 && err == 0; ++i) {
        form.next_pos_first(x, y, err, parabola);
        if (x <= 1) {
            ASSERT_NEAR(static_cast<double>(y), static_cast<double>(x * x / 2), 1e-17) << i;
        }
    }
    ASSERT_EQ(err, 0);
    // Requires the trace to pass x = 1.5, so the steep part of the parabola is exercised.
    ASSERT_GT(x, 1.5L);
    EXPECT_NEAR(static_cast<double>(y), static_cast<double>(x * x / 2), 1e-8);
}

TEST_F(DifferentialEquations, RungeKuttaFailsOnAZeroSlopeInYAndScalesBackAnOverlongStep)
{
    form.de_method = 1;
    const extended h = step();
    // Steep at the start, flat half a step above it: the step in y divides by zero.
    tpointset& flat_above = equation("{dydx}=5(1-100y+{abs}[1-100y])");
    extended x = 0, y = 0;
    int err = 0;
    form.next_pos_first(x, y, err, flat_above);
    EXPECT_EQ(err, 1);
    form.de_method = 0;
    x = y = 0;
    // Euler from the same point succeeds, since its step uses only the slope at the start.
    form.next_pos_first(x, y, err, flat_above);
    EXPECT_EQ(err, 0);

    // Flat at the start, very steep half a step on: cut to exactly one step.
    form.de_method = 1;
    // The slope 1000000x is 0 at the start and huge half a step on; the step comes back mostly in
    // y and exactly h long.
    tpointset& steep_on = equation("{dydx}=1000000x");
    x = y = 0;
    form.next_pos_first(x, y, err, steep_on);
    ASSERT_EQ(err, 0);
    EXPECT_GT(y, 10 * x);
    EXPECT_NEAR(static_cast<double>(std::hypot(x, y)), static_cast<double>(h), 1e-17);
}

TEST_F(DifferentialEquations, SecondOrderStepsMoveTheSlopeToo)
{
    tpointset& g = equation("{d2ydx2}=-y", formula_kind::second_order_de);
    const extended h = step();
    // Euler from (0, 1) with slope 0: q = -1, the slope falls by q dx.
    form.de_method = 0;
    extended x = 0, y = 1, p = 0;
    int err = -1;
    form.next_pos_second(x, y, err, g, p);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(x, h);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(p, -h);
    // Runge-Kutta follows cos x closely.
    form.de_method = 1;
    // Clears the direction left by the Euler step so that the Runge-Kutta run starts without it.
    g.prev_dx = g.prev_dy = 0;
    x = 0, y = 1, p = 0;
    for (int i = 0; i < 200 && err == 0; ++i)
        form.next_pos_second(x, y, err, g, p);
    ASSERT_EQ(err, 0);
    // At least 3 units of x must be covered for the comparison with cos x and -sin x to span most
    // of a half period.
    ASSERT_GT(x, 3);
    EXPECT_NEAR(static_cast<double>(y), std::cos(static_cast<double>(x)), 5e-8);
    EXPECT_NEAR(static_cast<double>(p), -std::sin(static_cast<double>(x)), 5e-8);
}

// ---------------------------------------------------------------------------
// Traced solutions

TEST_F(DifferentialEquations, CircleClosesItsLoopWithRungeKutta)
{
    // y' = -x/y from (0, 2) is the circle of radius 2.
    tpointset& g = equation("{dydx}=-[x]/[y]");
    form.new_first_diff_soln(g, false, 0, 2);
    const int n = g.x_values->size;
    ASSERT_GT(n, 400);
    // One lap of about 4 pi / step steps, nothing traced backwards.
    EXPECT_LT(n, static_cast<int>(4 * 3.1416 / static_cast<double>(step())) + 10);
    // A closed loop: the first point links to the last index and the last links back to 0, with
    // every point between them ordinary.
    EXPECT_EQ(g.links->last(), 0);
    EXPECT_EQ((*g.links)[0], n - 1);
    for (int i = 1; i < n - 1; ++i)
        ASSERT_EQ((*g.links)[i], point_link::ordinary) << i;
    EXPECT_EQ((*g.pen_status)[0], point_status::pen_up);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(radius(g, i), 2, 1e-6) << i;
    // Clockwise from (0, 2): right first.
    EXPECT_GT((*g.x_values)[1], 0);
    EXPECT_EQ(g.x0, 0);
    EXPECT_EQ(g.y0, 2);
    // Box 191 is the no-points message, so a full trace must not raise it.
    EXPECT_FALSE(script.information_box_shown(191));
}

TEST_F(DifferentialEquations, CircleClosesWithEulerAsItsRadiusDrifts)
{
    tpointset& g = equation("{dydx}=-[x]/[y]");
    form.de_method = 0;
    form.new_first_diff_soln(g, false, 0, 2);
    const int n = g.x_values->size;
    EXPECT_EQ(g.links->last(), 0);
    EXPECT_EQ((*g.links)[0], n - 1);
    // Euler's radius grows as it goes round: about 2.04 halfway and 2.08 at the end.
    EXPECT_NEAR(radius(g, n / 2), 2.04, 0.02);
    EXPECT_NEAR(radius(g, n - 1), 2.08, 0.02);
}

TEST_F(DifferentialEquations, ExponentialIsOnePolylineFromTheTopEdgeThroughItsStartToTheLeftEdge)
{
    // y' = y from (0, 1): the forward pass leaves through the top and the backward pass through
    // the left edge, and both are stored as one polyline.
    tpointset& g = equation("{dydx}=y");
    form.new_first_diff_soln(g, false, 0, 1);
    const std::vector<extended> x = xs(g), y = ys(g);
    const int n = static_cast<int>(x.size());
    ASSERT_GT(n, 10);
    EXPECT_GT(y.front(), form.y_top);
    EXPECT_LT(x.back(), form.x_left);
    // x falls all along; the start lies inside.
    for (int i = 1; i < n; ++i)
        ASSERT_LT(x[i], x[i - 1]) << i;
    // The start point is stored exactly, at the joint between the two passes.
    const auto start = std::find(x.begin(), x.end(), 0);
    ASSERT_NE(start, x.end());
    EXPECT_EQ(y[start - x.begin()], 1);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(static_cast<double>(y[i]), std::exp(static_cast<double>(x[i])), 5e-9) << i;
    // Expected: a break at the first point, drawn points after it, and first and last links at the
    // two ends.
    std::vector<int> status(n, point_status::drawn), link(n, point_link::ordinary);
    status.front() = point_status::brk;
    link.front() = point_link::first;
    link.back() = point_link::last;
    EXPECT_EQ(statuses(g), status);
    EXPECT_EQ(links(g), link);
}

TEST_F(DifferentialEquations, InitialPointOutsideTheViewStoresAtMostThreePointsAndSaysSo)
{
    tpointset& g = equation("{dydx}=x");
    script.expect_information_box(191);
    // The start (20, 0) lies outside the default view.
    form.new_first_diff_soln(g, false, 20, 0);
    script.verify();
    EXPECT_LE(g.x_values->size, 3);
    const support::InformationBoxRecord& box = script.information_boxes().back();
    EXPECT_EQ(box.message, "No points plotted for differential equation");
    EXPECT_EQ(box.more_info, "You have probably entered exact mouse coordinates outside the screen area, or "
                             "zoomed into an area of the screen which does not contain your initial conditions.");
    EXPECT_TRUE(form.show_de_no_points);

    // Ticking its box switches it off for the rest of the session.
    script.expect_information_box(191, true);
    form.new_first_diff_soln(g, false, 0, -30);
    script.verify();
    EXPECT_FALSE(form.show_de_no_points);
    form.new_first_diff_soln(g, false, -30, 0);
    EXPECT_LE(g.x_values->size, 3);
    EXPECT_EQ(script.information_boxes().size(), 2u);
}

TEST_F(DifferentialEquations, FailedStepsEndEachPassWithTheOtherStillTraced)
{
    // The root of -x fails right of the y axis: from (-1, 0) the forward
    // pass stops within a step of it, the backward pass runs out of the view.
    tpointset& g = equation("{dydx}={root}[][-x]");
    form.new_first_diff_soln(g, false, -1, 0);
    const std::vector<extended> x = xs(g);
    ASSERT_GT(x.size(), 10u);
    // The first stored point is the end of the forward pass, at most one step to the left of the y
    // axis.
    EXPECT_LE(x.front(), 0);
    EXPECT_GT(x.front(), -step());
    EXPECT_LT(g.y_values->last(), form.y_bottom);
    EXPECT_EQ((*g.links)[0], point_link::first);
    EXPECT_EQ(g.links->last(), point_link::last);
}

TEST_F(DifferentialEquations, NewInitialConditionsReplaceTheSolutionAndEraseItInWhite)
{
    tpointset& g = equation("{dydx}=0");
    form.new_first_diff_soln(g, false, 0, 1);
    const int row1 = py(1);
    // px and py map world coordinates to pixels; the line y = 1 is drawn in the pen's colour.
    EXPECT_EQ(pixel(px(3), row1), g.pen.colour);
    form.repaint_requested = false;
    form.new_first_diff_soln(g, false, 0, -1);
    EXPECT_EQ(count(), 1);
    // The old solution's row is painted white, the new row is drawn, and a repaint is requested.
    EXPECT_EQ(pixel(px(3), row1), platform::clWhite);
    EXPECT_EQ(pixel(px(3), py(-1)), g.pen.colour);
    EXPECT_TRUE(form.repaint_requested);
    for (extended v : ys(g))
        ASSERT_EQ(v, -1);
    // The replaced solution links to itself as its own current solution.
    EXPECT_EQ(g.de_link, &g);
    // The canvas pen is the one before the trace.
    EXPECT_EQ(form.canvas().pen.colour, form.saved_pen.colour);
}

TEST_F(DifferentialEquations, ANewInitialConditionLeavesNoPixelOfTheOldSolution)
{
    // Curves that turn through every slope, their forward halves drawn live
    // the other way round from their stored order: the white overdraw and the
    // staged repaint that follows leave the window as a full paint shows it.
    struct Case {
        const char* notation;
        extended x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"{dydx}=-x/y", 0, 2, 0, 3.5L},
        {"{dydx}=3{cos}(2x)", 0, 1, 0, -1.5L},
        {"{dydx}=x/3", -1, -3, 0, 1},
    };
    // With this off, each new initial condition replaces the solution and does not keep it.
    form.keep_old_graphs = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        form.pointsets.clear();
        form.de_pointset = nullptr;
        form.repaint_now();
        tpointset& g = equation(c.notation);
        g.pen.colour = platform::clRed;
        form.new_first_diff_soln(g, false, c.x0, c.y0);
        ASSERT_GT(g.x_values->size, 50);
        // Runs idle work until AppIdle returns false, so the staged repaint is finished before the
        // images are taken.
        while (form.AppIdle()) {
        }
        form.new_first_diff_soln(g, false, c.x1, c.y1);
        ASSERT_GT(g.x_values->size, 50);
        while (form.AppIdle()) {
        }
        const QImage staged = form.image().copy();
        form.repaint_now();
        const QImage full = form.image().copy();
        // The live trace and the staged repaint may draw the new curve a
        // pixel apart; a red pixel with no red beside it in the full paint is
        // left of the old one.
        const auto is = [](const QImage& image, int x, int y, platform::Colour c) {
            return image.rect().contains(x, y) && platform::from_rgb(image.pixel(x, y)) == c;
        };
        // stale counts red pixels in the staged image with no red within the 3x3 block around them
        // in the full paint; field_gaps counts full-paint field pixels that are still white after
        // staging.
        int stale = 0, field_gaps = 0;
        for (int y = 0; y < staged.height(); ++y)
            for (int x = 0; x < staged.width(); ++x) {
                if (is(staged, x, y, platform::clRed)) {
                    bool beside = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            beside = beside || is(full, x + dx, y + dy, platform::clRed);
                    stale += !beside;
                }
                field_gaps += is(full, x, y, form.tangent_field_pen.colour) && is(staged, x, y, platform::clWhite);
            }
        EXPECT_EQ(stale, 0);
        // The direction field the white cut through is whole again.
        EXPECT_EQ(field_gaps, 0);
    }
}

TEST_F(DifferentialEquations, KeepOldGraphsAddsAGraphForEachNewInitialCondition)
{
    form.keep_old_graphs = true;
    tpointset& first = equation("{dydx}=x");
    first.pen.colour = platform::clRed;
    for (extended y0 : {0.0L, 1.0L, 2.0L})
        form.new_first_diff_soln(*form.de_pointset, false, 0, y0);
    ASSERT_EQ(count(), 3);
    Tformula* formula = first.formula;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tpointset& g = graph(i);
        EXPECT_EQ(g.formula, formula);
        EXPECT_EQ(g.y0, i);
        EXPECT_EQ(g.pen.colour, platform::clRed);
        // All three share one formula; only the newest owns it and is not a kept solution. Each
        // has its own variable snapshot, and the kept copies do not grow their arrays.
        EXPECT_EQ(g.is_kept_solution, i < 2);
        EXPECT_EQ(g.owns_formula, i == 2);
        EXPECT_GT(g.x_values->size, 100);
        ASSERT_TRUE(g.var_snapshot);
        if (i > 0) {
            EXPECT_NE(g.var_snapshot.get(), graph(0).var_snapshot.get());
            EXPECT_FALSE(g.x_values->auto_expand);
            EXPECT_EQ(g.de_link, &g);
        }
    }
    EXPECT_EQ(form.de_pointset, &graph(2));
    // Only the live graph has a label box.
    int labels = 0;
    // Counts formula-label boxes among the z-order boxes; only the live solution has one.
    for (const TForm2::Tz_box& b : form.z_order_boxes())
        labels += b.kind == TForm2::box_kind::formula_label;
    EXPECT_EQ(labels, 1);

    // A recalculation retraces every solution from its initial conditions.
    std::vector<int> sizes;
    for (int i = 0; i < 3; ++i)
        sizes.push_back(graph(i).x_values->size);
    form.refresh_calc(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(graph(i).x_values->size, sizes[i]) << i;
        const extended x = graph(i).x_values->last();
        // For y' = x from (0, i), the solution is y = x^2 / 2 + i, so each retrace must end on its
        // own curve with the same point count.
        EXPECT_NEAR(static_cast<double>(graph(i).y_values->last()), static_cast<double>(x * x / 2 + i), 1e-8)
            << i;
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(DifferentialEquations, TheGrowingArraysAskFirstAndNoStopsTheTraceWithWhatItHas)
{
    // Arrays of 50 that grow by 50: a yes grows them to 100, and the no at the next fill stops the
    // trace there.
    form.array_initial_size = 50;
    form.array_increment = 50;
    tpointset& g = equation("{dydx}=0");
    ASSERT_FALSE(g.x_values->auto_expand);
    script.expect_question(growth_question, platform::mrYes).expect_question(growth_question, platform::mrNo);
    form.new_first_diff_soln(g, false, 0, 0);
    script.verify();
    EXPECT_EQ(g.x_values->size, 100);
    // Stopped in the forward pass: no backward points, ends still marked.
    EXPECT_EQ((*g.pen_status)[0], point_status::brk);
    EXPECT_EQ((*g.links)[0], point_link::first);
    EXPECT_EQ(g.links->last(), point_link::last);
    // Ends on the start point x = 0, since the trace stopped before the backward pass stored
    // anything.
    EXPECT_EQ(g.x_values->last(), 0);
    EXPECT_GT(g.x_values->size, 3);
}

// ---------------------------------------------------------------------------
// Second order

class SecondOrderCircle : public DifferentialEquations {
protected:
    void SetUp() override
    {
        DifferentialEquations::SetUp();
        // A view large enough to hold the whole circle of radius 2, with arrays large enough for a
        // full trace.
        set_view(1000, 750, -4, 4, -3, 3);
        form.array_initial_size = 20000;
    }
    // y'' = -(1 + y'^2) / y from (0, 2) with y' = 0: the circle of radius 2.
    tpointset& trace(int method)
    {
        form.de_method = method;
        // y'' = -(1 + y'^2) / y with y = 2 and y' = 0 is the circle of radius 2.
        tpointset& g = equation("{d2ydx2}=-[1+{dydx}^[2]]/[y]", formula_kind::second_order_de);
        form.new_second_diff_soln(g, false, 0, 2, 0);
        return g;
    }
};

TEST_F(SecondOrderCircle, RungeKuttaKeepsItsXDirectionAndWarnsOnce)
{
    // Box 188 is the Runge-Kutta warning at a vertical turning point.
    script.expect_information_box(188);
    tpointset& g = trace(1);
    script.verify();
    const support::InformationBoxRecord& box = script.information_boxes().front();
    EXPECT_EQ(box.message, "Possible vertical turning point");
    EXPECT_EQ(box.more_info, "The Runge-Kutta method can be unstable in these circumstances. In this case Kurvex "
                             "will attempt to continue in the same x-direction. You will not receive this message "
                             "again for the rest of this function plot.");
    // One polyline along which x only falls: right to left.
    const std::vector<extended> x = xs(g);
    ASSERT_GT(x.size(), 100u);
    // x never rises, from right of 2 to left of -2: the trace keeps its x direction through the
    // vertical tangents.
    for (std::size_t i = 1; i < x.size(); ++i)
        ASSERT_LE(x[i], x[i - 1]) << i;
    EXPECT_GT(x.front(), 2);
    EXPECT_LT(x.back(), -2);
    EXPECT_TRUE(form.turning_point_warned);
    EXPECT_EQ(g.gradient0, 0);

    // Once in every trace.
    script.expect_information_box(188);
    // Tracing again raises box 188 again and stores the same points.
    form.new_second_diff_soln(g, true, 0, 2, 0);
    script.verify();
    EXPECT_EQ(xs(g), x);
}

TEST_F(SecondOrderCircle, EulerAndSwappingTurnBackAtTheVerticalTangent)
{
    // Methods 0 and 2 must turn back at x = 2 and go round the right-hand side above and below the
    // axis, raising no box.
    for (int method : {0, 2}) {
        SCOPED_TRACE(method);
        tpointset& g = trace(method);
        const std::vector<extended> x = xs(g), y = ys(g);
        // Round the right-hand side: points above and below the x axis near x = 2.
        bool upper = false, lower = false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            upper = upper || (x[i] > 1.5L && y[i] > 0.5L);
            lower = lower || (x[i] > 1.5L && y[i] < -0.5L);
        }
        EXPECT_TRUE(upper);
        EXPECT_TRUE(lower);
        EXPECT_FALSE(script.information_box_shown(188));
        form.pointsets.clear();
    }
}

TEST_F(SecondOrderCircle, RecalculationRetracesAndSelectsTheSecondOrderToolAgain)
{
    // Lets the boxes this trace may raise pass without being queued one by one.
    script.allow_information_boxes();
    tpointset& g = trace(0);
    const std::vector<extended> before = xs(g);
    // Moves the tool away and unticks the button, so that the recalculation must restore both.
    form.set_cursor(-2);
    form.x0y0btn->setChecked(false);
    form.refresh_calc(false);
    EXPECT_EQ(form.tool_mode, 8);
    EXPECT_TRUE(form.x0y0btn->isChecked());
    EXPECT_EQ(xs(g), before);
}

TEST_F(DifferentialEquations, SecondOrderSineRunsEdgeToEdge)
{
    tpointset& g = equation("{d2ydx2}=-y", formula_kind::second_order_de);
    // y'' = -y from (0, 0) with slope 1 is sin x; the forward end is stored first, right of the
    // view.
    form.new_second_diff_soln(g, false, 0, 0, 1);
    const std::vector<extended> x = xs(g), y = ys(g);
    EXPECT_GT(x.front(), form.x_right);
    EXPECT_LT(x.back(), form.x_left);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(static_cast<double>(y[i]), std::sin(static_cast<double>(x[i])), 5e-8) << i;
    // gradient0 holds the initial slope the trace was started with.
    EXPECT_EQ(g.gradient0, 1);
}

// ---------------------------------------------------------------------------
// Which graphs retrace

TEST_F(DifferentialEquations, ANewEquationShowsItsFieldButNoSolutionUntilInitialConditionsAreGiven)
{
    // The field is forced only while plotting, so later redraws follow the form's own rule.
    form.force_tangent_field = true;
    tpointset& g = plot("{dydx}=x", formula_kind::first_order_de);
    form.force_tangent_field = false;
    EXPECT_EQ(form.de_pointset, &g);
    EXPECT_EQ(form.tool_mode, 7);
    EXPECT_TRUE(form.x0y0btn->isChecked());
    // A zoom: the field again, no solution and no box (the origin is out of view).
    form.canvas().fill_rect(0, 0, 800, 600);
    zoom(5, 10, 5, 10);
    EXPECT_EQ(g.x_values->size, 0);
    // After the zoom the field is drawn again: more than 1000 silver pixels in the 800x600 area.
    EXPECT_GT(graph_pixels(0, 799, 0, 599, platform::clSilver), 1000);
    EXPECT_TRUE(script.information_boxes().empty());
    zoom(-6, 6, -4, 4);
    EXPECT_EQ(g.x_values->size, 0);
}

TEST_F(DifferentialEquations, ASolutionEmptiedByADummyVariableStaysEmptyThroughAZoom)
{
    tpointset& g = equation("{dydx}=a*x");
    const int a = form.variables.index_of("a");
    // a is a dummy variable, at or above variable_index::first_dummy.
    ASSERT_GE(a, variable_index::first_dummy);
    form.new_first_diff_soln(g, false, 0, 1);
    ASSERT_GT(g.x_values->size, 100);
    zoom(-5, 5, -4, 4);
    EXPECT_GT(g.x_values->size, 100);

    g.needs_update = true;
    // Updating a graph that depends on the dummy empties it, and the later zoom does not retrace
    // it.
    form.update_pointset(g);
    EXPECT_EQ(g.x_values->size, 0);
    zoom(-6, 6, -4, 4);
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_TRUE(script.information_boxes().empty());
    // New initial conditions trace again.
    form.new_first_diff_soln(g, false, 0, 1);
    EXPECT_GT(g.x_values->size, 100);
}

TEST_F(DifferentialEquations, AGraphReadFromAFileIsRetracedFromItsInitialConditions)
{
    tpointset& g = equation("{dydx}=x");
    form.new_first_diff_soln(g, false, 1, -1);
    const std::vector<extended> traced = ys(g);
    // Saves the solution as text, clears every graph and reads it back; the loaded graph has no
    // points until refresh_calc retraces it from its stored initial conditions.
    const std::string record = support::written([&](TextWriter& w) { g.saveb(w); });
    form.pointsets.clear();
    form.de_pointset = nullptr;

    std::istringstream in(record);
    TextReader file(in);
    tpointset& read = tpointset::loadb(file, form.pointsets, form, form.variables);
    EXPECT_EQ(read.x_values->size, 0);
    form.refresh_calc(false);
    EXPECT_EQ(ys(read), traced);
}

TEST_F(DifferentialEquations, APassEndsWhenItsStepNoLongerMovesThePoint)
{
    // A view so narrow that one step is lost in the coordinates' rounding.
    set_view(800, 600, 1e6L, 1e6L + 8e-12L, 1e6L, 1e6L + 6e-12L);
    tpointset& g = equation("{dydx}=0");
    script.expect_information_box(191);
    form.new_first_diff_soln(g, false, 1e6L + 4e-12L, 1e6L + 3e-12L);
    script.verify();
    EXPECT_EQ(g.x_values->size, 1);
}

TEST_F(DifferentialEquations, SettingsOutOfRangeAreUsedAsTheirDefaults)
{
    struct Case {
        const char* name;
        extended step_length, loop_latitude;
        int method;
    };
    tpointset& g = equation("{dydx}=-[x]/[y]");
    form.new_first_diff_soln(g, false, 0, 2);
    // The reference is traced with the fixture's default settings; each out-of-range setting below
    // must reproduce it exactly.
    const std::vector<extended> reference = xs(g);
    for (const Case& c : {Case{"step length 0", 0, 4, 1}, Case{"negative step length", -3, 4, 1},
                          Case{"loop latitude 0", 2, 0, 1}, Case{"negative loop latitude", 2, -1, 1},
                          Case{"method 7", 2, 4, 7}, Case{"method -1", 2, 4, -1}}) {
        SCOPED_TRACE(c.name);
        form.de_step_length = c.step_length;
        form.loop_latitude = c.loop_latitude;
        form.de_method = c.method;
        form.new_first_diff_soln(g, true, 0, 2);
        EXPECT_EQ(xs(g), reference);
    }
}

} // namespace
