/*
 * Tests writing a main window's document as text and reading it into a second window. The tests
 * cover the exact layout of an empty document, field-by-field round trips, pointers linked again
 * into the reading window's objects, flag parsing, clamping of out-of-range settings, CR LF line
 * ends, and an older-format fixture file. DamagedDocument finds the count lines of a written
 * document. A table of Damage cases then edits either the objects before writing or the lines
 * after. Every damaged or cut text must throw EError and leave the reading window's document text
 * and unstored settings as they were.
 */
#include "files/document_fixture.h"

#include "app/variable_records.h"
#include "mathlib/errors.h"
#include "plotwindow/records.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"
#include "support/text_record.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using support::joined_lines;
using support::text_lines;
using support::written;

class DocumentFile : public support::DocumentTest {
protected:
    // The document of a second main window after reading text.
    struct Reader {
        TForm2 other;
        // Sets the client size and then computes the plot size, so every read in these tests
        // starts from a window of the same fixed dimensions.
        Reader()
        {
            other.create();
            other.set_client_size(800, 600);
            other.compute_plot_size();
        }
    };
};

TEST_F(DocumentFile, EmptyDocumentWritesEverySection)
{
    // The seven built-in variables only, no objects, default settings.
    form.variables.clear();
    // Rebuilds the variable list from the standard table so it holds exactly the built-in
    // variables, whatever the fixture had put in it.
    for (int k = 0; k < builtin_variable_count; ++k) {
        const Tstandard_variable& s = standard_variables[k];
        Tbox_var::CreateBuiltin(form.variables, s.name, s.greek, s.kind, s.range_low, s.range_high);
    }
    // The expected text is built from the same savers the document writer calls, plus literal
    // lines for counts and settings, so a change to section order or to a default shows up as a
    // mismatch.
    std::string expected = written([&](TextWriter& f) { form.TForm3::save(f); });
    for (const platform::Pen* pen : {&form.graph_pen, &form.tangent_field_pen, &form.area_pen, &form.scatter_pen,
                                     &form.shape_pen, &form.chalk_pen})
        expected += written([&](TextWriter& f) { save_pen(f, *pen); });
    expected += "0\n";
    expected += written([&](TextWriter& f) { save_variables(f, form.variables); });
    // Zero counts for coordinate, area, angle, text-box and chalk boxes, then selected variable
    // -1, no graphs, no shapes and two lines.
    expected += "0\n0\n0\n0\n0\n"
                "-1\n"
                "0\n"
                "0\n"
                "2\n";
    // The two lines are the axis lines every document holds, followed by the tangent pen.
    expected += written([&](TextWriter& f) {
        form.tangents[0].save(f, form);
        form.tangents[1].save(f, form);
        save_pen(f, form.tangent_pen);
    });
    // Tail sections 15 to 25, one line each except for the wrapped section 24, then the two
    // scatter arrays, each written here as a header and one further line with no values.
    expected += "0 0\n"
                "0 0\n"
                "10 10  2.00000000000000E+0000 20  2.00000000000000E+0000\n"
                "1  0.00000000000000E+0000  6.28318530717959E+0000 -1.00000000000000E+0001  1.00000000000000E+0001 0\n"
                "1600 1000 -1 -1\n"
                "-1\n"
                "-1\n"
                "0\n"
                "8 8 8 6 6\n"
                "27 14 14 14 14 14 0 1  5.00000000000000E+0000  3.00000000000000E-0001\n"
                "  1.00000000000000E-0004  4.00000000000000E+0000\n"
                "0 0 0 1600 1000\n1\n"
                "0 0 0 1600 1000\n1\n";
    EXPECT_EQ(document_text(form), expected);

    // Reading the expected text back must rebuild the built-in variables and the two axis lines
    // and no graphs.
    Reader r;
    read_document(r.other, expected, false);
    EXPECT_EQ(r.other.variables.count(), builtin_variable_count);
    EXPECT_EQ(r.other.pointsets.count(), 0);
    EXPECT_EQ(r.other.tangents.count(), 2);
}

