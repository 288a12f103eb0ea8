/*
 * Represents the straight lines drawn on the plot: tangents or normals to a graph at a point of
 * one of its segments, lines through two given points, and edges of a wire shape that keep their
 * own ends. Each holds a Tymxc line plus two world-coordinate ends. Unbounded lines get those ends
 * by clipping to the form's view bounds, while wire edges keep the ends they were given. Drawing,
 * erasing and hit testing all go through visible_ends and screen_ends, which turn the ends into
 * pixels and replace an end outside the view with the view-border crossing on its side. Lines are
 * saved and loaded as text records that name their graph, wire and base line by index, so those
 * collections must be read before the lines and the lines in order.
 */
#include "tools/tangent.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "mathlib/number_format.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/records.h"
#include "shapes/wire.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The one message handed to every record check in load.
const char* const damaged = "Damaged line record";

} // namespace

Ttangent::Ttangent(TForm2& form_) : form(&form_) {}

Ttangent::~Ttangent()
{
    // The destructor unhooks this line from the form and from every line of its collection that
    // uses it as base_line, so none is left pointing at freed memory.
    if (form && form->current_tangent == this)
        form->current_tangent = nullptr;
    // Already out of its collection, which still names it: the others let go.
    if (TCollectionBase* lines = collection()) {
        for (int i = 0; i < lines->count(); ++i) {
            auto& other = static_cast<Ttangent&>(lines->item(i));
            if (other.base_line == this)
                other.base_line = nullptr;
        }
    }
}

Ttangent& Ttangent::CreateAtPoint(Tcollection<Ttangent>& collection, tpointset& graph, std::int32_t segment_,
                                  extended fraction, bool normal, const platform::Pen& pen_, TForm2& form_)
{
    // The line is added before report runs, and report shows the new line on the status bar.
    auto t = std::make_unique<Ttangent>(form_);
    t->set_at_point(graph, segment_, fraction, normal, pen_);
    Ttangent& added = collection.add(std::move(t));
    added.report();
    return added;
}

void Ttangent::set_at_point(tpointset& graph, std::int32_t segment_, extended fraction, bool normal,
                            const platform::Pen& pen_)
{
    // Every field is reset first, so an early return leaves a degenerate line with zero ends and
    // line_error 1.
    pointset = &graph;
    segment = segment_;
    contact_fraction = fraction;
    is_normal = normal;
    pen = pen_;
    wire = nullptr;
    line = Tymxc{};
    line.degenerate = true;
    touch_x = touch_y = 0;
    x1 = y1 = x2 = y2 = 0;
    line_error = 1;

    // A segment without a successor (a stale index) has no curve to touch.
    if (graph.next_index(segment_) == -1)
        return;
    // The curve is sampled just before and just after the contact point to get its direction
    // there, e.g. fraction 0.5 gives samples at 0.49999 and 0.50001 around the touch point.
    extended ax = 0, ay = 0, bx = 0, by = 0;
    int e1 = 0, e2 = 0, e3 = 0;
    graph.eval_between(ax, ay, segment_, fraction - 1e-5L, e1);
    graph.eval_between(touch_x, touch_y, segment_, fraction, e2);
    graph.eval_between(bx, by, segment_, fraction + 1e-5L, e3);
    int err = 0;
    // The normal flag is passed to the Tymxc constructor along with the touch point and the two
    // samples.
    line = Tymxc(normal, touch_x, touch_y, ax, ay, bx, by, err);
    int off = 0;
    line.clip(x1, y1, x2, y2, form->x_left, form->y_bottom, form->x_right, form->y_top, off);
    // A failure of any of the three evaluations, of forming the line or of clipping it marks the
    // line as failed.
    line_error = (e1 | e2 | e3 | err | off) != 0 ? 1 : 0;
}

Ttangent& Ttangent::CreateAxis(Tcollection<Ttangent>& collection, extended x1_, extended y1_, extended x2_,
                               extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    auto t = std::make_unique<Ttangent>(form_);
    t->pen = pen_;
    int err = 0;
    // The first point serves both as the point the line passes through and as one end of its
    // direction. The clip's off flag is stored on the form as maths_error, and no status report is
    // made.
    t->line = Tymxc(false, x1_, y1_, x1_, y1_, x2_, y2_, err);
    int off = 0;
    t->line.clip(t->x1, t->y1, t->x2, t->y2, form_.x_left, form_.y_bottom, form_.x_right, form_.y_top, off);
    form_.maths_error = off;
    return collection.add(std::move(t));
}

