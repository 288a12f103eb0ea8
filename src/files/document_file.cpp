/*
 * Reads and writes the full document file as line-oriented text. Writing runs document_text, which
 * numbers the boxes and calls saveb to emit sections 1 to 27 in a fixed order. Reading mirrors
 * that order in read_sections, filling a Tdocument that stays apart from the window while each
 * count, index and cross-link is checked. check_end then lets only blank lines and the end mark
 * follow. Only after that does swap_in exchange the window's collections and settings with the
 * read ones, so the old document is freed with the Tdocument. Limits on section counts, array
 * slots and file size bound what a file can make the reader allocate.
 */
#include "files/document_file.h"

#include "app/box_var.h"
#include "app/dummy_solver.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/settings_bounds.h"
#include "app/startup.h"
#include "app/variable_records.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/text_values.h"
#include "mathlib/whole_files.h"
#include "plotwindow/records.h"
#include "shapes/chalk.h"
#include "shapes/wire.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include <QAction>
#include <QFile>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// ---- stored values --------------------------------------------------------------

// The fields of the axes block, apart from the window.
struct Taxes_values {
    extended x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    extended x_left = 0, x_right = 0, y_bottom = 0, y_top = 0;
    std::int32_t plot_left = 0, plot_top = 0, plot_right = 0, plot_bottom = 0;
    std::int32_t axes_flags = 0, min_label_distance = 0;
    platform::Pen axes_pen, squared_paper_pen, dotted_paper_pen;
    bool x_pi_scale = false, y_pi_scale = false;

    // Aggregate initialisation assigns by position, so this list must follow the declaration order
    // above; a new field needs adding here, in the declaration and in put.
    static Taxes_values of(const TForm3& f)
    {
        return {f.x_min,     f.x_max,          f.y_min,     f.y_max,       f.x_left,
                f.x_right,   f.y_bottom,       f.y_top,     f.plot_left,   f.plot_top,
                f.plot_right, f.plot_bottom,   f.axes_flags, f.min_label_distance, f.axes_pen,
                f.squared_paper_pen, f.dotted_paper_pen, f.x_pi_scale, f.y_pi_scale};
    }
    // Used both to keep the values TForm3::load produced and to restore the window's own axes
    // afterwards, so it must copy every field that of copies.
    void put(TForm3& f) const
    {
        f.x_min = x_min;
        f.x_max = x_max;
        f.y_min = y_min;
        f.y_max = y_max;
        f.x_left = x_left;
        f.x_right = x_right;
        f.y_bottom = y_bottom;
        f.y_top = y_top;
        f.plot_left = plot_left;
        f.plot_top = plot_top;
        f.plot_right = plot_right;
        f.plot_bottom = plot_bottom;
        f.axes_flags = axes_flags;
        f.min_label_distance = min_label_distance;
        f.axes_pen = axes_pen;
        f.squared_paper_pen = squared_paper_pen;
        f.dotted_paper_pen = dotted_paper_pen;
        f.x_pi_scale = x_pi_scale;
        f.y_pi_scale = y_pi_scale;
    }
};

// The main window's stored settings besides the axes block.
struct Tstored_settings {
    platform::Pen graph_pen, tangent_field_pen, area_pen, scatter_pen, shape_pen, chalk_pen, tangent_pen;
    bool scatter_cross = false;
    // -1 until section 10 replaces it with the value read_selected_var returns.
    std::int32_t selected_var = -1;
    // This field and spare_int are read and written back unchanged; nothing in this file uses them
    // otherwise.
    bool spare_flag = false;
    std::int32_t spare_int = 0;
    bool keep_old_graphs = false, keep_tangents = false;
    std::int32_t scan_interval = 0, implicit_scan_interval = 0;
    extended implicit_step_length = 0;
    std::int32_t tangent_field_spacing = 0;
    extended de_step_length = 0;
    bool show_tangent_field = false;
    extended theta_min = 0, theta_max = 0, t_min = 0, t_max = 0;
    bool spare_range_flag = false;
    std::int32_t array_initial_size = 0, array_increment = 0;
    bool axes_only_paint = false;
    std::int32_t variable_digits = 0, coordinate_digits = 0, area_digits = 0, angle_digits = 0, length_digits = 0;
    std::int32_t formula_font_height = 0, variable_font_height = 0, coordinate_font_height = 0,
                 area_font_height = 0, angle_font_height = 0, length_font_height = 0;
    bool angle_in_degrees = false;
    std::int32_t de_method = 0;
    extended swap_parameter = 0, integer_latitude = 0;
    extended descent_step = 0, loop_latitude = 0;

