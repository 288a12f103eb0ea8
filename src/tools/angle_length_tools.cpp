// The angle tool (the angle between two clicked lines or curves at their
// crossing) and the length tool (the length of a line or curve between two
// crossings, drawn as the green path).
#include "tools/angle_length_tools.h"

#include "app/main_window.h"
#include "app/point_arrays.h"
#include "app/pointset.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "plotwindow/lines.h"
#include "tools/area_tool.h"
#include "tools/label_boxes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int angle_first_mode = 4;
constexpr int angle_second_mode = 23;
constexpr int length_modes[] = {24, 25, 26, 27};

// The rays' points lie this many pixels from the vertex.
constexpr extended ray_pixels = 24;
// A turn whose cosine lies below this is a hairpin.
constexpr extended hairpin_cosine = -0.9L;

const char* const off_screen_more_info =
    "If your graph has simply gone off the screen then try zooming out and re-calculating the length.";

std::int32_t sample_count(const tpointset& g) { return g.x_values ? g.x_values->size : 0; }

// ---- angle ---------------------------------------------------------------------------

// The point on the line about 24 pixels from the vertex (px, py) on the side
// of the click (cx, cy).
void ray_point(const TForm2& form, const Tymxc& line, extended px, extended py, extended cx, extended cy,
               extended& qx, extended& qy)
{
    const extended w = form.pixel_width(), h = form.pixel_height();
    if (line.vertical) {
        qx = px;
        qy = py >= cy ? py - ray_pixels * h : py + ray_pixels * h;
        return;
    }
    // One pixel across and m pixel widths up, measured in pixels.
    const extended m = line.m;
    const extended d = std::hypot(extended(1), w * m / h);
    const extended f = ray_pixels / d;
    qx = px + w * f;
    qy = py + w * m * f;
    if ((qx - px) * (cx - px) + (qy - py) * (cy - py) < 0) {
        qx = px - w * f;
        qy = py - w * m * f;
    }
}

// A graph's straight line at the crossing becomes its secant there; false
// (box 187 shown) where the curve has no tangent.
bool tangent_line(TForm2& form, std::int32_t ref, Tymxc& line, std::int32_t segment, extended fraction)
{
    tpointset* g = form.referenced_graph(ref);
    if (!g)
        return true;
    bool ok = false;
    g->smooth_secant(line, segment, fraction, ok);
    if (ok)
        return true;
    information_box(187,
                    "Kurvex needs to be able to construct a tangent to the curve to be able to calculate an angle. "
                    "This has not been possible in this case.",
                    "Angle cannot be defined at this point");
    form.reset_arrow();
    return false;
}

void angle_second_press(TForm2& form)
{
    extended px = 0, py = 0, t1 = 0, t2 = 0;
    std::int32_t end1 = 0, end2 = 0;
    Tymxc line1, line2;
    bool ok = false;
    form.double_find_solution_with_ymxc(px, py, end1, end2, line1, line2, t1, t2, form.click_line1,
                                        form.click_line2, form.click_seg1, form.click_seg2, ok);
    if (!ok) {
        form.reset_arrow();
        return;
    }
    form.meet_seg1 = end1;
    form.meet_seg2 = end2;
    if (!tangent_line(form, form.click_line1, line1, end1, t1) ||
        !tangent_line(form, form.click_line2, line2, end2, t2))
        return;

    extended q1x = 0, q1y = 0, q2x = 0, q2y = 0;
    ray_point(form, line1, px, py, form.angle_click1_x, form.angle_click1_y, q1x, q1y);
    ray_point(form, line2, px, py, form.angle_click2_x, form.angle_click2_y, q2x, q2y);
    int err = 0;
    const extended theta1 = polar_angle(err, q1x - px, q1y - py);
    const extended theta2 = polar_angle(err, q2x - px, q2y - py);
    extended alpha = theta2 - theta1;
    if (alpha < 0)
        alpha += 2 * extended_pi;
    Tbox_angle& label = Tbox_angle::Create(form.angles, alpha, theta1, theta2, px, py, form, form.next_tag);
    label.draw(*form.screen_canvas, false);
    form.set_cursor(angle_first_mode);
}

// ---- length --------------------------------------------------------------------------

