// Shading of "y OP f(x)" and "x OP f(y)": the right side evaluated once for
// each column (row) gives the dots that every lattice point evaluated gives,
// one evaluation a column (row), and a cut at the deadline as far as the
// lattice got.
#include "plot_fixture.h"

#include "mathlib/wait_bound.h"
#include "plotting/reference_shading.h"
#include "support/test_clock.h"

#include <QCoreApplication>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

namespace {

using plot_test::PlotFixture;

class ShadingByLines : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        script.allow_information_boxes();
    }
    // A graph of the formula, not plotted, with the given lattice offsets.
    tpointset& unplotted(const std::string& notation, int kind, int dx = 3, int dy = 1)
    {
        tpointset& g = tpointset::Create(form.pointsets, 100, 100, form.graph_pen, true);
        g.formula = formula(notation, kind);
        g.shade_dx = dx;
        g.shade_dy = dy;
        return g;
    }
    void clear() { form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height()); }
    // The window's shading of g and the frozen per-point shading of it.
    std::pair<QImage, QImage> shaded_both_ways(tpointset& g)
    {
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        const QImage now = form.canvas().image().copy();
        clear();
        reference::inequality_shade(form, g, *form.screen_canvas, false);
        return {now, form.canvas().image().copy()};
    }
    int lattice_columns(const tpointset& g) const
    {
        const int s = form.shading_spacing;
        return (form.width() - g.shade_dx + s - 1) / s;
    }
    int lattice_rows(const tpointset& g) const
    {
        const int s = form.shading_spacing;
        return (form.height() - g.shade_dy + s - 1) / s;
    }
    std::vector<int> reports()
    {
        QCoreApplication::sendPostedEvents();
        std::vector<int> boxes;
        for (const auto& b : script.information_boxes())
            if (b.number == 198)
                boxes.push_back(b.number);
        return boxes;
    }
};

struct Relation {
    std::string notation;
    int kind;
    bool by_lines; // the right side does not read the variable on the left
};

const std::vector<Relation>& relations()
{
    static const std::vector<Relation> table{
        {"y<{sin}x", formula_kind::y_of_x, true},
        {"y>=x^[2]-1", formula_kind::y_of_x, true},
        {"y<=[1]/[x]", formula_kind::y_of_x, true}, // its column at x = 0 fails
        {"y>[1]/[x]", formula_kind::y_of_x, true},
        {"x<{sin}y", formula_kind::x_of_y, true},
        {"x>=[1]/[y]", formula_kind::x_of_y, true}, // its row at y = 0 fails
        {"y<{sum}[k=1][40]([{sin}(kx)]/[kk])", formula_kind::y_of_x, true},
        {"y<(x<1)+x", formula_kind::y_of_x, true}, // a comparison within the right side
        {"y<x+[y]/[2]", formula_kind::y_of_x, false},
        {"y<{sum}[k=1][3]([y]/[k])", formula_kind::y_of_x, false},
        {"y<x+y", formula_kind::y_of_x, false},
        {"y<{sum}[y=1][3](x)", formula_kind::y_of_x, false}, // y the control variable
        {"x>{sin}x+y", formula_kind::x_of_y, false},
        // Lattice points lie exactly on these boundaries.
        {"y<x", formula_kind::y_of_x, true},
        {"y<=x", formula_kind::y_of_x, true},
        {"y>x", formula_kind::y_of_x, true},
        {"y>=x", formula_kind::y_of_x, true},
        {"x<=y", formula_kind::x_of_y, true},
        {"x<y", formula_kind::x_of_y, true},
    };
    return table;
}

