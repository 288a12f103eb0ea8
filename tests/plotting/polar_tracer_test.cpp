/*
 * Tests for tracing polar graphs: a formula R = f(theta) or theta = f(R) is plotted through the
 * fixture's main window, and the tests read back the graph's parameter start and step, its sample
 * arrays (x, y and the parameter in t_values), its links and pen colour on the canvas. The
 * scripted dialogs record each information box, so the tests can check which messages appear and
 * when they do not. Each case clears the main window's graphs before the next plot, so the graph
 * under test is always the newest pointset.
 */
#include "plot_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;
using PolarTracer = PlotFixture;

constexpr extended pi = 3.14159265358979323846L;

TEST_F(PolarTracer, CircleClosesSilentlyAtTheEndOfItsRangeAtEverySize)
{
    for (int size : {100, 1600, 1601, 2250, 10007, 64000}) {
        SCOPED_TRACE(size);
        form.array_initial_size = size;
        tpointset& g = plot("R=2", formula_kind::polar_R);
        // The range 0 .. 2 pi is split into size - 20 steps; for size 100 the step is 2 pi / 80,
        // so the loop closes at sample 81 or 82.
        const extended step = 2 * pi / (size - 20);
        EXPECT_EQ(g.param_start, 0);
        EXPECT_EQ(g.param_step, step);
        const int n = g.x_values->size;
        ASSERT_EQ(g.t_values->size, n);
        // The loop closes on the sample at 2 pi or the one after it.
        EXPECT_GE(n, size - 19);
        EXPECT_LE(n, size - 18);
        // A closed loop links its last sample to the first and the first to the last; every sample
        // between carries -1.
        EXPECT_EQ((*g.links)[n - 1], 0);
        EXPECT_EQ((*g.links)[0], n - 1);
        for (int i = 1; i < n - 1; ++i)
            ASSERT_EQ((*g.links)[i], -1) << i;
        // The closing sample lies at most one step past 2 pi. For an overshoot d, 2 cos d differs
        // from 2 by about d squared and 2 sin d is at most 2d, which gives both tolerances.
        EXPECT_NEAR(static_cast<double>((*g.x_values)[n - 1]), 2, static_cast<double>(step * step));
        EXPECT_NEAR(static_cast<double>((*g.y_values)[n - 1]), 0, 2.01 * static_cast<double>(step));
        form.pointsets.clear();
    }
    // None of the sizes may show a message.
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(PolarTracer, PointsLieAtRadiusRAndAngleTheta)
{
    tpointset& g = plot("R=2+{sin}(5{q})", formula_kind::polar_R);
    const int n = g.x_values->size;
    ASSERT_GT(n, 1500);
    ASSERT_EQ(g.t_values->size, n);
    extended theta = 0;
    for (int i = 0; i < n; ++i) {
        const double q = static_cast<double>((*g.t_values)[i]);
        // Exact equality holds only if each angle is the previous one plus param_step, repeated
        // from zero rather than computed as a product.
        ASSERT_EQ((*g.t_values)[i], theta) << i; // accumulated from theta_min, no jumps
        const double r = 2 + std::sin(5 * q);
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), r * std::cos(q), 1e-14) << i;
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), r * std::sin(q), 1e-14) << i;
        theta += g.param_step;
    }
    EXPECT_EQ((*g.links)[n - 1], 0);
}

TEST_F(PolarTracer, DegreeModeTakesThetaAndItsRangeInDegrees)
{
    form.angle_in_degrees = true;
    form.theta_min = 0;
    form.theta_max = 360;
    tpointset& g = plot("R=1+[{q}]/[360]", formula_kind::polar_R);
    const int n = g.x_values->size;
    // With the range in degrees, 360 is split into 1580 steps, the same count as 2 pi at the
    // default size.
    EXPECT_EQ(g.param_step, 360.0L / 1580);
    // Samples 0 .. 1581 run one step past 360 because the radius keeps growing and the curve never
    // meets its start.
    ASSERT_EQ(n, 1582); // a spiral: no loop
    EXPECT_NEAR(static_cast<double>((*g.t_values)[n - 1]), 360 + 360.0 / 1580, 1e-9);
    for (int i = 0; i < n; i += 79) {
        const extended q = (*g.t_values)[i];
        const double r = static_cast<double>(1 + q / 360);
        // The stored angle is in degrees and is converted to radians only here, for the
        // comparison.
        const double a = static_cast<double>(q * pi / 180);
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), r * std::cos(a), 1e-14) << i;
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), r * std::sin(a), 1e-14) << i;
    }

    // The circle closes at 360 degrees.
    form.pointsets.clear();
    tpointset& c = plot("R=2", formula_kind::polar_R);
    const int m = c.x_values->size;
    EXPECT_EQ((*c.links)[m - 1], 0);
    // The loop's last sample lies at or just past 360 degrees, within half a degree.
    EXPECT_NEAR(static_cast<double>((*c.t_values)[m - 1]), 360, 0.5);
}

