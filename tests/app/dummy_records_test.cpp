/*
 * Checks the text record of a box variable and of whole sections of them. save writes the value,
 * the name, three flag lines, step and factor, a spare-flag line, the range, then a box flag that,
 * when 1, is followed by the box and its tag. Tbox_var::load reads one record back for a given
 * window and raises a counter of the caller's. load_variables reads a count and then that many
 * records, and a rejected count or damaged record throws EInOutError with the destination
 * collection left as it was. read_selected_var and a graph's saveb/loadb pair are checked the same
 * way.
 */
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/variable_records.h"
#include "formula/formula.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "support/glyph_notation.h"
#include "support/text_record.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using support::written;

class VariableRecords : public ::testing::Test {
protected:
    // HOME is pointed at the temporary directory before the window is created, so anything the
    // window reads or writes under HOME lands in a directory that goes with the fixture.
    VariableRecords()
    {
        qputenv("HOME", home.path().toUtf8());
        form.create();
    }

    // The window's variables are cast to Tbox_var, as every test here treats them as box
    // variables.
    Tbox_var& variable(int k) { return static_cast<Tbox_var&>(form.variables[k]); }

    // Reads one record with a counter of the caller's.
    std::unique_ptr<Tbox_var> read(const std::string& text, std::int32_t& counter)
    {
        std::istringstream in(text);
        TextReader file(in);
        // A fresh reader over the text, so each call starts at its first line; the new variable is
        // tied to this fixture's window.
        return Tbox_var::load(file, form, counter);
    }

    // The three flag lines are greek, kind and allowed, in that order. Fixed between them and the
    // box part are step 1 with factor 2, a spare-flag line of 0 and a range of 0 to 0. The box
    // part begins with the box flag.
    static std::string record(const std::string& value, const std::string& name, const std::string& flags,
                              const std::string& box)
    {
        return value + "\n" + name + "\n" + flags + "\n" +
               " 1.00000000000000E+0000  2.00000000000000E+0000\n0\n"
               " 0.00000000000000E+0000  0.00000000000000E+0000\n" +
               box;
    }

    // Declared before form, so the directory outlives the window, since members are destroyed in
    // reverse order.
    QTemporaryDir home;
    TForm2 form;
};

TEST_F(VariableRecords, DummyVariableRecordText)
{
    Tbox_var& a = variable(variable_index::first_dummy);
    a.set_value(2.5L);
    a.step = 0.5L;
    a.factor = 3;
    a.spare_flag = true;
    a.box->left = 2;
    a.box->top = 56;
    a.box->width = 30;
    a.box->height = 18;
    a.box->tag = 5;
    // The flag lines read 0, 64, 1 (greek, kind, allowed). The spare flag is written as 1, and
    // with box flag 1 the box line and its tag 5 follow.
    EXPECT_EQ(written([&](TextWriter& f) { a.save(f); }),
              " 2.50000000000000E+0000\n"
              "a\n"
              "0\n"
              "64\n"
              "1\n"
              " 5.00000000000000E-0001  3.00000000000000E+0000\n"
              "1\n"
              " 0.00000000000000E+0000  0.00000000000000E+0000\n"
              "1\n"
              "2 56 30 18\n"
              "5\n");
}

TEST_F(VariableRecords, BuiltinVariableRecordHasNoBox)
{
    Tbox_var& theta = variable(variable_index::theta);
    // A built-in variable's record ends at box flag 0 with no box lines, and its greek flag is 1.
    EXPECT_EQ(written([&](TextWriter& f) { theta.save(f); }),
              " 0.00000000000000E+0000\n"
              "q\n"
              "1\n"
              "8\n"
              "1\n"
              " 1.00000000000000E+0000  2.00000000000000E+0000\n"
              "0\n"
              " 0.00000000000000E+0000  6.28318530717959E+0000\n"
              "0\n");
}

TEST_F(VariableRecords, RecordsReadBackToTheSameText)
{
    // Two dummy indices, so the check does not rest on a single variable.
    for (int k : {variable_index::first_dummy, variable_index::first_dummy + 3}) {
        SCOPED_TRACE(k);
        Tbox_var& v = variable(k);
        v.set_value(-1.25L);
        v.greek = true;
        v.allowed = false;
        v.range_low = -3;
        v.range_high = 7;
        const std::string text = written([&](TextWriter& f) { v.save(f); });
        std::int32_t counter = 40;
        const auto back = read(text, counter);
        // Writing the loaded variable gives the same text, so every field the record holds
        // survives the round trip.
        EXPECT_EQ(written([&](TextWriter& f) { back->save(f); }), text);
        EXPECT_EQ(back->get_value(), -1.25L);
        EXPECT_EQ(back->name, v.name);
        EXPECT_TRUE(back->greek);
        EXPECT_FALSE(back->allowed);
        EXPECT_EQ(back->form, &form);
        EXPECT_EQ(back->box->tag, v.box->tag);
    }
}

