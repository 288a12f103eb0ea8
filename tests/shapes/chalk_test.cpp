// Chalk marks on the real main window: drawing, the hit tests, the editing
// tools' effects on groups, and marks read back from a document.

#include "shapes/chalk.h"

#include "../app/main_window_fixture.h"
#include "chalk_strokes.h"
#include "files/document_file.h"
#include "mathlib/maths95.h"
#include "plotwindow/papercanvas.h"

#include <QPoint>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class Chalk : public support::MainWindowTest {
protected:
    // Strokes skip the mouse. The tests call the form's chalk methods directly and read the
    // results from form->chalks.
    Tchalk& stroke(const std::vector<QPoint>& pixels) { return chalk_test::stroke(*form, pixels); }
    QPoint pixel_of(extended x, extended y) const
    {
        int out = 0;
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    // The number of distinct group numbers gives the number of groups.
    std::set<std::int32_t> groups() const
    {
        std::set<std::int32_t> numbers;
        for (int i = 0; i < form->chalks.count(); ++i)
            numbers.insert(form->chalks[i].group);
        return numbers;
    }
    int index_of(const Tchalk& mark) const { return form->chalks.index_of(&mark); }
};

TEST_F(Chalk, AStrokeIsDrawnAsTheMouseMovesAndThenByThePicture)
{
    // Red and width 2 become the pen that the next mark copies.
    form->red_btnClick();
    form->chalk_pen.width = 2;
    Tchalk& mark = stroke({{200, 300}, {260, 300}, {260, 360}});
    EXPECT_EQ(form->current_chalk, &mark);
    ASSERT_EQ(mark.bit_count(), 2);
    EXPECT_EQ(pixel_of(mark.x, mark.y), QPoint(200, 300));
    EXPECT_EQ(pixel_of(mark.bit_x(1), mark.bit_y(1)), QPoint(260, 360));
    EXPECT_EQ(mark.pen.width, 2);
    // The pixel turns red before any repaint, so each stroke segment is drawn while the stroke is
    // being made.
    EXPECT_EQ(form->canvas().pixel(230, 300), platform::clRed);

    // The picture draws it again, below everything else.
    form->repaint_now();
    EXPECT_EQ(form->canvas().pixel(230, 300), platform::clRed);
    EXPECT_EQ(form->canvas().pixel(260, 330), platform::clRed);
    // Freeing the current mark also clears current_chalk. After that a repaint leaves the stroke's
    // pixels white.
    form->chalks.free(0);
    EXPECT_EQ(form->current_chalk, nullptr);
    form->repaint_now();
    EXPECT_EQ(form->canvas().pixel(230, 300), platform::clWhite);
}

TEST_F(Chalk, TheStrokeFollowsTheView)
{
    Tchalk& mark = stroke({{200, 300}, {260, 300}});
    const extended x = mark.bit_x(0), y = mark.bit_y(0);
    // A new view moves every world point to other pixels. The mark keeps world coordinates, so its
    // drawing must follow the view.
    form->setup_axes(10, 64, -5, 7, -4, 4, -10, -29, 0, 15);
    std::vector<std::string> calls;
    form->canvas().record = &calls;
    form->draw_all_chalks(*form->screen_canvas);
    form->canvas().record = nullptr;
    // Drawing is one moveto to the start's pixel and then one lineto per point, so this one-point
    // mark gives two calls.
    ASSERT_EQ(calls.size(), 2u);
    const QPoint start = pixel_of(mark.x, mark.y), end = pixel_of(x, y);
    EXPECT_NE(end, QPoint(260, 300));
    EXPECT_EQ(calls[0], "moveto " + std::to_string(start.x()) + " " + std::to_string(start.y()));
    EXPECT_EQ(calls[1].rfind("lineto " + std::to_string(end.x()) + " " + std::to_string(end.y()) +
                                 " pen=000080,3,solid,copy",
                             0),
              0u)
        << calls[1];
}