    // The pens only: the readers set colour and width on the existing pens,
    // whose style and mode stay.
    static Tstored_settings pens_of(const TForm2& f)
    {
        // Every other field keeps its default here and is overwritten by read_sections before put
        // runs.
        Tstored_settings s;
        s.graph_pen = f.graph_pen;
        s.tangent_field_pen = f.tangent_field_pen;
        s.area_pen = f.area_pen;
        s.scatter_pen = f.scatter_pen;
        s.shape_pen = f.shape_pen;
        s.chalk_pen = f.chalk_pen;
        s.tangent_pen = f.tangent_pen;
        return s;
    }

    // Brings the values that drive loops, tracers and layout into the ranges
    // that the tracers and the settings dialogs use.
    void limit()
    {
        namespace b = setting_bounds;
        // into replaces v with clamp_int(v, range.low, range.high), using the bounds from
        // setting_bounds.
        const auto into = [](std::int32_t& v, Tint_range range) { v = clamp_int(v, range.low, range.high); };
        into(scan_interval, b::scan_interval);
        into(implicit_scan_interval, b::implicit_scan_interval);
        into(tangent_field_spacing, b::tangent_field_spacing);
        into(array_initial_size, b::array_initial_size);
        into(array_increment, b::array_increment);
        // A value that positive_ok rejects is replaced by the given fallback, not clamped.
        const auto positive = [](extended& v, extended fallback) {
            if (!b::positive_ok(v))
                v = fallback;
        };
        positive(implicit_step_length, 2.0L);
        positive(de_step_length, 2.0L);
        positive(loop_latitude, 4.0L);
        positive(descent_step, 0.0001L);
        into(de_method, b::de_method);
        // Relies on angle_in_degrees having been read before limit runs, so an empty theta range
        // defaults to 0..360 in degrees or 0..2π otherwise.
        order_range(theta_min, theta_max, 0, angle_in_degrees ? 360 : 2 * extended_pi);
        order_range(t_min, t_max, -10, 10);
        for (std::int32_t* digits : {&variable_digits, &coordinate_digits, &area_digits, &angle_digits, &length_digits})
            into(*digits, b::digits);
        into(formula_font_height, b::formula_font_height);
        for (std::int32_t* height : {&variable_font_height, &coordinate_font_height, &area_font_height,
                                     &angle_font_height, &length_font_height})
            into(*height, b::font_height);
    }

    // A reversed range is turned round, an empty one becomes the default.
    static void order_range(extended& low, extended& high, extended default_low, extended default_high)
    {
        // Example: low 5, high 1 swaps to 1, 5. Low 3, high 3 fails low < high and becomes the
        // default. A NaN on either side also fails that test and gets the default.
        if (low > high)
            std::swap(low, high);
        if (!(low < high)) {
            low = default_low;
            high = default_high;
        }
    }

    // Copies every stored setting onto the window, including the pens that pens_of took from it
    // and the readers then changed.
    void put(TForm2& f) const
    {
        f.graph_pen = graph_pen;
        f.tangent_field_pen = tangent_field_pen;
        f.area_pen = area_pen;
        f.scatter_pen = scatter_pen;
        f.shape_pen = shape_pen;
        f.chalk_pen = chalk_pen;
        f.tangent_pen = tangent_pen;
        f.scatter_cross = scatter_cross;
        f.selected_var = selected_var;
        f.spare_flag = spare_flag;
        f.spare_int = spare_int;
        f.keep_old_graphs = keep_old_graphs;
        f.keep_tangents = keep_tangents;
        f.scan_interval = scan_interval;
        f.implicit_scan_interval = implicit_scan_interval;
        f.implicit_step_length = implicit_step_length;
        f.tangent_field_spacing = tangent_field_spacing;
        f.de_step_length = de_step_length;
        f.show_tangent_field = show_tangent_field;
        f.theta_min = theta_min;
        f.theta_max = theta_max;
        f.t_min = t_min;
        f.t_max = t_max;
        f.spare_range_flag = spare_range_flag;
        f.array_initial_size = array_initial_size;
        f.array_increment = array_increment;
        f.axes_only_paint = axes_only_paint;
        f.variable_digits = variable_digits;
        f.coordinate_digits = coordinate_digits;
        f.area_digits = area_digits;
        f.angle_digits = angle_digits;
        f.length_digits = length_digits;
        f.formula_font_height = formula_font_height;
        f.variable_font_height = variable_font_height;
        f.coordinate_font_height = coordinate_font_height;
        f.area_font_height = area_font_height;
        f.angle_font_height = angle_font_height;
        f.length_font_height = length_font_height;
        f.angle_in_degrees = angle_in_degrees;
        f.de_method = de_method;
        f.swap_parameter = swap_parameter;
        f.integer_latitude = integer_latitude;
        f.descent_step = descent_step;
        f.loop_latitude = loop_latitude;
    }
};

