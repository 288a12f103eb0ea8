/*
 * Tests the solver that intersects two clicked lines on the main window form: double_find_solution
 * and its ymxc variant, the fast search find_solution_with_ymxc, the fallback
 * safe_find_solution_with_ymxc, the boxes show_solve_error shows, and segment_fraction. A line is
 * named by one integer: a pointset's index for a graph, or pointsets.count() plus its tangent-list
 * index for a straight line, so the x axis is count + 1. Graphs come from plot() or from
 * hand-written samples, and a segment is named by the sample that starts it. The solve, fast and
 * fallback helpers collect each search's outputs into Outcome or Search, with any information
 * boxes shown.
 */
#include "tools/solver.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "platform/cursors.h"
#include "plotting/sample_graph.h"
#include "plotwindow/lines.h"
#include "shapes/wire.h"
#include "support/scripted_dialogs.h"
#include "tools/tangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The default ranges (x -6 .. 6, y -4 .. 4) on 800 x 600 pixels, graphs
// traced one sample per pixel column or written by hand.
class Solver : public plot_test::SampleGraphFixture {
protected:
    // Once the base fixture has set up the view, each line in the tangent list, the two axis lines
    // included, is reclipped before any test solves against it.
    void SetUp() override
    {
        SampleGraphFixture::SetUp();
        for (int i = 0; i < form.tangents.count(); ++i)
            form.tangents[i].reclip();
    }

    // The ends start at -1, so an end the solver never writes shows up. boxes holds the
    // information box numbers in the order they were shown.
    struct Outcome {
        extended x = 0, y = 0;
        std::int32_t end1 = -1, end2 = -1;
        bool ok = false;
        std::vector<int> boxes;
    };

    // double_find_solution, the boxes it showed recorded.
    Outcome solve(std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2)
    {
        // The script lasts only for this call, so boxes are recorded for this solve alone;
        // allowing information boxes lets them through instead of failing the test.
        support::ScriptedDialogs boxes;
        boxes.allow_information_boxes();
        Outcome o;
        form.double_find_solution(o.x, o.y, o.end1, o.end2, ref1, ref2, seg1, seg2, o.ok);
        o.boxes = boxes.information_box_numbers();
        return o;
    }

    // code is filled only by the fallback search and stays -1 after a fast search.
    struct Search {
        extended x = 0, y = 0;
        std::int32_t end1 = -1, end2 = -1;
        Tymxc line1, line2;
        extended frac1 = 0, frac2 = 0;
        bool ok = false;
        std::int32_t code = -1;
    };
    Search fast(std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2)
    {
        Search s;
        form.find_solution_with_ymxc(s.x, s.y, s.end1, s.end2, s.line1, s.line2, s.frac1, s.frac2, ref1, ref2, seg1,
                                     seg2, s.ok);
        return s;
    }
    Search fallback(std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2)
    {
        Search s;
        form.safe_find_solution_with_ymxc(s.x, s.y, s.end1, s.end2, s.line1, s.line2, s.frac1, s.frac2, ref1,
                                          ref2, seg1, seg2, s.ok, s.code);
        return s;
    }

    // Line references.
    std::int32_t ref(const tpointset& g) const { return form.pointsets.index_of(&g); }
    // Tangent-list lines are numbered after all pointsets. Index 0 in that list is the line x = 0
    // and index 1 is y = 0, so x_axis() - 1 is the y axis.
    std::int32_t ref(const Ttangent& line) const { return form.pointsets.count() + form.tangents.index_of(&line); }
    std::int32_t x_axis() const { return form.pointsets.count() + 1; }

