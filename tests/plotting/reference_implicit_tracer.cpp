// A frozen copy of the implicit tracer's scan as it was before the scan
// learnt to test cells on the signs of their corners: the same cells, edges,
// roots and branches, kept so that the faster scan can be checked against it
// point for point. It traces through the main window's own members (the
// point store, the circle search, the nearest segment), as the tracer does.
#include "plotting/reference_implicit_tracer.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace reference {

namespace {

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

const char* const continuation_message = "Problem finding continuation of solution";
const char* const continuation_more_info = "Kurvex will now attempt to find other parts of the solution";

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
    // The root on the edge from a to b by the secant method.
    bool edge_root(Tpoint a, extended fa, Tpoint b, extended fb, Tpoint& root);
    // A root near the stored graph, or outside the outer bounds, starts nothing.
    bool dropped(Tpoint n) const;
    // Keeps the longest segment in pixels up to date with the segment from
    // stored point a to b.
    void note_segment(std::int32_t a, std::int32_t b);
    // The tangent step of length L at p (the sign of the gradient taken
    // from the lower side minus the upper side along each axis).
    bool tangent(Tpoint p, Tpoint& step);
    // Moves p onto the curve; converged false when all iterations ran.
    bool correct(Tpoint& p, bool& converged);
    // Traces from s, whose stored copy is the newest point; prev is the
    // previous step and is updated.
    Tpass_end pass(Tpoint s, Tpoint prev);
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
    extended longest_segment_ = 0; // pixels, over the stored segments
    bool stopped_ = false;
    // The segments that dropped roots lately, looked at first: the scan meets
    // a traced branch again in neighbouring cells.
    mutable std::array<std::int32_t, 4> recent_hits_{};
    mutable std::size_t next_hit_ = 0;
};

Timplicit_trace::Timplicit_trace(TForm2& form, tpointset& graph)
    : form_(form), graph_(graph), formula_(*graph.formula), canvas_(form.canvas())
{
    ps_ = form_.pixel_size();
    step_pixels_ = form_.implicit_step_length;
    if (!(step_pixels_ > 0) || !std::isfinite(step_pixels_))
        step_pixels_ = default_step_length;
    L_ = ps_ * step_pixels_;
}

