// Tformula::compile: the glyph list becomes a token list, which is rewritten
// bracket by bracket into three-address instructions over the value pool.

#include "formula/formula.h"

#include "formula/formula_messages.h"

#include <charconv>
#include <string>

namespace {

// A token of 256 or more is read as a value: pool index token − 256, so 259 is index 3. The pool
// holds the constants first, then the variables, then one slot per instruction.
constexpr int value_base = 256;       // token 256 + p: the value at pool index p
// Being below −1, it fails the operand range that program_is_sound checks, so an operator that
// lacked an operand leaves the formula uncompiled.
constexpr int invalid_operand = -2;   // an operand token that was not a value
// Checked before each token insertion, each instruction and the pool layout, so an oversized
// formula ends in a syntax stop instead of growing further.
constexpr int max_entries = 10000;    // bound on tokens and pool entries

// The constants nearest these decimal texts.
constexpr extended pi_value = 3.14159265358979324L;
constexpr extended e_value = 2.71828182845904524L;

bool is_value(int token) { return token >= value_base; }
int value_token(int pool_index) { return value_base + pool_index; }
bool is_opener(int token) { return token == glyph::open_bracket || token == glyph::part_open; }
bool is_closer(int token) { return token == glyph::close_bracket || token == glyph::part_close; }

// Tokens that implicit_times treats as starting a value, putting a multiplication before them.
bool is_function_like(int token)
{
    return (token >= 17 && token <= 22) || (token >= 24 && token <= 32) || token == glyph::modulus ||
           token == glyph::integral || token == glyph::dy_dx || token == glyph::sum || token == glyph::product ||
           token == glyph::d2y_dx2 || token == glyph::int_part;
}

// Functions whose argument is marked out as a part of its own.
bool takes_argument(int token)
{
    return (token >= glyph::log && token <= glyph::tan) || (token >= glyph::sinh && token <= glyph::artanh) ||
           token == glyph::int_part;
}

// Functions whose power applies to the function's value (sin²x).
bool takes_outer_power(int token)
{
    return (token >= glyph::ln && token <= glyph::tan) || (token >= glyph::sinh && token <= glyph::tanh);
}

// Prefix operators that take the one value after them; reduce_levels turns each into a one-operand
// instruction.
bool is_single_prefix(int token)
{
    return (token >= glyph::ln && token <= glyph::tan) || (token >= glyph::sinh && token <= glyph::artanh) ||
           token == glyph::modulus || token == glyph::int_part;
}

// The operators reduce_levels handles last, after plus and minus.
bool is_relation_or_logic(int token)
{
    return (token >= glyph::equals && token <= glyph::greater_equal) ||
           (token >= glyph::relation_equals && token <= glyph::bit_not);
}

// A stop of the compile with its information box.
struct Tcompile_stop {
    // compile passes the number and both texts, in this order, to report_formula_error.
    int number;
    const char* more_info;
    const char* message;
};

[[noreturn]] void stop_syntax()
{
    throw Tcompile_stop{231, "Kurvex cannot understand the equation you have just entered.", "Syntax error"};
}

} // namespace

// Does one compile. The steps of run must keep their order, because each one rewrites the token
// list that the next one scans.
class Tcompiler {
public:
    // The token list is the formula's own tokens vector, rewritten in place; the instructions are
    // gathered here and copied over by finish.
    explicit Tcompiler(Tformula& formula) : f(formula), t(formula.tokens) {}

    void run()
    {
        tokenise();
        // With no variables collection, the formula has zero variables.
        variable_count = f.variables ? f.variables->count() : 0;
        first = constant_count() + variable_count;
        if (first > max_entries)
            stop_syntax();
        map_operands();
        implicit_times();
        // Every '=' becomes a relation here; mark_sums then turns only the one below each sigma
        // back into an assignment, so this must come before mark_sums.
        for (int& token : t)
            if (token == glyph::equals)
                token = glyph::relation_equals;
        mark_sums();
        mark_arguments();
        move_function_powers();
        reduce();
        finish();
    }

private:
    Tformula& f;
    std::vector<int>& t;
    std::vector<extended> constants;
    int variable_count = 0;
    // Instruction j is stored at index j − first of ops, lefts, rights and tails.
    int first = 0;                     // number of the first instruction
    std::vector<int> ops, lefts, rights;
    // A 1 marks the second instruction of a sum or product pair, whose op field holds the control
    // variable's pool index.
    std::vector<unsigned char> tails;

