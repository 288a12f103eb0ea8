// Solving the dummy-variable assignments in dependency order and replotting
// the graphs that use a changed variable.
#include "app/dummy_solver.h"

#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "plotwindow/papercanvas.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The value an assignment that failed gives its variable.
constexpr extended error_marker = 9.8759394378L;

// An assignment graph's formula, the variable it assigns and where the
// variables right of its "=" (each once) lie in the shared list.
struct Assignment {
    Tformula* formula;
    int k;
    std::size_t right_begin, right_end;
};

// Appends the variables right of the formula's "=" to right, each once.
void append_variables_right(const Tformula& formula, int variable_count, std::vector<int>& right)
{
    const std::size_t begin = right.size();
    for (int i = 2; i < formula.hyglif_count; ++i) {
        const int j = formula.hyglif_at(i).code - glyph::variable_0;
        if (j >= 0 && j < variable_count &&
            std::find(right.begin() + static_cast<std::ptrdiff_t>(begin), right.end(), j) == right.end())
            right.push_back(j);
    }
}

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

void TForm2::move_current_graphs(const tpointset& from, tpointset& to)
{
    if (de_pointset == &from)
        de_pointset = &to;
    if (fit_pointset == &from)
        fit_pointset = &to;
    if (param_pointset == &from)
        param_pointset = &to;
}

void TForm2::update_pointset(tpointset& graph)
{
    graph.needs_update = false;
    if (!graph.owns_formula || !graph.formula)
        return;
    Tformula& formula = *graph.formula;
    const bool was_fit = &graph == fit_pointset;
    if (formula.formula_kind == formula_kind::first_order_de) {
        if (!keep_old_graphs) {
            for (Trealdata* values : {graph.x_values.get(), graph.y_values.get(), graph.t_values.get()})
                if (values)
                    values->clear();
            for (Tintdata* codes : {graph.pen_status.get(), graph.links.get()})
                if (codes)
                    codes->clear();
            graph.has_initial_conditions = false;
            refill_snapshot(graph);
        } else {
            tpointset& fresh = tpointset::Create(pointsets, array_initial_size, array_increment, graph.pen, false);
            fresh.formula = &formula;
            refill_snapshot(fresh);
            fresh.is_kept_solution = false;
            fresh.owns_formula = true;
            move_current_graphs(graph, fresh);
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
        tpointset* second = first->partner;
        first->needs_update = false;
        if (second)
            second->needs_update = false;
        if (keep_old_graphs && second) {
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
            move_current_graphs(*first, fresh_first);
            move_current_graphs(*second, fresh_second);
            new_parametric_pointset(fresh_first, false);
        } else {
            new_parametric_pointset(*first, true);
            delete_ps_tangents(*first);
        }
    } else if (keep_old_graphs) {
        const platform::Pen pen = graph.pen;
        // The new graph takes the formula over; the old one stays as a kept copy.
        graph.owns_formula = false;
        plot_pointset = nullptr;
        try {
            new_pointset(&formula, nullptr, pen);
        } catch (...) {
            if (!plot_pointset || plot_pointset->formula != &formula)
                graph.owns_formula = true;
            throw;
        }
        if (plot_pointset && plot_pointset != &graph)
            move_current_graphs(graph, *plot_pointset);
    } else {
        new_pointset(&formula, &graph, graph.pen);
        delete_ps_tangents(graph);
    }
    if (was_fit)
        show_sum_R_squared();
}

namespace {

// The work values of an assignment run, one per variable index, and the
// variables that took back their earlier value in it.
struct Tsolution {
    std::vector<extended> value;
    std::vector<char> mended;
};

// Solves every assignment on work values in dependency order, setting and
// clearing the error marks; the variables keep their values. False for a
// repeated or circular assignment.
bool solve_assignments(TForm2& form, Tsolution& solution)
{
    Tvariables& variables = form.variables;
    Tcollection<tpointset>& pointsets = form.pointsets;
    const int count = variables.count();
    const int n = std::min(count, max_variable_count);
    const int first = variable_index::first_dummy;
    const auto at = [](int k) { return static_cast<std::size_t>(k); };
    std::vector<extended>& value = solution.value;
    value.assign(at(std::max(n, 0)), 0);
    std::vector<char> assigned(value.size(), 0), done(value.size(), 1);
    for (int k = first; k < n; ++k)
        value[at(k)] = variables[k].get_value();
    form.dummy_passes = 0;

    // Every assignment names a dummy variable, and each one once.
    std::vector<Assignment> assignments;
    std::vector<int> right;
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (!graph.formula || graph.formula->formula_kind != formula_kind::assignment)
            continue;
        const int k = graph.formula->hyglif_at(0).code - glyph::variable_0;
        if (k < first || k >= n || assigned[at(k)])
            return false;
        assigned[at(k)] = 1;
        done[at(k)] = 0;
        const std::size_t begin = right.size();
        append_variables_right(*graph.formula, count, right);
        assignments.push_back({graph.formula, k, begin, right.size()});
    }
    // A variable that no assignment names is not in error: it takes back its
    // earlier value, and its box and its graphs follow.
    solution.mended.assign(value.size(), 0);
    for (int k = first; k < n; ++k) {
        if (!assigned[at(k)] && variables[k].in_error) {
            auto& variable = static_cast<Tbox_var&>(variables[k]);
            variable.take_back_value();
            value[at(k)] = variable.get_value();
            solution.mended[at(k)] = 1;
        }
    }

    // Passes in collection order over the assignments not yet done; one is
    // ready once every dummy variable right of its "=" is done. Readiness
    // depends on the done marks alone, so a pass that solves nothing ends
    // the passes.
    std::vector<Assignment*> pending;
    pending.reserve(assignments.size());
    for (Assignment& a : assignments)
        pending.push_back(&a);
    const long long pass_limit = static_cast<long long>(count) * count + 1;
    while (!pending.empty() && form.dummy_passes < pass_limit) {
        ++form.dummy_passes;
        std::size_t kept = 0;
        for (Assignment* a : pending) {
            const int* const begin = right.data() + a->right_begin;
            const int* const end = right.data() + a->right_end;
            const bool ready = std::all_of(begin, end, [&](int j) { return j < first || j >= n || done[at(j)]; });
            if (!ready) {
                pending[kept++] = a;
                continue;
            }
            // The program reads no other entries of the pool than those of
            // the variables it uses: the dummy ones get their work values.
            Tformula& formula = *a->formula;
            bool uses_error = false;
            for (const int* j = begin; j != end; ++j) {
                if (*j >= first && *j < n)
                    formula.set_variable(*j, value[at(*j)]);
                const Tvariable& v = variables[*j];
                uses_error = uses_error || ((v.kind & variable_kind::dummy) && v.in_error);
            }
            int err = 0;
            if (uses_error || !formula.can_evaluate())
                err = 1;
            else
                formula.evaluate(err);
            done[at(a->k)] = 1;
            if (err != 0) {
                static_cast<Tbox_var&>(variables[a->k]).mark_error();
                value[at(a->k)] = error_marker;
            } else {
                variables[a->k].in_error = false;
                value[at(a->k)] = formula.variable_value(a->k);
            }
        }
        const bool solved_some = kept < pending.size();
        pending.resize(kept);
        if (!solved_some)
            break;
    }
    return pending.empty();
}

} // namespace

