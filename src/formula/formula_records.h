#pragma once

// The text records of a formula: the glyph record here, the short and full
// formula records as Tformula::save, saveb, load and loadb (formula.h); and
// the protected form of the view password.

#include <memory>
#include <string>

class TextReader;
class TextWriter;
class Thyglif;

// Bounds a formula record from a file must keep: well beyond anything the
// program writes, so that a damaged file cannot make layout step through an
// enormous size or place glyphs out of all reach.
inline constexpr int formula_base_size_min = 1;
inline constexpr int formula_base_size_max = 1000;
inline constexpr int formula_position_limit = 10000000;

// Glyph record: code; level; height width x y; box_height box_width box_x
// box_y; after_index; partner owner; part; is_structure (read: only 1 is true).
void write_hyglif(const Thyglif& glyph, TextWriter& file);
// A code or part outside 0 .. 255, a level outside -128 .. 127, a link
// outside -1 .. 255 or a size or position beyond +-formula_position_limit
// fails the read (EInOutError).
std::unique_ptr<Thyglif> read_hyglif(TextReader& file);

// The view password is kept and written only in a protected form: empty for
// none, else "#kx1:" salt ":" SHA-256 digest of salt and password, in hex.

// The protected form of a password as typed (a new salt each time).
std::string protect_password(const std::string& typed);
// A password line as kept and written: empty and protected lines stay as they
// are; anything else is the plain text of an earlier version's file (or a
// damaged line) and becomes the protected form of that text.
std::string protected_password(const std::string& line);
// Whether the line is a well-formed protected password.
bool is_protected_password(const std::string& line);
// Whether a typed password opens a formula with this stored line: exact and
// case-sensitive; an empty line is opened by an empty password only.
bool password_matches(const std::string& stored, const std::string& typed);
