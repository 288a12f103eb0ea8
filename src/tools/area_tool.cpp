// The area tool: corners solved from pairs of clicked lines, sides walked
// along plotted graphs or joined straight, the growing green path, and the
// area label once the region closes.
#include "tools/area_tool.h"

#include "app/main_window.h"
#include "app/point_arrays.h"
#include "app/pointset.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "platform/dialogs.h"
#include "plotwindow/papercanvas.h"
#include "tools/label_boxes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int side_mode = 10;
constexpr int corner_mode = 11;
constexpr std::int32_t corner_link = 1;
constexpr std::int32_t sample_link = 0;

// Below this a divisor counts as zero.
constexpr extended tiny = 1e-1000L;
// The curve correction holds where the middle sample projects inside this
// part of its chord.
constexpr extended chord_low = 0.1L, chord_high = 0.9L;

QPoint pixel_of(const TForm2& form, extended x, extended y)
{
    int out = 0;
    const int px = form.screenx(x, out);
    const int py = form.screeny(y, out);
    return QPoint(px, py);
}

std::int32_t sample_count(const tpointset& g) { return g.x_values ? g.x_values->size : 0; }

// Sample i has reached s: it is s, or it is joined to s.
bool reaches(const tpointset& g, std::int32_t i, std::int32_t s)
{
    if (i == s)
        return true;
    return s >= 0 && i >= 0 && i < sample_count(g) && (*g.links)[i] == s;
}

bool inside(const tpointset& g, std::int32_t i) { return i >= 0 && i < sample_count(g); }

// An information box that ends the tool's sequence in select mode.
void stop_with(TForm2& form, int number, const QString& more_info, const QString& message, bool repaint)
{
    information_box(number, more_info, message);
    form.reset_arrow();
    if (repaint)
        form.repaint_now();
}

void unable_to_follow(TForm2& form)
{
    stop_with(form, 194,
              "This may happen if you see something as a loop and Kurvex has not been able to interpret it that "
              "way.",
              "Unable to follow curve", true);
}

// The curve correction of the chords Q0 Q1, Q1 Q2: the area between them
// and the parabola through the three points, signed as the fan's
// triangles; 0 where the parabola does not follow the samples.
extended curve_correction(extended x0, extended y0, extended x1, extended y1, extended x2, extended y2)
{
    const extended L = std::hypot(x2 - x0, y2 - y0);
    if (!(L >= tiny) || !std::isfinite(L))
        return 0;
    const extended ux = (x2 - x0) / L, uy = (y2 - y0) / L;
    const extended a = (x1 - x0) * ux + (y1 - y0) * uy;
    const extended h = (x1 - x0) * -uy + (y1 - y0) * ux;
    if (!(a >= chord_low * L && a <= chord_high * L))
        return 0;
    const extended q = (L - a) * a;
    if (!(std::fabs(q) >= tiny))
        return 0;
    const extended correction = (L * h / 6) * (L * L / q - 3);
    return std::isfinite(correction) ? correction : 0;
}

enum class Side { straight, walked, ended };