    // The segment of a y = f(x) graph whose samples enclose x.
    static std::int32_t segment_at(const tpointset& g, extended x)
    {
        // next_index gives -1 where a sample has no successor, and such a sample starts no
        // segment. The scan returns the first enclosing segment and expects x to rise along it. If
        // no segment encloses x, the test fails and 0 is returned.
        for (std::int32_t i = 0; i < g.x_values->size; ++i) {
            const std::int32_t q = g.next_index(i);
            if (q != -1 && (*g.x_values)[i] <= x && x <= (*g.x_values)[q])
                return i;
        }
        ADD_FAILURE() << "no segment at " << static_cast<double>(x);
        return 0;
    }
    // The fraction of x along that segment.
    static extended fraction_at(const tpointset& g, std::int32_t s, extended x)
    {
        // For example, samples at 1.00 and 1.02 with x = 1.01 give (1.01 - 1.00) / 0.02 = 0.5.
        const extended a = (*g.x_values)[s], b = (*g.x_values)[g.next_index(s)];
        return (x - a) / (b - a);
    }
    Ttangent& tangent_at(tpointset& g, extended x)
    {
        const std::int32_t s = segment_at(g, x);
        // The tangent is built on the segment that encloses x, at x's fraction along it, so it
        // touches the sampled curve there.
        return Ttangent::CreateAtPoint(form.tangents, g, s, fraction_at(g, s, x), false, form.tangent_pen, form);
    }
    Ttangent& edge(Twire& shape, extended x1, extended y1, extended x2, extended y2)
    {
        return Ttangent::CreateEdge(form.tangents, &shape, x1, y1, x2, y2, form.shape_pen, form);
    }
    // A graph of the formula through samples at the given x, on the formula's curve
    // unless written otherwise.
    tpointset& hand_graph(const std::string& notation, const std::vector<std::pair<extended, extended>>& points)
    {
        // The given points are used as the samples as they stand, not traced from the formula, so
        // a test can build gaps, repeated samples or short graphs.
        return sample_graph(notation, formula_kind::y_of_x, polyline(points));
    }

    // Pixel errors on the default view.
    extended pixels_x(extended dx) const { return std::fabs(dx) / form.pixel_width(); }
    extended pixels_y(extended dy) const { return std::fabs(dy) / form.pixel_height(); }
};

