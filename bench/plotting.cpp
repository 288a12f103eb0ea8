// Tracing explicit graphs and shading an inequality on the main window, each
// beside a bare loop that only evaluates the same formula at the same points.
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Glyph codes.
constexpr int gx = 80, gy = 81, eq = 49, less = 50, sin_g = 20, tan_g = 22, int_g = 66;

TForm2* window = nullptr;

// The plot area covers the whole client area of width x height pixels.
void set_view(int width, int height)
{
    window->set_client_size(width, height);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
}

// A graph of the main window with a compiled formula of the given glyphs.
tpointset& graph_of(const std::vector<int>& codes, int kind)
{
    Tformula* f = bench::compiled_formula(*window, codes, kind);
    tpointset& g = tpointset::Create(window->pointsets, window->array_initial_size, window->array_increment,
                                     window->graph_pen, true);
    g.formula = f;
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    return g;
}

void empty(tpointset& g)
{
    g.x_values->clear();
    g.y_values->clear();
    g.pen_status->clear();
    g.links->clear();
}

std::vector<int> formula_codes(int which)
{
    switch (which) {
    case 0: return {gy, eq, sin_g, gx};          // y = sin x
    case 1: return {gy, eq, tan_g, gx};          // y = tan x
    default: return {gy, eq, gx, int_g, gx};     // y = x int x (fails between whole numbers)
    }
}
const char* formula_name(int which)
{
    return which == 0 ? "y=sin(x)" : which == 1 ? "y=tan(x)" : "y=x*int(x)";
}

// The tracer with its live drawing.
void BM_Trace(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    set_view(width, width * 9 / 16);
    tpointset& g = graph_of(formula_codes(which), formula_kind::y_of_x);
    window->canvas().pen = g.pen;
    for (auto _ : state) {
        empty(g);
        window->yfx(g);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    state.SetLabel(formula_name(which));
    window->pointsets.clear();
}

// The whole plot: tracer, shading test and the second draw of the stored points.
void BM_GeneralPlot(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    set_view(width, width * 9 / 16);
    tpointset& g = graph_of(formula_codes(which), formula_kind::y_of_x);
    for (auto _ : state) {
        window->general_plot(g, 0);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.SetLabel(formula_name(which));
    window->pointsets.clear();
}

// The limit: the same evaluations, nothing stored or drawn.
void BM_BareEvaluation(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    set_view(width, width * 9 / 16);
    tpointset& g = graph_of(formula_codes(which), formula_kind::y_of_x);
    Tformula& f = *g.formula;
    const extended x0 = window->getx(0);
    const extended dx = window->getx(1) - window->getx(0);
    for (auto _ : state) {
        extended x = x0;
        int failed = 0;
        for (int i = 0; i <= width; ++i) {
            f.set_variable(variable_index::x, x);
            int err = 0;
            f.evaluate(err);
            failed += err;
            benchmark::DoNotOptimize(f.variable_value(variable_index::y));
            x += dx;
        }
        benchmark::DoNotOptimize(failed);
    }
    state.SetLabel(formula_name(which));
    window->pointsets.clear();
}

const std::vector<int> shaded = {gy, less, sin_g, gx}; // y < sin x

// Shading at spacing 1 on 1920 x 1080.
void BM_Shade(benchmark::State& state)
{
    set_view(1920, 1080);
    window->shading_spacing = 1;
    tpointset& g = graph_of(shaded, formula_kind::y_of_x);
    g.shade_dx = g.shade_dy = 0;
    for (auto _ : state)
        window->inequality_shade(g, *window->screen_canvas, false);
    state.SetLabel("y<sin(x)");
    // The time it should stay within.
    state.counters["limit_ms"] = 250;
    window->pointsets.clear();
    window->shading_spacing = 10;
}

// The limit: the relation at the same lattice points, nothing drawn.
void BM_BareRelation(benchmark::State& state)
{
    set_view(1920, 1080);
    tpointset& g = graph_of(shaded, formula_kind::y_of_x);
    Tformula& f = *g.formula;
    const int width = window->width(), height = window->height();
    for (auto _ : state) {
        int dots = 0;
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                f.set_variable(variable_index::x, window->getx(px));
                f.set_variable(variable_index::y, window->gety(py));
                int err = 0;
                dots += f.evaluate_relation(err) == false && err == 0;
            }
        benchmark::DoNotOptimize(dots);
    }
    state.SetLabel("y<sin(x)");
    window->pointsets.clear();
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1, 2})
        for (int width : {800, 1920})
            b->Args({which, width});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Trace)->Apply(sizes);
BENCHMARK(BM_GeneralPlot)->Apply(sizes);
BENCHMARK(BM_BareEvaluation)->Apply(sizes);
BENCHMARK(BM_Shade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRelation)->Unit(benchmark::kMillisecond);

} // namespace

// The window is shown, so that its drawing reaches the screen as the user's does.
int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        window->show();
        QCoreApplication::processEvents();
    });
}
