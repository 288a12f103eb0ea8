#pragma once

// The program of a benchmark that runs on an offscreen main window: the
// application and the window are made once; `prepare` runs before the
// benchmarks and `finish` after them, while the window still exists.

#include "app/main_window.h"
#include "app/point_arrays.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// A formula of the given glyph codes on the window, compiled; a benchmark
// whose formula does not compile stops at once.
inline Tformula* compiled_formula(TForm2& window, const std::vector<int>& codes, int kind)
{
    auto* f = new Tformula(0, 0, 20, &window, &window, &window.variables, &window);
    int i = 0;
    for (int code : codes)
        f->add_hyglif(i++, make_hyglif(static_cast<std::uint8_t>(code)));
    f->formula_kind = static_cast<std::uint8_t>(kind);
    int err = 0;
    f->compile(err);
    if (err != 0 || !f->can_evaluate()) {
        std::fprintf(stderr, "formula does not compile\n");
        std::abort();
    }
    return f;
}

// A graph of y = sin x on the window holding `samples` samples spread
// evenly over start .. start + 12, with a snapshot of the window's variables.
inline tpointset& sine_graph(TForm2& window, int samples, extended start = -6)
{
    constexpr int gx = 80, gy = 81, eq = 49, sin_g = 20; // glyph codes
    Tformula* f = compiled_formula(window, {gy, eq, sin_g, gx}, formula_kind::y_of_x);
    tpointset& g = tpointset::Create(window.pointsets, samples, 100, window.graph_pen, true);
    g.formula = f;
    g.var_snapshot = std::make_unique<Trealdata>(0, 0, 0, 10, true);
    for (int i = 0; i < window.variables.count(); ++i)
        g.var_snapshot->add(window.variables[i].get_value());
    for (int i = 0; i < samples; ++i) {
        const extended x = start + 12.0L * i / (samples - 1);
        g.x_values->add(x);
        g.y_values->add(std::sin(x));
        g.t_values->add(0);
        g.pen_status->add(i == 0 ? point_status::pen_up : point_status::drawn);
        g.links->add(i == 0 ? point_link::first : i == samples - 1 ? point_link::last : point_link::ordinary);
    }
    return g;
}

inline int run_on_main_window(int argc, char** argv, TForm2*& window, const std::function<void()>& prepare = {},
                              const std::function<void()>& finish = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C");
    platform::Application app(argc, argv);
    TForm2 form;
    form.create();
    window = &form;
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    int status = 1;
    if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    if (finish)
        finish();
    window = nullptr;
    return status;
}

} // namespace bench