// The ends are kept unclipped and wire is set, so this becomes a bounded segment: reclip leaves it
// alone, visible_ends draws it even when degenerate, and pixel_distance clamps to its ends.
std::unique_ptr<Ttangent> Ttangent::make_edge(Twire* shape, extended x1_, extended y1_, extended x2_,
                                              extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    auto t = std::make_unique<Ttangent>(form_);
    t->pen = pen_;
    int err = 0;
    t->line = Tymxc(false, x1_, y1_, x1_, y1_, x2_, y2_, err);
    t->line_error = err;
    t->x1 = x1_;
    t->y1 = y1_;
    t->x2 = x2_;
    t->y2 = y2_;
    t->wire = shape;
    return t;
}

Ttangent& Ttangent::CreateEdge(Tcollection<Ttangent>& collection, Twire* shape, extended x1_, extended y1_,
                               extended x2_, extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    return collection.add(make_edge(shape, x1_, y1_, x2_, y2_, pen_, form_));
}

bool Ttangent::clip_crossings(extended& ax, extended& ay, extended& bx, extended& by)
{
    int err = 0;
    // The line is rebuilt from the current ends, and both view-border crossings come back ordered
    // by x, then by y. Any failure is stored in line_error and gives false.
    const Tymxc through(false, x1, y1, x1, y1, x2, y2, err);
    line_error = err;
    if (err != 0)
        return false;
    int off = 0;
    through.clip(ax, ay, bx, by, form->x_left, form->y_bottom, form->x_right, form->y_top, off);
    line_error = off;
    if (off != 0)
        return false;
    if (ax > bx || (ax == bx && ay > by)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ax == bx) {
        // A line steep enough to be held as vertical crosses at one x even
        // when its ends differ in x: order the crossings so that end 1 still
        // takes the one met first on the way from end 1 to end 2.
        const bool forward = x2 > x1 || (x2 == x1 && y2 > y1);
        const bool rising = y2 > y1;
        // Example: ends (0,5) then (0,-5) are forward = false and rising = false, so the crossings
        // keep ay < by and end 1 later takes B, the upper crossing, which is the one nearer end 1.
        if ((ay < by) != (forward == rising)) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
    }
    return true;
}

bool Ttangent::screen_ends(int& sx1, int& sy1, int& sx2, int& sy2)
{
    // Along the direction from end 1 to end 2, A is met first when x (or, on a
    // vertical line, y) grows.
    const bool forward = x2 > x1 || (x2 == x1 && y2 > y1);
    extended ax = 0, ay = 0, bx = 0, by = 0;
    int out_x = 0, out_y = 0, ignored = 0;

    // Each end outside the view is replaced by the crossing nearer to it: end 1 takes A when the
    // line runs forward, B otherwise, and end 2 takes the other one.
    sx1 = form->screenx(x1, out_x);
    sy1 = form->screeny(y1, out_y);
    const bool end1_off = out_x != 0 || out_y != 0;
    if (end1_off) {
        if (!clip_crossings(ax, ay, bx, by))
            return false;
        sx1 = form->screenx(forward ? ax : bx, ignored);
        sy1 = form->screeny(forward ? ay : by, ignored);
    }

    sx2 = form->screenx(x2, out_x);
    sy2 = form->screeny(y2, out_y);
    const bool end2_off = out_x != 0 || out_y != 0;
    if (end2_off) {
        if (!clip_crossings(ax, ay, bx, by))
            return false;
        sx2 = form->screenx(forward ? bx : ax, ignored);
        sy2 = form->screeny(forward ? by : ay, ignored);
    }

    if (end1_off && end2_off) {
        // With both ends outside, the segment misses the view when both ends lie beyond crossing A
        // on the same side in x or in y.
        if ((x1 < ax && x2 < ax) || (x1 > ax && x2 > ax) || (y1 < ay && y2 < ay) || (y1 > ay && y2 > ay))
            return false;
    }

    // Rows grow downwards.
    if ((x2 < x1 && sx1 < sx2) || (x2 > x1 && sx1 > sx2) || (y2 < y1 && sy1 > sy2) || (y2 > y1 && sy1 < sy2)) {
        // The pixel ends are swapped when their order disagrees with the world direction: growing
        // x must give growing columns and growing y shrinking rows.
        std::swap(sx1, sx2);
        std::swap(sy1, sy2);
    }
    return true;
}

