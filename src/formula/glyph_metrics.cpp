/*
 * Measures and draws single formula glyphs. level_size scales the base size per level. hyglif_font
 * and hyglif_display_text choose a glyph's font and text, and measure turns these into width and
 * height through the shared text measurer. draw paints at the laid-out position: line figures for
 * times, point, brackets and structures, and text through the glyph's cached runs for everything
 * else.
 */
#include "formula/glyph_metrics.h"

#include "formula/formula.h"
#include "formula/text_measure.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/tform1.h"

#include <algorithm>

namespace {

constexpr int smallest_size = 8;
constexpr int largest_size = 4096;  // no level of a sound formula comes near it
// Width and height given to a glyph whose measuring throws.
constexpr int fallback_size = 27;

bool is_variable(const Thyglif& glyph) { return glyph.code >= glyph::variable_0 && glyph.code != glyph::sentinel; }

// Null for a glyph that is not a variable, a formula without variables, or an index the collection
// rejects; code 83 asks for variable 3.
const Tvariable* variable_of(const Thyglif& glyph, const Tformula& formula)
{
    if (!is_variable(glyph) || !formula.variables)
        return nullptr;
    const int k = glyph.code - glyph::variable_0;
    return formula.variables->valid_index(k) ? &(*formula.variables)[k] : nullptr;
}

bool is_greek_variable(const Thyglif& glyph, const Tformula& formula)
{
    const Tvariable* v = variable_of(glyph, formula);
    return v && v->greek;
}

bool in_symbol_font(int code)
{
    switch (code) {
    case glyph::pi: case glyph::integral: case glyph::sum: case glyph::less_equal:
    case glyph::greater_equal: case glyph::product:
        return true;
    default:
        return false;
    }
}

bool is_inverse_function(int code) { return code >= glyph::arcsin && code <= glyph::artanh; }

// The formula font, upright, at the character height of a level.
platform::Font formula_font(const Tformula& formula, int level)
{
    return platform::Font{formula.font.name, -level_size(formula.base_size, level), 0, platform::clBlack};
}

// The formula font at the level below with its cell height set to that
// level's size, for the parts of dy/dx and d2y/dx2.
platform::Font derivative_font(const Tformula& formula, int level)
{
    return platform::Font{formula.font.name, level_size(formula.base_size, level - 1), 0, platform::clBlack};
}

// The small "-1" of an inverse function and the "2" of d2y/dx2.
platform::Font small_font(const Tformula& formula, int level) { return formula_font(formula, level - 2); }

int width_of(const platform::Font& font, const QString& text) { return text_measure().text_width(font, text); }
int height_of(const platform::Font& font, const QString& text) { return text_measure().text_height(font, text); }

// The text drawn from its laid-out run, which is laid out again only when the
// text or its font has changed since.
void text_at(Tpapercanvas& surface, platform::TextRun& run, const platform::Font& font, platform::Colour colour,
             int x, int y, const QString& text)
{
    if (!run.is_for(font, text))
        run = platform::TextRun(font, text);
    surface.set_font(font.name, font.height, font.style, colour);
    surface.textout(x, y, run);
}

void line(Tpapercanvas& surface, int x1, int y1, int x2, int y2)
{
    surface.moveto(x1, y1);
    surface.lineto(x2, y2);
}

} // namespace

// The base is capped first, so neither loop starts above 4096; the upward loop stops at 4096 and
// the downward one once the size reaches 0, which bounds both for any level.
int level_size(int base, int level)
{
    long long size = std::min<long long>(base, largest_size);
    for (int l = level; l < 0 && size > 0; ++l)
        size = size * 2 / 3;
    for (int l = 0; l < level && size < largest_size; ++l)
        size = size * 3 / 2;
    return static_cast<int>(std::clamp<long long>(size, smallest_size, largest_size));
}

// Inverse functions return their base function's text; the small -1 is added separately by measure
// and draw.
QString hyglif_text(int code)
{
    if (code >= glyph::digit_0 && code <= glyph::digit_9)
        return QString(QChar('0' + code));
    switch (code) {
    case glyph::plus: return "+";
    case glyph::minus: return "-";
    case glyph::log: return "log";
    case glyph::ln: return "ln";
    case glyph::sin: case glyph::arcsin: return "sin";
    case glyph::cos: case glyph::arccos: return "cos";
    case glyph::tan: case glyph::arctan: return "tan";
    case glyph::sinh: case glyph::arsinh: return "sinh";
    case glyph::cosh: case glyph::arcosh: return "cosh";
    case glyph::tanh: case glyph::artanh: return "tanh";
    case glyph::pi: return "p";
    case glyph::e: return "e";
    case glyph::factorial: return "!";
    case glyph::ncr: return "C";
    case glyph::npr: return "P";
    case glyph::integral: return QString(QChar(242));
    case glyph::open_bracket: return "(";
    case glyph::close_bracket: return ")";
    case glyph::sum: return "S";
    case glyph::equals: return "=";
    case glyph::less: return "<";
    case glyph::greater: return ">";
    case glyph::less_equal: return QString(QChar(163));
    case glyph::greater_equal: return QString(QChar(179));
    case glyph::product: return "P";
    case glyph::integral_d: return "d";
    case glyph::bit_and: return "AND";
    case glyph::bit_or: return "OR";
    case glyph::bit_xor: return "XOR";
    case glyph::bit_not: return "NOT";
    case glyph::int_part: return "int";
    // Times, point, derivatives, structures, markers and variable codes end here with an empty
    // text, and draw writes nothing for it.
    default: return QString();
    }
}

