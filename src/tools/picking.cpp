// What lies under the pointer: the front-most box, the nearest graphs and
// lines with their pixel distances, the nearest scatter point; and the line
// reference by which the tools name a picked graph or line.
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include <algorithm>
#include <cstdint>

namespace {

// Keeps the nearest and second-nearest of a run of candidates; strict
// comparisons, so of equal distances the earlier stays in front.
struct Ranking {
    // References to the form's own pick fields, so reset() and offer() write the nearest and
    // second-nearest picks straight into the form.
    std::int32_t& near;
    extended& near_dist;
    std::int32_t& second;
    extended& second_dist;

    void reset()
    {
        // After a reset a candidate enters only if it is strictly nearer than no_pick_distance, so
        // a pass where no candidate qualifies leaves both indices at -1.
        near = second = -1;
        near_dist = second_dist = TForm2::no_pick_distance;
    }
    // True when the candidate became the nearest.
    bool offer(std::int32_t i, extended d, std::int32_t* near_seg, std::int32_t* second_seg, std::int32_t seg)
    {
        // A candidate not strictly nearer than the current second is dropped, which also drops a
        // NaN distance.
        if (!(d < second_dist))
            return false;
        // A new nearest pushes the old one to second. Example: near 3 at 2.0 and second 5 at 4.0,
        // then offer(7, 1.5) gives near 7 at 1.5 and second 3 at 2.0. The segment moves along only
        // when both segment pointers are given.
        if (d < near_dist) {
            second = near;
            second_dist = near_dist;
            if (near_seg && second_seg)
                *second_seg = *near_seg;
            near = i;
            near_dist = d;
            if (near_seg)
                *near_seg = seg;
            return true;
        }
        // Between the two: only the second is replaced. Example: with near 7 at 1.5, offer(8, 3.0)
        // makes 8 the second at 3.0.
        second = i;
        second_dist = d;
        if (second_seg)
            *second_seg = seg;
        return false;
    }
};

// The box kinds scanned after the value boxes and the formula labels, each
// collection from its last item down.
template <class Item>
void scan_boxes(const Tcollection<Item>& items, int kind_of_items, int x, int y, std::int32_t& best, int& kind,
                int& index)
{
    // best, kind and index carry over between calls, so the highest tag over all collections wins.
    // On equal tags the box met first stays: the earlier collection, or the higher index within
    // one collection.
    for (int i = items.count() - 1; i >= 0; --i) {
        const Tbox& box = items[i].box;
        if (box.contains(x, y) && box.tag > best) {
            best = box.tag;
            kind = kind_of_items;
            index = i;
        }
    }
}

} // namespace

bool TForm2::find_box(int& kind, int& index, int x, int y)
{
    // best starts at 0, so a box with tag 0 or below is never picked.
    std::int32_t best = 0;
    kind = -1;
    index = -1;
    const auto consider = [&](const Tbox& box, int k, int i) {
        if (box.contains(x, y) && box.tag > best) {
            best = box.tag;
            kind = k;
            index = i;
        }
    };
    // Only variables from first_dummy upward that have a box and are in use by some point set are
    // considered.
    for (int k = variables.count() - 1; k >= variable_index::first_dummy; --k) {
        const auto& variable = static_cast<const Tbox_var&>(variables[k]);
        if (variable.box && variable.in_use(pointsets))
            consider(*variable.box, box_kind::variable_value, k);
    }
    // Only a graph that owns its formula offers that formula's label box.
    for (int i = pointsets.count() - 1; i >= 0; --i) {
        const tpointset& graph = pointsets[i];
        if (graph.owns_formula && graph.formula)
            consider(graph.formula->box, box_kind::formula_label, i);
    }
    scan_boxes(coords, box_kind::coordinate, x, y, best, kind, index);
    scan_boxes(areas, box_kind::area, x, y, best, kind, index);
    scan_boxes(angles, box_kind::angle, x, y, best, kind, index);
    scan_boxes(textboxes, box_kind::text_box, x, y, best, kind, index);
    // kind and index stay -1 when no box contains the point.
    return kind != -1;
}

