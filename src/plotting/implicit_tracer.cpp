// The tracer of implicit equations in x and y: a scan of the view in square
// cells for sign changes of the residual, a predictor-corrector walk along
// the curve from each new crossing in both directions, the circle search for
// a continuation where a step fails, and the refinement that moves a point
// onto the curve.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/circular.h"
#include "mathlib/error_unit.h"
#include "mathlib/wait_bound.h"
#include "platform/dialogs.h"
#include "plotting/point_buckets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr extended pi = 3.14159265358979323846264338327950288L;
constexpr extended failed_ratio = 1e2400L;       // a division that fails
constexpr extended default_step_length = 2.0L;   // pixels

// Edge root by the secant method.
constexpr extended secant_tolerance = 1e-9L;
constexpr int secant_tolerance_every = 10;
constexpr extended secant_accept_limit = 5e-6L;

// Tracing.
constexpr int traced_points_before_check = 5;
constexpr int corrector_iterations = 5;
constexpr extended odd_step_fraction = 0.2L;
constexpr int closure_countdown = 20;

// Scanning: rows of cells whose corners are evaluated together.
constexpr std::int64_t band_rows = 32;
// The buckets of stored points: cells of this many pixels.
constexpr extended bucket_pixels = 16;

// Circle search.
constexpr int circle_first_samples = 20;
constexpr int circle_more_samples = 5;
constexpr int circle_question_every = 1000;       // samples
constexpr extended circle_bisection_width = 1e-4L;
constexpr extended circle_shrink = 1.2L;
constexpr extended circle_grow = 0.1L;            // of the first radius

// Refinement.
constexpr extended refine_tolerance = 1e-6L;
constexpr int refine_tolerance_every = 4;
constexpr int refine_max_iterations = 200;
constexpr extended refine_min_move = 1e-20L;

const char* const continuation_message = "Problem finding continuation of solution";
const char* const continuation_more_info = "Kurvex will now attempt to find other parts of the solution";
const char* const slow_convergence_question = "Very slow convergence - Do you wish continue with this branch";

// a / b, or the failed ratio when the division fails.
extended ratio(extended a, extended b)
{
    if (b == 0)
        return failed_ratio;
    const extended r = a / b;
    return std::isfinite(r) ? r : failed_ratio;
}

// The product of a and b is <= 0, told by the signs so that it can neither
// overflow nor underflow.
bool meet_or_cross(extended a, extended b)
{
    return (a <= 0 && b >= 0) || (a >= 0 && b <= 0);
}

