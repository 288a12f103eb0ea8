// Tracing the circle x = cos t, y = sin t as a parametric pair and the polar
// curve R = 2 + sin 5 theta on the main window, with their live drawing, each
// beside a bare loop that only evaluates the same formulas at the same
// parameters.
#include "main_window_bench.h"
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

constexpr int x_g = glyph::of_variable(variable_index::x), y_g = glyph::of_variable(variable_index::y),
              R_g = glyph::of_variable(variable_index::R), theta_g = glyph::of_variable(variable_index::theta),
              t_g = glyph::of_variable(variable_index::t);

// Every helper below dereferences this pointer, so all of them depend on main having passed it
// through bench::run_on_main_window before any benchmark body runs.
TForm2* window = nullptr;

// A compiled formula of the given glyphs; brackets are pairs of indices.
Tformula* compiled(const std::vector<int>& codes, int kind, const std::vector<std::pair<int, int>>& brackets = {})
{
    auto* f = new Tformula(0, 0, 20, window, window, &window->variables, window);
    int i = 0;
    // Each glyph is added at the next index, so a glyph's position in codes is its index in the
    // formula, and bracket pairs are given in those positions: in rose, {5, 8} are the
    // open_bracket and close_bracket entries of its code list.
    for (int code : codes)
        f->add_hyglif(i++, make_hyglif(static_cast<std::uint8_t>(code)));
    // Each bracket is linked to the other in both directions.
    for (const auto& [open, close] : brackets) {
        f->hyglif_at(open).partner = close;
        f->hyglif_at(close).partner = open;
    }
    f->formula_kind = static_cast<std::uint8_t>(kind);
    int err = 0;
    f->compile(err);
    // Either a compile error or a formula that cannot be evaluated ends the whole run, so nothing
    // is ever timed on a broken graph.
    if (err != 0 || !f->can_evaluate()) {
        std::fprintf(stderr, "formula does not compile\n");
        std::abort();
    }
    return f;
}

tpointset& new_graph(Tformula* f)
{
    // The new pointset is added to the window's pointsets and sized from array_initial_size, which
    // set_up takes from the benchmark argument, so set_up must run before any graph is made.
    tpointset& g = tpointset::Create(window->pointsets, window->array_initial_size, window->array_increment,
                                     window->graph_pen, true);
    g.formula = f;
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    return g;
}

// x = cos t, y = sin t over 0 .. 2 pi.
tpointset& circle_pair()
{
    tpointset& first = new_graph(compiled({x_g, glyph::equals, glyph::cos, t_g}, formula_kind::parametric_x));
    tpointset& second = tpointset::CreatePartner(window->pointsets, window->graph_pen);
    second.formula = compiled({y_g, glyph::equals, glyph::sin, t_g}, formula_kind::parametric_y);
    // The pair is linked both ways: the x graph points to its partner and the y graph back to the
    // first of the pair.
    first.partner = &second;
    second.first_of_pair = &first;
    // The bare circle loop steps over exactly this t_min .. t_max range of the first graph.
    first.t_min = 0;
    first.t_max = window->theta_max;
    return first;
}

// R = 2 + sin(5 theta).
tpointset& rose()
{
    return new_graph(compiled({R_g, glyph::equals, 2, glyph::plus, glyph::sin, glyph::open_bracket, 5, theta_g,
                               glyph::close_bracket},
                              formula_kind::polar_R, {{5, 8}}));
}

// Clearing every array at the start of each iteration means each timed trace starts from nothing,
// and the points counter read after the loop counts a single trace.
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
    // The program's own view on a window of 1280 x 720.
    window->set_client_size(1280, 720);
    window->setup_axes(10, 64, -6, 6, -4, 4, -10, -29, 0, 15);
    // The argument, 1600 or 64000, also sets the bare loops' step count: 1600 gives 1580 steps.
    window->array_initial_size = static_cast<std::int32_t>(state.range(0));
    window->check_loops = false;
}

void finish(benchmark::State& state, const char* label)
{
    state.SetLabel(label);
    // Dropping the graphs and restoring 1600 leaves the window as the next benchmark expects it.
    window->pointsets.clear();
    window->array_initial_size = 1600;
}

// The tracers with their live drawing.
void BM_TraceCircle(benchmark::State& state)
{
    set_up(state);
    tpointset& g = circle_pair();
    // The canvas takes the graph's pen before the loop, so the live drawing inside the trace uses
    // it.
    window->canvas().pen = g.pen;
    for (auto _ : state) {
        empty(g);
        window->xyft(g);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    finish(state, "x=cos(t),y=sin(t)");
}

void BM_TraceRose(benchmark::State& state)
{
    set_up(state);
    tpointset& g = rose();
    window->canvas().pen = g.pen;
    for (auto _ : state) {
        empty(g);
        window->rfq(g);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    finish(state, "R=2+sin(5q)");
}

// The limits: the same evaluations at the same parameters, nothing stored or drawn.
void BM_BareCircle(benchmark::State& state)
{
    set_up(state);
    tpointset& g = circle_pair();
    Tformula& fx = *g.formula;
    Tformula& fy = *g.partner->formula;
    // With 1600 the step is (t_max - t_min) / 1580.
    const std::int32_t steps = window->array_initial_size - 20;
    const extended step = (g.t_max - g.t_min) / steps;
    for (auto _ : state) {
        extended t = g.t_min;
        int failed = 0;
        // i runs from 0 through steps + 1, so each formula is evaluated steps + 2 times (1582 for
        // 1600), the last at t_min + (steps + 1) step.
        for (std::int32_t i = 0; i <= steps + 1; ++i) {
            fx.set_variable(variable_index::t, t);
            fy.set_variable(variable_index::t, t);
            int err = 0;
            fx.evaluate(err);
            failed += err;
            fy.evaluate(err);
            failed += err;
            // Reading both results keeps the evaluations from being optimized away.
            benchmark::DoNotOptimize(fx.variable_value(variable_index::x));
            benchmark::DoNotOptimize(fy.variable_value(variable_index::y));
            t += step;
        }
        benchmark::DoNotOptimize(failed);
    }
    finish(state, "x=cos(t),y=sin(t)");
}

void BM_BareRose(benchmark::State& state)
{
    set_up(state);
    tpointset& g = rose();
    Tformula& f = *g.formula;
    const std::int32_t steps = window->array_initial_size - 20;
    // The rose steps over the window's theta_min .. theta_max, not over a range stored on the
    // graph.
    const extended step = (window->theta_max - window->theta_min) / steps;
    for (auto _ : state) {
        extended theta = window->theta_min;
        int failed = 0;
        for (std::int32_t i = 0; i <= steps + 1; ++i) {
            f.set_variable(variable_index::theta, theta);
            int err = 0;
            f.evaluate(err);
            failed += err;
            benchmark::DoNotOptimize(f.variable_value(variable_index::R));
            theta += step;
        }
        benchmark::DoNotOptimize(failed);
    }
    finish(state, "R=2+sin(5q)");
}

void sizes(benchmark::internal::Benchmark* b)
{
    // Each benchmark is run once at 1600 and once at 64000, reported in microseconds.
    b->Arg(1600)->Arg(64000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TraceCircle)->Apply(sizes);
BENCHMARK(BM_BareCircle)->Apply(sizes);
BENCHMARK(BM_TraceRose)->Apply(sizes);
BENCHMARK(BM_BareRose)->Apply(sizes);

} // namespace

int main(int argc, char** argv) { return bench::run_on_main_window(argc, argv, window); }