// Walks the side along graph g from the last corner (on segment c) to the
// new corner (on segment n) past the segment k where the side was clicked,
// appending and drawing its samples. Every search is bounded by the sample
// count.
Side walk_side(TForm2& form, const tpointset& g)
{
    const std::int32_t c = form.area_prev_corner_seg;
    const std::int32_t n = form.meet_seg1;
    const std::int32_t k = form.area_prev_click_seg;
    if (k == c && k == n)
        return Side::straight;
    const std::int32_t count = sample_count(g);

    // Direction: the first walker to meet n gives d2, the first to meet k
    // gives d; of one step's two, the forward walker.
    int d = 0, d2 = 0;
    {
        std::int32_t ahead = c, back = c;
        for (std::int32_t steps = 0; (inside(g, ahead) || inside(g, back)) && steps < count; ++steps) {
            ahead = g.next_index(ahead);
            back = g.prev_index(back);
            if (d2 == 0 && ahead == n)
                d2 = 1;
            if (d2 == 0 && back == n)
                d2 = -1;
            if (d == 0 && ahead == k)
                d = 1;
            if (d == 0 && back == k)
                d = -1;
            if (d != 0 && d2 != 0)
                break;
        }
    }
    if (c == k)
        d = d2;
    if (d == 0) {
        const std::int32_t after_k = g.next_index(k);
        if (k == c || after_k == c || g.prev_index(k) == c) {
            d = after_k == c ? -1 : 1;
        } else {
            stop_with(form, 116,
                      "Kurvex has not been able to decide which side of the intersection you wish to define this "
                      "side of your region.",
                      "Ambiguous definition of line", true);
            return Side::ended;
        }
    }

    // Trial run: does the walk in direction d pass k before it meets n?
    bool ran_off = false;
    {
        std::int32_t i = c;
        bool passed = false;
        for (std::int32_t steps = 0;; ++steps) {
            if (steps >= count) {
                unable_to_follow(form);
                return Side::ended;
            }
            if (reaches(g, i, k))
                passed = true;
            int err = 0;
            i = g.step_index(i, d, err);
            if (err != 0 || i < 0 || i > count - 1) {
                ran_off = true;
                break;
            }
            if (passed && reaches(g, i, n))
                break;
        }
    }
    if (ran_off)
        d = d2;
    if (d == 0)
        return Side::straight;

    // The walk. Forward, sample c lies behind the corner and is left out.
    std::int32_t i = c;
    bool passed = false;
    for (std::int32_t steps = 0;; ++steps) {
        if (steps > count) {
            unable_to_follow(form);
            return Side::ended;
        }
        if (steps > 0 || d == -1) {
            if ((*g.pen_status)[i] != point_status::drawn && (*g.links)[i] < 0) {
                stop_with(form, 177,
                          "If your graph has simply gone off the screen then try zooming out and re-calculating "
                          "the area",
                          "All lines must be continuous and lie within the screen area", true);
                return Side::ended;
            }
            if (!green_path::add(form, (*g.x_values)[i], (*g.y_values)[i], form.area_pen, true, sample_link)) {
                form.reset_arrow();
                return Side::ended;
            }
        }
        if (reaches(g, i, k))
            passed = true;
        int err = 0;
        i = g.step_index(i, d, err);
        if (err != 0) {
            unable_to_follow(form);
            return Side::ended;
        }
        if (reaches(g, i, k))
            passed = true;
        const bool arrived = d == -1 ? reaches(g, i, n) : reaches(g, i - 1, n);
        if (arrived && (passed || ran_off))
            return Side::walked;
    }
}

// Mode 10: the side that arrives at the next corner, clicked near it.
void side_press(TForm2& form)
{
    std::int32_t ref = -1, seg = 0;
    if (!form.nearest_object(ref, seg))
        return;
    // A line carries the nearest graph's segment, 0 with no graphs.
    form.click_seg1 = form.pointsets.count() > 0 ? form.near_segment : 0;
    form.click_line1 = ref;
    const bool first = form.green_x->size == 0;
    if (first)
        form.area_first_line1 = form.click_line1;
    form.set_cursor(corner_mode);
    if (!first && form.click_line1 != form.area_prev_side)
        stop_with(form, 117,
                  "The last two two clicks should have been on the same line, one close to the first corner and one "
                  "close to the second corner.",
                  "Two different lines have been clicked", true);
}

