/*
 * Keeps freehand chalk marks in world coordinates and implements the tools that draw, pick, move,
 * copy, rotate, scale and delete them. A mark is a start point plus a list of points: it is
 * created when drawing begins and grows as the pointer moves. Each new, copied or loaded mark gets
 * a group of its own, and the group tools act on every mark that shares the group of the mark
 * nearest the pointer. Hit tests convert points to screen pixels through the form's screenx and
 * screeny. The form's current_chalk points at the mark being drawn or last copied, and that mark's
 * destructor clears it.
 */
#include "shapes/chalk.h"

#include "app/main_window.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "mathlib/text_values.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Message passed to every expect_line and read_count_line call in load.
const char* const damaged = "Damaged chalk record";

// The group is chosen before the mark is added, so the mark's own unset group never counts in
// new_group.
Tchalk& add_as_own_group(Tcollection<Tchalk>& collection, std::unique_ptr<Tchalk> mark)
{
    mark->group = Tchalk::new_group(collection);
    return collection.add(std::move(mark));
}

} // namespace

Tchalk::Tchalk(TForm2& form_) : form(&form_) {}

Tchalk::~Tchalk()
{
    // Clears the form's pointer to this mark so it never dangles after the mark is freed.
    if (form && form->current_chalk == this)
        form->current_chalk = nullptr;
}

Tchalk& Tchalk::Create(Tcollection<Tchalk>& collection, std::int32_t px, std::int32_t py,
                       const platform::Pen& pen_, TForm2& form_)
{
    auto mark = std::make_unique<Tchalk>(form_);
    // The press point is converted from pixels to world coordinates once; from then on it moves
    // with the view.
    mark->x = form_.getx(px);
    mark->y = form_.gety(py);
    mark->pen = pen_;
    return add_as_own_group(collection, std::move(mark));
}

// An empty collection gives 0, and groups 0 and 4 give 5. Only when INT_MAX is taken does it
// search: groups 0, 1, 3 and INT_MAX give 2.
std::int32_t Tchalk::new_group(const Tcollection<Tchalk>& collection)
{
    std::int32_t highest = -1;
    for (int i = 0; i < collection.count(); ++i)
        highest = std::max(highest, collection[i].group);
    if (highest < INT_MAX)
        return highest + 1;
    // Every number up to the largest is in use somewhere: take the lowest free one.
    std::vector<std::int32_t> used;
    used.reserve(static_cast<std::size_t>(collection.count()));
    for (int i = 0; i < collection.count(); ++i)
        used.push_back(collection[i].group);
    std::sort(used.begin(), used.end());
    std::int32_t candidate = 0;
    for (std::int32_t g : used) {
        if (g > candidate)
            break;
        if (g == candidate)
            ++candidate;
    }
    return candidate;
}

void Tchalk::add_pixel_point(std::int32_t px, std::int32_t py) { add_point(form->getx(px), form->gety(py)); }

void Tchalk::add_point(extended x_, extended y_) { bits.add(std::make_unique<Tchalk_bit>(x_, y_)); }

void Tchalk::draw(Tpapercanvas& canvas) const
{
    // A mark with no points draws nothing, not even its start point.
    if (bits.count() == 0)
        return;
    canvas.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    int out = 0;
    canvas.moveto(form->screenx(x, out), form->screeny(y, out));
    for (int i = 0; i < bits.count(); ++i)
        canvas.lineto(form->screenx(bits[i].x, out), form->screeny(bits[i].y, out));
}

void Tchalk::shift_by_pixels(std::int32_t dx, std::int32_t dy)
{
    // dx = 3 with a pixel width of 0.1 adds 0.3 to every x; y moves against dy.
    const extended wx = dx * form->pixel_width();
    const extended wy = dy * form->pixel_height();
    x += wx;
    y -= wy;
    for (int i = 0; i < bits.count(); ++i) {
        bits[i].x += wx;
        bits[i].y -= wy;
    }
}

namespace {

// Applies map to the start point and every point of the mark.
template <class Map>
void map_points(Tchalk& mark, Map map)
{
    map(mark.x, mark.y);
    for (int i = 0; i < mark.bits.count(); ++i)
        map(mark.bits[i].x, mark.bits[i].y);
}

} // namespace

