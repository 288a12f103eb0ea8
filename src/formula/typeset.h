#pragma once

class Tformula;

// Fitting a formula into the entry window, and the place of the entry
// window's cursor. The layout itself is Tformula::layout (typeset.cpp).

inline constexpr int fit_width = 900;   // a formula box this wide or wider does not fit
inline constexpr int fit_height = 700;  // nor one this high or higher
inline constexpr int smallest_base_size = 8;

// Lays the formula out and sets its box; while the box does not fit, lowers
// base_size (and the font's height with it) by one pixel and lays it out
// again, stopping at the smallest size even when it still does not fit. The
// lowered size stays with the formula.
void layout_to_fit(Tformula& formula, int max_width = fit_width, int max_height = fit_height);

// Where the cursor stands: the top-left corner and the height of its bar.
struct Tcursor_place {
    int x = 0;
    int y = 0;
    int height = 0;
};

// Lays the formula out to fit with a temporary decimal point at glyph index
// cursor (clamped into 0 .. hyglif_count), so that the cursor's place takes
// part in the layout, and gives that glyph's place. The glyph is taken out
// again; the other glyphs and the box keep this layout. The temporary glyph
// goes in also when the list is full for the user.
Tcursor_place layout_with_cursor(Tformula& formula, int cursor, int max_width = fit_width,
                                 int max_height = fit_height);
