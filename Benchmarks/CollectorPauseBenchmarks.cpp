// How long the collector stalls a frame, per collector configuration and live heap size. Each run
// is a child process (the configuration is fixed once the collector starts) that builds a live
// heap of linked script objects, then plays frames that make short-lived garbage and replace some
// live objects, as a game does. The benchmark time is the run's worst frame, the collection that
// lands in it included; the ratios compare every configuration with the plain stop-the-world
// collector. Counters: the 99th-percentile and the median frame (a mode that slows every frame,
// as write barriers do, shows there), collections, and the heap's size.

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/GCHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace BenchmarkScripts
{
corvane::Assembly& BenchmarkAssembly();

// 64 bytes: the header, two references and a payload.
class PauseNode : public corvane::Object
{
    CORVANE_CLASS(PauseNode, corvane::Object)
    static PauseNode* New() { return static_cast<PauseNode*>(corvane::NewObject(corvane::ClassOf<PauseNode>())); }
    PauseNode* m_Next = nullptr;
    PauseNode* m_Other = nullptr;
    int64_t m_Payload[3] = {};
};
}

CORVANE_DEFINE_CLASS(BenchmarkScripts::PauseNode, BenchmarkScripts::BenchmarkAssembly, "Bench", "PauseNode",
                     corvane::kClassPublic, CORVANE_FIELD(m_Next, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Other, corvane::kFieldPublic))

namespace
{
using BenchmarkScripts::PauseNode;
using corvane::CollectorSettings;
using Mode = CollectorSettings::Mode;

constexpr char kChildName[] = "collector-pause";
constexpr int kListLength = 64;
// Garbage per frame: a busy game frame's worth of short-lived objects (256 KiB).
constexpr int kGarbagePerFrame = 4096;
constexpr int kMutationsPerFrame = 512;

struct Configuration
{
    const char* name;
    CollectorSettings settings;
};

const Configuration kConfigurations[] = {
    {"StopTheWorld", {Mode::kStopTheWorld, 1, 0, 3}}, {"ParallelMarkers", {Mode::kStopTheWorld, 0, 0, 3}},
    {"FewerMarkers", {Mode::kStopTheWorld, 2, 0, 3}}, {"Generational", {Mode::kGenerational, 1, 0, 3}},
    {"Incremental", {Mode::kIncremental, 1, 4, 3}},   {"TunedGrowth", {Mode::kStopTheWorld, 1, 0, 6}},
};

struct PauseResult
{
    double worstFrame;
    double p99Frame;
    double medianFrame;
    double collections;
    double heapMegabytes;
};

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Frames enough for several collections: the collector runs after about a third of the heap has
// been allocated again.
int FrameCount(int liveMegabytes)
{
    return std::clamp(liveMegabytes * 12, 600, 6000);
}

// The child: argument "configurationIndex,liveMegabytes"; prints the result line.
int RunPauseChild(const char* argument)
{
    int index = 0;
    int liveMegabytes = 0;
    if (sscanf(argument, "%d,%d", &index, &liveMegabytes) != 2 || index < 0 ||
        index >= static_cast<int>(std::size(kConfigurations)) || liveMegabytes <= 0)
        return 2;
    corvane::InitializeCollector(kConfigurations[index].settings);
    corvane::ScriptRuntimeInit("Collector pause benchmark");

    const size_t listCount = static_cast<size_t>(liveMegabytes) * 1024 * 1024 / (kListLength * sizeof(PauseNode));
    auto* lists = corvane::Array<PauseNode*>::New(static_cast<int64_t>(listCount));
    for (size_t i = 0; i < listCount; ++i)
    {
        PauseNode* head = nullptr;
        for (int j = 0; j < kListLength; ++j)
        {
            PauseNode* node = PauseNode::New();
            node->m_Next = head;
            head = node;
        }
        lists->UncheckedAt(i) = head;
    }
    corvane::Collect();

    const int frames = FrameCount(liveMegabytes);
    const GC_word collectionsBefore = GC_get_gc_no();
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<size_t>(frames));
    uint32_t random = 1;
    for (int frame = 0; frame < frames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kGarbagePerFrame; ++i)
            benchmark::DoNotOptimize(PauseNode::New());
        for (int i = 0; i < kMutationsPerFrame; ++i)
        {
            PauseNode*& head = lists->UncheckedAt(NextRandom(random) % listCount);
            PauseNode* node = PauseNode::New();
            node->m_Next = head->m_Next;
            node->m_Other = lists->UncheckedAt(NextRandom(random) % listCount);
            head = node;
        }
        frameTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    printf("%f %f %f %lu %zu\n", frameTimes.back(), frameTimes[frameTimes.size() * 99 / 100],
           frameTimes[frameTimes.size() / 2], static_cast<unsigned long>(GC_get_gc_no() - collectionsBefore),
           corvane::GetHeapSize() >> 20);
    return 0;
}
KS_BENCHMARK_CHILD(kChildName, RunPauseChild);

void BM_CollectorPause(benchmark::State& state, int configuration)
{
    const int liveMegabytes = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::string output;
        PauseResult result{};
        if (!RunBenchmarkChild(kChildName, std::to_string(configuration) + "," + std::to_string(liveMegabytes),
                               output) ||
            sscanf(output.c_str(), "%lf %lf %lf %lf %lf", &result.worstFrame, &result.p99Frame, &result.medianFrame,
                   &result.collections, &result.heapMegabytes) != 5)
        {
            state.SkipWithError("the benchmark child failed");
            return;
        }
        state.SetIterationTime(result.worstFrame / 1000.0);
        state.counters["p99_frame_ms"] = result.p99Frame;
        state.counters["median_frame_ms"] = result.medianFrame;
        state.counters["collections"] = result.collections;
        state.counters["heap_MB"] = result.heapMegabytes;
    }
}

void LiveSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10)->Arg(100)->Arg(1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// One benchmark per configuration, each compared with the first.
const bool s_Registered = [] {
    const std::string baseline = std::string("BM_CollectorPause/") + kConfigurations[0].name;
    for (int i = 0; i < static_cast<int>(std::size(kConfigurations)); ++i)
    {
        const std::string name = std::string("BM_CollectorPause/") + kConfigurations[i].name;
        benchmark::RegisterBenchmark(name.c_str(), BM_CollectorPause, i)->Apply(LiveSizes);
        if (i > 0)
            RegisterBenchmarkRatio(name.c_str(), baseline.c_str());
    }
    return true;
}();
}
