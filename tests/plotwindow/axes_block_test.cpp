/*
 * Tests the text block a TForm3 window saves and loads for its axes. The helpers saved and load
 * turn a form into that text and back through the library's TextWriter and TextReader. Around them
 * the tests check the exact default text, a round trip of every stored field, and how the pi-flag
 * line is read. They also check that any refused block throws EInOutError with the form unchanged,
 * and that every block the reader accepts saves and reloads to the same text. The range guards
 * these rules rest on are tested too: guard_range, TForm3::check_overflow and
 * TAxesForm::set_view_ranges.
 */
#include "plotwindow/axes_test_window.h"

#include "app/axes_dialog.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using axes_test::make_window;

// The block of the main window's default view with x in pi units.
const std::string default_block =
    "-6.00000000000000E+0000  6.00000000000000E+0000 -4.00000000000000E+0000  4.00000000000000E+0000\n"
    "-6.00000000000000E+0000  6.00000000000000E+0000 -4.00000000000000E+0000  4.00000000000000E+0000\n"
    "10 64 -10 -29\n"
    "15\n"
    "40\n"
    "16711680\n"
    "1\n"
    "16776960\n"
    "1\n"
    "16776960\n"
    "1\n"
    "0 1\n";

// Captures whatever form.save writes as one string, so whole blocks can be compared textually and
// a form's state snapshotted before a load.
std::string saved(const TForm3& form)
{
    return support::written([&](TextWriter& file) { form.save(file); });
}

// Wraps the text in a string stream for a TextReader; any exception from form.load reaches the
// caller, which the refusal tests rely on.
void load(TForm3& form, const std::string& text)
{
    std::istringstream in(text);
    TextReader file(in);
    form.load(file);
}

// With x_pi_scale set, the last line becomes "0 1", read y flag first as the test below shows; any
// change to field order or number formatting breaks this exact comparison.
TEST(AxesBlock, ExactText)
{
    const auto form = make_window();
    form->x_pi_scale = true;
    EXPECT_EQ(saved(*form), default_block);
}

TEST(AxesBlock, RoundTripRestoresEveryStoredField)
{
    const auto source = make_window();
    // Arguments in order: plot left 12, top 70, x range -2.5..7.25, y range 1e-3..3e5, plot right
    // -14, bottom -33, margin 20, flags; the non-zero margin makes the outer bounds differ from
    // the ranges, so both lines of the block are really tested.
    source->setup_axes(12, 70, -2.5L, 7.25L, 1e-3L, 3e5L, -14, -33, 20, 1 + 2 + 16 + 128);
    source->min_label_distance = 55;
    source->axes_pen = platform::Pen{0x123456, 3, platform::psSolid, platform::pmCopy};
    source->squared_paper_pen.colour = 0x00FF00;
    source->dotted_paper_pen.width = 2;
    source->y_pi_scale = true;
    source->x_pi_scale = false;

    // The target differs in client size, margin and x_lower_limit, so if load recomputed anything
    // from them instead of only assigning, the last three checks would fail.
    const auto target = make_window(640, 480);
    target->margin = 7;
    target->x_lower_limit = -5e99L;
    const int width_before = target->plot_width;
    load(*target, saved(*source));

    EXPECT_EQ(target->x_min, -2.5L);
    EXPECT_EQ(target->x_max, 7.25L);
    EXPECT_EQ(target->y_min, 1e-3L);
    EXPECT_EQ(target->y_max, 3e5L);
    // Reals keep 15 significant digits through the file.
    EXPECT_NEAR(static_cast<double>(target->x_left), static_cast<double>(source->x_left), 1e-13);
    EXPECT_NEAR(static_cast<double>(target->x_right), static_cast<double>(source->x_right), 1e-13);
    // The y bounds reach about 3e5 in magnitude, where 15 significant digits leave an absolute
    // error far above 1e-13, hence the looser tolerance.
    EXPECT_NEAR(static_cast<double>(target->y_bottom), static_cast<double>(source->y_bottom),
                1e-8);
    EXPECT_NEAR(static_cast<double>(target->y_top), static_cast<double>(source->y_top), 1e-8);
    EXPECT_EQ(target->plot_left, 12);
    EXPECT_EQ(target->plot_top, 70);
    EXPECT_EQ(target->plot_right, -14);
    EXPECT_EQ(target->plot_bottom, -33);
    EXPECT_EQ(target->axes_flags, 1 + 2 + 16 + 128);
    EXPECT_EQ(target->min_label_distance, 55);
    EXPECT_EQ(target->axes_pen.colour, 0x123456);
    EXPECT_EQ(target->axes_pen.width, 3);
    EXPECT_EQ(target->squared_paper_pen.colour, 0x00FF00);
    EXPECT_EQ(target->dotted_paper_pen.width, 2);
    EXPECT_TRUE(target->y_pi_scale);
    EXPECT_FALSE(target->x_pi_scale);
    // Not in the block, and nothing recomputed.
    EXPECT_EQ(target->margin, 7);
    EXPECT_EQ(target->x_lower_limit, -5e99L);
    EXPECT_EQ(target->plot_width, width_before);
}

