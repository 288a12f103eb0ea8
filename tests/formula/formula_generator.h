/*
 * Builds random formula strings in the test notation by recursive descent: expression joins signed
 * terms, term multiplies factors, and factor picks a number, a variable, a power, a fraction, a
 * function, a root, a log, a modulus, a factorial, a C or P bracket, a comparison or a sum or
 * product. Depth bounds the nesting, because at depth zero or below factor and atom pick only
 * numbers and variables. The in_sum flag travels down every call so the bound variable k appears
 * only inside a sum or product. Every choice draws from one mt19937, so a seed always gives the
 * same sequence of formulas.
 */
#pragma once

#include "mathlib/extended.h"

#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace test_formulas {

// Random formulas in the test notation: sums of products of powers,
// functions, roots, logs, fractions, sums and products, bitwise and
// comparison brackets over x, y, a, b and n.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : random_(seed) {}

    // Gives a value in [0, n) by modulo, so n must be positive; zero would divide by zero.
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    std::string expression(int depth, bool in_sum = false)
    {
        // One expression in six starts with a unary minus.
        std::string s = below(6) == 0 ? "-" : "";
        // One to three terms when depth is positive, otherwise one or two.
        const int terms = 1 + below(depth > 0 ? 3 : 2);
        for (int t = 0; t < terms; ++t) {
            if (t > 0)
                s += below(2) ? "+" : "-";
            s += term(depth, in_sum);
        }
        return s;
    }

private:
    std::string term(int depth, bool in_sum)
    {
        std::string s = factor(depth, in_sum);
        // Zero to two more factors, so a term has one to three.
        for (int n = below(3); n > 0; --n) {
            s += '*';
            s += factor(depth, in_sum);
        }
        return s;
    }

    std::string variable(bool in_sum)
    {
        // x and y are listed twice, so each comes up 2 times in 7; inside a sum, half the picks
        // return k before this table is used.
        static const char* const names[] = {"x", "y", "a", "b", "n", "x", "y"};
        if (in_sum && below(2))
            return "k";
        return names[below(7)];
    }

    std::string number()
    {
        static const char* const numbers[] = {"2", "3", "0.5", "1", "10", "1.5", "4", "0", "7.25", "2"};
        return numbers[below(10)];
    }

    std::string atom(int depth, bool in_sum)
    {
        // Only at positive depth can pick reach 4 or 5, and then one time in three the atom is a
        // parenthesised expression one level shallower.
        const int pick = below(depth > 0 ? 6 : 4);
        if (pick < 2)
            return number();
        if (pick < 4)
            return variable(in_sum);
        return "(" + expression(depth - 1, in_sum) + ")";
    }

    std::string factor(int depth, bool in_sum)
    {
        static const char* const functions[] = {"{sin}", "{cos}", "{tan}", "{ln}",    "{sinh}", "{cosh}",
                                                "{tanh}", "{asin}", "{acos}", "{atan}", "{asinh}", "{acosh}",
                                                "{atanh}", "{int}"};
        static const char* const comparisons[] = {"<", ">", "<=", ">=", "=", "{and}", "{or}", "{xor}", "{not}"};
        const int d = depth - 1;
        // Cases 14 and 15 both fall to default, so sums and products take 2 picks in 16; at depth
        // zero only cases 0 to 2 can come up.
        switch (below(depth > 0 ? 16 : 3)) {
        case 0: return number();
        case 1:
        case 2: return variable(in_sum);
        // Cases 3 and 4 pass the same depth to atom; that is still bounded, because they are
        // reached only at positive depth and atom itself goes one level down.
        case 3: return atom(depth, in_sum) + "^[2]";
        case 4: return atom(depth, in_sum) + "^[" + expression(d, in_sum) + "]";
        case 5:
        case 6: return "[" + expression(d, in_sum) + "]/[" + expression(d, in_sum) + "]";
        case 7: return functions[below(14)] + atom(d, in_sum);
        case 8: return std::string(below(2) ? "{root}[]" : "{root}[3]") + "[" + expression(d, in_sum) + "]";
        case 9: return std::string(below(2) ? "{log}[]" : "{log}[2]") + atom(d, in_sum);
        case 10: return "{abs}[" + expression(d, in_sum) + "]";
        case 11: return atom(d, in_sum) + "!";
        case 12: return "[" + atom(d, in_sum) + "]" + (below(2) ? "{C}" : "{P}") + "[" + atom(d, in_sum) + "]";
        case 13:
            return "(" + atom(d, in_sum) + comparisons[below(9)] + atom(d, in_sum) + ")";
        default:
            // Inside a sum, the sum branch gives a sine of k times a plain variable instead, so
            // sums and products never nest.
            if (in_sum)
                return "{sin}(k" + variable(false) + ")";
            {
                static const char* const starts[] = {"1", "0", "-2", "1.2", "5", "x", "n"};
                static const char* const uppers[] = {"4", "10", "n", "x", "3-k", "2.5", "0", "[12]/[k]"};
                // Two bodies in three are a single atom; both kinds are built with in_sum set so k
                // may appear, and two sums in three are {sum} rather than {prod}.
                const std::string body = below(3) ? atom(d, true) : expression(d, true);
                return std::string("(") + (below(3) ? "{sum}" : "{prod}") + "[k=" + starts[below(7)] + "][" +
                       uppers[below(8)] + "](" + body + "))";
            }
        }
    }

    // Shared by every draw, so the output depends on the seed and on the exact order of calls.
    std::mt19937 random_;
};

// Whether two values have the same 80 bits.
inline bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

// A value with every digit it holds.
inline std::string describe(extended v)
{
    std::ostringstream out;
    // 21 significant digits in place of the stream's default of 6.
    out.precision(21);
    out << v;
    return out.str();
}

} // namespace test_formulas
