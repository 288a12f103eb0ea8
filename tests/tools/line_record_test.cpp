/*
 * Checks the text record of a Ttangent line on a fixture form that already holds two lines; SetUp
 * adds two graphs and one shape to it. save writes the line's fields with its graph, shape and
 * base line as indices. load appends a line read back and turns those indices into pointers into
 * the given collections. On bad indices, bad values or a truncated record, load throws EInOutError
 * and appends nothing. Two pinned records, the fixture's axis line and a hand-set normal, fix the
 * exact text.
 */
#include "tools/tangent.h"

#include "app/pointset.h"
#include "mathlib/errors.h"
#include "shapes/wire.h"
#include "support/record_form.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using support::cut_at_every_line;
using support::read_text;
using support::written;

class LineRecord : public support::RecordFormTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(form.tangents.count(), 2);
        // Two graphs let graph index 1 in normal_record name an existing graph, and the one shape
        // gives shape index 0 something to name.
        tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
        tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
        Twire::Create(form.wires, form);
    }
    Ttangent& load(const std::string& text)
    {
        // This load reads into the form's own collections, so the line it returns has been
        // appended to form.tangents.
        return read_text(text, [&](TextReader& f) -> Ttangent& { return Ttangent::load(f, form.tangents, form); });
    }
    std::string save(const Ttangent& line)
    {
        return written([&](TextWriter& f) { line.save(f, form); });
    }
    // A normal of graph 1 at segment 12, with every field set by hand.
    Ttangent& normal()
    {
        // CreateAxis appends the line at index 2, and every field is then overwritten so the
        // record text can be pinned. contact_fraction is set so the tests can show it is not
        // stored.
        Ttangent& t = Ttangent::CreateAxis(form.tangents, 0, 0, 1, 1, form.tangent_pen, form);
        t.is_normal = true;
        t.pointset = &form.pointsets[1];
        t.segment = 12;
        t.pen = platform::Pen{platform::clRed, 2, platform::psSolid, platform::pmXor};
        t.line.m = -0.5L;
        t.line.c = 1.5L;
        t.x1 = -6;
        t.y1 = 4.5L;
        t.x2 = 6;
        t.y2 = -1.5L;
        t.touch_x = 1;
        t.touch_y = 1;
        t.contact_fraction = 0.25L;
        t.base_line = &form.tangents[1];
        return t;
    }
};

// This is the record of the fixture's first line. It is not a normal, its graph is -1 and its
// segment 0, and it has a pen colour and width 1. Slope and intercept are 0 with the vertical flag
// set, the ends run from (0, -4) to (0, 4), and selected, shape and base line are 0, -1 and -1.
const char* const axis_record = "0\n"
                                "-1\n"
                                "0\n"
                                "16776960\n"
                                "1\n"
                                " 0.00000000000000E+0000  0.00000000000000E+0000\n"
                                "1\n"
                                "0\n"
                                " 0.00000000000000E+0000\n"
                                " 0.00000000000000E+0000 -4.00000000000000E+0000  0.00000000000000E+0000  "
                                "4.00000000000000E+0000\n"
                                " 0.00000000000000E+0000  0.00000000000000E+0000\n"
                                "0\n"
                                "-1\n"
                                "-1\n";

const char* const normal_record = "1\n"
                                  "1\n"
                                  "12\n"
                                  "255\n"
                                  "2\n"
                                  "-5.00000000000000E-0001  1.50000000000000E+0000\n"
                                  "0\n"
                                  "0\n"
                                  " 0.00000000000000E+0000\n"
                                  "-6.00000000000000E+0000  4.50000000000000E+0000  6.00000000000000E+0000 "
                                  "-1.50000000000000E+0000\n"
                                  " 1.00000000000000E+0000  1.00000000000000E+0000\n"
                                  "0\n"
                                  "-1\n"
                                  "1\n";

TEST_F(LineRecord, RecordTextOfAnAxisLineAndOfANormal)
{
    EXPECT_EQ(save(form.tangents[0]), axis_record);
    EXPECT_EQ(save(normal()), normal_record);
}

