// Drawing the coordinate, area, length and angle labels, with fixed text
// metrics (a text of n characters at font height 14 is 7n x 14 pixels) on a
// recording canvas the size of the client area. Set KURVEX_LABEL_PNG_DIR to a
// folder to keep the rendering with the real fonts there ("labels.png").

#include "tools/label_boxes.h"

#include "mathlib/maths95.h"
#include "plotwindow/papercanvas.h"
#include "support/fake_metrics.h"
#include "support/record_form.h"
#include "support/recording_canvas.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::clBlack;
using platform::clNavy;
using platform::clWhite;

// Local alias so the angles below read in radians.
constexpr extended pi = extended_pi;

// Fixture on a recorded form with no window. Labels draw through surface onto paper, which records
// each canvas call as a text line such as "moveto 500 117". The tests compare those lines or parse
// points out of them.
class LabelDrawing : public support::RecordFormTest {
protected:
    // The plot area at its creation: x -6 .. 6, y -4 .. 4.
    void set_view(extended x_min, extended x_max, extended y_min, extended y_max)
    {
        // Only the four view bounds change between calls; the other setup_axes arguments are the
        // same every time.
        form.setup_axes(10, 64, x_min, x_max, y_min, y_max, -10, -29, 0, 15);
    }
    QPoint pixel(extended x, extended y) const
    {
        int out = 0;
        // Plot coordinates to client pixels through the form's mapping; the out flag is not read.
        return QPoint(form.screenx(x, out), form.screeny(y, out));
    }
    // One tag counter shared by every label these helpers create.
    std::int32_t next_tag = 1;
    Tbox_coord& coord(extended x, extended y) { return Tbox_coord::Create(form.coords, x, y, form, next_tag); }
    Tbox_area& area(extended value, extended x, extended y)
    {
        return Tbox_area::Create(form.areas, value, x, y, form, next_tag);
    }
    Tbox_angle& angle(extended a, extended t1, extended t2, extended vx = 0, extended vy = 0)
    {
        return Tbox_angle::Create(form.angles, a, t1, t2, vx, vy, form, next_tag);
    }

    // The points of the one polyline drawn (the angle's arc).
    std::vector<QPoint> arc_points() const
    {
        const std::vector<std::string> lines = paper.calls_starting("polyline");
        EXPECT_EQ(lines.size(), 1u);
        std::vector<QPoint> points;
        // The size expectation is reported but not fatal, so an empty list is returned and the
        // caller carries on.
        if (lines.empty())
            return points;
        // Skips the call name, then reads "x,y" words. A word must have a comma and no '=',
        // because attributes such as pen=000000,1,solid also contain commas.
        std::istringstream in(lines[0].substr(lines[0].find(' ')));
        std::string word;
        while (in >> word && word.find(',') != std::string::npos && word.find('=') == std::string::npos) {
            const auto comma = word.find(',');
            points.emplace_back(std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1)));
        }
        return points;
    }

    support::FakeMetrics metrics;
    // The size of the client area; the leader test's 800 and 801 bounds depend on it.
    support::RecordingCanvas paper{800, 600};
    // Declared after paper because it is built from paper's canvas, and members are initialised in
    // declaration order.
    Tpapercanvas surface{paper.canvas(), true, 1, 1};
};

// ---- texts -----------------------------------------------------------------------

TEST_F(LabelDrawing, CoordinateTexts)
{
    // Each row gives the point, the label's display, the form's unit and the expected text. Values
    // near 1e-13 print as 0 while 1e-9 keeps its exponent, and the origin has no angle, shown as
    // N/A.
    struct Case {
        extended x, y;
        bool polar, degrees;
        const char* text;
    } cases[] = {
        {1.5L, -2, false, false, "(1.5 , -2)"},
        {1e-13L, 2, false, false, "(0 , 2)"},
        {3, -1e-13L, false, false, "(3 , 0)"},
        {1e-9L, 0, false, false, "(1E-9 , 0)"},
        {0, 0, true, false, "(0 , N/A)"},
        {-1, 0, true, false, "(r=1 , a=3.14159)"},
        {-1, 0, true, true, "(r=1 , a=180)"},
        {0, -2, true, true, "(r=2 , a=270)"},
        {3, 1e-12L, true, false, "(r=3 , a=0)"},
        // Below a ten-thousandth of a pixel's width (12 / 780) the radius shows as 0.
        {1e-7L, 0, true, false, "(r=0 , a=0)"},
    };
    for (const Case& c : cases) {
        // The form's unit is set before each label is built.
        form.angle_in_degrees = c.degrees;
        // Built directly rather than through Create, so the label never joins form.coords.
        Tbox_coord label(form, c.x, c.y);
        label.polar = c.polar;
        EXPECT_EQ(label.text().toStdString(), c.text) << double(c.x) << ", " << double(c.y);
    }
}

