// The view commands on the real main window: zoom rectangle and wheel, equal
// scales, paper, paper drag, resizing, typed coordinates, the tool commands
// with their dialogs, Clear and Help.

#include "app/main_window_fixture.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/formula.h"
#include "platform/cursors.h"
#include "platform/desktop.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"
#include "support/mouse.h"

#include <QFile>
#include <QLineEdit>
#include <QButtonGroup>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using support::mouse_drag;

struct View {
    extended x_min, x_max, y_min, y_max;
};

// Fixture for the view tests: it reads and writes the form's four range ends, drives a zoom as a
// command followed by a drag, sends wheel notches to the client and counts painted pixels of the
// form's image.
class ViewCommands : public support::MainWindowTest {
protected:
    // Returns a copy of the four ends, so a value taken before a command still holds the old view
    // after the command changes the form.
    View view() const { return {form->x_min, form->x_max, form->y_min, form->y_max}; }
    // Writes all four ends and then calls out_axes, so a test can start from a known view such as
    // -6..6 by -4..4.
    void set_view(const View& v)
    {
        form->x_min = v.x_min;
        form->x_max = v.x_max;
        form->y_min = v.y_min;
        form->y_max = v.y_max;
        form->out_axes();
    }
    // Each end is compared as a double against one absolute tolerance; a tolerance of 0 requires
    // the ends to be equal after that conversion.
    static void expect_view(const View& got, const View& want, extended tolerance)
    {
        EXPECT_NEAR(double(got.x_min), double(want.x_min), double(tolerance));
        EXPECT_NEAR(double(got.x_max), double(want.x_max), double(tolerance));
        EXPECT_NEAR(double(got.y_min), double(want.y_min), double(tolerance));
        EXPECT_NEAR(double(got.y_max), double(want.y_max), double(tolerance));
    }
    // The command goes first so that the form is in that tool's mode when the drag draws the
    // rectangle; a drag on its own would act in whatever mode was current.
    void zoom(QAction* command, QPoint from, QPoint to)
    {
        command->trigger();
        mouse_drag(*form, from, to);
    }
    // Builds a vertical wheel event at client point (10, 10) and sends it straight to the client,
    // so it is handled before the call returns; +120 is one notch up and -120 one notch down.
    void wheel(int delta)
    {
        QWidget* client = form->client();
        const QPointF at(10, 10);
        QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(client, &event);
    }
    // graph(i) is the i-th pointset, and first_sample_x reads its first sampled x; a change in
    // that value shows that the graph was sampled again.
    tpointset& graph(int i = 0) { return form->pointsets[i]; }
    extended first_sample_x(int i = 0) { return (*graph(i).x_values)[0]; }
    // The rows in column x painted in colour.
    std::set<int> rows_of(const QImage& image, int x, QRgb colour) const
    {
        std::set<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                rows.insert(y);
        return rows;
    }
    // Counts every pixel of the form's image whose RGB is not white; 0 means the paper is blank.
    int painted_pixels() const
    {
        const QImage& image = form->image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++n;
        return n;
    }
};

// ---- range guard ---------------------------------------------------------------------

