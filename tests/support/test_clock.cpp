/*
 * One process-wide nanosecond clock: each reading counts itself and, once a live ClockSteps's
 * still readings are spent, moves on by its step; the destructor stops the motion but keeps the
 * time reached.
 */
#include "support/test_clock.h"

namespace support {

namespace {

std::int64_t clock_ns = 0;
std::int64_t step_ns = 0;
long still_readings = 0;
long readings_made = 0;

} // namespace

std::int64_t test_clock_now()
{
    ++readings_made;
    if (still_readings > 0)
        --still_readings;
    else
        clock_ns += step_ns;
    return clock_ns;
}

ClockSteps::ClockSteps(std::int64_t step, long after)
{
    step_ns = step;
    still_readings = after;
    readings_made = 0;
}

ClockSteps::~ClockSteps()
{
    step_ns = 0;
    still_readings = 0;
}

long ClockSteps::readings() const
{
    return readings_made;
}

} // namespace support
