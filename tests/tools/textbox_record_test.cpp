/*
 * Checks the text box record apart from drawing: creation through Tbox_textbox::Create, the font
 * name table, and the text that save writes and load reads back. Each test uses the form from
 * RecordFormTest, so a created or loaded box is appended to form.textboxes, and the tests read its
 * index and the list's count. Saving writes the current layout, whose third line is 987654321 and
 * whose fourth line holds the whole style. Load also accepts the older layout, which has only a
 * font height there, and fills in the rest of the style with defaults. Damaged input must throw
 * EInOutError and leave both the list and form.next_tag untouched.
 */
#include "tools/textbox.h"

#include "mathlib/errors.h"
#include "support/record_form.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::cut_at_every_line;
using support::read_text;
using support::written;

class TextboxRecord : public support::RecordFormTest {
protected:
    // Feeds the text to Tbox_textbox::load through read_text, reading into this fixture's form;
    // the returned reference points into form.textboxes.
    Tbox_textbox& load(const std::string& text)
    {
        return read_text(text, [&](TextReader& f) -> Tbox_textbox& { return Tbox_textbox::load(form.textboxes, form, f); });
    }

    // Every field set here differs from a default Ttextbox_style, so a round trip that dropped or
    // swapped a field would show. Italic stays false, so the flags "1 0 1" also check their order.
    static Ttextbox_style some_style()
    {
        Ttextbox_style s;
        s.font_height = 24;
        s.text_colour = platform::clRed;
        s.font_index = 2;
        s.frame_colour = platform::clNavy;
        s.frame_width = 3;
        s.back_colour = platform::clYellow;
        s.bold = true;
        s.underline = true;
        s.margin_x = 4;
        s.margin_y = 5;
        return s;
    }
};

TEST_F(TextboxRecord, CreatingCopiesLinesAndStyleAndTakesTheNextNumber)
{
    std::int32_t next_tag = 4;
    const std::vector<std::string> lines{"first", "", "third"};
    // x and y become left and top, and width stays 0 because no draw has measured the text yet.
    // The tag is taken from next_tag, which is then increased by one (4 becomes 5).
    Tbox_textbox& box = Tbox_textbox::Create(form.textboxes, 100, 120, lines, some_style(), form, next_tag);
    EXPECT_EQ(box.box.left, 100);
    EXPECT_EQ(box.box.top, 120);
    EXPECT_EQ(box.box.width, 0);
    EXPECT_EQ(box.box.tag, 4);
    EXPECT_EQ(next_tag, 5);
    EXPECT_EQ(box.lines, lines);
    EXPECT_EQ(box.style(), some_style());
    EXPECT_EQ(box.form, &form);
    EXPECT_EQ(form.textboxes.count(), 1);
}

TEST_F(TextboxRecord, FontNames)
{
    // Indexes 0 to 2 have names; any other index, negative included, gives an empty name.
    EXPECT_EQ(Tbox_textbox::font_name(0), "times new roman");
    EXPECT_EQ(Tbox_textbox::font_name(1), "arial");
    EXPECT_EQ(Tbox_textbox::font_name(2), "comic sans MS");
    EXPECT_EQ(Tbox_textbox::font_name(5), "");
    EXPECT_EQ(Tbox_textbox::font_name(-1), "");
}

TEST_F(TextboxRecord, CurrentLayoutTextAndRoundTrip)
{
    std::int32_t next_tag = 1;
    Tbox_textbox& box =
        Tbox_textbox::Create(form.textboxes, 100, 100, {"Area of the  circle", "", "r = 2 \xC2\xB5m"}, some_style(),
                             form, next_tag);
    // Sets the size by hand, since no draw runs here and Create left the width at 0.
    box.box = Tbox(100, 100, 80, 40);
    box.box.tag = 6;
    const std::string text = written([&](TextWriter& f) { box.save(f); });
    // The style line runs font_height, text_colour, font_index, frame_colour, frame_width,
    // back_colour, bold, italic, underline, margin_x, margin_y. So some_style gives 24, clRed as
    // 255, 2, clNavy as 8388608, 3, clYellow as 65535, then 1 0 1 and 4 5. The count 3 comes
    // before the lines, and the empty line and the doubled spaces are kept as they are.
    EXPECT_EQ(text, "100 100 80 40\n"
                    "6\n"
                    "987654321\n"
                    "24 255 2 8388608 3 65535 1 0 1 4 5\n"
                    "3\n"
                    "Area of the  circle\n"
                    "\n"
                    "r = 2 \xC2\xB5m\n");

    // Loading keeps the stored tag 6 and takes no number from form.next_tag, which must still be
    // 30 afterwards.
    form.next_tag = 30;
    Tbox_textbox& back = load(text);
    // The loaded box is appended after the created one, so its index is 1, and saving it again
    // must give the same text byte for byte.
    EXPECT_EQ(back.index(), 1);
    EXPECT_EQ(back.box.left, 100);
    EXPECT_EQ(back.box.height, 40);
    EXPECT_EQ(back.box.tag, 6);
    EXPECT_TRUE(back.box.active);
    EXPECT_EQ(back.style(), some_style());
    EXPECT_EQ(back.lines, box.lines);
    EXPECT_EQ(form.next_tag, 30);
    EXPECT_EQ(written([&](TextWriter& f) { back.save(f); }), text);
}

