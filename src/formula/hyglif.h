#pragma once

#include "platform/text_run.h"

#include <array>
#include <cstdint>
#include <memory>

class Tform1;
class Tformula;
class Tpapercanvas;

// One glyph of a formula: a type code (glyph_codes.h), a size level and, once
// laid out, its position and the box it spans.
class Thyglif {
public:
    struct structural_t {};
    static constexpr structural_t structural{};

    // An ordinary glyph.
    explicit Thyglif(std::uint8_t code) : code(code) {}
    // A structure glyph or part marker.
    Thyglif(std::uint8_t code, structural_t) : code(code), is_structure(true) {}

    // Sets width and height from the glyph's text and font at its level
    // (glyph_metrics.cpp).
    void measure(const Tformula& formula);
    // Draws the glyph at its laid-out place; display may be null.
    void draw(Tform1* display, const Tformula& formula, Tpapercanvas& surface) const;

    std::uint8_t code = 0;
    std::int8_t level = 0;    // 0 base size; each step down two thirds, up three halves
    int height = 0;           // measured size of the glyph itself
    int width = 0;
    int x = 0;                // laid-out top-left position
    int y = 0;
    int box_height = 0;       // box spanned by a structure, part or bracket; box_width -1: none yet
    int box_width = 0;
    int box_x = 0;
    int box_y = 0;
    int after_index = 0;      // structure glyph: first glyph after the structure
    int partner = 0;          // bracket or part marker: the matching glyph; -1 unmatched "("
    int owner = 0;            // part marker: the structure glyph the part belongs to
    std::uint8_t part = 0;    // part marker: which part; structure glyph: number of parts
    bool is_structure = false;
    // The glyph's texts as last drawn, laid out: the glyph's own text, then the
    // small "-1" of an inverse function, or the parts of dy/dx and d2y/dx2.
    mutable std::array<platform::TextRun, 5> runs;
};

inline std::unique_ptr<Thyglif> make_hyglif(std::uint8_t code)
{
    return std::make_unique<Thyglif>(code);
}

inline std::unique_ptr<Thyglif> make_structural_hyglif(std::uint8_t code)
{
    return std::make_unique<Thyglif>(code, Thyglif::structural);
}
