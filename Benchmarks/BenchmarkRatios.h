#pragma once

// Every benchmark compares a hot path with a baseline measured in the same run. Register the
// pair once; after the run, the ratio candidate / baseline is printed for every run of the
// candidate (matched to the baseline run with the same arguments, e.g. "/threads:4").

void RegisterBenchmarkRatio(const char* candidate, const char* baseline);

#define KS_BENCHMARK_RATIO(candidate, baseline)                                                                        \
    static const bool s_ratio_##candidate##_##baseline = [] {                                                          \
        RegisterBenchmarkRatio(#candidate, #baseline);                                                                 \
        return true;                                                                                                   \
    }()

// How the time per item grows from a small run to a large one of the same benchmark: printed after
// the run as (large median / large count) / (small median / small count), with its spread. 1.0 is
// linear; a figure well above it shows work that grows faster than the input.
void RegisterBenchmarkScaling(const char* benchmark, int smallCount, int largeCount);

#define KS_BENCHMARK_SCALING(benchmark, smallCount, largeCount)                                                        \
    static const bool s_scaling_##benchmark##_##largeCount = [] {                                                      \
        RegisterBenchmarkScaling(#benchmark, smallCount, largeCount);                                                  \
        return true;                                                                                                   \
    }()
