#pragma once

// The numeric routines that the faster evaluator changed, as they stood
// before, for the frozen evaluator: powers of negative bases through the C
// library's pow, circular functions through the C library's. Inside
// namespace reference they hide the current routines of the same names.

#include "mathlib/extended.h"

namespace reference {

extended safe_power(int& err, extended base, extended exponent);
extended safe_tan(int& err, extended x);
extended safe_tan_deg(int& err, extended x);
extended sin_deg(extended x);
extended cos_deg(extended x);

} // namespace reference
