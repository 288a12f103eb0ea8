/*
 * Checks the real and integer point arrays, and how add grows them by their increment. Without
 * auto-expand, add asks the user before growing; any growth past 64000 elements is refused and
 * shown as information box 121. It also checks how delete_at, indexing and clear treat size
 * against capacity, and how a real array's text record is written and read back. Dialogs are
 * scripted, so an unexpected question fails a test and each expected question supplies its answer.
 * A refused add leaves the array as it was, and box 121 appears once per run of refusals.
 */
#include "app/point_arrays.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "support/scripted_dialogs.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- growth -------------------------------------------------------------------

struct GrowthCase {
    const char* name;
    // The starting capacity may be zero or negative, and the array still grows, ending at a
    // capacity equal to the number of values stored.
    int capacity;
    int increment;
    bool auto_expand;
    std::vector<int> answers;  // the growth questions expected, in order, with their answers
    int values_offered;
    int accepted;              // values stored
    int final_capacity;
    int boxes_121;             // information boxes 121 shown
};

class ArrayGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ArrayGrowth, RealAndIntegerArraysFollowTheRule)
{
    const GrowthCase& c = GetParam();
    // Both element types must follow the same growth rule, so each case runs once per type with a
    // fresh script.
    for (bool real : {true, false}) {
        SCOPED_TRACE(real ? "Trealdata" : "Tintdata");
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        for (int answer : c.answers)
            script.expect_question("Array full - Do you wish to expand and continue", answer);

        // The first two constructor arguments are the reserved3 and reserved4 fields that open the
        // record; only capacity, increment and auto-expand matter here.
        Trealdata reals(0, 0, c.capacity, c.increment, c.auto_expand);
        Tintdata ints(0, 0, c.capacity, c.increment, c.auto_expand);
        int accepted = 0;
        bool grew = false;
        for (int i = 0; i < c.values_offered; ++i) {
            bool ok;
            if (real) {
                // The two-argument add sets expanded to 1 when that call grew the array, so the
                // test resets it before each call.
                unsigned char expanded = 0;
                ok = reals.add(expanded, i + 0.5L);
                grew = grew || expanded == 1;
                if (!ok) {
                    EXPECT_EQ(expanded, 0);
                }
            } else {
                ok = ints.add(i);
            }
            if (ok) ++accepted;
        }
        // Casting to the common base gives both branches of the conditional one type, so size and
        // capacity are read the same way.
        const Tdata& array = real ? static_cast<const Tdata&>(reals) : ints;
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(array.size, c.accepted);
        EXPECT_EQ(array.capacity, c.final_capacity);
        if (real) {
            // The array grew exactly when its final capacity exceeds the starting one floored at
            // zero: starting at -5 and ending at 3 counts as grown.
            EXPECT_EQ(grew, c.final_capacity > std::max(c.capacity, 0));
        }

        int boxes = 0;
        for (const auto& box : script.information_boxes()) {
            EXPECT_EQ(box.number, 121);
            EXPECT_EQ(box.message, "Array cannot be expanded any further");
            EXPECT_EQ(box.more_info, "The maximum size an array can have is 64000 elements. Try using a larger "
                                     "step length if you need a very long graph.");
            ++boxes;
        }
        EXPECT_EQ(boxes, c.boxes_121);

        // The stored values are the accepted ones, in order.
        for (int i = 0; i < c.accepted; i += (c.accepted / 7) + 1) {
            if (real) {
                EXPECT_EQ(reals[i], i + 0.5L);
            } else {
                EXPECT_EQ(ints[i], i);
            }
        }
    }
}

