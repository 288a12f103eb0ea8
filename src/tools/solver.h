#pragma once

// Helpers of the intersection solver (the searches are main-window members,
// tools/solver.cpp).

#include "mathlib/extended.h"

#include <cstdint>

// The fraction of the point P along the segment from A to B, measured on the
// axis along which the segment is longer (y when they are equally long):
// 0 at A, 1 at B. err 1 when it cannot be divided out (a point segment).
extended segment_fraction(int& err, extended ax, extended ay, extended bx, extended by, extended px,
                          extended py);

// Points the searches have computed between samples since the program
// started (for measurements).
extern std::int64_t solve_points_between;

// Failure codes of the solver's searches.
namespace solve_code {
constexpr int parallel_graphs = 101;
constexpr int not_reached = 102;
constexpr int graphs_off_end = 103;
constexpr int graph_point_failed = 104;
constexpr int lines_parallel = 106;
constexpr int parallel_graph_line = 107;
constexpr int graph_line_off_end = 108;
constexpr int graph_line_point_failed = 110;
constexpr int fault = 112;
constexpr int zero_graphs_segment = 174;
constexpr int zero_graph_line_segment = 175;
constexpr int not_found = 176;
constexpr int no_successor = 180;
constexpr int same_line_twice = 182;
constexpr int beyond_edge = 183;
constexpr int approximate = 186;
} // namespace solve_code