void Timplicit_trace::scan()
{
    if (!(ps_ > 0) || !std::isfinite(ps_) || !(L_ > 0) || !std::isfinite(L_))
        return;
    const std::int32_t interval = std::max<std::int32_t>(form_.implicit_scan_interval, 1);
    const extended hx = form_.pixel_width() * interval;
    const extended hy = form_.pixel_height() * interval;
    if (!(hx > 0) || !(hy > 0))
        return;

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
    if (columns == 0 || rows == 0)
        return;

    // The corners of a row of cells are shared with its neighbours and with
    // the next row: each is evaluated once.
    const auto corner_x = [&](std::int64_t i) { return form_.x_min + i * hx; };
    const auto corner_y = [&](std::int64_t j) { return form_.y_max - j * hy; };
    const std::size_t corners = static_cast<std::size_t>(columns) + 1;
    std::vector<extended> top_f(corners), bottom_f(corners);
    std::vector<char> top_ok(corners), bottom_ok(corners);
    const auto evaluate_line = [&](std::int64_t j, std::vector<extended>& f, std::vector<char>& ok) {
        const extended y = corner_y(j);
        for (std::size_t i = 0; i < corners; ++i)
            ok[i] = residual({corner_x(static_cast<std::int64_t>(i)), y}, f[i]);
    };
    evaluate_line(0, top_f, top_ok);

    for (std::int64_t j = 0; j < rows; ++j) {
        evaluate_line(j + 1, bottom_f, bottom_ok);
        const extended y_top = corner_y(j), y_bottom = corner_y(j + 1);
        for (std::size_t i = 0; i + 1 < corners; ++i) {
            const Tpoint tl{corner_x(static_cast<std::int64_t>(i)), y_top};
            const Tpoint bl{tl.x, y_bottom};
            const Tpoint tr{corner_x(static_cast<std::int64_t>(i) + 1), y_top};
            const Tpoint br{tr.x, y_bottom};
            const extended ftl = top_f[i], fbl = bottom_f[i], ftr = top_f[i + 1], fbr = bottom_f[i + 1];
            const bool otl = top_ok[i], obl = bottom_ok[i], otr = top_ok[i + 1], obr = bottom_ok[i + 1];

            Tpoint n;
            bool found = false;
            if (otl && obl && meet_or_cross(ftl, fbl))
                found = edge_root(tl, ftl, bl, fbl, n);
            else if (otl && otr && meet_or_cross(ftl, ftr))
                found = edge_root(tl, ftl, tr, ftr, n);
            else if (obl && obr && meet_or_cross(fbl, fbr))
                found = edge_root(bl, fbl, br, fbr, n);
            else if (otr && obr && meet_or_cross(ftr, fbr))
                found = edge_root(tr, ftr, br, fbr, n);
            if (!found || dropped(n))
                continue;
            branch(n);
            if (stopped_)
                return;
        }
        top_f.swap(bottom_f);
        top_ok.swap(bottom_ok);
    }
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

bool Timplicit_trace::dropped(Tpoint n) const
{
    if (outside(n))
        return true;
    if (graph_.x_values->size <= traced_points_before_check)
        return false;
    const extended limit = std::max<extended>(2, 2 * step_pixels_);
    int out = 0;
    const std::int32_t px = form_.screenx(n.x, out);
    const std::int32_t py = form_.screeny(n.y, out);
    // A segment that passes within the limit starts within the limit plus
    // its length (plus the pixel's truncation): only those are measured,
    // by the measure of the nearest segment.
    const extended reach = limit + longest_segment_ + 2;
    const extended rx = reach * form_.pixel_width(), ry = reach * form_.pixel_height();
    const Trealdata& xs = *graph_.x_values;
    const Trealdata& ys = *graph_.y_values;
    const bool everywhere = !std::isfinite(rx) || !std::isfinite(ry);
    const std::int32_t segments = xs.size - 1;
    const auto near = [&](std::int32_t i) {
        if (!everywhere && !(std::fabs(xs[i] - n.x) <= rx && std::fabs(ys[i] - n.y) <= ry))
            return false;
        return graph_.segment_distance(i, px, py, form_) <= limit;
    };
    const auto hit = [&](std::int32_t i) {
        recent_hits_[next_hit_] = i;
        next_hit_ = (next_hit_ + 1) % recent_hits_.size();
        return true;
    };
    // Whether any segment passes near: those around the recent hits first.
    constexpr std::int32_t around = 16;
    for (const std::int32_t h : recent_hits_)
        for (std::int32_t i = std::max(h - around, 0); i <= h + around && i < segments; ++i)
            if (near(i))
                return hit(i);
    for (std::int32_t i = 0; i < segments; ++i)
        if (near(i))
            return hit(i);
    return false;
}

void Timplicit_trace::note_segment(std::int32_t a, std::int32_t b)
{
    const Tpoint d = stored(b) - stored(a);
    const extended pixels = std::hypot(d.x / form_.pixel_width(), d.y / form_.pixel_height());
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
        prev = p - stored(last - 1);
        note_segment(last - 1, last);
        if (outside(p))
            return Tpass_end::open;

        if (countdown < 0 && length(p - s) / ps_ < 2 * step_pixels_ &&
            last - start + 1 > traced_points_before_check)
            countdown = closure_countdown;
        --countdown;
        if (countdown > 0 && TForm2::start_direction_projection(s.x, s.y, q.x, q.y, p.x, p.y) > 0) {
            (*graph_.links)[last] = start;
            (*graph_.links)[start] = last;
            // The graph walks on from the last point to the one after the start.
            if (start + 1 <= last)
                note_segment(last, start + 1);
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

void implicit_trace(TForm2& form, tpointset& graph)
{
    if (!graph.formula || !graph.x_values || !graph.y_values || !graph.pen_status || !graph.links)
        return;
    Timplicit_trace(form, graph).scan();
}

} // namespace reference