TEST_F(DocumentFile, EveryKindOfObjectReadsBackFieldByField)
{
    // A field the writer or the reader drops would change the rewritten text, because
    // fill_document gives every stored setting a non-default value and adds each kind of object.
    fill_document();
    const std::string text = document_text(form);

    Reader r;
    TForm2& o = r.other;
    read_document(o, text, false);
    // Every stored field is written again as it was read.
    EXPECT_EQ(document_text(o), text);

    // The counts are those fill_document creates: two area boxes (one a length), seven graphs, two
    // shapes, and six lines (two axes, three shape edges, one tangent).
    ASSERT_EQ(o.variables.count(), form.variables.count());
    ASSERT_EQ(o.coords.count(), 1);
    ASSERT_EQ(o.areas.count(), 2);
    ASSERT_EQ(o.angles.count(), 1);
    ASSERT_EQ(o.textboxes.count(), 1);
    ASSERT_EQ(o.chalks.count(), 1);
    ASSERT_EQ(o.pointsets.count(), 7);
    ASSERT_EQ(o.wires.count(), 2);
    ASSERT_EQ(o.tangents.count(), 6);
    EXPECT_EQ(o.coords[0].x, 1.5L);
    EXPECT_TRUE(o.areas[1].is_length);
    EXPECT_EQ(o.textboxes[0].lines, (std::vector<std::string>{"Line one", "Line two"}));
    EXPECT_TRUE(o.textboxes[0].bold);
    EXPECT_EQ(o.chalks[0].bit_count(), 2);
    // Boxes are attached to the reading window, not to the window that wrote them.
    EXPECT_EQ(o.coords[0].form, &o);

    // The kept copy names its owner, which comes after it; one formula object.
    const tpointset& kept = o.pointsets[0];
    const tpointset& live = o.pointsets[1];
    EXPECT_FALSE(kept.owns_formula);
    // find_same_formula gives the owner's index for the copy and -1 for the owner itself.
    EXPECT_EQ(kept.formula, live.formula);
    EXPECT_EQ(live.formula->variables, &o.variables);
    EXPECT_EQ(o.find_same_formula(0), 1);
    EXPECT_EQ(o.find_same_formula(1), -1);
    // The pair and the differential equation.
    const tpointset& first = o.pointsets[3];
    EXPECT_EQ(first.partner, &o.pointsets[4]);
    EXPECT_EQ(o.pointsets[4].first_of_pair, &first);
    EXPECT_EQ(first.t_min, -2);
    EXPECT_EQ(first.t_max, 3);
    EXPECT_FALSE(o.pointsets[5].x_values->auto_expand);  // implicit
    EXPECT_FALSE(o.pointsets[6].x_values->auto_expand);  // first-order equation
    EXPECT_TRUE(live.x_values->auto_expand);
    EXPECT_TRUE(o.pointsets[6].is_kept_solution);
    // Shapes, their edges and the lines.
    EXPECT_EQ(o.wires[0].first_edge, &o.tangents[2]);
    EXPECT_EQ(o.wires[1].first_edge, &o.tangents[4]);
    EXPECT_EQ(o.wires[1].base_wire, &o.wires[0]);
    EXPECT_EQ(o.tangents[4].base_line, &o.tangents[2]);
    EXPECT_EQ(o.tangents[5].pointset, &live);
    // The current objects and settings.
    EXPECT_EQ(o.de_pointset, &o.pointsets[6]);
    EXPECT_EQ(o.fit_pointset, &live);
    EXPECT_EQ(o.param_pointset, &first);
    EXPECT_EQ(o.current_tangent, &o.tangents[5]);
    EXPECT_EQ(o.selected_var, variable_index::first_dummy + 1);
    EXPECT_EQ(o.x_min, -8);
    EXPECT_EQ(o.graph_pen.colour, platform::clPurple);
    EXPECT_EQ(o.tangent_pen.mode, platform::pmXor);  // read into the existing pen
    EXPECT_EQ(o.tangent_pen.width, 2);
    EXPECT_EQ(o.formula_font_height, 30);
    EXPECT_TRUE(o.angle_in_degrees);
    EXPECT_EQ(o.de_method, 2);
    EXPECT_EQ(o.loop_latitude, 3);
    EXPECT_EQ((*o.scatter_y)[2], 8);
    // Check marks on menu items and tool buttons follow the read flags: keep old graphs on, keep
    // tangents off, and the dotted-paper button from axes_flags.
    EXPECT_TRUE(o.Keepoldgraphs1->isChecked());
    EXPECT_FALSE(o.KeepTangents1->isChecked());
    EXPECT_TRUE(o.SpeedButton10->isChecked());
    // A new box comes above every box read: the painted boxes are written
    // numbered 1 ... n, and the built-in variables' boxes, 30 ... 36, are the
    // highest.
    EXPECT_EQ(o.next_tag, 37);
}