// A document read from a file, not yet the window's. Its collections take
// the window's items when it is swapped in and free them with itself.
struct Tdocument {
    Taxes_values axes;
    Tstored_settings settings;
    // Filled by load_variables, which gets the window and a local copy of its next tag.
    Tvariables variables;
    Tcollection<Tbox_coord> coords;
    Tcollection<Tbox_area> areas;
    Tcollection<Tbox_angle> angles;
    Tcollection<Tbox_textbox> textboxes;
    Tcollection<Tchalk> chalks;
    Tcollection<tpointset> pointsets;
    Tcollection<Twire> wires;
    Tcollection<Ttangent> tangents;
    std::unique_ptr<Trealdata> scatter_x, scatter_y;
    // Graph or line indices of the window's current objects, -1 for none; each is checked against
    // the read collections before swap_in turns it into a pointer.
    int de_index = -1, fit_index = -1, tangent_index = -1, param_index = -1;
    // The largest box tag met while reading; swap_in raises the window's next_tag above it.
    std::int32_t highest_tag = 0;

    Tdocument() = default;
    // Not copyable, since the collections and the scatter arrays own what they hold.
    Tdocument(const Tdocument&) = delete;
    Tdocument& operator=(const Tdocument&) = delete;
    // Lines refer to graphs and shapes, graphs to each other: lines go first.
    ~Tdocument()
    {
        // Other members are destroyed after this body in reverse declaration order, so these
        // clears fix the order for lines, shapes and graphs only. After swap_in they hold the
        // window's old items.
        tangents.clear();
        wires.clear();
        pointsets.clear();
    }
};

// ---- reading ----------------------------------------------------------------------

const char* const damaged_document = "Damaged document file";

[[noreturn]] void damaged(const std::string& what)
{
    // The message is "Damaged document file: " followed by what, so each failed check names its
    // section.
    throw EInOutError(std::string(damaged_document) + ": " + what);
}

bool flag(TextReader& file)
{
    // Any nonzero integer reads as true.
    return file.read_int() != 0;
}

// A graph index of a stored current object: -1 or a graph of the document.
int graph_reference(int index, const Tdocument& doc, const char* what)
{
    // -1 passes unchecked; any other value must be a valid index into the graphs just read.
    if (index != -1 && !doc.pointsets.valid_index(index))
        damaged(what);
    return index;
}

// The end of the file, marked by the reader so that a file cut short reads
// the mark instead of a value and fails.
const std::string end_mark = "#end-of-document";

// Each counted section: its count, then that many records, each of which
// the file must still hold.
template <typename Read>
void read_section(TextReader& file, int limit, const char* what, Read read)
{
    // The count is read and checked against limit before any record, so a large count fails before
    // anything is loaded; read receives each record's index.
    const int n = file.read_count_line(limit, std::string(damaged_document) + ": " + what + " count");
    for (int i = 0; i < n; ++i) {
        file.expect_line(std::string(damaged_document) + ": " + what);
        read(i);
    }
}

void note_tag(Tdocument& doc, const Tbox& box)
{
    doc.highest_tag = std::max(doc.highest_tag, box.tag);
}

