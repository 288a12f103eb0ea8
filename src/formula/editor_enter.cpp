// Enter: classify, compile, and close on success.
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/formula_messages.h"
#include "mathlib/error_unit.h"
#include "platform/modal.h"

void Tedit_form::enterClick()
{
    if (!formula)
        return;
    guarded(204, QStringLiteral("Error occured entering equation"), [&] {
        formula->relation = 0;
        if (formula->hyglif_count == 0) {
            formula->formula_kind = formula_kind::none;
            set_modal_result(platform::mrOk);
            return;
        }
        entry_error = false;
        formula->formula_kind = formula_kind::none;
        const int kind = classify_equation();
        int err = 0;
        formula->compile(err);
        if (err == 0) {
            // The top-level relation is the last instruction.
            const int op = formula->last_operation();
            if (op == glyph::relation_equals) {
                formula->relation = 0;
            } else if (op >= glyph::less && op <= glyph::greater_equal) {
                formula->relation = op;
            } else {
                report_formula_error(232, "Kurvex has not been able to parse the equation you have just entered",
                                     "Syntax error in formula");
                err = 1;
            }
        }
        if (err == 0 && !formula->can_evaluate()) {
            // An operator without its operand ("y =", "y = x +") compiles to
            // a program that no evaluation can run.
            report_formula_error(231, "Kurvex cannot understand the equation you have just entered.",
                                 "Syntax error");
            err = 1;
        }
        if (err != 0 || entry_error)
            return; // the window stays open
        formula->formula_kind = static_cast<std::uint8_t>(kind);
        set_modal_result(platform::mrOk);
    });
}
