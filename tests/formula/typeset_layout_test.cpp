// Layout with fixed metrics (support/fake_metrics.h): at base size 30 the
// levels are 45 (+1), 30 (0), 20 (-1) and 13 (-2); a one-character glyph is
// 18 wide at level 0, 12 at level -1 and 27 at level +1 (half its size,
// widened by a quarter), and as high as its size.

#include "formula/formula.h"
#include "formula/glyph_metrics.h"
#include "support/fake_metrics.h"
#include "platform/bitmap.h"
#include "plotwindow/papercanvas.h"
#include "support/glyph_notation.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compared field by field with the defaulted ==, and printed by the operator<< below, so a failed
// EXPECT_EQ shows all four numbers.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// Prints as (x, y, w, h), the same order the cases write their rectangles in.
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The glyph's own rectangle; box_rect takes the box fields, which for a structure glyph span all
// its parts, as the fraction case's box of glyph 0, (0, 0, 36, 62), shows.
Rect glyph_rect(const Thyglif& g) { return {g.x, g.y, g.width, g.height}; }
Rect box_rect(const Thyglif& g) { return {g.box_x, g.box_y, g.box_width, g.box_height}; }

// An expected rectangle: the glyph's own (x, y, width, height) or its box.
struct Row {
    // Position in the glyph list, counted from 0 as in the numbered notation comments of the
    // tests.
    int index;
    // Chooses which rectangle check compares: true for box_rect, false for glyph_rect.
    bool box;
    Rect rect;
};
Row glyph_at(int i, Rect r) { return {i, false, r}; }
Row box_at(int i, Rect r) { return {i, true, r}; }

// One layout to check: the notation is laid out with the formula's left and top set to left and
// top, each row is compared, then the whole formula box.
struct Case {
    const char* name;
    const char* notation;
    int left, top;
    std::vector<Row> rows;
    // Expected f.box, which the cases show is the glyphs' extent grown by 2 on every side: x^[2]
    // at (10, 100) covers x 10..40 and y 100..136, so its box is (8, 98, 34, 40).
    Rect formula_box;
};

// Lists every glyph with its code, level, both rectangles and after_index; it is attached to each
// failure message so a wrong position can be read against the others.
std::string dump(const Tformula& f)
{
    std::ostringstream os;
    for (int i = 0; i < f.hyglif_count; ++i) {
        const Thyglif& g = f.hyglif_at(i);
        os << i << ": code " << int(g.code) << " level " << int(g.level) << " glyph " << glyph_rect(g) << " box "
           << box_rect(g) << " after " << g.after_index << "\n";
    }
    return os.str();
}

class Layout : public ::testing::Test {
protected:
    // Standard variables go into vars, which f is built to point at.
    Layout() { add_standard_variables(vars); }

    // Sets the origin first, then the glyphs, then layout and update_box, the order every test
    // here uses; the defaults put the formula at (0, 0).
    Tformula& laid_out(const char* notation, int left = 0, int top = 0)
    {
        f.left = left;
        f.top = top;
        set_formula(f, notation);
        f.layout();
        f.update_box();
        return f;
    }

    void check(const Case& c)
    {
        // Names the case in every failure message raised inside this call.
        SCOPED_TRACE(c.name);
        laid_out(c.notation, c.left, c.top);
        for (const Row& row : c.rows) {
            const Thyglif& g = f.hyglif_at(row.index);
            // Each row uses EXPECT rather than ASSERT, so one wrong rectangle still lets the rest
            // of the case report.
            EXPECT_EQ(row.box ? box_rect(g) : glyph_rect(g), row.rect)
                << (row.box ? "box" : "glyph") << " of glyph " << row.index << "\n" << dump(f);
        }
        EXPECT_EQ((Rect{f.box.left, f.box.top, f.box.width, f.box.height}), c.formula_box) << dump(f);
        // update_box sets the box active; BoxKeepsItsTag shows this happens even when active was
        // false before.
        EXPECT_TRUE(f.box.active);
    }

    // Declared before vars and f, so it is constructed before them and destroyed after them.
    support::FakeMetrics metrics;
    Tvariables vars;
    // Origin (0, 0) and base size 30, the size whose levels the file's opening figures give.
    Tformula f{0, 0, 30, nullptr, nullptr, &vars};
};