// The product of a and b is < 0.
bool strictly_cross(extended a, extended b)
{
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// What the scan knows of a cell corner: bit 0 set when its residual
// evaluated and is <= 0, bit 1 when it evaluated and is >= 0 (a zero sets
// both, a failed evaluation or a residual that is not a number neither).
using Tcorner = std::uint8_t;

constexpr Tcorner corner_of(bool evaluated, extended f)
{
    return evaluated ? static_cast<Tcorner>((f <= 0 ? 1 : 0) | (f >= 0 ? 2 : 0)) : 0;
}

// Both ends evaluated and the product of their residuals is <= 0.
constexpr bool edge_crossed(Tcorner a, Tcorner b)
{
    return ((a & 1) && (b & 2)) || ((a & 2) && (b & 1));
}

// A cell's edges in the order they are tried.
enum class Tedge : std::uint8_t { none, left, top, bottom, right };

constexpr Tedge first_crossed_edge_of(Tcorner tl, Tcorner bl, Tcorner tr, Tcorner br)
{
    if (edge_crossed(tl, bl))
        return Tedge::left;
    if (edge_crossed(tl, tr))
        return Tedge::top;
    if (edge_crossed(bl, br))
        return Tedge::bottom;
    if (edge_crossed(tr, br))
        return Tedge::right;
    return Tedge::none;
}

// The first crossed edge for every combination of four corners.
constexpr std::array<Tedge, 256> crossed_edge_table = [] {
    std::array<Tedge, 256> table{};
    for (unsigned key = 0; key < table.size(); ++key)
        table[key] = first_crossed_edge_of(key & 3, (key >> 2) & 3, (key >> 4) & 3, (key >> 6) & 3);
    return table;
}();

inline Tedge first_crossed_edge(Tcorner tl, Tcorner bl, Tcorner tr, Tcorner br)
{
    return crossed_edge_table[tl | bl << 2 | tr << 4 | br << 6];
}

// The residual of formula f at (x, y); false when the evaluation fails.
bool residual_of(Tformula& f, extended x, extended y, extended& value)
{
    f.set_variable(variable_index::x, x);
    f.set_variable(variable_index::y, y);
    int err = 0;
    value = f.evaluate_residual(err);
    return err == 0;
}

struct Tpoint {
    extended x = 0;
    extended y = 0;
};

Tpoint operator+(Tpoint a, Tpoint b)
{
    return {a.x + b.x, a.y + b.y};
}

Tpoint operator-(Tpoint a, Tpoint b)
{
    return {a.x - b.x, a.y - b.y};
}

Tpoint operator*(extended k, Tpoint a)
{
    return {k * a.x, k * a.y};
}

extended length(Tpoint a)
{
    return std::hypot(a.x, a.y);
}

// 1 / sqrt(a^2 + b^2), or 1 when that division fails.
extended inverse_length(extended a, extended b)
{
    const extended s = a * a + b * b;
    if (!(s > 0) || !std::isfinite(s))
        return 1;
    const extended k = 1 / std::sqrt(s);
    return std::isfinite(k) ? k : 1;
}

// How a tracing pass ended.
enum class Tpass_end {
    open,    // at the edge of the view, or where the curve could not be followed
    closed,  // back round onto the branch's start
    stopped, // a point could not be stored: the whole scan ends
};

// The cells of one scan: their size, and the columns and rows of them that
// meet the window.
struct Tlattice {
    extended hx = 0, hy = 0;
    std::int64_t first_column = 0, end_column = 0, first_row = 0, end_row = 0;
};

// One run of the scan over the view.
class Timplicit_trace {
public:
    Timplicit_trace(TForm2& form, tpointset& graph);
    void scan();

private:
    bool residual(Tpoint p, extended& value) { return residual_of(formula_, p.x, p.y, value); }
    bool outside(Tpoint p) const
    {
        return !(p.x >= form_.x_left && p.x <= form_.x_right && p.y >= form_.y_bottom && p.y <= form_.y_top);
    }
    // The cells to scan; false when there are none.
    bool find_lattice();
    extended corner_y(std::int64_t j) const { return form_.y_max - j * lattice_.hy; }
    // Corner lines first .. last of the band whose line 0 is lattice line j0.
    void evaluate_band(std::int64_t j0, std::size_t first, std::size_t last);
    // Every cell of lattice row j, band line `line` and the one below.
    void test_row(std::int64_t j, std::size_t line);
    // The root on a cell's first crossed edge; false when none was found.
    bool cell_root(Tedge edge, std::int64_t j, std::size_t line, std::size_t i, Tpoint& root);
    // A branch from a root that is not on the graph already.
    void follow_from(Tpoint n);
    // The root on the edge from a to b by the secant method.
    bool edge_root(Tpoint a, extended fa, Tpoint b, extended fb, Tpoint& root);
    // A root near the stored graph, or outside the outer bounds, starts nothing.
    bool dropped(Tpoint n);
    // The stored points not yet in their buckets put there.
    void fill_buckets();
    // Keeps a bound on the longest segment in pixels up to date with the
    // segment between stored points a and b.
    void note_segment(Tpoint a, Tpoint b);
    // The tangent step of length L at p (the sign of the gradient taken
    // from the lower side minus the upper side along each axis).
    bool tangent(Tpoint p, Tpoint& step);
    // Moves p onto the curve; converged false when all iterations ran.
    bool correct(Tpoint& p, bool& converged);
    // Traces from s, whose stored copy is the newest point; prev is the
    // previous step and is updated.
    Tpass_end pass(Tpoint s, Tpoint prev);
    // Whether a point d from the pass's start lies within two steps of it.
    bool near_start(Tpoint d) const
    {
        // The length is at least the larger component: a point that far
        // needs no length, and one clearly that far no division.
        const extended larger = std::max(std::fabs(d.x), std::fabs(d.y));
        if (larger > clearly_far_ || larger / ps_ >= 2 * step_pixels_)
            return false;
        return length(d) / ps_ < 2 * step_pixels_;
    }
    void branch(Tpoint s);
    // Stores a point: the first of a branch or pass (moved to) or a traced
    // one (status 1, drawn to). False when the arrays refused it.
    bool store(Tpoint p, int status, bool draw);
    std::int32_t last_index() const { return graph_.x_values->size - 1; }
    Tpoint stored(std::int32_t i) const { return {(*graph_.x_values)[i], (*graph_.y_values)[i]}; }
    void reverse_pass(std::int32_t start);

    TForm2& form_;
    tpointset& graph_;
    Tformula& formula_;
    platform::Canvas& canvas_;
    extended ps_ = 0;          // world size of a pixel
    extended step_pixels_ = 0; // the step length in pixels
    extended L_ = 0;           // the step length in world units
    // Above two steps in world units by far more than the roundings of
    // the measures of near_start.
    extended clearly_far_ = 0;
    extended longest_segment_ = 0; // pixels, at least that of every stored segment
    extended per_pixel_x_ = 0, per_pixel_y_ = 0; // pixels per world unit
    bool stopped_ = false;

    Tlattice lattice_;
    // The corners of a band of rows of cells, line by line from the band's
    // top: the x of each column, the y of each line, the residual at each
    // corner and what the scan knows of it.
    // (The band's arrays are not cleared: every corner is written before
    // it is read.)
    std::size_t corners_ = 0;
    std::vector<extended> corner_x_, line_y_;
    std::unique_ptr<extended[]> band_f_;
    std::unique_ptr<Tcorner[]> band_known_;

    // The stored points by pixel cell, made when the first root is tested
    // against the graph; the points of a branch go in once it is complete.
    std::optional<Tpoint_buckets> buckets_;
};

Timplicit_trace::Timplicit_trace(TForm2& form, tpointset& graph)
    : form_(form), graph_(graph), formula_(*graph.formula), canvas_(form.canvas())
{
    ps_ = form_.pixel_size();
    step_pixels_ = form_.implicit_step_length;
    if (!(step_pixels_ > 0) || !std::isfinite(step_pixels_))
        step_pixels_ = default_step_length;
    L_ = ps_ * step_pixels_;
    clearly_far_ = 2 * step_pixels_ * ps_ * (1 + 1e-12L);
    per_pixel_x_ = 1 / form_.pixel_width();
    per_pixel_y_ = 1 / form_.pixel_height();
}

bool Timplicit_trace::find_lattice()
{
    const std::int32_t interval = std::max<std::int32_t>(form_.implicit_scan_interval, 1);
    const extended hx = form_.pixel_width() * interval;
    const extended hy = form_.pixel_height() * interval;
    if (!(hx > 0) || !(hy > 0))
        return false;

    // Cells left to right while their left edge is below x_max, rows down
    // while their top is above y_min; counted, so that a cell too small to
    // move the coordinate cannot hold the scan.
    const auto cell_limit = [interval](std::int32_t pixels) {
        const std::int64_t p = std::max<std::int32_t>(pixels, 1);
        return (p + interval - 1) / interval + 1;
    };
    const std::int64_t max_columns = cell_limit(form_.plot_width);
    const std::int64_t max_rows = cell_limit(form_.plot_height);
    std::int64_t columns = 0;
    while (columns < max_columns && form_.x_min + columns * hx < form_.x_max)
        ++columns;
    std::int64_t rows = 0;
    while (rows < max_rows && form_.y_max - rows * hy > form_.y_min)
        ++rows;
    // Only cells that meet the window are scanned (with one cell to spare
    // on each side), where they lie as in the scan of the whole plot area:
    // a document may declare a plot area far larger than the window.
    const auto first_cell = [](extended cells, std::int64_t count) {
        if (!(cells > 1))
            return std::int64_t{0};
        return cells >= extended(count) ? count : static_cast<std::int64_t>(std::floor(cells)) - 1;
    };
    const auto end_cell = [](extended cells, std::int64_t count) {
        if (!(cells < extended(count) - 1))
            return count;
        return cells <= 0 ? std::int64_t{1} : static_cast<std::int64_t>(std::floor(cells)) + 2;
    };
    lattice_.hx = hx;
    lattice_.hy = hy;
    lattice_.first_column = first_cell((form_.getx(0) - form_.x_min) / hx, columns);
    lattice_.end_column = end_cell((form_.getx(form_.width()) - form_.x_min) / hx, columns);
    lattice_.first_row = first_cell((form_.y_max - form_.gety(0)) / hy, rows);
    lattice_.end_row = end_cell((form_.y_max - form_.gety(form_.height())) / hy, rows);
    return lattice_.first_column < lattice_.end_column && lattice_.first_row < lattice_.end_row;
}

void Timplicit_trace::scan()
{
    if (!(ps_ > 0) || !std::isfinite(ps_) || !(L_ > 0) || !std::isfinite(L_))
        return;
    if (!find_lattice())
        return;

    // The corners of a row of cells are shared with its neighbours and with
    // the next row: each is evaluated once, and a cell is tested on what the
    // scan knows of its corners; only a cell whose corners meet or straddle
    // zero forms its corner points and looks for a root. The corners of a
    // band of rows are evaluated a column at a time: a sine or cosine of a
    // column's x, or of a line's y, is then remembered for the others.
    corners_ = static_cast<std::size_t>(lattice_.end_column - lattice_.first_column) + 1;
    corner_x_.resize(corners_);
    for (std::size_t i = 0; i < corners_; ++i)
        corner_x_[i] = form_.x_min + (lattice_.first_column + static_cast<std::int64_t>(i)) * lattice_.hx;
    const std::size_t lines = static_cast<std::size_t>(band_rows) + 1;
    line_y_.resize(lines);
    band_f_ = std::make_unique_for_overwrite<extended[]>(lines * corners_);
    band_known_ = std::make_unique_for_overwrite<Tcorner[]>(lines * corners_);
    struct Remembering {
        Tformula& f;
        explicit Remembering(Tformula& formula) : f(formula) { f.remember_circular_values(true); }
        ~Remembering() { f.remember_circular_values(false); }
    } remembering(formula_);

    evaluate_band(lattice_.first_row, 0, 0);
    for (std::int64_t j0 = lattice_.first_row; j0 < lattice_.end_row; j0 += band_rows) {
        // Past the wait's deadline the rest of the scan is not made.
        if (wait_bound::stop_here()) {
            stopped_ = true;
            return;
        }
        const std::int64_t count = std::min(band_rows, lattice_.end_row - j0);
        evaluate_band(j0, 1, static_cast<std::size_t>(count));
        for (std::int64_t j = j0; j < j0 + count; ++j) {
            test_row(j, static_cast<std::size_t>(j - j0));
            if (stopped_)
                return;
        }
        // The band's last line is the next band's first.
        const std::size_t last = static_cast<std::size_t>(count) * corners_;
        std::copy(&band_f_[last], &band_f_[last] + corners_, &band_f_[0]);
        std::copy(&band_known_[last], &band_known_[last] + corners_, &band_known_[0]);
    }
}

void Timplicit_trace::evaluate_band(std::int64_t j0, std::size_t first, std::size_t last)
{
    for (std::size_t l = first; l <= last; ++l)
        line_y_[l] = corner_y(j0 + static_cast<std::int64_t>(l));
    for (std::size_t i = 0; i < corners_; ++i) {
        for (std::size_t l = first; l <= last; ++l) {
            const std::size_t at = l * corners_ + i;
            const bool ok = residual({corner_x_[i], line_y_[l]}, band_f_[at]);
            band_known_[at] = corner_of(ok, band_f_[at]);
        }
    }
}

void Timplicit_trace::test_row(std::int64_t j, std::size_t line)
{
    const Tcorner* const top = &band_known_[line * corners_];
    const Tcorner* const bottom = top + corners_;
    for (std::size_t i = 0; i + 1 < corners_; ++i) {
        const Tedge edge = first_crossed_edge(top[i], bottom[i], top[i + 1], bottom[i + 1]);
        if (edge == Tedge::none)
            continue;
        Tpoint n;
        if (!cell_root(edge, j, line, i, n))
            continue;
        follow_from(n);
        if (stopped_)
            return;
    }
}

bool Timplicit_trace::cell_root(Tedge edge, std::int64_t j, std::size_t line, std::size_t i, Tpoint& root)
{
    const extended* const top_f = &band_f_[line * corners_];
    const extended* const bottom_f = top_f + corners_;
    const extended y_top = corner_y(j), y_bottom = corner_y(j + 1);
    const Tpoint tl{corner_x_[i], y_top};
    const Tpoint bl{tl.x, y_bottom};
    const Tpoint tr{corner_x_[i + 1], y_top};
    const Tpoint br{tr.x, y_bottom};
    const extended ftl = top_f[i], fbl = bottom_f[i], ftr = top_f[i + 1], fbr = bottom_f[i + 1];
    switch (edge) {
    case Tedge::left: return edge_root(tl, ftl, bl, fbl, root);
    case Tedge::top: return edge_root(tl, ftl, tr, ftr, root);
    case Tedge::bottom: return edge_root(bl, fbl, br, fbr, root);
    case Tedge::right: return edge_root(tr, ftr, br, fbr, root);
    case Tedge::none: break;
    }
    return false;
}

void Timplicit_trace::follow_from(Tpoint n)
{
    if (!dropped(n))
        branch(n);
}

bool Timplicit_trace::edge_root(Tpoint a, extended fa, Tpoint b, extended fb, Tpoint& root)
{
    extended tolerance = secant_tolerance;
    // The tolerance passes the acceptance limit at the 40th iteration.
    for (int iteration = 1;; ++iteration) {
        const extended denominator = std::fabs(fa - fb);
        if (!(denominator > 0))
            return false;
        const extended r = std::fabs(fa) / denominator;
        if (!std::isfinite(r))
            return false;
        const Tpoint n = a + r * (b - a);
        extended fn = 0;
        if (!residual(n, fn))
            return false;
        if (iteration % secant_tolerance_every == 0)
            tolerance *= 10;
        if (std::fabs(fn) < tolerance || tolerance > secant_accept_limit) {
            root = n;
            return tolerance <= secant_accept_limit;
        }
        a = b;
        fa = fb;
        b = n;
        fb = fn;
    }
}

bool Timplicit_trace::dropped(Tpoint n)
{
    if (outside(n))
        return true;
    if (graph_.x_values->size <= traced_points_before_check)
        return false;
    const extended limit = std::max<extended>(2, 2 * step_pixels_);
    int out = 0;
    const std::int32_t px = form_.screenx(n.x, out);
    const std::int32_t py = form_.screeny(n.y, out);
    const extended pw = form_.pixel_width(), ph = form_.pixel_height();
    // A segment that passes within the limit starts within the limit plus
    // its length, and the box of its ends grown by the limit holds n (each
    // plus the pixel's rounding, with room to spare): only those are
    // measured, by the measure of the nearest segment.
    const extended reach = limit + longest_segment_ + 2;
    const extended rx = reach * pw, ry = reach * ph;
    const extended bx = (limit + 2) * pw, by = (limit + 2) * ph;
    const Trealdata& xs = *graph_.x_values;
    const Trealdata& ys = *graph_.y_values;
    const bool everywhere = !std::isfinite(rx) || !std::isfinite(ry);
    const bool boxed = std::isfinite(bx) && std::isfinite(by);
    const std::int32_t segments = xs.size - 1;
    // Segment i, whose start lies within reach, passes near.
    const auto near = [&](std::int32_t i) {
        if (boxed) {
            // A segment without a next point is not measured.
            const std::int32_t j = graph_.next_index(i);
            if (j < 0)
                return false;
            const extended x1 = xs[i], x2 = xs[j], y1 = ys[i], y2 = ys[j];
            if (!(n.x >= std::min(x1, x2) - bx && n.x <= std::max(x1, x2) + bx && n.y >= std::min(y1, y2) - by &&
                  n.y <= std::max(y1, y2) + by))
                return false;
        }
        return graph_.segment_within(i, px, py, form_, limit);
    };
    const auto within_reach = [&](std::int32_t i) {
        return everywhere || (std::fabs(xs[i] - n.x) <= rx && std::fabs(ys[i] - n.y) <= ry);
    };
    // Whether any segment passes near: only the starts of segments within
    // reach can, and the buckets round n hold every one of them.
    if (!everywhere) {
        fill_buckets();
        if (buckets_->usable()) {
            const Tpoint_buckets::Tcells cells = buckets_->cells_within(n.x, n.y, rx, ry);
            if (cells.count() < segments)
                return buckets_->any_within(cells, n.x, n.y, rx, ry, [&](std::int32_t i) {
                    return i < segments && within_reach(i) && near(i);
                });
        }
    }
    for (std::int32_t i = 0; i < segments; ++i)
        if (within_reach(i) && near(i))
            return true;
    return false;
}

void Timplicit_trace::fill_buckets()
{
    if (!buckets_)
        buckets_.emplace(form_.x_left, form_.y_bottom, bucket_pixels * form_.pixel_width(),
                         bucket_pixels * form_.pixel_height(), graph_.x_values->capacity);
    if (!buckets_->usable())
        return;
    const Trealdata& xs = *graph_.x_values;
    const Trealdata& ys = *graph_.y_values;
    for (std::int32_t i = buckets_->count(); i < xs.size; ++i)
        buckets_->add(xs[i], ys[i]);
}

void Timplicit_trace::note_segment(Tpoint a, Tpoint b)
{
    const Tpoint d = b - a;
    // |dx| + |dy| in pixels, at least the segment's length (to the rounding
    // of the pixel's inverse, far inside the reach's spare pixels): the
    // bound needs no more.
    const extended pixels = std::fabs(d.x) * per_pixel_x_ + std::fabs(d.y) * per_pixel_y_;
    // Not a number counts as any length.
    if (!(pixels <= longest_segment_))
        longest_segment_ = std::isnan(pixels) ? std::numeric_limits<extended>::infinity() : pixels;
}

bool Timplicit_trace::tangent(Tpoint p, Tpoint& step)
{
    const extended d = ps_ / 10;
    extended up = 0, down = 0, left = 0, right = 0;
    if (!residual({p.x, p.y + d}, up) || !residual({p.x, p.y - d}, down) || !residual({p.x - d, p.y}, left) ||
        !residual({p.x + d, p.y}, right))
        return false;
    const extended fy = down - up;
    const extended fx = left - right;
    const extended k = inverse_length(fy, fx);
    step = {-fy * k * L_, fx * k * L_};
    return true;
}

bool Timplicit_trace::correct(Tpoint& p, bool& converged)
{
    const extended d = ps_ / 1000;
    converged = false;
    for (int iteration = 0; iteration < corrector_iterations; ++iteration) {
        extended fa = 0, fb = 0, fc = 0, fd = 0;
        if (!residual({p.x, p.y + d}, fa) || !residual({p.x, p.y - d}, fb) || !residual({p.x - d, p.y}, fc) ||
            !residual({p.x + d, p.y}, fd))
            return false;
        const extended dx = d * (2 * ratio(fc, fc - fd) - 1);
        const extended dy = d * (2 * ratio(fb, fb - fa) - 1);
        if (std::fabs(dx) < std::fabs(dy))
            p.x += dx;
        else
            p.y += dy;
        // The point before this move already lay within d of the curve.
        if (strictly_cross(fa, fb) || strictly_cross(fc, fd)) {
            converged = true;
            return true;
        }
    }
    return true;
}

bool Timplicit_trace::store(Tpoint p, int status, bool draw)
{
    int px = 0, py = 0;
    form_.array_expanded = 0;
    if (!form_.put_line(px, py, p.x, p.y, status, graph_, false))
        return false;
    const std::int32_t last = last_index();
    if (draw) {
        (*graph_.pen_status)[last] = point_status::drawn;
        if (form_.array_expanded && last > 0) {
            // The question may have covered the window: from the previous
            // point again, in the graph's pen.
            int out = 0;
            const Tpoint q = stored(last - 1);
            canvas_.moveto(form_.screenx(q.x, out), form_.screeny(q.y, out));
            canvas_.pen = graph_.pen;
        }
        canvas_.lineto(px, py);
    } else {
        if (form_.array_expanded)
            canvas_.pen = graph_.pen;
        canvas_.moveto(px, py);
    }
    form_.array_expanded = 0;
    return true;
}

Tpass_end Timplicit_trace::pass(Tpoint s, Tpoint prev)
{
    const std::int32_t start = last_index();
    int countdown = -1;
    int steps = 0; // stored in this pass
    Tpoint q;      // the first point stepped
    Tpoint p = s;
    // Every step stores a point or ends the pass, and the arrays' limit
    // ends the storing.
    for (;;) {
        Tpoint step;
        if (!tangent(p, step))
            return Tpass_end::open;
        if (step.x * prev.x + step.y * prev.y < 0)
            step = -1 * step;

        const Tpoint p_old = p;
        p = p + step;
        bool converged = false;
        if (!correct(p, converged))
            return Tpass_end::open;
        const Tpoint move = p - p_old;
        const bool odd = steps > 0 && (std::fabs(move.x - prev.x) > odd_step_fraction * L_ ||
                                       std::fabs(move.y - prev.y) > odd_step_fraction * L_);
        if (!converged || odd) {
            Tpoint along = step;
            const extended prev_length = length(prev);
            if (steps > 0 && prev_length > 0 && std::isfinite(prev_length))
                along = (L_ / prev_length) * prev;
            int err = 0;
            form_.backup_re_centre(p.x, p.y, graph_, p_old.x, p_old.y, along.x, along.y, err);
            // Past the wait's deadline nothing more evaluates: the scan ends.
            if (err != 0 && wait_bound::stop_here())
                return Tpass_end::stopped;
            if (err == 1)
                information_box(181, continuation_more_info, continuation_message);
            if (err != 0)
                return Tpass_end::open;
        }

        if (!store(p, point_status::drawn, true))
            return Tpass_end::stopped;
        if (steps == 0)
            q = p;
        ++steps;
        const std::int32_t last = last_index();
        // The point before is p_old, as stored.
        prev = p - p_old;
        note_segment(p_old, p);
        if (outside(p))
            return Tpass_end::open;

        if (countdown < 0 && last - start + 1 > traced_points_before_check && near_start(p - s))
            countdown = closure_countdown;
        --countdown;
        if (countdown > 0 && TForm2::start_direction_projection(s.x, s.y, q.x, q.y, p.x, p.y) > 0) {
            (*graph_.links)[last] = start;
            (*graph_.links)[start] = last;
            // The graph walks on from the last point to the one after the start.
            if (start + 1 <= last)
                note_segment(p, stored(start + 1));
            return Tpass_end::closed;
        }
    }
}

void Timplicit_trace::reverse_pass(std::int32_t start)
{
    Trealdata& xs = *graph_.x_values;
    Trealdata& ys = *graph_.y_values;
    const std::int32_t last = last_index();
    for (std::int32_t i = start, j = last; i < j; ++i, --j) {
        std::swap(xs[i], xs[j]);
        std::swap(ys[i], ys[j]);
    }
    for (std::int32_t i = start; i <= last; ++i)
        (*graph_.pen_status)[i] = point_status::drawn;
    (*graph_.links)[last] = point_link::ordinary;
    (*graph_.pen_status)[start] = point_status::brk;
    (*graph_.links)[start] = point_link::first;
}

void Timplicit_trace::branch(Tpoint s)
{
    // The initial tangent from single residuals beside s, each read as its
    // difference from the residual 0 at s.
    const extended d = ps_ / 10;
    extended fy = 0, fx = 0;
    if (!residual({s.x, s.y - d}, fy) || !residual({s.x - d, s.y}, fx))
        return;
    const extended k = inverse_length(fy, fx);
    const Tpoint initial{-fy * k * L_, fx * k * L_};

    if (!store(s, point_status::brk, false)) {
        stopped_ = true;
        return;
    }
    const std::int32_t start = last_index();
    (*graph_.links)[start] = point_link::first;

    const Tpass_end forward = pass(s, {0, 0});
    if (forward == Tpass_end::closed)
        return;
    reverse_pass(start);
    if (forward == Tpass_end::stopped) {
        (*graph_.links)[last_index()] = point_link::last;
        stopped_ = true;
        return;
    }
    // From s the other way, on in the same arrays.
    if (!store(s, point_status::drawn, false)) {
        (*graph_.links)[last_index()] = point_link::last;
        stopped_ = true;
        return;
    }
    (*graph_.pen_status)[last_index()] = point_status::drawn;
    const Tpass_end backward = pass(s, -1 * initial);
    if (backward != Tpass_end::closed)
        (*graph_.links)[last_index()] = point_link::last;
    if (backward == Tpass_end::stopped)
        stopped_ = true;
}

} // namespace

