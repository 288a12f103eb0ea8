#include "shapes/wire.h"

#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "tools/tangent.h"

#include <memory>
#include <utility>

namespace {

const char* const damaged = "Damaged shape record";

} // namespace

Twire::Twire(TForm2& form_) : form(&form_) {}

Twire& Twire::Create(Tcollection<Twire>& collection, TForm2& form)
{
    return collection.add(std::make_unique<Twire>(form));
}

void Twire::save(TextWriter& file) const
{
    file.write_int(point_count);
    file.end_line();
    file.write_bool(spare_flag);
    file.end_line();
    file.write_bool(selected);
    file.end_line();
    const auto* shapes = static_cast<const Tcollection<Twire>*>(collection());
    file.write_int(shapes ? shapes->index_of_item(base_wire) : -1);
    file.end_line();
}

Twire& Twire::load(TextReader& file, Tcollection<Twire>& collection, TForm2& form)
{
    auto shape = std::make_unique<Twire>(form);
    file.expect_line(damaged);
    shape->point_count = file.read_int_line();
    if (shape->point_count < 0)
        throw EInOutError(damaged);
    file.expect_line(damaged);
    shape->spare_flag = file.read_flag_line();
    file.expect_line(damaged);
    shape->selected = file.read_flag_line();
    // Only the shapes already read: the new one is not yet in the collection.
    file.expect_line(damaged);
    shape->base_wire = collection.at_index(file.read_index_line(collection.count(), damaged));
    return collection.add(std::move(shape));
}

void set_first_lines(Tcollection<Twire>& wires, const Tcollection<Ttangent>& lines)
{
    for (int i = 0; i < wires.count(); ++i)
        wires[i].first_edge = nullptr;
    for (int i = 0; i < lines.count(); ++i) {
        Ttangent& line = lines[i];
        Twire* shape = line.wire;
        if (shape && shape->collection() == &wires && !shape->first_edge)
            shape->first_edge = &line;
    }
}
