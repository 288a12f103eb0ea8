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

// x (finite) rounded to `significant` digits (1 ... 30), round half to even on
// the exact binary value.
DecimalDigits decimal_digits(extended x, int significant);