TEST(ParameterRangeGuard, WidensNarrowAndLimitsWideRanges)
{
    struct Case {
        const char* name;
        extended lower, upper, want_lower, want_upper;
    };
    // Worked cases: the range 1..1.000001 is 1e-6 wide, which is under 1e-5 of 1.000001, so it
    // becomes the midpoint 1.0000005 ± 0.5e-5 × 1.000001. -1e-31..1e-31 widens to ±0.5e-30, which
    // is 1e-30 wide. -1e31..1e31 narrows to ±5e29, which is 1e30 wide.
    const Case cases[] = {
        {"in range", 0, 6.283L, 0, 6.283L},
        {"one sign, narrower than 1e-5 of its end", 1, 1.000001L, 1.0000005L - 0.5e-5L * 1.000001L,
         1.0000005L + 0.5e-5L * 1.000001L},
        {"across 0, narrower than 1e-30", -1e-31L, 1e-31L, -0.5e-30L, 0.5e-30L},
        {"wider than 1e30", -1e31L, 1e31L, -5e29L, 5e29L},
        {"negative, in range", -10, -2, -10, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extended lo = c.lower, hi = c.upper;
        // check_T_overflow changes both ends in place through its reference parameters and returns
        // true for every case here.
        EXPECT_TRUE(TForm2::check_T_overflow(lo, hi));
        // The tolerance is relative: 1e-12 of the larger expected end. For ±5e29 that allows about
        // 5e17, and for ±0.5e-30 it allows about 5e-43.
        const extended scale = std::max(std::fabs(c.want_lower), std::fabs(c.want_upper));
        EXPECT_NEAR(double(lo), double(c.want_lower), 1e-12 * double(scale));
        EXPECT_NEAR(double(hi), double(c.want_upper), 1e-12 * double(scale));
    }
}

// ---- zoom rectangle ----------------------------------------------------------------------

TEST_F(ViewCommands, ZoomInOnARectangleShowsIt)
{
    const View before = view();
    const QPoint from(200, 150), to(203, 153);
    const extended x0 = form->getx(from.x()), x1 = form->getx(to.x());
    // Screen rows grow downward, so the bottom corner (row 153) gives the lower y end and the top
    // corner (row 150) gives the upper one.
    const extended y0 = form->gety(to.y()), y1 = form->gety(from.y());
    // Even a rectangle only three pixels across counts as a zoom; compare the two-pixel case
    // below, which keeps the view.
    zoom(form->Zoomin1, from, to);
    expect_view(view(), {x0, x1, y0, y1}, 1e-12);
    EXPECT_NE(view().x_min, before.x_min);
    EXPECT_EQ(form->tool_mode, -2);
}

// A drag only two pixels wide (columns 300 to 302) keeps the ranges exactly as they are but still
// samples the graph again.
TEST_F(ViewCommands, ZoomOfTwoPixelsOnlyRecalculates)
{
    new_equation("y=x");
    const View before = view();
    // The ranges changed behind the graph's back: a recalculation samples it again.
    View moved = before;
    moved.x_min += 1;
    moved.x_max += 1;
    // The view is shifted by 1 without a recalculation, so the graph's first sample still lies
    // near the old left end, about 1 unit from getx(0).
    set_view(moved);
    zoom(form->Zoomin1, QPoint(300, 100), QPoint(302, 150));
    expect_view(view(), moved, 0);
    // After resampling, the first sample lies within 0.05 of the x at column 0 of the moved view.
    EXPECT_NEAR(double(first_sample_x()), double(form->getx(0)), 0.05);
    EXPECT_EQ(form->tool_mode, -2);
}

TEST_F(ViewCommands, ZoomRectangleDrawnBackwardsGivesTheSameView)
{
    // This first zoom starts from the fixture's view, while the backward one starts from -6..6 by
    // -4..4, so the two views agree only when those starting views are the same.
    zoom(form->Zoomin1, QPoint(150, 120), QPoint(450, 380));
    const View forwards = view();
    form->Recalc1->trigger();
    set_view({-6, 6, -4, 4});
    zoom(form->Zoomin1, QPoint(450, 380), QPoint(150, 120));
    expect_view(view(), forwards, 1e-12);
}

// Scale worked through: 12 units over 400 pixels is 0.03 per pixel, so the 800 columns span 24
// units. Column 300 takes the old left end -6, which gives -6 - 300 × 0.03 = -15 on the left and
// -15 + 24 = 9 on the right.
TEST_F(ViewCommands, EveryWayOfDrawingAZoomRectangleGivesOneView)
{
    // x -6 .. 6 over 800 columns: zooming out onto columns 300 .. 700 puts
    // the old width of 12 into 400 pixels, from -15 to 9.
    struct Corners {
        const char* name;
        QPoint from, to;
    };
    const Corners ways[] = {
        {"top left to bottom right", {300, 100}, {700, 400}},
        {"bottom right to top left", {700, 400}, {300, 100}},
        {"top right to bottom left", {700, 100}, {300, 400}},
        {"bottom left to top right", {300, 400}, {700, 100}},
    };
    for (QAction* command : {form->Zoomin1, form->Zoomout1}) {
        SCOPED_TRACE(command->text().toStdString());
        std::vector<View> views;
        for (const Corners& way : ways) {
            SCOPED_TRACE(way.name);
            // Each way of drawing is reset to the same starting view, so every result can be
            // compared with the first one.
            set_view({-6, 6, -4, 4});
            zoom(command, way.from, way.to);
            views.push_back(view());
            expect_view(views.back(), views.front(), 1e-12);
            // However the corners were ordered, the ends come out sorted.
            EXPECT_LT(view().x_min, view().x_max);
        }
        if (command == form->Zoomout1) {
            EXPECT_NEAR(double(views.front().x_min), -15, 1e-12);
            EXPECT_NEAR(double(views.front().x_max), 9, 1e-12);
        }
    }
}

// The old view is squeezed into a 400 by 300 pixel rectangle; both ranges doubling means the plot
// is twice that rectangle in each direction.
TEST_F(ViewCommands, ZoomOutOntoHalfTheClientAreaDoublesBothRanges)
{
    const View before = view();
    zoom(form->Zoomout1, QPoint(200, 150), QPoint(600, 450));
    const View after = view();
    EXPECT_NEAR(double(after.x_max - after.x_min), double(2 * (before.x_max - before.x_min)), 1e-12);
    EXPECT_NEAR(double(after.y_max - after.y_min), double(2 * (before.y_max - before.y_min)), 1e-12);
    EXPECT_EQ(form->tool_mode, -2);
}

// ---- wheel ------------------------------------------------------------------------------

TEST_F(ViewCommands, WheelDownZoomsOutAboutThePointer)
{
    // The pointer is placed at (400, 300) first, and the wheel zoom is centred on the point under
    // it (cx, cy), not on the event's own position.
    support::mouse_move(*form, QPoint(400, 300));
    const extended cx = form->getx(400), cy = form->gety(300);
    const View before = view();
    wheel(-120);
    const View after = view();
    // One notch down scales each end's distance from the pointer's point by 1.1; for example,
    // x_min -6 with cx 0 becomes -6.6. Only x_min and y_max are checked.
    EXPECT_NEAR(double(after.x_min), double(cx + (before.x_min - cx) * 1.1L), 1e-12);
    EXPECT_NEAR(double(after.y_max), double(cy + (before.y_max - cy) * 1.1L), 1e-12);
}

// Five hundred notches up shrink the view repeatedly; the view must stay usable and keep one
// pixel's worth of x.
TEST_F(ViewCommands, ManyWheelNotchesUpLeaveAComputableView)
{
    new_equation("y=sinx");
    const int samples = graph().x_values->size;
    ASSERT_GT(samples, 100);
    support::ScriptedDialogs script;
    // Information boxes may come up during the notches without failing the script; afterwards only
    // box 121 is ruled out.
    script.allow_information_boxes();
    for (int i = 0; i < 500; ++i)
        wheel(120);
    EXPECT_TRUE(written_range_usable(form->x_min, form->x_max));
    EXPECT_TRUE(written_range_usable(form->y_min, form->y_max));
    // One pixel still moves x.
    EXPECT_LT(form->getx(400), form->getx(401));
    form->Recalc1->trigger();
    // Recalculating at the tiny view gives the same number of samples as at the start.
    EXPECT_EQ(graph().x_values->size, samples);
    EXPECT_FALSE(script.information_box_shown(121));
}

// ---- equal scales -----------------------------------------------------------------------

TEST_F(ViewCommands, EqualScalesWidenTheFinerAxis)
{
    // The plot is set to 600 by 300 pixels. The view -6..6 by -4..4 then gives x 0.02 units per
    // pixel and y about 0.0267. x is the finer axis, so it is widened to y's scale: 600 × 0.0267 =
    // 16 units, from -8 to 8.
    form->plot_left = 10;
    form->plot_right = 610;
    form->plot_top = 64;
    form->plot_bottom = 364;
    form->compute_plot_size();
    ASSERT_EQ(form->plot_width, 600);
    ASSERT_EQ(form->plot_height, 300);
    set_view({-6, 6, -4, 4});
    form->hw11->trigger();
    expect_view(view(), {-8, 8, -4, 4}, 1e-12);
    // From the tool bar, the view is already 1:1.
    form->SpeedButton34->click();
    expect_view(view(), {-8, 8, -4, 4}, 1e-12);
}

// ---- paper ------------------------------------------------------------------------------

TEST_F(ViewCommands, PaperFlagsFollowTheButtons)
{
    struct Case {
        bool axes, dotted, squared, whole_x, whole_y;
        std::int32_t flags;
    };
    // Read in hex, each expected value is a sum: the axes button alone gives 0x0F, dotted adds
    // 0x10, squared adds 0x20, whole_x adds 0x40 and whole_y adds 0x80. Dotted or squared also
    // carry 0x0F. With no button down, the value is 0 even when whole_x and whole_y are set.
    const Case cases[] = {
        {true, false, false, false, false, 15},  {false, true, false, false, false, 31},
        {false, false, true, false, false, 47},  {false, true, true, false, false, 63},
        {false, false, false, false, false, 0},  {true, false, false, true, false, 79},
        {true, false, false, false, true, 143},  {false, false, false, true, true, 0},
    };
    // Any state of the buttons, past the group that keeps one down at most.
    const QSignalBlocker quiet(form->paper_group);
    for (const Case& c : cases) {
        form->SpeedButton9->setChecked(c.axes);
        form->SpeedButton10->setChecked(c.dotted);
        form->SpeedButton11->setChecked(c.squared);
        // Seeding the flags with 0x100 | 0xFF shows that update_paper replaces the whole low byte
        // and leaves bit 0x100 as it was.
        form->axes_flags = 0x100 | 0xFF;
        form->update_paper(c.whole_x, c.whole_y);
        EXPECT_EQ(form->axes_flags, 0x100 | c.flags) << c.axes << c.dotted << c.squared << c.whole_x << c.whole_y;
    }
}

TEST_F(ViewCommands, MenuPutsTheButtonDownAndRepaints)
{
    // The count is taken on the standard paper before the squared paper is drawn, so the squared
    // grid adds painted pixels.
    const int plain = painted_pixels();
    form->Squaredpaper1->trigger();
    EXPECT_TRUE(form->SpeedButton11->isChecked());
    EXPECT_TRUE(form->axes_flags & TForm3::squared_paper);
    EXPECT_GT(painted_pixels(), plain);
    // Releasing every paper button: no axes, labels or paper.
    form->SpeedButton9->setChecked(false);
    form->SpeedButton11->click();
    EXPECT_FALSE(form->SpeedButton11->isChecked());
    EXPECT_EQ(form->axes_flags & 0xFF, 0);
    // With no button down, nothing at all is painted: no axes, no labels and no grid.
    EXPECT_EQ(painted_pixels(), 0);
}

TEST_F(ViewCommands, AtMostOnePaperButtonIsDown)
{
    QToolButton* const standard = form->SpeedButton9;
    QToolButton* const dotted = form->SpeedButton10;
    QToolButton* const squared = form->SpeedButton11;
    struct Step {
        const char* what;
        std::function<void()> act;
        QToolButton* down;  // nullptr: none
        std::int32_t paper;
    };
    // Clicking the button that is already down releases it, leaving none down, while a menu item
    // always puts its button down, even Plain Paper for the standard button.
    const Step steps[] = {
        {"dotted button", [&] { dotted->click(); }, dotted, TForm3::dotted_paper},
        {"squared button", [&] { squared->click(); }, squared, TForm3::squared_paper},
        {"standard button", [&] { standard->click(); }, standard, 0},
        {"standard button again", [&] { standard->click(); }, nullptr, 0},
        {"Squared Paper menu item", [&] { form->Squaredpaper1->trigger(); }, squared, TForm3::squared_paper},
        {"Dotted Paper menu item", [&] { form->Dottedpaper1->trigger(); }, dotted, TForm3::dotted_paper},
        {"Plain Paper menu item", [&] { form->Plainpaper1->trigger(); }, standard, 0},
        {"dotted button twice", [&] { dotted->click(); dotted->click(); }, nullptr, 0},
    };
    ASSERT_TRUE(standard->isChecked());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        for (QToolButton* b : {standard, dotted, squared})
            EXPECT_EQ(b->isChecked(), b == step.down) << b->objectName().toStdString();
        EXPECT_EQ(form->axes_flags & (TForm3::dotted_paper | TForm3::squared_paper), step.paper);
        // The low four bits are set exactly when some button is down; dotted and squared set them
        // as well as their own paper bit.
        EXPECT_EQ((form->axes_flags & 0xF) != 0, step.down != nullptr);
    }
}

