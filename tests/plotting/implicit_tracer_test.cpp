#include "plot_fixture.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

const QString slow_question = "Very slow convergence - Do you wish continue with this branch";
const QString growth_question = "Array full - Do you wish to expand and continue";

struct Point {
    extended x, y;
};

class ImplicitTracer : public PlotFixture {
protected:
    tpointset& trace(const std::string& notation) { return plot(notation, formula_kind::implicit); }

    static Point at(const tpointset& g, int i) { return {(*g.x_values)[i], (*g.y_values)[i]}; }
    static int size(const tpointset& g) { return g.x_values->size; }
    // Indices of the points with link -2 (the first point of each open branch).
    static std::vector<int> firsts(const tpointset& g)
    {
        std::vector<int> v;
        for (int i = 0; i < size(g); ++i)
            if ((*g.links)[i] == point_link::first)
                v.push_back(i);
        return v;
    }
    // The largest |residual| over the stored points.
    static extended worst(const tpointset& g, const std::function<extended(extended, extended)>& f)
    {
        extended w = 0;
        for (int i = 0; i < size(g); ++i)
            w = std::max(w, std::fabs(f((*g.x_values)[i], (*g.y_values)[i])));
        return w;
    }
    extended step_world() const { return form.pixel_size() * form.implicit_step_length; }

    // With KURVEX_PICTURE_DIR set, the window's picture is saved there.
    void save_picture(const char* name)
    {
        const char* dir = std::getenv("KURVEX_PICTURE_DIR");
        if (!dir || !*dir)
            return;
        QDir().mkpath(dir);
        EXPECT_TRUE(form.canvas().image().save(QDir(dir).filePath(QString(name) + ".png")));
    }

    // Checks one open branch from first to last: status 8 then 1, links -2,
    // -1 ..., -3, and its start S stored twice in a row (the end of the
    // reversed forward pass and the start of the backward pass). Gives the
    // index of the second S.
    int check_open_branch(const tpointset& g, int first, int last)
    {
        EXPECT_EQ((*g.pen_status)[first], point_status::brk);
        EXPECT_EQ((*g.links)[first], point_link::first);
        EXPECT_EQ((*g.links)[last], point_link::last);
        int s_again = -1;
        for (int i = first + 1; i <= last; ++i) {
            EXPECT_EQ((*g.pen_status)[i], point_status::drawn) << i;
            if (i < last) {
                EXPECT_EQ((*g.links)[i], point_link::ordinary) << i;
            }
            if (at(g, i).x == at(g, i - 1).x && at(g, i).y == at(g, i - 1).y) {
                EXPECT_EQ(s_again, -1) << "S stored more than twice";
                s_again = i;
            }
        }
        EXPECT_NE(s_again, -1);
        return s_again;
    }
};

extended circle(extended x, extended y)
{
    return x * x + y * y - 4;
}