// Far beyond a turn the arc's steps would never reach the second ray:
// drawing takes the directions within one turn.
TEST_F(LabelDrawing, AngleDirectionsFarBeyondATurnDrawOneArc)
{
    for (extended huge : {1e17L, -1e17L, 1e4000L, -3e-4000L}) {
        SCOPED_TRACE(static_cast<double>(huge));
        // Each case appends another angle to form.angles; only the new one is drawn.
        Tbox_angle& g = angle(1, huge, -huge);
        paper.calls.clear();
        g.draw(surface, false);
        EXPECT_FALSE(paper.calls.empty());
        // Fewer than a thousand recorded calls shows the arc loop ended.
        EXPECT_LT(paper.calls.size(), 1000u);
    }
}

TEST_F(LabelDrawing, LongTextsAreCutAndTheBoxFitsTheCutText)
{
    // Eighteen digits for every kind, so each text outgrows its limit.
    form.coordinate_digits = form.area_digits = form.angle_digits = form.length_digits = 18;
    Tbox_coord& c = coord(-1 / 3.0L, -2 / 3.0L);
    Tbox_area& a = area(-1 / 3.0L, 1, 1);
    Tbox_area& l = Tbox_area::CreateLength(form.areas, -2 / 3.0L, 1, 1, form, next_tag);
    Tbox_angle& g = angle(1.23456789012345678e-5L, 0, 0.1L);
    c.draw(surface);
    a.draw(surface);
    l.draw(surface);
    g.draw(surface, false);

    EXPECT_EQ(c.text().size(), coordinate_text_limit);
    EXPECT_EQ(c.text().toStdString(), "(-0.333333333333333333 , -0.666666666666");
    // The text is cut to coordinate_text_limit characters in the middle of the second number, and
    // the box fits the cut text: 40 x 7 + 2 = 282.
    EXPECT_EQ(c.box.width, 40 * 7 + 2);
    // Coordinate boxes are 3 pixels taller than their text, while the value boxes below are 2
    // taller.
    EXPECT_EQ(c.box.height, 14 + 3);
    for (const Tbox_area* label : {&a, &l}) {
        EXPECT_EQ(label->text().size(), value_text_limit);
        EXPECT_EQ(label->box.width, 20 * 7 + 2);
        EXPECT_EQ(label->box.height, 14 + 2);
    }
    EXPECT_EQ(a.text().toStdString(), "-0.33333333333333333");
    EXPECT_EQ(g.text().size(), value_text_limit);
    EXPECT_EQ(g.text().left(16).toStdString(), "1.23456789012345");
    EXPECT_EQ(g.box.width, 20 * 7 + 2);
    EXPECT_EQ(paper.calls_starting("textout").size(), 4u);
    for (const std::string& call : paper.calls_starting("textout"))
        EXPECT_EQ(call.find("E-5"), std::string::npos) << call;
}

TEST_F(LabelDrawing, ValueTextsUseTheirKindsDigitsAndTheAngleItsOwnUnit)
{
    form.area_digits = 3;
    form.length_digits = 5;
    form.angle_digits = 4;
    // Each kind uses its own digit count: 2 / 3 gives 0.667 with 3 digits, 0.66667 with 5, and pi
    // / 3 gives 1.047 with 4.
    EXPECT_EQ(area(2 / 3.0L, 0, 0).text().toStdString(), "0.667");
    EXPECT_EQ(Tbox_area::CreateLength(form.areas, 2 / 3.0L, 0, 0, form, next_tag).text().toStdString(), "0.66667");
    form.angle_in_degrees = true;  // the main window's unit plays no part once the label exists
    Tbox_angle& g = angle(pi / 3, 0, pi / 3);
    g.degrees = false;
    EXPECT_EQ(g.text().toStdString(), "1.047");
    g.degrees = true;
    form.angle_in_degrees = false;
    EXPECT_EQ(g.text().toStdString(), "60");
}