extended TForm2::dfxy(tpointset& graph, unsigned char& error, extended x, extended y)
{
    extended value = 0;
    error = graph.formula && residual_of(*graph.formula, x, y, value) ? 0 : 1;
    return value;
}

void TForm2::xy(tpointset& graph)
{
    if (!graph.formula || !graph.x_values || !graph.y_values || !graph.pen_status || !graph.links)
        return;
    Timplicit_trace(*this, graph).scan();
}

void TForm2::backup_re_centre(extended& x, extended& y, tpointset& graph, extended x0, extended y0, extended dx,
                              extended dy, int& error)
{
    error = 0;
    const extended r0 = std::hypot(dx, dy) / 2;
    // A step of no length (or none at all) has no circle to search.
    if (!(r0 > 0) || !std::isfinite(r0) || !graph.formula) {
        error = 1;
        return;
    }
    Tformula& f = *graph.formula;
    const extended phi0 = std::atan2(-dy, -dx);
    const extended c0 = maths95::cosine(phi0), s0 = maths95::sine(phi0);
    extended cx = x0 + dx / 2, cy = y0 + dy / 2;
    extended r = r0, shrinking = r0, growing = r0;
    std::int64_t n = circle_first_samples;

    std::vector<extended> values;
    std::vector<char> ok;
    std::vector<extended> crossings;
    const auto at = [&](extended phi, extended& value) {
        return residual_of(f, cx + r * maths95::cosine(phi0 + phi), cy + r * maths95::sine(phi0 + phi), value);
    };
    // Two ends of one zero sample find the same crossing, as do the first
    // and the last sample, which are both the start point. Crossings come
    // in order of angle: only the newest and, round the circle, the first
    // can coincide with a new one.
    const auto seen = [&](extended phi) {
        if (crossings.empty())
            return false;
        const auto close = [phi](extended other) {
            extended gap = std::fabs(phi - other);
            gap = std::min(gap, 2 * pi - gap);
            return gap < 2 * circle_bisection_width;
        };
        return close(crossings.back()) || close(crossings.front());
    };

    for (;;) {
        const std::size_t samples = static_cast<std::size_t>(n) + 1;
        values.assign(samples, 0);
        ok.assign(samples, 0);
        for (std::size_t j = 0; j < samples; ++j)
            ok[j] = at(2 * pi * static_cast<extended>(j) / static_cast<extended>(n), values[j]);

        crossings.clear();
        for (std::size_t j = 0; j + 1 < samples; ++j) {
            if (!ok[j] || !ok[j + 1] || !meet_or_cross(values[j], values[j + 1]))
                continue;
            extended lo = 2 * pi * static_cast<extended>(j) / static_cast<extended>(n);
            extended hi = 2 * pi * static_cast<extended>(j + 1) / static_cast<extended>(n);
            extended f_lo = values[j], f_hi = values[j + 1];
            // A sample on the curve is its own crossing.
            if (f_lo == 0 || f_hi == 0) {
                const extended phi = f_lo == 0 ? lo : hi;
                if (!seen(phi))
                    crossings.push_back(phi);
                continue;
            }
            bool usable = true;
            while (usable && hi - lo >= circle_bisection_width) {
                const extended mid = (lo + hi) / 2;
                extended f_mid = 0;
                if (!at(mid, f_mid)) {
                    usable = false;
                } else if (meet_or_cross(f_lo, f_mid)) {
                    hi = mid;
                    f_hi = f_mid;
                } else {
                    lo = mid;
                    f_lo = f_mid;
                }
            }
            if (!usable)
                continue;
            const extended mid = (lo + hi) / 2;
            extended f_mid = 0;
            if (!at(mid, f_mid))
                continue;
            // A pole: the residual grows towards the sign change.
            if (std::fabs(f_mid) > std::max(std::fabs(f_lo), std::fabs(f_hi)))
                continue;
            if (!seen(mid))
                crossings.push_back(mid);
        }

        extended best = 0;
        extended best_gap = 0;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            const extended gap = std::fabs(crossings[i] - pi);
            if (i == 0 || gap < best_gap) {
                best = crossings[i];
                best_gap = gap;
            }
        }
        if (crossings.size() == 2 || (crossings.size() == 1 && best_gap <= pi / 2)) {
            x = cx + r * maths95::cosine(phi0 + best);
            y = cy + r * maths95::sine(phi0 + best);
            return;
        }

        // Past the wait's deadline every sample fails: the search ends.
        if (wait_bound::stop_here()) {
            error = 2;
            return;
        }
        n += circle_more_samples;
        if (crossings.size() > 2 || r > r0) {
            shrinking /= circle_shrink;
            r = shrinking;
        } else {
            growing += circle_grow * r0;
            r = growing;
        }
        // Still through the start point, at the same angle.
        cx = x0 - r * c0;
        cy = y0 - r * s0;
        if (n % circle_question_every == 0 &&
            platform::dialogs().question(slow_convergence_question) != platform::mrYes) {
            error = 2;
            return;
        }
    }
}

