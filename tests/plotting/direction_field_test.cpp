/*
 * Checks the direction field that form.dydxfxy draws for a first-order equation by drawing it onto
 * a recording canvas and rebuilding the strokes from the recorded moveto and lineto calls. The
 * fixture sets a 790 by 590 view. equation plots the notation and makes it the current equation.
 * field draws it through a Tpapercanvas at a chosen scale, and strokes turns the recorded calls
 * into segments. The tests cover the lattice and slope of the strokes, gaps where the slope fails,
 * when the field is shown, the tool it selects, retracing a solution, the spacing range, rounding,
 * scaling and a full picture with solutions.
 */
#include "plot_fixture.h"

#include "plotwindow/papercanvas.h"
#include "support/recording_canvas.h"

#include <QImage>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

// One drawn segment in pixels; its midpoint places it on the lattice, and its length and direction
// give the spacing and the slope.
struct Stroke {
    int x1, y1, x2, y2;
    double mid_x() const { return (x1 + x2) / 2.0; }
    double mid_y() const { return (y1 + y2) / 2.0; }
    double length() const { return std::hypot(x2 - x1, y2 - y1); }
};

class DirectionField : public PlotFixture {
protected:
    // A view whose lattice (20 pixels) stops short of the right and bottom
    // edges: 40 columns of 30 rows.
    void SetUp() override
    {
        PlotFixture::SetUp();
        // With 20-pixel steps from 0, columns fall at 0, 20, ..., 780 (790 / 20 = 39.5, so 40 of
        // them) and rows at 0 to 580, 30 of them.
        set_view(790, 590, -6, 6, -4, 4);
    }

    // A first-order equation, current, without a solution.
    tpointset& equation(const std::string& notation)
    {
        tpointset& g = plot(notation, formula_kind::first_order_de);
        // The drawing shows the field only for the current equation or when forced, so the new
        // graph is made current here.
        form.de_pointset = &g;
        return g;
    }

    // The field as the picture draws it, on a recording canvas.
    std::vector<Stroke> field(tpointset& g, extended scale = 1)
    {
        support::RecordingCanvas rc(800, 600);
        // The second argument is true only at scale 1, and both axes get the same scale so strokes
        // keep their shape.
        Tpapercanvas surface(rc.canvas(), scale == 1, scale, scale);
        // As the tests below show, the first flag false asks for no retrace of a solution, and
        // true keeps the current tool.
        form.dydxfxy(g, false, true, surface);
        return strokes(rc);
    }

    // Each moveto and the lineto after it; every line in the field's pen.
    static std::vector<Stroke> strokes(const support::RecordingCanvas& rc)
    {
        std::vector<Stroke> out;
        // A lineto with no moveto before it is taken to start at the origin.
        int mx = 0, my = 0;
        for (const std::string& call : rc.calls) {
            int a = 0, b = 0;
            // sscanf returns 2 only when the call begins with that exact word and two integers, so
            // every other recorded call is skipped.
            if (std::sscanf(call.c_str(), "moveto %d %d", &a, &b) == 2) {
                mx = a;
                my = b;
            } else if (std::sscanf(call.c_str(), "lineto %d %d", &a, &b) == 2) {
                // Each field line must carry the pen with colour C0C0C0 and width 1.
                EXPECT_NE(call.find("pen=C0C0C0,1,"), std::string::npos) << call;
                out.push_back({mx, my, a, b});
            }
        }
        return out;
    }
};

TEST_F(DirectionField, ConstantSlopeGivesAStrokeOfTheSpacingAtEveryLatticePoint)
{
    tpointset& g = equation("{dydx}=0.5");
    const std::vector<Stroke> s = field(g);
    // One stroke at each of the 40 by 30 lattice points, 1200 in all.
    ASSERT_EQ(s.size(), 40u * 30u);
    // Column by column from the top left corner, down each column.
    const double screen_slope = 0.5 * static_cast<double>(form.pixel_width() / form.pixel_height());
    for (std::size_t k = 0; k < s.size(); ++k) {
        SCOPED_TRACE(k);
        // The strokes run down each column first, so k = 31 is column 1, row 1, centred near (20,
        // 20).
        const int column = static_cast<int>(k / 30), row = static_cast<int>(k % 30);
        EXPECT_NEAR(s[k].mid_x(), 20 * column, 1);
        EXPECT_NEAR(s[k].mid_y(), 20 * row, 1);
        // Left to right, rising on the screen as on the paper.
        ASSERT_GT(s[k].x2, s[k].x1);
        // (Truncation toward zero bends the strokes across the top and left edges.)
        if (column > 0 && row > 0) {
            EXPECT_NEAR(s[k].length(), 20, 1.5);
            // Screen y grows downward, so the rise is negated before comparing it with the slope.
            EXPECT_NEAR(-double(s[k].y2 - s[k].y1) / (s[k].x2 - s[k].x1), screen_slope, 0.08);
        }
    }
}

