/*
 * Supplies a hit-test box and a straight line through a point (x0, y0) that is either parallel to
 * or normal to the direction from a to b. The line is held as y = m x + c, as vertical x =
 * x_const, or as degenerate when a and b coincide. Clipping, distance, parallel tests and
 * intersection each branch on those three forms in that order.
 */
#include "plotwindow/lines.h"

#include "mathlib/maths95.h"

#include <cmath>
#include <numbers>

// A new box is active with tag 0.
Tbox::Tbox(std::int32_t left_, std::int32_t top_, std::int32_t width_, std::int32_t height_)
    : left(left_), top(top_), width(width_), height(height_), tag(0), active(true)
{
}

bool Tbox::contains(std::int32_t x, std::int32_t y) const
{
    // An inactive box contains no point. The edges are inclusive, so a box covers width + 1
    // columns, and the far edges are summed in 64 bits to avoid overflow.
    if (!active)
        return false;
    const std::int64_t right = std::int64_t{left} + width;
    const std::int64_t bottom = std::int64_t{top} + height;
    return left <= x && x <= right && top <= y && y <= bottom;
}

namespace {

// Two coordinates count as equal when their quotient lies strictly within
// 1e-15 of 1; when the division is refused, when the second is below 1e-1000.
bool coordinates_equal(extended a, extended b)
{
    int err = 0;
    const extended q = safe_divide(err, b, a);
    if (err != 0)
        return std::fabs(b) < 1e-1000L;
    return std::fabs(q - 1) < 1e-15L;
}

bool finite(extended v) { return std::isfinite(v); }

}  // namespace

Tymxc::Tymxc(bool normal, extended x0, extended y0, extended xa, extended ya, extended xb,
             extended yb, int& err)
{
    err = 0;
    // Example: with a = (0, 0), b = (2, 1) and (x0, y0) = (1, 1), the parallel line has slope 0.5
    // and c = 0.5, and the normal line has slope -2 and c = 3.
    const bool equal_y = coordinates_equal(ya, yb);
    const bool equal_x = coordinates_equal(xa, xb);
    if (equal_x && equal_y) {
        degenerate = true;
        err = 1;
        return;
    }
    // A horizontal a-b gives a vertical normal, and a vertical a-b gives a vertical parallel line.
    if ((normal && equal_y) || (!normal && equal_x)) {
        vertical = true;
        x_const = x0;
        return;
    }
    const extended slope = normal ? (xa - xb) / (yb - ya) : (yb - ya) / (xb - xa);
    const extended intercept = y0 - slope * x0;
    if (!finite(slope) || !finite(intercept)) {
        // Steeper than anything the arithmetic holds: vertical, without a slope
        // that could not be written to a file.
        vertical = true;
        x_const = x0;
        return;
    }
    m = slope;
    c = intercept;
    // Slopes steeper than 1e9 are treated as vertical, although m and c keep their values.
    if (std::fabs(m) > 1e9L) {
        vertical = true;
        x_const = x0;
    }
}

void Tymxc::clip(extended& xa, extended& ya, extended& xb, extended& yb, extended x1, extended y1,
                 extended x2, extended y2, int& off) const
{
    // The clip rectangle is given by two corners in either order.
    const extended xmin = std::fmin(x1, x2), xmax = std::fmax(x1, x2);
    const extended ymin = std::fmin(y1, y2), ymax = std::fmax(y1, y2);
    off = 0;
    if (degenerate) {
        off = 1;
        xa = xb = xmin;
        ya = yb = ymin;
        return;
    }
    if (vertical) {
        xa = xb = x_const;
        ya = ymin;
        yb = ymax;
        if (x_const < xmin || x_const > xmax)
            off = 1;
        return;
    }
    // A nearly flat line spans the full width without dividing by m.
    if (std::fabs(m) < 1e-30L) {
        xa = xmin;
        xb = xmax;
        ya = yb = c;
        if (c < ymin || c > ymax)
            off = 1;
        return;
    }
    // Ends the line at an x edge, or where it leaves the y band first. For m = 1, c = 0 and the
    // box 0 .. 10 by 0 .. 5, the right end becomes (5, 5).
    const auto end_at = [&](extended x_edge, extended& xe, extended& ye) {
        const extended y = m * x_edge + c;
        if (ymin < y && y < ymax) {
            xe = x_edge;
            ye = y;
        } else if (y <= ymin) {
            xe = (ymin - c) / m;
            ye = ymin;
        } else {
            xe = (ymax - c) / m;
            ye = ymax;
        }
    };
    end_at(xmin, xa, ya);
    end_at(xmax, xb, yb);
    const auto inside = [&](extended x, extended y) {
        return finite(x) && finite(y) && xmin <= x && x <= xmax && ymin <= y && y <= ymax;
    };
    // off is set when either end is not finite or lies outside the rectangle, so the line misses
    // the box.
    if (!inside(xa, ya) || !inside(xb, yb))
        off = 1;
}

extended Tymxc::distance(extended x, extended y) const
{
    // 1e200 is the distance for a degenerate line and for an overflowing result.
    if (degenerate)
        return 1e200L;
    if (vertical)
        return std::fabs(x - x_const);
    if (std::fabs(m) < 1e-200L)
        return std::fabs(y - c);
    // |y - (m x + c)| / sqrt(m^2 + 1), without squaring the residual.
    const extended d = std::fabs(y - (m * x + c)) / std::sqrt(m * m + 1);
    return finite(d) ? d : 1e200L;
}

bool Tymxc::parallel(const Tymxc& other, extended tolerance) const
{
    if (vertical && other.vertical)
        return true;
    if (vertical != other.vertical)
        return false;
    const extended a = std::atan(m);
    const extended b = std::atan(other.m);
    // Directions in (-pi/2, pi/2); slopes near +infinity and -infinity meet.
    const extended d = std::fabs(a - b);
    return near_equal(std::fmin(d, std::numbers::pi_v<extended> - d), 0, tolerance);
}

void intersect_lines(extended& x, extended& y, const Tymxc& a, const Tymxc& b, bool& fail)
{
    fail = false;
    if (a.vertical && b.vertical) {
        fail = true;
        return;
    }
    if (a.vertical) {
        x = a.x_const;
        y = b.m * x + b.c;
    } else if (b.vertical) {
        x = b.x_const;
        y = a.m * x + a.c;
    } else {
        int err = 0;
        // Parallel non-vertical lines make a.m - b.m zero; that case fails through the divide's
        // error.
        x = safe_divide(err, b.c - a.c, a.m - b.m);
        if (err != 0) {
            fail = true;
            return;
        }
        y = a.m * x + a.c;
    }
    if (!finite(x) || !finite(y))
        fail = true;
}