TEST_F(Chalk, CloseChalkFindsPointsWithinFivePixels)
{
    const Tchalk& first = stroke({{100, 100}, {300, 200}});
    const Tchalk& second = stroke({{100, 120}, {300, 208}});
    // The pixels the points are drawn at.
    const QPoint p = pixel_of(first.bit_x(0), first.bit_y(0));
    // The second mark's point is 8 pixels straight below the first mark's point.
    ASSERT_EQ(pixel_of(second.bit_x(0), second.bit_y(0)), p + QPoint(0, 8));
    struct Case {
        QPoint offset;  // from the first mark's point
        int found;
    };
    // A point is found only when its distance is strictly under 5 pixels. For example, (3,-4) is
    // exactly 5 away and is not found, while (-4,-2) is about 4.5 away and is found. (0,4) is 4
    // from both points, so the earlier mark wins. (0,5) is 5 from the first point and 3 from the
    // second, so the second is found. (-200,-100) is the first mark's start pixel, which is never
    // tested.
    const Case cases[] = {
        {{5, 0}, -1}, {{4, 0}, 0},  {{0, -5}, -1}, {{0, -4}, 0},  {{3, -4}, -1},
        {{-4, -2}, 0}, {{0, 4}, 0},  // equally near both: the earlier
        {{0, 5}, 1},  {{0, 13}, -1}, {{-200, -100}, -1},  // a start point is no point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
        const QPoint press = p + c.offset;
        EXPECT_EQ(form->close_chalk(press.x(), press.y()), c.found);
    }
    // The earlier of equal distances, whichever lies above.
    std::swap(form->chalks[0].bits[0].y, form->chalks[1].bits[0].y);
    EXPECT_EQ(form->close_chalk(p.x(), p.y() + 4), 0);
    EXPECT_EQ(form->close_chalk(p.x(), p.y() + 3), 1);
}

TEST_F(Chalk, AMarkFromAPressAloneDrawsNothingAndIsNeverFound)
{
    // A press alone leaves a mark with no points. Such a mark draws nothing and no tool finds it,
    // even at its start pixel.
    Tchalk& mark = stroke({{250, 250}});
    EXPECT_EQ(mark.bit_count(), 0);
    std::vector<std::string> calls;
    form->canvas().record = &calls;
    form->draw_all_chalks(*form->screen_canvas);
    form->canvas().record = nullptr;
    EXPECT_TRUE(calls.empty());
    for (const QPoint p : {QPoint(250, 250), QPoint(251, 250)})
        EXPECT_EQ(form->close_chalk(p.x(), p.y()), -1);
    form->delete_chalk_group(250, 250);
    form->rotate_chalk_group(250, 250);
    EXPECT_EQ(form->chalks.count(), 1);
    // The mark with no points survives the document's write and read and still has no points.
    read_document(*form, document_text(*form), false);
    ASSERT_EQ(form->chalks.count(), 1);
    EXPECT_EQ(form->chalks[0].bit_count(), 0);
}

TEST_F(Chalk, DeletingRemovesTheWholeGroupOfThePickedMark)
{
    Tchalk& a = stroke({{100, 100}, {150, 100}});
    Tchalk& b = stroke({{100, 200}, {150, 200}});
    Tchalk& c = stroke({{100, 300}, {150, 300}});
    a.group = c.group;
    EXPECT_EQ(form->current_chalk, &c);
    // The pixel (152,101) is near a's point (150,100). Because a and c share a group, both are
    // deleted. current_chalk pointed at c, so it is cleared as well.
    form->delete_chalk_group(152, 101);  // near a
    ASSERT_EQ(form->chalks.count(), 1);
    EXPECT_EQ(&form->chalks[0], &b);
    EXPECT_EQ(form->current_chalk, nullptr);
    form->delete_chalk_group(140, 140);  // near nothing
    EXPECT_EQ(form->chalks.count(), 1);
}

