#include "sample_graph.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::Sample;
using NearestPoint = plot_test::SampleGraphFixture;

constexpr extended pi = 3.14159265358979323846L;
constexpr extended unmeasured = 99999999;

// A polyline graph whose values between samples are its chords.
constexpr int polyline_kind = formula_kind::first_order_de;
const char* const polyline_formula = "{dydx}=x";

// The lowest segment at the smallest distance, measured one by one.
int brute_nearest(const tpointset& g, int px, int py, const TForm2& form)
{
    int best = 0;
    extended best_d = g.segment_distance(0, px, py, form);
    for (int i = 1; i <= g.x_values->size - 2; ++i) {
        const extended d = g.segment_distance(i, px, py, form);
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

// 101 samples at x = -5 .. 5 on the line y = 3, except a spike down to
// (0.3, 0) at sample 53 and a flat stretch y = 0 over samples 75 .. 85.
std::vector<Sample> spike_and_stretch()
{
    std::vector<Sample> v;
    for (int i = 0; i <= 100; ++i) {
        const bool low = i == 53 || (i >= 75 && i <= 85);
        v.push_back({0.1L * (i - 50), low ? 0.0L : 3.0L, 0, point_status::drawn, point_link::ordinary});
    }
    v.front().status = point_status::pen_up;
    v.front().link = point_link::first;
    v.back().link = point_link::last;
    return v;
}

TEST_F(NearestPoint, ScanningIntervalDecidesWhichPlaceIsSearched)
{
    tpointset& g = sample_graph(polyline_formula, polyline_kind, spike_and_stretch());
    const int x = px(0), y = py(0);

    form.scan_interval = 1;
    int seg = -5;
    extended dist = 0;
    g.nearest_segment(seg, dist, x, y, form);
    EXPECT_EQ(seg, brute_nearest(g, x, y, form));
    EXPECT_TRUE(seg == 52 || seg == 53) << seg;
    EXPECT_EQ(dist, g.segment_distance(seg, x, y, form));
    const extended true_nearest = dist;

    // The coarse scan never sees the spike: the stretch is searched.
    form.scan_interval = 10;
    g.nearest_segment(seg, dist, x, y, form);
    EXPECT_GE(seg, 70);
    EXPECT_LE(seg, 90);
    EXPECT_GT(dist, true_nearest);
    EXPECT_EQ(dist, g.segment_distance(seg, x, y, form));

    // An interval below 1 scans every segment.
    for (int interval : {0, -3}) {
        form.scan_interval = interval;
        g.nearest_segment(seg, dist, x, y, form);
        EXPECT_EQ(seg, brute_nearest(g, x, y, form)) << interval;
    }
}

TEST_F(NearestPoint, ClosedCurveIsSearchedAroundItsLastSegment)
{
    std::vector<std::pair<extended, extended>> circle;
    for (int i = 0; i <= 99; ++i)
        circle.emplace_back(2 * std::cos(2 * pi * i / 99), 2 * std::sin(2 * pi * i / 99));
    tpointset& g = sample_graph(polyline_formula, polyline_kind, polyline(circle));
    // Just below the start, where the last segment arrives.
    const int x = px(2.02L * std::cos(-0.035L)), y = py(2.02L * std::sin(-0.035L));
    for (int interval : {10, 1}) {
        form.scan_interval = interval;
        int seg = -5;
        extended dist = 0;
        g.nearest_segment(seg, dist, x, y, form);
        EXPECT_EQ(seg, 98) << interval;
        EXPECT_LT(dist, g.segment_distance(0, x, y, form));
    }
}

TEST_F(NearestPoint, SegmentsEndingInPenUpOrBreakAreNeverNearest)
{
    struct Case {
        int status;
        bool measured;
    };
    const std::vector<Case> cases = {
        {point_status::pen_up, false},
        {point_status::brk, false},
        {point_status::left_view, true},
        {point_status::drawn, true},
    };
    for (const Case& c : cases) {
        // y = 0 from x = -3 to 3; the click lies on segment 3 (0 .. 1).
        std::vector<Sample> v = polyline({{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}});
        v[4].status = c.status;
        tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
        const int x = px(0.5L), y = py(0);
        EXPECT_EQ(g.segment_distance(3, x, y, form) == unmeasured, !c.measured) << c.status;
        for (int interval : {1, 10}) {
            form.scan_interval = interval;
            int seg = -5;
            extended dist = 0;
            g.nearest_segment(seg, dist, x, y, form);
            if (c.measured) {
                EXPECT_EQ(seg, 3) << c.status;
            } else {
                EXPECT_NE(seg, 3) << c.status;
            }
            EXPECT_LT(dist, 40) << c.status;
        }
    }
}

TEST_F(NearestPoint, SegmentsThatCannotBeMeasured)
{
    tpointset& g = sample_graph(polyline_formula, polyline_kind, polyline({{0, 0}, {1, 1}, {2, 0}}));
    for (int i : {-1, 2, 3, 1000})
        EXPECT_EQ(g.segment_distance(i, 400, 300, form), unmeasured) << i;
    EXPECT_LT(g.segment_distance(1, 400, 300, form), unmeasured);
    // A link array too short for the walk.
    g.links->delete_at(2);
    g.links->delete_at(1);
    EXPECT_EQ(g.segment_distance(1, 400, 300, form), unmeasured);
}

TEST_F(NearestPoint, FewerThanTwoSamplesReadNothing)
{
    for (int count : {0, 1}) {
        std::vector<Sample> v(static_cast<std::size_t>(count));
        tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
        g.links->clear();
        g.pen_status->clear();
        for (int interval : {1, 10}) {
            form.scan_interval = interval;
            int seg = -5;
            extended dist = 0;
            g.nearest_segment(seg, dist, 400, 300, form);
            EXPECT_EQ(seg, 0) << count;
            EXPECT_EQ(dist, unmeasured) << count;
        }
    }
}

TEST_F(NearestPoint, YHalfAndAssignmentCannotBePicked)
{
    tpointset& y_half = tpointset::CreatePartner(form.pointsets, form.graph_pen); // no point arrays
    tpointset& assignment = sample_graph("a=b", formula_kind::assignment, polyline({{0, 0}, {1, 1}}));
    for (tpointset* g : {&y_half, &assignment}) {
        int seg = 5;
        extended dist = 0;
        g->nearest_segment(seg, dist, px(0), py(0), form);
        EXPECT_EQ(seg, -1);
        EXPECT_EQ(dist, 9999);
    }
}

TEST_F(NearestPoint, TiesGoToTheLowerIndex)
{
    // Segments 0 and 3 are the same chord A B; 1 and 2 end in a pen-up and a break.
    const Sample A{-1, 0}, B{1, 0}, F{5, 3};
    std::vector<Sample> v = {A, B, F, A, B};
    v[0].status = point_status::pen_up;
    v[2].status = point_status::pen_up;
    v[3].status = point_status::brk;
    tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
    const int x = px(0.3L), y = py(1);
    ASSERT_EQ(g.segment_distance(0, x, y, form), g.segment_distance(3, x, y, form));
    for (int interval : {1, 3}) {
        form.scan_interval = interval;
        int seg = -5;
        extended dist = 0;
        g.nearest_segment(seg, dist, x, y, form);
        EXPECT_EQ(seg, 0) << interval;
    }
}

TEST_F(NearestPoint, ThreeSamplesKeepTheCoarseScansBetterLastSegment)
{
    // No run codes, so no full scan follows the interval search.
    tpointset& g = sample_graph(polyline_formula, polyline_kind, {{-3, 3}, {-2, 3}, {0, 0}});
    form.scan_interval = 10;
    int seg = -5;
    extended dist = 0;
    g.nearest_segment(seg, dist, px(-1), py(1.5L), form);
    EXPECT_EQ(seg, 1);
    EXPECT_EQ(dist, g.segment_distance(1, px(-1), py(1.5L), form));
}

TEST_F(NearestPoint, CheckConsecutiveOnAClosedLoop)
{
    // A run 0 .. 2, then a loop 3 .. 8 with links[8] = 3 and links[3] = 8.
    std::vector<Sample> v(9);
    v[0].link = point_link::first;
    v[2].link = point_link::last;
    v[3].link = 8;
    v[8].link = 3;
    tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
    struct Case {
        int i, j;
        int status, i_after, j_after;
    };
    const std::vector<Case> cases = {
        {7, 3, 0, 7, 8},  // (L - 1, j) becomes (L - 1, L)
        {8, 4, 0, 3, 4},  // (L, j + 1) becomes (j, j + 1)
        {5, 6, 0, 5, 6},
        {5, 7, 1, 5, 7},  // further on
        {6, 1, 2, 6, 1},  // behind, no join
        {4, 4, 2, 4, 4},
    };
    for (const Case& c : cases) {
        int i = c.i, j = c.j, status = -1;
        g.check_consecutive(i, j, status);
        EXPECT_EQ(status, c.status) << c.i << " " << c.j;
        EXPECT_EQ(i, c.i_after) << c.i << " " << c.j;
        EXPECT_EQ(j, c.j_after) << c.i << " " << c.j;
    }
}

TEST_F(NearestPoint, NearestPointOfAParabolaOnEqualScales)
{
    set_view(800, 600, -6, 6, -4.5L, 4.5L);
    ASSERT_EQ(form.pixel_width(), form.pixel_height());
    tpointset& g = plot("y=x^[2]");
    for (int interval : {10, 1}) {
        form.scan_interval = interval;
        int seg = -1;
        std::int32_t err = 5;
        extended frac = -1, dist = 0, cx = 0, cy = 0;
        g.extended_close_point(seg, frac, dist, cx, cy, 0, 2, form, err);
        EXPECT_EQ(err, 0);
        EXPECT_NEAR(static_cast<double>(std::fabs(cx)), std::sqrt(1.5), 1e-8) << interval;
        EXPECT_NEAR(static_cast<double>(cy), 1.5, 1e-8) << interval;
        EXPECT_NEAR(static_cast<double>(dist), std::sqrt(1.75) / 0.015, 1e-5) << interval;
        EXPECT_GE(frac, 0);
        EXPECT_LE(frac, 1);
        // The point lies on the segment reported.
        const extended x0 = (*g.x_values)[seg], x1 = (*g.x_values)[seg + 1];
        EXPECT_NEAR(static_cast<double>(cx), static_cast<double>(x0 + frac * (x1 - x0)), 1e-15);
    }
}

TEST_F(NearestPoint, GoldenRefineOnAStraightSegment)
{
    // y = x between x = 0 and 2; the foot from (2, 0) is (1, 1), halfway.
    set_view(800, 600, -6, 6, -4.5L, 4.5L);
    tpointset& g = sample_graph("y=x", formula_kind::y_of_x, polyline({{0, 0}, {2, 2}}));
    extended frac = 0, dist = 0, cx = 0, cy = 0;
    g.golden_refine(frac, dist, cx, cy, 0, 2, 0, form);
    EXPECT_NEAR(static_cast<double>(frac), 0.5, 1e-8);
    EXPECT_NEAR(static_cast<double>(cx), 1, 1e-8);
    EXPECT_NEAR(static_cast<double>(cy), 1, 1e-8);
    EXPECT_NEAR(static_cast<double>(dist), std::sqrt(2.0) / 0.015, 1e-5);
}

TEST_F(NearestPoint, AtTheEndsOfARunOneSideIsRefined)
{
    // First sample of a run: only the segment after it.
    {
        tpointset& g = sample_graph("y=x", formula_kind::y_of_x, polyline({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
        int seg = -1;
        std::int32_t err = 5;
        extended frac = -1, dist = 0, cx = 9, cy = 9;
        g.extended_close_point(seg, frac, dist, cx, cy, -1, -0.5L, form, err);
        extended f0 = 0, d0 = 0, x0 = 0, y0 = 0;
        g.golden_refine(f0, d0, x0, y0, 0, -1, -0.5L, form);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(seg, 0);
        EXPECT_EQ(frac, f0);
        EXPECT_EQ(dist, d0);
        EXPECT_LT(frac, 1e-7);
        EXPECT_NEAR(static_cast<double>(cx), 0, 1e-7);
    }
    // Last sample of a run: a run whose only measurable segment is hundreds
    // of millions of pixels away, so that the run's end is nearest.
    {
        std::vector<Sample> v = {{1e7L, 1e7L}, {1e7L + 1, 1e7L + 1}, {2e7L, 2e7L}, {2e7L + 1, 2e7L + 1}};
        v[0].status = v[2].status = point_status::pen_up;
        v[0].link = v[2].link = point_link::first;
        v[1].link = v[3].link = point_link::last;
        tpointset& g = sample_graph("y=x", formula_kind::y_of_x, v);
        int seg = -1;
        extended dist = 0;
        g.nearest_segment(seg, dist, px(0), py(0), form);
        ASSERT_EQ(seg, 1);
        std::int32_t err = 5;
        extended frac = -1, cx = 0, cy = 0;
        g.extended_close_point(seg, frac, dist, cx, cy, 0, 0, form, err);
        extended f0 = 0, d0 = 0, x0 = 0, y0 = 0;
        g.golden_refine(f0, d0, x0, y0, 0, 0, 0, form);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(seg, 0);
        EXPECT_EQ(frac, f0);
        EXPECT_EQ(dist, d0);
        EXPECT_EQ(cx, x0);
    }
}

TEST_F(NearestPoint, NothingFoundLeavesTheErrorFlag)
{
    for (int count : {0, 1}) {
        std::vector<Sample> v(static_cast<std::size_t>(count), Sample{1, 1});
        tpointset& g = sample_graph("y=x", formula_kind::y_of_x, v);
        int seg = -1;
        std::int32_t err = 42;
        extended frac = 0.25L, dist = 0, cx = 3, cy = 4;
        g.extended_close_point(seg, frac, dist, cx, cy, 1, 1, form, err);
        EXPECT_EQ(dist, 1e200L) << count;
        EXPECT_EQ(err, 42) << count;
        EXPECT_EQ(seg, 0) << count;
        EXPECT_EQ(frac, 0.25L) << count;
        EXPECT_EQ(cx, 3) << count;
    }
}

TEST_F(NearestPoint, SamplesThatDoNotFollowEachOtherShowTheirBox)
{
    script.allow_information_boxes();
    const QString more_info = "Are you sure the operation you are attempting is possible.";
    // A loop 1 .. 5 whose last sample lies a little below its start, so that
    // the segment from it (to sample 2) is the nearest: its predecessor is
    // found through the join, before the loop.
    {
        std::vector<Sample> v = polyline({{-3, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, -0.05L}, {5, 3}, {6, 3}});
        v[1].link = 5;
        v[5].link = 1;
        v[6].link = point_link::first;
        v[6].status = point_status::pen_up;
        tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
        int seg = -1;
        std::int32_t err = 0;
        extended frac = 0, dist = 0, cx = 0, cy = 0;
        g.extended_close_point(seg, frac, dist, cx, cy, 0.5L, -0.3L, form, err);
        EXPECT_EQ(seg, 5);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(dist, 1e200L);
        ASSERT_EQ(script.information_box_numbers(), std::vector<int>{122});
        EXPECT_EQ(script.information_boxes()[0].message, "Extended close point has failed to find consecutive points");
        EXPECT_EQ(script.information_boxes()[0].more_info, more_info);
    }
    // A join one way only: sample 1 names 4, which does not name it back.
    {
        std::vector<Sample> v = polyline({{-3, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}});
        v[1].link = 4;
        tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
        int seg = -1;
        std::int32_t err = 0;
        extended frac = 0, dist = 0, cx = 0, cy = 0;
        g.extended_close_point(seg, frac, dist, cx, cy, 0.5L, -0.3L, form, err);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(dist, 1e200L);
        EXPECT_EQ(seg, 4); // re-pointed by the check before
        ASSERT_EQ(script.information_box_numbers(), (std::vector<int>{122, 123}));
        EXPECT_EQ(script.information_boxes()[1].message, "extended close point has failed to find consecutive points");
        EXPECT_EQ(script.information_boxes()[1].more_info, more_info);
    }
}

TEST_F(NearestPoint, ClosedLoopIsRefinedAcrossItsJoin)
{
    // A square loop 1 .. 5 traced anticlockwise from (0, 0); sample 5 is
    // sample 1 again. Clicking below the start: the segments either side are
    // found through the join.
    std::vector<Sample> v = polyline({{-3, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {5, 3}, {6, 3}});
    v[1].link = 5;
    v[5].link = 1;
    v[6].link = point_link::first;
    v[6].status = point_status::pen_up;
    tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
    int seg = -1;
    std::int32_t err = 5;
    extended frac = 0, dist = 0, cx = 0, cy = 0;
    g.extended_close_point(seg, frac, dist, cx, cy, 0.4L, -0.3L, form, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(seg, 1);
    EXPECT_NEAR(static_cast<double>(cx), 0.4, 1e-8);
    EXPECT_NEAR(static_cast<double>(cy), 0, 1e-8);
    EXPECT_NEAR(static_cast<double>(dist), 0.3 / form.pixel_height(), 1e-5);
}

TEST_F(NearestPoint, GoldenRefineEndsFarOffTheView)
{
    // Distances near 1e2000 squared pixels, and beyond the range of reals.
    for (extended far : {1e1000L, 1e2500L}) {
        tpointset& g = sample_graph(polyline_formula, polyline_kind, polyline({{far, far}, {2 * far, 2 * far}}));
        extended frac = -1, dist = 0, cx = 0, cy = 0;
        g.golden_refine(frac, dist, cx, cy, 0, 0, 0, form);
        EXPECT_GE(frac, 0);
        EXPECT_LT(frac, 1e-7);
        const extended W = form.pixel_width() * form.pixel_width(), H = form.pixel_height() * form.pixel_height();
        if (far < 1e2000L) {
            EXPECT_NEAR(static_cast<double>(dist / (far * std::sqrt(1 / W + 1 / H))), 1, 1e-6);
        }
    }
}

TEST_F(NearestPoint, GoldenRefineFromTheEndOfALineReportsEveryEvaluation)
{
    script.allow_information_boxes();
    tpointset& g = sample_graph("y=x", formula_kind::y_of_x, polyline({{0, 0}, {1, 1}}));
    extended frac = -1, dist = 0, cx = 5, cy = 6;
    g.golden_refine(frac, dist, cx, cy, 1, 0, 0, form);
    const std::vector<int> numbers = script.information_box_numbers();
    EXPECT_GT(numbers.size(), 4u);
    EXPECT_EQ(numbers, std::vector<int>(numbers.size(), 130));
    EXPECT_FALSE(std::isfinite(dist));
    EXPECT_EQ(cx, 5);
}

TEST_F(NearestPoint, GoldenRefineKeepsToWhereTheCurveEvaluates)
{
    // y = ln x between x = -1 and 1: the first half does not evaluate.
    tpointset& g = sample_graph("y={ln}x", formula_kind::y_of_x, polyline({{-1, 0}, {1, 0}}));
    extended frac = -1, dist = 0, cx = 0, cy = 0;
    g.golden_refine(frac, dist, cx, cy, 0, 1, 0, form);
    EXPECT_NEAR(static_cast<double>(frac), 1, 1e-8);
    EXPECT_NEAR(static_cast<double>(dist), 0, 1e-5);
    // Nearest to (-1, 0) among the points that evaluate, not at the failed x = -1.
    g.golden_refine(frac, dist, cx, cy, 0, -1, 0, form);
    EXPECT_GT(frac, 0.5L);
    EXPECT_GT(cx, 0);
    EXPECT_TRUE(std::isfinite(dist));
}

} // namespace

namespace {

// segment_within says what segment_distance says beside a limit: for
// segments straight, slanting, of no length, long, huge, ending in a pen-up
// or break or at a point that does not map to the screen, and limits at,
// one unit either side of, within and beyond the quick measure's margin of
// the distance itself, and past the unmeasured distance.
TEST_F(NearestPoint, SegmentWithinIsTheDistanceBesideTheLimit)
{
    std::vector<Sample> v = polyline({{-3, 0}, {-2, 0}, {-1, 1}, {-1, 1}, {0.5L, -2}, {2.25L, 3.5L}, {3, 3},
                                      {3, -4}, {-1e30L, 2}, {1e30L, -2}, {0.1L, 0.1L}, {0.2L, 0.3L},
                                      {std::nan(""), 0}, {1, 1}, {1.5L, 1}, {2, 1.5L}, {2.5L, 1}});
    v[13].status = point_status::pen_up;
    v[15].status = point_status::brk;
    tpointset& g = sample_graph(polyline_formula, polyline_kind, v);
    std::vector<std::pair<int, int>> points;
    for (extended x = -3.5L; x <= 3.5L; x += 0.37L)
        for (extended y = -4.5L; y <= 4.5L; y += 0.41L)
            points.push_back({px(x), py(y)});
    int near = 0, far = 0;
    for (int i = -1; i <= g.x_values->size; ++i) {
        for (const auto& [x, y] : points) {
            const extended d = g.segment_distance(i, x, y, form);
            std::vector<extended> limits = {2, 4, 1e8L, d, std::nextafter(d, extended(-1)),
                                            std::nextafter(d, extended(1e9L))};
            for (extended off : {1e-9L, 1e-7L, 1e-6L, 2e-6L, 1e-3L})
                for (extended sign : {-1.0L, 1.0L})
                    limits.push_back(d + sign * off);
            for (extended limit : limits) {
                const bool expected = d <= limit;
                ASSERT_EQ(g.segment_within(i, x, y, form, limit), expected)
                    << "segment " << i << " at " << x << "," << y << " limit " << static_cast<double>(limit)
                    << " distance " << static_cast<double>(d);
                (expected ? near : far) += 1;
            }
        }
    }
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 1000);
}

} // namespace