TEST_F(DocumentFile, OlderDocumentFixtureReads)
{
    // A kept copy of y = x, then the graph that owns the formula (short record).
    Reader r;
    // The older reader is chosen by passing true; the fixture directory comes from an environment
    // variable.
    read_document_file(qEnvironmentVariable("KURVEX_TEST_DATA") + "/older_document.tl1", r.other, true);
    ASSERT_EQ(r.other.pointsets.count(), 2);
    const tpointset& copy = r.other.pointsets[0];
    const tpointset& g = r.other.pointsets[1];
    EXPECT_FALSE(copy.owns_formula);
    EXPECT_EQ(copy.formula, g.formula);
    // The short formula record still yields a compiled y-of-x formula with no error, no relation
    // and shown, and the graph keeps its blue pen.
    EXPECT_EQ(g.formula->formula_kind, formula_kind::y_of_x);
    EXPECT_EQ(support::describe_formula(*g.formula), "y=x");
    EXPECT_EQ(g.compile_error, 0);
    EXPECT_EQ(g.formula->relation, 0);
    EXPECT_TRUE(g.formula->shown);
    EXPECT_EQ(g.pen.colour, platform::clBlue);
    EXPECT_EQ(r.other.variables.count(), standard_variable_count);
    // The current reader does not take it: its formula record is the short one.
    Reader current;
    // The failing read shows an information box, which the scripted dialogs accept without a user,
    // and it must add no graph to the window.
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    EXPECT_THROW(read_document_file(qEnvironmentVariable("KURVEX_TEST_DATA") + "/older_document.tl1",
                                    current.other, false),
                 EError);
    EXPECT_EQ(current.other.pointsets.count(), 0);
}

TEST_F(DocumentFile, PaperButtonsFollowTheAxesFlags)
{
    // Bits 16 and 32 pick dotted and squared paper above the base flags 15. When both are set the
    // squared button wins, and with neither the standard button is checked.
    struct Case {
        int flags;
        bool standard, dotted, squared;
    } cases[] = {{15, true, false, false}, {15 | 16, false, true, false}, {15 | 32, false, false, true},
                 {15 | 16 | 32, false, false, true}};
    for (const Case& c : cases) {
        form.axes_flags = c.flags;
        // Each flag set is written, read into a fresh window, and must come back unchanged with
        // one matching paper button checked.
        const std::string text = document_text(form);
        Reader r;
        read_document(r.other, text, false);
        EXPECT_EQ(r.other.axes_flags, c.flags);
        EXPECT_EQ(r.other.SpeedButton9->isChecked(), c.standard) << c.flags;
        EXPECT_EQ(r.other.SpeedButton10->isChecked(), c.dotted) << c.flags;
        EXPECT_EQ(r.other.SpeedButton11->isChecked(), c.squared) << c.flags;
    }
}

TEST_F(DocumentFile, AnyFlagNotZeroReadsTrue)
{
    // Section 16 gets 2 and -1, and section 18 gets 0 first and 7 last, so any non-zero value
    // reads as true whatever its sign or size, and 0 reads as false.
    auto lines = text_lines(document_text(form));
    lines[tail_line(form, lines, 16)] = "2 -1";
    lines[tail_line(form, lines, 18)] = "0  0.00000000000000E+0000  6.28318530717959E+0000 -1.00000000000000E+0001  "
                                        "1.00000000000000E+0001 7";
    read_document(form, joined_lines(lines), false);
    EXPECT_TRUE(form.keep_old_graphs);
    EXPECT_TRUE(form.keep_tangents);
    EXPECT_TRUE(form.Keepoldgraphs1->isChecked());
    EXPECT_TRUE(form.KeepTangents1->isChecked());
    EXPECT_FALSE(form.show_tangent_field);
    EXPECT_TRUE(form.spare_range_flag);
}

