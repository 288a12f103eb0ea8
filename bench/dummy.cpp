// Solving dummy-variable assignments: a chain of 100 entered last link first
// (one pass a link) and a cycle of 100, with 121 variables and no graphs to
// replot, beside the limit: the same 100 formulas evaluated once each.
#include "app/box_var.h"
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int links = 100;
constexpr int first = variable_index::first_dummy;

TForm2* window = nullptr;

// The window's variables filled up to 121, every dummy variable 1.
void fill_variables()
{
    for (int k = window->variables.count(); k < max_variable_count; ++k) {
        std::string name = "v";
        name += std::to_string(k);
        Tbox_var::Create(window->variables, name, false, variable_kind::dummy, 1, 2, 56, *window);
    }
    for (int k = first; k < window->variables.count(); ++k)
        window->variables[k].set_value(1);
}

// The assignment graph "variable k = variable j + 1".
Tformula& assignment(int k, int j)
{
    auto* f = new Tformula(0, 0, 20, window, window, &window->variables, window);
    int i = 0;
    for (int code : {glyph::variable_0 + k, int(glyph::equals), glyph::variable_0 + j, int(glyph::plus), 1})
        f->add_hyglif(i++, make_hyglif(static_cast<std::uint8_t>(code)));
    f->formula_kind = formula_kind::assignment;
    int err = 0;
    f->compile(err);
    if (err != 0 || !f->can_evaluate()) {
        std::fprintf(stderr, "assignment does not compile\n");
        std::abort();
    }
    tpointset& g = tpointset::Create(window->pointsets, 1, 1, window->black_pen, true);
    g.formula = f;
    window->refill_snapshot(g);
    return *f;
}

// Link i assigns variable first + 1 + i from the one before it; the chain
// goes in last link first, the cycle closes back on its first variable.
std::vector<Tformula*> build(bool cycle)
{
    window->pointsets.clear();
    fill_variables();
    std::vector<Tformula*> formulas;
    for (int i = links - 1; i >= 0; --i) {
        const int k = first + 1 + i;
        const int j = cycle && i == 0 ? first + links : k - 1;
        formulas.push_back(&assignment(k, j));
    }
    window->changed_var = first;
    return formulas;
}

void BM_UpdateDummyChain(benchmark::State& state)
{
    build(false);
    bool solved = true;
    for (auto _ : state)
        solved = window->update_dummy() && solved;
    if (!solved || window->variables[first + links].get_value() != links + 1)
        state.SkipWithError("chain not solved");
    state.counters["passes"] = window->dummy_passes;
    window->pointsets.clear();
}

void BM_UpdateDummyCycle(benchmark::State& state)
{
    build(true);
    bool refused = true;
    for (auto _ : state)
        refused = !window->update_dummy() && refused;
    if (!refused)
        state.SkipWithError("cycle not refused");
    state.counters["passes"] = window->dummy_passes;
    window->pointsets.clear();
}

// The limit: each of the 100 formulas evaluated once.
void BM_EvaluateAssignments(benchmark::State& state)
{
    const std::vector<Tformula*> formulas = build(false);
    for (auto _ : state) {
        int failed = 0;
        for (Tformula* f : formulas) {
            int err = 0;
            f->evaluate(err);
            failed += err;
        }
        benchmark::DoNotOptimize(failed);
    }
    window->pointsets.clear();
}

BENCHMARK(BM_UpdateDummyChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateDummyCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateAssignments)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::run_on_main_window(argc, argv, window); }