TEST_F(ShadingByLines, DotForDotAsEveryPointEvaluated)
{
    for (int spacing : {10, 4}) {
        // A sixteenth a pixel: the lattice points are exact, and with these
        // offsets some lie on y = x.
        set_view(160, 96, -5, 5, -3, 3);
        form.shading_spacing = spacing;
        for (bool true_region : {false, true}) {
            form.shade_true_region = true_region;
            for (const Relation& r : relations()) {
                SCOPED_TRACE(r.notation + " spacing " + std::to_string(spacing) +
                             (true_region ? " true region" : " false region"));
                form.pointsets.clear();
                tpointset& g = unplotted(r.notation, r.kind, 0, spacing == 10 ? 8 : 0);
                EXPECT_EQ(g.formula->compares_variable_alone(r.kind == formula_kind::y_of_x ? variable_index::y
                                                                                           : variable_index::x),
                          r.by_lines);
                const auto [now, before] = shaded_both_ways(g);
                EXPECT_TRUE(now == before) << "the shading differs from every point's";
                EXPECT_FALSE(g.cut_shading);
            }
        }
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(ShadingByLines, TheBoundaryItselfFollowsTheRelation)
{
    // A lattice point exactly on y = x is dotted for "y <= x" and not for
    // "y < x" (the true region shaded).
    set_view(160, 96, -5, 5, -3, 3);
    form.shading_spacing = 10;
    form.shade_true_region = true;
    const int on_x = px(1), on_y = py(1);
    ASSERT_EQ(form.getx(on_x), 1);
    ASSERT_EQ(form.gety(on_y), 1);
    for (const auto& [notation, dotted] : std::vector<std::pair<std::string, bool>>{
             {"y<x", false}, {"y<=x", true}, {"y>x", false}, {"y>=x", true}}) {
        SCOPED_TRACE(notation);
        form.pointsets.clear();
        tpointset& g = unplotted(notation, formula_kind::y_of_x, on_x % 10, on_y % 10);
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        EXPECT_EQ(pixel(on_x, on_y) == g.pen.colour, dotted);
        // The points above and below it, one lattice step away.
        EXPECT_EQ(pixel(on_x, on_y - 10) == g.pen.colour, notation[1] == '>');
        EXPECT_EQ(pixel(on_x, on_y + 10) == g.pen.colour, notation[1] == '<');
    }
}

TEST_F(ShadingByLines, OneEvaluationForEachColumnOrRow)
{
    // Each evaluation of these takes more passes than the wait's clock lets
    // go by between two readings, so that every evaluation after the first
    // reads the (still) clock once.
    set_view(300, 100, -6, 6, -4, 4);
    form.shading_spacing = 10;
    const std::string sum = "{sum}[k=1][5000]([1]/[k])";
    struct Case {
        std::string notation;
        int kind;
        char per; // 'c' a column, 'r' a row, 'p' a point
    };
    const std::vector<Case> cases{
        {"y<x+" + sum, formula_kind::y_of_x, 'c'},
        {"y>=" + sum + "-x", formula_kind::y_of_x, 'c'},
        {"x<y+" + sum, formula_kind::x_of_y, 'r'},
        {"y<y+" + sum, formula_kind::y_of_x, 'p'},
        {"x<y+x" + sum, formula_kind::x_of_y, 'p'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        form.pointsets.clear();
        tpointset& g = unplotted(c.notation, c.kind);
        const int columns = lattice_columns(g), rows = lattice_rows(g);
        ASSERT_NE(columns, rows);
        const int evaluations = c.per == 'c' ? columns : c.per == 'r' ? rows : columns * rows;
        const support::ClockSteps clock(0);
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        // One reading as the paint starts.
        EXPECT_EQ(clock.readings(), 1 + (evaluations - 1));
        EXPECT_FALSE(g.cut_shading);
    }
}

TEST_F(ShadingByLines, ACutAtAColumnKeepsTheLatticeOrderUntilTheNextPlot)
{
    // 100 000 passes a column: every column reads the clock, which moves on
    // a fortieth of the allowance at each reading.
    const std::string notation = "y<{sum}[k=1][100000]([x]/[100000])";
    set_view(600, 100, -6, 6, -4, 4);
    form.shading_spacing = 10;
    tpointset& g = unplotted(notation, formula_kind::y_of_x);
    ASSERT_EQ(lattice_columns(g), 60);
    {
        const support::ClockSteps clock(wait_bound::allowance_ns / 40);
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        ASSERT_TRUE(g.cut_shading);
        const std::size_t made = g.cut_shading->size;
        // Cut within the first row.
        EXPECT_GT(made, 30u);
        EXPECT_LT(made, 45u);
        const auto cut = lattice_dots(g);

        // Painted again: the same dots, nothing evaluated.
        clear();
        const long refused = wait_bound::events.refused;
        const long readings = clock.readings();
        form.inequality_shade(g, *form.screen_canvas, false);
        EXPECT_EQ(clock.readings(), readings + 1);
        EXPECT_EQ(wait_bound::events.refused, refused);
        EXPECT_EQ(lattice_dots(g), cut);

        // The lattice points in order as far as the cut, dotted where the
        // relation is false.
        const auto expected = direct_dots(notation, g, made);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(cut, expected);
    }
    EXPECT_EQ(reports().size(), 1u);
    // The next plot tries afresh, and with the clock still shades it all.
    form.general_plot(g, 1);
    EXPECT_FALSE(g.cut_shading);
    const auto [now, before] = shaded_both_ways(g);
    EXPECT_TRUE(now == before);
}

TEST_F(ShadingByLines, ACutAtARowStartsAtItsFirstPoint)
{
    const std::string notation = "x<{sum}[k=1][100000]([y]/[100000])";
    set_view(100, 600, -6, 6, -4, 4);
    form.shading_spacing = 10;
    tpointset& g = unplotted(notation, formula_kind::x_of_y);
    const std::size_t columns = static_cast<std::size_t>(lattice_columns(g));
    {
        const support::ClockSteps clock(wait_bound::allowance_ns / 40);
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        ASSERT_TRUE(g.cut_shading);
        const std::size_t made = g.cut_shading->size;
        EXPECT_GT(made, 30 * columns);
        EXPECT_LT(made, 45 * columns);
        EXPECT_EQ(made % columns, 0u) << "whole rows";
        const QImage cut = form.canvas().image().copy();
        clear();
        form.inequality_shade(g, *form.screen_canvas, false);
        EXPECT_TRUE(form.canvas().image() == cut);

        // The rows before the cut as every point gives them, none after it.
        std::unique_ptr<Tformula> direct(formula(notation, formula_kind::x_of_y));
        std::size_t points = 0;
        for (int py = g.shade_dy; py < form.height(); py += form.shading_spacing)
            for (int px = g.shade_dx; px < form.width(); px += form.shading_spacing) {
                bool dotted = false;
                if (points++ < made) {
                    direct->set_variable(variable_index::x, form.getx(px));
                    direct->set_variable(variable_index::y, form.gety(py));
                    int err = 0;
                    dotted = !direct->evaluate_relation(err);
                    ASSERT_EQ(err, 0);
                }
                EXPECT_EQ(pixel(px, py) == g.pen.colour, dotted) << px << "," << py;
            }
    }
    EXPECT_EQ(reports().size(), 1u);
}

} // namespace
