/*
 * Keeps a formula's glyphs in a fixed array with a count, and returns one shared sentinel glyph
 * for any index outside it, so code can read the neighbours of either end without checks.
 * Insertion and removal shift the array and renumber the partner and owner links of bracket and
 * part glyphs, so each link keeps naming the same glyph. The variable queries treat glyph 0 as the
 * left side and glyph 1 as the operator. find_hyglif walks one way, testing codes against flags,
 * and can step over bracketed groups through partner links.
 */
#include "formula/formula.h"

#include "formula/formula_messages.h"

#include <algorithm>

namespace {

const Tevaluation_settings default_settings;

Thyglif make_sentinel()
{
    Thyglif s(glyph::sentinel, Thyglif::structural);
    s.level = -7;
    s.height = s.width = s.x = s.y = -7;
    s.box_height = s.box_width = s.box_x = s.box_y = -7;
    // Link fields of 255 lie beyond the 201-slot capacity, so a link read from the sentinel always
    // leads back to the sentinel through hyglif_at.
    s.after_index = s.partner = s.owner = 255;
    return s;
}

bool is_number_code(int code) { return glyph::is_digit_or_point(code); }
bool is_opening(int code) { return code == glyph::open_bracket || code == glyph::part_open; }
bool is_closing(int code) { return code == glyph::close_bracket || code == glyph::part_close; }

} // namespace

Tformula::Tformula(int left, int top, int base_size, Tform1* display_form, Tform1* main_form,
                   Tvariables* variables, const Tevaluation_settings* settings, int* next_tag)
    : base_size(base_size), variables(variables), display_form(display_form), main_form(main_form),
      settings(settings ? settings : &default_settings), top(top), left(left), box(0, 0, 0, 0),
      sentinel(make_sentinel())
{
    font.name = "times new roman";
    font.height = -base_size;
    // Post-increment: this box takes the current number and the caller's counter moves on for the
    // next formula.
    if (next_tag)
        box.tag = (*next_tag)++;
}

Tformula::~Tformula() = default;

Thyglif& Tformula::hyglif_at(int index)
{
    // Callers get a mutable reference to the shared sentinel here, so a write through it changes
    // the sentinel for every later out-of-range read.
    if (index < 0 || index >= hyglif_count)
        return sentinel;
    return *hyglifs[static_cast<std::size_t>(index)];
}

const Thyglif& Tformula::hyglif_at(int index) const
{
    if (index < 0 || index >= hyglif_count)
        return sentinel;
    return *hyglifs[static_cast<std::size_t>(index)];
}

bool Tformula::is_linking(int code)
{
    return code == glyph::open_bracket || code == glyph::close_bracket || code == glyph::part_open ||
           code == glyph::part_close;
}

bool Tformula::add_hyglif(int index, std::unique_ptr<Thyglif> glyph)
{
    if (!glyph || index < 0 || index > hyglif_count)
        return false;
    // The test uses the count before insertion, so the list can grow to 191 glyphs, still below
    // the 201 slots; fits uses the same bound of 191.
    if (hyglif_count > insert_limit) {
        report_formula_error(200, "-", "Maximum formula size has been exceeded");
        return false;
    }
    // Links are renumbered before the shift and the new glyph is not yet in the array. A link
    // equal to index also moves: inserting at 5 turns partner 5 into 6, because that glyph moves
    // to slot 6.
    for (int i = 0; i < hyglif_count; ++i) {
        Thyglif& g = *hyglifs[static_cast<std::size_t>(i)];
        if (!is_linking(g.code))
            continue;
        if (g.partner >= index)
            ++g.partner;
        if (g.owner >= index)
            ++g.owner;
    }
    // Shifts from the top down so no glyph is overwritten before it is moved; slot hyglif_count is
    // free because the count is at most 190 here.
    for (int i = hyglif_count; i > index; --i)
        hyglifs[static_cast<std::size_t>(i)] = std::move(hyglifs[static_cast<std::size_t>(i - 1)]);
    hyglifs[static_cast<std::size_t>(index)] = std::move(glyph);
    ++hyglif_count;
    return true;
}

std::unique_ptr<Thyglif> Tformula::remove_hyglif(int index)
{
    if (index < 0 || index >= hyglif_count)
        return nullptr;
    std::unique_ptr<Thyglif> removed = std::move(hyglifs[static_cast<std::size_t>(index)]);
    for (int i = index; i < hyglif_count - 1; ++i)
        hyglifs[static_cast<std::size_t>(i)] = std::move(hyglifs[static_cast<std::size_t>(i + 1)]);
    --hyglif_count;
    // Only links strictly beyond the removed index go down by one: after removing 3, partner 7
    // becomes 6.
    for (int i = 0; i < hyglif_count; ++i) {
        Thyglif& g = *hyglifs[static_cast<std::size_t>(i)];
        if (!is_linking(g.code))
            continue;
        if (g.partner > index)
            --g.partner;
        if (g.owner > index)
            --g.owner;
    }
    return removed;
}

bool Tformula::room_for(int count)
{
    if (fits(count))
        return true;
    report_formula_error(200, "-", "Maximum formula size has been exceeded");
    return false;
}

void Tformula::clear_hyglifs()
{
    for (int i = 0; i < hyglif_count; ++i)
        hyglifs[static_cast<std::size_t>(i)].reset();
    hyglif_count = 0;
}

