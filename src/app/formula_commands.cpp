// The formula commands: a new equation (with the two steps of a parametric
// pair), editing a formula, deleting a graph, hiding and showing a formula.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/password_dialogs.h"
#include "mathlib/error_unit.h"
#include "platform/dialogs.h"
#include "plotwindow/papercanvas.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The variable on the left of an assignment.
int assigned_variable(const Tformula& formula)
{
    // Takes the code of the formula's first hyglif, less a fixed offset, as the index into
    // variables; callers store it in changed_var before calling update_dummy.
    return formula.hyglif_at(0).code - 80;
}

} // namespace

// ---------------------------------------------------------------------------
// Commands

void TForm2::Formula1Click()
{
    // Any green marking is rubbed out before the entry window opens. The whole body runs under
    // guarded with number 154 and its message.
    guarded(154, "An error has occured setting up a new formula", [this] {
        if (green_shown)
            rubout_green();
        Cartesian1Click();
    });
}

// Takes the same path as Formula1Click and differs only in its guarded number, 138, and its
// message.
void TForm2::SpeedButton14Click()
{
    guarded(138, "Error occured setting up new equation", [this] {
        if (green_shown)
            rubout_green();
        Cartesian1Click();
    });
}

void TForm2::EditFormula1Click()
{
    // popup_graph was set by open_formula_popup, and that method disables this item for hidden
    // formulas. A graph without a formula does nothing here.
    tpointset& graph = pointsets[popup_graph];
    if (graph.formula)
        edit_formula(*graph.formula, graph);
}

void TForm2::Delete1Click()
{
    guarded(1001, "Error occured deleting graph", [this] {
        tpointset& graph = pointsets[popup_graph];
        // A failing assignment gives its variable back its earlier value,
        // which its graphs then plot with, as after a step.
        const int k = assigned_variable_of(graph);
        // Worked out before anything is freed, while the graph and its formula still exist. A
        // negative k, meaning no assigned variable, is ruled out before variables is indexed.
        const bool takes_back = k >= 0 && variables[k].in_error;
        // Tangent lines of the clicked graph and, for a y half, of its x half are removed before
        // either graph is freed.
        delete_ps_tangents(graph);
        if (graph.is_partner && graph.first_of_pair)
            delete_ps_tangents(*graph.first_of_pair);
        // Whichever half was clicked, the walk starts from the x half, so both graphs of a
        // parametric pair are deleted together.
        tpointset* first = graph.is_partner && graph.first_of_pair ? graph.first_of_pair : &graph;
        tpointset* second = first->partner;
        for (tpointset* half : {first, second}) {
            if (!half)
                continue;
            // Kept copies of each half go before the half itself is freed.
            delete_non_current_pointsets(*half);
            free_pointset(*half);
        }
        if (takes_back) {
            // With changed_var naming the variable, update_dummy recomputes the dummy variables. A
            // false result means a circular or repeated declaration and shows box 193.
            changed_var = k;
            if (!update_dummy())
                report_dummy_circle();
        }
        show_all_variables(*screen_canvas);
        repaint_now();
    });
}

void TForm2::HideEquation1Click()
{
    tpointset& graph = pointsets[popup_graph];
    if (!graph.formula)
        return;
    Tformula& formula = *graph.formula;
    // The item's text was set by open_formula_popup, so it says which way to switch. Cancelling
    // either password dialog leaves the formula as it was.
    if (HideEquation1->text() == "Hide Equation") {
        std::string password;
        if (!ask_new_view_password(password))
            return;
        // The new password is stored on the formula and later checked by confirm_view_password
        // before the formula is shown again.
        formula.password = std::move(password);
        formula.shown = false;
        draw_formula(graph, *screen_canvas);
    } else if (confirm_view_password(formula.password)) {
        formula.shown = true;
        draw_formula(graph, *screen_canvas);
    }
}

bool TForm2::ask_new_view_password(std::string& password)
{
    // Returns false with password untouched when there is no dialog or the user does not confirm;
    // password is written only on success.
    if (!setpassform)
        return false;
    platform::show_modal(*setpassform);
    if (!setpassform->confirmed)
        return false;
    password = setpassform->password;
    return true;
}

bool TForm2::confirm_view_password(const std::string& password)
{
    if (!passwordform)
        return false;
    // The expected password goes into the dialog only while it is open and is cleared afterwards,
    // whatever the result.
    passwordform->expected = password;
    platform::show_modal(*passwordform);
    const bool granted = passwordform->granted;
    passwordform->expected.clear();
    return granted;
}

void TForm2::open_formula_popup(int graph_index, int x, int y)
{
    // Remembers the graph for the three popup commands. A hidden formula, or a graph without one,
    // cannot be edited, and the hide item then reads "Show Equation".
    popup_graph = graph_index;
    const bool shown = pointsets[graph_index].formula && pointsets[graph_index].formula->shown;
    EditFormula1->setEnabled(shown);
    HideEquation1->setText(shown ? "Hide Equation" : "Show Equation");
    PopupMenu5->popup(client()->mapToGlobal(QPoint(x, y)));
}

