#pragma once

#include "mathlib/extended.h"

// round_int(x) as a real, without a conversion to an integer (on the x87 a
// conversion costs two control-word changes, which the evaluator's sum loop
// cannot afford): halves away from zero, saturated at +-2147000000, NaN 0.
inline extended rounded_real(extended x)
{
    const extended y = x > 0 ? x + 0.5L : x - 0.5L;
    if (y > 2147000000)
        return 2147000000;
    if (y < -2147000000)
        return -2147000000;
    if (!(y == y))
        return 0;
    // Adding and taking away 1.5 * 2^63 rounds to a whole number.
    constexpr extended magic = 13835058055282163712.0L;
    const extended sum = y + magic;
    extended n = sum - magic;
    // Truncate toward zero.
    if (y >= 0 && n > y)
        n -= 1;
    else if (y < 0 && n < y)
        n += 1;
    return n;
}
