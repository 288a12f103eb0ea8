/*
 * Keeps one plotted graph: its point arrays, pen, formula and links to the other graphs of the
 * same collection, and draws, saves and reads it. TForm2::put_line appends one point at a time to
 * the x, y, link and pen-status arrays, taking back a partial append so they stay index for index,
 * and records the point's pixel in any Tstored_pixels for the graph. draw later walks those arrays
 * and reuses the stored pixels while their count still matches. saveb writes a graph record whose
 * references to other graphs are collection indices, and read_record rebuilds a graph from one,
 * accepting only indices of graphs already read.
 */
#include "app/pointset.h"

#include "app/label_picture.h"
#include "app/main_window.h"
#include "formula/formula.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/records.h"
#include "plotwindow/papercanvas.h"
#include "tools/tangent.h"

#include <algorithm>
#include <vector>

tpointset::tpointset() = default;

tpointset::~tpointset()
{
    // The graph is already out of its collection: clear what the others hold of it.
    if (auto* graphs = collection()) {
        for (int i = 0; i < graphs->count(); ++i) {
            auto& other = static_cast<tpointset&>(graphs->item(i));
            if (other.partner == this)
                other.partner = nullptr;
            if (other.first_of_pair == this)
                other.first_of_pair = nullptr;
            if (other.de_link == this)
                other.de_link = nullptr;
            // A formula this graph owns is unlinked from every graph sharing it before it is
            // deleted below, so none is left pointing at a freed formula.
            if (owns_formula && other.formula == formula)
                other.formula = nullptr;
        }
    }
    if (owns_formula)
        delete formula;
}

// Replaces all five arrays with empty ones of the same capacity, increment and tag; only x's
// auto-expansion is chosen by the caller, and the other four always expand. Create passes tag 1,
// read_record tag 0.
void tpointset::create_point_arrays(std::int32_t capacity, std::int32_t increment, bool x_auto_expand,
                                    std::int32_t tag)
{
    x_values = std::make_unique<Trealdata>(tag, 0, capacity, increment, x_auto_expand);
    y_values = std::make_unique<Trealdata>(tag, 0, capacity, increment, true);
    t_values = std::make_unique<Trealdata>(tag, 0, capacity, increment, true);
    pen_status = std::make_unique<Tintdata>(tag, 0, capacity, increment, true);
    links = std::make_unique<Tintdata>(tag, 0, capacity, increment, true);
}

tpointset& tpointset::Create(Tcollection<tpointset>& collection, std::int32_t capacity, std::int32_t increment,
                             const platform::Pen& pen_, bool auto_expand)
{
    auto graph = std::make_unique<tpointset>();
    graph->create_point_arrays(capacity, increment, auto_expand, 1);
    graph->pen = pen_;
    return collection.add(std::move(graph));
}

// No arrays are made: a partner's x_values and the rest stay null, which draw treats as nothing to
// draw and put_line as a refused point.
tpointset& tpointset::CreatePartner(Tcollection<tpointset>& collection, const platform::Pen& pen_)
{
    auto graph = std::make_unique<tpointset>();
    graph->is_partner = true;
    graph->pen = pen_;
    return collection.add(std::move(graph));
}

// Gives -1 for a null graph or when this graph is in no collection; saveb writes these indices for
// partner, first_of_pair and de_link.
std::int32_t tpointset::index_in_graphs(const tpointset* graph) const
{
    if (!graph || !collection())
        return -1;
    return collection()->index_of(graph);
}

// A partner keeps no snapshot, so only the first graph of a pair restores. Snapshot value i goes
// to variable i of its own formula and, when there is one, of the partner's formula, so both
// halves evaluate with the same values.
void tpointset::restore_variables()
{
    if (is_partner || !var_snapshot || !formula)
        return;
    for (std::int32_t i = 0; i < var_snapshot->size; ++i) {
        const extended v = (*var_snapshot)[i];
        formula->set_variable(i, v);
        if (partner && partner->formula)
            partner->formula->set_variable(i, v);
    }
}

