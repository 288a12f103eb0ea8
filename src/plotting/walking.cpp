// Walking along the samples of a plotted graph in curve order, the graph's
// exact point between two samples, and the smoothness test built on it.
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/circular.h"
#include "mathlib/maths95.h"
#include "plotwindow/lines.h"

#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// Turns degrees into radians for polar points when the formula's settings count angles in degrees.
constexpr extended degree = 3.14159265358979323846L / 180;
// The distance in t on either side of the tested point at which smooth_secant samples the curve.
constexpr extended secant_offset = 1e-5L;
// The largest sine magnitude from sin_between that still counts the three points as one smooth
// run.
constexpr extended smooth_sine = 0.2L;

const char* const beyond_end_message = "Attempt to find solution beyond end of line";

// With no x array the count is 0, so the index walks below reject every index.
std::int32_t sample_count(const tpointset& g)
{
    return g.x_values ? g.x_values->size : 0;
}

// Writes v into variable in of f, evaluates f and reads variable out. The
// formula's error byte goes to error_byte; true when it is clear.
bool evaluate_at(Tformula& f, int in, extended v, int out, extended& result, std::uint8_t& error_byte)
{
    f.set_variable(in, v);
    int err = 0;
    f.evaluate(err);
    error_byte = static_cast<std::uint8_t>(err);
    // The output variable is read even when evaluation failed, so callers get whatever the formula
    // holds and must check the return value.
    result = f.variable_value(out);
    return err == 0;
}

extended between(extended u, extended t, extended va, extended vb)
{
    return u * va + t * vb;
}

} // namespace

// A link entry of point_link::last ends the curve, and a non-negative link below i jumps back:
// links[7] = 2 makes the next sample 3. Otherwise the next sample is i + 1, and any result outside
// the samples becomes -1.
std::int32_t tpointset::next_index(std::int32_t i) const
{
    const std::int32_t count = sample_count(*this);
    // An index beyond the samples has no link entry to read.
    if (i < 0 || i >= count)
        return -1;
    const std::int32_t link = (*links)[i];
    std::int32_t candidate = i + 1;
    if (link == point_link::last)
        candidate = -1;
    else if (link >= 0 && link < i)
        candidate = link + 1;
    return candidate < 0 || candidate >= count ? -1 : candidate;
}

// point_link::first ends the curve, and any non-negative link jumps: links[3] = 7 makes the
// previous sample 6.
std::int32_t tpointset::prev_index(std::int32_t i) const
{
    const std::int32_t count = sample_count(*this);
    if (i < 0 || i >= count)
        return -1;
    const std::int32_t link = (*links)[i];
    std::int32_t candidate = i - 1;
    if (link == point_link::first)
        candidate = -1;
    else if (link >= 0)
        candidate = link - 1;
    return candidate < 0 || candidate >= count ? -1 : candidate;
}

// Walks |n| samples forward for positive n and backward for negative n. A walk that runs off the
// curve gives -1 with err 1. For n = 0, i comes back unchecked.
std::int32_t tpointset::step_index(std::int32_t i, std::int32_t n, int& err) const
{
    err = 0;
    if (n == 0)
        return i;
    // Taken in long long, so n at the lowest int32 value has a magnitude that fits. A walk longer
    // than the sample count is refused before any step.
    const long long steps = std::llabs(static_cast<long long>(n));
    if (steps > sample_count(*this)) {
        err = 1;
        return -1;
    }
    try {
        std::int32_t j = i;
        for (long long k = 0; k < steps && j != -1; ++k)
            j = n > 0 ? next_index(j) : prev_index(j);
        if (j == -1)
            err = 1;
        return j;
    } catch (const std::exception&) {
        err = 1;
        return -1;
    }
}

// Gives the graph's point at fraction t from sample a toward its successor. err is 1 when there is
// no successor or no formula, and 2 when the successor, reached by a link, lies before a.
void tpointset::eval_between(extended& wx, extended& wy, std::int32_t a, extended t, int& err)
{
    err = 0;
    const std::int32_t b = next_index(a);
    if (b == -1) {
        information_box(130, "It may help to change the range if you are using parametric equations or polar "
                             "coordinates.",
                        beyond_end_message);
        err = 1;
        return;
    }
    if (b < a) {
        information_box(131, "-", beyond_end_message);
        err = 2;
        return;
    }
    if (!formula) {
        err = 1;
        return;
    }
    // Puts the variables back to their snapshot first, so the evaluation sees the values the graph
    // was plotted with.
    restore_variables();
    point_between(wx, wy, a, b, t, err);
}