// The fraction is measured along whichever of x and y spans more of the segment: (0,0)-(4,1) with
// px = 1 gives 1/4 = 0.25. At 45 degrees y is used, so (0,0)-(2,2) with py = 0 gives 0 whatever px
// is. Values outside 0..1 are returned as they are. err starts at -1 to show that a success sets
// it to 0, and a zero-length segment sets it to 1.
TEST(SegmentFraction, MeasuredOnTheLongerAxisWithATieOnY)
{
    struct Case {
        const char* name;
        extended ax, ay, bx, by, px, py;
        extended t;
    };
    const Case cases[] = {
        {"horizontal: x, whatever y", 0, 0, 2, 0, 1.5L, 7, 0.75L},
        {"horizontal, reversed", 2, 0, 0, 0, 1.5L, 7, 0.25L},
        {"vertical: y, whatever x", 0, 0, 0, 4, 9, 1, 0.25L},
        {"mostly horizontal", 0, 0, 4, 1, 1, 1, 0.25L},
        {"mostly vertical", 0, 0, 1, 4, 1, 1, 0.25L},
        {"45 degrees: y", 0, 0, 2, 2, 1, 0, 0},
        {"45 degrees: y, beyond", 0, 0, 2, -2, 0, -3, 1.5L},
        {"before the start", 1, 1, 3, 1, -1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int err = -1;
        EXPECT_EQ(segment_fraction(err, c.ax, c.ay, c.bx, c.by, c.px, c.py), c.t);
        EXPECT_EQ(err, 0);
    }
    int err = 0;
    segment_fraction(err, 1, 1, 1, 1, 2, 2);
    EXPECT_EQ(err, 1);
}

// Each listed code shows exactly one box with its message and more_info text word for word. The
// codes in the second loop must show nothing.
TEST_F(Solver, EveryCodeShowsItsBoxVerbatimAndOthersNothing)
{
    struct Case {
        int code;
        const char* message;
        const char* more_info;
    };
    const Case cases[] = {
        {101, "lines at initial approximation are parallel",
         "Try clicking both lines closer to where the intersection is."},
        {102, "Kurvex has not reached the intersection",
         "This problem often occurs when Kurvex has plotted many points very close to each other. Try clicking the "
         "curves much closer to the intersection or zooming in. It may be that your lines do not intersect at all."},
        {103, "Attempt to find solution has gone off the end of the graph",
         "It may be that you need to zoom out or click both lines closer to the intersection."},
        {104, "No solution found to intersection of lines",
         "A problem has arisen finding exact coordinates of a point on one of the lines."},
        {106, "either same line has been selected or lines are parallel",
         "It can happen if you are not careful where you click on the screen that you click the same line twice by "
         "mistake. Try a smaller value for - Scanning Interval for Line Searches."},
        {107, "lines at initial approximation are parallel",
         "Try clicking both lines closer to where they intersect, or try a smaller value of - Scanning Interval for "
         "Line Searches."},
        {108, "Attempt to find solution has gone off the end of the graph",
         "Try clicking both lines closer to where the intersection is."},
        {110, "No solution found to intersection of lines",
         "Kurvex has not been able to calculate exact coordinates on the curve and failed to find the "
         "intersection."},
        {174, "Kurvex has found a zero length line",
         "It can sometimes help too zoom out or in a little as this problem can occur when trying to analyze a point "
         "that lies exactly on the edge of a pixel"},
        {175, "Kurvex has found a zero length line",
         "It can sometimes help too zoom out or in a little as this problem can occur when trying to analyze a point "
         "that lies exactly on the edge of a pixel."},
        {176, "Intersection of lines not found",
         "After failing to find the intersection by the Newton method, Kurvex attempted to use interval bisection but "
         "still did not get within 1 pixel of the intersection."},
        {180, "Kurvex has gone off the end of the graph",
         "It is quite likely that your graphs do not have an intersection."},
        {182, "Same line clicked twice",
         "If Kurvex does not appear to tell which line you have clicked try a smaller value of - Scanning interval "
         "for line searches - from the Options\\Environment Variables menu."},
        {183, "No solution found",
         "Kurvex has attempted to find an intersection which is beyond the end of a line segment."},
        {186, "Only an approximate solution has been found",
         "This can happen when trying to solve where two lines touch each other and do not cross, as this can cause "
         "instability in the convergence of the solve routine."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        support::ScriptedDialogs boxes;
        boxes.expect_information_box(c.code);
        form.show_solve_error(c.code);
        ASSERT_EQ(boxes.information_boxes().size(), 1u);
        EXPECT_EQ(boxes.information_boxes()[0].message, QString(c.message));
        EXPECT_EQ(boxes.information_boxes()[0].more_info, QString(c.more_info));
    }
    support::ScriptedDialogs none;
    for (int code : {0, 100, 105, 112, 181, 187})
        form.show_solve_error(code);
    EXPECT_TRUE(none.information_boxes().empty());
}

// y = x^2 - 1 crosses the x axis at 1, and the click segment at 1.01 lies next to that root. In
// either order the graph's end is the segment enclosing 1, the axis's end is 0, no box is shown
// and maths_error stays 0.
TEST_F(Solver, AnAxisAgainstAGraphGivesTheFormulasCrossingWithoutABox)
{
    tpointset& g = plot("y=x^[2]-1");
    const std::int32_t s = segment_at(g, 1.01L);
    for (const bool graph_first : {true, false}) {
        SCOPED_TRACE(graph_first);
        const Outcome o = graph_first ? solve(ref(g), x_axis(), s, 0) : solve(x_axis(), ref(g), 0, s);
        ASSERT_TRUE(o.ok);
        EXPECT_TRUE(o.boxes.empty());
        EXPECT_EQ(form.maths_error, 0);
        EXPECT_LE(pixels_x(o.x - 1), 1e-6L);
        EXPECT_LE(pixels_y(o.y), 1e-6L);
        EXPECT_EQ(graph_first ? o.end1 : o.end2, segment_at(g, 1));
        EXPECT_EQ(graph_first ? o.end2 : o.end1, 0);
    }
    // The search must leave no busy cursor behind.
    EXPECT_FALSE(platform::hourglass_shown());
}

TEST_F(Solver, TwoGraphsGiveTheSamePointInEitherOrder)
{
    // Sine and cosine cross at pi/4, about 0.785. The clicks at 0.6 and 0.9 lie on either side of
    // it.
    tpointset& sine = plot("y={sin}x");
    tpointset& cosine = plot("y={cos}x");
    const extended root = 3.14159265358979323846L / 4;
    const std::int32_t ss = segment_at(sine, 0.6L), sc = segment_at(cosine, 0.9L);
    const Search a = fast(ref(sine), ref(cosine), ss, sc);
    // Swapping the references must only swap the paired outputs: the ends and the fractions trade
    // places.
    const Search b = fast(ref(cosine), ref(sine), sc, ss);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_LE(pixels_x(a.x - root), 1e-6L);
    EXPECT_LE(pixels_y(a.y - std::sin(root)), 1e-6L);
    EXPECT_LE(pixels_x(a.x - b.x), 1e-6L);
    EXPECT_LE(pixels_y(a.y - b.y), 1e-6L);
    EXPECT_EQ(a.end1, segment_at(sine, root));
    EXPECT_EQ(a.end2, segment_at(cosine, root));
    EXPECT_EQ(b.end1, a.end2);
    EXPECT_EQ(b.end2, a.end1);
    EXPECT_EQ(a.frac1, b.frac2);
    // The fractions place the point on each segment.
    EXPECT_NEAR(static_cast<double>(a.frac1), static_cast<double>(fraction_at(sine, a.end1, a.x)), 1e-9);
    // The lines are the last secants, both through the point.
    EXPECT_LE(a.line1.distance(a.x, a.y) / form.pixel_size(), 1e-3L);
    EXPECT_LE(a.line2.distance(a.x, a.y) / form.pixel_size(), 1e-3L);
    // The sine's final secant has about the sine's slope at the crossing, cos(pi/4), about 0.707.
    EXPECT_NEAR(static_cast<double>(a.line1.m), std::cos(0.785398), 1e-3);

    // The fallback finds it too, within a pixel.
    const Search c = fallback(ref(sine), ref(cosine), ss, sc);
    ASSERT_TRUE(c.ok);
    // The fallback may succeed cleanly (0) or with its approximate-solution code 186. It is held
    // only to one pixel.
    EXPECT_TRUE(c.code == 0 || c.code == 186) << c.code;
    EXPECT_LE(pixels_x(c.x - root), 1);
    EXPECT_EQ(c.end1, a.end1);
    EXPECT_EQ(c.end2, a.end2);
}

TEST_F(Solver, AGraphAndALineKeepReferenceOrderInEverySearch)
{
    tpointset& cubic = plot("y=x^[3]-x");
    // A horizontal line y = 0.5, made through (0, 0.5) and (1, 0.5).
    Ttangent& half = Ttangent::CreateAxis(form.tangents, 0, 0.5L, 1, 0.5L, form.tangent_pen, form);
    // x^3 - x = 0.5 has one real root.
    const extended root = 1.19148788395311880L;
    const std::int32_t s = segment_at(cubic, 1.3L);
    for (const bool graph_first : {true, false}) {
        SCOPED_TRACE(graph_first);
        const std::int32_t r1 = graph_first ? ref(cubic) : ref(half), r2 = graph_first ? ref(half) : ref(cubic);
        const std::int32_t s1 = graph_first ? s : 0, s2 = graph_first ? 0 : s;
        for (const bool strict : {true, false}) {
            SCOPED_TRACE(strict);
            const Search r = strict ? fast(r1, r2, s1, s2) : fallback(r1, r2, s1, s2);
            ASSERT_TRUE(r.ok);
            EXPECT_LE(pixels_x(r.x - root), strict ? 1e-6L : 1);
            // The point is taken on the straight line, so y is exactly 0.5 in both searches and
            // both orders.
            EXPECT_EQ(r.y, 0.5L);
            const std::int32_t graph_end = graph_first ? r.end1 : r.end2;
            EXPECT_EQ(graph_end, segment_at(cubic, root));
            EXPECT_EQ(graph_first ? r.end2 : r.end1, 0);
            // The straight line reports itself as m = 0, c = 0.5, with fraction 0 and end 0, on
            // whichever side it was given. The fallback is held only to a pixel, and its graph
            // fraction only to 0.1.
            const Tymxc& straight = graph_first ? r.line2 : r.line1;
            EXPECT_EQ(straight.m, 0);
            EXPECT_EQ(straight.c, 0.5L);
            const extended graph_frac = graph_first ? r.frac1 : r.frac2;
            EXPECT_NEAR(static_cast<double>(graph_frac), static_cast<double>(fraction_at(cubic, graph_end, r.x)),
                        strict ? 1e-6 : 0.1);
            EXPECT_EQ(graph_first ? r.frac2 : r.frac1, 0);
        }
    }
}

TEST_F(Solver, AGraphAndItsOwnTangentGiveTheContactPointInEitherOrder)
{
    tpointset& g = plot("y=x^[2]");
    // The tangent to y = x^2 at x = 1 has slope 2, and line_error 0 shows it was built cleanly.
    Ttangent& t = tangent_at(g, 1);
    ASSERT_EQ(t.line_error, 0);
    for (const bool graph_first : {true, false}) {
        SCOPED_TRACE(graph_first);
        const Outcome o = graph_first ? solve(ref(g), ref(t), t.segment, 0) : solve(ref(t), ref(g), 0, t.segment);
        ASSERT_TRUE(o.ok);
        EXPECT_TRUE(o.boxes.empty());
        // Where the two touch they lie within far less than a pixel of each other.
        EXPECT_LE(pixels_x(o.x - 1), 1e-3L);
        EXPECT_LE(pixels_y(o.y - 1), 1e-3L);
    }
}

// A graph solved against one of its own tangents gives that tangent's stored touch point exactly,
// whatever segment the tangent holds. Here it holds its original segment, one far past the end, a
// negative one and the last one. A line_error preset to 1 is cleared to 0.
TEST_F(Solver, TheContactRuleGivesTheTouchPointAndItsSegmentInReferenceOrder)
{
    tpointset& g = plot("y=x^[2]");
    Ttangent& t = tangent_at(g, 1);
    const std::int32_t made_at = t.segment;
    // Zoomed in left of the contact and replotted: the samples end at x = 0.5,
    // the tangent's segment no longer holds its touch point, and the
    // searches run off the end of the graph.
    set_view(800, 600, -6, 0.5L, -4, 4);
    form.new_pointset(g.formula, &g, form.graph_pen);
    // The last segment starts at the second-to-last sample. The assertion shows the replotted
    // samples stop before the touch point x = 1.
    const std::int32_t last = g.x_values->size - 2;
    ASSERT_LT((*g.x_values)[last + 1], 1);
    const std::int32_t stored[] = {made_at, 99999, -3, last};
    for (const std::int32_t segment : stored) {
        SCOPED_TRACE(segment);
        for (const bool graph_first : {true, false}) {
            SCOPED_TRACE(graph_first);
            t.segment = segment;
            t.line_error = 1;
            // The click is near x = 0, far from the touch point, so the result comes from the
            // contact rule and not from a search near the click.
            const std::int32_t click = segment_at(g, 0);
            const Outcome o = graph_first ? solve(ref(g), ref(t), click, 0) : solve(ref(t), ref(g), 0, click);
            ASSERT_TRUE(o.ok);
            EXPECT_TRUE(o.boxes.empty());
            EXPECT_EQ(o.x, t.touch_x);
            EXPECT_EQ(o.y, t.touch_y);
            EXPECT_EQ(t.line_error, 0);
            // The segment nearest to the touch point: the last one.
            EXPECT_EQ(graph_first ? o.end1 : o.end2, last);
            EXPECT_EQ(graph_first ? o.end2 : o.end1, 0);
        }
    }

    // A tangent of another graph gets no contact rule.
    tpointset& other = plot("y=x^[2]+3");
    // The tangent of y = x^2 + 3 at 0 is the line y = 3, which lies above the whole replotted
    // graph. The search fails with one box, and that tangent's line_error is left at 0.
    Ttangent& far = tangent_at(other, 0);
    const Outcome o = solve(ref(g), ref(far), segment_at(g, 0), 0);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(far.line_error, 0);
}

TEST_F(Solver, ParallelOrRepeatedLinesShowBox106)
{
    tpointset& cubic = plot("y=x^[3]");
    // Tangents to y = x^3 at -1 and at 1 both have slope 3, so they are parallel. The second pair
    // names the x axis twice. Both fail with box 106, and maths_error holds 106 with both ends 0.
    Ttangent& left = tangent_at(cubic, -1);
    Ttangent& right = tangent_at(cubic, 1);
    ASSERT_NEAR(static_cast<double>(left.line.m), 3, 1e-6);
    ASSERT_NEAR(static_cast<double>(right.line.m), 3, 1e-6);
    const std::pair<std::int32_t, std::int32_t> pairs[] = {{ref(left), ref(right)}, {x_axis(), x_axis()}};
    for (const auto& [r1, r2] : pairs) {
        SCOPED_TRACE(r1 * 1000 + r2);
        const Outcome o = solve(r1, r2, 0, 0);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.boxes, std::vector<int>{106});
        EXPECT_EQ(form.maths_error, 106);
        EXPECT_EQ(o.end1, 0);
        EXPECT_EQ(o.end2, 0);
    }
    // The axes themselves cross at the origin exactly.
    const Outcome o = solve(x_axis() - 1, x_axis(), 0, 0);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 0);
    EXPECT_TRUE(o.boxes.empty());
}

