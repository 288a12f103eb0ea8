/*
 * Ties each shape to its edges, which live in the main window's lines collection rather than in
 * the shape. A shape finds its edges by locating first_edge in that collection and taking the
 * following point_count - 1 lines that still name it. The destructor removes links to the shape
 * from the other shapes' base links and from the window's current shape, then frees the lines the
 * shape owns. Save and load write and read a four-line record, with the base shape stored as an
 * index that load resolves only against shapes already read. After loading, set_first_lines must
 * run to restore first_edge.
 */
#include "shapes/wire.h"

#include "app/main_window.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "tools/tangent.h"

#include <memory>
#include <utility>

namespace {

const char* const damaged = "Damaged shape record";

} // namespace

Twire::Twire(TForm2& form_) : form(&form_) {}

Twire::~Twire()
{
    // Already out of its collection, which still names it.
    if (TCollectionBase* shapes = collection()) {
        for (int i = 0; i < shapes->count(); ++i) {
            auto& other = static_cast<Twire&>(shapes->item(i));
            if (other.base_wire == this)
                other.base_wire = nullptr;
        }
    }
    if (!form)
        return;
    if (form->current_wire == this)
        form->current_wire = nullptr;
    Tcollection<Ttangent>& lines = form->tangents;
    // Backward, so freeing a line does not shift the indices still to visit.
    for (int i = lines.count() - 1; i >= 0; --i)
        if (lines[i].wire == this)
            lines.free(i);
}

std::vector<Ttangent*> Twire::edges() const
{
    std::vector<Ttangent*> found;
    if (!first_edge || !form)
        return found;
    const Tcollection<Ttangent>& lines = form->tangents;
    const int first = lines.index_of_item(first_edge);
    if (first < 0)
        return found;
    const std::int64_t last = std::int64_t{first} + point_count - 2;
    for (std::int64_t i = first; i <= last && i < lines.count(); ++i) {
        Ttangent& line = lines[static_cast<int>(i)];
        if (line.wire == this)
            found.push_back(&line);
    }
    return found;
}

void Twire::delete_segments()
{
    // The edges are gathered before first_edge is cleared, because edges() starts from first_edge.
    const std::vector<Ttangent*> own = edges();
    first_edge = nullptr;
    for (auto it = own.rbegin(); it != own.rend(); ++it)
        form->tangents.free(**it);
}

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
    // Cleared first so that the scan, going upward, gives each shape the lowest-indexed line that
    // names it.
    for (int i = 0; i < wires.count(); ++i)
        wires[i].first_edge = nullptr;
    for (int i = 0; i < lines.count(); ++i) {
        Ttangent& line = lines[i];
        Twire* shape = line.wire;
        if (shape && shape->collection() == &wires && !shape->first_edge)
            shape->first_edge = &line;
    }
}
