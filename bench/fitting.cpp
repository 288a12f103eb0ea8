// Fitting y = a sin(b x + c) + d to 200 points of y = 2 sin(1.5 x + 0.5) - 1
// over x = -6 ... 6 from a = b = c = d = 1 through the Optimize command,
// beside the limit: a plain loop making as many formula evaluations (the
// objective's calls times 200) at the same points. Also the minimiser's own
// test objective from (0, 0, 0).
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/minimiser.h"
#include "scatter/fitting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int point_count = 200;
constexpr int first = variable_index::first_dummy;  // a, b, c, d follow in order

TForm2* window = nullptr;
tpointset* fitted = nullptr;
std::int64_t objective_calls = 0;

constexpr int var(int k) { return glyph::of_variable(k); }

void prepare()
{
    window->set_client_size(800, 600);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
    const int a = var(first), b = var(first + 1), c = var(first + 2), d = var(first + 3);
    // y = a × sin(b × x + c) + d
    Tformula* f = bench::compiled_formula(
        *window,
        {var(variable_index::y), glyph::equals, a, glyph::times, glyph::sin, glyph::open_bracket, b, glyph::times,
         var(variable_index::x), glyph::plus, c, glyph::close_bracket, glyph::plus, d},
        formula_kind::y_of_x);
    tpointset& g = tpointset::Create(window->pointsets, window->array_initial_size, window->array_increment,
                                     window->graph_pen, true);
    g.formula = f;
    fitted = &g;
    window->fit_pointset = &g;
    for (int i = 0; i < point_count; ++i) {
        const extended x = -6 + 12 * static_cast<extended>(i) / (point_count - 1);
        window->scatter_x->add(x);
        window->scatter_y->add(2 * std::sin(1.5L * x + 0.5L) - 1);
    }
}

void start_values()
{
    for (int k = first; k < first + 4; ++k)
        window->variables[k].set_value(1);
    window->refill_snapshot(*fitted);
}

void BM_optimize(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        start_values();
        state.ResumeTiming();
        window->powellClick();
    }
    objective_calls = window->optimiser ? window->optimiser->evaluations : 0;
    int error = 0;
    state.counters["objective_calls"] = static_cast<double>(objective_calls);
    state.counters["rms_dev"] = std::sqrt(static_cast<double>(window->calc_ms_dev(fitted, error)));
    state.counters["a"] = static_cast<double>(window->variables[first].get_value());
    state.counters["b"] = static_cast<double>(window->variables[first + 1].get_value());
}

// As many evaluations of the same formula at the same points, nothing else.
void plain_evaluations()
{
    Tformula& f = *fitted->formula;
    fitted->restore_variables();
    extended sum = 0;
    for (std::int64_t call = 0; call < objective_calls; ++call)
        for (int i = 0; i < point_count; ++i) {
            int err = 0;
            f.set_variable(variable_index::x, (*window->scatter_x)[i]);
            f.evaluate(err);
            sum += f.variable_value(variable_index::y);
        }
    benchmark::DoNotOptimize(sum);
}

void BM_limit_plain_evaluations(benchmark::State& state)
{
    for (auto _ : state)
        plain_evaluations();
    state.counters["evaluations"] = static_cast<double>(objective_calls * point_count);
}

void BM_base_objective(benchmark::State& state)
{
    std::int64_t calls = 0;
    for (auto _ : state) {
        Toptimize o(3, nullptr);
        int err = 0;
        o.optimise(err, 12);
        calls = o.evaluations;
        benchmark::DoNotOptimize(o.x.elements.data());
    }
    state.counters["objective_calls"] = static_cast<double>(calls);
}

BENCHMARK(BM_optimize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_limit_plain_evaluations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_base_objective)->Unit(benchmark::kMicrosecond);

// The ratio of one command to its limit, each the best of three runs.
void finish()
{
    using clock = std::chrono::steady_clock;
    const auto best_of = [](auto work) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const auto t0 = clock::now();
            work();
            best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count());
        }
        return best;
    };
    const double command = best_of([] {
        start_values();
        window->powellClick();
    });
    const double limit = best_of(plain_evaluations);
    std::printf("Optimize %.3f s, limit %.3f s, ratio %.2f, objective calls %lld\n", command, limit,
                limit > 0 ? command / limit : 0.0, static_cast<long long>(objective_calls));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, prepare, finish);
}
