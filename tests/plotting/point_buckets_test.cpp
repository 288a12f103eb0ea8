#include "plotting/point_buckets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Tplaced {
    extended x, y;
};

// The points any_in visits for the box round (cx, cy).
std::set<std::int32_t> visited(const Tpoint_buckets& b, extended cx, extended cy, extended rx, extended ry)
{
    std::set<std::int32_t> seen;
    b.any_in(b.cells_within(cx, cy, rx, ry), [&](std::int32_t i, extended, extended) {
        seen.insert(i);
        return false;
    });
    return seen;
}

// Coordinate p lies beyond the end of the reach r round c by more than a
// cell of the given side, and both within lo .. hi.
bool far(extended p, extended c, extended r, extended lo, extended hi, extended side)
{
    const bool above = p > c + r + 1.01L * side && c + r > lo && p < hi;
    const bool below = p < c - r - 1.01L * side && c - r < hi && p > lo;
    return above || below;
}

bool within(const Tplaced& p, extended cx, extended cy, extended rx, extended ry)
{
    return std::fabs(p.x - cx) <= rx && std::fabs(p.y - cy) <= ry;
}

// Cells of 0.1 x 0.15 (neither a binary fraction) from (-3, -2), 60 x 40 of
// them, with points scattered over the grid and beyond it.
class PointBuckets : public ::testing::Test {
protected:
    static constexpr extended x0 = -3, y0 = -2, w = 0.1L, h = 0.15L;
    static constexpr std::int32_t columns = 60, rows = 40;
    Tpoint_buckets buckets{x0, y0, w, h, columns, rows};
    std::vector<Tplaced> points;

    void add(extended x, extended y)
    {
        points.push_back({x, y});
        buckets.add(x, y);
    }
};

TEST_F(PointBuckets, EveryPointWithinTheBoxIsVisitedAndNoneFarBeyondIt)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-3.5, 3.5), up(-2.5, 6.5), reach(0, 0.4);
    for (int i = 0; i < 3000; ++i)
        add(across(random), up(random));
    // Points on cell boundaries and on the lines the boxes below end on.
    for (int k = -2; k <= 62; ++k)
        add(x0 + k * w, y0 + (k % 41) * h);
    ASSERT_EQ(buckets.count(), static_cast<std::int32_t>(points.size()));

    int inside = 0;
    for (int t = 0; t < 400; ++t) {
        // Boxes round a stored point reach exactly to others now and then.
        const Tplaced& c = points[static_cast<std::size_t>(t) * 7 % points.size()];
        const extended rx = t % 5 == 0 ? 0 : reach(random), ry = t % 7 == 0 ? 3 * h : reach(random);
        const std::set<std::int32_t> seen = visited(buckets, c.x, c.y, rx, ry);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Tplaced& p = points[i];
            if (within(p, c.x, c.y, rx, ry)) {
                ++inside;
                EXPECT_TRUE(seen.count(static_cast<std::int32_t>(i)))
                    << "point " << i << " within the box round " << static_cast<double>(c.x) << ", "
                    << static_cast<double>(c.y);
            }
            // Beyond the box by more than a cell along an axis, both inside
            // the grid: in no cell the box meets.
            if (far(p.x, c.x, rx, x0, x0 + columns * w, w) || far(p.y, c.y, ry, y0, y0 + rows * h, h)) {
                EXPECT_FALSE(seen.count(static_cast<std::int32_t>(i))) << "point " << i << " far from the box";
            }
        }
    }
    // The boxes hold points, not only the centres.
    EXPECT_GT(inside, 1000);
}

TEST_F(PointBuckets, ABoxEndingExactlyOnAPointVisitsIt)
{
    // Each point lies exactly at the box's reach from the centre, on each
    // side, along each axis: the reach in the comparison a caller makes.
    const extended cx = -1.05L, cy = 0.3L;
    for (const extended r : {extended(0), w, 0.25L, 1.0L / 3, extended(3 * w)}) {
        SCOPED_TRACE("reach " + std::to_string(static_cast<double>(r)));
        points.clear();
        buckets = Tpoint_buckets(x0, y0, w, h, columns, rows);
        add(cx + r, cy);
        add(cx - r, cy);
        add(cx, cy + r);
        add(cx, cy - r);
        const std::set<std::int32_t> seen = visited(buckets, cx, cy, r, r);
        for (std::int32_t i = 0; i < 4; ++i) {
            if (within(points[static_cast<std::size_t>(i)], cx, cy, r, r)) {
                EXPECT_TRUE(seen.count(i)) << "point " << i;
            }
        }
    }
}

