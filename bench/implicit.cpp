// Tracing implicit curves over a view of 1920 x 1080 pixels at scanning
// intervals of 10 and 2 pixels, with their live drawing, each beside the bare
// evaluation of the residual at the four corners of every cell of the same
// scan (no sharing of corners, no tracing, nothing stored or drawn).
// BM_TraceBesideLattice: the circle, the lemniscate and the folium in the
// default view on windows of 800 x 600, 1920 x 1080 and 2560 x 1440, traced
// at intervals of 1, 2 and 10 pixels, beside the limit measured in the same
// run (pairs of alternating repetitions): at intervals 1 and 2 one residual
// at every corner of the scan's lattice, the least any scan of those cells
// evaluates; at the default interval 10 that and the least a trace of the
// same points evaluates beyond it (eight residuals a traced point).
#include "main_window_bench.h"
#include "pairs.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int x_g = glyph::of_variable(variable_index::x), y_g = glyph::of_variable(variable_index::y);
constexpr int po = glyph::part_open, pc = glyph::part_close;

TForm2* window = nullptr;

// A compiled implicit formula of the given glyphs.
Tformula* compiled(const std::vector<int>& codes)
{
    Tformula* f = bench::compiled_formula(*window, codes, formula_kind::implicit);
    return f;
}

// The three curves: x² + y² = 4, xy = 1 and sin x + sin y = 0.5.
Tformula* curve(int which)
{
    switch (which) {
    case 0:
        return compiled({x_g, glyph::power, po, 2, pc, glyph::plus, y_g, glyph::power, po, 2, pc, glyph::equals, 4});
    case 1:
        return compiled({x_g, glyph::times, y_g, glyph::equals, 1});
    default:
        return compiled({glyph::sin, x_g, glyph::plus, glyph::sin, y_g, glyph::equals, 0, glyph::decimal_point, 5});
    }
}

const char* const names[] = {"x^2+y^2=4", "xy=1", "sin(x)+sin(y)=0.5"};

tpointset& new_graph(int which)
{
    // Growing without asking: no question can stop a run.
    tpointset& g = tpointset::Create(window->pointsets, window->array_initial_size, window->array_increment,
                                     window->graph_pen, true);
    g.formula = curve(which);
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    return g;
}

void empty(tpointset& g)
{
    g.x_values->clear();
    g.y_values->clear();
    g.t_values->clear();
    g.pen_status->clear();
    g.links->clear();
}

void set_up(benchmark::State& state)
{
    // Square pixels of 0.01: the plot area is the whole client area.
    window->set_client_size(1920, 1080);
    window->setup_axes(0, 0, -9.6L, 9.6L, -5.4L, 5.4L, 0, 0, 0, 0);
    window->implicit_scan_interval = static_cast<std::int32_t>(state.range(1));
}

void finish(benchmark::State& state)
{
    state.SetLabel(std::string(names[state.range(0)]) + " interval " + std::to_string(state.range(1)));
    window->pointsets.clear();
    window->implicit_scan_interval = 10;
}

