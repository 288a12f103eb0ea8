#include "editor_fixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

struct Edit {
    const char* keys;     // typed, then the editing commands
    const char* expected; // glyph notation, "|" at the cursor
};

class Editing : public EditorTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(Editing, GlyphsLinksAndCursor)
{
    support::ScriptedDialogs no_boxes;
    type(GetParam().keys);
    expect_state(GetParam().expected);
    EXPECT_TRUE(no_boxes.information_boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Backspace, Editing,
    ::testing::Values(
        Edit{"{del}", "|"}, Edit{"12{del}", "1|"}, Edit{"1+x{del}{del}", "1|"}, Edit{"{sin}{del}", "|"},
        Edit{"1{left}{del}", "|1"},
        // Brackets: a ")" goes and leaves its "(" unmatched, which can then go.
        Edit{"(1){del}", "(1|"}, Edit{"(1){del}{del}{del}", "|"},
        Edit{"(1{del}{del}", "|"},
        // Fraction, nCr, nPr: at the start of the second part the structure is
        // taken apart; at the start of the first part the cursor steps out.
        Edit{"a/b{left}{del}", "a|b"}, Edit{"12/34{left}{left}{del}", "12|34"},
        Edit{"5{C}2{left}{del}", "5|2"}, Edit{"5{P}{del}", "5|"}, Edit{"x+1/{del}", "x+1|"},
        Edit{"1/2{left}{left}{left}{del}", "|[1]/[2]"},
        Edit{"(1/2{left}{left}{left}{del}", "(|[1]/[2]"},
        // Power, log, modulus: the structure goes, its part's glyphs stay.
        Edit{"x^2{left}{del}", "x|2"}, Edit{"x^{del}", "x|"}, Edit{"{log}2{left}{del}", "|2"},
        Edit{"{log}2]8{left}{left}{left}{del}", "|28"}, Edit{"{abs}x{left}{del}", "|x"},
        // Root: at the start of the radicand back into the index; at the start
        // of the index the root goes.
        Edit{"{root}3]8{left}{del}", "{root}[3|][8]"}, Edit{"{root}3]8{left}{del}{left}{del}", "|38"},
        Edit{"{root}{del}", "|"},
        // Sum and product likewise.
        Edit{"{sum}k=1]5{left}{del}", "{sum}[k=1|][5]"}, Edit{"{sum}k{left}{del}", "|k"},
        Edit{"{prod}k=1]5]k{left}{left}{left}{del}", "{prod}[k=1|][5]k"},
        Edit{"{prod}k=1]5{left}{del}{left}{left}{left}{del}", "|k=15"},
        // Just after a structure's last part the cursor goes back into it, into
        // the innermost part when several end there.
        Edit{"x^2]{del}", "x^[2|]"}, Edit{"x^2^3]]{del}", "x^[2^[3|]]"}, Edit{"1/2]{del}", "[1]/[2|]"},
        Edit{"{root}]2]{del}", "{root}[][2|]"},
        // All clear.
        Edit{"12+x/y{AC}", "|"}, Edit{"{AC}", "|"}, Edit{"{sum}k{AC}3", "3|"}));

class EditingWrapped : public EditorTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(EditingWrapped, GlyphsLinksAndCursor)
{
    support::ScriptedDialogs no_boxes;
    type(GetParam().keys);
    expect_state_and_sound_links(GetParam().expected);
    EXPECT_TRUE(no_boxes.information_boxes().empty());
}

// A fraction that took a structure's part into its numerator: backspace at
// the numerator's start leaves the fraction and passes the power or modulus
// glyph, never resting between it and its part; a root or sum takes its parts
// apart wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    Backspace, EditingWrapped,
    ::testing::Values(Edit{"x^2]/3{left}{left}{left}{left}{left}{del}", "x|^[[2]]/[3]"},
                      Edit{"2x^2]/3{left}{left}{left}{left}{left}{del}{del}", "2|^[[2]]/[3]"},
                      Edit{"{abs}x]/2{left}{left}{left}{left}{left}{del}", "|{abs}[[x]]/[2]"},
                      Edit{"{abs}x]/2{left}{left}{left}{left}{left}{del}{right}", "{abs}[|[x]]/[2]"},
                      // Root and sum whose second part a fraction took in.
                      Edit{"{root}3]8]/2{left}{left}{left}{left}{del}", "{root}[3|][[8]]/[2]"},
                      Edit{"{root}3]8]/2{left}{left}{left}{left}{left}{left}{left}{del}", "|3[8]/[2]"},
                      Edit{"{sum}k=1]5]/2{left}{left}{left}{left}{del}", "{sum}[k=1|][[5]]/[2]"},
                      Edit{"{sum}k=1]5]/2{left}{left}{left}{left}{left}{left}{left}{left}{left}{del}", "|k=1[5]/[2]"}));

