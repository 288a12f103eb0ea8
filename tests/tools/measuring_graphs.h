#pragma once

// Hand-made samples for the measuring tools' tests in the view of 100 pixels
// a unit: straight pieces, a closed loop and a loop with a second branch.

#include "plotting/sample_graph.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tools_test {

// y = 2 - x through samples at x = -1, -0.5, ..., 3 (indices 0 ... 8).
inline std::vector<plot_test::Sample> slant_samples()
{
    std::vector<plot_test::Sample> v;
    for (int i = 0; i <= 8; ++i)
        v.push_back({-1 + 0.5L * i, 3 - 0.5L * i});
    v.front().status = point_status::pen_up;
    v.front().link = point_link::first;
    v.back().link = point_link::last;
    return v;
}

inline std::pair<extended, extended> on_circle(extended angle)
{
    return {2 * std::cos(angle), 2 * std::sin(angle)};
}

// The circle of radius 2 through 40 samples anticlockwise from (2, 0)
// (indices 0 ... 40), the last joined to the first; with_top adds the line
// y = 2.5 from x = -2 to 2 as a second branch (indices 41 ... 49). The
// formula is x^2 + y^2 = 4, times y - 2.5 with the branch.
inline std::vector<plot_test::Sample> circle_samples(bool with_top)
{
    std::vector<plot_test::Sample> v;
    for (int i = 0; i <= 40; ++i) {
        const auto [x, y] = on_circle(std::numbers::pi_v<extended> * i / 20);
        v.push_back({x, y});
    }
    v.front().status = point_status::pen_up;
    v.front().link = 40;
    v.back().link = 0;
    if (with_top) {
        for (int i = 0; i <= 8; ++i)
            v.push_back({-2 + 0.5L * i, 2.5L});
        v[41].status = point_status::pen_up;
        v[41].link = point_link::first;
        v.back().link = point_link::last;
    }
    return v;
}

inline const char* circle_notation(bool with_top)
{
    return with_top ? "(x^[2]+y^[2]-4)*(y-2.5)=0" : "x^[2]+y^[2]=4";
}

} // namespace tools_test
