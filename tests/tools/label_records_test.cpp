/*
 * Checks the three kinds of measurement label on the fixture's form: coordinate boxes, area or
 * length boxes, and angle boxes. Create and CreateLength place a new box at the pixel of its world
 * point and take its tag from the counter passed in. save writes a fixed text record, and load
 * appends a box read from such a record to the collection it is given. The round-trip tests pin
 * the exact text, which fields are stored and which are not, and that loading leaves form.next_tag
 * alone. The last tests check flag parsing, that angle directions are kept raw, and that a damaged
 * record throws EInOutError without appending.
 */
#include "tools/label_boxes.h"

#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "support/record_form.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using support::cut_at_every_line;
using support::read_text;
using support::written;

// Each TEST_F gets a fresh RecordFormTest form, so its coords, areas and angles collections start
// empty, as the counts checked below rely on.
class LabelRecords : public support::RecordFormTest {};

TEST_F(LabelRecords, CreatingTakesTheNextNumberAndStartsAtThePointsPixel)
{
    // Every Create and CreateLength takes the counter by reference and advances it, so the four
    // boxes get tags 7, 8, 9 and 10 and the counter ends at 11.
    std::int32_t next_tag = 7;
    Tbox_coord& c = Tbox_coord::Create(form.coords, 0, 0, form, next_tag);
    // World point (0, 0) lands at pixel (400, 317) in the fixture's view, and a new box has no
    // size yet.
    EXPECT_EQ(c.box.left, 400);
    EXPECT_EQ(c.box.top, 317);
    EXPECT_EQ(c.box.width, 0);
    EXPECT_EQ(c.box.height, 0);
    EXPECT_EQ(c.box.tag, 7);
    EXPECT_EQ(c.spare1, 0);
    EXPECT_FALSE(c.polar);

    int out = 0;
    // For an area label the first argument is the value; the box is placed at the pixel of the
    // point (1.5, -2).
    Tbox_area& a = Tbox_area::Create(form.areas, 2.5L, 1.5L, -2, form, next_tag);
    // The int passed to screenx and screeny is taken by reference, and the tests only compare the
    // returned pixel.
    EXPECT_EQ(a.box.left, form.screenx(1.5L, out));
    EXPECT_EQ(a.box.top, form.screeny(-2, out));
    EXPECT_EQ(a.box.tag, 8);
    EXPECT_FALSE(a.is_length);
    // CreateLength appends to the same areas collection as Create, so the areas count ends at 2.
    Tbox_area& l = Tbox_area::CreateLength(form.areas, 3, 0, 0, form, next_tag);
    EXPECT_TRUE(l.is_length);
    EXPECT_EQ(l.box.tag, 9);

    // The new angle label copies this window setting into its own degrees flag, and its box is
    // placed at the pixel of the vertex (-1, 1).
    form.angle_in_degrees = true;
    Tbox_angle& g = Tbox_angle::Create(form.angles, 1, 0.5L, 1.5L, -1, 1, form, next_tag);
    EXPECT_EQ(g.box.left, form.screenx(-1, out));
    EXPECT_EQ(g.box.top, form.screeny(1, out));
    EXPECT_EQ(g.box.tag, 10);
    EXPECT_TRUE(g.degrees);
    EXPECT_EQ(g.theta1, 0.5L);
    EXPECT_EQ(g.theta2, 1.5L);

    EXPECT_EQ(next_tag, 11);
    EXPECT_EQ(form.coords.count(), 1);
    EXPECT_EQ(form.areas.count(), 2);
    EXPECT_EQ(form.angles.count(), 1);
}

TEST_F(LabelRecords, CoordinateRecordTextAndRoundTrip)
{
    std::int32_t next_tag = 1;
    Tbox_coord& c = Tbox_coord::Create(form.coords, 1.5L, -2, form, next_tag);
    // Assigning a fresh Tbox(left, top, width, height) replaces the whole box, tag included, so
    // the tag is set again afterwards.
    c.box = Tbox(12, 34, 56, 18);
    c.box.tag = 5;
    c.spare1 = -3;
    c.spare2 = 44;
    c.polar = true;
    // The record holds the box line, then the tag, then the two world values in 15-digit exponent
    // form with a sign or a space in front, then the two spare integers. The polar flag is not
    // written.
    const std::string text = written([&](TextWriter& f) { c.save(f); });
    EXPECT_EQ(text, "12 34 56 18\n"
                    "5\n"
                    " 1.50000000000000E+0000 -2.00000000000000E+0000\n"
                    "-3 44\n");

    // This counter value appears in no record, so the checks below show that load neither takes a
    // tag from the counter nor advances it.
    form.next_tag = 20;
    Tbox_coord& back = read_text(text, [&](TextReader& f) -> Tbox_coord& { return Tbox_coord::load(form.coords, form, f); });
    EXPECT_EQ(form.coords.count(), 2);
    // The loaded box is appended after the one made above, so it sits at index 1. It comes back
    // active and bound to the form passed to load.
    EXPECT_EQ(back.index(), 1);
    EXPECT_EQ(back.box.left, 12);
    EXPECT_EQ(back.box.top, 34);
    EXPECT_EQ(back.box.width, 56);
    EXPECT_EQ(back.box.height, 18);
    EXPECT_EQ(back.box.tag, 5);
    EXPECT_TRUE(back.box.active);
    EXPECT_EQ(back.x, 1.5L);
    EXPECT_EQ(back.y, -2);
    EXPECT_EQ(back.spare1, -3);
    EXPECT_EQ(back.spare2, 44);
    EXPECT_FALSE(back.polar);  // not stored
    EXPECT_EQ(back.form, &form);
    EXPECT_EQ(form.next_tag, 20);
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }),
              "12 34 56 18\n5\n 1.50000000000000E+0000 -2.00000000000000E+0000\n-3 44\n");
}

