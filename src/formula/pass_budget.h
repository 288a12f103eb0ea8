#pragma once

// The loop passes that the sums and products of one piece of plotting (the
// trace of a graph, its shading) may make between them beyond the first
// thousand of each evaluation. Once they are spent, every further sum or
// product fails at its first pass, as one does at the cap of a single
// evaluation: a graph whose sums are too long for a plot keeps the points
// traced so far, and the plot ends in bounded time, while sums of up to a
// thousand passes an evaluation never draw on the budget, whatever the
// number of evaluations, and plot as they would without it.

#include <climits>

namespace pass_budget {

// The passes of one piece of plotting.
inline constexpr long plot_passes = 4'000'000;

// The passes of one evaluation that the budget does not count.
inline constexpr long free_passes = 1000;

// The passes still open to the evaluator; without bound outside plotting.
// (One thread evaluates, so one count serves.)
inline long open_passes = LONG_MAX;

// The passes that one evaluation may make: its own cap, or fewer when the
// budget has fewer left; none once it is spent.
inline long cap(long per_evaluation)
{
    if (open_passes <= 0)
        return 0;
    return open_passes >= per_evaluation - free_passes ? per_evaluation : open_passes + free_passes;
}

inline void spend(long passes)
{
    if (passes > free_passes)
        open_passes -= passes - free_passes;
}

// A budget of its own for the life of the scope, within a plot or not;
// afterwards the budget outside it is as it was.
class Tscope {
public:
    explicit Tscope(long passes = plot_passes) : outside_(open_passes) { open_passes = passes; }
    ~Tscope() { open_passes = outside_; }
    Tscope(const Tscope&) = delete;
    Tscope& operator=(const Tscope&) = delete;

private:
    long outside_;
};

} // namespace pass_budget