// ---------------------------------------------------------------------------
// Entering a new equation

std::unique_ptr<Tformula> TForm2::create_entry_formula()
{
    // Created at 0,0; place_label_box gives the formula its place once entry has finished.
    return std::make_unique<Tformula>(0, 0, formula_font_height, this, this, &variables, this, &next_tag);
}

void TForm2::show_entry_window(Tformula& formula, Tentry_purpose purpose)
{
    // A letter that names no variable makes a dummy variable with its value box.
    edit_form->create_dummy_variable = [this](Tvariables& collection, const std::string& name, bool greek, int left,
                                              int top) -> Tvariable& {
        return Tbox_var::Create(collection, name, greek, variable_kind::dummy, 1.0L, left, top, *this);
    };
    // The entry window works on the caller's formula directly, so the caller sees its kind and
    // contents after the modal call returns.
    edit_form->setup_form(this, &formula, 0, this);
    edit_form->set_entry_purpose(purpose);
    platform::dialogs().show_modal(*edit_form);
    // The formula now belongs to the document (or is freed): events that reach
    // the closed window later must not lay it out or draw it there.
    edit_form->bind_formula(this, nullptr);
}

void TForm2::place_label_box(Tformula& formula)
{
    // Counts the graphs that own a formula so each new label stacks 30 pixels lower. For example,
    // 3 owners give top 150; with a client height of 200 the cap lowers it to 120.
    std::int32_t owners = 0;
    for (int i = 0; i < pointsets.count(); ++i)
        if (pointsets[i].owns_formula)
            ++owners;
    std::int32_t top = 60 + 30 * owners;
    if (top > client_height() - 80)
        top = client_height() - 80;
    formula.display_form = this;
    formula.left = 0;
    formula.top = 0;
    // Laid out at 0,0 first so that box.width is known before the box is right-aligned 5 pixels in
    // from the frame's edge.
    formula.layout();
    formula.update_box();
    const std::int32_t left = frameGeometry().width() - formula.box.width - 5;
    move_label_box(formula, left, top);
}

void TForm2::move_label_box(Tformula& formula, std::int32_t left, std::int32_t top)
{
    // The formula is drawn 2 pixels inside its box, so it is laid out again at the offset before
    // the box's own corner is set.
    formula.left = left + 2;
    formula.top = top + 2;
    formula.layout();
    formula.update_box();
    formula.box.left = left;
    formula.box.top = top;
}

void TForm2::Cartesian1Click()
{
    // A second entry cannot start while the entry window is already showing.
    if (edit_form->isVisible())
        return;
    // x, y, R and theta; from t on every variable but t.
    for (int k = 0; k < variables.count(); ++k)
        variables[k].allowed = k < variable_index::t || variables[k].kind != variable_kind::t;

    new_formula = create_entry_formula();
    show_entry_window(*new_formula, Tentry_purpose::new_equation);
    put_new_vars_on_top(*new_formula);
    place_label_box(*new_formula);

    const int kind = new_formula->formula_kind;
    // param_entry_state 0 means no pair is in progress and 1 means an x equation was just entered.
    // When return_formula sees 1 it sends control to second_parametric. State 2 leads to
    // finish_parametric.
    if (param_entry_state == 1)
        param_entry_state = 2;
    else if (param_entry_state == 0 && kind == formula_kind::parametric_x)
        param_entry_state = 1;

    new_formula->display_form = this;
    // A pair starts with its x equation only; nothing entered changes nothing.
    if (kind == formula_kind::none || (kind == formula_kind::parametric_y && param_entry_state == 0)) {
        new_formula.reset();
        return;
    }
    return_formula();
}

tpointset& TForm2::adopt_new_formula(tpointset& graph)
{
    // Ownership of the formula moves from new_formula to the graph.
    graph.formula = new_formula.release();
    return graph;
}

