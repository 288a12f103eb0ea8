/*
 * Checks that the text routines end each string at its first zero character: length_to_zero counts
 * the characters before it, and each concat_strings form joins its arguments, each cut at its own
 * zero, into the result, replacing what the result held before.
 */
#include "mathlib/zero_terminated_text.h"

#include <gtest/gtest.h>

namespace {

// Puts a zero character between the two parts, so a test can show that everything after it is
// dropped.
QString with_zero(const char* before, const char* after)
{
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

TEST(ZeroTerminatedText, LengthToZero)
{
    EXPECT_EQ(length_to_zero(""), 0);
    EXPECT_EQ(length_to_zero("abc"), 3);
    EXPECT_EQ(length_to_zero(with_zero("ab", "cd")), 2);
    EXPECT_EQ(length_to_zero(with_zero("", "cd")), 0);
    EXPECT_EQ(length_to_zero(with_zero("abc", "")), 3);
}

TEST(ZeroTerminatedText, ConcatStopsEachPartAtItsZero)
{
    QString r = "old";
    concat_strings2(r, with_zero("ab", "x"), "cd");
    EXPECT_EQ(r, "abcd");
    concat_strings3(r, "a", with_zero("", "x"), "c");
    EXPECT_EQ(r, "ac");
    concat_strings4(r, "1", "2", "3", with_zero("4", "5"));
    EXPECT_EQ(r, "1234");
    concat_strings5(r, "1", "2", "3", "4", "5");
    EXPECT_EQ(r, "12345");
    concat_strings6(r, "<", "svg", " ", with_zero("x", "y"), "=", "1>");
    EXPECT_EQ(r, "<svg x=1>");
}

// The result is also passed as an input, so each input must be read as it stood before the result
// is overwritten.
TEST(ZeroTerminatedText, ResultMayBeAnArgument)
{
    QString r = "ab";
    concat_strings2(r, r, "c");
    EXPECT_EQ(r, "abc");
    // Both later arguments see the old "abc", giving "x" + "abc" + "abc".
    concat_strings3(r, "x", r, r);
    EXPECT_EQ(r, "xabcabc");
}

} // namespace