    int constant_count() const { return static_cast<int>(constants.size()); }
    int size() const { return static_cast<int>(t.size()); }
    // Out of range gives −1, which matches no glyph, so look-aheads such as at(k + 3) near the end
    // never read past the list.
    int at(int i) const { return i >= 0 && i < size() ? t[static_cast<std::size_t>(i)] : -1; }

    void insert_token(int position, int token)
    {
        if (size() >= max_entries)
            stop_syntax();
        t.insert(t.begin() + position, token);
    }
    // Deletes the tokens from a to b inclusive.
    void delete_tokens(int a, int b)
    {
        if (b >= a)
            t.erase(t.begin() + a, t.begin() + b + 1);
    }

    // The matching bracket or part marker; both kinds count for nesting. -1
    // when there is none.
    int match_token_bracket(int i) const
    {
        // Counting starts at i itself, so the bracket at i gives depth 1. Only opener against
        // closer is compared, so a round bracket can pair with a part marker.
        const int token = at(i);
        int depth = 0;
        if (is_opener(token)) {
            for (int j = i; j < size(); ++j) {
                if (is_opener(at(j)))
                    ++depth;
                else if (is_closer(at(j)) && --depth == 0)
                    return j;
            }
        } else if (is_closer(token)) {
            for (int j = i; j >= 0; --j) {
                if (is_closer(at(j)))
                    ++depth;
                else if (is_opener(at(j)) && --depth == 0)
                    return j;
            }
        }
        return -1;
    }
    int checked_match(int i) const
    {
        const int m = match_token_bracket(i);
        if (m < 0)
            stop_syntax();
        return m;
    }

    // Whether the token is the value of a variable of the collection.
    bool is_variable(int token) const
    {
        const int p = token - value_base;
        return is_value(token) && p >= constant_count() && p < constant_count() + variable_count;
    }

    int add_constant(extended value)
    {
        constants.push_back(value);
        // Each number or constant gets a new pool entry, even when an equal value is already
        // there.
        return value_token(constant_count() - 1);
    }

    void tokenise()
    {
        t.clear();
        // The whole formula is wrapped in one part, so reduce always ends on a bracket pair.
        t.push_back(glyph::part_open);
        const int n = f.hyglif_count;
        int i = 0;
        while (i < n) {
            const int code = f.hyglif_at(i).code;
            // Codes below plus form a number run: a digit code maps to its own value,
            // decimal_point to '.', and any other code marks the run unreadable.
            if (code < glyph::plus) {
                std::string text;
                bool readable = true;
                while (i < n && f.hyglif_at(i).code < glyph::plus) {
                    const int c = f.hyglif_at(i).code;
                    if (c <= glyph::digit_9)
                        text += static_cast<char>('0' + c);
                    else if (c == glyph::decimal_point)
                        text += '.';
                    else
                        readable = false;
                    ++i;
                    // The point counts toward the limit as well: once a run reaches 20 characters,
                    // the compile stops.
                    if (text.size() >= 20)
                        throw Tcompile_stop{228, "No number can contain more than 19 digits", "number too long"};
                }
                t.push_back(add_constant(read_number(text, readable)));
                continue;
            }
            if (code == glyph::pi) {
                t.push_back(add_constant(pi_value));
            } else if (code == glyph::e) {
                t.push_back(add_constant(e_value));
            } else if (code == glyph::part_close && t.size() >= 2 && t.back() == glyph::part_open) {
                const int before = t[t.size() - 2];
                if (before == glyph::power) {
                    // These pops remove the part opener and then the power, and the closer is
                    // never pushed.
                    t.pop_back();
                    t.pop_back();
                } else {
                    if (before == glyph::root)
                        t.push_back(add_constant(2));
                    else if (before == glyph::log)
                        t.push_back(add_constant(10));
                    t.push_back(glyph::part_close);
                }
            } else {
                t.push_back(code);
            }
            ++i;
        }
        t.push_back(glyph::part_close);
    }

