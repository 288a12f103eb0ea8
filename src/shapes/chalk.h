#pragma once

// Chalk marks: free-hand strokes on the paper, each a start point and the
// points joined to it by straight lines in the mark's own pen, in world
// coordinates. Marks with equal group numbers form one group.

#include "app/collection.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <cstdint>

class TForm2;
class TextReader;
class TextWriter;

class Tchalk_bit : public TCollectionItem {
public:
    Tchalk_bit(extended x_, extended y_) : x(x_), y(y_) {}

    extended x = 0, y = 0;
};

class Tchalk : public TCollectionItem {
public:
    // Appends a mark whose start point is the world point of pixel (px, py),
    // with a copy of pen and no points, as a group of its own.
    static Tchalk& Create(Tcollection<Tchalk>& collection, std::int32_t px, std::int32_t py,
                          const platform::Pen& pen, TForm2& form);

    // Chalk record: pen record; "x y" of the start point; the point count;
    // one "x y" line a point.
    void save(TextWriter& file) const;
    // Reads a chalk record into a mark with a pen of its own and appends it
    // as a group of its own (groups are not stored). A count beyond
    // point_limit, or a file that ends inside the record, fails the read
    // (EInOutError); a failed read appends nothing.
    static Tchalk& load(Tcollection<Tchalk>& collection, TForm2& form, TextReader& file);

    // A group number that no mark of the collection carries.
    static std::int32_t new_group(const Tcollection<Tchalk>& collection);

    // Appends the world point of a pixel, or a world point.
    void add_pixel_point(std::int32_t px, std::int32_t py);
    void add_point(extended x, extended y);
    int bit_count() const { return bits.count(); }
    extended bit_x(int i) const { return bits[i].x; }
    extended bit_y(int i) const { return bits[i].y; }

    // Far more points than any stroke takes.
    static constexpr int point_limit = 1000000;

    explicit Tchalk(TForm2& form);

    extended x = 0, y = 0;
    platform::Pen pen;
    Tcollection<Tchalk_bit> bits;
    TForm2* form = nullptr;
    std::int32_t group = 0;
    // Bounding box of the points.
    extended max_x = -1e10L, max_y = -1e10L, min_x = 1e10L, min_y = 1e10L;
};
