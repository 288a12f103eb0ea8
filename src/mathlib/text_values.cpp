/*
 * Turns values into and out of the tokens and lines of the program's text files. TextWriter puts
 * values on a line, separated by one blank, remembering whether the line already has one, and
 * checks the stream after each write. TextReader splits numbers at bytes up to 32 and parses them
 * with the same strict token functions that number_format uses for typed input. Its line helpers
 * read one value and skip the rest of its line. Stream failures and malformed numbers throw
 * EInOutError.
 */
#include "mathlib/text_values.h"

#include "mathlib/decimal_digits.h"
#include "mathlib/errors.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace {

// next_token keeps at most longest_token + 1 characters, so an overlong real token stays over this
// limit and parse_real_token refuses it instead of accepting a cut-off prefix.
constexpr std::size_t longest_token = 4096;
const char* const bad_number = "Invalid numeric format";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string real_to_text(extended x)
{
    // Assigning 0 here also turns a negative zero into +0.
    if (std::isnan(x) || x == 0)
        x = 0;
    else if (std::isinf(x))
        x = x > 0 ? LDBL_MAX : -LDBL_MAX;
    // The 15 digits fill the leading digit and the 14 after the point. With the sign, point, "E",
    // the exponent sign and four exponent digits, that makes the 23 characters reserved.
    const DecimalDigits d = decimal_digits(x, 15);
    std::string text;
    text.reserve(23);
    text += d.negative ? '-' : ' ';
    text += d.digits[0];
    text += '.';
    text.append(d.digits, 1, 14);
    text += 'E';
    text += d.exponent < 0 ? '-' : '+';
    char exponent[16];
    // %04d pads the exponent's magnitude to four digits: 5 becomes "0005".
    std::snprintf(exponent, sizeof exponent, "%04d", d.exponent < 0 ? -d.exponent : d.exponent);
    text += exponent;
    return text;
}

