#pragma once

// One plotted graph: its formula, pen, points with their status and link
// codes, parametric partner and the variable values it was plotted with.

#include "app/collection.h"
#include "app/point_arrays.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <cstdint>
#include <memory>

class TForm2;
class Tformula;
class Tpapercanvas;
class TextReader;
class TextWriter;
class Tvariables;

// Pen status codes of the points of a graph.
namespace point_status {
constexpr int drawn = 1;     // joined to its neighbours
constexpr int pen_up = 6;    // first point; off-screen point not after a drawn one
constexpr int left_view = 7; // first off-screen point after a drawn one
constexpr int brk = 8;       // no line reaches it
} // namespace point_status

// Link codes of the points of a graph.
namespace point_link {
constexpr int ordinary = -1;
constexpr int first = -2;
constexpr int last = -3;
} // namespace point_link

class tpointset : public TCollectionItem {
public:
    // A graph with empty point arrays appended to the collection: x with the
    // given capacity, increment and auto_expand, the others with auto_expand
    // on, all tagged 1; a copy of the pen; it owns its formula (set by the
    // caller, as is the snapshot).
    static tpointset& Create(Tcollection<tpointset>& collection, std::int32_t capacity, std::int32_t increment,
                             const platform::Pen& pen, bool auto_expand);
    // The y half of a parametric pair: no arrays, a copy of the pen; the
    // caller links the pair and sets the formula.
    static tpointset& CreatePartner(Tcollection<tpointset>& collection, const platform::Pen& pen);

    // Graph record of the current document file.
    void saveb(TextWriter& file) const;
    // Reads a graph record: the graph joins graphs first, so that its own
    // index is known. A partner or link to a graph not read so far, sizes
    // beyond the array limits or a damaged formula record fail the read; the
    // graph is then taken out of graphs again and the error passed on. The
    // index of the graph owning a shared formula is only kept (it may name a
    // graph read later): the document reader checks it when it joins them.
    static tpointset& loadb(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables);
    // The older file's variant, with the short formula record; read only.
    static tpointset& load(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables);

    tpointset();
    // Frees what the graph owns and clears every reference that the other
    // graphs of its collection hold to it.
    ~tpointset() override;

    // Puts the snapshot into the formula's value pool (and the partner's).
    void restore_variables();
    // The polyline through the mapping of the main window's axes.
    void draw(TForm2& form, Tpapercanvas& canvas);

    std::unique_ptr<Trealdata> x_values, y_values, t_values;
    std::unique_ptr<Tintdata> pen_status;
    std::unique_ptr<Tintdata> links;
    platform::Pen pen;
    bool owns_formula = true;
    bool is_partner = false;
    bool is_kept_solution = false;
    bool spare_flag = false;
    std::int32_t formula_owner_index = -1;  // only while a file is read
    Tformula* formula = nullptr;            // owned while owns_formula
    tpointset* partner = nullptr;
    tpointset* first_of_pair = nullptr;
    tpointset* de_link = nullptr;
    std::unique_ptr<Trealdata> var_snapshot;
    extended param_start = 0, param_step = 0;
    extended t_min = 0, t_max = 0;
    extended x0 = 0, y0 = 0, gradient0 = 0;
    std::uint8_t compile_error = 0;
    bool backward_pass = false;
    extended prev_dx = 0, prev_dy = 0;
    bool needs_update = false;
    bool to_delete = false;
    std::int32_t shade_dx = 0, shade_dy = 0;

    // The index of a graph of the collection this one belongs to (-1 for none).
    std::int32_t index_in_graphs(const tpointset* graph) const;

private:
    static tpointset& read_record(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form,
                                  Tvariables& variables, bool full_formula);
    void create_point_arrays(std::int32_t capacity, std::int32_t increment, bool x_auto_expand,
                             std::int32_t tag);
};
