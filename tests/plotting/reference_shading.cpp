// A frozen copy of the dot-lattice shading of inequalities: every lattice
// point mapped to the world through getx and gety, every dot drawn through
// the paper canvas's pixel.
#include "plotting/reference_shading.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/maths95.h"
#include "plotwindow/papercanvas.h"

#include <cmath>
#include <cstdint>

namespace reference {

namespace {

constexpr std::int32_t lattice_spacing(std::int32_t spacing) { return spacing < 1 ? 1 : spacing; }

template <class Visit>
void for_each_lattice_point(std::int32_t width, std::int32_t height, std::int32_t dx, std::int32_t dy,
                            std::int32_t spacing, Visit&& visit)
{
    const std::int64_t s = lattice_spacing(spacing);
    for (std::int64_t py = dy; py < height; py += s)
        for (std::int64_t px = dx; px < width; px += s)
            visit(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
}

} // namespace

void inequality_shade(TForm2& form, tpointset& graph, Tpapercanvas& canvas, bool erase)
{
    if (!graph.formula)
        return;
    Tformula& f = *graph.formula;
    if (f.last_operation() == glyph::relation_equals)
        return; // equations are never shaded
    if (!f.can_evaluate())
        return; // no lattice point could evaluate

    const int kind = f.formula_kind;
    const platform::Colour colour = erase ? platform::clWhite : graph.pen.colour;
    constexpr extended to_degrees = 180 / 3.14159265358979323846L;

    for_each_lattice_point(form.width(), form.height(), graph.shade_dx, graph.shade_dy, form.shading_spacing,
                           [&](int px, int py) {
        const extended x = form.getx(px);
        const extended y = form.gety(py);
        form.maths_error = 0;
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
            if (form.angle_in_degrees) {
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
        if (err == 0 && holds == form.shade_true_region)
            canvas.pixel(px, py, colour);
    });
}

} // namespace reference
