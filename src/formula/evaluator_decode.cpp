// Decoding a compiled formula into the steps the evaluator runs: the kind
// of each instruction, its runs of arithmetic and the passes of its sums.

#include "formula/evaluator_steps.h"
#include "formula/evaluator_sums.h"
#include "formula/formula.h"

#include <cstddef>
#include <cstdint>
#include <vector>

void Tformula::decode_program()
{
    const int first = constant_count + variable_count;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    // Constants keep their compiled values unless an assignment or a control
    // variable names one of them.
    bool constants_fixed = true;
    for (int j = first; j < program_end; ++j) {
        if (sum_tail_[at(j)])
            continue;
        if (ops[at(j)] == glyph::equals && left_args[at(j)] < constant_count)
            constants_fixed = false;
        if ((ops[at(j)] == glyph::sum || ops[at(j)] == glyph::product) && ops[at(j + 1)] < constant_count)
            constants_fixed = false;
    }
    const auto is_constant = [&](int p, extended value) {
        return constants_fixed && p >= 0 && p < constant_count && values[p] == value;
    };

    steps_.assign(at(program_end - first), Tstep{kind_other, 0, 0, 0, 0});
    for (int j = first; j < program_end; ++j) {
        Tstep& step = steps_[at(j - first)];
        if (sum_tail_[at(j)]) {
            // Filled with its sum or product.
            continue;
        }
        const int op = ops[at(j)], left = left_args[at(j)], right = right_args[at(j)];
        step.out = offset_of(j);
        step.left = offset_of(left);
        step.right = offset_of(right);
        step.kind = static_cast<std::int16_t>(kind_of(op));
        if (step.kind == kind_power && is_constant(right, 2))
            step.kind = kind_square;
        else if (step.kind == kind_relation && left >= constant_count && left < first)
            step.kind = kind_relation_to_variable;
        else if (step.kind == kind_sum || step.kind == kind_product) {
            const int control = ops[at(j + 1)], body = left_args[at(j + 1)], summand = right_args[at(j + 1)];
            Tstep& tail = steps_[at(j + 1 - first)];
            tail.out = offset_of(control);
            // A summand computed by instructions runs them again; any other
            // summand repeats the sum's slot alone.
            tail.left = (summand >= first ? body : j) - first;
            tail.right = offset_of(summand);
        }
    }
    const std::size_t last = at(program_end - 1);
    last_is_tail_ = sum_tail_[last] != 0;
    last_left_is_variable_ = left_args[last] >= constant_count && left_args[last] < first;
    decode_runs();
    decode_straight();
}