// The independent value is interpolated between the two samples and the formula is evaluated
// there. err is 1 on a failed evaluation and 3 when a differential-equation walk runs off.
void tpointset::point_between(extended& wx, extended& wy, std::int32_t a, std::int32_t b, extended t, int& err)
{
    namespace vi = variable_index;
    Tformula& f = *formula;
    const extended u = 1 - t;
    const Trealdata& xs = *x_values;
    const Trealdata& ys = *y_values;
    const auto polar = [&](extended R, extended theta) {
        if (f.evaluation_settings().angle_in_degrees)
            theta *= degree;
        wx = R * maths95::cosine(theta);
        wy = R * maths95::sine(theta);
    };

    switch (f.formula_kind) {
    case formula_kind::x_of_y: {
        const extended yv = between(u, t, ys[a], ys[b]);
        extended xv = 0;
        if (!evaluate_at(f, vi::y, yv, vi::x, xv, compile_error))
            err = 1;
        wx = xv;
        wy = yv;
        break;
    }
    case formula_kind::y_of_x: {
        const extended xv = between(u, t, xs[a], xs[b]);
        extended yv = 0;
        if (!evaluate_at(f, vi::x, xv, vi::y, yv, compile_error))
            err = 1;
        wx = xv;
        wy = yv;
        break;
    }
    case formula_kind::polar_R: {
        const extended th = between(u, t, (*t_values)[a], (*t_values)[b]);
        extended Rv = 0;
        if (!evaluate_at(f, vi::theta, th, vi::R, Rv, compile_error))
            err = 1;
        polar(Rv, th);
        break;
    }
    case formula_kind::polar_theta: {
        // Its tracer stores R beside each sample: failed samples are skipped,
        // so sample a need not lie at param_start + a * param_step.
        const extended Rv = between(u, t, (*t_values)[a], (*t_values)[b]);
        extended th = 0;
        if (!evaluate_at(f, vi::R, Rv, vi::theta, th, compile_error))
            err = 1;
        polar(Rv, th);
        break;
    }
    // The parameter comes from the stored t values. x comes from this formula and y from the
    // partner's formula, and a missing partner sets err to 1.
    case formula_kind::parametric_x: {
        const extended p = between(u, t, (*t_values)[a], (*t_values)[b]);
        extended xv = 0, yv = 0;
        if (!evaluate_at(f, vi::t, p, vi::x, xv, compile_error))
            err = 1;
        if (!partner || !partner->formula)
            err = 1;
        else if (!evaluate_at(*partner->formula, vi::t, p, vi::y, yv, compile_error))
            err = 1;
        wx = xv;
        wy = yv;
        break;
    }
    case formula_kind::implicit: {
        extended xv = between(u, t, xs[a], xs[b]);
        extended yv = between(u, t, ys[a], ys[b]);
        // Scaled to the chord between the samples: from (0, 0) to (3, 4) it gives (3 + 4) / 1000 =
        // 0.007.
        const extended h = (std::fabs(xs[a] - xs[b]) + std::fabs(ys[a] - ys[b])) / 1000;
        int refine_err = 0;
        refine_onto_implicit_curve(xv, yv, h, refine_err);
        if (refine_err != 0)
            err = 1;
        wx = xv;
        wy = yv;
        break;
    }
    case formula_kind::first_order_de:
    case formula_kind::second_order_de: {
        // Whole samples: t's integer part steps along the curve, its
        // fraction interpolates the chord there.
        const std::int32_t d = floor_int(t);
        int e_err = 0, f_err = 0;
        const std::int32_t e = step_index(a, d, e_err);
        const std::int32_t g = step_index(b, d, f_err);
        if (e_err != 0 || f_err != 0) {
            err = 3;
            return;
        }
        const extended fp = t - d;
        wx = between(1 - fp, fp, xs[e], xs[g]);
        wy = between(1 - fp, fp, ys[e], ys[g]);
        break;
    }
    default:
        break; // no formula, a parametric y half, an assignment: nothing to compute
    }
}

// Samples the curve just before, just after and at t. Only a small sine there yields a line
// through the outer two points. Any failed evaluation also clears ok, though the line is still
// built.
void tpointset::smooth_secant(Tymxc& line, std::int32_t a, extended t, bool& ok)
{
    ok = true;
    extended x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    int err1 = 0, err2 = 0, err3 = 0;
    eval_between(x1, y1, a, t - secant_offset, err1);
    eval_between(x3, y3, a, t + secant_offset, err3);
    eval_between(x2, y2, a, t, err2);
    int sine_err = 0;
    const extended s = sin_between(sine_err, x1, y1, x2, y2, x3, y3);
    // A NaN sine fails this comparison and so falls to the else branch.
    if (std::fabs(s) <= smooth_sine) {
        int line_err = 0;
        line = Tymxc(false, x1, y1, x1, y1, x3, y3, line_err);
        if (err1 != 0 || err2 != 0 || err3 != 0 || sine_err != 0 || line_err != 0)
            ok = false;
    } else {
        ok = false; // a corner, or no sine at all (NaN)
    }
}
