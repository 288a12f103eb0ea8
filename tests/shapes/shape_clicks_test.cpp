// The shape and transformation tools through the real mouse handlers:
// selecting in select mode, entering vertices, centre clicks with their
// slider presets, and the two-click mirror and invariant lines.

#include "shapes/wire.h"

#include "../app/main_window_fixture.h"
#include "mathlib/number_format.h"
#include "shapes/transformation_window.h"
#include "support/mouse.h"
#include "support/recording_canvas.h"
#include "tools/tangent.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using support::mouse_click;
using support::mouse_move;
using Ends = std::array<extended, 4>;

// Fixture that drives the shape and transformation tools through the same click and move helpers a
// user's mouse would reach, then reads the resulting wires, edge ends, tool state, status text and
// canvas pixels.
class ShapeClicks : public support::MainWindowTest {
protected:
    // "Enter a shape", then a click at each pixel; the shape entered.
    Twire& enter(const std::vector<QPoint>& vertices)
    {
        // The button handler is called directly, not clicked; it makes a new shape current, which
        // is captured before any vertex click can change current_wire.
        form->SpeedButton23Click();
        Twire* shape = form->current_wire;
        EXPECT_NE(shape, nullptr);
        for (const QPoint& p : vertices)
            mouse_click(*form, p);
        return *shape;
    }
    // A closed triangle; the last shape.
    Twire& triangle(QPoint a, QPoint b, QPoint c)
    {
        // Repeating the first pixel closes the shape, because a vertex within two pixels of the
        // first snaps onto it exactly (see the vertex test below).
        enter({a, b, c, a});
        // Returns the last entry of form->wires, the shape the four clicks just closed, rather
        // than the pointer enter() captured.
        return form->wires[form->wires.count() - 1];
    }
    // The typed point pressed through the exact-coordinates command.
    void typed_press(const char* x, const char* y)
    {
        // The typed text goes into the two coordinate edits, and the command reads them when
        // pressed, so both must be set before the press.
        form->Edit4->setText(x);
        form->Edit5->setText(y);
        form->SpeedButton32Click();
    }
    QPoint pixel_of(extended x, extended y) const
    {
        // screenx and screeny report through this out-argument, which the helper ignores; only the
        // pixel is returned.
        int out = 0;
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    // Collects each edge's ends as (x1, y1, x2, y2) in edge order, so two shapes compare equal
    // with == only if every coordinate matches exactly.
    static std::vector<Ends> ends(const Twire& shape)
    {
        std::vector<Ends> all;
        for (const Ttangent* e : shape.edges())
            all.push_back({e->x1, e->y1, e->x2, e->y2});
        return all;
    }
    Twire& last_shape() { return form->wires[form->wires.count() - 1]; }
    // The position in form->tangents, which is the value near_line holds for the edge nearest a
    // click.
    int index_of(const Ttangent* line) const { return form->tangents.index_of(line); }
    void paint()
    {
        // Waiting until idle lets the repaint finish before any test reads canvas pixels.
        form->repaint_now();
        idle_until_done();
    }

    // A triangle whose top edge runs from (620,200) to (780,200), with its apex 60 pixels below at
    // (700,260).
    const QPoint a{620, 200}, b{780, 200}, c{700, 260};
};

// ---- select mode ---------------------------------------------------------------------

TEST_F(ShapeClicks, ASelectClickFarFromAShapeTogglesItWhenItsEdgeIsNearest)
{
    Twire& shape = triangle(a, b, c);
    ASSERT_TRUE(shape.selected);
    form->reset_arrow();
    const Ttangent& top = *shape.edges().front();
    // The top edge is at row 200, so the perpendicular distance from (700,100) to it is 200 − 100
    // = 100 pixels, which the check below allows to within 1.
    const QPoint click(700, 100);  // 100 pixels above the top edge

    mouse_click(*form, click);
    ASSERT_EQ(form->near_line, index_of(&top));
    EXPECT_NEAR(double(form->near_line_dist), 100, 1);
    EXPECT_FALSE(shape.selected);
    // Handles hidden, the edge drawn again over them.
    EXPECT_EQ(form->canvas().pixel(a.x() - 2, a.y() - 2), platform::clWhite);
    EXPECT_EQ(form->tool_mode, -2);

    // The same click again toggles the selection back on and redraws the handle.
    mouse_click(*form, click);
    EXPECT_TRUE(shape.selected);
    EXPECT_EQ(form->canvas().pixel(a.x() - 2, a.y() - 2), platform::clBlack);
}

TEST_F(ShapeClicks, ASelectClickNearerToAGraphLeavesTheShapes)
{
    Twire& shape = triangle(a, b, c);
    form->reset_arrow();
    // A horizontal graph less than 100 pixels above the click, the edge 100
    // below it.
    const int level = int(std::lround(double(form->gety(40))));
    new_equation("y=" + std::to_string(level));
    paint();
    ASSERT_EQ(form->pointsets.count(), 1);
    ASSERT_LT(std::abs(pixel_of(0, level).y() - 100), 100);
    mouse_click(*form, {700, 100});
    ASSERT_EQ(form->near_graph, 0);
    // The graph is nearer than the edge, so the click goes to the graph and the shape keeps its
    // selection.
    ASSERT_LT(form->near_graph_dist, form->near_line_dist);
    EXPECT_TRUE(shape.selected);
}

TEST_F(ShapeClicks, ASelectClickWithoutShapesOrGraphsDoesNothing)
{
    form->reset_arrow();
    mouse_click(*form, {700, 100});
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_EQ(form->wires.count(), 0);
}

// ---- vertices ------------------------------------------------------------------------

TEST_F(ShapeClicks, AVertexWithinTwoPixelsOfTheFirstClosesExactlyOnIt)
{
    struct Case {
        int dx, dy;
        bool closes;
    };
    // The expected results test each axis separately: (2,2) is 2.83 pixels away and still closes,
    // while (3,0), only 3 pixels away, does not.
    const Case cases[] = {{2, 2, true}, {-2, -1, true}, {3, 0, false}, {0, 3, false}, {3, 3, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.dx) + "," + std::to_string(k.dy));
        Twire& shape = enter({{200, 200}, {300, 200}, {250, 300}, {200 + k.dx, 200 + k.dy}});
        EXPECT_EQ(form->tool_mode, 15);
        // point_count includes the closing vertex, so four points make only three edges.
        EXPECT_EQ(shape.point_count, 4);
        const std::vector<Ttangent*> edges = shape.edges();
        ASSERT_EQ(edges.size(), 3u);
        EXPECT_EQ(shape.first_edge, edges.front());
        // Closed means the last edge ends exactly where the first edge starts, with no tolerance.
        const bool closed = edges.back()->x2 == edges.front()->x1 && edges.back()->y2 == edges.front()->y1;
        EXPECT_EQ(closed, k.closes);
        // A snapped end lands on the first vertex's pixel, (200,200); an unsnapped one stays at
        // the pixel clicked.
        EXPECT_EQ(pixel_of(edges.back()->x2, edges.back()->y2),
                  k.closes ? QPoint(200, 200) : QPoint(200 + k.dx, 200 + k.dy));
        for (const Ttangent* e : edges)
            EXPECT_TRUE(e->selected);
        // The vertex mark, black around the pixel.
        EXPECT_EQ(form->canvas().pixel(250 - 2, 300 + 1), platform::clBlack);
    }
}

