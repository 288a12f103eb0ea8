#pragma once

// The program of a benchmark that runs on an offscreen main window: the
// application and the window are made once; `prepare` runs before the
// benchmarks and `finish` after them, while the window still exists.

#include "app/main_window.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <functional>

namespace bench {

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
