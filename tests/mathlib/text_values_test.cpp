/*
 * Tests the fixed-width text form of reals and the line-based TextWriter and TextReader that carry
 * values through a stream. real_to_text gives 23 characters here: a sign or a blank, 15
 * significant digits and a signed four-digit exponent. NaN is written as zero and the infinities
 * as the largest finite magnitude. The writer throws EInOutError when its stream has failed. The
 * reader splits tokens at blanks and control characters, throws EInOutError on a token outside its
 * number grammar, and the next read then starts past that token.
 */
#include "mathlib/errors.h"
#include "mathlib/text_values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct WrittenReal {
    extended value;
    const char* text;
};

TEST(TextValues, RealsInTheTwentyThreeCharacterForm)
{
    // 9.99999999999999501 rounds up at the fifteenth digit and carries into the exponent, giving
    // E+0001; -0 loses its sign.
    const WrittenReal cases[] = {
        {1, " 1.00000000000000E+0000"},
        {-1, "-1.00000000000000E+0000"},
        {0, " 0.00000000000000E+0000"},
        {-0.0L, " 0.00000000000000E+0000"},
        {0.1L, " 1.00000000000000E-0001"},
        {-123.456L, "-1.23456000000000E+0002"},
        {2.0L / 3, " 6.66666666666667E-0001"},
        {9.99999999999999501L, " 1.00000000000000E+0001"},
        {1e-4000L, " 1.00000000000000E-4000"},
        {1e4900L, " 1.00000000000000E+4900"},
        {-1e2400L, "-1.00000000000000E+2400"},
        {LDBL_MAX, " 1.18973149535723E+4932"},
        {LDBL_TRUE_MIN, " 3.64519953188247E-4951"},
        {std::numeric_limits<extended>::quiet_NaN(), " 0.00000000000000E+0000"},
        {std::numeric_limits<extended>::infinity(), " 1.18973149535723E+4932"},
        {-std::numeric_limits<extended>::infinity(), "-1.18973149535723E+4932"},
    };
    for (const WrittenReal& c : cases) {
        const std::string text = real_to_text(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 23u);
    }
}

TEST(TextValues, WriterSeparatesValuesOfALineByOneBlank)
{
    std::ostringstream out;
    TextWriter w(out);
    w.write_int(-42);
    w.write_bool(true);
    w.write_bool(false);
    w.write_real(2.5L);
    w.end_line();
    w.write_line("a name with blanks");
    w.write_text(" ");
    w.write_real(1);
    w.write_real(-1);
    w.end_line();
    w.write_line("two\nlines\r");
    w.write_int(7);
    w.end_line();
    // A blank goes between consecutive numbers and flags, so a real's own leading blank makes two,
    // while write_text adds no blank before the real after it. write_line ends its line itself and
    // turns the embedded line feed and carriage return into blanks.
    EXPECT_EQ(out.str(), "-42 1 0  2.50000000000000E+0000\n"
                         "a name with blanks\n"
                         "  1.00000000000000E+0000 -1.00000000000000E+0000\n"
                         "two lines \n"
                         "7\n");
}

TEST(TextValues, WriterReportsAFailedStream)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    TextWriter w(out);
    EXPECT_THROW(w.write_int(1), EInOutError);
}

TEST(TextValues, RealsRoundTripWithinFifteenDigits)
{
    const extended values[] = {0.1L,        1,          -1,           123456789012345.0L,
                               1.5e-300L,   1e-4000L,   1e4900L,      -2.71828182845905L,
                               6.02214076e23L, 1e2400L, 0.000123L,   LDBL_MAX};
    for (extended v : values) {
        std::ostringstream out;
        TextWriter w(out);
        w.write_real(v);
        w.end_line();
        std::istringstream in(out.str());
        TextReader r(in);
        const extended back = r.read_real();
        // The text forms must match for every value. Exact equality holds as well because each of
        // these values is the nearest extended to its own 15-digit text.
        EXPECT_EQ(real_to_text(back), real_to_text(v));
        if (v != LDBL_MAX) { // its 15-digit form lies below it
            EXPECT_EQ(back, v) << out.str();
        }
    }
}