TEST_F(LabelRecords, AreaAndLengthRecordTextAndRoundTrip)
{
    std::int32_t next_tag = 3;
    // The exponent field has four digits, so 1e-300 is written as E-0300. The last record line, 1,
    // is the length flag.
    Tbox_area& a = Tbox_area::CreateLength(form.areas, 0.125L, -4, 1e-300L, form, next_tag);
    // Assigning a fresh Tbox also resets the tag 3 that CreateLength gave to 0, which is why the
    // record's second line reads 0.
    a.box = Tbox(-5, 0, 1, 1);
    const std::string text = written([&](TextWriter& f) { a.save(f); });
    EXPECT_EQ(text, "-5 0 1 1\n"
                    "0\n"
                    " 1.25000000000000E-0001 -4.00000000000000E+0000  1.00000000000000E-0300\n"
                    "1\n");
    form.next_tag = 9;
    Tbox_area& back = read_text(text, [&](TextReader& f) -> Tbox_area& { return Tbox_area::load(form.areas, form, f); });
    EXPECT_EQ(back.box.left, -5);
    // The tag is read back from the record as 0 and is not renumbered from form.next_tag.
    EXPECT_EQ(back.box.tag, 0);
    EXPECT_TRUE(back.box.active);
    EXPECT_EQ(back.value, 0.125L);
    EXPECT_EQ(back.x, -4);
    EXPECT_EQ(back.y, 1e-300L);
    EXPECT_TRUE(back.is_length);
    EXPECT_EQ(form.next_tag, 9);
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }), text);
}

TEST_F(LabelRecords, AngleRecordTextAndRoundTrip)
{
    std::int32_t next_tag = 1;
    Tbox_angle& g = Tbox_angle::Create(form.angles, 2, 0.25L, 2.25L, 3, -1, form, next_tag);
    g.box = Tbox(100, 200, 30, 16);
    g.box.tag = 2;
    g.degrees = true;
    g.label_x = 9;
    g.label_y = 9;
    // The third record line holds the angle, the two directions and the vertex, in that order, and
    // the last line is the degrees flag. label_x and label_y are not written.
    const std::string text = written([&](TextWriter& f) { g.save(f); });
    EXPECT_EQ(text, "100 200 30 16\n"
                    "2\n"
                    " 2.00000000000000E+0000  2.50000000000000E-0001  2.25000000000000E+0000"
                    "  3.00000000000000E+0000 -1.00000000000000E+0000\n"
                    "1\n");
    // The window setting is cleared here, so the check below shows that degrees comes from the
    // record's flag.
    form.angle_in_degrees = false;
    Tbox_angle& back = read_text(text, [&](TextReader& f) -> Tbox_angle& { return Tbox_angle::load(form.angles, form, f); });
    EXPECT_EQ(back.box.tag, 2);
    EXPECT_EQ(back.angle, 2);
    EXPECT_EQ(back.theta1, 0.25L);
    EXPECT_EQ(back.theta2, 2.25L);
    EXPECT_EQ(back.vertex_x, 3);
    EXPECT_EQ(back.vertex_y, -1);
    EXPECT_TRUE(back.degrees);  // the label's own unit, not the window's
    EXPECT_EQ(back.label_x, 0);  // not stored
    EXPECT_EQ(back.label_y, 0);
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }), text);
}

TEST_F(LabelRecords, AFlagReadsTrueWhenItIsNotZero)
{
    const std::string area_box = "1 2 3 4\n5\n1 2 3\n";
    const std::string angle_box = "1 2 3 4\n5\n1 0 1 0 0\n";
    // Each flag text becomes the last line of an otherwise fixed record, and only "0" reads as
    // false.
    for (const char* flag : {"0", "1", "2", "-1"}) {
        SCOPED_TRACE(flag);
        const bool expected = std::string(flag) != "0";
        Tbox_area& a = read_text(area_box + flag + "\n",
                                 [&](TextReader& f) -> Tbox_area& { return Tbox_area::load(form.areas, form, f); });
        EXPECT_EQ(a.is_length, expected);
        Tbox_angle& g = read_text(angle_box + flag + "\n",
                                  [&](TextReader& f) -> Tbox_angle& { return Tbox_angle::load(form.angles, form, f); });
        EXPECT_EQ(g.degrees, expected);
    }
}

