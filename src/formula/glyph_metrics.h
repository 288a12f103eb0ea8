#pragma once

#include "formula/hyglif.h"
#include "platform/canvas.h"

#include <QString>

class Tform1;
class Tformula;

// Pixel size of a size level: from base, two thirds for each level below 0
// and three halves for each level above, truncated after every step; at
// least 8 (and at most 4096, which only a damaged glyph list reaches).
int level_size(int base, int level);

// The text a glyph code shows (in the code points of its font: "p" is pi in
// the symbol font); empty for codes drawn with lines or not at all.
QString hyglif_text(int code);

// The text a glyph shows: a variable's name, otherwise its code's text.
QString hyglif_display_text(const Thyglif& glyph, const Tformula& formula);

// The font a glyph is measured and drawn in, at the character height of its
// level: the symbol font for pi, the integral, sum and product signs and <=,
// >=; a variable in the symbol font when it is Greek, otherwise in the
// formula font in italic; every other glyph in the formula font, upright.
// display (may be null) supplies the symbol font.
platform::Font hyglif_font(const Thyglif& glyph, const Tformula& formula, const Tform1* display);

// Whether the code is that of a structure glyph or a part marker.
bool is_structural_code(int code);

// The number of parts of a structure glyph; 0 for any other code.
int structure_parts(int code);

// Applied to structure glyphs and part markers: a structure glyph gets its
// number of parts; the box is cleared (box_width -1, the rest 0).
void reset_structure(Thyglif& glyph);
