/*
 * Tests the locking of the pooled heap from two sides. One test swaps in a system heap that stalls
 * a request of a chosen size, and shows that another thread is still served meanwhile. The other
 * lets four threads allocate, resize and free at random on one heap while a fifth checks its
 * integrity. The main thread does the asserting, and reads the heap's totals after the other
 * threads have finished, when they must be back at zero.
 */
#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
typedef DynamicHeapAllocator<LowLevelAllocator> Heap;

// A system heap whose requests of a gated size wait until the gate opens.
struct GatedLowLevel
{
    // SIZE_MAX stands for no gate, so nothing waits until a test sets a size; that must happen
    // before other threads start, as Malloc reads it without the mutex.
    static inline size_t gatedSize = SIZE_MAX;
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    // Both flags are guarded by the mutex and never reset, so the gate works once per process:
    // after it opens, requests of the gated size pass straight through.
    static inline bool waiting = false;
    static inline bool open = false;

    static void* Malloc(size_t size)
    {
        if (size == gatedSize)
        {
            std::unique_lock<std::mutex> lock(mutex);
            waiting = true;
            changed.notify_all();
            // Waiting releases the mutex, which lets WaitForWaiter and Open take it.
            changed.wait(lock, [] { return open; });
        }
        return malloc(size);
    }
    static void* Realloc(void* pointer, size_t size, size_t) { return realloc(pointer, size); }
    static void Free(void* pointer, size_t) { free(pointer); }

    static void WaitForWaiter()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [] { return waiting; });
    }
    static void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};
}

// Stands outside the unnamed namespace because an explicit instantiation must be in a namespace
// that encloses the template.
template class DynamicHeapAllocator<GatedLowLevel>;

namespace
{
// While one thread waits for the system to give it a large block, the pools serve other threads.
TEST(DynamicHeapAllocatorConcurrency, LargeBlocksComeFromTheSystemOutsideTheLock)
{
    constexpr size_t kLarge = 600 * 1024;
    // The match is exact: 614400 + 23 = 614423. With any other value the large request would not
    // wait, and WaitForWaiter would never return.
    GatedLowLevel::gatedSize = kLarge + 16 - 1 + 8; // the large block's raw size
    DynamicHeapAllocator<GatedLowLevel> heap(1024 * 1024, 0, HeapLocking::kLocked, "GATED");

    std::thread large([&] { heap.Deallocate(heap.Allocate(kLarge, 16)); });
    GatedLowLevel::WaitForWaiter();
    // The async policy forces a separate thread; a deferred task would run only inside get.
    auto pooled = std::async(std::launch::async, [&] {
        void* block = heap.Allocate(100, 16);
        const bool served = block != nullptr && heap.Contains(block);
        heap.Deallocate(block);
        return served;
    });
    // Held under the lock, the large request would keep this one waiting until the gate opens.
    const bool finished = pooled.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The gate opens even after a timeout, since the join below cannot return before it does.
    GatedLowLevel::Open();
    large.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(pooled.get());
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

// Threads share one locked heap: every block keeps the pattern its thread wrote, and the pools
// are consistent and empty at the end.
TEST(DynamicHeapAllocatorConcurrency, ThreadsShareOneLockedHeap)
{
    Heap heap(1024 * 1024, 0, HeapLocking::kLocked, "SHARED");
    constexpr int kThreads = 4;
    constexpr int kSteps = 20000;
    std::atomic<int> damaged{0};
    std::atomic<bool> done{false};

    auto worker = [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
        struct Block
        {
            uint8_t* pointer;
            size_t size;
        };
        std::vector<Block> blocks;
        const uint8_t mark = static_cast<uint8_t>(index + 1);
        // The offsets depend on the size, so a resized block has to be marked anew; for size 1 all
        // three are the same byte.
        auto write = [mark](uint8_t* pointer, size_t size) {
            pointer[0] = mark;
            pointer[size / 2] = mark;
            pointer[size - 1] = mark;
        };
        auto intact = [mark](const Block& block) {
            return block.pointer[0] == mark && block.pointer[block.size - 1] == mark &&
                   block.pointer[block.size / 2] == mark;
        };
        for (int step = 0; step < kSteps; ++step)
        {
            // Below 16 blocks a thread always allocates; from there on 0 allocates, 1 resizes and
            // 2 frees, with about equal odds.
            const unsigned action = blocks.size() < 16 ? 0 : random() % 3;
            if (action == 0 || blocks.empty())
            {
                // A random shift of 0 to 16 sets the bound, giving 1 to 65536 bytes with small
                // sizes favoured: shift 4 gives 1 to 16.
                const size_t size = 1 + random() % (size_t(1) << (random() % 17));
                uint8_t* pointer = static_cast<uint8_t*>(heap.Allocate(size, 16));
                write(pointer, size);
                blocks.push_back({pointer, size});
                continue;
            }
            const size_t victim = random() % blocks.size();
            if (!intact(blocks[victim]))
                ++damaged;
            if (action == 1)
            {
                const size_t size = 1 + random() % 70000;
                uint8_t* pointer = static_cast<uint8_t*>(heap.Reallocate(blocks[victim].pointer, size, 16));
                write(pointer, size);
                blocks[victim] = {pointer, size};
            }
            else
            {
                heap.Deallocate(blocks[victim].pointer);
                blocks[victim] = blocks.back();
                blocks.pop_back();
            }
        }
        for (const Block& block : blocks)
        {
            if (!intact(block) || heap.GetPtrSize(block.pointer) < block.size || !heap.Contains(block.pointer))
                ++damaged;
            heap.Deallocate(block.pointer);
        }
    };

    // An observer walks the pools while the workers change them.
    std::thread observer([&] {
        while (!done.load())
        {
            if (!heap.CheckIntegrity())
                ++damaged;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i)
        workers.emplace_back(worker, i);
    for (std::thread& thread : workers)
        thread.join();
    // Set once the workers are gone, so the observer keeps checking through their whole run;
    // joining it makes the damage count final.
    done = true;
    observer.join();

    EXPECT_EQ(damaged.load(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}
}
