#include "plot_fixture.h"

#include "mathlib/wait_bound.h"
#include "support/test_clock.h"

#include "platform/cursors.h"
#include "plotwindow/papercanvas.h"

#include <QCoreApplication>
#include <QImage>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;
using Pipeline = PlotFixture;

constexpr int A = variable_index::first_dummy, B = A + 1;

TEST_F(Pipeline, NewGraphTakesFormulaPenSnapshotAndPlots)
{
    form.variables[A].set_value(2.5L);
    form.graph_pen = platform::Pen{platform::clPurple, 2, platform::psSolid, platform::pmCopy};
    form.array_initial_size = 900;
    form.array_increment = 300;
    Tformula* f = formula("y=ax");
    f->relation_mode = true;
    form.new_pointset(f, nullptr, form.graph_pen);

    ASSERT_EQ(form.pointsets.count(), 1);
    tpointset& g = form.pointsets[0];
    EXPECT_EQ(form.plot_pointset, &g);
    EXPECT_EQ(form.new_pointset_index, 0);
    EXPECT_EQ(g.formula, f);
    EXPECT_EQ(g.pen, form.graph_pen);
    EXPECT_FALSE(g.is_kept_solution);
    EXPECT_FALSE(f->relation_mode);
    EXPECT_EQ(g.x_values->capacity, 900);
    EXPECT_EQ(g.x_values->increment, 300);
    EXPECT_TRUE(g.x_values->auto_expand);

    ASSERT_EQ(g.var_snapshot->size, form.variables.count());
    EXPECT_EQ(g.var_snapshot->capacity, form.variables.count());
    EXPECT_EQ(g.var_snapshot->increment, 10);
    EXPECT_TRUE(g.var_snapshot->auto_expand);
    for (int k = 0; k < form.variables.count(); ++k)
        EXPECT_EQ((*g.var_snapshot)[k], form.variables[k].get_value()) << k;

    // Plotted with the snapshot's a.
    ASSERT_EQ(g.x_values->size, 801);
    EXPECT_EQ((*g.y_values)[10], 2.5L * (*g.x_values)[10]);
    // Drawn in the graph's pen.
    EXPECT_GT(graph_pixels(0, 799, 0, 599, platform::clPurple), 800);
}

TEST_F(Pipeline, ImplicitAndDifferentialGraphsAskBeforeGrowing)
{
    struct Case {
        std::string notation;
        int kind;
        bool auto_expand;
    };
    const std::vector<Case> cases{
        {"y=x", formula_kind::y_of_x, true},
        {"x=y", formula_kind::x_of_y, true},
        {"x^[2]+y^[2]=4", formula_kind::implicit, false},
    };
    for (const Case& c : cases) {
        plot(c.notation, c.kind);
        const tpointset& g = form.pointsets[form.pointsets.count() - 1];
        EXPECT_EQ(g.x_values->auto_expand, c.auto_expand) << c.notation;
        EXPECT_TRUE(g.y_values->auto_expand);
    }
}

TEST_F(Pipeline, ReplotUsesTheNewValuesOfTheVariables)
{
    tpointset& g = plot("y=ax+b");
    EXPECT_EQ((*g.y_values)[0], (*g.x_values)[0] + 1);
    form.variables[A].set_value(-1);
    form.variables[B].set_value(3);
    form.new_pointset(g.formula, &g, g.pen);
    EXPECT_EQ((*g.var_snapshot)[A], -1);
    EXPECT_EQ((*g.var_snapshot)[B], 3);
    ASSERT_EQ(g.x_values->size, 801);
    EXPECT_EQ((*g.y_values)[0], -(*g.x_values)[0] + 3);
}

TEST_F(Pipeline, ReplotInPlaceRemovesTheOldPicture)
{
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = plot("y=ax");
    // The line y = x runs through (x, x); after the replot y = -x does.
    const auto blue_near = [&](extended x, extended y) {
        return graph_pixels(px(x) - 1, px(x) + 1, py(y) - 1, py(y) + 1, platform::clBlue);
    };
    ASSERT_GT(blue_near(2, 2), 0);
    form.variables[A].set_value(-1);
    form.new_pointset(g.formula, &g, g.pen);
    EXPECT_EQ(g.pen.colour, platform::clBlue);
    for (extended x : {-3.0L, -2.0L, 2.0L, 3.0L}) {
        EXPECT_EQ(blue_near(x, x), 0) << static_cast<double>(x);
        EXPECT_GT(blue_near(x, -x), 0) << static_cast<double>(x);
    }
}