TEST_F(Chalk, MovingShiftsTheGroupByThePixelDifferenceAtAnyZoom)
{
    for (const auto& [x_min, x_max, y_min, y_max] :
         {std::tuple{-5.0L, 7.0L, -4.0L, 4.0L}, std::tuple{-500.0L, 70.0L, -0.04L, 0.4L}}) {
        SCOPED_TRACE(testing::Message() << x_min << " " << x_max);
        form->chalks.clear();
        // Two views are tested, and the second has a very different scale on each axis. The shift
        // must still be exactly the pixel difference times the pixel size.
        form->setup_axes(10, 64, x_min, x_max, y_min, y_max, -10, -29, 0, 15);
        stroke({{100, 100}, {150, 100}});
        stroke({{300, 300}, {350, 320}});
        stroke({{400, 400}, {420, 420}});
        form->chalks[2].group = form->chalks[0].group;
        std::vector<std::vector<extended>> before;
        for (int i = 0; i < 3; ++i) {
            const Tchalk& m = form->chalks[i];
            before.push_back({m.x, m.y, m.bit_x(0), m.bit_y(0)});
        }
        // The pixel (420,418) is 2 pixels from the third mark's point. moving_chalk holds that
        // mark's index, 2.
        form->pick_chalk(420, 418, false);
        EXPECT_EQ(form->moving_chalk, 2);
        // The flag is cleared first, so the check below shows that the move itself asks for a
        // repaint.
        form->repaint_requested = false;
        form->move_chalk_group(430, 423);
        EXPECT_TRUE(form->repaint_requested);
        // The move is 10 pixels right and 5 pixels down. That gives dx = 10 pixel widths and dy =
        // -5 pixel heights, applied only to the marks in the picked group: indices 0 and 2, not 1.
        const extended dx = 10 * form->pixel_width(), dy = -5 * form->pixel_height();
        for (int i = 0; i < 3; ++i) {
            const Tchalk& m = form->chalks[i];
            const bool moved = i != 1;
            EXPECT_EQ(m.x, before[i][0] + (moved ? dx : 0));
            EXPECT_EQ(m.y, before[i][1] + (moved ? dy : 0));
            EXPECT_EQ(m.bit_x(0), before[i][2] + (moved ? dx : 0));
            EXPECT_EQ(m.bit_y(0), before[i][3] + (moved ? dy : 0));
        }
    }
    // A press near no mark moves nothing.
    const extended x = form->chalks[0].x;
    // With no point within 5 pixels, moving_chalk becomes -1 and the next move changes nothing.
    form->pick_chalk(10, 580, false);
    EXPECT_EQ(form->moving_chalk, -1);
    form->move_chalk_group(100, 500);
    EXPECT_EQ(form->chalks[0].x, x);
}

TEST_F(Chalk, CopiesOfAJoinedGroupAreSeparateGroups)
{
    Tchalk& a = stroke({{100, 100}, {150, 100}, {150, 150}});
    Tchalk& b = stroke({{150, 150}, {200, 150}});
    Tchalk& other = stroke({{400, 400}, {420, 420}});
    b.group = a.group;
    // The pixel (150,150) is both a's last point and b's start. Starts are never found, so a is
    // picked at index 0.
    form->pick_chalk(150, 150, true);
    EXPECT_EQ(form->copying_chalk, 0);
    form->copy_chalk_group(170, 160);
    ASSERT_EQ(form->chalks.count(), 5);
    // The copies are offset by 20 and 10 pixels. Three originals in two groups, plus one new group
    // for each copy, make 4 groups.
    EXPECT_EQ(groups().size(), 4u);
    EXPECT_EQ(form->current_chalk, &form->chalks[4]);
    // Visited from the last: b's copy first, then a's.
    const Tchalk& copy_b = form->chalks[3];
    const Tchalk& copy_a = form->chalks[4];
    ASSERT_EQ(copy_a.bit_count(), 2);
    ASSERT_EQ(copy_b.bit_count(), 1);
    EXPECT_EQ(copy_a.pen, a.pen);
    EXPECT_EQ(copy_a.x, a.x + 20 * form->pixel_width());
    EXPECT_EQ(copy_a.y, a.y - 10 * form->pixel_height());
    EXPECT_EQ(copy_a.bit_x(1), a.bit_x(1) + 20 * form->pixel_width());
    EXPECT_EQ(copy_a.bit_y(1), a.bit_y(1) - 10 * form->pixel_height());
    EXPECT_EQ(copy_b.bit_x(0), b.bit_x(0) + 20 * form->pixel_width());
    EXPECT_EQ(copy_b.bit_y(0), b.bit_y(0) - 10 * form->pixel_height());
    EXPECT_NE(copy_a.group, copy_b.group);
    EXPECT_NE(copy_a.group, other.group);

    // Moving a copy leaves the other copy where it is.
    const extended copy_y = copy_a.bit_y(1), other_copy_y = copy_b.bit_y(0), original_y = a.bit_y(1);
    // The pixel (170,160) is copy_a's last point, which was a's (150,150) moved by the offset. The
    // copy is picked at index 4 and moved down 100 pixels.
    form->pick_chalk(170, 160, false);
    EXPECT_EQ(form->moving_chalk, 4);
    form->move_chalk_group(170, 260);
    EXPECT_EQ(copy_a.bit_y(1), copy_y - 100 * form->pixel_height());
    // The copies went into separate groups, so copy_b and the original a stay where they were.
    EXPECT_EQ(copy_b.bit_y(0), other_copy_y);
    EXPECT_EQ(a.bit_y(1), original_y);
}

