// The labelled allocation path against the system allocator: mixed sizes from 16 B to 4 KiB,
// on 1, 4 and 8 threads. "Mixed" allocates a batch and frees all of it, so every address range the
// batch used empties again; "Window" keeps a window of live blocks and replaces the oldest one at
// a time, the way a heap in use lives. Both sides get the same sizes in the same order. The
// baselines run on the system heap alone: their threads get no engine set-up, and the window is
// held in system memory on both sides.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace
{
constexpr int kBatch = 64;
constexpr int kSizes = 1024;

typedef std::vector<size_t, SystemAllocator<size_t>> SizeList;

// Sizes spread evenly over the logarithm of 16 B .. 4 KiB, in a fixed pseudo-random order.
const SizeList& MixedSizes()
{
    static const SizeList sizes = [] {
        SizeList result(kSizes);
        uint32_t state = 12345;
        for (size_t& size : result)
        {
            state = state * 1664525u + 1013904223u;
            const double exponent = 4.0 + 8.0 * (state >> 8) / double(1u << 24);
            size = static_cast<size_t>(std::pow(2.0, exponent));
        }
        return result;
    }();
    return sizes;
}

// Which heap a benchmark measures: the engine's, or the system's alone (a baseline).
enum class Heap
{
    kEngine,
    kSystem,
};

// Engine threads have a temporary stack; the engine side's benchmark threads get one the same way.
// The baselines' threads are left as plain threads.
class ThreadScope
{
public:
    explicit ThreadScope(Heap heap) : m_Engine(heap == Heap::kEngine)
    {
        if (m_Engine)
            GetMemoryLabelManager().ThreadInitialize(0);
    }
    ~ThreadScope()
    {
        if (m_Engine && !CurrentThreadIsMainThread())
            GetMemoryLabelManager().ThreadCleanup();
    }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

private:
    bool m_Engine;
};

// A free that is told the size of the block's request, as sized operator delete is; the others
// are not.
template<class Free>
constexpr bool kFreeTakesSize = std::is_invocable_v<Free, void*, size_t>;

template<class Free>
void FreeBlock(Free& free, void* block, size_t size)
{
    if constexpr (kFreeTakesSize<Free>)
        free(block, size);
    else
        free(block);
}

// Allocates a batch and frees it: in allocation order (FIFO), or in reverse (LIFO, the way
// temporary memory is used).
template<class Allocate, class Free>
void RunBatches(benchmark::State& state, Heap heap, bool reverse, Allocate allocate, Free free)
{
    ThreadScope scope(heap);
    const SizeList& sizes = MixedSizes();
    void* blocks[kBatch];
    size_t blockSizes[kBatch] = {};
    size_t next = static_cast<size_t>(state.thread_index()) * 97;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            const size_t size = sizes[next++ % kSizes];
            if constexpr (kFreeTakesSize<Free>)
                blockSizes[i] = size;
            blocks[i] = allocate(size);
            benchmark::DoNotOptimize(blocks[i]);
        }
        if (reverse)
            for (int i = kBatch - 1; i >= 0; --i)
                FreeBlock(free, blocks[i], blockSizes[i]);
        else
            for (int i = 0; i < kBatch; ++i)
                FreeBlock(free, blocks[i], blockSizes[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Keeps kWindow blocks alive; each step frees the oldest and allocates a new one in its place.
// The window is not a divisor of the size cycle, so a freed block's size does not come back in
// the next request (which would let every allocator simply hand the same block out again).
constexpr int kWindow = 1000;

template<class Allocate, class Free>
void RunWindow(benchmark::State& state, Heap heap, Allocate allocate, Free free)
{
    ThreadScope scope(heap);
    const SizeList& sizes = MixedSizes();
    std::vector<void*, SystemAllocator<void*>> window(kWindow);
    // The window's request sizes, kept only for a free that takes them.
    std::vector<size_t, SystemAllocator<size_t>> windowSizes(kFreeTakesSize<Free> ? kWindow : 1);
    const auto sizeSlot = [&windowSizes](size_t slot) -> size_t& {
        return windowSizes[kFreeTakesSize<Free> ? slot : 0];
    };
    size_t next = static_cast<size_t>(state.thread_index()) * 97;
    for (size_t slot = 0; slot < window.size(); ++slot)
    {
        sizeSlot(slot) = sizes[next++ % kSizes];
        window[slot] = allocate(sizeSlot(slot));
    }
    size_t oldest = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            FreeBlock(free, window[oldest], sizeSlot(oldest));
            sizeSlot(oldest) = sizes[next++ % kSizes];
            window[oldest] = allocate(sizeSlot(oldest));
            benchmark::DoNotOptimize(window[oldest]);
            oldest = (oldest + 1) % kWindow;
        }
    }
    for (size_t slot = 0; slot < window.size(); ++slot)
        FreeBlock(free, window[slot], sizeSlot(slot));
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Malloc_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kSystem, false, [](size_t size) { return malloc(size); }, [](void* p) { free(p); });
}

