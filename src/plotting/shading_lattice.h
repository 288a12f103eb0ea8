#pragma once

// The dot lattice of inequality shading: rows py = dy, dy + s, ... while
// py < height, and in each row the columns px = dx, dx + s, ... while
// px < width (s the spacing, pixels). Rows are the outer loop. A spacing below
// 1 counts as 1, so the lattice always ends.

#include <cstdint>

constexpr std::int32_t lattice_spacing(std::int32_t spacing) { return spacing < 1 ? 1 : spacing; }

template <class Visit>
void for_each_lattice_point(std::int32_t width, std::int32_t height, std::int32_t dx, std::int32_t dy,
                            std::int32_t spacing, Visit&& visit)
{
    const std::int64_t s = lattice_spacing(spacing);
    for (std::int64_t py = dy; py < height; py += s)
        for (std::int64_t px = dx; px < width; px += s)
            visit(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
}
