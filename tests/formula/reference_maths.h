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
    // Whole powers of negative bases (whole within 1e-6), the product of
    // their factors in both: counted apart, with the largest difference in
    // units in the last place.
    long negative_calls = 0;
    long negative_unit_differences = 0;    // by one unit
    long negative_failure_differences = 0; // in whether they fail
    long negative_larger_differences = 0;  // by more
    extended negative_worst_relative = 0;  // the largest relative difference among those
    extended negative_worst_units = 0;     // the largest difference in units
};

// The counts of the power routines and of the circular ones so far.
Routine_differences& power_differences();
Routine_differences& circular_differences();

// The earlier evaluator's power of a positive base, unchanged since: a whole
// exponent of at most 64 in size by repeated squaring (a square as one
// product), anything else through safe_power's exp(n ln b), failing where
// the result leaves e^-11300 .. e^11300.
bool squared_exponent(extended exponent);
extended earlier_positive_power(int& flag, extended base, extended exponent);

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
