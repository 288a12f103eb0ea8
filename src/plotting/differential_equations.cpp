// Solutions of dy/dx = f(x, y) and d2y/dx2 = f(x, y, dy/dx) from initial
// conditions: the steps (Euler, Runge-Kutta, swapping between them), the
// two passes of a trace with the closed-loop rule, and the retrace of the
// second-order tool.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/wait_bound.h"
#include "mathlib/error_unit.h"

#include <QToolButton>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Used where a setting is out of its range.
constexpr extended fallback_step_length = 2.0L;
// Closure radius, in steps, used when the loop-latitude setting is not a finite positive number.
constexpr extended fallback_loop_latitude = 4.0L;
// Codes for the de_method setting; method() treats any value outside euler..swapping as
// runge_kutta.
constexpr int euler = 0, runge_kutta = 1, swapping = 2;

// When a pass comes back near its start, it may close only within this many following steps.
constexpr int loop_countdown = 30; // steps in which a pass near its start may close
// A trace storing this many points or fewer raises the no-points message.
constexpr std::int32_t few_points = 3;

const char* const turning_point_message = "Possible vertical turning point";
const char* const turning_point_more_info =
    "The Runge-Kutta method can be unstable in these circumstances. In this case Kurvex will attempt to continue "
    "in the same x-direction. You will not receive this message again for the rest of this function plot.";
const char* const no_points_message = "No points plotted for differential equation";
const char* const no_points_more_info =
    "You have probably entered exact mouse coordinates outside the screen area, or zoomed into an area of the "
    "screen which does not contain your initial conditions.";

// NaN, infinities, zero and negatives all fail, so one test rejects every unusable setting.
bool positive(extended v)
{
    return std::isfinite(v) && v > 0;
}

extended step_length(const TForm2& form)
{
    // For example, a step length of 0 or NaN gives 2 pixels per step.
    return positive(form.de_step_length) ? form.de_step_length : fallback_step_length;
}

extended loop_latitude(const TForm2& form)
{
    return positive(form.loop_latitude) ? form.loop_latitude : fallback_loop_latitude;
}

// Any out-of-range code, for example 3 or -1, falls back to Runge-Kutta.
int method(const TForm2& form)
{
    return form.de_method >= euler && form.de_method <= swapping ? form.de_method : runge_kutta;
}

// One step's length in world units.
extended world_step(const TForm2& form)
{
    // The step setting is in pixels; for example, 2 pixels at a pixel size of 0.01 gives 0.02
    // world units.
    return form.pixel_size() * step_length(form);
}

// The direction (1, m), or (-1, -m) in the backward pass, scaled to one step.
bool scaled_direction(const TForm2& form, const tpointset& graph, extended m, extended& dx, extended& dy)
{
    // Both passes share this routine; the sign alone makes the backward pass walk the other way.
    const extended sign = graph.backward_pass ? -1 : 1;
    // |(1, m)|; hypot only where m * m could overflow.
    constexpr extended squarable = 1e1000L;
    // Below this magnitude the plain square root is used; above it, hypot avoids forming m * m.
    const extended length = std::fabs(m) < squarable ? std::sqrt(1 + m * m) : std::hypot(extended(1), m);
    // For example, m = 0 gives (step, 0), and m = 1 gives about (0.707, 0.707) steps, so every
    // step has the same world length whatever the slope.
    const extended along = sign * world_step(form) / length;
    dx = along;
    dy = m * along;
    return std::isfinite(dx) && std::isfinite(dy);
}

bool opposes_previous(const tpointset& graph, extended dx, extended dy)
{
    // A negative dot product means the new direction turns back by more than 90 degrees; with
    // prev_dx and prev_dy both zero, as at the start of a pass, it is never true.
    return dx * graph.prev_dx + dy * graph.prev_dy < 0;
}

bool finite(extended a, extended b)
{
    return std::isfinite(a) && std::isfinite(b);
}

