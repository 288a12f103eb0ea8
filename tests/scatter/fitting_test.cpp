/*
 * Drives the main window's fitting of graphs to scatter points through the tool bar, the menu and
 * the status panel, and checks the fitted variables, the replotted graphs and the information
 * boxes raised. A test fills the scatter arrays with add_point or add_points, adds a graph with
 * new_equation, may add assignment graphs, and then calls optimize. optimize clicks SpeedButton43
 * while a ScriptedDialogs records the number of each information box shown. The results are read
 * back in three places: the live variable values, each graph's var_snapshot, and every stored
 * point of a graph, which is compared against the expected curve.
 */
#include "scatter/fitting.h"

#include "app/box_var.h"
#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/number_format.h"
#include "platform/cursors.h"
#include "support/glyph_notation.h"
#include "support/mouse.h"
#include "mathlib/wait_bound.h"
#include "support/test_clock.h"
#include "tools/tangent.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using support::ScriptedDialogs;

// index and value look a variable up by name in form->variables. snapshot reads the same index
// from a graph's var_snapshot, so the value a graph was plotted with can be compared to the live
// value.
class Fitting : public support::MainWindowTest {
protected:
    tpointset& graph(int i) { return form->pointsets[i]; }
    int index(const std::string& name) const { return form->variables.index_of(name); }
    extended value(const std::string& name) { return form->variables[index(name)].get_value(); }
    extended snapshot(tpointset& g, const std::string& name) { return (*g.var_snapshot)[index(name)]; }
    QString panel2() const { return form->status_text(2); }
    QPoint pixel(extended x, extended y) const
    {
        // screenx and screeny write a flag into this int as well as returning a pixel; the flag is
        // ignored here and only the coordinates are kept.
        int out = 0;
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }

    // Scatter points (x, f(x)) for x = from, from + step, ... up to to.
    void add_points(const std::function<extended(extended)>& f, extended from, extended to, extended step)
    {
        // The bound to + step / 2 absorbs rounding from the repeated additions, so the end point
        // is still included: from -3 to 3 in steps of 0.5 gives 13 points.
        for (extended x = from; x <= to + step / 2; x += step)
            add_point(x, f(x));
    }
    void add_point(extended x, extended y)
    {
        // Both arrays are appended together, so index i in scatter_x and scatter_y is one point.
        form->scatter_x->add(x);
        form->scatter_y->add(y);
    }

    // An assignment graph straight from glyph notation, as a document holds it.
    void assignment(const std::string& notation)
    {
        auto formula = form->create_entry_formula();
        set_formula(*formula, notation);
        // The kind is set before compile, and a nonzero err fails the test with the notation in
        // the message.
        formula->formula_kind = formula_kind::assignment;
        int err = 0;
        formula->compile(err);
        ASSERT_EQ(err, 0) << notation;
        tpointset& g = tpointset::Create(form->pointsets, 1, 1, form->black_pen, true);
        // g.formula takes the released pointer, so the unique_ptr no longer deletes the formula.
        // refill_snapshot then records the variable values for the new graph.
        g.formula = formula.release();
        form->refill_snapshot(g);
    }

    // Optimize through the tool bar; information boxes are recorded.
    std::vector<int> optimize()
    {
        // The script lives for the whole click, so every box raised during the fit is answered and
        // recorded. The hourglass check shows that the wait cursor is gone once the click returns.
        ScriptedDialogs script;
        script.allow_information_boxes();
        form->SpeedButton43->click();
        EXPECT_FALSE(platform::hourglass_shown());
        return script.information_box_numbers();
    }

    // Every stored point of the graph lies on y = f(x).
    void expect_curve(tpointset& g, const std::function<extended(extended)>& f)
    {
        const Trealdata& xs = *g.x_values;
        const Trealdata& ys = *g.y_values;
        // At least 51 stored points are needed, so a graph that was never plotted cannot pass.
        // Each y must match f(x) within 1e-9.
        ASSERT_GT(xs.size, 50);
        for (std::int32_t i = 0; i < xs.size; ++i)
            ASSERT_NEAR(static_cast<double>(ys[i]), static_cast<double>(f(xs[i])), 1e-9) << "x = " << xs[i];
    }

    // The value in "r.m.s. dev = value".
    double shown_deviation() const
    {
        const QString prefix = "r.m.s. dev = ";
        EXPECT_TRUE(panel2().startsWith(prefix)) << panel2().toStdString();
        bool ok = false;
        const double v = panel2().mid(prefix.size()).toDouble(&ok);
        EXPECT_TRUE(ok) << panel2().toStdString();
        return v;
    }
};

