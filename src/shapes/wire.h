#pragma once

// Shapes: polygons entered vertex by vertex. A shape draws nothing itself;
// its edges are segments of the main window's lines collection that refer to
// it, point_count - 1 consecutive lines from first_edge on.

#include "app/collection.h"

#include <cstdint>
#include <vector>

class TForm2;
class TextReader;
class TextWriter;
class Ttangent;

class Twire : public TCollectionItem {
public:
    // Appends an empty shape: no vertex, selected, no base, no first edge.
    static Twire& Create(Tcollection<Twire>& collection, TForm2& form);

    // Shape record: point_count, spare_flag, selected and the index of the
    // base shape (-1 none), one value a line.
    void save(TextWriter& file) const;
    // Reads a shape record and appends the shape. The base index must name
    // a shape read before this one, the vertex count may not be negative and
    // the file may not end inside the record; otherwise the read fails
    // (EInOutError) and appends nothing. first_edge stays none
    // until set_first_lines.
    static Twire& load(TextReader& file, Tcollection<Twire>& collection, TForm2& form);

    explicit Twire(TForm2& form);
    // Nothing keeps naming the freed shape: the other shapes' base links,
    // the main window's shape being entered; lines still owned by it are
    // freed.
    ~Twire() override;

    // The shape's edges in order: the point_count - 1 lines of the main
    // window's lines collection from first_edge on (only those that are its
    // own).
    std::vector<Ttangent*> edges() const;
    // Frees the edges, the last first; first_edge becomes none.
    void delete_segments();

    std::int32_t point_count = 0;  // vertex clicks taken
    bool spare_flag = false;
    Ttangent* first_edge = nullptr;
    bool selected = true;
    TForm2* form = nullptr;
    Twire* base_wire = nullptr;    // for an image, the shape it was copied from
    bool dup_mark = false;         // scratch of the duplicate removal
};

// Sets each shape's first edge to the lowest-indexed line whose shape it is,
// or to none when no line is (after the lines of a document have been read).
void set_first_lines(Tcollection<Twire>& wires, const Tcollection<Ttangent>& lines);
