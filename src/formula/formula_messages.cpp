/*
 * Passes a formula engine failure to the numbered information box, converting both texts to
 * QString.
 */
#include "formula/formula_messages.h"

#include "mathlib/error_unit.h"

void report_formula_error(int number, const std::string& more_info, const std::string& message)
{
    information_box(number, QString::fromStdString(more_info), QString::fromStdString(message));
}