// ---- coordinate labels -----------------------------------------------------------

TEST_F(LabelDrawing, CoordinateLabelIsFramedWithItsTextInsideInTheLabelFont)
{
    // At height 20 the fake metrics give 10 pixels per character. active is cleared beforehand to
    // show that drawing sets it.
    form.coordinate_font_height = 20;
    Tbox_coord& c = coord(1, 2);
    c.box.left = 100;
    c.box.top = 50;
    c.box.active = false;
    c.draw(surface);
    // "(1 , 2)": 7 characters of 10 pixels, 20 high.
    EXPECT_EQ(c.box.width, 72);
    EXPECT_EQ(c.box.height, 23);
    EXPECT_EQ(c.box.left, 100);
    EXPECT_EQ(c.box.top, 50);
    EXPECT_TRUE(c.box.active);
    const QPoint p = pixel(1, 2);
    const std::string pen = " pen=000000,1,solid,copy brush=FFFFFF,solid";
    // The frame covers 100..171 x 50..72 and the fill its inside. The leader then starts at (left
    // + width, top + height), the box point nearest the plotted point here.
    const std::vector<std::string> expected = {
        // The inside filled white, then framed in the black pen.
        "fill_rect 101 51 171 72 brush=FFFFFF,solid",
        "moveto 100 50",
        "lineto 171 50" + pen,
        "lineto 171 72" + pen,
        "lineto 100 72" + pen,
        "lineto 100 50" + pen,
        "textout 101 51 (1 , 2) brush=FFFFFF,solid font=ms sans serif,20,1,000000",
        "moveto 172 73",
        "lineto " + std::to_string(p.x()) + " " + std::to_string(p.y()) + pen,
    };
    EXPECT_EQ(paper.calls, expected);
}

TEST_F(LabelDrawing, ScreenBoxSetsThePixelsOfTheFramedRectangleAndText)
{
    // Heights 2 and 1 check that the frame and text still match the reference when the font is
    // tiny.
    struct Case {
        extended value;
        int font_height;
    } cases[] = {{1, 14}, {12.5L, 14}, {-123456.789L, 20}, {7, 2}, {7, 1}};
    for (const Case& c : cases) {
        form.area_font_height = c.font_height;
        platform::Bitmap drawn(200, 100), expected(200, 100);
        drawn.canvas().draw(0, 0, support::noise_image(200, 100));
        // Both bitmaps start from the same noise, so any pixel the label draws beyond frame and
        // text, or fails to draw, shows as a difference.
        expected.canvas().draw(0, 0, support::noise_image(200, 100));
        set_view(-6, 6, -4, 4);
        Tbox_area label(form, c.value, -4, 2, false);
        Tpapercanvas screen{drawn.canvas(), true, 1, 1};
        label.draw(screen);
        const Tbox& b = label.box;
        Tpapercanvas reference{expected.canvas(), true, 1, 1};
        reference.set_font(label_font_name, c.font_height, platform::fsBold, clBlack);
        reference.set_brush(clWhite, platform::bsSolid);
        reference.set_pen(clBlack, platform::pmCopy, platform::psSolid, 1);
        reference.rectangle(b.left, b.top, b.left + b.width, b.top + b.height);
        reference.textout(b.left + 1, b.top + 1, label.text());
        EXPECT_EQ(support::image_difference(drawn.image(), expected.image()), "") << double(c.value);
    }
}

