#pragma once

// Unguarded arithmetic: a NaN or infinite result is the failure of the operation.

#include "mathlib/errors.h"
#include "mathlib/extended.h"

#include <cmath>

inline extended checked(extended v)
{
    if (std::isnan(v))
        throw EMathError("Invalid floating point operation");
    if (std::isinf(v))
        throw EMathError("Floating point overflow");
    return v;
}
