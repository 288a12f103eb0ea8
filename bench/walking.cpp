// Picking on a graph of y = sin x with 63 600 samples: the nearest segment
// and the nearest point, each beside a bare loop of the work it cannot avoid.
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/maths95.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int samples = 63600;
// Rounds of the golden-section search from a bracket of 1 to below 1e-8.
constexpr int golden_rounds = 39;

TForm2* window = nullptr;
tpointset* graph = nullptr;

// The click: a little above the curve at x = 1.
constexpr extended click_x = 1, click_y = 0.9L;

// y = sin x sampled evenly over the view -6 .. 6 on 800 x 600 pixels.
void make_graph()
{
    window->set_client_size(800, 600);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
    graph = &bench::sine_graph(*window, samples);
}

int click_px()
{
    int out = 0;
    return window->screenx(click_x, out);
}
int click_py()
{
    int out = 0;
    return window->screeny(click_y, out);
}

// 2 x (39 x 4 + 1) evaluations of the formula, spread over the two segments
// either side of the nearest sample (the cost of the sine depends on x).
extended bare_evaluations(Tformula& f, std::int32_t nearest)
{
    constexpr int count = 2 * (golden_rounds * 4 + 1);
    const extended x0 = (*graph->x_values)[nearest - 1];
    const extended span = (*graph->x_values)[nearest + 1] - x0;
    extended sum = 0;
    for (int n = 0; n < count; ++n) {
        f.set_variable(variable_index::x, x0 + span * n / count);
        int err = 0;
        f.evaluate(err);
        sum += f.variable_value(variable_index::y);
    }
    return sum;
}

std::int32_t nearest_sample()
{
    std::int32_t s = 0;
    extended d = 0;
    graph->nearest_segment(s, d, click_px(), click_py(), *window);
    return s;
}

void BM_NearestSegment(benchmark::State& state)
{
    window->scan_interval = static_cast<std::int32_t>(state.range(0));
    const int px = click_px(), py = click_py();
    std::int32_t seg = 0;
    extended dist = 0;
    for (auto _ : state) {
        graph->nearest_segment(seg, dist, px, py, *window);
        benchmark::DoNotOptimize(seg);
        benchmark::DoNotOptimize(dist);
    }
    state.counters["segment"] = seg;
    window->scan_interval = 10;
}

// The limit: the coarse scan's segments converted to unrounded pixels and
// measured, nothing else (the interval search adds about 15 more).
void BM_BareDistances(benchmark::State& state)
{
    const int stride = static_cast<int>(state.range(0));
    const int px = click_px(), py = click_py();
    const Trealdata& x = *graph->x_values;
    const Trealdata& y = *graph->y_values;
    for (auto _ : state) {
        extended best = 1e300L;
        for (int i = 0; i <= samples - 2; i += stride) {
            int err = 0;
            const extended d = point_line_distance(true, window->rscreenx(x[i], err), window->rscreeny(y[i], err),
                                                   window->rscreenx(x[i + 1], err),
                                                   window->rscreeny(y[i + 1], err), px, py);
            if (d < best)
                best = d;
        }
        benchmark::DoNotOptimize(best);
    }
}

void BM_ExtendedClosePoint(benchmark::State& state)
{
    window->scan_interval = 10;
    std::int32_t seg = 0, err = 0;
    extended frac = 0, dist = 0, cx = 0, cy = 0;
    for (auto _ : state) {
        graph->extended_close_point(seg, frac, dist, cx, cy, click_x, click_y, *window, err);
        benchmark::DoNotOptimize(cx);
        benchmark::DoNotOptimize(cy);
    }
    state.counters["segment"] = seg;
}

// The two refinements alone, on the segments either side of the nearest sample.
void BM_GoldenRefinePair(benchmark::State& state)
{
    window->scan_interval = 10;
    const std::int32_t s = nearest_sample();
    extended frac = 0, dist = 0, cx = 0, cy = 0;
    for (auto _ : state) {
        graph->golden_refine(frac, dist, cx, cy, s - 1, click_x, click_y, *window);
        benchmark::DoNotOptimize(dist);
        graph->golden_refine(frac, dist, cx, cy, s, click_x, click_y, *window);
        benchmark::DoNotOptimize(dist);
    }
}

// The limit of the refinements.
void BM_BareEvaluations(benchmark::State& state)
{
    window->scan_interval = 10;
    const std::int32_t s = nearest_sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare_evaluations(*graph->formula, s));
}

// The limit of the whole call: the coarse scan's distances and the evaluations.
void BM_BareClosePoint(benchmark::State& state)
{
    window->scan_interval = 10;
    const std::int32_t s = nearest_sample();
    const int px = click_px(), py = click_py();
    const Trealdata& x = *graph->x_values;
    const Trealdata& y = *graph->y_values;
    for (auto _ : state) {
        extended best = 1e300L;
        for (int i = 0; i <= samples - 2; i += 10) {
            int err = 0;
            const extended d = point_line_distance(true, window->rscreenx(x[i], err), window->rscreeny(y[i], err),
                                                   window->rscreenx(x[i + 1], err),
                                                   window->rscreeny(y[i + 1], err), px, py);
            if (d < best)
                best = d;
        }
        benchmark::DoNotOptimize(best);
        benchmark::DoNotOptimize(bare_evaluations(*graph->formula, s));
    }
}

BENCHMARK(BM_NearestSegment)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDistances)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtendedClosePoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClosePoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoldenRefinePair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEvaluations)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        make_graph();
    }, [] {
        window->pointsets.clear();
        graph = nullptr;
    });
}
