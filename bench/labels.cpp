// A full box paint of 500 coordinate, 500 area, 500 length and 500 angle
// labels on the screen canvas, beside the limit: the bare text drawing of the
// same strings in the same font at the same places.
#include "main_window_bench.h"
#include "app/main_window.h"
#include "platform/application.h"
#include "plotwindow/papercanvas.h"
#include "tools/label_boxes.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <clocale>
#include <cstdlib>
#include <vector>

namespace {

constexpr int labels_of_each_kind = 500;

TForm2* window = nullptr;

// Reproducible points over the view (x -6 .. 6, y -4 .. 4).
struct Points {
    // A linear congruential step: the unsigned product wraps modulo 2^32, and the top 24 bits of
    // the state, divided by 2^24, give a fraction in [0, 1) that is scaled into [low, high). A
    // fresh Points always starts from the same seed, so each call to fill_labels repeats the same
    // places.
    unsigned s = 12345;
    extended next(extended low, extended high)
    {
        s = s * 1664525u + 1013904223u;
        return low + (high - low) * extended(s >> 8) / extended(1u << 24);
    }
};

// Both benchmarks build their labels here, so the painted run and the bare-text run see the same
// set.
void fill_labels()
{
    // Clearing first keeps repeated calls from piling labels onto those of an earlier benchmark.
    window->coords.clear();
    window->areas.clear();
    window->angles.clear();
    Points p;
    for (int i = 0; i < labels_of_each_kind; ++i) {
        Tbox_coord& c = Tbox_coord::Create(window->coords, p.next(-5.5L, 5.5L), p.next(-3.5L, 3.5L), *window,
                                           window->next_tag);
        // Every other coordinate label is polar, so both kinds of coordinate text are painted.
        c.polar = i % 2 == 1;
        Tbox_area::Create(window->areas, p.next(0, 100), p.next(-5.5L, 5.5L), p.next(-3.5L, 3.5L), *window,
                          window->next_tag);
        // Lengths go into the same list as areas and are told apart by is_length below.
        Tbox_area::CreateLength(window->areas, p.next(0, 10), p.next(-5.5L, 5.5L), p.next(-3.5L, 3.5L), *window,
                                window->next_tag);
        const extended t1 = p.next(0, 6), t2 = p.next(0, 6);
        Tbox_angle::Create(window->angles, p.next(0, 6), t1, t2, p.next(-5, 5), p.next(-3, 3), *window,
                           window->next_tag);
    }
}

void BM_PaintAllLabelBoxes(benchmark::State& state)
{
    fill_labels();
    for (auto _ : state)
        window->draw_all_boxes(*window->screen_canvas);
    // The areas list holds both areas and lengths, so this counts 500 + 1000 + 500 = 2000.
    state.counters["labels"] = window->coords.count() + window->areas.count() + window->angles.count();
}

// The limit: each label's text drawn once in its font at its box, nothing else.
void BM_LabelTextsAlone(benchmark::State& state)
{
    fill_labels();
    // This paint is untimed; it gives each box the place and text that the loop below reads from
    // box.left, box.top and text().
    window->draw_all_boxes(*window->screen_canvas);  // texts and places as painted
    struct Text {
        int left, top, height;
        QString text;
    };
    std::vector<Text> texts;
    for (int i = 0; i < window->coords.count(); ++i) {
        const Tbox_coord& c = window->coords[i];
        texts.push_back({c.box.left, c.box.top, window->coordinate_font_height, c.text()});
    }
    for (int i = 0; i < window->areas.count(); ++i) {
        const Tbox_area& a = window->areas[i];
        texts.push_back({a.box.left, a.box.top, a.is_length ? window->length_font_height : window->area_font_height,
                         a.text()});
    }
    for (int i = 0; i < window->angles.count(); ++i) {
        const Tbox_angle& g = window->angles[i];
        texts.push_back({g.box.left, g.box.top, window->angle_font_height, g.text()});
    }
    Tpapercanvas& surface = *window->screen_canvas;
    for (auto _ : state) {
        for (const Text& t : texts) {
            // The font is set before every text, as each label brings its own size, so that cost
            // stays in the limit.
            surface.set_font(label_font_name, t.height, platform::fsBold, platform::clBlack);
            surface.textout(t.left + 1, t.top + 1, t.text);
        }
    }
    state.counters["labels"] = static_cast<double>(texts.size());
}

BENCHMARK(BM_PaintAllLabelBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelTextsAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The client size and plot size are set once before any benchmark; the clearing runs after all
    // of them, while the window still exists.
    return bench::run_on_main_window(argc, argv, window, [] {
        window->set_client_size(800, 600);
        window->compute_plot_size();
    }, [] {
        window->coords.clear();
        window->areas.clear();
        window->angles.clear();
    });
}
