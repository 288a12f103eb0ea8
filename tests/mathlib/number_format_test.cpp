/*
 * Tests the general number formatter and the edit-box parsers against fixed expected text and
 * values. format_general_with takes the value, a count of significant digits, the decimal
 * separator and an optional minimum exponent width. format_general and format_general_qs take the
 * separator from QLocale's default, so a test that changes the default sets it back to the C
 * locale before it ends. edit_to_real and edit_to_int throw EConvertError on text they refuse,
 * while try_edit_to_real reports a refusal through its result and leaves its output as it was.
 */
#include "mathlib/errors.h"
#include "mathlib/number_format.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

struct FormatCase {
    extended x;
    int precision;
    const char* text;
};

TEST(GeneralFormat, FixedAndScientific)
{
    // Precision counts significant digits: 12345 at 4 gives 1.235E4, and 9999.6 rounds up to
    // 10000, which is written 1E4. Fixed form reaches down to 0.0001; smaller values switch to an
    // exponent (9.999E-5). Trailing zeros are dropped, -0 prints as 0, and precision is held
    // between 2 and 18, as the cases at 1 and 40 show.
    const FormatCase cases[] = {
        {123456, 4, "1.235E5"},
        {0.00002L, 4, "2E-5"},
        {0, 4, "0"},
        {-0.0L, 4, "0"},
        {1, 4, "1"},
        {-2.5L, 4, "-2.5"},
        {1234, 4, "1234"},
        {12345, 4, "1.235E4"},
        {9999.6L, 4, "1E4"},
        {0.0001L, 4, "0.0001"},
        {0.00012345L, 4, "0.0001235"},
        {0.000099999L, 4, "0.0001"},
        {0.00009999L, 4, "9.999E-5"},
        {-0.00002L, 4, "-2E-5"},
        {100, 4, "100"},
        {1e10L, 4, "1E10"},
        {1.5e-300L, 4, "1.5E-300"},
        {1e4900L, 6, "1E4900"},
        {3.14159265358979L, 6, "3.14159"},
        {3.14159265358979L, 1, "3.1"},   // precision limited to 2
        {3.14159265358979323846L, 40, "3.14159265358979324"}, // and to 18
        {1.0L / 3, 15, "0.333333333333333"},
        {2.0L / 3, 10, "0.6666666667"},
        {123.456L, 10, "123.456"},
        {-1e-7L, 5, "-1E-7"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format_general_with(c.x, c.precision, "."), c.text)
            << static_cast<double>(c.x) << " p=" << c.precision;
}

TEST(GeneralFormat, SeparatorExponentDigitsAndNonFinite)
{
    EXPECT_EQ(format_general_with(2.5L, 4, ","), "2,5");
    EXPECT_EQ(format_general_with(123456, 4, ","), "1,235E5");
    // The fourth argument pads the exponent to two digits (E05, E-05) but never shortens a longer
    // one, as 1E123 shows; a fixed result such as 12.5 carries no exponent.
    EXPECT_EQ(format_general_with(123456, 5, ".", 2), "1.2346E05");
    EXPECT_EQ(format_general_with(0.00002L, 5, ".", 2), "2E-05");
    EXPECT_EQ(format_general_with(1e123L, 5, ".", 2), "1E123");
    EXPECT_EQ(format_general_with(12.5L, 5, ".", 2), "12.5");
    EXPECT_EQ(format_general_with(std::numeric_limits<extended>::quiet_NaN(), 4, "."), "NAN");
    EXPECT_EQ(format_general_with(std::numeric_limits<extended>::infinity(), 4, "."), "INF");
    EXPECT_EQ(format_general_with(-std::numeric_limits<extended>::infinity(), 4, "."), "-INF");
}

TEST(GeneralFormat, FollowsTheUserLocale)
{
    EXPECT_EQ(format_general(2.5L, 4), "2.5");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(format_general(2.5L, 4), "2,5");
    EXPECT_EQ(format_general_qs(0.00002L, 4), QString("2E-5"));
    // Setting the C locale back keeps the comma separator out of the later tests, which expect a
    // point.
    QLocale::setDefault(QLocale::c());
}

TEST(EditBoxes, ParseInTheUserLocale)
{
    struct Case {
        const char* text;
        extended value;
    };
    const Case cases[] = {{"2.5", 2.5L},   {"  -3 ", -3},  {"1e3", 1000}, {"+0.125", 0.125L},
                          {"1.5E-4000", 1.5e-4000L},       {"0.1", 0.1L}};
    for (const Case& c : cases)
        EXPECT_EQ(edit_to_real(QString(c.text)), c.value) << c.text;
    // Each of these must throw and must leave try_edit_to_real's output at 7. They include empty
    // and blank text, words for non-finite values, a hex prefix, a comma under the C locale, and
    // an exponent beyond the extended range.
    const char* refused[] = {"", "  ", "abc", "nan", "inf", "-infinity", "0x10", "1,5", "1.2.3",
                             "1e99999", "2 3", "1.5e"};
    for (const char* text : refused) {
        EXPECT_THROW(edit_to_real(QString(text)), EConvertError) << text;
        extended v = 7;
        EXPECT_FALSE(try_edit_to_real(QString(text), v)) << text;
        EXPECT_EQ(v, 7);
    }
    try {
        edit_to_real(QString("abc"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(EditBoxes, DecimalCommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(edit_to_real(QString("2,5")), 2.5L);
    EXPECT_EQ(edit_to_real(QString("-1,25E2")), -125);
    EXPECT_THROW(edit_to_real(QString("2.5")), EConvertError);
    QLocale::setDefault(QLocale::c());
}

TEST(EditBoxes, Integers)
{
    EXPECT_EQ(edit_to_int(QString(" 42 ")), 42);
    EXPECT_EQ(edit_to_int(QString("-7")), -7);
    EXPECT_THROW(edit_to_int(QString("4.0")), EConvertError);
    EXPECT_THROW(edit_to_int(QString("3000000000")), EConvertError);
    EXPECT_THROW(edit_to_int(QString("")), EConvertError);
    EXPECT_THROW(edit_to_int(QString("$10")), EConvertError);
}

} // namespace
