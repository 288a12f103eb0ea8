#include "editor_fixture.h"

#include "support/glyph_notation.h"

#include <utility>
#include <vector>

namespace {

struct Typed {
    const char* keys;
    const char* expected; // glyph notation, "|" at the cursor
};

class Inserting : public EditorTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(Inserting, GlyphsLinksAndCursor)
{
    support::ScriptedDialogs no_boxes;
    type(GetParam().keys);
    expect_state(GetParam().expected);
    EXPECT_TRUE(no_boxes.information_boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Inserting,
    ::testing::Values(
        Typed{"1", "1|"}, Typed{"1234567890", "1234567890|"}, Typed{"12.5", "12.5|"},
        Typed{"1+2", "1+2|"}, Typed{"1-2", "1-2|"}, Typed{"x*2", "x*2|"}, Typed{"3!", "3!|"},
        Typed{"+", "+|"}, Typed{"-x", "-x|"}, Typed{"x<+1", "x<+1|"},
        Typed{"y=x", "y=x|"}, Typed{"y<x", "y<x|"}, Typed{"y>x", "y>x|"}, Typed{"y<=x", "y<=x|"},
        Typed{"y>=x", "y>=x|"},
        Typed{"{sin}x", "{sin}x|"}, Typed{"{cos}{tan}", "{cos}{tan}|"}, Typed{"{sinh}{cosh}{tanh}", "{sinh}{cosh}{tanh}|"},
        Typed{"{asin}{acos}{atan}", "{asin}{acos}{atan}|"}, Typed{"{asinh}{acosh}{atanh}", "{asinh}{acosh}{atanh}|"},
        Typed{"{ln}{int}", "{ln}{int}|"}, Typed{"{pi}{e}", "{pi}{e}|"}, Typed{"{dydx}={d2ydx2}", "{dydx}={d2ydx2}|"},
        Typed{"{x}{y}{R}{q}{t}", "xyRqt|"}, Typed{"abcdikrn", "abcdikrn|"},
        // Fraction: the operand before the cursor becomes the numerator.
        Typed{"1/", "[1]/[|]"}, Typed{"12/3", "[12]/[3|]"}, Typed{"2+3/4", "2+[3]/[4|]"},
        Typed{"x/", "[x]/[|]"}, Typed{"{pi}/", "[{pi}]/[|]"},
        Typed{"(1+x)/", "[(1+x)]/[|]"}, Typed{"1/2]/", "[[1]/[2]]/[|]"}, Typed{"{sin}x/", "{sin}[x]/[|]"},
        // Power, root, log, modulus: the cursor goes into the first part.
        Typed{"x^", "x^[|]"}, Typed{"x^2", "x^[2|]"}, Typed{"x^2]+1", "x^[2]+1|"},
        Typed{"{root}", "{root}[|][]"}, Typed{"{root}3", "{root}[3|][]"}, Typed{"{root}]9", "{root}[][9|]"},
        Typed{"{log}", "{log}[|]"}, Typed{"{log}2]8", "{log}[2]8|"},
        Typed{"{abs}", "{abs}[|]"}, Typed{"{abs}x]", "{abs}[x]|"},
        // nCr and nPr take the operand before the cursor.
        Typed{"x{C}", "[x]{C}[|]"}, Typed{"5{P}2", "[5]{P}[2|]"}, Typed{"2+5{C}", "2+[5]{C}[|]"},
        Typed{"x^2]{C}", "[x^[2]]{C}[|]"}, Typed{"{abs}x]{P}", "[{abs}[x]]{P}[|]"}, Typed{"{C}", "|"},
        Typed{"5{C}2]{P}", "[[5]{C}[2]]{P}[|]"},
        // Sum and product: control variable and start, upper limit, then the summand.
        Typed{"{sum}", "{sum}[|][]"}, Typed{"{sum}k=1]5]k", "{sum}[k=1][5]k|"}, Typed{"{prod}", "{prod}[|][]"},
        // Brackets.
        Typed{"(", "(|"}, Typed{"(1)", "(1)|"}, Typed{"((1)", "((1)|"}, Typed{"((1))", "((1))|"},
        Typed{"(1)+(2", "(1)+(2|"},
        // ")" passes whole parts before it on its way to the "(".
        Typed{"(x^2])", "(x^[2])|"}, Typed{"(1+2/3])", "(1+[2]/[3])|"}, Typed{"({root}]4])", "({root}[][4])|"},
        Typed{"x^(2)", "x^[(2)|]"}));

class Refusing : public EditorTest, public ::testing::WithParamInterface<std::tuple<const char*, int, const char*>> {};

// The last command is refused with its box; the formula stays as it was.
TEST_P(Refusing, ShowsItsBox)
{
    const auto& [keys, box, expected] = GetParam();
    support::ScriptedDialogs script;
    script.expect_information_box(box);
    type(keys);
    expect_state(expected);
    script.verify();
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{box});
}

INSTANTIATE_TEST_SUITE_P(
    Operators, Refusing,
    ::testing::Values(
        std::make_tuple("(+", 205, "(|"), std::make_tuple("{root}+", 205, "{root}[|][]"),
        std::make_tuple("1++", 205, "1+|"), std::make_tuple("{sin}+", 205, "{sin}|"),
        std::make_tuple("{log}2]+", 205, "{log}[2]|"), std::make_tuple("{int}+", 205, "{int}|"),
        std::make_tuple("1-*", 227, "1-|"), std::make_tuple("(*", 227, "(|"),
        std::make_tuple("(=", 226, "(|"), std::make_tuple("y==", 226, "y=|"), std::make_tuple("{cos}=", 226, "{cos}|"),
        std::make_tuple("(/", 207, "(|"), std::make_tuple("1+/", 207, "1+|"), std::make_tuple("y=/", 207, "y=|"),
        std::make_tuple("/", 208, "|"),
        std::make_tuple("1+^", 210, "1+|"), std::make_tuple("1-^", 210, "1-|"), std::make_tuple("1*^", 210, "1*|"),
        std::make_tuple("1/2]^", 209, "[1]/[2]|"), std::make_tuple("{root}]4]^", 209, "{root}[][4]|"),
        std::make_tuple("5{C}2]^", 209, "[5]{C}[2]|"),
        std::make_tuple(")", 232, "|"), std::make_tuple("1)", 232, "1|"), std::make_tuple("(1))", 232, "(1)|"),
        // A ")" never pairs with a "(" outside its part, nor inside a part before it.
        std::make_tuple("(x^2)", 232, "(x^[2|]"), std::make_tuple("(1+2/)", 232, "(1+[2]/[|]")));

TEST_F(EditorTest, PowerAfterAFractionsNumeratorIsItsExponent)
{
    // Divide right after x^2: only the exponent part becomes the numerator.
    type("x^2]/3");
    EXPECT_EQ(state(), "x^[[2]]/[3|]");
    const Thyglif& power = formula.hyglif_at(1);
    EXPECT_EQ(power.code, glyph::power);
    const Thyglif& numerator = formula.hyglif_at(2);
    EXPECT_EQ(numerator.partner, 6);
    EXPECT_EQ(numerator.owner, 7);
    EXPECT_EQ(numerator.part, 1);
    const Thyglif& exponent = formula.hyglif_at(3);
    EXPECT_EQ(exponent.partner, 5);
    EXPECT_EQ(exponent.owner, 1);
    EXPECT_EQ(formula.hyglif_at(6).partner, 2);
    EXPECT_EQ(formula.hyglif_at(8).owner, 7);
    EXPECT_EQ(formula.hyglif_at(8).part, 2);
}

TEST_F(EditorTest, CloseBracketLinksTheNearestUnmatchedOpenBracketBeforeTheCursor)
{
    type("(1+(2");
    type("{left}{left}{left}{left}");
    EXPECT_EQ(state(), "(|1+(2");
    // The unmatched "(" after the cursor is not taken.
    support::ScriptedDialogs script;
    script.expect_information_box(232);
    editor.cursor = 0;
    editor.closebracketClick();
    script.verify();
    editor.cursor = 3;
    editor.closebracketClick();
    expect_state("(1+)|(2");
    EXPECT_EQ(formula.hyglif_at(4).partner, -1);
    // An unmatched "(" inside a whole part before the cursor is not taken either.
    formula.clear_hyglifs();
    editor.cursor = 0;
    type("x^(2]");
    script.expect_information_box(232);
    editor.closebracketClick();
    script.verify();
    expect_state_and_sound_links("x^[(2]|");
}

TEST_F(EditorTest, CloseBracketNeverMakesPairsCross)
{
    // y=((x)+1) with the inner ")" deleted: the outer pair still links
    // glyphs 2 and 7, and the "(" at 3 is unmatched inside it.
    type("y=((x)+1){left}{left}{left}{del}");
    ASSERT_EQ(state(), "y=((x|+1)");
    ASSERT_EQ(formula.hyglif_at(2).partner, 7);
    ASSERT_EQ(formula.hyglif_at(3).partner, -1);
    support::ScriptedDialogs script;
    // At the end the only unmatched "(" lies inside the pair 2-7: a ")"
    // linked to it would cross that pair.
    editor.cursor = formula.hyglif_count;
    script.expect_information_box(232);
    editor.closebracketClick();
    script.verify();
    EXPECT_EQ(state(), "y=((x+1)|");
    EXPECT_EQ(editor_checks::link_fault(formula), "");
    // Inside the pair it nests.
    editor.cursor = 5;
    editor.closebracketClick();
    EXPECT_EQ(state(), "y=((x)|+1)");
    EXPECT_EQ(formula.hyglif_at(3).partner, 5);
    EXPECT_EQ(formula.hyglif_at(2).partner, 8);
    EXPECT_EQ(editor_checks::link_fault(formula), "");
    // Closed pairs before the cursor are passed over to the "(" outside them.
    formula.clear_hyglifs();
    editor.cursor = 0;
    type("((1)+(2)");
    type(")");
    expect_state("((1)+(2))|");
}

TEST(LinkChecker, FindsBracketsThatCross)
{
    Tvariables vars;
    add_standard_variables(vars);
    Tformula f{0, 0, 20, nullptr, nullptr, &vars};
    set_formula(f, "((x+1))");
    ASSERT_EQ(editor_checks::link_fault(f), "");
    // Relink to 0-5 and 1-6: every link two-way, but the pairs cross.
    f.hyglif_at(0).partner = 5;
    f.hyglif_at(5).partner = 0;
    f.hyglif_at(1).partner = 6;
    f.hyglif_at(6).partner = 1;
    EXPECT_EQ(editor_checks::link_fault(f), "glyph 5: \")\" does not nest");
    // A bracket pair across a part marker: (x^[2]) with its ")" and the
    // exponent's part close swapped.
    set_formula(f, "(x^[2])");
    std::swap(f.hyglifs[5], f.hyglifs[6]);
    f.hyglif_at(0).partner = 5;
    f.hyglif_at(3).partner = 6;
    ASSERT_EQ(support::describe_formula(f), "(x^[2)]");
    EXPECT_EQ(editor_checks::link_fault(f), "glyph 5: \")\" does not nest");
}

struct Limit {
    const char* keys; // a command inserting a whole structure or one glyph
    int added;        // glyphs it adds when it fits
};

class GlyphLimit : public EditorTest, public ::testing::WithParamInterface<Limit> {};

// A structure goes in whole or not at all; a refusal shows box 200 once.
TEST_P(GlyphLimit, RefusesAWholeStructure)
{
    const Limit& l = GetParam();
    for (const int before : {191 - l.added, 192 - l.added}) {
        fill_digits(before);
        const bool fits = before + l.added <= 191;
        support::ScriptedDialogs script;
        if (!fits)
            script.expect_information_box(200);
        type(l.keys);
        script.verify();
        EXPECT_EQ(formula.hyglif_count, fits ? before + l.added : before) << l.keys << " after " << before;
        EXPECT_EQ(script.information_boxes().size(), fits ? 0u : 1u);
        EXPECT_EQ(support::link_difference(formula, support::describe_formula(formula)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, GlyphLimit,
                         ::testing::Values(Limit{"/", 5}, Limit{"{C}", 5}, Limit{"{P}", 5}, Limit{"^", 3},
                                           Limit{"{log}", 3}, Limit{"{abs}", 3}, Limit{"{root}", 5},
                                           Limit{"{sum}", 5}, Limit{"{prod}", 5}, Limit{"7", 1}, Limit{"(", 1}));

TEST_F(EditorTest, LastStructureCodeFollowsTheCommand)
{
    type("x{C}");
    EXPECT_EQ(editor.last_structure_code, glyph::ncr);
    type("{prod}");
    EXPECT_EQ(editor.last_structure_code, glyph::product);
    type("3");
    EXPECT_EQ(editor.last_structure_code, 3);
}

TEST_F(EditorTest, LetterWithoutAVariableAddsADummyVariable)
{
    support::ScriptedDialogs no_boxes;
    const int n = vars.count();
    type("q");
    ASSERT_EQ(vars.count(), n + 1);
    const Tvariable& q = vars[n];
    EXPECT_EQ(q.name, "q");
    EXPECT_FALSE(q.greek);
    EXPECT_EQ(q.kind, variable_kind::dummy);
    EXPECT_EQ(q.get_value(), 1.0L);
    EXPECT_EQ(formula.hyglif_at(0).code, glyph::of_variable(n));
    EXPECT_EQ(editor.cursor, 1);
    // The same letter again finds it; Alt (the symbol font) gives theta.
    type("q{alt-q}");
    EXPECT_EQ(vars.count(), n + 1);
    EXPECT_EQ(formula.hyglif_at(1).code, glyph::of_variable(n));
    EXPECT_EQ(formula.hyglif_at(2).code, glyph::of_variable(variable_index::theta));
    // Shift gives the capital letter, a variable of its own.
    editor.other_var('Q', true, false);
    ASSERT_EQ(vars.count(), n + 2);
    EXPECT_EQ(vars[n + 1].name, "Q");
    // A Greek letter of a plain variable's name is another variable.
    editor.other_var('A', false, true);
    ASSERT_EQ(vars.count(), n + 3);
    EXPECT_EQ(vars[n + 2].name, "a");
    EXPECT_TRUE(vars[n + 2].greek);
    EXPECT_EQ(formula.hyglif_at(4).code, glyph::of_variable(n + 2));
    // Keys that are no letters do nothing.
    editor.other_var(27, false, false);
    editor.other_var('1', false, false);
    EXPECT_EQ(vars.count(), n + 3);
    EXPECT_EQ(formula.hyglif_count, 5);
}

TEST_F(EditorTest, NewVariableGoesThroughTheMainWindowsMaker)
{
    struct Made {
        std::string name;
        bool greek;
        int left, top;
    };
    std::vector<Made> made;
    editor.create_dummy_variable = [&](Tvariables& c, const std::string& name, bool greek, int left,
                                       int top) -> Tvariable& {
        made.push_back({name, greek, left, top});
        return Tvariable::Create(c, name, greek, 1.0L);
    };
    // Without a main window the top is 56 + 20 (n - 15), n the count before.
    type("uv");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "u");
    EXPECT_EQ(made[0].left, 150);
    EXPECT_EQ(made[0].top, 56);
    EXPECT_EQ(made[1].top, 76);
    EXPECT_EQ(state(), "uv|");
}

TEST_F(EditorTest, NoVariableBeyondTheCollectionsLimit)
{
    while (vars.count() < Tformula_editor::max_variables - 1) {
        std::string name = "z";
        name += std::to_string(vars.count());
        Tvariable::Create(vars, name, false, 1.0L);
    }
    type("u");
    EXPECT_EQ(vars.count(), Tformula_editor::max_variables);
    support::ScriptedDialogs script;
    script.expect_information_box(202);
    type("w");
    script.verify();
    EXPECT_EQ(vars.count(), Tformula_editor::max_variables);
    EXPECT_EQ(state(), "u|");
    // An existing variable can still be typed.
    type("u");
    EXPECT_EQ(state(), "uu|");
}

TEST_F(EditorTest, BuilderAndNotationAgree)
{
    // A formula typed through the commands reads back as the notation that
    // builds the same glyphs.
    support::build_formula(formula, "y={sin}x/2]+{root}3]x^2]+1]+{sum}k=1]5]k");
    EXPECT_EQ(support::describe_formula(formula), "y={sin}[x]/[2]+{root}[3][x^[2]+1]+{sum}[k=1][5]k");
    EXPECT_EQ(support::link_difference(formula, "y={sin}[x]/[2]+{root}[3][x^[2]+1]+{sum}[k=1][5]k"), "");
    // A wrong link is found.
    formula.hyglif_at(3).partner = 4;
    EXPECT_NE(support::link_difference(formula, "y={sin}[x]/[2]+{root}[3][x^[2]+1]+{sum}[k=1][5]k"), "");
}

} // namespace
