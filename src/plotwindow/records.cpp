/*
 * Writes and reads the pen, font, box and line-equation records as line-based text. Each load
 * reads every field of its record first, then checks the ranges and throws EInOutError with the
 * one shared message, and only after that writes to its target. A rejected record has therefore
 * been read past, but its target is left as it was. Each save and its load must keep the same
 * field order and line breaks.
 */
#include "plotwindow/records.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/lines.h"

#include <cmath>
#include <string>

namespace {

const char* const bad_record = "Error reading from file";

}  // namespace

void save_pen(TextWriter& file, const platform::Pen& pen)
{
    file.write_int(pen.colour);
    file.end_line();
    file.write_int(pen.width);
    file.end_line();
}

void load_pen(TextReader& file, platform::Pen& pen)
{
    const int colour = file.read_int_line();
    const int width = file.read_int_line();
    // The colour is not range-checked. A width of 101 is rejected, and so is -1.
    if (width < 0 || width > pen_width_limit)
        throw EInOutError(bad_record);
    pen.colour = colour;
    pen.width = width;
}

void save_font(TextWriter& file, const platform::Font& font)
{
    file.write_line(font.name);
    file.write_int(font.height);
    file.end_line();
    file.write_int(font.colour);
    file.end_line();
}

void load_font(TextReader& file, platform::Font& font)
{
    // The name takes the whole line, so it may contain spaces. A height of -11 passes, but 1001
    // fails.
    const std::string name = file.read_line();
    const int height = file.read_int_line();
    const int colour = file.read_int_line();
    if (name.empty() || name.size() > font_name_limit || height < -font_height_limit || height > font_height_limit)
        throw EInOutError(bad_record);
    font.name = name;
    font.height = height;
    font.colour = colour;
}

void Tbox::save(TextWriter& file) const
{
    file.write_int(left);
    file.write_int(top);
    file.write_int(width);
    file.write_int(height);
    file.end_line();
    file.write_int(tag);
    file.end_line();
}

Tbox Tbox::load(TextReader& file)
{
    Tbox box;
    box.left = file.read_int();
    box.top = file.read_int();
    box.width = file.read_int();
    box.height = file.read_int();
    // skip_line drops whatever is left of the geometry line, so that the tag is read from its own
    // line.
    file.skip_line();
    box.tag = file.read_int_line();
    box.active = true;
    const auto coordinate_ok = [](std::int32_t v) {
        return v >= -box_coordinate_limit && v <= box_coordinate_limit;
    };
    const auto size_ok = [](std::int32_t v) { return v >= 0 && v <= box_size_limit; };
    // The tag is not checked. Example: width -1 fails, and so does left 10000001.
    if (!coordinate_ok(box.left) || !coordinate_ok(box.top) || !size_ok(box.width) ||
        !size_ok(box.height))
        throw EInOutError(bad_record);
    return box;
}

void Tymxc::save(TextWriter& file) const
{
    // m, c and x_const are all written, whether or not they are used.
    file.write_real(m);
    file.write_real(c);
    file.end_line();
    file.write_bool(vertical);
    file.end_line();
    file.write_bool(degenerate);
    file.end_line();
    file.write_real(x_const);
    file.end_line();
}

Tymxc Tymxc::load(TextReader& file)
{
    Tymxc line;
    line.m = file.read_real();
    line.c = file.read_real();
    file.skip_line();
    // A flag is read as true for any nonzero number. A record that is neither vertical nor
    // degenerate loads as an ordinary sloped line.
    line.vertical = file.read_flag_line();
    line.degenerate = file.read_flag_line();
    line.x_const = file.read_real_line();
    if (line.vertical && line.degenerate)
        throw EInOutError(bad_record);
    return line;
}