// ---- paper drag --------------------------------------------------------------------------

TEST_F(ViewCommands, PaperDragMovesTheCurveWithThePointer)
{
    new_equation("y=sinx");
    // No paper button down: the picture holds the curve alone.
    form->SpeedButton9->setChecked(false);
    form->update_paper(false, false);
    form->refresh_calc(false);
    // copy() is taken because image() refers to the form's live image, which the drag repaints.
    const QImage before = form->image().copy();
    const QRgb colour = platform::to_rgb(graph().pen.colour);
    form->Dragbtn->click();
    EXPECT_EQ(form->tool_mode, 30);
    mouse_drag(*form, QPoint(300, 300), QPoint(400, 300));
    const QImage& after = form->image();
    int same = 0, columns = 0;
    // Every seventh column from 150 to 599 that the curve crosses must show the same rows 100
    // columns to the right after the 100-pixel drag; one column in ten may differ, to allow for
    // the edges.
    for (int x = 150; x < 600; x += 7) {
        const std::set<int> was = rows_of(before, x, colour);
        if (was.empty())
            continue;
        ++columns;
        if (rows_of(after, x + 100, colour) == was)
            ++same;
    }
    // At least 30 sampled columns must hold the curve, so the 90% check rests on enough columns.
    ASSERT_GT(columns, 30);
    EXPECT_GE(same, columns * 9 / 10);
}

