#pragma once

// A formula over the standard variables with an editor bound to it, for the
// entry window's editing tests.

#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor_checks {

inline bool is_structure_code(int c)
{
    switch (c) {
    case glyph::fraction: case glyph::power: case glyph::root: case glyph::log: case glyph::modulus:
    case glyph::ncr: case glyph::npr: case glyph::sum: case glyph::product:
        return true;
    default:
        return false;
    }
}

inline int parts_of(int c)
{
    return c == glyph::power || c == glyph::log || c == glyph::modulus ? 1 : 2;
}

inline bool infix(int c) { return c == glyph::fraction || c == glyph::ncr || c == glyph::npr; }

// Whether a glyph typed at the cursor would split a structure: it stands
// between a structure glyph and its part, between a first part and an infix
// glyph, or between two parts of one structure.
inline bool inside_structure_head(const Tformula& f, int cursor)
{
    const Thyglif& b = f.hyglif_at(cursor - 1);
    const Thyglif& a = f.hyglif_at(cursor);
    if (cursor <= 0 || cursor >= f.hyglif_count)
        return false;
    if (is_structure_code(b.code) && a.code == glyph::part_open)
        return true;
    if (b.code == glyph::part_close && infix(a.code))
        return true;
    return b.code == glyph::part_close && a.code == glyph::part_open && a.owner == b.owner;
}

// Empty when every bracket and part marker is linked both ways, linked
// brackets and part markers nest together (as the compiler matches them), and
// every structure glyph has its parts in the shape the commands build;
// otherwise what is wrong first. An unmatched "(" takes no part in nesting.
inline std::string link_fault(const Tformula& f)
{
    const int n = f.hyglif_count;
    auto in = [n](int i) { return i >= 0 && i < n; };
    auto fault = [](int i, const std::string& what) { return "glyph " + std::to_string(i) + ": " + what; };
    // The part opens of each structure glyph, in order.
    std::vector<std::vector<int>> own_parts(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const Thyglif& g = f.hyglif_at(j);
        if (g.code == glyph::part_open && in(g.owner))
            own_parts[static_cast<std::size_t>(g.owner)].push_back(j);
    }
    // Linked "(" and part opens not yet closed, innermost last.
    std::vector<int> open_pairs;
    for (int i = 0; i < n; ++i) {
        const Thyglif& g = f.hyglif_at(i);
        switch (g.code) {
        case glyph::open_bracket:
            if (g.partner != -1 &&
                !(in(g.partner) && g.partner > i && f.hyglif_at(g.partner).code == glyph::close_bracket &&
                  f.hyglif_at(g.partner).partner == i))
                return fault(i, "\"(\" badly linked");
            if (g.partner != -1)
                open_pairs.push_back(i);
            break;
        case glyph::close_bracket:
            if (!(in(g.partner) && g.partner < i && f.hyglif_at(g.partner).code == glyph::open_bracket &&
                  f.hyglif_at(g.partner).partner == i))
                return fault(i, "\")\" badly linked");
            if (open_pairs.empty() || open_pairs.back() != g.partner)
                return fault(i, "\")\" does not nest");
            open_pairs.pop_back();
            break;
        case glyph::part_open: {
            const Thyglif* c = in(g.partner) ? &f.hyglif_at(g.partner) : nullptr;
            if (!c || g.partner <= i || c->code != glyph::part_close || c->partner != i || c->owner != g.owner ||
                c->part != g.part)
                return fault(i, "part open badly linked");
            if (!in(g.owner) || !is_structure_code(f.hyglif_at(g.owner).code))
                return fault(i, "part open without its structure");
            if (g.part < 1 || g.part > parts_of(f.hyglif_at(g.owner).code))
                return fault(i, "part number " + std::to_string(g.part));
            open_pairs.push_back(i);
            break;
        }
        case glyph::part_close:
            if (open_pairs.empty() || open_pairs.back() != g.partner)
                return fault(i, "part markers do not nest");
            open_pairs.pop_back();
            break;
        default:
            break;
        }
        if (!is_structure_code(g.code))
            continue;
        // The structure's parts, in order, and in their places: a prefix
        // structure is followed by a part (its own, or the first part of a
        // fraction, nCr or nPr that took its part as the operand), an infix
        // one stands between its two parts.
        if (!g.is_structure)
            return fault(i, "structure glyph not structural");
        const std::vector<int>& own = own_parts[static_cast<std::size_t>(i)];
        if (static_cast<int>(own.size()) != parts_of(g.code))
            return fault(i, "structure with " + std::to_string(own.size()) + " parts");
        for (std::size_t k = 0; k < own.size(); ++k)
            if (f.hyglif_at(own[k]).part != static_cast<int>(k) + 1)
                return fault(i, "parts out of order");
        if (infix(g.code)) {
            const Thyglif& before = f.hyglif_at(i - 1);
            if (!(in(i - 1) && before.code == glyph::part_close && before.owner == i && before.part == 1) ||
                own.back() != i + 1)
                return fault(i, "infix structure without its parts");
        } else if (own.front() < i || f.hyglif_at(i + 1).code != glyph::part_open) {
            return fault(i, "structure without its part");
        }
    }
    if (!open_pairs.empty())
        return "bracket or part left open";
    return {};
}

} // namespace editor_checks

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        add_standard_variables(vars);
        editor.bind_formula(nullptr, &formula);
    }

    void type(const std::string& keys) { support::type_formula(editor, keys); }

    // The glyphs in glyph notation with "|" at the cursor.
    std::string state() const { return support::describe_formula(formula, editor.cursor); }

    // The state is expected, and every link is the one the notation gives.
    void expect_state(const std::string& expected)
    {
        EXPECT_EQ(state(), expected);
        std::string plain = expected;
        std::erase(plain, '|');
        EXPECT_EQ(support::link_difference(formula, plain), "") << expected;
    }

    // The state is expected and the links are consistent, for shapes the
    // notation cannot state (a prefix structure whose part a fraction took
    // into its numerator: x^[[2]]/[3]).
    void expect_state_and_sound_links(const std::string& expected)
    {
        EXPECT_EQ(state(), expected);
        EXPECT_EQ(editor_checks::link_fault(formula), "") << expected;
    }

    // n digit glyphs, the cursor after them.
    void fill_digits(int n)
    {
        formula.clear_hyglifs();
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(formula.add_hyglif(i, make_hyglif(static_cast<std::uint8_t>(1 + i % 9))));
        editor.cursor = n;
    }

    Tvariables vars;
    Tformula formula{0, 0, 20, nullptr, nullptr, &vars};
    Tformula_editor editor;
};