TEST_F(LabelDrawing, CoordinateLeaderStartsAtTheBoxPointNearestToThePoint)
{
    // The box spans left..left + width by top..top + height, and the leader starts at the point
    // nearest (400, 317). For a box at (500, 100) x clamps to 500 and y to 117. Boxes with the
    // point on an edge or inside draw nothing, and so do boxes whose nearest point lies beyond 800
    // x 600.
    Tbox_coord& c = coord(0, 0);  // pixel (400, 317)
    c.box = Tbox(500, 100, 50, 17);
    struct Case {
        int left, top;
        std::vector<std::string> lines;
    } cases[] = {
        {500, 100, {"moveto 500 117", "lineto 400 317"}},
        {300, 400, {"moveto 350 400", "lineto 400 317"}},
        {380, 300, {}},  // on the bottom edge: edges count as inside
        {350, 300, {}},  // the bottom right corner
        {390, 310, {}},
        {801, 100, {}},                                     // nearest point beyond the client area
        {100, 601, {}},
        {800, 100, {"moveto 800 117", "lineto 400 317"}},
    };
    for (const Case& k : cases) {
        c.box.left = k.left;
        c.box.top = k.top;
        paper.calls.clear();
        c.draw_leader(platform::Pen{clWhite, 1, platform::psSolid, platform::pmCopy}, surface);
        std::vector<std::string> lines;
        for (const std::string& call : paper.calls)
            lines.push_back(call.substr(0, call.find(" pen=")));
        EXPECT_EQ(lines, k.lines) << k.left << ", " << k.top;
        if (!paper.calls.empty()) {
            EXPECT_NE(paper.calls.back().find("pen=FFFFFF,1,solid,copy"), std::string::npos);
        }
    }
}

TEST_F(LabelDrawing, CoordinateLabelOutOfViewIsInactiveAndComesBackAtItsPlace)
{
    Tbox_coord& c = coord(1, 1);
    c.box.left = 250;
    c.box.top = 120;
    c.draw(surface);
    ASSERT_TRUE(c.box.active);
    const int width = c.box.width;
    // Checked before scrolling, so the later false answer comes from the label leaving the view.
    ASSERT_TRUE(c.box.contains(260, 125));

    set_view(2, 14, -4, 4);  // scrolled right: x = 1 is out of view
    paper.calls.clear();
    c.draw(surface);
    // Out of view the label is marked inactive, draws nothing, and contains answers false.
    EXPECT_FALSE(c.box.active);
    EXPECT_FALSE(c.box.contains(260, 125));
    EXPECT_TRUE(paper.calls.empty());

    set_view(-8, 8, -6, 6);  // zoomed out: in view again
    paper.calls.clear();
    c.draw(surface);
    EXPECT_TRUE(c.box.active);
    // Back in view it returns at its old corner and width, and draws one filled box.
    EXPECT_EQ(c.box.left, 250);
    EXPECT_EQ(c.box.top, 120);
    EXPECT_EQ(c.box.width, width);
    EXPECT_EQ(paper.calls_starting("fill_rect").size(), 1u);
}

// ---- area and length labels ------------------------------------------------------

TEST_F(LabelDrawing, AreaLabelIsCentredOnItsAnchorAndLeavesThePaperOutOfView)
{
    form.length_font_height = 10;
    // "2.5" is 21 x 14, so the box is 23 x 16 and sits at p - (11, 8). At height 10 "12.25" is 25
    // x 10, giving 27 x 12 at p - (13, 6).
    Tbox_area& a = area(2.5L, 1, -1);  // "2.5": 21 x 14, box 23 x 16
    Tbox_area& l = Tbox_area::CreateLength(form.areas, 12.25L, 1, -1, form, next_tag);  // 5 x 5 + 2, 10 + 2
    a.box.active = false;
    a.draw(surface);
    l.draw(surface);
    const QPoint p = pixel(1, -1);
    EXPECT_EQ(a.box.width, 23);
    EXPECT_EQ(a.box.height, 16);
    EXPECT_EQ(a.box.left, p.x() - 11);
    EXPECT_EQ(a.box.top, p.y() - 8);
    EXPECT_FALSE(a.box.active);  // drawing leaves the flag alone
    EXPECT_EQ(l.box.width, 27);
    EXPECT_EQ(l.box.height, 12);
    EXPECT_EQ(l.box.left, p.x() - 13);
    EXPECT_EQ(l.box.top, p.y() - 6);
    EXPECT_NE(paper.calls_starting("textout")[1].find("font=ms sans serif,10,1,000000"), std::string::npos);
    // Four strokes for each of the two frames; area and length labels draw no leader.
    EXPECT_EQ(paper.calls_starting("lineto").size(), 2u * 4u);  // the frames; no leader

    // Unlike the coordinate label, an area label below the view keeps active set and gets a
    // one-pixel box at the given place, with nothing drawn. Back in view, the centred box is
    // worked out again from the anchor.
    set_view(-6, 6, 0, 8);  // y = -1 below the view
    a.box.active = true;
    paper.calls.clear();
    a.draw(surface);
    EXPECT_EQ(a.box.left, -10);
    EXPECT_EQ(a.box.top, 0);
    EXPECT_EQ(a.box.width, 1);
    EXPECT_EQ(a.box.height, 1);
    EXPECT_TRUE(a.box.active);
    EXPECT_TRUE(paper.calls.empty());

    set_view(-6, 6, -4, 4);
    a.draw(surface);
    EXPECT_EQ(a.box.left, p.x() - 11);
    EXPECT_EQ(a.box.top, p.y() - 8);
    EXPECT_EQ(a.box.width, 23);
}

