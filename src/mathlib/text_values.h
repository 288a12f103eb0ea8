#pragma once

// Reading and writing the values of the program's line-oriented text files.
//
// Value forms: integers in plain decimal, booleans as 0 and 1, reals in the
// 23-character form (a blank or "-", one digit, ".", 14 digits, "E", the
// exponent's sign and four exponent digits: 1 is " 1.00000000000000E+0000"),
// strings as whole lines. Several values on one line are separated by one blank.
// The decimal separator is always "."; reals never pass through double.

#include "mathlib/extended.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The 23-character form of x (15 significant digits). NaN is written as 0 and an
// infinity as the largest finite value of its sign, so a file stays readable.
std::string real_to_text(extended x);

// Parses one number token in the C locale: an optional sign, digits with an
// optional decimal point (at least one digit), an optional exponent "E"/"e" with
// optional sign and digits. No blanks, "nan", "inf" or hexadecimal. Empty when
// the token is malformed or its value lies beyond the extended range.
std::optional<extended> parse_real_token(std::string_view token);
// An optional sign and decimal digits, within the 32-bit range.
std::optional<int> parse_int_token(std::string_view token);

// Writes values to a stream (a file opened in binary mode, or a string stream).
// A failed write throws EInOutError.
class TextWriter {
public:
    explicit TextWriter(std::ostream& out);

    void write_int(int v);
    void write_real(extended x);
    void write_bool(bool b);
    // Raw text on the current line; no separator is added before it, and the next
    // value still counts as the line's first one.
    void write_text(std::string_view text);
    // The text as a whole line, then the line end. Line-break characters inside
    // it (CR, LF, and the UTF-8 encoded U+0085, U+2028 and U+2029) become one
    // blank each, so that the record keeps its line structure.
    void write_line(std::string_view text);
    // Ends the current line.
    void end_line();

private:
    void separate();
    void put(std::string_view text);

    std::ostream& out_;
    bool value_on_line_ = false;
};

// Reads values from a stream (a file opened in binary mode, or a string stream).
// Numbers are split at any character up to code 32, line ends included; a number
// missing at the end of the stream reads as 0. A malformed number throws
// EInOutError after the reader has moved past it, so a caller may go on reading.
class TextReader {
public:
    explicit TextReader(std::istream& in);

    int read_int();
    extended read_real();
    // The rest of the current line without its line end, which is consumed ("" at
    // the end of the stream). Line ends are "\n", "\r\n" or a lone "\r".
    std::string read_line();
    // Skips the rest of the current line and its line end.
    void skip_line();
    // True when no character is left.
    bool eof();

    // Record vocabulary. One value, then the rest of its line is skipped.
    int read_int_line();
    extended read_real_line();
    // A flag: true when its number is not 0.
    bool read_flag_line();
    // The count of a counted list on its own line; a count outside 0 .. limit
    // throws EInOutError(message).
    int read_count_line(int limit, const std::string& message);
    // A stored reference on its own line: -1 (none) or an index below count;
    // anything else throws EInOutError(message).
    int read_index_line(int count, const std::string& message);
    // Before a line that a record of a counted list must still hold: the end
    // of the stream throws EInOutError(message).
    void expect_line(const std::string& message);

private:
    std::string next_token();
    int peek();
    int get();

    std::istream& in_;
};