TEST_F(Chalk, AfterADeletionANewMarkJoinsNoGroup)
{
    // Numbered by index, as grouping leaves them; the last number is then
    // the count of marks left.
    for (int i = 0; i < 3; ++i) {
        stroke({{100, 100 + 50 * i}, {150, 100 + 50 * i}});
        form->chalks[i].group = i;
    }
    form->delete_chalk_group(150, 100);
    ASSERT_EQ(form->chalks.count(), 2);
    const std::set<std::int32_t> before = groups();
    // After the deletion the remaining marks hold 1 and 2. The new mark must take a number outside
    // that set, even though 2 equals the count of marks left.
    const Tchalk& drawn = stroke({{300, 300}, {320, 320}});
    EXPECT_EQ(before.count(drawn.group), 0u);
    const Tchalk& copy = form->do_copy_chalk(form->chalks[0], 5, 5);
    // The copy made by do_copy_chalk takes yet another number, giving 4 distinct groups.
    EXPECT_EQ(groups().size(), 4u);
    EXPECT_NE(copy.group, drawn.group);
}

TEST_F(Chalk, ThreeRotationsTurnByFortyFiveDegrees)
{
    const QPoint centre(300, 300);
    // The centre pixel is also one of the mark's points, so each rotation press finds the mark at
    // its pivot.
    Tchalk& mark = stroke({{200, 250}, centre, {340, 330}, {250, 420}});
    std::vector<std::pair<extended, extended>> before = {{mark.x, mark.y}};
    for (int i = 0; i < mark.bit_count(); ++i)
        before.emplace_back(mark.bit_x(i), mark.bit_y(i));
    for (int i = 0; i < 3; ++i)
        form->rotate_chalk_group(centre.x(), centre.y());
    const extended mx = form->getx(centre.x()), my = form->gety(centre.y());
    // Three presses at 15 degrees each make 45 degrees. Each point is checked against the
    // anticlockwise rotation of its world point about the centre's world point.
    const extended c = std::cos(extended_pi / 4), s = std::sin(extended_pi / 4);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const extended dx = before[i].first - mx, dy = before[i].second - my;
        const extended x = i == 0 ? mark.x : mark.bit_x(static_cast<int>(i) - 1);
        const extended y = i == 0 ? mark.y : mark.bit_y(static_cast<int>(i) - 1);
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(mx + c * dx - s * dy), 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(my + s * dx + c * dy), 1e-12) << i;
    }
    // Anticlockwise on the screen: a point to the right goes up.
    const QPoint turned = pixel_of(mark.bit_x(1), mark.bit_y(1));
    // The point at (340,330) lies right of and below the centre. After the turn it must sit higher
    // than row 330.
    EXPECT_LT(turned.y(), 330);
}

