/*
 * Tests TForm3's layout and its mapping between world values and pixels. The layout tests cover
 * how the plot size follows the client size and the plot edges, how a margin widens the outer
 * bounds, how out_axes limits the x range, and what happens when no plot area is left. The mapping
 * tests cover the truncating, clamped screenx and screeny, the unclamped rscreenx and rscreeny,
 * the inverse getx and gety, and the pixel sizes that zero uses. The window from make_window has
 * an 800 by 600 client, plot edges 10, 64, -10 and -29, and the view -6..6 by -4..4.
 */
#include "plotwindow/axes_test_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using axes_test::make_window;

TEST(AxesSetup, MainWindowLayoutOnAClientOf800By600)
{
    const auto form = make_window();
    // Negative plot edges count from the client's right and bottom: width 800 - 10 - 10 = 780,
    // height 600 - 64 - 29 = 507.
    EXPECT_EQ(form->plot_width, 780);
    EXPECT_EQ(form->plot_height, 507);
    EXPECT_EQ(form->plot_right, -10);   // kept in the set-up form
    EXPECT_EQ(form->plot_bottom, -29);
    EXPECT_EQ(form->axes_flags, 15);
    EXPECT_EQ(form->x_lower_limit, -9.9e99L);
    EXPECT_EQ(form->x_upper_limit, 9.9e99L);
    // No margin: the outer bounds are the ranges.
    EXPECT_EQ(form->x_left, -6);
    EXPECT_EQ(form->x_right, 6);
    EXPECT_EQ(form->y_bottom, -4);
    EXPECT_EQ(form->y_top, 4);
}

TEST(AxesSetup, PositivePlotEdgesAreAbsolute)
{
    const auto form = make_window();
    // Positive right and bottom edges are absolute: 405 - 5 = 400 and 307 - 7 = 300.
    form->setup_axes(5, 7, 0, 1, 0, 1, 405, 307, 0, 0);
    EXPECT_EQ(form->plot_width, 400);
    EXPECT_EQ(form->plot_height, 300);
}

TEST(AxesSetup, PlotSizeFollowsTheClientSize)
{
    const auto form = make_window();
    // compute_plot_size must follow set_client_size for the new size to take effect: 600 - 20 =
    // 580 and 400 - 64 - 29 = 307.
    form->set_client_size(600, 400);
    form->compute_plot_size();
    EXPECT_EQ(form->plot_width, 580);
    EXPECT_EQ(form->plot_height, 307);
}

TEST(AxesSetup, MarginWidensTheOuterBounds)
{
    const auto form = make_window();
    // A margin of 20 pixels is worth 20 * 10 / (440 - 40) = 0.5 in x, so the bounds become -0.5
    // and 10.5.
    form->setup_axes(0, 0, 0, 10, 0, 10, 440, 240, 20, 15);
    EXPECT_EQ(form->plot_width, 440);
    EXPECT_NEAR(static_cast<double>(form->x_left), -0.5, 1e-18);
    EXPECT_NEAR(static_cast<double>(form->x_right), 10.5, 1e-18);
    EXPECT_NEAR(static_cast<double>(form->y_bottom), -1, 1e-18);  // 20 * 10 / (240 - 40)
    EXPECT_NEAR(static_cast<double>(form->y_top), 11, 1e-18);
}

TEST(AxesSetup, OutAxesLimitsTheXRangeOnly)
{
    const auto form = make_window();
    form->x_min = -1e100L;
    form->x_max = 1e100L;
    form->y_min = -1e100L;
    form->y_max = 1e100L;
    // out_axes clamps only x_min and x_max to the x limits and then sets the outer bounds from the
    // ranges, so y keeps 1e100.
    form->out_axes();
    EXPECT_EQ(form->x_min, -9.9e99L);
    EXPECT_EQ(form->x_max, 9.9e99L);
    EXPECT_EQ(form->y_min, -1e100L);
    EXPECT_EQ(form->y_max, 1e100L);
    EXPECT_EQ(form->x_left, -9.9e99L);
    EXPECT_EQ(form->y_bottom, -1e100L);
}