TEST_F(ViewCommands, PaperDragMovesTextBoxesWhenTicked)
{
    Tbox_textbox& text = Tbox_textbox::Create(form->textboxes, 100, 200, {"note"}, Ttextbox_style{}, *form,
                                              form->next_tag);
    form->Dragbtn->click();
    // The drag moves the pointer by (+40, -10), and the text box at (100, 200) moves with it to
    // (140, 190).
    mouse_drag(*form, QPoint(300, 300), QPoint(340, 290));
    EXPECT_EQ(text.box.left, 140);
    EXPECT_EQ(text.box.top, 190);
    // Triggering the menu item toggles it off, so the second identical drag leaves the text box
    // where it was.
    form->Movetextboxeswithdrag1->trigger();
    ASSERT_FALSE(form->Movetextboxeswithdrag1->isChecked());
    mouse_drag(*form, QPoint(300, 300), QPoint(340, 290));
    EXPECT_EQ(text.box.left, 140);
}

TEST_F(ViewCommands, PaperClickWithoutMovingKeepsTheView)
{
    const View before = view();
    form->Dragbtn->click();
    support::mouse_click(*form, QPoint(300, 300));
    // A press and release at one point keeps every end exactly as it was, yet the form still
    // records a paper drag as the current drag.
    expect_view(view(), before, 0);
    EXPECT_EQ(form->drag_kind, TForm2::drag::paper);
}