void Tchalk::rotate_about(std::int32_t px, std::int32_t py, extended degrees)
{
    const extended mx = form->getx(px);
    const extended my = form->gety(py);
    // Degrees to radians; rotate_chalk_group passes 15.
    const extended theta = degrees * extended_pi / 180;
    map_points(*this, [&](extended& px_, extended& py_) {
        const extended dx = px_ - mx;
        const extended dy = py_ - my;
        int err = 0;
        // Each point keeps its distance from the pivot and adds theta to its angle: offset (1, 0)
        // rotated by 15 degrees goes to (0.966, 0.259).
        const extended phi = polar_angle(err, dx, dy) + theta;
        const extended r = std::sqrt(dx * dx + dy * dy);
        px_ = mx + r * std::cos(phi);
        py_ = my + r * std::sin(phi);
    });
}

void Tchalk::scale_about(std::int32_t px, std::int32_t py, extended k)
{
    const extended mx = form->getx(px);
    const extended my = form->gety(py);
    map_points(*this, [&](extended& px_, extended& py_) {
        // k = 2 takes offset (1, -2) from the pivot to (2, -4); k = 1 leaves every point in place.
        px_ = mx + k * (px_ - mx);
        py_ = my + k * (py_ - my);
    });
}

void Tchalk::find_extent()
{
    // Starts inverted so the first point sets every bound. Only bits count, not the start point,
    // and a mark with no bits keeps max below min so no point falls inside it.
    max_x = max_y = -1e10L;
    min_x = min_y = 1e10L;
    for (int i = 0; i < bits.count(); ++i) {
        max_x = std::max(max_x, bits[i].x);
        max_y = std::max(max_y, bits[i].y);
        min_x = std::min(min_x, bits[i].x);
        min_y = std::min(min_y, bits[i].y);
    }
}

// Writes the pen, a line with the start point, a line with the point count, and one line per
// point; the group is not written.
void Tchalk::save(TextWriter& file) const
{
    save_pen(file, pen);
    file.write_real(x);
    file.write_real(y);
    file.end_line();
    file.write_int(bits.count());
    file.end_line();
    for (int i = 0; i < bits.count(); ++i) {
        file.write_real(bits[i].x);
        file.write_real(bits[i].y);
        file.end_line();
    }
}

// Reads back what save writes, checking each line with expect_line and the damaged message before
// reading it.
Tchalk& Tchalk::load(Tcollection<Tchalk>& collection, TForm2& form, TextReader& file)
{
    auto mark = std::make_unique<Tchalk>(form);
    file.expect_line(damaged);
    load_pen(file, mark->pen);
    file.expect_line(damaged);
    mark->x = file.read_real();
    mark->y = file.read_real();
    file.skip_line();
    file.expect_line(damaged);
    // The count is capped by point_limit.
    const int n = file.read_count_line(point_limit, damaged);
    for (int i = 0; i < n; ++i) {
        file.expect_line(damaged);
        const extended px = file.read_real();
        const extended py = file.read_real();
        file.skip_line();
        mark->add_point(px, py);
    }
    // A loaded mark takes a new group of its own, since groups are not in the file.
    return add_as_own_group(collection, std::move(mark));
}

// ---- hit tests -------------------------------------------------------------------------

Tchalk_pixels::Tchalk_pixels(const Tchalk& mark) : width(mark.pen.width)
{
    // Holds the screen pixels of the points only, plus their bounding box; left and top come from
    // the first point, so no sentinel is needed.
    points.reserve(static_cast<std::size_t>(mark.bit_count()));
    int out = 0;
    for (int i = 0; i < mark.bit_count(); ++i) {
        const Pixel p{mark.form->screenx(mark.bit_x(i), out), mark.form->screeny(mark.bit_y(i), out)};
        if (points.empty()) {
            left = right = p.x;
            top = bottom = p.y;
        } else {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        points.push_back(p);
    }
}

namespace {

// Squared distance from a pixel to a box; 0 inside.
std::int64_t box_distance2(std::int64_t x, std::int64_t y, const Tchalk_pixels& box)
{
    // A box with left 10 and right 20 gives dx 5 for x 25 and 0 for x 15.
    const std::int64_t dx = std::max<std::int64_t>({box.left - x, 0, x - box.right});
    const std::int64_t dy = std::max<std::int64_t>({box.top - y, 0, y - box.bottom});
    return dx * dx + dy * dy;
}

} // namespace

bool chalk_contact(const Tchalk_pixels& a, const Tchalk_pixels& b, int& ia, int& ib)
{
    if (a.points.empty() || b.points.empty())
        return false;
    // Squared reach from the two pen widths: widths 2 and 3 give 13, so points 3 apart touch (9)
    // and points 4 apart do not (16).
    const std::int64_t reach = a.width * a.width + b.width * b.width;
    // No point of a is near enough to b's box, so none is near a point of b.
    const std::int64_t gap_x = std::max<std::int64_t>({std::int64_t{a.left} - b.right, 0,
                                                       std::int64_t{b.left} - a.right});
    const std::int64_t gap_y = std::max<std::int64_t>({std::int64_t{a.top} - b.bottom, 0,
                                                       std::int64_t{b.top} - a.bottom});
    if (gap_x * gap_x + gap_y * gap_y >= reach)
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const std::int64_t ax = a.points[i].x, ay = a.points[i].y;
        // Skips any point of a that is out of reach of b's whole box before the inner loop over b.
        if (box_distance2(ax, ay, b) >= reach)
            continue;
        for (std::size_t j = 0; j < b.points.size(); ++j) {
            const std::int64_t dx = b.points[j].x - ax;
            const std::int64_t dy = b.points[j].y - ay;
            if (dx * dx + dy * dy < reach) {
                // Returns the first pair found in loop order, not the closest one.
                ia = static_cast<int>(i);
                ib = static_cast<int>(j);
                return true;
            }
        }
    }
    return false;
}