TEST_F(TextboxRecord, ABoxWithoutLinesRoundTrips)
{
    std::int32_t next_tag = 1;
    Tbox_textbox& box = Tbox_textbox::Create(form.textboxes, 0, 0, {}, Ttextbox_style{}, form, next_tag);
    const std::string text = written([&](TextWriter& f) { box.save(f); });
    // A default style writes font height 16, frame width 1 and back colour 16777215, with every
    // other value 0. Then comes a count of 0 with no lines after it.
    EXPECT_EQ(text, "0 0 0 0\n1\n987654321\n16 0 0 0 1 16777215 0 0 0 0 0\n0\n");
    EXPECT_TRUE(load(text).lines.empty());
}

TEST_F(TextboxRecord, LineBreaksInsideALineAreWrittenAsBlanks)
{
    std::int32_t next_tag = 1;
    Tbox_textbox& box = Tbox_textbox::Create(
        form.textboxes, 0, 0, {"one\rtwo", "pasted\xE2\x80\xA8line", "para\xE2\x80\xA9graph", "next\xC2\x85line", "end"},
        Ttextbox_style{}, form, next_tag);
    const std::string text = written([&](TextWriter& f) { box.save(f); });
    // The appended "after" line lies past the five counted lines, so it must not be read. Getting
    // exactly five lines back shows that the carriage return and the multibyte break sequences
    // were each written as one space instead of splitting a line.
    Tbox_textbox& back = load(text + "after\n");
    EXPECT_EQ(back.lines, (std::vector<std::string>{"one two", "pasted line", "para graph", "next line", "end"}));
}

TEST_F(TextboxRecord, OlderLayoutTakesItsDefaults)
{
    // Older layout: the third line is the font height 18, followed by the count 2 and the lines.
    // The leading spaces of "  world" are kept.
    Tbox_textbox& box = load("10 20 30 40\n3\n18\n2\nHello\n  world\n");
    EXPECT_EQ(box.box.left, 10);
    EXPECT_EQ(box.box.tag, 3);
    EXPECT_EQ(box.font_height, 18);
    EXPECT_EQ(box.text_colour, 0);
    EXPECT_EQ(box.font_index, 0);
    EXPECT_EQ(box.frame_colour, 0);
    EXPECT_EQ(box.frame_width, 1);
    EXPECT_EQ(box.back_colour, 15);  // red 15: not white
    EXPECT_EQ(box.margin_x, 0);
    EXPECT_EQ(box.margin_y, 0);
    EXPECT_FALSE(box.bold);
    EXPECT_FALSE(box.italic);
    EXPECT_FALSE(box.underline);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"Hello", "  world"}));
    // Saving writes the current layout.
    EXPECT_EQ(written([&](TextWriter& f) { box.save(f); }),
              "10 20 30 40\n3\n987654321\n18 0 0 0 1 15 0 0 0 0 0\n2\nHello\n  world\n");
}