void read_graphs(TextReader& file, TForm2& form, Tdocument& doc, bool older)
{
    // A 64-bit total so that summing many capacities cannot overflow. Each graph adds five slots
    // per x value plus its snapshot capacity: capacity 1000 and snapshot 10 add 5010. The check
    // runs after each graph, so reading stops at the first one that passes document_slot_limit.
    std::int64_t requested_slots = 0;
    read_section(file, document_graph_limit, "graphs", [&](int) {
        // older picks the reader for the older file format, otherwise the current one.
        tpointset& g = older ? tpointset::load(file, doc.pointsets, form, doc.variables)
                             : tpointset::loadb(file, doc.pointsets, form, doc.variables);
        if (g.x_values)
            requested_slots += std::int64_t{5} * g.x_values->capacity;
        if (g.var_snapshot)
            requested_slots += g.var_snapshot->capacity;
        if (requested_slots > document_slot_limit)
            damaged("graphs too large");
    });

    // Shared formulas: the owner may come later than a kept copy.
    Tcollection<tpointset>& graphs = doc.pointsets;
    // Runs after every graph is loaded. A graph cannot name itself, and its owner must own the
    // formula, so ownership is never followed through a chain.
    for (int i = 0; i < graphs.count(); ++i) {
        tpointset& g = graphs[i];
        if (g.owns_formula)
            continue;
        const int owner = g.formula_owner_index;
        if (owner == -1) {
            information_box(999, "-", "no full_form and no temp_form_ref");
            damaged("graph without its formula");
        }
        if (owner == i || !graphs.valid_index(owner) || !graphs[owner].owns_formula)
            damaged("formula owner");
        g.formula = graphs[owner].formula;
    }
    // Second pass: each check relies on every graph having its formula and links from the first
    // pass.
    for (int i = 0; i < graphs.count(); ++i) {
        tpointset& g = graphs[i];
        if (!g.formula)
            damaged("graph without its formula");
        // A y half names its first graph, which names it back and is no y half.
        if (g.is_partner != (g.first_of_pair != nullptr))
            damaged("parametric pair");
        // The first graph named by a y half must not be a y half itself and must name this graph
        // as its partner.
        if (g.first_of_pair && (g.first_of_pair->is_partner || g.first_of_pair->partner != &g))
            damaged("parametric pair");
        if (g.partner && g.partner->first_of_pair != &g)
            damaged("parametric pair");
        // Only y halves may lack the arrays; any other graph needs both the snapshot and the x
        // values.
        if (!g.is_partner && (!g.var_snapshot || !g.x_values))
            damaged("graph without its arrays");
        // A snapshot may not hold more values than the document has variables.
        if (g.var_snapshot && g.var_snapshot->size > doc.variables.count())
            damaged("variable snapshot");
        const int kind = g.formula->formula_kind;
        // Implicit and differential-equation graphs keep their arrays at the capacity read; only
        // other kinds may grow theirs.
        if (g.x_values && (kind == formula_kind::implicit || kind == formula_kind::first_order_de ||
                           kind == formula_kind::second_order_de))
            g.x_values->auto_expand = false;
        // A graph with a partner is the first of a parametric pair, so its t range gets the same
        // repair as the stored t range.
        if (g.partner)
            Tstored_settings::order_range(g.t_min, g.t_max, -10, 10);
        // Only owners add their formula's box, since a borrowing graph shares that same formula.
        if (g.owns_formula)
            note_tag(doc, g.formula->box);
    }
}

void read_lines(TextReader& file, TForm2& form, Tdocument& doc)
{
    // Lines are loaded with the graphs and shapes already read, so each can be resolved against
    // them.
    read_section(file, document_item_limit, "lines",
                 [&](int) { Ttangent::load(file, doc.tangents, doc.pointsets, doc.wires, form); });
    // The first two lines are the axis lines; they must exist and belong to no shape.
    if (doc.tangents.count() < 2)
        damaged("axis lines");
    for (int i = 0; i < 2; ++i)
        if (doc.tangents[i].wire)
            damaged("axis lines");
    // Each shape's edges: point_count - 1 consecutive lines of it.
    for (int w = 0; w < doc.wires.count(); ++w) {
        const Twire* shape = &doc.wires[w];
        int first = -1, last = -1, n = 0;
        for (int i = 0; i < doc.tangents.count(); ++i)
            if (doc.tangents[i].wire == shape) {
                if (first < 0)
                    first = i;
                last = i;
                ++n;
            }
        // Example: a shape of 4 points needs 3 lines. Lines at 5, 6 and 7 give 7 - 5 + 1 = 3 = n
        // and pass; lines at 5, 6 and 8 give 4 and fail. A shape of 0 or 1 point needs none.
        const std::int64_t edges = std::max<std::int64_t>(std::int64_t{shape->point_count} - 1, 0);
        if (n != edges || (n > 0 && last - first + 1 != n))
            damaged("shape edges");
    }
    // Runs only after every shape's edges have passed the check above.
    set_first_lines(doc.wires, doc.tangents);
}

