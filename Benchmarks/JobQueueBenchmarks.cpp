// The job queue against the same work on one thread: 100 k empty jobs (as many one-job groups, and
// as one for-each group), and a for-each over 1 M items split into slices across the workers.
// Items per second are the jobs (or items) per second; the printed ratio's inverse is the
// speed-up over one thread.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kEmptyJobs = 100000;
constexpr int64_t kItems = 1000000;
constexpr int64_t kMinimumSlice = 4096;

// The job queue of the process, as graphics start-up makes it on this machine.
void EnsureJobQueue()
{
    if (!JobQueueExists())
        CreateJobQueue("Kestrum Job System", "Worker Thread");
}

[[gnu::noinline]] void EmptyJob(void* data)
{
    benchmark::DoNotOptimize(data);
}

[[gnu::noinline]] void EmptyForEachJob(void* data, unsigned index)
{
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(index);
}

void JobQueue_EmptyJobGroups(benchmark::State& state)
{
    EnsureJobQueue();
    std::vector<JobFence> fences(kEmptyJobs);
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            ScheduleJob(fence, &EmptyJob, nullptr, kJobReleaseImmediately);
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobs);
    state.counters["workers"] = GetJobQueueThreadCount();
}

void JobQueue_EmptyForEachJobs(benchmark::State& state)
{
    EnsureJobQueue();
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, &EmptyForEachJob, nullptr, kEmptyJobs, nullptr);
        SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobs);
}

void OneThread_EmptyJobs(benchmark::State& state)
{
    JobFunc* volatile job = &EmptyJob;
    for (auto _ : state)
        for (int i = 0; i < kEmptyJobs; ++i)
            job(nullptr);
    state.SetItemsProcessed(state.iterations() * kEmptyJobs);
}

// Some arithmetic per item, so that the work and not memory bandwidth sets the pace.
struct ItemWork
{
    std::vector<float> input, output;
    JobRange slices[kMaxJobSlices];

    ItemWork() : input(kItems), output(kItems)
    {
        for (int64_t i = 0; i < kItems; ++i)
            input[static_cast<size_t>(i)] = static_cast<float>(i % 1000) * 0.001f;
    }
    void Run(int64_t start, int64_t count)
    {
        for (int64_t i = start; i < start + count; ++i)
        {
            float x = input[static_cast<size_t>(i)];
            float y = 0.0f;
            for (int k = 0; k < 16; ++k)
                y = y * x + std::sqrt(x + static_cast<float>(k));
            output[static_cast<size_t>(i)] = y;
        }
    }
};

ItemWork& SharedItemWork()
{
    static ItemWork work;
    return work;
}

void RunSlice(void* data, unsigned index)
{
    ItemWork* work = static_cast<ItemWork*>(data);
    work->Run(work->slices[index].start, work->slices[index].count);
}

void JobQueue_ForEachItems(benchmark::State& state)
{
    EnsureJobQueue();
    ItemWork& work = SharedItemWork();
    int slices = 0;
    for (auto _ : state)
    {
        slices = SplitJobRange(work.slices, kItems, kMinimumSlice);
        JobFence fence;
        ScheduleJobForEach(fence, &RunSlice, &work, slices, nullptr);
        SyncFence(fence);
        benchmark::DoNotOptimize(work.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["slices"] = slices;
}

void OneThread_ForEachItems(benchmark::State& state)
{
    ItemWork& work = SharedItemWork();
    for (auto _ : state)
    {
        work.Run(0, kItems);
        benchmark::DoNotOptimize(work.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
}

BENCHMARK(JobQueue_EmptyJobGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(JobQueue_EmptyForEachJobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneThread_EmptyJobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(JobQueue_ForEachItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneThread_ForEachItems)->Unit(benchmark::kMillisecond)->UseRealTime();

KS_BENCHMARK_RATIO(JobQueue_EmptyJobGroups, OneThread_EmptyJobs);
KS_BENCHMARK_RATIO(JobQueue_EmptyForEachJobs, OneThread_EmptyJobs);
KS_BENCHMARK_RATIO(JobQueue_ForEachItems, OneThread_ForEachItems);