TEST(AxesBlock, PiFlagsAreReadYFirstAndAnyNonZeroIsTrue)
{
    struct Case {
        const char* line;
        bool y_pi, x_pi;
    };
    const std::vector<Case> cases = {
        {"1 0\n", true, false}, {"0 1\n", false, true}, {"2 -1\n", true, true}, {"0 0\n", false, false},
    };
    // Keeps every line of the default block but its last; rfind finds the final "0 1" line, which
    // occurs nowhere earlier in the block.
    const std::string head = default_block.substr(0, default_block.rfind("0 1\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto form = make_window();
        // Each case appends its own flag line, e.g. "2 -1" gives both flags true.
        load(*form, head + c.line);
        EXPECT_EQ(form->y_pi_scale, c.y_pi);
        EXPECT_EQ(form->x_pi_scale, c.x_pi);
    }
}

// Every case must throw and leave the saved text byte for byte as before, so load has to validate
// the whole block before assigning any field.
TEST(AxesBlock, RefusedBlocksChangeNothing)
{
    // Splits default_block into its lines, swaps the line at index (0 to 11) and rejoins them,
    // each ending in a newline.
    const auto replace_line = [](int index, const std::string& line) {
        std::vector<std::string> lines;
        std::istringstream in(default_block);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        lines[static_cast<std::size_t>(index)] = line;
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return text;
    };
    struct Case {
        std::string name, text;
    };
    const std::vector<Case> cases = {
        {"empty x range", replace_line(0, "1 1 -4 4")},
        {"reversed x range", replace_line(0, "2 1 -4 4")},
        {"empty y range", replace_line(0, "-6 6 3 3")},
        {"reversed y range", replace_line(0, "-6 6 4 -4")},
        {"range beyond the reals", replace_line(0, "-6 1E5000 -4 4")},
        {"range too wide to subtract", replace_line(0, "-1E4932 1E4932 -4 4")},
        {"empty outer x bounds", replace_line(1, "0 0 -4 4")},
        {"reversed outer y bounds", replace_line(1, "-6 6 4 -4")},
        {"plot right left of plot left", replace_line(2, "10 64 5 -29")},
        {"plot right on plot left", replace_line(2, "10 64 10 -29")},
        {"plot bottom above plot top", replace_line(2, "10 64 -10 30")},
        {"plot edge far off", replace_line(2, "10 64 -10 -2000000")},
        {"label distance 4", replace_line(4, "4")},
        {"label distance 1001", replace_line(4, "1001")},
        {"axes pen width 500", replace_line(6, "500")},
        {"malformed number", replace_line(3, "fifteen")},
        // Distinct in 80 bits, one number in the written form's 15 digits.
        {"x ends meet as written", replace_line(0, "1 1.0000000000000000001 -4 4")},
        {"y ends meet as written", replace_line(0, "-6 6 -2.5 -2.49999999999999999")},
        {"outer bounds meet as written", replace_line(1, "-6 6 4 4.000000000000001")},
        // The width is finite in 80 bits but the ends round up when written.
        {"width overflows as written", replace_line(0, "-5.9486574767861588E4931 5.9486574767861588E4931 -4 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = make_window();
        // A fresh window per case, snapshotted before the load that must fail.
        const std::string before = saved(*form);
        EXPECT_THROW(load(*form, c.text), EInOutError);
        EXPECT_EQ(saved(*form), before);
    }
    // The edge values themselves are fine.
    for (const std::string& text :
         {replace_line(4, "5"), replace_line(4, "1000"), replace_line(2, "10 64 11 65"),
          replace_line(0, "1 1.00000000000001 -4 4"), replace_line(0, "-5.9E4931 5.9E4931 -4 4")}) {
        // The edges of the rules are accepted: label distances 5 and 1000, a plot right one pixel
        // right of plot left, x ends 1e-14 apart around 1, and ends of plus and minus 5.9E4931.
        const auto form = make_window();
        EXPECT_NO_THROW(load(*form, text)) << text;
    }
}

// A block with the default lines but for its first two.
std::string block_with(const std::string& ranges, const std::string& bounds)
{
    // Drops the two range lines by erasing up to and including the first newline twice.
    std::string rest = default_block;
    for (int line = 0; line < 2; ++line)
        rest.erase(0, rest.find('\n') + 1);
    return ranges + "\n" + bounds + "\n" + rest;
}

// v with 20 significant digits, more than the written form keeps.
std::string long_text(extended v)
{
    char text[64];
    // One digit before the point and 19 after gives 20 significant digits, so the reader sees
    // values that the 15-digit writer would round.
    std::snprintf(text, sizeof text, "%.19Le", v);
    return text;
}

TEST(AxesBlock, EveryAcceptedBlockIsWrittenAndReadBackToTheSameText)
{
    // Ranges about many centres, narrower and wider than the written form's
    // resolution; whatever the reader accepts must save and read back.
    const extended centres[] = {0, 1, -1, 123456.789L, 1e-4900L, -1e4000L, 1e4931L, 5.9486574767861588e4931L,
                                1.1897314953572317e4932L};
    const extended gaps[] = {1e-19L, 1e-16L, 4e-15L, 6e-15L, 1e-14L, 1e-13L, 1e-6L, 1};
    int accepted = 0, refused = 0;
    for (const extended c : centres) {
        for (const extended g : gaps) {
            // The gap is relative to the centre except at 0; e.g. centre 123456.789 with gap 1e-6
            // gives a size of about 0.123.
            const extended size = c == 0 ? g : std::fabs(c) * g;
            // Three pairs per centre and gap: just above c, just below c, and symmetric about 0;
            // for c = 0 the symmetric pair is 0, 0, an empty range.
            for (const auto& [lo, hi] : {std::pair{c, c + size}, std::pair{c - size, c}, std::pair{-c, c}}) {
                const std::string pair = long_text(lo) + " " + long_text(hi);
                SCOPED_TRACE(pair);
                const auto form = make_window();
                try {
                    // The same pair serves as the ranges and the outer bounds; a refusal is
                    // counted and the case skipped.
                    load(*form, block_with(pair + " -4 4", pair + " -4 4"));
                } catch (const EInOutError&) {
                    ++refused;
                    continue;
                }
                ++accepted;
                const std::string written = saved(*form);
                const auto again = make_window();
                // An accepted block, once written, must load again and write identical text, so
                // the written form is a fixed point of save and load.
                ASSERT_NO_THROW(load(*again, written));
                EXPECT_EQ(saved(*again), written);
                EXPECT_TRUE(written_range_usable(again->x_min, again->x_max));
            }
        }
    }
    // Both sides of the rule were met.
    EXPECT_GT(accepted, 0);
    // Guards against a grid that only ever lands on one side of the reader's rule and so proves
    // nothing.
    EXPECT_GT(refused, 0);
}

// Per the cases, guard_range keeps an ordinary range, widens a narrow one-sign range to its centre
// plus or minus 0.5e-5 times the centre's magnitude, widens a narrow range across 0 to plus or
// minus 0.5e-30, and replaces a too-wide range with plus or minus 5e29.
TEST(RangeGuard, HoldsRangesWithinTheirWidths)
{
    struct Case {
        const char* name;
        extended lower, upper;
        extended want_lower, want_upper;
    };
    const Case cases[] = {
        {"ordinary range kept", -6, 6, -6, 6},
        {"one sign, narrow in 80 bits", 1, 1.0000000000000000001L, 1 - 0.5e-5L, 1 + 0.5e-5L},
        {"one sign, equal", -2, -2, -2 - 1e-5L, -2 + 1e-5L},
        {"across 0, empty", 0, 0, -0.5e-30L, 0.5e-30L},
        {"across 0, narrow", -1e-31L, 1e-31L, -0.5e-30L, 0.5e-30L},
        {"too wide", -1e31L, 1e31L, -5e29L, 5e29L},
        {"huge and equal", LDBL_MAX, LDBL_MAX, -5e29L, 5e29L},
        {"half the largest each way", -5.9486574767861588e4931L, 5.9486574767861588e4931L, -5e29L, 5e29L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extended lo = c.lower, hi = c.upper;
        EXPECT_TRUE(guard_range(lo, hi));
        // The tolerance is relative, 1e-12 of the expected end.
        EXPECT_NEAR(static_cast<double>(lo), static_cast<double>(c.want_lower),
                    1e-12 * std::fabs(static_cast<double>(c.want_lower)));
        EXPECT_NEAR(static_cast<double>(hi), static_cast<double>(c.want_upper),
                    1e-12 * std::fabs(static_cast<double>(c.want_upper)));
        EXPECT_TRUE(written_range_usable(lo, hi));
    }
    // Ends that are not numbers are left alone and refused.
    const extended inf = std::numeric_limits<extended>::infinity();
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    for (const auto& [lower, upper] : {std::pair{-inf, 1.0L}, std::pair{0.0L, nan}}) {
        extended lo = lower, hi = upper;
        EXPECT_FALSE(guard_range(lo, hi));
    }
    // Both pairs of the view.
    extended x0 = 3, x1 = 3, y0 = -1, y1 = 1;
    // The empty x pair 3, 3 is repaired into a rising one while the usable y pair is kept as it
    // was.
    EXPECT_TRUE(TForm3::check_overflow(x0, x1, y0, y1));
    EXPECT_LT(x0, x1);
    EXPECT_EQ(y0, -1);
    EXPECT_EQ(y1, 1);
}

TEST(RangeGuard, TheAxesDialogSetsOnlyRangesTheBlockCanHold)
{
    const auto form = make_window();
    // Reversed and narrower than the written form can tell apart.
    EXPECT_TRUE(TAxesForm::set_view_ranges(*form, 1.0000000000000000001L, 1, 4, -4));
    EXPECT_LT(form->x_min, form->x_max);
    EXPECT_TRUE(written_range_usable(form->x_min, form->x_max));
    EXPECT_EQ(form->y_min, -4);
    EXPECT_EQ(form->y_max, 4);
    EXPECT_EQ(form->x_left, form->x_min);
    EXPECT_EQ(form->x_right, form->x_max);
    const std::string written = saved(*form);
    const auto again = make_window();
    ASSERT_NO_THROW(load(*again, written));
    EXPECT_EQ(saved(*again), written);
    // A range that is not one leaves the view as it was.
    const std::string before = saved(*form);
    // An infinite end makes the call return false, and the saved text shows no field changed.
    EXPECT_FALSE(TAxesForm::set_view_ranges(*form, -6, std::numeric_limits<extended>::infinity(), -4, 4));
    EXPECT_EQ(saved(*form), before);
}

}  // namespace