    // A number run with "." as the decimal point: digits with at most one
    // point and at least one digit.
    static extended read_number(const std::string& text, bool readable)
    {
        extended value = 0;
        const char* end = text.data() + text.size();
        // from_chars stops at a second point, leaving ptr short of end, so "1.2.3" is rejected; a
        // run with no digit gives an error code.
        const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
        if (!readable || ec != std::errc() || ptr != end)
            stop_syntax();
        return value;
    }

    void map_operands()
    {
        const int c = constant_count();
        for (int& token : t) {
            // Variable glyph v becomes the value at pool index c + (v − variable_0); with 3
            // constants, variable_0 + 2 becomes token 261. The token < value_base test keeps
            // constant tokens from being taken for variable glyphs.
            if (token >= glyph::variable_0 && token < glyph::variable_0 + variable_count && token < value_base)
                token = value_token(c + token - glyph::variable_0);
            else if (token == glyph::dy_dx && variable_count > variable_index::dy_dx)
                token = value_token(c + variable_index::dy_dx);
            else if (token == glyph::d2y_dx2 && variable_count > variable_index::d2y_dx2)
                token = value_token(c + variable_index::d2y_dx2);
        }
    }

    // The token before the opener of the part that the closer at i ends.
    int before_opener(int i) const
    {
        const int o = match_token_bracket(i);
        // An opener at position 0 (the outer part), or no match at all, gives −1, which at() turns
        // into no glyph.
        return o > 0 ? o - 1 : -1;
    }

    void implicit_times()
    {
        // The bound i + 2 < size leaves out the last pair, whose second token is the outer part's
        // closer.
        for (int i = 0; i + 2 < size(); ++i) {
            const int a = at(i), b = at(i + 1);
            // After a part, nothing is inserted before another part, after log's base part, or
            // after a sum's or product's limit part, because each of these is followed by its own
            // operand.
            if (a == glyph::part_close) {
                if (b == glyph::part_open)
                    continue;
                const int p = before_opener(i);
                if (at(p) == glyph::log)
                    continue;
                if (at(p) == glyph::part_close) {
                    const int q = before_opener(p);
                    if (at(q) == glyph::sum || at(q) == glyph::product)
                        continue;
                }
            }
            // tight_times is reduced before times and fraction, so 2x binds as one factor. ++i
            // steps over the inserted token.
            if ((is_value(a) || a == glyph::close_bracket) &&
                (is_value(b) || b == glyph::open_bracket || is_function_like(b))) {
                insert_token(i + 1, glyph::tight_times);
                ++i;
            } else if ((is_value(a) && b == glyph::part_open) || (a == glyph::part_close && is_function_like(b)) ||
                       (a == glyph::close_bracket && b == glyph::part_open)) {
                insert_token(i + 1, glyph::times);
                ++i;
            }
        }
    }

    // Where an operand that starts at start ends: its first token belongs to
    // it whatever it is, brackets and parts go whole, and it stops before a
    // token for which stops holds, or at the end of the list.
    template <typename Stops>
    int operand_end(int start, Stops stops) const
    {
        int i = start;
        bool first_token = true;
        while (i < size()) {
            const int token = at(i);
            // The first token is never tested, so a leading minus stays in the operand: a
            // function's argument can be −x.
            if (!first_token && stops(token))
                return i;
            first_token = false;
            if (is_opener(token)) {
                const int m = match_token_bracket(i);
                // An unmatched opener makes the operand run to the end of the list.
                if (m < 0)
                    return size();
                i = m + 1;
            } else {
                ++i;
            }
        }
        return size();
    }