void Ttangent::save(TextWriter& file, const TForm2& form_) const
{
    // The field order written here is the order load reads back.
    file.write_bool(is_normal);
    file.end_line();
    file.write_int(form_.pointsets.index_of_item(pointset));
    file.end_line();
    file.write_int(segment);
    file.end_line();
    save_pen(file, pen);
    line.save(file);
    file.write_real(x1);
    file.write_real(y1);
    file.write_real(x2);
    file.write_real(y2);
    file.end_line();
    file.write_real(touch_x);
    file.write_real(touch_y);
    file.end_line();
    file.write_bool(selected);
    file.end_line();
    file.write_int(form_.wires.index_of_item(wire));
    file.end_line();
    const TCollectionBase* lines = collection();
    // The base line is written as its index in this line's own collection, or in the form's
    // tangents when the line belongs to none, or as -1 when there is no base line.
    file.write_int(!base_line ? -1 : lines ? lines->index_of(base_line) : form_.tangents.index_of_item(base_line));
    file.end_line();
}

Ttangent& Ttangent::load(TextReader& file, Tcollection<Ttangent>& lines, TForm2& form_)
{
    return load(file, lines, form_.pointsets, form_.wires, form_);
}

Ttangent& Ttangent::load(TextReader& file, Tcollection<Ttangent>& lines, const Tcollection<tpointset>& graphs,
                         const Tcollection<Twire>& shapes, TForm2& form_)
{
    auto t = std::make_unique<Ttangent>(form_);
    // Each field is preceded by a line checked by expect_line, which is given the damaged message.
    file.expect_line(damaged);
    t->is_normal = file.read_flag_line();
    file.expect_line(damaged);
    t->pointset = graphs.at_index(file.read_index_line(graphs.count(), damaged));
    file.expect_line(damaged);
    t->segment = file.read_int_line();
    file.expect_line(damaged);
    load_pen(file, t->pen);
    file.expect_line(damaged);
    t->line = Tymxc::load(file);
    file.expect_line(damaged);
    t->x1 = file.read_real();
    t->y1 = file.read_real();
    t->x2 = file.read_real();
    t->y2 = file.read_real();
    // The four reals share one line, and skip_line ends it.
    file.skip_line();
    file.expect_line(damaged);
    t->touch_x = file.read_real();
    t->touch_y = file.read_real();
    file.skip_line();
    file.expect_line(damaged);
    t->selected = file.read_flag_line();
    file.expect_line(damaged);
    t->wire = shapes.at_index(file.read_index_line(shapes.count(), damaged));
    // Only the lines already read: the new one is not yet in the collection.
    file.expect_line(damaged);
    t->base_line = lines.at_index(file.read_index_line(lines.count(), damaged));
    // contact_fraction and line_error are not saved, so they restart at zero.
    t->contact_fraction = 0;
    t->line_error = 0;
    return lines.add(std::move(t));
}

bool Ttangent::visible_ends(int& sx1, int& sy1, int& sx2, int& sy2)
{
    // The clipping leaves a line that could not be formed at a corner of the
    // view: an unbounded line without a direction is not there at all.
    if (!wire && line.degenerate)
        return false;
    return screen_ends(sx1, sy1, sx2, sy2);
}

void Ttangent::draw(Tpapercanvas& canvas)
{
    const platform::Pen saved = canvas.canvas->pen;
    canvas.set_pen(pen.colour, platform::pmCopy, pen.style, pen.width);
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    try {
        if (visible_ends(sx1, sy1, sx2, sy2)) {
            canvas.moveto(sx1, sy1);
            canvas.lineto(sx2, sy2);
        }
    } catch (...) {
        // The canvas pen is restored on the way out whether or not drawing throws.
        canvas.canvas->pen = saved;
        throw;
    }
    canvas.canvas->pen = saved;
}

void Ttangent::erase(Tpapercanvas& canvas)
{
    const platform::Pen& white = form->white_pen;
    // The line is painted over in the white pen at its own width.
    canvas.set_pen(white.colour, platform::pmCopy, white.style, pen.width);
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    if (visible_ends(sx1, sy1, sx2, sy2)) {
        canvas.moveto(sx1, sy1);
        canvas.lineto(sx2, sy2);
    }
}

void Ttangent::reclip()
{
    // Wire edges keep their own ends, and every other line is clipped again to the form's current
    // view bounds.
    if (wire)
        return;
    int off = 0;
    line.clip(x1, y1, x2, y2, form->x_left, form->y_bottom, form->x_right, form->y_top, off);
    line_error = off;
}

