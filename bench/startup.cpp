// Start-up of the program to its main window shown, beside the limit measured the same
// way in the same run: a minimal Qt Widgets program that opens one empty window (ratio).
// A second reference, a minimal program whose window shows a menu bar and a line of text,
// pays for the font database as any program that shows text must (menus_ratio). All run
// as child processes on the offscreen platform, alternated, each timed from the start of
// the process until it ends on its own as soon as its first window has been painted and
// its event queue has emptied (startup/shown_probe.cpp is linked into each).
// BM_StartUpWithDocument: the program started with the document of 100 mixed
// graphs on its command line against started without it, alternately, on a
// screen of 1920 x 1080 (and of 2560 x 1440, where the window is 1920 x 1080):
// the time the document adds to the start-up, beside its limit.
#include "mixed_document.h"
#include "pairs.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string beside_this_program(const char* name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Seconds from starting the program (with one argument, unless empty) to its end; -1
// when it did not get to its window.
double seconds_to_shown(const std::string& program, const std::string& argument = {})
{
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>(program.c_str()), argument.empty() ? nullptr : const_cast<char*>(argument.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpToWindowShown(benchmark::State& state)
{
    const std::string kurvex = beside_this_program("startup_kurvex");
    const std::string minimal = beside_this_program("startup_minimal");
    const std::string menus = beside_this_program("startup_minimal_menus");
    // Once each untimed, so that all start from a warm file cache.
    if (seconds_to_shown(kurvex) < 0 || seconds_to_shown(minimal) < 0 || seconds_to_shown(menus) < 0) {
        state.SkipWithError("a program did not show its window");
        return;
    }
    double kurvex_total = 0, minimal_total = 0, menus_total = 0;
    for (auto _ : state) {
        const double m = seconds_to_shown(minimal);
        const double k = seconds_to_shown(kurvex);
        const double t = seconds_to_shown(menus);
        if (m < 0 || k < 0 || t < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        minimal_total += m;
        kurvex_total += k;
        menus_total += t;
    }
    const double runs = double(state.iterations());
    state.counters["kurvex_ms"] = 1e3 * kurvex_total / runs;
    state.counters["minimal_qt_ms"] = 1e3 * minimal_total / runs;
    state.counters["ratio"] = kurvex_total / minimal_total;
    state.counters["menus_qt_ms"] = 1e3 * menus_total / runs;
    state.counters["menus_ratio"] = kurvex_total / menus_total;
}

BENCHMARK(BM_StartUpToWindowShown)->Iterations(8)->Unit(benchmark::kMillisecond);

std::string document_path;    // the 100 graphs, written at the start
std::string screens_folder;   // the offscreen screen descriptions

void BM_StartUpWithDocument(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    // An offscreen screen of width x height; the main window takes 3/4 of it.
    const std::string screen = screens_folder + "/screen" + std::to_string(width) + ".json";
    std::ofstream(screen) << "{\"screens\":[{\"name\":\"main\",\"x\":0,\"y\":0,\"width\":" << width
                          << ",\"height\":" << height << ",\"logicalDpi\":96,\"logicalBpp\":32,\"dpr\":1}]}\n";
    const std::string platform = "offscreen:configfile=" + screen;
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const std::string kurvex = beside_this_program("startup_kurvex");
    if (seconds_to_shown(kurvex) < 0 || seconds_to_shown(kurvex, document_path) < 0) {
        state.SkipWithError("the program did not show its window");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    std::vector<double> with, without, added;
    bool with_first = true;
    for (auto _ : state) {
        double w = 0, wo = 0;
        if (with_first) {
            w = seconds_to_shown(kurvex, document_path);
            wo = seconds_to_shown(kurvex);
        } else {
            wo = seconds_to_shown(kurvex);
            w = seconds_to_shown(kurvex, document_path);
        }
        with_first = !with_first;
        if (w < 0 || wo < 0) {
            state.SkipWithError("the program did not show its window");
            break;
        }
        with.push_back(w);
        without.push_back(wo);
        added.push_back(w - wo);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (added.empty())
        return;
    state.counters["with_ms"] = 1e3 * bench::median(with);
    state.counters["without_ms"] = 1e3 * bench::median(without);
    state.counters["added_ms"] = 1e3 * bench::median(added);
    state.counters["added_min_ms"] = 1e3 * *std::min_element(added.begin(), added.end());
    state.counters["limit_ms"] = 200;
    state.SetLabel("screen " + std::to_string(width) + "x" + std::to_string(height));
}

BENCHMARK(BM_StartUpWithDocument)->Arg(1920)->Arg(2560)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program reads and writes its settings under the home folder; Qt's runtime folder
    // goes there too.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    screens_folder = home.path().toStdString();
    {
        // The document written by the program's own writer, on a window of its own.
        std::setlocale(LC_ALL, "C");
        int app_argc = 1;
        platform::Application app(app_argc, argv);
        TForm2 form;
        form.create();
        document_path = screens_folder + "/graphs.tl2";
        std::ofstream(document_path, std::ios::binary) << bench::mixed_graphs_document(form);
        bench::clear_document(form);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
