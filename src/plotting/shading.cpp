// Dot-lattice shading of inequalities.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "formula/pass_budget.h"
#include "mathlib/maths95.h"
#include "plotting/shading_lattice.h"

#include <cmath>

void TForm2::inequality_shade(tpointset& graph, Tpapercanvas& canvas, bool erase)
{
    if (!graph.formula)
        return;
    Tformula& f = *graph.formula;
    if (f.last_operation() == glyph::relation_equals)
        return; // equations are never shaded
    if (!f.can_evaluate())
        return; // no lattice point could evaluate

    const pass_budget::Tscope passes; // the same dots at every paint
    const int kind = f.formula_kind;
    const platform::Colour colour = erase ? platform::clWhite : graph.pen.colour;
    constexpr extended to_degrees = 180 / 3.14159265358979323846L;

    for_each_lattice_point(width(), height(), graph.shade_dx, graph.shade_dy, shading_spacing, [&](int px, int py) {
        const extended x = getx(px);
        const extended y = gety(py);
        maths_error = 0;
        switch (kind) {
        case formula_kind::x_of_y:
        case formula_kind::y_of_x:
        case formula_kind::implicit:
            f.set_variable(variable_index::x, x);
            f.set_variable(variable_index::y, y);
            break;
        case formula_kind::polar_R:
        case formula_kind::polar_theta: {
            int err = 0;
            extended theta = polar_angle(err, x, y);
            if (err != 0)
                return; // the origin has no polar angle
            if (angle_in_degrees) {
                theta *= to_degrees;
                if (theta >= 360)
                    theta = 0; // an angle just below 2 pi may round up
            }
            f.set_variable(variable_index::R, std::hypot(x, y));
            f.set_variable(variable_index::theta, theta);
            break;
        }
        default:
            break;
        }
        int err = 0;
        const bool holds = f.evaluate_relation(err);
        if (err == 0 && holds == shade_true_region)
            canvas.pixel(px, py, colour);
    });
}