    void mark_sums()
    {
        for (int k = 0; k < size(); ++k) {
            if (at(k) != glyph::sum && at(k) != glyph::product)
                continue;
            // All four checks look at fixed offsets: the sum, its part opener, a variable of the
            // collection, then the relation_equals that run made of its '='.
            if (at(k + 3) != glyph::relation_equals || at(k + 1) != glyph::part_open || !is_variable(at(k + 2)))
                throw Tcompile_stop{229, "Below the sigma you must have \"variable\" = \"expression\"",
                                    "Bad syntax in summation"};
            // It becomes an assignment again, which reduce_sums later looks for.
            t[static_cast<std::size_t>(k + 3)] = glyph::equals;
            const int first_close = checked_match(k + 1);
            if (at(first_close + 1) != glyph::part_open)
                throw Tcompile_stop{229, "Below the sigma you must have \"variable\" = \"expression\"",
                                    "Bad syntax in summation"};
            const int second_close = checked_match(first_close + 1);
            // The summand gets a part of its own, ending before the first plus, minus, times or
            // closer. Σ[i=1][n] 2·i + 1 becomes Σ[i=1][n][2·i] + 1, with · the tight_times.
            insert_token(second_close + 1, glyph::part_open);
            // The search starts at second_close + 2, the first summand token after the inserted
            // opener.
            const int end = operand_end(second_close + 2, [](int token) {
                return token == glyph::plus || token == glyph::minus || token == glyph::times ||
                       token == glyph::close_bracket || token == glyph::part_close;
            });
            insert_token(end, glyph::part_close);
        }
    }

    void mark_arguments()
    {
        for (int l = 0; l < size(); ++l) {
            const int code = at(l);
            if (!takes_argument(code))
                continue;
            int start = l + 1;
            // A log's argument starts after its base part; a log without a base part is error 201.
            if (code == glyph::log) {
                const int m = at(l + 1) == glyph::part_open ? match_token_bracket(l + 1) : -1;
                if (m < 0)
                    throw Tcompile_stop{201, "-", "Error interpreting log"};
                start = m + 1;
            } else if (at(l + 1) == glyph::power) {
                start = at(l + 2) == glyph::part_open ? checked_match(l + 2) + 1 : l + 2;
            }
            insert_token(start, glyph::part_open);
            const int end = operand_end(start + 1, [](int token) {
                return token == glyph::plus || token == glyph::minus || token == glyph::times ||
                       token == glyph::close_bracket || token == glyph::part_close ||
                       token == glyph::relation_equals;
            });
            // sin x + 1 becomes sin[x] + 1. A tight_times is not a stop, so sin 2x becomes
            // sin[2·x].
            insert_token(end, glyph::part_close);
        }
    }

    // f ^[n] [argument] becomes [f [argument]] ^[n].
    void move_function_powers()
    {
        for (int l = 0; l < size(); ++l) {
            if (!takes_outer_power(at(l)) || at(l + 1) != glyph::power || at(l + 2) != glyph::part_open)
                continue;
            const int exponent_close = checked_match(l + 2);
            if (at(exponent_close + 1) != glyph::part_open)
                continue;
            const int argument_close = checked_match(exponent_close + 1);
            std::vector<int> moved;
            moved.push_back(glyph::part_open);
            moved.push_back(at(l));
            // moved is the opener, the function, the argument part, the closer, the power and then
            // the exponent part.
            moved.insert(moved.end(), t.begin() + exponent_close + 1, t.begin() + argument_close + 1);
            moved.push_back(glyph::part_close);
            moved.push_back(glyph::power);
            moved.insert(moved.end(), t.begin() + l + 2, t.begin() + exponent_close + 1);
            // The rewrite adds two tokens: four pieces (function, power, exponent part, argument
            // part) are replaced by the same four plus a new opener and closer.
            if (size() + 2 > max_entries)
                stop_syntax();
            t.erase(t.begin() + l, t.begin() + argument_close + 1);
            t.insert(t.begin() + l, moved.begin(), moved.end());
            // With the loop's ++l, scanning resumes at the argument's opener, so the moved
            // function is not looked at again.
            l += 1;
        }
    }

    int next_instruction() const { return first + static_cast<int>(ops.size()); }