TEST_F(Solver, ShapeEdgesMeetOnlyWithinTheirEnds)
{
    // Edges of one wire shape. The base runs from (0,0) to (1,0), and each case adds an upright
    // edge from y = -1 to 1 at c.x, which always crosses the base's line at (c.x, 0).
    Twire& shape = Twire::Create(form.wires, form);
    Ttangent& base = edge(shape, 0, 0, 1, 0);
    struct Case {
        const char* name;
        extended x;       // the upright edge's x: where the base's line meets it
        bool within;
    };
    // A meeting counts only within the base's ends plus a small slack. The cases put that slack
    // between 0.0009 and 0.0011 past x = 1. Outside it, box 183 is shown.
    const Case cases[] = {
        {"inside", 0.5L, true},
        {"at the end", 1, true},
        {"within the slack", 1.0009L, true},
        {"beyond the slack", 1.0011L, false},
        {"before the start", -0.5L, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ttangent& upright = edge(shape, c.x, -1, c.x, 1);
        const Outcome o = solve(ref(base), ref(upright), 0, 0);
        EXPECT_EQ(o.ok, c.within);
        EXPECT_EQ(o.boxes, c.within ? std::vector<int>{} : std::vector<int>{183});
        // The point is computed either way.
        EXPECT_EQ(o.x, c.x);
        EXPECT_EQ(o.y, 0);
    }
    // An unbounded line meets an edge's line anywhere, but not beyond the edge.
    const Outcome o = solve(x_axis() - 1, ref(base), 0, 0);
    EXPECT_TRUE(o.ok);
    Ttangent& away = edge(shape, 3, 1, 3, 2);
    EXPECT_EQ(solve(x_axis(), ref(away), 0, 0).boxes, std::vector<int>{183});
}

TEST_F(Solver, AGraphClickedTwiceAtOnePlaceShowsBox182)
{
    tpointset& g = plot("y={sin}x");
    const std::int32_t s = segment_at(g, 1);
    // The same graph as both lines, with the second click on the same segment or one or two
    // segments further on, counts as one line clicked twice: box 182.
    for (const std::int32_t other : {s, s + 1, s + 2}) {
        SCOPED_TRACE(other - s);
        const Outcome o = solve(ref(g), ref(g), s, other);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.boxes, std::vector<int>{182});
        EXPECT_EQ(form.maths_error, 182);
    }
}