void read_sections(TextReader& file, TForm2& form, Tdocument& doc, bool older)
{
    // 1. The axes block, read through the window's own reader and kept apart.
    {
        // TForm3::load writes straight into the window, so the window's axes are saved first and
        // put back whether reading succeeds or throws.
        const Taxes_values current = Taxes_values::of(form);
        try {
            form.TForm3::load(file);
        } catch (...) {
            current.put(form);
            throw;
        }
        // The read axes wait in doc until swap_in; the window keeps its own until then.
        doc.axes = Taxes_values::of(form);
        current.put(form);
    }

    // 2 - 3.
    Tstored_settings& s = doc.settings;
    // Six pens are read here; the tangent pen is read after the lines.
    s = Tstored_settings::pens_of(form);
    for (platform::Pen* pen : {&s.graph_pen, &s.tangent_field_pen, &s.area_pen, &s.scatter_pen, &s.shape_pen,
                               &s.chalk_pen})
        load_pen(file, *pen);
    s.scatter_cross = flag(file);
    // Each skip_line matches an end() in saveb, so reading and writing must change together or
    // every later field shifts.
    file.skip_line();

    // 4 - 9.
    std::int32_t tag = std::max(form.next_tag, 1);
    load_variables(file, form, doc.variables, tag);
    // Only variables that are Tbox_var and have a box contribute a tag.
    for (int k = 0; k < doc.variables.count(); ++k)
        if (const auto* v = dynamic_cast<const Tbox_var*>(&doc.variables[k]); v && v->box)
            note_tag(doc, *v->box);
    read_section(file, document_item_limit, "coordinate boxes",
                 [&](int) { note_tag(doc, Tbox_coord::load(doc.coords, form, file).box); });
    read_section(file, document_item_limit, "area boxes",
                 [&](int) { note_tag(doc, Tbox_area::load(doc.areas, form, file).box); });
    read_section(file, document_item_limit, "angle boxes",
                 [&](int) { note_tag(doc, Tbox_angle::load(doc.angles, form, file).box); });
    read_section(file, document_item_limit, "text boxes",
                 [&](int) { note_tag(doc, Tbox_textbox::load(doc.textboxes, form, file).box); });
    read_section(file, document_item_limit, "chalk marks", [&](int) { Tchalk::load(doc.chalks, form, file); });

    // 10 - 13.
    s.selected_var = read_selected_var(file, doc.variables.count());
    // Graphs come after the boxes, shapes after the graphs, and lines last, since lines refer to
    // both graphs and shapes.
    read_graphs(file, form, doc, older);
    read_section(file, document_item_limit, "shapes", [&](int) { Twire::load(file, doc.wires, form); });
    read_lines(file, form, doc);

    // 14 - 25.
    load_pen(file, s.tangent_pen);
    s.spare_flag = flag(file);
    s.spare_int = file.read_int();
    file.skip_line();
    s.keep_old_graphs = flag(file);
    s.keep_tangents = flag(file);
    file.skip_line();
    s.scan_interval = file.read_int();
    s.implicit_scan_interval = file.read_int();
    s.implicit_step_length = file.read_real();
    s.tangent_field_spacing = file.read_int();
    s.de_step_length = file.read_real();
    file.skip_line();
    s.show_tangent_field = flag(file);
    s.theta_min = file.read_real();
    s.theta_max = file.read_real();
    s.t_min = file.read_real();
    s.t_max = file.read_real();
    s.spare_range_flag = flag(file);
    file.skip_line();
    s.array_initial_size = file.read_int();
    s.array_increment = file.read_int();
    doc.de_index = graph_reference(file.read_int(), doc, "differential equation");
    doc.fit_index = graph_reference(file.read_int(), doc, "fitted graph");
    file.skip_line();
    // Must be -1 or a line past the two axis lines that belongs to no shape.
    doc.tangent_index = file.read_int();
    file.skip_line();
    if (doc.tangent_index != -1 &&
        (doc.tangent_index < 2 || doc.tangent_index >= doc.tangents.count() || doc.tangents[doc.tangent_index].wire))
        damaged("current line");
    doc.param_index = graph_reference(file.read_int(), doc, "parametric graph");
    file.skip_line();
    s.axes_only_paint = flag(file);
    file.skip_line();
    for (std::int32_t* digits : {&s.variable_digits, &s.coordinate_digits, &s.area_digits, &s.angle_digits,
                                 &s.length_digits})
        *digits = file.read_int();
    file.skip_line();
    for (std::int32_t* height : {&s.formula_font_height, &s.variable_font_height, &s.coordinate_font_height,
                                 &s.area_font_height, &s.angle_font_height, &s.length_font_height})
        *height = file.read_int();
    s.angle_in_degrees = flag(file);
    s.de_method = file.read_int();
    s.swap_parameter = file.read_real();
    s.integer_latitude = file.read_real();
    file.skip_line();
    s.descent_step = file.read_real();
    s.loop_latitude = file.read_real();
    file.skip_line();
    // Runs after every setting is read, so the theta default can depend on angle_in_degrees.
    s.limit();

    // 26 - 27.
    doc.scatter_x = Trealdata::load(file);
    doc.scatter_y = Trealdata::load(file);
    // Point k is (scatter_x[k], scatter_y[k]).
    if (doc.scatter_x->size != doc.scatter_y->size)
        damaged("scatter points");
}

