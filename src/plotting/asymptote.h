#pragma once

// The jump-or-turn test that the tracers run where a traced curve changes
// direction, as a routine over "the curve's point at fraction f between the
// last two stored samples". The main window's find_asymtote wraps it and
// adjusts the stored points on a jump.

#include "mathlib/extended.h"

#include <functional>

struct Tworld_point {
    extended x = 0;
    extended y = 0;
};

// The outer bounds of the view (x_left .. x_right, y_bottom .. y_top).
struct Touter_bounds {
    extended x_left = 0;
    extended x_right = 0;
    extended y_bottom = 0;
    extended y_top = 0;

    bool outside(const Tworld_point& p) const
    {
        return p.x < x_left || p.x > x_right || p.y < y_bottom || p.y > y_top;
    }
};

// The curve's point at fraction f between the two samples (0 the first, 1 the
// second, above 1 extrapolated); false when the formula fails there.
using Tpoint_between = std::function<bool(extended f, Tworld_point& p)>;

struct Tjump_result {
    bool jump = false;
    // False when the refinement did not run to its end (the first sample
    // failed, or the curve could not be evaluated near the samples within the
    // retry limit): the stored points are then left as they are.
    bool refined = false;
    extended position = 0; // the final trial fraction
    extended f_lo = 0;   // the search's lower and upper fractions at its end
    extended f_hi = 0;
    Tworld_point p0, p1; // the two sides of the refined bracket
    Tworld_point pb;     // the curve at the first fraction from 1 on that evaluated
    // The fractions at which p0, p1 and pb were evaluated. The search moves
    // f_lo and f_hi to its next trial as it takes a bracket end, so they can
    // differ from these by the last step.
    extended f0 = 0;
    extended f1 = 0;
    extended fb = 0;
};

// Limits that bound every loop of the search. A failed evaluation moves the
// trial fraction on by a tenth (or widens the bracket by a tenth) and tries
// again, at most max_failed_tries times in a row; the refinement halves its
// step at most max_halvings times (it ends anyway once the step is below
// 1e-10, after about 32 halvings from 0.25).
namespace jump_search_limits {
constexpr int max_failed_tries = 100;
constexpr int max_halvings = 64;
} // namespace jump_search_limits

// Decides whether the curve jumps between the two samples:
// - P0 at f_lo = 0 (a failure there is a jump, nothing refined); P1 and Pb at
//   f_hi = 1, moved on by 0.1 while the formula fails; Pm at the middle, moved
//   on by 0.1 while it fails; then f_hi := 2 pos - f_lo, h := (pos - f_lo) / 2.
// - Each round: smooth := Pm lies strictly inside the circle on the chord
//   P0 P1; the bracket end nearer to Pm takes Pm (P1 when strictly nearer,
//   else P0) and pos moves by h away from it; Pm is evaluated again (the
//   bracket widened by a tenth while that fails); h halves.
// - The rounds end when smooth, when both P0 and P1 lie outside the bounds, or
//   when h < 1e-10; the result is a jump exactly when the last round found the
//   curve not smooth.
// When a retry or halving limit is reached the result is a jump with refined
// false: a curve that cannot be followed between two samples is not joined.
Tjump_result find_jump(const Tpoint_between& point_at, const Touter_bounds& bounds);