TEST_F(Chalk, GrowingThenShrinkingGivesThePointsBack)
{
    Tchalk& mark = stroke({{200, 250}, {300, 300}, {340, 330}, {250, 420}});
    const Tchalk& other = stroke({{600, 100}, {650, 100}});
    const extended far_x = other.bit_x(0);
    std::vector<extended> before = {mark.x, mark.y};
    for (int i = 0; i < mark.bit_count(); ++i)
        before.insert(before.end(), {mark.bit_x(i), mark.bit_y(i)});
    // The mark is grown about pixel (300,300), which is one of its points, so the group is found
    // there. The far mark is in another group and must stay exactly where it is.
    form->scale_chalk_group(300, 300, 1.1L);
    // Grown about the press pixel.
    const extended mx = form->getx(300);
    // before holds x and y first and then the x and y of each point, so before[4] is bit_x(1).
    EXPECT_NEAR(static_cast<double>(mark.bit_x(1) - mx), static_cast<double>(1.1L * (before[4] - mx)), 1e-12);
    form->scale_chalk_group(300, 300, 1 / 1.1L);
    std::vector<extended> after = {mark.x, mark.y};
    for (int i = 0; i < mark.bit_count(); ++i)
        after.insert(after.end(), {mark.bit_x(i), mark.bit_y(i)});
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]), 1e-15) << i;
    EXPECT_EQ(other.bit_x(0), far_x);
}

TEST_F(Chalk, ConnectedAndInsideOnTouchingNearAndNestedMarks)
{
    form->chalk_pen.width = 3;
    Tchalk& a = stroke({{100, 100}, {200, 100}, {200, 200}});
    struct Case {
        QPoint offset;  // from a's last point
        int width;
        bool connected;
    };
    // Widths 3 and w: touching while the squared distance is below 9 + w * w.
    const Case cases[] = {
        {{4, 1}, 3, true},  {{3, 3}, 3, false},  {{0, 0}, 3, true},   {{-4, 0}, 3, true},
        {{3, 1}, 1, false}, {{3, 0}, 1, true},   {{2, 2}, 1, true},   {{6, 3}, 6, false},
        {{6, -2}, 6, true}, {{8, 0}, 10, true},  {{10, 3}, 10, false}, {{11, 0}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y() << " w" << c.width);
        // The second mark takes this width. Only its last point, p, comes near a's last point
        // (200,200).
        form->chalk_pen.width = c.width;
        const QPoint p = QPoint(200, 200) + c.offset;
        stroke({{400, 400}, {500, 500}, p});
        // A known canvas position lets the test show that connected_chalk moves back to (7,8)
        // after drawing the red contact.
        form->screen_canvas->canvas->moveto(7, 8);
        std::vector<std::string> calls;
        form->canvas().record = &calls;
        EXPECT_EQ(form->connected_chalk(a, 1), c.connected);
        form->canvas().record = nullptr;
        if (c.connected) {
            // The contact in red; the canvas pen and its position kept.
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[0], "moveto 200 200");
            EXPECT_EQ(calls[1].rfind("lineto " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " pen=0000FF",
                                     0),
                      0u)
                << calls[1];
            EXPECT_EQ(calls[2], "moveto 7 8");
            // The canvas pen still has the current chalk width after the call, so the red contact
            // pen does not stay on the canvas.
            EXPECT_EQ(form->screen_canvas->canvas->pen.width, c.width);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // The reverse order gives the same answer. Freeing the mark afterwards makes the next
        // case's mark index 1 again.
        EXPECT_EQ(form->connected_chalk(form->chalks[1], 0), c.connected);
        form->chalks.free(1);
    }

    // A mark touches itself, with no contact drawn; a mark without points
    // touches nothing.
    stroke({{200, 200}});
    std::vector<std::string> calls;
    form->canvas().record = &calls;
    // A mark touches itself and draws no contact for that. The mark with no points touches nothing
    // in either order.
    EXPECT_TRUE(form->connected_chalk(a, 0));
    EXPECT_FALSE(form->connected_chalk(a, 1));
    EXPECT_FALSE(form->connected_chalk(form->chalks[1], 0));
    form->canvas().record = nullptr;
    EXPECT_TRUE(calls.empty());

    // Nested: a small mark in a box's extent, one on its edge, one outside.
    form->chalks.clear();
    // The box's extent runs from 100 to 300 in x and 300 to 500 in y. The mark at index 2 has its
    // only point (100,450) on the edge, and it counts as inside. The mark at index 3 starts on the
    // edge, but its points lie at x=301, so it is outside.
    Tchalk& box = stroke({{100, 300}, {300, 300}, {300, 500}, {100, 500}, {100, 300}});
    stroke({{150, 350}, {160, 350}, {160, 360}});
    stroke({{50, 400}, {100, 450}});
    stroke({{100, 400}, {301, 450}, {301, 300}});  // its start is no point
    // inside_chalk uses the extent that find_extent stored for the first mark, so the extent is
    // computed before each call here.
    box.find_extent();
    EXPECT_TRUE(form->inside_chalk(box, 1));
    EXPECT_TRUE(form->inside_chalk(box, 2));
    EXPECT_FALSE(form->inside_chalk(box, 3));
    form->chalks[1].find_extent();
    // The test is one-sided. The small mark's extent does not contain the box.
    EXPECT_FALSE(form->inside_chalk(form->chalks[1], 0));
    EXPECT_FALSE(form->connected_chalk(box, 1));
}

