#pragma once

// A variable of the main window's variables collection, with the step and
// factor of the dummy-variable buttons, the range of a built-in variable and
// the value box on the paper.

#include "app/collection.h"
#include "formula/variables.h"
#include "mathlib/extended.h"
#include "plotwindow/lines.h"

#include <memory>
#include <string>

class TForm2;
class Tpapercanvas;
class tpointset;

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

    extended step = 1.0L;
    extended factor = 2.0L;
    bool spare_flag = false;
    extended range_low = 0;
    extended range_high = 0;
    TForm2* form = nullptr;
    std::unique_ptr<Tbox> box;  // none for the built-in variables

    // Some graph that owns its formula depends on the variable (a summation
    // or product control variable does not count).
    bool in_use(const Tcollection<tpointset>& graphs) const;
    // The value box: the name (Symbol for a Greek name, else italic Times New
    // Roman), " = " and the value, or " error", at the variable font height;
    // the old box painted out, the new one fitted, filled white and framed
    // black.
    void draw(TForm2& main, Tpapercanvas& canvas);
};
