// The tracers for y = f(x) and x = f(y), and the jump-or-turn test that the
// tracers run where a curve changes direction.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/circular.h"
#include "mathlib/maths95.h"
#include "plotting/asymptote.h"
#include "plotting/pixel_sweep.h"

#include <cmath>

namespace {

constexpr extended degree = 3.14159265358979323846L / 180;

// One explicit trace: the independent variable sweeps the pixel columns (or
// rows); each sample that evaluates is stored, tested for a jump where the
// dependent value changes direction, and drawn at once.
class Texplicit_trace {
public:
    Texplicit_trace(TForm2& form, tpointset& graph, bool x_of_y)
        : form_(form), graph_(graph), formula_(*graph.formula), x_of_y_(x_of_y),
          in_(x_of_y ? variable_index::y : variable_index::x), out_(x_of_y ? variable_index::x : variable_index::y)
    {
    }

    void run(extended start, extended step, extended end, std::int32_t pixels)
    {
        graph_.param_start = start;
        graph_.param_step = step;
        for (Tpixel_sweep sweep(start, step, end, pixels); sweep.more(); sweep.advance()) {
            sample(sweep.value());
            form_.prev_eval_error = form_.eval_error;
        }
        Tintdata& links = *graph_.links;
        if (links.size > 0) {
            links[links.size - 1] = -3;
            links[0] = -2;
        }
    }

private:
    Trealdata& dependent() { return x_of_y_ ? *graph_.x_values : *graph_.y_values; }

    void sample(extended v)
    {
        formula_.set_variable(in_, v);
        int err = 0;
        formula_.evaluate(err);
        form_.eval_error = static_cast<unsigned char>(err != 0);
        if (err != 0)
            return;
        const extended w = formula_.variable_value(out_);
        const extended x = x_of_y_ ? w : v;
        const extended y = x_of_y_ ? v : w;

        const bool after_failure = form_.prev_eval_error != 0;
        int status = after_failure ? 8 : 1;
        int px = 0, py = 0;
        if (!form_.put_line(px, py, x, y, status, graph_, after_failure))
            return; // refused by the arrays: skipped, the trace goes on

        bool jump = false;
        const Trealdata& d = dependent();
        if (d.size >= 2) {
            const bool now_rising = d[d.size - 2] < d[d.size - 1];
            if (now_rising != rising_) {
                extended position = 0;
                jump = form_.find_asymtote(graph_, position);
            }
            rising_ = now_rising;
        }

        platform::Canvas& canvas = form_.canvas();
        const Tintdata& pens = *graph_.pen_status;
        const int previous = pens.size >= 2 ? pens[pens.size - 2] : 6;
        if (status == 6 || status == 8 || jump) {
            canvas.moveto(px, py);
        } else if (status == 7 || previous == 6 || previous == 8) {
            const std::int32_t n = graph_.x_values->size;
            form_.off_screen_line(*form_.screen_canvas, (*graph_.x_values)[n - 2], (*graph_.y_values)[n - 2], x, y);
        } else {
            canvas.lineto(px, py);
        }
    }

    TForm2& form_;
    tpointset& graph_;
    Tformula& formula_;
    bool x_of_y_;
    int in_;
    int out_;
    bool rising_ = false;
};

} // namespace

void TForm2::yfx(tpointset& graph)
{
    const extended x = getx(0);
    const extended dx = getx(1) - getx(0);
    Texplicit_trace(*this, graph, false).run(x, dx, getx(client_width()), client_width());
}

void TForm2::xfy(tpointset& graph)
{
    const extended y = gety(0);
    const extended dy = gety(1) - gety(0);
    Texplicit_trace(*this, graph, true).run(y, dy, gety(client_height()), client_height());
}

