// The trace of curves whose points come from a parameter, with the closed-loop
// rule and the report of a curve that shows little; the tracer of parametric
// pairs x = f(t), y = g(t).
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/dialogs.h"
#include "plotting/parameter_trace.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr extended loop_projection_limit = 1.001L;
constexpr extended loop_cosine_limit = 0.995L;
constexpr int loop_test_from = 11; // stored points before the test starts
const char* const closed_loop_question = "Closed loop : Do you wish to stop here";

} // namespace

// Drops the last element of the x, y, link and pen status arrays together, leaving t_values as it
// is; it is used when the parameter could not be added after put_line stored the point, so all
// four arrays are expected to be non-empty.
void take_back_point(tpointset& graph)
{
    graph.x_values->delete_at(graph.x_values->size - 1);
    graph.y_values->delete_at(graph.y_values->size - 1);
    graph.links->delete_at(graph.links->size - 1);
    graph.pen_status->delete_at(graph.pen_status->size - 1);
}

// ---------------------------------------------------------------------------
// The sweep of the parameter

std::int32_t Tparameter_sweep::usable_size(std::int32_t array_initial_size)
{
    return std::max<std::int32_t>(array_initial_size, 21);
}

Tparameter_sweep::Tparameter_sweep(extended start, extended end, std::int32_t array_initial_size, int spare,
                                   int beyond)
    : value_(start)
{
    // With run's spare of 20, a size of 120 gives 100 steps: start 0 and end 10 give step 0.1,
    // limit 10 + 0.1 + 0.05 = 10.15, and 102 expected samples, 0 through 10.1. A size of 21 or
    // below gives a single step.
    const std::int64_t steps = static_cast<std::int64_t>(usable_size(array_initial_size)) - spare;
    step_ = (end - start) / static_cast<extended>(steps);
    limit_ = end + beyond * step_ + step_ / 2;
    // A reversed range gives a negative step, so no sample is expected and more() is false at
    // once; a NaN step fails the test the same way.
    expected_ = step_ >= 0 ? steps + beyond + 1 : 0;
}

// ---------------------------------------------------------------------------
// The trace

Tparameter_trace::Tparameter_trace(TForm2& form, tpointset& graph) : form_(form), graph_(graph) {}

void Tparameter_trace::run(extended start, extended end)
{
    // Without every array nothing is traced, reported or linked.
    if (!graph_.x_values || !graph_.y_values || !graph_.t_values || !graph_.pen_status || !graph_.links)
        return;
    // One step past end is taken, so the sweep runs over start .. end + step.
    Tparameter_sweep sweep(start, end, form_.array_initial_size, 20, 1);
    const extended step = sweep.step();
    graph_.param_start = start;
    graph_.param_step = step;

    bool closed = false;
    for (; !closed && sweep.more(); sweep.advance()) {
        const extended v = sweep.value();
        extended x = 0, y = 0;
        // A failed point leaves eval_error at 1; it becomes prev_eval_error below, so the next
        // stored point is marked as a break.
        form_.eval_error = static_cast<unsigned char>(!point_at(v, x, y));
        int px = 0, py = 0;
        if (form_.eval_error == 0 && store(v, x, y, px, py)) {
            // The short circuit keeps turned() from running until two points exist, so its flags
            // first change on the second stored point.
            if (graph_.x_values->size >= 2 && turned()) {
                extended position = 0;
                if (form_.find_asymtote(graph_, position)) {
                    // The newest point is now the one after the jump.
                    int out = 0;
                    px = form_.screenx(graph_.x_values->last(), out);
                    py = form_.screeny(graph_.y_values->last(), out);
                }
                // Points the arrays refused there leave no parameter behind.
                Trealdata& t = *graph_.t_values;
                // Keeps t_values no longer than x_values, so each stored parameter stays beside
                // its point.
                while (t.size > graph_.x_values->size)
                    t.delete_at(t.size - 1);
            }
            draw_newest(px, py);
            // The first step is captured once, from the first two stored points; closes_loop
            // compares later points against it.
            if (!have_first_step_ && graph_.x_values->size >= 2) {
                x1_ = (*graph_.x_values)[0];
                y1_ = (*graph_.y_values)[0];
                x2_ = (*graph_.x_values)[1];
                y2_ = (*graph_.y_values)[1];
                d12_ = std::hypot(x2_ - x1_, y2_ - y1_);
                have_first_step_ = true;
            }
            closed = closes_loop(v, step, end);
        }
        // This runs for every sample, including failed and refused ones, so a refusal does not
        // mark the next point as a break.
        form_.prev_eval_error = form_.eval_error;
    }

    report_visible_span(start, end);
    Tintdata& links = *graph_.links;
    // A loop that closed left its last link at 0, and that link is kept; any other non-zero last
    // link becomes the end marker.
    if (links.size > 0 && links[links.size - 1] != 0)
        links[links.size - 1] = point_link::last;
}