INSTANTIATE_TEST_SUITE_P(
    CursorMoves, Editing,
    ::testing::Values(
        Edit{"{left}", "|"}, Edit{"{right}", "|"}, Edit{"12{right}", "12|"}, Edit{"12{left}{left}{left}", "|12"},
        Edit{"12{left}{left}{right}", "1|2"},
        // Fractions: the places beside the bar are skipped.
        Edit{"1/2{left}", "[1]/[|2]"}, Edit{"1/2{left}{left}", "[1|]/[2]"}, Edit{"1/2{left}{left}{right}", "[1]/[|2]"},
        Edit{"1/2{left}{left}{left}{left}", "|[1]/[2]"}, Edit{"1/2{left}{left}{left}{left}{right}", "[|1]/[2]"},
        Edit{"1/2]{left}", "[1]/[2|]"}, Edit{"1/2{right}", "[1]/[2]|"},
        Edit{"5{C}2{left}{left}", "[5|]{C}[2]"}, Edit{"5{P}2{left}{left}{right}", "[5]{P}[|2]"},
        // Powers: never between the power glyph and its part.
        Edit{"x^2{left}", "x^[|2]"}, Edit{"x^2{left}{left}", "x|^[2]"}, Edit{"x^2{left}{left}{right}", "x^[|2]"},
        Edit{"x^2]{left}", "x^[2|]"},
        // Roots: never between the index and the radicand.
        Edit{"{root}3]8{left}", "{root}[3][|8]"}, Edit{"{root}3]8{left}{left}", "{root}[3|][8]"},
        Edit{"{root}3]8{left}{left}{right}", "{root}[3][|8]"}, Edit{"{root}3]8{left}{left}{left}{left}", "|{root}[3][8]"},
        Edit{"2{root}3]8{left}{left}{left}{left}{right}", "2{root}[|3][8]"},
        // Sums.
        Edit{"{sum}k=1]5]k{left}", "{sum}[k=1][5]|k"}, Edit{"{sum}k=1]5]k{left}{left}", "{sum}[k=1][5|]k"},
        Edit{"{sum}k=1]5]k{left}{left}{left}{left}", "{sum}[k=1|][5]k"},
        Edit{"{sum}k=1]5]k{left}{left}{left}{left}{right}", "{sum}[k=1][|5]k"},
        Edit{"{sum}k=1]5]k{left}{left}{left}{left}{left}{left}{left}{left}", "|{sum}[k=1][5]k"},
        Edit{"{sum}k=1]5]k{left}{left}{left}{left}{left}{left}{left}{left}{right}", "{sum}[|k=1][5]k"}));