void empty_points(tpointset& graph)
{
    // Arrays that are null are skipped, so a partly built graph can be emptied.
    for (Trealdata* a : {graph.x_values.get(), graph.y_values.get(), graph.t_values.get()})
        if (a)
            a->clear();
    for (Tintdata* a : {graph.pen_status.get(), graph.links.get()})
        if (a)
            a->clear();
}

bool holds_points(const tpointset& graph)
{
    // False when x_values is null as well as when it is empty.
    return graph.x_values && graph.x_values->size > 0;
}

std::unique_ptr<Trealdata> copy_of(const Trealdata* values)
{
    // A null snapshot gives a null copy, so the new graph simply holds none.
    if (!values)
        return nullptr;
    // The copy keeps the source's reserved3, reserved4 and size, then receives each value in
    // order.
    auto copy = std::make_unique<Trealdata>(values->reserved3, values->reserved4, values->size, 10, true);
    for (std::int32_t i = 0; i < values->size; ++i)
        copy->add((*values)[i]);
    return copy;
}

// The window canvas's pen, put back on every way out of a trace.
class Tpen_keeper {
public:
    // The pen is parked in the form's saved_pen, so only one keeper may be live at a time.
    explicit Tpen_keeper(TForm2& form) : form_(form) { form_.saved_pen = form_.canvas().pen; }
    ~Tpen_keeper() { form_.canvas().pen = form_.saved_pen; }
    Tpen_keeper(const Tpen_keeper&) = delete;
    Tpen_keeper& operator=(const Tpen_keeper&) = delete;

private:
    TForm2& form_;
};

// How a pass ended.
enum class Tpass_end { left_view, failed, stopped, closed };

// The two passes of one solution into its graph, drawn live on the window.
class Tsolution_trace {
public:
    Tsolution_trace(TForm2& form, tpointset& graph, extended x0, extended y0, extended p0, int order)
        : form_(form), graph_(graph), x0_(x0), y0_(y0), p0_(p0), order_(order)
    {
    }

