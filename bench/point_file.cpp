// Reading and writing a point file of 64 000 points; beside it, the bare
// format and parse of the same 128 000 reals, the floor any reader of the
// 23-character form stands on.
#include "app/point_arrays.h"
#include "mathlib/text_values.h"
#include "scatter/point_file.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Two reals per point, so 128 000 values are written, formatted or parsed per iteration.
constexpr int point_count = 64000;

struct Points {
    Trealdata x{0, 0, point_count, 1, false};
    Trealdata y{0, 0, point_count, 1, false};
    // Point i has x = 0.37 i - 1000 and y = 0.001 i² - 7.5; i = 1000 gives x = -630 and y = 992.5.
    Points()
    {
        for (int i = 0; i < point_count; ++i) {
            x.add(i * 0.37L - 1000);
            y.add(1e-3L * i * i - 7.5L);
        }
    }
};

const Points& points()
{
    // The static is built on the first call only, and every later call returns the same points.
    static const Points p;
    return p;
}

std::string written()
{
    std::ostringstream out;
    // The text is produced once, so the reading benchmark times only the parse.
    write_points(out, points().x, points().y, point_count);
    return out.str();
}

void BM_write_points(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out;
        write_points(out, points().x, points().y, point_count);
        benchmark::DoNotOptimize(out.str().size());
    }
    // Items count points, not single reals.
    state.SetItemsProcessed(state.iterations() * point_count);
}

void BM_format_reals(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t n = 0;
        for (int i = 0; i < point_count; ++i) {
            n += real_to_text(points().x[i]).size();
            n += real_to_text(points().y[i]).size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * point_count);
}

void BM_read_points(benchmark::State& state)
{
    const std::string text = written();
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(read_points(in).x.size());
    }
    state.SetItemsProcessed(state.iterations() * point_count);
}

void BM_parse_reals(benchmark::State& state)
{
    std::vector<std::string> tokens;
    for (int i = 0; i < point_count; ++i) {
        tokens.push_back(real_to_text(points().x[i]));
        tokens.push_back(real_to_text(points().y[i]));
    }
    // Leading spaces are trimmed before timing, so the loop parses bare tokens only.
    for (std::string& t : tokens)
        t.erase(0, t.find_first_not_of(' '));
    for (auto _ : state) {
        extended sum = 0;
        for (const std::string& t : tokens)
            sum += *parse_real_token(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * point_count);
}

} // namespace

BENCHMARK(BM_write_points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_format_reals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse_reals)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