TEST_F(LineRecord, RoundTrip)
{
    Ttangent& t = normal();
    Twire& shape = Twire::Create(form.wires, form);
    t.wire = &shape;
    t.selected = true;
    t.line_error = 1;
    const std::string text = save(t);
    Ttangent& back = load(text);
    // The copy is appended after the two fixture lines and the line normal() made, so it sits at
    // index 3.
    EXPECT_EQ(back.index(), 3);
    EXPECT_TRUE(back.is_normal);
    // The graph, shape and base line indices resolve back to the very objects the saved line
    // pointed at.
    EXPECT_EQ(back.pointset, &form.pointsets[1]);
    EXPECT_EQ(back.segment, 12);
    // The record keeps the pen's colour and width.
    EXPECT_EQ(back.pen.colour, t.pen.colour);
    EXPECT_EQ(back.pen.width, t.pen.width);
    EXPECT_EQ(back.line.m, -0.5L);
    EXPECT_EQ(back.line.c, 1.5L);
    EXPECT_EQ(back.x1, -6);
    EXPECT_EQ(back.y1, 4.5L);
    EXPECT_EQ(back.x2, 6);
    EXPECT_EQ(back.y2, -1.5L);
    EXPECT_EQ(back.touch_x, 1);
    EXPECT_EQ(back.touch_y, 1);
    EXPECT_TRUE(back.selected);
    EXPECT_EQ(back.wire, &shape);
    EXPECT_EQ(back.base_line, &form.tangents[1]);
    EXPECT_EQ(back.form, &form);
    // contact_fraction and line_error are not in the record, so both come back as 0.
    EXPECT_EQ(back.contact_fraction, 0);
    EXPECT_EQ(back.line_error, 0);
    EXPECT_EQ(save(back), text);

    // An axis line comes back with its ends as stored, not clipped again.
    Ttangent& axis = load(axis_record);
    EXPECT_EQ(axis.pointset, nullptr);
    EXPECT_TRUE(axis.line.vertical);
    EXPECT_EQ(axis.y2, 4);
    EXPECT_EQ(save(axis), axis_record);
}

TEST_F(LineRecord, AnyNonZeroFlagIsTrue)
{
    std::string text = normal_record;
    // This turns the leading is_normal flag into -7. The search on the last three lines then finds
    // the selected flag 0 and makes it 3.
    text.replace(0, 1, "-7");
    text.replace(text.rfind("0\n-1\n1\n"), 1, "3");
    Ttangent& back = load(text);
    EXPECT_TRUE(back.is_normal);
    EXPECT_TRUE(back.selected);
}

TEST_F(LineRecord, ReferencesAndRecordsAreCheckedAndAFailureAppendsNothing)
{
    const std::string axis = axis_record;
    // Line 2 the graph, 14 the base line, 13 the shape, 5 the pen width.
    const auto with_line = [&](int number, const std::string& value) {
        // Replaces the whole of the given 1-based record line with value and keeps its newline;
        // start is found by skipping number - 1 newlines.
        std::string text = axis;
        std::size_t start = 0;
        for (int i = 1; i < number; ++i)
            start = text.find('\n', start) + 1;
        text.replace(start, text.find('\n', start) - start, value);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"graph index beyond the graphs", with_line(2, "2")},
        {"graph index below -1", with_line(2, "-2")},
        {"shape index beyond the shapes", with_line(13, "1")},
        {"base line naming the line itself", with_line(14, "2")},
        {"base line naming a later line", with_line(14, "3")},
        {"pen too wide", with_line(5, "101")},
        {"line both vertical and degenerate", with_line(8, "1")},
        {"malformed segment", with_line(3, "1x")},
        {"malformed end", with_line(10, "nan 0 0 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(load(c.text), EInOutError);
        EXPECT_EQ(form.tangents.count(), 2);
    }
    // Every truncated record must fail as well and leave the two fixture lines.
    for (const std::string& start : cut_at_every_line(axis)) {
        SCOPED_TRACE(start);
        EXPECT_THROW(load(start), EInOutError);
        EXPECT_EQ(form.tangents.count(), 2);
    }
    // The earlier lines are fine as base lines.
    EXPECT_EQ(load(with_line(14, "1")).base_line, &form.tangents[1]);
}

TEST_F(LineRecord, TheGraphsAndShapesMayBeNamedExplicitly)
{
    // These collections are separate from the form's. This load overload resolves graph 0 in them
    // and appends to them, so form.tangents keeps its two lines.
    Tcollection<tpointset> graphs;
    tpointset& g = tpointset::Create(graphs, 10, 10, form.graph_pen, true);
    Tcollection<Twire> shapes;
    Tcollection<Ttangent> lines;
    std::string text = axis_record;
    // The first "-1" in the record is the graph index, and it is replaced by 0 with its newline
    // kept.
    text.replace(text.find("-1\n"), 2, "0");
    const Ttangent& back = read_text(text, [&](TextReader& f) -> Ttangent& {
        return Ttangent::load(f, lines, graphs, shapes, form);
    });
    EXPECT_EQ(back.pointset, &g);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_EQ(form.tangents.count(), 2);
}

} // namespace