TEST(AxesSetup, NoPlotAreaKeepsTheLastBounds)
{
    const auto form = make_window();
    // A client 15 pixels wide leaves -5 pixels between the plot edges.
    form->set_client_size(15, 600);
    // The first set-up stores the new ranges but, lacking a plot area, keeps the default view's
    // bounds of -6..6 by -4..4.
    form->setup_axes(10, 64, -1, 1, -2, 2, -10, -29, 0, 15);
    EXPECT_EQ(form->plot_width, -5);
    EXPECT_FALSE(form->has_plot_area());
    EXPECT_EQ(form->x_min, -1);  // the ranges are stored
    EXPECT_EQ(form->x_left, -6); // the bounds stay those of the last usable set-up
    EXPECT_EQ(form->y_top, 4);

    // The margins fill a plot area 40 pixels wide completely.
    form->setup_axes(0, 0, 0, 10, 0, 10, 40, 240, 20, 15);
    EXPECT_FALSE(form->has_plot_area());
    EXPECT_EQ(form->x_left, -6);
}

// --- world to pixels ----------------------------------------------------------

struct PixelCase {
    extended v;
    int pixel;
    // 1 when the value falls outside the view and the pixel has been limited or pushed off the
    // plot area.
    int out;
};

TEST(AxesMapping, ScreenxTable)
{
    const auto form = make_window();
    // Column = 10 + truncation of 65 * (v + 6); e.g. 0.01 gives 390.65, so 400, and -0.01 gives
    // 389.35, so 399; 7 gives 855 with out set.
    const std::vector<PixelCase> cases = {
        {0, 400, 0},        {-6, 10, 0},          {6, 790, 0},
        {1, 465, 0},        {-1, 335, 0},         {0.01L, 400, 0},  // 390.65 truncated
        {-0.01L, 399, 0},   {7, 855, 1},          {-7, -55, 1},
        // The offset from the left edge is limited before the edge is added.
        {1e300L, 10 + 9999, 1},  {-1e300L, 10 - 9999, 1},
        // An overflowing computation falls back to +-9999 without the edge.
        {1e4930L, 9999, 1}, {-1e4930L, -9999, 1},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.v));
        int out = -1;
        EXPECT_EQ(form->screenx(c.v, out), c.pixel);
        EXPECT_EQ(out, c.out);
    }
}

TEST(AxesMapping, ScreenyTable)
{
    const auto form = make_window();
    // Row = 64 + truncation of 63.375 * (4 - v); e.g. 5 gives -63.375, truncated to -63, so row 1;
    // -11 gives 950.625, so 1014; -12 reaches 64 + 2 * 507 = 1078, the lowest row allowed.
    const std::vector<PixelCase> cases = {
        {0, 317, 0},  // 64 + 253.5 truncated
        {4, 64, 0},
        {-4, 571, 0},
        {1, 254, 0},   // 64 + 190.125
        {-1, 380, 0},  // 64 + 316.875
        {5, 1, 1},     // 64 - 63.375 truncated toward zero
        {-11, 1014, 1},
        // One plot height below the bottom is as low as a row goes.
        {-12, 1078, 1},
        {-13, 1078, 1},
        {-1e300L, 64 + 2 * 507, 1},
        // The row itself is limited after the top edge is added.
        {1e300L, -9999, 1},
        {1e4930L, -9999, 1},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.v));
        int out = -1;
        EXPECT_EQ(form->screeny(c.v, out), c.pixel);
        EXPECT_EQ(out, c.out);
    }
}

TEST(AxesMapping, EmptyViewFallsBackToTheLimits)
{
    const auto form = make_window();
    // With equal bounds there is no scale: screenx gives 9999 only for values above the bound and
    // -9999 otherwise, screeny gives 9999 only for values below it, and both set out; the real
    // versions return 99999999 with err 1.
    form->x_left = form->x_right = 1;
    form->y_bottom = form->y_top = 1;
    struct Case {
        bool x_axis;
        extended v;
        int pixel;
    };
    const std::vector<Case> cases = {
        {true, 2, 9999},  {true, 0, -9999}, {true, 1, -9999},
        {false, 0, 9999}, {false, 2, -9999}, {false, 1, -9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x_axis ? "x " : "y ") + std::to_string(double(c.v)));
        int out = -1;
        EXPECT_EQ(c.x_axis ? form->screenx(c.v, out) : form->screeny(c.v, out), c.pixel);
        EXPECT_EQ(out, 1);
        int err = -1;
        EXPECT_EQ(c.x_axis ? form->rscreenx(c.v, err) : form->rscreeny(c.v, err), 99999999);
        EXPECT_EQ(err, 1);
    }
}

