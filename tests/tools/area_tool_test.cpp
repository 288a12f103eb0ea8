// The area tool through presses on the main window: corners, sides joined
// straight or walked along a graph, the closing corner and its label, the
// green path and its erasing; and polygon_area on hand-made paths.

#include "tools/area_tool.h"

#include "app/point_arrays.h"
#include "app/pointset.h"
#include "tools/label_boxes.h"

#include "../app/main_window_fixture.h"
#include "support/mouse.h"
#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"
#include "measuring_graphs.h"
#include "unit_view.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using support::mouse_click;

constexpr extended pi = std::numbers::pi_v<extended>;

// ---- polygon_area ---------------------------------------------------------------------

struct Path {
    std::vector<std::pair<extended, extended>> points;
    std::vector<int> links;  // 1 corner, 0 curve sample
};

struct Measured {
    extended area = 0, cx = 0, cy = 0, mx = 0, my = 0;
};

Measured measure(const Path& path)
{
    Trealdata xs(0, 0, 10, 10, true), ys(0, 0, 10, 10, true);
    Tintdata links(0, 0, 10, 10, true);
    for (const auto& [x, y] : path.points) {
        xs.add(x);
        ys.add(y);
    }
    for (int l : path.links)
        links.add(l);
    Measured m;
    m.area = polygon_area(xs, ys, links, m.cx, m.cy, m.mx, m.my);
    return m;
}

Path corners(std::vector<std::pair<extended, extended>> points)
{
    Path p{std::move(points), {}};
    p.links.assign(p.points.size(), 1);
    return p;
}

// The half disc of radius 1 above the x axis, from (1, 0) along the arc
// through samples to (-1, 0) and back along the axis; arc_links the links
// of the arc's samples.
Path half_disc(int pieces, int arc_links)
{
    Path p;
    p.points.emplace_back(1, 0);
    p.links.push_back(1);
    for (int k = 1; k < pieces; ++k) {
        const extended a = pi * k / pieces;
        p.points.emplace_back(std::cos(a), std::sin(a));
        p.links.push_back(arc_links);
    }
    p.points.emplace_back(-1, 0);
    p.links.push_back(1);
    p.points.emplace_back(1, 0);
    p.links.push_back(1);
    return p;
}