TEST_F(PolarTracer, PoleOfRBreaksTheCurveAndKeepsTheAngleOfEveryPoint)
{
    // Loop checking is turned off for this graph, so a closure test plays no part in how many
    // points it gets.
    form.check_loops = false;
    tpointset& g = plot("R=[1]/[{q}-1]", formula_kind::polar_R);
    const int n = g.x_values->size;
    // The pole at theta = 1 adds two points to the 1582 samples of the range.
    EXPECT_EQ(n, 1582 + 2);
    ASSERT_EQ(g.t_values->size, n);
    for (int i = 1; i < n; ++i)
        ASSERT_LE((*g.t_values)[i - 1], (*g.t_values)[i]) << i;
    for (int i = 0; i < n; ++i) {
        // Every point lies on the curve at its own angle.
        const extended q = (*g.t_values)[i];
        const extended r = 1 / (q - 1);
        // Dividing by r tests the angle of each point, including the two beside the pole, without
        // depending on r's size there.
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i] / r), static_cast<double>(std::cos(q)), 1e-9) << i;
    }
}

TEST_F(PolarTracer, SmallArraySizesAndDegenerateRangesEnd)
{
    // The degenerate ranges may show information boxes, so any box is accepted.
    script.allow_information_boxes();
    struct Case {
        int size;
        extended theta_min, theta_max;
        int points;
    };
    // An empty or tiny range still gives 1582 samples, an array of size 10 over 0 .. 1 gives 3,
    // and a reversed range gives none.
    for (const Case& c : {Case{1600, 1, 1, 1582}, Case{1600, 1e6L, 1e6L + 1e-12L, 1582}, Case{10, 0, 1, 3},
                          Case{1600, 2, 1, 0}}) {
        SCOPED_TRACE(c.size);
        form.array_initial_size = c.size;
        form.theta_min = c.theta_min;
        form.theta_max = c.theta_max;
        tpointset& g = plot("R=2", formula_kind::polar_R);
        EXPECT_EQ(g.x_values->size, c.points);
        EXPECT_EQ(g.t_values->size, c.points);
        form.pointsets.clear();
    }
}