void stop_with(TForm2& form, int number, const QString& more_info, const QString& message, bool repaint)
{
    information_box(number, more_info, message);
    if (repaint)
        form.repaint_now();
    form.reset_arrow();
}

enum class Walk { done, ended };

// A sample of g into the path; false when the path refused it.
bool add_sample(TForm2& form, const tpointset& g, std::int32_t k)
{
    return green_path::add(form, (*g.x_values)[k], (*g.y_values)[k], form.length_pen);
}

// Sample i has reached s: it is s, or it is joined to s.
bool reaches(const tpointset& g, std::int32_t i, std::int32_t s)
{
    return i == s || (s >= 0 && s < sample_count(g) && (*g.links)[s] == i);
}

// The samples of g between P1 (on segment a) and P2 (on segment b) into the
// path, which holds P1; P2 is left to the caller. Searches and the walk are
// bounded by the sample count.
Walk follow_graph(TForm2& form, const tpointset& g)
{
    const std::int32_t a = form.meet_seg2, b = form.meet_seg3;
    const std::int32_t count = sample_count(g);
    std::int32_t t = form.click_seg2;
    bool passed = false;
    if (t == a) {
        t = form.click_seg3;
        passed = true;
    }
    if (t == a) {
        t = b;
        passed = true;
    }
    form.length_target_seg = t;
    if (t == a)
        return Walk::done;

    // Direction: the walker to meet t first; the backward one in a tie.
    int d = 0;
    {
        std::int32_t i = a, j = a;
        const auto outside = [count](std::int32_t k) { return k < 0 || k >= count; };
        for (std::int32_t steps = 0; steps < count; ++steps) {
            i = g.next_index(i);
            j = g.prev_index(j);
            if (i == t)
                d = 1;
            if (j == t)
                d = -1;
            if (d != 0 || (outside(i) && outside(j)))
                break;
        }
    }
    if (d == 0) {
        stop_with(form, 114,
                  "Kurvex has not been able to determine in which direction along a side you wish to define your "
                  "line.",
                  "Ambiguous definition of line", false);
        return Walk::ended;
    }

    const std::int32_t s = d == 1 ? g.next_index(a) : a;
    const std::int32_t e = d == 1 ? b : g.next_index(b);
    std::int32_t k = s;
    try {
        for (std::int32_t steps = 0; !(passed && reaches(g, k, e)); ++steps) {
            if (steps > count)
                throw ERangeError("The walk does not reach its end");
            if ((*g.pen_status)[k] != point_status::drawn && (*g.links)[k] < 0) {
                stop_with(form, 178, off_screen_more_info,
                          "All lines must be continuous and lie within the screen area", true);
                return Walk::ended;
            }
            const std::int32_t next = d == 1 ? g.next_index(k) : g.prev_index(k);
            if (reaches(g, form.click_seg2, k))
                passed = true;
            if (!add_sample(form, g, k)) {
                form.reset_arrow();
                return Walk::ended;
            }
            k = next;
        }
    } catch (const ERangeError&) {
        stop_with(form, 185,
                  "This can sometimes occur when there are overlapping lines in your curve, because of not stopping "
                  "when a loop is found.",
                  "Error defining line", true);
        return Walk::ended;
    }
    if (k < 0) {
        stop_with(form, 197, off_screen_more_info, "Kurvex has found the end of a line", true);
        return Walk::ended;
    }
    if (!add_sample(form, g, e)) {
        form.reset_arrow();
        return Walk::ended;
    }
    return Walk::done;
}

void length_last_press(TForm2& form)
{
    extended x = 0, y = 0;
    std::int32_t end3 = 0, end4 = 0;
    bool ok = false;
    form.double_find_solution(x, y, end3, end4, form.click_line3, form.click_line4, form.click_seg3,
                              form.click_seg4, ok);
    if (!ok) {
        form.repaint_now();
        form.reset_arrow();
        return;
    }
    form.length_end_x = x;
    form.length_end_y = y;
    form.meet_seg3 = end3;
    form.meet_seg4 = end4;
    green_path::mark(form, x, y, form.blue_pen, form.yellow_brush);

    if (!green_path::add(form, form.length_start_x, form.length_start_y, form.length_pen)) {
        form.reset_arrow();
        return;
    }
    const tpointset* g = form.referenced_graph(form.click_line2);
    if (g && form.click_line2 == form.click_line3 && follow_graph(form, *g) == Walk::ended)
        return;
    if (!green_path::add(form, x, y, form.length_pen)) {
        form.reset_arrow();
        return;
    }

    const extended L = polyline_length(*form.green_x, *form.green_y);
    Tbox_area& label = Tbox_area::CreateLength(form.areas, L, (form.length_start_x + x) / 2,
                                               (form.length_start_y + y) / 2, form, form.next_tag);
    label.draw(*form.screen_canvas);
}

} // namespace

