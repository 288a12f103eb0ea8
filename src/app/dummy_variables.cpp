// The dummy-variable tools of the main window.
#include "app/main_window.h"
#include "formula/formula.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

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
