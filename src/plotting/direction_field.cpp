// The direction field of a first-order differential equation: a lattice of
// short strokes along the slope, and the selection of its initial-conditions
// tool.
#include "app/main_window.h"
#include "app/pointset.h"
#include "mathlib/wait_bound.h"
#include "plotwindow/papercanvas.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t min_spacing = 1, max_spacing = 80;

using Tstroke = tpointset::Tfield_stroke;

// Strokes of spacing pixels centred on the lattice from the view's top left
// corner, spacing pixels apart; none where the slope cannot be evaluated.
// Only the strokes that the window can show are made. Past the wait's
// deadline the field ends, and the strokes made until then are kept in cut.
void draw_field(TForm2& form, tpointset& graph, Tpapercanvas& surface, std::vector<Tstroke>& made, bool& cut)
{
    const std::int32_t s = std::clamp(form.tangent_field_spacing, min_spacing, max_spacing);
    const extended gx = form.getx(s) - form.getx(0);
    const extended gy = form.gety(s) - form.gety(0);
    // Counted, so that a lattice step lost in the coordinates' rounding ends too.
    const std::int32_t columns = std::max<std::int32_t>(form.plot_width, 0) / s + 2;
    const std::int32_t rows = std::max<std::int32_t>(form.plot_height, 0) / s + 2;
    // The lattice steps that meet the window, with one to spare on each side.
    const auto first_step = [](extended steps) {
        return steps > 1 ? static_cast<std::int32_t>(std::min<extended>(std::floor(steps), INT32_MAX)) - 1 : 0;
    };
    const std::int32_t first_column = first_step((form.getx(0) - form.x_left) / gx);
    const std::int32_t first_row = first_step((form.gety(0) - form.y_top) / gy);
    const std::int32_t end_column = std::min<std::int64_t>(columns, std::int64_t{first_column} + form.width() / s + 3);
    const std::int32_t end_row = std::min<std::int64_t>(rows, std::int64_t{first_row} + form.height() / s + 3);
    const extended pw = form.pixel_width();
    const extended ph = form.pixel_height();
    const extended columns_per_unit = 1 / pw, rows_per_unit = 1 / ph;
    const extended half = extended(s) / 2;
    constexpr extended squarable = 1e1000L;

    const platform::Pen& pen = form.tangent_field_pen;
    surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    for (std::int32_t i = first_column; i < end_column; ++i) {
        const extended x = form.x_left + i * gx;
        if (!(x <= form.x_right))
            break;
        for (std::int32_t j = first_row; j < end_row; ++j) {
            const extended y = form.y_top + j * gy;
            if (!(y >= form.y_bottom))
                break;
            int err = 0;
            const long refused = wait_bound::events.refused;
            const extended m = form.grad_calc(graph, err, x, y);
            if (wait_bound::events.refused != refused) {
                cut = true;
                return;
            }
            made.push_back({0, 0, 0, 0, false});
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
            Tstroke& stroke = made.back();
            stroke = {form.screenx(x - vx, out), form.screeny(y - vy, out), form.screenx(x + vx, out),
                      form.screeny(y + vy, out), true};
            surface.moveto(stroke.x1, stroke.y1);
            surface.lineto(stroke.x2, stroke.y2);
        }
    }
}

// A field cut short, as far as it got.
void draw_cut_field(TForm2& form, const std::vector<Tstroke>& strokes, Tpapercanvas& surface)
{
    const platform::Pen& pen = form.tangent_field_pen;
    surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    for (const Tstroke& stroke : strokes) {
        if (!stroke.drawn)
            continue;
        surface.moveto(stroke.x1, stroke.y1);
        surface.lineto(stroke.x2, stroke.y2);
    }
}

} // namespace

void TForm2::dydxfxy(tpointset& graph, bool retrace, bool keep_tool, Tpapercanvas& surface)
{
    const bool field =
        (show_tangent_field && !graph.is_kept_solution && &graph == de_pointset) || force_tangent_field;
    if (field && graph.formula) {
        graph.restore_variables();
        if (graph.cut_field) {
            draw_cut_field(*this, *graph.cut_field, surface);
        } else {
            const wait_bound::Tscope wait;
            const wait_bound::Tevents before = wait_bound::events;
            std::vector<Tstroke> made;
            bool cut = false;
            draw_field(*this, graph, surface, made, cut);
            if (cut) {
                graph.cut_field = std::make_unique<std::vector<Tstroke>>(std::move(made));
                note_wait(graph, before);
            }
        }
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