namespace {

// Ranks the tangent lines by pixel distance into the form's near_line and second_line, with no
// segment kept.
void rank_lines(TForm2& form, int px, int py)
{
    Ranking lines{form.near_line, form.near_line_dist, form.second_line, form.second_line_dist};
    lines.reset();
    for (int i = 0; i < form.tangents.count(); ++i) {
        int fx = 0, fy = 0;
        // d starts at no_pick_distance, so a line whose distance pixel_distance does not set never
        // ranks.
        extended d = TForm2::no_pick_distance;
        form.tangents[i].pixel_distance(fx, fy, d, px, py);
        lines.offer(i, d, nullptr, nullptr, 0);
    }
}

} // namespace

void TForm2::find_close_lines(int px, int py)
{
    Ranking graphs{near_graph, near_graph_dist, second_graph, second_graph_dist};
    graphs.reset();
    for (int i = 0; i < pointsets.count(); ++i) {
        std::int32_t seg = 0;
        extended d = no_pick_distance;
        pointsets[i].nearest_segment(seg, d, px, py, *this);
        // The segment pointers make near_segment and second_segment follow their graphs through
        // every demotion.
        graphs.offer(i, d, &near_segment, &second_segment, seg);
    }
    rank_lines(*this, px, py);
}

// Takes world coordinates and keeps only the nearest graph; second_graph stays -1. frac is written
// only when some graph comes strictly nearer than no_pick_distance.
void TForm2::extended_find_close_line(extended& frac, extended x, extended y)
{
    near_graph = second_graph = -1;
    near_graph_dist = second_graph_dist = no_pick_distance;
    for (int i = 0; i < pointsets.count(); ++i) {
        std::int32_t seg = 0;
        extended f = 0, d = no_pick_distance, cx = 0, cy = 0;
        pointsets[i].extended_close_point(seg, f, d, cx, cy, x, y, *this, maths_error);
        // Strict comparison: of graphs at equal distance the first keeps the pick.
        if (d < near_graph_dist) {
            near_graph = i;
            near_graph_dist = d;
            near_segment = seg;
            frac = f;
        }
    }
    int out = 0;
    // Lines are ranked at the screen position of the world point; the out flag of the conversion
    // is not looked at.
    rank_lines(*this, screenx(x, out), screeny(y, out));
}

// Squared pixel distances are held in 64 bits, so they cannot overflow. `<=` lets a point exactly
// on the radius count and lets a later point win a tie. Example: radius 5 gives best 25, and a
// point at dx 3, dy 4 (d = 25) is taken.
int TForm2::close_scatter(int px, int py, int radius)
{
    if (!scatter_x || !scatter_y)
        return -1;
    std::int64_t best = std::int64_t{radius} * radius;
    int result = -1;
    // Only indices present in both arrays are tried.
    const std::int32_t count = std::min(scatter_x->size, scatter_y->size);
    for (std::int32_t i = 0; i < count; ++i) {
        int out = 0;
        const std::int64_t dx = std::int64_t{screenx((*scatter_x)[i], out)} - px;
        const std::int64_t dy = std::int64_t{screeny((*scatter_y)[i], out)} - py;
        const std::int64_t d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// True when some graph's formula is an assignment whose first glyph has the code variable_0 + k.
bool TForm2::assigned_var(int k) const
{
    for (int i = 0; i < pointsets.count(); ++i) {
        const Tformula* f = pointsets[i].formula;
        if (f && f->formula_kind == formula_kind::assignment && f->hyglif_count > 0 &&
            f->hyglif_at(0).code == glyph::variable_0 + k)
            return true;
    }
    return false;
}

bool TForm2::nearest_object(std::int32_t& ref, std::int32_t& seg) const
{
    if (near_graph >= 0 && near_graph_dist < near_line_dist) {
        ref = near_graph;
        seg = near_segment;
        return true;
    }
    if (near_line >= 0) {
        ref = pointsets.count() + near_line;
        seg = 0;
        return true;
    }
    ref = -1;
    seg = 0;
    return false;
}

// Undoes the numbering of nearest_object; a line's ref or an out-of-range ref gives nullptr.
tpointset* TForm2::referenced_graph(std::int32_t ref) const
{
    return ref >= 0 && ref < pointsets.count() ? &pointsets[ref] : nullptr;
}

// ref - n is the tangent index. Example: ref 6 with 4 graphs gives tangent 2. A graph's ref gives
// nullptr.
Ttangent* TForm2::referenced_line(std::int32_t ref) const
{
    const std::int32_t n = pointsets.count();
    return ref >= n && tangents.valid_index(ref - n) ? &tangents[ref - n] : nullptr;
}
