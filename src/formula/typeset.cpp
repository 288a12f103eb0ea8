/*
 * Places every glyph of a formula. layout walks the glyph list once, keeping a level and a pen
 * position that part markers raise, lower and shift, and gives each glyph its level, place and
 * measured size. box_structures then boxes each part, inner parts before the parts that hold them,
 * and when a structure's part count falls to zero, arrange moves its parts into place and lines up
 * the glyphs after it. Brackets then get boxes spanning their group, exponents of bracketed or
 * structured bases are lifted above them, and the whole formula moves to its top. layout_to_fit
 * repeats this at smaller sizes until the box fits, and layout_with_cursor lays out with a
 * temporary glyph at the cursor.
 */
#include "formula/typeset.h"

#include "formula/formula.h"
#include "formula/glyph_metrics.h"
#include "plotwindow/papercanvas.h"

#include <algorithm>
#include <climits>

namespace {

// A box in pixels; right and bottom are one past its last column and row.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

Rect box_of(const Thyglif& g) { return Rect{g.box_x, g.box_y, g.box_width, g.box_height}; }

void set_box(Thyglif& g, const Rect& r)
{
    g.box_x = r.left;
    g.box_y = r.top;
    g.box_width = r.width;
    g.box_height = r.height;
}

// Levels are stored in a signed byte, so a level beyond its range is clamped: -130 is kept as
// -128.
std::int8_t level_value(int L) { return static_cast<std::int8_t>(std::clamp(L, -128, 127)); }

bool is_bracket(int code) { return code == glyph::open_bracket || code == glyph::close_bracket; }

// A part open or a structure glyph that has been given its box.
bool carries_box(const Thyglif& g)
{
    // Layout gives each part open a box width of -1, so only parts already boxed count here; such
    // a glyph is measured by its box, which covers its whole part.
    return (g.code == glyph::part_open || structure_parts(g.code) > 0) && g.box_width >= 0;
}

// A glyph with a size of its own; part markers have none.
bool is_measurable(const Thyglif& g)
{
    // Glyphs of zero width and height, such as a power or fraction glyph before it is arranged,
    // add nothing to an extent.
    return g.code != glyph::part_open && g.code != glyph::part_close && (g.width > 0 || g.height > 0);
}

// The change of level and pen position on entering (sign 1) or leaving
// (sign -1) part `part` of a structure with code `structure`.
void change_for_part(int structure, int part, int sign, int base_size, int& L, int& X, int& Y)
{
    const bool entering = sign > 0;
    switch (structure) {
    // Entering an exponent lowers the level by one and lifts the pen 6 pixels, and leaving undoes
    // both: with Y at 100 the exponent is set at 94 and the text after it at 100 again.
    case glyph::power:
        L -= sign;
        Y -= 6 * sign;
        break;
    case glyph::root:
        // Only part 1 changes the level; entering either part moves the pen 3 right, and leaving
        // never moves it back, so that space stays in the line.
        if (part == 1) {
            L -= sign;
            if (entering)
                X += 3;
        } else if (entering) {
            X += 3;
        }
        break;
    case glyph::log:
        L -= sign;
        // base_size / 2 is divided before the sign is applied, so entering and leaving move by the
        // same amount: base size 15 moves 7 down, then 7 up.
        Y += base_size / 2 * sign;
        break;
    case glyph::modulus:
        // The same for either sign: 3 pixels on entering and 3 on leaving, a gap on each side of
        // the contents.
        X += 3;
        break;
    case glyph::ncr:
    case glyph::npr:
        L -= sign;
        if (part == 1)
            Y -= 6 * sign;
        else
            Y += base_size / 2 * sign;
        break;
    case glyph::sum:
    case glyph::product:
        L -= sign;
        break;
    default:
        break;
    }
}

} // namespace

