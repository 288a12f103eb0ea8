// The intersection solver: the crossing of two graphs, two straight lines or
// a graph and a line, found on the formulas between the samples. A fast
// search with strict acceptance, a damped fallback that reports each failure
// by code, and the contact point of a tangent or normal with its own graph.
#include "tools/solver.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "platform/cursors.h"
#include "plotwindow/lines.h"
#include "tools/tangent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Counts every point_on call, failed evaluations included.
std::int64_t solve_points_between = 0;

// Measures along the axis where the segment spans more. Example: a=(0,0), b=(4,1), p=(2,5): the x
// span 4 beats the y span 1, so t = 2/4 = 0.5 whatever p's y. A failure of safe_divide is left in
// err.
extended segment_fraction(int& err, extended ax, extended ay, extended bx, extended by, extended px,
                          extended py)
{
    if (std::fabs(bx - ax) > std::fabs(by - ay))
        return safe_divide(err, px - ax, bx - ax);
    return safe_divide(err, py - ay, by - ay);
}

namespace {

// Rounds of the walk from segment to segment before refinement: 50 for the fast search, 100 for
// the fallback.
constexpr int fast_walk_rounds = 50;
constexpr int fallback_walk_rounds = 100;
// eps = 10^exponent, from 1e-15 growing tenfold every so many rounds.
constexpr int first_eps_exponent = -15;
// The fast refinement grows eps tenfold every 20 rounds, so it gives up after 10 growths, i.e. 200
// rounds.
constexpr int fast_eps_rounds = 20;
constexpr int fast_eps_limit_exponent = -5; // the fast refinement fails once eps reaches 1e-5
// The fallback grows eps tenfold every 50 rounds with no limit of its own; the round caps below
// end it.
constexpr int fallback_eps_rounds = 50;
// Rounds after which the damped step h0 * 0.9^n is below 1e-15.
constexpr extended h_factor = 0.9L;
constexpr extended two_graphs_h0 = 0.15L;
// Example: 0.15 × 0.9^310 ≈ 9.8e-16, and 0.9 × 0.9^327 ≈ 9.8e-16.
constexpr int two_graphs_h_rounds = 310;
constexpr extended graph_line_h0 = 0.9L;
constexpr int graph_line_h_rounds = 327;

// A fraction below this counts as the segment's start point itself.
constexpr extended tiny_fraction = 1e-20L;
// Starting value of best_abs_, so remember_best records only fractions smaller than 1e10 in
// magnitude.
constexpr extended best_fraction_limit = 1e10L;
constexpr extended parallel_tolerance = 1e-5L;
constexpr extended strict_pixels = 1e-6L;
constexpr extended coarse_pixels = 1;
// The foot of a point on a shape edge may lie up to 0.001 of the edge's length outside it.
constexpr extended edge_slack = 0.001L;
// After the fallback's round limit, a fraction beyond 10 in this round and the one before means
// the walk is running away.
constexpr extended runaway_fraction = 10;
// Beyond this a fraction has no whole number of segments to step.
constexpr extended step_limit = 2e9L;

// Any fault of a search: the fast search fails, the fallback fails with 112.
struct Tsolve_fault {};

struct Tpoint {
    extended x = 0;
    extended y = 0;
};

// Used in place of an intersection when the lines are nearly parallel.
Tpoint mean(Tpoint a, Tpoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
Tpoint mean(Tpoint a, Tpoint b, Tpoint c, Tpoint d) { return {(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4}; }

// Both ends included: a fraction of exactly 0 or 1 counts as on the segment.
bool in_unit(extended t) { return 0 <= t && t <= 1; }

extended power_of_ten(int exponent) { return std::pow(10.0L, static_cast<extended>(exponent)); }

// Only indices present in both sample arrays count; a graph missing either array has none.
std::int32_t sample_count(const tpointset& g)
{
    return g.x_values && g.y_values ? std::min(g.x_values->size, g.y_values->size) : 0;
}

bool has_sample(const tpointset& g, std::int32_t i) { return i >= 0 && i < sample_count(g); }

// Throws rather than returns, so each caller must run inside a catch for Tsolve_fault, as Tsolve
// and contact_segment do.
Tpoint sample(const tpointset& g, std::int32_t i)
{
    if (!has_sample(g, i))
        throw Tsolve_fault{};
    return {(*g.x_values)[i], (*g.y_values)[i]};
}

// The successor of sample s; behind a join (a successor below s) s moves
// back to the sample before it, so that the segment runs s -> successor.
std::int32_t successor(const tpointset& g, std::int32_t& s)
{
    // Example: s = 10 and next_index gives 4 at a join, so s becomes 3 and the segment is 3 -> 4.
    // A successor of 0 gives s = -1, which has_sample turns into a fault.
    const std::int32_t q = g.next_index(s);
    if (q == -1)
        throw Tsolve_fault{};
    if (q < s)
        s = q - 1;
    if (!has_sample(g, s))
        throw Tsolve_fault{};
    return q;
}

// The line through a and b; false when they coincide.
bool line_through(Tymxc& line, Tpoint a, Tpoint b)
{
    int err = 0;
    line = Tymxc(false, a.x, a.y, a.x, a.y, b.x, b.y, err);
    return err == 0;
}

bool intersect(Tpoint& p, const Tymxc& a, const Tymxc& b)
{
    // A degenerate line meets nothing here, whatever intersect_lines would do with it.
    if (a.degenerate || b.degenerate)
        return false;
    bool fail = false;
    intersect_lines(p.x, p.y, a, b, fail);
    return !fail;
}

extended fraction(Tpoint a, Tpoint b, Tpoint p)
{
    int err = 0;
    const extended t = segment_fraction(err, a.x, a.y, b.x, b.y, p.x, p.y);
    if (err != 0)
        throw Tsolve_fault{};
    return t;
}

// The whole number of segments a fraction lies away: floor(t).
std::int32_t whole_steps(extended t)
{
    // The negated test also rejects NaN. Example: t = -2.3 gives -3, and t = 2.4 gives 2.
    if (!(std::fabs(t) < step_limit))
        throw Tsolve_fault{};
    return floor_int(t);
}

// The graph's point at fraction t along segment s; false when it cannot be computed.
bool point_on(tpointset& g, std::int32_t s, extended t, Tpoint& p)
{
    // Succeeds only when eval_between reports no error and both coordinates are finite.
    int err = 0;
    ++solve_points_between;
    g.eval_between(p.x, p.y, s, t, err);
    return err == 0 && std::isfinite(p.x) && std::isfinite(p.y);
}

// An implicit graph's samples s and q moved onto its curve in place.
void move_onto_curve(tpointset& g, std::int32_t s, std::int32_t q)
{
    // Other formula kinds leave the samples as they are.
    if (!g.formula || g.formula->formula_kind != formula_kind::implicit)
        return;
    const Tpoint a = sample(g, s), b = sample(g, q);
    // Step for the refinement: a thousandth of the segment's taxicab length. Example: samples
    // (0,0) and (3,4) give h = 0.007.
    const extended h = (std::fabs(a.x - b.x) + std::fabs(a.y - b.y)) / 1000;
    // The refined points are written back, so the graph's stored samples s and q change.
    for (const std::int32_t i : {s, q}) {
        Tpoint p = sample(g, i);
        int err = 0;
        g.refine_onto_implicit_curve(p.x, p.y, h, err);
        if (err != 0 || !std::isfinite(p.x) || !std::isfinite(p.y))
            throw Tsolve_fault{};
        (*g.x_values)[i] = p.x;
        (*g.y_values)[i] = p.y;
    }
}

// The damped step: t moves by h in the direction that brings u to 1.
extended damped(extended t, extended u, extended h)
{
    // Moves t a fixed h instead of scaling it by u. Example: t = 0.5, u = 1.2, h = 0.15 gives
    // 0.65; u = 0.8 gives 0.35.
    if (u > 1)
        return t + sign_of(t) * h;
    if (u < 1)
        return t - sign_of(t) * h;
    return t;
}

// A point's distance from a line in pixels; 0 for a vertical line (and for
// a secant that could not be made).
extended pixels_from(const Tymxc& line, Tpoint p, const TForm2& form)
{
    // A zero here can never fail accept_coarse.
    if (line.vertical || line.degenerate)
        return 0;
    return line.distance(p.x, p.y) / form.pixel_size();
}

// Whether a secant through a and b has a direction worth returning: its
// points at least a millionth of a pixel apart (closer ones give a line that
// rounding alone makes vertical or flat).
bool distinct(Tpoint a, Tpoint b, const TForm2& form)
{
    // Each axis is scaled by its own pixel size.
    return std::fabs(a.x - b.x) / form.pixel_width() >= strict_pixels ||
           std::fabs(a.y - b.y) / form.pixel_height() >= strict_pixels;
}

// Whether the point lies beyond the ends of a shape edge.
bool beyond_edge(const Ttangent& line, Tpoint p)
{
    // Only a line marked as wire has ends; any other line never counts as beyond.
    if (!line.wire)
        return false;
    // Example: e = 1.0005 is within the slack, while e = 1.002 lies beyond.
    const extended e = foot_parameter(line.x1, line.y1, line.x2, line.y2, p.x, p.y);
    return e < -edge_slack || e > 1 + edge_slack;
}

// One solve: the two objects, the starting segments and the outputs in the
// order of the references.
class Tsolve {
public:
    // Each ref resolves to a graph if it can, else to a line, else to nothing; a line's end is 0.
    // best_ starts at the given segment, so fail_fast reports that segment when nothing better was
    // seen.
    Tsolve(TForm2& form, std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2)
        : form_(form), ref_{ref1, ref2}, seg_{seg1, seg2}
    {
        for (int i = 0; i < 2; ++i) {
            graph_[i] = form.referenced_graph(ref_[i]);
            line_[i] = graph_[i] ? nullptr : form.referenced_line(ref_[i]);
            end[i] = graph_[i] ? seg_[i] : 0;
            best_[i] = end[i];
        }
    }

    // Any fault leaves code 0 and puts the best-approach segments into end; only two_lines sets a
    // code here.
    void fast()
    {
        ok = true;
        code = 0;
        try {
            if (!known())
                throw Tsolve_fault{};
            // With one graph and one line, the index of the graph picks the side, so outputs keep
            // the order of the references.
            if (graph_[0] && graph_[1])
                fast_two_graphs();
            else if (line_[0] && line_[1])
                two_lines();
            else
                fast_graph_line(graph_[0] ? 0 : 1);
        } catch (const Tsolve_fault&) {
            fail_fast();
        } catch (const EError&) {
            fail_fast();
        }
    }

    // Unlike fast(), every fault ends with solve_code::fault and leaves end as the search last set
    // it.
    void fallback()
    {
        ok = true;
        code = 0;
        try {
            if (!known())
                throw Tsolve_fault{};
            if (graph_[0] && graph_[1])
                fallback_two_graphs();
            else if (line_[0] && line_[1])
                two_lines();
            else
                fallback_graph_line(graph_[0] ? 0 : 1);
        } catch (const Tsolve_fault&) {
            fail(solve_code::fault);
        } catch (const EError&) {
            fail(solve_code::fault);
        }
    }

    // Outputs: the crossing (x, y), each side's segment, each side's last line and each graph's
    // fraction in its segment.
    extended x = 0, y = 0;
    std::int32_t end[2] = {0, 0};
    Tymxc line[2];
    extended frac[2] = {0, 0};
    bool ok = false;
    std::int32_t code = 0;

private:
    // Both references must name a graph or a line.
    bool known() const { return (graph_[0] || line_[0]) && (graph_[1] || line_[1]); }

    void fail(int c)
    {
        ok = false;
        code = c;
    }
    // The fast search's failure: each graph's segment of best approach.
    void fail_fast()
    {
        ok = false;
        for (int i = 0; i < 2; ++i)
            end[i] = graph_[i] ? best_[i] : 0;
    }
    // Keeps the segment whose crossing fraction was smallest in magnitude; strict, so on a tie the
    // earlier segment stays.
    void remember_best(int i, std::int32_t s, extended t)
    {
        if (std::fabs(t) < best_abs_[i]) {
            best_abs_[i] = std::fabs(t);
            best_[i] = s;
        }
    }
    void result(Tpoint p)
    {
        x = p.x;
        y = p.y;
    }
    // Sets the failure unless every pixel measure is within 1 pixel; a measure
    // above 1e-6 pixel gives the approximate code.
    void accept_coarse(std::initializer_list<extended> measures)
    {
        // The negated test also fails NaN. Example: worst 0.3 gives approximate, 1e-7 leaves the
        // code, 1.5 gives not_found.
        const extended worst = std::max(measures);
        if (!(worst <= coarse_pixels))
            fail(solve_code::not_found);
        else if (worst > strict_pixels)
            code = solve_code::approximate;
    }

    void fast_two_graphs();
    void fallback_two_graphs();
    void fast_graph_line(int gi);
    void fallback_graph_line(int gi);
    void two_lines();

    TForm2& form_;
    std::int32_t ref_[2];
    std::int32_t seg_[2];
    tpointset* graph_[2] = {nullptr, nullptr};
    Ttangent* line_[2] = {nullptr, nullptr};
    std::int32_t best_[2] = {0, 0};
    extended best_abs_[2] = {best_fraction_limit, best_fraction_limit};
};

// First walks both graphs: crosses the chords of the current segments and steps each graph
// floor(t) segments until both fractions lie in [0,1] or 50 rounds pass. Then refines by secants
// on the formulas.
void Tsolve::fast_two_graphs()
{
    tpointset& g1 = *graph_[0];
    tpointset& g2 = *graph_[1];
    std::int32_t s1 = seg_[0], s2 = seg_[1];
    // The segments the last fractions belong to; s1 and s2 have already been stepped past them.
    std::int32_t r1 = s1, r2 = s2;
    extended t1 = 0, t2 = 0;
    Tymxc l1, l2;
    for (int k = 0;;) {
        const std::int32_t q1 = successor(g1, s1);
        const std::int32_t q2 = successor(g2, s2);
        if (!line_through(l1, sample(g1, s1), sample(g1, q1)) || !line_through(l2, sample(g2, s2), sample(g2, q2)))
            return fail_fast();
        Tpoint meet;
        if (!intersect(meet, l1, l2))
            return fail_fast();
        t1 = fraction(sample(g1, s1), sample(g1, q1), meet);
        t2 = fraction(sample(g2, s2), sample(g2, q2), meet);
        remember_best(0, s1, t1);
        remember_best(1, s2, t2);
        r1 = s1;
        r2 = s2;
        int e1 = 0, e2 = 0;
        const std::int32_t n1 = g1.step_index(s1, whole_steps(t1), e1);
        const std::int32_t n2 = g2.step_index(s2, whole_steps(t2), e2);
        ++k;
        // Steps are checked only before round 50. A bad step on the last round is harmless, since
        // r1 and r2 take over.
        if (k < fast_walk_rounds && (e1 != 0 || e2 != 0 || !has_sample(g1, n1) || !has_sample(g2, n2)))
            return fail_fast();
        s1 = n1;
        s2 = n2;
        if ((in_unit(t1) && in_unit(t2)) || k >= fast_walk_rounds)
            break;
    }
    s1 = r1;
    s2 = r2;

    const std::int32_t q1 = successor(g1, s1);
    const std::int32_t q2 = successor(g2, s2);
    move_onto_curve(g1, s1, q1);
    move_onto_curve(g2, s2, q2);
    const Tpoint a1 = sample(g1, s1), a2 = sample(g2, s2);
    Tpoint b1 = a1, b2 = a2, found;
    int exponent = first_eps_exponent;
    extended eps = power_of_ten(exponent);
    // Each round evaluates both graphs at their fractions, crosses the secants from the previous
    // points, and scales each t by u, the crossing's fraction along a->p. Example: t1 = 0.5 and u1
    // = 0.9 give t1 = 0.45.
    for (int k = 0;;) {
        Tpoint p1, p2;
        if (!point_on(g1, s1, t1, p1) || !point_on(g2, s2, t2, p2))
            return fail_fast();
        if (std::fabs(t1) < tiny_fraction) {
            found = p1;
            break;
        }
        if (std::fabs(t2) < tiny_fraction) {
            found = p2;
            break;
        }
        Tymxc secant1, secant2;
        // Coinciding points mean the evaluation no longer moves, and that point is taken.
        if (!line_through(secant1, b1, p1)) {
            found = p1;
            break;
        }
        if (!line_through(secant2, b2, p2)) {
            found = p2;
            break;
        }
        // A secant too short to have a direction does not replace the line returned for that
        // graph.
        if (distinct(b1, p1, form_))
            l1 = secant1;
        if (distinct(b2, p2, form_))
            l2 = secant2;
        Tpoint meet;
        if (!intersect(meet, secant1, secant2))
            return fail_fast();
        const extended u1 = fraction(a1, p1, meet);
        const extended u2 = fraction(a2, p2, meet);
        t1 *= u1;
        t2 *= u2;
        b1 = p1;
        b2 = p2;
        if (++k == fast_eps_rounds) {
            k = 0;
            if (++exponent >= fast_eps_limit_exponent)
                return fail_fast();
            eps = power_of_ten(exponent);
        }
        // Stops when the last change of each fraction, t·(u-1), is below eps.
        if (std::fabs(t2 * (u2 - 1)) < eps && std::fabs(t1 * (u1 - 1)) < eps) {
            found = meet;
            break;
        }
    }
    // Accepts only when the last points on the two graphs agree within a millionth of a pixel on
    // each axis.
    if (!(std::fabs(b1.x - b2.x) / form_.pixel_width() <= strict_pixels &&
          std::fabs(b1.y - b2.y) / form_.pixel_height() <= strict_pixels))
        return fail_fast();
    result(found);
    line[0] = l1;
    line[1] = l2;
    frac[0] = t1;
    frac[1] = t2;
    end[0] = s1;
    end[1] = s2;
}

// Same two phases as fast_two_graphs, with the straight line fixed and only the graph moving.
void Tsolve::fast_graph_line(int gi)
{
    const int li = 1 - gi;
    tpointset& g = *graph_[gi];
    const Tymxc& straight = line_[li]->line;
    std::int32_t s = seg_[gi];
    std::int32_t r = s;
    extended t = 0;
    Tymxc segment_line;
    Tpoint meet;
    for (int k = 0;;) {
        const std::int32_t q = successor(g, s);
        if (!line_through(segment_line, sample(g, s), sample(g, q)))
            return fail_fast();
        if (!intersect(meet, segment_line, straight))
            return fail_fast();
        t = fraction(sample(g, s), sample(g, q), meet);
        remember_best(gi, s, t);
        r = s;
        int err = 0;
        const std::int32_t n = g.step_index(s, whole_steps(t), err);
        ++k;
        // Unlike two graphs, every step is checked, the last round included.
        if (err != 0 || !has_sample(g, n))
            return fail_fast();
        s = n;
        if (in_unit(t) || k >= fast_walk_rounds)
            break;
    }
    s = r;
    // The walk's crossing stands in x and y if the refinement later fails.
    result(meet);

    const std::int32_t q = successor(g, s);
    move_onto_curve(g, s, q);
    const Tpoint a = sample(g, s);
    Tpoint b = a, found;
    Tymxc secant = segment_line;
    int exponent = first_eps_exponent;
    extended eps = power_of_ten(exponent);
    for (int k = 0;;) {
        Tpoint p;
        if (!point_on(g, s, t, p))
            return fail_fast();
        if (std::fabs(t) < tiny_fraction) {
            found = p;
            break;
        }
        Tymxc through;
        if (!line_through(through, b, p)) {
            found = b;
            break;
        }
        if (distinct(b, p, form_))
            secant = through;
        if (!intersect(meet, through, straight))
            return fail_fast();
        const extended u = fraction(a, p, meet);
        t *= u;
        b = p;
        if (++k == fast_eps_rounds) {
            k = 0;
            if (++exponent >= fast_eps_limit_exponent)
                return fail_fast();
            eps = power_of_ten(exponent);
        }
        if (std::fabs(t * (u - 1)) < eps) {
            found = meet;
            break;
        }
    }
    // The last graph point must lie within a millionth of a pixel of the last crossing with the
    // straight line.
    if (!(std::fabs(b.x - meet.x) / form_.pixel_width() <= strict_pixels &&
          std::fabs(b.y - meet.y) / form_.pixel_height() <= strict_pixels))
        return fail_fast();
    result(found);
    line[gi] = secant;
    line[li] = straight;
    frac[gi] = t;
    end[gi] = s;
    end[li] = 0;
    // A crossing beyond a shape edge's ends fails like any other fast failure, with the results
    // already written.
    if (beyond_edge(*line_[li], found))
        fail_fast();
}

void Tsolve::two_lines()
{
    // Straight lines have no segments, so both ends are 0.
    end[0] = end[1] = 0;
    Tpoint meet;
    // Degenerate or parallel lines give lines_parallel.
    if (!intersect(meet, line_[0]->line, line_[1]->line))
        return fail(solve_code::lines_parallel);
    result(meet);
    line[0] = line_[0]->line;
    line[1] = line_[1]->line;
    if (beyond_edge(*line_[0], meet) || beyond_edge(*line_[1], meet))
        fail(solve_code::beyond_edge);
}

// Walks one segment at a time, moving only one graph per round, then refines with damped steps.
// Nearly parallel chords meet at the mean of their four ends.
void Tsolve::fallback_two_graphs()
{
    tpointset& g1 = *graph_[0];
    tpointset& g2 = *graph_[1];
    std::int32_t s1 = seg_[0], s2 = seg_[1];
    extended t1 = 0, t2 = 0;
    Tymxc l1, l2;
    for (int k = 0;;) {
        const std::int32_t q1 = successor(g1, s1);
        const std::int32_t q2 = successor(g2, s2);
        const Tpoint a1 = sample(g1, s1), c1 = sample(g1, q1);
        const Tpoint a2 = sample(g2, s2), c2 = sample(g2, q2);
        if (!line_through(l1, a1, c1) || !line_through(l2, a2, c2))
            return fail(solve_code::zero_graphs_segment);
        Tpoint meet;
        if (l1.parallel(l2, parallel_tolerance))
            meet = mean(a1, c1, a2, c2);
        else if (!intersect(meet, l1, l2))
            return fail(solve_code::parallel_graphs);
        const extended previous1 = t1, previous2 = t2;
        t1 = fraction(a1, c1, meet);
        t2 = fraction(a2, c2, meet);
        const std::int32_t before1 = s1, before2 = s2;
        // Only the graph whose fraction lies farther from the middle moves.
        const bool first_moves = std::fabs(t1 - 0.5L) > std::fabs(t2 - 0.5L);
        tpointset& g = first_moves ? g1 : g2;
        std::int32_t& s = first_moves ? s1 : s2;
        const extended t = first_moves ? t1 : t2;
        int err = 0;
        // Example: t1 = 1.7 and t2 = 0.4 compare 1.2 with 0.1, so graph 1 steps one segment on. A
        // fraction in [0,1) moves nothing.
        if (t < 0)
            s = g.step_index(s, -1, err);
        else if (t >= 1)
            s = g.step_index(s, 1, err);
        ++k;
        // Before round 100 the walk must stay on samples. From then on only a runaway fraction
        // fails it.
        if (k < fallback_walk_rounds) {
            if (!has_sample(g1, s1) || !has_sample(g2, s2))
                return fail(solve_code::graphs_off_end);
        } else if ((std::fabs(t1) > runaway_fraction && std::fabs(previous1) > runaway_fraction) ||
                   (std::fabs(t2) > runaway_fraction && std::fabs(previous2) > runaway_fraction)) {
            return fail(solve_code::not_reached);
        }
        if (in_unit(t1) && in_unit(t2))
            break;
        // At the limit, a graph whose fraction is still outside keeps the segment it had before
        // this round's step.
        if (k >= fallback_walk_rounds) {
            if (!in_unit(t1))
                s1 = before1;
            if (!in_unit(t2))
                s2 = before2;
            break;
        }
    }
    end[0] = s1;
    end[1] = s2;
    // One graph clicked twice, with segments within 2 of each other. Example: 40 and 42 fail; 40
    // and 43 go on.
    if (ref_[0] == ref_[1] && std::abs(s1 - s2) <= 2)
        return fail(solve_code::same_line_twice);

    const std::int32_t q1 = successor(g1, s1);
    const std::int32_t q2 = successor(g2, s2);
    move_onto_curve(g1, s1, q1);
    move_onto_curve(g2, s2, q2);
    end[0] = s1;
    end[1] = s2;
    const Tpoint a1 = sample(g1, s1), a2 = sample(g2, s2);
    Tpoint b1 = a1, b2 = a2, found, meet;
    // Refinement starts each graph at the middle of its segment, with step h shrinking by 0.9 per
    // round.
    t1 = t2 = 0.5L;
    extended h = two_graphs_h0;
    Tymxc secant1 = l1, secant2 = l2;
    int exponent = first_eps_exponent;
    extended eps = power_of_ten(exponent);
    for (int k = 0, n = 0;;) {
        Tpoint p1, p2;
        if (!point_on(g1, s1, t1, p1) || !point_on(g2, s2, t2, p2))
            return fail(solve_code::graph_point_failed);
        if (std::fabs(t1) < tiny_fraction) {
            found = p1;
            break;
        }
        if (std::fabs(t2) < tiny_fraction) {
            found = p2;
            break;
        }
        // The return value is not used; the degenerate flag decides instead.
        line_through(secant1, b1, p1);
        if (secant1.degenerate) {
            found = p1;
            break;
        }
        line_through(secant2, b2, p2);
        if (secant2.degenerate) {
            found = p2;
            break;
        }
        if (distinct(b1, p1, form_))
            l1 = secant1;
        if (distinct(b2, p2, form_))
            l2 = secant2;
        if (secant1.parallel(secant2, parallel_tolerance))
            meet = mean(p1, b1, p2, b2);
        else if (!intersect(meet, secant1, secant2))
            throw Tsolve_fault{};
        const extended u1 = fraction(a1, p1, meet);
        const extended u2 = fraction(a2, p2, meet);
        t1 = damped(t1, u1, h);
        t2 = damped(t2, u2, h);
        h *= h_factor;
        b1 = p1;
        b2 = p2;
        ++n;
        if (++k == fallback_eps_rounds) {
            k = 0;
            eps = power_of_ten(++exponent);
        }
        // Ends on convergence or after 310 rounds, when the step is below 1e-15.
        if ((std::fabs(t2 * (u2 - 1)) < eps && std::fabs(t1 * (u1 - 1)) < eps) || n >= two_graphs_h_rounds) {
            found = meet;
            break;
        }
    }
    result(found);
    line[0] = l1;
    line[1] = l2;
    frac[0] = t1;
    frac[1] = t2;
    // Measures the gap between the last points of the two graphs and the pixel distance of the
    // result from each last secant.
    accept_coarse({std::fabs(b1.x - b2.x) / form_.pixel_width(), std::fabs(b1.y - b2.y) / form_.pixel_height(),
                   pixels_from(secant1, found, form_), pixels_from(secant2, found, form_)});
}

// The same walk and refinement for one graph against a fixed line.
void Tsolve::fallback_graph_line(int gi)
{
    const int li = 1 - gi;
    tpointset& g = *graph_[gi];
    const Tymxc& straight = line_[li]->line;
    // A degenerate straight line fails at once.
    if (straight.degenerate)
        return fail(solve_code::parallel_graph_line);
    std::int32_t s = seg_[gi];
    extended t = 0;
    Tymxc segment_line;
    Tpoint meet;
    for (int k = 0;;) {
        int err = 0;
        // The successor comes from step_index, and an error gives its own code, no_successor. A
        // join is handled as in successor().
        const std::int32_t q = g.step_index(s, 1, err);
        if (err != 0)
            return fail(solve_code::no_successor);
        if (s > q)
            s = q - 1;
        const Tpoint a = sample(g, s), c = sample(g, q);
        if (!line_through(segment_line, a, c))
            return fail(solve_code::zero_graph_line_segment);
        if (segment_line.parallel(straight, parallel_tolerance))
            meet = mean(a, c);
        else if (!intersect(meet, segment_line, straight))
            return fail(solve_code::parallel_graph_line);
        const extended previous = t;
        t = fraction(a, c, meet);
        const std::int32_t before = s;
        if (t < 0)
            s = g.step_index(s, -1, err);
        else if (t >= 1)
            s = g.step_index(s, 1, err);
        ++k;
        // Checked every round, the last included.
        if (err != 0 || !has_sample(g, s))
            return fail(solve_code::graph_line_off_end);
        if (in_unit(t))
            break;
        // At the limit the walk falls back to the segment before the step; it fails only on a
        // fraction running away in both of the last two rounds.
        if (k >= fallback_walk_rounds) {
            s = before;
            if (std::fabs(t) > runaway_fraction && std::fabs(previous) > runaway_fraction)
                return fail(solve_code::not_reached);
            break;
        }
    }
    result(meet);
    end[gi] = s;
    end[li] = 0;

    const std::int32_t q = successor(g, s);
    move_onto_curve(g, s, q);
    end[gi] = s;
    const Tpoint a = sample(g, s);
    Tpoint b = a, found;
    t = 0.5L;
    extended h = graph_line_h0;
    // secant is this round's line; last_secant is the last one with a usable direction and becomes
    // the graph's output line.
    Tymxc secant = segment_line, last_secant = segment_line;
    int exponent = first_eps_exponent;
    extended eps = power_of_ten(exponent);
    for (int k = 0, n = 0;;) {
        Tpoint p;
        if (!point_on(g, s, t, p))
            return fail(solve_code::graph_line_point_failed);
        if (std::fabs(t) < tiny_fraction) {
            found = p;
            break;
        }
        line_through(secant, b, p);
        if (secant.degenerate) {
            found = b;
            break;
        }
        if (distinct(b, p, form_))
            last_secant = secant;
        if (secant.parallel(straight, parallel_tolerance))
            meet = mean(b, p);
        else if (!intersect(meet, secant, straight))
            throw Tsolve_fault{};
        const extended u = fraction(a, p, meet);
        t = damped(t, u, h);
        h *= h_factor;
        b = p;
        ++n;
        if (++k == fallback_eps_rounds) {
            k = 0;
            eps = power_of_ten(++exponent);
        }
        if (std::fabs(t * (u - 1)) < eps || n >= graph_line_h_rounds) {
            found = meet;
            break;
        }
    }
    result(found);
    line[gi] = last_secant;
    line[li] = straight;
    frac[gi] = t;
    // Measured against the last crossing with the straight line.
    accept_coarse({std::fabs(b.x - meet.x) / form_.pixel_width(), std::fabs(b.y - meet.y) / form_.pixel_height(),
                   pixels_from(secant, meet, form_), pixels_from(straight, meet, form_)});
    // Only a result accepted so far can fail on a shape edge's ends.
    if (ok && beyond_edge(*line_[li], found))
        fail(solve_code::beyond_edge);
}

// The hourglass for the whole screen while a solve runs, put back as it was.
class Tsolve_hourglass {
public:
    // Records the hourglass state on creation and restores it on destruction, also when an
    // exception leaves the scope.
    Tsolve_hourglass() : was_shown_(platform::hourglass_shown()) { platform::set_hourglass(true); }
    ~Tsolve_hourglass() { platform::set_hourglass(was_shown_); }
    Tsolve_hourglass(const Tsolve_hourglass&) = delete;
    Tsolve_hourglass& operator=(const Tsolve_hourglass&) = delete;

private:
    bool was_shown_;
};

// The segment of the graph at the line's contact point: the line's own when
// it still holds the point, else the segment nearest to it in pixels; false
// when the graph has no segment.
bool contact_segment(const TForm2& form, const tpointset& g, const Ttangent& line, std::int32_t& seg)
{
    // All measures are in pixels: each coordinate is divided by its pixel size.
    const extended pw = form.pixel_width(), ph = form.pixel_height();
    // The touch point's pixel distance from segment i (negative: no segment);
    // holds is set when it lies within the segment's span and no farther
    // from it than the segment is long.
    const auto measure = [&](std::int32_t i, bool& holds) -> extended {
        holds = false;
        const std::int32_t q = g.next_index(i);
        if (q == -1 || !has_sample(g, i))
            return -1;
        const Tpoint a = sample(g, i), b = sample(g, q);
        const extended ax = a.x / pw, ay = a.y / ph, bx = b.x / pw, by = b.y / ph;
        const extended tx = line.touch_x / pw, ty = line.touch_y / ph;
        const extended d = point_line_distance(true, ax, ay, bx, by, tx, ty);
        if (!std::isfinite(d))
            return -1;
        int err = 0;
        const extended t = segment_fraction(err, ax, ay, bx, by, tx, ty);
        const extended length = maths95::hypot(bx - ax, by - ay);
        // Example: a segment 3 pixels long and a touch point 2 pixels off it, with t in [0,1],
        // holds; 4 pixels off does not. The length counts as at least 1 pixel.
        holds = err == 0 && t >= -1e-9L && t <= 1 + 1e-9L && d <= std::max<extended>(length, 1);
        return d;
    };
    try {
        bool holds = false;
        // The line's own segment is tried first.
        if (has_sample(g, line.segment)) {
            measure(line.segment, holds);
            if (holds) {
                seg = line.segment;
                return true;
            }
        }
        extended nearest = -1;
        const std::int32_t count = sample_count(g);
        // Strict <, so of equal distances the first segment stays; an index without a successor
        // returns -1 and is skipped.
        for (std::int32_t i = 0; i < count; ++i) {
            const extended d = measure(i, holds);
            if (d >= 0 && (nearest < 0 || d < nearest)) {
                nearest = d;
                seg = i;
            }
        }
        return nearest >= 0;
    } catch (const EError&) {
        return false;
    } catch (const Tsolve_fault&) {
        return false;
    }
}

} // namespace

// Fast search only, with no code. On failure end1 and end2 hold the segments of best approach.
void TForm2::find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                     Tymxc& line1, Tymxc& line2, extended& frac1, extended& frac2,
                                     std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2,
                                     bool& ok)
{
    Tsolve solve(*this, ref1, ref2, seg1, seg2);
    solve.fast();
    x = solve.x;
    y = solve.y;
    end1 = solve.end[0];
    end2 = solve.end[1];
    line1 = solve.line[0];
    line2 = solve.line[1];
    frac1 = solve.frac[0];
    frac2 = solve.frac[1];
    ok = solve.ok;
}

// Fallback search only; code reports why it failed or that the result is approximate.
void TForm2::safe_find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                          Tymxc& line1, Tymxc& line2, extended& frac1, extended& frac2,
                                          std::int32_t ref1, std::int32_t ref2, std::int32_t seg1,
                                          std::int32_t seg2, bool& ok, std::int32_t& code)
{
    Tsolve solve(*this, ref1, ref2, seg1, seg2);
    solve.fallback();
    x = solve.x;
    y = solve.y;
    end1 = solve.end[0];
    end2 = solve.end[1];
    line1 = solve.line[0];
    line2 = solve.line[1];
    frac1 = solve.frac[0];
    frac2 = solve.frac[1];
    ok = solve.ok;
    code = solve.code;
}

