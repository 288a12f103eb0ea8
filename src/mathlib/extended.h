#pragma once

#include <cfloat>

// Every real of the program is an 80-bit extended value.
using extended = long double;

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "extended must be the x87 80-bit type");
