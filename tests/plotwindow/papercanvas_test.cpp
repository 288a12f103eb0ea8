/*
 * Tests the paper canvas, which passes drawing calls to a platform canvas. On the screen it passes
 * coordinates as given; elsewhere it multiplies them by an x and a y scale. A Surface pairs a 200
 * x 200 recording canvas with a paper canvas drawing on it. The recording canvas keeps a text line
 * for each call, followed by the pen, brush or font in use, and the resulting image, which the
 * tests inspect. fill_rect is never scaled. Scaled rectangles and pixels are drawn with a white
 * outline, and scaled text gets its font height scaled for that one call.
 */
#include "plotwindow/papercanvas.h"

#include "mathlib/errors.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// rec is declared before paper so that it exists when paper's constructor takes its canvas.
struct Surface {
    support::RecordingCanvas rec{200, 200};
    Tpapercanvas paper;
    Surface(bool screen, extended xs, extended ys) : paper(rec.canvas(), screen, xs, ys) {}
};

} // namespace

TEST(Papercanvas, CoordinatesPassOnTheScreenAndScaleTruncatedElsewhere)
{
    struct Case {
        bool screen;
        extended xs, ys;
        const char* expected; // the lineto call that reaches the canvas
    };
    // Scaled coordinates are truncated toward zero: 10 * 1.25 = 12.5 gives 12, 10 * -0.35 = -3.5
    // gives -3 and 10 * 0.99 = 9.9 gives 9. On the screen the scales are ignored.
    const Case cases[] = {
        {true, 2.0L, 3.0L, "lineto 10 10"},
        {false, 2.0L, 3.0L, "lineto 20 30"},
        {false, 1.5L, 1.25L, "lineto 15 12"},
        {false, -0.35L, 0.99L, "lineto -3 9"},
    };
    for (const Case& c : cases) {
        Surface s(c.screen, c.xs, c.ys);
        s.paper.moveto(0, 0);
        s.paper.lineto(10, 10);
        // moveto and lineto each make one call. Only the start of the lineto line is compared,
        // because the log adds pen and brush after the coordinates.
        ASSERT_EQ(s.rec.calls.size(), 2u);
        EXPECT_EQ(s.rec.calls[1].substr(0, std::string(c.expected).size()), c.expected);
    }
}

// Real coordinates truncate toward zero: 10.9 and -3.7 give 10 and -3 on the screen, and 21.8 and
// -1.85 give 21 and -1 when scaled by 2 and 0.5. Values beyond the int range stop at plus or minus
// 2147000000 instead of wrapping, both 1e30 and 1e4900 scaled; 7.9 * 0.5 = 3.95 gives 3.
TEST(Papercanvas, RealCoordinatesTruncateAndSaturate)
{
    Surface screen(true, 1, 1), scaled(false, 2.0L, 0.5L);
    screen.paper.moveto_r(10.9L, -3.7L);
    screen.paper.lineto_r(1e30L, -1e30L);
    scaled.paper.moveto_r(10.9L, -3.7L);
    scaled.paper.lineto_r(1e4900L, 7.9L);
    const std::vector<std::string> on_screen = {"moveto 10 -3", "lineto 2147000000 -2147000000"};
    EXPECT_EQ(screen.rec.calls[0], on_screen[0]);
    EXPECT_EQ(screen.rec.calls[1].rfind(on_screen[1], 0), 0u);
    EXPECT_EQ(scaled.rec.calls[0], "moveto 21 -1");
    EXPECT_EQ(scaled.rec.calls[1].rfind("lineto 2147000000 3", 0), 0u);
}

// Integer coordinates do not saturate: 1 * 1e10 leaves the 32-bit range and throws, while 0 scaled
// stays 0 and y = 5 at scale 1 is accepted.
TEST(Papercanvas, ScaledIntegerCoordinateOutside32BitsIsARangeError)
{
    Surface s(false, 1e10L, 1.0L);
    EXPECT_THROW(s.paper.moveto(1, 0), ERangeError);
    EXPECT_NO_THROW(s.paper.moveto(0, 5));
}

TEST(Papercanvas, ScaledLineReachesTheScaledPixels)
{
    Surface s(false, 2.0L, 3.0L);
    s.paper.moveto(0, 0);
    s.paper.lineto(10, 10); // to (20, 30), end left out
    EXPECT_EQ(s.rec.pixel(0, 0), clBlack);
    EXPECT_EQ(s.rec.pixel(20, 30), clWhite);
    // The pen position left on the canvas is the scaled end point.
    EXPECT_EQ(s.rec.canvas().pen_pos(), QPoint(20, 30));
}

TEST(Papercanvas, FillRectIsNeverScaled)
{
    // On both kinds of surface fill_rect uses pixel coordinates: a 5 x 5 rectangle at (10, 10)
    // gives exactly 25 red pixels, all inside that rectangle, even with scales 2 and 3. It also
    // leaves the earlier pen and brush in place.
    for (bool screen : {true, false}) {
        Surface s(screen, 2.0L, 3.0L);
        s.rec.canvas().pen = Pen{clBlue, 3, psDot, pmXor};
        s.rec.canvas().brush = Brush{clGreen, bsClear};
        s.paper.fill_rect(10, 10, 5, 5, clRed);
        EXPECT_EQ(support::count_colour(s.rec.image(), clRed), 25);
        EXPECT_EQ(support::count_colour(s.rec.image(), clRed, QRect(10, 10, 5, 5)), 25);
        // Pen and brush are given back.
        EXPECT_EQ(s.rec.canvas().pen, (Pen{clBlue, 3, psDot, pmXor}));
        EXPECT_EQ(s.rec.canvas().brush, (Brush{clGreen, bsClear}));
    }
}