TEST_F(PointBuckets, PointsBeyondTheGridFallIntoItsEdgeCells)
{
    const extended big = std::numeric_limits<extended>::max();
    const extended inf = std::numeric_limits<extended>::infinity();
    const std::vector<Tplaced> beyond = {
        {-40, 0}, {40, 0}, {0, -40}, {0, 40}, {-big, -big}, {big, big}, {-inf, 0}, {inf, inf}, {x0 - 1e-30L, y0},
    };
    for (const Tplaced& p : beyond)
        add(p.x, p.y);
    // A point that is not a number goes somewhere and breaks nothing.
    add(std::numeric_limits<extended>::quiet_NaN(), 0);
    // Boxes that reach past each edge of the grid find the points beyond it.
    const struct {
        extended cx, cy, rx, ry;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {-2.95L, 0, 50, 0.01L, {0}},       // left
        {2.95L, 0, 50, 0.01L, {1}},        // right
        {0, -1.95L, 0.01L, 50, {2}},       // bottom
        {0, 3.9L, 0.01L, 50, {3}},         // top
        {-3, -2, big, big, {4, 8}},        // far bottom left
        {2.9L, 3.9L, big, big, {5, 7}},    // far top right
        {-3, 0, inf, 0.01L, {6}},          // no end to the left
        {-3, -2, 1e-3L, 1e-3L, {8}},       // just before the first cell
    };
    for (const auto& c : cases) {
        const std::set<std::int32_t> seen = visited(buckets, c.cx, c.cy, c.rx, c.ry);
        for (const std::int32_t i : c.expected)
            EXPECT_TRUE(seen.count(i)) << "point " << i << " from " << static_cast<double>(c.cx) << ", "
                                       << static_cast<double>(c.cy);
    }
}

TEST_F(PointBuckets, TheVisitStopsAtTheFirstPointItAccepts)
{
    for (int i = 0; i < 10; ++i)
        add(0.01L * i, 0.01L * i);
    int calls = 0;
    const bool found = buckets.any_in(buckets.cells_within(0, 0, 1, 1), [&](std::int32_t, extended, extended) {
        ++calls;
        return calls == 3;
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_FALSE(buckets.any_in(buckets.cells_within(0, 0, 1, 1), [&](std::int32_t, extended, extended) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 10);
    // The copies of the coordinates are the points added.
    buckets.any_in(buckets.cells_within(0, 0, 1, 1), [&](std::int32_t i, extended x, extended y) {
        EXPECT_EQ(x, points[static_cast<std::size_t>(i)].x);
        EXPECT_EQ(y, points[static_cast<std::size_t>(i)].y);
        return false;
    });
}

TEST(PointBucketsGrid, AGridOfNoUsableSizeIsNotUsable)
{
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    const extended inf = std::numeric_limits<extended>::infinity();
    const struct {
        extended x0, y0, w, h;
        std::int32_t columns, rows;
        bool usable;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, true},   {0, 0, 0, 1, 4, 4, false},  {0, 0, 1, -1, 4, 4, false},
        {nan, 0, 1, 1, 4, 4, false}, {0, inf, 1, 1, 4, 4, false}, {0, 0, inf, 1, 4, 4, false},
        {0, 0, 1, nan, 4, 4, false}, {0, 0, 1, 1, 0, 4, false},  {0, 0, 1, 1, 4, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tpoint_buckets(c.x0, c.y0, c.w, c.h, c.columns, c.rows).usable(), c.usable)
            << static_cast<double>(c.x0) << " " << static_cast<double>(c.y0) << " " << static_cast<double>(c.w)
            << " " << static_cast<double>(c.h) << " " << c.columns << "x" << c.rows;
}

} // namespace
