#pragma once

// Decimal digits of a real in the C locale, shared by the text-value writer and
// the general number format.

#include "mathlib/extended.h"

#include <locale.h>

#include <string>

// The C locale, for conversions that must not follow the user's locale.
locale_t c_locale();

struct DecimalDigits {
    bool negative = false;
    std::string digits; // exactly `significant` digits, the first non-zero unless x is 0
    int exponent = 0;   // x = 0.d1d2... * 10^(exponent + 1), i.e. d1.d2... * 10^exponent
};

// x (finite) rounded to 18 significant digits, and those rounded half away from
// zero to `significant` digits (1 ... 18), so that a value written in decimal
// rounds as its decimal digits say.
DecimalDigits decimal_digits(extended x, int significant);