TEST_F(ImplicitTracer, CircleIsOneBranchFromTheFirstCellThatMeetsItClosedAllRound)
{
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = trace("x^[2]+y^[2]=4");
    save_picture("implicit_circle");
    const int n = size(g);
    ASSERT_GT(n, 300);
    EXPECT_TRUE(g.t_values->size == 0);

    // The first cell in scan order with a sign change on an edge.
    const extended hx = form.pixel_width() * form.implicit_scan_interval;
    const extended hy = form.pixel_height() * form.implicit_scan_interval;
    bool found = false;
    extended left = 0, top = 0;
    for (int j = 0; !found && form.y_max - j * hy > form.y_min; ++j)
        for (int i = 0; !found && form.x_min + i * hx < form.x_max; ++i) {
            const extended l = form.x_min + i * hx, r = l + hx, t = form.y_max - j * hy, b = t - hy;
            const extended tl = circle(l, t), bl = circle(l, b), tr = circle(r, t), br = circle(r, b);
            if (tl * bl <= 0 || tl * tr <= 0 || bl * br <= 0 || tr * br <= 0) {
                found = true;
                left = l;
                top = t;
            }
        }
    ASSERT_TRUE(found);
    const Point s = at(g, 0);
    EXPECT_GE(s.x, left - 1e-12);
    EXPECT_LE(s.x, left + hx + 1e-12);
    EXPECT_LE(s.y, top + 1e-12);
    EXPECT_GE(s.y, top - hy - 1e-12);

    // Closed: the ends linked to each other, no backward pass.
    EXPECT_EQ((*g.links)[0], n - 1);
    EXPECT_EQ((*g.links)[n - 1], 0);
    EXPECT_EQ((*g.pen_status)[0], point_status::pen_up); // as put_line gave it
    for (int i = 1; i < n; ++i) {
        ASSERT_EQ((*g.pen_status)[i], point_status::drawn) << i;
        if (i < n - 1) {
            ASSERT_EQ((*g.links)[i], point_link::ordinary) << i;
        }
        ASSERT_FALSE(at(g, i).x == at(g, i - 1).x && at(g, i).y == at(g, i - 1).y) << i;
        const extended d = std::hypot(at(g, i).x - at(g, i - 1).x, at(g, i).y - at(g, i - 1).y);
        ASSERT_GT(d, 0.5L * step_world()) << i;
        ASSERT_LT(d, 1.05L * step_world()) << i;
    }
    EXPECT_LT(worst(g, circle), 1e-9L);
    // Once round: the last point has just passed the start.
    const Point last = at(g, n - 1);
    EXPECT_LT(std::hypot(last.x - s.x, last.y - s.y), 2 * step_world());
    EXPECT_NEAR(static_cast<double>(n * step_world()), 4 * 3.14159265, 3 * static_cast<double>(step_world()));

    // Drawn: every quarter of the circle has pixels in the pen.
    for (const Point& p : {Point{2, 0}, Point{0, 2}, Point{-2, 0}, Point{0, -2}})
        EXPECT_GT(graph_pixels(px(p.x) - 2, px(p.x) + 2, py(p.y) - 2, py(p.y) + 2, platform::clBlue), 0);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, HyperbolaGivesTwoBranchesEachReversedAndContinuedBackward)
{
    tpointset& g = trace("x*y=1");
    const int n = size(g);
    const std::vector<int> starts = firsts(g);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], 0);
    const std::vector<int> ends{starts[1] - 1, n - 1};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const int s_again = check_open_branch(g, starts[b], ends[b]);
        // Both ends beyond the view, on the two sides of the branch.
        const Point a = at(g, starts[b]), z = at(g, ends[b]);
        const auto outside = [&](Point p) {
            return p.x < form.x_left || p.x > form.x_right || p.y < form.y_bottom || p.y > form.y_top;
        };
        EXPECT_TRUE(outside(a));
        EXPECT_TRUE(outside(z));
        EXPECT_GT(std::fabs(a.x - z.x), 5);
        // The reversed forward pass runs back to S, the backward pass on from it.
        EXPECT_LT(std::hypot(at(g, s_again - 2).x - at(g, s_again + 1).x,
                             at(g, s_again - 2).y - at(g, s_again + 1).y),
                  2.1L * step_world());
        // One branch in each quadrant.
        EXPECT_EQ(a.x > 0, b == 0) << static_cast<double>(a.x);
    }
    EXPECT_LT(worst(g, [](extended x, extended y) { return x * y - 1; }), 1e-9L);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, NoCrossingInTheViewDrawsNothingAndAsksNothing)
{
    form.graph_pen.colour = platform::clRed;
    for (const char* notation : {"x^[2]+y^[2]=-1", "x^[2]+y^[2]=100", "y=x^[2]+10"}) {
        SCOPED_TRACE(notation);
        tpointset& g = trace(notation);
        EXPECT_EQ(size(g), 0);
        EXPECT_EQ(g.links->size, 0);
        EXPECT_EQ(graph_pixels(0, 799, 0, 599, platform::clRed), 0);
    }
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, SharpBendTakesTheNextPointFromTheCircleSearch)
{
    tpointset& g = trace("{abs}[x]+{abs}[y]=2");
    const int n = size(g);
    ASSERT_GT(n, 200);
    EXPECT_EQ((*g.links)[0], n - 1);
    EXPECT_EQ((*g.links)[n - 1], 0);
    // The circle search places its points to within its bisection width
    // (1e-4 radians of a radius of half a step).
    const extended L = step_world();
    EXPECT_LT(worst(g, [](extended x, extended y) { return std::fabs(x) + std::fabs(y) - 2; }), 1e-4L * L);

    // Round each corner the step after the bend lies on the circle whose
    // diameter is the previous step rescaled to one step length (Thales:
    // (P - B) . (P - B - L u) = 0 for the start B and direction u).
    int bends = 0;
    for (int i = 2; i < n; ++i) {
        const Point a = at(g, i - 2), b = at(g, i - 1), p = at(g, i);
        const extended ux = b.x - a.x, uy = b.y - a.y;
        const extended u = std::hypot(ux, uy);
        const extended vx = p.x - b.x, vy = p.y - b.y;
        const extended cosine = (ux * vx + uy * vy) / (u * std::hypot(vx, vy));
        if (cosine > 0.99L)
            continue;
        ++bends;
        const extended ex = b.x + L * ux / u, ey = b.y + L * uy / u;
        EXPECT_NEAR(static_cast<double>(vx * (p.x - ex) + vy * (p.y - ey)), 0, 1e-8 * static_cast<double>(L * L))
            << i;
    }
    EXPECT_GE(bends, 4);
    EXPECT_LE(bends, 12);
    // Every corner is reached.
    for (const Point& c : {Point{2, 0}, Point{0, 2}, Point{-2, 0}, Point{0, -2}}) {
        extended nearest = 1e9;
        for (int i = 0; i < n; ++i)
            nearest = std::min(nearest, std::hypot(at(g, i).x - c.x, at(g, i).y - c.y));
        EXPECT_LT(nearest, L) << static_cast<double>(c.x) << ", " << static_cast<double>(c.y);
    }
}