// Nothing but blank lines and the end mark may follow the last section.
void check_end(TextReader& file)
{
    // Blank lines are skipped. The first non-blank line, trimmed of spaces and tabs, must be the
    // end mark and must be the last line.
    while (!file.eof()) {
        std::string line = file.read_line();
        const auto blank = line.find_first_not_of(" \t");
        if (blank == std::string::npos)
            continue;
        line.erase(0, blank);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line == end_mark && file.eof())
            return;
        damaged("text after the last section");
    }
    // Reached when the end mark was already taken as part of the last section, meaning the text
    // ran out before the sections did.
    damaged("file ends early");
}

void paper_buttons(TForm2& form)
{
    // The three paper-style buttons; missing buttons skip the update.
    QToolButton* const standard = form.SpeedButton9;
    QToolButton* const dotted = form.SpeedButton10;
    QToolButton* const squared = form.SpeedButton11;
    if (!standard || !dotted || !squared)
        return;
    // One radio group: the last one put down stays down. No click handler runs.
    QToolButton* down = standard;
    // If both flags are set, squared paper wins because it is tested last.
    if (form.axes_flags & TForm3::dotted_paper)
        down = dotted;
    if (form.axes_flags & TForm3::squared_paper)
        down = squared;
    for (QToolButton* b : {standard, dotted, squared}) {
        // Signals are blocked only while the button's checked state changes, so no toggle handler
        // reacts to the file.
        const QSignalBlocker quiet(b);
        b->setChecked(b == down);
    }
}

