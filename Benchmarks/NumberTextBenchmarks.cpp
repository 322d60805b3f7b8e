// Number text as game screens make it every frame: counters with thousands groups and two
// decimals, and the shortest round-trip text of doubles. Baseline: the C library's snprintf of
// the same values ("%'.2f" needs a locale, so the baseline prints without groups, which flatters it).

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
double NextValue(double value)
{
    value = value * 1.37 + 0.61;
    return value > 1e12 ? 1.0 : value;
}

void FormatNumberN2(benchmark::State& state)
{
    double value = 1.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(corvane::FormatNumber(corvane::NumberValue::Of(value), "N2"));
        value = NextValue(value);
    }
}

void SnprintfFixedTwo(benchmark::State& state)
{
    double value = 1.0;
    char buffer[64];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof(buffer), "%.2f", value));
        benchmark::DoNotOptimize(buffer);
        value = NextValue(value);
    }
}

void FormatNumberRoundTrip(benchmark::State& state)
{
    double value = 1.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(corvane::FormatNumber(corvane::NumberValue::Of(value), "R"));
        value = NextValue(value);
    }
}

void SnprintfSeventeenDigits(benchmark::State& state)
{
    double value = 1.0;
    char buffer[64];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof(buffer), "%.17g", value));
        benchmark::DoNotOptimize(buffer);
        value = NextValue(value);
    }
}
}

BENCHMARK(FormatNumberN2);
BENCHMARK(SnprintfFixedTwo);
BENCHMARK(FormatNumberRoundTrip);
BENCHMARK(SnprintfSeventeenDigits);
KS_BENCHMARK_RATIO(FormatNumberN2, SnprintfFixedTwo);
KS_BENCHMARK_RATIO(FormatNumberRoundTrip, SnprintfSeventeenDigits);