TEST_F(DocumentFile, AxisLinesAreReplacedByThoseOfTheFile)
{
    fill_document();
    // Pointing the copied edge's base at axis 1 checks that a base index naming an axis resolves
    // to the axis taken from the file.
    form.tangents[4].base_line = &form.tangents[1];
    const std::string text = document_text(form);
    Reader r;
    // Address of the reader's own axis before reading; afterwards index 0 must be a different
    // object, so reading replaced the axes instead of keeping them.
    Ttangent* old_axis = &r.other.tangents[0];
    read_document(r.other, text, false);
    ASSERT_GE(r.other.tangents.count(), 2);
    EXPECT_NE(&r.other.tangents[0], old_axis);
    EXPECT_EQ(r.other.tangents[4].base_line, &r.other.tangents[1]);
}

TEST_F(DocumentFile, UnstoredSettingsKeepTheirValues)
{
    // The text is written before the changes below, so none of these values is in it; reading must
    // leave each one as set.
    const std::string text = document_text(form);
    form.frequency_bar_spacing = 33;
    form.scatter_style = 2;
    form.check_loops = false;
    form.shade_true_region = true;
    form.shading_spacing = 7;
    form.length_pen.colour = platform::clFuchsia;
    form.show_de_no_points = false;
    form.file_name = "kept.tl2";
    form.page_number = 9;
    read_document(form, text, false);
    EXPECT_EQ(form.frequency_bar_spacing, 33);
    EXPECT_EQ(form.scatter_style, 2);
    EXPECT_FALSE(form.check_loops);
    EXPECT_TRUE(form.shade_true_region);
    EXPECT_EQ(form.shading_spacing, 7);
    EXPECT_EQ(form.length_pen.colour, platform::clFuchsia);
    EXPECT_FALSE(form.show_de_no_points);
    EXPECT_EQ(form.file_name, "kept.tl2");
    EXPECT_EQ(form.page_number, 9);
}

TEST_F(DocumentFile, NextTagIsRaisedAboveEveryTagReadAndNeverLowered)
{
    fill_document();
    const std::string text = document_text(form);
    Reader r;
    // From 1, reading raises next_tag above the highest tag read.
    r.other.next_tag = 1;
    read_document(r.other, text, false);
    EXPECT_EQ(r.other.next_tag, 37);
    // A value already above every tag read must stay as it is.
    r.other.next_tag = 5000;
    read_document(r.other, text, false);
    EXPECT_EQ(r.other.next_tag, 5000);
}

TEST_F(DocumentFile, CrLfLineEndsRead)
{
    fill_document();
    const std::string text = document_text(form);
    std::string crlf;
    // Every line end becomes CR LF; the rewritten text must equal the LF original, so the reader
    // drops the CRs.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Reader r;
    read_document(r.other, crlf, false);
    EXPECT_EQ(document_text(r.other), text);
}