TEST_F(Layout, Structures)
{
    // In the first fraction the numerator 12 is 36 wide and 30 high. The bar sits at y 31 and the
    // denominator runs from 32 to 62, so the fraction is 62 high and the glyphs after it are
    // centred at (62 - 30) / 2 = 16.
    const std::vector<Case> cases = {
        {"x squared: the exponent one level down, its top 6 pixels above the line top",
         "x^[2]", 10, 100,
         {glyph_at(0, {10, 106, 18, 30}), glyph_at(3, {28, 100, 12, 20}), box_at(2, {28, 100, 12, 20})},
         {8, 98, 34, 40}},
        {"fraction with a numerator wider than its denominator",
         "[12]/[3]+4", 0, 0,
         {glyph_at(1, {0, 0, 18, 30}), glyph_at(2, {18, 0, 18, 30}),
          glyph_at(4, {0, 31, 36, 0}),       // bar as wide as the numerator, at mid-line
          glyph_at(6, {9, 32, 18, 30}),      // denominator centred, 1 pixel below the bar
          box_at(5, {9, 32, 18, 30}),
          box_at(0, {0, 0, 36, 62}),         // the whole fraction
          glyph_at(8, {36, 16, 18, 30}),     // the next glyph starts right after the bar
          glyph_at(9, {54, 16, 18, 30})},
         {-2, -2, 76, 66}},
        {"fraction with a denominator wider than its numerator",
         "[1]/[23]", 0, 0,
         {glyph_at(1, {9, 0, 18, 30}), glyph_at(3, {0, 31, 36, 0}), glyph_at(5, {0, 32, 18, 30}),
          glyph_at(6, {18, 32, 18, 30}), box_at(0, {0, 0, 36, 62})},
         {-2, -2, 40, 66}},
        {"power on a fraction: the exponent rises above the numerator",
         "[1]/[2]^[3]", 0, 0,
         {glyph_at(1, {0, 6, 18, 30}), glyph_at(3, {0, 37, 18, 0}), glyph_at(5, {0, 38, 18, 30}),
          glyph_at(7, {18, 22, 0, 0}), glyph_at(9, {18, 0, 12, 20}), box_at(8, {18, 0, 12, 20}),
          box_at(0, {0, 6, 18, 62})},
         {-2, -2, 34, 72}},
        {"power on a bracketed fraction: the exponent rises above the bracket",
         "([1]/[2])^[3]", 0, 0,
         {box_at(0, {0, 6, 54, 62}), box_at(8, {0, 6, 54, 62}), glyph_at(8, {36, 22, 18, 30}),
          glyph_at(2, {18, 6, 18, 30}), glyph_at(6, {18, 38, 18, 30}), glyph_at(11, {54, 0, 12, 20})},
         {-2, -2, 70, 72}},
        {"power on a bracket of one line: 6 pixels above the bracket",
         "(x+1)^[2]", 0, 0,
         {box_at(0, {0, 6, 90, 30}), box_at(4, {0, 6, 90, 30}), glyph_at(7, {90, 0, 12, 20})},
         {-2, -2, 106, 40}},
        {"square root with an empty index",
         "{root}[][x]", 0, 0,
         {glyph_at(0, {0, 2, 0, 20}),        // tick of zero length, from the index's place
          box_at(0, {0, 0, 24, 34}),
          box_at(1, {6, 4, 3, 0}),           // the empty index made 3 wide, moved down with the radicand
          glyph_at(4, {6, 4, 18, 30}), box_at(3, {6, 4, 18, 30})},
         {-2, -2, 28, 38}},
        {"cube root: the index one level down before the radicand",
         "{root}[3][x]", 0, 0,
         {glyph_at(0, {0, 2, 9, 20}), box_at(0, {0, 0, 36, 34}), glyph_at(2, {3, 4, 12, 20}),
          glyph_at(5, {18, 4, 18, 30})},
         {-2, -2, 40, 38}},
        {"sum: limits under and over the sign, the summand after the widest",
         "{sum}[k=1][n]k", 0, 0,
         {glyph_at(0, {0, 20, 27, 30}), box_at(0, {0, 0, 36, 70}),
          glyph_at(2, {0, 50, 12, 20}), glyph_at(3, {12, 50, 12, 20}), glyph_at(4, {24, 50, 12, 20}),
          box_at(1, {0, 50, 36, 20}),
          glyph_at(7, {0, 0, 12, 20}), box_at(6, {0, 0, 12, 20}),
          glyph_at(9, {36, 17, 18, 30})},
         {-2, -2, 58, 74}},
        {"product: laid out like the sum",
         "{prod}[k=1][n]k", 0, 0,
         {glyph_at(0, {0, 20, 27, 30}), box_at(0, {0, 0, 36, 70}), glyph_at(9, {36, 17, 18, 30})},
         {-2, -2, 58, 74}},
        {"modulus: bars one pixel outside the argument",
         "{abs}[x]+1", 0, 0,
         {glyph_at(2, {3, 0, 18, 30}), box_at(0, {2, 0, 20, 30}), glyph_at(4, {24, 0, 18, 30})},
         {0, -2, 62, 34}},
        {"log to a base: the base lowered by half the base size",
         "{log}[2]x", 0, 0,
         {glyph_at(0, {0, 0, 56, 30}), glyph_at(2, {56, 15, 12, 20}), glyph_at(4, {68, 0, 18, 30})},
         {-2, -2, 90, 39}},
        {"combinations: n raised, r lowered, C between",
         "[5]{C}[2]", 0, 0,
         {glyph_at(1, {0, 0, 12, 20}), glyph_at(3, {12, 6, 18, 30}), glyph_at(5, {30, 21, 12, 20})},
         {-2, -2, 46, 45}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Layout, Brackets)
{
    // The inner bracket stays one line high: its box (54, 16, 54, 30) is centred on the 62-high
    // outer line, while the outer bracket's box covers the fraction in full.
    const std::vector<Case> cases = {
        {"nested brackets: the outer one spans the fraction, the inner one its own line",
         "([1]/[2]+(3))", 0, 0,
         {box_at(0, {0, 0, 126, 62}), box_at(12, {0, 0, 126, 62}), box_at(9, {54, 16, 54, 30}),
          box_at(11, {54, 16, 54, 30}), glyph_at(2, {18, 0, 18, 30}), glyph_at(4, {18, 31, 18, 0}),
          glyph_at(10, {72, 16, 18, 30}), glyph_at(12, {108, 16, 18, 30})},
         {-2, -2, 130, 66}},
        {"an open bracket without its close reaches the last glyph",
         "(x+1", 0, 0,
         {box_at(0, {0, 0, 72, 30})},
         {-2, -2, 76, 34}},
    };
    for (const Case& c : cases)
        check(c);
}

// Inserts an open bracket that has no close bracket.
void insert_unmatched_bracket(Tformula& f, int index)
{
    // The glyph takes the given index, and add_hyglif's result is asserted, so a refused insertion
    // ends the helper before partner is written.
    ASSERT_TRUE(f.add_hyglif(index, make_hyglif(glyph::open_bracket)));
    // A partner of -1 leaves the bracket without a close, the case that layout and matching_close
    // are tested on.
    f.hyglif_at(index).partner = -1;
}

TEST_F(Layout, UnmatchedBracketInAPartReachesTheEndOfThePart)
{
    set_formula(f, "[x+1]/[2]");
    insert_unmatched_bracket(f, 1);
    // Only layout runs; update_box is not needed because just glyph rectangles are checked.
    f.layout();
    // 0 [ 1 ( 2 x 3 + 4 1 5 ] 6 / 7 [ 8 2 9 ]
    EXPECT_EQ(box_rect(f.hyglif_at(1)), (Rect{0, 0, 72, 30})) << dump(f);
    // The denominator 2 is centred under the 72-wide numerator that the unmatched bracket spans:
    // (72 - 18) / 2 = 27.
    EXPECT_EQ(glyph_rect(f.hyglif_at(8)), (Rect{27, 32, 18, 30})) << dump(f);
}

TEST_F(Layout, EmptyParts)
{
    // With no glyph after it, an empty exponent keeps the line top at 40, so x goes down 6 to 46.
    // With + 1 after it, x stays at 40 and the empty box takes the + sign's place at 68.
    const std::vector<Case> cases = {
        {"an empty exponent at the end stays at its own part close",
         "x^[]", 50, 40,
         {glyph_at(0, {50, 46, 18, 30}), box_at(2, {68, 40, 0, 0}), glyph_at(3, {68, 40, 0, 20})},
         {48, 38, 22, 40}},
        {"an empty exponent inside the formula takes the place of the glyph after it",
         "x^[]+1", 50, 40,
         {glyph_at(0, {50, 40, 18, 30}), box_at(2, {68, 40, 0, 0}), glyph_at(4, {68, 40, 18, 30})},
         {48, 38, 58, 34}},
        {"an empty numerator",
         "[]/[2]", 0, 0,
         {glyph_at(2, {0, 1, 18, 0}), glyph_at(4, {0, 2, 18, 30}), box_at(0, {0, 0, 18, 32})},
         {-2, -2, 22, 36}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Layout, EmptyFormulaLaysOutNothing)
{
    // No glyphs are set, so the box is only the 2-pixel margin: 4 by 4 from (28, 38).
    f.left = 30;
    f.top = 40;
    f.layout();
    f.update_box();
    EXPECT_EQ((Rect{f.box.left, f.box.top, f.box.width, f.box.height}), (Rect{28, 38, 4, 4}));
}

TEST_F(Layout, FinalMovePutsTheTopAtTheFormulasTop)
{
    // Whatever the structure, the formula's box ends up 2 above and 2 left of the origin (7, 55).
    for (const char* notation : {"x^[2]", "[1]/[2]", "{sum}[k=1][n]k", "{root}[][[1]/[x]]"}) {
        SCOPED_TRACE(notation);
        laid_out(notation, 7, 55);
        EXPECT_EQ(f.box.top, 53);
        EXPECT_EQ(f.box.left, 5);
    }
}

TEST_F(Layout, StructureGlyphsCountTheirParts)
{
    laid_out("{root}[3][x]+[1]/[2]+{abs}[x]");
    // Counted down to 0 as every part was boxed.
    EXPECT_EQ(f.hyglif_at(0).part, 0);
    EXPECT_EQ(f.hyglif_at(0).after_index, 7);
    // Laying out again starts from the full counts.
    f.layout();
    EXPECT_EQ(f.hyglif_at(0).part, 0);
    EXPECT_EQ(box_rect(f.hyglif_at(0)), (Rect{0, 14, 36, 34}));
}

TEST_F(Layout, RootOverAFraction)
{
    // The radical covers the whole fraction.
    laid_out("{root}[][[1]/[x]]");
    const Thyglif& root = f.hyglif_at(0);
    const Thyglif& numerator = f.hyglif_at(5);
    const Thyglif& denominator = f.hyglif_at(9);
    EXPECT_EQ(root.box_y, 0);
    // The radicand starts 4 below the root box top, as in the square root case.
    EXPECT_EQ(numerator.y, 4);
    EXPECT_EQ(root.box_y + root.box_height, denominator.y + denominator.height);
    // The root box ends at the radicand's right edge: its left of 6 plus the 18-wide glyph.
    EXPECT_EQ(root.box_x + root.box_width, 6 + 18);
}

TEST_F(Layout, ExtentOfARange)
{
    laid_out("1+[2]/[3]+4");
    // range_extent writes left, top, height and width in that order, height before width.
    int l = 0, t = 0, h = 0, w = 0;
    f.range_extent(0, 1, l, t, h, w);
    // The 1 and the + are 18 wide each, centred at 16 on the fraction's 62-high line.
    EXPECT_EQ((Rect{l, t, w, h}), (Rect{0, 16, 36, 30}));
    // A fraction counts as its box.
    f.range_extent(2, 8, l, t, h, w);
    EXPECT_EQ((Rect{l, t, w, h}), (Rect{36, 0, 18, 62}));
    // A range of nothing measurable: the place of the glyph after it.
    f.range_extent(10, 9, l, t, h, w);
    EXPECT_EQ((Rect{l, t, w, h}), (Rect{f.hyglif_at(10).x, f.hyglif_at(10).y, 0, 0}));
}

TEST_F(Layout, ShiftAndMoveRanges)
{
    laid_out("([1]/[2])+x", 0, 0);
    const Thyglif before_bracket = f.hyglif_at(0);
    const Thyglif before_part = f.hyglif_at(1);
    // Moves glyphs 0 to 8 by 5 across and 3 up, boxes included; glyph 10, outside the range, keeps
    // x 72.
    f.shift_range(5, -3, 0, 8);
    EXPECT_EQ(f.hyglif_at(0).x, before_bracket.x + 5);
    EXPECT_EQ(f.hyglif_at(0).box_x, before_bracket.box_x + 5);
    EXPECT_EQ(f.hyglif_at(0).box_y, before_bracket.box_y - 3);
    EXPECT_EQ(f.hyglif_at(1).box_y, before_part.box_y - 3);
    EXPECT_EQ(f.hyglif_at(10).x, 72);  // outside the range

    // The return is the distance moved: the shifted top of -3 goes to 100, a move of 103, and
    // below, the left of 5 goes to 40, a move of 35.
    EXPECT_EQ(f.move_range_top(100, 0, f.hyglif_count - 1), 103);
    EXPECT_EQ(f.move_range_left(40, 0, f.hyglif_count - 1), 35);
    int l = 0, t = 0, h = 0, w = 0;
    f.range_extent(0, f.hyglif_count - 1, l, t, h, w);
    EXPECT_EQ(l, 40);
    EXPECT_EQ(t, 100);
}

TEST_F(Layout, BoxContains)
{
    laid_out("x+1", 10, 20);
    EXPECT_EQ((Rect{f.box.left, f.box.top, f.box.width, f.box.height}), (Rect{8, 18, 58, 34}));
    // Both edges count as inside: the box spans 8..66 across (8 + 58) and 18..52 down (18 + 34),
    // so 67 and 17 fall outside.
    EXPECT_TRUE(f.box_contains(8, 18));
    EXPECT_TRUE(f.box_contains(66, 52));
    EXPECT_FALSE(f.box_contains(67, 52));
    EXPECT_FALSE(f.box_contains(30, 17));
}

TEST_F(Layout, BoxKeepsItsTag)
{
    // Tag and active are set before layout to show that update_box keeps the tag and sets active
    // again.
    f.box.tag = 12;
    f.box.active = false;
    laid_out("x");
    EXPECT_EQ(f.box.tag, 12);
    EXPECT_TRUE(f.box.active);
}

TEST_F(Layout, MatchingClose)
{
    set_formula(f, "(x+[1]/[2])+3");
    insert_unmatched_bracket(f, 8);
    // 0 ( 1 x 2 + 3 [ 4 1 5 ] 6 / 7 [ 8 ( 9 2 10 ] 11 ) 12 + 13 3
    struct {
        // The glyph to start from, and the close index matching_close should return, or -1 where
        // none is expected.
        int from, expected;
    } const cases[] = {
        {1, 11},   // inside the outer bracket
        {0, -1},   // the bracket itself opens a group that the formula never leaves
        {4, 5},    // inside the numerator
        {9, 10},   // the unmatched "(" opens no group: the denominator's close
        {8, 10},
        {12, -1},  // at the top level
        {11, 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.matching_close(c.from), c.expected) << "from " << c.from;
}

TEST_F(Layout, CentreOffset)
{
    EXPECT_EQ(f.centre_offset(100, 0, -1), 105);   // (30 - 20) / 2
    // Level -1 to level 0 gives the same 5 the other way: 95.
    EXPECT_EQ(f.centre_offset(100, -1, 0), 95);
    EXPECT_EQ(f.centre_offset(100, 1, 0), 107);    // (45 - 30) / 2
}

// Glyph lists with links that lead anywhere (a damaged file, a faulty
// edit) still lay out, box and draw without failing.
TEST_F(Layout, DamagedGlyphListsLayOutWithoutFailing)
{
    const int codes[] = {0, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 27, 36, 38, 40, 41, 42, 43, 45, 46,
                         47, 48, 49, 52, 54, 55, 56, 57, 65, 80, 83, 94, 200};
    // Fixed seed, so every run builds the same damaged lists.
    std::mt19937 random(11);
    // A number in [0, n) for n above 0.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    platform::Bitmap picture(120, 80);
    Tpapercanvas surface(picture.canvas(), true, 1, 1);
    for (int round = 0; round < 200; ++round) {
        f.clear_hyglifs();
        // Every fourth round gets a long list of up to 191 glyphs, the others up to 24.
        const int n = 1 + below(round % 4 == 0 ? 191 : 24);
        for (int i = 0; i < n; ++i) {
            const int code = codes[below(static_cast<int>(std::size(codes)))];
            // Each code drawn is made either as an ordinary or as a structural glyph, at random.
            auto g = below(2) ? make_structural_hyglif(static_cast<std::uint8_t>(code))
                              : make_hyglif(static_cast<std::uint8_t>(code));
            ASSERT_TRUE(f.add_hyglif(i, std::move(g)));
        }
        for (int i = 0; i < n; ++i) {
            Thyglif& g = f.hyglif_at(i);
            // Partner and owner fall in -3 .. n + 2, so links can point before the start, past the
            // end, or at any glyph.
            g.partner = below(n + 6) - 3;
            g.owner = below(n + 6) - 3;
            // A part of 0..5 and a box_width of -1..1 give counts and widths that layout did not
            // set.
            g.part = static_cast<std::uint8_t>(below(6));
            g.box_width = below(3) - 1;
        }
        // Every third round uses base size 8, the rest 27.
        f.base_size = round % 3 == 0 ? 8 : 27;
        f.layout();
        f.update_box();
        f.draw(surface);
        int l = 0, t = 0, h = 0, w = 0;
        f.range_extent(0, n - 1, l, t, h, w);
        // Passing means no negative extent and no glyph added or lost by layout, update_box or
        // draw.
        EXPECT_GE(w, 0);
        EXPECT_GE(h, 0);
        EXPECT_EQ(f.hyglif_count, n);
    }
}

} // namespace
