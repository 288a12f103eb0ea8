// Fitting the selected graph to the scatter points: its deviation in the
// status bar and the Optimize command, which moves the graph's free dummy
// variables by the conjugate-direction minimiser.
#include "scatter/fitting.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/number_format.h"
#include "mathlib/wait_bound.h"

#include <QAction>
#include <QToolButton>

#include <cmath>

namespace {

// The deviation of a graph whose formula fails at a point.
constexpr extended failed_deviation = 1e1000L;

// Only y = f(x) and x = f(y) are fitted; a document may select another kind.
bool fits_kind(const Tformula& formula)
{
    return formula.formula_kind == formula_kind::y_of_x || formula.formula_kind == formula_kind::x_of_y;
}

// Whether the graph, or the other graph of its pair, has a formula using k.
bool graph_uses(const tpointset& graph, int k)
{
    if (graph.formula && graph.formula->uses_variable(k))
        return true;
    return graph.partner && graph.partner->formula && graph.partner->formula->uses_variable(k);
}

} // namespace

void Trmsopt_deleter::operator()(Trmsopt* optimiser) const
{
    delete optimiser;
}

// ---- the objective ------------------------------------------------------------------

Trmsopt::Trmsopt(std::int32_t size, TForm2& form) : Toptimize(size, &form) {}

TForm2& Trmsopt::window() const
{
    return static_cast<TForm2&>(*form);
}

bool Trmsopt::halted() const
{
    return wait_bound::events.refused != refused_before;
}

extended Trmsopt::func(Tvector& trial, int& err)
{
    err = 0;
    TForm2& main = window();
    tpointset* graph = main.fit_pointset;
    if (graph && graph->var_snapshot && main.fit_mask) {
        Trealdata& snapshot = *graph->var_snapshot;
        const Tintdata& mask = *main.fit_mask;
        std::int32_t j = 1;
        for (std::int32_t k = 0; k < mask.size && j <= trial.n; ++k) {
            if (mask[k] != 1)
                continue;
            if (k < snapshot.size)
                snapshot[k] = trial.get(j);
            ++j;
        }
    }
    int error = 0;
    const extended deviation = main.calc_ms_dev(graph, error);
    main.maths_error = error;
    err = error;
    return deviation;
}

// ---- the deviation ------------------------------------------------------------------

extended TForm2::calc_ms_dev(tpointset* graph, int& error)
{
    error = 0;
    const std::int32_t count = scatter_count();
    if (!graph || count == 0)
        return 0;
    Tformula* formula = graph->formula;
    if (!formula) {
        error = 1;
        return failed_deviation;
    }
    const bool by_y = formula->formula_kind == formula_kind::y_of_x;
    extended sum = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        graph->restore_variables();
        const extended px = (*scatter_x)[i], py = (*scatter_y)[i];
        int err = 0;
        extended d = 0;
        if (by_y) {
            formula->set_variable(variable_index::x, px);
            formula->evaluate(err);
            d = formula->variable_value(variable_index::y) - py;
        } else {
            formula->set_variable(variable_index::y, py);
            formula->evaluate(err);
            d = formula->variable_value(variable_index::x) - px;
        }
        graph->compile_error = err != 0 ? 1 : 0;
        if (err != 0 || !std::isfinite(d)) {
            error = 1;
            return failed_deviation;
        }
        sum += d * d;
    }
    if (!std::isfinite(sum)) {
        // Deviations too large to square and add.
        error = 1;
        return failed_deviation;
    }
    return sum / count;
}

void TForm2::show_sum_R_squared()
{
    show_sum_R_squared(fit_pointset);
}

