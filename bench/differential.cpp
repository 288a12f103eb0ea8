// Solutions of differential equations traced with their live drawing, and
// the direction field, each beside its limit: a bare loop that only
// evaluates the slope at the same points, and the drawing alone (the same
// points stored and drawn, the same strokes drawn). dy/dx = -x/y from (0, 2)
// (Runge-Kutta, four slopes a step; Euler, one), d2y/dx2 = -y from (0, 0)
// with slope 1 (Runge-Kutta, four evaluations a step: the first is shared by
// the step's direction and k1), and the field of dy/dx = x - y at
// 1920 x 1080 (one slope a lattice point).
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"
#include "platform/application.h"
#include "plotwindow/papercanvas.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Traces solutions of differential equations and a direction field, and times each beside two
// limits: the bare slope evaluations at the same points, and the drawing of those points or
// strokes alone. Each benchmark calls set_up for the client size, axes and method, builds its
// graph through circle, sine or field_equation, runs the timed loop, then calls finish. finish
// clears every graph and resets de_pointset and de_method, so each benchmark starts from the same
// window. The bare and drawing limits first run the real tracer once, untimed, so they work on
// exactly the points it stores.
constexpr int x_g = glyph::of_variable(variable_index::x), y_g = glyph::of_variable(variable_index::y);

TForm2* window = nullptr;

Tformula* compiled(const std::vector<int>& codes, int kind)
{
    Tformula* f = bench::compiled_formula(*window, codes, kind);
    return f;
}

tpointset& new_graph(Tformula* f)
{
    tpointset& g = tpointset::Create(window->pointsets, 64000, 1000, window->graph_pen, true);
    g.formula = f;
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    return g;
}

// dy/dx = -[x]/[y]: the fraction glyph between its two parts.
tpointset& circle()
{
    // Built glyph by glyph rather than through compiled, because the fraction needs a structural
    // glyph and its brackets need partner, owner and part links.
    auto* f = new Tformula(0, 0, 20, window, window, &window->variables, window);
    // Index of glyph::fraction in codes below (0 dy_dx, 1 equals, 2 minus, 3 open, 4 x, 5 close, 6
    // fraction, ...).
    constexpr int bar = 6;
    const std::vector<int> codes = {glyph::dy_dx,     glyph::equals, glyph::minus,     glyph::part_open, x_g,
                                    glyph::part_close, glyph::fraction, glyph::part_open, y_g, glyph::part_close};
    int i = 0;
    for (int code : codes)
        f->add_hyglif(i++, code == glyph::fraction ? make_structural_hyglif(static_cast<std::uint8_t>(code))
                                                   : make_hyglif(static_cast<std::uint8_t>(code)));
    f->hyglif_at(bar).part = 2;
    // Brackets 3 and 5 around x become part 1 of the fraction, and 7 and 9 around y part 2; each
    // bracket points at its partner and at the fraction as owner.
    for (const auto& [open, close, part] : {std::tuple{3, 5, 1}, std::tuple{7, 9, 2}})
        for (const auto& [at, other] : {std::pair{open, close}, std::pair{close, open}}) {
            Thyglif& g = f->hyglif_at(at);
            g.partner = other;
            g.owner = bar;
            g.part = static_cast<std::uint8_t>(part);
        }
    f->formula_kind = formula_kind::first_order_de;
    // A formula that fails to compile or cannot be evaluated aborts the run, since every timing
    // below needs an evaluable slope.
    int err = 0;
    f->compile(err);
    if (err != 0 || !f->can_evaluate()) {
        std::fprintf(stderr, "formula does not compile\n");
        std::abort();
    }
    return new_graph(f);
}

// d2y/dx2 = -y.
tpointset& sine()
{
    return new_graph(compiled({glyph::d2y_dx2, glyph::equals, glyph::minus, y_g}, formula_kind::second_order_de));
}

// dy/dx = x - y.
tpointset& field_equation()
{
    return new_graph(compiled({glyph::dy_dx, glyph::equals, x_g, glyph::minus, y_g}, formula_kind::first_order_de));
}

void set_up(int width, int height)
{
    window->set_client_size(width, height);
    // Gives 100 pixels a unit both ways: 1280 x 720 yields x in -6.4..6.4 and y in -3.6..3.6.
    const extended half_w = width / 200.0L, half_h = height / 200.0L;
    window->setup_axes(0, 0, -half_w, half_w, -half_h, half_h, 0, 0, 0, 0);
    window->show_de_no_points = false;
    // Method 1 is the Runge-Kutta case in the labels; trace_first and BM_DrawCircleEuler overwrite
    // it for Euler.
    window->de_method = 1;
}

void finish(benchmark::State& state, const char* label)
{
    state.SetLabel(label);
    window->pointsets.clear();
    // Nulled because BM_Field points de_pointset at a graph that the line above has just deleted.
    window->de_pointset = nullptr;
    window->de_method = 1;
}

// ---------------------------------------------------------------------------
// Traces