TEST_F(Solver, AGraphThatMissesTheAxisFailsWithOneBox)
{
    // y = x^2 + 1 never reaches the x axis. The search fails with one box, and that box's number
    // is the one left in maths_error, 102.
    tpointset& g = plot("y=x^[2]+1");
    const Outcome o = solve(ref(g), x_axis(), segment_at(g, 0.5L), 0);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(o.boxes[0], form.maths_error);
    EXPECT_EQ(form.maths_error, 102);
}

TEST_F(Solver, AGraphTouchingTheAxisIsFoundByTheFastSearch)
{
    tpointset& g = plot("y=x^[2]");
    // y = x^2 only touches the axis at 0. From clicks on either side the fast search lands there
    // with no box and y exactly 0.
    for (const extended click : {0.3L, -0.5L, 1.5L}) {
        SCOPED_TRACE(static_cast<double>(click));
        const Outcome o = solve(ref(g), x_axis(), segment_at(g, click), 0);
        EXPECT_TRUE(o.ok);
        EXPECT_TRUE(o.boxes.empty());
        EXPECT_EQ(form.maths_error, 0);
        EXPECT_LE(pixels_x(o.x), 1e-12L);
        EXPECT_EQ(o.y, 0);
        // The end is the segment enclosing a point just left of 0, so a sample sitting exactly at
        // 0 counts as that segment's end.
        EXPECT_EQ(o.end1, segment_at(g, -1e-9L));
    }
}

