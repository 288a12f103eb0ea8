// The solve, tangent and normal tools through presses on the real main window.

#include "app/pointset.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"

#include "../app/main_window_fixture.h"
#include "support/mouse.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using support::mouse_click;

// tool_mode values the tests compare against; set_cursor takes the same numbers. A first solve
// press moves the mode from solve_first to solve_second, and a finished or failed pair moves it
// on.
constexpr int select_mode = -2;
constexpr int solve_first = 6, solve_second = 21;
constexpr int tangent_mode = 22, normal_mode = 5;

// Fixture on the real main window. Each test adds equations and drives the tools with mouse_click
// at pixels derived from graph coordinates.
class ToolClicks : public support::MainWindowTest {
protected:
    QPoint pixel_of(extended x, extended y) const
    {
        int out = 0;
        // out is passed to both conversions and never read here.
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }
    // Lines beyond the two axis lines.
    int drawn_lines() const { return form->tangents.count() - 2; }
};

// ---- solve -------------------------------------------------------------------------------

TEST_F(ToolClicks, TheAxisThenTheParabolaLabelsTheirCrossingAndWaitsForTheNextPair)
{
    new_equation("y=x^2]-1");
    // The solve button enters the first solve step.
    form->SpeedButton12->click();
    ASSERT_EQ(form->tool_mode, solve_first);

    // One pixel below the x axis at x = 0.9 the axis is the nearest line, so the first pick is the
    // line y = 0. It is named after all pointsets, with segment 0.
    mouse_click(*form, pixel_of(0.9L, 0) + QPoint(0, 1));
    EXPECT_EQ(form->tool_mode, solve_second);
    EXPECT_EQ(form->click_line1, form->pointsets.count() + 1); // the line y = 0
    EXPECT_EQ(form->click_seg1, 0);

    // No box is allowed, so the pair must solve cleanly.
    support::ScriptedDialogs script; // any box fails the test
    // Three pixels above the axis at x = 1 the parabola (pointset 0) is taken. Its crossing with y
    // = 0 at (1, 0) gets one label, and the tool goes back to its first step for another pair.
    mouse_click(*form, pixel_of(1, 0) + QPoint(0, -3));
    EXPECT_EQ(form->click_line2, 0);
    ASSERT_EQ(form->coords.count(), 1);
    EXPECT_EQ(form->coords[0].text(), "(1 , 0)");
    EXPECT_EQ(form->tool_mode, solve_first);
    // The label is drawn at once, near its point.
    const Tbox& box = form->coords[0].box;
    EXPECT_GT(box.width, 0);
    EXPECT_LT(std::abs(box.left - pixel_of(1, 0).x()), 100);

    // The next pair: the other root.
    mouse_click(*form, pixel_of(-1.1L, 0) + QPoint(0, 1));
    // The second pair, around x = -1, gives the other root. Its label's tag is larger than the
    // first label's.
    mouse_click(*form, pixel_of(-1, 0) + QPoint(0, -3));
    ASSERT_EQ(form->coords.count(), 2);
    EXPECT_EQ(form->coords[1].text(), "(-1 , 0)");
    EXPECT_GT(form->coords[1].box.tag, form->coords[0].box.tag);
}

TEST_F(ToolClicks, AGraphLyingOnTheAxisIsNotStrictlyNearerSoTheAxisIsTaken)
{
    // y = 0 lies exactly on the x axis, so the graph and the axis line are equally near. A graph
    // is taken only when it is strictly nearer, so the axis wins the tie.
    new_equation("y=0");
    form->set_cursor(solve_first);
    mouse_click(*form, pixel_of(2, 0) + QPoint(0, -4));
    ASSERT_EQ(form->tool_mode, solve_second);
    ASSERT_LT(form->near_graph_dist, TForm2::no_pick_distance);
    EXPECT_LE(form->near_line_dist, form->near_graph_dist);
    EXPECT_EQ(form->click_line1, form->pointsets.count() + 1);
}