TEST_F(Chalk, TheExtentCoversThePointsOnly)
{
    Tchalk& mark = stroke({{100, 100}});
    mark.find_extent();
    // With no points the extent keeps its fill values: the maxima at -1e10 and the minima at 1e10.
    // The start point does not count toward it.
    EXPECT_EQ(mark.max_x, -1e10L);
    EXPECT_EQ(mark.max_y, -1e10L);
    EXPECT_EQ(mark.min_x, 1e10L);
    EXPECT_EQ(mark.min_y, 1e10L);
    mark.add_point(2, -3);
    mark.add_point(-1, 5);
    mark.add_point(0.5L, 0);
    mark.find_extent();
    // The extent is taken over the three added points only. The start at pixel (100,100) is left
    // out.
    EXPECT_EQ(mark.min_x, -1);
    EXPECT_EQ(mark.max_x, 2);
    EXPECT_EQ(mark.min_y, -3);
    EXPECT_EQ(mark.max_y, 5);
}

TEST_F(Chalk, ADocumentKeepsTheMarksButNotTheirGroups)
{
    form->blue_btnClick();
    form->chalk_pen.width = 5;
    stroke({{100, 100}, {150, 120}, {170, 190}});
    form->red_btnClick();
    form->chalk_pen.width = 1;
    stroke({{170, 190}, {250, 250}});
    stroke({{300, 300}});
    form->chalks[1].group = form->chalks[0].group;
    // Values the file's 15 digits hold exactly, between pixels.
    for (int i = 0; i < 3; ++i) {
        Tchalk& m = form->chalks[i];
        // Multiples of 1/16 are exact in 15 digits, so exact equality holds after the round trip.
        // For example, i=1 gives a start of (0.125, -0.375) and a first point of (1.25, -0.625).
        m.x = 0.0625L * (i + 1);
        m.y = -0.375L * i;
        for (int k = 0; k < m.bit_count(); ++k) {
            m.bits[k].x = (10 * i + k) / 8.0L;
            m.bits[k].y = -(10 * i + k) / 16.0L;
        }
    }
    std::vector<std::vector<extended>> points;
    std::vector<platform::Pen> pens;
    for (int i = 0; i < 3; ++i) {
        const Tchalk& m = form->chalks[i];
        std::vector<extended> p = {m.x, m.y};
        for (int k = 0; k < m.bit_count(); ++k)
            p.insert(p.end(), {m.bit_x(k), m.bit_y(k)});
        points.push_back(p);
        pens.push_back(m.pen);
    }
    const std::string text = document_text(*form);
    form->Wipeall1Click();
    read_document(*form, text, false);
    ASSERT_EQ(form->chalks.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Tchalk& m = form->chalks[i];
        std::vector<extended> p = {m.x, m.y};
        for (int k = 0; k < m.bit_count(); ++k)
            p.insert(p.end(), {m.bit_x(k), m.bit_y(k)});
        EXPECT_EQ(p, points[i]) << i;
        EXPECT_EQ(m.pen, pens[i]) << i;
    }
    // The join between the first two marks is lost, so each mark read has its own group. A new
    // stroke then adds a fourth.
    EXPECT_EQ(groups().size(), 3u);
    const Tchalk& drawn = stroke({{400, 400}, {410, 410}});
    EXPECT_EQ(groups().size(), 4u);
    EXPECT_EQ(form->current_chalk, &drawn);
    // Moving the first mark leaves the second where it is.
    const QPoint last = pixel_of(form->chalks[0].bit_x(1), form->chalks[0].bit_y(1));
    form->pick_chalk(last.x(), last.y(), false);
    EXPECT_EQ(form->moving_chalk, 0);
    form->move_chalk_group(last.x() + 10, last.y());
    EXPECT_EQ(form->chalks[0].bit_x(1), points[0][4] + 10 * form->pixel_width());
    EXPECT_EQ(form->chalks[1].bit_x(0), points[1][2]);
}