    int add_instruction(int op, int left, int right, bool tail = false)
    {
        if (next_instruction() >= max_entries)
            stop_syntax();
        ops.push_back(op);
        lefts.push_back(left);
        rights.push_back(right);
        tails.push_back(tail ? 1 : 0);
        return next_instruction() - 1;
    }
    int op_of(int j) const { return ops[static_cast<std::size_t>(j - first)]; }
    int left_of(int j) const { return lefts[static_cast<std::size_t>(j - first)]; }
    int right_of(int j) const { return rights[static_cast<std::size_t>(j - first)]; }

    static int operand_of(int token) { return is_value(token) ? token - value_base : invalid_operand; }

    // Replaces the operator at i and the operands it takes with the value of
    // a new instruction. Operands lie inside the bracket (open, close); an
    // operand position outside it gives an invalid operand and is kept.
    // Returns the position of the result.
    int apply(int i, int op, int before, int after, int open, int& close, bool zero_left = false)
    {
        // One operand before the operator is taken only inside the bracket; at the bracket's edge
        // it becomes invalid_operand.
        int left = -1, right = -1;
        int from = i, to = i;
        if (before == 1) {
            if (i - 1 > open) {
                left = operand_of(at(i - 1));
                from = i - 1;
            } else {
                left = invalid_operand;
            }
        }
        int taken[2] = {-1, -1};
        // Up to two operands are taken after the operator; each slot at or past close becomes
        // invalid_operand, and to stops at the last token taken.
        for (int k = 0; k < after; ++k) {
            if (i + 1 + k < close) {
                taken[k] = operand_of(at(i + 1 + k));
                to = i + 1 + k;
            } else {
                taken[k] = invalid_operand;
            }
        }
        // A binary operator takes left and right. root, log, ncr and npr are binary, with root and
        // log taking both operands after them. factorial leaves right at −1. A unary operator with
        // zero_left puts its operand on the right and leaves left at −1.
        if (before == 1) {
            right = after >= 1 ? taken[0] : -1;
        } else if (after == 2) {
            left = taken[0];
            right = taken[1];
        } else if (after == 1) {
            if (zero_left)
                right = taken[0];
            else
                left = taken[0];
        }
        // The result replaces the first token of the span. For a ^ b at i: from = i − 1 and to = i
        // + 1, two tokens go, close drops by 2, and i − 1 is returned.
        const int j = add_instruction(op, left, right);
        t[static_cast<std::size_t>(from)] = value_token(j);
        delete_tokens(from + 1, to);
        close -= to - from;
        return from;
    }

    void reduce_sums(int& open, int& close)
    {
        for (int i = 0; i + 3 < size(); ++i) {
            const int code = at(i);
            // This fires only once the assignment, limit and summand parts have each collapsed to
            // one value.
            if ((code != glyph::sum && code != glyph::product) || !is_value(at(i + 1)) || !is_value(at(i + 2)) ||
                !is_value(at(i + 3)))
                continue;
            const int assigned = operand_of(at(i + 1));
            const int limit = operand_of(at(i + 2));
            const int summand = operand_of(at(i + 3));
            const int j = next_instruction();
            int control = invalid_operand;
            // The assignment part must have become an equals instruction, whose left is the
            // control variable; otherwise control stays invalid and error 230 follows.
            if (assigned >= first && assigned < j && op_of(assigned) == glyph::equals)
                control = left_of(assigned);
            int assignment = -1;
            // The search runs from the newest instruction down, so the latest assignment of that
            // variable is used.
            if (control != invalid_operand)
                for (int q = j - 1; q >= first; --q)
                    if (op_of(q) == glyph::equals && left_of(q) == control) {
                        assignment = q;
                        break;
                    }
            if (assignment < 0)
                throw Tcompile_stop{230,
                                    "The control variable for the summation must be assigned for the summation to "
                                    "work. See help file for more details",
                                    "sigma control variable not assigned"};
            // The pair is the sum or product from the assigned start value to the limit, then a
            // tail holding the control variable, the first instruction after the assignment and
            // the summand.
            add_instruction(code, right_of(assignment), limit);
            add_instruction(control, assignment + 1, summand, true);
            // The whole sum is read as the value of the pair's first instruction.
            t[static_cast<std::size_t>(i)] = value_token(j);
            delete_tokens(i + 1, i + 3);
            // Three tokens go after i: before the bracket, both ends shift; inside it, only close
            // does.
            if (i < open) {
                open -= 3;
                close -= 3;
            } else if (i < close) {
                close -= 3;
            }
        }
    }