void BM_Trace(benchmark::State& state)
{
    set_up(state);
    tpointset& g = new_graph(static_cast<int>(state.range(0)));
    window->canvas().pen = g.pen;
    for (auto _ : state) {
        empty(g);
        window->xy(g);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    // The circle at interval 2 beside the time it should stay within.
    if (state.range(0) == 0 && state.range(1) == 2)
        state.counters["limit_ms"] = 50;
    finish(state);
}

// The limit: four residuals per cell, the cells of the scan.
void BM_BareCorners(benchmark::State& state)
{
    set_up(state);
    tpointset& g = new_graph(static_cast<int>(state.range(0)));
    const std::int32_t interval = window->implicit_scan_interval;
    const extended hx = window->pixel_width() * interval, hy = window->pixel_height() * interval;
    std::int64_t cells = 0;
    for (auto _ : state) {
        cells = 0;
        unsigned char err = 0;
        extended sum = 0;
        for (std::int64_t j = 0; window->y_max - j * hy > window->y_min; ++j) {
            const extended top = window->y_max - j * hy, bottom = top - hy;
            for (std::int64_t i = 0; window->x_min + i * hx < window->x_max; ++i) {
                const extended left = window->x_min + i * hx, right = left + hx;
                sum += window->dfxy(g, err, left, top);
                sum += window->dfxy(g, err, left, bottom);
                sum += window->dfxy(g, err, right, top);
                sum += window->dfxy(g, err, right, bottom);
                ++cells;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(err);
    }
    state.counters["cells"] = static_cast<double>(cells);
    finish(state);
}

// x² + y² = 4, the lemniscate (x² + y²)² = 8(x² − y²), the folium
// x³ + y³ = 6xy, and x² + y² + 1 = 0, which has no points: its trace is the
// scan alone.
Tformula* goal_curve(int which)
{
    constexpr int ob = glyph::open_bracket, cb = glyph::close_bracket;
    switch (which) {
    case 0:
        return compiled({x_g, glyph::power, po, 2, pc, glyph::plus, y_g, glyph::power, po, 2, pc, glyph::equals, 4});
    case 1:
        return compiled({ob, x_g, glyph::power, po, 2, pc, glyph::plus, y_g, glyph::power, po, 2, pc, cb,
                         glyph::power, po, 2, pc, glyph::equals, 8, glyph::times, ob, x_g, glyph::power, po, 2, pc,
                         glyph::minus, y_g, glyph::power, po, 2, pc, cb});
    case 2:
        return compiled({x_g, glyph::power, po, 3, pc, glyph::plus, y_g, glyph::power, po, 3, pc, glyph::equals, 6,
                         glyph::times, x_g, glyph::times, y_g});
    default:
        return compiled({x_g, glyph::power, po, 2, pc, glyph::plus, y_g, glyph::power, po, 2, pc, glyph::plus, 1,
                         glyph::equals, 0});
    }
}

const char* const goal_names[] = {"circle", "lemniscate", "folium", "nothing"};

// The residuals of the least trace of g's points beyond the lattice: at each
// point the four of its tangent and the four of one correction.
extended least_steps(tpointset& g, const std::vector<extended>& xs, const std::vector<extended>& ys)
{
    const extended d = window->pixel_size() / 10, e = window->pixel_size() / 1000;
    unsigned char err = 0;
    extended sum = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const extended x = xs[i], y = ys[i];
        sum += window->dfxy(g, err, x, y + d) + window->dfxy(g, err, x, y - d) + window->dfxy(g, err, x - d, y) +
               window->dfxy(g, err, x + d, y);
        sum += window->dfxy(g, err, x, y + e) + window->dfxy(g, err, x, y - e) + window->dfxy(g, err, x - e, y) +
               window->dfxy(g, err, x + e, y);
    }
    return sum + err;
}

// The trace beside its limit: at intervals 1 and 2 the lattice alone, at
// the default interval the lattice and the least trace of the same points
// (the floor). lattice_ms and the trace beside it (of_lattice) stand beside
// the figures for a look across intervals; floor_ratio is the floor beside
// the lattice.
void BM_TraceBesideLattice(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::int32_t interval = static_cast<std::int32_t>(state.range(1));
    const int width = static_cast<int>(state.range(2)), height = width == 800 ? 600 : width * 9 / 16;
    window->set_client_size(width, height);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
    window->implicit_scan_interval = interval;
    tpointset& g = tpointset::Create(window->pointsets, window->array_initial_size, window->array_increment,
                                     window->graph_pen, true);
    g.formula = goal_curve(which);
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    window->canvas().pen = g.pen;

    // The scan's lattice: corner columns while a cell's left edge is below
    // x_max, corner rows while a row's top is above y_min, one more of each.
    const extended hx = window->pixel_width() * interval, hy = window->pixel_height() * interval;
    std::int64_t columns = 0, rows = 0;
    while (window->x_min + columns * hx < window->x_max)
        ++columns;
    while (window->y_max - rows * hy > window->y_min)
        ++rows;
    const auto lattice = [&] {
        unsigned char err = 0;
        extended sum = 0;
        for (std::int64_t j = 0; j <= rows; ++j) {
            const extended y = window->y_max - j * hy;
            for (std::int64_t i = 0; i <= columns; ++i)
                sum += window->dfxy(g, err, window->x_min + i * hx, y);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(err);
    };
    const auto trace = [&] {
        empty(g);
        window->xy(g);
        benchmark::DoNotOptimize(g.x_values->size);
    };
    // The points of one trace, for the floor.
    trace();
    std::vector<extended> xs, ys;
    for (std::int32_t i = 0; i < g.x_values->size; ++i) {
        xs.push_back((*g.x_values)[i]);
        ys.push_back((*g.y_values)[i]);
    }
    const bool floor = interval == 10;
    if (floor)
        bench::run_beside_limit(state, 1.3, trace, [&] {
            lattice();
            benchmark::DoNotOptimize(least_steps(g, xs, ys));
        });
    else
        bench::run_beside_limit(state, 1.3, trace, lattice);
    state.counters["points"] = static_cast<double>(xs.size());
    {
        std::int64_t times = 1;
        while (bench::seconds_of(times, lattice) < 0.02 && times < (std::int64_t{1} << 20))
            times *= 2;
        const double lattice_ms = 1e3 * bench::seconds_of(times, lattice) / static_cast<double>(times);
        const auto steps = [&] { benchmark::DoNotOptimize(least_steps(g, xs, ys)); };
        times = 1;
        while (bench::seconds_of(times, steps) < 0.02 && times < (std::int64_t{1} << 20))
            times *= 2;
        const double steps_ms = 1e3 * bench::seconds_of(times, steps) / static_cast<double>(times);
        state.counters["lattice_ms"] = lattice_ms;
        state.counters["of_lattice"] = state.counters["ms"] / lattice_ms;
        state.counters["floor_ratio"] = (lattice_ms + steps_ms) / lattice_ms;
    }
    state.SetLabel(std::string(goal_names[which]) + (floor ? " floor" : " lattice") + " interval " +
                   std::to_string(interval) + " " + std::to_string(width) + "x" + std::to_string(height));
    window->pointsets.clear();
    window->implicit_scan_interval = 10;
}

void curves(benchmark::internal::Benchmark* b)
{
    for (int which = 0; which < 3; ++which)
        for (int interval : {10, 2})
            b->Args({which, interval});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Trace)->Apply(curves);
BENCHMARK(BM_BareCorners)->Apply(curves);
BENCHMARK(BM_TraceBesideLattice)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 10}, {800, 1920, 2560}})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
// The scan alone at the default interval (its floor is the lattice).
BENCHMARK(BM_TraceBesideLattice)
    ->ArgsProduct({{3}, {10}, {800, 1920, 2560}})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::run_on_main_window(argc, argv, window); }
