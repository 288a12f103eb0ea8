/*
 * Searches a curve's parameter range from 0 to 1, through point_at, for a place where it jumps
 * instead of running on smoothly. Both ends and the middle are evaluated first, a failing
 * parameter being moved up by 0.1 until max_failed_tries are spent. The search then halves its
 * step, keeping the end that the middle point lies nearer to. given_up marks a jump with refined
 * false. A finished search returns the position, the ends it reached and the far end it first
 * evaluated.
 */
#include "plotting/asymptote.h"

#include <cmath>

namespace {

extended distance(const Tworld_point& a, const Tworld_point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A point whose coordinates are not finite counts as a failed evaluation.
bool evaluate_at(const Tpoint_between& point_at, extended f, Tworld_point& p)
{
    // p is written only on success, so a failed try leaves the caller's point as it was.
    if (!std::isfinite(f))
        return false;
    Tworld_point q;
    if (!point_at(f, q) || !std::isfinite(q.x) || !std::isfinite(q.y))
        return false;
    p = q;
    return true;
}

Tjump_result given_up(extended position)
{
    Tjump_result r;
    r.jump = true;
    r.refined = false;
    r.position = position;
    return r;
}

} // namespace

Tjump_result find_jump(const Tpoint_between& point_at, const Touter_bounds& bounds)
{
    using namespace jump_search_limits;

    extended f_lo = 0;
    Tworld_point p0;
    if (!evaluate_at(point_at, f_lo, p0))
        return given_up(0);

    extended f_hi = 1;
    Tworld_point p1;
    int tries = 0;
    while (!evaluate_at(point_at, f_hi, p1)) {
        if (++tries > max_failed_tries)
            return given_up(0);
        f_hi += 0.1L;
    }
    const Tworld_point pb = p1;
    const extended fb = f_hi;
    extended f0 = f_lo, f1 = f_hi;

    extended pos = (f_lo + f_hi) / 2;
    Tworld_point pm;
    tries = 0;
    while (!evaluate_at(point_at, pos, pm)) {
        if (++tries > max_failed_tries)
            return given_up(pos);
        pos += 0.1L;
    }

    // f_hi is mirrored so pos is the middle of f_lo to f_hi, and h is a quarter of that span.
    // Example: pos 0.5 gives f_hi 1 and h 0.25; pos nudged to 0.6 gives f_hi 1.2 and h 0.3.
    f_hi = 2 * pos - f_lo;
    extended h = (pos - f_lo) / 2;

    bool smooth = false;
    for (int halvings = 0;; ++halvings) {
        if (halvings >= max_halvings)
            return given_up(pos);
        const Tworld_point c{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        // Example: ends (0,0) and (10,0) have midpoint (5,0); a middle point (5,1) is 1 from it,
        // nearer than 5, so smooth; (0,1) is about 5.1 away, so not smooth.
        smooth = distance(p0, c) > distance(pm, c);

        if (distance(pm, p1) < distance(pm, p0)) {
            p1 = pm;
            f1 = pos;
            pos -= h;
            f_hi = pos;
        } else {
            p0 = pm;
            f0 = pos;
            pos += h;
            f_lo = pos;
        }

        tries = 0;
        while (!evaluate_at(point_at, pos, pm)) {
            if (++tries > max_failed_tries)
                return given_up(pos);
            // A failed evaluation widens the span by a tenth and retries at its middle.
            f_hi += (f_hi - f_lo) / 10;
            pos = (f_lo + f_hi) / 2;
        }

        h /= 2;
        // The search ends when the middle point looks smooth, both ends lie outside bounds, or the
        // step falls below 1e-10; after max_halvings it gives up instead.
        if (smooth || (bounds.outside(p0) && bounds.outside(p1)) || h < 1e-10L)
            break;
    }

    Tjump_result r;
    r.jump = !smooth;
    r.refined = true;
    r.position = pos;
    r.f_lo = f_lo;
    r.f_hi = f_hi;
    r.p0 = p0;
    r.p1 = p1;
    r.pb = pb;
    r.f0 = f0;
    r.f1 = f1;
    r.fb = fb;
    return r;
}