TEST(AxesMapping, RealPixelsTable)
{
    const auto form = make_window();
    struct Case {
        bool x_axis;
        extended v, pixel;
    };
    // No clamping here and err stays 0 even outside the view, e.g. 1e300 maps to 10 + 65 * (1e300
    // + 6), about 6.5e301.
    const std::vector<Case> cases = {
        {true, 0, 400},      {true, 0.01L, 400.65L}, {true, -6, 10},   {true, 7, 855},
        {true, 1e300L, 6.5e301L},
        {false, 0, 317.5L},  {false, 1, 254.125L},   {false, 4, 64},   {false, -12, 1078},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x_axis ? "x " : "y ") + std::to_string(double(c.v)));
        int err = -1;
        const extended p = c.x_axis ? form->rscreenx(c.v, err) : form->rscreeny(c.v, err);
        EXPECT_NEAR(static_cast<double>(p), static_cast<double>(c.pixel),
                    1e-12 * std::fabs(static_cast<double>(c.pixel)));
        EXPECT_EQ(err, 0);
    }
}

// --- pixels to world ----------------------------------------------------------

TEST(AxesMapping, PixelsToWorldTable)
{
    const auto form = make_window();
    struct Case {
        bool x_axis;
        int pixel;
        extended v;
    };
    // getx is -6 + (pixel - 10) * 12 / 780 and gety is 4 - (pixel - 64) * 8 / 507; e.g. column 0
    // lies 10 / 65 left of -6.
    const std::vector<Case> cases = {
        {true, 400, 0},   {true, 10, -6},  {true, 790, 6},   {true, 465, 1},
        {true, 0, -6 - 10 / 65.0L},
        {false, 64, 4},   {false, 571, -4}, {false, 317, 4 - 253 * 8 / 507.0L},
        {false, 1078, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x_axis ? "x " : "y ") + std::to_string(c.pixel));
        const extended v = c.x_axis ? form->getx(c.pixel) : form->gety(c.pixel);
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.v), 1e-15);
    }
}

TEST(AxesMapping, PixelToWorldToPixelIsStable)
{
    const auto form = make_window();
    for (int column = 10; column <= 790; column += 13) {
        int out = -1;
        // A column's world value lies on its left edge; a nudge inside keeps it.
        EXPECT_EQ(form->screenx(form->getx(column) + form->pixel_width() / 4, out), column);
    }
    for (int row = 64; row <= 571; row += 11) {
        int out = -1;
        // Rows grow downward, so the nudge inside a row subtracts from the world value.
        EXPECT_EQ(form->screeny(form->gety(row) - form->pixel_height() / 4, out), row);
    }
}

TEST(AxesMapping, PixelSizesAndZero)
{
    const auto form = make_window();
    EXPECT_EQ(form->pixel_width(), 12 / 780.0L);
    EXPECT_EQ(form->pixel_height(), 8 / 507.0L);
    // 12 / 780 is about 0.0154 and 8 / 507 about 0.0158, so the width is the smaller.
    EXPECT_EQ(form->pixel_size(), 12 / 780.0L);  // the smaller of the two

    form->y_min = -2;
    form->y_max = 2;
    // Halving the y range makes 4 / 507, about 0.0079, the smaller size.
    EXPECT_EQ(form->pixel_size(), 4 / 507.0L);

    const extended p = form->pixel_size();
    struct Case {
        extended x, expected;
    };
    // zero turns values at p / 2000 of a pixel into 0 but keeps p / 500, and leaves 3 and 0 as
    // they are.
    const std::vector<Case> cases = {
        {p / 2000, 0}, {-p / 2000, 0}, {p / 500, p / 500}, {-p / 500, -p / 500}, {3, 3}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(form->zero(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(AxesMapping, PixelSizesOfAnEmptyPlotAreaStayFinite)
{
    const auto form = make_window();
    // 20 - 10 - 10 = 0 and 93 - 64 - 29 = 0; the sizes and inverse mappings must still be finite
    // numbers.
    form->set_client_size(20, 93);  // plot width 0, plot height 0
    form->compute_plot_size();
    EXPECT_EQ(form->plot_width, 0);
    EXPECT_EQ(form->plot_height, 0);
    EXPECT_TRUE(std::isfinite(form->pixel_width()));
    EXPECT_TRUE(std::isfinite(form->pixel_height()));
    EXPECT_TRUE(std::isfinite(form->getx(5)));
    EXPECT_TRUE(std::isfinite(form->gety(5)));
}

}  // namespace
