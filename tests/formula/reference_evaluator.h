#pragma once

// A frozen copy of the formula evaluator, kept so that a faster evaluator can
// be checked against it bit for bit. It runs the compiled program of a
// Tformula (its instruction arrays and value pool, copied once) with the
// same entry points and the same state.

#include "formula/formula.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace reference {

class Tevaluator {
public:
    // The program of formula as its last compile left it; the evaluator
    // then keeps its own pool.
    explicit Tevaluator(const Tformula& formula);

    void set_variable(int k, extended value)
    {
        if (k >= 0 && k < variable_count)
            values[constant_count + k] = value;
    }
    extended variable_value(int k) const
    {
        return k >= 0 && k < variable_count ? values[constant_count + k] : 0;
    }

    void evaluate(int& err);
    bool evaluate_relation(int& err);
    extended evaluate_residual(int& err);
    extended run_program(int& err);

    std::uint8_t formula_kind = formula_kind::none;
    const Tevaluation_settings* settings = nullptr;
    int program_end = 0;
    int constant_count = 0;
    int variable_count = 0;
    Tvalue_pool values;
    std::vector<int> ops;
    std::vector<int> left_args;
    std::vector<int> right_args;
    extended residual = 0;
    bool relation_mode = false;

private:
    bool compiled_ = false;
    std::vector<unsigned char> sum_tail_;

    struct Tstep {
        std::int16_t kind;
        std::uint16_t fast;
        std::int32_t out;
        std::int32_t left;
        std::int32_t right;
    };
    std::vector<Tstep> steps_;
    bool last_is_tail_ = false;
    bool last_left_is_variable_ = false;
    struct {
        extended upper = std::numeric_limits<extended>::quiet_NaN();
        extended rounded = 0;
    } limit_seen_;
    void decode_program();
    void decode_runs();
    template <bool as_equation>
    extended run(int& err);
    static constexpr long max_loop_passes = 1000000;
};

} // namespace reference