TEST_F(VariableRecords, ReaderDefaultsAndLimits)
{
    struct Case {
        const char* what;
        std::string text;
        std::string name;
        bool greek, allowed, spare;
        Tbox box;  // with its tag
    };
    // Greek 7 and allowed -1 are both read as true.
    const std::string flags_set = "7\n64\n-1";
    // With box flag 1 the box and tag come from the record. With 0 or 2 the variable gets a 0, 0,
    // 2, 2 box whose tag is the counter's value before it is raised, which is 100 here.
    const Case cases[] = {
        {"box read for 1", record(" 1.0E+0000", "a", "0\n64\n1", "1\n10 20 30 40\n9\n"), "a", false, true, false,
         [] { Tbox b(10, 20, 30, 40); b.tag = 9; return b; }()},
        {"no box record for 0", record(" 1.0E+0000", "b", "0\n64\n1", "0\n10 20 30 40\n9\n"), "b", false, true,
         false, [] { Tbox b(0, 0, 2, 2); b.tag = 100; return b; }()},
        {"no box record for 2", record(" 1.0E+0000", "c", "0\n64\n1", "2\n10 20 30 40\n9\n"), "c", false, true,
         false, [] { Tbox b(0, 0, 2, 2); b.tag = 100; return b; }()},
        {"name cut to 8", record(" 1.0E+0000", "abcdefghijk", "0\n64\n0", "0\n"), "abcdefgh", false, false, false,
         [] { Tbox b(0, 0, 2, 2); b.tag = 100; return b; }()},
        {"any non-zero flag is true", record(" 1.0E+0000", "d", flags_set, "0\n"), "d", true, true, false,
         [] { Tbox b(0, 0, 2, 2); b.tag = 100; return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t counter = 100;
        const auto v = read(c.text, counter);
        // Every record raises the counter by one, whether or not it carried a box.
        EXPECT_EQ(counter, 101);
        EXPECT_EQ(v->name, c.name);
        EXPECT_EQ(v->greek, c.greek);
        EXPECT_EQ(v->allowed, c.allowed);
        EXPECT_EQ(v->kind, 64);
        EXPECT_EQ(v->step, 1);
        EXPECT_EQ(v->factor, 2);
        ASSERT_NE(v->box, nullptr);
        EXPECT_EQ(v->box->left, c.box.left);
        EXPECT_EQ(v->box->top, c.box.top);
        EXPECT_EQ(v->box->width, c.box.width);
        EXPECT_EQ(v->box->height, c.box.height);
        EXPECT_EQ(v->box->tag, c.box.tag);
    }
    // The spare flag on its own line.
    std::int32_t counter = 1;
    std::string spare = record(" 1.0E+0000", "e", "0\n64\n1", "0\n");
    // The first "\n0\n" followed by a space is the spare-flag line. Changing it to 3 shows that
    // any non-zero value reads as true.
    spare.replace(spare.find("\n0\n "), 3, "\n3\n");
    EXPECT_TRUE(read(spare, counter)->spare_flag);
}

TEST_F(VariableRecords, MalformedRecordsFail)
{
    // A NaN value, a negative box width and a non-numeric greek flag each make load throw.
    const std::string damaged[] = {
        record("nan", "a", "0\n64\n1", "0\n"),
        record(" 1.0E+0000", "a", "0\n64\n1", "1\n10 20 -5 40\n9\n"),
        record(" 1.0E+0000", "a", "x\n64\n1", "0\n"),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        std::int32_t counter = 1;
        EXPECT_THROW(read(text, counter), EInOutError);
    }
}

TEST_F(VariableRecords, SectionCountsAndTheWindowsTagCounter)
{
    // A section of count records, from the window's own variables (the
    // first 15) and copies of its last one.
    const auto section = [&](int count) {
        // Variables 0 to 14 are saved as they are. Counts above 15 repeat the last one, a dummy
        // variable, so the section grows with dummy records only.
        return written([&](TextWriter& f) {
            f.write_int(count);
            f.end_line();
            for (int k = 0; k < count; ++k)
                variable(std::min(k, form.variables.count() - 1)).save(f);
        });
    };
    struct Case {
        int count;
        bool accepted;
    };
    // Counts 7, 15 and 121 are read, while 6, 122 and -1 throw.
    for (const Case c : {Case{6, false}, Case{7, true}, Case{15, true}, Case{121, true}, Case{122, false},
                         Case{-1, false}}) {
        SCOPED_TRACE(c.count);
        const int tag = form.next_tag;
        Tvariables into;
        // into starts with one variable, so a rejected section can be seen to leave it untouched.
        Tbox_var::CreateBuiltin(into, "old", false, 0, 0, 0);
        std::istringstream in(section(c.count));
        TextReader file(in);
        std::int32_t counter = 1;
        if (c.accepted) {
            load_variables(file, form, into, counter);
            ASSERT_EQ(into.count(), c.count);
            // The built-in variables take no box and no number.
            EXPECT_EQ(counter, 1 + c.count - builtin_variable_count);
            // q sits at index 3 of every accepted section, because the section opens with the
            // window's own variables.
            EXPECT_EQ(into[3].name, "q");
            EXPECT_TRUE(file.eof());
        } else {
            EXPECT_THROW(load_variables(file, form, into, counter), EInOutError);
            ASSERT_EQ(into.count(), 1);
            EXPECT_EQ(into[0].name, "old");
        }
        // Reading never moves the window's next_tag, whether the section is accepted or not.
        EXPECT_EQ(form.next_tag, tag);
    }
}

TEST_F(VariableRecords, SectionWrittenAndReadBack)
{
    const std::string text = written([&](TextWriter& f) { save_variables(f, form.variables); });
    EXPECT_EQ(text.substr(0, 3), "15\n");
    Tvariables into;
    std::istringstream in(text);
    TextReader file(in);
    std::int32_t counter = 1;
    load_variables(file, form, into, counter);
    ASSERT_EQ(into.count(), 15);
    EXPECT_TRUE(file.eof());
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        auto& back = static_cast<Tbox_var&>(into[k]);
        EXPECT_EQ(back.name, variable(k).name);
        EXPECT_EQ(back.kind, variable(k).kind);
        // range_high is compared as written text, to the precision a record holds.
        EXPECT_EQ(real_to_text(back.range_high), real_to_text(variable(k).range_high));
        // Written back as read: a built-in variable without a box stays so.
        EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }),
                  written([&](TextWriter& f) { variable(k).save(f); }));
        EXPECT_EQ(back.box == nullptr, k < variable_index::first_dummy);
    }
}