// Unions the boxes of glyphs first..last, clamped to the list, measuring a boxed glyph by its box
// instead of its contents; note the output order left, top, height, width.
void Tformula::range_extent(int first, int last, int& left_out, int& top_out, int& height_out,
                            int& width_out) const
{
    bool any = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    auto include = [&](int x, int y, int w, int h) {
        if (!any) {
            x1 = x;
            y1 = y;
            x2 = x + w;
            y2 = y + h;
            any = true;
            return;
        }
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x + w);
        y2 = std::max(y2, y + h);
    };
    const int end = std::min(last, hyglif_count - 1);
    int i = std::max(first, 0);
    while (i <= end) {
        const Thyglif& g = hyglif_at(i);
        if (carries_box(g)) {
            include(g.box_x, g.box_y, g.box_width, g.box_height);
            // after_index jumps past contents already counted in the box; the max keeps the loop
            // moving when after_index does not lie ahead.
            i = std::max(g.after_index, i + 1);
            continue;
        }
        if (is_measurable(g))
            include(g.x, g.y, g.width, g.height);
        ++i;
    }
    if (any) {
        left_out = x1;
        top_out = y1;
        width_out = x2 - x1;
        height_out = y2 - y1;
        return;
    }
    // Nothing measurable: the place of the glyph after the range, or at the
    // end of the list the place of the range's own last glyph.
    width_out = height_out = 0;
    if (hyglif_count == 0) {
        left_out = left;
        top_out = top;
        return;
    }
    // The clamp covers a last beyond the list or below 0.
    const int at = std::clamp(last + 1 < hyglif_count ? last + 1 : last, 0, hyglif_count - 1);
    left_out = hyglif_at(at).x;
    top_out = hyglif_at(at).y;
}

void Tformula::shift_range(int dx, int dy, int first, int last)
{
    const int end = std::min(last, hyglif_count - 1);
    for (int i = std::max(first, 0); i <= end; ++i) {
        Thyglif& g = hyglif_at(i);
        g.x += dx;
        g.y += dy;
        // Only structural and bracket glyphs have their boxes moved along with their places.
        if (is_structural_code(g.code) || is_bracket(g.code)) {
            g.box_x += dx;
            g.box_y += dy;
        }
    }
}

int Tformula::move_range_top(int y, int first, int last)
{
    int l = 0, t = 0, h = 0, w = 0;
    range_extent(first, last, l, t, h, w);
    // The returned dy is how far every glyph in the range moved.
    const int dy = y - t;
    shift_range(0, dy, first, last);
    return dy;
}

int Tformula::move_range_left(int x, int first, int last)
{
    int l = 0, t = 0, h = 0, w = 0;
    range_extent(first, last, l, t, h, w);
    const int dx = x - l;
    shift_range(dx, 0, first, last);
    return dx;
}

// Returns the close that ends the group index i lies in: opens met on the way raise the depth, and
// the first close at depth 0 is returned, or -1 when there is none.
int Tformula::matching_close(int i) const
{
    int depth = 0;
    for (int j = std::max(i, 0); j < hyglif_count; ++j) {
        const Thyglif& g = hyglif_at(j);
        // An open bracket without its close opens no group.
        if ((g.code == glyph::open_bracket && g.partner >= 0) || g.code == glyph::part_open) {
            ++depth;
        } else if (g.code == glyph::close_bracket || g.code == glyph::part_close) {
            if (depth == 0)
                return j;
            --depth;
        }
    }
    return -1;
}

int Tformula::centre_offset(int y, int a, int b) const
{
    // Half the difference of the two levels' sizes: sizes 20 and 14 give y + 3.
    return y + (level_size(base_size, a) - level_size(base_size, b)) / 2;
}

void Tformula::update_box()
{
    int l = 0, t = 0, h = 0, w = 0;
    range_extent(0, hyglif_count - 1, l, t, h, w);
    // A 2-pixel margin all round: an extent at (10, 5) of 100 by 20 gives the box (8, 3) of 104 by
    // 24.
    box.left = l - 2;
    box.top = t - 2;
    box.width = w + 4;
    box.height = h + 4;
    box.active = true;
}

