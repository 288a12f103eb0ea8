/*
 * Makes, saves and loads three kinds of label: coordinate, area or length, and angle. Create puts
 * a sizeless box at the pixel of the label's world point, stamps it with the window's next tag and
 * adds it to its collection. load makes a blank label, fills it from the file and adds it without
 * drawing a new tag. Each record is the box record followed by lines of reals with a flag or two
 * integers. load calls expect_line with the damaged-record message before each of these parts, so
 * save and load must keep the same order of fields and lines.
 */
#include "tools/label_boxes.h"

#include "app/main_window.h"
#include "mathlib/maths95.h"
#include "mathlib/text_values.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

const char* const damaged = "Damaged label record";

// A label box with no size at the pixel of the world point (x, y).
Tbox box_at_point(const TForm2& form, extended x, extended y)
{
    // Both conversions write their second result into this one variable, which is then ignored.
    int out = 0;
    return Tbox(form.screenx(x, out), form.screeny(y, out), 0, 0);
}

// Every value goes on one line, and that line is ended, so a caller writes any further fields on a
// following line.
void write_reals(TextWriter& file, std::initializer_list<extended> values)
{
    for (extended v : values)
        file.write_real(v);
    file.end_line();
}

// The box record of a label; the file may not end inside the record.
Tbox read_box(TextReader& file)
{
    file.expect_line(damaged);
    return Tbox::load(file);
}

template <class Label>
Label& hand_over(Tcollection<Label>& collection, std::unique_ptr<Label> label, std::int32_t& next_tag)
{
    // The tag is taken before the counter is incremented. With next_tag 5, the label gets tag 5
    // and the window's counter becomes 6.
    label->box.tag = next_tag++;
    return collection.add(std::move(label));
}

} // namespace

// ---- coordinate label ------------------------------------------------------------

Tbox_coord::Tbox_coord(TForm2& form_, extended x_, extended y_)
    : box(box_at_point(form_, x_, y_)), x(x_), y(y_), form(&form_)
{
}

Tbox_coord& Tbox_coord::Create(Tcollection<Tbox_coord>& collection, extended x, extended y, TForm2& form,
                               std::int32_t& next_tag)
{
    return hand_over(collection, std::make_unique<Tbox_coord>(form, x, y), next_tag);
}

void Tbox_coord::save(TextWriter& file) const
{
    box.save(file);
    write_reals(file, {x, y});
    file.write_int(spare1);
    file.write_int(spare2);
    file.end_line();
}

Tbox_coord& Tbox_coord::load(Tcollection<Tbox_coord>& collection, TForm2& form, TextReader& file)
{
    // The box made at world (0, 0) is only a placeholder; read_box replaces it.
    auto label = std::make_unique<Tbox_coord>(form, 0, 0);
    label->box = read_box(file);
    file.expect_line(damaged);
    label->x = file.read_real();
    label->y = file.read_real();
    // The reals were written on one line by write_reals, so the reader moves past the end of that
    // line before the next part.
    file.skip_line();
    file.expect_line(damaged);
    label->spare1 = file.read_int();
    label->spare2 = file.read_int();
    file.skip_line();
    return collection.add(std::move(label));
}

// ---- area and length label -------------------------------------------------------

Tbox_area::Tbox_area(TForm2& form_, extended value_, extended x_, extended y_, bool is_length_)
    : box(box_at_point(form_, x_, y_)), value(value_), x(x_), y(y_), form(&form_), is_length(is_length_)
{
}

Tbox_area& Tbox_area::Create(Tcollection<Tbox_area>& collection, extended value, extended x, extended y,
                             TForm2& form, std::int32_t& next_tag)
{
    // Area and length labels share one type and one collection; is_length alone tells them apart
    // in save and load.
    return hand_over(collection, std::make_unique<Tbox_area>(form, value, x, y, false), next_tag);
}

Tbox_area& Tbox_area::CreateLength(Tcollection<Tbox_area>& collection, extended value, extended x, extended y,
                                   TForm2& form, std::int32_t& next_tag)
{
    return hand_over(collection, std::make_unique<Tbox_area>(form, value, x, y, true), next_tag);
}

void Tbox_area::save(TextWriter& file) const
{
    box.save(file);
    write_reals(file, {value, x, y});
    file.write_bool(is_length);
    file.end_line();
}

Tbox_area& Tbox_area::load(Tcollection<Tbox_area>& collection, TForm2& form, TextReader& file)
{
    auto label = std::make_unique<Tbox_area>(form, 0, 0, 0, false);
    label->box = read_box(file);
    file.expect_line(damaged);
    label->value = file.read_real();
    label->x = file.read_real();
    label->y = file.read_real();
    file.skip_line();
    file.expect_line(damaged);
    label->is_length = file.read_flag_line();
    return collection.add(std::move(label));
}

// ---- angle label -----------------------------------------------------------------

Tbox_angle::Tbox_angle(TForm2& form_, extended angle_, extended theta1_, extended theta2_, extended vertex_x_,
                       extended vertex_y_)
    : box(box_at_point(form_, vertex_x_, vertex_y_)), angle(angle_), vertex_x(vertex_x_), vertex_y(vertex_y_),
      form(&form_), degrees(form_.angle_in_degrees), theta1(theta1_), theta2(theta2_)
{
}

// The constructor copies the window's angle_in_degrees, so each label keeps the unit that was set
// when it was made.
Tbox_angle& Tbox_angle::Create(Tcollection<Tbox_angle>& collection, extended angle, extended theta1,
                               extended theta2, extended vertex_x, extended vertex_y, TForm2& form,
                               std::int32_t& next_tag)
{
    return hand_over(collection, std::make_unique<Tbox_angle>(form, angle, theta1, theta2, vertex_x, vertex_y),
                     next_tag);
}

// Maps any angle into the range 0 to one turn. Values from 0 up to and including a full turn come
// back unchanged. For example, −π/2 has an fmod remainder of −π/2, which becomes 3π/2 after adding
// a turn; 5π reduces to π.
extended Tbox_angle::direction_in_turn(extended theta)
{
    const extended turn = 2 * extended_pi;
    if (theta >= 0 && theta <= turn)
        return theta;
    extended t = std::fmod(theta, turn);
    if (t < 0)
        t += turn;
    // Adding a turn to a tiny negative remainder can round up to a whole turn.
    return t < turn ? t : 0;
}

void Tbox_angle::save(TextWriter& file) const
{
    box.save(file);
    write_reals(file, {angle, theta1, theta2, vertex_x, vertex_y});
    file.write_bool(degrees);
    file.end_line();
}

Tbox_angle& Tbox_angle::load(Tcollection<Tbox_angle>& collection, TForm2& form, TextReader& file)
{
    // The degrees flag copied from the window here is replaced by the flag read from the file.
    auto label = std::make_unique<Tbox_angle>(form, 0, 0, 0, 0, 0);
    label->box = read_box(file);
    file.expect_line(damaged);
    label->angle = file.read_real();
    label->theta1 = file.read_real();
    label->theta2 = file.read_real();
    label->vertex_x = file.read_real();
    label->vertex_y = file.read_real();
    file.skip_line();
    file.expect_line(damaged);
    label->degrees = file.read_flag_line();
    return collection.add(std::move(label));
}
