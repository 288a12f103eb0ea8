// Entering a sum with a huge upper limit on the shown main window at
// 1920 x 1080 after the real start-up, from the new-equation command until
// the window is flushed to the screen: the window must answer within about a
// second (limit_ms) whatever the sum, its remaining points failing once the
// plot's passes are spent. Beside them the same sums to 1000, which plot
// whole, and the passes such a plot draws from its budget (passes, those
// beyond the free passes of each evaluation) beside the budget.
#include "app/main_window.h"
#include "app/pointset.h"
#include "entry_pupil.h"
#include "formula/pass_budget.h"
#include "platform/dialogs.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int client_width = 1920, client_height = 1080;
constexpr double limit_ms = 1000;

// Keys as a pupil types them (entry_pupil.h).
const char* const sums[] = {
    "y={sum}k=0]10000000](kk+x)",
    "y={sum}k=0]10000000]({sin}k+x{cos}k)",
    "y={sum}k=0]10000000x](kk+x)",
    "y={sum}k=0]1000](kk+x)",
    "y={sum}k=0]1000]({sin}k+x{cos}k)",
};

bench::Pupil pupil;

// One sum entered, timed until the window shows it; deleted again outside
// the timing. Beside it the points the graph holds and the limit.
void BM_EnterSum(benchmark::State& state)
{
    const char* keys = sums[state.range(0)];
    state.SetLabel(keys);
    const int before = Form2->pointsets.count();
    int points = 0;
    for (auto _ : state) {
        pupil.keys = keys;
        Form2->Formula1->trigger();
        Form2->flush();
        state.PauseTiming();
        if (Form2->pointsets.count() != before + 1) {
            state.SkipWithError("the equation was not entered");
            break;
        }
        points = Form2->pointsets[before].x_values->size;
        Form2->popup_graph = before;
        Form2->Delete1Click();
        Form2->flush();
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.counters["limit_ms"] = limit_ms;
}

// The passes that one plot of the sum draws from its budget, beside the
// budget of a plot.
void BM_PassesOfOnePlot(benchmark::State& state)
{
    const char* keys = sums[state.range(0)];
    state.SetLabel(keys);
    pupil.keys = keys;
    Form2->Formula1->trigger();
    tpointset& g = Form2->pointsets[Form2->pointsets.count() - 1];
    long passes = 0;
    for (auto _ : state) {
        // The plot's own budget replaced by an unbounded one for counting.
        const pass_budget::Tscope count(LONG_MAX);
        const long open = pass_budget::open_passes;
        g.restore_variables();
        Form2->yfx(g);
        passes = open - pass_budget::open_passes;
    }
    state.counters["passes"] = double(passes);
    state.counters["budget"] = double(pass_budget::plot_passes);
    Form2->popup_graph = Form2->pointsets.count() - 1;
    Form2->Delete1Click();
}

BENCHMARK(BM_EnterSum)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PassesOfOnePlot)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, pupil, client_width, client_height, [] {
        if (Form2->client_width() == client_width)
            return true;
        std::fprintf(stderr, "a %d x %d client area\n", Form2->client_width(), Form2->client_height());
        return false;
    });
}