// Six silent values grow capacity 2 by 3 to 5, then to 8. 63000 + 1000 reaches exactly 64000 and
// is allowed, while 63999 + 2 would pass it and is refused without asking. An increment of 64000
// refuses every growth, yet box 121 shows once for all 47 refusals.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrayGrowth,
    ::testing::Values(
        GrowthCase{"room_left", 5, 3, false, {}, 5, 5, 5, 0},
        GrowthCase{"auto_expand_grows_silently", 2, 3, true, {}, 6, 6, 8, 0},
        GrowthCase{"question_answered_yes", 2, 2, false, {platform::mrYes}, 3, 3, 4, 0},
        GrowthCase{"question_answered_no_refuses", 2, 2, false, {platform::mrNo}, 3, 2, 2, 0},
        GrowthCase{"asked_at_every_growth", 2, 2, false, {platform::mrYes, platform::mrYes}, 5, 5, 6, 0},
        GrowthCase{"growth_up_to_the_ceiling_exactly", 63000, 1000, true, {}, 64000, 64000, 64000, 0},
        GrowthCase{"ceiling_refuses_with_box_121", 63000, 1000, true, {}, 64001, 64000, 64000, 1},
        GrowthCase{"ceiling_checked_before_the_question", 63999, 2, false, {}, 64000, 63999, 63999, 1},
        GrowthCase{"box_121_once_per_run_of_refusals", 3, 64000, true, {}, 50, 3, 3, 1},
        GrowthCase{"created_larger_than_the_ceiling_cannot_grow", 64001, 1, true, {}, 64002, 64001, 64001, 1},
        GrowthCase{"zero_capacity_and_increment_still_grow", 0, 0, true, {}, 4, 4, 4, 0},
        GrowthCase{"negative_capacity_and_increment_are_safe", -5, -3, true, {}, 3, 3, 3, 0}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

// With 1600 and 1000 the capacities run 2600, 3600, … 63600, which is 62 growths. The next step,
// to 64600, would pass the ceiling, so the 63601st value is refused with box 121.
TEST(ArrayGrowth, DefaultSizesHoldAtMost63600Points)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    Trealdata x(1, 0, 1600, 1000, true);
    std::vector<int> capacities;
    int last_capacity = x.capacity;
    for (int i = 0; i < 63600; ++i) {
        ASSERT_TRUE(x.add(i));
        if (x.capacity != last_capacity) capacities.push_back(last_capacity = x.capacity);
    }
    EXPECT_EQ(capacities.front(), 2600);
    EXPECT_EQ(capacities.back(), 63600);
    EXPECT_EQ(capacities.size(), 62u);
    EXPECT_FALSE(x.add(63600));
    EXPECT_EQ(x.size, 63600);
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{121});
}

TEST(ArrayGrowth, WithoutAutoExpandTheQuestionComesAtThe1601stAnd2601stValue)
{
    support::ScriptedDialogs script;
    // Without auto-expand the 1601st value asks once; a No at the 2601st refuses it and leaves
    // size and capacity at 2600.
    Trealdata x(1, 0, 1600, 1000, false);
    for (int i = 0; i < 1600; ++i) ASSERT_TRUE(x.add(i));
    EXPECT_TRUE(script.log().isEmpty());
    script.expect_question("Array full - Do you wish to expand and continue", platform::mrYes);
    unsigned char expanded = 0;
    ASSERT_TRUE(x.add(expanded, 1600));
    EXPECT_EQ(expanded, 1);
    script.verify();
    for (int i = 1601; i < 2600; ++i) ASSERT_TRUE(x.add(i));
    script.expect_question("Array full - Do you wish to expand and continue", platform::mrNo);
    EXPECT_FALSE(x.add(2600));
    EXPECT_EQ(x.size, 2600);
    EXPECT_EQ(x.capacity, 2600);
}

TEST(ArrayGrowth, ClearingAfterTheCeilingReportsItAgainOnTheNextRun)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // Capacity 2 with increment 64000 stores two values per run and refuses three, showing box 121
    // once. clear must reset that so the second run shows it again.
    Tintdata a(0, 0, 2, 64000, true);
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < 5; ++i) a.add(i);
        a.clear();
    }
    EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{121, 121}));
}

// --- deleting and clearing ---------------------------------------------------------

TEST(ArrayEditing, DeleteAtMovesLaterValuesDown)
{
    Trealdata r(0, 0, 4, 2, true);
    Tintdata n(0, 0, 4, 2, true);
    for (int i = 0; i < 4; ++i) {
        r.add(10 * i);
        n.add(10 * i);
    }
    r.delete_at(1);
    n.delete_at(1);
    const int expected[] = {0, 20, 30};
    ASSERT_EQ(r.size, 3);
    ASSERT_EQ(n.size, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i], expected[i]);
        EXPECT_EQ(n[i], expected[i]);
    }
    // Deleting the last one leaves the others.
    r.delete_at(2);
    n.delete_at(2);
    EXPECT_EQ(r.size, 2);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 20);
    EXPECT_EQ(n[1], 20);
    EXPECT_EQ(r.capacity, 4);
}

