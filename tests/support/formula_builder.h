#pragma once

// Builds formulas the way a user does, through the entry window's commands,
// and writes a formula back in the notation of glyph_notation.h.

#include <string>
#include <string_view>

class Tformula;
class Tformula_editor;

namespace support {

// Types into the editor at its cursor, one command after another:
//
//   0-9 .            digit buttons, decimal point
//   + - * / ^ !      plus, minus, times, divide, power, factorial
//   ( )              open and close bracket
//   = < > <= >=      equals and the relation buttons
//   a letter         that letter key (other_var: an existing variable, else a
//                    new dummy variable)
//   [ ]              "Push back" and "Jump over"
//   {name}           sin cos tan sinh cosh tanh asin acos atan asinh acosh
//                    atanh ln int pi e dydx d2ydx2, the structures root log
//                    abs C P sum prod, the variables x y R q t, the dummy
//                    buttons a b c d i k r n, a Greek letter {alt-a} (Alt with
//                    the letter), and the commands left right del AC
//   blanks           ignored
//
// Throws std::invalid_argument for text it cannot read.
void type_formula(Tformula_editor& editor, std::string_view keys);

// Binds a fresh editor to the formula (cursor at its end), types the keys and
// returns the cursor.
int build_formula(Tformula& formula, std::string_view keys);

// The formula in glyph notation ({name} for named glyphs and for variables
// whose name is not one plain letter, #n for codes without a name), with "|"
// at cursor when cursor is 0 .. glyph count.
std::string describe_formula(const Tformula& formula, int cursor = -1);

// Empty when every glyph of formula has the code, structural flag and links
// (partner, owner and part of brackets and part markers, part count of
// structure glyphs) that set_formula gives the notation; otherwise what
// differs first.
std::string link_difference(const Tformula& formula, std::string_view notation);

} // namespace support