TEST_F(Pipeline, ParametricReplotKeepsTheOffsetsAndRetakesTheSnapshot)
{
    tpointset& first = plot("x=t", formula_kind::parametric_x);
    tpointset& second = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    second.formula = formula("y=at", formula_kind::parametric_y);
    first.partner = &second;
    second.first_of_pair = &first;
    first.shade_dx = 3;
    first.shade_dy = 4;
    // Points of an earlier trace, drawn in the graph's pen.
    for (extended x : {-2.0L, 0.0L, 2.0L}) {
        int px_ = 0, py_ = 0, status = 1;
        ASSERT_TRUE(form.put_line(px_, py_, x, x, status, first, false));
    }
    first.pen.colour = platform::clBlue;
    first.draw(form, *form.screen_canvas);
    ASSERT_GT(graph_pixels(0, 799, 0, 599, platform::clBlue), 100);

    form.variables[A].set_value(4);
    const std::uint32_t state = random_seed;
    form.repaint_requested = false;
    script.expect_information_box(189); // its t range is empty: no visible points
    form.new_parametric_pointset(first, true);
    EXPECT_EQ(graph_pixels(0, 799, 0, 599, platform::clBlue), 0); // drawn over in white
    EXPECT_EQ(first.pen.colour, platform::clBlue);
    EXPECT_TRUE(form.repaint_requested);
    EXPECT_EQ(first.shade_dx, 3);
    EXPECT_EQ(first.shade_dy, 4);
    EXPECT_EQ(random_seed, state);
    EXPECT_EQ((*first.var_snapshot)[A], 4);
    EXPECT_EQ(second.formula->variable_value(A), 4); // restored into both halves
}

TEST_F(Pipeline, GeneralPlotKeepsTheSnapshotAndTheOffsets)
{
    tpointset& g = plot("y<ax");
    const int dx = g.shade_dx, dy = g.shade_dy;
    const std::uint32_t state = random_seed;
    form.variables[A].set_value(7);
    g.restore_variables();
    form.general_plot(g, 1);
    EXPECT_EQ(g.shade_dx, dx);
    EXPECT_EQ(g.shade_dy, dy);
    EXPECT_EQ(random_seed, state);
    EXPECT_EQ((*g.y_values)[0], (*g.x_values)[0]); // a = 1 from the snapshot
}

TEST_F(Pipeline, DrawingAgainAfterThePlotChangesPixelsOnlyInTheXorModes)
{
    // A recalculation draws a graph once more right after general_plot has drawn it; that
    // repeat may be left out exactly where it cannot change the picture.
    struct Case {
        platform::Pen pen;
        platform::BrushStyle brush;
        std::string notation;
        bool changes;
    };
    using namespace platform;
    const Case cases[] = {
        {{clPurple, 1, psSolid, pmCopy}, bsSolid, "y={sin}x", false},
        {{clPurple, 3, psSolid, pmCopy}, bsSolid, "y={tan}x", false},
        {{clTeal, 1, psDot, pmCopy}, bsSolid, "y=x^[2]", false},
        {{clTeal, 1, psDashDot, pmCopy}, bsClear, "y=x^[2]", false},
        {{clNavy, 2, psSolid, pmNotCopy}, bsSolid, "y={sin}x", false},
        {{clRed, 1, psSolid, pmCopy}, bsSolid, "y<x", false}, // strict: dashed in white
        {{clRed, 1, psSolid, pmXor}, bsSolid, "y={sin}x", true},
        {{clRed, 2, psSolid, pmNotXor}, bsSolid, "y={cos}x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation + " width " + std::to_string(c.pen.width) + " style " + std::to_string(c.pen.style) +
                     " mode " + std::to_string(c.pen.mode));
        form.pointsets.clear();
        form.canvas().brush = Brush{clWhite, bsSolid};
        form.canvas().fill_rect(0, 0, 800, 600);
        form.canvas().brush = Brush{clYellow, c.brush};
        form.graph_pen = c.pen;
        tpointset& g = plot(c.notation);
        g.restore_variables();
        ASSERT_TRUE(form.general_plot(g, 1));
        const QImage plotted = form.canvas().image().copy();
        g.draw(form, *form.screen_canvas);
        EXPECT_EQ(form.canvas().image() != plotted, c.changes);
    }
}

