#pragma once

// Vectors and matrices of reals with checked indices, and a minimiser of a
// function of n variables by Powell's conjugate directions with a
// finite-difference line search.

#include "mathlib/extended.h"

#include <cstdint>
#include <vector>

class QWidget;

// Elements 0 .. n; the minimiser uses 1 .. n.
class Tvector {
public:
    static constexpr std::int32_t max_n = 60000;

    // Every element 0. For n < 0 or n > max_n information box 800; n then
    // becomes 0, there are no elements and every index fails.
    explicit Tvector(std::int32_t n);

    // Index failures show boxes 801 and 802; get then gives 0.
    void put(std::int32_t i, extended value);
    extended get(std::int32_t i) const;
    bool valid_index(std::int32_t i) const
    {
        return i >= 0 && i <= n && static_cast<std::size_t>(i) < elements.size();
    }

    std::int32_t n = 0;
    std::vector<extended> elements;
};

// Elements (r, c) for 0 <= r <= rows, 0 <= c <= cols, in row order.
class Tmatrix {
public:
    static constexpr std::int32_t max_elements = 60000;

    // Every element 0. For a negative bound or more than max_elements
    // elements information box 805; rows and cols become 0, there are no
    // elements and every index fails.
    Tmatrix(std::int32_t rows, std::int32_t cols);

    // Whether a matrix of these bounds can be made.
    static bool valid_size(std::int32_t rows, std::int32_t cols);

    // Index failures show boxes 806 and 807; get then gives 0.
    void put(std::int32_t r, std::int32_t c, extended value);
    extended get(std::int32_t r, std::int32_t c) const;
    bool valid_index(std::int32_t r, std::int32_t c) const
    {
        return !elements.empty() && r >= 0 && r <= rows && c >= 0 && c <= cols;
    }

    // Column c from or into v, rows 0 .. rows. put_column: c outside the
    // matrix box 810, v.n other than rows box 811. get_column: c outside
    // box 814; a v of another size is a fault of the caller (fatal_error).
    void put_column(std::int32_t c, const Tvector& v);
    void get_column(std::int32_t c, Tvector& v) const;

    std::int32_t rows = 0, cols = 0;
    std::vector<extended> elements;

private:
    std::size_t offset(std::int32_t r, std::int32_t c) const
    {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols + 1) + static_cast<std::size_t>(c);
    }
};

// a[i] := b[i] + c[i] for i = 1 .. n; all three of one n, else box 818 and
// nothing changes.
void vector_add(Tvector& a, const Tvector& b, const Tvector& c);
// a[i] := b[i] s for i = 1 .. n; a and b of one n, else box 819.
void vector_scale(Tvector& a, const Tvector& b, extended s);

class Toptimize {
public:
    // The largest number of line-search passes; the growing tolerance ends
    // every ordinary search long before.
    static constexpr int max_line_search_passes = 1000;

    // A minimiser of n variables for the window form (handed to the
    // objective, not owned). When its vectors and matrices cannot be made,
    // information box 815 once; the object is then not usable and optimise
    // only sets err to 1.
    Toptimize(std::int32_t n, QWidget* form);
    virtual ~Toptimize();
    Toptimize(const Toptimize&) = delete;
    Toptimize& operator=(const Toptimize&) = delete;

    bool usable() const { return usable_; }

    // The objective at x (elements 1 .. n); err non-zero when it cannot be
    // evaluated. The base objective is a test function of three variables
    // whose minimum 0 lies at (7, 6, 5); it never sets err.
    virtual extended func(Tvector& x, int& err);
    // Whether the objective failed because its work was stopped from
    // outside: optimise then goes back to the start without box 820, and
    // the caller reports the stop.
    virtual bool halted() const { return false; }

    // Minimises from the point in x, leaving the result in x: at most
    // max_iterations calls of powell_step. When a line search reports an
    // error of the objective, x goes back to the start and box 820 is shown
    // (unless halted).
    void optimise(int& err, int max_iterations);
    // n cycles of line searches along n directions from the identity, each
    // followed by one along the cycle's net displacement.
    void powell_step(int& err);
    // The t that minimises func(start + t direction), by parabolas through
    // steps of h; the last accepted t after any failure.
    extended line_search(const Tvector& start, const Tvector& direction, int& err, extended h);

    std::int32_t n = 0;
    Tvector x;
    Tmatrix points;
    Tmatrix directions;
    QWidget* form = nullptr;
    // Objective calls made by optimise and its steps since creation.
    std::int64_t evaluations = 0;

private:
    extended evaluate(Tvector& point, int& err);

    bool usable_ = false;
};