// ---- resizing ---------------------------------------------------------------------------

TEST_F(ViewCommands, ResizeBelowTheSmallestSizeIsEnlargedAndSamplesAgain)
{
    new_equation("y=sinx");
    const int samples = graph().x_values->size;
    // 150 by 120 is below the smallest size, so the window is raised to 200 by 200. The image then
    // covers the client but is hidden, and the graph is sampled again with fewer samples for the
    // narrower plot.
    form->set_client_size(150, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), 200);
    EXPECT_EQ(form->height(), 200);
    ASSERT_NE(form->Image1, nullptr);
    EXPECT_EQ(form->Image1->geometry(), form->client()->rect());
    EXPECT_FALSE(form->Image1->isVisible());
    EXPECT_LT(graph().x_values->size, samples);
    // Growing back to 600 by 400 sizes the image to the new client and samples more than 200
    // points.
    form->set_client_size(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 600, 400));
    EXPECT_GT(graph().x_values->size, 200);
}

TEST_F(ViewCommands, PlacedWindowHasItsClientSizeBeforeItIsShown)
{
    form->hide();
    // Laid out while hidden: the window's height minus its client height is what sits above the
    // client, and it must be between 0 and 99 pixels.
    place_windows();
    const int menu = form->height() - form->client_height();
    EXPECT_EQ(form->client_width(), form->width());
    EXPECT_GE(menu, 0);
    EXPECT_LT(menu, 100);
    // A document read now is traced at that size.
    EXPECT_EQ(form->image().size(), form->client()->size());
}

