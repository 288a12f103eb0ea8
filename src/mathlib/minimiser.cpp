/*
 * Provides 1-based vectors and matrices of extended values and a Powell conjugate-direction
 * minimiser built on them. Size and index faults in Tvector and Tmatrix show an information box,
 * then the call returns or yields 0 instead of throwing. Toptimize::optimise repeats powell_step,
 * which keeps its trial points in the columns of points and its search directions in the columns
 * of directions. Every line_search probe reaches func through evaluate. x is the shared state:
 * optimise reads the start from it, powell_step writes the result back only at the end of a whole
 * step, and optimise restores the start when the objective reports an error.
 */
#include "mathlib/minimiser.h"

#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"

#include <algorithm>
#include <cmath>

namespace {

// Each fault reported through here is followed by a return with a default value, so execution goes
// on.
void report(int number, const char* message)
{
    information_box(number, "-", message);
}

bool finite_value(extended v)
{
    return std::isfinite(v);
}

// to := from + lambda direction (elements 1 .. n).
void move_along(Tvector& to, const Tvector& from, const Tvector& direction, extended lambda)
{
    // Scaling into to before adding means to must not be the same vector as from, since from would
    // be overwritten before it is read.
    vector_scale(to, direction, lambda);
    vector_add(to, from, to);
}

} // namespace

// ---- vectors ------------------------------------------------------------------------

Tvector::Tvector(std::int32_t size)
{
    if (size < 0 || size > max_n) {
        report(800, "attempt to set up invalid vector");
        n = 0;
        return;
    }
    n = size;
    // One extra slot keeps index 0, so n = 3 gives four elements 0 .. 3 and indices 1 .. 3 keep
    // their mathematical numbering.
    elements.assign(static_cast<std::size_t>(n) + 1, 0);
}

void Tvector::put(std::int32_t i, extended value)
{
    if (!valid_index(i)) {
        report(801, "invalid vector parameter");
        return;
    }
    elements[static_cast<std::size_t>(i)] = value;
}

extended Tvector::get(std::int32_t i) const
{
    if (!valid_index(i)) {
        report(802, "invalid vector parameter");
        return 0;
    }
    return elements[static_cast<std::size_t>(i)];
}

void vector_add(Tvector& a, const Tvector& b, const Tvector& c)
{
    if (a.n != b.n || a.n != c.n) {
        report(818, "incompatible vectors (add)");
        return;
    }
    // A vector that failed to be made has n = 0: the loop is empty.
    for (std::size_t i = 1; i < a.elements.size(); ++i)
        a.elements[i] = b.elements[i] + c.elements[i];
}

void vector_scale(Tvector& a, const Tvector& b, extended s)
{
    if (a.n != b.n) {
        report(819, "incompatible vectors (mult)");
        return;
    }
    for (std::size_t i = 1; i < a.elements.size(); ++i)
        a.elements[i] = b.elements[i] * s;
}

// ---- matrices -----------------------------------------------------------------------

bool Tmatrix::valid_size(std::int32_t rows, std::int32_t cols)
{
    // The product is formed in 64 bits, so large bounds cannot overflow before the comparison. A
    // square n × n matrix fits for n = 243 (244 × 244 = 59536) but not for n = 244 (245 × 245 =
    // 60025).
    return rows >= 0 && cols >= 0 &&
           (static_cast<std::int64_t>(rows) + 1) * (static_cast<std::int64_t>(cols) + 1) <= max_elements;
}

Tmatrix::Tmatrix(std::int32_t r, std::int32_t c)
{
    if (!valid_size(r, c)) {
        report(805, "invalid size matrix");
        return;
    }
    rows = r;
    cols = c;
    elements.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(cols) + 1), 0);
}

void Tmatrix::put(std::int32_t r, std::int32_t c, extended value)
{
    if (!valid_index(r, c)) {
        report(806, "matrix element out of bounds");
        return;
    }
    // Storage is row-major over cols + 1 columns: with cols = 3, element (2, 1) sits at 2 × 4 + 1
    // = 9.
    elements[offset(r, c)] = value;
}

extended Tmatrix::get(std::int32_t r, std::int32_t c) const
{
    if (!valid_index(r, c)) {
        report(807, "matrix element out of bounds");
        return 0;
    }
    return elements[offset(r, c)];
}