TEST(TextValues, ReaderSplitsNumbersAtControlCharactersAndBlanks)
{
    // Tab, carriage return, byte 0x01 and form feed all split tokens as a blank does, and a read
    // may go past line ends. read_line afterwards returns the rest of the current line, leading
    // blank included.
    std::istringstream in("  12\t-3\r\n 1.5E+0002\x01 7e-1\f+4\n\n 2.00000000000000E-0003 x");
    TextReader r(in);
    EXPECT_EQ(r.read_int(), 12);
    EXPECT_EQ(r.read_int(), -3);
    EXPECT_EQ(r.read_real(), 150);
    EXPECT_EQ(r.read_real(), 0.7L);
    EXPECT_EQ(r.read_int(), 4);
    EXPECT_EQ(r.read_real(), 0.002L);
    EXPECT_EQ(r.read_line(), " x");
    EXPECT_TRUE(r.eof());
}

TEST(TextValues, NumberAtTheEndReadsZero)
{
    // Once only blank text remains, both number readers give 0 instead of throwing, and read_line
    // at the end of input gives an empty string.
    std::istringstream in("5\n  \n");
    TextReader r(in);
    EXPECT_EQ(r.read_int(), 5);
    EXPECT_EQ(r.read_real(), 0);
    EXPECT_EQ(r.read_int(), 0);
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.read_line(), "");
    EXPECT_EQ(r.read_int(), 0);
}

TEST(TextValues, ReaderRefusesWhatTheGrammarDoesNot)
{
    const char* bad_reals[] = {"nan", "NaN", "inf", "-inf", "infinity", "0x1p3", "0x10", "$1F",
                               "1,5", "1.2.3", ".", "-", "+", "e5", "1e", "1e+", "1.5x", "--1",
                               "1e99999", "-1e5000"};
    for (const char* token : bad_reals) {
        // Each bad token is followed by 8 to show that, after the throw, the next read starts past
        // the bad token.
        std::istringstream in(std::string(token) + " 8");
        TextReader r(in);
        EXPECT_THROW(r.read_real(), EInOutError) << token;
        EXPECT_EQ(r.read_real(), 8) << "reading goes on after " << token;
    }
    // Integers must be plain decimal within the 32-bit int range; a fraction, an exponent, a hex
    // prefix or a trailing letter is refused.
    const char* bad_ints[] = {"1.0", "1e3", "0x10", "$10", "2147483648", "-2147483649", "nan", "-",
                              "12a"};
    for (const char* token : bad_ints) {
        std::istringstream in(token);
        TextReader r(in);
        EXPECT_THROW(r.read_int(), EInOutError) << token;
    }
}

TEST(TextValues, ReaderAcceptsTheGrammarsForms)
{
    struct Case {
        const char* token;
        extended value;
    };
    // A sign, a point at either end of the digits, and leading zeros are all accepted. An exponent
    // far below the range reads as 0, while one far above it is refused.
    const Case cases[] = {{"5", 5},        {"+5", 5},         {"-5.", -5},   {".5", 0.5L},
                          {"1E3", 1000},   {"1e-3", 0.001L},  {"-0", 0},     {"2.5E+0010", 2.5e10L},
                          {"1e-5000", 0},  {"00012.50", 12.5L}};
    for (const Case& c : cases) {
        std::istringstream in(c.token);
        TextReader r(in);
        EXPECT_EQ(r.read_real(), c.value) << c.token;
    }
    std::istringstream ints("2147483647 -2147483648 +0");
    TextReader r(ints);
    EXPECT_EQ(r.read_int(), 2147483647);
    EXPECT_EQ(r.read_int(), -2147483647 - 1);
    EXPECT_EQ(r.read_int(), 0);
}

