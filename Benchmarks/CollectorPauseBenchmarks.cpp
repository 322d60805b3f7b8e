// How long the collector stalls a frame, per collector configuration and live heap size. Each run
// is a child process (the configuration is fixed once the collector starts) that builds a live
// heap of linked script objects, then plays frames that make short-lived garbage and replace some
// live objects, as a game does. The benchmark time is the run's worst frame, the collection that
// lands in it included; the ratios compare every configuration with the plain stop-the-world
// collector. Counters: the 99th-percentile and the median frame (a mode that slows every frame,
// as write barriers do, shows there), collections, and the heap's size.
//
// The game frame (BM_GameFrame) plays what a scene of the game does every frame over a 20 MB live
// heap: 1,000 script behaviours updated through the runtime's invoke, 200 short-lived strings and
// 20 coroutines started (an enumerator and its handle, each stepped every frame until it ends),
// then the frame's finalizer step. Over 3,000 frames it reports the worst and the 99th-percentile
// frame, and the collector's share of them: the time between the collector's start and end events
// within the frame.

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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

namespace BenchmarkScripts
{
// A game behaviour: its Update moves it a little, allocating nothing.
class FrameBehaviour : public corvane::Object
{
    CORVANE_CLASS(FrameBehaviour, corvane::Object)
    void Update()
    {
        m_Position += m_Speed;
        if (m_Position > 100.0f)
            m_Position = 0.0f;
    }
    float m_Position = 0.0f;
    float m_Speed = 0.25f;
    FrameBehaviour* m_Next = nullptr;
};

// What StartCoroutine hands back: a handle on the engine's record of the coroutine.
class FrameCoroutineHandle : public corvane::Object
{
    CORVANE_CLASS(FrameCoroutineHandle, corvane::Object)
    void Finalize() override { m_Record = nullptr; }
    void* m_Record = nullptr;
};
}

CORVANE_DEFINE_CLASS(BenchmarkScripts::FrameBehaviour, BenchmarkScripts::BenchmarkAssembly, "Bench", "FrameBehaviour",
                     corvane::kClassPublic, CORVANE_FIELD(m_Next, corvane::kFieldPublic), CORVANE_METHOD(Update))
CORVANE_DEFINE_CLASS(BenchmarkScripts::FrameCoroutineHandle, BenchmarkScripts::BenchmarkAssembly, "Bench",
                     "FrameCoroutineHandle", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::WithReleaseFinalizer())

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

// About that many megabytes of live small objects: linked lists of kListLength nodes.
corvane::Array<PauseNode*>* MakeLiveLists(int megabytes)
{
    const size_t listCount = static_cast<size_t>(megabytes) * 1024 * 1024 / (kListLength * sizeof(PauseNode));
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
    return lists;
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

    auto* lists = MakeLiveLists(liveMegabytes);
    const size_t listCount = lists->GetLength();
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

// The game frame.
constexpr char kFrameChildName[] = "game-frame";
constexpr int kFrameLiveMegabytes = 20;
constexpr int kGameFrames = 3000;
constexpr int kBehaviours = 1000;
constexpr int kStringsPerFrame = 200;
constexpr int kCoroutinesPerFrame = 20;
// Frames a started coroutine runs: a short tween or wait.
constexpr int kCoroutineSteps = 3;

using BenchmarkScripts::FrameBehaviour;
using BenchmarkScripts::FrameCoroutineHandle;

// The collector's time: from a collection's start (or a stop of the world, which the steps of the
// incremental mode make without a collection event) to its end, on the collecting thread.
std::atomic<int64_t> s_CollectorNanoseconds{0};
int s_CollectorDepth = 0;
int64_t s_CollectorStart = 0;

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OnCollectionEvent(GC_EventType event)
{
    if (event == GC_EVENT_START || event == GC_EVENT_PRE_STOP_WORLD)
    {
        if (s_CollectorDepth++ == 0)
            s_CollectorStart = NowNanoseconds();
    }
    else if ((event == GC_EVENT_END || event == GC_EVENT_POST_START_WORLD) && s_CollectorDepth > 0)
    {
        if (--s_CollectorDepth == 0)
            s_CollectorNanoseconds.fetch_add(NowNanoseconds() - s_CollectorStart, std::memory_order_relaxed);
    }
}

corvane::Enumerator Tween(FrameBehaviour* target, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        target->m_Speed = -target->m_Speed;
        co_yield nullptr;
    }
}