TEST(ArrayEditing, IndexOutsideTheContentsRaises)
{
    // Indices are checked against size, not capacity: with one value stored, 1 and 3 raise just
    // like -1 and 4, and a failed delete_at removes nothing.
    Trealdata r(0, 0, 4, 2, true);
    Tintdata n(0, 0, 4, 2, true);
    r.add(1);
    n.add(1);
    for (int i : {-1, 1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_THROW(r[i], ERangeError);
        EXPECT_THROW(n[i], ERangeError);
        EXPECT_THROW(r.delete_at(i), ERangeError);
        EXPECT_THROW(n.delete_at(i), ERangeError);
    }
    EXPECT_EQ(r.size, 1);
    EXPECT_EQ(n.size, 1);
}

TEST(ArrayEditing, ClearKeepsCapacitySoRefillingDoesNotGrow)
{
    support::ScriptedDialogs script;  // a question would fail the test
    // Without auto-expand, any growth would ask a question the script does not expect, so
    // refilling three values proves clear kept capacity 3.
    Trealdata r(0, 0, 3, 5, false);
    for (int i = 0; i < 3; ++i) r.add(i);
    r.clear();
    EXPECT_EQ(r.size, 0);
    EXPECT_EQ(r.capacity, 3);
    unsigned char expanded = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.add(expanded, 7 + i));
    EXPECT_EQ(expanded, 0);
    EXPECT_EQ(r[2], 9);
}

// --- array record ------------------------------------------------------------------

std::string saved(const Trealdata& a)
{
    return support::written([&](TextWriter& file) { a.save(file); });
}

TEST(ArrayRecord, ExactTextAndRoundTrip)
{
    // The record puts reserved3, reserved4, size, capacity and increment on one line and the
    // auto-expand flag on the next. Then comes one value per line: 15 significant digits, a
    // four-digit exponent, and a leading space in place of a plus sign.
    Trealdata a(1, 0, 5, 7, true);
    a.add(1);
    a.add(-0.25L);
    const std::string text = saved(a);
    EXPECT_EQ(text, "1 0 2 5 7\n1\n 1.00000000000000E+0000\n-2.50000000000000E-0001\n");

    // The trailing line proves load consumes exactly the record's lines.
    std::istringstream in(text + "after\n");
    TextReader file(in);
    auto back = Trealdata::load(file);
    EXPECT_EQ(back->reserved3, 1);
    EXPECT_EQ(back->reserved4, 0);
    EXPECT_EQ(back->size, 2);
    EXPECT_EQ(back->capacity, 5);
    EXPECT_EQ(back->increment, 7);
    EXPECT_TRUE(back->auto_expand);
    EXPECT_EQ((*back)[0], 1);
    EXPECT_EQ((*back)[1], -0.25L);
    EXPECT_EQ(file.read_line(), "after");  // each line read whole
    EXPECT_EQ(saved(*back), text);
}

TEST(ArrayRecord, EmptyArrayAndAnyNonZeroFlag)
{
    // A flag of 2 still means auto-expand, and an empty record allocates its stored capacity of
    // 1600.
    std::istringstream in("0 0 0 1600 1000\n2\n");
    TextReader file(in);
    auto a = Trealdata::load(file);
    EXPECT_EQ(a->size, 0);
    EXPECT_EQ(a->capacity, 1600);
    EXPECT_TRUE(a->auto_expand);
    EXPECT_TRUE(a->add(3));  // the stored capacity is allocated
}

TEST(ArrayRecord, DamagedSizesFailTheRead)
{
    // Each text breaks one rule checked on load: size within 0 to capacity, capacity at most
    // 64000, or increment at least 1.
    for (const char* text : {
             "0 0 3 2 1\n1\n1\n2\n3\n",   // size above capacity
             "0 0 -1 5 1\n1\n",           // negative size
             "0 0 0 64001 1\n1\n",        // capacity above the ceiling
             "0 0 0 5 0\n1\n",            // no increment
             "0 0 0 5 -4\n1\n",           // negative increment
             "0 0 2000000000 2000000000 1\n0\n",
         }) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        TextReader file(in);
        EXPECT_THROW(Trealdata::load(file), EInOutError);
    }
}

} // namespace