namespace {

// The curve's point at a fraction between the last two stored samples: the
// independent value (x for y = f(x), y for x = f(y), the parameter for
// parametric and polar R = f(theta) graphs) is interpolated as
// f b + (1 - f) a and the formula evaluated there. False when it fails.
bool point_between_samples(const TForm2& form, tpointset& graph, extended fraction, extended& wx, extended& wy)
{
    const std::int32_t n = graph.x_values->size;
    if (n < 2 || !graph.formula)
        return false;
    Tformula& f = *graph.formula;
    const auto between = [fraction](extended a, extended b) { return fraction * b + (1 - fraction) * a; };
    int err = 0;
    switch (f.formula_kind) {
    case formula_kind::y_of_x:
        wx = between((*graph.x_values)[n - 2], (*graph.x_values)[n - 1]);
        f.set_variable(variable_index::x, wx);
        f.evaluate(err);
        wy = f.variable_value(variable_index::y);
        break;
    case formula_kind::x_of_y:
        wy = between((*graph.y_values)[n - 2], (*graph.y_values)[n - 1]);
        f.set_variable(variable_index::y, wy);
        f.evaluate(err);
        wx = f.variable_value(variable_index::x);
        break;
    case formula_kind::polar_R: {
        const Trealdata& t = *graph.t_values;
        if (t.size < 2)
            return false;
        const extended theta = between(t[t.size - 2], t[t.size - 1]);
        f.set_variable(variable_index::theta, theta);
        f.evaluate(err);
        const extended r = f.variable_value(variable_index::R);
        const extended angle = form.angle_in_degrees ? theta * degree : theta;
        wx = r * maths95::cosine(angle);
        wy = r * maths95::sine(angle);
        break;
    }
    case formula_kind::parametric_x: {
        const Trealdata& t = *graph.t_values;
        if (t.size < 2 || !graph.partner || !graph.partner->formula)
            return false;
        const extended p = between(t[t.size - 2], t[t.size - 1]);
        f.set_variable(variable_index::t, p);
        f.evaluate(err);
        if (err != 0)
            return false;
        wx = f.variable_value(variable_index::x);
        Tformula& g = *graph.partner->formula;
        g.set_variable(variable_index::t, p);
        g.evaluate(err);
        wy = g.variable_value(variable_index::y);
        break;
    }
    default:
        return false;
    }
    return err == 0;
}

} // namespace

bool TForm2::find_asymtote(tpointset& graph, extended& position)
{
    position = 0;
    if (graph.x_values->size < 2)
        return false;
    const Touter_bounds bounds{x_left, x_right, y_bottom, y_top};
    const Tjump_result r = find_jump(
        [&](extended fraction, Tworld_point& p) { return point_between_samples(*this, graph, fraction, p.x, p.y); },
        bounds);
    position = r.position;
    if (!r.jump || !r.refined)
        return r.jump;

    const std::int32_t n = graph.x_values->size;
    const extended ax = (*graph.x_values)[n - 2];
    const extended ay = (*graph.y_values)[n - 2];

    const int kind = graph.formula->formula_kind;
    if ((kind == formula_kind::parametric_x || kind == formula_kind::polar_R) && graph.t_values->size >= 2) {
        Trealdata& t = *graph.t_values;
        const extended ta = t[t.size - 2];
        const extended tb = t[t.size - 1];
        // The parameters at which the three new points were evaluated.
        t.delete_at(t.size - 1);
        t.add(r.f0 * tb + (1 - r.f0) * ta);
        t.add(r.f1 * tb + (1 - r.f1) * ta);
        t.add(r.fb * tb + (1 - r.fb) * ta);
    }

    graph.x_values->delete_at(n - 1);
    graph.y_values->delete_at(n - 1);
    graph.links->delete_at(n - 1);
    graph.pen_status->delete_at(n - 1);
    Tstored_pixels::drop_last(graph);
    // Where the refined sides do not both lie beyond the view (a view taller
    // than the values the search reached), the far side is stored as a break
    // so that no stored segment joins the two sides.
    const bool far_side_breaks = !(bounds.outside(r.p0) && bounds.outside(r.p1));
    bool pb_stored = false;
    for (const Tworld_point* p : {&r.p0, &r.p1, &r.pb}) {
        const bool brk = far_side_breaks && p == &r.p1;
        int px = 0, py = 0, status = brk ? 8 : 1;
        pb_stored = put_line(px, py, p->x, p->y, status, graph, brk);
    }
    off_screen_line(*screen_canvas, ax, ay, r.p0.x, r.p0.y);
    off_screen_line(*screen_canvas, r.p1.x, r.p1.y, r.pb.x, r.pb.y);
    if (pb_stored && bounds.outside(r.pb))
        (*graph.pen_status)[graph.pen_status->size - 1] = 6;
    return true;
}
