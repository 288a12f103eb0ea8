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
    b.any_within(b.cells_within(cx, cy, rx, ry), cx, cy, rx, ry, [&](std::int32_t i) {
        seen.insert(i);
        return false;
    });
    return seen;
}

bool within(const Tplaced& p, extended cx, extended cy, extended rx, extended ry)
{
    return std::fabs(p.x - cx) <= rx && std::fabs(p.y - cy) <= ry;
}

// Cells of 0.1 x 0.15 (neither a binary fraction) from (-3, -2), with
// points scattered on either side of the first.
class PointBuckets : public ::testing::Test {
protected:
    static constexpr extended x0 = -3, y0 = -2, w = 0.1L, h = 0.15L;
    Tpoint_buckets buckets{x0, y0, w, h};
    std::vector<Tplaced> points;

    void add(extended x, extended y)
    {
        points.push_back({x, y});
        buckets.add(x, y);
    }
};

TEST_F(PointBuckets, EveryPointWithinTheBoxIsVisitedAndNoneBeyondIt)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-3.5, 3.5), up(-2.5, 6.5), reach(0, 0.4);
    // More points than the buckets have lists: lists are shared.
    for (int i = 0; i < 6000; ++i)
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
            // Beyond the box by more than its coordinates' rounding to a
            // double: not visited, whatever cell or list it shares.
            const extended beyond = 1e-14L;
            if (std::fabs(p.x - c.x) > rx + beyond || std::fabs(p.y - c.y) > ry + beyond) {
                EXPECT_FALSE(seen.count(static_cast<std::int32_t>(i))) << "point " << i << " beyond the box";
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
        buckets = Tpoint_buckets(x0, y0, w, h);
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

TEST_F(PointBuckets, FarHugeAndInfinitePointsAreFoundByBoxesThatReachThem)
{
    const extended big = std::numeric_limits<extended>::max();
    const extended inf = std::numeric_limits<extended>::infinity();
    const extended beyond_double = 1e4000L;
    const std::vector<Tplaced> placed = {
        {-40, 0}, {40, 0}, {0, -4e9L}, {0, 4e12L}, {-big, -big}, {big, big}, {-inf, 0}, {inf, inf},
        {beyond_double, 1}, {x0 - 1e-30L, y0}, {1e-4000L, -1e-4000L},
    };
    for (const Tplaced& p : placed)
        add(p.x, p.y);
    // A point that is not a number goes somewhere and breaks nothing.
    add(std::numeric_limits<extended>::quiet_NaN(), 0);
    const struct {
        extended cx, cy, rx, ry;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {-39.95L, 0, 0.1L, 0.01L, {0}},               // far left, one cell
        {39.9L, 0.05L, 0.2L, 0.1L, {1}},              // far right
        {0, -4e9L, 0.01L, 1, {2}},                    // far down
        {0, 4e12L, 0.01L, 0.01L, {3}},                // farther up
        {-big, -big, 1, 1, {4}},                      // the largest
        {big, big, 1, 1, {5}},                        //
        {beyond_double, 1, 1, 1, {8}},                // beyond a double's range
        {x0, y0, 1e-3L, 1e-3L, {9}},                  // just before the first cell
        {0, 0, 1e-3L, 1e-3L, {10}},                   // beside zero, beyond a double's precision
    };
    for (const auto& c : cases) {
        const Tpoint_buckets::Tcells cells = buckets.cells_within(c.cx, c.cy, c.rx, c.ry);
        ASSERT_LT(cells.count(), 100) << static_cast<double>(c.cx) << ", " << static_cast<double>(c.cy);
        const std::set<std::int32_t> seen = visited(buckets, c.cx, c.cy, c.rx, c.ry);
        for (const std::int32_t i : c.expected)
            EXPECT_TRUE(seen.count(i)) << "point " << i << " from " << static_cast<double>(c.cx) << ", "
                                       << static_cast<double>(c.cy);
    }
    // A box without end meets more cells than a count can hold cheaply, and
    // says so: the caller looks at every point instead.
    EXPECT_GT(buckets.cells_within(0, 0, inf, 1).count(), std::int64_t{1} << 30);
    EXPECT_GT(buckets.cells_within(0, 0, big, big).count(), std::int64_t{1} << 60);
}

TEST_F(PointBuckets, TheVisitStopsAtTheFirstPointItAccepts)
{
    for (int i = 0; i < 10; ++i)
        add(0.01L * i, 0.01L * i);
    int calls = 0;
    const Tpoint_buckets::Tcells cells = buckets.cells_within(0, 0, 1, 1);
    const bool found = buckets.any_within(cells, 0, 0, 1, 1, [&](std::int32_t) {
        ++calls;
        return calls == 3;
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(calls, 3);
    calls = 0;
    std::set<std::int32_t> seen;
    EXPECT_FALSE(buckets.any_within(cells, 0, 0, 1, 1, [&](std::int32_t i) {
        ++calls;
        seen.insert(i);
        return false;
    }));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_GE(calls, 10);
}

TEST(PointBucketsGrid, AGridOfNoUsableSizeIsNotUsable)
{
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    const extended inf = std::numeric_limits<extended>::infinity();
    const struct {
        extended x0, y0, w, h;
        bool usable;
    } cases[] = {
        {0, 0, 1, 1, true},    {-1e300L, 1e300L, 1e-300L, 1e-300L, true},
        {0, 0, 0, 1, false},   {0, 0, 1, -1, false},  {nan, 0, 1, 1, false},
        {0, inf, 1, 1, false}, {0, 0, inf, 1, false}, {0, 0, 1, nan, false},
        {0, 0, 1e-4940L, 1, false}, {0, 0, 1, 1e-4940L, false}, // cells too many per unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tpoint_buckets(c.x0, c.y0, c.w, c.h).usable(), c.usable)
            << static_cast<double>(c.x0) << " " << static_cast<double>(c.y0) << " " << static_cast<double>(c.w)
            << " " << static_cast<double>(c.h);
}

} // namespace