// The read document becomes the window's; the window's old one goes into doc
// and is freed with it. What pointed into the old one is reset first, as
// File > Clear resets it, every tool's clicks with it; the dummy-variable
// tools stay disabled whatever variable the file selects, until the user
// selects one.
void swap_in(TForm2& form, Tdocument& doc)
{
    // Runs before the current-object pointers are set from the checked indices.
    form.reset_document_state();
    form.de_pointset = doc.pointsets.at_index(doc.de_index);
    form.fit_pointset = doc.pointsets.at_index(doc.fit_index);
    form.param_pointset = doc.pointsets.at_index(doc.param_index);
    form.current_tangent = doc.tangents.at_index(doc.tangent_index);

    // After these swaps doc holds the window's old items, which are freed when read_document's doc
    // goes out of scope.
    form.variables.swap(doc.variables);
    form.coords.swap_items(doc.coords);
    form.areas.swap_items(doc.areas);
    form.angles.swap_items(doc.angles);
    form.textboxes.swap_items(doc.textboxes);
    form.chalks.swap_items(doc.chalks);
    form.pointsets.swap_items(doc.pointsets);
    form.wires.swap_items(doc.wires);
    form.tangents.swap_items(doc.tangents);
    // Owner formulas were read against doc.variables, which now belong to doc, so they are pointed
    // at the window's variables.
    for (int i = 0; i < form.pointsets.count(); ++i)
        if (form.pointsets[i].owns_formula)
            form.pointsets[i].formula->variables = &form.variables;
    std::swap(form.scatter_x, doc.scatter_x);
    std::swap(form.scatter_y, doc.scatter_y);

    doc.axes.put(form);
    // Records the view of the axes just put, as x_left, y_bottom, x_right, y_top.
    form.read_lines_view = std::array<extended, 4>{form.x_left, form.y_bottom, form.x_right, form.y_top};
    doc.settings.put(form);
    paper_buttons(form);
    if (form.Keepoldgraphs1)
        form.Keepoldgraphs1->setChecked(form.keep_old_graphs);
    if (form.KeepTangents1)
        form.KeepTangents1->setChecked(form.keep_tangents);
    // A new box must come above every box read.
    constexpr std::int32_t tag_ceiling = 999999999;
    // Example: highest tag 41 and next_tag 10 give 42. A highest tag at the ceiling gives
    // 999999998 + 1, so next_tag never passes the ceiling through this line.
    form.next_tag = std::max(form.next_tag, std::min(doc.highest_tag, tag_ceiling - 1) + 1);
    // The tool starts again at its first click, on the equation just read.
    form.restart_tool();
}

// Collects every remaining line of the reader, each ending in a newline, so the document must be
// the last thing read from it.
std::string rest_of(TextReader& file)
{
    std::string text;
    while (!file.eof()) {
        text += file.read_line();
        text += '\n';
    }
    return text;
}

// Default writer; set_document_write can replace it.
Tdocument_write document_write = &device_write;

} // namespace

// ---- main window members ---------------------------------------------------------

std::int32_t TForm2::find_same_formula(std::int32_t i) const
{
    // An invalid index gives -1.
    if (!pointsets.valid_index(i))
        return -1;
    const Tformula* formula = pointsets[i].formula;
    std::int32_t owner = -1;
    // Keeps the last other graph that owns the same formula, or -1 if none does.
    for (int j = 0; j < pointsets.count(); ++j)
        if (j != i && pointsets[j].owns_formula && pointsets[j].formula == formula)
            owner = j;
    return owner;
}

// Section order and line breaks must match read_sections exactly; each end() here is a skip_line
// or line end there.
void TForm2::saveb(TextWriter& file) const
{
    const auto end = [&file] { file.end_line(); };
    // count writes a number alone on its line, matching read_count_line.
    const auto count = [&](int n) {
        file.write_int(n);
        end();
    };
    // 1 - 3.
    TForm3::save(file);
    for (const platform::Pen* pen : {&graph_pen, &tangent_field_pen, &area_pen, &scatter_pen, &shape_pen, &chalk_pen})
        save_pen(file, *pen);
    file.write_bool(scatter_cross);
    end();
    // 4 - 9.
    save_variables(file, variables);
    count(coords.count());
    for (int i = 0; i < coords.count(); ++i)
        coords[i].save(file);
    count(areas.count());
    for (int i = 0; i < areas.count(); ++i)
        areas[i].save(file);
    count(angles.count());
    for (int i = 0; i < angles.count(); ++i)
        angles[i].save(file);
    count(textboxes.count());
    for (int i = 0; i < textboxes.count(); ++i)
        textboxes[i].save(file);
    count(chalks.count());
    for (int i = 0; i < chalks.count(); ++i)
        chalks[i].save(file);
    // 10 - 13.
    count(selected_var);
    count(pointsets.count());
    for (int i = 0; i < pointsets.count(); ++i)
        pointsets[i].saveb(file);
    count(wires.count());
    for (int i = 0; i < wires.count(); ++i)
        wires[i].save(file);
    count(tangents.count());
    for (int i = 0; i < tangents.count(); ++i)
        tangents[i].save(file, *this);
    // 14 - 25.
    save_pen(file, tangent_pen);
    file.write_bool(spare_flag);
    file.write_int(spare_int);
    end();
    file.write_bool(keep_old_graphs);
    file.write_bool(keep_tangents);
    end();
    file.write_int(scan_interval);
    file.write_int(implicit_scan_interval);
    file.write_real(implicit_step_length);
    file.write_int(tangent_field_spacing);
    file.write_real(de_step_length);
    end();
    file.write_bool(show_tangent_field);
    file.write_real(theta_min);
    file.write_real(theta_max);
    file.write_real(t_min);
    file.write_real(t_max);
    file.write_bool(spare_range_flag);
    end();
    file.write_int(array_initial_size);
    file.write_int(array_increment);
    file.write_int(pointsets.index_of_item(de_pointset));
    file.write_int(pointsets.index_of_item(fit_pointset));
    end();
    // The current line and the parametric graph each get their own line, matching the skip_line
    // after each on reading.
    count(tangents.index_of_item(current_tangent));
    count(pointsets.index_of_item(param_pointset));
    file.write_bool(axes_only_paint);
    end();
    for (std::int32_t digits : {variable_digits, coordinate_digits, area_digits, angle_digits, length_digits})
        file.write_int(digits);
    end();
    for (std::int32_t height : {formula_font_height, variable_font_height, coordinate_font_height, area_font_height,
                                angle_font_height, length_font_height})
        file.write_int(height);
    file.write_bool(angle_in_degrees);
    file.write_int(de_method);
    file.write_real(swap_parameter);
    file.write_real(integer_latitude);
    end();
    file.write_text(" ");
    file.write_real(descent_step);
    file.write_real(loop_latitude);
    end();
    // 26 - 27.
    scatter_x->save(file);
    scatter_y->save(file);
}