// ---- angle labels ----------------------------------------------------------------

TEST_F(LabelDrawing, LeaderEndIsTheCentroidInsideTheAngleReflectedForAReflexAngle)
{
    // The arc radius of 20 pixels, in plot units.
    const extended r = 20 * form.pixel_size();
    struct Case {
        extended angle, t1, t2;
        // The centroid (r(cos t1 + cos t2), r(sin t1 + sin t2)) / 3 points along the smaller
        // angle's bisector. For 0 and 3pi / 2 it points to -pi / 4, so the reflex angle reflects
        // it to 3pi / 4. From pi / 2 to 0 it gives 5pi / 4. Across zero, from 11pi / 6 to pi / 6,
        // the direction is 0.
        extended direction;  // of the leader end from the vertex
    } cases[] = {
        {pi / 2, 0, pi / 2, pi / 4},
        {3 * pi / 2, 0, 3 * pi / 2, 3 * pi / 4},
        {3 * pi / 2, pi / 2, 0, 5 * pi / 4},
        {pi / 3, 11 * pi / 6, pi / 6, 0},
    };
    for (const Case& c : cases) {
        Tbox_angle& g = angle(c.angle, c.t1, c.t2, 1, -0.5L);
        g.draw(surface, false);
        const extended dx = g.label_x - 1, dy = g.label_y + 0.5L;
        int err = 0;
        const extended direction = polar_angle(err, dx, dy);
        // remainder compares the two directions modulo a whole turn.
        EXPECT_NEAR(double(std::remainder(direction - c.direction, 2 * pi)), 0, 1e-12) << double(c.angle);
        // The centroid of the vertex and the two ray points 20 pixels out.
        const extended expected = r * std::sqrt(2 + 2 * std::cos(c.angle)) / 3;
        EXPECT_NEAR(double(std::hypot(dx, dy)), double(expected), 1e-12) << double(c.angle);
    }
}

TEST_F(LabelDrawing, ArcRunsAnticlockwiseFromTheFirstRayThroughZero)
{
    // Twenty degrees is about 0.349 radians. Steps of 0.05 give q = t1 .. t1 + 0.30, which is 7
    // points, plus the first ray's point in front.
    Tbox_angle& g = angle(20 * pi / 180, 350 * pi / 180, 10 * pi / 180);
    g.draw(surface, false);
    const QPoint v = pixel(0, 0);
    const std::vector<QPoint> arc = arc_points();
    // The first ray's point, then q = t1, t1 + 0.05, ... below t1 + 20 degrees.
    ASSERT_EQ(arc.size(), 1u + 7u);
    EXPECT_EQ(arc[0], arc[1]);
    // From below the x axis (rows grow downwards) to above it, never on the
    // left of the vertex.
    for (const QPoint& p : arc) {
        // Radius 20 within plus or minus 10 degrees of zero: x is at least 20 cos 10 degrees,
        // about 19.7, and |y| at most 20 sin 10 degrees, about 3.5, allowing a pixel of rounding.
        EXPECT_GE(p.x() - v.x(), 18) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(p.y() - v.y()), 4);
    }
    EXPECT_GT(arc.front().y(), v.y());
    EXPECT_LT(arc.back().y(), v.y());
    const std::vector<std::string> first = paper.calls_starting("polyline");
    EXPECT_NE(first[0].find("pen=800000,2,solid,copy"), std::string::npos);
}

