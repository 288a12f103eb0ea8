// polyline_length on a smooth path and on a zigzag of 60 000 points, each
// beside the bare sum of the chords of the same points.
#include "tools/angle_length_tools.h"

#include "mathlib/extended.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int points = 60000;

struct Path {
    std::vector<extended> x, y;
};

// A quarter of the unit circle, or forward 2 and back 1 along a line.
Path make_path(bool zigzag)
{
    Path p;
    extended v = 0;
    for (int i = 0; i < points; ++i) {
        if (zigzag) {
            p.x.push_back(v);
            p.y.push_back(0.001L * (i % 2));
            v += i % 2 == 0 ? 2 : -1;
        } else {
            const extended a = 1.5707963267948966L * i / (points - 1);
            p.x.push_back(std::cos(a));
            p.y.push_back(std::sin(a));
        }
    }
    return p;
}

void BM_PolylineLength(benchmark::State& state)
{
    const Path path = make_path(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<extended> x = path.x, y = path.y;
        benchmark::DoNotOptimize(polyline_length(x, y));
    }
}

// The limit: the same copy and the chords summed.
void BM_BareChords(benchmark::State& state)
{
    const Path path = make_path(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<extended> x = path.x, y = path.y;
        extended sum = 0;
        for (std::size_t i = 0; i + 1 < x.size(); ++i)
            sum += std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_PolylineLength)->Arg(0)->Arg(1)->ArgName("zigzag")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareChords)->Arg(0)->Arg(1)->ArgName("zigzag")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
