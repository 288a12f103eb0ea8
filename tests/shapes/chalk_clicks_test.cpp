// The chalk tools through the real mouse handlers: drawing a stroke, and
// deleting, moving, copying, rotating, growing and shrinking groups.

#include "shapes/chalk.h"

#include "../app/main_window_fixture.h"
#include "mathlib/maths95.h"
#include "support/mouse.h"
#include "tools/textbox.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using support::mouse_click;
using support::mouse_drag;
using support::mouse_move;
using support::mouse_press;
using support::mouse_release;
using Point = std::array<extended, 2>;

// Unlike the other chalk fixtures, this one goes through the support mouse helpers, so each stroke
// and edit passes through the window's real press, move and release handlers.
class ChalkClicks : public support::MainWindowTest {
protected:
    // A stroke drawn with the mouse in chalk mode through the pixels.
    Tchalk& stroke(const std::vector<QPoint>& pixels)
    {
        // The black button puts the window in chalk mode first, so the press starts a new mark at
        // the first pixel. Each move with the left button held adds one point, and the release
        // ends the stroke. The mark returned is the last in the list, which is the one the press
        // appended.
        form->black_btnClick();
        mouse_press(*form, pixels.front());
        for (std::size_t i = 1; i < pixels.size(); ++i)
            mouse_move(*form, pixels[i], Qt::LeftButton);
        mouse_release(*form, pixels.back());
        return form->chalks[form->chalks.count() - 1];
    }
    static std::vector<Point> points(const Tchalk& mark)
    {
        // The start comes first and is followed by every point, so comparisons cover the start as
        // well as the drawn points.
        std::vector<Point> all{{mark.x, mark.y}};
        for (int i = 0; i < mark.bit_count(); ++i)
            all.push_back({mark.bit_x(i), mark.bit_y(i)});
        return all;
    }
    QPoint pixel_of(extended x, extended y) const
    {
        int out = 0;
        // screenx and screeny take an out parameter. It is set here but never read.
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    static void expect_near(const std::vector<Point>& got, const std::vector<Point>& expected, double tolerance)
    {
        // The sizes are asserted first so that the loop below never indexes past either vector.
        // Each coordinate is then compared on its own, and the point index goes into the failure
        // message.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(double(got[i][0]), double(expected[i][0]), tolerance) << "point " << i;
            EXPECT_NEAR(double(got[i][1]), double(expected[i][1]), tolerance) << "point " << i;
        }
    }

    // This gives a known mark: its start is at (200,300), followed by three points at (230,300),
    // (260,300) and (260,330), a flat run and then a drop.
    const std::vector<QPoint> line{{200, 300}, {230, 300}, {260, 300}, {260, 330}};
};

TEST_F(ChalkClicks, AStrokeFollowsThePointerWithTheWidthBox)
{
    form->red_btnClick();
    // The press copies this width into the mark's pen. Later changes to the box must not alter the
    // pen.
    form->chalk_pen.width = 2;
    mouse_press(*form, {200, 300});
    EXPECT_EQ(form->drag_kind, TForm2::drag::chalk_stroke);
    ASSERT_EQ(form->chalks.count(), 1);
    Tchalk& mark = form->chalks[0];
    EXPECT_EQ(form->current_chalk, &mark);
    EXPECT_EQ(pixel_of(mark.x, mark.y), QPoint(200, 300));
    EXPECT_EQ(mark.bit_count(), 0);

    {
        // The moves read the box themselves.
        const QSignalBlocker quiet(form->SpinEdit1);
        // With the box's signals blocked, chalk_pen.width can only become 5 if the move handler
        // reads SpinEdit1 itself.
        form->SpinEdit1->setValue(5);
    }
    std::vector<std::string> calls;
    // Only the two moves are recorded. Setting the pointer back to nullptr keeps later drawing out
    // of calls.
    form->canvas().record = &calls;
    mouse_move(*form, {260, 300}, Qt::LeftButton);
    mouse_move(*form, {260, 360}, Qt::LeftButton);
    form->canvas().record = nullptr;
    EXPECT_EQ(form->chalk_pen.width, 5);
    EXPECT_EQ(mark.pen.width, 2);  // the width at the press
    ASSERT_EQ(mark.bit_count(), 2);
    EXPECT_EQ(pixel_of(mark.bit_x(0), mark.bit_y(0)), QPoint(260, 300));
    EXPECT_EQ(pixel_of(mark.bit_x(1), mark.bit_y(1)), QPoint(260, 360));
    ASSERT_FALSE(calls.empty());
    // An rfind at position 0 tests for a prefix. The last drawing call must be a red line to the
    // final pixel that uses the new width 5, even though the mark itself keeps width 2.
    EXPECT_EQ(calls.back().rfind("lineto 260 360 pen=0000FF,5,solid,copy", 0), 0u) << calls.back();
    EXPECT_EQ(form->canvas().pixel(230, 300), platform::clRed);

    mouse_release(*form, {260, 360});
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);
    EXPECT_EQ(form->chalks.count(), 1);
    // A move without the stroke adds nothing.
    mouse_move(*form, {300, 360});
    EXPECT_EQ(mark.bit_count(), 2);
}