extended polyline_length(std::vector<extended>& xs, std::vector<extended>& ys)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    // The points kept so far and the lengths of their chords. A removal
    // changes only the turn before it, which is tested next: the same as
    // starting the pass again from the beginning, in linear time.
    std::size_t kept = 0;
    std::vector<extended> chords;
    chords.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        xs[kept] = xs[j];
        ys[kept] = ys[j];
        ++kept;
        if (kept >= 2)
            chords.push_back(std::hypot(xs[kept - 1] - xs[kept - 2], ys[kept - 1] - ys[kept - 2]));
        while (kept >= 3) {
            const std::size_t m = kept - 2;
            const extended dot = (xs[m] - xs[m - 1]) * (xs[m + 1] - xs[m]) + (ys[m] - ys[m - 1]) * (ys[m + 1] - ys[m]);
            int err = 0;
            const extended c = safe_divide(err, dot, chords[m - 1] * chords[m]);
            if (err != 0 || !(c < hairpin_cosine))
                break;
            xs[m] = xs[m + 1];
            ys[m] = ys[m + 1];
            --kept;
            chords.pop_back();
            chords.back() = std::hypot(xs[m] - xs[m - 1], ys[m] - ys[m - 1]);
        }
    }
    xs.resize(kept);
    ys.resize(kept);
    extended length = 0;
    for (const extended chord : chords)
        length += chord;
    return length;
}

extended polyline_length(const Trealdata& xs, const Trealdata& ys)
{
    std::vector<extended> x(std::size_t(std::max(xs.size, 0))), y(std::size_t(std::max(ys.size, 0)));
    for (std::int32_t i = 0; i < xs.size; ++i)
        x[std::size_t(i)] = xs[i];
    for (std::int32_t i = 0; i < ys.size; ++i)
        y[std::size_t(i)] = ys[i];
    return polyline_length(x, y);
}

// The dispatch has picked the nearest graph and line of the press point.
void TForm2::angle_press(int x, int y)
{
    std::int32_t ref = -1, seg = 0;
    // Neither a graph nor a line to take: the press is ignored.
    if (!nearest_object(ref, seg))
        return;
    if (tool_mode == angle_first_mode) {
        angle_click1_x = key_getx(x);
        angle_click1_y = key_gety(y);
        set_cursor(angle_second_mode);
        click_line1 = ref;
        click_seg1 = seg;
        return;
    }
    angle_click2_x = key_getx(x);
    angle_click2_y = key_gety(y);
    click_line2 = ref;
    click_seg2 = seg;
    angle_second_press(*this);
}

void TForm2::length_press(int, int)
{
    std::int32_t ref = -1, seg = 0;
    if (!nearest_object(ref, seg))
        return;
    switch (tool_mode) {
    case length_modes[0]:
        set_cursor(length_modes[1]);
        click_line1 = ref;
        click_seg1 = seg;
        break;
    case length_modes[1]: {
        set_cursor(length_modes[2]);
        click_line2 = ref;
        click_seg2 = seg;
        extended x = 0, y = 0;
        std::int32_t end1 = 0, end2 = 0;
        if (!meet_clicked_lines(x, y, end1, end2))
            break;
        length_start_x = x;
        length_start_y = y;
        meet_seg1 = end1;
        meet_seg2 = end2;
        green_path::mark(*this, x, y, blue_pen, yellow_brush);
        break;
    }
    case length_modes[2]:
        set_cursor(length_modes[3]);
        click_line3 = ref;
        click_seg3 = seg;
        break;
    default:
        green_rubout_armed = false;
        set_cursor(length_modes[0]);
        green_x->clear();
        green_y->clear();
        green_shown = true;
        click_line4 = ref;
        click_seg4 = seg;
        length_last_press(*this);
        break;
    }
}