TEST_F(ImplicitTracer, PassesEndWhereTheFormulaFailsAndTheScanGoesOn)
{
    // sqrt(x) + y^2 = 4: two arcs from x = 0 off the right of the view.
    tpointset& g = trace("{root}[][x]+y^[2]=4");
    save_picture("implicit_root");
    const int n = size(g);
    const std::vector<int> starts = firsts(g);
    ASSERT_EQ(starts.size(), 2u);
    const std::vector<int> ends{starts[1] - 1, n - 1};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        check_open_branch(g, starts[b], ends[b]);
        const Point a = at(g, starts[b]), z = at(g, ends[b]);
        const extended near_end = std::min(a.x, z.x), far_end = std::max(a.x, z.x);
        EXPECT_GE(near_end, 0);
        EXPECT_LT(near_end, step_world());
        EXPECT_GT(far_end, form.x_right);
        // Within a step of x = 0 the curve is within 0.05 of y = +-2.
        EXPECT_NEAR(static_cast<double>(std::fabs(a.x < z.x ? a.y : z.y)), 2, 0.05);
    }
    for (int i = 0; i < n; ++i)
        ASSERT_GE(at(g, i).x, 0) << i;
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, DecliningToGrowTheArraysEndsTheWholeTrace)
{
    form.array_initial_size = 100;
    script.expect_question(growth_question, platform::mrNo);
    tpointset& g = trace("x*y=1");
    script.verify();
    // The first branch as far as it went, reversed and ended; no other.
    ASSERT_EQ(size(g), 100);
    EXPECT_EQ(firsts(g), std::vector<int>{0});
    EXPECT_EQ((*g.pen_status)[0], point_status::brk);
    EXPECT_EQ((*g.links)[99], point_link::last);
    for (int i = 1; i < 100; ++i)
        EXPECT_EQ((*g.pen_status)[i], point_status::drawn) << i;
}

