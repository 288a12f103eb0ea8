/*
 * Checks the tracer that samples an explicit formula once per pixel column, or once per pixel row
 * for x as a function of y, and stores x, y, a pen code and a link for each point. plot runs the
 * tracer on the fixture's form, and statuses, links, pixel and graph_pixels read back the stored
 * codes and the drawn picture. As the tests read them, 6 marks the first point and points kept
 * with the pen up, 1 a drawn point, 7 the point where the curve leaves the view, and 8 the first
 * point after a gap. Links are -2 on the first point, -3 on the last and -1 between. The cases
 * cover poles, failing ranges, hostile views and arrays that refuse to grow.
 */
#include "plot_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;
using Tracers = PlotFixture;

// Long double, so the pole positions keep extended precision.
constexpr extended pi = 3.14159265358979323846L;

// Runs of equal codes, each given once: {6, 6, 1, 1, 7} -> {6, 1, 7}.
std::vector<int> runs(const std::vector<int>& codes)
{
    std::vector<int> r;
    // The empty check comes first, so back is never read on an empty vector.
    for (int c : codes)
        if (r.empty() || r.back() != c)
            r.push_back(c);
    return r;
}

TEST_F(Tracers, OneSamplePerPixelColumnWithPenCodesAndLinks)
{
    tpointset& g = plot("y={sin}x");
    // An 800-pixel view gives 801 samples, columns 0 through 800 inclusive.
    ASSERT_EQ(g.x_values->size, 801);
    ASSERT_EQ(g.y_values->size, 801);
    // Explicit graphs store no parameter values.
    EXPECT_EQ(g.t_values->size, 0);

    const extended dx = form.getx(1) - form.getx(0);
    EXPECT_EQ(g.param_start, form.getx(0));
    EXPECT_EQ(g.param_step, dx);
    extended x = form.getx(0);
    for (int i = 0; i < 801; ++i) {
        // The expectation adds dx each step, so exact equality holds only if the tracer
        // accumulates x the same way rather than computing each column afresh.
        ASSERT_EQ((*g.x_values)[i], x) << i; // accumulated from the first column
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), std::sin(static_cast<double>(x)), 1e-15) << i;
        x += dx;
    }

    // Only the first point starts with the pen up; every later one draws.
    std::vector<int> expected_status(801, 1);
    expected_status[0] = 6;
    EXPECT_EQ(statuses(g), expected_status);
    std::vector<int> expected_links(801, -1);
    expected_links.front() = -2;
    expected_links.back() = -3;
    EXPECT_EQ(links(g), expected_links);
}

TEST_F(Tracers, CurveLeavingAndReenteringTheView)
{
    // y = x^2 - 2 is visible for |x| <= sqrt 6 only; its turn at 0 is smooth.
    tpointset& g = plot("y=x^[2]-2");
    EXPECT_EQ(g.x_values->size, 801);
    // At x = -6 the curve is at 34, off the top, so the pen starts up. It draws while |x| <= 2.45,
    // marks 7 as it leaves, and stays up to the right edge.
    EXPECT_EQ(runs(statuses(g)), (std::vector<int>{6, 1, 7, 6}));
    // The first visible point after the pen-up run and the last before the 7.
    const std::vector<int> s = statuses(g);
    int first_drawn = 0;
    // s[0] is 6, so first_drawn is at least 1 and first_drawn - 1 is a valid index.
    while (s[static_cast<std::size_t>(first_drawn)] != 1)
        ++first_drawn;
    EXPECT_LE((*g.y_values)[first_drawn], 4);
    EXPECT_GT((*g.y_values)[first_drawn - 1], 4);
}

TEST_F(Tracers, TracedLiveAndDrawnAgainFromTheStoredPoints)
{
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = plot("y={sin}x");
    ASSERT_EQ(g.x_values->size, 801);
    for (extended x : {-5.0L, -2.0L, 0.5L, 3.0L, 5.5L}) {
        const int column = px(x);
        // The curve crosses this column somewhere near its value.
        int found = 0;
        // Five rows around the expected row allow for rounding of the pixel positions.
        for (int row = py(std::sin(x)) - 2; row <= py(std::sin(x)) + 2; ++row)
            found += pixel(column, row) == platform::clBlue;
        EXPECT_GT(found, 0) << static_cast<double>(x);
    }

    // The tracer alone draws the curve as it goes.
    form.canvas().fill_rect(0, 0, 800, 600);
    // yfx is called directly here, so the test gives the canvas the graph's pen itself.
    form.canvas().pen = g.pen;
    // The arrays are emptied so the count afterwards shows that the tracer stored all 801 samples
    // again.
    g.x_values->clear();
    g.y_values->clear();
    g.pen_status->clear();
    g.links->clear();
    form.yfx(g);
    EXPECT_EQ(g.x_values->size, 801);
    const int column = px(1);
    int found = 0;
    for (int row = py(std::sin(1.0L)) - 2; row <= py(std::sin(1.0L)) + 2; ++row)
        found += pixel(column, row) == platform::clBlue;
    EXPECT_GT(found, 0);
}