TEST(Papercanvas, ScaledRectangleHasAWhiteOutline)
{
    // Scaled, (5, 5)-(15, 10) becomes (10, 15)-(30, 30). Its outline is white and its inside takes
    // the yellow brush, the blue pen is never used, and column 30 stays outside. On the screen the
    // same call draws the blue outline unscaled, up to (14, 9).
    Surface s(false, 2.0L, 3.0L);
    Canvas& c = s.rec.canvas();
    c.brush.colour = clRed; // red paper, so that the white outline shows
    c.fill_rect(0, 0, 100, 100);
    c.pen.colour = clBlue;
    c.brush.colour = clYellow;
    s.paper.rectangle(5, 5, 15, 10); // (10, 15)-(30, 30)
    EXPECT_EQ(s.rec.pixel(10, 15), clWhite);
    EXPECT_EQ(s.rec.pixel(29, 29), clWhite);
    EXPECT_EQ(s.rec.pixel(30, 29), clRed);
    EXPECT_EQ(s.rec.pixel(20, 20), clYellow);
    EXPECT_EQ(support::count_colour(s.rec.image(), clBlue), 0);
    EXPECT_EQ(s.rec.canvas().pen.colour, clBlue);

    Surface screen(true, 2.0L, 3.0L);
    screen.rec.canvas().pen.colour = clBlue;
    screen.paper.rectangle(5, 5, 15, 10);
    EXPECT_EQ(screen.rec.pixel(5, 5), clBlue);
    EXPECT_EQ(screen.rec.pixel(14, 9), clBlue);
}

TEST(Papercanvas, ScaledPixelIsATwoByTwoOutline)
{
    Surface s(false, 2.0L, 3.0L);
    s.rec.canvas().pen.colour = clGreen;
    s.paper.pixel(10, 10, clRed);
    // In the map '#' marks the red block at the scaled point (20, 30); the red count of 4 shows
    // nothing else is red.
    EXPECT_EQ(support::pixel_map(s.rec.image(), QRect(19, 29, 4, 4)), "....\n.##.\n.##.\n....\n");
    EXPECT_EQ(support::count_colour(s.rec.image(), clRed), 4);
    EXPECT_EQ(s.rec.canvas().pen.colour, clGreen);

    Surface screen(true, 2.0L, 3.0L);
    screen.paper.pixel(10, 10, clRed);
    EXPECT_EQ(support::count_colour(screen.rec.image(), clRed), 1);
    EXPECT_EQ(screen.rec.pixel(10, 10), clRed);
}

TEST(Papercanvas, ScaledTextScalesTheFontHeightForTheCallOnly)
{
    // Scaled text is placed at (10 * 2, 10 * 1.5) = (20, 15) with height 14 * 1.5 = 21 for the
    // call, and the canvas font afterwards still has height 14. On the screen the negative height
    // -14 passes through unchanged.
    Surface s(false, 2.0L, 1.5L);
    s.paper.set_font("arial", 14, fsBold, clRed);
    s.paper.textout(10, 10, QString("Ab"));
    ASSERT_EQ(s.rec.calls.size(), 1u);
    EXPECT_EQ(s.rec.calls[0], "textout 20 15 Ab brush=FFFFFF,solid font=arial,21,1,0000FF");
    EXPECT_EQ(s.rec.canvas().font.height, 14);

    Surface screen(true, 2.0L, 1.5L);
    screen.paper.set_font("arial", -14, 0, clRed);
    screen.paper.textout(10, 10, QString("Ab"));
    EXPECT_EQ(screen.rec.calls[0], "textout 10 10 Ab brush=FFFFFF,solid font=arial,-14,0,0000FF");
}

TEST(Papercanvas, EllipseScalesEveryCoordinate)
{
    Surface s(false, 2.0L, 3.0L);
    s.paper.ellipse(1, 2, 3, 4);
    // ellipse(1, 2, 3, 4) becomes 2 6 6 12: the x values are multiplied by 2 and the y values by
    // 3.
    EXPECT_EQ(s.rec.calls[0].rfind("ellipse 2 6 6 12", 0), 0u);
}

TEST(Papercanvas, SettersSetTheCanvas)
{
    Surface s(false, 2.0L, 3.0L);
    // set_pen takes colour, mode, style and width, while Pen lists colour, width, style and mode.
    s.paper.set_pen(clRed, pmNotXor, psDash, 4);
    s.paper.set_brush(clAqua, bsClear);
    EXPECT_EQ(s.rec.canvas().pen, (Pen{clRed, 4, psDash, pmNotXor}));
    EXPECT_EQ(s.rec.canvas().brush, (Brush{clAqua, bsClear}));
}
