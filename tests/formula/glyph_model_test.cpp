/*
 * Tests the glyph list inside a formula: what new glyphs and formulas hold, the sentinel returned
 * for indices outside the list, the size limit and its information box numbered 200, and how
 * partner and owner links move when glyphs are inserted or removed. It then checks the variable
 * queries, the prefix-function codes and the find_hyglif search flags on formulas built from
 * notation strings. The last tests cover variable creation, numbers and the standard variable set.
 * Each fixture test gets a fresh variable set and a formula that points at it.
 */
#include "formula/formula.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// vars is declared before f, so it exists when f's initializer takes its address; swapping the two
// members would hand the formula a pointer to an object not yet built.
class GlyphModel : public ::testing::Test {
protected:
    // The body runs after both members are built, so the standard variables appear in the set f
    // already points at.
    GlyphModel() { add_standard_variables(vars); }

    // Fills the formula with n plain digits.
    void fill(int n)
    {
        // The list is cleared first, so each index i equals the current count and every digit is
        // appended at the end.
        f.clear_hyglifs();
        // An ASSERT failure here returns only from fill, not from the calling test.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(f.add_hyglif(i, make_hyglif(1)));
    }

    // Gives a snapshot of the list's codes in order, so a refused insertion can be shown to leave
    // the list unchanged.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (int i = 0; i < f.hyglif_count; ++i)
            c.push_back(f.hyglif_at(i).code);
        return c;
    }

    Tvariables vars;
    // The arguments are left 10, top 20 and base size 24, two null pointers and the variable set.
    // NewFormula shows the font height set to -24, the negative of the base size.
    Tformula f{10, 20, 24, nullptr, nullptr, &vars};
};

TEST_F(GlyphModel, ConstructorsStartAtZero)
{
    const Thyglif plain(12);
    const Thyglif structure(15, Thyglif::structural);
    EXPECT_FALSE(plain.is_structure);
    EXPECT_TRUE(structure.is_structure);
    for (const Thyglif* g : {&plain, &structure}) {
        EXPECT_EQ(g->level, 0);
        // Each group of fields is checked through its sum.
        EXPECT_EQ(g->height + g->width + g->x + g->y, 0);
        EXPECT_EQ(g->box_height + g->box_width + g->box_x + g->box_y, 0);
        EXPECT_EQ(g->after_index + g->partner + g->owner + g->part, 0);
    }
    EXPECT_EQ(structure.code, 15);
}

TEST_F(GlyphModel, NewFormula)
{
    EXPECT_EQ(f.left, 10);
    EXPECT_EQ(f.top, 20);
    EXPECT_EQ(f.base_size, 24);
    EXPECT_EQ(f.formula_kind, 0);
    EXPECT_EQ(f.colour, 0);
    EXPECT_EQ(f.hyglif_count, 0);
    EXPECT_TRUE(f.shown);
    EXPECT_TRUE(f.password.empty());
    EXPECT_EQ(f.variables, &vars);
    EXPECT_FALSE(f.evaluation_settings().angle_in_degrees);
    EXPECT_EQ(f.evaluation_settings().integer_latitude, 0.3L);
    EXPECT_EQ(f.font.name, "times new roman");
    EXPECT_EQ(f.font.height, -24);
    EXPECT_EQ(f.box.left, 0);
    EXPECT_EQ(f.box.top, 0);
    EXPECT_EQ(f.box.width, 0);
    EXPECT_EQ(f.box.height, 0);
    EXPECT_TRUE(f.box.active);
}

// Each formula takes the counter's current value as its box tag and then increments it: 5 goes to
// first, 6 to second, and the counter ends at 7. A null settings pointer leaves second with
// angle_in_degrees false, while first sees the degrees settings.
TEST_F(GlyphModel, BoxTakesTheNextZOrderNumber)
{
    int next_tag = 5;
    Tevaluation_settings degrees{true, 0.1L};
    Tformula first(0, 0, 20, nullptr, nullptr, &vars, &degrees, &next_tag);
    Tformula second(0, 0, 20, nullptr, nullptr, &vars, nullptr, &next_tag);
    EXPECT_EQ(first.box.tag, 5);
    EXPECT_EQ(second.box.tag, 6);
    EXPECT_EQ(next_tag, 7);
    EXPECT_TRUE(first.evaluation_settings().angle_in_degrees);
    EXPECT_FALSE(second.evaluation_settings().angle_in_degrees);
}