void show_chalk_contact(TForm2& form, Tchalk_pixels::Pixel a, Tchalk_pixels::Pixel b)
{
    // The canvas keeps its pen and pen position.
    Tpapercanvas& surface = *form.screen_canvas;
    const platform::Pen saved = surface.canvas->pen;
    const QPoint position = surface.canvas->pen_pos();
    surface.set_pen(form.red_pen.colour, platform::pmCopy, form.red_pen.style, form.red_pen.width);
    try {
        surface.moveto(a.x, a.y);
        surface.lineto(b.x, b.y);
    } catch (...) {
        // On an exception only the pen is put back before rethrowing.
        surface.canvas->pen = saved;
        throw;
    }
    surface.canvas->pen = saved;
    surface.canvas->moveto(position.x(), position.y());
}

int TForm2::close_chalk(int px, int py) const
{
    int found = -1;
    // A bit counts only when its squared distance is under 25: one 3 and 4 pixels away (25) is
    // missed, one 3 and 3 away (18) is picked.
    std::int64_t best = 25;
    for (int i = 0; i < chalks.count(); ++i) {
        const Tchalk& mark = chalks[i];
        int out = 0;
        for (int k = 0; k < mark.bit_count(); ++k) {
            const std::int64_t dx = std::int64_t{screenx(mark.bit_x(k), out)} - px;
            const std::int64_t dy = std::int64_t{screeny(mark.bit_y(k), out)} - py;
            const std::int64_t d = dx * dx + dy * dy;
            // The strict less-than keeps the earlier mark when two are equally near.
            if (d < best) {
                best = d;
                found = i;
            }
        }
    }
    // Gives -1 when no bit is close enough; callers check before indexing.
    return found;
}

bool TForm2::connected_chalk(const Tchalk& a, int j)
{
    const Tchalk& b = chalks[j];
    const Tchalk_pixels pa(a), pb(b);
    int ia = 0, ib = 0;
    if (!chalk_contact(pa, pb, ia, ib))
        return false;
    // A mark compared with itself reports contact without drawing the red line.
    if (&b != &a)
        show_chalk_contact(*this, pa.points[ia], pb.points[ib]);
    return true;
}

bool TForm2::inside_chalk(const Tchalk& a, int j) const
{
    const Tchalk& b = chalks[j];
    for (int k = 0; k < b.bit_count(); ++k) {
        const extended x = b.bit_x(k), y = b.bit_y(k);
        // True at the first point of b inside a's extent box; a's extent must be current from
        // find_extent.
        if (x >= a.min_x && x <= a.max_x && y >= a.min_y && y <= a.max_y)
            return true;
    }
    return false;
}

// ---- the chalk tools -------------------------------------------------------------------

Tchalk& TForm2::do_copy_chalk(const Tchalk& a, int dx, int dy)
{
    const extended wx = dx * pixel_width();
    const extended wy = dy * pixel_height();
    auto copy = std::make_unique<Tchalk>(*this);
    copy->pen = a.pen;
    copy->x = a.x + wx;
    // Same offset rule as shift_by_pixels: x moves with dx, y against dy.
    copy->y = a.y - wy;
    for (int i = 0; i < a.bit_count(); ++i)
        copy->add_point(a.bit_x(i) + wx, a.bit_y(i) - wy);
    Tchalk& mark = add_as_own_group(chalks, std::move(copy));
    // The copy becomes the current mark.
    current_chalk = &mark;
    return mark;
}

