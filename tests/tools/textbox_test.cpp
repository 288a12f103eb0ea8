// Drawing text boxes with fixed text metrics (a text of n characters at font
// height s is n * s / 2 wide and s high) on a recording canvas, and their
// place in the picture's z-order and in picking.

#include "tools/textbox.h"

#include "plotwindow/papercanvas.h"
#include "support/fake_metrics.h"
#include "support/record_form.h"
#include "support/recording_canvas.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::read_text;

class TextboxDrawing : public support::RecordFormTest {
protected:
    // Numbers each box from form.next_tag, so boxes take tags in turn, and uses the default style
    // unless one is given.
    Tbox_textbox& make(int left, int top, const std::vector<std::string>& lines, const Ttextbox_style& style = {})
    {
        return Tbox_textbox::Create(form.textboxes, left, top, lines, style, form, form.next_tag);
    }

    // Returns the recorded canvas calls whose text starts with the prefix, in drawing order.
    std::vector<std::string> calls(const std::string& prefix) const { return paper.calls_starting(prefix); }

    support::FakeMetrics metrics;
    support::RecordingCanvas paper{400, 300};
    // Draws onto the recording canvas; SetUp points the canvas's record list at paper.calls so
    // that every call is logged.
    Tpapercanvas surface{paper.canvas(), true, 1, 1};

    void SetUp() override { paper.canvas().record = &paper.calls; }
};

TEST_F(TextboxDrawing, ABoxWithoutLinesIsOneByTwoPixels)
{
    Tbox_textbox& box = make(10, 20, {});
    // An empty box still gets a size from the draw: 1 wide and 2 high. It is drawn as a rectangle
    // from (10, 20) to (11, 22) with a black 1-pixel pen on white, and no text is output.
    box.draw(surface);
    EXPECT_EQ(box.box.width, 1);
    EXPECT_EQ(box.box.height, 2);
    EXPECT_EQ(box.box.left, 10);
    EXPECT_EQ(box.box.top, 20);
    EXPECT_EQ(calls("rectangle"), std::vector<std::string>{"rectangle 10 20 11 22 pen=000000,1,solid,copy brush=FFFFFF,solid"});
    EXPECT_TRUE(calls("textout").empty());
}

TEST_F(TextboxDrawing, TwoLinesSizeTheBoxAndStackInside)
{
    Ttextbox_style style;
    style.font_height = 16;
    style.margin_x = 3;
    style.margin_y = 2;
    style.frame_width = 4;
    style.frame_colour = platform::clNavy;
    style.back_colour = platform::clYellow;
    style.text_colour = platform::clRed;
    Tbox_textbox& box = make(50, 60, {"ab", "abcdef"}, style);
    box.box.width = 999;  // recomputed by the draw
    box.draw(surface);
    // Width: widest text 48 + 3, margins 6, 1; height: margins 4, 2, texts 32.
    EXPECT_EQ(box.box.width, 58);
    EXPECT_EQ(box.box.height, 38);
    EXPECT_EQ(calls("rectangle"),
              std::vector<std::string>{"rectangle 50 60 108 98 pen=800000,4,solid,copy brush=00FFFF,solid"});
    // Both lines start at x 55, and the second lies one font height (16) below the first, at 63
    // and 79. clRed prints as 0000FF and the yellow brush as 00FFFF.
    EXPECT_EQ(calls("textout"),
              (std::vector<std::string>{"textout 55 63 ab brush=00FFFF,solid font=times new roman,16,0,0000FF",
                                        "textout 55 79 abcdef brush=00FFFF,solid font=times new roman,16,0,0000FF"}));
    // The rectangle comes before the text.
    ASSERT_FALSE(paper.calls.empty());
    EXPECT_EQ(paper.calls.front().rfind("rectangle", 0), 0u);
}

