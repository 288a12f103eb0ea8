#pragma once

// What the tools keep between the clicks of one sequence (a press and its
// release, the clicks of a multi-click tool, a transformation set up by
// clicks), all of it about the document on the paper. The main window holds
// it as a base; a routine that replaces the document starts every sequence
// again by assigning a default-made one, so a field belongs here when a
// later click reads what an earlier one left.

#include "app/point_arrays.h"
#include "mathlib/extended.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Tchalk;
class Twire;

// One array of the boundary path held as a value: a copy copies the values,
// two are equal when their values are. A default-made one is empty, with the
// start-up room and growth of the work arrays, growing without asking.
template <class Array>
class Tpath_array {
public:
    Tpath_array() : array_(std::make_unique<Array>(0, 0, 1600, 1000, true)) {}
    Tpath_array(const Tpath_array& other)
        : array_(std::make_unique<Array>(other->reserved3, other->reserved4, other->capacity, other->increment,
                                         other->auto_expand))
    {
        for (std::int32_t i = 0; i < other->size; ++i)
            array_->add(std::as_const(*other)[i]);
    }
    Tpath_array& operator=(const Tpath_array& other)
    {
        Tpath_array copy(other);
        array_.swap(copy.array_);
        return *this;
    }

    Array* operator->() const { return array_.get(); }
    Array& operator*() const { return *array_; }
    Array* get() const { return array_.get(); }

    bool operator==(const Tpath_array& other) const
    {
        if (array_->size != other->size)
            return false;
        for (std::int32_t i = 0; i < array_->size; ++i)
            if (std::as_const(*array_)[i] != std::as_const(*other)[i])
                return false;
        return true;
    }

private:
    std::unique_ptr<Array> array_;
};

struct Tclick_sequence {
    // Box drags, the zoom rectangle and the paper drag (tools/mouse_dispatch.cpp).
    std::int32_t drag_kind = 8;           // TForm2::drag::none
    std::int32_t drag_index = -1;         // collection index of the pressed box
    // Box drag: the press pixel less the box's left and top; the view and
    // chalk tools keep the press pixel itself.
    std::int32_t drag_dx = 0, drag_dy = 0;
    // The box's rectangle when the drag began, repainted at the drop.
    std::int32_t drag_left = 0, drag_top = 0, drag_width = 0, drag_height = 0;
    std::int32_t band_x = 0, band_y = 0;  // moving corner of the zoom rectangle
    std::int32_t moving_scatter = -1;     // scatter point being moved

    // The graphs and lines as the first click of a multi-click tool saw them;
    // a later click of the same sequence starts it again when they changed
    // (its line references would name other objects).
    std::vector<const void*> tool_sequence_objects;
    // Line references and segments of the first and second click of the
    // solve, angle, length and area tools.
    std::int32_t click_line1 = -1, click_seg1 = 0;
    std::int32_t click_line2 = -1, click_seg2 = 0;
    // The length tool's third and fourth clicks.
    std::int32_t click_line3 = -1, click_seg3 = 0;
    std::int32_t click_line4 = -1, click_seg4 = 0;
    // Segments of a solved crossing on its first and second line; of the
    // length tool's second crossing on lines 3 and 4.
    std::int32_t meet_seg1 = 0, meet_seg2 = 0, meet_seg3 = 0, meet_seg4 = 0;
    // Area tool (tools/area_tool.cpp): the line along which the boundary
    // leaves the last corner, that corner's segment on it and the segment
    // where it was clicked; the two lines of the first corner.
    std::int32_t area_prev_side = -1, area_prev_corner_seg = 0, area_prev_click_seg = 0;
    std::int32_t area_first_line1 = -1, area_first_line2 = -1;
    // The boundary path (the green path, shared with the length tool): its
    // world points in order, one link code per point of the area tool (1 a
    // corner, 0 a curve sample); whether it is on the paper (or being built)
    // and must be erased; armed: a shown path is erased at the next release
    // (a tool that has just completed it disarms it for its own release).
    Tpath_array<Trealdata> green_x, green_y;
    Tpath_array<Tintdata> green_links;
    bool green_shown = false;
    bool green_rubout_armed = true;
    // Angle and length tools (tools/angle_length_tools.cpp): the world points
    // of the angle tool's two clicks; the ends of the measured piece and the
    // segment its walk must pass.
    extended angle_click1_x = 0, angle_click1_y = 0, angle_click2_x = 0, angle_click2_y = 0;
    extended length_start_x = 0, length_start_y = 0, length_end_x = 0, length_end_y = 0;
    std::int32_t length_target_seg = 0;

    // Second-order initial conditions (tools/view_clicks.cpp): the first
    // click's world point, the gradient of the pair, the slope stroke's unit
    // direction in pixels (y down).
    extended de_point_x = 0, de_point_y = 0, de_gradient = 0;
    extended dir_x = 1, dir_y = 0;

    // Shapes (shapes/shape_commands.cpp).
    Twire* current_wire = nullptr;        // the shape being entered
    extended vertex_x = 0, vertex_y = 0;  // world point of its last vertex
    std::int32_t first_vertex_px = 0, first_vertex_py = 0;  // pixel of its first vertex
    extended first_vertex_x = 0, first_vertex_y = 0;        // world point of its first vertex

    // Transformations (shapes/transformations.cpp). transform_type is the
    // kind: 1 rotate, 2 and 3 reflect, 4 enlarge, 5 and 6 stretch, 7 and 8
    // shear, 9 matrix, 10 translate; 0 before any was set up.
    std::int32_t transform_type = 0;
    extended rotate_centre_x = 0, rotate_centre_y = 0;
    extended enlarge_centre_x = 0, enlarge_centre_y = 0;
    // P1 and P2 of the mirror or invariant line, and that line clipped to
    // the view as last drawn.
    extended invariant_x1 = 0, invariant_y1 = 0, invariant_x2 = 0, invariant_y2 = 0;
    extended preview_x1 = 0, preview_y1 = 0, preview_x2 = 0, preview_y2 = 0;
    bool invariant_shown = false;         // the invariant-line marker is on the paper
    bool centre_shown = false;            // the centre marker is on the paper
    // The kind (1 or 4) whose centre the last centre click marked, 0 none:
    // the toolbar sets the next kind before its centre is clicked.
    std::int32_t marked_centre_kind = 0;

    // Chalk (shapes/chalk.cpp): the mark being drawn, cleared when it is
    // freed; the mark picked by the move or copy press.
    Tchalk* current_chalk = nullptr;
    std::int32_t moving_chalk = -1, copying_chalk = -1;

    bool operator==(const Tclick_sequence&) const = default;
};