TEST_F(Pipeline, GeneralPlotTellsWhetherItEndedByDrawingThePoints)
{
    tpointset& g = plot("y={sin}x");
    EXPECT_TRUE(form.general_plot(g, 1));
    form.variables[A].in_error = true;
    tpointset& in_error = plot("y=ax");
    EXPECT_FALSE(form.general_plot(in_error, 1));
    form.variables[A].in_error = false;
    // A parametric pair is drawn by its tracer; its y half holds no points.
    tpointset& first = plot("x=t", formula_kind::parametric_x);
    tpointset& second = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    second.formula = formula("y=t", formula_kind::parametric_y);
    first.partner = &second;
    second.first_of_pair = &first;
    first.t_min = -10;
    first.t_max = 10;
    EXPECT_FALSE(form.general_plot(first, 1));
    EXPECT_GT(first.x_values->size, 1000);
    EXPECT_FALSE(form.general_plot(second, 1));
}

TEST_F(Pipeline, DummyVariableInErrorPlotsNothing)
{
    tpointset& g = plot("y=ax");
    ASSERT_EQ(g.x_values->size, 801);
    form.canvas().fill_rect(0, 0, 800, 600);
    form.variables[A].in_error = true;
    form.general_plot(g, 0);
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_EQ(g.pen_status->size, 0);
    EXPECT_EQ(g.links->size, 0);
    EXPECT_EQ(graph_pixels(0, 799, 0, 599, g.pen.colour), 0);
}

TEST_F(Pipeline, FormulaErrorCheck)
{
    struct Case {
        std::string notation;
        int kind;
        int in_error; // variable index
        bool expected;
    };
    const std::vector<Case> cases{
        {"y=ax", formula_kind::y_of_x, A, true},
        {"y=ax", formula_kind::y_of_x, B, false},
        {"a=2b", formula_kind::assignment, B, true},
        {"a=2b", formula_kind::assignment, A, false}, // only the right-hand side counts
        {"y=x", formula_kind::y_of_x, variable_index::x, false}, // built-ins are not dummy variables
    };
    for (const Case& c : cases) {
        std::unique_ptr<Tformula> f(formula(c.notation, c.kind));
        for (int k = 0; k < form.variables.count(); ++k)
            form.variables[k].in_error = k == c.in_error;
        EXPECT_EQ(form.check_formula_error(*f), c.expected) << c.notation << " variable " << c.in_error;
    }
}

TEST_F(Pipeline, HalvesOfParametricPairsAreNotShaded)
{
    // The y half is skipped; the first graph of a pair is emptied and traced
    // by its own tracer, which draws it: no shading, no second drawing.
    tpointset& first = plot("x=t", formula_kind::parametric_x);
    tpointset& second = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    second.formula = formula("y<t", formula_kind::parametric_y);
    first.partner = &second;
    second.first_of_pair = &first;
    int px_ = 0, py_ = 0, status = 1;
    ASSERT_TRUE(form.put_line(px_, py_, 1, 1, status, first, false));
    form.canvas().fill_rect(0, 0, 800, 600);

    form.general_plot(second, 0);
    EXPECT_EQ(first.x_values->size, 1);
    first.t_min = -10;
    first.t_max = 10;
    form.general_plot(first, 0);
    EXPECT_EQ(first.x_values->size, 1582);
    EXPECT_EQ((*first.x_values)[0], -10);
    // Only the line y = x: no dots far from it.
    EXPECT_EQ(graph_pixels(px(-5.5L), px(-2), py(3.5L), py(1), first.pen.colour), 0);
    EXPECT_EQ(graph_pixels(px(2), px(5.5L), py(-1), py(-3.5L), first.pen.colour), 0);
}

