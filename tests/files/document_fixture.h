/*
 * Provides line tools and a fixture for the document file tests. Text splits into lines without
 * their ends and joins back with one line end per line. DocumentTest adds graphs, kept copies and
 * parametric pairs to its form, fills it with every kind of object, resets it to a new window's
 * state, and finds tail sections by counting from the end. fill_document creates objects in a
 * fixed order that the tests index by position, and clear_document nulls the current-object
 * pointers before it clears the lists they point into.
 */
#pragma once

// A main window holding a document with every kind of object, and the line
// structure of the document text around it.

#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "shapes/chalk.h"
#include "shapes/wire.h"
#include "support/glyph_notation.h"
#include "support/record_form.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support {

// The lines of a text without their line ends, and back.
inline std::vector<std::string> text_lines(const std::string& text)
{
    // Splits only at '\n', so CR characters stay in the lines. A final line end gives no empty
    // last line, an unterminated last line is kept, and empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // When no '\n' is left, end is npos and substr takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Adds a line end after every line, so joining text_lines of a text that ends in '\n' gives the
// text back.
inline std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class DocumentTest : public RecordFormTest {
public:
    // A graph of the formula in glyph notation, compiled, with its snapshot.
    tpointset& add_graph(const std::string& notation, int kind)
    {
        // The graph takes the form's array sizes and graph pen and receives the released formula;
        // refill_snapshot then fills its snapshot.
        tpointset& g = tpointset::Create(form.pointsets, form.array_initial_size, form.array_increment,
                                         form.graph_pen, true);
        g.formula = make_formula(notation, kind).release();
        form.refill_snapshot(g);
        return g;
    }

    std::unique_ptr<Tformula> make_formula(const std::string& notation, int kind)
    {
        // The formula is compiled before it is returned, so notation that fails to compile fails
        // the test through err.
        auto f = form.create_entry_formula();
        set_formula(*f, notation);
        f->formula_kind = static_cast<std::uint8_t>(kind);
        int err = 0;
        f->compile(err);
        EXPECT_EQ(err, 0) << notation;
        return f;
    }

    // A kept older copy of graph: it shares the formula, which graph owns.
    tpointset& add_kept_copy(tpointset& graph)
    {
        // Fixed sizes 100 and 50. owns_formula false leaves the formula with graph, and the copy
        // holds the same pointer.
        tpointset& copy = tpointset::Create(form.pointsets, 100, 50, form.graph_pen, true);
        copy.owns_formula = false;
        copy.formula = graph.formula;
        form.refill_snapshot(copy);
        return copy;
    }

    // A parametric pair: the first graph and its y half.
    tpointset& add_pair()
    {
        tpointset& first = add_graph("x={cos}(t)", formula_kind::parametric_x);
        // The y half is created as a partner, the two are linked both ways, and the first graph
        // gets the t range -2 to 3 that the round-trip test expects.
        tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
        half.formula = make_formula("y={sin}(t)", formula_kind::parametric_y).release();
        first.partner = &half;
        half.first_of_pair = &first;
        first.t_min = -2;
        first.t_max = 3;
        return first;
    }

    // Every kind of object and stored setting away from its default.
    void fill_document()
    {
        // Built-in variables as a read document holds them: with a box.
        for (int k = 0; k < builtin_variable_count; ++k) {
            // Tags 30 and up go to the built-in variables' boxes, above the tags of painted boxes,
            // which the writer numbers from 1.
            auto& v = static_cast<Tbox_var&>(form.variables[k]);
            v.box = std::make_unique<Tbox>(0, 0, 2, 2);
            v.box->tag = 30 + k;
        }
        Tbox_coord::Create(form.coords, 1.5L, -2, form, form.next_tag).box = Tbox(100, 120, 60, 20);
        Tbox_area::Create(form.areas, 12.25L, 0.5L, 0.5L, form, form.next_tag).box = Tbox(200, 220, 50, 20);
        Tbox_area::CreateLength(form.areas, 3, 1, 1, form, form.next_tag);
        Tbox_angle::Create(form.angles, 0.5L, 0.25L, 0.75L, 1, 1, form, form.next_tag);
        Ttextbox_style style;
        style.bold = true;
        style.margin_x = 3;
        Tbox_textbox::Create(form.textboxes, 300, 80, {"Line one", "Line two"}, style, form, form.next_tag);
        Tchalk& mark = Tchalk::Create(form.chalks, 400, 300, form.chalk_pen, form);
        mark.add_point(1, 1);
        mark.add_point(2, 1.5L);
        form.coords[0].box.tag = 40;
        form.textboxes[0].box.tag = 50;

        // A kept copy before its live graph, then the others.
        tpointset& kept = tpointset::Create(form.pointsets, 100, 50, form.graph_pen, true);
        tpointset& live = add_graph("y=x^[2]", formula_kind::y_of_x);
        kept.owns_formula = false;
        kept.formula = live.formula;
        form.refill_snapshot(kept);
        live.formula->box.tag = 45;
        add_graph("y<x", formula_kind::y_of_x);
        tpointset& pair = add_pair();
        add_graph("x^[2]+y^[2]=4", formula_kind::implicit);
        tpointset& de = add_graph("{dydx}=x", formula_kind::first_order_de);
        de.x0 = 1;
        de.y0 = 2;
        de.is_kept_solution = true;

        Twire& shape = Twire::Create(form.wires, form);
        shape.point_count = 3;
        Ttangent::CreateEdge(form.tangents, &shape, 0, 0, 1, 0, form.shape_pen, form);
        Ttangent::CreateEdge(form.tangents, &shape, 1, 0, 1, 1, form.shape_pen, form);
        Twire& image = Twire::Create(form.wires, form);
        image.base_wire = &shape;
        image.point_count = 2;
        Ttangent& copied = Ttangent::CreateEdge(form.tangents, &image, 0, 0, 2, 0, form.shape_pen, form);
        copied.base_line = &form.tangents[2];
        Ttangent& tangent = Ttangent::CreateAxis(form.tangents, 0, 0, 1, 2, form.tangent_pen, form);
        tangent.pointset = &live;
        tangent.segment = 3;
        // Links each shape to its first edge once all edges exist.
        set_first_lines(form.wires, form.tangents);

        form.de_pointset = &de;
        form.fit_pointset = &live;
        form.param_pointset = &pair;
        form.current_tangent = &tangent;
        form.selected_var = variable_index::first_dummy + 1;

        form.scatter_cross = true;
        form.spare_flag = true;
        form.spare_int = 77;
        form.keep_old_graphs = true;
        form.scan_interval = 7;
        form.implicit_scan_interval = 9;
        form.implicit_step_length = 1.5L;
        form.tangent_field_spacing = 25;
        form.de_step_length = 0.5L;
        form.show_tangent_field = false;
        form.theta_min = -1;
        form.theta_max = 4;
        form.t_min = -3;
        form.t_max = 5;
        form.spare_range_flag = true;
        form.array_initial_size = 800;
        form.array_increment = 400;
        form.variable_digits = 5;
        form.length_digits = 9;
        form.formula_font_height = 30;
        form.angle_font_height = 20;
        form.angle_in_degrees = true;
        form.de_method = 2;
        form.swap_parameter = 0.25L;
        form.integer_latitude = 0.125L;
        form.descent_step = 0.001L;
        form.loop_latitude = 3;
        form.graph_pen.colour = platform::clPurple;
        form.tangent_pen.width = 2;
        form.chalk_pen.colour = platform::clTeal;
        // The dotted-paper flag makes SpeedButton10 the checked paper button on reading.
        form.axes_flags = 15 | TForm3::dotted_paper;
        form.x_min = -8;
        // Three values per scatter array, which tail_line counts when it places the tail sections.
        for (extended v : {1.0L, 2.0L, 3.5L})
            form.scatter_x->add(v);
        for (extended v : {-1.0L, 0.0L, 8.0L})
            form.scatter_y->add(v);
    }

    // Back to the document and settings of a new window.
    void clear_document()
    {
        // The current-object pointers are nulled first, so none is left pointing into a cleared
        // list.
        form.de_pointset = form.fit_pointset = form.param_pointset = form.plot_pointset = nullptr;
        form.current_tangent = nullptr;
        form.tangents.clear();
        form.wires.clear();
        form.pointsets.clear();
        form.coords.clear();
        form.areas.clear();
        form.angles.clear();
        form.textboxes.clear();
        form.chalks.clear();
        form.scatter_x->clear();
        form.scatter_y->clear();
        // Defaults and axes are restored, then the two axis lines every document starts with are
        // created again.
        form.set_environment_defaults();
        form.setdefaults9();
        form.setup_axes(10, 64, -6, 6, -4, 4, -10, -29, 0, 15);
        Ttangent::CreateAxis(form.tangents, 0, 0, 0, 1, form.tangent_pen, form);
        Ttangent::CreateAxis(form.tangents, 0, 0, 1, 0, form.tangent_pen, form);
    }

    // Index of the first line of a section among the lines of the document
    // text, counted from the end for sections 14 .. 27.
    static int tail_line(const TForm2& f, const std::vector<std::string>& lines, int section)
    {
        // The count assumes two lines per scatter array plus one per value; end is then the first
        // line of section 26.
        const int arrays = 4 + f.scatter_x->size + f.scatter_y->size;
        const int end = static_cast<int>(lines.size()) - arrays;
        // For empty arrays in a 100-line text, end is 96. Section 15 starts at 85, section 25 at
        // 95, section 14 at 83 (two lines before 15), and section 27 at 98.
        switch (section) {
        case 14: return end - 13;
        case 26: return end;
        case 27: return end + 2 + f.scatter_x->size;
        default: return end - 11 + (section - 15);
        }
    }
};

} // namespace support