TEST(PolygonArea, CornerPathsGiveAreaCentroidAndMean)
{
    struct Case {
        const char* name;
        Path path;
        extended area, cx, cy, mx, my;
    };
    const Case cases[] = {
        // The first corner counted twice in the mean.
        {"unit square", corners({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1, 0.5L, 0.5L, 0.4L, 0.4L},
        {"triangle", corners({{0, 0}, {2, 0}, {0, 2}, {0, 0}}), 2, 2.0L / 3, 2.0L / 3, 0.5L, 0.5L},
        // Straight sides through curve samples get no correction.
        {"square with samples on its sides",
         {{{0, 0}, {0.5L, 0}, {1, 0}, {1, 0.5L}, {1, 1}, {0.5L, 1}, {0, 1}, {0, 0.5L}, {0, 0}},
          {1, 0, 0, 0, 0, 0, 0, 0, 1}},
         1, 0.5L, 0.5L, 4.0L / 9, 4.0L / 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured m = measure(c.path);
        EXPECT_NEAR(double(std::fabs(m.area)), double(c.area), 1e-15);
        EXPECT_NEAR(double(m.cx), double(c.cx), 1e-15);
        EXPECT_NEAR(double(m.cy), double(c.cy), 1e-15);
        EXPECT_NEAR(double(m.mx), double(c.mx), 1e-15);
        EXPECT_NEAR(double(m.my), double(c.my), 1e-15);
    }
}

TEST(PolygonArea, TheSignFollowsTheDirectionOfTravel)
{
    const Measured forward = measure(corners({{0, 0}, {2, 0}, {0, 2}, {0, 0}}));
    const Measured backward = measure(corners({{0, 0}, {0, 2}, {2, 0}, {0, 0}}));
    EXPECT_NEAR(double(forward.area), double(-backward.area), 1e-15);
    EXPECT_NE(forward.area, 0);
    // The centroid does not depend on it.
    EXPECT_NEAR(double(forward.cx), double(backward.cx), 1e-15);
}

TEST(PolygonArea, CurveSamplesAfterACornerGetTheParabolaCorrection)
{
    for (int pieces : {21, 65}) {
        SCOPED_TRACE(pieces);
        const extended plain = std::fabs(measure(half_disc(pieces, 1)).area) - pi / 2;
        const extended corrected = std::fabs(measure(half_disc(pieces, 0)).area) - pi / 2;
        // The chords cut the disc short; the parabolas make up all but the
        // last chord before the closing corner.
        EXPECT_LT(plain, 0);
        EXPECT_LT(std::fabs(corrected), std::fabs(plain) / 10);
    }
}

TEST(PolygonArea, ASharpTurnGetsNoCorrection)
{
    // The middle sample projects outside its chord: the parabola would
    // give -2.02 for a triangle of 0.5.
    const Measured m = measure({{{0, 0}, {-0.1L, 1}, {1, 0}, {0, 0}}, {1, 0, 0, 1}});
    EXPECT_NEAR(double(std::fabs(m.area)), 0.5, 1e-15);
}

TEST(PolygonArea, TooFewPointsGiveZero)
{
    const Measured two = measure(corners({{0, 0}, {1, 1}}));
    EXPECT_EQ(two.area, 0);
    EXPECT_EQ(two.mx, 0);
    const Measured none = measure(corners({}));
    EXPECT_EQ(none.area, 0);
}

TEST(PolygonArea, MismatchedArraysShowTheErrorMessageAndGiveZero)
{
    Trealdata xs(0, 0, 10, 10, true), ys(0, 0, 10, 10, true);
    Tintdata links(0, 0, 10, 10, true);
    for (extended v : {0.0L, 1.0L, 1.0L}) {
        xs.add(v);
        links.add(1);
    }
    ys.add(0);
    ys.add(0);
    support::ScriptedDialogs script;
    script.expect_message("error in polygon area routine");
    extended cx = 5, cy = 5, mx = 0, my = 0;
    EXPECT_EQ(polygon_area(xs, ys, links, cx, cy, mx, my), 0);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_TRUE(script.log().join('\n').contains("captioned \"error\""));
}

// ---- presses on the started program ----------------------------------------------------

class AreaTool : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE();
    }
    QPoint at(extended x, extended y) const
    {
        int out = 0;
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }
    void start() { form->SpeedButton5->click(); }
    void click(QPoint p) { mouse_click(*form, p); }
    void clicks(std::initializer_list<QPoint> points)
    {
        for (QPoint p : points)
            click(p);
    }
    int green_pixels() const
    {
        int n = 0;
        const QImage& picture = form->image();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += form->canvas().pixel(x, y) == platform::clLime;
        return n;
    }
};

TEST_F(AreaTool, TheTriangleUnderALineClosesWithItsAreaAtItsCentroid)
{
    new_equation("y=2-x");
    ASSERT_EQ(form->pointsets.count(), 1);
    start();
    EXPECT_EQ(form->tool_mode, 10);
    EXPECT_TRUE(form->green_shown);
    // Corner by corner: the side arriving at it near it, then the side
    // leaving it; the fourth corner is the first again.
    clicks({{400, 300}, {420, 317}, {500, 317}, {517, 304}, {413, 203}, {400, 230}, {400, 300}});
    EXPECT_EQ(form->tool_mode, 11);
    EXPECT_EQ(form->areas.count(), 0);
    click({420, 317});

    ASSERT_EQ(form->areas.count(), 1);
    const Tbox_area& label = form->areas[0];
    EXPECT_NEAR(double(label.value), 2, 1e-12);
    EXPECT_FALSE(label.is_length);
    EXPECT_NEAR(double(label.x), 2.0 / 3, 1e-12);
    EXPECT_NEAR(double(label.y), 2.0 / 3, 1e-12);
    EXPECT_GT(label.box.width, 0);
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());

    // The corners (the first twice), the samples of the slanted side
    // between the second and the third.
    const int n = form->green_x->size;
    ASSERT_GT(n, 4);
    int corner_count = 0;
    for (int i = 0; i < n; ++i)
        corner_count += (*form->green_links)[i] == 1;
    EXPECT_EQ(corner_count, 4);
    EXPECT_EQ((*form->green_links)[0], 1);
    EXPECT_EQ((*form->green_links)[1], 1);
    EXPECT_EQ((*form->green_links)[n - 2], 1);
    for (int i = 2; i < n - 2; ++i)
        EXPECT_NEAR(double((*form->green_x)[i] + (*form->green_y)[i]), 2, 1e-15);
    // The path outlives the release of the closing press ...
    EXPECT_TRUE(form->green_shown);
    EXPECT_GT(green_pixels(), 0);
    // ... and goes at the release of the next.
    click({700, 500});
    EXPECT_FALSE(form->green_shown);
    EXPECT_EQ(green_pixels(), 0);
    EXPECT_EQ(form->green_x->size, n);
}