// Each flag is true only for the value 1; 2, 0 and -1 all read as false.
TEST_F(TextboxRecord, AStyleFlagIsSetOnlyByOne)
{
    struct Case {
        const char* flags;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {"1 1 1", true, true, true},
        {"2 1 0", false, true, false},
        {"0 -1 1", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The three flags take the seventh to ninth places of the style line, between back colour
        // 0 and the two margins.
        Tbox_textbox& box =
            load(std::string("0 0 0 0\n1\n987654321\n16 0 0 0 1 0 ") + c.flags + " 0 0\n0\n");
        EXPECT_EQ(box.bold, c.bold);
        EXPECT_EQ(box.italic, c.italic);
        EXPECT_EQ(box.underline, c.underline);
    }
}

// The record keeps the style as stored; drawing and the editor bring it
// into the editor's ranges.
TEST_F(TextboxRecord, StyleValuesAreKeptAndBoundWhereUsed)
{
    struct Case {
        const char* name;
        const char* values;  // font_height text font frame width back b i u margin_x margin_y
        Ttextbox_style expected;
    };
    const auto style = [](int height, int text, int font, int frame, int width, int back, int mx, int my) {
        Ttextbox_style s;
        s.font_height = height;
        s.text_colour = text;
        s.font_index = font;
        s.frame_colour = frame;
        s.frame_width = width;
        s.back_colour = back;
        s.margin_x = mx;
        s.margin_y = my;
        return s;
    };
    // limit_to_editor_ranges holds font height to 6..256, frame width to 0..50 and margins to
    // 0..1000. It keeps the font index as stored, so 5 and -1 pass. It keeps the low 24 bits of
    // each colour, so -1 becomes 0xFFFFFF and 16777216 becomes 0.
    const Case cases[] = {
        {"within the ranges", "6 1 5 2 50 3 0 0 0 0 1000", style(6, 1, 5, 2, 50, 3, 0, 1000)},
        {"small font, no frame", "5 0 0 0 0 0 0 0 0 0 0", style(6, 0, 0, 0, 0, 0, 0, 0)},
        {"large font, wide frame", "257 0 0 0 51 0 0 0 0 0 0", style(256, 0, 0, 0, 50, 0, 0, 0)},
        {"negative values", "-16 0 -1 0 -3 0 0 0 0 -7 -2147483648", style(6, 0, -1, 0, 0, 0, 0, 0)},
        {"huge margins", "16 0 0 0 1 0 0 0 0 2000000000 1001", style(16, 0, 0, 0, 1, 0, 1000, 1000)},
        {"colours beyond 24 bits", "16 -1 0 16777216 1 2147483647 0 0 0 0 0",
         style(16, 0xFFFFFF, 0, 0, 1, 0xFFFFFF, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each record must save back exactly as read, even with values outside the editor's
        // ranges; only limit_to_editor_ranges changes them.
        const std::string record = std::string("0 0 0 0\n1\n987654321\n") + c.values + "\n0\n";
        Tbox_textbox& box = load(record);
        EXPECT_EQ(written([&](TextWriter& f) { box.save(f); }), record);
        Ttextbox_style bound = box.style();
        bound.limit_to_editor_ranges();
        EXPECT_EQ(bound, c.expected);
    }
    // The older layout likewise keeps an out-of-range font height as stored.
    for (const int height : {2, -20, 900}) {  // the older layout too
        Tbox_textbox& box = load("0 0 0 0\n1\n" + std::to_string(height) + "\n0\n");
        EXPECT_EQ(box.font_height, height);
    }
}

TEST_F(TextboxRecord, DamagedRecordsFailAndAppendNothing)
{
    const std::string current = "1 2 3 4\n5\n987654321\n16 0 0 0 1 0 0 0 0 0 0\n2\nline one\nline two\n";
    const std::string older = "1 2 3 4\n5\n16\n2\nline one\nline two\n";
    // Every cut of either layout at a line boundary counts as damaged. So do counts past the limit
    // or below zero, nan or fractional numbers, and a negative size.
    std::vector<std::string> damaged = cut_at_every_line(current);
    for (const std::string& text : cut_at_every_line(older))
        damaged.push_back(text);
    const char* const bad[] = {
        "1 2 3 4\n5\n987654321\n16 0 0 0 1 0 0 0 0 0 0\n10001\n",
        "1 2 3 4\n5\n987654321\n16 0 0 0 1 0 0 0 0 0 0\n2000000000\n",
        "1 2 3 4\n5\n987654321\n16 0 0 0 1 0 0 0 0 0 0\n-1\n",
        "1 2 3 4\n5\n16\n2000000000\n",
        "1 2 3 4\n5\n987654321\nnan 0 0 0 1 0 0 0 0 0 0\n0\n",
        "1 2 3 4\n5\n987654321\n16 0 0 0 1 0 0 0 0 0 1.5\n0\n",
        "1 2 3 4\n5\nnan\n0\n",
        "1 2 3 4\n5\n16\nnan\n",
        "1 2 3 -4\n5\n16\n0\n",
    };
    damaged.insert(damaged.end(), std::begin(bad), std::end(bad));
    // A failing load must not use up a tag number, so next_tag is compared once all cases have
    // run.
    const std::int32_t next_tag = form.next_tag;
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(load(text), EInOutError);
        EXPECT_EQ(form.textboxes.count(), 0);
    }
    EXPECT_EQ(form.next_tag, next_tag);
    // The largest count reads.
    std::string many = "1 2 3 4\n5\n16\n10000\n";
    // line_limit lines (10000, as the size check shows) still load, while the count 10001 above
    // fails.
    for (int i = 0; i < Tbox_textbox::line_limit; ++i)
        many += "x\n";
    EXPECT_EQ(load(many).lines.size(), 10000u);
}

} // namespace
