/*
 * Checks the plane geometry routines: unit vectors, triangle areas, where a point's foot falls
 * along a line, and the distance from a point to a line or segment.
 */
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

void expect_close(extended got, extended expected)
{
    // The allowed error is 64 * LDBL_EPSILON, relative when the expected value exceeds 1 in size
    // and absolute below that.
    const extended scale = std::fabs(expected) > 1 ? std::fabs(expected) : 1;
    EXPECT_LE(std::fabs(got - expected), 64 * LDBL_EPSILON * scale)
        << "got " << static_cast<double>(got) << ", expected " << static_cast<double>(expected);
}

TEST(Geometry, Normalise)
{
    struct Case {
        extended x, y, ux, uy;
    };
    const extended r = 1 / std::sqrt(2.0L);
    // Length 1e-1201 comes back as zero while about 1.4e-1100 is scaled; squaring LDBL_MAX would
    // overflow, yet the diagonal is expected; NaN and infinity give zero.
    const Case cases[] = {
        {3, 4, 0.6L, 0.8L},
        {-3, -4, -0.6L, -0.8L},
        {0, 0, 0, 0},
        {1e-1201L, 0, 0, 0},
        {1e-1100L, -1e-1100L, r, -r},
        {1e1300L, 0, 1, 0},   // symmetric for large components
        {-1e1300L, 0, -1, 0},
        {LDBL_MAX, LDBL_MAX, r, r},
        {std::numeric_limits<extended>::quiet_NaN(), 1, 0, 0},
        {std::numeric_limits<extended>::infinity(), 1, 0, 0},
    };
    for (const Case& c : cases) {
        extended x = c.x, y = c.y;
        normalise(x, y);
        SCOPED_TRACE(static_cast<double>(c.x));
        expect_close(x, c.ux);
        expect_close(y, c.uy);
    }
}

TEST(Geometry, TriangleArea)
{
    expect_close(triangle_area(0, 0, 4, 0, 0, 3), 6);
    expect_close(triangle_area(0, 3, 4, 0, 0, 0), 6);
    // The shoelace sum is -1*(5-0) + 1*(0+1) + 3*(-1-5) = -22, and half its size is 11; the sign
    // is dropped.
    expect_close(triangle_area(-1, -1, 1, 5, 3, 0), 11);
    expect_close(triangle_area(0, 0, 1, 1, 2, 2), 0);
    expect_close(triangle_area(5, 5, 5, 5, 5, 5), 0);
    EXPECT_THROW(triangle_area(0, 0, 1e3000L, 0, 0, 1e3000L), EMathError);
}

TEST(Geometry, FootParameter)
{
    // The foot of (1, 5) on the line from (0, 0) to (2, 0) is (1, 0), halfway, so 0.5.
    expect_close(foot_parameter(0, 0, 2, 0, 1, 5), 0.5L);
    expect_close(foot_parameter(0, 0, 2, 0, -2, 1), -1);
    expect_close(foot_parameter(1, 1, 2, 2, 3, 3), 2);
    EXPECT_EQ(foot_parameter(1, 1, 1, 1, 3, 3), 1e4000L);
}

TEST(Geometry, PointLineDistance)
{
    // line y = 0 through (0, 0) and (1, 0)
    expect_close(point_line_distance(false, 0, 0, 1, 0, 5, 3), 3);
    expect_close(point_line_distance(false, 0, 0, 1, 0, 0.5L, -2), 2);
    expect_close(point_line_distance(false, 0, 0, 1, 0, 7, 0), 0);
    // segment: beyond P2 on the extension the distance is to P2, beyond P1 to P1
    expect_close(point_line_distance(true, 0, 0, 1, 0, 3, 0), 2);
    expect_close(point_line_distance(true, 0, 0, 1, 0, 2, 1), std::sqrt(2.0L));
    expect_close(point_line_distance(true, 0, 0, 1, 0, -1, 1), std::sqrt(2.0L));
    expect_close(point_line_distance(true, 0, 0, 1, 0, 0.5L, 1), 1);
    // P1 = P2: the mean of the two distances
    expect_close(point_line_distance(false, 1, 1, 1, 1, 4, 5), 5);
    expect_close(point_line_distance(true, 0, 0, 0, 0, 0, 0), 0);
}

} // namespace