bool Tparameter_trace::store(extended v, extended x, extended y, int& px, int& py)
{
    // A point that follows a failed evaluation is stored as a break, not drawn from the point
    // before it.
    const bool after_failure = form_.prev_eval_error != 0;
    int status = after_failure ? point_status::brk : point_status::drawn;
    if (!form_.put_line(px, py, x, y, status, graph_, after_failure))
        return false; // refused by the arrays: skipped, the trace goes on
    // If the parameter cannot be stored, the point is removed too, keeping the four arrays and
    // t_values in step.
    if (!graph_.t_values->add(v)) {
        take_back_point(graph_);
        return false;
    }
    if (graph_.links->size == 1)
        (*graph_.links)[0] = point_link::first;
    return true;
}

void Tparameter_trace::draw_newest(int px, int py)
{
    const Trealdata& xs = *graph_.x_values;
    const Trealdata& ys = *graph_.y_values;
    const std::int32_t n = xs.size;
    const int status = graph_.pen_status->last();
    const int previous = last_drawn_status_;
    last_drawn_status_ = status;

    // Segments that enter the view after a gap, or that leave or follow leaving the view, are
    // drawn clipped from the last two stored world points, skipping any pen reset.
    const bool clipped = ((previous == point_status::pen_up || previous == point_status::brk) &&
                          status == point_status::drawn) ||
                         status == point_status::left_view || previous == point_status::left_view;
    if (clipped && n >= 2) {
        form_.off_screen_line(*form_.screen_canvas, xs[n - 2], ys[n - 2], xs[n - 1], ys[n - 1]);
        return;
    }
    platform::Canvas& canvas = form_.canvas();
    // After a closed-loop question, the window is redrawn with the pen moved back to the previous
    // point and the graph's pen restored.
    if (form_.pen_reset_needed) {
        int out = 0;
        if (n >= 2)
            canvas.moveto(form_.screenx(xs[n - 2], out), form_.screeny(ys[n - 2], out));
        canvas.pen = graph_.pen;
        form_.pen_reset_needed = false;
    }
    if (status == point_status::pen_up || status == point_status::brk)
        canvas.moveto(px, py);
    else
        canvas.lineto(px, py);
}

bool Tparameter_trace::closes_loop(extended v, extended step, extended end)
{
    const Trealdata& xs = *graph_.x_values;
    const Trealdata& ys = *graph_.y_values;
    const std::int32_t n = xs.size;
    if (n < loop_test_from || !have_first_step_)
        return false;
    const extended x = xs[n - 1], y = ys[n - 1];
    // The reach is three first-step lengths; with a first step of length zero the reach is 0 and
    // no point passes the strict tests below.
    const extended reach = 3 * d12_;
    // Far along either axis is far: most points need no distance.
    if (!(std::fabs(x - x1_) < reach && std::fabs(y - y1_) < reach))
        return false;
    if (!(std::hypot(x - x1_, y - y1_) < reach))
        return false;
    // The projection is measured in first-step lengths: with d12_ = 2, a point 1.5 along the start
    // direction gives 0.75 and passes; the point must lie ahead of the start and no further than
    // just past the second point.
    const extended proj = TForm2::start_direction_projection(x1_, y1_, x2_, y2_, x, y) / d12_;
    if (!(proj > 0 && proj <= loop_projection_limit))
        return false;

    // For the polar rule, a point within five steps of end closes the loop without the cosine test
    // or a question.
    bool close = closes_before_cosine_test() && v + 5 * step > end;
    if (!close) {
        int err = 0;
        const extended cosine = cos_between(err, x2_ - x1_, y2_ - y1_, x - xs[n - 2], y - ys[n - 2]);
        // A cosine that could not be computed does not reject the loop; otherwise the newest step
        // must run within about 5.7 degrees of the first step's direction.
        if (err == 0 && !(cosine >= loop_cosine_limit))
            return false;
        // Near the end the loop closes silently; elsewhere it closes only if loop checking is on
        // and the user answers yes, and otherwise the trace goes on.
        if (v + 5 * step >= end) {
            close = true;
        } else if (form_.check_loops) {
            form_.pen_reset_needed = true;
            close = platform::dialogs().information_question(closed_loop_question) == platform::mrYes;
        }
    }
    if (close) {
        (*graph_.links)[n - 1] = 0;
        (*graph_.links)[0] = n - 1;
    }
    return close;
}