void tpointset::draw(TForm2& form, Tpapercanvas& canvas)
{
    if (!x_values || !y_values || !pen_status)
        return;
    // Only as many points as all three arrays hold are drawn, so a shorter array bounds the walk.
    const std::int32_t n = std::min({x_values->size, y_values->size, pen_status->size});
    if (n == 0)
        return;
    const Trealdata& x = *x_values;
    const Trealdata& y = *y_values;
    const Tintdata& status = *pen_status;

    // A point of status `at` is joined to the one before it, of status `before`.
    const auto joined = [](int before, int at) {
        // Example: before drawn (1) and at pen_up (6) is joined, so the line reaches the first
        // off-screen point; at brk (8) is never joined, whatever came before; two pen_up points
        // are not joined.
        return (at == point_status::drawn || before == point_status::drawn) && at != point_status::brk;
    };
    // True for a world point outside the window's visible rectangle; a segment with exactly one
    // end off is clipped by off_screen_line instead of drawn with lineto.
    const auto off = [&](extended px, extended py) {
        return px < form.x_left || px > form.x_right || py < form.y_bottom || py > form.y_top;
    };

    // Each stored value is read once: the point before and the status after are carried.
    extended last_x = x[0], last_y = y[0];
    int last_status = status[0];
    int at_status = n > 1 ? status[1] : 0;
    canvas.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    platform::Canvas& target = *canvas.canvas;
    // On the screen, the pixels put_line gave the points where they are kept.
    const std::vector<QPoint>* known = canvas.screen && !target.record ? Tstored_pixels::of(*this) : nullptr;
    // Stored pixels are used only for a screen draw that is not being recorded and only when there
    // is exactly one per point; otherwise each pixel is worked out again from the form's mapping.
    if (known && (known->size() != std::size_t(n) || x_values->size != n))
        known = nullptr;
    // Receives screenx and screeny's off-screen indication, which draw does not use.
    int out = 0;
    const auto pixel = [&](std::int32_t i, extended px, extended py) {
        return known ? (*known)[std::size_t(i)] : QPoint(form.screenx(px, out), form.screeny(py, out));
    };
    // Of a run of points not joined, only the last places the pen.
    if (n == 1 || joined(last_status, at_status)) {
        const QPoint p = pixel(0, last_x, last_y);
        canvas.moveto(p.x(), p.y());
    }

    // When the formula's last operation is 50 or 51, stretches are off and joined segments change
    // pen in pairs: those ending at i = 4 and 5 are white, 6 and 7 in the pen's colour, 8 and 9
    // white again.
    const int last_op = formula ? formula->last_operation() : 0;
    const bool strict = last_op == 50 || last_op == 51;
    // On the screen, a solid copy-mode pen puts a stretch of joined points down as one
    // polyline: the pixels of its segments drawn one by one, and one change to show.
    const bool in_stretches = canvas.screen && !strict && !target.record && pen.mode == platform::pmCopy &&
                              pen.style == platform::psSolid;
    std::vector<QPoint> stretch;
    const auto put_stretch = [&] {
        // A stretch is sent only when it holds its start plus at least one point; the canvas pen
        // is then moved to its end so a later lineto or clipped line continues from there. It is
        // emptied on every call.
        if (stretch.size() > 1) {
            target.polyline(stretch);
            target.moveto(stretch.back().x(), stretch.back().y());
        }
        stretch.clear();
    };
    int err = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const extended xi = x[i], yi = y[i];
        const int next_status = i + 1 < n ? status[i + 1] : 0;
        if (joined(last_status, at_status)) {
            if (off(last_x, last_y) != off(xi, yi)) {
                // The pending stretch is sent before the clipped segment so segments reach the
                // canvas in curve order.
                put_stretch();
                form.off_screen_line(canvas, last_x, last_y, xi, yi);
            } else if (in_stretches) {
                if (stretch.empty())
                    stretch.push_back(target.pen_pos());
                stretch.push_back(pixel(i, xi, yi));
            } else {
                const bool white = strict && (i % 4 == 0 || i % 4 == 1);
                canvas.set_pen(white ? platform::clWhite : pen.colour, pen.mode, pen.style, pen.width);
                if (canvas.screen) {
                    const QPoint p = pixel(i, xi, yi);
                    canvas.lineto(p.x(), p.y());
                } else
                    canvas.lineto_r(form.rscreenx(xi, err), form.rscreeny(yi, err));
            }
        } else if (i + 1 < n && !joined(at_status, next_status)) {
            // moved on by a later point
        } else if (canvas.screen) {
            // A move breaks the polyline, so the stretch gathered so far is drawn first.
            put_stretch();
            const QPoint p = pixel(i, xi, yi);
            canvas.moveto(p.x(), p.y());
        } else {
            // Off the screen, positions are kept as reals through rscreenx and rscreeny with
            // moveto_r and lineto_r; err is not checked.
            canvas.moveto_r(form.rscreenx(xi, err), form.rscreeny(yi, err));
        }
        last_x = xi;
        last_y = yi;
        last_status = at_status;
        at_status = next_status;
    }
    // Sends the last stretch, which no later move or clipped segment would flush.
    put_stretch();
}

