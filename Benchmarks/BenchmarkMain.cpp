// The benchmark program's entry: sets the engine's memory up as the player does, runs the
// benchmarks, then prints one line per registered candidate / baseline pair: the ratio of their
// median times and its spread over the repetitions; it exits with 1 when a benchmark failed. A
// single run on a shared machine moves by a third or more: run with --benchmark_repetitions=5 or
// more (scripts/bench does).

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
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

struct Scaling
{
    std::string benchmark;
    int smallCount;
    int largeCount;
};

std::vector<Scaling>& Scalings()
{
    static std::vector<Scaling> scalings;
    return scalings;
}

// Keeps every repetition's time per benchmark; with repetitions only the median and the
// coefficient of variation are shown.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            if (run.error_occurred)
                failed.insert(run.run_name.str());
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if ((run.repetitions <= 1 && !aggregate) ||
                (aggregate && (run.aggregate_name == "median" || run.aggregate_name == "cv")))
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    std::map<std::string, std::vector<double>> times;
    // The benchmarks that stopped with an error (their child failed, a fixture could not be made).
    std::set<std::string> failed;
};

// The value below which the fraction of the sorted values lies, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double fraction)
{
    const double position = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// The ratio of the medians, and its spread: the lowest and the highest ratio that the middle
// halves of the two sets of repetitions allow (first quartile over third quartile, and the reverse).
// The baseline's times are multiplied by the scale first.
void PrintRatio(const std::string& candidate, std::vector<double> candidateTimes, const std::string& baseline,
                std::vector<double> baselineTimes, double baselineScale = 1.0)
{
    std::sort(candidateTimes.begin(), candidateTimes.end());
    std::sort(baselineTimes.begin(), baselineTimes.end());
    for (double& time : baselineTimes)
        time *= baselineScale;
    const double median = Quantile(candidateTimes, 0.5) / Quantile(baselineTimes, 0.5);
    const double lowest = Quantile(candidateTimes, 0.25) / Quantile(baselineTimes, 0.75);
    const double highest = Quantile(candidateTimes, 0.75) / Quantile(baselineTimes, 0.25);
    printf("  %-46s / %-36s %6.2f  [%5.2f - %5.2f]  %zu/%zu runs\n", candidate.c_str(), baseline.c_str(), median,
           lowest, highest, candidateTimes.size(), baselineTimes.size());
}

// Per benchmark registered for it: the large run's time per item over the small run's.
void PrintScalings(const std::map<std::string, std::vector<double>>& times)
{
    bool header = false;
    for (const Scaling& scaling : Scalings())
    {
        const auto small = times.find(scaling.benchmark + "/" + std::to_string(scaling.smallCount));
        const auto large = times.find(scaling.benchmark + "/" + std::to_string(scaling.largeCount));
        if (small == times.end() || large == times.end())
            continue;
        if (!header)
        {
            printf("\nGrowth (time per item of the large run / of the small run, 1.0 is linear): median [spread]\n");
            header = true;
        }
        PrintRatio(large->first, large->second, small->first, small->second,
                   static_cast<double>(scaling.largeCount) / scaling.smallCount);
    }
}
}

void RegisterBenchmarkRatio(const char* candidate, const char* baseline)
{
    Ratios().emplace_back(candidate, baseline);
}

void RegisterBenchmarkScaling(const char* benchmark, int smallCount, int largeCount)
{
    Scalings().push_back(Scaling{benchmark, smallCount, largeCount});
}

int main(int argc, char** argv)
{
    SetCurrentThreadAsMainThread();
    GetMemoryLabelManager().ThreadInitialize(0);
    int childStatus = 0;
    if (RunBenchmarkChildIfAsked(argc, argv, childStatus))
        return childStatus;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool header = false;
    for (const auto& [candidate, baseline] : Ratios())
    {
        for (const auto& [name, times] : reporter.times)
        {
            if (name.compare(0, candidate.size(), candidate) != 0)
                continue;
            const std::string suffix = name.substr(candidate.size());
            if (!suffix.empty() && suffix[0] != '/')
                continue;
            const auto found = reporter.times.find(baseline + suffix);
            if (found == reporter.times.end())
                continue;
            if (!header)
            {
                printf("\nRatios (candidate time / baseline time, lower is better): median [spread]\n");
                header = true;
            }
            PrintRatio(name, times, found->first, found->second);
        }
    }
    PrintScalings(reporter.times);
    benchmark::Shutdown();
    // A benchmark that could not measure fails the program, so that a run of them all is a test.
    for (const std::string& name : reporter.failed)
        fprintf(stderr, "benchmark failed: %s\n", name.c_str());
    return reporter.failed.empty() ? 0 : 1;
}
