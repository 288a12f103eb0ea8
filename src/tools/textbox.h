#pragma once

// A text box on the paper: framed lines of free text with their own font,
// colours, frame width and margins.

#include "app/collection.h"
#include "platform/canvas.h"
#include "plotwindow/lines.h"

#include <cstdint>
#include <string>
#include <vector>

class TForm2;
class Tpapercanvas;
class TextReader;
class TextWriter;

// The eleven style values of a text box, as the editor holds them while it is
// open. The defaults are those the editor starts a new box with.
struct Ttextbox_style {
    std::int32_t font_height = 16;
    std::int32_t text_colour = platform::clBlack;
    std::int32_t font_index = 0;  // 0 times new roman, 1 arial, 2 comic sans MS, else the default font
    std::int32_t frame_colour = platform::clBlack;
    std::int32_t frame_width = 1;
    std::int32_t back_colour = platform::clWhite;
    bool bold = false, italic = false, underline = false;
    std::int32_t margin_x = 0;  // side margin in pixels
    std::int32_t margin_y = 0;  // top margin in pixels

    // The editor's ranges.
    static constexpr std::int32_t font_height_min = 6, font_height_max = 256;
    static constexpr std::int32_t frame_width_min = 0, frame_width_max = 50;
    static constexpr std::int32_t margin_max = 1000;

    // Brings stored values into the editor's ranges, for drawing and editing:
    // font height and frame width clamped, margins clamped to 0 .. margin_max
    // (a negative one would make the box impossible to hit), colours cut to
    // 24 bits.
    void limit_to_editor_ranges();

    bool operator==(const Ttextbox_style&) const = default;
};

class Tbox_textbox : public TCollectionItem, public Ttextbox_style {
public:
    // Appends a box at client pixel (left, top) holding a copy of lines in
    // the given style. Its width and height come with the first draw; it takes
    // the z-order number next_tag, which is then incremented.
    static Tbox_textbox& Create(Tcollection<Tbox_textbox>& collection, std::int32_t left, std::int32_t top,
                                const std::vector<std::string>& lines, const Ttextbox_style& style,
                                TForm2& form, std::int32_t& next_tag);

    // Draws the filled, framed box with its lines in its own font, brush and
    // pen (its style brought into the editor's ranges), after setting its width and height from the lines' text sizes and
    // the margins (a box without lines and margins 0 is 1 x 2 pixels); the
    // place stays.
    void draw(Tpapercanvas& canvas);

    // Name of a font index; empty (the platform's default font) for any index
    // but 0, 1 and 2.
    static std::string font_name(std::int32_t index);

    // The current layout: box record; the sentinel; the eleven style values on
    // one line; the line count; the lines.
    void save(TextWriter& file) const;
    // Reads either layout and appends the box, active with its stored place
    // and tag. The older one (the first value after the box record is not the
    // sentinel but the font height; then the count and the lines) takes black
    // text on colour value 15 in font 0, frame width 1, no margins, no style.
    // A style flag is set only by the value 1. Style values stay as stored
    // (drawing and the editor bound them). A count beyond line_limit, or a file that ends
    // inside the record, fails the read (EInOutError); a failed read appends
    // nothing.
    static Tbox_textbox& load(Tcollection<Tbox_textbox>& collection, TForm2& form, TextReader& file);

    static constexpr std::int32_t sentinel = 987654321;
    static constexpr int line_limit = 10000;

    explicit Tbox_textbox(TForm2& form);

    Tbox box;
    TForm2* form = nullptr;
    std::vector<std::string> lines;

    Ttextbox_style& style() { return *this; }
    const Ttextbox_style& style() const { return *this; }
};