TEST(TextValues, LinesEndAtLineFeedCarriageReturnOrBoth)
{
    // Carriage return, line feed and the pair of them each end one line. The empty line between
    // two line feeds reads as empty, and the last line needs no ending, after which eof holds.
    std::istringstream in("first\r\nsecond\rthird\n\nlast");
    TextReader r(in);
    EXPECT_EQ(r.read_line(), "first");
    EXPECT_EQ(r.read_line(), "second");
    EXPECT_EQ(r.read_line(), "third");
    EXPECT_EQ(r.read_line(), "");
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.read_line(), "last");
    EXPECT_TRUE(r.eof());
}

TEST(TextValues, SkipLineDropsTheRestOfARecordLine)
{
    std::istringstream in("1 2 extra words\r\n3 4\n5");
    TextReader r(in);
    EXPECT_EQ(r.read_int(), 1);
    // skip_line drops the rest of the current line, its ending included, so the next read starts
    // on the following line; at the end of input eof still holds afterwards.
    r.skip_line();
    EXPECT_EQ(r.read_int(), 3);
    EXPECT_EQ(r.read_int(), 4);
    r.skip_line();
    EXPECT_EQ(r.read_line(), "5");
    r.skip_line();
    EXPECT_TRUE(r.eof());
}

TEST(TextValues, NumberFollowedByStringOnTheNextLine)
{
    // a record reader takes its number and skips the rest of the line before a name
    std::istringstream in("12\ntimes new roman\n-8\n");
    TextReader r(in);
    EXPECT_EQ(r.read_int(), 12);
    r.skip_line();
    EXPECT_EQ(r.read_line(), "times new roman");
    EXPECT_EQ(r.read_int(), -8);
}

TEST(TextValues, OverlongTokenIsRefusedWithoutHanging)
{
    // A token of 100000 digits is refused and skipped whole, so the next read finds 3.
    std::istringstream in(std::string(100000, '1') + " 3");
    TextReader r(in);
    EXPECT_THROW(r.read_real(), EInOutError);
    EXPECT_EQ(r.read_int(), 3);
}

TEST(TextValues, WriterBlanksUnicodeLineBreaksToo)
{
    std::ostringstream out;
    TextWriter w(out);
    // The first three multibyte sequences each become one blank; the two later multibyte
    // characters are copied as they are.
    w.write_line("a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xC2\x85" "d \xC2\xB5 \xE2\x80\x94");
    EXPECT_EQ(out.str(), "a b c d \xC2\xB5 \xE2\x80\x94\n");  // other characters stay
}

TEST(TextValues, RecordVocabulary)
{
    std::istringstream in("7 rest\n 2.5 rest\n2\n0\n10\n11\n-1\n3\n4\n");
    TextReader r(in);
    // Each *_line reader takes one value and drops the rest of its line. read_count_line takes 0
    // up to its limit inclusive, read_index_line takes -1 up to one below its count, and a value
    // out of range throws EInOutError whose message is the name passed in.
    EXPECT_EQ(r.read_int_line(), 7);
    EXPECT_EQ(r.read_real_line(), 2.5L);
    EXPECT_TRUE(r.read_flag_line());
    EXPECT_FALSE(r.read_flag_line());
    EXPECT_EQ(r.read_count_line(10, "count"), 10);
    EXPECT_THROW(r.read_count_line(10, "count"), EInOutError);
    EXPECT_EQ(r.read_index_line(4, "index"), -1);
    EXPECT_EQ(r.read_index_line(4, "index"), 3);
    try {
        r.read_index_line(4, "index");
        ADD_FAILURE() << "an index beyond the count reads";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "index");
    }
    EXPECT_THROW(r.expect_line("ended"), EInOutError);

    std::istringstream negative("-1\n");
    EXPECT_THROW(TextReader(negative).read_count_line(10, "count"), EInOutError);
    std::istringstream blank_line("\n");
    // An empty line passes expect_line even though it does not read "ended".
    EXPECT_NO_THROW(TextReader(blank_line).expect_line("ended"));
}

} // namespace
