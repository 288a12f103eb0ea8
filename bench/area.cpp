// The area tool's corner press that walks a side of 60 000 samples of
// y = sin x, with polygon_area on the resulting path, beside a bare loop
// over the same samples (copying the points and summing the triangles).
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/point_arrays.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/maths95.h"
#include "tools/area_tool.h"
#include "tools/tangent.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int samples = 60000;
constexpr extended start_x = -5.99L, end_x = 5.99L;

TForm2* window = nullptr;
std::int32_t start_segment = 0, end_segment = 0, end_line = 0;

std::int32_t segment_at(extended x) { return std::int32_t((x + 6) / 12 * (samples - 1)); }

void prepare()
{
    window->set_client_size(800, 600);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
    bench::sine_graph(*window, samples);
    Ttangent& line = Ttangent::CreateAxis(window->tangents, end_x, 0, end_x, 1, window->tangent_pen, *window);
    line.reclip();
    end_line = window->tangents.index_of(&line);
    start_segment = segment_at(start_x);
    end_segment = segment_at(end_x);
}

// The path holds the corner at x = -5.99 on the graph; the press on the
// line x = 5.99 ends the side that leaves it along the graph.
void arm_corner_press()
{
    TForm2& w = *window;
    w.green_x->clear();
    w.green_y->clear();
    w.green_links->clear();
    w.green_x->add(start_x);
    w.green_y->add(std::sin(start_x));
    w.green_links->add(1);
    w.area_first_line1 = w.area_first_line2 = -1;
    w.area_prev_side = 0;
    w.area_prev_corner_seg = start_segment;
    w.area_prev_click_seg = start_segment;
    w.click_line1 = 0;
    w.click_seg1 = end_segment;
    w.near_graph = -1;
    w.near_graph_dist = TForm2::no_pick_distance;
    w.near_line = end_line;
    w.near_line_dist = 0;
    w.set_cursor(11);
}

void BM_WalkSideAndArea(benchmark::State& state)
{
    extended area = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arm_corner_press();
        state.ResumeTiming();
        window->area_press(0, 0);
        extended cx = 0, cy = 0, mx = 0, my = 0;
        area = polygon_area(*window->green_x, *window->green_y, *window->green_links, cx, cy, mx, my);
        benchmark::DoNotOptimize(area);
    }
    state.counters["points"] = window->green_x->size;
    state.counters["area"] = double(area);
}

// The limit: the side's samples copied into the path's arrays and the fan
// of triangles from the first corner summed.
void BM_BareCopyAndTriangles(benchmark::State& state)
{
    const tpointset& g = window->pointsets[0];
    const Trealdata& xs = *g.x_values;
    const Trealdata& ys = *g.y_values;
    Trealdata px(0, 0, samples, 100, true), py(0, 0, samples, 100, true);
    for (auto _ : state) {
        px.clear();
        py.clear();
        px.add(start_x);
        py.add(std::sin(start_x));
        for (std::int32_t i = start_segment + 1; i <= end_segment; ++i) {
            px.add(xs[i]);
            py.add(ys[i]);
        }
        extended sum = 0;
        for (std::int32_t i = 1; i + 1 < px.size; ++i)
            sum += triangle_area(px[0], py[0], px[i], py[i], px[i + 1], py[i + 1]);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_WalkSideAndArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopyAndTriangles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::run_on_main_window(argc, argv, window, prepare); }
