// Solving the dummy-variable assignments in dependency order and replotting
// the graphs that use a changed variable.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "plotwindow/papercanvas.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int variable_limit = 121;
// The value an assignment that failed gives its variable.
constexpr extended error_marker = 9.8759394378L;

} // namespace

void TForm2::mark_pointsets(int k)
{
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (graph.owns_formula && graph.formula && graph.formula->formula_kind != formula_kind::assignment &&
            graph.formula->uses_variable(k))
            graph.needs_update = true;
    }
}

void TForm2::refill_snapshot(tpointset& graph)
{
    const std::int32_t n = variables.count();
    graph.var_snapshot = std::make_unique<Trealdata>(0, 0, n, 10, true);
    for (std::int32_t k = 0; k < n; ++k)
        graph.var_snapshot->add(variables[k].get_value());
}

void TForm2::update_pointset(tpointset& graph)
{
    if (!graph.owns_formula || !graph.formula)
        return;
    Tformula& formula = *graph.formula;
    if (formula.formula_kind == formula_kind::first_order_de) {
        if (!keep_old_graphs) {
            for (Trealdata* values : {graph.x_values.get(), graph.y_values.get(), graph.t_values.get()})
                if (values)
                    values->clear();
            for (Tintdata* codes : {graph.pen_status.get(), graph.links.get()})
                if (codes)
                    codes->clear();
            refill_snapshot(graph);
        } else {
            tpointset& fresh = tpointset::Create(pointsets, array_initial_size, array_increment, graph.pen, false);
            fresh.formula = &formula;
            refill_snapshot(fresh);
            fresh.is_kept_solution = false;
            fresh.owns_formula = true;
            if (de_pointset == &graph)
                de_pointset = &fresh;
            for (int i = 0; i < pointsets.count(); ++i) {
                tpointset& other = pointsets[i];
                if (&other != &fresh && other.formula == &formula) {
                    other.is_kept_solution = true;
                    other.owns_formula = false;
                }
            }
        }
        repaint_now();
    } else if (graph.is_partner || graph.partner) {
        tpointset* first = graph.is_partner ? graph.first_of_pair : &graph;
        if (!first)
            return;
        if (keep_old_graphs && first->partner) {
            tpointset* second = first->partner;
            tpointset& fresh_first =
                tpointset::Create(pointsets, array_initial_size, array_increment, first->pen, true);
            tpointset& fresh_second = tpointset::CreatePartner(pointsets, first->pen);
            fresh_first.partner = &fresh_second;
            fresh_second.first_of_pair = &fresh_first;
            fresh_first.formula = first->formula;
            fresh_second.formula = second->formula;
            fresh_first.t_min = first->t_min;
            fresh_first.t_max = first->t_max;
            first->owns_formula = false;
            second->owns_formula = false;
            new_parametric_pointset(fresh_first, false);
        } else {
            new_parametric_pointset(*first, true);
            delete_ps_tangents(*first);
        }
    } else if (keep_old_graphs) {
        const platform::Pen pen = graph.pen;
        graph.owns_formula = false;
        new_pointset(&formula, nullptr, pen);
    } else {
        new_pointset(&formula, &graph, graph.pen);
        delete_ps_tangents(graph);
    }
    if (&graph == fit_pointset)
        show_sum_R_squared();
}

bool TForm2::update_dummy()
{
    const int n = std::min(variables.count(), variable_limit);
    const int first = variable_index::first_dummy;
    std::vector<extended> value(static_cast<std::size_t>(n), 0);
    std::vector<bool> assigned(static_cast<std::size_t>(n), false), done(static_cast<std::size_t>(n), true);
    for (int k = first; k < n; ++k)
        value[static_cast<std::size_t>(k)] = variables[k].get_value();

    // Every assignment names its variable once.
    std::vector<std::pair<tpointset*, int>> assignments;
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (!graph.formula || graph.formula->formula_kind != formula_kind::assignment)
            continue;
        const int k = graph.formula->hyglif_at(0).code - 80;
        if (k < first || k >= n)
            continue;
        if (assigned[static_cast<std::size_t>(k)])
            return false;
        assigned[static_cast<std::size_t>(k)] = true;
        done[static_cast<std::size_t>(k)] = false;
        assignments.emplace_back(&graph, k);
    }

    const int passes = variables.count() * variables.count() + 1;
    auto all_done = [&] {
        for (int k = first; k < n; ++k)
            if (!done[static_cast<std::size_t>(k)])
                return false;
        return true;
    };
    for (int pass = 0; pass < passes && !all_done(); ++pass) {
        for (auto& [graph, k] : assignments) {
            Tformula& formula = *graph->formula;
            if (done[static_cast<std::size_t>(k)])
                continue;
            bool ready = true;
            for (int j = first; j < n && ready; ++j)
                if (formula.uses_variable_right(j) && !done[static_cast<std::size_t>(j)])
                    ready = false;
            if (!ready)
                continue;
            for (int j = first; j < n; ++j)
                formula.set_variable(j, value[static_cast<std::size_t>(j)]);
            int err = 0;
            if (check_formula_error(formula) || !formula.can_evaluate())
                err = 1;
            else
                formula.evaluate(err);
            done[static_cast<std::size_t>(k)] = true;
            if (err != 0) {
                variables[k].in_error = true;
                value[static_cast<std::size_t>(k)] = error_marker;
            } else {
                variables[k].in_error = false;
                value[static_cast<std::size_t>(k)] = formula.variable_value(k);
            }
        }
    }
    if (!all_done())
        return false;

    for (int i = 0; i < pointsets.count(); ++i)
        pointsets[i].needs_update = false;
    if (variables.valid_index(changed_var))
        mark_pointsets(changed_var);
    for (int k = first; k < n; ++k) {
        auto& variable = static_cast<Tbox_var&>(variables[k]);
        if (variable.get_value() == value[static_cast<std::size_t>(k)])
            continue;
        variable.set_value(value[static_cast<std::size_t>(k)]);
        variable.draw(*this, *screen_canvas);
        mark_pointsets(k);
    }
    // Replotting may add graphs (kept copies): only those marked now.
    std::vector<tpointset*> marked;
    for (int i = 0; i < pointsets.count(); ++i)
        if (pointsets[i].needs_update)
            marked.push_back(&pointsets[i]);
    for (tpointset* graph : marked)
        update_pointset(*graph);
    return true;
}