TEST_F(Solver, ANearMissWithinAPixelIsApproximateAndTheNextCleanSolveShowsNoBox)
{
    // 0.001 above the axis: a thirteenth of a pixel.
    tpointset& g = plot("y=x^[2]+0.001");
    const Outcome o = solve(ref(g), x_axis(), segment_at(g, 0.3L), 0);
    EXPECT_TRUE(o.ok);
    // The near miss is still reported as success with box 186. The point is the curve's lowest
    // point, about (0, 0.001).
    EXPECT_EQ(o.boxes, std::vector<int>{186});
    EXPECT_EQ(form.maths_error, 186);
    EXPECT_LE(pixels_x(o.x), 1e-3L);
    EXPECT_NEAR(static_cast<double>(o.y), 0.001, 1e-9);

    tpointset& crossing = plot("y=x^[2]-1");
    // A clean solve afterwards resets maths_error to 0 and shows no box.
    const Outcome clean = solve(ref(crossing), x_axis(), segment_at(crossing, 1), 0);
    EXPECT_TRUE(clean.ok);
    EXPECT_TRUE(clean.boxes.empty());
    EXPECT_EQ(form.maths_error, 0);
}

TEST_F(Solver, FallbackFailuresShowTheirCodes)
{
    using Points = std::vector<std::pair<extended, extended>>;
    // Four samples along y = x, from (0,0) to (3,3).
    const Points line_0_to_3 = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    struct Case {
        const char* name;
        const char* notation1;
        Points points1;
        std::int32_t seg1;
        const char* notation2;  // nullptr: the line y = level
        Points points2;
        std::int32_t seg2;
        extended level;
        int code;
    };
    // The repeated (0,0) sample makes segment 0 zero length: 175 against a line, 174 against a
    // graph. Against the samples of y = x from 0 to 3, the line y = 5 lies beyond the last sample
    // (180), y = -5 lies before the first (108), and y = -10 - x meets y = x at x = -5, before the
    // first sample (103). The last two cases use samples at negative x, as their names say: 110
    // against a line, 104 against a graph.
    const Case cases[] = {
        {"a zero-length segment against a line", "y=x", {{0, 0}, {0, 0}, {1, 1}}, 0, nullptr, {}, 0, 0.5L, 175},
        {"a zero-length segment against a graph", "y=x", {{0, 0}, {0, 0}, {1, 1}}, 0, "y=1-x", {{0, 1}, {1, 0}}, 0, 0,
         174},
        {"a line beyond the last sample", "y=x", line_0_to_3, 2, nullptr, {}, 0, 5, 180},
        {"a line before the first sample", "y=x", line_0_to_3, 0, nullptr, {}, 0, -5, 108},
        {"a graph crossing before the first sample", "y=x", line_0_to_3, 0, "y=-10-x",
         {{-6, -4}, {-5, -5}, {-4, -6}}, 1, 0, 103},
        {"no point between samples, against a line", "y={ln}x", {{-2, -1}, {-1, 1}}, 0, nullptr, {}, 0, 0, 110},
        {"no point between samples, against a graph", "y={ln}x", {{-2, -1}, {-1, 1}}, 0, "y=0", {{-3, 0}, {0, 0}}, 0,
         0, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointsets are cleared for each case, so the first hand graph is always reference 0.
        form.pointsets.clear();
        tpointset& g = hand_graph(c.notation1, c.points1);
        const std::int32_t r2 = c.notation2 ? ref(hand_graph(c.notation2, c.points2))
                                             : ref(Ttangent::CreateAxis(form.tangents, 0, c.level, 1, c.level,
                                                                        form.tangent_pen, form));
        const Outcome o = solve(ref(g), r2, c.seg1, c.seg2);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.boxes, std::vector<int>{c.code});
        EXPECT_EQ(form.maths_error, c.code);
    }
}