TEST_F(ImplicitTracer, GrowingTheArraysTracesAsIfThereWasRoom)
{
    tpointset& roomy = trace("x*y=1");
    std::vector<Point> expected;
    for (int i = 0; i < size(roomy); ++i)
        expected.push_back(at(roomy, i));
    form.pointsets.clear();

    form.array_initial_size = 100;
    form.array_increment = 400;
    script.expect_question(growth_question, platform::mrYes).expect_question(growth_question, platform::mrYes);
    tpointset& g = trace("x*y=1");
    script.verify();
    ASSERT_EQ(size(g), static_cast<int>(expected.size()));
    for (int i = 0; i < size(g); ++i) {
        ASSERT_EQ(at(g, i).x, expected[i].x) << i;
        ASSERT_EQ(at(g, i).y, expected[i].y) << i;
    }
}

TEST_F(ImplicitTracer, ContinuationNotFoundIsReportedAndTheScanGoesOn)
{
    // The double line y^2 = 0 has no gradient: no step leaves a crossing.
    // Corners fall on y = 0 exactly in this view.
    set_view(64, 64, -1, 1, -1, 1);
    form.implicit_scan_interval = 8;
    script.allow_information_boxes();
    tpointset& g = trace("y^[2]=0");
    EXPECT_TRUE(script.information_box_shown(181));
    for (const QString& line : script.log())
        EXPECT_EQ(line, "information box 181 \"Problem finding continuation of solution\"");
    // One branch per cell of the row above the line: S, then S again.
    const std::vector<int> starts = firsts(g);
    ASSERT_EQ(starts.size(), 8u);
    ASSERT_EQ(size(g), 16);
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(starts[b], 2 * b);
        EXPECT_EQ((*g.links)[2 * b + 1], point_link::last);
        EXPECT_EQ(at(g, 2 * b).y, 0);
        EXPECT_EQ(at(g, 2 * b).x, -1 + 0.25L * b);
    }
    EXPECT_EQ(script.log().size(), 16);
}

TEST_F(ImplicitTracer, SlowConvergenceNoEndsThePass)
{
    // y (x + |x|) = 0 vanishes on the whole left half plane: at the origin
    // every circle meets the curve everywhere.
    script.expect_question(slow_question, platform::mrNo);
    tpointset& g = trace("y*(x+{abs}[x])=0");
    script.verify();
    const std::vector<int> starts = firsts(g);
    ASSERT_EQ(starts.size(), 1u);
    const int last = size(g) - 1;
    check_open_branch(g, 0, last);
    // From beyond the right edge to the origin along y = 0.
    EXPECT_GT(at(g, 0).x, form.x_right);
    EXPECT_NEAR(static_cast<double>(at(g, last).x), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(at(g, last).y), 0, 1e-6);
}

TEST_F(ImplicitTracer, CircleSearchAsksEveryTwoHundredAttemptsAndYesSearchesOn)
{
    tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
    g.formula = formula("x+{abs}[x]=0", formula_kind::implicit);
    script.expect_question(slow_question, platform::mrYes).expect_question(slow_question, platform::mrNo);
    extended x = 7, y = 7;
    int err = -1;
    form.backup_re_centre(x, y, g, -1, 0, 0.1L, 0, err);
    script.verify();
    EXPECT_EQ(err, 2);
}