TEST_F(DocumentFile, SettingsOutOfTheirRangesOpenClamped)
{
    auto lines = text_lines(document_text(form));
    // Section 17 (written default 10 10 2 20 2): zero and negative counts open as 1, and
    // non-positive step lengths open as 2.
    lines[tail_line(form, lines, 17)] = "0 -4 -1.0 0 0";
    // Section 18 carries a reversed theta range, 5 to 1, and an empty t range, 3 to 3.
    lines[tail_line(form, lines, 18)] = "1 5 1 3 3 0";
    // Section 19: an initial size of -7 opens as 21 and an increment of 0 as 1.
    lines[tail_line(form, lines, 19)] = "-7 0 -1 -1";
    // Sections 23 to 25 push digit counts, font heights, method and the descent and loop settings
    // past both ends of their ranges; a descent step of 0 opens as 0.0001 and a loop latitude of
    // -2 as 4.
    lines[tail_line(form, lines, 23)] = "0 -1 40 0 0";
    lines[tail_line(form, lines, 24)] = "0 0 200 -3 0 0 0 -5 1 0.5";
    lines[tail_line(form, lines, 25)] = " 0 -2";
    read_document(form, joined_lines(lines), false);
    EXPECT_EQ(form.scan_interval, 1);
    EXPECT_EQ(form.implicit_scan_interval, 1);
    EXPECT_EQ(form.implicit_step_length, 2);
    EXPECT_EQ(form.tangent_field_spacing, 1);
    EXPECT_EQ(form.de_step_length, 2);
    EXPECT_EQ(form.theta_min, 1);  // reversed: turned round
    EXPECT_EQ(form.theta_max, 5);
    EXPECT_EQ(form.t_min, -10);  // empty: the default
    EXPECT_EQ(form.t_max, 10);
    EXPECT_EQ(form.array_initial_size, 21);
    EXPECT_EQ(form.array_increment, 1);
    EXPECT_EQ(form.variable_digits, 1);
    EXPECT_EQ(form.area_digits, 17);
    EXPECT_EQ(form.formula_font_height, 12);
    EXPECT_EQ(form.coordinate_font_height, 80);
    EXPECT_EQ(form.area_font_height, 10);
    EXPECT_EQ(form.de_method, 0);
    EXPECT_EQ(form.descent_step, 0.0001L);
    EXPECT_EQ(form.loop_latitude, 4);
}

TEST_F(DocumentFile, FindSameFormulaNamesTheLastOwner)
{
    // Indices: 0 graph y=x, 1 its copy, 2 graph y=2, 3 a second copy of graph 0.
    tpointset& a = add_graph("y=x", formula_kind::y_of_x);
    add_kept_copy(a);
    add_graph("y=2", formula_kind::y_of_x);
    add_kept_copy(a);
    // Both copies give 0. An owner of its own formula and an index past the list give -1.
    EXPECT_EQ(form.find_same_formula(1), 0);
    EXPECT_EQ(form.find_same_formula(3), 0);
    EXPECT_EQ(form.find_same_formula(0), -1);  // the owner itself: no other owner
    EXPECT_EQ(form.find_same_formula(2), -1);
    EXPECT_EQ(form.find_same_formula(9), -1);
}

TEST_F(DocumentFile, GraphWithoutFormulaOrOwnerShowsBox999AndFails)
{
    // Both readers: the record without a formula is the same in both.
    const std::string no_formula = "255\n1\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n0 0 0 20 1\n1\n100\n50\n"
                                   " 0.00000000000000E+0000  0.00000000000000E+0000\n"
                                   " 0.00000000000000E+0000  0.00000000000000E+0000\n"
                                   " 0.00000000000000E+0000  0.00000000000000E+0000\n"
                                   " 0.00000000000000E+0000\n";
    // A graph count of 1 and the record replace the empty document's graph count 0.
    auto lines = text_lines(document_text(form));
    const std::string graphs_count = "0";
    // Section 11 follows the selected variable, the only "-1" line before the lines section.
    int at = -1;
    // The graph count follows the selected variable -1 and comes before the shape count 0 and the
    // line count 2; this pattern picks it out of the empty document.
    for (int i = 0; i < static_cast<int>(lines.size()) - 1; ++i)
        if (lines[i] == "-1" && lines[i + 1] == "0" && lines[i + 2] == "0" && lines[i + 3] == "2") {
            at = i + 1;
            break;
        }
    ASSERT_GE(at, 0);
    // The record's last line end is dropped because joined_lines adds one after each line.
    lines[at] = "1\n" + no_formula.substr(0, no_formula.size() - 1);
    const std::string text = joined_lines(lines);
    // The same text goes to the current reader and to the older one.
    for (bool older : {false, true}) {
        const std::string before = document_text(form);
        support::ScriptedDialogs script;
        // Each reader must show exactly one information box, numbered 999, then throw EInOutError
        // with the form's document text unchanged.
        script.expect_information_box(999);
        EXPECT_THROW(read_document(form, text, older), EInOutError);
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "no full_form and no temp_form_ref");
        EXPECT_EQ(script.information_boxes()[0].more_info, "-");
        EXPECT_EQ(document_text(form), before);
    }
}