TEST_F(TextboxDrawing, FontByIndexAndStyle)
{
    struct Case {
        int font_index;
        bool bold, italic, underline;
        std::string font;
    };
    // The number after the height sums the style flags: bold alone gives 1, italic with underline
    // 6, and all three 7. An index without a name gives an empty font name.
    const Case cases[] = {
        {0, false, false, false, "times new roman,20,0"},
        {1, true, false, false, "arial,20,1"},
        {2, false, true, true, "comic sans MS,20,6"},
        {5, true, true, true, ",20,7"},   // the platform's default font
        {-1, false, false, false, ",20,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        paper.calls.clear();
        Ttextbox_style style;
        style.font_height = 20;
        style.font_index = c.font_index;
        style.bold = c.bold;
        style.italic = c.italic;
        style.underline = c.underline;
        make(0, 0, {"x"}, style).draw(surface);
        const std::vector<std::string> texts = calls("textout");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(" font=" + c.font + ",000000"), std::string::npos) << texts[0];
    }
}

TEST_F(TextboxDrawing, OlderLayoutDrawsBlackOnColourValue15)
{
    // Older layout with font height 14 and one line "old"; the back colour takes the default 15.
    Tbox_textbox& box = read_text("30 40 0 0\n2\n14\n1\nold\n", [&](TextReader& f) -> Tbox_textbox& {
        return Tbox_textbox::load(form.textboxes, form, f);
    });
    box.draw(surface);
    EXPECT_EQ(calls("textout"),
              std::vector<std::string>{"textout 32 41 old brush=00000F,solid font=times new roman,14,0,000000"});
    // Width: "old" measures 3 * 14 / 2 = 21, plus the 3 and 1 seen in the two-line case, here with
    // no margins. Height: 14 plus 2.
    EXPECT_EQ(box.box.width, 21 + 3 + 1);
    EXPECT_EQ(box.box.height, 16);
    // Inside the frame, left of the text.
    EXPECT_EQ(paper.pixel(31, 45), platform::Colour(15));
    // Column 30 is the 1-pixel frame, drawn in the black frame colour.
    EXPECT_EQ(paper.pixel(30, 45), platform::clBlack);
}

TEST_F(TextboxDrawing, TextBoxesJoinTheZOrderAndArePickedWhereTheyWereDrawn)
{
    Tbox_textbox& low = make(100, 100, {"abcd"});
    Tbox_textbox& high = make(110, 105, {"abcd"});
    low.draw(surface);
    high.draw(surface);
    bool found_low = false, found_high = false;
    // Each drawn box shows up in the form's z-order list under the text box kind, with its list
    // index and a pointer to its own box.
    for (const TForm2::Tz_box& z : form.z_order_boxes()) {
        if (z.kind != TForm2::box_kind::text_box)
            continue;
        found_low = found_low || (z.index == 0 && z.box == &low.box);
        found_high = found_high || (z.index == 1 && z.box == &high.box);
    }
    EXPECT_TRUE(found_low);
    EXPECT_TRUE(found_high);

    int kind = -1, index = -1;
    ASSERT_TRUE(form.find_box(kind, index, 112, 110));  // where both lie: the upper one
    EXPECT_EQ(kind, TForm2::box_kind::text_box);
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(form.find_box(kind, index, 101, 101));
    EXPECT_EQ(index, 0);
    // Column 99 lies just left of the lower box, so nothing is found there.
    EXPECT_FALSE(form.find_box(kind, index, 99, 101));

    // The painter draws them by their numbers: the lower one first.
    paper.calls.clear();
    form.draw_all_boxes(surface);
    const std::vector<std::string> texts = calls("textout");
    ASSERT_EQ(texts.size(), 2u);
    // With the default style the text starts 2 pixels right of and 1 below the box's corner, so
    // 102 101 and 112 106 show the lower box drawn first.
    EXPECT_EQ(texts[0].rfind("textout 102 101 ", 0), 0u);
    EXPECT_EQ(texts[1].rfind("textout 112 106 ", 0), 0u);
}

} // namespace
