// The direction field of a first-order differential equation: a lattice of
// short strokes along the slope, and the selection of its initial-conditions
// tool.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/pass_budget.h"
#include "plotwindow/papercanvas.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t min_spacing = 1, max_spacing = 80;

// Strokes of spacing pixels centred on the lattice from the view's top left
// corner, spacing pixels apart; none where the slope cannot be evaluated.
void draw_field(TForm2& form, tpointset& graph, Tpapercanvas& surface)
{
    const std::int32_t s = std::clamp(form.tangent_field_spacing, min_spacing, max_spacing);
    const extended gx = form.getx(s) - form.getx(0);
    const extended gy = form.gety(s) - form.gety(0);
    // Counted, so that a lattice step lost in the coordinates' rounding ends too.
    const std::int32_t columns = std::max<std::int32_t>(form.plot_width, 0) / s + 2;
    const std::int32_t rows = std::max<std::int32_t>(form.plot_height, 0) / s + 2;
    const extended pw = form.pixel_width();
    const extended ph = form.pixel_height();
    const extended columns_per_unit = 1 / pw, rows_per_unit = 1 / ph;
    const extended half = extended(s) / 2;
    constexpr extended squarable = 1e1000L;

    const platform::Pen& pen = form.tangent_field_pen;
    surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    for (std::int32_t i = 0; i < columns; ++i) {
        const extended x = form.x_left + i * gx;
        if (!(x <= form.x_right))
            break;
        for (std::int32_t j = 0; j < rows; ++j) {
            const extended y = form.y_top + j * gy;
            if (!(y >= form.y_bottom))
                break;
            int err = 0;
            const extended m = form.grad_calc(graph, err, x, y);
            if (err != 0)
                continue;
            // Half a stroke along (1, m) as drawn on the screen, in world units.
            const extended rows = m * rows_per_unit;
            const extended length = std::fabs(rows) < squarable
                                        ? std::sqrt(columns_per_unit * columns_per_unit + rows * rows)
                                        : std::hypot(columns_per_unit, rows);
            extended vx = 0, vy = 0;
            if (std::isfinite(length) && length > 0) {
                vx = half / length;
                vy = m * vx;
            } else {
                vy = (m < 0 ? -half : half) * ph;
            }
            if (!std::isfinite(vx) || !std::isfinite(vy))
                continue;
            int out = 0;
            surface.moveto(form.screenx(x - vx, out), form.screeny(y - vy, out));
            surface.lineto(form.screenx(x + vx, out), form.screeny(y + vy, out));
        }
    }
}

} // namespace

void TForm2::dydxfxy(tpointset& graph, bool retrace, bool keep_tool, Tpapercanvas& surface)
{
    const bool field =
        (show_tangent_field && !graph.is_kept_solution && &graph == de_pointset) || force_tangent_field;
    if (field && graph.formula) {
        graph.restore_variables();
        const pass_budget::Tscope passes; // the same field at every paint
        draw_field(*this, graph, surface);
        if (!keep_tool) {
            set_cursor(7);
            if (x0y0btn)
                x0y0btn->setChecked(true);
            de_pointset = &graph;
        }
    }
    if (retrace && graph.has_initial_conditions)
        new_first_diff_soln(graph, true, graph.x0, graph.y0);
}
