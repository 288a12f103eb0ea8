// Guarded routines as the evaluator calls them, and text values as records use them.
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "mathlib/text_values.h"

#include <benchmark/benchmark.h>

#include <sstream>

static void BM_SafeDivide(benchmark::State& state)
{
    // err is never reset and carries across iterations.
    int err = 0;
    extended x = 1.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(safe_divide(err, x, 3.25L));
        // Passing x keeps the compiler from treating it as a constant and folding the division
        // away.
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SafeDivide);

static void BM_SafePowerNegativeBaseLargeExponent(benchmark::State& state)
{
    int err = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(safe_power(err, -1.0000001L, 1999999999));
}
BENCHMARK(BM_SafePowerNegativeBaseLargeExponent);

static void BM_SafeNcrLarge(benchmark::State& state)
{
    for (auto _ : state) {
        // Unlike the other benchmarks, err is reset each iteration, so every call starts with no
        // error set.
        int err = 0;
        benchmark::DoNotOptimize(safe_ncr(err, 2000000000, 3, 0.3L));
    }
}
BENCHMARK(BM_SafeNcrLarge);

static void BM_SafeFactorial(benchmark::State& state)
{
    int err = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(safe_factorial(err, 1000, 0.3L));
}
BENCHMARK(BM_SafeFactorial);

static void BM_IsBadNumber(benchmark::State& state)
{
    extended x = 1e300L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(is_bad_number(x));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_IsBadNumber);

static void BM_WriteAndReadReal(benchmark::State& state)
{
    for (auto _ : state) {
        // New streams, a writer and a reader are built each iteration, so the time covers their
        // construction as well as one write and one read of the value.
        std::ostringstream out;
        TextWriter w(out);
        w.write_real(3.14159265358979L);
        w.end_line();
        std::istringstream in(out.str());
        TextReader r(in);
        benchmark::DoNotOptimize(r.read_real());
    }
}
BENCHMARK(BM_WriteAndReadReal);

static void BM_FormatGeneral(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(format_general_with(123456.789L, 4, "."));
}
BENCHMARK(BM_FormatGeneral);

BENCHMARK_MAIN();