// One running coroutine: its enumerator and handle, kept where the collector sees them.
struct RunningCoroutine
{
    corvane::Object* enumerator;
    FrameCoroutineHandle* handle;
};

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The child: argument "configurationIndex"; prints the worst, 99th-percentile and median frame,
// the worst and 99th-percentile collector share of a frame (ms), collections and heap size.
int RunGameFrameChild(const char* argument)
{
    int index = 0;
    if (sscanf(argument, "%d", &index) != 1 || index < 0 || index >= static_cast<int>(std::size(kConfigurations)))
        return 2;
    corvane::InitializeCollector(kConfigurations[index].settings);
    corvane::ScriptRuntimeInit("Game frame benchmark");
    GC_set_on_collection_event(&OnCollectionEvent);

    auto* lists = MakeLiveLists(kFrameLiveMegabytes);
    auto* behaviours = corvane::Array<FrameBehaviour*>::New(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i)
        behaviours->UncheckedAt(static_cast<size_t>(i)) =
            static_cast<FrameBehaviour*>(corvane::NewObject(corvane::ClassOf<FrameBehaviour>()));
    const corvane::Method& update = *corvane::ClassOf<FrameBehaviour>().FindMethod("Update", 0);
    const corvane::Method& moveNext = *corvane::ClassOf<corvane::IteratorBlock>().FindMethod("MoveNext", 0);
    corvane::RootedVector<RunningCoroutine> running;
    running.reserve(kCoroutinesPerFrame * (kCoroutineSteps + 1));
    corvane::Collect();

    std::vector<double> frameTimes;
    std::vector<double> collectorTimes;
    frameTimes.reserve(kGameFrames);
    collectorTimes.reserve(kGameFrames);
    const GC_word collectionsBefore = GC_get_gc_no();
    for (int frame = 0; frame < kGameFrames; ++frame)
    {
        const int64_t collectorBefore = s_CollectorNanoseconds.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBehaviours; ++i)
        {
            System::Exception* exception = nullptr;
            corvane::ScriptRuntimeInvokeInto(update, behaviours->UncheckedAt(static_cast<size_t>(i)), nullptr, nullptr,
                                             &exception);
        }
        for (int i = 0; i < kStringsPerFrame; ++i)
            benchmark::DoNotOptimize(corvane::String::New("Score: 1,234,567 coins"));
        for (int i = 0; i < kCoroutinesPerFrame; ++i)
        {
            FrameBehaviour* target =
                behaviours->UncheckedAt(static_cast<size_t>((frame * kCoroutinesPerFrame + i) % kBehaviours));
            auto* handle =
                static_cast<FrameCoroutineHandle*>(corvane::NewObject(corvane::ClassOf<FrameCoroutineHandle>()));
            running.push_back(RunningCoroutine{Tween(target, kCoroutineSteps), handle});
        }
        for (size_t i = 0; i < running.size();)
        {
            corvane::ResultSlot slot{};
            System::Exception* exception = nullptr;
            corvane::ScriptRuntimeInvokeInto(moveNext, running[i].enumerator, nullptr, slot.bytes, &exception);
            if (slot.bytes[0] != 0)
            {
                ++i;
                continue;
            }
            running[i] = running.back();
            running.pop_back();
        }
        corvane::RunPendingFinalizers(4096, 1000);
        frameTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        collectorTimes.push_back(
            static_cast<double>(s_CollectorNanoseconds.load(std::memory_order_relaxed) - collectorBefore) / 1e6);
    }
    // The live heap stays reachable to the end.
    benchmark::DoNotOptimize(lists->UncheckedAt(0));
    printf("%f %f %f %f %f %lu %zu\n", Percentile(frameTimes, 1.0), Percentile(frameTimes, 0.99),
           Percentile(frameTimes, 0.5), Percentile(collectorTimes, 1.0), Percentile(collectorTimes, 0.99),
           static_cast<unsigned long>(GC_get_gc_no() - collectionsBefore), corvane::GetHeapSize() >> 20);
    return 0;
}
KS_BENCHMARK_CHILD(kFrameChildName, RunGameFrameChild);

void BM_GameFrame(benchmark::State& state, int configuration)
{
    for (auto _ : state)
    {
        std::string output;
        double worst = 0, p99 = 0, median = 0, collectorWorst = 0, collectorP99 = 0, collections = 0, heap = 0;
        if (!RunBenchmarkChild(kFrameChildName, std::to_string(configuration), output) ||
            sscanf(output.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &worst, &p99, &median, &collectorWorst, &collectorP99,
                   &collections, &heap) != 7)
        {
            state.SkipWithError("the benchmark child failed");
            return;
        }
        state.SetIterationTime(worst / 1000.0);
        state.counters["p99_frame_ms"] = p99;
        state.counters["median_frame_ms"] = median;
        state.counters["collector_worst_ms"] = collectorWorst;
        state.counters["collector_p99_ms"] = collectorP99;
        state.counters["collections"] = collections;
        state.counters["heap_MB"] = heap;
    }
}

// The frame under the default configuration and under the others that could shorten its stalls.
const bool s_FramesRegistered = [] {
    const std::string baseline = std::string("BM_GameFrame/") + kConfigurations[0].name;
    for (int i = 0; i < static_cast<int>(std::size(kConfigurations)); ++i)
    {
        const std::string name = std::string("BM_GameFrame/") + kConfigurations[i].name;
        benchmark::RegisterBenchmark(name.c_str(), BM_GameFrame, i)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (i > 0)
            RegisterBenchmarkRatio(name.c_str(), baseline.c_str());
    }
    return true;
}();
}