TEST_F(AreaTool, TheAngleAndLengthButtonsEraseAShownPathFirst)
{
    new_equation("y=2-x");
    for (QToolButton* button : {form->SpeedButton18, form->SpeedButton19}) {
        SCOPED_TRACE(button->objectName().toStdString());
        start();
        clicks({{400, 300}, {420, 317}, {500, 317}, {517, 304}, {413, 203}, {400, 230}, {400, 300}, {420, 317}});
        ASSERT_TRUE(form->green_shown);
        ASSERT_GT(green_pixels(), 0);
        button->click();
        EXPECT_FALSE(form->green_shown);
        EXPECT_EQ(green_pixels(), 0);
    }
}

TEST_F(AreaTool, ANewLabelDraggedWhileItsPathShowsLandsWhereItIsDropped)
{
    // The release of the drag erases the path; the label neither goes back
    // to where it was made nor leaves its outline behind.
    struct Case {
        const char* tool;
        QToolButton* TForm2::*button;
        std::vector<QPoint> clicks;
    };
    const Case cases[] = {
        {"area",
         &TForm2::SpeedButton5,
         {{400, 300}, {420, 317}, {500, 317}, {517, 304}, {413, 203}, {400, 230}, {400, 300}, {420, 317}}},
        {"length", &TForm2::SpeedButton19, {at(0, -1), at(0.3L, 1.7L), at(1.7L, 0.3L), at(-1, 0)}},
    };
    new_equation("y=2-x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        form->areas.clear();
        form->repaint_now();
        (form->*c.button)->click();
        for (QPoint p : c.clicks)
            click(p);
        ASSERT_EQ(form->areas.count(), 1);
        ASSERT_TRUE(form->green_shown);
        ASSERT_TRUE(form->green_rubout_armed);
        const Tbox_area& label = form->areas[0];
        const QPoint from(label.box.left + label.box.width / 2, label.box.top + label.box.height / 2);
        const QPoint to = from + QPoint(-150, 120);
        support::mouse_drag(*form, from, to);

        EXPECT_FALSE(form->green_shown);
        EXPECT_EQ(green_pixels(), 0);
        // The anchor is the drop point; the box is centred on the anchor's
        // pixel, which the mapping may put one pixel off.
        EXPECT_EQ(label.x, form->getx(to.x()));
        EXPECT_EQ(label.y, form->gety(to.y()));
        const QPoint centre(label.box.left + label.box.width / 2, label.box.top + label.box.height / 2);
        EXPECT_EQ(centre, at(label.x, label.y));
        EXPECT_LE((centre - to).manhattanLength(), 2);
        // What a full paint shows: no outline anywhere.
        const QImage dropped = form->image().copy();
        form->repaint_now();
        idle_until_done();
        EXPECT_EQ(support::image_difference(dropped, form->image()), "");
        form->SpeedButton8->click();
    }
}

// ---- presses on hand-made graphs and lines ----------------------------------------------

// In the view of 100 pixels a unit, clicks given as world points.
class AreaClicks : public tools_test::UnitView {
protected:
    void SetUp() override
    {
        UnitView::SetUp();
        form.SpeedButton5Click();
        ASSERT_EQ(form.tool_mode, 10);
    }
    tpointset& slant_graph() { return sample_graph("y=2-x", formula_kind::y_of_x, tools_test::slant_samples()); }
    // The corner at the origin: the y axis near it, then the x axis.
    void origin_corner() { clicks({{0, 0.3L}, {0.3L, 0}}); }
    extended area() const { return form.areas.count() == 1 ? form.areas[0].value : -1; }
};

