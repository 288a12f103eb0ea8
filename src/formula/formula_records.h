#pragma once

// The text records of a formula: the glyph record, the short formula record
// (equation files, older documents) and the full record (graph records of
// the current document).

#include <memory>
#include <string>

class TextReader;
class TextWriter;
class Tform1;
class Thyglif;
class Tformula;
struct Tevaluation_settings;

// Glyph record: code; level; height width x y; box_height box_width box_x
// box_y; after_index; partner owner; part; is_structure (read: only 1 is true).
void write_hyglif(const Thyglif& glyph, TextWriter& file);
// A code or part outside 0 .. 255, a level outside -128 .. 127 or a link
// outside -1 .. 255 fails the read (EInOutError).
std::unique_ptr<Thyglif> read_hyglif(TextReader& file);

// Short record: kind, glyph count, glyphs, base size, font, "top left",
// sentinel glyph, label box.
void save_formula(const Tformula& formula, TextWriter& file);
// Full record: the short record, then the relation, the shown flag and the
// view password line (protected; empty for none).
void save_formula_full(const Tformula& formula, TextWriter& file);

// Reads a short record into the formula (its glyphs, kind, base size, font,
// position, sentinel and box are replaced; relation 0, shown). A glyph count
// above 201 fails with ERangeError, a negative one with EInOutError. The
// variables collection is left as it is.
void read_formula(Tformula& formula, TextReader& file);
// A new formula from a short or a full record, with the main and display
// window set and evaluating with settings; no variables collection.
std::unique_ptr<Tformula> load_formula(TextReader& file, Tform1* main_form, Tform1* display_form,
                                       const Tevaluation_settings* settings);
std::unique_ptr<Tformula> load_formula_full(TextReader& file, Tform1* main_form, Tform1* display_form,
                                            const Tevaluation_settings* settings);

// The view password as written to a file: empty for none, else a salted
// digest with a recognisable prefix. A password already in that form is kept.
std::string protected_password(const std::string& password);
// Whether a typed password opens a formula whose password line is stored
// (the protected form, or plain text from files of earlier versions).
bool password_matches(const std::string& stored, const std::string& typed);