void Tformula::draw(Tpapercanvas& surface)
{
    const platform::Brush keep = surface.canvas->brush;
    // Glyphs are drawn with a clear brush; afterwards only the old style is restored, and the
    // colour stays as the surface has it then.
    surface.set_brush(keep.colour, platform::bsClear);
    for (int i = 0; i < hyglif_count; ++i)
        hyglif_at(i).draw(display_form, *this, surface);
    surface.set_brush(surface.canvas->brush.colour, keep.style);
}

namespace {

// The part open and part close of part `part` of the structure at index s;
// false when the formula holds no such part.
bool find_part(const Tformula& f, int s, int part, int& open, int& close)
{
    // Takes the first part open of structure s with that part number; if its partner is not a
    // later part close, the answer is false without searching further.
    for (int i = 0; i < f.hyglif_count; ++i) {
        const Thyglif& g = f.hyglif_at(i);
        if (g.code != glyph::part_open || g.owner != s || g.part != part)
            continue;
        const int c = g.partner;
        if (c <= i || c >= f.hyglif_count || f.hyglif_at(c).code != glyph::part_close)
            return false;
        open = i;
        close = c;
        return true;
    }
    return false;
}

// Moves every glyph after index `after` horizontally so that the next one
// starts at x.
void line_up_after(Tformula& f, int after, int x)
{
    // Shifts by the distance from the next glyph's current x, so glyphs placed at the running pen
    // close up behind the arranged structure.
    if (after + 1 < f.hyglif_count)
        f.shift_range(x - f.hyglif_at(after + 1).x, 0, after + 1, f.hyglif_count - 1);
}

void arrange_fraction(Tformula& f, int s)
{
    int no = 0, nc = 0, d_open = 0, dc = 0;
    if (!find_part(f, s, 1, no, nc) || !find_part(f, s, 2, d_open, dc))
        return;
    Thyglif& bar = f.hyglif_at(s);
    const Rect nb = box_of(f.hyglif_at(no));
    const Rect db = box_of(f.hyglif_at(d_open));
    // Both parts are centred within the wider one's width: with a numerator 20 wide and a
    // denominator 30 wide, W is 30 and the numerator moves 5 right.
    const int W = std::max(nb.width, db.width);
    bar.width = W;
    bar.x = nb.left;
    // The numerator's bottom ends 1 pixel above the bar's y, and the next line puts the
    // denominator's top 1 pixel below it.
    f.shift_range((W - nb.width) / 2, bar.y - 1 - nb.bottom(), no, nc);
    f.shift_range(bar.x + (W - db.width) / 2 - db.left, bar.y + 1 - db.top, d_open, dc);
    // In layout the denominator followed the numerator on the line, so the glyphs after it stood
    // past both; they move back to just after the bar.
    line_up_after(f, dc, bar.x + W);
    Thyglif& open = f.hyglif_at(no);
    const int top = bar.y - 1 - nb.height;
    // The numerator's part open carries the whole fraction's box, and its after_index now reaches
    // past the denominator, so range_extent measures both parts by this box.
    set_box(open, Rect{bar.x, top, W, bar.y + 1 + db.height - top});
    open.after_index = dc + 1;
}

void arrange_root(Tformula& f, int s)
{
    int io = 0, ic = 0, ro = 0, rc = 0;
    if (!find_part(f, s, 1, io, ic) || !find_part(f, s, 2, ro, rc))
        return;
    Thyglif& root = f.hyglif_at(s);
    const Rect ib = box_of(f.hyglif_at(io));
    const Rect rb = box_of(f.hyglif_at(ro));
    // The root's box starts 2 above the higher of index and radicand and ends at the radicand's
    // right edge.
    const int top = std::min(ib.top, rb.top) - 2;
    const int bottom = std::max(ib.bottom(), rb.bottom());
    set_box(root, Rect{root.x, top, rb.right() - root.x, std::max(f.hyglif_at(ro).height, bottom - top) + 2});
    root.height = std::max(ib.height, f.hyglif_at(io).height);
    root.width = ib.width - 3;
    root.y = ib.top;
    // The index and radicand move 2 down only after the box and the sign's y were taken from their
    // earlier places.
    f.shift_range(0, 2, io, rc);
    root.after_index = rc + 1;
}

void arrange_modulus(Tformula& f, int s)
{
    int o = 0, c = 0;
    if (!find_part(f, s, 1, o, c))
        return;
    const Rect ab = box_of(f.hyglif_at(o));
    Thyglif& modulus = f.hyglif_at(s);
    // One pixel wider than the contents on each side.
    set_box(modulus, Rect{ab.left - 1, ab.top, ab.width + 2, ab.height});
    modulus.after_index = c + 1;
}

void arrange_sum(Tformula& f, int s)
{
    int lo = 0, lc = 0, uo = 0, uc = 0;
    if (!find_part(f, s, 1, lo, lc) || !find_part(f, s, 2, uo, uc))
        return;
    Thyglif& sign = f.hyglif_at(s);
    const Rect lb = box_of(f.hyglif_at(lo));
    const Rect ub = box_of(f.hyglif_at(uo));
    // The lower limit (part 1) goes left-aligned under the sign and the upper limit (part 2) over
    // it; the line continues after the widest of the three.
    const int widest = std::max({sign.width, lb.width, ub.width});
    const int last = std::max(lc, uc);
    f.shift_range(sign.x - lb.left, sign.y + sign.height - lb.top, lo, lc);
    f.shift_range(sign.x - ub.left, sign.y - ub.bottom(), uo, uc);
    line_up_after(f, last, sign.x + widest);
    const int top = sign.y - ub.height;
    set_box(sign, Rect{sign.x, top, widest, sign.y + sign.height + lb.height - top});
    sign.after_index = last + 1;
}

void arrange(Tformula& f, int s)
{
    switch (f.hyglif_at(s).code) {
    case glyph::fraction: arrange_fraction(f, s); break;
    case glyph::root: arrange_root(f, s); break;
    case glyph::modulus: arrange_modulus(f, s); break;
    case glyph::sum:
    case glyph::product: arrange_sum(f, s); break;
    default: break;
    }
}

// The first part close whose part has no box yet; -1 when every part has one.
int first_unboxed_close(const Tformula& f)
{
    for (int i = 0; i < f.hyglif_count; ++i) {
        const Thyglif& g = f.hyglif_at(i);
        if (g.code != glyph::part_close || g.partner < 0 || g.partner >= i)
            continue;
        const Thyglif& open = f.hyglif_at(g.partner);
        if (open.code == glyph::part_open && open.box_width == -1)
            return i;
    }
    return -1;
}

void box_structures(Tformula& f)
{
    // first_unboxed_close rescans from the start after every step, since arrange may move glyphs;
    // an inner part closes before the part holding it, so inner boxes exist when an outer extent
    // is taken.
    for (int close = first_unboxed_close(f); close >= 0; close = first_unboxed_close(f)) {
        const int open = f.hyglif_at(close).partner;
        const int s = f.hyglif_at(close).owner;
        const bool owned = s >= 0 && s < f.hyglif_count && structure_parts(f.hyglif_at(s).code) > 0;
        Rect r;
        f.range_extent(open, close, r.left, r.top, r.height, r.width);
        // An empty part of a root still gets a width of 3.
        if (owned && f.hyglif_at(s).code == glyph::root && r.width == 0)
            r.width = 3;
        r.width = std::max(r.width, 0);  // a boxed part is never taken for unboxed again
        Thyglif& o = f.hyglif_at(open);
        set_box(o, r);
        o.after_index = close + 1;
        if (!owned)
            continue;
        Thyglif& structure = f.hyglif_at(s);
        // The structure is arranged once, when the part count it carries reaches zero.
        if (structure.part > 0 && --structure.part == 0)
            arrange(f, s);
    }
}

void box_brackets(Tformula& f)
{
    const int n = f.hyglif_count;
    // Every bracket starts with its own rectangle; a close bracket with no open pointing to it
    // keeps that.
    for (int i = 0; i < n; ++i) {
        Thyglif& g = f.hyglif_at(i);
        if (is_bracket(g.code))
            set_box(g, Rect{g.x, g.y, g.width, g.height});
    }
    for (int i = 0; i < n; ++i) {
        if (f.hyglif_at(i).code != glyph::open_bracket)
            continue;
        const int p = f.hyglif_at(i).partner;
        // An open bracket without a close that points back runs to the end of its enclosing group,
        // or to the list's end when there is none.
        const bool matched = p > i && p < n && f.hyglif_at(p).code == glyph::close_bracket;
        int last = p;
        if (!matched) {
            last = f.matching_close(i + 1);
            if (last < 0)
                last = n - 1;
        }
        Rect r;
        f.range_extent(i, last, r.left, r.top, r.height, r.width);
        set_box(f.hyglif_at(i), r);
        if (matched)
            set_box(f.hyglif_at(p), r);
    }
}

// Exponents of a base that ends with a bracket or a structure rise above it.
void raise_exponents(Tformula& f)
{
    for (int p = 1; p < f.hyglif_count; ++p) {
        if (f.hyglif_at(p).code != glyph::power)
            continue;
        int open = 0, close = 0;
        if (!find_part(f, p, 1, open, close))
            continue;
        const Thyglif& base = f.hyglif_at(p - 1);
        int reference = -1;
        // A close bracket's box, set by box_brackets, spans its whole group.
        if (base.code == glyph::close_bracket) {
            reference = p - 1;
        } else if (base.code == glyph::part_close) {
            const int s = base.owner;
            const int sc = f.hyglif_at(s).code;
            // For a fraction, ncr or npr the reference is the partner of the glyph just before the
            // structure glyph; for other structures it is the glyph right after it.
            const int first = sc == glyph::fraction || sc == glyph::ncr || sc == glyph::npr
                                  ? f.hyglif_at(s - 1).partner
                                  : s + 1;
            if (s >= 0 && s < f.hyglif_count && structure_parts(sc) > 0 &&
                f.hyglif_at(first).code == glyph::part_open && first >= 0 && first < f.hyglif_count)
                reference = first;
        }
        if (reference < 0)
            continue;
        // The exponent's part open goes 6 pixels above the reference box's top: with box_y 40 it
        // moves to y 34, its contents by the same amount.
        const int dy = f.hyglif_at(reference).box_y - 6 - f.hyglif_at(open).y;
        f.shift_range(0, dy, open, close);
    }
}

} // namespace