void TForm2::return_formula()
{
    if (param_entry_state == 1) {
        second_parametric();
        return;
    }
    if (param_entry_state == 2) {
        finish_parametric();
        return;
    }
    // Reached with no formula only when nothing is pending; there is nothing to add.
    if (!new_formula)
        return;

    // Read before the new graph is made. If a first-order D.E. graph was current, the whole
    // picture is repainted at the end.
    const bool replaced_first_order =
        de_pointset && de_pointset->formula && de_pointset->formula->formula_kind == formula_kind::first_order_de;
    const int kind = new_formula->formula_kind;
    tpointset* graph = nullptr;
    if (kind != formula_kind::assignment) {
        // The graph takes the formula as it is created.
        Tformula* formula = new_formula.get();
        // force_tangent_field is set only for this one new_pointset call and is reset on both the
        // normal path and the error path.
        force_tangent_field = true;
        try {
            new_pointset(formula, nullptr, graph_pen);
        } catch (...) {
            force_tangent_field = false;
            // If the graph already holds the formula when new_pointset throws, ownership is
            // released so the unwinding unique_ptr does not free it twice. Otherwise the formula
            // is freed on unwind.
            if (plot_pointset && plot_pointset->formula == formula)
                new_formula.release();
            throw;
        }
        force_tangent_field = false;
        new_formula.release();
        graph = plot_pointset;
        // The formula is already released at this point, so returning here leaves it with whatever
        // new_pointset did with it.
        if (!graph)
            return;
    } else {
        // An assignment lives in a graph of its own that is never plotted.
        graph = &adopt_new_formula(tpointset::Create(pointsets, 1, 1, black_pen, true));
        plot_pointset = graph;
        new_pointset_index = pointsets.count() - 1;
        graph->is_kept_solution = false;
        // The snapshot is refilled and the variables restored from it before the assigned variable
        // is marked changed and the dummies recomputed.
        refill_snapshot(*graph);
        graph->restore_variables();
        changed_var = assigned_variable(*graph->formula);
        if (!update_dummy())
            report_dummy_circle();
    }

    // The newest explicit curve becomes the graph for the R-squared display, and the newest D.E.
    // becomes de_pointset.
    if (kind == formula_kind::x_of_y || kind == formula_kind::y_of_x)
        fit_pointset = graph;
    if (kind == formula_kind::first_order_de || kind == formula_kind::second_order_de)
        de_pointset = graph;

    draw_formula(*graph, *screen_canvas);
    if (replaced_first_order)
        repaint_now();
    show_all_variables(*screen_canvas);
    draw_all_formula(*screen_canvas);
    if (selected_var != -1)
        show_variable();
    if (graph == fit_pointset)
        show_sum_R_squared();
}

void TForm2::second_parametric()
{
    // 1. The first graph of the pair, with the x equation.
    tpointset& first = adopt_new_formula(
        tpointset::Create(pointsets, array_initial_size, array_increment, graph_pen, true));
    // The x half keeps the current t range, which new_parametric_pointset later plots over.
    first.t_min = t_min;
    first.t_max = t_max;
    plot_pointset = &first;
    new_pointset_index = pointsets.count() - 1;
    draw_formula(first, *screen_canvas);
    if (selected_var != -1)
        show_variable();

    // 2. y, t and the dummy variables; not x, R or theta.
    for (int k = 0; k < variables.count(); ++k)
        variables[k].allowed = k == variable_index::y || k >= variable_index::t;

    // 3. The y equation, asked for until one is entered; entering nothing
    // abandons the pair.
    new_formula = create_entry_formula();
    // Set before entry so that the return_formula call at the end goes to finish_parametric.
    param_entry_state = 2;
    edit_form->set_caption(Tedit_form::second_parametric_caption);
    // The window reopens until a y equation is entered or the field is left empty; any other kind
    // of formula is refused.
    do {
        show_entry_window(*new_formula, Tentry_purpose::second_parametric);
    } while (new_formula->formula_kind != formula_kind::parametric_y &&
             new_formula->formula_kind != formula_kind::none);

    // 4.
    put_new_vars_on_top(*new_formula);
    edit_form->set_caption(Tedit_form::default_caption);
    // Giving up on the pair frees the x half already made and starts the state machine again at 0.
    if (new_formula->formula_kind == formula_kind::none) {
        new_formula.reset();
        param_entry_state = 0;
        free_pointset(first);
        repaint_now();
        return;
    }
    place_label_box(*new_formula);
    new_formula->display_form = this;
    return_formula();
}

void TForm2::finish_parametric()
{
    // plot_pointset is the x half that second_parametric made just before. Without it, or without
    // a pending y formula, the pair is dropped.
    tpointset* first = plot_pointset;
    if (!first || !new_formula) {
        param_entry_state = 0;
        return;
    }
    tpointset& second = adopt_new_formula(tpointset::CreatePartner(pointsets, graph_pen));
    // The halves are linked both ways, since deletion and editing walk from either half.
    first->partner = &second;
    second.first_of_pair = first;
    param_entry_state = 0;
    new_parametric_pointset(*first, false);
    draw_formula(second, *screen_canvas);
    show_all_variables(*screen_canvas);
    draw_all_formula(*screen_canvas);
    if (selected_var != -1)
        show_variable();
}

// ---------------------------------------------------------------------------
// Editing a formula

