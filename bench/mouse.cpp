// One mouse move over a picture of 1 000 boxes (100 value boxes of dummy
// variables used by 50 graphs, the 50 formula labels and 850 labels) and
// 10 000 scatter points, none of them under the pointer, beside the limit:
// the bare rectangle test over the same boxes and the distance test over the
// same points.
#include "app/box_var.h"
#include "main_window_bench.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/application.h"
#include "tools/label_boxes.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int variable_count = 100;
constexpr int graph_count = 50;
constexpr int label_count = 850;
constexpr int scatter_count = 10000;
constexpr int first = variable_index::first_dummy;

TForm2* window = nullptr;

// The pointer: in no box and more than 5 pixels from every scatter point.
constexpr int move_x = 400, move_y = 317;

// Graph k: y = v(k) x + v(k + 50).
void make_graph(int k)
{
    auto* f = new Tformula(0, 0, 20, window, window, &window->variables, window);
    int i = 0;
    for (int code : {int(glyph::variable_0 + variable_index::y), int(glyph::equals), glyph::variable_0 + first + k,
                     int(glyph::variable_0 + variable_index::x), int(glyph::plus),
                     glyph::variable_0 + first + graph_count + k})
        f->add_hyglif(i++, make_hyglif(static_cast<std::uint8_t>(code)));
    f->formula_kind = formula_kind::y_of_x;
    int err = 0;
    f->compile(err);
    if (err != 0 || !f->can_evaluate()) {
        std::fprintf(stderr, "formula does not compile\n");
        std::abort();
    }
    f->box = Tbox(20 + 10 * k, 20, 60, 20);
    f->box.tag = window->next_tag++;
    tpointset& g = tpointset::Create(window->pointsets, 10, 10, window->graph_pen, true);
    g.formula = f;
}

// Everything away from the pointer: boxes in the top rows, points in the
// left half.
void build()
{
    for (int k = 0; k < variable_count; ++k) {
        std::string name = "v";
        name += std::to_string(k);
        Tbox_var::Create(window->variables, name, false, variable_kind::dummy, 1, 20 + 7 * k, 60, *window);
    }
    for (int k = 0; k < graph_count; ++k)
        make_graph(k);
    for (int i = 0; i < label_count; ++i) {
        const extended x = window->getx(20 + (i % 100) * 7), y = window->gety(100 + (i / 100) * 20);
        const int left = 20 + (i % 100) * 7, top = 100 + (i / 100) * 20;
        Tbox* box = nullptr;
        switch (i % 3) {
        case 0:
            box = &Tbox_coord::Create(window->coords, x, y, *window, window->next_tag).box;
            break;
        case 1:
            box = &Tbox_area::Create(window->areas, 1, x, y, *window, window->next_tag).box;
            break;
        default:
            box = &Tbox_angle::Create(window->angles, 1, 0, 1, x, y, *window, window->next_tag).box;
            break;
        }
        *box = Tbox(left, top, 40, 16);
        box->tag = window->next_tag++;
    }
    for (int i = 0; i < scatter_count; ++i) {
        window->scatter_x->add(window->getx(10 + (i % 100) * 3));
        window->scatter_y->add(window->gety(300 + (i / 100) * 2));
    }
    int kind = -1, index = -1;
    if (window->find_box(kind, index, move_x, move_y) || window->close_scatter(move_x, move_y, 5) != -1) {
        std::fprintf(stderr, "the pointer is over something\n");
        std::abort();
    }
    if (!window->find_box(kind, index, 20 + 7 * 3 + 1, 61) || kind != TForm2::box_kind::variable_value) {
        std::fprintf(stderr, "a value box is not found\n");
        std::abort();
    }
}

void BM_MouseMove(benchmark::State& state)
{
    for (auto _ : state)
        window->FormMouseMove(0, move_x, move_y);
    state.counters["boxes"] = double(window->z_order_boxes().size());
}

// The limit: every box's rectangle tested, every scatter point measured.
void BM_BareTests(benchmark::State& state)
{
    std::vector<TForm2::Tz_box> boxes = window->z_order_boxes();
    for (auto _ : state) {
        int hits = 0;
        for (const TForm2::Tz_box& b : boxes)
            hits += b.box->contains(move_x, move_y);
        std::int64_t nearest = 25;
        for (std::int32_t i = 0; i < window->scatter_x->size; ++i) {
            int out = 0;
            const std::int64_t dx = window->screenx((*window->scatter_x)[i], out) - move_x;
            const std::int64_t dy = window->screeny((*window->scatter_y)[i], out) - move_y;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["boxes"] = double(boxes.size());
}

// The parts of a move: the box search and the scatter search.
void BM_FindBox(benchmark::State& state)
{
    int kind = -1, index = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(window->find_box(kind, index, move_x, move_y));
}

void BM_CloseScatter(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(window->close_scatter(move_x, move_y, 5));
}

BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloseScatter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, window, [] {
        window->set_client_size(800, 600);
        window->setup_axes(0, 0, -6, 6, -4, 4, 0, 0, 0, 0);
        build();
    }, [] {
        window->pointsets.clear();
        window->coords.clear();
        window->areas.clear();
        window->angles.clear();
    });
}
