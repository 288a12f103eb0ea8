#pragma once

// The trace shared by parametric pairs and polar R = f(theta) curves: the
// parameter sweeps its range in a fixed number of steps; each sample that
// evaluates is stored with its parameter, tested for a jump where the curve
// turns, drawn at once and tested for a closed loop back onto the start of
// the curve. Afterwards a curve that shows nothing, or little of its range,
// is reported.

#include "mathlib/extended.h"
#include "mathlib/wait_bound.h"

#include <QString>

#include <cstdint>

class TForm2;
class tpointset;

// The samples of a trace from start to end in array_initial_size - spare
// steps, the value accumulated by the step: it goes on while the value has
// not passed end + beyond steps (with half a step of slack, so that rounding
// in the accumulation neither drops nor adds the last sample), and never for
// more than the samples that this gives, so that a step too small to move the
// value cannot hang the trace. A reversed range gives no sample. Sizes below
// 21 count as 21.
class Tparameter_sweep {
public:
    Tparameter_sweep(extended start, extended end, std::int32_t array_initial_size, int spare, int beyond);

    static std::int32_t usable_size(std::int32_t array_initial_size);

    extended step() const { return step_; }
    bool more() const { return taken_ < expected_ && value_ <= limit_; }
    extended value() const { return value_; }
    void advance()
    {
        value_ += step_;
        ++taken_;
    }
    std::int64_t expected() const { return expected_; }

private:
    extended value_;
    extended step_;
    extended limit_;
    std::int64_t expected_;
    std::int64_t taken_ = 0;
};

// Removes the newest point from the four arrays that put_line fills (when
// its parameter could not be stored with it).
void take_back_point(tpointset& graph);

// The messages of a trace that drew nothing or little, with the show flags
// that the user's tick switches off.
struct Tvisibility_messages {
    QString no_points;
    QString no_points_more_info;
    bool* show_no_points;
    QString off_screen;
    QString off_screen_more_info;
    bool* show_off_screen;
};

class Tparameter_trace {
public:
    Tparameter_trace(TForm2& form, tpointset& graph);
    virtual ~Tparameter_trace() = default;
    Tparameter_trace(const Tparameter_trace&) = delete;
    Tparameter_trace& operator=(const Tparameter_trace&) = delete;

    // Traces over start .. end, then reports the visible span and ends the
    // link codes.
    void run(extended start, extended end);

protected:
    // The curve's point at parameter v; false when the formulas fail there.
    virtual bool point_at(extended v, extended& x, extended& y) = 0;
    // Whether the direction flags changed with the newest stored point (the
    // flags are updated here).
    virtual bool turned() = 0;
    // True for the polar rule: a loop found within the last five steps closes
    // before the cosine test.
    virtual bool closes_before_cosine_test() const = 0;
    // The messages, given the parameters of the first and the last point
    // that is not pen up.
    virtual Tvisibility_messages messages(extended first, extended last) const = 0;

    TForm2& form_;
    tpointset& graph_;

private:
    // Stores the point with its parameter and gives its pixel; false when
    // the arrays refused it.
    bool store(extended v, extended x, extended y, int& px, int& py);
    // Draws the newest stored point, at pixel (px, py), on the window.
    void draw_newest(int px, int py);
    // The closed-loop test on the newest point; true when the loop is closed.
    bool closes_loop(extended v, extended step, extended end);
    void report_visible_span(extended start, extended end);

    int last_drawn_status_ = 6;
    bool have_first_step_ = false;
    // Refusals of the wait before the trace: a trace cut short reports no span.
    const long refused_before_ = wait_bound::events.refused;
    extended x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, d12_ = 0;
};
