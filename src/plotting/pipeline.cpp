// The entry points through which every graph is created or recomputed.
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/wait_bound.h"
#include "platform/cursors.h"
#include "plotting/random.h"
#include "plotwindow/papercanvas.h"

#include <algorithm>
#include <optional>

namespace {

// The hourglass while a graph is plotted, put back as it was on every path.
class Tbusy_cursor {
public:
    explicit Tbusy_cursor(TForm2& form) : form_(form), was_shown_(form.hourglass_on) { form.set_hourglass(); }
    ~Tbusy_cursor()
    {
        if (!was_shown_)
            form_.stop_hourglass();
    }
    Tbusy_cursor(const Tbusy_cursor&) = delete;
    Tbusy_cursor& operator=(const Tbusy_cursor&) = delete;

private:
    TForm2& form_;
    bool was_shown_;
};

bool asks_before_growing(int kind)
{
    return kind == formula_kind::implicit || kind == formula_kind::first_order_de ||
           kind == formula_kind::second_order_de;
}

// A new snapshot of every variable's value, in collection order.
void take_variable_snapshot(TForm2& form, tpointset& graph)
{
    Tvariables& variables = form.variables;
    const std::int32_t n = variables.count();
    graph.var_snapshot = std::make_unique<Trealdata>(0, 0, n, 10, true);
    for (std::int32_t k = 0; k < n; ++k)
        graph.var_snapshot->add(variables[k].get_value());
}

// Empties the five point arrays.
void clear_points(tpointset& graph)
{
    for (Trealdata* a : {graph.x_values.get(), graph.y_values.get(), graph.t_values.get()})
        if (a)
            a->clear();
    for (Tintdata* a : {graph.pen_status.get(), graph.links.get()})
        if (a)
            a->clear();
}

// Whether drawing the stored points over the tracer's drawing of them leaves the pixels as
// they are: pens that set a pixel to a value of their own, not one made from the pixel.
bool draws_stored_points_alike(const platform::Pen& pen)
{
    return pen.mode == platform::pmCopy || pen.mode == platform::pmNotCopy;
}

bool draws_in_stored_order(int kind)
{
    return kind == formula_kind::x_of_y || kind == formula_kind::y_of_x || kind == formula_kind::polar_R ||
           kind == formula_kind::polar_theta;
}

// The drawing of a trace held back so far: the points stored by now, and the pen as the
// tracer left it, to go on from.
void catch_up(TForm2& form, tpointset& graph)
{
    platform::Canvas& window = form.canvas();
    const platform::Pen pen = window.pen;
    const QPoint at = window.pen_pos();
    graph.draw(form, *form.screen_canvas);
    window.pen = pen;
    window.moveto(at.x(), at.y());
}

} // namespace

void TForm2::new_pointset(Tformula* formula, tpointset* graph, const platform::Pen& pen)
{
    if (graph) {
        plot_pointset = graph;
        new_pointset_index = pointsets.index_of_item(graph);
        const platform::Colour colour = graph->pen.colour;
        graph->pen.colour = platform::clWhite;
        repaint_requested = true;
        graph->draw(*this, *screen_canvas);
        inequality_shade(*graph, *screen_canvas, true); // with the old offsets
        graph->var_snapshot.reset();
        graph->pen.colour = colour;
    } else {
        const int kind = formula ? formula->formula_kind : formula_kind::none;
        graph = &tpointset::Create(pointsets, array_initial_size, array_increment, pen, !asks_before_growing(kind));
        plot_pointset = graph;
        new_pointset_index = pointsets.count() - 1;
        graph->formula = formula;
    }
    graph->shade_dx = Random(shading_spacing);
    graph->shade_dy = Random(shading_spacing);
    graph->is_kept_solution = false;
    take_variable_snapshot(*this, *graph);
    if (graph->formula)
        graph->formula->relation_mode = false;
    graph->restore_variables();
    general_plot(*graph, 0);
}

void TForm2::new_parametric_pointset(tpointset& graph, bool erase_first)
{
    if (erase_first) {
        saved_pen = graph.pen;
        graph.pen.colour = platform::clWhite;
        graph.draw(*this, *screen_canvas);
        graph.pen.colour = saved_pen.colour;
        repaint_requested = true;
        graph.var_snapshot.reset();
    }
    take_variable_snapshot(*this, graph);
    if (graph.formula)
        graph.formula->relation_mode = false;
    graph.restore_variables();
    general_plot(graph, 0);
}

bool TForm2::general_plot(tpointset& graph, int replot_flag)
{
    Tbusy_cursor busy(*this);
    // Within the wait of the command that plots it; a plot cut short says so.
    const wait_bound::Tscope wait;
    const wait_bound::Tevents before = wait_bound::events;
    struct Note {
        TForm2& form;
        const tpointset& graph;
        const wait_bound::Tevents& before;
        ~Note() { form.note_wait(graph, before); }
    } note{*this, graph, before};
    // The next paint evaluates what a plot computes afresh.
    graph.cut_shading.reset();
    graph.cut_field.reset();
    // Held past a fault, so that its message shows what the trace had drawn.
    std::optional<platform::HeldDrawing> hold;
    try {
        if (graph.is_partner)
            return false; // its points live in the first graph of the pair
        if (!graph.formula)
            return false;
        if (check_formula_error(*graph.formula)) {
            clear_points(graph);
            return false;
        }
        canvas().pen = graph.pen;
        clear_points(graph);
        if (graph.partner) {
            // A parametric pair is traced by xyft, which also draws it.
            xyft(graph);
            return false;
        }
        // The stored points are drawn in full below. Where the tracer draws them in their
        // stored order with a pen that sets each pixel to what it already is, its drawing
        // as it goes is held back, and put down only should a question or message show the
        // window halfway. (The implicit and differential-equation tracers draw some runs the
        // other way round, which may take other pixels.)
        const int kind = graph.formula->formula_kind;
        if (draws_stored_points_alike(graph.pen) && draws_in_stored_order(kind))
            hold.emplace(canvas(), [this, &graph] { catch_up(*this, graph); });
        // The tracers of these kinds store their points only through put_line.
        std::optional<Tstored_pixels> pixels;
        if (draws_in_stored_order(kind))
            pixels.emplace(graph, graph.x_values ? std::size_t(std::max(0, graph.x_values->capacity)) : 0);
        switch (kind) {
        case formula_kind::x_of_y:
            xfy(graph);
            break;
        case formula_kind::y_of_x:
            yfx(graph);
            break;
        case formula_kind::polar_R:
            rfq(graph);
            break;
        case formula_kind::polar_theta:
            qfr(graph);
            break;
        case formula_kind::first_order_de:
            dydxfxy(graph, replot_flag != 0, replot_flag != 0, *screen_canvas);
            break;
        case formula_kind::second_order_de:
            d2ydx2fxy(graph, replot_flag != 0);
            break;
        case formula_kind::implicit:
            xy(graph);
            break;
        default:
            break;
        }
        hold.reset();
        inequality_shade(graph, *screen_canvas, false);
        graph.draw(*this, *screen_canvas);
        return true;
    } catch (...) {
        information_box(179, "-", "An unspecified error has occured drawing graph");
    }
    return false;
}
