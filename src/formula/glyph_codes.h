#pragma once

// Glyph codes of a formula's glyph list. Codes not listed are not assigned:
// 10, 23, 33, 34, 35, 44, 58 and 67 .. 79.
namespace glyph {

constexpr int digit_0 = 0;          // 0 .. 9: the digits
constexpr int digit_9 = 9;
constexpr int decimal_point = 11;
constexpr int plus = 12;
constexpr int minus = 13;           // between two operands, or a leading sign
constexpr int times = 14;
constexpr int fraction = 15;        // structure, 2 parts, infix
constexpr int power = 16;           // structure, 1 part: the exponent
constexpr int root = 17;            // structure, 2 parts: index, radicand
constexpr int log = 18;             // structure, 1 part: the base; the argument follows
constexpr int ln = 19;
constexpr int sin = 20;
constexpr int cos = 21;
constexpr int tan = 22;
constexpr int sinh = 24;
constexpr int cosh = 25;
constexpr int tanh = 26;
constexpr int arcsin = 27;
constexpr int arccos = 28;
constexpr int arctan = 29;
constexpr int arsinh = 30;
constexpr int arcosh = 31;
constexpr int artanh = 32;
constexpr int pi = 36;
constexpr int e = 37;
constexpr int modulus = 38;         // structure, 1 part
constexpr int factorial = 39;       // postfix
constexpr int ncr = 40;             // structure, 2 parts, infix
constexpr int npr = 41;             // structure, 2 parts, infix
constexpr int three_part = 42;      // structure, 3 parts; no command makes it
constexpr int integral = 43;        // structure, 4 parts
constexpr int open_bracket = 45;
constexpr int close_bracket = 46;
constexpr int dy_dx = 47;           // operand: variable 5
constexpr int sum = 48;             // structure, 2 parts: control variable = start, upper limit
constexpr int equals = 49;
constexpr int less = 50;
constexpr int greater = 51;
constexpr int less_equal = 52;
constexpr int greater_equal = 53;
constexpr int product = 54;         // like sum
constexpr int part_open = 55;       // invisible marker opening a part of a structure
constexpr int part_close = 56;      // invisible marker closing a part
constexpr int integral_d = 57;      // the "d" of an integral
constexpr int tight_times = 59;     // compiler token only: implicit times
constexpr int relation_equals = 60; // compiler token only: relation "="
constexpr int bit_and = 61;
constexpr int bit_or = 62;
constexpr int bit_xor = 63;
constexpr int bit_not = 64;
constexpr int d2y_dx2 = 65;         // operand: variable 6
constexpr int int_part = 66;        // the nearest whole number
constexpr int variable_0 = 80;      // 80 + k: variable k of the variables collection
constexpr int sentinel = 255;

// Highest variable index a glyph code can name.
constexpr int max_glyph_variable = sentinel - 1 - variable_0;

constexpr bool is_digit_or_point(int code) { return (code >= digit_0 && code <= digit_9) || code == decimal_point; }
constexpr bool is_relation(int code) { return code >= equals && code <= greater_equal; }
constexpr int of_variable(int k) { return variable_0 + k; }

} // namespace glyph