TEST_F(ToolClicks, WithoutGraphsThePressTakesTheNearerAxisLineInView)
{
    struct Case {
        const char* name;
        QPoint at;
        int line; // 0: x = 0, 1: y = 0
    };
    // Without graphs the press takes whichever axis line in view is nearer, even from a far
    // corner.
    const Case cases[] = {
        {"near the y axis", pixel_of(0.2L, 3), 0},
        {"near the x axis", pixel_of(5, 0.2L), 1},
        {"far corner, nearer the x axis", pixel_of(5.9L, -3.9L), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the first step again, so the earlier pick does not carry over.
        form->set_cursor(solve_first);
        mouse_click(*form, c.at);
        EXPECT_EQ(form->tool_mode, solve_second);
        EXPECT_EQ(form->click_line1, c.line);
    }

    // With the origin off the view only the x axis still crosses it.
    form->x_min = 1;
    form->x_max = 13;
    // The view is recalculated and the app left idle before the press, so the new ranges apply.
    form->refresh_calc(false);
    idle_until_done();
    form->set_cursor(solve_first);
    mouse_click(*form, pixel_of(1.1L, 3.9L));
    EXPECT_EQ(form->click_line1, 1);
}

TEST_F(ToolClicks, AFailedSolveShowsTheSolversBoxAddsNoLabelAndEndsInSelectMode)
{
    new_equation("y=x^2]+1");
    form->set_cursor(solve_first);
    // The first press takes the x axis. The second lies on y = x^2 + 1 at (0.5, 1.25), a curve
    // that never meets the axis.
    mouse_click(*form, pixel_of(0.5L, 0) + QPoint(0, 1));
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    mouse_click(*form, pixel_of(0.5L, 1.25L) + QPoint(0, -2));
    EXPECT_EQ(form->click_line2, 0);
    EXPECT_FALSE(script.information_boxes().empty());
    EXPECT_EQ(form->coords.count(), 0);
    // After the failed solve no label is added and the tool drops to select mode, with its button
    // checked.
    EXPECT_EQ(form->tool_mode, select_mode);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

TEST_F(ToolClicks, APressWithNothingToTakeIsIgnored)
{
    // Neither axis line crosses the view and there is no graph.
    form->x_min = 10;
    form->x_max = 22;
    form->y_min = 10;
    form->y_max = 18;
    form->refresh_calc(false);
    idle_until_done();
    form->set_cursor(solve_first);
    // In the first step the press picks nothing and the mode stays the same.
    mouse_click(*form, QPoint(300, 300));
    EXPECT_EQ(form->tool_mode, solve_first);

    form->set_cursor(solve_second);
    // Arbitrary first-pick values, set by hand, which the empty second press must leave untouched.
    form->click_line1 = 7;
    form->click_seg1 = 3;
    support::ScriptedDialogs script; // no solver box
    mouse_click(*form, QPoint(300, 300));
    EXPECT_EQ(form->tool_mode, solve_second);
    EXPECT_EQ(form->click_line1, 7);
    EXPECT_EQ(form->click_seg1, 3);
    EXPECT_EQ(form->coords.count(), 0);
}

// ---- tangent and normal -----------------------------------------------------------------

TEST_F(ToolClicks, WithoutAGraphTheTangentToolDoesNothing)
{
    // Both the tangent and the normal tool do nothing and keep their mode when no graph is
    // plotted.
    for (int mode : {tangent_mode, normal_mode}) {
        form->set_cursor(mode);
        mouse_click(*form, pixel_of(1, 1));
        EXPECT_EQ(drawn_lines(), 0);
        EXPECT_EQ(form->current_tangent, nullptr);
        EXPECT_EQ(form->tool_mode, mode);
    }
}

TEST_F(ToolClicks, TheNearestGraphIsTouchedWhateverTheDistanceAndANearerAxis)
{
    new_equation("y=x^2]");
    // This button enters the tangent tool.
    form->SpeedButton6->click();
    ASSERT_EQ(form->tool_mode, tangent_mode);
    // On the x axis, far below the curve's point nearest to (3, 0).
    mouse_click(*form, pixel_of(3, 0));
    ASSERT_EQ(drawn_lines(), 1);
    // Index 2 is the first line after the two axis lines.
    const Ttangent& line = form->tangents[2];
    EXPECT_EQ(form->current_tangent, &line);
    EXPECT_EQ(line.pointset, &form->pointsets[0]);
    EXPECT_FALSE(line.is_normal);
    // The touch point is the curve point nearest to (3, 0) in pixels: not on
    // the axis, and the line touches y = x² there.
    EXPECT_GT(line.touch_y, 0.5L);
    // The touch point lies on y = x^2, and the line's slope is the derivative 2x there.
    EXPECT_NEAR(static_cast<double>(line.touch_y), static_cast<double>(line.touch_x * line.touch_x), 1e-6);
    EXPECT_NEAR(static_cast<double>(line.line.m), static_cast<double>(2 * line.touch_x), 1e-6);
    EXPECT_EQ(form->tool_mode, tangent_mode);
}

TEST_F(ToolClicks, KeepTangentsDecidesWhetherClicksAddOrMoveTheTangent)
{
    // With keep_tangents off, all three clicks move one tangent, which ends at x = 1 with slope 2.
    new_equation("y=x^2]");
    form->SpeedButton6->click();
    for (extended x : {-1.0L, 0.5L, 1.0L})
        mouse_click(*form, pixel_of(x, x * x));
    ASSERT_EQ(drawn_lines(), 1);
    EXPECT_NEAR(static_cast<double>(form->current_tangent->touch_x), 1, 0.01);
    EXPECT_TRUE(form->status_text(2).startsWith("y=2"));

    // Keeping: the moved tangent stays, each normal click adds one.
    form->KeepTangents1->trigger();
    ASSERT_TRUE(form->keep_tangents);
    // In the normal tool, with keeping on, each click adds a normal: the kept tangent plus three
    // normals makes 4 lines. The last, at index 5, is the current one.
    form->SpeedButton7->click();
    for (extended x : {-1.0L, 0.5L, 1.0L})
        mouse_click(*form, pixel_of(x, x * x));
    ASSERT_EQ(drawn_lines(), 4);
    for (int i = 3; i < form->tangents.count(); ++i)
        EXPECT_TRUE(form->tangents[i].is_normal);
    EXPECT_EQ(form->current_tangent, &form->tangents[5]);

    // Off again: every tangent goes, and the next click starts a new one.
    form->KeepTangents1->trigger();
    EXPECT_EQ(drawn_lines(), 0);
    mouse_click(*form, pixel_of(1, 1));
    EXPECT_EQ(drawn_lines(), 1);
}

TEST_F(ToolClicks, ATypedPointAtPixelZeroIsWhereTheTangentTouches)
{
    new_equation("y=x^2]");
    form->set_cursor(tangent_mode);
    // With exact_mouse set, the press uses exact_x and exact_y instead of its pixel arguments, so
    // the pixel (0,0) passed here is ignored.
    form->exact_mouse = true;
    form->exact_x = 1;
    form->exact_y = 1;
    form->FormMouseDown(platform::mbLeft, 0, 0, 0);
    form->FormMouseUp(platform::mbLeft, 0, 0, 0);
    form->exact_mouse = false;
    ASSERT_EQ(drawn_lines(), 1);
    EXPECT_NEAR(static_cast<double>(form->tangents[2].touch_x), 1, 1e-6);
    // The tangent to y = x^2 at 1 has slope 2 and intercept 1 - 2 = -1.
    EXPECT_EQ(form->status_text(2), "y=2x-1 at (1,1)");
}

} // namespace