void trace_first(benchmark::State& state, int method, const char* label)
{
    set_up(1280, 720);
    window->de_method = method;
    tpointset& g = circle();
    for (auto _ : state) {
        // Each iteration traces the whole solution again from (0, 2) into g; the point count is
        // read once after the loop.
        window->new_first_diff_soln(g, true, 0, 2);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    finish(state, label);
}

void BM_CircleRungeKutta(benchmark::State& state)
{
    trace_first(state, 1, "dy/dx=-x/y RK");
}

void BM_CircleEuler(benchmark::State& state)
{
    trace_first(state, 0, "dy/dx=-x/y Euler");
}

void BM_SineSecondOrder(benchmark::State& state)
{
    set_up(1280, 720);
    tpointset& g = sine();
    for (auto _ : state) {
        // Traced from (0, 0) with starting slope 1.
        window->new_second_diff_soln(g, true, 0, 0, 1);
        benchmark::DoNotOptimize(g.x_values->size);
    }
    state.counters["points"] = g.x_values->size;
    finish(state, "y''=-y RK");
}

// The limits: per stored step, the evaluations the method makes (at the
// step's start, its middle twice and its end), nothing stored or drawn.
void bare_steps(benchmark::State& state, tpointset& g, int per_step, bool second)
{
    const Trealdata& xs = *g.x_values;
    const Trealdata& ys = *g.y_values;
    Tformula& f = *g.formula;
    // The variable that holds the slope once evaluate has run.
    const int result = second ? variable_index::d2y_dx2 : variable_index::dy_dx;
    for (auto _ : state) {
        int failed = 0;
        for (std::int32_t i = 0; i + 1 < xs.size; ++i) {
            // The four evaluation points between stored points i and i + 1: start, midpoint twice,
            // end. per_step 1 uses only the start (Euler), 4 uses all (Runge-Kutta). The midpoint
            // y is the average of the stored values, so only the cost matches the tracer.
            const extended at[4][2] = {{xs[i], ys[i]},
                                       {(xs[i] + xs[i + 1]) / 2, (ys[i] + ys[i + 1]) / 2},
                                       {(xs[i] + xs[i + 1]) / 2, (ys[i] + ys[i + 1]) / 2},
                                       {xs[i + 1], ys[i + 1]}};
            for (int k = 0; k < per_step; ++k) {
                f.set_variable(variable_index::x, at[k][0]);
                f.set_variable(variable_index::y, at[k][1]);
                if (second)
                    f.set_variable(variable_index::dy_dx, 1);
                int err = 0;
                f.evaluate(err);
                // Errors are summed and passed to DoNotOptimize so the evaluations cannot be
                // dropped.
                failed += err;
                benchmark::DoNotOptimize(f.variable_value(result));
            }
        }
        benchmark::DoNotOptimize(failed);
    }
    state.counters["points"] = xs.size;
}

void bare_first(benchmark::State& state, int method, int per_step, const char* label)
{
    set_up(1280, 720);
    window->de_method = method;
    tpointset& g = circle();
    // One untimed trace so the limit walks the same stored points as the real tracer.
    window->new_first_diff_soln(g, true, 0, 2);
    bare_steps(state, g, per_step, false);
    finish(state, label);
}

void BM_BareCircleRungeKutta(benchmark::State& state)
{
    bare_first(state, 1, 4, "dy/dx=-x/y RK");
}

void BM_BareCircleEuler(benchmark::State& state)
{
    bare_first(state, 0, 1, "dy/dx=-x/y Euler");
}

void BM_BareSineSecondOrder(benchmark::State& state)
{
    set_up(1280, 720);
    tpointset& g = sine();
    window->new_second_diff_soln(g, true, 0, 0, 1);
    bare_steps(state, g, 4, true);
    finish(state, "y''=-y RK");
}

// The drawing alone: the traced points stored again into a graph and drawn
// as the tracer draws them.
void draw_steps(benchmark::State& state, tpointset& g)
{
    // The copy joins window->pointsets, so finish deletes it with the traced graph.
    tpointset& copy = tpointset::Create(window->pointsets, 64000, 1000, window->graph_pen, true);
    platform::Canvas& canvas = window->canvas();
    const Trealdata& xs = *g.x_values;
    const Trealdata& ys = *g.y_values;
    for (auto _ : state) {
        copy.x_values->clear();
        copy.y_values->clear();
        copy.pen_status->clear();
        copy.links->clear();
        for (std::int32_t i = 0; i < xs.size; ++i) {
            int px = 0, py = 0, status = point_status::drawn;
            // put_line maps the world point to the pixel px, py and stores the point into copy.
            window->put_line(px, py, xs[i], ys[i], status, copy, false);
            (*copy.pen_status)[copy.pen_status->size - 1] = point_status::drawn;
            // The first point only moves the pen; each later one draws a line to it.
            if (i == 0)
                canvas.moveto(px, py);
            else
                canvas.lineto(px, py);
        }
        benchmark::DoNotOptimize(copy.x_values->size);
    }
    state.counters["points"] = xs.size;
}

void BM_DrawCircleRungeKutta(benchmark::State& state)
{
    set_up(1280, 720);
    tpointset& g = circle();
    window->new_first_diff_soln(g, true, 0, 2);
    draw_steps(state, g);
    finish(state, "dy/dx=-x/y RK");
}

void BM_DrawCircleEuler(benchmark::State& state)
{
    set_up(1280, 720);
    // Euler; the Runge-Kutta drawing benchmark relies on set_up leaving method 1.
    window->de_method = 0;
    tpointset& g = circle();
    window->new_first_diff_soln(g, true, 0, 2);
    draw_steps(state, g);
    finish(state, "dy/dx=-x/y Euler");
}

void BM_DrawSineSecondOrder(benchmark::State& state)
{
    set_up(1280, 720);
    tpointset& g = sine();
    window->new_second_diff_soln(g, true, 0, 0, 1);
    draw_steps(state, g);
    finish(state, "y''=-y RK");
}

// ---------------------------------------------------------------------------
// The direction field

void BM_Field(benchmark::State& state)
{
    set_up(1920, 1080);
    window->tangent_field_spacing = static_cast<std::int32_t>(state.range(0));
    tpointset& g = field_equation();
    window->de_pointset = &g;
    for (auto _ : state)
        window->dydxfxy(g, false, true, *window->screen_canvas);
    window->tangent_field_spacing = 20;
    finish(state, "dy/dx=x-y");
}

// The limit: the slope at every lattice point, nothing drawn.
void BM_BareField(benchmark::State& state)
{
    set_up(1920, 1080);
    const std::int32_t s = static_cast<std::int32_t>(state.range(0));
    tpointset& g = field_equation();
    Tformula& f = *g.formula;
    // World width of s pixels: at 100 pixels a unit and s = 20, gx = 0.2, giving about 97 columns
    // from -9.6 to 9.6. The inner loop walks down from y_top, so it needs gy below zero, as screen
    // y grows while world y falls.
    const extended gx = window->getx(s) - window->getx(0);
    const extended gy = window->gety(s) - window->gety(0);
    for (auto _ : state) {
        int failed = 0;
        for (std::int32_t i = 0; window->x_left + i * gx <= window->x_right; ++i)
            for (std::int32_t j = 0; window->y_top + j * gy >= window->y_bottom; ++j) {
                f.set_variable(variable_index::x, window->x_left + i * gx);
                f.set_variable(variable_index::y, window->y_top + j * gy);
                int err = 0;
                f.evaluate(err);
                failed += err;
                benchmark::DoNotOptimize(f.variable_value(variable_index::dy_dx));
            }
        benchmark::DoNotOptimize(failed);
    }
    finish(state, "dy/dx=x-y");
}

// The drawing alone: the same strokes, from their world end points mapped to
// the screen and drawn; the slopes are evaluated before the timing.
void BM_DrawField(benchmark::State& state)
{
    set_up(1920, 1080);
    const std::int32_t s = static_cast<std::int32_t>(state.range(0));
    tpointset& g = field_equation();
    const extended gx = window->getx(s) - window->getx(0);
    const extended gy = window->gety(s) - window->gety(0);
    const extended pw = window->pixel_width(), ph = window->pixel_height();
    struct Ends {
        extended x1, y1, x2, y2;
    };
    std::vector<Ends> strokes;
    for (std::int32_t i = 0; window->x_left + i * gx <= window->x_right; ++i)
        for (std::int32_t j = 0; window->y_top + j * gy >= window->y_bottom; ++j) {
            const extended x = window->x_left + i * gx, y = window->y_top + j * gy;
            int err = 0;
            // Slopes come from the same grad_calc routine before the timing, so the loop times
            // only the mapping and drawing.
            const extended m = window->grad_calc(g, err, x, y);
            // vx makes each half stroke s/2 pixels long on screen: its pixel length is vx *
            // sqrt(1/pw^2 + m^2/ph^2). With m = 0, pw = 0.01 and s = 20, vx = 0.1, a stroke 20
            // pixels wide.
            const extended vx = s / (2 * std::sqrt(1 / (pw * pw) + m * m / (ph * ph))), vy = m * vx;
            strokes.push_back({x - vx, y - vy, x + vx, y + vy});
        }
    Tpapercanvas& surface = *window->screen_canvas;
    const platform::Pen& pen = window->tangent_field_pen;
    for (auto _ : state) {
        surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
        for (const Ends& e : strokes) {
            int out = 0;
            // The out flag is passed but not read; strokes reaching past the edge are still drawn.
            surface.moveto(window->screenx(e.x1, out), window->screeny(e.y1, out));
            surface.lineto(window->screenx(e.x2, out), window->screeny(e.y2, out));
        }
    }
    state.counters["strokes"] = static_cast<double>(strokes.size());
    finish(state, "dy/dx=x-y");
}

BENCHMARK(BM_CircleRungeKutta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCircleRungeKutta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCircleRungeKutta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircleEuler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCircleEuler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCircleEuler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SineSecondOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSineSecondOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSineSecondOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Field)->Arg(20)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareField)->Arg(20)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawField)->Arg(20)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace

// No prepare step is given: each benchmark sets its own size and axes through set_up.
int main(int argc, char** argv) { return bench::run_on_main_window(argc, argv, window); }