TEST_F(Tracers, PolesBreakTheCurveWithoutJoiningTheBranches)
{
    struct Case {
        std::string notation;
        std::vector<extended> poles;
    };
    // tan has four poles in -6..6, at about ±1.57 and ±4.71.
    const std::vector<Case> cases{
        {"y=[1]/[x]", {0}},
        {"y={tan}x", {-3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        // A tall view: the samples beside each pole lie inside it, so a
        // line between them would cross the whole picture.
        set_view(800, 600, -6, 6, -300, 300);
        form.graph_pen.colour = platform::clRed;
        tpointset& g = plot(c.notation);
        const std::vector<int> s = statuses(g);
        // Each jump replaces the sample after it by three points.
        EXPECT_EQ(g.x_values->size, 801 + 2 * static_cast<int>(c.poles.size()));
        for (extended pole : c.poles) {
            // The stored points either side of the pole.
            int i = 0;
            // Finds the stored pair that straddles the pole; reaching the end means none does.
            while (i + 1 < g.x_values->size && !((*g.x_values)[i] < pole && (*g.x_values)[i + 1] > pole))
                ++i;
            ASSERT_LT(i + 1, g.x_values->size) << static_cast<double>(pole);
            // The two sides of the jump lie beyond the view on opposite sides
            // and no segment joins them.
            EXPECT_NE(s[static_cast<std::size_t>(i)], 1);
            EXPECT_NE(s[static_cast<std::size_t>(i + 1)], 1);
            EXPECT_GT(std::fabs((*g.y_values)[i]), 300);
            EXPECT_GT(std::fabs((*g.y_values)[i + 1]), 300);
            // A negative product puts the two sides on opposite sides of the x axis.
            EXPECT_LT((*g.y_values)[i] * (*g.y_values)[i + 1], 0);
            // Around the pole at mid height no pixel of the graph.
            EXPECT_EQ(graph_pixels(px(pole) - 3, px(pole) + 3, py(5), py(-5), platform::clRed), 0)
                << static_cast<double>(pole);
            // The branches run to the edges of the view.
            EXPECT_GT(graph_pixels(px(pole) - 3, px(pole) + 3, 0, 3, platform::clRed), 0);
            // Rows 596 to 599 are the bottom edge of the 600-row picture, as rows 0 to 3 are the
            // top.
            EXPECT_GT(graph_pixels(px(pole) - 3, px(pole) + 3, 596, 599, platform::clRed), 0);
        }
        form.pointsets.clear();
    }
}

TEST_F(Tracers, PolesAreNotJoinedInViewsOfAnyHeight)
{
    // In the tallest views the sides that the jump search reaches lie inside
    // the view; the stored codes must still keep the two sides apart.
    struct Case {
        std::string notation;
        int kind;
        std::vector<extended> poles; // of the independent variable
    };
    const std::vector<Case> cases{
        {"y={tan}x", formula_kind::y_of_x, {-3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2}},
        {"y=[1]/[x-1]", formula_kind::y_of_x, {1}},
        {"x=[1]/[y]", formula_kind::x_of_y, {0}},
    };
    for (const Case& c : cases) {
        // The heights run from an ordinary 300 up to 1e100, where the samples beside each pole lie
        // well inside the view.
        for (extended height : {300.0L, 1e6L, 1e12L, 1e13L, 1e15L, 1e100L}) {
            SCOPED_TRACE(c.notation + " view height " + std::to_string(static_cast<double>(height)));
            if (c.kind == formula_kind::x_of_y)
                set_view(800, 600, -height, height, -6, 6);
            else
                set_view(800, 600, -6, 6, -height, height);
            tpointset& g = plot(c.notation, c.kind);
            // The pole lies on the independent variable, which is y for x as a function of y.
            const Trealdata& v = c.kind == formula_kind::x_of_y ? *g.y_values : *g.x_values;
            const std::vector<int> s = statuses(g);
            for (extended pole : c.poles) {
                int crossings = 0;
                for (int i = 1; i < v.size; ++i) {
                    // A product that is not negative means both points lie on one side of the pole
                    // or one lies on it, so this segment does not cross it.
                    if ((v[i - 1] - pole) * (v[i] - pole) >= 0)
                        continue;
                    ++crossings;
                    // The drawing's rule for a segment from point i - 1 to i.
                    const int a = s[static_cast<std::size_t>(i - 1)], b = s[static_cast<std::size_t>(i)];
                    // A segment is drawn when either end is 1, unless the later end is 8, so a
                    // segment crossing a pole must meet neither condition.
                    EXPECT_FALSE((a == 1 || b == 1) && b != 8) << static_cast<double>(pole) << " " << a << " " << b;
                }
                // Exactly one stored segment spans each pole.
                EXPECT_EQ(crossings, 1) << static_cast<double>(pole);
            }
            form.pointsets.clear();
        }
    }
}

TEST_F(Tracers, HostileFormulasAndViewsEndWithSoundPoints)
{
    struct View {
        extended x_min, x_max, y_min, y_max;
    };
    // The views are ordinary, very narrow, near the limits of double, tiny, wide, close to a pole
    // of tan, and beyond double range. The last has a width lost to rounding at 1e300.
    const std::vector<View> views{
        {-6, 6, -4, 4},
        {1e-12L, 2e-12L, -4, 4},
        {-1e300L, 1e300L, -1e300L, 1e300L},
        {-1e-300L, 1e-300L, -1e-300L, 1e-300L},
        {-1e4L, 1e4L, -4, 4},
        {1.5707L, 1.5709L, -1e6L, 1e6L},
        {-1e4900L, 1e4900L, -1e4900L, 1e4900L},
        {1e300L, 1e300L * (1 + 1e-15L), -4, 4},
    };
    // Poles, partial domains, overflow, fast oscillation, constants, inequalities and x as a
    // function of y.
    const std::vector<std::pair<std::string, int>> formulas{
        {"y=[1]/[x-1]", formula_kind::y_of_x},     {"y={root}[][4-x^[2]]", formula_kind::y_of_x},
        {"y=x^[1000]", formula_kind::y_of_x},      {"y={sin}[1]/[x]", formula_kind::y_of_x},
        {"y={tan}x", formula_kind::y_of_x},        {"y=5", formula_kind::y_of_x},
        {"x=3", formula_kind::x_of_y},             {"x={tan}y", formula_kind::x_of_y},
        {"y<[1]/[x-1]", formula_kind::y_of_x},     {"x>[1]/[y]", formula_kind::x_of_y},
    };
    for (const View& v : views) {
        for (const auto& [notation, kind] : formulas) {
            SCOPED_TRACE(notation + " over x " + std::to_string(static_cast<double>(v.x_min)) + " .. " +
                         std::to_string(static_cast<double>(v.x_max)));
            set_view(800, 600, v.x_min, v.x_max, v.y_min, v.y_max);
            tpointset& g = plot(notation, kind);
            const int n = g.x_values->size;
            // Samples follow columns, or rows for x as a function of y; for 800 columns the bound
            // below is 3 by 801 = 2403 points.
            const int pixels = kind == formula_kind::x_of_y ? 600 : 800;
            // At most one sample per pixel, each jump adding two points.
            EXPECT_LE(n, 3 * (pixels + 1));
            ASSERT_EQ(g.y_values->size, n);
            ASSERT_EQ(g.pen_status->size, n);
            ASSERT_EQ(g.links->size, n);
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(std::isfinite((*g.x_values)[i]) && std::isfinite((*g.y_values)[i])) << i;
                const int code = (*g.pen_status)[i];
                // Only the four codes the drawing knows may appear.
                ASSERT_TRUE(code == 1 || code == 6 || code == 7 || code == 8) << i << " " << code;
            }
            // A view may leave nothing stored; otherwise the ends still carry their codes and
            // links.
            if (n > 0) {
                EXPECT_EQ((*g.pen_status)[0], 6);
                EXPECT_EQ(links(g).front(), -2);
                if (n > 1) {
                    EXPECT_EQ(links(g).back(), -3);
                }
            }
            form.pointsets.clear();
        }
    }
}

TEST_F(Tracers, PoleWithItsNeighboursOffTheViewLeavesThemPenUp)
{
    // In the default view the samples beside the pole of 1/x are far off it.
    tpointset& g = plot("y=[1]/[x]");
    // The one pole at 0 adds two points to the 801 samples.
    EXPECT_EQ(g.x_values->size, 803);
    const std::vector<int> s = statuses(g);
    // The left branch draws until it falls off the bottom near 0 and marks 7. The jump points stay
    // pen-up, and the right branch, starting off the top, draws again.
    EXPECT_EQ(runs(s), (std::vector<int>{6, 1, 7, 6, 1}));
}

TEST_F(Tracers, StepOfSignIsJoinedAsTraced)
{
    // 0 is not on a sample column here, so every sample evaluates.
    set_view(800, 600, -5.9937L, 6, -4, 4);
    form.graph_pen.colour = platform::clGreen;
    tpointset& g = plot("y=[x]/[{abs}[x]]");
    // 801 samples and no added points: a step of sign gets no jump points, unlike a pole.
    ASSERT_EQ(g.x_values->size, 801);
    std::vector<int> expected(801, 1);
    expected[0] = 6;
    EXPECT_EQ(statuses(g), expected);
    int i = 0;
    // Finds the last negative sample; the first sample at -5.99 is negative, so the loop starts in
    // the left half.
    while ((*g.x_values)[i + 1] < 0)
        ++i;
    EXPECT_EQ((*g.y_values)[i], -1);
    EXPECT_EQ((*g.y_values)[i + 1], 1);
    // The vertical step is drawn.
    const int column = px((*g.x_values)[i + 1]);
    // Unlike at a pole, the jump from -1 to 1 stays inside the view and is joined. Each row from y
    // = 0.8 down to -0.8 has green in the step's column or the one before it.
    for (int row = py(0.8L); row <= py(-0.8L); ++row)
        EXPECT_EQ(graph_pixels(column - 1, column, row, row, platform::clGreen) > 0, true) << row;
}

TEST_F(Tracers, XAsAFunctionOfYStepsThePixelRowsDownwards)
{
    tpointset& g = plot("x={sin}y", formula_kind::x_of_y);
    // 600 pixel rows give 601 samples.
    ASSERT_EQ(g.y_values->size, 601);
    const extended dy = form.gety(1) - form.gety(0);
    // Rows are stepped from the top of the view, so y decreases.
    EXPECT_LT(dy, 0);
    EXPECT_EQ(g.param_start, form.gety(0));
    EXPECT_EQ(g.param_step, dy);
    extended y = form.gety(0);
    for (int i = 0; i < 601; ++i) {
        ASSERT_EQ((*g.y_values)[i], y) << i;
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), std::sin(static_cast<double>(y)), 1e-15) << i;
        y += dy;
    }
    std::vector<int> expected(601, 1);
    expected[0] = 6;
    EXPECT_EQ(statuses(g), expected);
    EXPECT_EQ(links(g).front(), -2);
    EXPECT_EQ(links(g).back(), -3);
}