// ---- damaged documents ----------------------------------------------------------------

class DamagedDocument : public DocumentFile {
public:
    // Line indices in the document text of the form.
    int variables_count_line()
    {
        // The head holds the window's own settings, six pens of two lines each, then one more
        // line. Counting the line ends in it gives the zero-based index of the variables count
        // that follows.
        std::string head = written([&](TextWriter& f) { form.TForm3::save(f); });
        for (int i = 0; i < 6; ++i)
            head += "0\n0\n";
        head += "0\n";
        return static_cast<int>(std::count(head.begin(), head.end(), '\n'));
    }
    int coordinate_count_line()
    {
        // Adding the lines the variables take gives the coordinate-box count, the first of the
        // count lines used by at_count.
        const std::string vars = written([&](TextWriter& f) { save_variables(f, form.variables); });
        return variables_count_line() + static_cast<int>(std::count(vars.begin(), vars.end(), '\n'));
    }
    // Index of the first line equal to line. If there is none, the test fails and lines.size() is
    // returned.
    static int find_line(const std::vector<std::string>& lines, const std::string& line)
    {
        const auto at = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
        return static_cast<int>(at - lines.begin());
    }
};

// How a case damages the document: its objects before writing (for a full
// document), then the lines written.
struct Damage {
    const char* name;
    // Whether fill_document runs before writing; only full documents carry the marker colours.
    bool full;
    // Changes the objects before the text is written; may be empty.
    std::function<void(support::DocumentTest&, TForm2&)> objects;
    // Edits the written lines; may be empty.
    std::function<void(DamagedDocument&, TForm2&, std::vector<std::string>&)> text;
};

// Pen colours that mark records in the text.
constexpr int kept_colour = 1234567;
// at_marked finds these as whole lines, so each must differ from every other line of the filled
// document.
constexpr int second_copy_colour = 1234568;
constexpr int tangent_colour = 7654321;