TEST_F(LabelDrawing, ArcTakesABoundedCountOfStepsForAnyDirections)
{
    // 2pi - 0.001 spans 125.6 steps, giving 126 points. Equal directions give 1, a tiny gap below
    // gives nearly a whole turn, and pi / 2 to pi spans 31.4 steps, giving 32. A count of 0 leaves
    // the exact number unchecked.
    struct Case {
        extended t1, t2;
        std::size_t points;
    } cases[] = {
        {0, 2 * pi - 1e-3L, 1 + 126},
        {0.3L, 0.3L, 1 + 1},
        {0.3L, 0.3L - 1e-6L, 1 + 126},  // just below: nearly a whole turn
        {1e30L, -1e30L, 0},             // any count, but bounded
        {-7 * pi / 2, 9 * pi, 1 + 32},  // the directions pi / 2 and pi
    };
    for (const Case& c : cases) {
        paper.calls.clear();
        Tbox_angle& g = angle(1, c.t1, c.t2);
        g.draw(surface, false);
        const std::vector<QPoint> arc = arc_points();
        // Every case, including the 1e30 one, stays within arc_points_limit.
        EXPECT_LE(arc.size(), 1u + Tbox_angle::arc_points_limit) << double(c.t1);
        if (c.points) {
            EXPECT_EQ(arc.size(), c.points) << double(c.t1) << " " << double(c.t2);
        }
    }
}

TEST_F(LabelDrawing, AngleDrawsArcStrokesThenTheLabelWithItsLeader)
{
    Tbox_angle& g = angle(pi / 2, 0, pi / 2);
    g.box.left = 500;
    g.box.top = 100;
    g.draw(surface, false);
    const extended r = 20 * form.pixel_size();
    const std::vector<std::string> moves = paper.calls_starting("moveto");
    const std::vector<std::string> lines = paper.calls_starting("lineto");
    // The arc is one polyline; then two strokes, the frame and the leader.
    ASSERT_EQ(moves.size(), 4u);
    // The frame is a moveto and four strokes; the arc's polyline adds no moveto.
    ASSERT_EQ(lines.size(), 2u + 4u + 1u);
    // Strokes from the vertex twice the radius along each ray, then the leader in black.
    const auto at = [](const char* call, QPoint p) {
        return std::string(call) + " " + std::to_string(p.x()) + " " + std::to_string(p.y());
    };
    EXPECT_EQ(moves[0], at("moveto", pixel(0, 0)));
    EXPECT_EQ(lines[0], at("lineto", pixel(2 * r, 0)) + " pen=800000,2,solid,copy brush=FFFFFF,solid");
    EXPECT_EQ(moves[1], at("moveto", pixel(0, 0)));
    // Only the end point is compared here; the pen text is cut off.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(" pen")), at("lineto", pixel(2 * r * std::cos(pi / 2), 2 * r)));
    EXPECT_EQ(moves[2], "moveto 500 100");
    // The leader starts at (500, 116), the box corner nearest the leader end below and to its
    // left: 100 + 16 = 116.
    EXPECT_EQ(moves[3], "moveto 500 116");
    const QPoint end = pixel(g.label_x, g.label_y);
    EXPECT_EQ(lines[6], "lineto " + std::to_string(end.x()) + " " + std::to_string(end.y()) +
                            " pen=000000,1,solid,copy brush=FFFFFF,solid");
    EXPECT_EQ(paper.calls_starting("textout"),
              std::vector<std::string>{"textout 501 101 1.5708 brush=FFFFFF,solid font=ms sans serif,14,1,000000"});
    EXPECT_EQ(g.box.width, 6 * 7 + 2);
    EXPECT_EQ(g.box.height, 16);
    EXPECT_TRUE(g.box.active);
}

TEST_F(LabelDrawing, ErasingDrawsArcAndStrokesWhiteAndTheLabelAsUsual)
{
    Tbox_angle& g = angle(pi / 2, 0, pi / 2);
    g.box.left = 500;
    g.box.top = 100;
    g.draw(surface, true);
    EXPECT_NE(paper.calls_starting("polyline")[0].find("pen=FFFFFF,2"), std::string::npos);
    const std::vector<std::string> lines = paper.calls_starting("lineto");
    ASSERT_EQ(lines.size(), 2u + 4u + 1u);
    EXPECT_NE(lines[0].find("pen=FFFFFF,2"), std::string::npos);
    EXPECT_NE(lines[1].find("pen=FFFFFF,2"), std::string::npos);
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("pen=000000,1"), std::string::npos) << lines[i];
    // Erasing still fills and writes the label box once; only the arc and strokes change colour.
    EXPECT_EQ(paper.calls_starting("fill_rect").size(), 1u);
    EXPECT_EQ(paper.calls_starting("textout").size(), 1u);
}

