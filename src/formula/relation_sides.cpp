// The two sides of a formula that compares a variable with the rest: the
// right side evaluated once serves every value of the variable.

#include "formula/formula.h"

#include <cstddef>

namespace {

bool is_comparison(int op)
{
    return op == glyph::less || op == glyph::greater || op == glyph::less_equal || op == glyph::greater_equal;
}

} // namespace

bool Tformula::compares_variable_alone(int k) const
{
    if (!compiled_ || k < 0 || k >= variable_count)
        return false;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const int first = constant_count + variable_count;
    const int entry = constant_count + k;
    const int last = program_end - 1;
    if (last < first || sum_tail_[at(last)] || !is_comparison(ops[at(last)]))
        return false;
    if (left_args[at(last)] != entry || right_args[at(last)] == entry || right_args[at(last)] == last)
        return false;
    for (int j = first; j < last; ++j) {
        // A sum's second slot names its control variable in ops; any other
        // instruction holds its operation there.
        if (sum_tail_[at(j)] && ops[at(j)] == entry)
            return false;
        if (left_args[at(j)] == entry || right_args[at(j)] == entry)
            return false;
    }
    return true;
}

extended Tformula::evaluate_compared_side(int& err)
{
    struct Restore {
        bool& mode;
        const bool saved;
        ~Restore() { mode = saved; }
    } restore{relation_mode, relation_mode};
    relation_mode = true;
    (void)run_program(err);
    if (err != 0)
        return 0;
    // The comparison read its right side from the pool, where it stays.
    return values[right_args[static_cast<std::size_t>(program_end - 1)]];
}

bool Tformula::compared_side_holds(extended v, extended side) const
{
    if (!compiled_)
        return false;
    extended result = 0;
    switch (ops[static_cast<std::size_t>(program_end - 1)]) {
    case glyph::less: result = v < side ? 1.0L : 0.0L; break;
    case glyph::greater: result = v > side ? 1.0L : 0.0L; break;
    case glyph::less_equal: result = v <= side ? 1.0L : 0.0L; break;
    case glyph::greater_equal: result = v >= side ? 1.0L : 0.0L; break;
    default: break;
    }
    return result != 0;
}
