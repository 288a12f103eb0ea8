#pragma once

#include <string_view>

class Tformula;

// Builds a formula's glyph list from a compact notation, for tests.
//
//   0-9 .            digits and the decimal point
//   + - * !          plus, minus, times, factorial
//   ( )              brackets, linked to each other; a "(" without its ")"
//                    stays unmatched (partner -1)
//   = < > <= >=      relations
//   a letter         the variable of that name in the formula's collection
//   [ ... ]          a part of a structure (part open, glyphs, part close)
//   /  ^             fraction bar (infix: [n]/[d]) and power (x^[2])
//   {name}           sin cos tan sinh cosh tanh asin acos atan asinh acosh
//                    atanh ln int pi e dydx d2ydx2 and or xor not, the
//                    structures root log abs C P sum prod, or a variable
//                    with a longer name ({q} is theta)
//   #n               the glyph with code n, never linked
//   blanks           ignored
//
// Parts belong to the structure glyph before them, or for an infix structure
// (/, {C}, {P}) to the one that follows the first part. Every part open and
// close is linked to its partner and owner, structure glyphs get their part
// count. The glyphs replace the formula's list and go in through add_hyglif.
// Throws std::invalid_argument for notation it cannot read.
void set_formula(Tformula& formula, std::string_view notation);
