// The view and point tools through the real mouse handlers: the zoom
// rectangle's band, the paper drag, initial conditions of differential
// equations with the slope stroke, and the scatter-point tools.

#include "../app/main_window_fixture.h"

#include "app/pointset.h"
#include "formula/formula.h"
#include "support/mouse.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using support::mouse_click;
using support::mouse_drag;
using support::mouse_move;
using support::mouse_press;
using support::mouse_release;

class ViewClicks : public support::MainWindowTest {
protected:
    // Starts each test with empty scatter arrays, so the sizes and indexes below count only the
    // points the test adds.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form->scatter_x->clear();
        form->scatter_y->clear();
    }
    // Converts a world point to its client pixel; the out argument of screenx and screeny is not
    // examined.
    QPoint pixel(extended x, extended y) const
    {
        int out = 0;
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }
    // Counts the pixels that match the colour in the square of side 2 * radius + 1 around centre.
    // Only the low 24 bits are compared, so alpha is ignored.
    int count_colour(QPoint centre, int radius, platform::Colour colour) const
    {
        const QRgb want = platform::to_rgb(colour) & 0xFFFFFF;
        int n = 0;
        for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
            for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
                if ((form->image().pixel(x, y) & 0xFFFFFF) == want)
                    ++n;
        return n;
    }
    // Adds a second order equation, makes it the current one and starts the initial condition
    // tool, which for this equation is mode 8.
    tpointset& second_order_graph()
    {
        new_equation("{d2ydx2}=-y");
        tpointset& de = form->pointsets[form->pointsets.count() - 1];
        form->de_pointset = &de;
        form->x0y0btnClick();
        EXPECT_EQ(form->tool_mode, 8);
        return de;
    }
};

// ---- zoom rectangle -----------------------------------------------------------------------

TEST_F(ViewClicks, ZoomBandIsDrawnAndErasedWithoutTrace)
{
    form->Zoomin1->trigger();
    const QImage before = form->image().copy();
    mouse_press(*form, QPoint(300, 300));
    // The press anchors the band at the pointer, so drag_dx and band_x both hold 300.
    EXPECT_EQ(form->drag_dx, 300);
    EXPECT_EQ(form->band_x, 300);
    mouse_move(*form, QPoint(360, 340), Qt::LeftButton);
    EXPECT_NE(form->image(), before);
    EXPECT_EQ(form->band_x, 360);
    EXPECT_EQ(form->band_y, 340);
    // Back over the anchor, up and to the left: negative sizes.
    mouse_move(*form, QPoint(250, 260), Qt::LeftButton);
    // Toggling the rectangle once more with the last anchor and size (here negative) must restore
    // the image exactly. So drawing the band a second time undoes it.
    form->toggledottyrect(form->drag_dx, form->drag_dy, form->band_x - form->drag_dx,
                          form->band_y - form->drag_dy);
    EXPECT_EQ(form->image(), before);
}

