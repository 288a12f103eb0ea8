#pragma once

// The program of a benchmark that runs on an offscreen main window: the
// application and the window are made once; `prepare` runs before the
// benchmarks and `finish` after them, while the window still exists.

#include "app/main_window.h"
#include "formula/formula.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