    // A trace that closes keeps its forward points as one ring; otherwise the forward points are
    // reversed so that the backward pass extends the same arrays from the initial point, giving
    // one run from the forward end to the backward end.
    void run()
    {
        const Tpass_end forward = pass(false);
        Tintdata& links = *graph_.links;
        if (forward == Tpass_end::closed) {
            join_ends();
            return;
        }
        if (links.size == 0)
            return; // the initial point itself was refused
        // After a failed pass the ends are not marked; links still gets its last entry set to
        // ordinary just below.
        if (forward != Tpass_end::failed)
            mark_ends();
        // The forward points run backwards into the initial point, and the
        // backward pass continues from there.
        links[links.size - 1] = point_link::ordinary;
        reverse_points();
        // When the arrays refuse a point, no backward pass is tried, and the reversed run ends at
        // the initial point.
        if (forward == Tpass_end::stopped) {
            links[links.size - 1] = point_link::last;
            return;
        }
        if (pass(true) == Tpass_end::closed)
            join_ends();
        else
            mark_ends();
    }

private:
    Tpass_end pass(bool backward)
    {
        // Clearing prev_dx and prev_dy means the first step of either pass is never flipped by the
        // step routines.
        graph_.backward_pass = backward;
        graph_.prev_dx = 0;
        graph_.prev_dy = 0;
        platform::Canvas& canvas = form_.canvas();
        extended x = x0_, y = y0_, p = p0_;
        int px = 0, py = 0;
        // Only the forward pass stores the initial point; in the backward pass it is already the
        // last stored point, so only its screen position is needed.
        if (!backward) {
            int status = point_status::drawn;
            if (!form_.put_line(px, py, x, y, status, graph_, false))
                return Tpass_end::stopped;
        } else {
            int out = 0;
            px = form_.screenx(x, out);
            py = form_.screeny(y, out);
        }
        canvas.moveto(px, py);

        const extended latitude = loop_latitude(form_);
        // For example, a latitude of 4 with 2-pixel steps arms the closure test within 8 pixels of
        // the start.
        const extended near_start = world_step(form_) * latitude;
        extended countdown = -1;
        bool have_q = false;
        extended qx = 0, qy = 0;
        for (;;) {
            extended nx = x, ny = y;
            int err = 0;
            if (order_ == 1)
                form_.next_pos_first(nx, ny, err, graph_);
            else
                form_.next_pos_second(nx, ny, err, graph_, p);
            // A step too small to move the point would store it for ever.
            if (err != 0 || (nx == x && ny == y))
                return Tpass_end::failed;
            x = nx;
            y = ny;
            // The point after the first step stays fixed for the pass as the start direction used
            // by the closure test.
            if (!have_q) {
                qx = x;
                qy = y;
                have_q = true;
            }

            const int from_x = px, from_y = py;
            int status = point_status::drawn;
            if (!form_.put_line(px, py, x, y, status, graph_, false))
                return Tpass_end::stopped;
            (*graph_.pen_status)[graph_.pen_status->size - 1] = point_status::drawn;
            // A dialog shown during the step may have moved the canvas position and changed its
            // pen, so both are restored before drawing on.
            if (form_.array_expanded != 0 || form_.de_pen_reset_needed) {
                // A question or message came between: continue from the last point.
                canvas.moveto(from_x, from_y);
                canvas.pen = graph_.pen;
                form_.array_expanded = 0;
                form_.de_pen_reset_needed = false;
            }
            if (status == point_status::pen_up || status == point_status::brk)
                canvas.moveto(px, py);
            else
                canvas.lineto(px, py);

            // The point that left the view has already been stored and drawn, so the curve reaches
            // the edge.
            if (x < form_.x_left || x > form_.x_right || y < form_.y_bottom || y > form_.y_top)
                return Tpass_end::left_view;
            // Countdown starts at -1 and falls by one a step, so near-start checks begin only
            // after more than 2 * latitude steps; for example, latitude 4 arms from the ninth
            // step. After an armed window runs out, the count must fall below -2 * latitude again
            // before it can re-arm.
            if (countdown < 0 && countdown < -2 * latitude && near(x, y, near_start))
                countdown = loop_countdown;
            // Within the 30-step window, the pass closes once start_direction_projection, given
            // the start, the first step's point and the current point, is positive.
            if (countdown > 0 && TForm2::start_direction_projection(x0_, y0_, qx, qy, x, y) > 0)
                return Tpass_end::closed;
            countdown -= 1;
        }
    }

    // Within distance of the initial point; far along either axis is far.
    bool near(extended x, extended y, extended distance) const
    {
        // The cheap per-axis tests reject far points before hypot is computed.
        return std::fabs(x - x0_) < distance && std::fabs(y - y0_) < distance &&
               std::hypot(x - x0_, y - y0_) < distance;
    }

    void join_ends()
    {
        Tintdata& links = *graph_.links;
        const std::int32_t last = links.size - 1;
        // The last point links back to index 0 and the first entry holds the last index, so the
        // ring is stored in links.
        links[last] = 0;
        links[0] = last;
    }

    void mark_ends()
    {
        Tintdata& links = *graph_.links;
        if (links.size == 0)
            return;
        links[links.size - 1] = point_link::last;
        links[0] = point_link::first;
    }

    void reverse_points()
    {
        Trealdata& xs = *graph_.x_values;
        Trealdata& ys = *graph_.y_values;
        Tintdata& status = *graph_.pen_status;
        const std::int32_t n = xs.size;
        // Only x and y are swapped; pen statuses are rewritten below rather than reversed.
        for (std::int32_t i = 0, j = n - 1; i < j; ++i, --j) {
            std::swap(xs[i], xs[j]);
            std::swap(ys[i], ys[j]);
        }
        for (std::int32_t i = 0; i < status.size; ++i)
            status[i] = point_status::drawn;
        // The reversed start, the forward end, is stored as a break so that it is not joined to
        // anything drawn before.
        if (status.size > 0)
            status[0] = point_status::brk;
    }

