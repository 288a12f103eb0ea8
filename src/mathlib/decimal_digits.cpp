/*
 * Finds a real's decimal digits by printing it once at 18 significant digits in the C locale. It
 * reads the digits and the exponent back from that text, then rounds the digit string to the
 * requested count.
 */
#include "mathlib/decimal_digits.h"

#include <cstdio>
#include <cstdlib>

locale_t c_locale()
{
    // Created on the first call and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

DecimalDigits decimal_digits(extended x, int significant)
{
    constexpr int full = 18;
    if (significant < 1)
        significant = 1;
    if (significant > full)
        significant = full;
    char buffer[80];
    // Switched for this thread only and restored straight after, so the decimal point printed does
    // not follow the user's locale.
    const locale_t previous = uselocale(c_locale());
    // 17 digits after the point give 18 significant digits, as d.ddd...e±XX.
    std::snprintf(buffer, sizeof buffer, "%.*Le", full - 1, x);
    uselocale(previous);

    DecimalDigits d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // The decimal point is skipped, leaving only the digits.
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    if (*p == 'e')
        d.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    d.digits.resize(full, '0');

    // Round the decimal digits half away from zero.
    const bool up = significant < full && d.digits[static_cast<std::size_t>(significant)] >= '5';
    d.digits.resize(static_cast<std::size_t>(significant));
    if (up) {
        int i = significant - 1;
        // Carries through trailing nines; e.g. 9.95 to 2 digits: both 9s become 0, a 1 goes in
        // front and the last 0 is dropped, giving 10 with the exponent one higher.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    return d;
}