void Tformula::layout()
{
    const int n = hyglif_count;
    if (n == 0)
        return;
    // L is the level, and X and Y are the pen; part markers change them through change_for_part.
    int L = 0;
    int X = left;
    int Y = top;
    for (int i = 0; i < n; ++i) {
        Thyglif& g = hyglif_at(i);
        if (is_structural_code(g.code))
            reset_structure(g);
        switch (g.code) {
        case glyph::part_open: {
            change_for_part(hyglif_at(g.owner).code, g.part, 1, base_size, L, X, Y);
            g.level = level_value(L);
            g.x = X;
            g.y = Y;
            g.height = level_size(base_size, L);
            g.width = 0;
            // Width -1 marks the part as not yet boxed for box_structures and carries_box.
            set_box(g, Rect{X, Y, -1, g.height});
            g.after_index = i + 1;
            break;
        }
        case glyph::part_close:
            g.level = level_value(L);
            g.x = X;
            g.y = Y;
            g.height = level_size(base_size, L);
            g.width = 0;
            // The close records the pen while still inside the part, then leaves it.
            change_for_part(hyglif_at(g.owner).code, g.part, -1, base_size, L, X, Y);
            break;
        case glyph::fraction:
            g.level = level_value(L);
            g.x = X;
            // The bar sits halfway down the line's height and gets its width when arranged.
            g.y = Y + level_size(base_size, L) / 2;
            g.width = g.height = 0;
            break;
        case glyph::power:
            g.level = level_value(L);
            g.x = X;
            g.y = Y;
            g.width = g.height = 0;
            break;
        case glyph::sum:
        case glyph::product:
            // The sign is measured one level above the line's, then moved down a fifteenth of its
            // height and cut to two thirds: measured 30 high, it moves 2 down and is 20 high.
            g.level = level_value(L + 1);
            g.measure(*this);
            g.x = X;
            g.y = Y + g.height / 15;
            g.height = 2 * g.height / 3;
            X += g.width;
            break;
        default:
            g.level = level_value(L);
            g.measure(*this);
            g.x = X;
            g.y = Y;
            X += g.width;
            break;
        }
    }
    // The order matters: brackets are boxed over arranged structures, and exponents are raised to
    // boxes already set.
    box_structures(*this);
    box_brackets(*this);
    raise_exponents(*this);
    move_range_top(top, 0, n - 1);
}

