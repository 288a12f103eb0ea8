// Plane-geometry routines of mathlib/maths95.h.
#include "mathlib/maths95.h"

#include "mathlib/checked_arithmetic.h"
#include "mathlib/errors.h"

#include <cmath>

namespace {

// Length of (x, y) without intermediate overflow.
extended length_of(extended x, extended y) { return checked(std::hypot(x, y)); }

} // namespace

void normalise(extended& x, extended& y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = 0;
        y = 0;
        return;
    }
    // Halving first keeps the length finite for components near the top of the range.
    const extended hx = x / 2, hy = y / 2;
    const extended half_length = std::hypot(hx, hy);
    // Both components were halved, so this tests the full length against 1e-1200.
    if (half_length < 0.5e-1200L) {
        x = 0;
        y = 0;
        return;
    }
    // The halves share the factor 2, so the ratio is x over the full length: (3, 4) gives 0.6,
    // 0.8.
    x = hx / half_length;
    y = hy / half_length;
}

extended sin_between(int& err, extended x1, extended y1, extended x2, extended y2, extended x3,
                     extended y3)
{
    err = 0;
    extended ux = x3 - x2, uy = y3 - y2;
    normalise(ux, uy);
    // Segment P1 P2 turned a quarter turn, so its dot product with the unit direction P2 P3 is the
    // signed sine of the turn at P2.
    extended vx = y2 - y1, vy = x1 - x2;
    normalise(vx, vy);
    // Only a zero normal (coinciding P1 and P2) is refused; a zero u yields 0 with no error.
    if (std::hypot(vx, vy) < 0.5L) {
        err = 1;
        return 0;
    }
    return vx * ux + vy * uy;
}

extended cos_between(int& err, extended ax, extended ay, extended bx, extended by)
{
    err = 0;
    const extended la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!(la >= 1e-1200L) || !(lb >= 1e-1200L) || !std::isfinite(la) || !std::isfinite(lb)) {
        err = 1;
        return 0;
    }
    const extended dot = ax * bx + ay * by, lengths = la * lb;
    // Tiny lengths such as 1e-3000 each have a product that underflows to 0, so that case divides
    // each vector by its own length instead.
    if (std::isfinite(dot) && std::isfinite(lengths) && lengths > 0)
        return dot / lengths;
    return (ax / la) * (bx / lb) + (ay / la) * (by / lb);
}

extended triangle_area(extended x1, extended y1, extended x2, extended y2, extended x3, extended y3)
{
    // Twice the signed area; (0,0), (1,0), (0,1) gives 1 and area 0.5.
    const extended cross = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    return checked(std::fabs(cross) / 2);
}

extended foot_parameter(extended xa, extended ya, extended xb, extended yb, extended xp,
                        extended yp)
{
    const extended dx = xb - xa, dy = yb - ya;
    const extended wx = xp - xa, wy = yp - ya;
    const extended l2 = checked(dx * dx + dy * dy);
    if (l2 < 1e-4000L)
        return 1e4000L;
    // A=(0,0), B=(2,0), P=(1,5): 2 over 4 gives 0.5.
    return checked((dx * wx + dy * wy) / l2);
}

extended point_line_distance(bool segment, extended x1, extended y1, extended x2, extended y2,
                             extended xp, extended yp)
{
    int err = 0;
    const extended s = sin_between(err, x1, y1, x2, y2, xp, yp);
    const extended to_p2 = length_of(xp - x2, yp - y2);
    const extended to_p1 = length_of(xp - x1, yp - y1);
    // P1 and P2 coincide, so the distances to both ends stand in for the line.
    if (err != 0)
        return (to_p2 + to_p1) / 2;
    const extended d = std::fabs(s) * to_p2;
    if (!segment)
        return d;
    const extended a = to_p2 < to_p1 ? to_p2 : to_p1;
    const extended b = to_p2 < to_p1 ? to_p1 : to_p2;
    const extended c = length_of(x2 - x1, y2 - y1);
    // The angle at the nearer end is obtuse, so the foot lies off the segment: P1=(0,0), P2=(1,0),
    // P=(3,0) gives 9 > 5 and distance 2.
    if (checked(b * b) > checked(a * a + c * c))
        return a;
    return d;
}