void TForm2::delete_graphs_of(Tformula& formula, const tpointset* keep)
{
    // Mark the graphs that hold the formula and the other graph of each pair.
    for (int i = 0; i < pointsets.count(); ++i)
        pointsets[i].to_delete = false;
    // Marks the graphs that hold the formula, except keep, together with the other half of each
    // pair; tangent lines of every marked graph go first.
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (graph.formula != &formula || &graph == keep)
            continue;
        graph.to_delete = true;
        if (graph.partner && graph.partner != keep)
            graph.partner->to_delete = true;
        if (graph.first_of_pair && graph.first_of_pair != keep)
            graph.first_of_pair->to_delete = true;
    }
    for (int i = pointsets.count() - 1; i >= 0; --i)
        if (pointsets[i].to_delete)
            delete_ps_tangents(pointsets[i]);
    // Graphs that share the formula go before the one that owns it.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = pointsets.count() - 1; i >= 0; --i) {
            tpointset& graph = pointsets[i];
            // Pass 0 frees the graphs that only share the formula. Pass 1 then frees the graph
            // that owns it, so the formula is never freed while others still point to it.
            const bool owner = graph.owns_formula && graph.formula == &formula;
            if (graph.to_delete && owner == (pass == 1))
                free_pointset(graph);
        }
}

void TForm2::edit_formula(Tformula& formula, tpointset& graph)
{
    // 1.
    const Tbox old_box = formula.box;
    const int kind_before = formula.formula_kind;
    formula.left = 0;
    formula.top = 0;
    formula.colour = platform::clBlack;
    edit_form->set_caption(Tedit_form::edit_caption);

    // 2. Until the kind is the same again, or nothing is left.
    do {
        show_entry_window(formula, Tentry_purpose::edit);
    } while (formula.formula_kind != kind_before && formula.formula_kind != formula_kind::none);

    // 3.
    put_new_vars_on_top(formula);
    edit_form->set_caption(Tedit_form::default_caption);
    formula.display_form = this;

    if (formula.formula_kind == formula_kind::none) {
        // 4. Emptied: its graphs, their kept copies and pair partners go.
        delete_graphs_of(formula, nullptr);
        if (!update_dummy())
            report_dummy_circle();
        show_all_variables(*screen_canvas);
    } else {
        // 5.
        refresh_box(old_box.left, old_box.top, old_box.width, old_box.height);
        move_label_box(formula, old_box.left, old_box.top);
        draw_formula(graph, *screen_canvas);
        switch (formula.formula_kind) {
        case formula_kind::parametric_x:
        case formula_kind::parametric_y: {
            // A pair is recomputed from its x half whichever half was edited. Other graphs still
            // holding the formula, such as kept copies, are then deleted.
            tpointset* first = graph.is_partner ? graph.first_of_pair : &graph;
            if (first) {
                delete_ps_tangents(*first);
                if (first->partner)
                    delete_ps_tangents(*first->partner);
                new_parametric_pointset(*first, true);
            }
            delete_graphs_of(formula, &graph);
            break;
        }
        case formula_kind::assignment:
            // An edited assignment works like a new one: variables are restored, the assigned
            // variable is marked changed, and the dummies are recomputed.
            graph.restore_variables();
            changed_var = assigned_variable(formula);
            if (!update_dummy())
                report_dummy_circle();
            break;
        default:
            // Other kinds are recomputed into the same graph with its own pen. Its stale tangent
            // lines and the other graphs holding the formula then go.
            new_pointset(&formula, &graph, graph.pen);
            delete_ps_tangents(graph);
            delete_graphs_of(formula, &graph);
            break;
        }
        show_all_variables(*screen_canvas);
        if (&graph == fit_pointset)
            show_sum_R_squared();
    }
    // 6.
    repaint_now();
}

void TForm2::report_dummy_circle()
{
    // Shown whenever update_dummy returns false after an assignment is added, edited or deleted.
    information_box(193, "You need to edit one or more of your dummy variable assignments to rectify this",
                    "Circular reference or repeat declaration in dummy variables");
}

// ---------------------------------------------------------------------------
// Controls

void TForm2::create_formula_commands()
{
    PopupMenu5 = new QMenu(this);
    EditFormula1 = PopupMenu5->addAction("Edit Formula");
    HideEquation1 = PopupMenu5->addAction("Hide Equation");
    Delete1 = PopupMenu5->addAction("Delete");
    connect(EditFormula1, &QAction::triggered, this, [this] { EditFormula1Click(); });
    connect(HideEquation1, &QAction::triggered, this, [this] { HideEquation1Click(); });
    connect(Delete1, &QAction::triggered, this, [this] { Delete1Click(); });
    // The menu action and the toolbar button are connected only when they exist, since both may be
    // null here.
    if (Formula1)
        connect(Formula1, &QAction::triggered, this, [this] { Formula1Click(); });
    if (SpeedButton14)
        connect(SpeedButton14, &QToolButton::clicked, this, [this] { SpeedButton14Click(); });
}