void Tmatrix::put_column(std::int32_t c, const Tvector& v)
{
    if (!valid_index(0, c)) {
        report(810, "matrix out of bounds");
        return;
    }
    // Besides a matching n, v must really hold element rows, which a vector whose construction
    // failed (n = 0, no elements) does not. Row 0 is copied too.
    if (v.n != rows || !v.valid_index(rows)) {
        report(811, "incompatible matrix and vector");
        return;
    }
    for (std::int32_t i = 0; i <= rows; ++i)
        elements[offset(i, c)] = v.elements[static_cast<std::size_t>(i)];
}

void Tmatrix::get_column(std::int32_t c, Tvector& v) const
{
    if (!valid_index(0, c)) {
        report(814, "matrix out of bounds");
        return;
    }
    if (v.n != rows || !v.valid_index(rows))
        fatal_error("incompatible matrix and vector");
    for (std::int32_t i = 0; i <= rows; ++i)
        v.elements[static_cast<std::size_t>(i)] = elements[offset(i, c)];
}

// ---- the minimiser ------------------------------------------------------------------

Toptimize::Toptimize(std::int32_t size, QWidget* window) : x(0), points(0, 0), directions(0, 0), form(window)
{
    // Checked before anything is made, so that a size too large is one message.
    if (size < 0 || size > Tvector::max_n || !Tmatrix::valid_size(size, size)) {
        report(815, "Error occured creating optimise object");
        return;
    }
    // x, points and directions are replaced only after the check passes. A failed object keeps the
    // 0-sized members from the initialiser list, and usable_ stays false.
    n = size;
    x = Tvector(n);
    points = Tmatrix(n, n);
    directions = Tmatrix(n, n);
    usable_ = true;
}

Toptimize::~Toptimize() = default;

extended Toptimize::func(Tvector& v, int&)
{
    // Only elements 1 .. 3 are used. At (7, 6, 5) each residual is 0; for e3 this is 175 + 30 + 5
    // − 210.
    const extended x1 = v.get(1), x2 = v.get(2), x3 = v.get(3);
    const extended e1 = 4 * x1 - 2 * x2 + x3 - 21;
    const extended e2 = x1 + x2 + x3 - 18;
    const extended e3 = 25 * x1 + 5 * x2 + x3 - 210;
    return e1 * e1 + e2 * e2 + e3 * e3;
}

extended Toptimize::evaluate(Tvector& point, int& err)
{
    // Every objective call of the minimiser passes through here, so the count includes line-search
    // probes as well as optimise's own calls.
    ++evaluations;
    return func(point, err);
}

void Toptimize::optimise(int& err, int max_iterations)
{
    err = 0;
    if (!usable_) {
        err = 1;
        return;
    }
    const Tvector start = x;
    int i = 0;
    extended f = evaluate(x, err);
    try {
        for (;;) {
            const extended f_old = f;
            powell_step(err);
            if (err != 0) {
                x = start;
                if (halted())
                    return;
                information_box(820,
                                "Try changing some of the dummy variables manually and then re-optimizing. Also "
                                "make sure your equation does not return errors for different dummy variable "
                                "values.",
                                "Kurvex unable to optimize curve");
                return;
            }
            // The flag of this evaluation is what the caller sees after the last pass.
            f = evaluate(x, err);
            ++i;
            // Both the previous and the current value must be below 1e-15 to stop on smallness;
            // one tiny value alone goes on to the relative test.
            if (std::fabs(f) < 1e-15L && std::fabs(f_old) < 1e-15L)
                break;
            // i is checked only after a step, so a max_iterations of 0 or less still runs one
            // powell_step.
            if (i >= max_iterations)
                break;
            // A relative change that cannot be formed (a value 0 or not
            // finite) ends the minimisation at the point reached.
            const extended smaller = std::min(std::fabs(f_old), std::fabs(f));
            if (!(smaller > 0) || !finite_value(smaller))
                break;
            // Example: f_old = 2 and f = 1.999 give 0.001 / 1.999 ≈ 0.0005, which is under 0.001,
            // so the loop stops.
            const extended change = std::fabs(f_old - f) / smaller;
            if (!finite_value(change) || change < 0.001L)
                break;
        }
    } catch (const EError&) {
        // A failure of the arithmetic inside the repetitions: x holds the
        // point reached by the last whole step.
    }
}