void close_region(TForm2& form)
{
    const extended A = polygon_area(*form.green_x, *form.green_y, *form.green_links, form.area_centroid_x,
                                    form.area_centroid_y, form.area_mean_x, form.area_mean_y);
    if (std::fabs(A) < form.pixel_width() * form.pixel_height()) {
        stop_with(form, 195, "You appear to have just defined a start and end point and no actual region.",
                  "Unable to interpret defined region", false);
        return;
    }
    const extended cx = form.area_centroid_x, cy = form.area_centroid_y;
    const bool centroid_in_view = form.x_min <= cx && cx <= form.x_max && form.y_min <= cy && cy <= form.y_max;
    Tbox_area& label = Tbox_area::Create(form.areas, std::fabs(A), centroid_in_view ? cx : form.area_mean_x,
                                         centroid_in_view ? cy : form.area_mean_y, form, form.next_tag);
    form.green_shown = true;
    form.green_rubout_armed = false;
    label.draw(*form.screen_canvas);
    form.reset_arrow();
}

// Mode 11: the other line of the corner.
void corner_press(TForm2& form)
{
    std::int32_t ref = -1, seg = 0;
    if (!form.nearest_object(ref, seg))
        return;
    form.click_line2 = ref;
    form.click_seg2 = seg;
    const bool first = form.green_x->size == 0;
    if (first)
        form.area_first_line2 = form.click_line2;

    extended px = 0, py = 0;
    std::int32_t end1 = 0, end2 = 0;
    bool ok = false;
    form.double_find_solution(px, py, end1, end2, form.click_line1, form.click_line2, form.click_seg1,
                              form.click_seg2, ok);
    if (!ok) {
        form.reset_arrow();
        form.repaint_now();
        return;
    }
    form.meet_seg1 = end1;
    form.meet_seg2 = end2;
    green_path::mark(form, px, py, form.red_pen, form.lime_brush);

    if (!first) {
        if (const tpointset* g = form.referenced_graph(form.area_prev_side)) {
            if (walk_side(form, *g) == Side::ended)
                return;
        }
    }
    if (!green_path::add(form, px, py, form.area_pen, true, corner_link)) {
        form.reset_arrow();
        return;
    }

    if (!first) {
        const Trealdata& xs = *form.green_x;
        const Trealdata& ys = *form.green_y;
        const extended gap = std::hypot(xs.last() - xs[0], ys.last() - ys[0]);
        const bool same_lines = (form.click_line1 == form.area_first_line1 && form.click_line2 == form.area_first_line2)
                                || (form.click_line1 == form.area_first_line2
                                    && form.click_line2 == form.area_first_line1);
        if (gap < form.pixel_size() / 1000 && same_lines) {
            close_region(form);
            return;
        }
    }
    form.set_cursor(side_mode);
    form.area_prev_side = form.click_line2;
    form.area_prev_corner_seg = form.meet_seg2;
    form.area_prev_click_seg = form.click_seg2;
}

} // namespace

extended polygon_area(const Trealdata& xs, const Trealdata& ys, const Tintdata& links, extended& cx, extended& cy,
                      extended& mx, extended& my)
{
    cx = cy = 0;
    mx = xs.size > 0 ? xs[0] : 0;
    my = ys.size > 0 ? ys[0] : 0;
    if (xs.size != ys.size) {
        platform::dialogs().message("error in polygon area routine", "error");
        return 0;
    }
    const std::int32_t count = xs.size;
    if (count < 3)
        return 0;
    const extended x0 = xs[0], y0 = ys[0];
    extended A = 0;
    int run = 0;
    for (std::int32_t i = 1; i <= count - 2; ++i) {
        const bool corner = i < links.size && links[i] == corner_link;
        run = corner ? 0 : run + 1;
        const extended xi = xs[i], yi = ys[i], xj = xs[i + 1], yj = ys[i + 1];
        // The triangle's area, positive when it turns clockwise (as the
        // sine between its sides is).
        const extended T = ((xj - x0) * (yi - y0) - (xi - x0) * (yj - y0)) / 2;
        cx += (x0 + xi + xj) * T / 3;
        cy += (y0 + yi + yj) * T / 3;
        A += T;
        mx += xi;
        my += yi;
        if (run == 2) {
            A += curve_correction(xs[i - 2], ys[i - 2], xs[i - 1], ys[i - 1], xi, yi);
            run = 0;
        }
    }
    mx = (mx + xs[count - 1]) / count;
    my = (my + ys[count - 1]) / count;
    if (std::fabs(A) > tiny) {
        cx /= A;
        cy /= A;
    } else {
        cx = cy = 0;
    }
    return A;
}