TEST_F(ChalkClicks, DeletePressesRemoveTheGroupUnderThePointerOnly)
{
    Tchalk& first = stroke(line);
    stroke({{500, 100}, {540, 100}});
    // The first and second strokes now share a group. The third stroke keeps its own group.
    first.group = form->chalks[1].group;  // one group
    stroke({{500, 400}, {540, 400}});
    form->delete_chalk_btnClick();
    mouse_click(*form, {100, 500});  // on nothing
    EXPECT_EQ(form->chalks.count(), 3);
    // The pixel (262,331) lies within a few pixels of the first stroke's last point (260,330). The
    // click deletes that stroke together with the second stroke in its group, and leaves the third
    // stroke, whose first point is (540,400).
    mouse_click(*form, {262, 331});
    ASSERT_EQ(form->chalks.count(), 1);
    EXPECT_EQ(pixel_of(form->chalks[0].bit_x(0), form->chalks[0].bit_y(0)), QPoint(540, 400));
    // The deleted stroke's pixels are white again, so the deletion also redraws the window.
    EXPECT_EQ(form->canvas().pixel(230, 300), platform::clWhite);
}

TEST_F(ChalkClicks, FourRotatePressesAtOnePixelTurnTheGroupBySixtyDegrees)
{
    Tchalk& mark = stroke(line);
    const std::vector<Point> before = points(mark);
    const QPoint pivot(230, 300);
    // Four presses at one pixel give 60 degrees, or 15 degrees a press. The three calls in
    // chalk_test.cpp give 45 degrees, which agrees.
    form->rotate_chalk_btnClick();
    for (int i = 0; i < 4; ++i)
        mouse_click(*form, pivot);
    EXPECT_EQ(form->tool_mode, 34);
    // The pivot pixel is turned back into a world point. The expected points are the usual
    // anticlockwise rotation of each world point about that pivot.
    const extended mx = form->getx(pivot.x()), my = form->gety(pivot.y());
    const extended theta = 60 * extended_pi / 180;
    std::vector<Point> expected;
    for (const Point& p : before) {
        const extended dx = p[0] - mx, dy = p[1] - my;
        expected.push_back({mx + dx * std::cos(theta) - dy * std::sin(theta),
                            my + dx * std::sin(theta) + dy * std::cos(theta)});
    }
    expect_near(points(mark), expected, 1e-12);
}

TEST_F(ChalkClicks, GrowingThenShrinkingAtOnePixelRestoresTheMark)
{
    Tchalk& mark = stroke(line);
    const std::vector<Point> before = points(mark);
    const QPoint at(260, 300);
    // SpeedButton1 grows the group about the click pixel by 1.1, and SpeedButton2 shrinks it.
    // Getting the points back to within 1e-12 shows that the shrink factor is 1/1.1.
    form->SpeedButton1Click();
    mouse_click(*form, at);
    const extended mx = form->getx(at.x());
    // A start that lies a world distance d from mx must end at a distance of 1.1*d. For example, a
    // distance of 0.5 becomes 0.55.
    EXPECT_NEAR(double(mark.x), double(mx + 1.1L * (before[0][0] - mx)), 1e-12);
    form->SpeedButton2Click();
    mouse_click(*form, at);
    expect_near(points(mark), before, 1e-12);
}

TEST_F(ChalkClicks, MoveAndCopyActAtTheReleaseByThePixelDifference)
{
    Tchalk& mark = stroke(line);
    const std::vector<Point> before = points(mark);
    // A drag of 10 pixels right and 5 pixels down is 10 pixel widths in world x and minus 5 pixel
    // heights in world y, because screen y and world y run in opposite directions.
    const extended wx = 10 * form->pixel_width(), wy = -5 * form->pixel_height();
    std::vector<Point> moved;
    for (const Point& p : before)
        moved.push_back({p[0] + wx, p[1] + wy});

    form->move_chalk_btnClick();
    // A press far from every point picks nothing, so the points must stay exactly equal, not just
    // near.
    mouse_drag(*form, {100, 500}, {110, 505});  // picks nothing
    EXPECT_EQ(points(mark), before);
    // The press at (230,302) is 2 pixels from the point at (230,300). The release at (240,307)
    // moves the whole mark by the difference of 10 and 5 pixels.
    mouse_drag(*form, {230, 302}, {240, 307});
    expect_near(points(mark), moved, 1e-12);
    EXPECT_EQ(form->chalks.count(), 1);

    form->copy_chalk_btnClick();
    // After the move the point sits at (240,305). Pressing 2 pixels below it and releasing 10 and
    // 5 pixels back places the copy on the original positions, while the moved mark stays where it
    // is.
    mouse_drag(*form, {240, 307}, {230, 302});
    ASSERT_EQ(form->chalks.count(), 2);
    const Tchalk& copy = form->chalks[1];
    expect_near(points(copy), before, 1e-12);
    // The copy starts a new group, so later edits to one leave the other alone.
    EXPECT_NE(copy.group, mark.group);
    expect_near(points(mark), moved, 1e-12);
}

TEST_F(ChalkClicks, ABoxDraggedInMoveModeMovesNoChalk)
{
    Tchalk& mark = stroke(line);
    form->move_chalk_btnClick();
    mouse_drag(*form, {230, 300}, {230, 300});  // the group picked, moved by nothing
    // The points are taken after the zero-length drag, so the check below compares against the
    // state that drag left.
    const std::vector<Point> before = points(mark);
    // A text box over the stroke.
    Tbox_textbox& box =
        Tbox_textbox::Create(form->textboxes, 220, 290, {"text"}, Ttextbox_style{}, *form, form->next_tag);
    box.box.width = 40;
    box.box.height = 20;
    // The box covers (230,300), which is also near the stroke. The drag moves the box by 100 and
    // 50 pixels, leaves the chalk where it was, and leaves no chalk selected for moving.
    mouse_drag(*form, {230, 300}, {330, 350});
    EXPECT_EQ(box.box.left, 320);
    EXPECT_EQ(box.box.top, 340);
    EXPECT_EQ(points(mark), before);
    EXPECT_EQ(form->moving_chalk, -1);
}

} // namespace