QString hyglif_display_text(const Thyglif& glyph, const Tformula& formula)
{
    if (is_variable(glyph)) {
        const Tvariable* v = variable_of(glyph, formula);
        return v ? QString::fromStdString(v->name) : QString();
    }
    return hyglif_text(glyph.code);
}

platform::Font hyglif_font(const Thyglif& glyph, const Tformula& formula, const Tform1* display)
{
    const int height = -level_size(formula.base_size, glyph.level);
    // Uses the display's symbol font when there is one, else a font named symbol; either way its
    // height is forced to the level's.
    platform::Font symbol = display ? display->symbol_font : platform::Font{"symbol", height, 0, platform::clBlack};
    symbol.height = height;
    // Checked before the variable case, so these codes use the symbol font whatever else holds.
    if (in_symbol_font(glyph.code))
        return symbol;
    if (is_variable(glyph)) {
        if (is_greek_variable(glyph, formula)) {
            // Style cleared so a Greek variable does not take whatever style the display's symbol
            // font carries.
            symbol.style = 0;
            return symbol;
        }
        return platform::Font{formula.font.name, height, platform::fsItalic, platform::clBlack};
    }
    return formula_font(formula, glyph.level);
}

bool is_structural_code(int code)
{
    return structure_parts(code) > 0 || code == glyph::part_open || code == glyph::part_close;
}

int structure_parts(int code)
{
    switch (code) {
    case glyph::fraction: case glyph::root: case glyph::ncr: case glyph::npr: case glyph::sum:
    case glyph::product:
        return 2;
    case glyph::power: case glyph::log: case glyph::modulus:
        return 1;
    case glyph::three_part:
        return 3;
    case glyph::integral:
        return 4;
    default:
        return 0;
    }
}

// Markers keep their part number, since only codes with parts change it; every glyph passed in
// gets the empty box.
void reset_structure(Thyglif& glyph)
{
    const int parts = structure_parts(glyph.code);
    if (parts > 0)
        glyph.part = static_cast<std::uint8_t>(parts);
    glyph.box_width = -1;
    glyph.box_x = glyph.box_y = glyph.box_height = 0;
}

void Thyglif::measure(const Tformula& formula)
{
    // Any exception while measuring leaves the glyph at the 27 by 27 fallback instead of
    // propagating.
    try {
        const Tform1* display = formula.display_form;
        const int s = level_size(formula.base_size, level);
        const platform::Font font = hyglif_font(*this, formula, display);
        const QString text = hyglif_display_text(*this, formula);
        int w = width_of(font, text);
        int h = height_of(font, text);
        // Times and the decimal point are drawn as lines, so their size comes from the level size
        // s: at s = 27, times is 8 wide and the point 4.
        if (code == glyph::times) {
            h = s;
            w = s / 4 + 2;
        } else if (code == glyph::decimal_point) {
            h = s;
            w = 4;
        } else if (code == glyph::dy_dx || code == glyph::d2y_dx2) {
            // Derivatives stack two rows in the smaller font, so the glyph is twice the height of
            // the top text and four thirds of its width.
            const platform::Font small = derivative_font(formula, level);
            const QString top = code == glyph::dy_dx ? "dy" : "d2y";
            w = 4 * width_of(small, top) / 3;
            h = 2 * height_of(small, top);
        } else if (is_inverse_function(code)) {
            w += width_of(small_font(formula, level), "-1");
        }
        // A quarter of the width is added as margin, and draw insets its content by width / 8;
        // e.g. w = 16 gives width 20 and an inset of 2.
        width = w + w / 4;
        height = h;
    } catch (...) {
        width = height = fallback_size;
    }
}