TEST_F(DirectionField, NoStrokeWhereTheSlopeFails)
{
    // ln x fails left of the y axis and on it.
    tpointset& g = equation("{dydx}={ln}x");
    const std::vector<Stroke> s = field(g);
    // Only the 20 lattice columns right of the y axis get strokes: 20 by 30 = 600.
    ASSERT_EQ(s.size(), 20u * 30u);
    for (const Stroke& k : s)
        EXPECT_GT(k.mid_x(), px(0));
}

TEST_F(DirectionField, ShownForTheCurrentEquationOrWhenForced)
{
    // One setting of the four flags and whether a field is expected.
    struct Case {
        const char* name;
        bool show, kept, current, forced;
        bool drawn;
    };
    // A field is drawn only in two cases. One is the current equation with the field switched on
    // and no kept solution. The other is a forced field, which wins over every other flag.
    for (const Case& c : {Case{"current", true, false, true, false, true},
                          Case{"switched off", false, false, true, false, false},
                          Case{"kept solution", true, true, true, false, false},
                          Case{"not current", true, false, false, false, false},
                          Case{"forced", false, true, false, true, true}}) {
        SCOPED_TRACE(c.name);
        tpointset& g = equation("{dydx}=x");
        form.show_tangent_field = c.show;
        g.is_kept_solution = c.kept;
        form.de_pointset = c.current ? &g : nullptr;
        form.force_tangent_field = c.forced;
        EXPECT_EQ(field(g).empty(), !c.drawn);
        // Resets the shared form so the next case starts from a single fresh graph.
        form.force_tangent_field = false;
        form.pointsets.clear();
        form.de_pointset = nullptr;
    }
}

TEST_F(DirectionField, DrawingTheFieldSelectsTheInitialConditionsToolUnlessKeepingTheTool)
{
    tpointset& g = equation("{dydx}=x");
    form.set_cursor(-2);
    form.x0y0btn->setChecked(false);
    support::RecordingCanvas rc(800, 600);
    Tpapercanvas surface(rc.canvas(), true, 1, 1);
    // With the third flag true the tool is kept: the mode stays -2 and the button stays unchecked.
    form.dydxfxy(g, false, true, surface);
    EXPECT_EQ(form.tool_mode, -2);
    EXPECT_FALSE(form.x0y0btn->isChecked());

    form.de_pointset = nullptr;
    form.force_tangent_field = true;
    // With no current equation and the field forced, a call that does not keep the tool selects
    // mode 7, checks the initial-conditions button and makes g current.
    form.dydxfxy(g, false, false, surface);
    form.force_tangent_field = false;
    EXPECT_EQ(form.tool_mode, 7);
    EXPECT_TRUE(form.x0y0btn->isChecked());
    EXPECT_EQ(form.de_pointset, &g);
}

TEST_F(DirectionField, RetracesOnlyAGraphWithInitialConditions)
{
    tpointset& g = equation("{dydx}=x");
    support::RecordingCanvas rc(800, 600);
    Tpapercanvas surface(rc.canvas(), true, 1, 1);
    // With no initial conditions yet there is nothing to retrace, and no information box is shown.
    form.dydxfxy(g, true, true, surface);
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_TRUE(script.information_boxes().empty());

    // Solves through (0, -1) so the graph has initial conditions to retrace from.
    form.new_first_diff_soln(g, false, 0, -1);
    const int n = g.x_values->size;
    ASSERT_GT(n, 100);
    // Clearing the points shows that the next call rebuilds them: same count n, same initial y.
    g.x_values->clear();
    form.dydxfxy(g, true, true, surface);
    EXPECT_EQ(g.x_values->size, n);
    EXPECT_EQ(g.y0, -1);
}