void LabelDefault_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kEngine, false,
        [](size_t size) { return AllocateWithLabel(size, 16, MemoryLabel::Default, 0, __FILE__, __LINE__); },
        [](void* p) { FreeWithLabel(p, MemoryLabel::Default); });
}

void MallocLifo_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kSystem, true, [](size_t size) { return malloc(size); }, [](void* p) { free(p); });
}

void TempAlloc_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kEngine, true,
        [](size_t size) { return AllocateWithLabel(size, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__); },
        [](void* p) { FreeWithLabel(p, MemoryLabel::TempAlloc); });
}

void NewDelete_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kEngine, false, [](size_t size) { return ::operator new(size); },
        [](void* p) { ::operator delete(p); });
}

// Sized delete, which every delete of an object of complete type compiles to.
void NewDeleteSized_Mixed(benchmark::State& state)
{
    RunBatches(
        state, Heap::kEngine, false, [](size_t size) { return ::operator new(size); },
        [](void* p, size_t size) { ::operator delete(p, size); });
}

void Malloc_Window(benchmark::State& state)
{
    RunWindow(
        state, Heap::kSystem, [](size_t size) { return malloc(size); }, [](void* p) { free(p); });
}

void LabelDefault_Window(benchmark::State& state)
{
    RunWindow(
        state, Heap::kEngine,
        [](size_t size) { return AllocateWithLabel(size, 16, MemoryLabel::Default, 0, __FILE__, __LINE__); },
        [](void* p) { FreeWithLabel(p, MemoryLabel::Default); });
}

void NewDelete_Window(benchmark::State& state)
{
    RunWindow(
        state, Heap::kEngine, [](size_t size) { return ::operator new(size); }, [](void* p) { ::operator delete(p); });
}

void NewDeleteSized_Window(benchmark::State& state)
{
    RunWindow(
        state, Heap::kEngine, [](size_t size) { return ::operator new(size); },
        [](void* p, size_t size) { ::operator delete(p, size); });
}
}

BENCHMARK(Malloc_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(LabelDefault_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(NewDelete_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(NewDeleteSized_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(MallocLifo_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(TempAlloc_Mixed)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(Malloc_Window)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(LabelDefault_Window)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(NewDelete_Window)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(NewDeleteSized_Window)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

KS_BENCHMARK_RATIO(LabelDefault_Mixed, Malloc_Mixed);
KS_BENCHMARK_RATIO(NewDelete_Mixed, Malloc_Mixed);
KS_BENCHMARK_RATIO(NewDeleteSized_Mixed, Malloc_Mixed);
KS_BENCHMARK_RATIO(TempAlloc_Mixed, MallocLifo_Mixed);
KS_BENCHMARK_RATIO(LabelDefault_Window, Malloc_Window);
KS_BENCHMARK_RATIO(NewDelete_Window, Malloc_Window);
KS_BENCHMARK_RATIO(NewDeleteSized_Window, Malloc_Window);
