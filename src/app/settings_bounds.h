#pragma once

// The ranges of the settings that drive loops, allocations and layout. The
// document reader brings a file's values into them; the environment dialog
// refuses a typed value outside them and the display options dialog clamps
// into them.

#include "app/point_arrays.h"
#include "mathlib/extended.h"

#include <QString>

#include <cstdint>
#include <limits>

struct Tint_range {
    std::int32_t low;
    std::int32_t high;

    constexpr bool contains(std::int64_t v) const { return v >= low && v <= high; }
    // "from 21 to 64000", or "of at least 1" when there is no upper end.
    QString describe() const;
};

namespace setting_bounds {

inline constexpr std::int32_t unbounded = std::numeric_limits<std::int32_t>::max();

// Environment settings.
inline constexpr Tint_range scan_interval{1, unbounded};
inline constexpr Tint_range implicit_scan_interval{1, unbounded};
inline constexpr Tint_range array_initial_size{21, Tdata::max_capacity};
inline constexpr Tint_range array_increment{1, Tdata::max_capacity};
inline constexpr Tint_range de_method{0, 2};
// The implicit and differential-equation step lengths and the loop latitude
// must be above zero.
inline bool positive_ok(extended v)
{
    return v > 0; // false for NaN
}
inline constexpr const char* positive_text = "greater than 0";

// Display settings.
inline constexpr Tint_range pen_width{1, 10};
inline constexpr Tint_range chalk_width{1, 20};
inline constexpr Tint_range shading_spacing{1, 80};
inline constexpr Tint_range tangent_field_spacing{1, 80};
inline constexpr Tint_range formula_font_height{12, 80};
inline constexpr Tint_range font_height{10, 80};
inline constexpr Tint_range digits{1, 17};
inline constexpr Tint_range label_distance{5, 1000};

} // namespace setting_bounds
