#pragma once

// Points of the plane sorted by the cell of a grid they lie in, so that the
// points within a box are found without a look at every point. The cells
// share a fixed number of lists by a hash, and each point keeps a copy of
// its coordinates, rounded to doubles, to tell the points of other cells
// apart.

#include "mathlib/extended.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class Tpoint_buckets {
public:
    // Cells of width x height from (x0, y0) on; room is made for `expected`
    // points at once.
    Tpoint_buckets(extended x0, extended y0, extended width, extended height, std::int32_t expected = 0)
        : x0_(x0), y0_(y0), per_width_(1 / width), per_height_(1 / height)
    {
        usable_ = std::isfinite(x0) && std::isfinite(y0) && width > 0 && height > 0 && std::isfinite(width) &&
                  std::isfinite(height) && std::isfinite(per_width_) && std::isfinite(per_height_);
        if (usable_) {
            first_.assign(lists, -1);
            const auto room = static_cast<std::size_t>(std::max<std::int32_t>(expected, 0));
            points_.reserve(room);
            next_.reserve(room);
        }
    }

    bool usable() const { return usable_; }
    // Points added so far; they are numbered from 0 in the order added.
    std::int32_t count() const { return static_cast<std::int32_t>(points_.size()); }

    void add(extended x, extended y)
    {
        std::int32_t& list = first_[list_of(column_of(x), row_of(y))];
        points_.push_back({static_cast<double>(x), static_cast<double>(y)});
        next_.push_back(list);
        list = count() - 1;
    }

    // The cells that hold every point within rx of cx along x and ry of cy
    // along y: their columns c0 .. c1 and rows r0 .. r1.
    struct Tcells {
        std::int64_t c0, c1, r0, r1;
        std::int64_t count() const { return (c1 - c0 + 1) * (r1 - r0 + 1); }
    };
    Tcells cells_within(extended cx, extended cy, extended rx, extended ry) const
    {
        // Widened by far more than the roundings of the subtractions that
        // measure a point's distance and place it in its cell.
        const extended sx = slack(cx, rx), sy = slack(cy, ry);
        return {column_of(cx - sx), column_of(cx + sx), row_of(cy - sy), row_of(cy + sy)};
    }

    // Calls visit(i) for every point i in `cells` that lies within rx of cx
    // along x and ry of cy along y, and perhaps for some a rounding beyond
    // or more than once, until visit gives true; then true.
    template <class Visit>
    bool any_within(const Tcells& cells, extended cx, extended cy, extended rx, extended ry, Visit&& visit) const
    {
        const extended sx = slack(cx, rx), sy = slack(cy, ry);
        const auto near = [&](const Tcopy& p) {
            const extended x = p.x, y = p.y;
            // A coordinate too large for a double is looked at by the caller.
            return (std::fabs(x - cx) <= sx + rounding(x) || !std::isfinite(p.x)) &&
                   (std::fabs(y - cy) <= sy + rounding(y) || !std::isfinite(p.y));
        };
        for (std::int64_t r = cells.r0; r <= cells.r1; ++r)
            for (std::int64_t c = cells.c0; c <= cells.c1; ++c)
                for (std::int32_t i = first_[list_of(c, r)]; i >= 0; i = next_[static_cast<std::size_t>(i)])
                    if (near(points_[static_cast<std::size_t>(i)]) && visit(i))
                        return true;
        return false;
    }

private:
    static constexpr std::size_t lists = 4096; // a power of 2
    // Cells are counted up to this far from the first (so that the count of
    // any range of them stays within 64 bits).
    static constexpr std::int64_t farthest_cell = std::int64_t{1} << 30;

    static extended slack(extended centre, extended reach)
    {
        return reach + 64 * std::numeric_limits<extended>::epsilon() * (std::fabs(centre) + std::fabs(reach));
    }
    // More than a coordinate's distance from its copy.
    static extended rounding(extended copy)
    {
        return std::fabs(copy) * 0x1p-50L + std::numeric_limits<double>::denorm_min();
    }
    // The cell along one axis, held within the farthest cell (not a number
    // in the first). Rounded to a double and truncated, which keeps the
    // order of the coordinates (the cells on either side of the first meet
    // in it) and needs no change of the rounding mode.
    static std::int64_t cell_of(extended offset, extended per_size)
    {
        const double c = static_cast<double>(offset * per_size);
        if (!(c > -double(farthest_cell)))
            return std::isnan(c) ? 0 : -farthest_cell;
        return c < double(farthest_cell) ? static_cast<std::int64_t>(c) : farthest_cell;
    }
    std::int64_t column_of(extended x) const { return cell_of(x - x0_, per_width_); }
    std::int64_t row_of(extended y) const { return cell_of(y - y0_, per_height_); }
    static std::size_t list_of(std::int64_t column, std::int64_t row)
    {
        const auto h = static_cast<std::uint64_t>(column) * 0x9E3779B97F4A7C15u ^
                       static_cast<std::uint64_t>(row) * 0xC2B2AE3D27D4EB4Fu;
        return static_cast<std::size_t>(h >> 52) & (lists - 1);
    }

    struct Tcopy {
        double x, y;
    };

    extended x0_, y0_, per_width_, per_height_; // cells per unit along each axis
    bool usable_ = false;
    std::vector<std::int32_t> first_; // per list, the newest point in it or -1
    std::vector<Tcopy> points_;       // per point, its coordinates
    std::vector<std::int32_t> next_;  // per point, the one added before it to its list or -1
};