void tpointset::refine_onto_implicit_curve(extended& x, extended& y, extended h, int& err)
{
    err = 0;
    if (!formula) {
        err = 1;
        return;
    }
    restore_variables();
    Tformula& f = *formula;
    extended at_point = 0;
    if (!residual_of(f, x, y, at_point)) {
        err = 1;
        return;
    }
    if (at_point == 0)
        return;
    extended tolerance = refine_tolerance;
    for (int iteration = 1; iteration <= refine_max_iterations; ++iteration) {
        extended f1 = 0, f2 = 0, f3 = 0, f4 = 0;
        if (!residual_of(f, x, y + h, f1) || !residual_of(f, x, y - h, f2) || !residual_of(f, x - h, y, f3) ||
            !residual_of(f, x + h, y, f4)) {
            err = 1;
            return;
        }
        // Distances to the curve along x and along y by linear interpolation;
        // the point moves to the foot of the perpendicular on the line
        // through the two points they give.
        const extended dxs = 2 * h * ratio(f3, f3 - f4) - h;
        const extended dys = 2 * h * ratio(f2, f2 - f1) - h;
        const extended scale = std::max(std::fabs(dxs), std::fabs(dys));
        if (scale > 0 && std::isfinite(scale)) {
            const extended a = dxs / scale, b = dys / scale;
            const extended norm2 = a * a + b * b;
            if (scale * std::sqrt(norm2) > refine_min_move) {
                x += dxs * (b * b / norm2);
                y += dys * (a * a / norm2);
            }
        }
        if (iteration % refine_tolerance_every == 0)
            tolerance *= 10;
        extended beside = 0;
        if (!residual_of(f, x, y, at_point) || !residual_of(f, x + h, y + h, beside)) {
            err = 1;
            return;
        }
        if (at_point == 0 || std::fabs(at_point) < tolerance * std::fabs(beside))
            return;
    }
    err = 1;
}
