// The nearest segment of a plotted graph to a pixel, and the nearest point of
// the true curve to a world point, refined between samples.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace {

constexpr extended unmeasured = 99999999;  // a segment that cannot be measured
constexpr extended not_pickable = 9999;    // a graph that cannot be picked
constexpr extended nothing_found = 1e200L; // no nearest point
constexpr extended golden_stop = 1e-8L;
constexpr int golden_max_rounds = 60;      // the bracket is below 1e-8 after 39

const char* const consecutive_more_info = "Are you sure the operation you are attempting is possible.";

std::int32_t sample_count(const tpointset& g)
{
    return g.x_values ? g.x_values->size : 0;
}

// A finite value beats a non-finite one; otherwise the smaller strictly.
bool nearer(extended d, extended best)
{
    return std::isfinite(d) && (!std::isfinite(best) || d < best);
}

} // namespace

namespace {

// The pixel positions of the ends of segment i of g (sample i to
// step_index(i, 1)); false for a segment that cannot be measured or ends in
// a pen-up or break.
bool segment_ends(const tpointset& g, std::int32_t i, const TForm3& form, extended& x1, extended& y1, extended& x2,
                  extended& y2)
{
    const std::int32_t count = sample_count(g);
    if (i < 0 || i > count - 2)
        return false;
    try {
        int err = 0;
        const std::int32_t j = g.step_index(i, 1, err);
        if (err != 0)
            return false;
        const int status = (*g.pen_status)[j];
        if (status == point_status::pen_up || status == point_status::brk)
            return false;
        int e1 = 0, e2 = 0, e3 = 0, e4 = 0;
        x1 = form.rscreenx((*g.x_values)[i], e1);
        y1 = form.rscreeny((*g.y_values)[i], e2);
        x2 = form.rscreenx((*g.x_values)[j], e3);
        y2 = form.rscreeny((*g.y_values)[j], e4);
        return e1 == 0 && e2 == 0 && e3 == 0 && e4 == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Ends within this many pixels of the point are measured quickly; the
// quick measure is then far more exact than the margin it is read with.
constexpr extended quick_reach = 1e5L;
constexpr extended quick_margin = 1e-6L; // pixels

} // namespace

extended tpointset::segment_distance(std::int32_t i, std::int32_t px, std::int32_t py, const TForm3& form) const
{
    extended x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!segment_ends(*this, i, form, x1, y1, x2, y2))
        return unmeasured;
    const extended d = point_line_distance(true, x1, y1, x2, y2, px, py);
    return std::isnan(d) ? unmeasured : d;
}

bool tpointset::segment_within(std::int32_t i, std::int32_t px, std::int32_t py, const TForm3& form,
                               extended limit) const
{
    extended x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!segment_ends(*this, i, form, x1, y1, x2, y2))
        return unmeasured <= limit;
    // The square of the distance to the segment by its nearest point, read
    // beside the limit with a margin; only a distance within the margin of
    // the limit is measured as segment_distance measures it.
    const extended wx = px - x1, wy = py - y1, dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(wx) <= quick_reach && std::fabs(wy) <= quick_reach && std::fabs(dx) <= 2 * quick_reach &&
        std::fabs(dy) <= 2 * quick_reach && limit > quick_margin && limit < quick_reach) {
        const extended l2 = dx * dx + dy * dy;
        const extended t = l2 > 0 ? std::clamp((wx * dx + wy * dy) / l2, extended(0), extended(1)) : extended(0);
        const extended ex = wx - t * dx, ey = wy - t * dy;
        const extended q = ex * ex + ey * ey;
        const extended nearer = limit - quick_margin, farther = limit + quick_margin;
        if (q <= nearer * nearer)
            return true;
        if (q >= farther * farther)
            return false;
    }
    const extended d = point_line_distance(true, x1, y1, x2, y2, px, py);
    return (std::isnan(d) ? unmeasured : d) <= limit;
}

void tpointset::nearest_segment(std::int32_t& seg, extended& dist, std::int32_t px, std::int32_t py,
                                const TForm2& form) const
{
    if (is_partner || (formula && formula->formula_kind == formula_kind::assignment)) {
        seg = -1;
        dist = not_pickable;
        return;
    }
    const std::int32_t count = sample_count(*this);
    // No segment: nothing is read.
    if (count < 2) {
        seg = 0;
        dist = unmeasured;
        return;
    }
    const std::int32_t last = count - 2;
    const auto d = [&](std::int32_t i) { return segment_distance(i, px, py, form); };
    const auto full_scan = [&] {
        seg = 0;
        dist = d(0);
        for (std::int32_t i = 1; i <= last; ++i) {
            const extended di = d(i);
            if (di < dist) {
                seg = i;
                dist = di;
            }
        }
    };

    // A stride below 1 would never move the coarse scan on.
    const std::int32_t s = form.scan_interval < 1 ? 1 : form.scan_interval;
    if (s == 1) {
        full_scan();
        return;
    }

    std::int32_t best = 0;
    extended best_d = d(0);
    for (std::int64_t i = s; i <= last; i += s) {
        const extended di = d(static_cast<std::int32_t>(i));
        if (di < best_d) {
            best = static_cast<std::int32_t>(i);
            best_d = di;
        }
    }
    if (best == 0 && last > 0) {
        const extended dl = d(last);
        if (dl < best_d) {
            best = last;
            best_d = dl;
        }
    }

    std::int64_t lo64 = static_cast<std::int64_t>(best) - s;
    std::int64_t hi64 = static_cast<std::int64_t>(best) + s;
    std::int32_t lo = lo64 <= 0 ? 0 : static_cast<std::int32_t>(lo64);
    std::int32_t hi = hi64 >= last ? last : static_cast<std::int32_t>(hi64);
    extended d_lo = d(lo), d_hi = d(hi);
    // With fewer than two segments between them the two ends are compared as
    // they are: the shrinking step would drop hi even where it is nearer.
    if (hi - lo >= 2) {
        std::int32_t q = (3 * lo + hi) / 4;
        std::int32_t m = (lo + hi) / 2;
        extended d_q = d(q), d_m = d(m);
        // The interval halves about every two rounds; the bound is a guard.
        for (int round = 0; hi - lo >= 2 && round < 4 * 64; ++round) {
            if (d_q < d_m || (m == q && d_lo < d_hi) || lo == m) {
                hi = m;
                d_hi = d_m;
                m = q;
                d_m = d_q;
                q = (m + lo) / 2;
                d_q = d(q);
            } else {
                lo = q;
                d_lo = d_q;
                q = m;
                d_q = d_m;
                m = (q + hi) / 2;
                d_m = d(m);
            }
        }
    }
    if (d_lo > d_hi) {
        lo = hi;
        d_lo = d_hi;
    }
    seg = lo;
    dist = d_lo;
    if ((*links)[seg] != point_link::ordinary)
        full_scan();
}