TEST_F(ImplicitTracer, CircleSearchFindsTheCrossingStraightAhead)
{
    tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
    struct Case {
        const char* notation;
        extended x0, y0, dx, dy;
        extended x, y; // expected
    };
    for (const Case& c : {
             // Along the line itself: the point one step ahead.
             Case{"y=0.5x", 0, 0, 0.2L, 0.1L, 0.2L, 0.1L},
             // Past a corner: the circle round the corner (0, 2) meets the
             // edge behind and the other edge, not the point ahead.
             Case{"{abs}[x]+y=2", -0.1L, 1.9L, 0.2L, 0.2L, 0.1L, 1.9L},
         }) {
        SCOPED_TRACE(c.notation);
        g.formula = formula(c.notation, formula_kind::implicit);
        extended x = 0, y = 0;
        int err = -1;
        form.backup_re_centre(x, y, g, c.x0, c.y0, c.dx, c.dy, err);
        EXPECT_EQ(err, 0);
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(c.x), 1e-4);
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(c.y), 1e-4);
        delete g.formula;
        g.formula = nullptr;
    }
    // A step of no length has no circle to search.
    g.formula = formula("y=0.5x", formula_kind::implicit);
    extended x = 3, y = 4;
    int err = -1;
    form.backup_re_centre(x, y, g, 0, 0, 0, 0, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, ResidualAndItsErrorByte)
{
    tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
    struct Case {
        const char* notation;
        extended x, y, residual;
        unsigned char error;
    };
    for (const Case& c : {
             Case{"x^[2]+y^[2]=4", 1, 3, 6, 0},
             Case{"x*y=1", -2, 0.25L, -1.5L, 0},
             Case{"y=x", 2, 2, 0, 0},
             Case{"{root}[][x]=y", -1, 0, 0, 1},
             Case{"[1]/[x]=y", 0, 5, 0, 1},
         }) {
        SCOPED_TRACE(c.notation);
        g.formula = formula(c.notation, formula_kind::implicit);
        unsigned char error = 7;
        const extended r = form.dfxy(g, error, c.x, c.y);
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(r, c.residual);
        }
        delete g.formula;
        g.formula = nullptr;
    }
}

TEST_F(ImplicitTracer, RefinementMovesAPointOntoTheCurve)
{
    tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
    g.formula = formula("x^[2]+y^[2]=4", formula_kind::implicit);
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    extended x = 2.1L, y = 0.05L;
    int err = -1;
    g.refine_onto_implicit_curve(x, y, 1e-4L, err);
    EXPECT_EQ(err, 0);
    // The chords over +-h leave the point where the residual is -h^2
    // (the curvature of x^2 + y^2): h^2 / 4 from the circle.
    EXPECT_LT(std::fabs(std::hypot(x, y) - 2), 2.6e-9L);
    EXPECT_NEAR(static_cast<double>(x), 2, 0.01);
}

TEST_F(ImplicitTracer, RefinementEndsOnTheCurveAtAZeroStepAndOnFailure)
{
    tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    struct Case {
        const char* notation;
        extended x, y, h;
        int err;
        bool unmoved;
    };
    for (const Case& c : {
             Case{"x+y=0", 0.5L, -0.5L, 1e-4L, 0, true},   // on a straight line: at once
             Case{"x+y=0", 0.5L, -0.25L, 1e-4L, 0, false}, // onto it, then residual 0
             Case{"x^[2]+y^[2]=4", 2, 0, 0, 0, true},      // a zero step at a point of the curve
             Case{"x^[2]+y^[2]=4", 3, 0, 0, 0, true},      // a zero step cannot move
             Case{"{root}[][x]+y=1", -1, 0, 1e-4L, 1, true},
         }) {
        SCOPED_TRACE(c.notation);
        g.formula = formula(c.notation, formula_kind::implicit);
        extended x = c.x, y = c.y;
        int err = -1;
        g.refine_onto_implicit_curve(x, y, c.h, err);
        EXPECT_EQ(err, c.err);
        if (c.unmoved) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        } else {
            EXPECT_LT(std::fabs(x + y), 1e-12L);
        }
        delete g.formula;
        g.formula = nullptr;
    }
}