// Disabled: TForm2::shape_vertex still applies the closing snap to typed
// points; this is the behaviour a typed vertex must have.
TEST_F(ShapeClicks, TypedCoordinatesNeverSnap)
{
    form->SpeedButton23Click();
    typed_press("1", "1");
    mouse_click(*form, pixel_of(3, 1));
    mouse_click(*form, pixel_of(2, 3));
    // A typed point a hair from the first vertex stays where it was typed.
    const extended hair = form->pixel_size() / 4;
    const std::string x = std::to_string(double(1 + hair));
    typed_press(x.c_str(), "1");
    Twire& shape = *form->current_wire;
    ASSERT_EQ(shape.point_count, 4);
    const Ttangent& last = *shape.edges().back();
    EXPECT_NEAR(double(last.x2), std::stod(x), 1e-12);
    EXPECT_NE(last.x2, shape.edges().front()->x1);
    EXPECT_EQ(last.y2, 1);
}

TEST_F(ShapeClicks, AfterAWheelZoomTheSnapClosesOnTheFirstVertex)
{
    Twire& shape = enter({{200, 200}, {300, 200}, {250, 300}});
    // The first vertex's world coordinates are taken before the zoom, because afterwards they map
    // to a different pixel.
    const extended fx = shape.edges().front()->x1, fy = shape.edges().front()->y1;
    mouse_move(*form, {500, 400});
    form->wheel_zoom(false);
    const QPoint first = pixel_of(fx, fy);
    // The zoom must move the first vertex off (200,200); otherwise the click below would not show
    // that the snap is recomputed at the new scale.
    ASSERT_NE(first, QPoint(200, 200));
    // An offset of (2,−2) is within two pixels on each axis at the new scale, so the last edge
    // must end exactly on (fx, fy).
    mouse_click(*form, first + QPoint(2, -2));
    const Ttangent& last = *shape.edges().back();
    EXPECT_EQ(last.x2, fx);
    EXPECT_EQ(last.y2, fy);
}

