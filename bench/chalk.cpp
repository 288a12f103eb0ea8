// "Connect chalk" on 100 marks of 500 points each: once as a chain that
// touches end to end (one pass joins all, a second finds nothing to join),
// once scattered apart (one pass). Beside them the limit: one plain pass
// that measures every point pair of every ordered pair of marks, the cost
// of one grouping pass done point by point. The goal for the chain is
// under 0.5 s.
#include "main_window_bench.h"
#include "app/main_window.h"
#include "shapes/chalk.h"
#include "shapes/chalk_panel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int mark_count = 100;
constexpr int points_per_mark = 500;

TForm2* window = nullptr;

// Mark k as a horizontal zigzag of points_per_mark points starting at
// column left, on row top; each point half a pixel further right.
void add_mark(extended left, extended top)
{
    Tchalk& mark = Tchalk::Create(window->chalks, 0, 0, window->chalk_pen, *window);
    const extended pw = window->pixel_width(), ph = window->pixel_height();
    mark.x = window->getx(0) + left * pw;
    mark.y = window->gety(0) - top * ph;
    for (int i = 0; i < points_per_mark; ++i)
        mark.add_point(mark.x + i * 0.5L * pw, mark.y - (i % 4) * ph);
}

// A chain along rows: each mark starts where the last one ended.
void chain()
{
    window->chalks.clear();
    for (int k = 0; k < mark_count; ++k) {
        const int row = k / 6, column = k % 6;
        add_mark(column * points_per_mark * 0.5L, 10 + row * 8);
    }
    // Rows join at their ends: a point of the next row's first mark lies
    // under the last mark of the row before.
    for (int k = 6; k < mark_count; k += 6) {
        Tchalk& first = window->chalks[k];
        const Tchalk& above = window->chalks[k - 1];
        first.add_point(above.bit_x(above.bit_count() - 1), above.bit_y(above.bit_count() - 1));
    }
}

// Marks apart from each other: no two touch.
void scattered()
{
    window->chalks.clear();
    for (int k = 0; k < mark_count; ++k)
        add_mark((k % 5) * 300, 10 + (k / 5) * 30);
}

void BM_ConnectChain(benchmark::State& state)
{
    chain();
    for (auto _ : state)
        group_chalks(*window, true, false);
    std::int32_t groups = 0;
    for (int i = 0; i < window->chalks.count(); ++i)
        groups += window->chalks[i].group == i;
    state.counters["passes"] = window->chalk_group_passes;
    state.counters["pair_tests"] = static_cast<double>(window->chalk_pair_tests);
    state.counters["groups"] = groups;
}

void BM_ConnectScattered(benchmark::State& state)
{
    scattered();
    for (auto _ : state)
        group_chalks(*window, true, false);
    std::int32_t groups = 0;
    for (int i = 0; i < window->chalks.count(); ++i)
        groups += window->chalks[i].group == i;
    state.counters["passes"] = window->chalk_group_passes;
    state.counters["pair_tests"] = static_cast<double>(window->chalk_pair_tests);
    state.counters["groups"] = groups;
}

// One pass as specified: every point pair of every ordered pair of marks,
// measured point by point (pixels computed once beforehand).
void BM_PlainPass(benchmark::State& state)
{
    scattered();
    std::vector<Tchalk_pixels> pixels;
    for (int i = 0; i < window->chalks.count(); ++i)
        pixels.emplace_back(window->chalks[i]);
    std::int64_t close = 0;
    for (auto _ : state) {
        close = 0;
        const int n = static_cast<int>(pixels.size());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i == j)
                    continue;
                const Tchalk_pixels& a = pixels[static_cast<std::size_t>(i)];
                const Tchalk_pixels& b = pixels[static_cast<std::size_t>(j)];
                const std::int64_t reach = a.width * a.width + b.width * b.width;
                for (const Tchalk_pixels::Pixel& p : a.points)
                    for (const Tchalk_pixels::Pixel& q : b.points) {
                        const std::int64_t dx = q.x - p.x, dy = q.y - p.y;
                        close += dx * dx + dy * dy < reach;
                    }
            }
        benchmark::DoNotOptimize(close);
    }
    state.counters["point_pairs"] =
        static_cast<double>(mark_count) * (mark_count - 1) * points_per_mark * points_per_mark;
    state.counters["close"] = static_cast<double>(close);
}

} // namespace

BENCHMARK(BM_ConnectChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectScattered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        window->set_client_size(1600, 1000);
        window->compute_plot_size();
    });
}