void Tparameter_trace::report_visible_span(extended start, extended end)
{
    // Any refusal counted since the trace was built means the trace was cut short, so nothing is
    // reported.
    if (wait_bound::events.refused != refused_before_)
        return; // the plot says that it was stopped
    const Tintdata& status = *graph_.pen_status;
    const Trealdata& t = *graph_.t_values;
    const std::int32_t n = std::min(status.size, t.size);
    // The defaults are chosen so that, for a forward range with nothing visible, first >= last
    // holds.
    extended first = end, last = start;
    bool visible = false;
    for (std::int32_t i = 0; i < n; ++i)
        if (status[i] != point_status::pen_up) {
            first = t[i];
            visible = true;
            break;
        }
    for (std::int32_t i = n - 1; i >= 0; --i)
        if (status[i] != point_status::pen_up) {
            last = t[i];
            break;
        }

    const Tvisibility_messages m = messages(first, last);
    // (A reversed range stores nothing, though its defaults are in order.)
    if (!visible || first >= last) {
        // Ticking the box returns true, so the show flag is cleared.
        if (*m.show_no_points)
            *m.show_no_points =
                !information_box_check(189, m.no_points_more_info, m.no_points, "Do not show this message again");
    } else if (end - start > 4 * (last - first)) {
        if (*m.show_off_screen)
            *m.show_off_screen = !information_box_check(190, m.off_screen_more_info, m.off_screen,
                                                         "Do not display this message again");
    }
}

// ---------------------------------------------------------------------------
// Parametric pairs

namespace {

// x from the first graph's formula, y from its partner's, both at t.
class Tpair_trace final : public Tparameter_trace {
public:
    using Tparameter_trace::Tparameter_trace;

protected:
    bool point_at(extended t, extended& x, extended& y) override
    {
        // run only starts after xyft has checked that the formula exists, so it is dereferenced
        // here without a test.
        Tformula& fx = *graph_.formula;
        Tformula* fy = graph_.partner ? graph_.partner->formula : nullptr;
        if (!fy)
            return false;
        // Both formulas get the same t; x is read from the first formula's x variable, and y from
        // the partner's y variable.
        fx.set_variable(variable_index::t, t);
        fy->set_variable(variable_index::t, t);
        int err = 0;
        fx.evaluate(err);
        if (err != 0)
            return false;
        fy->evaluate(err);
        if (err != 0)
            return false;
        x = fx.variable_value(variable_index::x);
        y = fy->variable_value(variable_index::y);
        return true;
    }

    bool turned() override
    {
        const Trealdata& xs = *graph_.x_values;
        const Trealdata& ys = *graph_.y_values;
        const std::int32_t n = xs.size;
        // Rising is tested strictly, so a flat step counts as not rising. A change in either
        // axis's direction counts as a turn.
        const bool y_now = ys[n - 2] < ys[n - 1];
        const bool x_now = xs[n - 2] < xs[n - 1];
        const bool changed = y_now != y_rising_ || x_now != x_rising_;
        y_rising_ = y_now;
        x_rising_ = x_now;
        return changed;
    }

    bool closes_before_cosine_test() const override { return false; }

    Tvisibility_messages messages(extended first, extended last) const override
    {
        return {"No points plotted for parametric equations",
                "You may need to change the parameter range for the parametric equations.",
                &form_.show_param_no_points,
                "Most of parametric equation graph is off screen area",
                "It may help to change the paramter range for the parametric equations. The range currently "
                "displayed is from t= " +
                    format_general_qs(first, 6) + " to t= " + format_general_qs(last, 6),
                &form_.show_param_off_screen};
    }

private:
    bool y_rising_ = false;
    bool x_rising_ = false;
};

} // namespace

void TForm2::xyft(tpointset& graph)
{
    if (SpeedButton31)
        SpeedButton31->setEnabled(true);
    // The pointset is recorded even when it has no formula and nothing is traced.
    param_pointset = &graph;
    if (!graph.formula)
        return;
    Tpair_trace(*this, graph).run(graph.t_min, graph.t_max);
}

extended TForm2::start_direction_projection(extended x1, extended y1, extended x2, extended y2, extended x,
                                            extended y)
{
    // The first step is made a unit vector, so the result is the signed distance of (x, y) from
    // (x1, y1) along the start direction.
    extended ux = x2 - x1, uy = y2 - y1;
    normalise(ux, uy);
    return (x - x1) * ux + (y - y1) * uy;
}