// Fast search first, then the fallback started from the fast search's best segments. maths_error
// ends as the fallback's code, or 0 when the fast search succeeds.
void TForm2::double_find_solution(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                  std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2,
                                  bool& ok)
{
    {
        const Tsolve_hourglass hourglass;
        maths_error = 0;
        Tymxc line1, line2;
        extended frac1 = 0, frac2 = 0;
        find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, ref1, ref2, seg1, seg2, ok);
        if (!ok) {
            // Copied before the call, since end1 and end2 are also its outputs.
            const std::int32_t from1 = end1, from2 = end2;
            std::int32_t code = 0;
            safe_find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, ref1, ref2, from1, from2,
                                         ok, code);
            maths_error = code;
        }

        // A tangent or normal and the graph it touches: the contact point.
        if (!ok || maths_error == solve_code::approximate) {
            const std::int32_t hi = std::max(ref1, ref2), lo = std::min(ref1, ref2);
            Ttangent* line = hi >= pointsets.count() ? referenced_line(hi) : nullptr;
            tpointset* graph = referenced_graph(lo);
            std::int32_t seg = 0;
            if (line && graph && line->pointset == graph && contact_segment(*this, *graph, *line, seg)) {
                x = line->touch_x;
                y = line->touch_y;
                ok = true;
                // The graph's side gets the contact segment, the line's side 0.
                end1 = ref1 == lo ? seg : 0;
                end2 = ref2 == lo ? seg : 0;
                line->line_error = 0;
                return;
            }
        }
    }
    // Runs after the block, so messages appear once the hourglass is restored.
    if (!ok)
        show_solve_error(maths_error);
    else if (maths_error == solve_code::approximate)
        show_solve_error(solve_code::approximate);
}