TEST_F(Tracers, XOfYBreaksAtItsPoles)
{
    set_view(800, 600, -300, 300, -6, 6);
    form.graph_pen.colour = platform::clRed;
    tpointset& g = plot("x=[1]/[y]", formula_kind::x_of_y);
    // The one pole at y = 0 adds two points to the 601 samples.
    EXPECT_EQ(g.y_values->size, 603);
    EXPECT_EQ(runs(statuses(g)), (std::vector<int>{6, 1, 7, 6, 1}));
    // No red crosses the rows around y = 0 near the middle, so the branches are not joined across
    // the pole.
    EXPECT_EQ(graph_pixels(px(-20), px(20), py(0) - 1, py(0) + 1, platform::clRed), 0);
}

TEST_F(Tracers, FormulasFailingOnPartOfTheRangeLiftThePen)
{
    struct Case {
        std::string notation;
        std::vector<int> runs; // of the pen codes
        extended first_x_at_least;
    };
    // sqrt x and ln x fail left of 0, so the first stored x is at least 0. sqrt(x^2 - 1) is off
    // the top at x = -6 (about 5.9), draws from about -4.12, and breaks with 8 across the gap
    // -1..1. It then draws again and leaves at about 4.12.
    const std::vector<Case> cases{
        {"y={root}[][x]", {6, 1}, 0},
        {"y={ln}x", {6, 1}, 0},
        {"y={root}[][x^[2]-1]", {6, 1, 8, 1, 7, 6}, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        tpointset& g = plot(c.notation);
        const std::vector<int> s = statuses(g);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), 6);
        EXPECT_EQ(links(g).front(), -2);
        EXPECT_GE((*g.x_values)[0], c.first_x_at_least);
        // Points where the formula fails are not stored, so every stored y is finite.
        for (int i = 0; i < g.y_values->size; ++i)
            ASSERT_TRUE(std::isfinite((*g.y_values)[i])) << i;
        EXPECT_EQ(runs(s), c.runs);
        form.pointsets.clear();
    }
}

