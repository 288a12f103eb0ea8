/*
 * Tests how a Twire is created, written as a four-line text record and read back, how
 * set_first_lines points each shape at its earliest edge, and that damaged records are refused.
 * The fixture's load reads a record into form.wires through read_text. Its edge adds a tangent
 * belonging to the given shape, so shapes and lines share the one form.
 */
#include "shapes/wire.h"

#include "mathlib/errors.h"
#include "support/record_form.h"
#include "support/text_record.h"
#include "tools/tangent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::cut_at_every_line;
using support::read_text;
using support::written;

class WireRecord : public support::RecordFormTest {
protected:
    // Reads one record from text into form.wires and returns the appended shape; the
    // damaged-record test expects a failed read to throw EInOutError and leave the count
    // unchanged.
    Twire& load(const std::string& text)
    {
        return read_text(text, [&](TextReader& f) -> Twire& { return Twire::load(f, form.wires, form); });
    }
    Ttangent& edge(Twire* shape)
    {
        return Ttangent::CreateEdge(form.tangents, shape, 0, 0, 1, 1, form.shape_pen, form);
    }
};

TEST_F(WireRecord, ANewShapeIsEmptyAndSelected)
{
    Twire& shape = Twire::Create(form.wires, form);
    EXPECT_EQ(shape.point_count, 0);
    EXPECT_FALSE(shape.spare_flag);
    EXPECT_TRUE(shape.selected);
    EXPECT_EQ(shape.base_wire, nullptr);
    EXPECT_EQ(shape.first_edge, nullptr);
    EXPECT_FALSE(shape.dup_mark);
    EXPECT_EQ(shape.form, &form);
    EXPECT_EQ(form.wires.count(), 1);
}

TEST_F(WireRecord, RecordTextAndRoundTrip)
{
    Twire& base = Twire::Create(form.wires, form);
    base.point_count = 4;
    base.selected = false;
    Twire& image = Twire::Create(form.wires, form);
    image.point_count = 4;
    image.spare_flag = true;
    image.base_wire = &base;
    image.first_edge = &edge(&image);
    // The record lines are point count, spare flag, selected flag and the base shape's index, with
    // -1 for no base; base has none, and image points at index 0.
    EXPECT_EQ(written([&](TextWriter& f) { base.save(f); }), "4\n0\n0\n-1\n");
    const std::string text = written([&](TextWriter& f) { image.save(f); });
    EXPECT_EQ(text, "4\n1\n1\n0\n");

    Twire& back = load(text);
    // Two shapes already exist, so the loaded copy is appended at index 2; first_edge is not part
    // of the record.
    EXPECT_EQ(back.index(), 2);
    EXPECT_EQ(back.point_count, 4);
    EXPECT_TRUE(back.spare_flag);
    EXPECT_TRUE(back.selected);
    EXPECT_EQ(back.base_wire, &base);
    EXPECT_EQ(back.first_edge, nullptr);  // set with the lines
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }), text);

    // Read in order: 1 point, spare flag 2, not selected, and base index 1, which is image.
    Twire& unselected = load("1\n2\n0\n1\n");
    EXPECT_TRUE(unselected.spare_flag);  // any flag but 0 is true
    EXPECT_FALSE(unselected.selected);
    EXPECT_EQ(unselected.base_wire, &image);
}

TEST_F(WireRecord, FirstEdgesAreTheLowestIndexedLinesOfTheirShapes)
{
    Twire& a = Twire::Create(form.wires, form);
    Twire& b = Twire::Create(form.wires, form);
    Twire& c = Twire::Create(form.wires, form);
    Twire& none = Twire::Create(form.wires, form);
    // Shape c's edges come first, shape a's lie between a tangent and shape b's.
    const int lines_before = form.tangents.count();
    Ttangent& c0 = edge(&c);
    edge(&c);
    edge(nullptr);
    Ttangent& a0 = edge(&a);
    edge(&a);
    edge(&a);
    Ttangent& b0 = edge(&b);
    edge(nullptr);
    edge(&b);
    none.first_edge = &c0;  // left from earlier: cleared
    set_first_lines(form.wires, form.tangents);
    EXPECT_EQ(a.first_edge, &a0);
    EXPECT_EQ(b.first_edge, &b0);
    EXPECT_EQ(c.first_edge, &c0);
    EXPECT_EQ(none.first_edge, nullptr);
    // Lines go c, c, no shape, then a, so a's first edge sits three places after the lines already
    // there.
    EXPECT_EQ(a0.index(), lines_before + 3);

    // The first edge follows when an earlier line goes.
    form.tangents.free(c0);
    // After c0 is freed the later lines move down one place, so c's second edge now holds c0's old
    // index.
    set_first_lines(form.wires, form.tangents);
    EXPECT_EQ(c.first_edge, &form.tangents[lines_before]);
    EXPECT_EQ(a.first_edge, &a0);
}

TEST_F(WireRecord, DamagedRecordsFailAndAppendNothing)
{
    Twire::Create(form.wires, form);
    Twire::Create(form.wires, form);
    const std::string whole = "3\n0\n1\n1\n";
    std::vector<std::string> damaged = cut_at_every_line(whole);
    // Base index 2 would be the new shape itself and 3 lies beyond it; the remaining rows give an
    // index below -1, a negative or non-numeric count, a non-numeric flag, or a non-integer index.
    const char* const bad[] = {
        "3\n0\n1\n2\n",   // the shape itself
        "3\n0\n1\n3\n",   // a later shape
        "3\n0\n1\n99\n",  // no such shape
        "3\n0\n1\n-2\n",
        "-1\n0\n1\n-1\n",
        "nan\n0\n1\n-1\n",
        "3\nnan\n1\n-1\n",
        "3\n0\n1\n1.0\n",
    };
    damaged.insert(damaged.end(), std::begin(bad), std::end(bad));
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(load(text), EInOutError);
        // Each refused record must leave the two existing shapes and add nothing.
        EXPECT_EQ(form.wires.count(), 2);
    }
    EXPECT_EQ(load(whole).base_wire, &form.wires[1]);
}

} // namespace