TEST_F(ShapeClicks, AVertexPressAfterClearStartsANewShape)
{
    enter({{200, 200}, {300, 200}});
    form->Clear1Click();
    ASSERT_EQ(form->current_wire, nullptr);
    // Mode 15 is the mode the vertex test shows after entering vertices, so the clicks below go to
    // vertex entry with no shape current.
    form->set_cursor(15);
    mouse_click(*form, {400, 400});
    mouse_click(*form, {450, 400});
    ASSERT_NE(form->current_wire, nullptr);
    ASSERT_EQ(form->wires.count(), 1);
    Twire& shape = form->wires[0];
    EXPECT_EQ(form->current_wire, &shape);
    EXPECT_EQ(shape.point_count, 2);
    ASSERT_EQ(shape.edges().size(), 1u);
    EXPECT_EQ(pixel_of(shape.edges()[0]->x1, shape.edges()[0]->y1), QPoint(400, 400));
}

// ---- centres -------------------------------------------------------------------------

TEST_F(ShapeClicks, CentreClicksPresetTheSliderWithoutTransforming)
{
    struct Case {
        bool rotation;
        int minimum, maximum, position;
        const char* value;
        extended parameter;
    };
    // Rotation is expected to preset the range −250..250 with position 50 meaning 0, and
    // enlargement −1..4 with position 40 meaning 1.
    const Case cases[] = {{true, -250, 250, 50, "0", 0}, {false, -1, 4, 40, "1", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rotation ? "rotation" : "enlargement");
        Twire& base = triangle(a, b, c);
        const std::vector<Ends> before = ends(base);
        // These values differ from both presets, and the slider is disabled just after, so each
        // check below shows that the centre click itself set the value.
        Form12->quiet_change([] {
            Form12->SpinEdit1->setValue(-7);
            Form12->SpinEdit2->setValue(9);
            Form12->Edit1->setText("5");
            Form12->TrackBar1->setValue(3);
        });
        Form12->TrackBar1->setEnabled(false);
        if (k.rotation)
            form->SpeedButton24Click();
        else
            form->SpeedButton26Click();
        const QPoint centre(300, 350);
        mouse_click(*form, centre);

        EXPECT_EQ(form->tool_mode, -2);
        EXPECT_TRUE(form->centre_shown);
        EXPECT_FALSE(form->invariant_shown);
        // The stored centre must equal the world point of the clicked pixel exactly.
        const extended cx = form->getx(centre.x()), cy = form->gety(centre.y());
        EXPECT_EQ(k.rotation ? form->rotate_centre_x : form->enlarge_centre_x, cx);
        EXPECT_EQ(k.rotation ? form->rotate_centre_y : form->enlarge_centre_y, cy);
        EXPECT_EQ(form->status_text(2), "centre (" + format_general_qs(form->zero(cx), 4) + "," +
                                            format_general_qs(form->zero(cy), 4) + ")");
        // The marker's arm to the right of the centre.
        EXPECT_EQ(form->canvas().pixel(centre.x() + 3, centre.y()), platform::clBlack);

        EXPECT_EQ(Form12->SpinEdit1->value(), k.minimum);
        EXPECT_EQ(Form12->SpinEdit2->value(), k.maximum);
        EXPECT_EQ(Form12->Edit1->text(), k.value);
        EXPECT_TRUE(Form12->TrackBar1->isEnabled());
        EXPECT_EQ(Form12->TrackBar1->value(), k.position);
        EXPECT_EQ(Form12->slider_value(Form12->TrackBar1->value()), k.parameter);
        EXPECT_TRUE(Form12->Panel3->isVisibleTo(Form12));

        // A fresh image on the base, not moved by the presets.
        Twire& image = last_shape();
        ASSERT_NE(&image, &base);
        EXPECT_EQ(image.base_wire, &base);
        EXPECT_TRUE(image.selected);
        EXPECT_FALSE(base.selected);
        // A rotation by 0 and an enlargement by 1 are both identities, so the fresh image keeps
        // the base's ends exactly.
        EXPECT_EQ(ends(image), before);
        EXPECT_EQ(ends(base), before);
        // Cleared between cases so the next triangle and its image are built from a fresh start.
        form->Clear1Click();
    }
}

