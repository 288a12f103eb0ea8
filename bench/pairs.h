#pragma once

// A measured run beside its limit in the same benchmark: the two alternate
// (run, limit, then limit, run, ...), each repetition of both is a pair, and
// the figures are the ratios of the pairs (min and median) beside the ratio
// allowed, with the median times of both. A repetition runs its work as many
// times as make the limit last some 20 ms, so that short runs are timed too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

template <class Work>
double seconds_of(std::int64_t times, Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < times; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class Run, class Limit>
void run_beside_limit(benchmark::State& state, double allowed, Run&& run, Limit&& limit)
{
    // Both once untimed (caches, the arrays' first growth), then the
    // repetitions a pair needs.
    run();
    limit();
    std::int64_t times = 1;
    while (seconds_of(times, limit) < 0.02 && times < (std::int64_t{1} << 20))
        times *= 2;
    std::vector<double> run_s, limit_s, ratios;
    bool run_first = true;
    for (auto _ : state) {
        double r = 0, l = 0;
        if (run_first) {
            r = seconds_of(times, run);
            l = seconds_of(times, limit);
        } else {
            l = seconds_of(times, limit);
            r = seconds_of(times, run);
        }
        run_first = !run_first;
        run_s.push_back(r / times);
        limit_s.push_back(l / times);
        ratios.push_back(r / l);
    }
    state.counters["ms"] = 1e3 * median(run_s);
    state.counters["limit_ms"] = 1e3 * median(limit_s);
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = median(ratios);
    state.counters["allowed"] = allowed;
}

} // namespace bench
