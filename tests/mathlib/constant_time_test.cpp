/*
 * Checks equal_in_constant_time against plain equality on a table of equal and unequal pairs, each
 * tried in both argument orders.
 */
#include "mathlib/constant_time.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(EqualInConstantTime, AgreesWithPlainComparison)
{
    // A 64-character digest with one-byte changes at its first, middle and last position, plus a
    // prefix and a longer copy, places the difference anywhere.
    const std::string digest(64, 'a');
    const std::string longer = digest + "a";
    std::string first = digest, last = digest, middle = digest;
    first.front() = 'b';
    last.back() = 'b';
    middle[31] = '0';
    struct Case {
        const char* name;
        std::string_view a, b;
        bool equal;
    };
    // The sv literals keep embedded zero bytes, so "abc" and "abc\0" differ in length; read as C
    // strings they would look equal.
    const Case cases[] = {
        {"equal", digest, digest, true},
        {"both empty", "", "", true},
        {"first byte", first, digest, false},
        {"last byte", digest, last, false},
        {"middle byte", middle, digest, false},
        {"one empty", "", digest, false},
        {"other empty", digest, "", false},
        {"prefix", std::string_view(digest).substr(0, 63), digest, false},
        {"one byte longer", longer, digest, false},
        {"zero byte at the end", "abc"sv, "abc\0"sv, false},
        {"behind a zero byte", "ab\0c"sv, "ab\0d"sv, false},
        {"high bit", "\x80"sv, "\x00"sv, false},
        {"equal with zero bytes", "a\0\0b"sv, "a\0\0b"sv, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(equal_in_constant_time(c.a, c.b), c.equal);
        EXPECT_EQ(equal_in_constant_time(c.b, c.a), c.equal);
        EXPECT_EQ(c.a == c.b, c.equal);  // the table itself
    }
}

} // namespace