// ---- mirror and invariant lines --------------------------------------------------------

TEST_F(ShapeClicks, AMirrorLineReflectsTheSelectedShapes)
{
    Twire& base = triangle(a, b, c);
    const std::vector<Ends> before = ends(base);
    // State that the mirror's first click is expected to reset: the slider enabled, a label text
    // and SpeedButton2 checked.
    Form12->TrackBar1->setEnabled(true);
    Form12->Label1->setText("Minimum");
    Form12->SpeedButton2->setChecked(true);
    form->SpeedButton25Click();
    EXPECT_EQ(form->transform_type, 2);
    mouse_click(*form, {500, 100});
    EXPECT_EQ(form->transform_type, 3);
    EXPECT_EQ(form->tool_mode, 17);
    EXPECT_FALSE(Form12->TrackBar1->isEnabled());
    EXPECT_EQ(Form12->Label1->text(), "");
    EXPECT_EQ(Form12->Label2->text(), "");
    mouse_move(*form, {500, 300});
    EXPECT_TRUE(form->invariant_shown);
    mouse_click(*form, {500, 500});

    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->invariant_shown);
    EXPECT_FALSE(Form12->SpeedButton2->isChecked());
    // Both clicks are in pixel column 500, so the mirror line is the vertical x = mx.
    const extended mx = form->getx(500);
    EXPECT_EQ(form->status_text(2), "Mirror Line: x=" + format_general_qs(mx, 4));
    EXPECT_EQ(form->invariant_x2, mx);
    EXPECT_EQ(form->invariant_y2, form->gety(500));
    Twire& image = last_shape();
    ASSERT_EQ(image.base_wire, &base);
    const std::vector<Ends> after = ends(image);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Reflection in x = mx maps x to 2·mx − x and keeps y; for example, with mx = 1 an end at
        // x = 3 goes to −1.
        EXPECT_NEAR(double(after[i][0]), double(2 * mx - before[i][0]), 1e-12) << i;
        EXPECT_NEAR(double(after[i][1]), double(before[i][1]), 1e-12) << i;
        EXPECT_NEAR(double(after[i][2]), double(2 * mx - before[i][2]), 1e-12) << i;
        EXPECT_NEAR(double(after[i][3]), double(before[i][3]), 1e-12) << i;
    }
    EXPECT_EQ(ends(base), before);
}

TEST_F(ShapeClicks, ASecondPressOnTheFirstPixelIsIgnoredAndThePreviewGoesOn)
{
    form->SpeedButton25Click();
    const QPoint p1(300, 150);
    mouse_click(*form, p1);
    mouse_move(*form, {400, 250});
    const extended first_end_y = form->preview_y2;
    // Pressing the first pixel again would give a zero-length line, so it is expected to leave the
    // tool waiting for the second point.
    mouse_click(*form, p1);
    EXPECT_EQ(form->tool_mode, 17);
    EXPECT_EQ(form->transform_type, 3);
    EXPECT_TRUE(form->invariant_shown);
    // The end at (300,400) is in the same column as P1, so the previewed line turns vertical and
    // both x ends equal getx(300).
    mouse_move(*form, {300, 400});
    // Now vertical through P1.
    EXPECT_NE(form->preview_y2, first_end_y);
    EXPECT_EQ(form->preview_x1, form->getx(p1.x()));
    EXPECT_EQ(form->preview_x2, form->getx(p1.x()));
    mouse_click(*form, {300, 400});
    EXPECT_EQ(form->tool_mode, -2);
}

