/*
 * Exercises Ttangent, the plot's line objects: unbounded lines made by CreateAxis or
 * CreateAtPoint, which are clipped to the view, and edges made by CreateEdge, which keep their own
 * ends. The LineClipping fixture builds a fresh form in an 800 x 600 client area and checks
 * clipping, screen ends and how lines join a collection. The Lines fixture, in a view of 100
 * pixels a unit, checks status texts, tangents and normals on a parabola, pixel distances,
 * drawing, handles, reclipping and freeing. TangentCommands drives the started main window,
 * holding a graph of y=x and one edge, through the tool buttons, Keep Tangents and graph deletion.
 */
#include "tools/tangent.h"

#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "plotwindow/lines.h"
#include "shapes/wire.h"
#include "support/scripted_dialogs.h"
#include "unit_view.h"

#include <QAction>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// The default view in a client area of 800 x 600: x -6 .. 6 over columns
// 10 .. 790, y 4 .. -4 over rows 64 .. 571; (0, 0) is pixel (400, 317).
class LineClipping : public ::testing::Test {
protected:
    // HOME is pointed at a fresh temporary directory before the form is created. The plot size is
    // computed only after the client size is set, because the view mapping described above depends
    // on it.
    LineClipping()
    {
        qputenv("HOME", home.path().toUtf8());
        form.create();
        form.set_client_size(800, 600);
        form.compute_plot_size();
    }
    // home is declared before form, so it is built first and destroyed after the form that was
    // pointed at it.
    QTemporaryDir home;
    TForm2 form;
};