TEST_F(Fitting, ParabolaThroughThePoints)
{
    add_points([](extended x) { return 2 * x * x + 3; }, -3, 3, 0.5L);
    new_equation("y=ax^2]+b");
    ASSERT_EQ(form->fit_pointset, &graph(0));
    // a = b = 1: the deviation x^2 + 2 at every point.
    extended sum = 0;
    for (extended x = -3; x <= 3.25L; x += 0.5L)
        sum += (x * x + 2) * (x * x + 2);
    // There are 13 points from -3 to 3 in steps of 0.5. The panel shows the square root of the
    // mean of the squared deviations, formatted by format_general_qs with 8.
    EXPECT_EQ(panel2(), "r.m.s. dev = " + format_general_qs(std::sqrt(sum / 13), 8));

    // An empty list means the fit raised no information box.
    EXPECT_EQ(optimize(), std::vector<int>{});
    EXPECT_NEAR(static_cast<double>(value("a")), 2, 1e-4);
    EXPECT_NEAR(static_cast<double>(value("b")), 3, 1e-4);
    tpointset& g = *form->fit_pointset;
    // The graph's snapshot must hold the fitted values rather than the start values, which shows
    // the replot used them.
    EXPECT_EQ(snapshot(g, "a"), value("a"));
    EXPECT_EQ(snapshot(g, "b"), value("b"));
    const extended a = value("a"), b = value("b");
    expect_curve(g, [&](extended x) { return a * x * x + b; });
    EXPECT_LT(shown_deviation(), 1e-4);
    ASSERT_TRUE(form->optimiser);
    // a and b are the two free variables, so the optimiser's n is 2. fit_mask has one entry for
    // every variable, whether it is fitted or not.
    EXPECT_EQ(form->optimiser->n, 2);
    EXPECT_EQ(form->fit_mask->size, form->variables.count());
}

TEST_F(Fitting, TheMenuItemFitsToo)
{
    EXPECT_EQ(form->SpeedButton43->toolTip(), "Optimize (Powell's conjugate gradient method)");
    EXPECT_EQ(form->Powellsconjugategradientmethod1->text(), "Powell's conjugate gradient method");
    // Five points on y = 0.5x - 1 for x = -2 to 2; the menu command must fit them as the tool bar
    // button does.
    add_points([](extended x) { return 0.5L * x - 1; }, -2, 2, 1);
    new_equation("y=ax+b");
    ScriptedDialogs script;
    form->Powellsconjugategradientmethod1->trigger();
    EXPECT_NEAR(static_cast<double>(value("a")), 0.5, 1e-5);
    EXPECT_NEAR(static_cast<double>(value("b")), -1, 1e-5);
}

TEST_F(Fitting, XOfYIsFittedAndJudgedByX)
{
    // x = a y with a = 1 at (3, 1): 2 across, and 2 / 3 up.
    add_point(3, 1);
    new_equation("x=ay");
    int error = 0;
    // calc_ms_dev returns the mean squared deviation. For this single point it is the horizontal 2
    // squared, giving 4, rather than a value built from the vertical distance.
    EXPECT_EQ(form->calc_ms_dev(form->fit_pointset, error), 4);
    EXPECT_EQ(error, 0);

    form->scatter_x->clear();
    form->scatter_y->clear();
    // The points lie on x = y^2 - 1 for y from -2 to 2, so the fit must reach a = 1 and b = -1.
    for (extended y = -2; y <= 2; y += 0.5L)
        add_point(y * y - 1, y);
    new_equation("x=ay^2]+b");
    EXPECT_EQ(optimize(), std::vector<int>{});
    EXPECT_NEAR(static_cast<double>(value("a")), 1, 1e-4);
    EXPECT_NEAR(static_cast<double>(value("b")), -1, 1e-4);
}

