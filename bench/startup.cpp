// Start-up of the program to its main window shown, beside the limit measured the same
// way in the same run: a minimal Qt Widgets program that opens one empty window (ratio).
// A second reference, a minimal program whose window shows a menu bar and a line of text,
// pays for the font database as any program that shows text must (menus_ratio). All run
// as child processes on the offscreen platform, alternated, each timed from the start of
// the process until it ends on its own as soon as its first window has been painted and
// its event queue has emptied (startup/shown_probe.cpp is linked into each).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string beside_this_program(const char* name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Seconds from starting the program to its end; -1 when it did not get to its window.
double seconds_to_shown(const std::string& program)
{
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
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

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program reads and writes its settings under the home folder; Qt's runtime folder
    // goes there too.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
