#pragma once

// A variable of the main window's variables collection, with the step and
// factor of the dummy-variable buttons, the range of a built-in variable and
// the value box on the paper.

#include "app/collection.h"
#include "formula/variables.h"
#include "mathlib/extended.h"
#include "plotwindow/lines.h"

#include <cstdint>
#include <memory>
#include <string>

class TForm2;
class TextReader;
class TextWriter;
class Tpapercanvas;
class tpointset;

// Variables 0 .. 120 at most: glyph codes 80 + k.
inline constexpr int max_variable_count = 121;

class Tbox_var : public Tvariable {
public:
    // A dummy variable: step 1.0, factor 2.0, a 2 x 2 value box at (left,
    // top) tagged with the main window's next z-order number.
    static Tbox_var& Create(Tvariables& collection, const std::string& name, bool greek, int kind, extended value,
                            int left, int top, TForm2& form);
    // A built-in variable without a box; its value starts at range_low.
    static Tbox_var& CreateBuiltin(Tvariables& collection, const std::string& name, bool greek, int kind,
                                   extended range_low, extended range_high);

    Tbox_var(const std::string& name, bool greek, extended value);
    ~Tbox_var() override;

    // Variable record, one line each: the value (recorded_value); the name; greek; kind;
    // allowed; step and factor; the spare flag; range_low and range_high;
    // 1 and the box record, or 0 when the variable has no box.
    void save(TextWriter& file) const;
    // Reads a variable record into a fresh variable of the main window. It
    // starts as "?" with a 2 x 2 box at (0, 0) tagged from next_tag (the
    // caller's counter, which goes up by one); the name keeps its first 8
    // characters, a non-zero flag reads as true, and the box record is read
    // only when line 9 holds exactly 1. A built-in variable's record
    // (builtin set) starts without a box, so that it has one only when its
    // record holds one. A malformed number or box record fails the read
    // (EInOutError).
    static std::unique_ptr<Tbox_var> load(TextReader& file, TForm2& form, std::int32_t& next_tag,
                                          bool builtin = false);

    extended step = 1.0L;
    extended factor = 2.0L;
    bool spare_flag = false;
    extended range_low = 0;
    extended range_high = 0;
    TForm2* form = nullptr;
    std::unique_ptr<Tbox> box;  // none for the built-in variables
    // The value held when the variable's assignment began to fail: the last
    // one a user or a sound assignment gave it.
    extended value_before_error = 0;

    // Sets the error mark, keeping the value held while the variable was sound.
    void mark_error();
    // Clears the error mark; a variable in error takes back its earlier value.
    void take_back_value();
    // The value a record holds: while in error the one held before the
    // failure, which the variable takes back once its assignment goes.
    extended recorded_value() const;

    // Some graph that owns its formula depends on the variable (a summation
    // or product control variable does not count).
    bool in_use(const Tcollection<tpointset>& graphs) const;
    // The value box: the name (Symbol for a Greek name, else italic Times New
    // Roman), " = " and the value, or " error", at the variable font height;
    // the old box painted out, the new one fitted, filled white and framed
    // black.
    void draw(TForm2& main, Tpapercanvas& canvas);
};