void tpointset::check_consecutive(std::int32_t& i, std::int32_t& j, int& status) const
{
    if (j == i + 1) {
        status = 0;
        return;
    }
    if (j > i + 1) {
        status = 1;
        return;
    }
    if (j < i) {
        if ((*links)[i] >= 0)
            i = (*links)[i];
        else if ((*links)[j] >= 0)
            j = (*links)[j];
    }
    status = j == i + 1 ? 0 : 2;
}

void tpointset::golden_refine(extended& frac, extended& dist, extended& cx, extended& cy, std::int32_t start,
                              extended x, extended y, const TForm3& form)
{
    const extended pw = form.pixel_width(), ph = form.pixel_height();
    const extended per_W = 1 / (pw * pw), per_H = 1 / (ph * ph);
    // Nothing changes the value pool between the evaluations: with a good
    // successor the snapshot goes in once. Without one every evaluation
    // reports it, as eval_between does.
    const std::int32_t b = next_index(start);
    const bool walkable = b != -1 && b >= start && formula;
    if (walkable)
        restore_variables();
    // Squared pixel distance to the curve's point (wx, wy) at fraction f; a
    // point that does not evaluate is no candidate.
    const auto D_at = [&](extended f, extended& wx, extended& wy) -> extended {
        int err = 0;
        if (walkable)
            point_between(wx, wy, start, b, f, err);
        else
            eval_between(wx, wy, start, f, err);
        if (err != 0)
            return std::numeric_limits<extended>::infinity();
        const extended ex = x - wx, ey = y - wy;
        return ex * ex * per_W + ey * ey * per_H;
    };
    extended wx = 0, wy = 0;
    const auto D = [&](extended f) { return D_at(f, wx, wy); };

    const extended g = (std::sqrt(5.0L) - 1) / 2;
    extended lo = 0, hi = 1;
    extended p2 = g * g, p3 = g;
    for (int round = 0; hi - lo >= golden_stop && round < golden_max_rounds; ++round) {
        const extended at[4] = {lo, p2, p3, hi};
        int smallest = 0;
        extended best = D(lo);
        for (int k = 1; k < 4; ++k) {
            const extended dk = D(at[k]);
            if (nearer(dk, best)) {
                smallest = k;
                best = dk;
            }
        }
        switch (smallest) {
        case 0: hi = p2; break;
        case 1: hi = p3; break;
        case 2: lo = p2; break;
        default: lo = p3; break;
        }
        p3 = lo + (hi - lo) * g;
        p2 = lo + (p3 - lo) * g;
    }
    frac = (lo + hi) / 2;
    dist = std::sqrt(D_at(frac, cx, cy));
}

void tpointset::extended_close_point(std::int32_t& seg, extended& frac, extended& dist, extended& cx, extended& cy,
                                     extended x, extended y, const TForm2& form, std::int32_t& err)
{
    int out = 0;
    const std::int32_t px = clamp_int(form.screenx(x, out), -9999, 9999);
    const std::int32_t py = clamp_int(form.screeny(y, out), -9999, 9999);
    std::int32_t s = 0;
    extended nearest = 0;
    nearest_segment(s, nearest, px, py, form);

    std::int32_t p = prev_index(s);
    const std::int32_t n = next_index(s);
    const auto fail = [&](int number, const char* message) {
        information_box(number, consecutive_more_info, message);
        seg = s;
        err = 1;
        dist = nothing_found;
    };

    bool before = false, after = false;
    extended f1 = 0, d1 = nothing_found, x1 = 0, y1 = 0;
    extended f2 = 0, d2 = nothing_found, x2 = 0, y2 = 0;
    int status = 0;
    if (p != -1) {
        check_consecutive(p, s, status);
        if (status != 0) {
            fail(122, "Extended close point has failed to find consecutive points");
            return;
        }
        err = 0;
        golden_refine(f1, d1, x1, y1, p, x, y, form);
        before = true;
    }
    if (n != -1) {
        std::int32_t next = n;
        check_consecutive(s, next, status);
        if (status != 0) {
            fail(123, "extended close point has failed to find consecutive points");
            return;
        }
        err = 0;
        golden_refine(f2, d2, x2, y2, s, x, y, form);
        after = true;
    }

    if (after && (!before || !nearer(d1, d2))) {
        seg = s;
        frac = f2;
        dist = d2;
        cx = x2;
        cy = y2;
    } else if (before) {
        seg = p;
        frac = f1;
        dist = d1;
        cx = x1;
        cy = y1;
    } else {
        seg = s;
        dist = nothing_found;
    }
}
