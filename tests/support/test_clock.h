#pragma once

// The clock of the wait's bound in every test: it stands still unless a test
// moves it, so that no plot is cut short by the machine's speed.

#include <cstdint>

namespace support {

// Nanoseconds on the test clock.
std::int64_t test_clock_now();

// While it lasts, every reading of the clock moves it on by step
// nanoseconds (after the first `after` readings).
class ClockSteps {
public:
    explicit ClockSteps(std::int64_t step, long after = 0);
    ~ClockSteps();
    ClockSteps(const ClockSteps&) = delete;
    ClockSteps& operator=(const ClockSteps&) = delete;

    // Readings of the clock since the steps began.
    long readings() const;
};

} // namespace support
