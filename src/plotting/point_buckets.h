#pragma once

// Points of the plane sorted into the cells of a grid, so that the points
// within a box are found without a look at every point. Each keeps a copy
// of its coordinates beside it.

#include "mathlib/extended.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class Tpoint_buckets {
public:
    // Cells of width x height from (x0, y0), columns x rows of them; a point
    // beyond the grid falls into the nearest cell at its edge. Room is made
    // for `expected` points at once.
    Tpoint_buckets(extended x0, extended y0, extended width, extended height, std::int32_t columns,
                   std::int32_t rows, std::int32_t expected = 0)
        : x0_(x0), y0_(y0), width_(width), height_(height), columns_(columns), rows_(rows)
    {
        usable_ = std::isfinite(x0) && std::isfinite(y0) && width > 0 && height > 0 && std::isfinite(width) &&
                  std::isfinite(height) && columns > 0 && rows > 0;
        if (usable_) {
            first_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
            points_.reserve(static_cast<std::size_t>(std::max<std::int32_t>(expected, 0)));
        }
    }

    bool usable() const { return usable_; }
    // Points added so far; they are numbered from 0 in the order added.
    std::int32_t count() const { return static_cast<std::int32_t>(points_.size()); }

    void add(extended x, extended y)
    {
        const std::size_t cell = static_cast<std::size_t>(row_of(y)) * static_cast<std::size_t>(columns_) +
                                 static_cast<std::size_t>(column_of(x));
        points_.push_back({x, y, first_[cell]});
        first_[cell] = count() - 1;
    }

    // The cells that hold every point within rx of cx along x and ry of cy
    // along y: their columns c0 .. c1 and rows r0 .. r1.
    struct Tcells {
        std::int32_t c0, c1, r0, r1;
        std::int64_t count() const { return std::int64_t{c1 - c0 + 1} * (r1 - r0 + 1); }
    };
    Tcells cells_within(extended cx, extended cy, extended rx, extended ry) const
    {
        // Widened by far more than the roundings of the subtractions that
        // measure a point's distance and place it in its cell.
        const extended sx = slack(cx, rx), sy = slack(cy, ry);
        return {column_of(cx - sx), column_of(cx + sx), row_of(cy - sy), row_of(cy + sy)};
    }

    // Calls visit(i, x, y) for every point i at (x, y) in the cells, in no
    // set order, until visit gives true; then true.
    template <class Visit>
    bool any_in(const Tcells& cells, Visit&& visit) const
    {
        for (std::int32_t r = cells.r0; r <= cells.r1; ++r) {
            const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
            for (std::int32_t c = cells.c0; c <= cells.c1; ++c)
                for (std::int32_t i = first_[row + static_cast<std::size_t>(c)]; i >= 0;) {
                    const Tentry& e = points_[static_cast<std::size_t>(i)];
                    if (visit(i, e.x, e.y))
                        return true;
                    i = e.next;
                }
        }
        return false;
    }

private:
    static extended slack(extended centre, extended reach)
    {
        return reach + 64 * std::numeric_limits<extended>::epsilon() * (std::fabs(centre) + std::fabs(reach));
    }
    // The cell along one axis, held to the grid (not a number at its start).
    // Rounded to a double first, which keeps the order of the coordinates
    // and truncates without a change of the rounding mode.
    static std::int32_t cell_of(extended offset, extended size, std::int32_t cells)
    {
        const double c = static_cast<double>(offset / size);
        if (!(c >= 0))
            return 0;
        return c >= double(cells - 1) ? cells - 1 : static_cast<std::int32_t>(c);
    }
    std::int32_t column_of(extended x) const { return cell_of(x - x0_, width_, columns_); }
    std::int32_t row_of(extended y) const { return cell_of(y - y0_, height_, rows_); }

    extended x0_, y0_, width_, height_;
    std::int32_t columns_, rows_;
    bool usable_ = false;
    struct Tentry {
        extended x, y;
        std::int32_t next; // the point added before it to its cell, or -1
    };
    std::vector<std::int32_t> first_; // per cell, the newest point in it or -1
    std::vector<Tentry> points_;
};