// ---- main window members ------------------------------------------------------

bool TForm2::put_line(int& px, int& py, extended x, extended y, int& status, tpointset& graph, bool brk)
{
    // The pixel is computed into px and py first; then x, y, link and status are appended in that
    // order, each refusal taking back what was appended before it.
    if (!graph.x_values || !graph.y_values || !graph.pen_status || !graph.links)
        return false;
    int out_x = 0, out_y = 0;
    px = screenx(x, out_x);
    py = screeny(y, out_y);

    if (!graph.x_values->add(array_expanded, x))
        return false;
    // The arrays of a graph grow in step; should one still refuse, the point
    // is taken back so that they stay index for index.
    if (!graph.y_values->add(y)) {
        graph.x_values->delete_at(graph.x_values->size - 1);
        return false;
    }
    if (!graph.links->add(point_link::ordinary)) {
        graph.x_values->delete_at(graph.x_values->size - 1);
        graph.y_values->delete_at(graph.y_values->size - 1);
        return false;
    }

    // The first point of a graph is always pen_up. An off-screen point gets brk when brk is asked,
    // otherwise left_view after a drawn point and pen_up after any other; an on-screen point keeps
    // the status the caller passed in. Example: a drawn point, then one past the right edge, gives
    // left_view, which draw still joins.
    if (graph.pen_status->size == 0)
        status = point_status::pen_up;
    else if (out_x != 0 || out_y != 0)
        status = brk ? point_status::brk
                     : graph.pen_status->last() == point_status::drawn ? point_status::left_view
                                                                       : point_status::pen_up;
    if (!graph.pen_status->add(status)) {
        graph.x_values->delete_at(graph.x_values->size - 1);
        graph.y_values->delete_at(graph.y_values->size - 1);
        graph.links->delete_at(graph.links->size - 1);
        return false;
    }
    // The pixel is recorded only once all four arrays took the point, so the stored pixels stay
    // one per point.
    Tstored_pixels::add(graph, QPoint(px, py));
    return true;
}

void TForm2::off_screen_line(Tpapercanvas& canvas, extended x1, extended y1, extended x2, extended y2)
{
    // Only the part of the segment that screen_ends reports is drawn; when it returns false,
    // nothing is drawn and the pen is not moved.
    const std::unique_ptr<Ttangent> leg = Ttangent::make_edge(nullptr, x1, y1, x2, y2, graph_pen, *this);
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    if (leg->screen_ends(sx1, sy1, sx2, sy2)) {
        canvas.moveto(sx1, sy1);
        canvas.lineto(sx2, sy2);
    }
}

// ---- graph record ---------------------------------------------------------------

namespace {

// Each pair takes one line; read_pair skips the rest of that line after its two reals, so writer
// and reader stay in step line by line.
void write_pair(TextWriter& file, extended a, extended b)
{
    file.write_real(a);
    file.write_real(b);
    file.end_line();
}

void read_pair(TextReader& file, extended& a, extended& b)
{
    a = file.read_real();
    b = file.read_real();
    file.skip_line();
}

} // namespace

// The order of fields must match read_record exactly: pen, four flag lines, the formula or its
// owner's index, three link indices, then for a non-partner the snapshot, capacity and increment,
// then seven reals.
void tpointset::saveb(TextWriter& file) const
{
    save_pen(file, pen);
    for (bool flag : {owns_formula, is_partner, is_kept_solution, spare_flag}) {
        file.write_bool(flag);
        file.end_line();
    }
    if (owns_formula) {
        if (!formula)
            throw EError("Graph without its formula");
        formula->saveb(file);
    } else {
        // The index of another graph owning the same formula; with several, the last one found is
        // written, and -1 when none is.
        std::int32_t owner = -1;
        if (const auto* graphs = collection())
            for (int i = 0; i < graphs->count(); ++i) {
                const auto& other = static_cast<const tpointset&>(graphs->item(i));
                if (&other != this && other.owns_formula && other.formula == formula)
                    owner = i;
            }
        file.write_int(owner);
        file.end_line();
    }
    for (const tpointset* g : {partner, first_of_pair, de_link}) {
        file.write_int(index_in_graphs(g));
        file.end_line();
    }
    if (!is_partner) {
        if (!var_snapshot || !x_values)
            throw EError("Graph without its arrays");
        var_snapshot->save(file);
        // Only capacity and increment are written, not the points, so a graph read back starts
        // with empty arrays of that size.
        file.write_int(x_values->capacity);
        file.end_line();
        file.write_int(x_values->increment);
        file.end_line();
    }
    write_pair(file, param_start, param_step);
    write_pair(file, t_min, t_max);
    write_pair(file, x0, y0);
    file.write_real(gradient0);
    file.end_line();
}

