#pragma once

// The fit's objective: the mean squared deviation of the selected graph from
// the scatter points for trial values of its free dummy variables.

#include "mathlib/minimiser.h"

class TForm2;

class Trmsopt : public Toptimize {
public:
    // n free variables of the main window's fit.
    Trmsopt(std::int32_t n, TForm2& form);

    // The trial values, elements 1 .. n, go into the selected graph's
    // snapshot at the variables marked in the window's fit_mask, in variable
    // order; the result is that graph's mean squared deviation, its error
    // flag in err and in the window's maths_error.
    extended func(Tvector& trial, int& err) override;
    // Whether the wait's deadline refused an evaluation since the fit began.
    bool halted() const override;

    // Refusals of the wait when the fit began.
    long refused_before = 0;

private:
    TForm2& window() const;
};