namespace green_path {

bool add(TForm2& form, extended x, extended y, const platform::Pen& pen, bool with_link, std::int32_t link)
{
    Trealdata& xs = *form.green_x;
    Trealdata& ys = *form.green_y;
    const bool has_last = xs.size > 0 && ys.size > 0;
    const extended last_x = has_last ? xs.last() : 0, last_y = has_last ? ys.last() : 0;
    if (!xs.add(x))
        return false;
    if (!ys.add(y)) {
        xs.delete_at(xs.size - 1);
        return false;
    }
    if (with_link && !form.green_links->add(link)) {
        xs.delete_at(xs.size - 1);
        ys.delete_at(ys.size - 1);
        return false;
    }
    if (!has_last)
        return true;
    const QPoint from = pixel_of(form, last_x, last_y);
    const QPoint to = pixel_of(form, x, y);
    // A stroke that stays on its pixel draws nothing.
    if (from == to)
        return true;
    Tpapercanvas& screen = *form.screen_canvas;
    screen.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    screen.moveto(from.x(), from.y());
    screen.lineto(to.x(), to.y());
    return true;
}

void erase_shown(TForm2& form)
{
    if (form.green_shown)
        form.rubout_green();
}

void mark(TForm2& form, extended x, extended y, const platform::Pen& pen, const platform::Brush& brush)
{
    const QPoint p = pixel_of(form, x, y);
    Tpapercanvas& screen = *form.screen_canvas;
    screen.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    screen.set_brush(brush.colour, brush.style);
    screen.ellipse(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
}

} // namespace green_path

void TForm2::SpeedButton5Click()
{
    green_path::erase_shown(*this);
    guarded(
        142, "-", "An error has occured setting up area calculation",
        [this] {
            green_x->clear();
            green_y->clear();
            green_links->clear();
            green_shown = true;
            set_cursor(side_mode);
            delete_empty_wires();
            delete_duplicate_wires();
        },
        [this] { reset_arrow(); });
}

void TForm2::rubout_green()
{
    green_shown = false;
    const Trealdata& xs = *green_x;
    const Trealdata& ys = *green_y;
    const std::int32_t count = std::min(xs.size, ys.size);
    QRegion region;
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        const QPoint a = pixel_of(*this, xs[i], ys[i]);
        const QPoint b = pixel_of(*this, xs[i + 1], ys[i + 1]);
        const int x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x());
        const int y1 = std::min(a.y(), b.y()), y2 = std::max(a.y(), b.y());
        region += QRect(x1 - 3, y1 - 3, x2 - x1 + 6, y2 - y1 + 6).intersected(image().rect());
    }
    if (region.isEmpty())
        return;
    // One paint serves every rectangle: the paint does not depend on what
    // the window showed, so the pixels outside the rectangles are put back.
    const QImage before = image().copy();
    repaint_now();
    const QImage painted = image().copy();
    QImage& picture = image();
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), before.constScanLine(y), std::size_t(picture.bytesPerLine()));
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(painted.constScanLine(y)) + r.left();
            auto* to = reinterpret_cast<std::uint32_t*>(picture.scanLine(y)) + r.left();
            std::memcpy(to, from, std::size_t(r.width()) * sizeof(std::uint32_t));
        }
    }
}

// The dispatch has picked the nearest graph and line of the press point.
void TForm2::area_press(int, int)
{
    if (tool_mode == side_mode)
        side_press(*this);
    else
        corner_press(*this);
}