TEST_F(Fitting, NoUsableVariableGivesBox196AndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"no dummy variable", [this] { new_equation("y=x^2]"); }},
        {"every one assigned",
         [this] {
             new_equation("y=ax+b");
             assignment("a=3");
             assignment("b=a+1");
         }},
        {"a polar graph",
         [this] {
             new_equation("R=a{q}");
             form->fit_pointset = &graph(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The points (0,0), (1,1) and (2,2) are added again for each case, because the cleanup at
        // the end of the loop clears them along with every graph.
        add_points([](extended x) { return x; }, 0, 2, 1);
        c.setup();
        // The variable values and the graph's snapshot are copied first, so that after box 196
        // every entry can be shown unchanged.
        std::vector<extended> before;
        for (int k = 0; k < form->variables.count(); ++k)
            before.push_back(form->variables[k].get_value());
        const Trealdata& snap = *form->fit_pointset->var_snapshot;
        std::vector<extended> snapshot_before;
        for (std::int32_t k = 0; k < snap.size; ++k)
            snapshot_before.push_back(snap[k]);

        ScriptedDialogs script;
        script.expect_information_box(196);
        form->SpeedButton43->click();
        ASSERT_EQ(script.information_box_numbers(), std::vector<int>{196});
        EXPECT_EQ(script.information_boxes()[0].message, "Selected formula has no usable dummy variables");
        EXPECT_TRUE(script.information_boxes()[0].more_info.endsWith("Only Cartesian equations can be optimised."));
        EXPECT_FALSE(platform::hourglass_shown());
        for (int k = 0; k < form->variables.count(); ++k)
            EXPECT_EQ(form->variables[k].get_value(), before[static_cast<std::size_t>(k)]) << k;
        for (std::int32_t k = 0; k < snap.size; ++k)
            EXPECT_EQ(snap[k], snapshot_before[static_cast<std::size_t>(k)]) << k;
        // When box 196 is raised, no optimiser object is created.
        EXPECT_FALSE(form->optimiser);

        // Graphs are freed from the highest index down, so the index passed to graph stays in
        // range.
        while (form->pointsets.count() > 0)
            form->free_pointset(graph(form->pointsets.count() - 1));
        form->scatter_x->clear();
        form->scatter_y->clear();
    }
}

TEST_F(Fitting, WithoutSelectedGraphOrPointsNothingHappens)
{
    new_equation("y=ax");
    // Each call must return quietly: first the selected graph has no points, then a point exists
    // but no graph is selected. a keeps its start value 1.
    EXPECT_EQ(optimize(), std::vector<int>{}); // no points
    add_point(1, 5);
    form->fit_pointset = nullptr;
    EXPECT_EQ(optimize(), std::vector<int>{});
    EXPECT_EQ(value("a"), 1);
    EXPECT_FALSE(form->optimiser);
    EXPECT_FALSE(form->fit_mask);
}

TEST_F(Fitting, StatusPanelFollowsThePointClicks)
{
    new_equation("y=ax");
    EXPECT_EQ(panel2(), "");
    // A point entered with the scatter tool, then deleted with it.
    form->enterscatterClick();
    // The click turns the pixel back into graph coordinates, so the stored point can differ from
    // (2, 5) by rounding; it is read back instead of assumed.
    support::mouse_click(*form, pixel(2, 5));
    ASSERT_EQ(form->scatter_count(), 1);
    const extended px = (*form->scatter_x)[0], py = (*form->scatter_y)[0];
    // With a at its start value 1 the line is y = x, so one point's r.m.s. deviation is |y - x|.
    EXPECT_EQ(panel2(), "r.m.s. dev = " + format_general_qs(std::fabs(py - px), 8));
    form->deletescatterClick();
    support::mouse_click(*form, pixel(px, py));
    ASSERT_EQ(form->scatter_count(), 0);
    EXPECT_EQ(panel2(), "");
    // Without a selected graph there is no deviation to show.
    add_point(2, 5);
    form->fit_pointset = nullptr;
    // show_sum_R_squared redraws the panel directly; without fit_pointset the panel stays empty
    // even though a point exists.
    form->show_sum_R_squared();
    EXPECT_EQ(panel2(), "");
}

TEST_F(Fitting, APointWhereTheFormulaFailsShowsError)
{
    add_point(1, 1);
    add_point(0, 1);
    new_equation("y=a/x");
    EXPECT_EQ(panel2(), "r.m.s. dev = error");
    int error = 0;
    // At x = 0, a/x cannot be evaluated, so calc_ms_dev returns 1e1000L, sets error to 1 and sets
    // the graph's compile_error.
    EXPECT_EQ(form->calc_ms_dev(form->fit_pointset, error), 1e1000L);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(form->fit_pointset->compile_error, 1);
    form->scatter_x->delete_at(1);
    form->scatter_y->delete_at(1);
    // With only (1, 1) left, a = 1 fits it exactly, so the deviation is 0 and compile_error is
    // cleared again.
    EXPECT_EQ(form->calc_ms_dev(form->fit_pointset, error), 0);
    EXPECT_EQ(form->fit_pointset->compile_error, 0);
}

TEST_F(Fitting, AFailingFitKeepsTheStartValues)
{
    // The root fails for every a below 1: the first line search steps there.
    add_points([](extended x) { return x + 1; }, 0, 3, 1);
    new_equation("y={root}2]a-1]+x");
    const std::vector<int> boxes = optimize();
    // Box 820 is the only box. a, its snapshot and the plotted curve all keep the start value 1,
    // so the curve stays y = x.
    EXPECT_EQ(boxes, std::vector<int>{820});
    EXPECT_EQ(value("a"), 1);
    EXPECT_EQ(snapshot(*form->fit_pointset, "a"), 1);
    expect_curve(*form->fit_pointset, [](extended x) { return x; });
}

TEST_F(Fitting, EveryGraphUsingAFittedVariableIsReplotted)
{
    add_points([](extended x) { return 3 * x * x; }, -2, 2, 0.5L);
    new_equation("y=ax^2]");
    new_equation("y=ax+2");
    // fit_pointset is pointed back at y = a x^2, so the fit runs on that graph while the line y =
    // a x + 2 also uses a.
    form->fit_pointset = &graph(0);
    EXPECT_EQ(optimize(), std::vector<int>{});
    const extended a = value("a");
    EXPECT_NEAR(static_cast<double>(a), 3, 1e-4);
    // The line was not the fitted graph, yet its snapshot and every stored point must follow the
    // new a.
    EXPECT_EQ(snapshot(graph(1), "a"), a);
    expect_curve(graph(1), [&](extended x) { return a * x + 2; });
    expect_curve(graph(0), [&](extended x) { return a * x * x; });
}

TEST_F(Fitting, AnAssignedVariableFollowsTheFit)
{
    add_points([](extended x) { return 2 * x; }, -2, 2, 1);
    new_equation("y=ax");
    assignment("b=a+1");
    EXPECT_EQ(optimize(), std::vector<int>{});
    EXPECT_NEAR(static_cast<double>(value("a")), 2, 1e-5);
    // b = a + 1 is evaluated again after the fit, so b ends exactly one above the fitted a.
    EXPECT_EQ(value("b"), value("a") + 1);
}

TEST_F(Fitting, ACircularAssignmentGivesBox193)
{
    add_points([](extended x) { return 2 * x; }, -2, 2, 1);
    new_equation("y=ax");
    assignment("c=d");
    assignment("d=c");
    // c and d assign each other. Box 193 is the only box raised, and a is still fitted to 2.
    EXPECT_EQ(optimize(), std::vector<int>{193});
    EXPECT_NEAR(static_cast<double>(value("a")), 2, 1e-5);
}

TEST_F(Fitting, DroppedLinesLeaveNoCurrentTangent)
{
    add_points([](extended x) { return 2 * x; }, -2, 2, 1);
    new_equation("y=ax");
    tpointset& g = graph(0);
    // A tangent is placed at the middle stored point of graph 0. It becomes current_tangent, and
    // the tangent count reaches 3.
    Ttangent& line = Ttangent::CreateAtPoint(form->tangents, g, g.x_values->size / 2, 0.5L, false,
                                             form->tangent_pen, *form);
    form->current_tangent = &line;
    ASSERT_EQ(form->tangents.count(), 3);
    EXPECT_EQ(optimize(), std::vector<int>{});
    // After the fit one tangent fewer remains and current_tangent is cleared.
    EXPECT_EQ(form->tangents.count(), 2);
    EXPECT_EQ(form->current_tangent, nullptr);
}

} // namespace

