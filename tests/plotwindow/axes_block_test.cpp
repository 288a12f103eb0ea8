#include "plotwindow/axes_test_window.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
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

std::string saved(const TForm3& form)
{
    return support::written([&](TextWriter& file) { form.save(file); });
}

void load(TForm3& form, const std::string& text)
{
    std::istringstream in(text);
    TextReader file(in);
    form.load(file);
}

TEST(AxesBlock, ExactText)
{
    const auto form = make_window();
    form->x_pi_scale = true;
    EXPECT_EQ(saved(*form), default_block);
}

TEST(AxesBlock, RoundTripRestoresEveryStoredField)
{
    const auto source = make_window();
    source->setup_axes(12, 70, -2.5L, 7.25L, 1e-3L, 3e5L, -14, -33, 20, 1 + 2 + 16 + 128);
    source->min_label_distance = 55;
    source->axes_pen = platform::Pen{0x123456, 3, platform::psSolid, platform::pmCopy};
    source->squared_paper_pen.colour = 0x00FF00;
    source->dotted_paper_pen.width = 2;
    source->y_pi_scale = true;
    source->x_pi_scale = false;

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
    const std::string head = default_block.substr(0, default_block.rfind("0 1\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto form = make_window();
        load(*form, head + c.line);
        EXPECT_EQ(form->y_pi_scale, c.y_pi);
        EXPECT_EQ(form->x_pi_scale, c.x_pi);
    }
}

TEST(AxesBlock, RefusedBlocksChangeNothing)
{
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = make_window();
        const std::string before = saved(*form);
        EXPECT_THROW(load(*form, c.text), EInOutError);
        EXPECT_EQ(saved(*form), before);
    }
    // The edge values themselves are fine.
    for (const std::string& text :
         {replace_line(4, "5"), replace_line(4, "1000"), replace_line(2, "10 64 11 65")}) {
        const auto form = make_window();
        EXPECT_NO_THROW(load(*form, text)) << text;
    }
}

}  // namespace