// Groups consecutive arithmetic steps into runs that keep their results in
// registers, and gives sums and products whose body is such a run (or that
// repeat their own slot alone) a loop of their own.
void Tformula::decode_runs()
{
    const int first = constant_count + variable_count;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const auto step_at = [&](int j) -> Tstep& { return steps_[at(j - first)]; };
    const auto is_sum = [&](int j) { return !sum_tail_[at(j)] && (ops[at(j)] == glyph::sum || ops[at(j)] == glyph::product); };

    // How often each pool entry is read and by which slot (the last one
    // read it; program_end for the final value), and where a sum's passes
    // go on.
    std::vector<int> readers(at(values.size() + 1), 0);
    std::vector<int> reader(at(values.size() + 1), -1);
    std::vector<bool> target(at(program_end + 1), false);
    const auto read = [&](int p, int by) {
        ++readers[at(p + 1)];
        reader[at(p + 1)] = by;
    };
    for (int j = first; j < program_end; ++j) {
        if (sum_tail_[at(j)])
            continue;
        read(left_args[at(j)], j);
        read(right_args[at(j)], j);
        if (is_sum(j)) {
            read(right_args[at(j + 1)], j);
            target[at(left_args[at(j + 1)])] = true;
        }
    }
    read(program_end - 1, program_end);
    const auto read_once = [&](int p) { return readers[at(p + 1)] == 1; };
    const auto reader_of = [&](int p) { return reader[at(p + 1)]; };

    // Runs end before the last instruction, which may run as "=".
    const auto in_run = [&](int j) {
        return j < program_end - 1 && !sum_tail_[at(j)] &&
               fast::operation_of(static_cast<step_kind>(step_at(j).kind)) != fast::none;
    };
    std::vector<bool> in_register(at(program_end + 1), false);
    for (int head = first; head < program_end;) {
        if (!in_run(head)) {
            ++head;
            continue;
        }
        int end = head + 1;
        while (in_run(end) && !target[at(end)])
            ++end;
        // A run of one step gains nothing, unless it is a sum's body.
        if (end - head == 1 && !target[at(head)]) {
            head = end;
            continue;
        }
        // The steps whose results the window holds: r0, r1, r2 (-1 for none).
        // A result read once, later in the run, is taken from the window
        // while it is there; the latest result moves on to r1 when a later
        // step needs it and r2 holds nothing that is still to be read.
        int held[3] = {-1, -1, -1};
        const auto needed_after = [&](int p, int j) {
            return p >= head && read_once(p) && reader_of(p) > j && reader_of(p) < end;
        };
        for (int j = head; j < end; ++j) {
            Tstep& step = step_at(j);
            std::uint16_t code = fast::operation_of(static_cast<step_kind>(step.kind));
            const auto source = [&](int p) -> std::uint16_t {
                if (p < head || p >= j || !read_once(p))
                    return fast::from_pool;
                for (int r = 0; r < 3; ++r)
                    if (held[r] == p) {
                        in_register[at(p)] = true;
                        return static_cast<std::uint16_t>(fast::from_r0 + r);
                    }
                return fast::from_pool;
            };
            code |= static_cast<std::uint16_t>(source(left_args[at(j)]) << fast::left_shift);
            code |= static_cast<std::uint16_t>(source(right_args[at(j)]) << fast::right_shift);
            if (j > head && needed_after(held[0], j) && !needed_after(held[2], j)) {
                code |= fast::keep;
                held[2] = held[1];
                held[1] = held[0];
            }
            held[0] = j;
            if (j == end - 1)
                code |= fast::last;
            step.fast = code;
        }
        for (int j = head; j < end; ++j)
            if (!in_register[at(j)])
                step_at(j).fast |= fast::store;
        step_at(head).kind = kind_run_of_arithmetic;
        if (end == program_end - 1)
            step_at(head).fast |= fast::before_last;
        head = end;
    }

    for (int j = first; j < program_end; ++j) {
        if (!is_sum(j))
            continue;
        const int start = left_args[at(j)], upper = right_args[at(j)];
        const int control = ops[at(j + 1)], body = left_args[at(j + 1)], summand = right_args[at(j + 1)];
        // The start and the limit must stay as they are through the passes.
        if (start == control || upper == control || (upper >= body && upper < j) || (start >= body && start < j))
            continue;
        Tstep& tail = step_at(j + 1);
        if (summand >= first) {
            // The body must be one run of arithmetic ending in the summand.
            if (summand != j - 1 || step_at(body).kind != kind_run_of_arithmetic || !(step_at(j - 1).fast & fast::last))
                continue;
            bool one_run = true;
            for (int i = body; i < j; ++i)
                one_run = one_run && step_at(i).fast != 0 && (i == j - 1 || !(step_at(i).fast & fast::last));
            if (!one_run)
                continue;
            tail.fast = fast::summand_is_run;
            // The body takes the control value from the passes' register.
            for (int i = body; i < j; ++i) {
                std::uint16_t& code = step_at(i).fast;
                if (left_args[at(i)] == control && fast::left_source(code) == fast::from_pool)
                    code |= static_cast<std::uint16_t>(fast::from_control << fast::left_shift);
                if (right_args[at(i)] == control && fast::right_source(code) == fast::from_pool)
                    code |= static_cast<std::uint16_t>(fast::from_control << fast::right_shift);
            }
            const std::uint16_t operation = step_at(body).fast & fast::operation;
            if (body == j - 1 && (operation == fast::plus || operation == fast::minus || operation == fast::times ||
                                  operation == fast::divide || operation == fast::square)) {
                tail.fast |= fast::summand_is_step;
                if (read_once(summand))
                    tail.fast |= static_cast<std::uint16_t>(
                        fast::first_in_loop |
                        quick_loop_number(ops[at(j)] == glyph::product, step_at(body).fast) << fast::quick_shift);
            }
        } else if (summand == control) {
            tail.fast = fast::summand_is_control;
        }
        step_at(j).kind = static_cast<std::int16_t>(ops[at(j)] == glyph::sum ? kind_fast_sum : kind_fast_product);
    }
    // The main loop steps over a body that its sum or product runs; the
    // start assigned right before that body goes on to the passes at hand.
    for (int j = first; j < program_end; ++j) {
        if (!is_sum(j) || !(step_at(j + 1).fast & fast::first_in_loop))
            continue;
        step_at(left_args[at(j + 1)]).kind = kind_other;
        // The assignment comes right before the body, and its result is
        // read by no step.
        const int assignment = left_args[at(j + 1)] - 1;
        if (assignment == j - 2 && assignment >= first && readers[at(assignment + 1)] == 0 &&
            !sum_tail_[at(assignment)] &&
            ops[at(assignment)] == glyph::equals && left_args[at(assignment)] == ops[at(j + 1)] &&
            step_at(assignment).kind == kind_assign)
            step_at(assignment).kind = kind_assign_start;
    }
}

// Every step jumps straight to the handler of the next one (GCC's labels as
// values), so that each handler has a branch of its own to predict. With
// as_equation the last instruction runs as "=" whatever relation it holds,
// and the value is the residual after it; otherwise it is the last
// instruction's result.
