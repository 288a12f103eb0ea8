#pragma once

// Pen and font records of the document files. The box and line-equation
// records are Tbox::save/load and Tymxc::save/load (plotwindow/lines.h).

#include "platform/canvas.h"

#include <cstddef>

class TextReader;
class TextWriter;

// Widest pen and largest font height (either sign) a file may hold.
inline constexpr int pen_width_limit = 100;
inline constexpr int font_height_limit = 1000;
inline constexpr std::size_t font_name_limit = 255;

// Pen record: the colour as a decimal colour value, then the width.
void save_pen(TextWriter& file, const platform::Pen& pen);
// Sets the colour, then the width, on an existing pen. A width outside
// 0 .. pen_width_limit throws EInOutError and leaves the pen unchanged.
void load_pen(TextReader& file, platform::Pen& pen);

// Font record: the name (a whole line), the height value, the colour.
void save_font(TextWriter& file, const platform::Font& font);
// Sets the name, then the height, then the colour, on an existing font. An empty
// name, a name longer than font_name_limit or a height beyond
// +-font_height_limit throws EInOutError and leaves the font unchanged.
void load_font(TextReader& file, platform::Font& font);
