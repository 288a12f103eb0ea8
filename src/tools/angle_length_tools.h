#pragma once

// The length the length tool measures along a path.

#include "mathlib/extended.h"

#include <vector>

class Trealdata;

// The length of the polyline through the points after hairpin vertices
// (where the path turns back by more than about 154 degrees; a zero-length
// segment never counts as one) have been removed, pass by pass; the points
// are the caller's copy and lose those vertices. Arrays of different counts
// are measured over their common points.
extended polyline_length(std::vector<extended>& xs, std::vector<extended>& ys);
// The same on a copy of the arrays, which keep their points.
extended polyline_length(const Trealdata& xs, const Trealdata& ys);
