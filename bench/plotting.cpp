// Tracing explicit graphs and shading an inequality on the main window, each
// beside a bare loop that only evaluates the same formula at the same points.
// BM_ShadeBesideRelation: y < sin x, x² + y² < 4 and R < 2 + sin 3θ shaded at
// spacing 1 and at the default spacing on 1920 x 1080 and 2560 x 1440, beside
// the limit measured in the same run: the relation at every lattice point
// (the point's x and y, or R and θ, set from coordinates mapped once per
// column and row), nothing drawn (pairs of alternating repetitions); and
// y < sum_{k=1}^{2000} sin(kx)/(kk) at the default spacing on 1440 x 810.
#include "main_window_bench.h"
#include "pairs.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "mathlib/maths95.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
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

// The three inequalities of the shading goal.
const char* const shade_names[] = {"y<sin(x)", "x^2+y^2<4", "R<2+sin(3q)", "y<sum_{k=1}^{2000} sin(kx)/(kk)"};

tpointset& shaded_graph(int which)
{
    constexpr int R_g = 82, theta_g = 83, po = glyph::part_open, pc = glyph::part_close;
    constexpr int ob = glyph::open_bracket, cb = glyph::close_bracket;
    switch (which) {
    case 0: return graph_of(shaded, formula_kind::y_of_x);
    case 1:
        return graph_of({gx, glyph::power, po, 2, pc, glyph::plus, gy, glyph::power, po, 2, pc, less, 4},
                        formula_kind::implicit);
    case 2:
        return graph_of({R_g, less, 2, glyph::plus, sin_g, ob, 3, glyph::times, theta_g, cb}, formula_kind::polar_R);
    default: {
        // A teacher's Fourier series: y < sum_{k=1}^{2000} sin(kx) / (k k).
        constexpr int k_g = 92;
        return graph_of({gy, less, glyph::sum, po, k_g, eq, 1, pc, po, 2, 0, 0, 0, pc, ob, po, sin_g, ob, k_g, gx,
                         cb, pc, glyph::fraction, po, k_g, k_g, pc, cb},
                        formula_kind::y_of_x);
    }
    }
}

void BM_ShadeBesideRelation(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int spacing = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2));
    set_view(width, width * 9 / 16);
    window->shading_spacing = spacing;
    tpointset& g = shaded_graph(which);
    g.shade_dx = g.shade_dy = 0;
    Tformula& f = *g.formula;
    const bool polar = f.formula_kind == formula_kind::polar_R;
    bench::run_beside_limit(
        state, 1.1,
        [&] {
            // Each paint as the first after a plot: a shading the wait cut is redone.
            g.cut_shading.reset();
            window->inequality_shade(g, *window->screen_canvas, false);
        },
        [&] {
            std::vector<extended> xs;
            for (int px = 0; px < window->width(); px += spacing)
                xs.push_back(window->getx(px));
            int dots = 0;
            for (int py = 0; py < window->height(); py += spacing) {
                const extended y = window->gety(py);
                for (const extended x : xs) {
                    int err = 0;
                    if (polar) {
                        const extended theta = polar_angle(err, x, y);
                        if (err != 0)
                            continue;
                        f.set_variable(variable_index::R, std::hypot(x, y));
                        f.set_variable(variable_index::theta, theta);
                    } else {
                        f.set_variable(variable_index::x, x);
                        f.set_variable(variable_index::y, y);
                    }
                    dots += f.evaluate_relation(err) == false && err == 0;
                }
            }
            benchmark::DoNotOptimize(dots);
        });
    state.SetLabel(std::string(shade_names[which]) + " spacing " + std::to_string(spacing) + " " +
                   std::to_string(width) + "x" + std::to_string(width * 9 / 16));
    window->pointsets.clear();
    window->shading_spacing = 10;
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
BENCHMARK(BM_ShadeBesideRelation)
    ->ArgsProduct({{0, 1, 2}, {1, 10}, {1920, 2560}})
    ->Args({3, 10, 1440})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The window is shown, so that its drawing reaches the screen as the user's does.
int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        window->show();
        QCoreApplication::processEvents();
    });
}
