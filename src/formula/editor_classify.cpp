// Enter's classification of the equation kind.
#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "platform/dialogs.h"

// Shows the message and sets entry_error, but does not stop the caller, so classify_equation can
// report several errors and still choose a kind.
void Tformula_editor::form_error(const QString& message)
{
    platform::dialogs().error(message);
    entry_error = true;
}

// The first test that holds decides the branch: second derivative, first derivative, t, R, theta,
// y, x, and last a dummy assignment. An error does not reset kind, so callers must check
// entry_error as well as the result.
int Tformula_editor::classify_equation()
{
    using namespace variable_index;
    const Tformula& f = *formula;
    // The derivative glyphs 47 and 65 answer to the variable numbers -33 and -15.
    constexpr int dy_dx_glyph = glyph::dy_dx - glyph::variable_0;
    constexpr int d2y_dx2_glyph = glyph::d2y_dx2 - glyph::variable_0;
    const bool uses_x = f.uses_variable(x), uses_y = f.uses_variable(y);
    const bool uses_R = f.uses_variable(R), uses_theta = f.uses_variable(theta), uses_t = f.uses_variable(t);
    const QString mixing = QStringLiteral("Mixing different equation types not allowed");
    int kind = formula_kind::none;

    // Only x and y may appear besides the derivative, and the equation must assign the derivative
    // itself.
    auto differential = [&](int derivative, int de_kind) {
        if (uses_R || uses_theta || uses_t)
            form_error(QStringLiteral("Only x and y in differential equations"));
        if (f.is_assignment_of(derivative))
            kind = de_kind;
        else
            form_error(QStringLiteral("error in differential equation"));
    };

    if (f.uses_variable(d2y_dx2_glyph)) {
        differential(d2y_dx2_glyph, formula_kind::second_order_de);
    } else if (f.uses_variable(dy_dx_glyph)) {
        differential(dy_dx_glyph, formula_kind::first_order_de);
    } else if (uses_t) {
        if (uses_R || uses_theta)
            form_error(mixing);
        // A parametric equation must use exactly one of x and y besides t.
        if (uses_x == uses_y)
            form_error(mixing);
        if (entry_purpose == Tentry_purpose::second_parametric && f.is_assignment_of(x))
            form_error(QStringLiteral("This parametric equation must start with y="));
        if (entry_purpose == Tentry_purpose::new_equation && f.is_assignment_of(y))
            form_error(QStringLiteral("The first parametric equation must be x="));
        if (f.is_assignment_of(x))
            kind = formula_kind::parametric_x;
        else if (f.is_assignment_of(y))
            kind = formula_kind::parametric_y;
        else
            form_error(QStringLiteral("Error in parametric equation"));
    } else if (uses_R) {
        if (uses_x || uses_y)
            form_error(mixing);
        // An equation with R that is not a relation of R can still be a polar theta equation.
        if (f.is_relation_of(R))
            kind = formula_kind::polar_R;
        else if (f.is_relation_of(theta))
            kind = formula_kind::polar_theta;
        else
            form_error(QStringLiteral("Error in polar coordinate equation"));
    } else if (uses_theta) {
        if (uses_x || uses_y)
            form_error(mixing);
        if (f.is_relation_of(theta))
            kind = formula_kind::polar_theta;
        else
            form_error(QStringLiteral("Error in polar coordinate equation"));
    } else if (uses_y) {
        // With y, the result is never an error: a relation of y, then of x, else an implicit
        // equation.
        if (f.is_relation_of(y))
            kind = formula_kind::y_of_x;
        else if (f.is_relation_of(x))
            kind = formula_kind::x_of_y;
        else
            kind = formula_kind::implicit;
    } else if (uses_x) {
        kind = f.is_relation_of(x) ? formula_kind::x_of_y : formula_kind::implicit;
    } else {
        // An assignment gives a value to the dummy variable on its left.
        const int left = f.hyglif_at(0).code - glyph::variable_0;
        // With no variables collection there is no assignment; the first glyph must be a valid
        // dummy variable index.
        const bool dummy_on_left = variables && left >= first_dummy && variables->valid_index(left);
        if (f.hyglif_at(1).code == glyph::equals && dummy_on_left)
            kind = formula_kind::assignment;
        else
            form_error(QStringLiteral("Error in dummy variable assignment"));
    }
    return kind;
}
