// Shrinking a formula to fit and the cursor's place, with fixed metrics
// (support/fake_metrics.h): a digit at size s is (s / 2) * 5 / 4 wide.

#include "formula/formula.h"
#include "formula/typeset.h"
#include "support/fake_metrics.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Fit : public ::testing::Test {
protected:
    Fit() { add_standard_variables(vars); }

    void digits(int n)
    {
        set_formula(f, std::string(static_cast<std::size_t>(n), '1'));
    }

    support::FakeMetrics metrics;
    Tvariables vars;
    Tformula f{0, 0, 45, nullptr, nullptr, &vars};
};

TEST_F(Fit, ShrinksUntilTheBoxIsNarrowerThan900)
{
    digits(40);
    layout_to_fit(f);
    // At 38 a digit is 23 wide: 40 * 23 + 4 = 924; at 37 it is 22: 884.
    EXPECT_EQ(f.base_size, 37);
    EXPECT_EQ(f.font.height, -37);
    EXPECT_EQ(f.box.width, 884);
    EXPECT_EQ(f.hyglif_at(39).x, 39 * 22);
}

TEST_F(Fit, ShrinksUntilTheBoxIsLowerThanTheLimit)
{
    set_formula(f, "[[1]/[2]]/[3]");
    f.base_size = 30;
    // Three lines of size b and two bars: 3 b + 4 high, 3 b + 8 with the margin.
    layout_to_fit(f, 900, 90);
    EXPECT_EQ(f.base_size, 27);
    EXPECT_EQ(f.box.height, 89);
}

TEST_F(Fit, AFittingFormulaKeepsItsSize)
{
    digits(3);
    layout_to_fit(f);
    EXPECT_EQ(f.base_size, 45);
    EXPECT_EQ(f.box.width, 3 * 27 + 4);
}

TEST_F(Fit, StopsAtTheSmallestSize)
{
    support::ScriptedDialogs script;
    digits(191);
    layout_to_fit(f);
    EXPECT_EQ(f.base_size, 8);
    EXPECT_GE(f.box.width, 900);   // still too wide, but no smaller
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(Fit, CursorInAnEmptyExponent)
{
    f.base_size = 30;
    f.left = 50;
    f.top = 40;
    set_formula(f, "x^[]");
    const Tcursor_place place = layout_with_cursor(f, 3);
    // The stand-in decimal point sits in the exponent, one level down.
    EXPECT_EQ(place.x, 68);
    EXPECT_EQ(place.y, 40);
    EXPECT_EQ(place.height, 20);
    // Taken out again, with every link as it was.
    ASSERT_EQ(f.hyglif_count, 4);
    EXPECT_EQ(f.hyglif_at(2).partner, 3);
    EXPECT_EQ(f.hyglif_at(3).partner, 2);
    EXPECT_EQ(f.hyglif_at(3).owner, 1);
    EXPECT_EQ(f.hyglif_at(0).y, 46);
}

TEST_F(Fit, CursorPlaces)
{
    f.base_size = 30;
    struct {
        const char* notation;
        int cursor;
        int x, y, height;
    } const cases[] = {
        {"x+1", 3, 54, 0, 30},     // after the last glyph
        {"x+1", 0, 0, 0, 30},      // before the first
        {"x+1", 1, 18, 0, 30},
        {"x+1", -4, 0, 0, 30},     // clamped to the start
        {"x+1", 99, 54, 0, 30},    // clamped to the end
        {"", 0, 0, 0, 30},
        {"[1]/[2]", 2, 18, 0, 30}, // after the numerator's digit, centred over the bar
    };
    for (const auto& c : cases) {
        set_formula(f, c.notation);
        const int count = f.hyglif_count;
        const Tcursor_place place = layout_with_cursor(f, c.cursor);
        EXPECT_EQ(place.x, c.x) << c.notation << " at " << c.cursor;
        EXPECT_EQ(place.y, c.y) << c.notation << " at " << c.cursor;
        EXPECT_EQ(place.height, c.height) << c.notation << " at " << c.cursor;
        EXPECT_EQ(f.hyglif_count, count);
    }
}

TEST_F(Fit, CursorInAFullFormulaNeedsNoRoom)
{
    support::ScriptedDialogs script;
    digits(191);
    const Tcursor_place place = layout_with_cursor(f, 191);
    EXPECT_EQ(f.hyglif_count, 191);
    EXPECT_EQ(f.base_size, 8);
    EXPECT_EQ(place.x, 191 * 5);
    EXPECT_EQ(place.height, 8);
    EXPECT_TRUE(script.information_boxes().empty());
}

} // namespace
