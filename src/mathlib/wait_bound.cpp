/*
 * Gives evaluations a wall-clock deadline through file-scope state that every scope shares:
 * running_, expired_ and deadline_. A Tscope saves that state, narrows the deadline and restores
 * the state when it ends, and a Tunbounded switches running_ off for its lifetime. refuses() in
 * the header ticks countdown down and calls past_deadline only when the count runs out, so the
 * clock is read once every ticks_per_reading ticks. Scopes must end in the reverse of the order
 * they began, because each destructor restores the state its constructor saw.
 */
#include "mathlib/wait_bound.h"

#include <algorithm>
#include <chrono>

namespace wait_bound {

namespace {

std::int64_t steady_now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Replaced through set_clock; every reading in this file goes through it.
Tclock clock_now = steady_now;
bool running_ = false;
bool expired_ = false;
std::int64_t deadline_ = 0;

} // namespace

void set_clock(Tclock clock)
{
    clock_now = clock ? clock : steady_now;
}

std::int64_t now()
{
    return clock_now();
}

bool past_deadline()
{
    // Outside a scope the count is set too large to run out, so refuses() stops calling here.
    if (!running_) {
        countdown = LONG_MAX;
        return false;
    }
    // Once a scope has expired the clock is not read again; the countdown of 0 makes every later
    // tick come back here and refuse.
    if (!expired_) {
        if (clock_now() < deadline_) {
            countdown = ticks_per_reading;
            return false;
        }
        expired_ = true;
    }
    countdown = 0;
    ++events.refused;
    return true;
}

bool running()
{
    return running_;
}

bool stop_here()
{
    if (!running_)
        return false;
    if (!expired_ && clock_now() < deadline_)
        return false;
    expired_ = true;
    countdown = 0;
    ++events.refused;
    return true;
}

Tscope::Tscope(std::int64_t allowance)
    : outer_running_(running_), outer_expired_(expired_), outer_deadline_(deadline_)
{
    const std::int64_t start = clock_now();
    // Saturates instead of overflowing, so a huge allowance means no deadline, not one in the
    // past.
    const std::int64_t own = allowance > INT64_MAX - start ? INT64_MAX : start + allowance;
    // An inner scope never outlives the deadline around it: an outer deadline at 1.0e9 and an own
    // one at 1.5e9 give 1.0e9.
    deadline_ = outer_running_ ? std::min(outer_deadline_, own) : own;
    running_ = true;
    expired_ = outer_expired_ || start >= deadline_;
    countdown = expired_ ? 0 : ticks_per_reading;
}

Tscope::~Tscope()
{
    // Past a deadline that was the outer one, the outer scope is past it too.
    const bool outer_passed = expired_ && deadline_ >= outer_deadline_;
    running_ = outer_running_;
    expired_ = outer_expired_ || (running_ && outer_passed);
    deadline_ = outer_deadline_;
    // The clock is read again at the next evaluation: the deadline around
    // this scope may have passed meanwhile.
    countdown = running_ ? 0 : LONG_MAX;
}

Tunbounded::Tunbounded() : outer_running_(running_)
{
    // expired_ and deadline_ are left alone, so the destructor only has to restore running_.
    running_ = false;
    countdown = LONG_MAX;
}

Tunbounded::~Tunbounded()
{
    running_ = outer_running_;
    countdown = running_ ? 0 : LONG_MAX;
}

bool Tscope::expired() const
{
    return expired_;
}

} // namespace wait_bound