TEST_F(LabelDrawing, AngleLeaderHasNoClientAreaTest)
{
    Tbox_angle& g = angle(pi / 2, 0, pi / 2);
    // Drawn first so label_x, label_y and the box size are known.
    g.draw(surface, false);
    g.box.left = 900;
    g.box.top = 700;
    paper.calls.clear();
    g.draw_leader(platform::Pen{}, surface);
    // A box at (900, 700) lies beyond 800 x 600, yet the leader still starts from its nearest
    // corner.
    EXPECT_EQ(paper.calls_starting("moveto"), std::vector<std::string>{"moveto 900 700"});
    // Nothing when the leader end lies in the box.
    const QPoint end = pixel(g.label_x, g.label_y);
    // A 5 x 5 box whose bottom-right corner is the leader end. Edges count as inside, so nothing
    // is drawn.
    g.box = Tbox(end.x() - 5, end.y() - 5, 5, 5);
    paper.calls.clear();
    g.draw_leader(platform::Pen{}, surface);
    EXPECT_TRUE(paper.calls.empty());
}

TEST_F(LabelDrawing, AngleWithItsLeaderEndOutOfViewDrawsTheArcButNoLabel)
{
    // The vertex at x = 5.99 puts the leader end, about 9 pixels up and right, beyond the view's x
    // = 6, while the arc is still drawn.
    Tbox_angle& g = angle(pi / 2, 0, pi / 2, 5.99L, 0);  // leader end beyond x = 6
    g.box.left = 300;
    g.box.top = 200;
    g.draw(surface, false);
    EXPECT_FALSE(g.box.active);
    EXPECT_EQ(paper.calls_starting("polyline").size(), 1u);
    EXPECT_TRUE(paper.calls_starting("fill_rect").empty());

    set_view(-8, 8, -6, 6);
    // Once the view is widened the label comes back at its old corner.
    g.draw(surface, false);
    EXPECT_TRUE(g.box.active);
    EXPECT_EQ(g.box.left, 300);
    EXPECT_EQ(g.box.top, 200);
}

TEST_F(LabelDrawing, ScaledSurfaceDrawsTheArcSegmentBySegment)
{
    // A non-screen surface with scale 2. The arc is drawn as moveto and lineto segments, with
    // every point doubled.
    Tpapercanvas printer{paper.canvas(), false, 2, 2};
    Tbox_angle& g = angle(20 * pi / 180, 350 * pi / 180, 10 * pi / 180);
    g.box.left = 100;
    g.box.top = 100;
    g.draw(printer, false);
    EXPECT_TRUE(paper.calls_starting("polyline").empty());
    const std::vector<std::string> moves = paper.calls_starting("moveto");
    ASSERT_FALSE(moves.empty());
    // The first ray's point at twice its pixel.
    const extended r = 20 * form.pixel_size();
    const QPoint p1 = pixel(r * std::cos(350 * pi / 180), r * std::sin(350 * pi / 180));
    EXPECT_EQ(moves[0], "moveto " + std::to_string(2 * p1.x()) + " " + std::to_string(2 * p1.y()));
    // 7 arc segments, 2 strokes, the leader.
    EXPECT_EQ(paper.calls_starting("lineto").size(), 7u + 2u + 1u);
}

// ---- the z-order painter ---------------------------------------------------------

