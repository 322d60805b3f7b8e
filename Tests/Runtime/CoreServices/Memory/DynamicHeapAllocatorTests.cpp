/*
 * Exercises DynamicHeapAllocator from outside, through its statistics, block addresses and
 * integrity check. Heaps built on LowLevelAllocator show routing between pools and large blocks,
 * size rounding, reallocation and ownership, while heaps built on LimitedLowLevel show what
 * happens when the system refuses memory. The refusal limit and counter are static and so shared
 * by every test, which is why the tests that change them run under a fixture that resets them.
 * Most tests free what they allocated and then expect the pool count or the statistics to be back
 * at zero, so a leaked pool or a miscounted block shows up at the end.
 */
#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/TLSF.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * 1024;

typedef DynamicHeapAllocator<LowLevelAllocator> Heap;

// The bootstrap configuration: 1 MiB pools, no small/large split, locking on.
struct FallbackHeap : Heap
{
    FallbackHeap() : Heap(MiB, 0, HeapLocking::kLocked, "ALLOC_FALLBACK") {}
};

// A system heap that refuses every request above a limit (and, with the limit 0, all of them).
struct LimitedLowLevel
{
    // The comparison in Malloc is strict, so SIZE_MAX refuses nothing and a request of exactly the
    // limit still succeeds.
    static inline size_t limit = SIZE_MAX;
    static inline int refused = 0;

    // The only gate: Realloc and Free below pass straight through, so the limit affects fresh
    // blocks alone, and refused counts just those attempts.
    static void* Malloc(size_t size)
    {
        if (size > limit)
        {
            ++refused;
            return nullptr;
        }
        return malloc(size);
    }
    static void* Realloc(void* pointer, size_t size, size_t) { return realloc(pointer, size); }
    static void Free(void* pointer, size_t) { free(pointer); }
};
}

// An explicit instantiation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and reopened after. It compiles the template's members against
// LimitedLowLevel, including those no test calls, so that type must offer the whole interface the
// template uses.
template class DynamicHeapAllocator<LimitedLowLevel>;