void TForm2::start_chalk_mode(platform::Colour colour)
{
    guarded(
        168, QStringLiteral("-"), QStringLiteral("Error occured setting up chalk"),
        [&] {
            if (green_shown)
                rubout_green();
            set_cursor(29);
            chalk_pen.colour = colour;
            screen_canvas->set_pen(chalk_pen.colour, chalk_pen.mode, chalk_pen.style, chalk_pen.width);
        },
        [this] { reset_arrow(); });
}

void TForm2::auto_chalk(int px, int py)
{
    // Draws from the last pen position at once; the point is stored only while a mark is current.
    screen_canvas->lineto(px, py);
    if (current_chalk)
        current_chalk->add_pixel_point(px, py);
}

Tchalk& TForm2::begin_chalk_mark(int px, int py)
{
    Tchalk& mark = Tchalk::Create(chalks, px, py, chalk_pen, *this);
    current_chalk = &mark;
    // The pen is set and moved to the press point so the first auto_chalk line starts there.
    screen_canvas->set_pen(chalk_pen.colour, chalk_pen.mode, chalk_pen.style, chalk_pen.width);
    screen_canvas->moveto(px, py);
    return mark;
}

std::vector<int> TForm2::chalk_group_indices(std::int32_t group) const
{
    std::vector<int> marks;
    // Highest index first, so freeing marks in this order leaves the indices still to visit
    // unchanged.
    for (int i = chalks.count() - 1; i >= 0; --i)
        if (chalks[i].group == group)
            marks.push_back(i);
    return marks;
}

void TForm2::free_chalk(int i)
{
    chalks.free(i);  // the mark clears current_chalk when it is the one
}

void TForm2::delete_chalk_group(int px, int py)
{
    const int picked = close_chalk(px, py);
    if (picked < 0)
        return;
    for (int i : chalk_group_indices(chalks[picked].group))
        free_chalk(i);
    repaint_now();
}

void TForm2::pick_chalk(int px, int py, bool copy)
{
    (copy ? copying_chalk : moving_chalk) = close_chalk(px, py);
    // The press pixel; move and copy offsets are measured from it.
    drag_dx = px;
    drag_dy = py;
}

void TForm2::move_chalk_group(int px, int py)
{
    // valid_index rejects the -1 that pick_chalk stores when nothing was near.
    if (!chalks.valid_index(moving_chalk))
        return;
    for (int i : chalk_group_indices(chalks[moving_chalk].group))
        chalks[i].shift_by_pixels(px - drag_dx, py - drag_dy);
    repaint_now();
    repaint_requested = true;
}

void TForm2::copy_chalk_group(int px, int py)
{
    if (!chalks.valid_index(copying_chalk))
        return;
    // The marks that exist now; the copies are groups of their own.
    for (int i : chalk_group_indices(chalks[copying_chalk].group))
        do_copy_chalk(chalks[i], px - drag_dx, py - drag_dy);
    repaint_now();
    repaint_requested = true;
}

void TForm2::rotate_chalk_group(int px, int py)
{
    const int picked = close_chalk(px, py);
    if (picked < 0)
        return;
    for (int i : chalk_group_indices(chalks[picked].group))
        chalks[i].rotate_about(px, py, 15);
    repaint_now();
}

void TForm2::scale_chalk_group(int px, int py, extended k)
{
    const int picked = close_chalk(px, py);
    if (picked < 0)
        return;
    for (int i : chalk_group_indices(chalks[picked].group))
        chalks[i].scale_about(px, py, k);
    repaint_now();
}

namespace {

// Shared by the tool buttons: it erases the green marking if shown, then sets the cursor to the
// button's mode number.
void select_chalk_tool(TForm2& form, int mode)
{
    if (form.green_shown)
        form.rubout_green();
    form.set_cursor(mode);
}

} // namespace

void TForm2::delete_chalk_btnClick() { select_chalk_tool(*this, 31); }
void TForm2::move_chalk_btnClick() { select_chalk_tool(*this, 32); }
void TForm2::copy_chalk_btnClick() { select_chalk_tool(*this, 33); }
void TForm2::rotate_chalk_btnClick() { select_chalk_tool(*this, 34); }
void TForm2::SpeedButton1Click() { select_chalk_tool(*this, 35); }
void TForm2::SpeedButton2Click() { select_chalk_tool(*this, 36); }
