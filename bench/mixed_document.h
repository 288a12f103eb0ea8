#pragma once

// The document of 100 graphs of mixed kinds that the document and start-up
// benchmarks open: 25 each of y = f(x), x = f(y), R = f(θ) and implicit
// equations, in turn, with formulas of about 20 glyphs.

#include "app/main_window.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// 22 glyphs each: y = 12 sin(x) + 3 cos(x) - x x + a and its relatives; the
// implicit x x + y y + x y = 4 + sin(x) - a.
inline std::vector<int> mixed_formula_codes(int kind)
{
    constexpr int x = glyph::variable_0 + 0, y = glyph::variable_0 + 1, R = glyph::variable_0 + 2,
                  theta = glyph::variable_0 + 3, a = glyph::variable_0 + 7;
    const auto body = [](int v) {
        return std::vector<int>{1, 2, glyph::times, glyph::sin, glyph::open_bracket, v, glyph::close_bracket,
                                glyph::plus, 3, glyph::times, glyph::cos, glyph::open_bracket, v,
                                glyph::close_bracket, glyph::minus, v, glyph::times, v, glyph::plus, a};
    };
    std::vector<int> codes;
    switch (kind) {
    case formula_kind::x_of_y: codes = {x, glyph::equals}; for (int c : body(y)) codes.push_back(c); break;
    case formula_kind::polar_R: codes = {R, glyph::equals}; for (int c : body(theta)) codes.push_back(c); break;
    case formula_kind::implicit:
        codes = {x, glyph::times, x, glyph::plus, y, glyph::times, y, glyph::plus, x, glyph::times, y,
                 glyph::equals, 4, glyph::plus, glyph::sin, glyph::open_bracket, x, glyph::close_bracket,
                 glyph::minus, a};
        break;
    default: codes = {y, glyph::equals}; for (int c : body(x)) codes.push_back(c); break;
    }
    return codes;
}

// Graphs, chalk marks and the current objects gone from form.
inline void clear_document(TForm2& form)
{
    form.de_pointset = form.fit_pointset = form.param_pointset = nullptr;
    form.current_tangent = nullptr;
    form.pointsets.clear();
    form.chalks.clear();
}

// The text of the document, made on form (whose graphs it replaces).
inline std::string mixed_graphs_document(TForm2& form)
{
    clear_document(form);
    const int kinds[] = {formula_kind::y_of_x, formula_kind::x_of_y, formula_kind::polar_R, formula_kind::implicit};
    for (int i = 0; i < 100; ++i) {
        const int kind = kinds[i % 4];
        auto f = form.create_entry_formula();
        int at = 0;
        for (int code : mixed_formula_codes(kind))
            f->add_hyglif(at++, make_hyglif(static_cast<std::uint8_t>(code)));
        f->formula_kind = static_cast<std::uint8_t>(kind);
        int err = 0;
        f->compile(err);
        if (err != 0) {
            std::fprintf(stderr, "formula does not compile\n");
            std::abort();
        }
        tpointset& g = tpointset::Create(form.pointsets, form.array_initial_size, form.array_increment,
                                         form.graph_pen, true);
        g.formula = f.release();
        form.refill_snapshot(g);
    }
    return document_text(form);
}

} // namespace bench