namespace
{
typedef DynamicHeapAllocator<LimitedLowLevel> LimitedHeap;

class LimitedHeapTest : public ::testing::Test
{
protected:
    // Both statics outlive a test, so each test starts with no limit and a zero count; TearDown
    // lifts the limit again for whatever runs next.
    void SetUp() override
    {
        LimitedLowLevel::limit = SIZE_MAX;
        LimitedLowLevel::refused = 0;
    }
    void TearDown() override { LimitedLowLevel::limit = SIZE_MAX; }
};

TEST(DynamicHeapAllocator, RequestsAreRoutedByTheirShareOfAPool)
{
    struct Case
    {
        size_t size;
        bool poolAlreadyThere; // a 100-byte block made the first pool beforehand
        bool pooled;
        int pools;
    };
    // A quarter of the 1 MiB pool is 256 KiB. With no pool yet, 100 bytes create one, but 300 KiB
    // and 600 KiB become large blocks; once a pool exists both fit inside it. 2 MiB can never fit
    // a pool, so it is large either way and the existing pool count stays at 1.
    const Case cases[] = {
        {100, false, true, 1},      {100, true, true, 1},         {300 * KiB, false, false, 0},
        {300 * KiB, true, true, 1}, {600 * KiB, false, false, 0}, {600 * KiB, true, true, 1},
        {2 * MiB, false, false, 0}, {2 * MiB, true, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.size) + (c.poolAlreadyThere ? " after a pool" : " first"));
        FallbackHeap heap;
        void* first = c.poolAlreadyThere ? heap.Allocate(100, 16) : nullptr;
        // Taken after the first block, so the differences below measure the tested block alone,
        // whatever size the 100-byte block was rounded to.
        const size_t usedBefore = heap.GetAllocatedMemorySize();

        char* block = static_cast<char*>(heap.Allocate(c.size, 16));
        ASSERT_NE(block, nullptr);
        memset(block, 0x5A, c.size);
        EXPECT_EQ(heap.GetPoolCount(), c.pools);
        EXPECT_EQ(heap.GetNumberOfAllocations(), c.poolAlreadyThere ? 2 : 1);
        if (c.pooled)
        {
            EXPECT_EQ(heap.GetReservedMemorySize(), MiB);
            // A pooled block reports the size TLSF gave it, which may exceed the request; a large
            // block, in the other branch, reports exactly what was asked for.
            EXPECT_EQ(heap.GetPtrSize(block), tlsf_block_size(block));
            EXPECT_GE(heap.GetPtrSize(block), c.size);
            EXPECT_EQ(heap.GetAllocatedMemorySize() - usedBefore, heap.GetPtrSize(block));
            EXPECT_TRUE(heap.Contains(block + c.size / 2)); // any address inside a pool
        }
        else
        {
            EXPECT_EQ(heap.GetReservedMemorySize(), (c.poolAlreadyThere ? MiB : 0) + c.size);
            EXPECT_EQ(heap.GetPtrSize(block), c.size);
            EXPECT_EQ(heap.GetAllocatedMemorySize() - usedBefore, c.size);
            // The 23 bytes come on top of the reserved size, which counts only the request. The
            // same 23 is expected whether or not a pool exists, so the pool and its 100-byte block
            // add nothing to this figure.
            EXPECT_EQ(heap.GetBookkeepingMemorySize(), 15u + 8u);
            EXPECT_TRUE(heap.Contains(block));
            EXPECT_FALSE(heap.Contains(block + 16)); // a large block answers only for its start
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(heap.CheckIntegrity());

        heap.Deallocate(block);
        // In the cases without a first block this passes null, which must change no statistic, as
        // the zero checks below confirm.
        heap.Deallocate(first);
        EXPECT_EQ(heap.GetPoolCount(), 0);
        EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
        EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(heap.GetBookkeepingMemorySize(), 0u);
        EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    }
}

TEST(DynamicHeapAllocator, AQuarterPoolOrMoreAsksOnlyTheFirstPool)
{
    FallbackHeap heap;
    // Pool A fills with 200 KiB blocks; the block that does not fit makes pool B, now first.
    std::vector<void*> inA;
    void* firstInB = nullptr;
    // Ends at the first block that raises the pool count to 2. Five blocks take 1000 of a pool's
    // 1024 KiB, so pool A can hold at most five.
    while (firstInB == nullptr)
    {
        void* block = heap.Allocate(200 * KiB, 16);
        if (heap.GetPoolCount() == 1)
            inA.push_back(block);
        else
            firstInB = block;
    }
    // The first two blocks of A are freed below to open a gap, so there must be at least two.
    ASSERT_GE(inA.size(), 2u);
    std::vector<void*> inB = {firstInB};
    // B has the same size as A, and A had no room for one block more. Giving B as many blocks
    // therefore leaves it without room for 200 KiB, let alone 300 KiB.
    while (inB.size() < inA.size())
        inB.push_back(heap.Allocate(200 * KiB, 16));
    // Two neighbours freed in A leave room for 300 KiB there, but not in the first pool B.
    heap.Deallocate(inA[0]);
    heap.Deallocate(inA[1]);
    ASSERT_EQ(heap.GetPoolCount(), 2);
    // Taken with both pools in place, so any later growth can come only from a large block.
    const size_t reserved = heap.GetReservedMemorySize();

    void* large = heap.Allocate(300 * KiB, 16);
    EXPECT_EQ(heap.GetPtrSize(large), 300 * KiB); // a large block: the requested size
    EXPECT_EQ(heap.GetReservedMemorySize(), reserved + 300 * KiB);

    // Below a quarter pool every pool is asked: A serves it.
    void* pooled = heap.Allocate(200 * KiB, 16);
    EXPECT_EQ(heap.GetPtrSize(pooled), tlsf_block_size(pooled));
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.GetReservedMemorySize(), reserved + 300 * KiB);
    EXPECT_TRUE(heap.CheckIntegrity());

    for (void* block : {large, pooled})
        heap.Deallocate(block);
    // Starts at 2 because the first two blocks of A were already freed to make the gap.
    for (size_t i = 2; i < inA.size(); ++i)
        heap.Deallocate(inA[i]);
    for (void* block : inB)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, PooledBlocksAreRoundedToTheirSizeClass)
{
    struct Case
    {
        size_t size;
        int alignment;
        size_t blockSize;
    };
    // Sizes round up to the next step of their class: 1000 / 16 is 62.5, so 63 steps give 1008;
    // 5000 / 128 is just over 39, so 40 steps give 5120; 40000 / 1024 is also just over 39, giving
    // 40960. The 100-byte request becomes 7 * 16 = 112.
    const Case cases[] = {
        {1, 16, 24},        // the smallest block
        {100, 16, 112},     // a multiple of the alignment
        {1000, 16, 1008},   // classes of 16 bytes between 512 and 1023
        {5000, 16, 5120},   // classes of 128 bytes between 4096 and 8191
        {40000, 64, 40960}, // classes of 1024 bytes between 32768 and 65535
    };
    FallbackHeap heap;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        void* block = heap.Allocate(c.size, c.alignment);
        EXPECT_EQ(heap.GetPtrSize(block), c.blockSize);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
        // Freed before the next case, so every case starts from an empty heap and no leftover gap
        // can influence the size it gets.
        heap.Deallocate(block);
    }
}