    template <typename Pick>
    void sweep(int open, int& close, Pick pick)
    {
        // pick returns the result's position or −1. Resuming just after the result takes equal
        // operators left to right, so a − b − c gives (a − b) − c.
        for (int i = open + 1; i < close; ++i) {
            const int r = pick(i, close);
            if (r >= 0)
                i = r;
        }
    }

    void reduce_levels(int& open, int& close)
    {
        // Each sweep is one precedence level, tightest first: powers, prefix functions and
        // factorial, tight_times, times and fraction, plus and minus, then relations and logic.
        reduce_sums(open, close);
        sweep(open, close, [&](int i, int& c) {
            return at(i) == glyph::power ? apply(i, glyph::power, 1, 1, open, c) : -1;
        });
        sweep(open, close, [&](int i, int& c) {
            const int code = at(i);
            if (is_single_prefix(code))
                return apply(i, code, 0, 1, open, c);
            if (code == glyph::root || code == glyph::log)
                return apply(i, code, 0, 2, open, c);
            if (code == glyph::factorial)
                return apply(i, code, 1, 0, open, c);
            if (code == glyph::ncr || code == glyph::npr)
                return apply(i, code, 1, 1, open, c);
            return -1;
        });
        sweep(open, close, [&](int i, int& c) {
            return at(i) == glyph::tight_times ? apply(i, glyph::tight_times, 1, 1, open, c) : -1;
        });
        sweep(open, close, [&](int i, int& c) {
            const int code = at(i);
            return code == glyph::times || code == glyph::fraction ? apply(i, code, 1, 1, open, c) : -1;
        });
        sweep(open, close, [&](int i, int& c) {
            const int code = at(i);
            if (code != glyph::plus && code != glyph::minus)
                return -1;
            // Plus or minus is binary only when a value sits just before it inside the bracket;
            // otherwise it is unary.
            if (i - 1 > open && is_value(at(i - 1)))
                return apply(i, code, 1, 1, open, c);
            return apply(i, code, 0, 1, open, c, true);
        });
        sweep(open, close, [&](int i, int& c) {
            const int code = at(i);
            return is_relation_or_logic(code) ? apply(i, code, 1, 1, open, c) : -1;
        });
    }

    // Ordinary times between adjacent values, except among the operands of
    // a root, log, integral, sum or product.
    void times_between_values()
    {
        int i = 1;
        while (i < size()) {
            const int previous = at(i - 1);
            if (previous == glyph::root || previous == glyph::log || previous == glyph::integral ||
                previous == glyph::sum || previous == glyph::product) {
                // Operand runs are jumped over whole: two values for root, log and integral, three
                // for sum and product. m counts the values actually present.
                const int count = previous == glyph::sum || previous == glyph::product ? 3 : 2;
                int q = i, m = 0;
                while (m < count && q < size() && is_value(at(q))) {
                    ++q;
                    ++m;
                }
                i = m > 0 ? q : i + 1;
                continue;
            }
            if (is_value(previous) && is_value(at(i))) {
                insert_token(i, glyph::times);
                // The step skips the inserted times and the value after it.
                i += 2;
                continue;
            }
            ++i;
        }
    }

    void reduce()
    {
        for (;;) {
            // Always the innermost pair: the first closer and the nearest opener before it.
            int close = -1;
            for (int i = 0; i < size(); ++i)
                if (is_closer(at(i))) {
                    close = i;
                    break;
                }
            if (close < 0)
                break;
            int open = -1;
            for (int i = close - 1; i >= 0; --i)
                if (is_opener(at(i))) {
                    open = i;
                    break;
                }
            if (open < 0)
                stop_syntax();
            reduce_levels(open, close);
            // After all levels, exactly one value must remain between the pair; an empty part or a
            // leftover operator stops the compile.
            if (close - open != 2)
                stop_syntax();
            // The value takes the opener's place and the pair goes, which can put it next to
            // another value, so the times pass follows.
            t[static_cast<std::size_t>(open)] = at(open + 1);
            delete_tokens(open + 1, close);
            times_between_values();
        }
        // An opener left without its closer (an unclosed "(") leaves more
        // than the one value of the whole formula.
        if (size() != 1)
            stop_syntax();
    }

