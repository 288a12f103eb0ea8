#pragma once

// The area tool's boundary path (the green path, shared with the length
// tool) and the area enclosed by it.

#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <cstdint>

class TForm2;
class Trealdata;
class Tintdata;

// The signed area enclosed by the path xs, ys (a fan of triangles from the
// first point, each signed by its orientation), with a parabola correction
// for every two curve samples (link 0) after a corner (link 1) where the
// middle sample projects well inside its chord. (cx, cy) is the centroid of
// the fan, (mx, my) the mean of the points. Arrays of different counts show
// the plain message "error in polygon area routine" and give 0; fewer than
// three points give 0.
extended polygon_area(const Trealdata& xs, const Trealdata& ys, const Tintdata& links, extended& cx,
                      extended& cy, extended& mx, extended& my);

namespace green_path {

// Erases the path when it is shown: the first step of nearly every command.
void erase_shown(TForm2& form);

// Appends (x, y) to the main window's green path (and link to its links
// when with_link) and draws the stroke to it from the path's last point in
// pen. False when an array refused the point (box 121): the path is then as
// it was.
bool add(TForm2& form, extended x, extended y, const platform::Pen& pen, bool with_link = false,
         std::int32_t link = 0);

// A point mark: the circle of radius 3 pixels around the point's pixel.
void mark(TForm2& form, extended x, extended y, const platform::Pen& pen, const platform::Brush& brush);

} // namespace green_path