void TForm2::loadb(TextReader& file)
{
    // Current format; load below passes true for the older graph records.
    read_document(*this, rest_of(file), false);
}

void TForm2::load(TextReader& file)
{
    read_document(*this, rest_of(file), true);
}

// ---- files --------------------------------------------------------------------------

std::string document_text(TForm2& form)
{
    form.number_boxes();
    std::ostringstream out;
    TextWriter writer(out);
    form.saveb(writer);
    return out.str();
}

void read_document(TForm2& form, const std::string& text, bool older)
{
    // The mark after an added newline lets check_end tell a complete file from one cut short.
    std::istringstream in(text + "\n" + end_mark + "\n");
    TextReader file(in);
    Tdocument doc;
    // Reading and checking finish before swap_in, so a throw from either leaves the window's
    // collections unexchanged.
    read_sections(file, form, doc, older);
    check_end(file);
    swap_in(form, doc);
    // The values read are those before any failure: a failing assignment
    // fails again, and its graphs with it, before anything is drawn.
    solve_read_assignments(form);
}

void write_document_file(const QString& path, TForm2& form, Tlinks links)
{
    write_whole_file(path, document_text(form), "document", document_write, links);
}

void read_document_file(const QString& path, TForm2& form, bool older)
{
    QFile file(path);
    // A file that will not open throws with the reason from file_failure.
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(file_failure("Cannot open the document file", file));
    read_open_document_file(file, form, older);
}

void read_open_document_file(QFile& file, TForm2& form, bool older)
{
    // No more than the limit, also from a device that never ends.
    const QByteArray bytes = file.read(document_file_size_limit + 1);
    if (bytes.size() > document_file_size_limit)
        throw EInOutError("Document file too large");
    // Checked after the size, so a read error after enough bytes still fails.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(file_failure("Cannot read the document file", file));
    read_document(form, bytes.toStdString(), older);
}

bool load_command_line_document(TForm2& form, const QString& name)
{
    // Names that no reader handles return false without opening anything.
    const DocumentReader reader = document_reader_for(name);
    if (reader == DocumentReader::none)
        return false;
    // Uses the same box number and messages as File > Open, and sets the name and caption only
    // after a successful read.
    const bool read = guarded(151, "Make sure you have entered the name of the file correctly.",
                              "Error occured opening file",
                              [&] { read_document_file(name, form, reader == DocumentReader::older); });
    if (!read)
        return false;
    form.file_name = name;
    form.setWindowTitle("Kurvex " + name);
    form.refresh_calc(false);
    return true;
}

Tdocument_write set_document_write(Tdocument_write write)
{
    // Returns the writer in use so a caller can restore it later; passing null restores
    // device_write.
    Tdocument_write previous = document_write;
    document_write = write ? write : &device_write;
    return previous;
}
