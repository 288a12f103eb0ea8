#pragma once

// Chalk marks: free-hand strokes on the paper, each a start point and the
// points joined to it by straight lines in the mark's own pen, in world
// coordinates. Marks with equal group numbers form one group.

#include "app/collection.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <cstdint>
#include <vector>

class TForm2;
class Tpapercanvas;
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

    // The pen, the start point's pixel, then a line to each point's pixel
    // (the clamped mapping of the axes); nothing without points.
    void draw(Tpapercanvas& canvas) const;
    // Start point and points by dx pixels right and dy pixels down.
    void shift_by_pixels(std::int32_t dx, std::int32_t dy);
    // Start point and points turned anticlockwise about the world point of
    // pixel (px, py), or scaled by k about it.
    void rotate_about(std::int32_t px, std::int32_t py, extended degrees);
    void scale_about(std::int32_t px, std::int32_t py, extended k);
    // The bounding box of the points (not the start point); with none the
    // maxima are -1e10 and the minima 1e10.
    void find_extent();

    // Appends the world point of a pixel, or a world point.
    void add_pixel_point(std::int32_t px, std::int32_t py);
    void add_point(extended x, extended y);
    int bit_count() const { return bits.count(); }
    extended bit_x(int i) const { return bits[i].x; }
    extended bit_y(int i) const { return bits[i].y; }

    // Far more points than any stroke takes.
    static constexpr int point_limit = 1000000;

    explicit Tchalk(TForm2& form);
    ~Tchalk() override;

    extended x = 0, y = 0;
    platform::Pen pen;
    Tcollection<Tchalk_bit> bits;
    TForm2* form = nullptr;
    std::int32_t group = 0;
    // Bounding box of the points.
    extended max_x = -1e10L, max_y = -1e10L, min_x = 1e10L, min_y = 1e10L;
};

// A mark's points as client pixels with their bounding box and pen width,
// computed once for the hit tests between marks.
struct Tchalk_pixels {
    explicit Tchalk_pixels(const Tchalk& mark);

    struct Pixel {
        std::int32_t x, y;
    };
    std::vector<Pixel> points;
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;  // empty without points
    std::int64_t width = 0;
};

// The first pair in point order, point ia of a and point ib of b, whose
// squared pixel distance is below the sum of the squared pen widths; false
// when there is none.
bool chalk_contact(const Tchalk_pixels& a, const Tchalk_pixels& b, int& ia, int& ib);
// The contact of two marks as a red line on the window.
void show_chalk_contact(TForm2& form, Tchalk_pixels::Pixel a, Tchalk_pixels::Pixel b);