TEST(DynamicHeapAllocator, ReallocateGrowsIntoAFreeNeighbourInPlace)
{
    FallbackHeap heap;
    char* a = static_cast<char*>(heap.Allocate(100, 16));
    void* b = heap.Allocate(100, 16);
    void* c = heap.Allocate(100, 16);
    for (int i = 0; i < 100; ++i)
        a[i] = static_cast<char>(i);
    // Opens a gap directly behind a. The two blocks hold 112 bytes each, so together they can
    // cover the 200 bytes asked for next, while c stays live behind them and bounds how far a can
    // grow.
    heap.Deallocate(b);

    char* grown = static_cast<char*>(heap.Reallocate(a, 200, 16));
    EXPECT_EQ(grown, a);
    EXPECT_GE(heap.GetPtrSize(grown), 200u);
    // The absorbed neighbour must be counted once, as part of the grown block, so the total is the
    // sum of the two live blocks.
    EXPECT_EQ(heap.GetAllocatedMemorySize(), heap.GetPtrSize(grown) + heap.GetPtrSize(c));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], static_cast<char>(i));

    // With no room beside it, the block moves and keeps its contents.
    char* moved = static_cast<char*>(heap.Reallocate(grown, 4000, 16));
    EXPECT_NE(moved, grown);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));
    // Growing in place and moving both replace a block rather than add one, so only the moved
    // block and c count.
    EXPECT_EQ(heap.GetNumberOfAllocations(), 2);

    // Growing past a pool turns it into a large block.
    char* large = static_cast<char*>(heap.Reallocate(moved, 3 * MiB, 16));
    EXPECT_EQ(heap.GetPtrSize(large), 3 * MiB);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(large[i], static_cast<char>(i));
    // Resizing to zero frees the block and returns null. The count reaching 0 once c is freed
    // shows that the block really went.
    EXPECT_EQ(heap.Reallocate(large, 0, 16), nullptr);
    heap.Deallocate(c);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, TryDeallocateDeclinesForeignBlocks)
{
    FallbackHeap heap;
    void* own = heap.Allocate(64, 16);
    int onStack = 0;
    void* foreign = malloc(64);
    EXPECT_FALSE(heap.Contains(&onStack));
    EXPECT_FALSE(heap.Contains(foreign));
    EXPECT_FALSE(heap.TryDeallocate(foreign));
    // Null counts as handled, unlike a foreign block, and must not lower the allocation count.
    EXPECT_TRUE(heap.TryDeallocate(nullptr));
    EXPECT_TRUE(heap.TryDeallocate(own));
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    // The declined block still belongs to the system heap; had the allocator freed it above, this
    // would be a double free.
    free(foreign);
}