bool TForm2::update_dummy()
{
    Tsolution solution;
    if (!solve_assignments(*this, solution))
        return false;
    const int n = std::min(variables.count(), max_variable_count);
    const auto at = [](int k) { return static_cast<std::size_t>(k); };

    for (int i = 0; i < pointsets.count(); ++i)
        pointsets[i].needs_update = false;
    if (variables.valid_index(changed_var))
        mark_pointsets(changed_var);
    for (int k = variable_index::first_dummy; k < n; ++k) {
        auto& variable = static_cast<Tbox_var&>(variables[k]);
        if (variable.get_value() == solution.value[at(k)] && !solution.mended[at(k)])
            continue;
        variable.set_value(solution.value[at(k)]);
        variable.draw(*this, *screen_canvas);
        mark_pointsets(k);
    }
    // Replotting adds graphs (kept copies): only those marked now, each
    // pair once.
    std::vector<tpointset*> marked;
    for (int i = 0; i < pointsets.count(); ++i)
        if (pointsets[i].needs_update)
            marked.push_back(&pointsets[i]);
    const wait_bound::Tscope wait; // every replot of the change within one wait
    for (tpointset* graph : marked)
        if (graph->needs_update)
            update_pointset(*graph);
    return true;
}

bool solve_read_assignments(TForm2& form)
{
    Tsolution solution;
    if (!solve_assignments(form, solution))
        return false;
    const int n = std::min(form.variables.count(), max_variable_count);
    for (int k = variable_index::first_dummy; k < n; ++k)
        form.variables[k].set_value(solution.value[static_cast<std::size_t>(k)]);
    return true;
}