TEST_F(DirectionField, SpacingIsHeldWithinItsRange)
{
    tpointset& g = equation("{dydx}=1");
    // A 100 by 70 view, where the number of strokes reveals the spacing in use.
    set_view(100, 70, -1, 1, -0.7L, 0.7L);
    struct Case {
        std::int32_t spacing;
        std::size_t min_strokes, max_strokes;
    };
    // 80 pixels: columns 0 and 80, one row; 1 pixel: 100 x 70 or one more each way.
    for (const Case& c : {Case{1000, 2, 2}, Case{80, 2, 2}, Case{0, 7000, 101 * 71}, Case{-5, 7000, 101 * 71}}) {
        // An oversized spacing is held down so it draws as 80 does. Zero or negative spacing is
        // held up to one pixel, giving between 7000 and 101 by 71 strokes.
        SCOPED_TRACE(c.spacing);
        form.tangent_field_spacing = c.spacing;
        const std::size_t n = field(g).size();
        EXPECT_GE(n, c.min_strokes);
        EXPECT_LE(n, c.max_strokes);
    }
}

TEST_F(DirectionField, ALatticeStepLostInRoundingEndsAfterItsCount)
{
    // One pixel spans about 1.3e-15, so a 20-pixel lattice step of about 2.5e-14 can be lost when
    // added to 1e6 and x never reaches the right edge. The field must stop after its count, at
    // most 41 by 31 = 1271 strokes.
    set_view(790, 590, 1e6L, 1e6L + 1e-12L, 0, 1);
    tpointset& g = equation("{dydx}=1");
    const std::vector<Stroke> s = field(g);
    EXPECT_GT(s.size(), 0u);
    EXPECT_LE(s.size(), static_cast<std::size_t>((790 / 20 + 2) * (590 / 20 + 2)));
}

TEST_F(DirectionField, AScaledSurfaceGetsTheSameStrokesScaled)
{
    tpointset& g = equation("{dydx}=x-y");
    const std::vector<Stroke> screen = field(g);
    // On the surface of scale 2 the strokes come in the same order with every coordinate doubled;
    // x1 and y2 stand for all four.
    const std::vector<Stroke> paper = field(g, 2);
    ASSERT_EQ(paper.size(), screen.size());
    for (std::size_t k = 0; k < screen.size(); ++k) {
        ASSERT_EQ(paper[k].x1, 2 * screen[k].x1) << k;
        ASSERT_EQ(paper[k].y2, 2 * screen[k].y2) << k;
    }
}

TEST_F(DirectionField, FieldWithSolutionsOnTheWindow)
{
    // As a new user enters dy/dx = x - y and clicks three initial points.
    set_view(800, 600, -6, 6, -4, 4);
    // Both axes are drawn across the same -6..6 by -4..4 view.
    form.setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, TForm3::draw_x_axis | TForm3::draw_y_axis);
    // Forcing makes the plot draw the field and, as in the tool test, make g the current equation;
    // it is switched off again right after.
    form.force_tangent_field = true;
    tpointset& g = plot("{dydx}=x-y", formula_kind::first_order_de);
    form.force_tangent_field = false;
    ASSERT_EQ(form.de_pointset, &g);
    form.keep_old_graphs = true;
    g.pen.colour = platform::clRed;
    g.pen.width = 2;
    for (const auto& [x0, y0] : {std::pair<extended, extended>{-4, 3}, {0, -3}, {-2, 0}})
        form.new_first_diff_soln(*form.de_pointset, false, x0, y0);
    // Three initial points on the current equation leave three graphs in the set.
    ASSERT_EQ(form.pointsets.count(), 3);
    form.refresh_calc(false);

    const QImage& image = form.canvas().image();
    // The silver field and the red solutions must each cover a large area of the picture.
    EXPECT_GT(support::count_colour(image, platform::clSilver), 2000);
    EXPECT_GT(support::count_colour(image, platform::clRed), 1500);
    // Each solution runs through its initial point.
    EXPECT_EQ(pixel(px(-2), py(0)), platform::clRed);
    EXPECT_EQ(pixel(px(0), py(-3)), platform::clRed);
    // Setting KURVEX_DIRECTION_FIELD_PNG saves the picture to that path for inspection.
    if (const char* path = std::getenv("KURVEX_DIRECTION_FIELD_PNG")) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(path), "PNG")) << path;
    }
}

} // namespace