TEST(DynamicHeapAllocator, SmallRequestsUseTheirOwnPoolsBelowTheSplitSize)
{
    // Both requests would easily fit one 256 KiB pool, so the second pool exists only because 512
    // lies below the split size of 1024 and 4096 above it. Each pool goes back as soon as its last
    // block is freed.
    Heap heap(256 * KiB, 1024, HeapLocking::kOwnerThreadOnly, "SPLIT");
    void* small = heap.Allocate(512, 16);
    void* large = heap.Allocate(4096, 16);
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.GetReservedMemorySize(), 2 * 256 * KiB);
    heap.Deallocate(small);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, SizeOverflowIsLoggedAndRefused)
{
    ConsoleCapture console;
    FallbackHeap heap;
    // Adding the 23 bytes a large block takes beyond its size would wrap around: SIZE_MAX - 8 + 23
    // is 14. The request must be refused before such a small sum is used as a size.
    EXPECT_EQ(heap.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(console.Count("Size overflow in allocator."), 1);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

// A random mix of allocations, reallocations and frees against a shadow map: blocks never
// overlap, keep their alignment and keep their contents across reallocation; the pools stay
// consistent throughout, and damage to any header is then found.
TEST(DynamicHeapAllocator, RandomisedUseKeepsBlocksApartAndPoolsConsistent)
{
    struct Config
    {
        size_t poolSize;
        size_t splitSize;
    };
    for (const Config config : {Config{MiB, 0}, Config{256 * KiB, 2048}})
    {
        SCOPED_TRACE(config.poolSize);
        Heap heap(config.poolSize, config.splitSize, HeapLocking::kLocked, "RANDOM");
        struct Live
        {
            size_t size;
            uint8_t seed;
        };
        std::map<uintptr_t, Live> live;
        // The fixed seed gives the same draws on every run. Which block a draw picks still depends
        // on the system heap, because live is ordered by address.
        std::mt19937_64 random(1234);
        constexpr size_t kChecked = 128; // bytes checked at each end of a block

        // Writes seed + i * 7, cut to a byte, at both ends and jumps over the middle: for size
        // 1000, i goes from 128 to 871 and the loop's increment makes it 872, the start of the
        // last 128 bytes. Below 128 bytes, size - kChecked wraps, but i < kChecked is then already
        // true, so every byte is written.
        auto fill = [](uint8_t* block, size_t size, uint8_t seed, size_t from) {
            for (size_t i = from; i < size; ++i)
            {
                if (i < kChecked || i >= size - kChecked)
                    block[i] = static_cast<uint8_t>(seed + i * 7);
                else
                    i = size - kChecked - 1;
            }
        };
        // Must visit the same bytes as fill with the same formula, since the middle of a longer
        // block was never written and holds arbitrary data.
        auto intact = [](const uint8_t* block, size_t size, uint8_t seed) {
            for (size_t i = 0; i < size; ++i)
            {
                if (i < kChecked || i >= size - kChecked)
                {
                    if (block[i] != static_cast<uint8_t>(seed + i * 7))
                        return false;
                }
                else
                {
                    i = size - kChecked - 1;
                }
            }
            return true;
        };
        auto randomSize = [&random]() {
            // Log-uniform from 1 byte to 512 KiB: mostly small blocks, some very large.
            const int bits = static_cast<int>(random() % 20);
            // With bits at 0 the size is 1; with bits at 19 it is 1 to 524288. The added 1 keeps
            // zero out, which matters because reallocating to zero frees the block and returns
            // null.
            return static_cast<size_t>(1 + random() % (size_t(1) << bits));
        };
        // Checks a new block against its two neighbours in the shadow map and then records it.
        // Returns void because the ASSERT macros need that of the function they stand in.
        auto place = [&](void* pointer, size_t size, int alignment, uint8_t seed) {
            ASSERT_NE(pointer, nullptr);
            const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
            ASSERT_EQ(address % alignment, 0u);
            ASSERT_GE(heap.GetPtrSize(pointer), size);
            // Finds the nearest live block at or above the address. As the recorded blocks do not
            // overlap, checking this one and the one before it is enough to rule out overlap with
            // all of them.
            auto next = live.lower_bound(address);
            if (next != live.end())
            {
                ASSERT_LE(address + size, next->first) << "overlaps the next block";
            }
            if (next != live.begin())
            {
                auto previous = std::prev(next);
                ASSERT_LE(previous->first + previous->second.size, address) << "overlaps the previous block";
            }
            // Records the requested size, not the rounded one, because only the requested bytes
            // are filled and checked.
            live[address] = {size, seed};
        };

        for (int step = 0; step < 100000; ++step)
        {
            const int alignment = 16 << (random() % 9); // 16 to 4096
            // Below 64 live blocks it only allocates and above 400 it only frees, so after the
            // start the count stays between 63 and 401. This also guarantees that the branches
            // picking a victim never divide by a size of zero.
            const unsigned action = live.size() < 64 ? 0 : (live.size() > 400 ? 2 : random() % 3);
            if (action == 0)
            {
                const size_t size = randomSize();
                const uint8_t seed = static_cast<uint8_t>(random());
                void* pointer = heap.Allocate(size, alignment);
                place(pointer, size, alignment, seed);
                fill(static_cast<uint8_t*>(pointer), size, seed, 0);
                continue;
            }
            auto victim = live.begin();
            std::advance(victim, random() % live.size());
            uint8_t* block = reinterpret_cast<uint8_t*>(victim->first);
            // A copy, because the map entry is erased before the size and seed are last used.
            const Live old = victim->second;
            ASSERT_TRUE(intact(block, old.size, old.seed)) << "block changed while live";
            // Must happen before the result of Reallocate is placed: a block resized in place
            // keeps its address, and place would find the old entry there and report an overlap
            // with itself.
            live.erase(victim);
            if (action == 1)
            {
                const size_t size = randomSize();
                // The alignment is drawn anew for this step, so it can be stricter than the one
                // the block was allocated with, and the result must honour the new one.
                uint8_t* moved = static_cast<uint8_t*>(heap.Reallocate(block, size, alignment));
                place(moved, size, alignment, old.seed);
                // The common prefix is kept; the rest is filled anew.
                const size_t kept = std::min(size, old.size);
                // Only the first 128 bytes are compared, since fill always writes those; beyond
                // them the old pattern depends on where the old block ended.
                for (size_t i = 0; i < std::min(kept, kChecked); ++i)
                    ASSERT_EQ(moved[i], static_cast<uint8_t>(old.seed + i * 7)) << "reallocation lost data";
                // Refilled from the start because the checked tail lies at the end of the new
                // size, where nothing may have been written yet.
                fill(moved, size, old.seed, 0);
            }
            else
            {
                heap.Deallocate(block);
            }
            // Steps that allocate have already continued the loop, so this runs on the multiples
            // of 5000 that resized or freed a block. Checking rarely keeps the 100000 steps fast.
            if (step % 5000 == 0)
            {
                ASSERT_TRUE(heap.CheckIntegrity()) << "at step " << step;
            }
        }
        EXPECT_TRUE(heap.CheckIntegrity());
        EXPECT_EQ(heap.GetNumberOfAllocations(), static_cast<int32_t>(live.size()));

        for (const auto& [address, block] : live)
        {
            ASSERT_TRUE(intact(reinterpret_cast<uint8_t*>(address), block.size, block.seed));
            // The map itself is left alone while it is walked; only the heap's blocks go, so the
            // zero checks below cover every block the shadow map knew.
            heap.Deallocate(reinterpret_cast<void*>(address));
        }
        EXPECT_EQ(heap.GetPoolCount(), 0);
        EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    }
}

TEST(DynamicHeapAllocator, CheckIntegrityReportsADamagedPool)
{
    enum Damage
    {
        kSizePastThePool,   // a used block's size word reaches far beyond its pool
        kSizeIntoNextBlock, // a used block's size word grows into its neighbour
        kUsedMarkedFree,    // a used block's free flag set
        kLinkIntoABlock,    // a free block's list link points into the middle of a used block
        kLinkOutsideThePool,
    };
    for (const Damage damage :
         {kSizePastThePool, kSizeIntoNextBlock, kUsedMarkedFree, kLinkIntoABlock, kLinkOutsideThePool})
    {
        SCOPED_TRACE(damage);
        FallbackHeap heap;
        // Alignment 8 keeps the blocks back to back: a, b, d, then the rest of the pool.
        char* a = static_cast<char*>(heap.Allocate(100, 8));
        char* b = static_cast<char*>(heap.Allocate(100, 8));
        char* d = static_cast<char*>(heap.Allocate(100, 8));
        // Gives the bytes at a + 48 a known value, as the kLinkIntoABlock case makes a free-list
        // link point there.
        memset(a, 0, 100);
        heap.Deallocate(b);
        ASSERT_TRUE(heap.CheckIntegrity());

        // A used block's size word lies just before it; a free block's next link starts its payload.
        const bool inFreeBlock = damage == kLinkIntoABlock || damage == kLinkOutsideThePool;
        char* target = inFreeBlock ? b : d - 8;
        uint64_t original;
        // Goes through memcpy because the target lies in char storage; the saved word is needed
        // for the new value and to undo the damage.
        memcpy(&original, target, sizeof(original));
        uint64_t value = 0;
        switch (damage)
        {
        case kSizePastThePool: value = uint64_t(1) << 40; break;
        // 64 leaves the low bits of the size word untouched, so the block's flags stay as they
        // were and only its size is wrong.
        case kSizeIntoNextBlock: value = original + 64; break;
        case kUsedMarkedFree: value = original | 1; break;
        case kLinkIntoABlock: value = reinterpret_cast<uintptr_t>(a) + 48; break;
        // The address of a local variable is readable memory but can lie in no pool, so the check
        // has to judge the link by its range.
        case kLinkOutsideThePool: value = reinterpret_cast<uintptr_t>(&original); break;
        }
        memcpy(target, &value, sizeof(value));
        EXPECT_FALSE(heap.CheckIntegrity());
        // Undone before the blocks are freed, since freeing works on these same headers. The check
        // passing again shows that it changed nothing itself.
        memcpy(target, &original, sizeof(original));
        EXPECT_TRUE(heap.CheckIntegrity());
        heap.Deallocate(a);
        heap.Deallocate(d);
    }
}

TEST_F(LimitedHeapTest, PoolsShrinkWhileTheSystemRefusesLargeBlocks)
{
    struct Case
    {
        size_t limit;
        size_t poolSize;
    };
    // The pool size is halved until the system agrees. With a limit of MiB - 1 one halving gives
    // 512 KiB; with 100 KiB, the sizes 1024, 512, 256 and 128 KiB are refused and 64 KiB succeeds.
    const Case cases[] = {{SIZE_MAX, MiB}, {MiB - 1, 512 * KiB}, {100 * KiB, 64 * KiB}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        LimitedLowLevel::limit = c.limit;
        LimitedHeap heap(MiB, 0, HeapLocking::kLocked, "LIMITED");
        void* block = heap.Allocate(100, 16);
        EXPECT_EQ(heap.GetPoolCount(), 1);
        EXPECT_EQ(heap.GetReservedMemorySize(), c.poolSize);
        heap.Deallocate(block);
    }
}

TEST_F(LimitedHeapTest, APoolTooSmallForItsControlIsNotKeptAndTheRequestBecomesALargeBlock)
{
    LimitedLowLevel::limit = 6000; // the pool halves down to 4096 bytes, less than TLSF needs
    LimitedHeap heap(MiB, 0, HeapLocking::kLocked, "LIMITED");
    // The TLSF message is read from standard output itself, so the capture must surround the
    // allocation that triggers it.
    testing::internal::CaptureStdout();
    void* block = heap.Allocate(100, 16);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("tlsf_create: Pool size must be at least 6576 bytes.\n"), std::string::npos);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetPtrSize(block), 100u);
    // Only the large block is counted, so the 4096-byte pool that could not be used has been given
    // back. The block itself is far below the 6000-byte limit and is therefore granted.
    EXPECT_EQ(heap.GetReservedMemorySize(), 100u);
    EXPECT_TRUE(heap.CheckIntegrity());
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST_F(LimitedHeapTest, LargeBlocksAreProbedFourTimesBeforeGivingUp)
{
    LimitedLowLevel::limit = 0;
    ConsoleCapture console;
    LimitedHeap heap(MiB, 0, HeapLocking::kLocked, "LIMITED");
    // 600 KiB is above a quarter pool and there is no pool yet, so the request goes directly to
    // the large-block path.
    EXPECT_EQ(heap.Allocate(600 * KiB, 16), nullptr);
    std::string expected;
    for (int attempt = 1; attempt <= 4; ++attempt)
        expected += "DynamicHeapAllocator allocation probe " + std::to_string(attempt) +
                    " failed - Could not get memory for large allocation 614400.\n";
    expected += "DynamicHeapAllocator out of memory - Could not get memory for large allocation 614400!\n";
    // Compares the whole text, so the order of the messages matters and any additional output
    // fails the test. 614400 is 600 * 1024.
    EXPECT_EQ(console.Text(), expected);
    // Four probe messages stand against five refused requests. An attempt to create a pool would
    // have raised this count further.
    EXPECT_EQ(LimitedLowLevel::refused, 5);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, IsTheBootstrapAllocator)
{
    // This allocator serves the whole process, so the test only queries it and makes no assumption
    // about how many blocks it holds.
    BaseAllocator* bootstrap = GetMemoryLabelManager().GetBootstrapAllocator();
    EXPECT_STREQ(bootstrap->GetName(), "ALLOC_FALLBACK");
    EXPECT_NE(dynamic_cast<Heap*>(bootstrap), nullptr);
    EXPECT_TRUE(bootstrap->CheckIntegrity());
}
}