TEST_F(Tracers, GapInsideTheRangeIsNotBridged)
{
    form.graph_pen.colour = platform::clRed;
    tpointset& g = plot("y={root}[][x^[2]-1]");
    // The first point after the gap breaks the line.
    const std::vector<int> s = statuses(g);
    int breaks = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == 8) {
            ++breaks;
            // The break falls on the first point past the gap, and the point before it lies at or
            // left of -1.
            EXPECT_GE((*g.x_values)[static_cast<int>(i)], 1);
            EXPECT_LE((*g.x_values)[static_cast<int>(i) - 1], -1);
        }
    EXPECT_EQ(breaks, 1);
    // Nothing is drawn over the gap between -0.9 and 0.9.
    EXPECT_EQ(graph_pixels(px(-0.9L), px(0.9L), 0, 599, platform::clRed), 0);
}

TEST_F(Tracers, FormulaFailingEverywhereStoresNothing)
{
    // x - 100 is negative across the whole -6..6 view, so ln fails at every sample.
    tpointset& g = plot("y={ln}(x-100)");
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_EQ(g.links->size, 0);
    EXPECT_EQ(g.pen_status->size, 0);
}

TEST_F(Tracers, StepTooSmallToMoveTheValueEndsAtTheSampleCount)
{
    // A pixel step near 1.25e-15 cannot change 1e10, as the next line asserts.
    set_view(800, 600, 1e10L, 1e10L + 1e-12L, -4, 4);
    const extended x0 = form.getx(0);
    ASSERT_EQ(x0 + (form.getx(1) - form.getx(0)), x0);
    tpointset& g = plot("y={sin}x");
    ASSERT_EQ(g.x_values->size, 801);
    // The accumulated x never moves, yet the trace stops after 801 samples instead of waiting for
    // the right edge.
    EXPECT_EQ((*g.x_values)[800], x0);
}