TEST_F(AreaClicks, ATriangleOfStraightLinesIsJoinedStraight)
{
    line(0, 2, 2, 0);
    origin_corner();
    clicks({{1.8L, 0}, {1.9L, 0.1L}, {0.1L, 1.9L}, {0, 1.8L}});
    EXPECT_EQ(form.tool_mode, 10);
    origin_corner();
    EXPECT_NEAR(double(area()), 2, 1e-15);
    EXPECT_EQ(form.green_x->size, 4);
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(AreaClicks, AThirdLineThroughTheFirstCornerDoesNotClose)
{
    line(0, 2, 2, 0);
    line(0, 0, 1, 1);
    origin_corner();
    clicks({{1.8L, 0}, {1.9L, 0.1L}, {0.1L, 1.9L}, {0, 1.8L}});
    // Back at the origin along the y axis, but the second line is y = x.
    clicks({{0, 0.3L}, {0.1L, 0.1L}});
    EXPECT_EQ(form.areas.count(), 0);
    EXPECT_EQ(form.tool_mode, 10);
    EXPECT_EQ(form.green_x->size, 4);
}

TEST_F(AreaClicks, StartAndEndOnOnePointGiveBox195)
{
    script.expect_information_box(195);
    origin_corner();
    // Along the x axis back to the origin, then the y axis.
    clicks({{0.3L, 0}, {0, 0.3L}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Unable to interpret defined region");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "You appear to have just defined a start and end point and no actual region.");
    EXPECT_EQ(form.areas.count(), 0);
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(AreaClicks, ASideClickedOnAnotherLineGivesBox117)
{
    line(0, 2, 2, 0);
    script.expect_information_box(117);
    origin_corner();
    // The boundary left the origin along the x axis; the slant is clicked.
    click(1.9L, 0.1L);
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Two different lines have been clicked");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "The last two two clicks should have been on the same line, one close to the first corner and one "
              "close to the second corner.");
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(AreaClicks, ACentroidOutsideTheViewPutsTheLabelAtTheMeanOfThePath)
{
    // The triangle (0, 0), (5, 0), (0, 10): its centroid (5/3, 10/3) lies
    // above the view, which the slant crosses only at its top right corner.
    line(5, 0, 0, 10);
    origin_corner();
    clicks({{3.9L, 0}, {3.8L, 2.4L}, {3.6L, 2.8L}, {0, 2.5L}});
    origin_corner();
    ASSERT_EQ(form.areas.count(), 1);
    EXPECT_NEAR(double(form.areas[0].value), 25, 1e-12);
    EXPECT_NEAR(double(form.area_centroid_y), 10.0 / 3, 1e-12);
    // (0, 0), (5, 0), (0, 10), (0, 0).
    EXPECT_NEAR(double(form.areas[0].x), 1.25, 1e-12);
    EXPECT_NEAR(double(form.areas[0].y), 2.5, 1e-12);
}

TEST_F(AreaClicks, ASideAlongAGraphIsWalkedThroughItsSamples)
{
    tpointset& g = slant_graph();
    origin_corner();
    clicks({{1.7L, 0}, {1.9L, 0.1L}, {0.1L, 1.9L}, {0, 1.7L}});
    origin_corner();
    EXPECT_NEAR(double(area()), 2, 1e-12);
    // O, (2, 0), the samples at x = 1.5, 1, 0.5, (0, 2), O.
    ASSERT_EQ(form.green_x->size, 7);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ((*form.green_links)[i], 0);
        EXPECT_EQ((*form.green_x)[i], (*g.x_values)[7 - i]);
    }
}

TEST_F(AreaClicks, AClickOnTheSegmentBeforeABranchStartDecidesByAdjacency)
{
    // The samples from x = 1 on start a new branch; the segment before it
    // still leads into it.
    tpointset& g = slant_graph();
    (*g.links)[4] = point_link::first;
    line(1.2L, 0, 1.2L, 1);
    // The corner on x = 1.2 (segment 4), then the side clicked on segment 3,
    // which neither walker from segment 4 meets.
    clicks({{1.2L, 0.6L}, {1.3L, 0.7L}, {0.75L, 1.25L}, {0, 1.7L}});
    EXPECT_EQ(form.tool_mode, 10);
    origin_corner();
    clicks({{1.0L, 0}, {1.2L, 0.3L}, {1.2L, 0.6L}, {1.3L, 0.7L}});
    // Joined straight: no box 116, the trapezoid under y = 2 - x.
    EXPECT_NEAR(double(area()), 2 * 1.2 - 1.2 * 1.2 / 2, 1e-12);
    EXPECT_EQ(form.tool_mode, -2);
}

TEST_F(AreaClicks, AnOffScreenStretchOfTheSideGivesBox177)
{
    tpointset& g = slant_graph();
    (*g.pen_status)[4] = point_status::left_view;
    script.expect_information_box(177);
    origin_corner();
    clicks({{1.7L, 0}, {1.9L, 0.1L}, {0.1L, 1.9L}, {0, 1.7L}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "All lines must be continuous and lie within the screen area");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "If your graph has simply gone off the screen then try zooming out and re-calculating the area");
    EXPECT_EQ(form.tool_mode, -2);
    EXPECT_EQ(form.areas.count(), 0);
}

TEST_F(AreaClicks, AWalkRoundAClosedLoopThatMissesTheNextCornerEndsWithBox194)
{
    // The circle and, as a second branch of the same graph, the line y = 2.5.
    sample_graph(tools_test::circle_notation(true), formula_kind::implicit, tools_test::circle_samples(true));
    form.scan_interval = 1;
    script.expect_information_box(194);
    // The corner at (2, 0) left along the circle; the next corner on the
    // other branch, which no walk round the circle reaches.
    clicks({{2.3L, 0}, {2 * std::cos(0.05L), 2 * std::sin(0.05L)}, {0.2L, 2.5L}, {0, 2.2L}});
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Unable to follow curve");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "This may happen if you see something as a loop and Kurvex has not been able to interpret it that "
              "way.");
    EXPECT_EQ(form.tool_mode, -2);
}

} // namespace
