// The pooled heap ("ALLOC_FALLBACK" configuration: 1 MiB pools, locking on) against the system
// malloc: each thread keeps 256 live blocks and replaces a random one per iteration with a block
// of a random size from 16 B to 64 KiB (log-uniform, so small blocks dominate as they do in use).
// The step lists and slots live in system memory on both sides, so the baseline runs on the system
// heap alone.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/CoreServices/Memory/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
constexpr size_t kSlots = 256;
constexpr size_t kSteps = 1 << 16;

struct Step
{
    uint32_t slot;
    uint32_t size;
};

typedef std::vector<Step, SystemAllocator<Step>> StepList;

// The same sequence for both allocators; each thread gets its own.
StepList MakeSteps(int thread)
{
    std::mt19937 random(static_cast<unsigned>(thread) * 2654435761u + 17u);
    StepList steps(kSteps);
    for (Step& step : steps)
    {
        const int bits = 4 + static_cast<int>(random() % 13); // 16 B to 64 KiB
        step.slot = static_cast<uint32_t>(random() % kSlots);
        step.size = static_cast<uint32_t>((1u << bits) + random() % (1u << bits)) / 2;
        if (step.size < 16)
            step.size = 16;
    }
    return steps;
}

DynamicHeapAllocator<LowLevelAllocator>& SharedHeap()
{
    static DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, HeapLocking::kLocked, "ALLOC_FALLBACK");
    return heap;
}

struct PooledHeap
{
    static void* Allocate(size_t size) { return SharedHeap().Allocate(size, 16); }
    static void Free(void* pointer) { SharedHeap().Deallocate(pointer); }
};

struct SystemMalloc
{
    static void* Allocate(size_t size) { return malloc(size); }
    static void Free(void* pointer) { free(pointer); }
};

template<class Heap>
void RandomReplace(benchmark::State& state)
{
    const StepList steps = MakeSteps(state.thread_index());
    std::vector<void*, SystemAllocator<void*>> slots(kSlots, nullptr);
    size_t next = 0;
    for (auto _ : state)
    {
        const Step& step = steps[next];
        next = (next + 1) & (kSteps - 1);
        Heap::Free(slots[step.slot]);
        char* block = static_cast<char*>(Heap::Allocate(step.size));
        block[0] = 1;
        slots[step.slot] = block;
    }
    for (void* block : slots)
    {
        if (block != nullptr)
            Heap::Free(block);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void PooledHeap_RandomReplace(benchmark::State& state)
{
    RandomReplace<PooledHeap>(state);
}

void Malloc_RandomReplace(benchmark::State& state)
{
    RandomReplace<SystemMalloc>(state);
}
}

BENCHMARK(Malloc_RandomReplace)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(PooledHeap_RandomReplace)->Threads(1)->Threads(4)->UseRealTime();

KS_BENCHMARK_RATIO(PooledHeap_RandomReplace, Malloc_RandomReplace);
