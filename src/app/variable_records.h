#pragma once

// The variables section of the document file and the stored selected
// variable that refers into it.

#include <cstdint>

class TForm2;
class TextReader;
class TextWriter;
class Tvariables;

// A count line, then one variable record per item in collection order (the
// built-in variables included). Every item is a Tbox_var.
void save_variables(TextWriter& file, const Tvariables& variables);

// Reads the section into fresh variables of the main window, their boxes
// tagged from next_tag (the caller's counter, never the window's own). A
// count below the seven built-in variables or above max_variable_count, or
// a damaged record, fails the read (EInOutError) and leaves variables as it
// was; otherwise its items are replaced by those read.
void load_variables(TextReader& file, TForm2& form, Tvariables& variables, std::int32_t& next_tag);

// The stored selected variable: -1 for none or a dummy variable 7 ..
// variable_count - 1; anything else fails the read (EInOutError).
std::int32_t read_selected_var(TextReader& file, int variable_count);