void Ttangent::pixel_distance(int& fx, int& fy, extended& dist, int px, int py)
{
    // dist stays no_distance when the line is not visible or when a foot pixel would overflow, and
    // fx, fy are then left unchanged.
    dist = no_distance;
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    if (!visible_ends(sx1, sy1, sx2, sy2))
        return;
    // A pixel of a foot beyond the 32-bit range is an overflow.
    const auto to_pixel = [](extended v, std::int64_t& out) {
        if (!std::isfinite(v))
            return false;
        const extended r = std::nearbyint(v);
        if (r < static_cast<extended>(INT32_MIN) || r > static_cast<extended>(INT32_MAX))
            return false;
        out = static_cast<std::int64_t>(r);
        return true;
    };
    // On a vertical pixel line the foot is (sx1, py).
    std::int64_t foot_x = sx1, foot_y = py;
    if (sx2 != sx1) {
        const extended m = static_cast<extended>(sy2 - sy1) / static_cast<extended>(sx2 - sx1);
        const extended c = sy1 - m * sx1;
        // The foot of the perpendicular to y = m x + c: for y = x and the point (2,0), X = (2 +
        // 0)/2 = 1, so the foot is (1,1) and the distance is about 1.41.
        const extended X = (px + m * py - m * c) / (m * m + 1);
        if (!to_pixel(X, foot_x) || !to_pixel(m * X + c, foot_y))
            return;
    }
    // For a wire edge the foot is clamped to the segment. u is the projection of the point along
    // the edge, with 0 at end 1 and 1 at end 2, and a zero-length edge puts the foot at end 1.
    if (wire) {
        const std::int64_t dx = std::int64_t{sx2} - sx1, dy = std::int64_t{sy2} - sy1;
        const std::int64_t length = dx * dx + dy * dy;
        if (length == 0) {
            foot_x = sx1;
            foot_y = sy1;
        } else {
            const extended u = static_cast<extended>(dx * (std::int64_t{px} - sx1) + dy * (std::int64_t{py} - sy1)) /
                               static_cast<extended>(length);
            if (u > 1) {
                foot_x = sx2;
                foot_y = sy2;
            } else if (u < 0) {
                foot_x = sx1;
                foot_y = sy1;
            }
        }
    }
    if (foot_x < INT32_MIN || foot_x > INT32_MAX || foot_y < INT32_MIN || foot_y > INT32_MAX)
        return;
    // Both factors lie within the 32-bit range, so their squares fit in 64 bits.
    const std::int64_t ex = px - foot_x, ey = py - foot_y;
    fx = static_cast<int>(foot_x);
    fy = static_cast<int>(foot_y);
    dist = std::sqrt(static_cast<extended>(ex * ex + ey * ey));
}

void Ttangent::report()
{
    // status_ymxc fills status panel 2 first, and the touch point is then appended to it. Lines
    // not made at a point show (0,0).
    form->status_ymxc(line, QString());
    form->set_status_text(2, form->status_text(2) + " at (" + format_general_qs(touch_x, 4) + "," +
                                 format_general_qs(touch_y, 4) + ")");
}

void Ttangent::show_handles()
{
    // Only wire edges have handles, and selected records whether they are shown.
    if (!wire)
        return;
    selected = true;
    paint_handles(form->black_pen, form->black_brush);
}

void Ttangent::hide_handles()
{
    if (!wire)
        return;
    selected = false;
    // Hiding paints the same squares in white.
    paint_handles(form->white_pen, form->white_brush);
}

void Ttangent::paint_handles(const platform::Pen& square_pen, const platform::Brush& brush)
{
    platform::Canvas& canvas = form->canvas();
    const platform::Pen saved_pen = canvas.pen;
    const platform::Brush saved_brush = canvas.brush;
    canvas.pen = square_pen;
    canvas.pen.mode = platform::pmCopy;
    canvas.brush = brush;
    int out = 0;
    // The off-view flags are ignored: squares are drawn wherever the ends map.
    const int ends[2][2] = {{form->screenx(x1, out), form->screeny(y1, out)},
                            {form->screenx(x2, out), form->screeny(y2, out)}};
    for (const auto& end : ends)
        canvas.rectangle(end[0] - 2, end[1] - 2, end[0] + 2, end[1] + 2);
    canvas.pen = saved_pen;
    canvas.brush = saved_brush;
}