// ---- exact coordinates ------------------------------------------------------------------------

TEST_F(ViewCommands, TypedCoordinatesOutsideTheViewOrNoNumberGiveTheirBoxes)
{
    // Mode 12 takes a typed point. The x of 100 lies outside the view, which gives box 171; the
    // text "abc" is no number, which gives box 172 with more info "-". In both cases no exact
    // point is used and the mouse is not left down.
    form->set_cursor(12);
    form->Edit4->setText("100");
    form->Edit5->setText("0");
    {
        support::ScriptedDialogs script;
        script.expect_information_box(171);
        form->SpeedButton32Click();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Mouse coordinates must occur within screen area");
    }
    EXPECT_FALSE(form->exact_mouse);
    form->Edit4->setText("abc");
    {
        support::ScriptedDialogs script;
        script.expect_information_box(172);
        form->SpeedButton32Click();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Error occured entering mouse coordinates");
        EXPECT_EQ(script.information_boxes()[0].more_info, "-");
    }
    EXPECT_FALSE(form->exact_mouse);
    EXPECT_FALSE(form->mouse_down);
}

TEST_F(ViewCommands, ExactCoordinateButtonFollowsTheTool)
{
    form->reset_arrow();
    // AppIdle is run after each mode change because the button's enabled state is checked only
    // after it.
    form->AppIdle();
    EXPECT_FALSE(form->exactmousebutton->isEnabled());
    form->set_cursor(12);
    form->AppIdle();
    EXPECT_TRUE(form->exactmousebutton->isEnabled());
    // In a mode that takes no point the button does nothing.
    form->set_cursor(30);
    form->Edit4->setText("abc");
    support::ScriptedDialogs script;
    form->SpeedButton32Click();
    EXPECT_TRUE(script.information_boxes().empty());
}

// ---- commands -------------------------------------------------------------------------------

TEST_F(ViewCommands, ToolCommandsSetModeCursorAndSelectButton)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        int mode;
        bool select_down;
    };
    const Case cases[] = {
        {"Zoom in menu", [this] { form->Zoomin1->trigger(); }, 2, true},
        {"Zoom out menu", [this] { form->Zoomout1->trigger(); }, 3, true},
        {"Zoom in button", [this] { form->SpeedButton15->click(); }, 2, true},
        {"Zoom out button", [this] { form->SpeedButton16->click(); }, 3, true},
        {"Drag", [this] { form->Dragbtn->click(); }, 30, false},
        {"Select", [this] { form->SpeedButton8->click(); }, -2, true},
        {"Initial conditions without an equation", [this] { form->x0y0btnClick(); }, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command starts from the tangent tool's mode 22, with its button down and the mouse
        // marked down, so the test shows what each command resets.
        form->set_cursor(22);
        form->SpeedButton6->setChecked(true);
        form->mouse_down = true;
        c.run();
        EXPECT_EQ(form->tool_mode, c.mode);
        EXPECT_EQ(form->SpeedButton8->isChecked(), c.select_down);
        EXPECT_EQ(form->client()->cursor().shape(), platform::cursor(c.mode).shape());
        // Both zoom modes clear the canvas brush and end the press, as the drag mode ends it too.
        if (c.mode == 2 || c.mode == 3) {
            EXPECT_EQ(form->canvas().brush.style, platform::bsClear);
            EXPECT_FALSE(form->mouse_down);
        }
        if (c.mode == 30) {
            EXPECT_FALSE(form->mouse_down);
        }
    }
}