TEST_F(LineClipping, ScreenEndsOfSegments)
{
    // visible is what screen_ends must return; the four pixel ends are compared only when it is
    // true.
    struct Case {
        const char* name;
        extended x1, y1, x2, y2;
        bool visible;
        int sx1, sy1, sx2, sy2;
    };
    // The view has 65 pixels a unit across (780 columns over 12 units) and 63.375 down (507 rows
    // over 8 units), so (1, 1) lands at 400 + 65 = 465 and 317 - 63.375 = 253.6, rounded to 254.
    // The diagonal from (-10, -10) is cut at y = -4 and y = 4, which is x = -4 and 4, columns 140
    // and 660. Clipped ends keep their given order, as the reversed case shows, and a segment with
    // no part inside, including one of zero length, is not visible.
    const Case cases[] = {
        {"inside", 0, 0, 1, 1, true, 400, 317, 465, 254},
        {"end 1 left of the view", -10, 0, 0, 0, true, 10, 317, 400, 317},
        {"end 2 right of the view", 0, 0, 10, 0, true, 400, 317, 790, 317},
        {"across the view", -10, 0, 10, 0, true, 10, 317, 790, 317},
        {"across, reversed", 10, 0, -10, 0, true, 790, 317, 10, 317},
        {"diagonal across", -10, -10, 10, 10, true, 140, 571, 660, 64},
        {"beside the view", 7, 0, 10, 0, false, 0, 0, 0, 0},
        {"line missing the view", -10, 10, 10, 10, false, 0, 0, 0, 0},
        {"vertical, upwards out of the top", 0, 0, 0, 10, true, 400, 317, 400, 64},
        {"vertical, from above", 0, 10, 0, 0, true, 400, 64, 400, 317},
        {"vertical across", 0, -10, 0, 10, true, 400, 571, 400, 64},
        {"vertical above the view", 0, 5, 0, 10, false, 0, 0, 0, 0},
        {"a point outside", 10, 10, 10, 10, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // make_edge is called without a wire and outside any collection, so only its clipping is
        // under test.
        auto leg = Ttangent::make_edge(nullptr, c.x1, c.y1, c.x2, c.y2, form.black_pen, form);
        int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
        // ASSERT ends the test at the first case whose visibility is wrong, since its pixel ends
        // would then mean nothing.
        ASSERT_EQ(leg->screen_ends(sx1, sy1, sx2, sy2), c.visible);
        if (c.visible) {
            EXPECT_EQ(sx1, c.sx1);
            EXPECT_EQ(sy1, c.sy1);
            EXPECT_EQ(sx2, c.sx2);
            EXPECT_EQ(sy2, c.sy2);
        }
    }
}

TEST_F(LineClipping, EdgesAndAxisLinesJoinTheirCollection)
{
    Tcollection<Ttangent> lines;
    // CreateAxis takes two points on the line, here (0, 0) and (1, 1), and clips the infinite line
    // to the view. A failure shows in form.maths_error, not in the returned line.
    Ttangent& axis = Ttangent::CreateAxis(lines, 0, 0, 1, 1, form.aqua_pen, form);
    EXPECT_EQ(form.maths_error, 0);
    // y = x clipped to the view: (-4, -4) .. (4, 4).
    EXPECT_EQ(std::min(axis.x1, axis.x2), -4);
    EXPECT_EQ(std::max(axis.y1, axis.y2), 4);
    // The failed axis is still appended; the count of 3 below includes it, which is why the edge
    // lands at index 2.
    Ttangent::CreateAxis(lines, 0, 10, 1, 10, form.aqua_pen, form);
    EXPECT_EQ(form.maths_error, 1);  // y = 10 misses the view
    // Unlike the axis, an edge reports its own problems in line_error.
    Ttangent& edge = Ttangent::CreateEdge(lines, nullptr, 1, 2, 3, 2, form.shape_pen, form);
    EXPECT_EQ(edge.x1, 1);
    EXPECT_EQ(edge.x2, 3);
    EXPECT_EQ(edge.line_error, 0);
    EXPECT_EQ(edge.pen, form.shape_pen);
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(edge.index(), 2);
    // With both ends equal, the zero-length edge is still created but is flagged in line_error.
    Ttangent& point = Ttangent::CreateEdge(lines, nullptr, 1, 2, 1, 2, form.shape_pen, form);
    EXPECT_EQ(point.line_error, 1);
}

// ---- lines in a view of 100 pixels a unit ------------------------------------

class Lines : public tools_test::UnitView {
protected:
    // Builds a y = mx + c line; vertical keeps its default, which the status tests treat as a
    // non-vertical line.
    Tymxc ymxc(extended m, extended c)
    {
        Tymxc line;
        line.m = m;
        line.c = c;
        return line;
    }
    // Panel 2 of the status bar is where status_ymxc and CreateAtPoint write the line equation.
    std::string status() const { return form.status_text(2).toStdString(); }
    platform::Colour pixel(int x, int y) { return form.canvas().pixel(x, y); }
};

TEST_F(Lines, StatusTextsOfLineEquations)
{
    Tymxc vertical;
    vertical.vertical = true;
    vertical.x_const = 3;
    struct Case {
        Tymxc line;
        const char* prefix;
        const char* text;
    };
    // The texts show the format: four significant digits, exponent form for 123456 (1.235E5) and
    // 0.00002 (2E-5) but plain form for 0.0001, a minus sign in place of the plus for a negative
    // intercept, negative zero printed as 0, and the prefix placed unchanged before the equation.
    const Case cases[] = {
        {ymxc(2, -1), "", "y=2x-1"},
        {ymxc(0, 0), "", "y=0x+0"},
        {ymxc(-0.0L, -0.0L), "", "y=0x+0"},
        {ymxc(-0.5L, 1.5L), "", "y=-0.5x+1.5"},
        {vertical, "", "x=3"},
        {ymxc(123456, 0.00002L), "", "y=1.235E5x+2E-5"},
        {ymxc(1.0L / 3, -123456), "Mirror Line: ", "Mirror Line: y=0.3333x-1.235E5"},
        {ymxc(0.0001L, -0.00002L), "Invariant Line: ", "Invariant Line: y=0.0001x-2E-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form.status_ymxc(c.line, c.prefix);
        EXPECT_EQ(status(), c.text);
    }
    // Index 1 of the fixture's collection exists before any test line is made; its equation prints
    // as y=0x+0.
    form.status_ymxc(form.tangents[1].line, "");
    EXPECT_EQ(status(), "y=0x+0");
}

TEST_F(Lines, TangentAndNormalOfTheParabolaAtOne)
{
    tpointset& g = parabola();
    // Sample 6 is x = 1.
    Ttangent& tangent = Ttangent::CreateAtPoint(form.tangents, g, 6, 0, false, form.tangent_pen, form);
    EXPECT_EQ(status(), "y=2x-1 at (1,1)");
    // Index 2, because the first two places of the collection are taken before the test starts.
    EXPECT_EQ(tangent.index(), 2);
    EXPECT_EQ(tangent.pointset, &g);
    EXPECT_EQ(tangent.segment, 6);
    EXPECT_FALSE(tangent.is_normal);
    EXPECT_EQ(tangent.pen, form.tangent_pen);
    EXPECT_EQ(tangent.wire, nullptr);
    EXPECT_EQ(tangent.line_error, 0);
    EXPECT_NEAR(static_cast<double>(tangent.touch_x), 1, 1e-12);
    EXPECT_NEAR(static_cast<double>(tangent.touch_y), 1, 1e-12);
    // Clipped to the bounds: from (-1, -3) to (2, 3).
    EXPECT_NEAR(static_cast<double>(std::min(tangent.x1, tangent.x2)), -1, 1e-9);
    EXPECT_NEAR(static_cast<double>(std::max(tangent.x1, tangent.x2)), 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(std::min(tangent.y1, tangent.y2)), -3, 1e-9);

    // Segment 5 at fraction 1 is the same point, x = 1, so the normal has slope -1/2 and c = 1 +
    // 0.5 = 1.5; contact_fraction keeps the fraction that was given.
    Ttangent& normal = Ttangent::CreateAtPoint(form.tangents, g, 5, 1, true, form.tangent_pen, form);
    EXPECT_EQ(status(), "y=-0.5x+1.5 at (1,1)");
    EXPECT_TRUE(normal.is_normal);
    EXPECT_EQ(normal.contact_fraction, 1);

    // Between samples: x = 1.25 on segment 6.
    Ttangent::CreateAtPoint(form.tangents, g, 6, 0.5L, false, form.tangent_pen, form);
    EXPECT_EQ(status(), "y=2.5x-1.563 at (1.25,1.563)");
}

TEST_F(Lines, ATangentWithoutACurveToTouchIsNeitherDrawnNorPicked)
{
    tpointset& g = parabola();
    // ScriptedDialogs records information boxes; none may appear for these segments.
    support::ScriptedDialogs script;  // no message expected
    // None of these segments gives a curve to touch, yet each still creates a line, flagged in
    // line_error.
    for (std::int32_t segment : {8, 9, -1, 1000}) {
        SCOPED_TRACE(segment);
        Ttangent& t = Ttangent::CreateAtPoint(form.tangents, g, segment, 0, false, form.black_pen, form);
        EXPECT_EQ(t.line_error, 1);
        int fx = 0, fy = 0;
        extended d = 0;
        t.pixel_distance(fx, fy, d, 0, 600);  // the corner where a degenerate line is clipped
        // 9999 is the distance reported for a line that cannot be picked.
        EXPECT_EQ(d, 9999);
        // The image is copied before drawing, so an unchanged image proves draw painted nothing.
        const QImage before = form.canvas().image().copy();
        t.draw(*form.screen_canvas);
        EXPECT_EQ(form.canvas().image(), before);
    }
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(Lines, PixelDistancesAndFeet)
{
    // The wire only owns the edges; pixel_distance is tested through edges and axis lines alike.
    Twire& shape = Twire::Create(form.wires, form);
    struct Case {
        const char* name;
        bool edge;
        extended x1, y1, x2, y2;
        int px, py;
        extended dist;
        int fx, fy;
    };
    // Here (0, 0) is pixel (400, 300), a unit is 100 pixels, and y grows upwards. Lines measure to
    // the perpendicular foot, while edges clamp the foot to the nearer end: (530, 260) against the
    // edge from (400, 300) to (500, 300) measures to (500, 300), a distance of 50. The foot is
    // rounded to a pixel before the distance is taken. For y = x/3, the exact foot of (400, 301)
    // is (399.7, 300.1), which rounds to (400, 300), giving 1 rather than 0.95.
    const Case cases[] = {
        {"horizontal line", false, 0, 0, 1, 0, 250, 280, 20, 250, 300},
        {"vertical line: the horizontal distance", false, 0, 0, 0, 1, 430, 100, 30, 400, 100},
        {"diagonal line", false, -1, 1, 1, -1, 400, 400, std::sqrt(5000.0L), 450, 350},
        {"foot rounded to the nearest pixel", false, 0, 0, 3, 1, 400, 301, std::sqrt(1.0L), 400, 300},
        {"line missing the view", false, 0, 5, 1, 5, 400, 300, 9999, 0, 0},
        {"edge: foot inside", true, -1, 1, 1, -1, 400, 400, std::sqrt(5000.0L), 450, 350},
        {"edge: beyond end 2", true, 0, 0, 1, 0, 530, 260, 50, 500, 300},
        {"edge: before end 1", true, 0, 0, 1, 0, 370, 340, 50, 400, 300},
        {"vertical edge: beyond its end", true, 0, 0, 0, 1, 430, 100, std::sqrt(10900.0L), 400, 200},
        {"vertical edge: beside it", true, 0, 0, 0, 1, 430, 250, 30, 400, 250},
        {"edge crossing the view, both ends off", true, -10, 0, 10, 0, 250, 280, 20, 250, 300},
        {"edge beyond one side of the view", true, 5, 0, 10, 0, 790, 300, 9999, 0, 0},
        {"edge of zero length", true, 1, 1, 1, 1, 503, 204, 5, 500, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both factories return a reference into form.tangents, so each case adds one line to the
        // collection.
        Ttangent& line = c.edge ? Ttangent::CreateEdge(form.tangents, &shape, c.x1, c.y1, c.x2, c.y2,
                                                       form.shape_pen, form)
                                : Ttangent::CreateAxis(form.tangents, c.x1, c.y1, c.x2, c.y2, form.black_pen, form);
        int fx = 0, fy = 0;
        // d starts at -1, so a call that left it untouched could not pass any case.
        extended d = -1;
        line.pixel_distance(fx, fy, d, c.px, c.py);
        EXPECT_NEAR(static_cast<double>(d), static_cast<double>(c.dist), 1e-9);
        // No foot is checked when the line reports 9999.
        if (c.dist != 9999) {
            EXPECT_EQ(fx, c.fx);
            EXPECT_EQ(fy, c.fy);
        }
    }
}

TEST_F(Lines, DrawingInCopyModeKeepsTheCanvasPenErasingLeavesTheWhitePen)
{
    Ttangent& line = line_y(1);  // row 200, in the navy XOR pen of tangents
    // A pen 3 wide puts the colour on rows 200 and 201 while row 203 stays white.
    line.pen.width = 3;
    Tpapercanvas& canvas = *form.screen_canvas;
    // This pen differs from the line's pen in every field, so a draw that left any part of its own
    // pen on the canvas would be caught.
    const platform::Pen before{platform::clRed, 2, platform::psDot, platform::pmXor};
    canvas.canvas->pen = before;
    line.draw(canvas);
    EXPECT_EQ(pixel(300, 200), form.tangent_pen.colour);
    EXPECT_EQ(pixel(300, 201), form.tangent_pen.colour);
    EXPECT_EQ(pixel(300, 203), platform::clWhite);
    EXPECT_EQ(canvas.canvas->pen, before);
    // erase paints over in the white pen at the line's width in copy mode, and, unlike draw,
    // leaves that pen on the canvas.
    line.erase(canvas);
    EXPECT_EQ(pixel(300, 200), platform::clWhite);
    EXPECT_EQ(pixel(300, 201), platform::clWhite);
    EXPECT_EQ(canvas.canvas->pen, (platform::Pen{platform::clWhite, 3, form.white_pen.style, platform::pmCopy}));
}

TEST_F(Lines, HandlesOfAnEdgeAreSquaresAtItsEndPixels)
{
    Twire& shape = Twire::Create(form.wires, form);
    Ttangent& edge = Ttangent::CreateEdge(form.tangents, &shape, 0, 0, 1, 1, form.shape_pen, form);
    // Checks a 4 x 4 square spanning sx - 2 to sx + 1 and sy - 2 to sy + 1, with a white ring one
    // pixel outside it. Only the middle row of the ring is checked at the left and right.
    const auto square_is = [&](int sx, int sy, platform::Colour colour) {
        for (int y = sy - 2; y <= sy + 1; ++y)
            for (int x = sx - 2; x <= sx + 1; ++x)
                EXPECT_EQ(pixel(x, y), colour) << x << "," << y;
        for (int i = sx - 3; i <= sx + 2; ++i) {
            EXPECT_EQ(pixel(i, sy - 3), platform::clWhite) << i;
            EXPECT_EQ(pixel(i, sy + 2), platform::clWhite) << i;
        }
        EXPECT_EQ(pixel(sx - 3, sy), platform::clWhite);
        EXPECT_EQ(pixel(sx + 2, sy), platform::clWhite);
    };
    const platform::Pen pen_before = form.canvas().pen;
    // The ends (0, 0) and (1, 1) are the pixels (400, 300) and (500, 200).
    edge.show_handles();
    EXPECT_TRUE(edge.selected);
    square_is(400, 300, platform::clBlack);
    square_is(500, 200, platform::clBlack);
    EXPECT_EQ(form.canvas().pen, pen_before);
    // hide_handles paints the squares white again and clears selected.
    edge.hide_handles();
    EXPECT_FALSE(edge.selected);
    square_is(400, 300, platform::clWhite);
    square_is(500, 200, platform::clWhite);

    // Lines that are no edges have no handles.
    Ttangent& line = line_y(1);
    const QImage before = form.canvas().image().copy();
    line.show_handles();
    EXPECT_FALSE(line.selected);
    EXPECT_EQ(form.canvas().image(), before);
}

TEST_F(Lines, ReclipFollowsTheViewForUnboundedLinesOnly)
{
    Twire& shape = Twire::Create(form.wires, form);
    Ttangent& edge = Ttangent::CreateEdge(form.tangents, &shape, 0, 0, 1, 1, form.shape_pen, form);
    Ttangent& line = line_y(1);
    // The new view runs x from -8 to 8 and y from -2 to 2. The edge keeps its ends, so x2 stays 1,
    // while y = 1 is clipped afresh to the full width.
    set_view(800, 600, -8, 8, -2, 2);
    edge.reclip();
    line.reclip();
    EXPECT_EQ(edge.x2, 1);
    EXPECT_EQ(std::min(line.x1, line.x2), -8);
    EXPECT_EQ(std::max(line.x1, line.x2), 8);
    EXPECT_EQ(line.line_error, 0);
    // With y running from 2 to 4, the line y = 1 lies outside, so reclip sets line_error.
    set_view(800, 600, -8, 8, 2, 4);
    line.reclip();
    EXPECT_EQ(line.line_error, 1);
}

TEST_F(Lines, FreeingALineClearsTheCurrentTangentAndBaseLinesNamingIt)
{
    tpointset& g = parabola();
    Ttangent& base = line_y(1);
    Ttangent& image = line_y(2);
    // base_line is a plain pointer, and freeing base must clear it in every line that names it.
    image.base_line = &base;
    form.current_tangent = &Ttangent::CreateAtPoint(form.tangents, g, 2, 0, false, form.tangent_pen, form);
    // Freeing a line other than the current tangent leaves current_tangent alone; freeing the
    // current tangent itself sets it to null.
    form.tangents.free(base);
    EXPECT_EQ(image.base_line, nullptr);
    EXPECT_NE(form.current_tangent, nullptr);
    form.tangents.free(*form.current_tangent);
    EXPECT_EQ(form.current_tangent, nullptr);
}

// ---- the commands on the started main window -----------------------------------

class TangentCommands : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        // The window starts with a graph of y = x and one edge at index 2, after the lines at 0
        // and 1, so the first tangent lands at index 3.
        MainWindowTest::SetUp();
        new_equation("y=x");
        ASSERT_EQ(form->pointsets.count(), 1);
        shape = &Twire::Create(form->wires, *form);
        Ttangent::CreateEdge(form->tangents, shape, 0, 0, 1, 1, form->shape_pen, *form);
    }
    tpointset& graph() { return form->pointsets[0]; }
    // A tangent at the middle of the graph's samples.
    Ttangent& tangent(bool normal = false)
    {
        // Places a tangent on the middle segment, halfway along it, and returns the line placed,
        // whether new or reused.
        return form->place_tangent(graph(), graph().x_values->size / 2, 0.5L, normal);
    }
    // Lines that are neither axis lines nor edges.
    int tangent_count() const
    {
        int n = 0;
        // Indexes 0 and 1 are skipped, and lines owned by a wire are edges, so only tangents and
        // normals are counted.
        for (int i = 2; i < form->tangents.count(); ++i)
            n += form->tangents[i].wire ? 0 : 1;
        return n;
    }
    Twire* shape = nullptr;
};

TEST_F(TangentCommands, WithoutKeepTangentsTheCurrentTangentMovesInPlace)
{
    Ttangent& first = tangent();
    EXPECT_EQ(form->current_tangent, &first);
    EXPECT_EQ(first.index(), 3);
    // The flag is cleared so the check below shows that the second placement requested a repaint.
    form->repaint_requested = false;
    // Without keep_tangents, the current tangent is moved in place and turned into a normal; no
    // line is added, so the count stays 4.
    Ttangent& again = tangent(true);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.is_normal);
    EXPECT_EQ(again.pen, form->tangent_pen);
    EXPECT_TRUE(form->repaint_requested);
    EXPECT_EQ(form->tangents.count(), 4);

    // With keep_tangents, each placement adds a line and makes it current, giving three in all
    // with the first one kept.
    form->KeepTangents1Click();
    EXPECT_TRUE(form->keep_tangents);
    EXPECT_TRUE(form->KeepTangents1->isChecked());
    Ttangent& second = tangent();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(form->current_tangent, &second);
    tangent();
    EXPECT_EQ(tangent_count(), 3);

    // Switched off: every tangent and normal goes, the axis lines and the edge stay.
    form->KeepTangents1->trigger();
    EXPECT_FALSE(form->keep_tangents);
    EXPECT_FALSE(form->KeepTangents1->isChecked());
    EXPECT_EQ(tangent_count(), 0);
    EXPECT_EQ(form->tangents.count(), 3);
    EXPECT_EQ(form->current_tangent, nullptr);
}

TEST_F(TangentCommands, PressingTheToolButtonAgainLeavesTheToolAndDeletesTangents)
{
    struct Case {
        // A pointer to a QToolButton member of TForm2 lets one loop drive both buttons; mode is
        // the tool_mode that button selects.
        QToolButton* TForm2::*button;
        int mode;
    };
    // Clicking the same button a second time leaves its tool for tool_mode -2 with SpeedButton8
    // checked. It deletes every tangent, kept or not, but keeps the edge at index 2.
    for (const Case c : {Case{&TForm2::SpeedButton6, 22}, Case{&TForm2::SpeedButton7, 5}}) {
        SCOPED_TRACE(c.mode);
        (form->*c.button)->click();
        EXPECT_EQ(form->tool_mode, c.mode);
        tangent();
        // The field is set directly, not through the menu, because switching the menu off would
        // delete the tangents the count below needs.
        form->keep_tangents = true;
        tangent();
        form->keep_tangents = false;
        ASSERT_EQ(tangent_count(), 2);
        (form->*c.button)->click();
        EXPECT_EQ(form->tool_mode, -2);
        EXPECT_TRUE(form->SpeedButton8->isChecked());
        EXPECT_EQ(tangent_count(), 0);
        EXPECT_EQ(form->current_tangent, nullptr);
        EXPECT_EQ(form->tangents.count(), 3);
        EXPECT_EQ(form->tangents[2].wire, shape);
    }
    // From one tool to the other: the tangents stay.
    form->SpeedButton6->click();
    tangent();
    form->SpeedButton7->click();
    EXPECT_EQ(form->tool_mode, 5);
    EXPECT_EQ(tangent_count(), 1);
}

TEST_F(TangentCommands, NoLineKeepsAFreedGraphOrAFreedCurrentTangent)
{
    Ttangent& t = tangent();
    // The recalculation after a fit drops the tangents.
    form->refresh_calc(true);
    EXPECT_EQ(tangent_count(), 0);
    EXPECT_EQ(form->current_tangent, nullptr);
    Ttangent& fresh = tangent();
    EXPECT_NE(fresh.pointset, nullptr);
    (void)t;

    // A line still touching a graph being freed lets go of it.
    fresh.pointset = &graph();
    form->free_pointset(graph());
    EXPECT_EQ(fresh.pointset, nullptr);
}

TEST_F(TangentCommands, DeletingTheLinesOfAGraphOrOfTheYHalfOfItsPair)
{
    tpointset& first = graph();
    // The partner is joined to the graph only through is_partner and first_of_pair.
    tpointset& half = tpointset::CreatePartner(form->pointsets, form->graph_pen);
    half.is_partner = true;
    half.first_of_pair = &first;
    Ttangent& t = tangent();
    form->keep_tangents = true;
    tangent(true);
    form->keep_tangents = false;
    EXPECT_EQ(form->current_tangent != nullptr, true);
    (void)t;
    form->repaint_requested = false;
    // Deleting the lines of the y half deletes those on its first graph, clears current_tangent
    // and requests a repaint.
    form->delete_ps_tangents(half);
    EXPECT_EQ(tangent_count(), 0);
    EXPECT_EQ(form->current_tangent, nullptr);
    EXPECT_TRUE(form->repaint_requested);
    EXPECT_EQ(form->tangents.count(), 3);  // the edge has no graph

    // A y half without its first graph deletes nothing of the others.
    tangent();
    half.first_of_pair = nullptr;
    form->delete_ps_tangents(half);
    EXPECT_EQ(tangent_count(), 1);
    // Deleting by the graph itself removes the tangent placed on it.
    form->delete_ps_tangents(first);
    EXPECT_EQ(tangent_count(), 0);
}

} // namespace
