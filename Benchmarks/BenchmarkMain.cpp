// The benchmark program's entry: sets the engine's memory up as the player does, runs the
// benchmarks, then prints each registered candidate / baseline ratio. On a busy machine, run
// with --benchmark_repetitions=5: the ratios are then taken between medians.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<std::string, std::string>>& Ratios()
{
    static std::vector<std::pair<std::string, std::string>> ratios;
    return ratios;
}

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions (--benchmark_repetitions=N), the median of each benchmark stands
        // for it, so that a burst of load on the machine does not decide a ratio.
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                times[name] = run.GetAdjustedRealTime();
                medians[name] = true;
            }
            else if (run.run_type == Run::RT_Iteration && !medians[name])
                times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
    std::map<std::string, bool> medians;
};
}

void RegisterBenchmarkRatio(const char* candidate, const char* baseline)
{
    Ratios().emplace_back(candidate, baseline);
}

int main(int argc, char** argv)
{
    SetCurrentThreadAsMainThread();
    GetMemoryLabelManager().ThreadInitialize(0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool header = false;
    for (const auto& [candidate, baseline] : Ratios())
    {
        for (const auto& [name, time] : reporter.times)
        {
            if (name.compare(0, candidate.size(), candidate) != 0)
                continue;
            const std::string suffix = name.substr(candidate.size());
            if (!suffix.empty() && suffix[0] != '/')
                continue;
            const auto found = reporter.times.find(baseline + suffix);
            if (found == reporter.times.end() || found->second <= 0)
                continue;
            if (!header)
            {
                printf("\nRatios (candidate time / baseline time, lower is better)\n");
                header = true;
            }
            printf("  %-48s / %-36s %6.2f\n", name.c_str(), (baseline + suffix).c_str(), time / found->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
