#pragma once

// The bound on how long one command or paint waits for its formulas: about
// a second of evaluating, measured on a monotonic clock that is read every
// few thousand evaluations or loop passes. Past the deadline every further
// evaluation fails at once, as a failing point does, until the command's
// scope ends: what was plotted stays, what remains stops, and the plot
// reports what it stopped. Outside a scope nothing is bounded.

#include <climits>
#include <cstdint>

namespace wait_bound {

// The time one command may spend evaluating.
inline constexpr std::int64_t allowance_ns = 1'000'000'000;

// Evaluations and loop passes between two readings of the clock.
inline constexpr long ticks_per_reading = 4096;

// Nanoseconds of a monotonic clock.
using Tclock = std::int64_t (*)();
// Puts a clock in place of the steady clock (tests); nullptr restores it.
void set_clock(Tclock clock);
std::int64_t now();

// Ticks left before the clock is read again; without bound outside a scope.
// (One thread evaluates, so one count serves.)
inline long countdown = LONG_MAX;

// Reads the clock when the countdown has run out; true when the running
// scope is past its deadline (counted as a refusal).
bool past_deadline();

// Whether an evaluation must fail now: one tick.
inline bool refuses()
{
    return --countdown < 0 && past_deadline();
}

// The loop passes of an evaluation, as ticks.
inline void spend(long passes)
{
    countdown -= passes;
}

// Running totals that callers compare before and after a piece of work:
// evaluations and loops refused past a deadline, and evaluations that failed
// at the cap of passes of one evaluation.
struct Tevents {
    long refused = 0;
    long capped = 0;
};
inline Tevents events;

inline void note_capped()
{
    ++events.capped;
}

// Whether a scope is running, and whether it is past its deadline (reading
// the clock; counted as a refusal when it is): for loops that would go on
// without evaluating.
bool running();
bool stop_here();

// A stretch of work with a deadline. The outermost scope starts the clock;
// an inner one ends at the earlier of its own allowance and the deadline
// around it, which holds again after it.
class Tscope {
public:
    explicit Tscope(std::int64_t allowance = allowance_ns);
    ~Tscope();
    Tscope(const Tscope&) = delete;
    Tscope& operator=(const Tscope&) = delete;

    bool outermost() const { return !outer_running_; }
    // Whether this scope's own deadline has passed (an inner scope's may
    // pass before the one around it).
    bool expired() const;

private:
    bool outer_running_;
    bool outer_expired_;
    std::int64_t outer_deadline_;
};

// A few evaluations that must not fail for the wait (a value shown beside
// the plot): no deadline while it lasts; afterwards the one around it holds.
class Tunbounded {
public:
    Tunbounded();
    ~Tunbounded();
    Tunbounded(const Tunbounded&) = delete;
    Tunbounded& operator=(const Tunbounded&) = delete;

private:
    bool outer_running_;
};

} // namespace wait_bound
