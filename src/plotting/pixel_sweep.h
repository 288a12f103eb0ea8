#pragma once

// The independent variable of an explicit trace: one sample per pixel column
// (or row) 0 .. pixels, the value accumulated by the world width of one pixel
// from the first. The sweep goes on while the value has not passed the end
// (with half a step of slack, so that rounding in the accumulation neither
// drops nor adds the last pixel) and never takes more than pixels + 1
// samples, so a step too small to move the value (deep zoom) cannot hang it.

#include "mathlib/extended.h"

#include <cstdint>

class Tpixel_sweep {
public:
    Tpixel_sweep(extended start, extended step, extended end, std::int32_t pixels)
        : value_(start), step_(step), limit_(end + step / 2),
          expected_(pixels < 0 ? 1 : static_cast<std::int64_t>(pixels) + 1)
    {
    }

    bool more() const
    {
        if (taken_ >= expected_)
            return false;
        return step_ >= 0 ? value_ <= limit_ : value_ >= limit_;
    }
    extended value() const { return value_; }
    void advance()
    {
        value_ += step_;
        ++taken_;
    }
    std::int64_t taken() const { return taken_; }
    std::int64_t expected() const { return expected_; }

private:
    extended value_;
    extended step_;
    extended limit_;
    std::int64_t expected_;
    std::int64_t taken_ = 0;
};
