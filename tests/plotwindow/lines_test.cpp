/*
 * Tests the box hit test and the line type: building a line through a point, either along a
 * segment or at right angles to it; clipping it to a rectangle; its distance from a point;
 * parallelism within a tolerance; and the crossing of two lines. Most tests are tables of cases
 * run in a loop under SCOPED_TRACE, so a failure names its case. The helpers sloped and upright
 * set m, c or x_const directly on a default line, so the clip, distance, parallel and crossing
 * cases start from exact fields. no_line gets a degenerate line by passing two coinciding points
 * to the constructor.
 */
#include "plotwindow/lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// --- Tbox -------------------------------------------------------------------

TEST(Tbox, CreateStartsActiveWithTagZero)
{
    const Tbox box(10, 20, 30, 40);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 40);
    EXPECT_EQ(box.tag, 0);
    EXPECT_TRUE(box.active);
}

// contains is inclusive at both ends: left 10 with width 30 accepts x 40, so the box covers width
// + 1 columns and height + 1 rows, and an inactive box accepts no point at all.
TEST(Tbox, ContainsIncludesEveryEdge)
{
    const Tbox box(10, 20, 30, 40);  // x 10 .. 40, y 20 .. 60
    struct Case {
        int x, y;
        bool inside;
    };
    // The points are the four corners, the middle of each edge, the centre, and points one pixel
    // beyond an edge or a corner.
    const std::vector<Case> cases = {
        {10, 20, true},  {40, 60, true},  {40, 20, true},  {10, 60, true},   // corners
        {25, 20, true},  {25, 60, true},  {10, 40, true},  {40, 40, true},   // edges
        {25, 40, true},                                                       // middle
        {9, 40, false},  {41, 40, false}, {25, 19, false}, {25, 61, false},  // one pixel beyond
        {41, 61, false}, {9, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.contains(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";

    // The copy keeps the same rectangle, so every case, including the inside ones, must fail only
    // because active is false.
    Tbox inactive = box;
    inactive.active = false;
    for (const Case& c : cases)
        EXPECT_FALSE(inactive.contains(c.x, c.y)) << "(" << c.x << ", " << c.y << ")";
}

// left + width is 2147484000, past the int range, yet x = 2147483647 must still count as inside
// and one below left as outside.
TEST(Tbox, ContainsDoesNotOverflowNearTheIntegerLimit)
{
    const Tbox box(2147483000, 0, 1000, 10);
    EXPECT_TRUE(box.contains(2147483647, 5));
    EXPECT_FALSE(box.contains(2147482999, 5));
}

// --- Tymxc construction -----------------------------------------------------

struct CreateCase {
    std::string name;
    bool normal;
    extended x0, y0, xa, ya, xb, yb;
    int err;
    bool degenerate, vertical;
    extended m, c, x_const;
};

TEST(Tymxc, CreateTable)
{
    // Coinciding end points give err 1 and a degenerate line. x values 1e-1100 apart, or 1 and 1 +
    // 1e-16, count as equal and give a vertical line at x0. A slope of 2e9 already counts as
    // vertical but still keeps its m and c, while a slope of 1e9 does not.
    const std::vector<CreateCase> cases = {
        {"along a sloped segment", false, 1, 1, 0, 0, 2, 4, 0, false, false, 2, -1, 0},
        {"normal to a sloped segment", true, 0, 3, 0, 0, 2, 4, 0, false, false, -0.5L, 3, 0},
        {"along a horizontal segment", false, 5, 7, 0, 2, 3, 2, 0, false, false, 0, 7, 0},
        {"normal to a horizontal segment", true, 5, 7, 0, 2, 3, 2, 0, false, true, 0, 0, 5},
        {"along a vertical segment", false, -3, 1, 2, 0, 2, 9, 0, false, true, 0, 0, -3},
        {"normal to a vertical segment", true, -3, 1, 2, 0, 2, 9, 0, false, false, 0, 1, 0},
        {"coinciding points", false, 4, 4, 1, 2, 1, 2, 1, true, false, 0, 0, 0},
        {"coinciding points, normal", true, 4, 4, 1, 2, 1, 2, 1, true, false, 0, 0, 0},
        {"coinciding at the origin", false, 4, 4, 0, 0, 0, 0, 1, true, false, 0, 0, 0},
        {"x 0 and 1e-1100 are equal", false, 1, 1, 0, 0, 1e-1100L, 1, 0, false, true, 0, 0, 1},
        {"x 1 and 1 + 1e-16 are equal", false, 2, 0, 1, 0, 1 + 1e-16L, 5, 0, false, true, 0, 0,
         2},
        {"slope 2e9 is vertical but keeps m and c", false, 1, 0, 0, 0, 1, 2e9L, 0, false, true,
         2e9L, -2e9L, 1},
        {"slope 1e9 is not vertical", false, 0, 5, 0, 0, 1, 1e9L, 0, false, false, 1e9L, 5, 0},
    };
    for (const CreateCase& t : cases) {
        SCOPED_TRACE(t.name);
        // err starts at -1, so a constructor that left it unwritten would fail every case.
        int err = -1;
        const Tymxc line(t.normal, t.x0, t.y0, t.xa, t.ya, t.xb, t.yb, err);
        EXPECT_EQ(err, t.err);
        EXPECT_EQ(line.degenerate, t.degenerate);
        EXPECT_EQ(line.vertical, t.vertical);
        // The tolerance is relative, 1e-12 of the expected value, plus 1e-15, so that expected
        // zeros can still match.
        EXPECT_NEAR(static_cast<double>(line.m), static_cast<double>(t.m),
                    1e-12 * std::fabs(static_cast<double>(t.m)) + 1e-15);
        EXPECT_NEAR(static_cast<double>(line.c), static_cast<double>(t.c),
                    1e-12 * std::fabs(static_cast<double>(t.c)) + 1e-15);
        EXPECT_EQ(line.x_const, t.x_const);
        // A line is never both degenerate and vertical; Tymxc::load rejects that combination too.
        EXPECT_FALSE(line.degenerate && line.vertical);
    }
}

// The x difference is 1e-950 and the y difference 1e4000, so the slope would be about 1e4950,
// which overflows. The constructor must still return err 0, mark the line vertical at x0 and keep
// m and c finite.
TEST(Tymxc, OverflowingSlopeBecomesVerticalWithFiniteFields)
{
    int err = -1;
    const Tymxc line(false, 3, 0, 1e-950L, 0, 2e-950L, 1e4000L, err);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(line.vertical);
    EXPECT_EQ(line.x_const, 3);
    EXPECT_TRUE(std::isfinite(line.m));
    EXPECT_TRUE(std::isfinite(line.c));
}

// --- clip -------------------------------------------------------------------

Tymxc sloped(extended m, extended c)
{
    Tymxc line;
    line.m = m;
    line.c = c;
    return line;
}

// Gives a vertical line at x; m and c keep their defaults.
Tymxc upright(extended x)
{
    Tymxc line;
    line.vertical = true;
    line.x_const = x;
    return line;
}

Tymxc no_line()
{
    int err = 0;
    return Tymxc(false, 0, 0, 1, 1, 1, 1, err);
}

// (x1, y1)-(x2, y2) is the rectangle, in either corner order. (xa, ya)-(xb, yb) are the expected
// ends, with xa the smaller x in every sloped case, and off is 1 when the line misses.
struct ClipCase {
    std::string name;
    Tymxc line;
    extended x1, y1, x2, y2;
    extended xa, ya, xb, yb;
    int off;
};

TEST(Tymxc, ClipTable)
{
    // A missed line still gets defined ends. y = x + 20 misses the box 0..10 x 0..5 and gives
    // (-15, 5) twice, which is where it meets y = 5. A horizontal or vertical line keeps its span
    // across the rectangle, and a degenerate line gives the lower-left corner. A slope of 1e-31
    // counts as horizontal, with ends at the left and right edges.
    const std::vector<ClipCase> cases = {
        {"y = x crosses the bottom and top", sloped(1, 0), 0, 0, 10, 5, 0, 0, 5, 5, 0},
        {"corners in any order", sloped(1, 0), 10, 5, 0, 0, 0, 0, 5, 5, 0},
        {"y = x + 20 passes above", sloped(1, 20), 0, 0, 10, 5, -15, 5, -15, 5, 1},
        {"y = -x + 4 from left to bottom", sloped(-1, 4), 0, 0, 10, 5, 0, 4, 4, 0, 0},
        {"y = 0.1 x + 1 through both sides", sloped(0.1L, 1), 0, 0, 10, 5, 0, 1, 10, 2, 0},
        {"y = x - 20 passes below", sloped(1, -20), 0, 0, 10, 5, 20, 0, 20, 0, 1},
        {"horizontal inside", sloped(0, 3), -6, -4, 6, 4, -6, 3, 6, 3, 0},
        {"horizontal on the top edge", sloped(0, 4), -6, -4, 6, 4, -6, 4, 6, 4, 0},
        {"horizontal above", sloped(0, 5), -6, -4, 6, 4, -6, 5, 6, 5, 1},
        {"nearly horizontal counts as horizontal", sloped(1e-31L, -2), -6, -4, 6, 4, -6, -2, 6,
         -2, 0},
        {"vertical inside", upright(2), -6, -4, 6, 4, 2, -4, 2, 4, 0},
        {"vertical on the left edge", upright(-6), -6, -4, 6, 4, -6, -4, -6, 4, 0},
        {"vertical to the right", upright(7), -6, -4, 6, 4, 7, -4, 7, 4, 1},
        {"degenerate", no_line(), 6, 4, -6, -4, -6, -4, -6, -4, 1},
        {"overflowing end point", sloped(1e-29L, 1e4920L), 0, 0, 10, 5, 0, 0, 0, 0, 1},
    };
    for (const ClipCase& t : cases) {
        SCOPED_TRACE(t.name);
        // Each output starts at -99 and off at -1, so clip must write every one of them.
        extended xa = -99, ya = -99, xb = -99, yb = -99;
        int off = -1;
        t.line.clip(xa, ya, xb, yb, t.x1, t.y1, t.x2, t.y2, off);
        EXPECT_EQ(off, t.off);
        // Solving 1e-29 x + 1e4920 = 0 for x gives about -1e4949, which overflows, so this case
        // checks only off.
        if (t.name == "overflowing end point")
            continue;  // only the flag matters
        EXPECT_NEAR(static_cast<double>(xa), static_cast<double>(t.xa), 1e-12);
        EXPECT_NEAR(static_cast<double>(ya), static_cast<double>(t.ya), 1e-12);
        EXPECT_NEAR(static_cast<double>(xb), static_cast<double>(t.xb), 1e-12);
        EXPECT_NEAR(static_cast<double>(yb), static_cast<double>(t.yb), 1e-12);
    }
}

// --- distance ---------------------------------------------------------------

TEST(Tymxc, DistanceTable)
{
    struct Case {
        std::string name;
        Tymxc line;
        extended x, y, expected;
    };
    // Distance is measured at right angles to the line: from (0, 0) to y = 2x + 1 it is |c| /
    // sqrt(1 + m^2) = 1/sqrt(5). A degenerate line gives 1e200 for any point, even one at 1e300.
    const std::vector<Case> cases = {
        {"vertical", upright(2), -1, 100, 3},
        {"horizontal", sloped(0, 1), 50, -2, 3},
        {"on the line", sloped(2, 1), 1, 3, 0},
        {"y = x from the origin side", sloped(1, 0), 0, 2, std::sqrt(2.0L)},
        {"y = 2x + 1 from (0, 0)", sloped(2, 1), 0, 0, 1 / std::sqrt(5.0L)},
        {"degenerate", no_line(), 0, 0, 1e200L},
        {"degenerate, far point", no_line(), 1e300L, -1e300L, 1e200L},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const extended d = t.line.distance(t.x, t.y);
        EXPECT_NEAR(static_cast<double>(d), static_cast<double>(t.expected),
                    1e-15 * static_cast<double>(t.expected) + 1e-15);
    }
}

// --- parallel ---------------------------------------------------------------

TEST(Tymxc, ParallelTable)
{
    struct Case {
        std::string name;
        Tymxc a, b;
        extended tolerance;
        bool parallel;
    };
    // Slopes 1 and 1.001 are parallel at tolerance 1e-3, but 1 and 1.01 are not. Slopes of 1e8 and
    // -1e8 count as parallel at 1e-6, while 10 and -10 do not. A steep line against a vertical one
    // is never parallel, whatever its slope.
    const std::vector<Case> cases = {
        {"same slope", sloped(2, 1), sloped(2, 3), 1e-9L, true},
        {"different slopes", sloped(2, 1), sloped(-2, 3), 1e-3L, false},
        {"within the tolerance", sloped(1, 0), sloped(1.001L, 0), 1e-3L, true},
        {"just outside the tolerance", sloped(1, 0), sloped(1.01L, 0), 1e-3L, false},
        {"both vertical", upright(1), upright(5), 1e-9L, true},
        {"vertical and horizontal", upright(1), sloped(0, 0), 1e-3L, false},
        {"steep slopes of opposite sign", sloped(1e8L, 0), sloped(-1e8L, 5), 1e-6L, true},
        {"exactly one vertical", sloped(1e8L, 0), upright(3), 1e-6L, false},
        {"moderate slopes of opposite sign", sloped(10, 0), sloped(-10, 0), 1e-3L, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.a.parallel(t.b, t.tolerance), t.parallel);
        // Each case runs in both orders, so parallel must give the same answer either way.
        EXPECT_EQ(t.b.parallel(t.a, t.tolerance), t.parallel);
    }
}

// --- intersect_lines --------------------------------------------------------

TEST(Tymxc, IntersectTable)
{
    struct Case {
        std::string name;
        Tymxc a, b;
        bool fail;
        extended x, y;
    };
    // x = 1 crosses y = 3x at (1, 3) in either order. Equal slopes or two vertical lines fail.
    // Slopes that differ by only 1e-18 also fail. In the last case y = 1e4000 * 1e4000 would
    // overflow, so that case fails too.
    const std::vector<Case> cases = {
        {"parallel sloped lines", sloped(2, 1), sloped(2, 3), true, 0, 0},
        {"vertical and sloped", upright(1), sloped(3, 0), false, 1, 3},
        {"sloped and vertical", sloped(3, 0), upright(1), false, 1, 3},
        {"both vertical", upright(1), upright(2), true, 0, 0},
        {"crossing", sloped(1, 0), sloped(-1, 4), false, 2, 2},
        {"horizontal and sloped", sloped(0, 5), sloped(2, 1), false, 2, 5},
        {"refused crossing", sloped(1, 1e4900L), sloped(1 + 1e-18L, 0), true, 0, 0},
        {"overflowing crossing", upright(1e4000L), sloped(1e4000L, 0), true, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        extended x = -99, y = -99;
        // fail starts false so that the failing cases show intersect_lines sets it; the crossing
        // point is compared only when it succeeds.
        bool fail = false;
        intersect_lines(x, y, t.a, t.b, fail);
        EXPECT_EQ(fail, t.fail);
        if (!t.fail) {
            EXPECT_NEAR(static_cast<double>(x), static_cast<double>(t.x), 1e-15);
            EXPECT_NEAR(static_cast<double>(y), static_cast<double>(t.y), 1e-15);
        }
    }
}

}  // namespace