void Toptimize::powell_step(int& err)
{
    // Each step starts again from the unit directions in columns 1 .. n, so directions built in
    // one step are not carried into the next.
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = 1; j <= n; ++j)
            directions.put(i, j, i == j ? 1 : 0);
    // Column 0 of points holds the cycle's base point, and column k holds the point after the k-th
    // line search.
    points.put_column(0, x);

    Tvector p(n), d(n), moved(n);
    for (std::int32_t cycle = 0; cycle < n; ++cycle) {
        for (std::int32_t k = 1; k <= n; ++k) {
            points.get_column(k - 1, p);
            directions.get_column(k, d);
            const extended lambda = line_search(p, d, err, 1e-4L);
            // On an objective error the step ends at once, before x is written.
            if (err != 0)
                return;
            move_along(moved, p, d, lambda);
            points.put_column(k, moved);
        }
        // The directions move down one; the last is the cycle's net displacement.
        for (std::int32_t j = 1; j < n; ++j) {
            directions.get_column(j + 1, d);
            directions.put_column(j, d);
        }
        points.get_column(n, p);
        points.get_column(0, moved);
        vector_scale(moved, moved, -1);
        vector_add(d, p, moved);
        directions.put_column(n, d);

        points.get_column(n, p);
        directions.get_column(n, d);
        // This extra search along the new direction produces the base point of the next cycle.
        const extended lambda = line_search(p, d, err, 1e-4L);
        if (err != 0)
            return;
        move_along(moved, p, d, lambda);
        points.put_column(0, moved);
    }
    points.get_column(0, x);
}

extended Toptimize::line_search(const Tvector& start, const Tvector& direction, int& err, extended h)
{
    err = 0;
    extended t = 0;
    // With h = 1e-4 the tolerance starts at 1e-7.
    extended tolerance = h / 1000;
    int counter = 10;
    Tvector trial(n);
    const auto g = [&](extended s) {
        move_along(trial, start, direction, s);
        return evaluate(trial, err);
    };

    // Every failure (a value that is not finite, a pass beyond the bound)
    // gives the last accepted t.
    for (int pass = 0; pass < max_line_search_passes; ++pass) {
        // counter reaches −1 on pass 10 and then every 11 passes, each time multiplying tolerance
        // by 10, so long searches end on a looser test.
        if (--counter < 0) {
            counter = 10;
            tolerance *= 10;
        }
        const extended f0 = g(t);
        if (err != 0 || !finite_value(f0))
            return t;
        const extended fm = g(t - h);
        if (err != 0 || !finite_value(fm))
            return t;
        const extended fp = g(t + h);
        if (err != 0 || !finite_value(fp))
            return t;

        // a is half the central second difference, the s² coefficient of the parabola through the
        // three values. With f(t) = (t − 1)², t = 0 and h = 1e-4, a = 2e-8 / 2e-8 = 1.
        const extended a = (fp - 2 * f0 + fm) / (2 * h * h);
        if (!finite_value(a))
            return t;
        extended s = 0;
        int refused = 0;
        if (a < 0) {
            // No minimum ahead on the parabola: a step downhill, bounded.
            s = safe_divide(refused, 2 * h * fm, fm - fp);
            if (refused != 0)
                s = 2 * h * fm;
            if (std::fabs(s) > std::fabs(100 * fm))
                s = std::copysign(100 * std::fabs(fm), s);
        } else if (std::fabs(a) <= 1e-30L) {
            // A curvature this close to 0 gives no usable vertex, so the current t is kept.
            return t;
        } else {
            // The vertex lies (fm − fp) / (4 a h) from t. In the example above fm − fp = 0.0004,
            // so s = 0.0004 / (4 × 1 × 1e-4) = 1, the exact minimum.
            s = safe_divide(refused, fm - fp, 4 * a * h);
            if (refused != 0)
                s = fm - fp;
        }
        if (!finite_value(s))
            return t;

        // Halving until the value improves, at most 21 trials; errors of
        // these trials are left in err for the caller.
        extended t_new = t, f_new = f0;
        int trials = 0;
        do {
            t_new = t + s;
            f_new = g(t_new);
            if (!finite_value(f_new) || !finite_value(t_new))
                return t;
            s /= 2;
            ++trials;
        } while (f_new >= f0 && trials < 21);
        // After 21 trials the latest trial t is returned without further passes.
        if (trials >= 21)
            return t_new;
        // A move shorter than tolerance counts as converged.
        if (std::fabs(t_new - t) < tolerance)
            return t_new;
        t = t_new;
    }
    return t;
}
