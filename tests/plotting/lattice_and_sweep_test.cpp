/*
 * Tests two plotting helpers: a lattice walk that hands each shading point to a callback, and a
 * pixel sweep that steps a world coordinate once per pixel. Small collectors turn each helper's
 * output into a vector. The tests compare those vectors, or their sizes, with tables of cases,
 * including empty areas, spacings below 1, downward steps and steps lost in rounding.
 */
#include "plotting/pixel_sweep.h"
#include "plotting/shading_lattice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

// Points are stored in the order the callback receives them, so the expected lists also check the
// visiting order.
Points lattice(int width, int height, int dx, int dy, int spacing)
{
    Points points;
    for_each_lattice_point(width, height, dx, dy, spacing, [&](int px, int py) { points.emplace_back(px, py); });
    return points;
}

TEST(ShadingLattice, RowsOuterColumnsInnerFromTheOffsets)
{
    struct Case {
        int width, height, dx, dy, spacing;
        Points expected;
    };
    const std::vector<Case> cases{
        {25, 12, 3, 1, 10, {{3, 1}, {13, 1}, {23, 1}, {3, 11}, {13, 11}, {23, 11}}},
        {10, 10, 9, 9, 10, {{9, 9}}},
        {3, 2, 0, 0, 1, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {23, 2, 3, 1, 10, {{3, 1}, {13, 1}}}, // a column at the width itself is left out
        {5, 5, 5, 0, 2, {}},
        {0, 0, 0, 0, 10, {}},
        {3, 1, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}}}, // a spacing below 1 counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(lattice(c.width, c.height, c.dx, c.dy, c.spacing), c.expected)
            << c.width << "x" << c.height << " offsets " << c.dx << "," << c.dy << " spacing " << c.spacing;
}

// Uses the sweep in the order it needs: construct it, test more(), read value(), then advance(),
// until more() is false.
std::vector<extended> sweep(extended start, extended step, extended end, int pixels)
{
    std::vector<extended> values;
    for (Tpixel_sweep s(start, step, end, pixels); s.more(); s.advance())
        values.push_back(s.value());
    return values;
}

TEST(PixelSweep, OneSamplePerPixelFromTheFirstByAccumulation)
{
    // From -4 to 4 in steps of 0.01 over 800 pixels, the sweep makes 800 steps plus the start,
    // giving 801 samples.
    const std::vector<extended> v = sweep(-4, 0.01L, 4, 800);
    ASSERT_EQ(v.size(), 801u);
    EXPECT_EQ(v.front(), -4);
    extended x = -4;
    for (std::size_t i = 1; i < v.size(); ++i) {
        x += 0.01L;
        ASSERT_EQ(v[i], x) << i; // accumulated, not recomputed from the column
    }
}

TEST(PixelSweep, SampleCountHoldsWhateverTheRounding)
{
    struct Case {
        extended start, step, end;
        int pixels;
        std::size_t expected;
    };
    // The count is pixels + 1 unless the end comes first. For example, 0 to 4 by 0.01 stops after
    // 400 steps with 401 samples, though 800 pixels were allowed.
    const std::vector<Case> cases{
        {-4, 8.0L / 800, 4, 800, 801},
        {-3.3L, 6.6L / 1920, 3.3L, 1920, 1921},
        {0.1L, 0.7L / 999, 0.8L, 999, 1000},
        {4, -8.0L / 600, -4, 600, 601},          // rows run downwards in the world
        {5.5L, -1.1L / 733, 4.4L, 733, 734},
        {1e10L, 0, 1e10L, 800, 801},              // a step too small to move the value
        {1e10L, 1e-15L, 1e10L + 8e-13L, 800, 801}, // steps lost in rounding
        {0, 0.01L, 4, 800, 401},                  // the end is reached first
        {0, 1, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sweep(c.start, c.step, c.end, c.pixels).size(), c.expected)
            << "start " << static_cast<double>(c.start) << " step " << static_cast<double>(c.step);
}

TEST(PixelSweep, NoSampleWithoutAStepOrPastTheEnd)
{
    // A NaN step, or a step heading away from the end, gives no sample at all, not even the start.
    EXPECT_TRUE(sweep(0, __builtin_nanl(""), 1, 10).empty());
    EXPECT_TRUE(sweep(2, 0.1L, 1, 10).empty());
    EXPECT_TRUE(sweep(-2, -0.1L, 1, 10).empty());
}

} // namespace