TEST_F(ImplicitTracer, ValuesBetweenSamplesLieOnTheCurve)
{
    tpointset& g = trace("x^[2]+y^[2]=4");
    const int n = size(g);
    for (int a : {0, 1, n / 3, n - 2}) {
        for (extended t : {0.0L, 0.3L, 0.5L, 1.0L}) {
            extended x = 0, y = 0;
            int err = -1;
            g.eval_between(x, y, a, t, err);
            EXPECT_EQ(err, 0) << a;
            EXPECT_LT(std::fabs(std::hypot(x, y) - 2), 1e-9L) << a << " " << static_cast<double>(t);
            // Near the chord it refines.
            const extended cx = (1 - t) * at(g, a).x + t * at(g, a + 1).x;
            const extended cy = (1 - t) * at(g, a).y + t * at(g, a + 1).y;
            EXPECT_LT(std::hypot(x - cx, y - cy), step_world());
        }
    }
}

TEST_F(ImplicitTracer, HostileCurvesAndViewsEnd)
{
    struct Case {
        const char* name;
        const char* notation;
        std::function<void()> set_up;
        bool draws;
    };
    const std::vector<Case> cases{
        {"implicit_crossing", "x^[2]=y^[2]", [] {}, true},
        {"lemniscate", "(x^[2]+y^[2])^[2]=4(x^[2]-y^[2])", [] {}, true},
        {"narrow view", "x^[2]+y^[2]=4", [this] { set_view(800, 600, 2 - 5e-13L, 2 + 5e-13L, -4e-13L, 4e-13L); },
         true},
        {"scan interval 0", "x*y=1", [this] { form.implicit_scan_interval = 0; }, true},
        {"scan interval -5", "x*y=1", [this] { form.implicit_scan_interval = -5; }, true},
        {"step length 0", "x*y=1", [this] { form.implicit_step_length = 0; }, true},
        {"step length -1", "x*y=1", [this] { form.implicit_step_length = -1; }, true},
        {"everywhere failing", "{root}[][-1-x^[2]]=y", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set_up();
        tpointset& g = trace(c.notation);
        if (c.draws) {
            EXPECT_GT(size(g), 10);
            for (int i = 0; i < size(g); ++i) {
                ASSERT_TRUE(std::isfinite(static_cast<double>(at(g, i).x))) << i;
                ASSERT_TRUE(std::isfinite(static_cast<double>(at(g, i).y))) << i;
            }
        } else {
            EXPECT_EQ(size(g), 0);
        }
        if (std::string(c.name) == "implicit_crossing" || std::string(c.name) == "lemniscate")
            save_picture(c.name);
        form.pointsets.clear();
        form.implicit_scan_interval = 10;
        form.implicit_step_length = 2;
        set_view(800, 600, -6, 6, -4, 4);
    }
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, PeriodicCurveEndsOnlyAtTheEdgesOfTheView)
{
    form.graph_pen.colour = platform::clGreen;
    tpointset& g = trace("{sin}x+{sin}y=0.5");
    save_picture("implicit_sines");
    const int n = size(g);
    ASSERT_GT(n, 500);
    EXPECT_LT(worst(g, [](extended x, extended y) { return std::sin(x) + std::sin(y) - 0.5L; }), 1e-9L);
    int open = 0, closed = 0;
    for (int i = 0; i < n; ++i) {
        const int link = (*g.links)[i];
        if (link >= 0 && link > i) {
            ++closed;
            EXPECT_EQ((*g.links)[link], i);
        }
        if (link != point_link::first && link != point_link::last)
            continue;
        ++open;
        const Point p = at(g, i);
        EXPECT_TRUE(p.x < form.x_left || p.x > form.x_right || p.y < form.y_bottom || p.y > form.y_top)
            << i << ": " << static_cast<double>(p.x) << ", " << static_cast<double>(p.y);
    }
    EXPECT_GE(closed, 1);
    EXPECT_EQ(open % 2, 0);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ImplicitTracer, ScanIntervalOfOneFindsWhatTenFinds)
{
    // Finer cells start no extra branches on a curve already traced.
    form.implicit_scan_interval = 1;
    tpointset& g = trace("x*y=1");
    EXPECT_EQ(firsts(g).size(), 2u);
}

} // namespace
