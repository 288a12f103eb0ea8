#pragma once

// The dot lattice of inequality shading: rows py = dy, dy + s, ... while
// py < height, and in each row the columns px = dx, dx + s, ... while
// px < width (s the spacing, pixels). Rows are the outer loop. A spacing below
// 1 counts as 1, so the lattice always ends.

#include <cstdint>

constexpr std::int32_t lattice_spacing(std::int32_t spacing) { return spacing < 1 ? 1 : spacing; }

// The lattice's positions along one axis: first, first + s, ... while below end.
template <class Visit>
void for_each_lattice_position(std::int32_t end, std::int32_t first, std::int32_t spacing, Visit&& visit)
{
    const std::int64_t s = lattice_spacing(spacing);
    for (std::int64_t p = first; p < end; p += s)
        visit(static_cast<std::int32_t>(p));
}

template <class Visit>
void for_each_lattice_point(std::int32_t width, std::int32_t height, std::int32_t dx, std::int32_t dy,
                            std::int32_t spacing, Visit&& visit)
{
    for_each_lattice_position(height, dy, spacing, [&](std::int32_t py) {
        for_each_lattice_position(width, dx, spacing, [&](std::int32_t px) { visit(px, py); });
    });
}