    TForm2& form_;
    tpointset& graph_;
    const extended x0_, y0_, p0_;
    const int order_;
};

} // namespace

extended TForm2::grad_calc(tpointset& graph, int& error, extended x, extended y)
{
    // Every failure, whether no formula, an evaluation error or a non-finite slope, returns 0 with
    // error set to 1.
    error = 0;
    Tformula* f = graph.formula;
    if (!f) {
        error = 1;
        return 0;
    }
    f->set_variable(variable_index::x, x);
    f->set_variable(variable_index::y, y);
    int err = 0;
    f->evaluate(err);
    // The slope is read back from the formula's dy_dx variable after evaluation.
    const extended m = f->variable_value(variable_index::dy_dx);
    if (err != 0 || !std::isfinite(m)) {
        error = 1;
        return 0;
    }
    return m;
}

extended TForm2::grad_2nd_calc(tpointset& graph, int& error, extended x, extended y, extended p)
{
    error = 0;
    Tformula* f = graph.formula;
    if (!f) {
        error = 1;
        return 0;
    }
    f->set_variable(variable_index::x, x);
    f->set_variable(variable_index::y, y);
    f->set_variable(variable_index::dy_dx, p);
    int err = 0;
    f->evaluate(err);
    // The second derivative is read from d2y_dx2 after x, y and dy_dx have all been set.
    const extended q = f->variable_value(variable_index::d2y_dx2);
    if (err != 0 || !std::isfinite(q)) {
        error = 1;
        return 0;
    }
    return q;
}

void TForm2::next_pos_first(extended& x, extended& y, int& error, tpointset& graph)
{
    const extended m = grad_calc(graph, error, x, y);
    if (error != 0)
        return;
    extended dx = 0, dy = 0;
    if (!scaled_direction(*this, graph, m, dx, dy)) {
        error = 1;
        return;
    }
    // A sign flip that reverses the direction keeps the trace moving the same way through a change
    // of slope sign.
    if (opposes_previous(graph, dx, dy)) {
        dx = -dx;
        dy = -dy;
    }
    // Euler moves exactly one world step along the slope.
    if (method(*this) == euler) {
        x += dx;
        y += dy;
        graph.prev_dx = dx;
        graph.prev_dy = dy;
        return;
    }

    extended step_x = 0, step_y = 0;
    // Integrating in the axis that moves more keeps h large; for example, m = 0.5 integrates in x,
    // and m = 4 integrates in y.
    if (std::fabs(dx) >= std::fabs(dy)) {
        // In x: y' = m(x, y).
        const extended h = dx;
        const extended k1 = dy;
        const extended k2 = h * grad_calc(graph, error, x + h / 2, y + k1 / 2);
        if (error != 0)
            return;
        const extended k3 = h * grad_calc(graph, error, x + h / 2, y + k2 / 2);
        if (error != 0)
            return;
        const extended k4 = h * grad_calc(graph, error, x + h, y + k3);
        if (error != 0)
            return;
        step_x = h;
        step_y = (k1 + 2 * k2 + 2 * k3 + k4) / 6;
    } else {
        // In y: x' = 1 / m(x, y), which a zero slope cannot give.
        const extended h = dy;
        // Each stage needs dx = dy / slope, which a zero slope cannot give, so that is an error.
        const auto inverse_step = [&](extended at_x, extended at_y, extended& k) {
            const extended s = grad_calc(graph, error, at_x, at_y);
            if (error != 0)
                return false;
            if (s == 0) {
                error = 1;
                return false;
            }
            k = h / s;
            return true;
        };
        const extended k1 = dx;
        extended k2 = 0, k3 = 0, k4 = 0;
        if (!inverse_step(x + k1 / 2, y + h / 2, k2) || !inverse_step(x + k2 / 2, y + h / 2, k3) ||
            !inverse_step(x + k3, y + h, k4))
            return;
        step_y = h;
        step_x = (k1 + 2 * k2 + 2 * k3 + k4) / 6;
    }
    const extended one = world_step(*this);
    // The per-axis tests catch large steps before their squares are formed. For example, with one
    // = 0.1 the step (0.15, 0.15) passes both axis tests, but 0.045 > 0.04, so it is rescaled to
    // length 0.1.
    const bool long_step = std::fabs(step_x) > 2 * one || std::fabs(step_y) > 2 * one ||
                           step_x * step_x + step_y * step_y > 4 * one * one;
    if (long_step) {
        const extended length = std::hypot(step_x, step_y);
        step_x = step_x / length * one;
        step_y = step_y / length * one;
    }
    if (!finite(step_x, step_y)) {
        error = 1;
        return;
    }
    x += step_x;
    y += step_y;
    // The stored direction takes dx from the Euler direction, not step_x, and dy from the step
    // actually taken.
    graph.prev_dx = dx;
    graph.prev_dy = step_y;
}