TEST_F(VariableRecords, DamagedRecordInTheSectionLeavesTheVariables)
{
    // Fourteen good records and a fifteenth whose kind line is not a number. The whole load
    // throws, and into keeps its one old variable.
    const std::string text = written([&](TextWriter& f) {
        f.write_int(15);
        f.end_line();
        for (int k = 0; k < 14; ++k)
            variable(k).save(f);
    }) + record(" 1.0E+0000", "n", "0\nx\n1", "0\n");
    Tvariables into;
    Tbox_var::CreateBuiltin(into, "old", false, 0, 0, 0);
    std::istringstream in(text);
    TextReader file(in);
    std::int32_t counter = 1;
    EXPECT_THROW(load_variables(file, form, into, counter), EInOutError);
    ASSERT_EQ(into.count(), 1);
    EXPECT_EQ(into[0].name, "old");
}

TEST_F(VariableRecords, StoredSelectedVariable)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // With 15 variables, -1, 7 and 14 come back as read, while 0, 6, 15 and -2 throw.
    for (const Case c : {Case{"-1\n", true}, Case{"7\n", true}, Case{"14\n", true}, Case{"15\n", false},
                         Case{"6\n", false}, Case{"0\n", false}, Case{"-2\n", false}}) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        TextReader file(in);
        if (c.accepted)
            EXPECT_EQ(read_selected_var(file, 15), std::stoi(c.text));
        else
            EXPECT_THROW(read_selected_var(file, 15), EInOutError);
    }
}

TEST_F(VariableRecords, KeptSolutionFlagStaysApartFromTheSpareFlag)
{
    struct Case {
        bool kept, spare;
    };
    // Each case sets exactly one of the two flags, so a reader that swapped or merged them fails
    // one case.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.kept);
        Tcollection<tpointset> graphs;
        tpointset& g = tpointset::Create(graphs, 10, 10, form.graph_pen, true);
        // The graph is built as a first-order equation with a snapshot, the kind of graph that
        // Keep Old Graphs turns into a kept solution in the window tests.
        auto* f = new Tformula(0, 0, 27, &form, &form, &form.variables, &form);
        set_formula(*f, "{dydx}=x");
        f->formula_kind = formula_kind::first_order_de;
        g.formula = f;
        g.var_snapshot = std::make_unique<Trealdata>(0, 0, 1, 1, true);
        g.is_kept_solution = c.kept;
        g.spare_flag = c.spare;
        std::istringstream in(written([&](TextWriter& w) { g.saveb(w); }));
        TextReader file(in);
        Tcollection<tpointset> back;
        tpointset& b = tpointset::loadb(file, back, form, form.variables);
        EXPECT_EQ(b.is_kept_solution, c.kept);
        EXPECT_EQ(b.spare_flag, c.spare);
    }
}

} // namespace