TEST_F(Pipeline, PolarInequalitiesAreTracedAndShaded)
{
    form.shade_true_region = true;
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = plot("R<2", formula_kind::polar_R);
    EXPECT_GT(g.x_values->size, 1500);
    // Dots inside the circle, away from its boundary.
    EXPECT_GT(graph_pixels(px(-1), px(1), py(1), py(-1), platform::clBlue), 50);
}

TEST_F(Pipeline, BusyCursorIsPutBack)
{
    ASSERT_FALSE(platform::hourglass_shown());
    tpointset& g = plot("y={sin}x");
    EXPECT_FALSE(platform::hourglass_shown());
    // Shown by a command around the plot: it stays.
    form.set_hourglass();
    form.general_plot(g, 0);
    EXPECT_TRUE(platform::hourglass_shown());
    form.stop_hourglass();
    EXPECT_FALSE(platform::hourglass_shown());
}

TEST_F(Pipeline, FailureWhileDrawingIsReportedAndKeepsThePoints)
{
    // A drawing surface scaled so far that its integer coordinates overflow.
    script.expect_information_box(179);
    form.screen_canvas = std::make_unique<Tpapercanvas>(form.canvas(), false, 1e12L, 1e12L);
    tpointset& g = plot("y={sin}x");
    // The trace stopped at its second point, whose leg from the pen-up first
    // point is drawn clipped on that surface; the points stored so far stay.
    EXPECT_EQ(g.x_values->size, 2);
    EXPECT_EQ(g.pen_status->size, 2);
    ASSERT_EQ(script.information_box_numbers(), std::vector<int>{179});
    EXPECT_EQ(script.information_boxes()[0].more_info, "-");
    EXPECT_EQ(script.information_boxes()[0].message, "An unspecified error has occured drawing graph");
    EXPECT_FALSE(platform::hourglass_shown());
}

// ---- the passes of one plot ---------------------------------------------------------------

// The graph's points as stored: x, y and the pen status of each.
struct Stored {
    std::vector<extended> x, y;
    std::vector<int> status;
    bool operator==(const Stored&) const = default;
};

Stored stored(const tpointset& g)
{
    Stored s;
    for (int i = 0; i < g.x_values->size; ++i) {
        s.x.push_back((*g.x_values)[i]);
        s.y.push_back((*g.y_values)[i]);
        s.status.push_back((*g.pen_status)[i]);
    }
    return s;
}

TEST_F(Pipeline, AHugeSumKeepsThePointsTracedBeforeTheDeadline)
{
    // 100 000 passes a point: every evaluation reads the clock, which moves
    // on a tenth of the allowance at each reading.
    const std::string notation = "y={sum}[k=0][99999](kk+x)";
    set_view(200, 150, -6, 6, -4, 4);
    script.allow_information_boxes();
    int n = 0;
    Stored first;
    {
        const support::ClockSteps clock(wait_bound::allowance_ns / 10);
        tpointset& g = plot(notation);
        n = g.x_values->size;
        EXPECT_GT(n, 3);
        EXPECT_LT(n, 20);
        first = stored(g);
        // Every point traced is the formula's value there, from the left edge on.
        std::unique_ptr<Tformula> direct(formula(notation));
        EXPECT_EQ((*g.x_values)[0], form.getx(0));
        for (int i = 0; i < n; ++i) {
            direct->set_variable(variable_index::x, (*g.x_values)[i]);
            int err = 0;
            direct->evaluate(err);
            ASSERT_EQ(err, 0) << i;
            EXPECT_EQ((*g.y_values)[i], direct->variable_value(variable_index::y)) << i;
        }
        EXPECT_EQ(links(g).back(), -3);
        // A replot is a command of its own, and traces the same points again.
        form.general_plot(g, 1);
        EXPECT_TRUE(stored(g) == first);
    }
    // One report for what the two commands stopped.
    EXPECT_TRUE(script.information_boxes().empty()) << "reported at once";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].number, 198);
    EXPECT_EQ(script.information_boxes()[0].message, "Graph 1 was stopped: it takes too long to plot");
    EXPECT_EQ(script.information_boxes()[0].check_caption, "Do not show this message again");
    // With the clock still the graph plots whole.
    form.general_plot(form.pointsets[0], 1);
    EXPECT_EQ(form.pointsets[0].x_values->size, form.client_width() + 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(script.information_boxes().size(), 1u);
}