std::optional<extended> parse_real_token(std::string_view token)
{
    std::size_t i = 0;
    const std::size_t n = token.size();
    if (n == 0 || n > longest_token)
        return std::nullopt;
    // Examples: "5.", ".5" and "-1e3" pass, while ".", "e5" and "1e" fail for lack of digits.
    if (token[i] == '+' || token[i] == '-')
        ++i;
    std::size_t mantissa_digits = 0;
    while (i < n && is_digit(token[i])) {
        ++i;
        ++mantissa_digits;
    }
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && is_digit(token[i])) {
            ++i;
            ++mantissa_digits;
        }
    }
    if (mantissa_digits == 0)
        return std::nullopt;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-'))
            ++i;
        std::size_t exponent_digits = 0;
        while (i < n && is_digit(token[i])) {
            ++i;
            ++exponent_digits;
        }
        if (exponent_digits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    const std::string text(token);
    char* end = nullptr;
    // The grammar check leaves strtold_l only the accepted forms, and the C locale makes it read
    // "." as the point whatever the user's locale. The finite check rejects values that overflow
    // to infinity.
    const extended value = strtold_l(text.c_str(), &end, c_locale());
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parse_int_token(std::string_view token)
{
    std::size_t i = 0;
    const std::size_t n = token.size();
    bool negative = false;
    if (n > 0 && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    // The value accumulates in long long and stops once past INT_MAX + 1, which keeps the sum from
    // overflowing and still lets "-2147483648" through. "2147483648" passes the loop but fails the
    // final range check.
    long long value = 0;
    for (; i < n; ++i) {
        if (!is_digit(token[i]))
            return std::nullopt;
        value = value * 10 + (token[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// ---- TextWriter --------------------------------------------------------------

TextWriter::TextWriter(std::ostream& out) : out_(out) {}

void TextWriter::put(std::string_view text)
{
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The state is checked after every write, so the first failed write throws.
    if (!out_)
        throw EInOutError("Error writing to file");
}

void TextWriter::separate()
{
    // A blank goes before every value except the first on a line; end_line clears the flag.
    if (value_on_line_)
        put(" ");
    value_on_line_ = true;
}

void TextWriter::write_int(int v)
{
    separate();
    put(std::to_string(v));
}

void TextWriter::write_real(extended x)
{
    separate();
    put(real_to_text(x));
}

void TextWriter::write_bool(bool b)
{
    separate();
    put(b ? "1" : "0");
}

void TextWriter::write_text(std::string_view text) { put(text); }

void TextWriter::write_line(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::string_view rest = text.substr(i);
        if (c == '\n' || c == '\r') {
            line += ' ';
        } else if (rest.starts_with("\xC2\x85")) {
            line += ' ';
            i += 1;
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            line += ' ';
            i += 2;
        } else {
            line += c;
        }
    }
    put(line);
    end_line();
}

void TextWriter::end_line()
{
    put("\n");
    value_on_line_ = false;
}

// ---- TextReader --------------------------------------------------------------

TextReader::TextReader(std::istream& in) : in_(in) {}

int TextReader::peek()
{
    const int c = in_.peek();
    if (c == std::char_traits<char>::eof()) {
        if (in_.bad())
            throw EInOutError("Error reading from file");
        // Only a bad stream is an error. The failbit set by peeking at the end is cleared while
        // eofbit stays, so later peeks report the end again instead of leaving the stream failed.
        in_.clear(in_.rdstate() & ~std::ios::failbit);
    }
    return c;
}

int TextReader::get()
{
    const int c = peek();
    if (c != std::char_traits<char>::eof())
        in_.get();
    return c;
}

bool TextReader::eof() { return peek() == std::char_traits<char>::eof(); }

std::string TextReader::next_token()
{
    int c = peek();
    // Every byte up to 32 is a separator; bytes from 128 up count as token characters because of
    // the unsigned char cast.
    while (c != std::char_traits<char>::eof() && static_cast<unsigned char>(c) <= 32) {
        get();
        c = peek();
    }
    std::string token;
    while (c != std::char_traits<char>::eof() && static_cast<unsigned char>(c) > 32) {
        if (token.size() <= longest_token)
            token += static_cast<char>(c);
        get();
        c = peek();
    }
    return token;
}

int TextReader::read_int()
{
    const std::string token = next_token();
    // An empty token occurs only at the end of the stream and reads as 0 without error.
    if (token.empty())
        return 0;
    const std::optional<int> v = parse_int_token(token);
    if (!v)
        throw EInOutError(bad_number);
    return *v;
}

extended TextReader::read_real()
{
    const std::string token = next_token();
    if (token.empty())
        return 0;
    const std::optional<extended> v = parse_real_token(token);
    if (!v)
        throw EInOutError(bad_number);
    return *v;
}

std::string TextReader::read_line()
{
    std::string line;
    for (;;) {
        const int c = get();
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        // A lone "\r" also ends the line; a following "\n" is taken with it, so "\r\n" counts as
        // one end.
        if (c == '\r') {
            if (peek() == '\n')
                get();
            break;
        }
        line += static_cast<char>(c);
    }
    return line;
}

void TextReader::skip_line()
{
    for (;;) {
        const int c = get();
        if (c == std::char_traits<char>::eof() || c == '\n')
            return;
        if (c == '\r') {
            if (peek() == '\n')
                get();
            return;
        }
    }
}

int TextReader::read_int_line()
{
    const int v = read_int();
    // The value and whatever follows it on its line are consumed, so the next read starts on the
    // next line.
    skip_line();
    return v;
}

extended TextReader::read_real_line()
{
    const extended v = read_real();
    skip_line();
    return v;
}

bool TextReader::read_flag_line() { return read_int_line() != 0; }

int TextReader::read_count_line(int limit, const std::string& message)
{
    const int n = read_int_line();
    // Example: with limit 100, a count of 101 or −1 throws message.
    if (n < 0 || n > limit)
        throw EInOutError(message);
    return n;
}

int TextReader::read_index_line(int count, const std::string& message)
{
    const int i = read_int_line();
    // −1 passes as "none"; with count 4, indices −1 .. 3 pass and 4 throws.
    if (i < -1 || i >= count)
        throw EInOutError(message);
    return i;
}

void TextReader::expect_line(const std::string& message)
{
    // Only the end of the stream is checked; nothing is consumed.
    if (eof())
        throw EInOutError(message);
}