TEST_F(GlyphModel, SentinelOutsideTheList)
{
    set_formula(f, "y=2x");
    // -1, the count, 500 and -100 all lie outside the list, and each must yield the same sentinel
    // object, not a copy.
    for (int index : {-1, f.hyglif_count, 500, -100}) {
        const Thyglif& s = f.hyglif_at(index);
        EXPECT_EQ(&s, &f.sentinel);
        EXPECT_EQ(s.code, 255);
        EXPECT_TRUE(s.is_structure);
        for (int v : {s.height, s.width, s.x, s.y, s.box_height, s.box_width, s.box_x, s.box_y})
            EXPECT_EQ(v, -7);
        EXPECT_EQ(s.after_index, 255);
        EXPECT_EQ(s.partner, 255);
        EXPECT_EQ(s.owner, 255);
    }
    // In "y=2x" the y glyph comes first and the x glyph last, so these two lookups inside the list
    // are not the sentinel.
    EXPECT_EQ(f.hyglif_at(0).code, glyph::of_variable(variable_index::y));
    EXPECT_EQ(f.hyglif_at(f.hyglif_count - 1).code, glyph::of_variable(variable_index::x));
}

// 191 glyphs is the largest list: 190 digits plus one insertion reach it without a box, and each
// later insertion is refused.
TEST_F(GlyphModel, InsertionLimit)
{
    fill(190);
    support::ScriptedDialogs script;
    EXPECT_TRUE(f.add_hyglif(5, make_hyglif(2)));
    EXPECT_EQ(f.hyglif_count, 191);
    EXPECT_TRUE(script.information_boxes().empty());
    const std::vector<int> before = codes();
    // Index 191 equals the count, a valid append position, yet it is refused like the others
    // because the list is full.
    for (int index : {0, 100, 191}) {
        // Each refusal must raise exactly one information box numbered 200; verify at the end
        // checks that all three expectations were met.
        script.expect_information_box(200);
        EXPECT_FALSE(f.add_hyglif(index, make_hyglif(3)));
        EXPECT_EQ(codes(), before);
    }
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 3u);
    for (const auto& box : script.information_boxes()) {
        EXPECT_EQ(box.message, "Maximum formula size has been exceeded");
        EXPECT_EQ(box.more_info, "-");
    }
    EXPECT_EQ(f.hyglif_count, 191);
    EXPECT_EQ(f.hyglif_at(5).code, 2);
}

TEST_F(GlyphModel, InsertAtABadIndexDoesNothing)
{
    // "x+1" holds three glyphs, so valid insertion indices are 0 to 3; -1, 4 and a null glyph are
    // refused.
    set_formula(f, "x+1");
    EXPECT_FALSE(f.add_hyglif(-1, make_hyglif(7)));
    EXPECT_FALSE(f.add_hyglif(4, make_hyglif(7)));
    EXPECT_FALSE(f.add_hyglif(0, nullptr));
    EXPECT_EQ(f.hyglif_count, 3);
    EXPECT_TRUE(f.add_hyglif(3, make_hyglif(7)));
    EXPECT_EQ(f.hyglif_at(3).code, 7);
    // After the append the count is 4, so index 4 is past the end and removal returns null.
    EXPECT_EQ(f.remove_hyglif(4), nullptr);
    EXPECT_EQ(f.remove_hyglif(-1), nullptr);
    EXPECT_EQ(f.hyglif_count, 4);
}

