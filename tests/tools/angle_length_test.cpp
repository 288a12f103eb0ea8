// The angle and length tools through presses on the main window, and
// polyline_length on hand-made paths.

#include "tools/angle_length_tools.h"

#include "app/point_arrays.h"
#include "app/pointset.h"
#include "tools/label_boxes.h"

#include "../app/main_window_fixture.h"
#include "support/mouse.h"
#include "support/scripted_dialogs.h"
#include "measuring_graphs.h"
#include "unit_view.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using support::mouse_click;

constexpr extended pi = std::numbers::pi_v<extended>;

// ---- polyline_length ------------------------------------------------------------------

TEST(PolylineLength, HairpinsGoBeforeTheChordsAreSummed)
{
    // kept is how many points the vectors still hold after polyline_length has dropped the
    // hairpins from them, and length is the chord sum of what is left. For example, in (0, 0), (2,
    // 0), (1, 0) the point (2, 0) turns straight back, so it goes, and the single chord from (0,
    // 0) to (1, 0) gives length 1 with 2 points kept.
    struct Case {
        const char* name;
        std::vector<std::pair<extended, extended>> points;
        extended length;
        std::size_t kept;
    };
    const Case cases[] = {
        {"a spike back along the path", {{0, 0}, {2, 0}, {1, 0}}, 1, 2},
        // Zero-length segments are no hairpin.
        {"a repeated point", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 2, 4},
        {"a straight polyline", {{0, 0}, {1, 1}, {3, 1}, {3, 4}}, std::sqrt(2.0L) + 2 + 3, 4},
        // Removing (2.1, 0.05) makes a hairpin of (2, 0) before it.
        {"a removal that uncovers the one before", {{0, 0}, {2, 0}, {2.1L, 0.05L}, {-1, 0}}, 1, 2},
        {"a turn of 150 degrees stays",
         {{0, 0}, {1, 0}, {1 - std::cos(pi / 6), std::sin(pi / 6)}},
         2,
         3},
        {"one point", {{1, 1}}, 0, 1},
        {"no points", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<extended> xs, ys;
        for (const auto& [x, y] : c.points) {
            xs.push_back(x);
            ys.push_back(y);
        }
        // The std::vector form edits its arguments in place, so the sizes are checked after the
        // call, against the same vectors.
        EXPECT_NEAR(double(polyline_length(xs, ys)), double(c.length), 1e-15);
        EXPECT_EQ(xs.size(), c.kept);
        EXPECT_EQ(ys.size(), c.kept);
    }
}

// Points go 0, 2, 1, 3, 2, 4, ...: an even index 2k holds x = k and an odd index 2k + 1 holds x =
// k + 2, which is always a spike between its neighbours.
TEST(PolylineLength, AZigzagLosesEveryTurnBack)
{
    // Forward 2, back 1, forward 2, ...: each back step is a spike.
    std::vector<extended> xs, ys;
    extended x = 0;
    for (int i = 0; i < 1001; ++i) {
        xs.push_back(x);
        ys.push_back(0);
        x += i % 2 == 0 ? 2 : -1;
    }
    // i = 1000 is even, so the last point is x = 500. The surviving path 0, 1, ..., 500 is one
    // straight run, so its length equals that last x.
    const extended last = xs.back();
    EXPECT_NEAR(double(polyline_length(xs, ys)), double(last), 1e-12);
    // 0, 1, 2, ... are left.
    ASSERT_EQ(xs.size(), 501u);
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(xs[i], extended(i));
}

// Unlike the std::vector form, the Trealdata form leaves its arrays at 3 points with the spike (2,
// 0) still at index 1, yet it still sums only the chord of length 1.
TEST(PolylineLength, TheArraysMeasuredKeepTheirPoints)
{
    Trealdata xs(0, 0, 10, 10, true), ys(0, 0, 10, 10, true);
    for (extended x : {0.0L, 2.0L, 1.0L}) {
        xs.add(x);
        ys.add(0);
    }
    EXPECT_EQ(polyline_length(xs, ys), 1);
    EXPECT_EQ(xs.size, 3);
    EXPECT_EQ(xs[1], 2);
}

// ---- presses on the started program ---------------------------------------------------

class AngleOnTheDefaultView : public support::MainWindowTest {};

// Each pass adds one label, so the newest label, at count() - 1, is checked. The tool mode runs 4,
// then 23 after the first press, then back to 4 after the second, ready for another angle.
TEST_F(AngleOnTheDefaultView, TheXAxisAndYEqualsXMeetAtAQuarterOrFiveQuartersOfPi)
{
    new_equation("y=x");
    ASSERT_EQ(form->pointsets.count(), 1);
    struct Case {
        QPoint second;
        extended angle;
    };
    for (const Case c : {Case{{465, 254}, pi / 4}, Case{{335, 380}, 5 * pi / 4}}) {
        form->SpeedButton18->click();
        ASSERT_EQ(form->tool_mode, 4);
        mouse_click(*form, {465, 317});
        EXPECT_EQ(form->tool_mode, 23);
        mouse_click(*form, c.second);
        EXPECT_EQ(form->tool_mode, 4);
        ASSERT_GE(form->angles.count(), 1);
        const Tbox_angle& label = form->angles[form->angles.count() - 1];
        EXPECT_NEAR(double(label.angle), double(c.angle), 1e-9);
        EXPECT_NEAR(double(label.vertex_x), 0, 1e-12);
        EXPECT_NEAR(double(label.vertex_y), 0, 1e-12);
        EXPECT_GT(label.box.width, 0);
    }
}

// In the view of 100 pixels a unit, clicks given as world points.
class MeasuringClicks : public tools_test::UnitView {
protected:
    // The graph y = 2 - x is built from the shared slant samples. The tests below mark its sample
    // 4, at x = 1, to make a branch start or an off-screen point.
    tpointset& slant_graph() { return sample_graph("y=2-x", formula_kind::y_of_x, tools_test::slant_samples()); }
    tpointset& circle(bool with_top)
    {
        form.scan_interval = 1;
        return sample_graph(tools_test::circle_notation(with_top), formula_kind::implicit,
                            tools_test::circle_samples(with_top));
    }
    const Tbox_area* length_label() const
    {
        // This returns null unless there is exactly one label and it is a length, so one ASSERT_NE
        // catches both a missing label and an area label.
        return form.areas.count() == 1 && form.areas[0].is_length ? &form.areas[0] : nullptr;
    }
    void start_angle()
    {
        // The button's handler is called directly on this form rather than through a click. Mode 4
        // waits for the first arm.
        form.SpeedButton18Click();
        ASSERT_EQ(form.tool_mode, 4);
    }
    void start_length()
    {
        // Mode 24 is where the length tool starts, and it returns there after a completed
        // measurement.
        form.SpeedButton19Click();
        ASSERT_EQ(form.tool_mode, 24);
    }
};

TEST_F(MeasuringClicks, TheArmsLieOnTheSidesOfTheClicksAlsoOnAVerticalLine)
{
    // The vertical line x = 1 and y = x / 2 + 1.5 meet at (1, 2). Each arm
    // points from the vertex towards its click; the arc runs from the first
    // arm anticlockwise to the second.
    line(1, 0, 1, 1);
    line(-1, 1, 1, 2);
    // This is the direction of slope 1/2, which is the slope of the line through (-1, 1) and (1,
    // 2). The right click (2.6, 2.8) lies on it along that direction, and the left click (-1, 1)
    // lies opposite, at pi + slant.
    const extended slant = std::atan(0.5L);
    const std::pair<extended, extended> right{2.6L, 2.8L}, left{-1, 1}, up{1, 2.8L}, down{1, 1.2L};
    struct Case {
        const char* name;
        std::pair<extended, extended> first, second;
        extended theta1, theta2;
    };
    const Case cases[] = {
        {"slant right, then up", right, up, slant, pi / 2},
        {"slant right, then down", right, down, slant, 3 * pi / 2},
        {"slant left, then up", left, up, pi + slant, pi / 2},
        {"slant left, then down", left, down, pi + slant, 3 * pi / 2},
        {"up, then slant right", up, right, pi / 2, slant},
        {"down, then slant right", down, right, 3 * pi / 2, slant},
        {"up, then slant left", up, left, pi / 2, pi + slant},
        {"down, then slant left", down, left, 3 * pi / 2, pi + slant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the labels makes each case's label index 0 and lets count() == 1 prove that
        // exactly one label was made.
        form.angles.clear();
        start_angle();
        clicks({c.first, c.second});
        ASSERT_EQ(form.angles.count(), 1);
        const Tbox_angle& label = form.angles[0];
        EXPECT_NEAR(double(label.vertex_x), 1, 1e-12);
        EXPECT_NEAR(double(label.vertex_y), 2, 1e-12);
        EXPECT_NEAR(double(label.theta1), double(c.theta1), 1e-9);
        EXPECT_NEAR(double(label.theta2), double(c.theta2), 1e-9);
        // The arc runs anticlockwise, so a negative difference wraps into [0, 2 pi). For "up, then
        // slant right": slant - pi/2 ≈ -1.107, plus 2 pi ≈ 5.176.
        extended angle = c.theta2 - c.theta1;
        if (angle < 0)
            angle += 2 * pi;
        EXPECT_NEAR(double(label.angle), double(angle), 1e-9);
    }
    // All eight cases must pass without a single information box.
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(MeasuringClicks, AnAngleAtACornerOfTheCurveGivesBox187)
{
    // The sampled |x| has a corner at (0, 0), which is exactly where the line y = 2x crosses it.
    // With no tangent at that point, the angle tool gives up.
    sample_graph("y={abs}[x]", formula_kind::y_of_x, polyline({{-2, 2}, {-1, 1}, {0, 0}, {1, 1}, {2, 2}}));
    line(0, 0, 1, 2);
    start_angle();
    // The box is scripted before the clicks that raise it.
    script.expect_information_box(187);
    clicks({{1.5L, 1.5L}, {0.5L, 1}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Angle cannot be defined at this point");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "Kurvex needs to be able to construct a tangent to the curve to be able to calculate an angle. This "
              "has not been possible in this case.");
    EXPECT_EQ(form.angles.count(), 0);
    // After a failure the tool ends in mode -2 and leaves no label.
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(MeasuringClicks, AnAngleAlongASmoothCurveUsesItsTangent)
{
    parabola();
    // The tangent of y = x^2 at (1, 1), of slope 2, against the line y = 1.
    line_y(1).reclip();
    start_angle();
    clicks({{1.4L, 1.96L}, {1.5L, 1}});
    ASSERT_EQ(form.angles.count(), 1);
    // Both arms meet at (1, 1). The arm toward (1.4, 1.96) follows the tangent at atan 2 ≈ 1.107,
    // and the arm toward (1.5, 1) lies at 0. The arc from the first to the second is 0 - 1.107 + 2
    // pi ≈ 5.176.
    EXPECT_NEAR(double(form.angles[0].angle), double(2 * pi - std::atan(2.0L)), 1e-6);
}

TEST_F(MeasuringClicks, AFarOffCrossingOfNearlyParallelLinesGivesItsAngle)
{
    // The x axis and a line of slope -0.004 through (0, 0.5) meet at
    // x = 125, 12 500 pixels right of the origin.
    line(0, 0.5L, 100, 0.1L);
    start_angle();
    // The first click lies on the slanted line, since 0.5 - 0.004 · 0.5 = 0.498, and the second
    // lies on the axis. Seen from (125, 0), the arms point at pi - atan 0.004 and at pi, so the
    // arc between them is atan 0.004 ≈ 0.004.
    clicks({{0.5L, 0.498L}, {0.5L, 0}});
    EXPECT_TRUE(script.information_boxes().empty());
    ASSERT_EQ(form.angles.count(), 1);
    EXPECT_NEAR(double(form.angles[0].vertex_x), 125, 1e-9);
    EXPECT_NEAR(double(form.angles[0].angle), double(std::atan(0.004L)), 1e-12);
    EXPECT_EQ(form.tool_mode, 4);
}

TEST_F(MeasuringClicks, TheLengthAlongAParabolaFollowsItsSamples)
{
    plot("y=x^[2]");
    plot("x=1", formula_kind::x_of_y);
    ASSERT_EQ(form.pointsets.count(), 2);
    start_length();
    // These presses are the y axis, then two points on the parabola. Mode 27 is the state after
    // three presses, and the press on x = 1 below completes the measurement and returns to mode
    // 24.
    clicks({{0, 0.3L}, {0.2L, 0.04L}, {0.8L, 0.64L}});
    EXPECT_EQ(form.tool_mode, 27);
    click(1, 0.5L);
    EXPECT_EQ(form.tool_mode, 24);
    const Tbox_area* label = length_label();
    ASSERT_NE(label, nullptr);
    // This is the exact arc length, the integral of sqrt(1 + 4x²) from 0 to 1, about 1.4789.
    // Chords through samples on the curve never exceed it, and they beat the single chord sqrt 2 ≈
    // 1.414.
    const extended arc = (2 * std::sqrt(5.0L) + std::asinh(2.0L)) / 4;
    EXPECT_LT(label->value, arc);
    EXPECT_GT(label->value, arc - 1e-4L);
    EXPECT_GT(label->value, std::sqrt(2.0L));
    EXPECT_NEAR(double(label->x), 0.5, 1e-9);
    EXPECT_NEAR(double(label->y), 0.5, 1e-9);
    // The path from (0, 0) along the samples to (1, 1) stays shown.
    EXPECT_TRUE(form.green_shown);
    // The measured path stays on screen, and it is set up to be erased later.
    EXPECT_TRUE(form.green_rubout_armed);
    ASSERT_GT(form.green_x->size, 10);
    EXPECT_NEAR(double((*form.green_x)[0]), 0, 1e-12);
    EXPECT_NEAR(double(form.green_x->last()), 1, 1e-12);
    EXPECT_NEAR(double(form.green_y->last()), 1, 1e-12);
}

TEST_F(MeasuringClicks, AStraightPieceIsTheDistanceBetweenTheCrossings)
{
    line(0, 2, 2, 0);
    line(0, 0, 1, 1);
    struct Case {
        const char* name;
        std::pair<extended, extended> third;
        extended length;
    };
    // The y axis, the slant near (0, 2), then the slant again or y = x, and
    // the x axis: (0, 2) to (2, 0), or to (0, 0).
    const Case cases[] = {{"the same line twice", {1.9L, 0.1L}, 2 * std::sqrt(2.0L)},
                          {"two different lines", {0.3L, 0.3L}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.areas.clear();
        start_length();
        // The first two presses are the y axis and the slant, which cross at (0, 2). The last two
        // are the third line and the x axis: the slant meets the axis at (2, 0), giving 2 sqrt 2 ≈
        // 2.828, while y = x meets it at (0, 0), giving 2.
        clicks({{0, 1.7L}, {0.1L, 1.9L}, c.third, {1.7L, 0}});
        const Tbox_area* label = length_label();
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(double(label->value), double(c.length), 1e-12);
        // A side made of straight lines is joined directly, so the green path holds only its two
        // crossings.
        EXPECT_EQ(form.green_x->size, 2);
    }
}

TEST_F(MeasuringClicks, AnOffScreenStretchGivesBox178)
{
    // Sample 4, at x = 1, lies inside the stretch walked from (0, 2) to (2, 0), so marking it as
    // outside the view breaks that stretch.
    tpointset& g = slant_graph();
    (*g.pen_status)[4] = point_status::left_view;
    start_length();
    script.expect_information_box(178);
    clicks({{0, 1.7L}, {0.1L, 1.9L}, {1.9L, 0.1L}, {1.7L, 0}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "All lines must be continuous and lie within the screen area");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "If your graph has simply gone off the screen then try zooming out and re-calculating the length.");
    EXPECT_EQ(form.areas.count(), 0);
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(MeasuringClicks, ADirectionNoWalkerFindsGivesBox114)
{
    // Samples from x = 1 on start a new branch; the start P1 lies on it,
    // the click of line 2 on the segment before it.
    tpointset& g = slant_graph();
    (*g.links)[4] = point_link::first;
    line(1.2L, 0, 1.2L, 1);
    start_length();
    script.expect_information_box(114);
    // (0.9, 1.1) lies on y = 2 - x left of x = 1, while x = 1.2 crosses the graph at (1.2, 0.8),
    // past the branch start.
    clicks({{1.2L, 0.3L}, {0.9L, 1.1L}, {1.9L, 0.1L}, {1.7L, 0}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Ambiguous definition of line");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "Kurvex has not been able to determine in which direction along a side you wish to define your "
              "line.");
    EXPECT_EQ(form.areas.count(), 0);
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(MeasuringClicks, AWalkRoundAClosedLoopEndsBoundedWithBox185)
{
    // Lines 2 and 3 on the circle and on the other branch of its graph: the
    // walk from the crossing with x = 1.9 goes round the circle, never
    // reaching the end on the line y = 2.5.
    circle(true);
    line(1.9L, 0, 1.9L, 1);
    start_length();
    script.expect_information_box(185);
    // The first press is on x = 1.9, the second on the circle, and the third on y = 2.5, the other
    // branch of the same graph.
    clicks({{1.9L, -1.5L}, tools_test::on_circle(1.6L), {0.2L, 2.5L}, {0, 2.2L}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error defining line");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "This can sometimes occur when there are overlapping lines in your curve, because of not stopping "
              "when a loop is found.");
    EXPECT_EQ(form.tool_mode, -2);
    EXPECT_EQ(form.areas.count(), 0);
}

TEST_F(MeasuringClicks, AnArcOfTheCircleFollowsItsJoinedSamples)
{
    // From (0, -2) anticlockwise over the join of the last sample to the
    // first, to (2, 0): a quarter circle through its chords.
    circle(false);
    start_length();
    clicks({{0, -1.7L}, tools_test::on_circle(4.8L), tools_test::on_circle(0.3L), {2.3L, 0}});
    const Tbox_area* label = length_label();
    ASSERT_NE(label, nullptr);
    // The expected value implies 10 chords per quarter circle of radius 2, each spanning pi/20: 10
    // · 4 · sin(pi/40) ≈ 3.1384, just under the arc pi ≈ 3.1416. The streamed value shows the
    // actual length if the check fails.
    EXPECT_NEAR(double(label->value), double(10 * 4 * std::sin(pi / 40)), 1e-6) << double(label->value);
}

TEST_F(MeasuringClicks, AFailedSecondCrossingRepaintsAndSelects)
{
    // y = 2 - x and the line y = -x never meet.
    line(0, 2, 2, 0);
    line(0, 0, 1, -1);
    start_length();
    // Which box appears is not pinned down, only that at least one does.
    script.allow_information_boxes();
    clicks({{0, 1.7L}, {0.1L, 1.9L}, {1.9L, 0.1L}, {-1, 1}});
    EXPECT_FALSE(script.information_boxes().empty());
    // The failed crossing leaves mode -2 and no label, as with the numbered boxes.
    EXPECT_EQ(form.tool_mode, -2);
    EXPECT_EQ(form.areas.count(), 0);
}

} // namespace