// Unlike double_find_solution, the fallback starts from seg1 and seg2 and maths_error is not
// touched.
void TForm2::double_find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                            Tymxc& line1, Tymxc& line2, extended& frac1, extended& frac2,
                                            std::int32_t ref1, std::int32_t ref2, std::int32_t seg1,
                                            std::int32_t seg2, bool& ok)
{
    std::int32_t code = 0;
    {
        const Tsolve_hourglass hourglass;
        find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, ref1, ref2, seg1, seg2, ok);
        if (!ok)
            safe_find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, ref1, ref2, seg1, seg2,
                                         ok, code);
    }
    if (!ok)
        show_solve_error(code);
    else if (code == solve_code::approximate)
        show_solve_error(solve_code::approximate);
}

void TForm2::show_solve_error(std::int32_t code)
{
    struct Tsolve_message {
        std::int32_t code;
        const char* message;
        const char* more_info;
    };
    // Looked up by code; a code with no entry shows no message.
    static const Tsolve_message messages[] = {
        {solve_code::parallel_graphs, "lines at initial approximation are parallel",
         "Try clicking both lines closer to where the intersection is."},
        {solve_code::not_reached, "Kurvex has not reached the intersection",
         "This problem often occurs when Kurvex has plotted many points very close to each other. Try clicking "
         "the curves much closer to the intersection or zooming in. It may be that your lines do not intersect "
         "at all."},
        {solve_code::graphs_off_end, "Attempt to find solution has gone off the end of the graph",
         "It may be that you need to zoom out or click both lines closer to the intersection."},
        {solve_code::graph_point_failed, "No solution found to intersection of lines",
         "A problem has arisen finding exact coordinates of a point on one of the lines."},
        {solve_code::lines_parallel, "either same line has been selected or lines are parallel",
         "It can happen if you are not careful where you click on the screen that you click the same line twice "
         "by mistake. Try a smaller value for - Scanning Interval for Line Searches."},
        {solve_code::parallel_graph_line, "lines at initial approximation are parallel",
         "Try clicking both lines closer to where they intersect, or try a smaller value of - Scanning Interval "
         "for Line Searches."},
        {solve_code::graph_line_off_end, "Attempt to find solution has gone off the end of the graph",
         "Try clicking both lines closer to where the intersection is."},
        {solve_code::graph_line_point_failed, "No solution found to intersection of lines",
         "Kurvex has not been able to calculate exact coordinates on the curve and failed to find the "
         "intersection."},
        {solve_code::zero_graphs_segment, "Kurvex has found a zero length line",
         "It can sometimes help too zoom out or in a little as this problem can occur when trying to analyze a "
         "point that lies exactly on the edge of a pixel"},
        {solve_code::zero_graph_line_segment, "Kurvex has found a zero length line",
         "It can sometimes help too zoom out or in a little as this problem can occur when trying to analyze a "
         "point that lies exactly on the edge of a pixel."},
        {solve_code::not_found, "Intersection of lines not found",
         "After failing to find the intersection by the Newton method, Kurvex attempted to use interval "
         "bisection but still did not get within 1 pixel of the intersection."},
        {solve_code::no_successor, "Kurvex has gone off the end of the graph",
         "It is quite likely that your graphs do not have an intersection."},
        {solve_code::same_line_twice, "Same line clicked twice",
         "If Kurvex does not appear to tell which line you have clicked try a smaller value of - Scanning "
         "interval for line searches - from the Options\\Environment Variables menu."},
        {solve_code::beyond_edge, "No solution found",
         "Kurvex has attempted to find an intersection which is beyond the end of a line segment."},
        {solve_code::approximate, "Only an approximate solution has been found",
         "This can happen when trying to solve where two lines touch each other and do not cross, as this can "
         "cause instability in the convergence of the solve routine."},
    };
    for (const Tsolve_message& m : messages)
        if (m.code == code) {
            // The detail text comes before the short message.
            information_box(code, m.more_info, m.message);
            return;
        }
}
