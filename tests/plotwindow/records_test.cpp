/*
 * Tests the text records that save and load pens, fonts, boxes and line equations through
 * TextWriter and TextReader. Each record test writes a value with written, checks the exact text,
 * then reads it back. Further cases feed hand-written text to show that each reader skips the rest
 * of a line after its numbers and throws EInOutError on values out of range. A pen record holds
 * only colour and width, and a font record only name, height and colour, so the other fields keep
 * their defaults on load.
 */
#include "plotwindow/records.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/lines.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::written;

// --- pen --------------------------------------------------------------------

TEST(PenRecord, ExactTextAndRoundTrip)
{
    const platform::Pen pen{platform::clAqua, 3, platform::psDot, platform::pmXor};
    const std::string text = written([&](TextWriter& f) { save_pen(f, pen); });
    EXPECT_EQ(text, "16776960\n3\n");

    // The extra line after the record shows that load_pen takes exactly its two lines and leaves
    // the next one unread.
    std::istringstream in(text + "next\n");
    TextReader file(in);
    platform::Pen back;  // black, width 1, solid, copy
    load_pen(file, back);
    EXPECT_EQ(back.colour, platform::clAqua);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.style, platform::psSolid);  // style and mode are not in the record
    EXPECT_EQ(back.mode, platform::pmCopy);
    EXPECT_EQ(file.read_line(), "next");
}

TEST(PenRecord, ReaderSkipsTheRestOfEachLine)
{
    // Each number is read from the start of its line and the rest of the line is thrown away, so
    // the words after 255 and 2 have no effect.
    std::istringstream in("255 ignored words\n2 more\nnext\n");
    TextReader file(in);
    platform::Pen pen;
    load_pen(file, pen);
    EXPECT_EQ(pen.colour, 255);
    EXPECT_EQ(pen.width, 2);
    EXPECT_EQ(file.read_line(), "next");
}

TEST(PenRecord, UnusableWidthFailsTheRead)
{
    // Width -1, 101, 2000000000 and a non-number all throw, and the pen keeps its blue colour, so
    // the colour read first is not stored on failure. Widths 0 and 100, the ends of the accepted
    // range, load.
    for (const char* text : {"255\n-1\n", "255\n101\n", "255\n2000000000\n", "255\nwide\n"}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        TextReader file(in);
        platform::Pen pen{platform::clBlue, 4, platform::psSolid, platform::pmCopy};
        EXPECT_THROW(load_pen(file, pen), EInOutError);
        EXPECT_EQ(pen.colour, platform::clBlue);
        EXPECT_EQ(pen.width, 4);
    }
    for (const char* text : {"255\n0\n", "255\n100\n"}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        TextReader file(in);
        platform::Pen pen;
        EXPECT_NO_THROW(load_pen(file, pen));
    }
}

// --- font -------------------------------------------------------------------

TEST(FontRecord, ExactTextAndRoundTrip)
{
    platform::Font font;
    font.name = "times new roman";
    font.height = -19;
    font.colour = platform::clRed;
    font.style = platform::fsBold;
    const std::string text = written([&](TextWriter& f) { save_font(f, font); });
    EXPECT_EQ(text, "times new roman\n-19\n255\n");

    std::istringstream in(text);
    TextReader file(in);
    platform::Font back;
    load_font(file, back);
    EXPECT_EQ(back.name, "times new roman");
    EXPECT_EQ(back.height, -19);
    EXPECT_EQ(back.colour, platform::clRed);
    EXPECT_EQ(back.style, 0u);  // the style is not in the record
}

TEST(FontRecord, NameIsTheWholeLineAfterThePreviousRecord)
{
    // The name is read as a whole line, trailing \r removed, so the previous number's line must
    // already be skipped; height and colour are then numbers whose line remainders are dropped.
    std::istringstream in("3 rest\ncomic sans MS\r\n14 x\n0\n");
    TextReader file(in);
    EXPECT_EQ(file.read_int(), 3);
    file.skip_line();
    platform::Font font;
    load_font(file, font);
    EXPECT_EQ(font.name, "comic sans MS");
    EXPECT_EQ(font.height, 14);
    EXPECT_EQ(font.colour, 0);
}

TEST(FontRecord, UnusableFontFailsTheRead)
{
    // Heights of plus or minus 1001, an empty name and a 256-character name all fail; the font
    // must still equal its state before the read.
    const std::vector<std::string> texts = {
        "arial\n1001\n0\n",
        "arial\n-1001\n0\n",
        "\n14\n0\n",
        std::string(256, 'a') + "\n14\n0\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        std::istringstream in(text);
        TextReader file(in);
        platform::Font font;
        const platform::Font before = font;
        EXPECT_THROW(load_font(file, font), EInOutError);
        EXPECT_EQ(font, before);
    }
}