void TForm2::show_sum_R_squared(tpointset* graph)
{
    // Without a graph there is no deviation to show.
    if (scatter_count() == 0 || !graph) {
        set_status_text(2, QString());
        return;
    }
    int error = 0;
    const wait_bound::Tunbounded shown; // a few evaluations, never cut by a plot's wait
    const extended ms = calc_ms_dev(graph, error);
    const QString value = error != 0 ? QStringLiteral("error") : format_general_qs(std::sqrt(ms), 8);
    set_status_text(2, QStringLiteral("r.m.s. dev = ") + value);
}

// ---- Optimize -----------------------------------------------------------------------

void TForm2::SpeedButton43Click()
{
    powellClick();
}

void TForm2::Powellsconjugategradientmethod1Click()
{
    powellClick();
}

void TForm2::powellClick()
{
    guarded(
        155, "Error occured fitting graph to scatter points",
        [this] {
            // The fit and the recalculation after it within one wait; the
            // fit takes at most half of it.
            const wait_bound::Tscope wait;
            set_hourglass();
            rubout_green();
            tpointset* graph = fit_pointset;
            if (!graph || !graph->formula || scatter_count() == 0) {
                stop_hourglass();
                return;
            }
            Tformula& formula = *graph->formula;

            // The free variables.
            const std::int32_t count = variables.count();
            const bool cartesian = fits_kind(formula);
            fit_mask = std::make_unique<Tintdata>(0, 0, count, 10, true);
            std::int32_t free = 0;
            for (std::int32_t k = 0; k < count; ++k) {
                const bool is_free = cartesian && formula.uses_variable(k) &&
                                     variables[k].kind == variable_kind::dummy && !assigned_var(k);
                fit_mask->add(is_free ? 1 : 0);
                free += is_free ? 1 : 0;
            }
            if (free == 0) {
                information_box(196,
                                "It could be that you have not got the formula selected. If not just click it so "
                                "it has a red border. Only Cartesian equations can be optimised.",
                                "Selected formula has no usable dummy variables");
                stop_hourglass();
                return;
            }
            if (!graph->var_snapshot || graph->var_snapshot->size < count)
                refill_snapshot(*graph);

            // The minimiser from the snapshot's values.
            optimiser.reset(new Trmsopt(free, *this));
            if (!optimiser->usable()) {
                stop_hourglass();
                return;
            }
            Tvector& x = optimiser->x;
            for (std::int32_t k = 0, j = 1; k < count; ++k)
                if ((*fit_mask)[k] == 1)
                    x.put(j++, (*graph->var_snapshot)[k]);
            bool stopped = false;
            {
                const wait_bound::Tscope fitting(wait_bound::allowance_ns / 2);
                optimiser->refused_before = wait_bound::events.refused;
                optimiser->optimise(maths_error, 12);
                stopped = optimiser->halted();
            }

            // The result into the variables and into the snapshot of every
            // graph that uses them (after a failure x holds the start values
            // again, the selected graph's snapshot the last trial).
            for (std::int32_t k = 0, j = 1; k < count; ++k) {
                if ((*fit_mask)[k] != 1)
                    continue;
                const extended value = x.get(j++);
                variables[k].set_value(value);
                for (int i = 0; i < pointsets.count(); ++i) {
                    tpointset& other = pointsets[i];
                    if (other.is_partner || !other.owns_formula || !other.var_snapshot ||
                        k >= other.var_snapshot->size || !graph_uses(other, k))
                        continue;
                    if (other.formula && other.formula->formula_kind == formula_kind::assignment)
                        continue;
                    (*other.var_snapshot)[k] = value;
                }
                (*graph->var_snapshot)[k] = value;
            }

            if (!update_dummy())
                report_dummy_circle();
            refresh_calc(true);
            show_sum_R_squared();
            stop_hourglass();
            if (stopped)
                information_box(199,
                                "So that the window keeps answering, Kurvex spends about a second on a fit. The "
                                "dummy variables keep the values they had before. Fewer terms in the graph's sums "
                                "make the fit faster.",
                                "The fit was stopped: the graph takes too long to calculate");
        },
        [this] { stop_hourglass(); });
}