TEST_F(ViewCommands, ZoomBegunInTheTangentToolEndsInSelectMode)
{
    form->SpeedButton6->click();
    ASSERT_EQ(form->tool_mode, 22);
    // A zoom ends in select mode (-2), not back in the tangent tool where it began.
    zoom(form->Zoomin1, QPoint(200, 200), QPoint(300, 300));
    EXPECT_EQ(form->tool_mode, -2);
}

TEST_F(ViewCommands, SettingsDialogsRecalculateOnlyWhenTheyChangedSettings)
{
    new_equation("y=x");
    struct Case {
        const char* name;
        QAction* command;
        const char* dialog;
        bool changed;
        bool recalculates;
    };
    const Case cases[] = {
        {"environment, changed", form->EnvirementVariables1, "TEnvironmentForm", true, true},
        {"environment, unchanged", form->EnvirementVariables1, "TEnvironmentForm", false, false},
        {"display options, changed", form->Tangentslinestyle1, "TDisplayOptionsForm", true, true},
        {"display options, unchanged", form->Tangentslinestyle1, "TDisplayOptionsForm", false, false},
        {"axes, cancelled", form->Changescale1, "TAxesForm", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The graph is sampled at -6..6, and the view is then moved to -5..7 without resampling. A
        // recalculation therefore moves the first sample about 1 unit right, past old_first + 0.5.
        set_view({-6, 6, -4, 4});
        form->Recalc1->trigger();
        set_view({-5, 7, -4, 4});
        const extended old_first = first_sample_x();
        support::ScriptedDialogs script;
        const bool changed = c.changed;
        // The dialog's handler sets settings_changed and closes it with Ok when something changed,
        // or Cancel when not. A cancelled axes dialog still recalculates.
        script.expect_modal(
            c.dialog, [this, changed](QWidget&) { form->settings_changed = changed; },
            changed ? platform::mrOk : platform::mrCancel);
        c.command->trigger();
        script.verify();
        if (c.recalculates)
            EXPECT_GT(first_sample_x(), old_first + 0.5);
        else
            EXPECT_EQ(first_sample_x(), old_first);
    }
}

// ---- Clear -------------------------------------------------------------------------------

TEST_F(ViewCommands, ClearEmptiesTheDocumentAndKeepsTheVariables)
{
    new_equation("y=ax");
    new_equation("y=sinx");
    // Index 0 is a's place among the variables of y=ax.
    const int a = 0;
    form->variables[a].set_value(3);
    const int variables = form->variables.count();
    form->place_tangent(graph(1), 10, 0.5L, false);
    ASSERT_NE(form->current_tangent, nullptr);
    Tbox_coord::Create(form->coords, 1, 1, *form, form->next_tag);
    Tbox_area::Create(form->areas, 2, 0, 0, *form, form->next_tag);
    Tbox_angle::Create(form->angles, 1, 0, 1, 0, 0, *form, form->next_tag);
    Tbox_textbox::Create(form->textboxes, 10, 100, {"t"}, Ttextbox_style{}, *form, form->next_tag);
    form->scatter_x->add(1);
    form->scatter_y->add(2);
    form->moving_scatter = 0;
    form->file_name = "somewhere.tl2";
    form->setWindowTitle("Kurvex somewhere.tl2");
    form->selected_var = a;
    form->centre_shown = true;
    form->invariant_shown = true;
    // The tag counter is noted so the test can show that Clear does not reset it.
    const int tag = form->next_tag;

    form->Clear1->trigger();

    EXPECT_EQ(form->windowTitle(), "Kurvex");
    EXPECT_TRUE(form->file_name.isEmpty());
    EXPECT_EQ(form->selected_var, -1);
    EXPECT_EQ(form->pointsets.count(), 0);
    EXPECT_EQ(form->de_pointset, nullptr);
    EXPECT_EQ(form->fit_pointset, nullptr);
    EXPECT_EQ(form->param_pointset, nullptr);
    EXPECT_EQ(form->tangents.count(), 2);
    EXPECT_EQ(form->current_tangent, nullptr);
    EXPECT_EQ(form->coords.count() + form->areas.count() + form->angles.count() + form->textboxes.count(), 0);
    EXPECT_EQ(form->wires.count() + form->chalks.count(), 0);
    EXPECT_EQ(form->current_wire, nullptr);
    EXPECT_EQ(form->current_chalk, nullptr);
    EXPECT_FALSE(form->centre_shown);
    EXPECT_FALSE(form->invariant_shown);
    EXPECT_EQ(form->scatter_x->size, 0);
    EXPECT_EQ(form->scatter_y->size, 0);
    EXPECT_EQ(form->moving_scatter, -1);
    // The variables and their values, here a = 3, outlive Clear, and the tag counter keeps
    // counting from where it was.
    EXPECT_EQ(form->variables.count(), variables);
    EXPECT_EQ(form->variables[a].get_value(), 3);
    EXPECT_EQ(form->next_tag, tag);
    // With the selection ended by Clear, the add button is disabled.
    EXPECT_FALSE(form->addbutton->isEnabled());
    // Nothing left pointing into what went: a new equation, a repaint and a move.
    new_equation("y=x");
    form->repaint_now();
    idle_until_done();
    support::mouse_move(*form, QPoint(300, 300));
    EXPECT_EQ(form->pointsets.count(), 1);
}

// ---- Help ----------------------------------------------------------------------------------

class HelpCommand : public ViewCommands {
protected:
    void SetUp() override
    {
        ViewCommands::SetUp();
        previous = platform::set_viewer([this](const QUrl& url) {
            opened.push_back(url);
            return viewer_works;
        });
    }
    void TearDown() override
    {
        platform::set_viewer(previous);
        ViewCommands::TearDown();
    }
    platform::Viewer previous;
    std::vector<QUrl> opened;
    bool viewer_works = true;
};

TEST_F(HelpCommand, OpensTheShippedPageOnly)
{
    ASSERT_TRUE(QFile::exists(TForm2::help_file_path())) << TForm2::help_file_path().toStdString();
    support::ScriptedDialogs script;
    form->Help1->trigger();
    // The Help menu item and the help button must each open the same local file, giving two URLs.
    form->SpeedButton35->click();
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& url : opened) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url, QUrl::fromLocalFile(TForm2::help_file_path()));
    }
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(HelpCommand, FailingViewerOrMissingFileGivesBox157)
{
    // First the viewer fails: box 157 appears, and its more info names the file.
    viewer_works = false;
    {
        support::ScriptedDialogs script;
        script.expect_information_box(157);
        form->Help1->trigger();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Help file not loaded successfully");
        EXPECT_TRUE(script.information_boxes()[0].more_info.contains("kurvex.html"));
    }
    viewer_works = true;
    const QString path = TForm2::help_file_path();
    const QString aside = path + ".aside";
    // The help file is moved aside so that it is missing, and moved back after the second box 157.
    ASSERT_TRUE(QFile::rename(path, aside));
    {
        support::ScriptedDialogs script;
        script.expect_information_box(157);
        form->Help1->trigger();
    }
    ASSERT_TRUE(QFile::rename(aside, path));
    // Only the first attempt reached the viewer; with the file missing, no URL was opened.
    EXPECT_EQ(opened.size(), 1u);
}

// ---- hourglass -------------------------------------------------------------------------------

TEST_F(ViewCommands, HourglassStopsBackToTheToolsCursor)
{
    form->set_cursor(22);
    form->set_hourglass();
    EXPECT_TRUE(form->hourglass_on);
    EXPECT_TRUE(platform::hourglass_shown());
    form->stop_hourglass();
    EXPECT_FALSE(form->hourglass_on);
    EXPECT_FALSE(platform::hourglass_shown());
    // Stopping the hourglass brings back the cursor of the current tool (mode 22), not a default
    // one.
    EXPECT_EQ(form->client()->cursor().shape(), platform::cursor(22).shape());
    // A plot puts it on and takes it off again.
    new_equation("y=x");
    EXPECT_FALSE(form->hourglass_on);
    EXPECT_FALSE(platform::hourglass_shown());
}

} // namespace