void TForm2::next_pos_second(extended& x, extended& y, int& error, tpointset& graph, extended& p)
{
    // q at the current point serves both the Euler update of p and k1 of Runge-Kutta.
    const extended q = grad_2nd_calc(graph, error, x, y, p);
    if (error != 0)
        return;
    extended dx = 0, dy = 0;
    if (!scaled_direction(*this, graph, p, dx, dy)) {
        error = 1;
        return;
    }
    const int m = method(*this);
    if (opposes_previous(graph, dx, dy)) {
        // Runge-Kutta keeps dx's sign when the direction would reverse and warns once per plot;
        // the pen-reset flag tells the pass to redraw from its last point after the box.
        if (m == runge_kutta) {
            // Runge-Kutta keeps its x-direction through a vertical tangent.
            if (!turning_point_warned) {
                turning_point_warned = true;
                de_pen_reset_needed = true;
                information_box(188, turning_point_more_info, turning_point_message);
            }
        } else {
            dx = -dx;
            dy = -dy;
        }
    }

    // Swapping falls back to Euler where the step is steep, that is, where |dy| exceeds
    // swap_parameter times |dx|.
    const bool steep = std::fabs(dy) > swap_parameter * std::fabs(dx);
    if (m == euler || (m == swapping && steep)) {
        // Because dx is signed, the backward pass updates p backwards as well.
        const extended new_p = p + q * dx;
        if (!std::isfinite(new_p)) {
            error = 1;
            return;
        }
        x += dx;
        y += dy;
        p = new_p;
        graph.prev_dx = dx;
        graph.prev_dy = dy;
        return;
    }

    // Runge-Kutta in x on the pair y' = p, p' = q; q at (x, y, p) is k1's.
    const extended h = dx;
    const extended k1y = h * p;
    const extended k1p = h * q;
    const extended k2y = h * (p + k1p / 2);
    const extended k2p = h * grad_2nd_calc(graph, error, x + h / 2, y + k1y / 2, p + k1p / 2);
    if (error != 0)
        return;
    const extended k3y = h * (p + k2p / 2);
    const extended k3p = h * grad_2nd_calc(graph, error, x + h / 2, y + k2y / 2, p + k2p / 2);
    if (error != 0)
        return;
    const extended k4y = h * (p + k3p);
    const extended k4p = h * grad_2nd_calc(graph, error, x + h, y + k3y, p + k3p);
    if (error != 0)
        return;
    const extended step_y = (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
    const extended new_p = p + (k1p + 2 * k2p + 2 * k3p + k4p) / 6;
    if (!finite(step_y, new_p)) {
        error = 1;
        return;
    }
    p = new_p;
    x += h;
    y += step_y;
    graph.prev_dx = dx;
    graph.prev_dy = step_y;
}

void TForm2::new_any_diff_soln(tpointset& graph, bool replot, extended x0, extended y0, extended p0, int order)
{
    // A solution traced from a click, as one from a plot, within the wait's bound.
    const wait_bound::Tscope wait;
    // The events seen before the trace let note_wait tell whether this trace was cut short.
    const wait_bound::Tevents before = wait_bound::events;
    array_expanded = 0;
    de_pen_reset_needed = false;
    turning_point_warned = false;
    eval_error = 0;
    // Nothing is changed, and no pen saved, unless the formula and all four arrays exist.
    if (!graph.formula || !graph.x_values || !graph.y_values || !graph.pen_status || !graph.links)
        return;

    // The canvas pen is restored on every return below, including the one after note_wait.
    Tpen_keeper pen_keeper(*this);
    tpointset* target = &graph;
    if (!replot) {
        // The graph becomes the live one of its formula.
        Tformula* formula = graph.formula;
        // Other graphs of the same formula become kept solutions that do not own it, so only the
        // live graph owns the formula.
        const auto keep_others = [&](const tpointset& live) {
            for (int i = 0; i < pointsets.count(); ++i) {
                tpointset& other = pointsets[i];
                if (&other != &live && other.formula == formula) {
                    other.is_kept_solution = true;
                    other.owns_formula = false;
                }
            }
        };
        keep_others(graph);
        graph.owns_formula = true;
        graph.is_kept_solution = false;
        if (holds_points(graph)) {
            if (keep_old_graphs) {
                // The fresh graph takes the pen of the current solution graph where there is one.
                const platform::Pen pen = de_pointset ? de_pointset->pen : graph.pen;
                tpointset& fresh = tpointset::Create(pointsets, array_initial_size, array_increment, pen, false);
                fresh.formula = formula;
                // A snapshot of its own: each graph frees the one it holds.
                fresh.var_snapshot = copy_of(graph.var_snapshot.get());
                fresh.is_kept_solution = false;
                fresh.owns_formula = true;
                keep_others(fresh);
                // The fresh graph becomes the current solution graph and receives the trace, while
                // the old one stays as a kept solution.
                de_pointset = &fresh;
                target = &fresh;
            } else {
                // A line drawn the other way may take other pixels at its
                // steps: the white pen is wider than the trace's, and the
                // direction field it cut through is drawn again.
                const platform::Pen pen = graph.pen;
                // The old curve is erased by redrawing it in white, then its pen is restored.
                graph.pen.colour = platform::clWhite;
                graph.pen.width = pen.width + 2;
                graph.draw(*this, *screen_canvas);
                graph.pen = pen;
                if (formula && formula->formula_kind == formula_kind::first_order_de)
                    dydxfxy(graph, false, true, *screen_canvas);
                repaint_requested = true;
                empty_points(graph);
            }
        }
        // The target records whichever graph is current at this point.
        target->de_link = de_pointset;
        target->has_initial_conditions = true;
    } else {
        empty_points(graph);
    }

    tpointset& g = *target;
    canvas().pen = g.pen;
    g.x0 = x0;
    g.y0 = y0;
    g.gradient0 = p0;
    g.restore_variables();

    Tsolution_trace(*this, g, x0, y0, p0, order).run();

    // A solution that the wait cut short says so in its own words.
    if (note_wait(g, before))
        return;
    // Once the user ticks the box, show_de_no_points stays false and the message is not shown
    // again.
    if (g.x_values->size <= few_points && show_de_no_points)
        show_de_no_points =
            !information_box_check(191, no_points_more_info, no_points_message, "Do not show this message again");
}

void TForm2::new_first_diff_soln(tpointset& graph, bool replot, extended x0, extended y0)
{
    new_any_diff_soln(graph, replot, x0, y0, 0, 1);
}

void TForm2::new_second_diff_soln(tpointset& graph, bool replot, extended x0, extended y0, extended p0)
{
    new_any_diff_soln(graph, replot, x0, y0, p0, 2);
}

void TForm2::d2ydx2fxy(tpointset& graph, bool retrace)
{
    // Only the tool is selected; a second-order solution is traced again only when asked for and
    // when initial conditions are stored.
    set_cursor(8);
    if (x0y0btn)
        x0y0btn->setChecked(true);
    if (retrace && graph.has_initial_conditions)
        new_second_diff_soln(graph, true, graph.x0, graph.y0, graph.gradient0);
}