// --- box --------------------------------------------------------------------

TEST(BoxRecord, ExactTextAndRoundTrip)
{
    // A box record is the four numbers on one line, then the tag; active is not stored and a
    // loaded box is always active.
    Tbox box(12, -3, 80, 20);
    box.tag = 7;
    box.active = false;
    const std::string text = written([&](TextWriter& f) { box.save(f); });
    EXPECT_EQ(text, "12 -3 80 20\n7\n");

    std::istringstream in(text);
    TextReader file(in);
    const Tbox back = Tbox::load(file);
    EXPECT_EQ(back.left, 12);
    EXPECT_EQ(back.top, -3);
    EXPECT_EQ(back.width, 80);
    EXPECT_EQ(back.height, 20);
    EXPECT_EQ(back.tag, 7);
    EXPECT_TRUE(back.active);
}

TEST(BoxRecord, NumbersMaySpanLinesAndTheRestOfALineIsSkipped)
{
    // The four box numbers may spread over lines. After the height the reader skips to the next
    // line, then reads the tag and skips its line.
    std::istringstream in("1\t2\n3 4 5 6\n9 junk\nnext\n");
    TextReader file(in);
    const Tbox box = Tbox::load(file);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.width, 3);
    EXPECT_EQ(box.height, 4);
    EXPECT_EQ(box.tag, 9);  // "5 6" was the rest of the line holding the height
    EXPECT_EQ(file.read_line(), "next");
}

TEST(BoxRecord, UnusableSizeOrPlaceFailsTheRead)
{
    // Each text breaks one limit: a negative width or height, a width or height too large, or a
    // left or top too far from zero.
    for (const char* text : {"0 0 -1 10\n1\n", "0 0 10 -1\n1\n", "0 0 100001 10\n1\n",
                             "0 0 10 2000000000\n1\n", "20000000 0 10 10\n1\n",
                             "0 -20000000 10 10\n1\n"}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        TextReader file(in);
        EXPECT_THROW(Tbox::load(file), EInOutError);
    }
}

// --- line equation ----------------------------------------------------------

TEST(LineRecord, ExactTextAndRoundTrip)
{
    Tymxc line;
    line.m = 2e9L;
    line.c = -0.5L;
    line.vertical = true;
    line.x_const = 1;
    // m and c share one line in a fixed exponent format, then come the vertical and degenerate
    // flags as integers, then x_const in the same format; 2e9 and -0.5 come back exactly.
    const std::string text = written([&](TextWriter& f) { line.save(f); });
    EXPECT_EQ(text,
              " 2.00000000000000E+0009 -5.00000000000000E-0001\n"
              "1\n"
              "0\n"
              " 1.00000000000000E+0000\n");

    std::istringstream in(text);
    TextReader file(in);
    const Tymxc back = Tymxc::load(file);
    EXPECT_EQ(back.m, 2e9L);
    EXPECT_EQ(back.c, -0.5L);
    EXPECT_TRUE(back.vertical);
    EXPECT_FALSE(back.degenerate);
    EXPECT_EQ(back.x_const, 1);
}

TEST(LineRecord, DegenerateRoundTrip)
{
    int err = 0;
    const Tymxc line(false, 0, 0, 1, 1, 1, 1, err);
    std::istringstream in(written([&](TextWriter& f) { line.save(f); }));
    TextReader file(in);
    const Tymxc back = Tymxc::load(file);
    EXPECT_TRUE(back.degenerate);
    EXPECT_FALSE(back.vertical);
}

TEST(LineRecord, AnyNonZeroFlagReadsAsTrue)
{
    struct Case {
        const char* text;
        bool vertical, degenerate;
    };
    // Flags are read as integers and any non-zero value, including 2 and -1, counts as true; plain
    // numbers such as 1 and 3 load too.
    const std::vector<Case> cases = {
        {"1 2\n2\n0\n3\n", true, false},
        {"1 2\n-1\n0\n3\n", true, false},
        {"1 2\n0\n7\n3\n", false, true},
        {"1 2\n0\n0\n3\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        TextReader file(in);
        const Tymxc line = Tymxc::load(file);
        EXPECT_EQ(line.vertical, c.vertical);
        EXPECT_EQ(line.degenerate, c.degenerate);
        EXPECT_EQ(line.m, 1);
        EXPECT_EQ(line.c, 2);
        EXPECT_EQ(line.x_const, 3);
    }
}

TEST(LineRecord, VerticalAndDegenerateTogetherFailsTheRead)
{
    // vertical and degenerate are both 1 here, which the constructor never produces, so load
    // throws.
    std::istringstream in("0 0\n1\n1\n0\n");
    TextReader file(in);
    EXPECT_THROW(Tymxc::load(file), EInOutError);
}

}  // namespace