TEST_F(GlyphModel, RoomForAWholeStructure)
{
    // A structure of five glyphs fits while the list holds at most 186.
    struct Case { int count; int glyphs; bool fits; };
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // room_for(n) holds when count + n is at most 191: 186 + 5 = 191 fits, 187 + 5 = 192 does not,
    // and 184 + 7 = 191 fits while 185 + 7 does not.
    for (const Case c : {Case{186, 5, true}, Case{187, 5, false}, Case{190, 1, true}, Case{190, 2, false},
                         Case{191, 1, false}, Case{0, 7, true}, Case{184, 7, true}, Case{185, 7, false}}) {
        fill(c.count);
        // The box count is taken just before room_for, so only its own report is counted.
        const std::size_t boxes = script.information_boxes().size();
        EXPECT_EQ(f.room_for(c.glyphs), c.fits) << c.count << " + " << c.glyphs;
        // A refused structure is reported once.
        ASSERT_EQ(script.information_boxes().size(), boxes + (c.fits ? 0 : 1));
        if (!c.fits) {
            EXPECT_EQ(script.information_boxes().back().number, 200);
        }
        // fits gives the same answer and, like room_for, leaves the count unchanged.
        EXPECT_EQ(f.fits(c.glyphs), c.fits);
        EXPECT_EQ(f.hyglif_count, c.count);
        // Glyph by glyph the same number goes in.
        int accepted = 0;
        for (int i = 0; i < c.glyphs; ++i)
            accepted += f.add_hyglif(f.hyglif_count, make_hyglif(4)) ? 1 : 0;
        EXPECT_EQ(accepted == c.glyphs, c.fits);
    }
}

TEST_F(GlyphModel, InsertShiftsLinksAtOrBeyondTheIndex)
{
    // ( x ) and a power part: 0 "(", 1 x, 2 ")", 3 x, 4 ^, 5 [, 6 2, 7 ].
    set_formula(f, "(x)x^[2]");
    ASSERT_EQ(f.hyglif_at(0).partner, 2);
    ASSERT_EQ(f.hyglif_at(5).owner, 4);
    ASSERT_EQ(f.hyglif_at(5).partner, 7);

    // Inserting at 0 adds one to every link at or beyond 0: the "(" moves to 1 and its partner
    // goes from 2 to 3, and the part open moves to 6, its partner from 7 to 8 and its owner from 4
    // to 5.
    ASSERT_TRUE(f.add_hyglif(0, make_hyglif(glyph::minus)));
    EXPECT_EQ(f.hyglif_at(1).partner, 3);
    EXPECT_EQ(f.hyglif_at(3).partner, 1);
    EXPECT_EQ(f.hyglif_at(6).partner, 8);
    EXPECT_EQ(f.hyglif_at(6).owner, 5);
    EXPECT_EQ(f.hyglif_at(8).partner, 6);
    EXPECT_EQ(f.hyglif_at(8).owner, 5);

    // Inserting at the part open's own index moves links that point at it.
    ASSERT_TRUE(f.add_hyglif(6, make_hyglif(3)));
    EXPECT_EQ(f.hyglif_at(9).partner, 7);
    EXPECT_EQ(f.hyglif_at(7).partner, 9);
    EXPECT_EQ(f.hyglif_at(7).owner, 5);

    // An unmatched "(" keeps partner -1.
    ASSERT_TRUE(f.add_hyglif(0, make_hyglif(glyph::open_bracket)));
    // A partner of -1 lies below every insertion index, so the insertion at 0 leaves it unmatched.
    f.hyglif_at(0).partner = -1;
    ASSERT_TRUE(f.add_hyglif(0, make_hyglif(1)));
    EXPECT_EQ(f.hyglif_at(1).partner, -1);
}

TEST_F(GlyphModel, RemoveShiftsLinksBeyondTheIndex)
{
    // Indices are 0 "2", 1 "(", 2 x, 3 ")", 4 "^", 5 "[", 6 "2" and 7 "]".
    set_formula(f, "2(x)^[2]");
    // remove_hyglif hands ownership of the removed glyph to the caller and lowers by one every
    // link beyond the index: the partner 3 becomes 2, the owner 4 becomes 3 and the partner 7
    // becomes 6.
    std::unique_ptr<Thyglif> first = f.remove_hyglif(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, 2);
    EXPECT_EQ(f.hyglif_count, 7);
    EXPECT_EQ(f.hyglif_at(0).partner, 2);
    EXPECT_EQ(f.hyglif_at(2).partner, 0);
    EXPECT_EQ(f.hyglif_at(4).owner, 3);
    EXPECT_EQ(f.hyglif_at(4).partner, 6);
    EXPECT_EQ(f.hyglif_at(6).partner, 4);

    // Removing the glyph a link names leaves that link as it is.
    std::unique_ptr<Thyglif> x = f.remove_hyglif(1);
    EXPECT_EQ(f.hyglif_at(0).partner, 1);
    EXPECT_EQ(f.hyglif_at(1).partner, 0);
    EXPECT_EQ(f.hyglif_at(3).owner, 2);
}

