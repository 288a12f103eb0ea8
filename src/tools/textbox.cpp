/*
 * Manages the text boxes on the paper: a style whose values can be clamped to the editor's ranges,
 * creation with a z-order tag, drawing, and records in two layouts. Each draw measures every line
 * in the font just set, then sets the box's width and height from those sizes, so a box's size is
 * known only after it has been drawn. Saving always writes the current layout. Loading tells the
 * layouts apart by the sentinel written right after the box record: any other first value is taken
 * as the font height of the older layout.
 */
#include "tools/textbox.h"

#include "formula/text_measure.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/papercanvas.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The message that every expect_line check in load reports.
const char* const damaged = "Damaged text box record";

// The colour value 15 (red 15, green 0, blue 0) that the older layout gives
// every background.
constexpr std::int32_t older_back_colour = 15;

// Keeps the low 24 bits: 0x1FF0000 becomes 0xFF0000 and -1 becomes 0xFFFFFF.
std::int32_t colour_bits(std::int32_t colour) { return colour & 0xFFFFFF; }

} // namespace

void Ttextbox_style::limit_to_editor_ranges()
{
    // A stored height of 300 draws at 256, and one of 2 draws at 6.
    font_height = std::clamp(font_height, font_height_min, font_height_max);
    frame_width = std::clamp(frame_width, frame_width_min, frame_width_max);
    margin_x = std::clamp(margin_x, 0, margin_max);
    margin_y = std::clamp(margin_y, 0, margin_max);
    text_colour = colour_bits(text_colour);
    frame_colour = colour_bits(frame_colour);
    back_colour = colour_bits(back_colour);
}

Tbox_textbox::Tbox_textbox(TForm2& form_) : form(&form_) {}

Tbox_textbox& Tbox_textbox::Create(Tcollection<Tbox_textbox>& collection, std::int32_t left, std::int32_t top,
                                   const std::vector<std::string>& lines_, const Ttextbox_style& style_,
                                   TForm2& form_, std::int32_t& next_tag)
{
    auto box = std::make_unique<Tbox_textbox>(form_);
    box->box = Tbox(left, top, 0, 0);
    // The post-increment gives the box the current value and moves the caller's counter on: with
    // next_tag 7 the box gets tag 7 and the counter becomes 8.
    box->box.tag = next_tag++;
    box->lines = lines_;
    box->style() = style_;
    return collection.add(std::move(box));
}

std::string Tbox_textbox::font_name(std::int32_t index)
{
    switch (index) {
    case 0: return "times new roman";
    case 1: return "arial";
    case 2: return "comic sans MS";
    default: return "";
    }
}

void Tbox_textbox::draw(Tpapercanvas& canvas)
{
    // Drawn in the editor's ranges; the record keeps the values as read.
    Ttextbox_style drawn = style();
    drawn.limit_to_editor_ranges();
    unsigned font_style = 0;
    if (drawn.bold)
        font_style |= platform::fsBold;
    if (drawn.italic)
        font_style |= platform::fsItalic;
    if (drawn.underline)
        font_style |= platform::fsUnderline;
    canvas.set_font(font_name(drawn.font_index), drawn.font_height, font_style, drawn.text_colour);
    canvas.set_brush(drawn.back_colour, platform::bsSolid);
    // A frame width of 0 is no frame: the edge takes the background colour.
    if (drawn.frame_width > 0)
        canvas.set_pen(drawn.frame_colour, platform::pmCopy, platform::psSolid, drawn.frame_width);
    else
        canvas.set_pen(drawn.back_colour, platform::pmCopy, platform::psSolid, 1);

    // The canvas font set just above is the one used for measuring, so the box's size follows the
    // box's own font, height and style.
    const platform::Font& font = canvas.canvas->font;
    std::vector<QString> texts;
    std::vector<int> heights;
    texts.reserve(lines.size());
    heights.reserve(lines.size());
    int text_height = 0, widest = 0;
    for (const std::string& line : lines) {
        texts.push_back(QString::fromStdString(line));
        heights.push_back(text_measure().text_height(font, texts.back()));
        text_height += heights.back();
        // Each line's width gets 3 pixels of slack before the widest is kept.
        widest = std::max(widest, text_measure().text_width(font, texts.back()) + 3);
    }
    box.height = 2 * drawn.margin_y + 2 + text_height;
    box.width = widest + 2 * drawn.margin_x + 1;

    canvas.rectangle(box.left, box.top, box.left + box.width, box.top + box.height);
    const int x = box.left + drawn.margin_x + 2;
    // Text starts 2 pixels plus the side margin inside the left edge and 1 pixel plus the top
    // margin below the top. Each following line moves down by its own measured height.
    int y = box.top + drawn.margin_y + 1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        canvas.textout(x, y, texts[i]);
        y += heights[i];
    }
}

void Tbox_textbox::save(TextWriter& file) const
{
    box.save(file);
    // Written directly after the box record, where load looks for it to recognise the current
    // layout.
    file.write_int(sentinel);
    file.end_line();
    // The order of these six values must match the values array in load.
    for (std::int32_t v : {font_height, text_colour, font_index, frame_colour, frame_width, back_colour})
        file.write_int(v);
    for (bool flag : {bold, italic, underline})
        file.write_bool(flag);
    file.write_int(margin_x);
    file.write_int(margin_y);
    file.end_line();
    file.write_int(static_cast<int>(lines.size()));
    file.end_line();
    for (const std::string& line : lines)
        file.write_line(line);
}

Tbox_textbox& Tbox_textbox::load(Tcollection<Tbox_textbox>& collection, TForm2& form, TextReader& file)
{
    auto box = std::make_unique<Tbox_textbox>(form);
    file.expect_line(damaged);
    box->box = Tbox::load(file);
    file.expect_line(damaged);
    const std::int32_t first = file.read_int_line();
    Ttextbox_style& style = box->style();
    // The older layout is detected here. Its first value is a font height, so in this scheme it
    // must never equal the sentinel.
    if (first == sentinel) {
        file.expect_line(damaged);
        std::int32_t* const values[] = {&style.font_height, &style.text_colour, &style.font_index,
                                        &style.frame_colour, &style.frame_width, &style.back_colour};
        for (std::int32_t* v : values)
            *v = file.read_int();
        for (bool* flag : {&style.bold, &style.italic, &style.underline})
            *flag = file.read_int() == 1;
        style.margin_x = file.read_int();
        style.margin_y = file.read_int();
        // Anything after the margins on the style line is ignored.
        file.skip_line();
    } else {
        // The older layout starts from the defaults; only its font height and the fixed background
        // value come from it.
        style = Ttextbox_style{};
        style.font_height = first;
        style.back_colour = older_back_colour;
    }
    file.expect_line(damaged);
    // The count is read against line_limit, so a damaged count cannot reserve a huge vector.
    const int n = file.read_count_line(line_limit, damaged);
    box->lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        file.expect_line(damaged);
        box->lines.push_back(file.read_line());
    }
    // The box is appended only once the whole record has been read. If a read throws first, the
    // unique_ptr frees the box and the collection is left unchanged.
    return collection.add(std::move(box));
}
