#pragma once

// Sine, cosine and tangent of extended values, within one unit in the last
// place of the true value. Arguments up to circular_bound in size are reduced
// here (Cody and Waite: pi/2 in parts whose products with the quadrant number
// are exact) and go through our own polynomials; larger ones, infinities and
// NaNs go to the C library. The routines keep no state and never raise: an
// infinite or NaN argument gives NaN.

#include "mathlib/extended.h"

namespace maths95 {

// Below 2^20 times pi/2: the quadrant number has at most 20 bits.
inline constexpr extended circular_bound = 1e6L;

extended sine(extended x);
extended cosine(extended x);
extended tangent(extended x);

} // namespace maths95