void Thyglif::draw(Tform1* display, const Tformula& formula, Tpapercanvas& surface) const
{
    const int a = x + width / 8;
    // A formula that is not shown is drawn in white instead of its colour.
    const platform::Colour colour = formula.shown ? formula.colour : platform::clWhite;
    const int s = level_size(formula.base_size, level);
    surface.set_pen(colour, platform::pmCopy, platform::psSolid, 1);

    switch (code) {
    // Two crossing diagonals in a square s/4 wide, between 4/8 and 6/8 of s below y.
    case glyph::times:
        line(surface, a + 1, y + 4 * s / 8, a + 2 + s / 4, y + 1 + 6 * s / 8);
        line(surface, a + 1 + s / 4, y + 4 * s / 8, a, y + 1 + 6 * s / 8);
        return;
    case glyph::decimal_point:
        surface.moveto(a + 1, y + s / 2);
        surface.lineto(a + 2, y + s / 2);
        surface.lineto(a + 2, y + 1 + s / 2);
        surface.lineto(a + 1, y + 1 + s / 2);
        surface.lineto(a + 1, y + s / 2);
        return;
    case glyph::dy_dx:
    case glyph::d2y_dx2: {
        const platform::Font font = derivative_font(formula, level);
        // b is the row height of the smaller font; the second row and the fraction bar sit b below
        // y.
        const int b = level_size(formula.base_size, level - 1);
        if (code == glyph::dy_dx) {
            text_at(surface, runs[0], font, colour, a, y, "dy");
        } else {
            const int w = width_of(font, "d");
            text_at(surface, runs[0], font, colour, a, y, "d");
            // The upper 2 starts one d width in, y at five thirds of that width, and the lower 2
            // at twice it on the dx row.
            text_at(surface, runs[1], small_font(formula, level), colour, a + w, y, "2");
            text_at(surface, runs[2], font, colour, a + 5 * w / 3, y, "y");
            text_at(surface, runs[3], small_font(formula, level), colour, a + 2 * w, y + b, "2");
        }
        text_at(surface, runs[4], font, colour, a, y + b, "dx");
        surface.set_pen(colour, platform::pmCopy, platform::psSolid, 1);
        line(surface, a, y + b, a + width, y + b);
        return;
    }
    case glyph::open_bracket:
    case glyph::close_bracket: {
        // Each row of the box gets a short stroke whose offset B grows with the squared distance
        // from the middle, tracing a parabola: B is 0 at the middle and equals the width at the
        // ends.
        const int c = box_y + box_height / 2;
        // At least 1, so a box less than two pixels high does not divide by zero.
        const int h = std::max(box_height / 2, 1);
        for (int r = box_y; r <= box_y + box_height; ++r) {
            const long long d = r - c;
            // e.g. width 12, h 10, five rows from the middle: B = 25 * 12 / 100 = 3, and the
            // stroke is (12 - 3) / 3 = 3 pixels.
            const int B = static_cast<int>(std::min<long long>(d * width * d / (static_cast<long long>(h) * h), width));
            const int stroke = (width - B) / 3;
            if (code == glyph::open_bracket)
                line(surface, a + B, r, a + B + stroke, r);
            else
                line(surface, a + width - B, r, a + width - B - stroke, r);
        }
        return;
    }
    case glyph::fraction:
        line(surface, x, y, x + width, y);
        return;
    case glyph::root:
        // Root: an optional tick of the glyph's width along its bottom, then a stroke down to the
        // box bottom, up to its top, across to the box's right edge and a two-pixel drop.
        surface.moveto(box_x, y + height);
        if (width >= 1)
            surface.lineto(box_x + width, y + height);
        else
            surface.moveto(box_x + width, y + height);
        surface.lineto(box_x + width + 3, box_y + box_height);
        surface.lineto(box_x + width + 6, box_y + 1);
        surface.lineto(box_x + box_width, box_y + 1);
        surface.lineto(box_x + box_width, box_y + 3);
        return;
    case glyph::modulus:
        line(surface, box_x, box_y, box_x, box_y + box_height);
        line(surface, box_x + box_width, box_y, box_x + box_width, box_y + box_height);
        return;
    case glyph::power:
    case glyph::part_open:
    case glyph::part_close:
        return;
    default:
        break;
    }

    const QString text = hyglif_display_text(*this, formula);
    if (text.isEmpty())
        return;
    const platform::Font font = hyglif_font(*this, formula, display);
    int top = y;
    // Sum and product signs are lifted a third of their height; pi and Greek variables at level 0
    // are lifted three pixels.
    if (code == glyph::sum || code == glyph::product)
        top = y - height / 3;
    else if (level == 0 && (code == glyph::pi || is_greek_variable(*this, formula)))
        top = y - 3;
    text_at(surface, runs[0], font, colour, a, top, text);
    if (is_inverse_function(code))
        text_at(surface, runs[1], small_font(formula, level), colour, a + width_of(font, text), y, "-1");
}