TEST_F(PolarTracer, NoPointsAndOffScreenMessages)
{
    struct Case {
        std::string formula;
        int number;
        QString message;
        QString more_info;
        QString caption;
    };
    // Both messages share this advice text and differ only in their opening words.
    const QString change = "the angle range for polar coordinates from the Axes/change scale... dialog box";
    const std::vector<Case> cases{
        {"R={ln}(-1-{q})", 189, "No points plotted for polar coordinate graph", "You may need to change " + change,
         "Do not show this message again"},
        {"R=10{q}", 190, "Most of polar coordinate graph is off screen area", "It may help to change " + change,
         "Do not display this message again"},
        {"R=100", 189, "No points plotted for polar coordinate graph", "You may need to change " + change,
         "Do not show this message again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        script.expect_information_box(c.number);
        plot(c.formula, formula_kind::polar_R);
        script.verify();
        const support::InformationBoxRecord& box = script.information_boxes().back();
        EXPECT_EQ(box.message, c.message);
        EXPECT_EQ(box.more_info, c.more_info);
        EXPECT_EQ(box.check_caption, c.caption);
        form.pointsets.clear();
    }
    // Neither box was ticked, so both messages stay enabled.
    EXPECT_TRUE(form.show_polar_no_points);
    EXPECT_TRUE(form.show_polar_off_screen);

    // Ticked: that message of polar graphs stays away until the program ends.
    script.expect_information_box(189, true);
    plot("R={ln}(-1-{q})", formula_kind::polar_R);
    script.verify();
    EXPECT_FALSE(form.show_polar_no_points);
    const std::size_t shown = script.information_boxes().size();
    plot("R={ln}(-1-{q})", formula_kind::polar_R);
    EXPECT_EQ(script.information_boxes().size(), shown);
    // The off-screen message has its own flag and still appears.
    script.expect_information_box(190);
    plot("R=10{q}", formula_kind::polar_R);
}

TEST_F(PolarTracer, ThetaOfRIsSampledSymmetricallyThroughTheOrigin)
{
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = plot("{q}=1", formula_kind::polar_theta);
    // Rmax is the distance to the farthest corner of the default view, -6 .. 6 by -4 .. 4. The
    // range -Rmax .. Rmax is split into 1590 steps, which gives 1591 samples.
    const extended r_max = std::hypot(6.0L, 4.0L);
    const extended step = 2 * r_max / 1590;
    EXPECT_EQ(g.param_start, -r_max);
    EXPECT_EQ(g.param_step, step);
    ASSERT_EQ(g.x_values->size, 1591);
    ASSERT_EQ(g.t_values->size, 1591);
    extended r = -r_max;
    for (int i = 0; i < 1591; ++i) {
        ASSERT_EQ((*g.t_values)[i], r) << i;
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), static_cast<double>(r * std::cos(1.0L)), 1e-15);
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), static_cast<double>(r * std::sin(1.0L)), 1e-15);
        r += step;
    }
    EXPECT_NEAR(static_cast<double>((*g.t_values)[1590]), static_cast<double>(r_max), 1e-12);
    std::vector<int> expected_links(1591, -1);
    // An open line is marked -2 at its first sample and -3 at its last.
    expected_links.front() = -2;
    expected_links.back() = -3;
    EXPECT_EQ(links(g), expected_links);
    // Both halves of the line are on the window.
    for (extended d : {-3.0L, -1.0L, 1.0L, 3.0L}) {
        // Points at -3, -1, 1 and 3 along the line must each have a blue pixel in the 3 x 3 block
        // round them, which covers both sides of the origin.
        const int cx = px(d * std::cos(1.0L)), cy = py(d * std::sin(1.0L));
        EXPECT_GT(graph_pixels(cx - 1, cx + 1, cy - 1, cy + 1, platform::clBlue), 0) << static_cast<double>(d);
    }
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(PolarTracer, ThetaOfRReachesTheFarthestCornerOfAnyView)
{
    // R runs over -Rmax .. Rmax, Rmax the distance of the farthest corner:
    // the end of larger magnitude of each range, whichever end it is.
    struct Case {
        const char* name;
        extended x_min, x_max, y_min, y_max, far_x, far_y;
    };
    const Case cases[] = {
        {"taller above", -2, 3, -1, 10, 3, 10},
        {"taller below", -2, 3, -10, 1, 3, -10},
        {"wider left", -9, 1, -1, 2, -9, 2},
        {"all above and right", 1, 4, 2, 7, 4, 7},
        {"all below and left", -5, -1, -8, -3, -5, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.pointsets.clear();
        set_view(800, 600, c.x_min, c.x_max, c.y_min, c.y_max);
        // These checks confirm that set_view gave exactly the requested range before the corner is
        // read.
        ASSERT_EQ(form.x_left, c.x_min);
        ASSERT_EQ(form.y_top, c.y_max);
        const tpointset& g = plot("{q}=1", formula_kind::polar_theta);
        const extended r_max = std::hypot(c.far_x, c.far_y);
        EXPECT_EQ(g.param_start, -r_max);
        EXPECT_EQ(g.param_step, 2 * r_max / 1590);
        ASSERT_GT(g.t_values->size, 0);
        EXPECT_NEAR(static_cast<double>(g.t_values->last()), static_cast<double>(r_max), 1e-12);
    }
}

TEST_F(PolarTracer, ThetaOfRKeepsTheRadiusOfEverySampleForValuesBetweenThem)
{
    // theta = arcsin R fails for |R| > 1: the first stored sample is not at
    // param_start.
    tpointset& g = plot("{q}={asin}R", formula_kind::polar_theta);
    const int n = g.x_values->size;
    ASSERT_GT(n, 200);
    ASSERT_EQ(g.t_values->size, n);
    // The first stored sample is the first grid value of R at or above -1.
    EXPECT_GE((*g.t_values)[0], -1);
    EXPECT_LT((*g.t_values)[0], -1 + g.param_step);
    EXPECT_LE((*g.t_values)[n - 1], 1);
    const auto on_curve = [](extended r, extended& x, extended& y) {
        const extended q = std::asin(r);
        x = r * std::cos(q);
        y = r * std::sin(q);
    };
    for (int i = 0; i < n; ++i) {
        const extended r = (*g.t_values)[i];
        extended x = 0, y = 0;
        on_curve(r, x, y);
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), static_cast<double>(x), 1e-15) << i;
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), static_cast<double>(y), 1e-15) << i;
        if (i == n - 1)
            break; // no successor
        for (extended f : {0.0L, 0.25L, 0.5L, 0.9L}) {
            int err = -1;
            extended wx = 0, wy = 0;
            // eval_between at fraction f must match the curve evaluated at R interpolated linearly
            // between samples i and i + 1; f = 0 gives sample i itself.
            g.eval_between(wx, wy, i, f, err);
            ASSERT_EQ(err, 0) << i;
            const extended between_r = (1 - f) * r + f * (*g.t_values)[i + 1];
            on_curve(between_r, x, y);
            ASSERT_NEAR(static_cast<double>(wx), static_cast<double>(x), 1e-15) << i << " " << double(f);
            ASSERT_NEAR(static_cast<double>(wy), static_cast<double>(y), 1e-15) << i << " " << double(f);
        }
    }
}

TEST_F(PolarTracer, RecalculationTracesPolarGraphsAgain)
{
    tpointset& r = plot("R=2", formula_kind::polar_R);
    tpointset& q = plot("{q}=1", formula_kind::polar_theta);
    for (tpointset* g : {&r, &q}) {
        g->x_values->clear();
        g->t_values->clear();
        g->y_values->clear();
        g->pen_status->clear();
        g->links->clear();
    }
    // Recalculation must refill the emptied arrays. The circle's count depends on where its loop
    // closes, while the line always has 1591 samples.
    form.Recalc1Click();
    EXPECT_GE(r.x_values->size, 1580);
    EXPECT_EQ(q.x_values->size, 1591);
}

} // namespace