namespace {

// The glyph code that stands for variable k; -1 when no glyph names it.
int code_of_variable(int k)
{
    // Variable codes run contiguously from variable_0 and must stay below the sentinel's code.
    const int code = glyph::variable_0 + k;
    if (code < 0 || code >= glyph::sentinel)
        return -1;
    return code;
}

} // namespace

bool Tformula::uses_variable(int k) const
{
    const int code = code_of_variable(k);
    if (code < 0)
        return false;
    for (int i = 0; i < hyglif_count; ++i)
        if (hyglif_at(i).code == code)
            return true;
    return false;
}

bool Tformula::uses_variable_right(int k) const
{
    const int code = code_of_variable(k);
    if (code < 0)
        return false;
    // Starts at 2, skipping the left-side glyph and the relation or "=" at position 1.
    for (int i = 2; i < hyglif_count; ++i)
        if (hyglif_at(i).code == code)
            return true;
    return false;
}

bool Tformula::depends_on_variable(int k) const
{
    if (!uses_variable(k))
        return false;
    const int code = code_of_variable(k);
    for (int i = 2; i < hyglif_count; ++i) {
        // This matches k directly followed by "=" with a sum or product two glyphs earlier. Any
        // single such match makes the result false, even if k also appears elsewhere. At the last
        // glyph, i + 1 reads the sentinel, so no match occurs there.
        if (hyglif_at(i).code != code || hyglif_at(i + 1).code != glyph::equals)
            continue;
        const int before = hyglif_at(i - 2).code;
        if (before == glyph::sum || before == glyph::product)
            return false;
    }
    return true;
}

bool Tformula::is_assignment_of(int k) const
{
    const int code = code_of_variable(k);
    // For a list shorter than two glyphs, position 1 is the sentinel, so the test fails.
    if (code < 0 || hyglif_at(1).code != glyph::equals || hyglif_at(0).code != code)
        return false;
    return !uses_variable_right(k);
}

bool Tformula::is_relation_of(int k) const
{
    const int code = code_of_variable(k);
    if (code < 0 || !glyph::is_relation(hyglif_at(1).code) || hyglif_at(0).code != code)
        return false;
    return !uses_variable_right(k);
}

bool Tformula::is_prefix_function(int code)
{
    return (code >= 16 && code <= 22) || (code >= 24 && code <= 32) || code == glyph::modulus ||
           code == glyph::ncr || code == glyph::npr || code == glyph::int_part;
}

int Tformula::find_hyglif(int index, int flags) const
{
    using namespace find_flag;
    const bool back = (flags & backward) != 0;
    const int n = hyglif_count;
    // A forward search from a negative index starts at 0, and a backward one from index n or more
    // starts at n - 1.
    if ((back && index < 0) || (!back && index >= n) || n == 0)
        return -1;
    int i = std::clamp(index, 0, n - 1);
    const int step = back ? -1 : 1;
    // Only variables in the bound collection count, so without a collection only dy/dx and d2y/dx2
    // match.
    const int variable_end = glyph::variable_0 + variables_count();

    while (i >= 0 && i < n) {
        const int c = hyglif_at(i).code;
        if ((flags & number) && is_number_code(c)) {
            // Backward, the result is the first glyph of the run of digits and points: for "12.5",
            // searching back from the 5 returns the 1.
            if (back)
                while (i > 0 && is_number_code(hyglif_at(i - 1).code))
                    --i;
            return i;
        }
        if ((flags & variable) &&
            ((c >= glyph::variable_0 && c < variable_end) || c == glyph::dy_dx || c == glyph::d2y_dx2))
            return i;
        if ((flags & minus) && c == glyph::minus)
            return i;
        if ((flags & constant) && (c == glyph::pi || c == glyph::e))
            return i;
        if ((flags & function) && is_prefix_function(c))
            return i;

        int here = i;
        // With jump_pairs, meeting the end of the group the search started in stops it with -1.
        // Entering a group moves to its partner, which is tested in place of the entering glyph.
        if (flags & jump_pairs) {
            const bool enters = back ? is_closing(c) : is_opening(c);
            const bool leaves = back ? is_opening(c) : is_closing(c);
            if (leaves)
                return -1;
            if (enters) {
                // Continue from the partner; a link that does not lead on in
                // the direction of the search ends it.
                const int p = hyglif_at(i).partner;
                if (p < 0 || p >= n || (back ? p >= i : p <= i))
                    return -1;
                here = p;
            }
        }
        const int hc = hyglif_at(here).code;
        bool found = ((flags & opening) && is_opening(hc)) || ((flags & closing) && is_closing(hc)) ||
                     ((flags & part_open) && hc == glyph::part_open) ||
                     ((flags & part_close) && hc == glyph::part_close);
        if (found) {
            // A backward match of a part open owned by a fraction, nCr or nPr gives the partner of
            // the glyph just before its owner, when that partner lies in the list.
            if (back && (flags & jump_pairs) && hc == glyph::part_open) {
                const int o = hyglif_at(here).owner;
                const int oc = hyglif_at(o).code;
                if (oc == glyph::fraction || oc == glyph::ncr || oc == glyph::npr) {
                    const int first = hyglif_at(o - 1).partner;
                    if (first >= 0 && first < n)
                        return first;
                }
            }
            return here;
        }
        // The search goes on past the partner, so a jumped group is never scanned from inside.
        i = here + step;
    }
    return -1;
}