    void finish()
    {
        const int c = constant_count();
        const int end = next_instruction();
        f.constant_count = c;
        f.variable_count = variable_count;
        f.program_end = end;
        // The pool gets one slot per entry up to the last instruction, but only the constant slots
        // are filled here.
        f.values.reset(end);
        for (int p = 0; p < c; ++p)
            f.values[p] = constants[static_cast<std::size_t>(p)];
        // Constant and variable slots keep op −1, no arguments and no tail; instruction j is
        // copied to index j.
        f.ops.assign(static_cast<std::size_t>(end), -1);
        f.left_args.assign(static_cast<std::size_t>(end), -1);
        f.right_args.assign(static_cast<std::size_t>(end), -1);
        f.sum_tail_.assign(static_cast<std::size_t>(end), 0);
        for (int j = first; j < end; ++j) {
            const std::size_t u = static_cast<std::size_t>(j), k = static_cast<std::size_t>(j - first);
            f.ops[u] = ops[k];
            f.left_args[u] = lefts[k];
            f.right_args[u] = rights[k];
            f.sum_tail_[u] = tails[k];
        }
        f.token_count = size();
    }
};

void Tformula::clear_program()
{
    compiled_ = false;
    constant_count = 0;
    variable_count = 0;
    program_end = 0;
    values.clear();
    ops.clear();
    left_args.clear();
    right_args.clear();
    sum_tail_.clear();
    steps_.clear();
    remembered_.clear();
}

void Tformula::compile(int& err)
{
    // err becomes 1 only on a compile stop. A program that fails the soundness check leaves err at
    // 0, with compiled_ false.
    err = 0;
    clear_program();
    try {
        Tcompiler(*this).run();
    } catch (const Tcompile_stop& stop) {
        // Cleared again so that no partly built program remains after a stop.
        clear_program();
        err = 1;
        report_formula_error(stop.number, stop.more_info, stop.message);
        return;
    }
    // At least one instruction is needed. A formula that is only the number 5 reduces to the
    // constant itself, with no instruction, so it is not compiled.
    compiled_ = program_end > constant_count + variable_count && program_is_sound();
    if (compiled_)
        decode_program();
}

int Tformula::last_operation() const
{
    if (program_end <= constant_count + variable_count || program_end > static_cast<int>(ops.size()))
        return 0;
    const std::size_t last = static_cast<std::size_t>(program_end - 1);
    // The final instruction is the formula's outermost operation; a sum tail gives 0, since its op
    // field holds a variable index.
    return sum_tail_[last] ? 0 : ops[last];
}

bool Tformula::program_is_sound() const
{
    const int first = constant_count + variable_count;
    const int pool = values.size();
    if (program_end > pool || static_cast<int>(ops.size()) < program_end)
        return false;
    // −1 means no operand; invalid_operand (−2), or any index past the pool, fails.
    auto operand = [&](int p) { return p >= -1 && p < pool; };
    for (int j = first; j < program_end; ++j) {
        const std::size_t u = static_cast<std::size_t>(j);
        // Tails are checked along with the sum or product before them.
        if (sum_tail_[u])
            continue;
        const int op = ops[u];
        // An op above 255 would be a value token, not an operator.
        if (op < 0 || op > 255 || !operand(left_args[u]) || !operand(right_args[u]))
            return false;
        if (op == glyph::equals && left_args[u] < 0)
            return false;
        if (op == glyph::sum || op == glyph::product) {
            if (j + 1 >= program_end || !sum_tail_[u + 1])
                return false;
            const int control = ops[u + 1], body = left_args[u + 1], summand = right_args[u + 1];
            // The tail's body must start inside the program, at or before the sum itself.
            if (control < 0 || control >= pool || body < first || body > j || !operand(summand))
                return false;
        }
    }
    return true;
}
