// Dot-lattice shading of inequalities.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/maths95.h"
#include "mathlib/wait_bound.h"
#include "plotting/shading_lattice.h"

#include <cmath>
#include <vector>

void TForm2::inequality_shade(tpointset& graph, Tpapercanvas& canvas, bool erase)
{
    if (!graph.formula)
        return;
    Tformula& f = *graph.formula;
    if (f.last_operation() == glyph::relation_equals)
        return; // equations are never shaded
    if (!f.can_evaluate())
        return; // no lattice point could evaluate

    const wait_bound::Tscope wait;
    const wait_bound::Tevents before = wait_bound::events;
    // A shading cut short by the wait is drawn as far as it got.
    const tpointset::Tcut_shading* const cut = graph.cut_shading.get();
    tpointset::Tcut_shading results;
    bool cut_now = false;
    const int kind = f.formula_kind;
    const platform::Colour colour = erase ? platform::clWhite : graph.pen.colour;
    constexpr extended to_degrees = 180 / 3.14159265358979323846L;

    // Every column and every row of the lattice is mapped to the world once.
    const std::int32_t spacing = shading_spacing;
    struct Tcolumn {
        std::int32_t px;
        extended x;
    };
    std::vector<Tcolumn> columns;
    for_each_lattice_position(width(), graph.shade_dx, spacing, [&](std::int32_t px) {
        columns.push_back({px, getx(px)});
    });

    // "y OP f(x)" (or "x OP f(y)") with a right side that does not read the
    // variable on the left: the right side is evaluated once for each column
    // (each row) and compared at each of its points.
    struct Tside {
        bool made = false;
        int err = 0;
        extended value = 0;
    };
    const int left_side = kind == formula_kind::y_of_x   ? variable_index::y
                          : kind == formula_kind::x_of_y ? variable_index::x
                                                         : -1;
    const int alone = left_side >= 0 && f.compares_variable_alone(left_side) ? left_side : -1;
    const bool by_columns = alone == variable_index::y;

    // The relation at every lattice point, the point given to the formula by
    // set_point (false: the point is skipped); dot draws a dot, gap marks a
    // lattice point without one (and the end of a row).
    const auto shade = [&](auto&& set_point, auto&& dot, auto&& gap) {
        const auto put = [&](bool on, std::int32_t px, std::int32_t py) {
            if (on)
                dot(px, py);
            else
                gap();
        };
        std::size_t at = 0;
        bool shaded = false;
        if (cut) {
            std::size_t turn = 0;
            for_each_lattice_position(height(), graph.shade_dy, spacing, [&](std::int32_t py) {
                if (at >= cut->size)
                    return;
                for (const Tcolumn& column : columns) {
                    if (at >= cut->size)
                        break;
                    if (turn < cut->turns.size() && cut->turns[turn] == at) {
                        shaded = !shaded;
                        ++turn;
                    }
                    ++at;
                    put(shaded, column.px, py);
                }
                gap();
            });
            return;
        }
        std::vector<Tside> column_sides(by_columns ? columns.size() : 0);
        for_each_lattice_position(height(), graph.shade_dy, spacing, [&](std::int32_t py) {
            if (cut_now)
                return;
            const extended y = gety(py);
            Tside row_side;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const Tcolumn& column = columns[i];
                bool holds_here = false;
                maths_error = 0;
                if (set_point(column.x, y)) {
                    const long refused = wait_bound::events.refused;
                    int err = 0;
                    bool holds = false;
                    if (alone < 0) {
                        holds = f.evaluate_relation(err);
                    } else {
                        // The side of this column (or row), made where the
                        // lattice first needs it.
                        Tside& side = by_columns ? column_sides[i] : row_side;
                        if (!side.made) {
                            side.value = f.evaluate_compared_side(side.err);
                            side.made = true;
                        }
                        err = side.err;
                        holds = err == 0 && f.compared_side_holds(f.variable_value(alone), side.value);
                    }
                    if (err != 0 && wait_bound::events.refused != refused) {
                        cut_now = true;
                        break;
                    }
                    holds_here = err == 0 && holds == shade_true_region;
                }
                // Kept in case the wait cuts the shading short.
                if (holds_here != shaded) {
                    shaded = holds_here;
                    results.turns.push_back(at);
                }
                ++at;
                put(shaded, column.px, py);
            }
            gap();
        });
        results.size = at;
    };
    const auto cartesian = [&](extended x, extended y) {
        f.set_variable(variable_index::x, x);
        f.set_variable(variable_index::y, y);
        return true;
    };
    const auto polar = [&](extended x, extended y) {
        int err = 0;
        extended theta = polar_angle(err, x, y);
        if (err != 0)
            return false; // the origin has no polar angle
        if (angle_in_degrees) {
            theta *= to_degrees;
            if (theta >= 360)
                theta = 0; // an angle just below 2 pi may round up
        }
        f.set_variable(variable_index::R, std::hypot(x, y));
        f.set_variable(variable_index::theta, theta);
        return true;
    };
    const auto no_point = [](extended, extended) { return true; };
    const auto shade_kind = [&](auto&& dot, auto&& gap) {
        switch (kind) {
        case formula_kind::x_of_y:
        case formula_kind::y_of_x:
        case formula_kind::implicit: shade(cartesian, dot, gap); break;
        case formula_kind::polar_R:
        case formula_kind::polar_theta: shade(polar, dot, gap); break;
        default: shade(no_point, dot, gap); break;
        }
    };

    if (canvas.screen) {
        // On the screen a dot is a pixel, and a run of dots is reported as one change.
        platform::DotRun run(*canvas.canvas);
        shade_kind([&](std::int32_t px, std::int32_t py) { run.dot(px, py, colour); }, [&] { run.end(); });
    } else {
        shade_kind([&](std::int32_t px, std::int32_t py) { canvas.pixel(px, py, colour); }, [] {});
    }
    if (cut_now) {
        graph.cut_shading = std::make_unique<tpointset::Tcut_shading>(std::move(results));
        note_wait(graph, before);
    }
}