namespace {

// A fit whose evaluations pass the wait's deadline stops, keeps the values
// the variables had and says so once.
TEST_F(Fitting, AFitPastTheDeadlineStopsAndSaysSo)
{
    add_points([](extended x) { return 2 * x + 1; }, -3, 3, 0.5L);
    // The sum term adds 0 to every point, so the curve is still y = a x + b and the fit's target
    // is a = 2, b = 1.
    new_equation("y=ax+b+{sum}k=1]5000]0");
    ASSERT_EQ(form->fit_pointset, &graph(0));
    const extended a = value("a"), b = value("b");
    // The stored point count is kept so the graph can be checked after the stopped fit.
    const int drawn = graph(0).x_values->size;
    ASSERT_GT(drawn, 100);
    std::vector<int> boxes;
    {
        // The clock passes the fit's half of the allowance at its third reading.
        const support::ClockSteps clock(wait_bound::allowance_ns / 4, 2);
        // ClockSteps lasts only for this block, so its stepping covers only this optimize call.
        boxes = optimize();
    }
    // Box 199 is the only box, shown once, and a and b keep the values they had before the fit.
    EXPECT_EQ(boxes, std::vector<int>{199});
    EXPECT_EQ(value("a"), a);
    EXPECT_EQ(value("b"), b);
    form->refresh_calc(false);
    // After refresh_calc the graph has the same number of stored points as before the stopped fit.
    EXPECT_EQ(graph(0).x_values->size, drawn);
    // With the clock still the same fit runs to its end.
    EXPECT_EQ(optimize(), std::vector<int>{});
    EXPECT_NEAR(static_cast<double>(value("a")), 2, 1e-4);
}

} // namespace