TEST_F(LabelRecords, AngleDirectionsAreBroughtIntoOneTurn)
{
    const extended turn = 2 * extended_pi;
    struct Case {
        const char* name;
        extended stored, read;
    };
    // Results lie between 0 and one turn, and exactly 0 and exactly one turn are kept as given.
    // For example, -π/2 gains a turn and becomes 3π/2, 7 loses one turn and becomes about 0.717,
    // and 100 turns plus 1 comes to 1.
    const Case cases[] = {
        {"zero", 0, 0},
        {"inside", 4, 4},
        {"a whole turn stays", turn, turn},
        {"a quarter turn back", -extended_pi / 2, 3 * extended_pi / 2},
        {"just beyond a turn", 7, 7 - turn},
        {"many turns", 100 * turn + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(static_cast<double>(Tbox_angle::direction_in_turn(c.stored)), static_cast<double>(c.read),
                    1e-12);
    }
    // The record keeps the directions as stored, also far beyond a turn;
    // drawing brings them into one.
    for (extended stored : {-extended_pi / 2, 7.0L, 1e17L, -1e17L, 1e4000L, -3e-4000L}) {
        SCOPED_TRACE(static_cast<double>(stored));
        // The record is built by hand with theta2 the negation of theta1. Comparing through
        // real_to_text checks that the values are read back as written and are not reduced into a
        // turn.
        const std::string text =
            "0 0 0 0\n1\n 1 " + real_to_text(stored) + " " + real_to_text(-stored) + " 0 0\n0\n";
        Tbox_angle& g = read_text(text, [&](TextReader& f) -> Tbox_angle& { return Tbox_angle::load(form.angles, form, f); });
        EXPECT_EQ(real_to_text(g.theta1), real_to_text(stored));
        EXPECT_EQ(real_to_text(g.theta2), real_to_text(-stored));
    }
}

TEST_F(LabelRecords, DamagedRecordsFailAndAppendNothing)
{
    // The counter is saved first, so the final check shows that neither the failed loads nor the
    // whole one change it.
    const std::int32_t next_tag = form.next_tag;
    using Load = std::function<void(TextReader&)>;
    struct Kind {
        const char* name;
        std::string record;
        Load load;
        const TCollectionBase& collection;
    };
    // Each kind pairs a valid record with its loader and the collection that loader appends to, so
    // the same checks run for all three.
    const Kind kinds[] = {
        {"coordinate", "1 2 3 4\n5\n 1 2\n0 0\n", [&](TextReader& f) { Tbox_coord::load(form.coords, form, f); },
         form.coords},
        {"area", "1 2 3 4\n5\n 1 2 3\n0\n", [&](TextReader& f) { Tbox_area::load(form.areas, form, f); },
         form.areas},
        {"angle", "1 2 3 4\n5\n 1 2 3 4 5\n0\n", [&](TextReader& f) { Tbox_angle::load(form.angles, form, f); },
         form.angles},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // These are copies of the record cut short, and every one of them must fail.
        std::vector<std::string> damaged = cut_at_every_line(k.record);
        // The matches are the first world value, the tag and the end of the box line. The first
        // digit at or after each match becomes "nan", which damages the first world value, the tag
        // and the box width.
        for (const char* part : {" 1 ", "5\n", "3 4\n"}) {
            // "nan" in place of one number.
            std::string text = k.record;
            const std::size_t at = text.find(part);
            ASSERT_NE(at, std::string::npos);
            const std::size_t digit = text.find_first_of("0123456789", at);
            text.replace(digit, 1, "nan");
            damaged.push_back(text);
        }
        damaged.push_back("1 2 -3 4\n5\n 1 2 3 4 5\n0 0\n");  // a negative width
        damaged.push_back("1 2 3 4\n5\n 1 inf 3 4 5\n0 0\n");
        for (const std::string& text : damaged) {
            SCOPED_TRACE(text);
            // The count is taken before every attempt, so each failure must append nothing of its
            // own.
            const int before = k.collection.count();
            EXPECT_THROW(read_text(text, [&](TextReader& f) { k.load(f); }), EInOutError);
            EXPECT_EQ(k.collection.count(), before);
        }
        // The whole record reads.
        read_text(k.record, [&](TextReader& f) { k.load(f); });
        // Only the whole record was appended, so the count is 1 after all the failed loads.
        EXPECT_EQ(k.collection.count(), 1);
    }
    EXPECT_EQ(form.next_tag, next_tag);
}

} // namespace