TEST_F(Chalk, StartingChalkModeSetsTheModeThePenAndTheCanvasPen)
{
    form->chalk_pen.width = 7;
    form->start_chalk_mode(0x123456);
    // Mode 29 is the same mode the colour buttons set. The width already in chalk_pen is kept and
    // goes to the canvas pen along with the colour.
    EXPECT_EQ(form->tool_mode, 29);
    EXPECT_EQ(form->chalk_pen.colour, 0x123456);
    EXPECT_EQ(form->chalk_pen.width, 7);
    EXPECT_EQ(form->screen_canvas->canvas->pen.colour, 0x123456);
    EXPECT_EQ(form->screen_canvas->canvas->pen.width, 7);
    // A stroke then takes that pen.
    EXPECT_EQ(stroke({{10, 100}, {20, 100}}).pen, form->chalk_pen);
}

TEST_F(Chalk, AFailureStartingChalkModeIsReportedAndSelectsTheArrow)
{
    // A boundary path on the screen whose erasing fails.
    form->green_x->add(0);
    form->green_y->add(0);
    form->green_x->add(1);
    form->green_y->add(1);
    form->green_shown = true;
    const auto change = form->canvas().on_change;
    form->canvas().on_change = [](const QRect&) { throw std::runtime_error("no canvas"); };
    support::ScriptedDialogs script;
    script.expect_information_box(168);
    form->start_chalk_mode(platform::clRed);
    form->canvas().on_change = change;
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured setting up chalk");
    EXPECT_EQ(script.information_boxes()[0].more_info, "-");
    // After the failure the tool mode is -2 and the arrow button is checked.
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

TEST_F(Chalk, TheEditingButtonsChooseTheirModes)
{
    struct Case {
        QToolButton* TForm2::*button;
        const char* hint;
        int mode;
    };
    // The copy button's tooltip is not checked, so its hint is nullptr and the comparison is
    // skipped. The modes run from 31 to 36.
    const Case cases[] = {
        {&TForm2::delete_chalk_btn, "Delete chalk", 31}, {&TForm2::move_chalk_btn, "Move chalk", 32},
        {&TForm2::copy_chalk_btn, nullptr, 33},           {&TForm2::rotate_chalk_btn, "Rotate chalk", 34},
        {&TForm2::SpeedButton1, "Expand chalk", 35},      {&TForm2::SpeedButton2, "Contract Chalk", 36},
    };
    for (const Case& c : cases) {
        QToolButton* button = form->*c.button;
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        EXPECT_EQ(form->tool_mode, c.mode);
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(form->SpeedButton8->isChecked());
        if (c.hint) {
            EXPECT_EQ(button->toolTip(), c.hint);
        }
    }
}

} // namespace