TEST_F(Solver, ASegmentWithoutSuccessorFailsSilently)
{
    tpointset& a = hand_graph("y=x", {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    tpointset& b = hand_graph("y=1-x", {{0, 1}, {1, 0}});
    // Segment 3 starts at the last of four samples and has no successor. The solve fails with
    // maths_error 112, a code that shows no box.
    const Outcome o = solve(ref(a), ref(b), 3, 0);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.boxes.empty());
    EXPECT_EQ(form.maths_error, 112);
    // The fast search's ends on failure: each graph's start.
    const Search f = fast(ref(a), ref(b), 3, 0);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.end1, 3);
    EXPECT_EQ(f.end2, 0);
}

TEST_F(Solver, TheFallbackWalkGivesUpFarFromTheCrossing)
{
    std::vector<std::pair<extended, extended>> points;
    // 200 samples along y = x, 0.01 apart. The line y = 1.505 crosses inside segment 150, which
    // runs from 1.50 to 1.51.
    for (int i = 0; i < 200; ++i)
        points.emplace_back(i * 0.01L, i * 0.01L);
    tpointset& g = hand_graph("y=x", points);
    Ttangent& level = Ttangent::CreateAxis(form.tangents, 0, 1.505L, 1, 1.505L, form.tangent_pen, form);
    // One segment a round: after 100 rounds still 50 segments short.
    const Search far = fallback(ref(g), ref(level), 0, 0);
    EXPECT_FALSE(far.ok);
    // The fallback reports 102 when it gives up.
    EXPECT_EQ(far.code, 102);
    // The fast search steps there at once.
    const Search f = fast(ref(g), ref(level), 0, 0);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.end1, 150);
    EXPECT_LE(pixels_x(f.x - 1.505L), 1e-6L);
    // Started near it, the fallback finds it too.
    const Search near = fallback(ref(g), ref(level), 140, 0);
    ASSERT_TRUE(near.ok);
    EXPECT_EQ(near.end1, 150);
    EXPECT_LE(pixels_x(near.x - 1.505L), 1e-6L);
}