TEST_F(Tracers, RefusedPointsAreSkippedAndTheTraceGoesOn)
{
    // An x array that asks before growing: the point refused by No is
    // skipped, the next one asks again and is stored after Yes.
    script.expect_question("Array full - Do you wish to expand and continue", platform::mrNo)
        .expect_question("Array full - Do you wish to expand and continue", platform::mrYes);
    // 300 points fit before the array asks to grow.
    tpointset& g = tpointset::Create(form.pointsets, 300, 1000, form.graph_pen, false);
    g.formula = formula("y={sin}x");
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    form.general_plot(g, 0);
    // Of the 801 samples one was refused, so 800 are stored.
    ASSERT_EQ(g.x_values->size, 800);
    const extended dx = form.getx(1) - form.getx(0);
    // Index 299 holds sample 299 and index 300 holds sample 301, so sample 300 was the one refused
    // by No.
    EXPECT_NEAR(static_cast<double>((*g.x_values)[299] - form.getx(0)), static_cast<double>(299 * dx), 1e-12);
    EXPECT_NEAR(static_cast<double>((*g.x_values)[300] - form.getx(0)), static_cast<double>(301 * dx), 1e-12);
    // The last stored point still ends the trace with -3.
    EXPECT_EQ(links(g).back(), -3);
}

TEST_F(Tracers, ArrayAtItsCeilingRefusesTheRestWithOneBox)
{
    script.allow_information_boxes();
    form.array_initial_size = 100;
    form.array_increment = 64000; // 100 + 64000 is past the ceiling
    tpointset& g = plot("y={sin}x");
    // Only the first 100 samples are stored once growth past the ceiling is refused.
    EXPECT_EQ(g.x_values->size, 100);
    // A single information box, numbered 121, covers the whole refused remainder.
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{121});
    EXPECT_EQ(links(g).front(), -2);
    EXPECT_EQ(links(g).back(), -3);
}

} // namespace
