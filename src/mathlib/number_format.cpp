/*
 * Converts between extended values and the text a user reads and types, in the user's locale.
 * Formatting builds the general format from the rounded digits and exponent given by
 * decimal_digits, with format_general inserting the locale's separator. Parsing first rewrites the
 * locale's point and signs into plain ASCII through to_plain_number, then hands the result to
 * parse_real_token or parse_int_token. The public parse functions throw EConvertError when either
 * stage refuses the text.
 */
#include "mathlib/number_format.h"

#include "mathlib/decimal_digits.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

std::string user_separator()
{
    const QString point = QLocale().decimalPoint();
    // An empty locale point falls back to ".", so a formatted number still has a separator.
    return point.isEmpty() ? std::string(".") : point.toStdString();
}

// Converts the user's number text to the file grammar; empty on any character
// that has no place there.
std::optional<std::string> to_plain_number(const QString& text)
{
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    QString t = text.trimmed();
    std::string out;
    qsizetype i = 0;
    // An empty marker would match at every position without advancing i; the emptiness test rules
    // that out.
    auto starts = [&](const QString& s) { return !s.isEmpty() && t.mid(i, s.size()) == s; };
    while (i < t.size()) {
        if (starts(point)) {
            out += '.';
            i += point.size();
            continue;
        }
        // In a locale whose point is not ".", a literal "." is refused, so "1.234" fails rather
        // than being read as 1.234.
        if (point != QLatin1String(".") && t[i] == QLatin1Char('.'))
            return std::nullopt;
        // The locale's own minus and plus are mapped only when they differ from the ASCII signs,
        // which pass through unchanged below.
        if (minus != QLatin1String("-") && starts(minus)) {
            out += '-';
            i += minus.size();
            continue;
        }
        if (plus != QLatin1String("+") && starts(plus)) {
            out += '+';
            i += plus.size();
            continue;
        }
        const QChar c = t[i];
        // Only non-ASCII characters are refused here; other ASCII characters pass through for the
        // token parser to judge. Example: with point ",", the text " 1,5E3 " becomes "1.5E3".
        if (c.unicode() > 127)
            return std::nullopt;
        out += static_cast<char>(c.unicode());
        ++i;
    }
    return out;
}

} // namespace

std::string format_general_with(extended x, int precision, std::string_view separator,
                                int exponent_digits)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    if (x == 0)
        return "0";
    if (precision < 2)
        precision = 2;
    if (precision > 18)
        precision = 18;
    DecimalDigits d = decimal_digits(x, precision);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int e = d.exponent;
    std::string text = d.negative ? "-" : "";
    // Fixed notation is used when e lies in −4 .. precision − 1. Example at precision 3: 1234.5
    // has digits "123" and e = 3, so it takes the scientific branch and gives "1.23E3".
    if (e < precision && e >= -4) {
        if (e >= 0) {
            const std::size_t whole = static_cast<std::size_t>(e) + 1;
            // When there are fewer digits than whole places, zeros fill the rest: digits "12" with
            // e = 3 give "1200".
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text.append(digits, 0, whole);
                text += separator;
                text.append(digits, whole, std::string::npos);
            }
        } else {
            text += '0';
            text += separator;
            // −e − 1 zeros follow the separator: 0.00012 has e = −4 and becomes "0", the
            // separator, "000", then "12".
            text.append(static_cast<std::size_t>(-e - 1), '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (digits.size() > 1) {
        text += separator;
        text.append(digits, 1, std::string::npos);
    }
    text += 'E';
    if (e < 0)
        text += '-';
    std::string exponent = std::to_string(e < 0 ? -e : e);
    // Padding only lengthens the exponent: with exponent_digits 2, e = 5 gives "05", while e = 123
    // stays "123".
    if (static_cast<int>(exponent.size()) < exponent_digits)
        exponent.insert(0, static_cast<std::size_t>(exponent_digits) - exponent.size(), '0');
    text += exponent;
    return text;
}

std::string format_general(extended x, int precision, int exponent_digits)
{
    return format_general_with(x, precision, user_separator(), exponent_digits);
}

QString format_general_qs(extended x, int precision, int exponent_digits)
{
    return QString::fromStdString(format_general(x, precision, exponent_digits));
}

bool try_edit_to_real(const QString& text, extended& value)
{
    const std::optional<std::string> plain = to_plain_number(text);
    if (!plain)
        return false;
    const std::optional<extended> v = parse_real_token(*plain);
    if (!v)
        return false;
    value = *v;
    return true;
}

extended edit_to_real(const QString& text)
{
    extended value = 0;
    if (!try_edit_to_real(text, value))
        throw EConvertError("'" + text.toStdString() + "' is not a valid floating point value");
    return value;
}

int edit_to_int(const QString& text)
{
    const std::optional<std::string> plain = to_plain_number(text);
    std::optional<int> v;
    // Any "." left after conversion means a decimal point was typed, so "1.0", or "1,0" in a comma
    // locale, is refused even though the value is whole.
    if (plain && plain->find('.') == std::string::npos)
        v = parse_int_token(*plain);
    if (!v)
        throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
    return *v;
}