TEST_F(ShapeClicks, AReflectionWithoutASelectedShapeStillShowsTheLine)
{
    Twire& shape = triangle(a, b, c);
    form->reset_arrow();
    // As in the first select test, this click is 100 pixels above the top edge and toggles the
    // selection off.
    mouse_click(*form, {700, 100});  // deselects it
    ASSERT_FALSE(shape.selected);
    const std::vector<Ends> before = ends(shape);
    const int shapes = form->wires.count();
    form->SpeedButton25Click();
    typed_press("0", "0");
    // The typed points (0,0) and (1,1) define the line y = x, which the status shows as y=1x+0.
    typed_press("1", "1");
    EXPECT_EQ(form->status_text(2), "Mirror Line: y=1x+0");
    EXPECT_TRUE(form->invariant_shown);
    // With nothing selected, no image is added and the base keeps its ends.
    EXPECT_EQ(form->wires.count(), shapes);
    EXPECT_EQ(ends(shape), before);
    // The staged repaint draws the line as the marker.
    paint();
    const QPoint on_line = pixel_of(-2, -2);
    int dark = 0;
    // Samples nine pixels, d from −4 to 4, on the diagonal through the pixel of (−2,−2); at least
    // one must be black.
    for (int d = -4; d <= 4; ++d)
        dark += form->canvas().pixel(on_line.x() + d, on_line.y() - d) == platform::clBlack;
    EXPECT_GT(dark, 0);
}

TEST_F(ShapeClicks, ThePreviewDrawnAndErasedRestoresThePicture)
{
    form->SpeedButton25Click();
    mouse_click(*form, {200, 150});
    // Snapshot taken after the first click and before any preview line is drawn.
    const QImage before = form->canvas().image().copy();
    mouse_move(*form, {260, 190});
    EXPECT_NE(support::image_difference(form->canvas().image(), before), "");
    mouse_move(*form, {620, 410});
    mouse_click(*form, {620, 410});
    EXPECT_EQ(form->tool_mode, -2);
    // Every preview drawn while moving must be erased again, leaving the canvas identical to the
    // snapshot.
    EXPECT_EQ(support::image_difference(form->canvas().image(), before), "");
}

TEST_F(ShapeClicks, ThePreviewPenIsADottedBlackXorLine)
{
    form->SpeedButton27Click();
    mouse_click(*form, {200, 150});
    std::vector<std::string> calls;
    // The record pointer is set only around toggle_invariant and reset afterwards, so the canvas
    // never holds it once the local vector goes out of scope.
    form->canvas().record = &calls;
    form->toggle_invariant();
    form->canvas().record = nullptr;
    ASSERT_FALSE(calls.empty());
    // The last recorded call carries the pen used for the preview line.
    EXPECT_NE(calls.back().find("pen=000000,1,dot,xor"), std::string::npos) << calls.back();
}

TEST_F(ShapeClicks, InvariantLinesPresetStretchAndShear)
{
    struct Case {
        int mode, minimum, maximum;
        const char* value;
        extended parameter;
    };
    const Case cases[] = {{19, -1, 4, "7", 1}, {20, -2, 3, "0", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Twire& base = triangle(a, b, c);
        const std::vector<Ends> before = ends(base);
        Form12->quiet_change([] {
            Form12->Edit1->setText("7");
            Form12->TrackBar1->setValue(3);
        });
        Form12->TrackBar1->setEnabled(true);
        if (k.mode == 19)
            form->SpeedButton27Click();
        else
            form->SpeedButton28Click();
        // The first typed point advances transform_type by one, and the second press is expected
        // to leave it there.
        const int first_type = form->transform_type;
        typed_press("0", "0");
        EXPECT_EQ(form->transform_type, first_type + 1);
        EXPECT_TRUE(Form12->TrackBar1->isEnabled());  // only the mirror disables it here
        // The pointer is moved to the second point before it is pressed; the line through (0,0)
        // and (2,0) is y = 0, shown as y=0x+0.
        mouse_move(*form, pixel_of(2, 0));
        typed_press("2", "0");

        EXPECT_EQ(form->tool_mode, -2);
        EXPECT_EQ(form->transform_type, first_type + 1);
        EXPECT_TRUE(form->invariant_shown);
        EXPECT_EQ(form->status_text(2), "Invariant Line: y=0x+0");
        EXPECT_EQ(Form12->SpinEdit1->value(), k.minimum);
        EXPECT_EQ(Form12->SpinEdit2->value(), k.maximum);
        EXPECT_EQ(Form12->Edit1->text(), k.value);
        EXPECT_TRUE(Form12->TrackBar1->isEnabled());
        EXPECT_EQ(Form12->TrackBar1->value(), 40);
        EXPECT_EQ(Form12->slider_value(40), k.parameter);
        Twire& image = last_shape();
        ASSERT_EQ(image.base_wire, &base);
        // With the presets, parameter 1 in one mode and 0 in the other, the new image keeps the
        // base's ends exactly.
        EXPECT_EQ(ends(image), before);
        form->Clear1Click();
    }
}

} // namespace