INSTANTIATE_TEST_SUITE_P(
    JumpOverAndPushBack, Editing,
    ::testing::Values(
        Edit{"x^2]", "x^[2]|"}, Edit{"{log}2]", "{log}[2]|"}, Edit{"{abs}x]", "{abs}[x]|"},
        Edit{"1/2]", "[1]/[2]|"}, Edit{"5{C}2]", "[5]{C}[2]|"},
        Edit{"{root}3]", "{root}[3][|]"}, Edit{"{root}3]8]", "{root}[3][8]|"},
        Edit{"{sum}k=1]", "{sum}[k=1][|]"}, Edit{"{sum}k=1]5]", "{sum}[k=1][5]|"},
        Edit{"{prod}k=1]", "{prod}[k=1][|]"},
        // At the end of a fraction's first part the next resting place is in
        // the second part.
        Edit{"1/2{left}{left}]", "[1]/[|2]"}, Edit{"5{P}2{left}{left}]", "[5]{P}[|2]"},
        // "Jump over" acts only at the end of a part.
        Edit{"x^2{left}]", "x^[|2]"}, Edit{"12]", "12|"},
        // "Push back" widens the first part by the operand before it.
        Edit{"2+3/4[", "[2+3]/[4|]"}, Edit{"1*2+3/4[[", "[1*2+3]/[4|]"}, Edit{"2+3/4{left}{left}[", "[2+3|]/[4]"},
        Edit{"2+3{C}4[", "[2+3]{C}[4|]"}, Edit{"(1+x)-3/4[", "(1+x)[-3]/[4|]"},
        Edit{"(1+x)-3/4[[", "[(1+x)-3]/[4|]"}, Edit{"{sin}x+1/2[", "{sin}[x+1]/[2|]"}, Edit{"{sin}x+1/2[[", "[{sin}x+1]/[2|]"}));

// "Push back" is offered exactly where it can act without swallowing a relation.
TEST_F(EditorTest, PushBackAndJumpOverAreOfferedWhereTheyAct)
{
    const std::vector<std::tuple<const char*, bool, bool>> cases = {
        // keys, push back offered, jump over offered
        {"2+3/4", true, true},   {"y=3/4", false, true},     {"3/4", false, true},
        {"y=2+3/4[", false, true}, {"x^2", false, true},     {"2+3/4]", false, false},
        {"12", false, false},    {"{sum}k=1]2*k/3", true, true}, {"y<2+3/4", true, true},
        {"(1+3/4", true, true}, {"2+3{C}4", true, true},    {"{root}3", false, true},
        {"1+({sum}k=1]5]k)/2", true, true}, {"y=({sum}k=1]5]k)/2", false, true},
    };
    for (const auto& [keys, push, jump] : cases) {
        formula.clear_hyglifs();
        editor.cursor = 0;
        type(keys);
        EXPECT_EQ(editor.can_push_back(), push) << keys;
        EXPECT_EQ(editor.can_jump_over(), jump) << keys;
    }
}

TEST_F(EditorTest, OpenBracketWithItsCloseBracketStays)
{
    type("(1){left}{left}");
    ASSERT_EQ(state(), "(|1)");
    support::ScriptedDialogs script;
    script.expect_information_box(233);
    editor.delClick();
    script.verify();
    expect_state("(|1)");
    EXPECT_EQ(script.information_boxes().at(0).message, "You cannot leave a close bracket");
}

TEST_F(EditorTest, EveryCursorPlaceReachedByMovingIsAllowed)
{
    type("y=2+1/x^2]]+{root}3]x]-{sum}k=1]5]k{C}2]+{log}2]x+{abs}x]");
    const int n = formula.hyglif_count;
    std::vector<int> right, left;
    editor.cursor = 0;
    for (int i = 0; i <= n; ++i) {
        right.push_back(editor.cursor);
        EXPECT_FALSE(editor.forbidden_cursor_position(editor.cursor)) << editor.cursor;
        editor.forwardsClick();
    }
    EXPECT_EQ(editor.cursor, n);
    for (int i = 0; i <= n; ++i) {
        left.push_back(editor.cursor);
        EXPECT_FALSE(editor.forbidden_cursor_position(editor.cursor)) << editor.cursor;
        editor.backwardClick();
    }
    EXPECT_EQ(editor.cursor, 0);
    // Right and left stop at the same places.
    std::vector<int> right_stops(right.begin(), std::unique(right.begin(), right.end()));
    std::vector<int> left_stops(left.begin(), std::unique(left.begin(), left.end()));
    std::reverse(left_stops.begin(), left_stops.end());
    EXPECT_EQ(right_stops, left_stops);
}

} // namespace
