// The dummy-variable tools of the main window.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/checked_arithmetic.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/number_format.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace {

// The caption and the further text of the information box that a failing tool button reports under
// its own number.
const char* const change_failed = "Unable to change dummy variable";
const char* const change_more_info = "This maybe that your dummy variable is assigned to in another expression or "
                                     "there is no dummy variable selected.";

// The selected dummy variable, nullptr when none is selected.
Tbox_var* selection(TForm2& form)
{
    // Indices below first_dummy are variables that are not dummies, so the tools never act on
    // them; an index the collection does not hold also gives nullptr.
    if (form.selected_var < variable_index::first_dummy || !form.variables.valid_index(form.selected_var))
        return nullptr;
    // Like the solver, this treats every entry from first_dummy on as a Tbox_var.
    return &static_cast<Tbox_var&>(form.variables[form.selected_var]);
}

// The same; ERangeError when none is selected.
Tbox_var& selected(TForm2& form)
{
    Tbox_var* variable = selection(form);
    // Thrown before change_selected or BitBtn1Click calls set_value, so no variable changes.
    if (!variable)
        throw ERangeError("No dummy variable selected");
    return *variable;
}

// One tool button: the new value from the selected variable, then solved
// and replotted.
template <typename NewValue>
void change_selected(TForm2& form, int number, NewValue new_value)
{
    // Any throw from selected or checked comes before set_value, so the variable keeps its old
    // value in that case.
    guarded(number, change_more_info, change_failed, [&] {
        if (form.green_shown)
            form.rubout_green();
        Tbox_var& variable = selected(form);
        // The new value comes from the variable's own step or factor; for example, a value of 2
        // with step 0.5 gives 2.5 for add and 1.5 for take, and with factor 3 it gives 6 for
        // times.
        variable.set_value(checked(new_value(variable)));
        // The solver leaves an unassigned variable at its current value, so update_dummy sees no
        // change for it; changed_var makes it mark the graphs that use this variable anyway.
        form.changed_var = form.selected_var;
        form.show_variable();
        // False means a repeated or circular assignment: the variable keeps its new value, but no
        // graph is replotted.
        if (!form.update_dummy())
            form.report_dummy_circle();
    });
}

} // namespace

// The four tool buttons and the step and factor edits are always switched together; switching off
// also sets Label1 to a single underscore.
void TForm2::dummy_enabled(bool on)
{
    addbutton->setEnabled(on);
    takebutton->setEnabled(on);
    timesButton->setEnabled(on);
    dividebutton->setEnabled(on);
    Edit2->setEnabled(on);
    Edit3->setEnabled(on);
    if (!on)
        Label1->setText("_");
}

// Only dummy variables marked in error count. For an assignment, only the right side of "=" is
// checked, so the assigned variable's own error mark does not make this true.
bool TForm2::check_formula_error(const Tformula& formula) const
{
    const bool assignment = formula.formula_kind == formula_kind::assignment;
    for (int k = 0; k < variables.count(); ++k) {
        const Tvariable& v = variables[k];
        if (!(v.kind & variable_kind::dummy) || !v.in_error)
            continue;
        if (assignment ? formula.uses_variable_right(k) : formula.uses_variable(k))
            return true;
    }
    return false;
}

void TForm2::addbuttonClick()
{
    // The step is the one set for this variable through Edit2.
    change_selected(*this, 124, [](const Tbox_var& v) { return v.get_value() + v.step; });
}

void TForm2::takebuttonClick()
{
    change_selected(*this, 125, [](const Tbox_var& v) { return v.get_value() - v.step; });
}

void TForm2::timesButtonClick()
{
    // The factor is the one set for this variable through Edit3.
    change_selected(*this, 126, [](const Tbox_var& v) { return v.get_value() * v.factor; });
}

void TForm2::dividebuttonClick()
{
    change_selected(*this, 127, [](const Tbox_var& v) { return v.get_value() / v.factor; });
}

void TForm2::Edit2Change()
{
    extended step = 0;
    // The step changes only while a dummy variable is selected and the text reads as a real
    // number; otherwise the step keeps its value while the edit shows whatever was typed.
    if (Tbox_var* variable = selection(*this); variable && try_edit_to_real(Edit2->text(), step))
        variable->step = step;
}

void TForm2::Edit3Change()
{
    extended factor = 0;
    // This follows the same rule as Edit2Change, applied to the factor.
    if (Tbox_var* variable = selection(*this); variable && try_edit_to_real(Edit3->text(), factor))
        variable->factor = factor;
}

void TForm2::BitBtn1Click()
{
    guarded(158, "Make sure you have entered only only legal characters.",
            "Error occured setting new dummy variable value", [this] {
                // The number is read before the selection is checked, so an unreadable entry is
                // reported even when no variable is selected; both throws happen before set_value.
                const extended value = edit_to_real(Edit1->text());
                Tbox_var& variable = selected(*this);
                variable.set_value(value);
                changed_var = selected_var;
                // Panel4 is hidden only after the value has been set, so a failure leaves it open.
                Panel4->hide();
                if (!update_dummy())
                    report_dummy_circle();
            });
}

void TForm2::Keepoldgraphs1Click()
{
    guarded(129, "-", "A problem has occured updating old graphs", [this] {
        if (green_shown)
            rubout_green();
        // The menu check follows the flag; switching it on removes nothing and only takes effect
        // at the next replot.
        keep_old_graphs = !keep_old_graphs;
        Keepoldgraphs1->setChecked(keep_old_graphs);
        if (keep_old_graphs)
            return;
        // The loop runs from the end so that freeing a graph does not shift the ones still to be
        // visited. Graphs that do not own their formula are the kept copies left by replotting,
        // and these are freed along with their tangents.
        for (int i = pointsets.count() - 1; i >= 0; --i) {
            if (pointsets[i].owns_formula)
                continue;
            delete_ps_tangents(pointsets[i]);
            free_pointset(pointsets[i]);
        }
        repaint_now();
    });
}