TEST_F(DamagedDocument, EachFailsAndLeavesTheDocumentAndSettings)
{
    using Lines = std::vector<std::string>;
    // Replaces the first line of a tail section, found from the end of the text by tail_line.
    const auto at_tail = [](int section, std::string value) {
        return [section, value](DamagedDocument&, TForm2& f, Lines& l) {
            l[support::DocumentTest::tail_line(f, l, section)] = value;
        };
    };
    // Count lines of the plain document, from the coordinate boxes on: 0
    // coordinate, 1 area, 2 angle, 3 text boxes, 4 chalk, 5 selected
    // variable, 6 graphs, 7 shapes, 8 lines.
    const auto at_count = [](int offset, std::string value) {
        return [offset, value](DamagedDocument& t, TForm2&, Lines& l) { l[t.coordinate_count_line() + offset] = value; };
    };
    // Replaces the line offset lines after the first line holding a marker colour, or before it
    // when the offset is negative; the offsets follow the record layouts noted beside the cases.
    const auto at_marked = [](int colour, int offset, std::string value) {
        return [colour, offset, value](DamagedDocument& t, TForm2&, Lines& l) {
            l[t.find_line(l, std::to_string(colour)) + offset] = value;
        };
    };
    // Each case breaks one rule. Examples are counts past their limits or past the end of the
    // text, indices naming the wrong object, numbers that are not finite or not decimal, text
    // after the end, and links between graphs, copies, pairs, shapes and lines that do not agree.
    const std::vector<Damage> cases = {
        {"variables below the built-in ones", false, {},
         [](DamagedDocument& t, TForm2&, Lines& l) { l[t.variables_count_line()] = "6"; }},
        {"variables above the limit", false, {},
         [](DamagedDocument& t, TForm2&, Lines& l) { l[t.variables_count_line()] = "122"; }},
        {"huge coordinate-box count", false, {}, at_count(0, "2000000000")},
        {"negative area-box count", false, {}, at_count(1, "-1")},
        {"angle-box count beyond the file", false, {}, at_count(2, "3")},
        {"text-box count not a number", false, {}, at_count(3, "many")},
        {"huge chalk count", false, {}, at_count(4, "100001")},
        {"selected variable not a dummy", false, {}, at_count(5, "3")},
        {"selected variable beyond the variables", false, {}, at_count(5, "15")},
        {"huge graph count", false, {}, at_count(6, "10001")},
        {"graph count beyond the file", false, {}, at_count(6, "5")},
        {"huge shape count", false, {}, at_count(7, "100001")},
        {"huge line count", false, {}, at_count(8, "2147483647")},
        {"no axis lines", false, {},
         [](DamagedDocument& t, TForm2& f, Lines& l) {
             // Both axis records are removed, counted in lines from their written form, and the
             // line count becomes 0.
             const std::string two = written([&](TextWriter& w) {
                 f.tangents[0].save(w, f);
                 f.tangents[1].save(w, f);
             });
             const int at = t.coordinate_count_line() + 8;
             l[at] = "0";
             l.erase(l.begin() + at + 1, l.begin() + at + 1 + std::count(two.begin(), two.end(), '\n'));
         }},
        {"nan setting", false, {}, at_tail(17, "10 10 nan 20 2")},
        {"inf setting", false, {}, at_tail(25, " inf 4")},
        {"huge exponent", false, {}, at_tail(18, "1 0 1e5000 -10 10 0")},
        {"hexadecimal", false, {}, at_tail(19, "0x10 1000 -1 -1")},
        {"not a number", false, {}, at_tail(23, "8 8 eight 6 6")},
        {"differential equation beyond the graphs", false, {}, at_tail(19, "1600 1000 0 -1")},
        {"fitted graph below -1", false, {}, at_tail(19, "1600 1000 -1 -2")},
        {"current line an axis", false, {}, at_tail(20, "1")},
        {"current line beyond the lines", false, {}, at_tail(20, "2")},
        {"parametric graph beyond the graphs", false, {}, at_tail(21, "3")},
        {"scatter capacity beyond the limit", false, {}, at_tail(26, "0 0 0 64001 1000")},
        {"scatter size beyond its capacity", false, {}, at_tail(27, "0 0 5 2 1000")},
        {"text after the last section", false, {}, [](DamagedDocument&, TForm2&, Lines& l) { l.push_back("1"); }},
        {"kept copy names no owner", true,
         [](support::DocumentTest&, TForm2& f) { f.pointsets[0].formula = nullptr; }, {}},
        // The kept copy's record: pen (2 lines), four flags, then its owner.
        {"owner beyond the graphs", true, {}, at_marked(kept_colour, 6, "99")},
        {"owner is the copy itself", true, {}, at_marked(kept_colour, 6, "0")},
        {"owner is a kept copy", true,
         [](support::DocumentTest& t, TForm2& f) { t.add_kept_copy(f.pointsets[1]).pen.colour = second_copy_colour; },
         at_marked(second_copy_colour, 6, "0")},
        {"y half without its first graph", true,
         [](support::DocumentTest&, TForm2& f) { f.pointsets[4].first_of_pair = nullptr; }, {}},
        {"first graph is a y half", true,
         [](support::DocumentTest& t, TForm2& f) {
             // A new pair goes at the end, and its y half is made to name the earlier y half 4 as
             // its first graph.
             t.add_pair();
             f.pointsets[f.pointsets.count() - 1].first_of_pair = &f.pointsets[4];
         },
         {}},
        {"two y halves of one first graph", true,
         [](support::DocumentTest& t, TForm2& f) {
             // The new y half names graph 3, which already has y half 4.
             t.add_pair();
             f.pointsets[f.pointsets.count() - 1].first_of_pair = &f.pointsets[3];
         },
         {}},
        {"graph not a y half names a first", true,
         [](support::DocumentTest&, TForm2& f) { f.pointsets[2].first_of_pair = &f.pointsets[1]; }, {}},
        {"snapshot longer than the variables", true,
         [](support::DocumentTest&, TForm2& f) {
             // 130 extra entries make the live graph's snapshot longer than the document's
             // variable list.
             for (int i = 0; i < 130; ++i)
                 f.pointsets[1].var_snapshot->add(0);
         },
         {}},
        {"graph capacity beyond the limit", true,
         [](support::DocumentTest&, TForm2& f) { f.pointsets[1].x_values->capacity = 64001; }, {}},
        {"shape with too few edges", true, [](support::DocumentTest&, TForm2& f) { f.wires[0].point_count = 4; },
         {}},
        {"shape with too many edges", true, [](support::DocumentTest&, TForm2& f) { f.wires[1].point_count = 1; },
         {}},
        {"shape edges not consecutive", true,
         [](support::DocumentTest&, TForm2& f) { std::swap(f.tangents[3].wire, f.tangents[4].wire); }, {}},
        {"axis line belongs to a shape", true,
         [](support::DocumentTest&, TForm2& f) {
             // Axis 1 joins the second shape, whose point count is raised to match, so only the
             // rule about axes is broken.
             f.tangents[1].wire = &f.wires[1];
             f.wires[1].point_count = 3;
         },
         {}},
        {"current line is a shape edge", true,
         [](support::DocumentTest&, TForm2& f) { f.current_tangent = &f.tangents[2]; }, {}},
        {"shape base a later shape", true,
         [](support::DocumentTest&, TForm2& f) { f.wires[0].base_wire = &f.wires[1]; }, {}},
        // The tangent's record: normal flag, graph index, segment, pen colour.
        {"line of a graph beyond the graphs", true, {}, at_marked(tangent_colour, -2, "40")},
        // The tangent is the last line: its shape index is the record's
        // last line but one, before the tangent pen.
        {"line of no shape names a shape", true, {},
         [](DamagedDocument&, TForm2& f, Lines& l) { l[support::DocumentTest::tail_line(f, l, 14) - 2] = "7"; }},
    };

    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new window's document. Full cases then fill it and mark the pens
        // of the kept copy and the tangent so at_marked can find their records.
        clear_document();
        if (c.full) {
            fill_document();
            form.pointsets[0].pen.colour = kept_colour;
            form.tangents[5].pen.colour = tangent_colour;
        }
        if (c.objects)
            c.objects(*this, form);
        auto lines = text_lines(document_text(form));
        if (c.text)
            c.text(*this, form, lines);
        const std::string damaged = joined_lines(lines);

        // The reader has settings away from the defaults, one of them not stored in documents, so
        // a read that applied part of the text before failing would show in the checks below.
        Reader r;
        r.other.frequency_bar_spacing = 31;
        r.other.scan_interval = 3;
        r.other.x_min = -2;
        const std::string before = document_text(r.other);
        {
            // The scripted dialogs accept any information box the failing read shows and go out of
            // scope before the checks.
            support::ScriptedDialogs script;
            script.allow_information_boxes();
            EXPECT_THROW(read_document(r.other, damaged, false), EError);
        }
        // The reader's document text, its unstored setting and its variable count must all be as
        // before the read.
        EXPECT_EQ(document_text(r.other), before);
        EXPECT_EQ(r.other.frequency_bar_spacing, 31);
        EXPECT_EQ(r.other.variables.count(), standard_variable_count);
    }
}

TEST_F(DamagedDocument, EveryCutFails)
{
    fill_document();
    const std::string text = document_text(form);
    Reader r;
    const std::string before = document_text(r.other);
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // Each text from cut_at_every_line must fail and leave the reading window as it was; ASSERT
    // stops at the first cut that changes it.
    for (const std::string& start : support::cut_at_every_line(text)) {
        EXPECT_THROW(read_document(r.other, start, false), EError) << "cut after " << start.size() << " bytes";
        ASSERT_EQ(document_text(r.other), before);
    }
    // Cut inside the last number too.
    EXPECT_THROW(read_document(r.other, text.substr(0, text.size() - 6), false), EError);
    EXPECT_EQ(document_text(r.other), before);
}

} // namespace