TEST_F(ViewClicks, ZoomEndsInTheToolOfTheButtonThatIsDown)
{
    new_equation("{dydx}=x");
    form->de_pointset = &form->pointsets[0];
    struct Case {
        QToolButton* button;
        int mode;
    };
    // After a zoom click the tool goes to the mode of whichever tool button is checked.
    // set_cursor(2) is called before each case so that every click starts from the same mode.
    const Case cases[] = {{form->SpeedButton6, 22}, {form->SpeedButton7, 5},  {form->SpeedButton8, -2},
                          {form->SpeedButton12, 6}, {form->SpeedButton18, 4}, {form->SpeedButton19, 24},
                          {form->x0y0btn, 7},       {form->Dragbtn, 2}};
    for (const Case& c : cases) {
        form->set_cursor(2);
        c.button->setChecked(true);
        mouse_click(*form, QPoint(300, 300));
        EXPECT_EQ(form->tool_mode, c.mode) << c.button->objectName().toStdString();
    }
    // Initial conditions without a current equation: select mode.
    form->de_pointset = nullptr;
    form->set_cursor(2);
    form->x0y0btn->setChecked(true);
    mouse_click(*form, QPoint(300, 300));
    // The fallback is select mode -2, and its button, SpeedButton8, is checked to match.
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

TEST_F(ViewClicks, ZoomOutPutsTheOldViewIntoTheRectangle)
{
    const extended x_min = form->x_min, y_max = form->y_max;
    int out = 0;
    const int px = form->screenx(x_min, out);
    form->Zoomout1->trigger();
    // Zoom out by dragging a 400 by 300 rectangle from (200, 150) to (600, 450).
    mouse_drag(*form, QPoint(200, 150), QPoint(600, 450));
    // The old left edge of the ranges now lies inside the rectangle, at half
    // its distance from the client's left edge plus the rectangle's left.
    EXPECT_NEAR(form->screenx(x_min, out), 200 + px / 2, 2);
    // The old top edge likewise maps to a row no more than 2 pixels above the rectangle's top.
    EXPECT_GT(form->screeny(y_max, out), 150 - 2);
}

// ---- paper drag -------------------------------------------------------------------------------

TEST_F(ViewClicks, PaperDragShiftsTheViewByTheWorldDifference)
{
    const extended x_min = form->x_min, y_min = form->y_min;
    // The release lies 100 pixels right of and 50 above the press, so the view must shift by the
    // world distance between those columns and rows.
    const extended dx = form->getx(400) - form->getx(300);
    const extended dy = form->gety(250) - form->gety(300);
    form->Dragbtn->click();
    mouse_press(*form, QPoint(300, 300));
    EXPECT_EQ(form->drag_kind, TForm2::drag::paper);
    mouse_move(*form, QPoint(350, 280), Qt::LeftButton);
    EXPECT_EQ(form->x_min, x_min);  // nothing moves before the release
    mouse_release(*form, QPoint(400, 250));
    // The ranges move against the drag: x_min drops by dx and y_min by dy.
    EXPECT_NEAR(double(form->x_min), double(x_min - dx), 1e-12);
    EXPECT_NEAR(double(form->y_min), double(y_min - dy), 1e-12);
    EXPECT_EQ(form->drag_kind, TForm2::drag::paper);
    // After the release the drag kind stays paper, and the tool mode is 30.
    EXPECT_EQ(form->tool_mode, 30);
}

// ---- initial conditions -------------------------------------------------------------------------

TEST_F(ViewClicks, FirstOrderClickTracesASolutionThroughThePoint)
{
    // Without an equation the press does nothing.
    form->set_cursor(7);
    mouse_click(*form, pixel(0, 2));
    EXPECT_EQ(form->pointsets.count(), 0);

    // dy/dx = -x/y has circles about the origin as solutions; through (0, 2) that is the circle of
    // radius 2.
    new_equation("{dydx}=-x/y");
    tpointset& de = form->pointsets[0];
    form->de_pointset = &de;
    form->x0y0btnClick();
    ASSERT_EQ(form->tool_mode, 7);
    mouse_click(*form, pixel(0, 2));
    EXPECT_EQ(form->tool_mode, 7);
    ASSERT_TRUE(de.has_initial_conditions);
    // The initial point is the world point of the clicked pixel, not exactly (0, 2), so it is
    // compared through getx and gety.
    EXPECT_NEAR(double(de.x0), double(form->getx(pixel(0, 2).x())), 1e-12);
    EXPECT_NEAR(double(de.y0), double(form->gety(pixel(0, 2).y())), 1e-12);
    ASSERT_GT(de.x_values->size, 20);
    // The solution is the circle of radius 2.
    for (int i = 0; i < de.x_values->size; i += 10) {
        const extended x = (*de.x_values)[i], y = (*de.y_values)[i];
        // Every tenth sample must lie within 0.1 of radius 2.
        EXPECT_NEAR(double(std::hypot(x, y)), 2.0, 0.1) << i;
    }
}

TEST_F(ViewClicks, SecondOrderPairGivesTheGradientAndASolution)
{
    tpointset& de = second_order_graph();
    const QPoint first = pixel(0, 1);
    // The first click stores the point and moves to mode 9, which waits for a second click to set
    // the gradient.
    mouse_click(*form, first);
    EXPECT_EQ(form->tool_mode, 9);
    // On the first point: nothing.
    {
        support::ScriptedDialogs script;
        mouse_click(*form, first);
        EXPECT_TRUE(script.information_boxes().empty());
        EXPECT_EQ(form->tool_mode, 9);
    }
    // Straight above: box 184, still waiting for the gradient.
    {
        support::ScriptedDialogs script;
        script.expect_information_box(184);
        // A click 40 pixels straight above gives no finite gradient, so box 184 appears and the
        // mode stays 9.
        mouse_click(*form, first - QPoint(0, 40));
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Invalid initial gradient definition");
        EXPECT_EQ(form->tool_mode, 9);
    }
    const QPoint second = first + QPoint(50, -25);
    mouse_move(*form, second);
    mouse_click(*form, second);
    EXPECT_EQ(form->tool_mode, 8);
    // The gradient is the world rise over run between the stored point and the second click, here
    // 50 pixels right and 25 up. This click also sets the equation's initial conditions and traces
    // a solution.
    const extended want = (form->gety(second.y()) - form->de_point_y) / (form->getx(second.x()) - form->de_point_x);
    EXPECT_NEAR(double(form->de_gradient), double(want), 1e-12);
    ASSERT_TRUE(de.has_initial_conditions);
    EXPECT_NEAR(double(de.gradient0), double(want), 1e-12);
    EXPECT_GT(de.x_values->size, 20);
}

TEST_F(ViewClicks, SlopeStrokeFollowsThePointerAndLeavesNoTrace)
{
    second_order_graph();
    form->repaint_now();
    const QImage clean = form->image().copy();
    mouse_click(*form, QPoint(300, 300));
    ASSERT_EQ(form->tool_mode, 9);
    // In mode 9 the slope stroke is already drawn on the image.
    EXPECT_NE(form->image(), clean);
    mouse_move(*form, QPoint(300, 200));
    // A move 100 pixels straight up from the stored point gives the direction (0, -1).
    EXPECT_NEAR(double(form->dir_x), 0, 1e-12);
    EXPECT_NEAR(double(form->dir_y), -1, 1e-12);
    // On the point itself the direction is the zero vector.
    mouse_move(*form, pixel(form->de_point_x, form->de_point_y));
    EXPECT_EQ(form->dir_x, 0);
    EXPECT_EQ(form->dir_y, 0);
    mouse_move(*form, QPoint(340, 330));
    // Calling grad_point after the last move must leave the image as it was before the first
    // click.
    form->grad_point();
    EXPECT_EQ(form->image(), clean);
}

TEST_F(ViewClicks, SecondOrderModesDoNothingOnceTheEquationIsGone)
{
    second_order_graph();
    mouse_click(*form, QPoint(300, 300));
    ASSERT_EQ(form->tool_mode, 9);
    // Freeing the equation clears de_pointset while the form is still in mode 9.
    form->free_pointset(form->pointsets[0]);
    ASSERT_EQ(form->de_pointset, nullptr);
    support::ScriptedDialogs script;
    mouse_move(*form, QPoint(350, 250));
    mouse_click(*form, QPoint(350, 250));
    // Moves and clicks then leave the mode, the dialogs and the list of graphs untouched.
    EXPECT_EQ(form->tool_mode, 9);
    EXPECT_TRUE(script.information_boxes().empty());
    EXPECT_EQ(form->pointsets.count(), 0);
}

// ---- scatter points -------------------------------------------------------------------------------

TEST_F(ViewClicks, AddedPointsAreDrawnInEitherStyle)
{
    for (const bool cross : {false, true}) {
        SCOPED_TRACE(cross ? "cross" : "circle");
        form->scatter_cross = cross;
        form->scatter_x->clear();
        form->scatter_y->clear();
        form->repaint_now();
        form->set_cursor(12);
        const QPoint at(250, 200);
        mouse_click(*form, at);
        ASSERT_EQ(form->scatter_x->size, 1);
        ASSERT_EQ(form->scatter_y->size, 1);
        EXPECT_EQ((*form->scatter_x)[0], form->getx(at.x()));
        EXPECT_EQ((*form->scatter_y)[0], form->gety(at.y()));
        // Circles and crosses alike must put more than 4 pixels of the scatter pen colour within 5
        // pixels of the point.
        EXPECT_GT(count_colour(at, 5, form->scatter_pen.colour), 4);
    }
}

TEST_F(ViewClicks, TypedCoordinatesAddOnePointThere)
{
    form->set_cursor(12);
    // The coordinates are typed in the current locale's number format.
    form->Edit4->setText(QLocale().toString(1.25));
    form->Edit5->setText(QLocale().toString(-0.5));
    form->SpeedButton32Click();
    ASSERT_EQ(form->scatter_x->size, 1);
    EXPECT_EQ((*form->scatter_x)[0], 1.25L);
    EXPECT_EQ((*form->scatter_y)[0], -0.5L);
    // Adding a point by typed coordinates leaves exact_mouse and mouse_down cleared.
    EXPECT_FALSE(form->exact_mouse);
    EXPECT_FALSE(form->mouse_down);
    // Outside the view: no point.
    form->Edit4->setText("100");
    support::ScriptedDialogs script;
    // x = 100 lies outside the view, so box 171 appears and the count stays 1.
    script.expect_information_box(171);
    form->SpeedButton32Click();
    EXPECT_EQ(form->scatter_x->size, 1);
}

TEST_F(ViewClicks, DeleteTakesTheLaterOfTwoPointsOnOnePixel)
{
    form->add_scatter_point(1, 1);
    form->add_scatter_point(2, 0);
    form->add_scatter_point(1, 1);
    (*form->scatter_y)[2] = 1.0000001L;
    form->set_cursor(13);
    // A click 2 pixels right of and 1 below the point is within reach. The later point, index 2,
    // is removed, leaving (1, 1) and (2, 0).
    mouse_click(*form, pixel(1, 1) + QPoint(2, 1));
    ASSERT_EQ(form->scatter_x->size, 2);
    ASSERT_EQ(form->scatter_y->size, 2);
    EXPECT_EQ((*form->scatter_y)[0], 1);
    EXPECT_EQ((*form->scatter_x)[1], 2);
    // Nothing within 5 pixels: nothing deleted.
    mouse_click(*form, pixel(1, 1) + QPoint(6, 0));
    EXPECT_EQ(form->scatter_x->size, 2);
}

TEST_F(ViewClicks, MovedPointFollowsThePointerAndLandsAtTheRelease)
{
    form->add_scatter_point(0, 0);
    form->repaint_now();
    idle_until_done();
    form->set_cursor(14);
    const QPoint from = pixel(0, 0);
    // Pressing 3 pixels from the point picks it as moving_scatter 0 and at once moves it to the
    // pointer's world x.
    mouse_press(*form, from + QPoint(3, 0));
    EXPECT_EQ(form->moving_scatter, 0);
    EXPECT_EQ((*form->scatter_x)[0], form->getx(from.x() + 3));
    const QPoint middle(200, 150);
    mouse_move(*form, middle, Qt::LeftButton);
    EXPECT_EQ((*form->scatter_x)[0], form->getx(middle.x()));
    EXPECT_GT(count_colour(middle, 5, form->scatter_pen.colour), 4);
    const QPoint to(500, 400);
    // Cleared so that only the release can set the repaint request.
    form->repaint_requested = false;
    mouse_release(*form, to);
    EXPECT_EQ((*form->scatter_x)[0], form->getx(to.x()));
    EXPECT_EQ((*form->scatter_y)[0], form->gety(to.y()));
    EXPECT_TRUE(form->repaint_requested);
    // Moves after the release leave the point alone; panel 2 shows the pixel.
    mouse_move(*form, QPoint(100, 100));
    EXPECT_EQ((*form->scatter_x)[0], form->getx(to.x()));
    EXPECT_EQ(form->status_text(2), "(100,100)");
}

TEST_F(ViewClicks, RefusedSecondAppendTakesTheFirstBack)
{
    // y's array asks before it grows; x's grows freely.
    form->scatter_x = std::make_unique<Trealdata>(0, 0, 1, 1, true);
    form->scatter_y = std::make_unique<Trealdata>(0, 0, 1, 1, false);
    ASSERT_TRUE(form->add_scatter_point(1, 1));
    form->set_cursor(12);
    support::ScriptedDialogs script;
    // Declining the question refuses the y append. The x value already appended must then be taken
    // back, so both arrays keep size 1.
    script.expect_question("Array full - Do you wish to expand and continue", platform::mrNo);
    mouse_click(*form, QPoint(300, 300));
    EXPECT_EQ(form->scatter_x->size, form->scatter_y->size);
    EXPECT_EQ(form->scatter_x->size, 1);
}

} // namespace