TEST_F(LabelDrawing, LabelsTakePartInTheBoxZOrder)
{
    Tbox_coord& c = coord(1, 1);
    Tbox_area& a = area(2, -1, -1);
    Tbox_angle& g = angle(1, 0, 1, 2, -2);
    // The tags 30, 20, 20 put the coordinate last, although z_order_boxes lists it first in
    // scanning order.
    c.box.tag = 30;
    a.box.tag = 20;
    g.box.tag = 20;

    const std::vector<TForm2::Tz_box> boxes = form.z_order_boxes();
    std::vector<int> kinds;
    for (const TForm2::Tz_box& b : boxes)
        if (b.kind >= TForm2::box_kind::coordinate)
            kinds.push_back(b.kind);
    EXPECT_EQ(kinds, (std::vector<int>{TForm2::box_kind::coordinate, TForm2::box_kind::area,
                                        TForm2::box_kind::angle}));

    form.draw_all_boxes(surface);
    std::vector<std::string> texts;
    for (const std::string& call : paper.calls_starting("textout"))
        texts.push_back(call.substr(0, call.find(" brush")));
    // The dummy variables' value boxes are not in use; equal numbers in scanning order.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].ends_with(" 2")) << texts[0];
    EXPECT_TRUE(texts[1].ends_with(" 1")) << texts[1];
    EXPECT_TRUE(texts[2].ends_with(" (1 , 1)")) << texts[2];
    // After drawing, the tags are renumbered 1, 2, 3 in drawing order.
    EXPECT_EQ(a.box.tag, 1);
    EXPECT_EQ(g.box.tag, 2);
    EXPECT_EQ(c.box.tag, 3);
}

// ---- real fonts ------------------------------------------------------------------

class LabelRendering : public support::RecordFormTest {};

// Only loose checks apply with real fonts: black corners, some black and some white pixels inside
// each box, and navy near the acute vertex.
TEST_F(LabelRendering, EveryKindWithTheRealFonts)
{
    platform::Bitmap picture(800, 600);
    Tpapercanvas screen{picture.canvas(), true, 1, 1};
    std::int32_t next_tag = 1;
    Tbox_coord& cartesian = Tbox_coord::Create(form.coords, -3, 2, form, next_tag);
    cartesian.box.left += 30;
    cartesian.box.top -= 40;
    Tbox_coord& polar = Tbox_coord::Create(form.coords, -1, 0, form, next_tag);
    polar.polar = true;
    polar.box.left -= 170;
    polar.box.top += 40;
    Tbox_area& area = Tbox_area::Create(form.areas, 4.5L, 3, 2.5L, form, next_tag);
    Tbox_area& length = Tbox_area::CreateLength(form.areas, std::sqrt(2.0L), 3, 1.5L, form, next_tag);
    Tbox_angle& acute = Tbox_angle::Create(form.angles, pi / 4, 0, pi / 4, 1, -2, form, next_tag);
    acute.box.left += 60;
    acute.box.top -= 50;
    Tbox_angle& reflex = Tbox_angle::Create(form.angles, 3 * pi / 2, 0, 3 * pi / 2, -3, -2, form, next_tag);
    reflex.degrees = true;
    reflex.box.left -= 90;
    reflex.box.top -= 60;
    form.draw_all_boxes(screen);

    for (const Tbox* box : {&cartesian.box, &polar.box, &area.box, &length.box, &acute.box, &reflex.box}) {
        EXPECT_TRUE(box->active);
        EXPECT_GT(box->width, 15);
        EXPECT_GT(box->height, 10);
        EXPECT_EQ(picture.canvas().pixel(box->left, box->top), clBlack);
        EXPECT_EQ(picture.canvas().pixel(box->left + box->width - 1, box->top + box->height - 1), clBlack);
        // Black text inside the white box.
        const QRect inside(box->left + 1, box->top + 1, box->width - 2, box->height - 2);
        EXPECT_GT(support::count_colour(picture.image(), clBlack, inside), 10);
        EXPECT_GT(support::count_colour(picture.image(), clWhite, inside), 10);
    }
    // The arcs and strokes in navy.
    int out = 0;
    const QPoint vertex(form.screenx(1, out), form.screeny(-2, out));
    // A 46-pixel square reaching 42 pixels above the vertex covers the acute arc and its strokes
    // between 0 and pi / 4.
    EXPECT_GT(support::count_colour(picture.image(), clNavy, QRect(vertex - QPoint(2, 42), QSize(46, 46))), 60);
    EXPECT_EQ(polar.text().toStdString(), "(r=1 , a=3.14159)");
    EXPECT_EQ(reflex.text().toStdString(), "270");

    const char* keep = std::getenv("KURVEX_LABEL_PNG_DIR");
    QTemporaryDir temporary;
    // The picture is saved on every run: to the named folder when the variable is set and not
    // empty, otherwise to a temporary folder that QTemporaryDir removes.
    const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : temporary.path();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + "/labels.png";
    ASSERT_TRUE(picture.image().save(path, "PNG")) << path.toStdString();
}

} // namespace
