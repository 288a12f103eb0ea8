// Picking among 20 graphs of y = sin x with 60 000 samples each and 1 000
// straight lines: the right button's segment scan and a tool press's exact
// nearest point, beside a brute-force loop that measures every segment and
// every line (whose answer the scan must match at scanning interval 1).
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/application.h"
#include "tools/tangent.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int graph_count = 20;
constexpr int samples = 60000;
constexpr int line_count = 1000;

TForm2* window = nullptr;

// The click: a little above the curves at x = 1.
constexpr extended click_x = 1, click_y = 0.9L;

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

// Graph k samples y = sin x evenly over a span of 12 that starts a little
// further left for every k, so that no two graphs are measured alike.
void make_graph(int k)
{
    bench::sine_graph(*window, samples, -6 - 0.0137L * k);
}

// Lines through points spread over the view in directions all round, with
// some edges of shapes among them.
void make_lines()
{
    for (int i = window->tangents.count(); i < line_count; ++i) {
        const extended x = -5.5L + 11.0L * ((i * 37) % 101) / 100;
        const extended y = -3.5L + 7.0L * ((i * 53) % 97) / 96;
        const extended angle = 3.14159L * ((i * 71) % 89) / 89;
        if (i % 5 == 0)
            Ttangent::CreateEdge(window->tangents, nullptr, x, y, x + std::cos(angle), y + std::sin(angle),
                                 window->shape_pen, *window);
        else
            Ttangent::CreateAxis(window->tangents, x, y, x + std::cos(angle), y + std::sin(angle),
                                 window->tangent_pen, *window);
    }
}

struct Answer {
    std::int32_t graph = -1, segment = 0, line = -1;
    extended graph_dist = 9999, line_dist = 9999;
};

// Every segment of every graph and every line measured.
Answer brute_force(int px, int py)
{
    Answer a;
    for (int k = 0; k < window->pointsets.count(); ++k) {
        const tpointset& g = window->pointsets[k];
        for (std::int32_t i = 0; i <= g.x_values->size - 2; ++i) {
            const extended d = g.segment_distance(i, px, py, *window);
            if (d < a.graph_dist) {
                a.graph = k;
                a.graph_dist = d;
                a.segment = i;
            }
        }
    }
    for (int i = 0; i < window->tangents.count(); ++i) {
        int fx = 0, fy = 0;
        extended d = 0;
        window->tangents[i].pixel_distance(fx, fy, d, px, py);
        if (d < a.line_dist) {
            a.line = i;
            a.line_dist = d;
        }
    }
    return a;
}

// The scan at interval 1 finds what the brute force finds.
void check_full_scan()
{
    const int px = click_px(), py = click_py();
    window->scan_interval = 1;
    window->find_close_lines(px, py);
    const Answer a = brute_force(px, py);
    if (window->near_graph != a.graph || window->near_segment != a.segment || window->near_graph_dist != a.graph_dist ||
        window->near_line != a.line || window->near_line_dist != a.line_dist) {
        std::fprintf(stderr, "the full scan does not match the brute force\n");
        std::abort();
    }
    window->scan_interval = 10;
}

void BM_FindCloseLines(benchmark::State& state)
{
    window->scan_interval = static_cast<std::int32_t>(state.range(0));
    const int px = click_px(), py = click_py();
    for (auto _ : state) {
        window->find_close_lines(px, py);
        benchmark::DoNotOptimize(window->near_graph_dist);
    }
    state.counters["graph"] = window->near_graph;
    state.counters["line"] = window->near_line;
    window->scan_interval = 10;
}

// A tool press: the exact nearest point on every graph and the nearest lines.
void BM_ExtendedFindCloseLine(benchmark::State& state)
{
    window->scan_interval = static_cast<std::int32_t>(state.range(0));
    extended frac = 0;
    for (auto _ : state) {
        window->extended_find_close_line(frac, click_x, click_y);
        benchmark::DoNotOptimize(frac);
    }
    state.counters["graph"] = window->near_graph;
    state.counters["line"] = window->near_line;
    window->scan_interval = 10;
}

// The reference: every segment and every line measured.
void BM_BruteForce(benchmark::State& state)
{
    const int px = click_px(), py = click_py();
    for (auto _ : state)
        benchmark::DoNotOptimize(brute_force(px, py));
}

// The lines alone.
void BM_LineDistances(benchmark::State& state)
{
    const int px = click_px(), py = click_py();
    for (auto _ : state) {
        for (int i = 0; i < window->tangents.count(); ++i) {
            int fx = 0, fy = 0;
            extended d = 0;
            window->tangents[i].pixel_distance(fx, fy, d, px, py);
            benchmark::DoNotOptimize(d);
        }
    }
}

BENCHMARK(BM_FindCloseLines)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedFindCloseLine)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDistances)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        window->set_client_size(800, 600);
        window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
        for (int i = 0; i < window->tangents.count(); ++i)
            window->tangents[i].reclip();
        for (int k = 0; k < graph_count; ++k)
            make_graph(k);
        make_lines();
        check_full_scan();
    }, [] {
        window->pointsets.clear();
        window->tangents.clear();
    });
}