tpointset& tpointset::loadb(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables)
{
    return read_record(file, graphs, form, variables, true);
}

tpointset& tpointset::load(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables)
{
    return read_record(file, graphs, form, variables, false);
}

tpointset& tpointset::read_record(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form,
                                  Tvariables& variables, bool full_formula)
{
    // The record is read into a graph of its own; it joins graphs, and the
    // first graph of its pair is linked to it, only once the record is whole.
    auto read = std::make_unique<tpointset>();
    tpointset& g = *read;
    // own is the index the new graph gets when appended. Example: with 3 graphs read, own is 3;
    // de_link 3 names this graph, first_of_pair 3 is damaged, and 4 is damaged for both.
    const int own = graphs.count();
    const auto damaged = [] { throw EInOutError("Damaged graph record"); };
    // An index of a graph read before this one (itself too, when allowed).
    const auto earlier = [&](int index, bool self_allowed) -> tpointset* {
        if (index == -1)
            return nullptr;
        if (index < -1 || index > own || (index == own && !self_allowed))
            damaged();
        return index == own ? &g : &graphs[index];
    };
    load_pen(file, g.pen);
    g.owns_formula = file.read_flag_line();
    g.is_partner = file.read_flag_line();
    g.is_kept_solution = file.read_flag_line();
    g.spare_flag = file.read_flag_line();

    if (g.owns_formula) {
        // The formula works with the caller's variables and is compiled at once; a compile error
        // is kept in compile_error instead of failing the read.
        std::unique_ptr<Tformula> f = full_formula ? Tformula::loadb(file, &form, &form, &form)
                                                   : Tformula::load(file, &form, &form, &form);
        f->variables = &variables;
        g.formula = f.release();
        int err = 0;
        g.formula->compile(err);
        g.compile_error = static_cast<std::uint8_t>(err);
        g.formula_owner_index = -1;
    } else {
        // The owner may come later in the file (a graph kept with Keep Old
        // Graphs stays before its replot): the document reader joins the
        // formulas once every graph is read.
        g.formula_owner_index = file.read_int_line();
        // An owner index equal to own would name this graph, which does not own its formula; a
        // larger one is kept for the document reader to check.
        if (g.formula_owner_index < -1 || g.formula_owner_index == own)
            damaged();
    }

    // The partner index is only range-checked and then dropped: the pair is linked when the
    // partner is read, through its own first_of_pair.
    const int partner_index = file.read_int_line();
    if (partner_index < -1)
        damaged();
    g.first_of_pair = earlier(file.read_int_line(), false);
    g.de_link = earlier(file.read_int_line(), true);

    if (!g.is_partner) {
        g.var_snapshot = Trealdata::load(file);
        const int capacity = file.read_int_line();
        const int increment = file.read_int_line();
        // A capacity outside 0 .. Tdata::max_capacity or an increment below 1 fails the read
        // before any array is made.
        if (capacity < 0 || capacity > Tdata::max_capacity || increment < 1)
            damaged();
        g.create_point_arrays(capacity, increment, true, 0);
    }
    read_pair(file, g.param_start, g.param_step);
    read_pair(file, g.t_min, g.t_max);
    read_pair(file, g.x0, g.y0);
    g.gradient0 = file.read_real_line();
    g.has_initial_conditions = true;

    // A throw before this point leaves graphs untouched, as the graph lives only in read, whose
    // destructor then frees a formula it already owns.
    graphs.add(std::move(read));
    if (g.first_of_pair)
        g.first_of_pair->partner = &g;
    return g;
}