TEST_F(GlyphModel, NonLinkGlyphsKeepTheirFields)
{
    // Only link glyphs have their fields shifted. The x at 0 and the "^" at 1 get partner and
    // after_index values by hand, and after the insertion at 0 those values are unchanged.
    set_formula(f, "x^[2]");
    f.hyglif_at(0).partner = 5;
    f.hyglif_at(1).after_index = 4;
    ASSERT_TRUE(f.add_hyglif(0, make_hyglif(1)));
    EXPECT_EQ(f.hyglif_at(1).partner, 5);
    EXPECT_EQ(f.hyglif_at(2).after_index, 4);
}

TEST_F(GlyphModel, VariableQueries)
{
    // In the standard set first_dummy + 5 is k, the control variable of the sum below.
    const int x = variable_index::x, y = variable_index::y, k = variable_index::first_dummy + 5;
    struct Case {
        const char* notation;
        int variable;
        bool uses, uses_right, depends, assignment, relation;
    };
    const Case cases[] = {
        {"y=2y", y, true, true, true, false, false},
        {"y>=x", y, true, false, true, false, true},
        {"y>=x", x, true, true, true, false, false},
        {"y=2x", y, true, false, true, true, true},
        {"y", y, true, false, true, false, false},
        {"", y, false, false, false, false, false},
        {"x=3", x, true, false, true, true, true},
        {"x<2", x, true, false, true, false, true},
        {"y={sum}[k=1][3]kx", k, true, true, false, false, false},
        {"y={sum}[k=1][3]kx", x, true, true, true, false, false},
        {"k=2x", k, true, false, true, true, true},
        {"2=y", y, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        set_formula(f, c.notation);
        SCOPED_TRACE(c.notation);
        EXPECT_EQ(f.uses_variable(c.variable), c.uses);
        EXPECT_EQ(f.uses_variable_right(c.variable), c.uses_right);
        EXPECT_EQ(f.depends_on_variable(c.variable), c.depends);
        EXPECT_EQ(f.is_assignment_of(c.variable), c.assignment);
        EXPECT_EQ(f.is_relation_of(c.variable), c.relation);
    }
}

TEST_F(GlyphModel, DerivativeGlyphsAsVariables)
{
    // The {dydx} glyph answers to variable -33 and {d2ydx2} to -15; numbers outside the variable
    // range, such as 500 and -200, are never used.
    set_formula(f, "{dydx}=x");
    EXPECT_TRUE(f.uses_variable(-33));
    EXPECT_FALSE(f.uses_variable(-15));
    EXPECT_TRUE(f.is_assignment_of(-33));
    set_formula(f, "{d2ydx2}=x+{dydx}");
    EXPECT_TRUE(f.uses_variable(-15));
    EXPECT_TRUE(f.uses_variable(-33));
    EXPECT_TRUE(f.is_assignment_of(-15));
    EXPECT_FALSE(f.uses_variable(500));
    EXPECT_FALSE(f.uses_variable(-200));
}

TEST_F(GlyphModel, PrefixFunctions)
{
    // All 256 codes are checked against the exact set of prefix-function codes.
    for (int code = 0; code < 256; ++code) {
        const bool expected = (code >= 16 && code <= 22) || (code >= 24 && code <= 32) || code == 38 ||
                              code == 40 || code == 41 || code == 66;
        EXPECT_EQ(Tformula::is_prefix_function(code), expected) << code;
    }
}

TEST_F(GlyphModel, FindHyglif)
{
    using namespace find_flag;
    struct Case {
        const char* notation;
        int index;
        int flags;
        int expected;
    };
    const Case cases[] = {
        // Numbers: going backward the first glyph of the number.
        {"12.5", 3, backward | number, 0},
        {"x+12.5", 5, backward | number, 2},
        {"x+12.5", 0, number, 2},
        {"x+12.5", 1, backward | number, -1},
        // Start outside the list.
        {"x+1", -1, backward | number, -1},
        {"x+1", 3, number, -1},
        {"x+1", 7, backward | variable, 0},
        {"x+1", -5, variable, 0},
        {"", 0, number, -1},
        // Variables, derivatives, minus, constants, functions.
        {"2+x", 2, backward | variable, 2},
        {"2+{dydx}", 0, variable, 2},
        {"2+{d2ydx2}", 0, variable, 2},
        {"2+#120", 0, variable, -1},
        {"x-2", 2, backward | minus, 1},
        {"2+{pi}", 0, constant, 2},
        {"2+{e}", 0, constant, 2},
        {"2+{sin}x", 0, function, 2},
        {"2+3!", 0, function, -1},
        // Test order: a number stops before a function is looked for.
        {"{sin}2", 1, backward | number | function, 1},
        // Brackets jumped whole; an opening glyph met going backward ends.
        {"2(x+1)", 5, backward | opening | jump_pairs, 1},
        {"2(x+1)", 5, backward | variable | jump_pairs, -1},
        {"(x+1)", 2, backward | number | jump_pairs, -1},
        {"(x+1)2", 0, number | jump_pairs, 5},
        {"((x)2", 1, number | jump_pairs, 4},
        {"(x+1)", 1, closing | jump_pairs, -1},
        {"(x+1)", 1, closing, 4},
        {"x^[2]", 0, part_open, 2},
        {"x^[2]", 0, part_close, 4},
        {"x^[2]", 4, backward | opening, 2},
        // The entry window's operand search (flags 1663).
        {"y=x^[2]", 6, 1663, 4},
        {"y=(x+1)", 6, 1663, 2},
        {"y=12", 3, 1663, 2},
        {"y=(", 2, 1663, -1},
        {"y={sin}", 2, 1663, 2},
        // A fraction, nCr or nPr counts as one operand: its first part.
        {"y=[1]/[x]", 8, 1663, 2},
        {"y=[5]{C}[2]", 8, 1663, 2},
        {"y=[5]{P}[2]", 8, 1663, 2},
        {"y={root}[][x]", 7, 1663, 5},
    };
    for (const Case& c : cases) {
        set_formula(f, c.notation);
        EXPECT_EQ(f.find_hyglif(c.index, c.flags), c.expected)
            << c.notation << " from " << c.index << " flags " << c.flags;
    }
}

TEST_F(GlyphModel, FindHyglifEndsOnBadLinks)
{
    set_formula(f, "2(x)");
    // These bad partners must end the search with -1; following them could repeat forever or index
    // beyond the list.
    f.hyglif_at(3).partner = 3;     // a close bracket that names itself
    EXPECT_EQ(f.find_hyglif(3, find_flag::backward | find_flag::number | find_flag::jump_pairs), -1);
    f.hyglif_at(3).partner = 40;    // beyond the list
    EXPECT_EQ(f.find_hyglif(3, find_flag::backward | find_flag::number | find_flag::jump_pairs), -1);
    f.hyglif_at(1).partner = 1;
    EXPECT_EQ(f.find_hyglif(1, find_flag::variable | find_flag::jump_pairs), -1);
}

TEST(Variables, CreateAndNames)
{
    Tvariables vars;
    // The name is cut to eight characters, and Create appends the variable to vars and returns a
    // reference to it.
    Tvariable& v = Tvariable::Create(vars, "abcdefghijk", true, 2.5L);
    EXPECT_EQ(vars.count(), 1);
    EXPECT_EQ(&vars[0], &v);
    EXPECT_EQ(v.name, "abcdefgh");
    EXPECT_TRUE(v.greek);
    EXPECT_EQ(v.kind, variable_kind::dummy);
    EXPECT_TRUE(v.allowed);
    EXPECT_FALSE(v.in_error);
    EXPECT_EQ(v.get_value(), 2.5L);
    v.set_value(-1.25L);
    EXPECT_EQ(v.get_value(), -1.25L);
    EXPECT_EQ(vars.index_of("abcdefgh"), 0);
    // An unknown name gives -1.
    EXPECT_EQ(vars.index_of("zz"), -1);
}

TEST(Variables, NumberForms)
{
    Tnumber n;
    // set_value marks the number as real. With is_real cleared, the value is numerator over
    // denominator: 3 / 4 = 0.75.
    n.set_value(0.1L);
    EXPECT_EQ(n.is_real, 1);
    EXPECT_EQ(n.get_value(), 0.1L);
    n.is_real = 0;
    n.numerator = 3;
    n.denominator = 4;
    EXPECT_EQ(n.get_value(), 0.75L);
}

TEST(Variables, StandardSet)
{
    Tvariables vars;
    add_standard_variables(vars);
    struct Expected { const char* name; bool greek; int kind; extended value; };
    const Expected expected[] = {
        {"x", false, 1, -6}, {"y", false, 2, -4}, {"R", false, 4, 0}, {"q", true, 8, 0},
        {"t", false, 16, -10}, {"dy/dx", false, 128, 0}, {"d2y/dx2", false, 256, 0},
        {"a", false, 64, 1}, {"b", false, 64, 1}, {"c", false, 64, 1}, {"d", false, 64, 1},
        {"i", false, 64, 1}, {"k", false, 64, 1}, {"r", false, 64, 1}, {"n", false, 64, 1},
    };
    // The standard set holds exactly these 15 variables in this order, with a at first_dummy.
    ASSERT_EQ(vars.count(), static_cast<int>(std::size(expected)));
    for (int k = 0; k < vars.count(); ++k) {
        const Expected& e = expected[k];
        EXPECT_EQ(vars[k].name, e.name);
        EXPECT_EQ(vars[k].greek, e.greek) << e.name;
        EXPECT_EQ(vars[k].kind, e.kind) << e.name;
        EXPECT_EQ(vars[k].get_value(), e.value) << e.name;
        EXPECT_TRUE(vars[k].allowed);
    }
    EXPECT_EQ(vars.index_of("a"), variable_index::first_dummy);
    // The theta bound comes from the shared standard_variables table, not from vars.
    EXPECT_GT(standard_variables[variable_index::theta].range_high, 6.28L);
    EXPECT_LT(standard_variables[variable_index::theta].range_high, 6.29L);
}

TEST(GlyphNotation, BuildsLinkedStructures)
{
    Tvariables vars;
    add_standard_variables(vars);
    Tformula f(0, 0, 20, nullptr, nullptr, &vars);
    // Glyphs are 0 "[", 1 "1", 2 "]", 3 fraction, 4 "[", 5 x, 6 "]". Both parts are owned by 3,
    // the first part is numbered 1 and the second 2, and each part open is partnered with its
    // close.
    set_formula(f, "[1]/[x]");
    ASSERT_EQ(f.hyglif_count, 7);
    EXPECT_EQ(f.hyglif_at(3).code, glyph::fraction);
    EXPECT_TRUE(f.hyglif_at(3).is_structure);
    EXPECT_EQ(f.hyglif_at(3).part, 2);
    EXPECT_EQ(f.hyglif_at(0).owner, 3);
    EXPECT_EQ(f.hyglif_at(0).part, 1);
    EXPECT_EQ(f.hyglif_at(0).partner, 2);
    EXPECT_EQ(f.hyglif_at(2).partner, 0);
    EXPECT_EQ(f.hyglif_at(4).owner, 3);
    EXPECT_EQ(f.hyglif_at(6).part, 2);
    EXPECT_FALSE(f.hyglif_at(1).is_structure);
    // A "(" left open inside a part stays unmatched; the part keeps its close.
    set_formula(f, "[(x]/[2]");
    EXPECT_EQ(f.hyglif_at(1).partner, -1);
    EXPECT_EQ(f.hyglif_at(0).partner, 3);
    EXPECT_EQ(f.hyglif_at(3).partner, 0);
    EXPECT_EQ(f.hyglif_at(0).owner, 4);
    // An unclosed part, an unknown name and a stray ")" each make set_formula throw
    // std::invalid_argument.
    EXPECT_THROW(set_formula(f, "[(x)"), std::invalid_argument);
    EXPECT_THROW(set_formula(f, "[1"), std::invalid_argument);
    EXPECT_THROW(set_formula(f, "zz"), std::invalid_argument);
    EXPECT_THROW(set_formula(f, "2)"), std::invalid_argument);
}

} // namespace
