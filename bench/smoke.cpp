/*
 * Times repeated multiplication of an extended value by a factor just above one.
 */
#include "mathlib/extended.h"

#include <benchmark/benchmark.h>

static void BM_ExtendedMultiply(benchmark::State& state)
{
    extended x = 1.0000001L;
    for (auto _ : state) {
        // x grows steadily: ten million iterations bring it to about e, near 2.718.
        x *= 1.0000001L;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_ExtendedMultiply);

BENCHMARK_MAIN();
