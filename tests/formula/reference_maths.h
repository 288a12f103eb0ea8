#pragma once

// The numeric routines whose results the faster evaluator changed, for the
// frozen evaluator: each computes the value as it was before (powers of
// negative bases through the C library's pow, circular functions through
// the C library's) and as the evaluator now makes it, counts where the two
// differ, and hands on the new value, so that the rest of the frozen
// evaluator runs as the faster one does and the identity tests stay exact.
// Inside namespace reference they hide the current routines of the same
// names.

#include "mathlib/extended.h"

namespace reference {

struct Routine_differences {
    long calls = 0;           // calls of a changed routine
    long unit_differences = 0; // results that differ by one unit in the last place
    long failure_differences = 0; // a power that fails in one and not in the other
    long larger_differences = 0;  // anything else
    extended worst_relative = 0;  // the largest relative difference among those
};

// The counts of the power routines and of the circular ones so far.
Routine_differences& power_differences();
Routine_differences& circular_differences();

// safe_power as the frozen evaluator calls it (a base that is not positive,
// or an exponent beyond the evaluator's own whole powers): the new value is
// the evaluator's power_of.
extended safe_power(int& err, extended base, extended exponent);
extended safe_tan(int& err, extended x);
extended safe_tan_deg(int& err, extended x);
extended sin_deg(extended x);
extended cos_deg(extended x);
extended sine(extended x);
extended cosine(extended x);

} // namespace reference