TEST_F(Pipeline, OrdinarySumsPlotPointForPointAsTheFormulaGivesThem)
{
    // Sums that a count of passes once cut short: each traced as far as the
    // view goes, point for point as the formula evaluated alone.
    struct Case {
        std::string notation;
        int kind;
        int width;
    };
    const Case cases[] = {
        {"y={sum}[k=1][10000]([1]/[kk])", formula_kind::y_of_x, 800},
        {"y={sum}[k=1][10000]([1]/[kk])", formula_kind::y_of_x, 1920},
        {"y={sum}[k=1][3000]([{sin}((2k-1)x)]/[2k-1])", formula_kind::y_of_x, 1920},
        {"y={sum}[k=0][1000]([{sin}(kx)]/[k+1])", formula_kind::y_of_x, 800},
        {"x={sum}[k=1][1000]([{cos}(ky)]/[kk])", formula_kind::x_of_y, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation + " at " + std::to_string(c.width));
        set_view(c.width, 600, -6, 6, -4, 4);
        tpointset& g = plot(c.notation, c.kind);
        const int samples = (c.kind == formula_kind::y_of_x ? form.client_width() : form.client_height()) + 1;
        ASSERT_EQ(g.x_values->size, samples);
        std::unique_ptr<Tformula> direct(formula(c.notation, c.kind));
        const int along = c.kind == formula_kind::y_of_x ? variable_index::x : variable_index::y;
        const int result = c.kind == formula_kind::y_of_x ? variable_index::y : variable_index::x;
        const Trealdata& a = c.kind == formula_kind::y_of_x ? *g.x_values : *g.y_values;
        const Trealdata& v = c.kind == formula_kind::y_of_x ? *g.y_values : *g.x_values;
        for (int i = 0; i < samples; ++i) {
            direct->set_variable(along, a[i]);
            int err = 0;
            direct->evaluate(err);
            ASSERT_EQ(err, 0) << i;
            ASSERT_EQ(v[i], direct->variable_value(result)) << i;
        }
        form.pointsets.clear();
    }
}

TEST_F(Pipeline, AShadingCutByTheDeadlineIsPaintedAsFarAsItGotUntilTheNextPlot)
{
    // 100 000 passes a lattice point: every point reads the clock (the
    // right side reads y, so that every point evaluates it).
    const std::string notation = "y<0y+{sum}[k=1][100000]([x]/[100000])";
    form.shading_spacing = 10;
    script.allow_information_boxes();
    std::vector<std::pair<int, int>> cut;
    set_view(200, 100, -6, 6, -4, 4);
    tpointset& g = plot(notation);
    EXPECT_FALSE(g.cut_shading) << "plotted whole with the clock still";
    {
        // A paint whose clock moves on a twentieth of the allowance at each reading.
        const support::ClockSteps clock(wait_bound::allowance_ns / 20);
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
        form.inequality_shade(g, *form.screen_canvas, false);
        ASSERT_TRUE(g.cut_shading);
        const std::size_t made = g.cut_shading->size;
        EXPECT_GT(made, 5u);
        EXPECT_LT(made, 40u);
        cut = lattice_dots(g);
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
        const long refused = wait_bound::events.refused;
        const long readings = clock.readings();
        form.inequality_shade(g, *form.screen_canvas, false);
        EXPECT_EQ(clock.readings(), readings + 1) << "a later paint reads the clock as it starts, and evaluates nothing";
        EXPECT_EQ(wait_bound::events.refused, refused);
        EXPECT_EQ(lattice_dots(g), cut) << "the same dots";

        // The lattice points in order, rows first, as far as the cut: a dot
        // where the relation is false.
        const auto expected = direct_dots(notation, g, made);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(cut, expected);
    }
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].number, 198);
    // The next plot tries afresh, and with the clock still shades it all.
    form.general_plot(g, 1);
    EXPECT_FALSE(g.cut_shading);
}

} // namespace