void layout_to_fit(Tformula& formula, int max_width, int max_height)
{
    for (;;) {
        formula.layout();
        formula.update_box();
        // The box must be strictly smaller than both bounds; a box 950 wide at base size 12 is
        // laid out again at 11, and so on down to smallest_base_size.
        const bool fits = formula.box.width < max_width && formula.box.height < max_height;
        if (fits || formula.base_size <= smallest_base_size)
            return;
        formula.base_size -= 1;
        formula.font.height = -formula.base_size;
    }
}

namespace {

// Inserts a glyph as add_hyglif does but without the limit for the user, so
// that the cursor's stand-in always goes in.
void insert_temporary(Tformula& f, int index, std::unique_ptr<Thyglif> g)
{
    // Partner and owner indices at or past the insertion place go up by one so they still name the
    // same glyphs; only brackets and part markers carry them here.
    for (int i = 0; i < f.hyglif_count; ++i) {
        Thyglif& h = f.hyglif_at(i);
        if (!is_bracket(h.code) && h.code != glyph::part_open && h.code != glyph::part_close)
            continue;
        if (h.partner >= index)
            ++h.partner;
        if (h.owner >= index)
            ++h.owner;
    }
    // Moves the owning pointers up one slot from the end; this needs hyglif_count below capacity,
    // which layout_with_cursor checks first.
    for (int i = f.hyglif_count; i > index; --i)
        f.hyglifs[static_cast<std::size_t>(i)] = std::move(f.hyglifs[static_cast<std::size_t>(i - 1)]);
    f.hyglifs[static_cast<std::size_t>(index)] = std::move(g);
    ++f.hyglif_count;
}

} // namespace

Tcursor_place layout_with_cursor(Tformula& formula, int cursor, int max_width, int max_height)
{
    // With the list full the temporary glyph has no room: the formula is fitted without it and the
    // cursor goes to its top-left at level 0 height.
    if (formula.hyglif_count >= Tformula::capacity) {
        layout_to_fit(formula, max_width, max_height);
        return Tcursor_place{formula.left, formula.top, level_size(formula.base_size, 0)};
    }
    const int at = std::clamp(cursor, 0, formula.hyglif_count);
    // The decimal point takes the cursor's index, so layout gives it a place and a height; it
    // comes out again once these are read.
    insert_temporary(formula, at, make_hyglif(glyph::decimal_point));
    layout_to_fit(formula, max_width, max_height);
    const Thyglif& mark = formula.hyglif_at(at);
    const Tcursor_place place{mark.x, mark.y, mark.height};
    formula.remove_hyglif(at);
    return place;
}
