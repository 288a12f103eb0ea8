// Deleting with regard to structures, All clear, and moving the cursor.
#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "formula/formula_messages.h"
#include "mathlib/error_unit.h"

#include <algorithm>

namespace {

constexpr int operand_flags = 1663;

bool is_infix_code(int code) { return code == glyph::fraction || code == glyph::ncr || code == glyph::npr; }

bool opens_parts(int code)
{
    return code == glyph::power || code == glyph::root || code == glyph::log || code == glyph::modulus ||
           code == glyph::sum || code == glyph::product;
}

// The part open of the given part of the structure glyph at owner; -1 when
// there is none. A part need not follow its neighbour directly: a fraction,
// nCr or nPr may have taken it into its first part.
int part_open_of(const Tformula& f, int owner, int part)
{
    for (int i = owner + 1; i < f.hyglif_count; ++i) {
        const Thyglif& g = f.hyglif_at(i);
        if (g.code == glyph::part_open && g.owner == owner && g.part == part)
            return i;
    }
    return -1;
}

} // namespace

bool Tformula_editor::forbidden_cursor_position(int position) const
{
    if (position <= 0 || position >= formula->hyglif_count)
        return false;
    const int b = code_at(position - 1);
    const int a = code_at(position);
    if (a == glyph::part_open && (opens_parts(b) || b == glyph::part_close || is_infix_code(b)))
        return true;
    return b == glyph::part_close && is_infix_code(a);
}

void Tformula_editor::new_cursor_pos(bool backward)
{
    while (forbidden_cursor_position(cursor))
        cursor += backward ? -1 : 1;
    after_button();
}

void Tformula_editor::backwardClick()
{
    cursor = std::max(0, cursor - 1);
    new_cursor_pos(true);
}

void Tformula_editor::forwardsClick()
{
    cursor = std::min(formula->hyglif_count, cursor + 1);
    new_cursor_pos(false);
}

void Tformula_editor::remove_at(int index)
{
    formula->remove_hyglif(index); // the glyph is freed as it goes
}

void Tformula_editor::delClick()
{
    guarded(215, QStringLiteral("Error occured deleting character"), [&] {
        if (cursor <= 0)
            return;
        const int c = cursor;
        Thyglif& b = at(c - 1);
        switch (b.code) {
        case glyph::open_bracket:
            if (b.partner != -1) {
                report_formula_error(233,
                                     "You must delete the corresponding close bracket before you delete the open "
                                     "bracket",
                                     "You cannot leave a close bracket");
                return;
            }
            remove_at(c - 1);
            cursor = c - 1;
            break;
        case glyph::close_bracket:
            for (int i = 0; i < formula->hyglif_count; ++i)
                if (code_at(i) == glyph::open_bracket && at(i).partner == c - 1)
                    at(i).partner = -1;
            remove_at(c - 1);
            cursor = c - 1;
            break;
        case glyph::part_open: {
            const int owner = b.owner;
            const int kind = code_at(owner);
            const int part = b.part;
            if (is_infix_code(kind)) {
                if (part != 2) {
                    // Out of the structure; a first part that took in a
                    // power's or modulus' part (x^[[2]]/[3]) stands right after
                    // that glyph, where the cursor may not rest either.
                    cursor = c - 1;
                    while (forbidden_cursor_position(cursor))
                        --cursor;
                    break;
                }
                // [n] bar [d]: the markers and the bar go, n and d stay side by side.
                const int first_close = owner - 1;
                const int first_open = at(first_close).partner;
                const int second_close = b.partner;
                remove_at(second_close);
                remove_at(c - 1);
                remove_at(owner);
                remove_at(first_close);
                remove_at(first_open);
                cursor = c - 4;
            } else if (kind == glyph::power || kind == glyph::log || kind == glyph::modulus) {
                const int close = b.partner;
                remove_at(close);
                remove_at(c - 1);
                remove_at(owner);
                cursor = c - 2;
            } else if (kind == glyph::root || kind == glyph::sum || kind == glyph::product) {
                if (part == 2) {
                    // Back to the end of the first part.
                    const int first_open = part_open_of(*formula, owner, 1);
                    cursor = first_open >= 0 ? at(first_open).partner : c - 2;
                    break;
                }
                const int first_close = b.partner;
                const int second_open = part_open_of(*formula, owner, 2);
                if (second_open < 0) {
                    cursor = owner;
                    break;
                }
                const int second_close = at(second_open).partner;
                remove_at(second_close);
                remove_at(second_open);
                remove_at(first_close);
                remove_at(c - 1);
                remove_at(owner);
                cursor = c - 2;
            } else {
                cursor = c - 1; // a structure no command makes: step out of it
            }
            break;
        }
        case glyph::part_close:
            // Back into the part, and into the innermost of several ending here.
            cursor = c - 1;
            while (code_at(cursor - 1) == glyph::part_close)
                --cursor;
            break;
        default:
            remove_at(c - 1);
            cursor = c - 1;
            break;
        }
        erase_formula(80, 40);
        after_button();
    });
}

