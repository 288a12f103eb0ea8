#include "scatter/frequency_bars.h"

#include "mathlib/maths95.h"

#include <algorithm>
#include <cmath>

Tbar_bins make_bar_bins(std::int32_t spacing, std::int32_t plot_width, extended x_min, extended x_max,
                        extended x_left)
{
    const std::int32_t s = std::max(spacing, std::int32_t{1});
    const std::int32_t w_pixels = std::max(plot_width, std::int32_t{0});
    Tbar_bins bins;
    // With no plot width the step falls back to nice_step's own default.
    bins.width = nice_step(false, w_pixels > 0 ? s * (x_max - x_min) / w_pixels : extended{0});
    bins.origin = std::floor(x_left / bins.width) * bins.width;
    bins.counts.assign(static_cast<std::size_t>(std::min(w_pixels / s + 2, Tbar_bins::max_bins)), 0);
    return bins;
}

std::int32_t bar_bin(const Tbar_bins& bins, extended x)
{
    // Rounded in the default mode, to nearest with halves to even.
    const extended k = std::nearbyint((x - bins.origin) / bins.width - 0.5L);
    if (!(k >= 0 && k < static_cast<extended>(bins.counts.size())))
        return -1;
    return static_cast<std::int32_t>(k);
}
