// The tracers of polar curves R = f(theta) and theta = f(R).
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "plotting/parameter_trace.h"

#include <cmath>

namespace {

constexpr extended degree = 3.14159265358979323846L / 180;

// The point at distance r and angle theta (in degrees when so set).
void polar_point(const TForm2& form, extended r, extended theta, extended& x, extended& y)
{
    const extended angle = form.angle_in_degrees ? theta * degree : theta;
    // One argument reduction for both (the same values as cosl and sinl).
    long double s = 0, c = 0;
    sincosl(angle, &s, &c);
    x = r * c;
    y = r * s;
}

// R from theta; the turn test follows R itself.
class Tpolar_trace final : public Tparameter_trace {
public:
    using Tparameter_trace::Tparameter_trace;

protected:
    bool point_at(extended theta, extended& x, extended& y) override
    {
        Tformula& f = *graph_.formula;
        f.set_variable(variable_index::theta, theta);
        int err = 0;
        f.evaluate(err);
        if (err != 0)
            return false;
        const extended r = f.variable_value(variable_index::R);
        polar_point(form_, r, theta, x, y);
        previous_r_ = r_;
        r_ = r;
        return true;
    }

    bool turned() override
    {
        const bool now = previous_r_ < r_;
        const bool changed = now != r_rising_;
        r_rising_ = now;
        return changed;
    }

    bool closes_before_cosine_test() const override { return true; }

    Tvisibility_messages messages(extended, extended) const override
    {
        const QString more = "the angle range for polar coordinates from the Axes/change scale... dialog box";
        return {"No points plotted for polar coordinate graph",
                "You may need to change " + more,
                &form_.show_polar_no_points,
                "Most of polar coordinate graph is off screen area",
                "It may help to change " + more,
                &form_.show_polar_off_screen};
    }

private:
    extended r_ = 0;          // R of the last sample that evaluated
    extended previous_r_ = 0; // and of the one before it
    bool r_rising_ = false;
};

} // namespace

void TForm2::rfq(tpointset& graph)
{
    if (!graph.formula)
        return;
    Tpolar_trace(*this, graph).run(theta_min, theta_max);
}

void TForm2::qfr(tpointset& graph)
{
    if (!graph.formula || !graph.x_values || !graph.t_values || !graph.links)
        return;
    Tformula& f = *graph.formula;
    // The farthest corner of the outer bounds.
    const extended far_x = std::fabs(x_left) > std::fabs(x_right) ? x_left : x_right;
    const extended far_y = std::fabs(y_bottom) > std::fabs(y_top) ? y_bottom : y_top;
    const extended r_max = std::hypot(far_x, far_y);

    Tparameter_sweep sweep(-r_max, r_max, array_initial_size, 10, 0);
    graph.param_start = -r_max;
    graph.param_step = sweep.step();
    platform::Canvas& window = canvas();
    for (; sweep.more(); sweep.advance()) {
        const extended r = sweep.value();
        f.set_variable(variable_index::R, r);
        int err = 0;
        f.evaluate(err);
        eval_error = static_cast<unsigned char>(err != 0);
        if (err == 0) {
            extended x = 0, y = 0;
            polar_point(*this, r, f.variable_value(variable_index::theta), x, y);
            const bool after_failure = prev_eval_error != 0;
            int status = after_failure ? point_status::brk : point_status::drawn;
            int px = 0, py = 0;
            if (put_line(px, py, x, y, status, graph, after_failure)) {
                // Each point keeps the R it was computed at, for the values
                // between samples.
                if (graph.t_values->add(r)) {
                    if (status == point_status::pen_up || status == point_status::brk)
                        window.moveto(px, py);
                    else
                        window.lineto(px, py);
                } else {
                    take_back_point(graph);
                }
            }
        }
        prev_eval_error = eval_error;
    }
    Tintdata& links = *graph.links;
    if (links.size > 0) {
        links[links.size - 1] = point_link::last;
        links[0] = point_link::first;
    }
}