void Tformula_editor::ACClick()
{
    guarded(216, QStringLiteral("Error occured clearing formula"), [&] {
        formula->clear_hyglifs();
        cursor = 0;
        erase_all();
        after_button();
    });
}

bool Tformula_editor::can_jump_over() const
{
    return code_at(cursor) == glyph::part_close;
}

void Tformula_editor::jumpClick()
{
    guarded(218, QStringLiteral("Error occured in moving cursor out of implicit brackets"), [&] {
        const Thyglif& a = at(cursor);
        if (a.code != glyph::part_close)
            return;
        const int kind = code_at(a.owner);
        const bool two_steps =
            a.part == 1 && (kind == glyph::root || kind == glyph::sum || kind == glyph::product);
        cursor = std::min(formula->hyglif_count, cursor + (two_steps ? 2 : 1));
        // Past the end of a fraction's, nCr's or nPr's first part the next
        // place the cursor may rest is inside the second part.
        while (forbidden_cursor_position(cursor))
            ++cursor;
        after_button();
    });
}

int Tformula_editor::push_back_target(int& first_open, int& part_close) const
{
    first_open = part_close = -1;
    const int p = formula->find_hyglif(cursor, find_flag::part_close);
    if (p < 0)
        return -1;
    const int owner = at(p).owner;
    if (!is_infix_code(code_at(owner)) || code_at(owner - 1) != glyph::part_close)
        return -1;
    const int open = at(owner - 1).partner;
    if (open < 0 || open >= owner || code_at(open) != glyph::part_open)
        return -1;
    int s = formula->find_hyglif(open - 1, operand_flags);
    if (s >= 0 && code_at(s) == glyph::power)
        s = formula->find_hyglif(s - 1, operand_flags);
    if (s < 0 || s >= open)
        return -1;
    first_open = open;
    part_close = p;
    return s;
}

bool Tformula_editor::can_push_back() const
{
    int open = -1, close = -1;
    const int s = push_back_target(open, close);
    if (s < 0)
        return false;
    // A first part never swallows a relation; a sum's or product's control
    // "=" may go in.
    for (int i = s; i <= close; ++i) {
        if (code_at(i) != glyph::equals)
            continue;
        const int sign = code_at(i - 3);
        if (sign != glyph::sum && sign != glyph::product)
            return false;
    }
    return true;
}

void Tformula_editor::back55Click()
{
    guarded(221, QStringLiteral("Error occured in push back routine"), [&] {
        int open = -1, close = -1;
        const int s = push_back_target(open, close);
        if (s < 0)
            return;
        const int owner = at(open).owner;
        const int first_close = owner - 1;
        std::unique_ptr<Thyglif> marker = formula->remove_hyglif(open);
        // Room is there: one glyph just left the list. The structure glyph
        // and the part close keep their places.
        formula->add_hyglif(s, std::move(marker));
        link_part(s, first_close, owner, 1);
        if (cursor > s && cursor <= open)
            ++cursor; // the glyphs between moved one on
        after_button();
    });
}
