#pragma once

// The bins of the frequency-bar style of the scatter layer.

#include "mathlib/extended.h"

#include <cstdint>
#include <vector>

struct Tbar_bins {
    static constexpr std::int32_t max_bins = 2049;

    extended origin = 0; // world x where bin 0 starts
    extended width = 0;  // world width of one bin
    std::vector<std::int32_t> counts;
};

// Empty bins for a plot plot_width pixels wide showing the user's range
// x_min .. x_max from x_left at its left edge. A bin is about spacing pixels
// wide (a spacing below 1 counts as 1): its width is the nice step above
// spacing pixels, the first bin starts at the multiple of that width at or
// left of x_left, and there are plot_width div spacing + 2 bins, at most
// max_bins.
Tbar_bins make_bar_bins(std::int32_t spacing, std::int32_t plot_width, extended x_min, extended x_max,
                        extended x_left);

// The bin of x: (x - origin) / width - 0.5 rounded to the nearest integer,
// halves to even; -1 when that lies outside the bins.
std::int32_t bar_bin(const Tbar_bins& bins, extended x);
