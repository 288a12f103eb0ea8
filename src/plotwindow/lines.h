#pragma once

// Screen rectangles of clickable boxes and straight-line equations.

#include "mathlib/extended.h"

#include <cstdint>

class TextReader;
class TextWriter;

// The screen rectangle of a clickable box, with its z-order number.
struct Tbox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tag = 0;   // z-order number; the owner assigns it
    bool active = true;     // an inactive box is never hit

    Tbox() = default;
    Tbox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // Every edge counts as inside.
    bool contains(std::int32_t x, std::int32_t y) const;

    // Box record: "left top width height" on one line, then the tag.
    void save(TextWriter& file) const;
    // Reads a box record; active is true. A size outside 0 .. box_size_limit
    // or an edge beyond +-box_coordinate_limit fails the read (EInOutError).
    static Tbox load(TextReader& file);

    static constexpr std::int32_t box_size_limit = 100000;
    static constexpr std::int32_t box_coordinate_limit = 10000000;
};

// The straight line y = m x + c, or x = x_const, or no line at all.
struct Tymxc {
    extended m = 0;
    extended c = 0;
    bool vertical = false;    // the line is x = x_const; m and c are not used
    extended x_const = 0;
    bool degenerate = false;  // no line could be formed; never together with vertical

    // The line y = 0.
    Tymxc() = default;

    // The line through (x0, y0) along the direction from A to B, or across it
    // when normal is set. err is 1 when A and B coincide (the line is then
    // degenerate), else 0.
    Tymxc(bool normal, extended x0, extended y0, extended xa, extended ya, extended xb,
          extended yb, int& err);

    // End points of the part of the line inside the rectangle with corners
    // (x1, y1) and (x2, y2), given in any order. off is 1 when the line misses
    // the rectangle or is degenerate.
    void clip(extended& xa, extended& ya, extended& xb, extended& yb, extended x1, extended y1,
              extended x2, extended y2, int& off) const;

    // Distance of the point from the line (1e200 for a degenerate line).
    extended distance(extended x, extended y) const;

    // Both vertical: true; exactly one vertical: false; otherwise the slopes'
    // directions within tolerance, compared modulo pi. Degenerate flags are not tested.
    bool parallel(const Tymxc& other, extended tolerance) const;

    // Line-equation record: "m c", vertical, degenerate, x_const.
    void save(TextWriter& file) const;
    // Reads a line-equation record; a flag is true when its number is not 0. A
    // record that is both vertical and degenerate fails the read (EInOutError).
    static Tymxc load(TextReader& file);
};

// The crossing point of two lines; fail when they are parallel or both
// vertical, or the arithmetic fails. Degenerate lines read as y = 0.
void intersect_lines(extended& x, extended& y, const Tymxc& a, const Tymxc& b, bool& fail);
