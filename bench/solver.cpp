// Intersection solves on traced graphs in the default ranges on 800 x 600
// pixels: the fast search and, where it fails, the fallback (no boxes), each
// beside the bare cost of computing as many points between samples as the
// solve computed, on the same graphs.
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"
#include "platform/application.h"
#include "plotwindow/lines.h"
#include "tools/solver.h"
#include "tools/tangent.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int x_g = glyph::of_variable(variable_index::x), y_g = glyph::of_variable(variable_index::y);
constexpr int po = glyph::part_open, pc = glyph::part_close, eq = glyph::equals;

TForm2* window = nullptr;

Tformula* compiled(const std::vector<int>& codes, int kind)
{
    Tformula* f = bench::compiled_formula(*window, codes, kind);
    return f;
}

// A traced graph of the formula; its line reference.
std::int32_t trace(const std::vector<int>& codes, int kind = formula_kind::y_of_x)
{
    window->new_pointset(compiled(codes, kind), nullptr, window->graph_pen);
    return window->pointsets.count() - 1;
}

// The line y = c; its line reference once every graph exists.
std::int32_t level_line(extended c)
{
    Ttangent::CreateAxis(window->tangents, 0, c, 1, c, window->tangent_pen, *window);
    return window->tangents.count() - 1;
}

struct Tcase {
    const char* name;
    std::int32_t ref1, ref2, seg1, seg2;
    bool fallback_only;
};
std::vector<Tcase> cases;

// The segment of graph g nearest to (x, y), as a click there picks it.
std::int32_t clicked(std::int32_t g, extended x, extended y)
{
    int out = 0;
    std::int32_t seg = 0;
    extended dist = 0;
    window->pointsets[g].nearest_segment(seg, dist, window->screenx(x, out), window->screeny(y, out), *window);
    return seg;
}

void make_cases()
{
    window->set_client_size(800, 600);
    window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
    const std::int32_t sine = trace({y_g, eq, glyph::sin, x_g});
    const std::int32_t cosine = trace({y_g, eq, glyph::cos, x_g});
    const std::int32_t square = trace({y_g, eq, x_g, glyph::power, po, 2, pc});
    const std::int32_t cubic = trace({y_g, eq, x_g, glyph::power, po, 3, pc, glyph::minus, x_g});
    // y = x^2 + 0.001: within a pixel of the x axis without meeting it.
    const std::int32_t near_miss =
        trace({y_g, eq, x_g, glyph::power, po, 2, pc, glyph::plus, 0, glyph::decimal_point, 0, 0, 1});
    const std::int32_t circle = trace({x_g, glyph::power, po, 2, pc, glyph::plus, y_g, glyph::power, po, 2, pc, eq, 4},
                                      formula_kind::implicit);
    const std::int32_t n = window->pointsets.count();
    const std::int32_t x_axis = n + 1;
    const std::int32_t half = n + level_line(0.5L);
    const std::int32_t one = n + level_line(1);
    cases = {
        {"sin x, cos x", sine, cosine, clicked(sine, 0.6L, 0.56L), clicked(cosine, 0.9L, 0.62L), false},
        {"x^2, x axis (touching)", square, x_axis, clicked(square, 0.3L, 0.09L), 0, false},
        {"x^2, x axis, fallback alone", square, x_axis, clicked(square, 0.3L, 0.09L), 0, true},
        {"x^2+0.001, x axis (near miss, code 186)", near_miss, x_axis, clicked(near_miss, 0.3L, 0.09L), 0, false},
        {"x^3-x, y=0.5", cubic, half, clicked(cubic, 1.3L, 0.9L), 0, false},
        {"x^2+y^2=4, y=1", circle, one, clicked(circle, 1.7L, 1), 0, false},
    };
}

struct Tresult {
    bool ok = false;
    std::int32_t code = 0;
    std::int32_t end1 = 0, end2 = 0;
};

// The solve as the tools run it, without its boxes or contact rule.
Tresult run(const Tcase& c)
{
    Tresult r;
    extended x = 0, y = 0, f1 = 0, f2 = 0;
    Tymxc l1, l2;
    if (!c.fallback_only)
        window->find_solution_with_ymxc(x, y, r.end1, r.end2, l1, l2, f1, f2, c.ref1, c.ref2, c.seg1, c.seg2, r.ok);
    if (!r.ok)
        window->safe_find_solution_with_ymxc(x, y, r.end1, r.end2, l1, l2, f1, f2, c.ref1, c.ref2, c.seg1, c.seg2,
                                             r.ok, r.code);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    return r;
}

void BM_Solve(benchmark::State& state)
{
    const Tcase& c = cases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    Tresult r;
    std::int64_t points = 0;
    for (auto _ : state) {
        const std::int64_t before = solve_points_between;
        r = run(c);
        points = solve_points_between - before;
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["ok"] = r.ok;
    state.counters["code"] = r.code;
}

// The limit: as many points between samples as the solve computed, on the
// segments where it ended, at fractions spread over them.
void BM_BarePoints(benchmark::State& state)
{
    const Tcase& c = cases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const std::int64_t before = solve_points_between;
    const Tresult r = run(c);
    const std::int64_t points = solve_points_between - before;
    const std::int32_t n = window->pointsets.count();
    tpointset* graphs[2] = {c.ref1 < n ? &window->pointsets[c.ref1] : nullptr,
                            c.ref2 < n ? &window->pointsets[c.ref2] : nullptr};
    const std::int32_t ends[2] = {r.end1, r.end2};
    const int graph_count = (graphs[0] ? 1 : 0) + (graphs[1] ? 1 : 0);
    const std::int64_t each = points / graph_count;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            if (!graphs[i])
                continue;
            for (std::int64_t k = 0; k < each; ++k) {
                extended x = 0, y = 0;
                int err = 0;
                graphs[i]->eval_between(x, y, ends[i], 0.25L + 0.5L * static_cast<extended>(k) / each, err);
                benchmark::DoNotOptimize(x);
                benchmark::DoNotOptimize(y);
            }
        }
    }
    state.counters["points"] = static_cast<double>(each * graph_count);
}

void all_cases(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < 6; ++i)
        b->Arg(i);
}

BENCHMARK(BM_Solve)->Apply(all_cases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePoints)->Apply(all_cases)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        make_cases();
    }, [] {
        window->pointsets.clear();
    });
}
