#pragma once

// Every benchmark compares a hot path with a baseline measured in the same run. Register the
// pair once; after the run, the ratio candidate / baseline is printed for every run of the
// candidate (matched to the baseline run with the same arguments, e.g. "/threads:4").

void RegisterBenchmarkRatio(const char* candidate, const char* baseline);

#define KS_BENCHMARK_RATIO(candidate, baseline)                                                                        \
    static const bool s_ratio_##candidate = [] {                                                                       \
        RegisterBenchmarkRatio(#candidate, #baseline);                                                                 \
        return true;                                                                                                   \
    }()
