#include "Benchmarks/BenchmarkRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<std::string, std::string>>& Baselines()
{
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

// The console report, followed by one ratio line per benchmark run that has a baseline run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [benchmarkName, baselineName] : Baselines())
        {
            for (const auto& [name, time] : m_Times)
            {
                if (name.compare(0, benchmarkName.size(), benchmarkName) != 0 ||
                    (name.size() > benchmarkName.size() && name[benchmarkName.size()] != '/'))
                    continue;
                const std::string baseline = baselineName + name.substr(benchmarkName.size());
                const auto found = m_Times.find(baseline);
                if (found == m_Times.end() || time <= 0)
                    continue;
                printf("ratio %s vs %s: %.2f (baseline time / time; above 1 is faster)\n", name.c_str(),
                       baseline.c_str(), found->second / time);
            }
        }
        fflush(stdout);
    }

private:
    std::map<std::string, double> m_Times;
};
}

bool RegisterBenchmarkBaseline(const char* benchmark, const char* baseline)
{
    Baselines().emplace_back(benchmark, baseline);
    return true;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
