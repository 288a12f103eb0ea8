/*
 * Tests a chalk mark's own record, away from the main window: creating a mark at a pixel, the text
 * that save writes and load reads back, the group numbers given to new and loaded marks, and the
 * refusal of damaged records. Each test works on the chalks list of the RecordFormTest form. The
 * fixture's load passes a string through read_text into Tchalk::load, which appends the mark it
 * reads to that list and returns it. A failed load throws EInOutError and leaves the list as it
 * was.
 */
#include "shapes/chalk.h"

#include "mathlib/errors.h"
#include "support/record_form.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using support::cut_at_every_line;
using support::read_text;
using support::written;

class ChalkRecord : public support::RecordFormTest {
protected:
    // The reference returned is the mark that Tchalk::load appended to form.chalks.
    Tchalk& load(const std::string& text)
    {
        return read_text(text, [&](TextReader& f) -> Tchalk& { return Tchalk::load(form.chalks, form, f); });
    }
};

TEST_F(ChalkRecord, CreatingStartsAtThePixelsWorldPointWithACopyOfThePen)
{
    const platform::Pen pen{platform::clRed, 4, platform::psSolid, platform::pmCopy};
    // Create turns the pixel into world coordinates with getx and gety, and stores a pen equal to
    // the one passed.
    Tchalk& mark = Tchalk::Create(form.chalks, 400, 317, pen, form);
    EXPECT_EQ(mark.x, form.getx(400));
    EXPECT_EQ(mark.y, form.gety(317));
    EXPECT_EQ(mark.pen, pen);
    EXPECT_EQ(mark.bit_count(), 0);
    EXPECT_EQ(mark.form, &form);
    // add_pixel_point converts a pixel with getx and gety. add_point stores world values as they
    // are given.
    mark.add_pixel_point(465, 254);
    mark.add_point(-1, 2);
    ASSERT_EQ(mark.bit_count(), 2);
    EXPECT_EQ(mark.bit_x(0), form.getx(465));
    EXPECT_EQ(mark.bit_y(0), form.gety(254));
    EXPECT_EQ(mark.bit_x(1), -1);
    EXPECT_EQ(mark.bit_y(1), 2);
    // A second mark created in the same list gets a different group number.
    EXPECT_NE(Tchalk::Create(form.chalks, 0, 0, pen, form).group, mark.group);
}

TEST_F(ChalkRecord, RecordTextAndRoundTrip)
{
    Tchalk& mark = Tchalk::Create(form.chalks, 0, 0, form.chalk_pen, form);
    mark.pen = platform::Pen{platform::clBlue, 3, platform::psSolid, platform::pmCopy};
    mark.x = 0.5L;
    mark.y = -0.25L;
    mark.add_point(1, 2);
    mark.add_point(-3e-5L, 1e100L);
    const std::string text = written([&](TextWriter& f) { mark.save(f); });
    // The layout is the colour as a decimal integer, the width, the start x and y, the point
    // count, and then one line of x and y per point. Each number is written with 15 significant
    // digits in E notation.
    EXPECT_EQ(text, "16711680\n"
                    "3\n"
                    " 5.00000000000000E-0001 -2.50000000000000E-0001\n"
                    "2\n"
                    " 1.00000000000000E+0000  2.00000000000000E+0000\n"
                    "-3.00000000000000E-0005  1.00000000000000E+0100\n");

    Tchalk& back = load(text);
    // The mark read is appended after the one saved, at index 1. Its pen is equal to the saved pen
    // but is a separate object.
    EXPECT_EQ(back.index(), 1);
    EXPECT_EQ(back.pen, mark.pen);
    EXPECT_NE(&back.pen, &mark.pen);
    EXPECT_EQ(back.x, 0.5L);
    EXPECT_EQ(back.y, -0.25L);
    ASSERT_EQ(back.bit_count(), 2);
    EXPECT_EQ(back.bit_x(1), -3e-5L);
    EXPECT_EQ(back.bit_y(1), 1e100L);
    EXPECT_EQ(back.form, &form);
    // Saving the mark read gives the same text back, byte for byte.
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }), text);
}

TEST_F(ChalkRecord, AMarkWithoutPointsIsSavedWithACountOfZero)
{
    Tchalk& mark = Tchalk::Create(form.chalks, 400, 317, form.chalk_pen, form);
    mark.x = 1.25L;
    mark.y = -3;
    const std::string text = written([&](TextWriter& f) { mark.save(f); });
    // Starting the search at size - 2 skips the final newline and finds the one before the last
    // line. That last line must be the count 0.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "0\n");
    Tchalk& back = load(text);
    EXPECT_EQ(back.bit_count(), 0);
    EXPECT_EQ(back.x, mark.x);
    EXPECT_EQ(back.y, mark.y);
}

TEST_F(ChalkRecord, EveryMarkReadIsAGroupOfItsOwn)
{
    // Two joined marks and one alone.
    for (int i = 0; i < 3; ++i)
        Tchalk::Create(form.chalks, i, i, form.chalk_pen, form);
    form.chalks[1].group = form.chalks[0].group;
    const std::string record = "0\n1\n 0 0\n1\n 1 1\n";
    for (int i = 0; i < 4; ++i)
        load(record);
    std::set<std::int32_t> groups;
    for (int i = 0; i < form.chalks.count(); ++i)
        groups.insert(form.chalks[i].group);
    // Three marks in two groups, plus four loads with a new group each, give 2 + 4 = 6 distinct
    // numbers.
    EXPECT_EQ(groups.size(), 6u);  // the joined pair shares one
}

TEST_F(ChalkRecord, ANewGroupNumberIsFreeEvenWhenTheLargestIsTaken)
{
    for (int i = 0; i < 3; ++i)
        Tchalk::Create(form.chalks, i, i, form.chalk_pen, form);
    form.chalks[0].group = INT_MAX;
    form.chalks[1].group = 0;
    form.chalks[2].group = 1;
    // A number one above the largest would overflow INT_MAX. Here 0 and 1 are taken, and 2 is the
    // number given, both by new_group and by Create.
    EXPECT_EQ(Tchalk::new_group(form.chalks), 2);
    EXPECT_EQ(Tchalk::Create(form.chalks, 0, 0, form.chalk_pen, form).group, 2);
}

TEST_F(ChalkRecord, DamagedRecordsFailAndAppendNothing)
{
    const std::string whole = "255\n2\n 0 0\n2\n 1 1\n 2 2\n";
    // Every cut of the whole record fails, as do the cases below: an oversized or negative count,
    // fewer points than the count, nan in a point, in the start or in the colour, and a width of
    // 101.
    std::vector<std::string> damaged = cut_at_every_line(whole);
    const char* const bad[] = {
        "255\n2\n 0 0\n1000001\n",
        "255\n2\n 0 0\n2000000000\n",
        "255\n2\n 0 0\n-1\n",
        "255\n2\n 0 0\n2\n 1 1\n",
        "255\n2\n 0 0\n2\n 1 nan\n 2 2\n",
        "255\n2\n nan 0\n0\n",
        "nan\n2\n 0 0\n0\n",
        "255\n101\n 0 0\n0\n",
    };
    damaged.insert(damaged.end(), std::begin(bad), std::end(bad));
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(load(text), EInOutError);
        // The list stays empty after each failure, so a failed load appends nothing.
        EXPECT_EQ(form.chalks.count(), 0);
    }
    // The uncut record loads with its two points, which shows the checks above do not reject a
    // good record.
    EXPECT_EQ(load(whole).bit_count(), 2);
}

} // namespace
