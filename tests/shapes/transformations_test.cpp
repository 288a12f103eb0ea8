// Transformations of the selected shapes and the centre and invariant-line
// markers, on the real main window.

#include "shapes/wire.h"

#include "../app/main_window_fixture.h"
#include "mathlib/errors.h"
#include "plotwindow/papercanvas.h"
#include "shapes/transformation_window.h"
#include "support/mouse.h"
#include "support/recording_canvas.h"
#include "tools/tangent.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using platform::clBlack;
using platform::clWhite;

using Point = std::array<extended, 2>;
using Ends = std::array<extended, 4>;

// Ends are compared as doubles, and every expected value here is exact, so this tolerance allows
// only rounding.
constexpr double tolerance = 1e-15;

// The fixture builds selected shapes, sets the invariant line, and runs a set-up followed by one
// update with a parameter.
class Transformations : public support::MainWindowTest {
protected:
    // A selected closed polygon through the world points.
    Twire& shape(const std::vector<Point>& points)
    {
        Twire& s = Twire::Create(form->wires, *form);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            Ttangent& e = Ttangent::CreateEdge(form->tangents, &s, a[0], a[1], b[0], b[1], form->shape_pen, *form);
            e.selected = true;
            if (!s.first_edge)
                s.first_edge = &e;
        }
        // point_count is one more than the number of points, 5 for the unit square; unlike the
        // window test's helper, s.selected is not set here, only each edge's flag.
        s.point_count = static_cast<std::int32_t>(points.size()) + 1;
        return s;
    }
    Twire& unit_square() { return shape({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }
    void line(Point p1, Point p2)
    {
        form->invariant_x1 = p1[0];
        form->invariant_y1 = p1[1];
        form->invariant_x2 = p2[0];
        form->invariant_y2 = p2[1];
    }
    static std::vector<Ends> ends(const Twire& s)
    {
        std::vector<Ends> all;
        for (const Ttangent* e : s.edges())
            all.push_back({e->x1, e->y1, e->x2, e->y2});
        return all;
    }
    static void expect_ends(const Twire& s, const std::vector<Ends>& expected)
    {
        const std::vector<Ends> got = ends(s);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(double(got[i][k]), double(expected[i][k]), tolerance) << "edge " << i << " end " << k;
    }
    // The image of the shape that a set-up made, the last shape.
    Twire& image() { return form->wires[form->wires.count() - 1]; }
    // The kind is set before setup_new_wires makes images of the selected shapes; update_transform
    // then places each image from its base, so a second update replaces the first rather than
    // adding to it, as StretchAboutTheXAxis shows.
    void transform(int kind, extended x)
    {
        form->transform_type = kind;
        form->setup_new_wires();
        form->update_transform(x);
    }
    QPoint pixel_of(extended x, extended y)
    {
        int out = 0;
        // The value left in out is not used.
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    platform::Colour pixel(QPoint p) { return form->canvas().pixel(p.x(), p.y()); }
    void paint()
    {
        // repaint_now followed by idle_until_done, so any staged drawing is on the canvas before
        // pixels are read.
        form->repaint_now();
        idle_until_done();
    }
};

TEST_F(Transformations, ToolbarButtonsSetModeAndKind)
{
    struct Case {
        QToolButton* TForm2::*button;
        int mode, kind;
    };
    // The main toolbar's buttons 24 to 28 give the same modes and kinds as the window's
    // SpeedButton1 to SpeedButton5; with no shapes, clicking them creates no wires.
    const Case cases[] = {{&TForm2::SpeedButton24, 16, 1}, {&TForm2::SpeedButton25, 17, 2},
                          {&TForm2::SpeedButton26, 18, 4}, {&TForm2::SpeedButton27, 19, 5},
                          {&TForm2::SpeedButton28, 20, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        (form->*c.button)->click();
        EXPECT_EQ(form->tool_mode, c.mode);
        EXPECT_EQ(form->transform_type, c.kind);
        EXPECT_EQ(form->wires.count(), 0);
    }
}

TEST_F(Transformations, APositiveRotationTurnsClockwise)
{
    Twire& base = unit_square();
    const auto before = ends(base);
    form->rotate_centre_x = form->rotate_centre_y = 0;
    transform(1, 90);
    ASSERT_EQ(form->wires.count(), 2);
    Twire& turned = image();
    EXPECT_TRUE(turned.selected);
    EXPECT_EQ(turned.base_wire, &base);
    // (1, 0) -> (0, -1), (0, 1) -> (1, 0).
    expect_ends(turned, {{0, 0, 0, -1}, {0, -1, 1, -1}, {1, -1, 1, 0}, {1, 0, 0, 0}});
    // Making an image deselects its base, so a later transformation works on the image.
    EXPECT_FALSE(base.selected);
    EXPECT_EQ(ends(base), before);
    EXPECT_TRUE(form->wires_changed);
    EXPECT_TRUE(form->repaint_requested);
    // Equations follow the ends: the first edge is now the line x = 0.
    EXPECT_TRUE(turned.first_edge->line.vertical);
}

TEST_F(Transformations, NeutralParametersLeaveTheImageOnItsBase)
{
    struct Case {
        const char* what;
        int kind;
        extended x;
    };
    // The centres, line and vector are all set off their trivial values, so only the neutral
    // parameter can leave the image on its base.
    const Case cases[] = {{"enlarge by 1", 4, 1}, {"stretch by 1", 6, 1}, {"shear by 0", 8, 0},
                          {"translate by 0", 10, 0}, {"rotate by 0", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears the wires first, so image() is always this case's image.
        form->wires.clear();
        Twire& base = shape({{0.3L, -1.7L}, {2.9L, 0.4L}, {-1.2L, 2.2L}});
        form->rotate_centre_x = 2.5L;
        form->rotate_centre_y = -3;
        form->enlarge_centre_x = -4;
        form->enlarge_centre_y = 1.25L;
        line({1, 1}, {2, 3.5L});
        Form12->Edit6->setText("2");
        Form12->Edit7->setText("-5");
        transform(c.kind, c.x);
        expect_ends(image(), ends(base));
    }
}

TEST_F(Transformations, StretchAboutTheXAxis)
{
    line({0, 0}, {1, 0});
    Twire& base = shape({{0.5L, 1}, {2, -1.5L}, {-1, 3}});
    // Factor 0 moves every end onto the x axis; -1 then mirrors the base: (0.5, 1) goes to (0.5,
    // 0) and then to (0.5, -1), placed from the base each time.
    transform(6, 0);
    expect_ends(image(), {{0.5L, 0, 2, 0}, {2, 0, -1, 0}, {-1, 0, 0.5L, 0}});
    form->update_transform(-1);
    expect_ends(image(), {{0.5L, -1, 2, 1.5L}, {2, 1.5L, -1, -3}, {-1, -3, 0.5L, -1}});
    EXPECT_EQ(ends(base)[0], (Ends{0.5L, 1, 2, -1.5L}));
}

TEST_F(Transformations, ShearMovesEachSideAlongTheLine)
{
    // The same line with its two points in either order must give the same shear.
    for (const auto& [p1, p2] : {std::pair<Point, Point>{{0, 0}, {1, 0}}, std::pair<Point, Point>{{1, 0}, {0, 0}}}) {
        form->wires.clear();
        line(p1, p2);
        shape({{0, 1}, {0, -1}, {3, 0}});
        // Factor 2 moves each point along the x axis by twice its distance from it: (0, 1) to (2,
        // 1), (0, -1) to (-2, -1), with (3, 0) on the line fixed.
        transform(8, 2);
        expect_ends(image(), {{2, 1, -2, -1}, {-2, -1, 3, 0}, {3, 0, 2, 1}});
    }
}

TEST_F(Transformations, EnlargeAndTranslate)
{
    shape({{1, 1}, {3, 1}, {1, 2}});
    form->enlarge_centre_x = 1;
    form->enlarge_centre_y = 0;
    // Enlargement by 3 from (1, 0) triples each offset: (3, 1) has offset (2, 1), giving (1, 0) +
    // (6, 3) = (7, 3).
    transform(4, 3);
    expect_ends(image(), {{1, 3, 7, 3}, {7, 3, 1, 6}, {1, 6, 1, 3}});

    form->wires.clear();
    shape({{1, 1}, {3, 1}, {1, 2}});
    Form12->Edit6->setText("0.5");
    Form12->Edit7->setText("-1");
    // The parameter scales the vector: 4 * (0.5, -1) = (2, -4), moving (1, 1) to (3, -3).
    transform(10, 4);
    expect_ends(image(), {{3, -3, 5, -3}, {5, -3, 3, -2}, {3, -2, 3, -3}});
}

TEST_F(Transformations, AReflectionMirrorsEveryEnd)
{
    Twire& base = shape({{0.5L, -1}, {3, 0.25L}, {-2, 2}});
    line({0, 1}, {2, 2});  // y = x / 2 + 1
    // The reflection ends with tool_mode -2 and leaves the mirror line marked.
    form->set_cursor(17);
    form->reflect_wires();
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->invariant_shown);
    EXPECT_TRUE(form->status_text(2).startsWith("Mirror Line: "));
    ASSERT_EQ(form->wires.count(), 2);
    EXPECT_EQ(image().base_wire, &base);
    // P' = 2F - P, F the foot on the line (direction (2, 1)/sqrt 5 through (0, 1)).
    const auto mirror = [](extended px, extended py) {
        // With the line through (0, 1) along (2, 1), the foot is F = (2t, 1 + t); for (0.5, -1), t
        // = (1 - 2) / 5 = -0.2, F = (-0.4, 0.8), and 2F - P = (-1.3, 2.6).
        const extended t = ((px - 0) * 2 + (py - 1) * 1) / 5;
        return Point{2 * (2 * t) - px, 2 * (1 + t) - py};
    };
    std::vector<Ends> expected;
    for (const Ends& e : ends(base)) {
        const Point a = mirror(e[0], e[1]), b = mirror(e[2], e[3]);
        expected.push_back({a[0], a[1], b[0], b[1]});
    }
    expect_ends(image(), expected);
}

TEST_F(Transformations, AReflectionWithoutShapesShowsOnlyTheLine)
{
    // Between (1, 1) and (3, 3) the line y = x crosses white paper.
    const QRect away(pixel_of(1, 3), pixel_of(3, 1));
    // No black in the square before, so any black after comes from the line alone.
    ASSERT_EQ(support::count_colour(form->canvas().image(), clBlack, away), 0);
    line({-1, -1}, {1, 1});
    form->reflect_wires();
    EXPECT_EQ(form->wires.count(), 0);
    EXPECT_EQ(form->tangents.count(), 2);
    EXPECT_TRUE(form->status_text(2).startsWith("Mirror Line: "));
    paint();
    // Dots of three pixels along the diagonal of the square.
    const int black = support::count_colour(form->canvas().image(), clBlack, away);
    // The diagonal meets about one pixel per column, and a dotted pen marks about half of them, so
    // the count lies between a third and two thirds of the width.
    EXPECT_GT(black, away.width() / 3);
    EXPECT_LT(black, away.width() * 2 / 3);
}

TEST_F(Transformations, ASecondTransformationMovesTheNewImage)
{
    Twire& base = unit_square();
    form->rotate_centre_x = form->rotate_centre_y = 0;
    transform(1, 90);
    Twire& first = image();
    const auto first_ends = ends(first);
    Form12->Edit6->setText("1");
    Form12->Edit7->setText("0");
    // The second set-up uses the first image, the selected one, as its base; the vector (1, 0)
    // times 2 moves the turned square by (2, 0).
    transform(10, 2);
    ASSERT_EQ(form->wires.count(), 3);
    Twire& second = image();
    EXPECT_EQ(second.base_wire, &first);
    EXPECT_FALSE(first.selected);
    EXPECT_FALSE(base.selected);
    EXPECT_EQ(ends(first), first_ends);
    expect_ends(second, {{2, 0, 2, -1}, {2, -1, 3, -1}, {3, -1, 3, 0}, {3, 0, 2, 0}});
}

TEST_F(Transformations, AVectorThatDoesNotParseStopsTheTranslation)
{
    unit_square();
    Form12->Edit6->setText("1");
    Form12->Edit7->setText("0");
    transform(10, 1);
    const auto moved = ends(image());
    Form12->Edit6->setText("abc");
    // The vector is read during the update, so the text that is no number throws EConvertError and
    // the image keeps its earlier translation.
    EXPECT_THROW(form->update_transform(2), EConvertError);
    EXPECT_EQ(ends(image()), moved);
}

TEST_F(Transformations, AnEdgeWithoutABaseStaysWhereItIs)
{
    unit_square();
    form->rotate_centre_x = form->rotate_centre_y = 0;
    form->transform_type = 1;
    form->setup_new_wires();
    Twire& turned = image();
    // A vertex added while the image is the shape being entered.
    Ttangent& extra = Ttangent::CreateEdge(form->tangents, &turned, 0, 1, 5, 5, form->shape_pen, *form);
    extra.selected = true;
    ++turned.point_count;
    form->update_transform(90);
    EXPECT_EQ(extra.x1, 0);
    EXPECT_EQ(extra.y2, 5);
    EXPECT_NEAR(double(turned.first_edge->y2), -1, tolerance);
    // Its base gone, an image's edges stay too.
    form->free_wire(form->wires[0]);
    form->update_transform(45);
    EXPECT_NEAR(double(turned.first_edge->y2), -1, tolerance);
}

TEST_F(Transformations, TheCentreMarkerAndItsRubout)
{
    const QPoint c = pixel_of(2.5L, 2.5L);
    form->transform_type = 1;
    form->rotate_centre_x = form->rotate_centre_y = 2.5L;
    form->label_centre(*form->screen_canvas, 2.5L, 2.5L);
    // Offsets from the centre pixel that the marks cover, then offsets next to them that stay
    // white; the word starts 14 pixels to the right and must darken more than 20 pixels of its 40
    // x 14 box.
    for (const QPoint d : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(3, 3), QPoint(7, 7), QPoint(11, 7)})
        EXPECT_EQ(pixel(c + d), clBlack) << d.x() << "," << d.y();
    for (const QPoint d : {QPoint(5, 0), QPoint(0, 5), QPoint(12, 7), QPoint(3, 0) + QPoint(0, 2)})
        EXPECT_EQ(pixel(c + d), clWhite) << d.x() << "," << d.y();
    const QRect word(c.x() + 14, c.y(), 40, 14);
    EXPECT_LT(support::count_colour(form->canvas().image(), clWhite, word), word.width() * word.height() - 20);

    // The rubout repaints 42 x 12 pixels from the centre, not the whole word.
    form->set_centre_shown();
    // Black pixels placed just inside and just outside the 42 x 12 rubout area show its exact
    // extent: (41, 11) is repainted white, (42, 0) and (0, 12) stay black.
    for (const QPoint d : {QPoint(41, 11), QPoint(42, 0), QPoint(0, 12)})
        form->canvas().set_pixel(c.x() + d.x(), c.y() + d.y(), clBlack);
    form->rubout_centre();
    EXPECT_FALSE(form->centre_shown);
    EXPECT_EQ(pixel(c + QPoint(3, 3)), clWhite);
    EXPECT_EQ(pixel(c + QPoint(41, 11)), clWhite);
    EXPECT_EQ(pixel(c + QPoint(42, 0)), clBlack);
    EXPECT_EQ(pixel(c + QPoint(0, 12)), clBlack);
}

TEST_F(Transformations, TheInvariantLineErasedLeavesThePaperAsItWas)
{
    // A row just inside the top of the view, white paper but for the y axis.
    const extended y = form->y_top - 2 * form->pixel_size();
    const QRect row(0, pixel_of(0, y).y(), form->client_width(), 1);
    const QImage before = form->canvas().image().copy();
    ASSERT_GE(support::count_colour(before, clWhite, row), form->client_width() - 20);
    line({0, y}, {1, y});
    form->show_invariant(*form->screen_canvas);
    form->set_invariant_shown();
    // Showing the line records its end in the preview fields, with preview_y1 equal to y.
    EXPECT_EQ(form->preview_y1, y);
    // Dots of three pixels.
    const int black = support::count_colour(form->canvas().image(), clBlack, row);
    EXPECT_GT(black, form->client_width() / 3);
    EXPECT_LT(black, form->client_width() * 2 / 3);
    form->rubout_invariant();
    EXPECT_FALSE(form->invariant_shown);
    // An empty difference means the rubout gave back the row exactly as before.
    EXPECT_EQ(support::image_difference(form->canvas().image(), before), "");
}

// Erasing a marker gives back what lay under it: axes, grid, graphs, boxes.
class MarkerErasing : public Transformations {
protected:
    void SetUp() override
    {
        Transformations::SetUp();
        // Grid, a graph with its label box, a selected triangle across the y axis.
        form->axes_flags |= TForm3::squared_paper;
        new_equation("y=2x+1");
        shape({{-1, -2}, {3, -1}, {2, 3}});
        paint();
    }
    // A point pressed through the exact-coordinates command.
    void typed_press(const char* x, const char* y)
    {
        form->Edit4->setText(x);
        form->Edit5->setText(y);
        // Sets Edit4 and Edit5 and runs the exact-coordinates command, as if that point had been
        // clicked.
        form->SpeedButton32Click();
    }
    QImage screen() { return form->canvas().image().copy(); }
    // The pixels of the axes' colour in a column or a row of the screen.
    int axis_pixels(const QRect& area)
    {
        return support::count_colour(form->canvas().image(), form->axes_pen.colour, area);
    }
};

TEST_F(MarkerErasing, ReflectingInTheYAxisThenRotatingAboutTheOriginLeavesTheAxesWhole)
{
    const QPoint origin = pixel_of(0, 0);
    const QRect y_axis(origin.x(), 0, 1, form->client_height());
    // The screen against a full paint (which it then shows) within the
    // area, and against the screen as it was (seen) outside it.
    const auto erased_within = [&](const QRect& area, const QImage& seen) {
        const QImage erased = screen();
        const int axis = axis_pixels(area);
        const QImage outside = [&] {
            QImage i = erased.copy();
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    i.setPixel(x, y, seen.pixel(x, y));
            return i;
        }();
        EXPECT_EQ(support::image_difference(outside, seen), "") << "changed off the marker";
        form->repaint_now();
        EXPECT_EQ(axis, axis_pixels(area)) << "axis pixels";
        EXPECT_GT(axis, 0);
        EXPECT_EQ(support::image_difference(erased.copy(area), screen().copy(area)), "");
    };

    form->SpeedButton25Click();
    // The two typed points set the mirror line to the y axis, so the marker lies on the axis
    // column.
    typed_press("0", "0");
    typed_press("0", "1");
    ASSERT_TRUE(form->invariant_shown);
    ASSERT_EQ(form->preview_x1, 0);
    ASSERT_EQ(form->preview_x2, 0);
    idle_until_done(); // the reflection's staged repaint draws the mirror line
    const QImage with_line = screen();
    // While the dotted line lies over the axis, fewer than half of the column's pixels show the
    // axis colour.
    ASSERT_LT(axis_pixels(y_axis), form->client_height() / 2) << "the dotted line over the axis";

    // Rotate: the mirror line goes.
    Form12->SpeedButton1->click();
    EXPECT_FALSE(form->invariant_shown);
    {
        SCOPED_TRACE("the mirror line erased");
        erased_within(y_axis, with_line);
    }

    // The centre at the origin, its marker over both axes; Rotate again erases it.
    typed_press("0", "0");
    ASSERT_TRUE(form->centre_shown);
    ASSERT_EQ(form->rotate_centre_x, 0);
    ASSERT_EQ(form->rotate_centre_y, 0);
    // The marks and the word, 42 x 12 pixels; the axis stays whole under the word.
    const QRect marker(origin, QSize(42, 12));
    const QRect x_axis_under_word(origin.x() + 14, origin.y(), 42 - 14, 1);
    // Every pixel of the x axis from 14 to 42 pixels right of the origin must keep the axis colour
    // while the word is shown.
    EXPECT_EQ(axis_pixels(x_axis_under_word), x_axis_under_word.width()) << "a gap in the x axis by the word";
    const QImage with_centre = screen();
    Form12->SpeedButton1->click();
    EXPECT_FALSE(form->centre_shown);
    {
        SCOPED_TRACE("the centre erased");
        EXPECT_EQ(axis_pixels(x_axis_under_word), x_axis_under_word.width());
        erased_within(marker, with_centre);
    }
}

TEST_F(MarkerErasing, ALineStillShownGoesBeforeTheNextLineIsPicked)
{
    const QRect y_axis(pixel_of(0, 0).x(), 0, 1, form->client_height());
    const int axis = axis_pixels(y_axis);
    form->SpeedButton25Click();
    typed_press("0", "0");
    typed_press("0", "1");
    idle_until_done(); // the mirror line over the y axis
    ASSERT_LT(axis_pixels(y_axis), axis / 2);

    // Reflect from the main toolbar: its first point, then the preview of y = 2.
    form->SpeedButton25Click();
    typed_press("1", "2");
    support::mouse_move(*form, pixel_of(3, 2));
    ASSERT_TRUE(form->invariant_shown);
    // The axis whole again but where the preview and the mirror image cross it.
    EXPECT_GE(axis_pixels(y_axis), axis - 6);
}

TEST_F(MarkerErasing, AnErasedMirrorLineGivesBackEveryPixelUnderIt)
{
    struct Case {
        const char* name;
        Point p1, p2;
    };
    const Case cases[] = {
        {"on the y axis", {0, 0}, {0, 1}},
        {"on the x axis", {0, 0}, {1, 0}},
        {"on a grid line and through a tick label", {0, 2}, {1, 2}},
        {"across the graph, the triangle and the axes", {-3, 5}, {4, -2}},
        {"through the label box", {0, 3.6L}, {1, 3.6L}},
        {"along the graph", {0, 1}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh full paint before each case, so each line is erased against the picture it was
        // drawn over.
        form->repaint_now();
        const QImage full_paint = screen();
        line(c.p1, c.p2);
        form->show_invariant(*form->screen_canvas);
        form->set_invariant_shown();
        ASSERT_NE(support::image_difference(screen(), full_paint), "") << "the line is drawn";
        form->rubout_invariant();
        EXPECT_FALSE(form->invariant_shown);
        EXPECT_EQ(support::image_difference(screen(), full_paint), "");
    }
}

TEST_F(MarkerErasing, AnErasedCentreGivesBackEveryPixelUnderItsMarksAndItsWord)
{
    struct Case {
        int kind;
        Point centre;
    };
    // On the origin, on the x axis, on the y axis beside a tick label, on
    // the graph, under the label box.
    const Case cases[] = {{1, {0, 0}}, {4, {2, 0}}, {1, {0, -3}}, {4, {-0.5L, 0}}, {1, {4.6L, 3.8L}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.centre[0]));
        form->repaint_now();
        const QImage full_paint = screen();
        form->transform_type = c.kind;
        (c.kind == 1 ? form->rotate_centre_x : form->enlarge_centre_x) = c.centre[0];
        (c.kind == 1 ? form->rotate_centre_y : form->enlarge_centre_y) = c.centre[1];
        form->set_centre_shown();
        form->label_centre(*form->screen_canvas, c.centre[0], c.centre[1]);
        ASSERT_NE(support::image_difference(screen(), full_paint), "");
        form->rubout_centre();
        EXPECT_FALSE(form->centre_shown);
        EXPECT_EQ(support::image_difference(screen(), full_paint), "");
    }
}

TEST_F(Transformations, TheLayerDrawsTheMarkerThatIsShown)
{
    enum Expect { nothing, the_line, enlarge_centre, rotate_centre };
    struct Case {
        int kind;
        bool invariant, centre;
        Expect expect;
    };
    const Case cases[] = {{1, false, true, rotate_centre}, {4, false, true, enlarge_centre},
                          {6, false, true, nothing},       {8, true, false, the_line},
                          {1, true, false, the_line},       {4, false, false, nothing}};
    form->rotate_centre_x = form->rotate_centre_y = 1;
    form->enlarge_centre_x = -2;
    form->enlarge_centre_y = 1;
    line({-5, -3}, {5, -3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // An offscreen canvas for each case, so one case's drawing cannot show in the next.
        support::RecordingCanvas paper(form->client_width(), form->client_height());
        Tpapercanvas surface(paper.canvas(), true, 1, 1);
        form->transform_type = c.kind;
        form->invariant_shown = c.invariant;
        form->centre_shown = c.centre;
        form->show_invariant_or_centre(surface);
        const auto black_at = [&](extended x, extended y) {
            const QPoint p = pixel_of(x, y);
            // (3, 3) from a centre is one of the marker's black pixels, as
            // TheCentreMarkerAndItsRubout shows.
            return paper.pixel(p.x() + 3, p.y() + 3) == clBlack;
        };
        EXPECT_EQ(black_at(1, 1), c.expect == rotate_centre);
        EXPECT_EQ(black_at(-2, 1), c.expect == enlarge_centre);
        // The line is drawn whenever its flag is set, for kind 8 and for kind 1; kind 6 with the
        // centre flag draws nothing.
        EXPECT_EQ(support::count_colour(paper.image(), clBlack) > 100, c.expect == the_line);
        if (c.expect == nothing) {
            EXPECT_EQ(support::count_colour(paper.image(), clBlack), 0);
        }
    }
}

TEST_F(Transformations, MarkersClearEachOther)
{
    // At most one marker flag is set at a time: setting either clears the other.
    form->set_centre_shown();
    EXPECT_TRUE(form->centre_shown);
    form->set_invariant_shown();
    EXPECT_TRUE(form->invariant_shown);
    EXPECT_FALSE(form->centre_shown);
    form->set_centre_shown();
    EXPECT_FALSE(form->invariant_shown);
}

TEST(NotCopyPen, EveryPixelTakesTheInverseOfItsCopyColour)
{
    support::RecordingCanvas paper(40, 3);
    platform::Canvas& c = paper.canvas();
    // The red pixel lies under a dot; after the line it reads black like its neighbours, so the
    // pixel below does not affect the result.
    c.set_pixel(5, 1, platform::clRed);
    c.pen = platform::Pen{clBlack, 1, platform::psDot, platform::pmNotCopy};
    c.brush = platform::Brush{clWhite, platform::bsSolid};
    c.moveto(0, 1);
    c.lineto(30, 1);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(paper.pixel(x, 1), (x / 3) % 2 == 0 ? clWhite : clBlack) << x;
    // lineto stops short of its end point, so pixel 30 stays white.
    EXPECT_EQ(paper.pixel(30, 1), clWhite);
    c.pen = platform::Pen{platform::clRed, 1, platform::psSolid, platform::pmNotCopy};
    c.moveto(0, 0);
    c.lineto(2, 0);
    // Not-copy with a solid red pen gives aqua, the inverse of red.
    EXPECT_EQ(paper.pixel(0, 0), platform::clAqua);
}

} // namespace