TEST_F(Solver, TheAngleToolsSolveReturnsLinesAndFractions)
{
    tpointset& g = plot("y=x^[2]-1");
    const std::int32_t s = segment_at(g, 1);
    // The outputs start at values the solver must overwrite. maths_error is preset to 77 to show
    // that a success leaves it as it was.
    extended x = 0, y = 0, frac1 = -1, frac2 = -1;
    std::int32_t end1 = -1, end2 = -1;
    Tymxc line1, line2;
    bool ok = false;
    support::ScriptedDialogs none;
    form.maths_error = 77;
    // With the x axis first, line1 is y = 0 (m 0, c 0) with end and fraction 0. line2 is the
    // parabola's secant at x = 1, slope about 2.
    form.double_find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, x_axis(), ref(g), 0, s, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(form.maths_error, 77);
    EXPECT_LE(pixels_x(x - 1), 1e-6L);
    EXPECT_EQ(end1, 0);
    EXPECT_EQ(end2, s);
    EXPECT_EQ(line1.m, 0);
    EXPECT_EQ(line1.c, 0);
    EXPECT_NEAR(static_cast<double>(line2.m), 2, 1e-3);
    EXPECT_EQ(frac1, 0);
    EXPECT_NEAR(static_cast<double>(frac2), static_cast<double>(fraction_at(g, s, 1)), 1e-6);

    // A failure shows its box.
    support::ScriptedDialogs boxes;
    // The same axis given twice makes this variant show box 106 itself and return false.
    boxes.expect_information_box(106);
    form.double_find_solution_with_ymxc(x, y, end1, end2, line1, line2, frac1, frac2, x_axis(), x_axis(), 0, 0,
                                        ok);
    EXPECT_FALSE(ok);
}

TEST_F(Solver, AnImplicitCircleAgainstALine)
{
    // The implicit circle x^2 + y^2 = 4 has radius 2, and the line y = 1 crosses it at (sqrt 3,
    // 1).
    tpointset& circle = plot("x^[2]+y^[2]=4", formula_kind::implicit);
    ASSERT_GT(circle.x_values->size, 10);
    Ttangent& level = Ttangent::CreateAxis(form.tangents, 0, 1, 1, 1, form.tangent_pen, form);
    // The sample nearest to (sqrt 3, 1) and its successor.
    std::int32_t s = -1;
    extended best = 1e9L;
    for (std::int32_t i = 0; i < circle.x_values->size; ++i) {
        const extended d = std::hypot((*circle.x_values)[i] - std::sqrt(3.0L), (*circle.y_values)[i] - 1);
        // Only a sample that has a successor can start a segment, so the nearest such sample to
        // (sqrt 3, 1) is the one clicked.
        if (circle.next_index(i) != -1 && d < best) {
            best = d;
            s = i;
        }
    }
    ASSERT_GE(s, 0);
    const Outcome o = solve(ref(circle), ref(level), s, 0);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.boxes.empty());
    EXPECT_LE(pixels_x(o.x - std::sqrt(3.0L)), 1e-6L);
    EXPECT_LE(pixels_y(o.y - 1), 1e-6L);
}

} // namespace
