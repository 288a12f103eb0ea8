#pragma once

// Numbers as the user sees and types them.

#include "mathlib/extended.h"

#include <QString>

#include <string>
#include <string_view>

// The general number format with precision p: x rounded to p significant digits
// (p limited to 2 ... 18), trailing zeros dropped; fixed notation when it has at
// most p digits before the point and its magnitude is at least 0.0001 ("0" for
// zero), otherwise scientific: first digit, separator and the remaining digits
// (no separator when none remain), "E", "-" for a negative exponent (never "+"),
// the exponent with at least `exponent_digits` digits (no leading zeros for 0).
// NaN and infinities give "NAN", "INF" and "-INF".
std::string format_general_with(extended x, int precision, std::string_view separator,
                                int exponent_digits = 0);
// The same with the user's decimal separator (QLocale()).
std::string format_general(extended x, int precision, int exponent_digits = 0);
QString format_general_qs(extended x, int precision, int exponent_digits = 0);

// Text typed into an edit box, in the user's locale: blanks around it are
// ignored; the user's decimal separator, an optional sign (also the locale's
// minus sign) and an exponent "E" are accepted. Throws EConvertError
// ("'text' is not a valid floating point value") for anything else and for a
// value beyond the extended range.
extended edit_to_real(const QString& text);
// The same as a boolean result; value is left alone on failure.
bool try_edit_to_real(const QString& text, extended& value);
// A whole number typed into an edit box (optional sign and digits, 32-bit range);
// EConvertError ("'text' is not a valid integer value") otherwise.
int edit_to_int(const QString& text);
