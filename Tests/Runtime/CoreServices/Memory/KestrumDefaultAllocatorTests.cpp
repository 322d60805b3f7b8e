#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Memory/AddressRegionCensus.h"
#include "Runtime/CoreServices/Memory/BlockRegistry.h"
#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// A system-heap wrapper that records what it hands out and frees, can refuse Realloc, return
// resized blocks at a chosen offset from 16-byte alignment, or hand out 64-byte aligned blocks.
struct RecordingLowLevel
{
    struct Event
    {
        char kind; // 'm' Malloc, 'r' Realloc, 'f' Free, 'c' CallocArray
        size_t size;
        void* pointer;
    };
    static inline std::vector<Event> events;
    static inline bool refuseRealloc = false;
    // When set, Realloc gives a fresh block whose address is 8 bytes past 16-byte alignment.
    static inline bool reallocOffByEight = false;
    static inline std::vector<void*> offsetBlocks;
    static inline bool mallocAligned64 = false;

    static void* Malloc(size_t size)
    {
        void* pointer = nullptr;
        if (mallocAligned64)
        {
            if (posix_memalign(&pointer, 64, size) != 0)
                pointer = nullptr;
        }
        else
            pointer = malloc(size);
        events.push_back({'m', size, pointer});
        return pointer;
    }
    static void* Realloc(void* pointer, size_t size, size_t oldSize)
    {
        if (refuseRealloc)
            return nullptr;
        if (reallocOffByEight)
        {
            char* base = static_cast<char*>(malloc(size + 16));
            offsetBlocks.push_back(base);
            char* moved = base + 8;
            memcpy(moved, pointer, oldSize < size ? oldSize : size);
            Free(pointer, 0);
            events.push_back({'r', size, moved});
            return moved;
        }
        void* result = realloc(pointer, size);
        events.push_back({'r', size, result});
        return result;
    }
    static void Free(void* pointer, size_t size)
    {
        events.push_back({'f', size, pointer});
        for (void*& base : offsetBlocks)
        {
            // A freed block leaves a null entry, to which no offset may be added.
            if (base != nullptr && static_cast<char*>(base) + 8 == pointer)
            {
                free(base);
                base = nullptr;
                return;
            }
        }
        free(pointer);
    }
    static void* CallocArray(size_t count, size_t elementSize)
    {
        void* pointer = calloc(count, elementSize);
        events.push_back({'c', count * elementSize, pointer});
        return pointer;
    }
    static void Reset()
    {
        events.clear();
        refuseRealloc = false;
        reallocOffByEight = false;
        mallocAligned64 = false;
    }
};

typedef KestrumDefaultAllocator<RecordingLowLevel> TestAllocator;
typedef AddressBitmap<RecordingLowLevel> TestBitmap;

constexpr size_t kAllTables = TestBitmap::kRootTableBytes + TestBitmap::kLevel2TableBytes +
                              TestBitmap::kLevel3TableBytes + TestBitmap::kLeafTableBytes;

// Every block the recording heap handed out was given back.
void ExpectEverySystemBlockFreed()
{
    size_t mallocs = 0;
    size_t frees = 0;
    for (const RecordingLowLevel::Event& event : RecordingLowLevel::events)
        (event.kind == 'm' ? mallocs : frees) += 1;
    EXPECT_EQ(mallocs, frees);
}

class DefaultAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { RecordingLowLevel::Reset(); }
    void TearDown() override { RecordingLowLevel::Reset(); }
};

TEST_F(DefaultAllocatorTest, HeaderAndPaddingLayout)
{
    TestAllocator allocator("TEST");
    unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(32, 16));
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(RecordingLowLevel::events[0].kind, 'm');
    EXPECT_EQ(RecordingLowLevel::events[0].size, 32u + 15 + 8);
    unsigned char* raw = static_cast<unsigned char*>(RecordingLowLevel::events[0].pointer);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(raw) % 16, 0u) << "the system heap gives 16-byte aligned blocks";

    // 8 bytes of padding: 0xAA, the last four holding the length; then the header word.
    EXPECT_EQ(pointer, raw + 16);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(raw[i], 0xAA);
    int32_t padding;
    memcpy(&padding, pointer - 12, 4);
    EXPECT_EQ(padding, 8);
    uint64_t header;
    memcpy(&header, pointer - 8, 8);
    EXPECT_EQ(header, 32u * 2 + 1);
    EXPECT_EQ(allocator.GetPtrSize(pointer), 32u);
    allocator.Deallocate(pointer);
}

TEST_F(DefaultAllocatorTest, StatisticsAndTablesFollowTheOnlyBlock)
{
    TestAllocator allocator("TEST");
    void* pointer = allocator.Allocate(100, 16);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 100u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 123u);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 23 + kAllTables);
    EXPECT_TRUE(allocator.Contains(pointer));

    RecordingLowLevel::events.clear();
    allocator.Deallocate(pointer);
    // Leaf, level 3, level 2 and root go, in that order, then the block itself.
    std::vector<size_t> freed;
    for (const RecordingLowLevel::Event& event : RecordingLowLevel::events)
    {
        if (event.kind == 'f')
            freed.push_back(event.size);
    }
    EXPECT_EQ(freed, (std::vector<size_t>{TestBitmap::kLeafTableBytes, TestBitmap::kLevel3TableBytes,
                                          TestBitmap::kLevel2TableBytes, TestBitmap::kRootTableBytes, 0}));
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 100u);
    EXPECT_FALSE(allocator.Contains(pointer));
}

// While a block lives, the leaves of a batch freed together stay for the next batch (their bytes
// still count as bookkeeping); once the last block goes, every table goes.
TEST_F(DefaultAllocatorTest, ABatchFreedWhileAnotherBlockLivesKeepsItsLeaves)
{
    TestAllocator allocator("TEST");
    // Of the batch's size, so that a heap that sorts blocks by size puts it in the batch's range.
    void* anchor = allocator.Allocate(3000, 16);
    ASSERT_NE(anchor, nullptr);
    std::vector<void*> batch;
    for (int i = 0; i < 16; ++i)
        batch.push_back(allocator.Allocate(3000, 16));
    const size_t bookkeeping = allocator.GetBookkeepingMemorySize();
    for (void* block : batch)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), bookkeeping - 16 * 23) << "the emptied leaves stay";
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    for (void* block : batch)
        EXPECT_FALSE(allocator.Contains(block));
    allocator.Deallocate(anchor);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST_F(DefaultAllocatorTest, StatisticsFollowEveryStep)
{
    // Frees leave room below the peak, growth past it makes a new one; resizes count their
    // difference. Every step is checked against the running totals.
    struct Step
    {
        char action; // 'a' allocate into slot, 'r' resize slot, 'f' free slot
        int slot;
        size_t size;
        size_t used, peak;
        int32_t count;
    };
    const Step steps[] = {
        {'a', 0, 100, 100, 100, 1}, {'a', 1, 300, 400, 400, 2},    {'f', 0, 0, 300, 400, 1},
        {'a', 2, 50, 350, 400, 2},  {'r', 1, 600, 650, 650, 2},    {'r', 1, 200, 250, 650, 2},
        {'f', 2, 0, 200, 650, 1},   {'a', 3, 500, 700, 700, 2},    {'a', 0, 4000, 4700, 4700, 3},
        {'f', 3, 0, 4200, 4700, 2}, {'r', 0, 4400, 4600, 4700, 2}, {'r', 0, 4600, 4800, 4800, 2},
        {'f', 1, 0, 4600, 4800, 1}, {'f', 0, 0, 0, 4800, 0},
    };
    TestAllocator allocator("TEST");
    void* slots[4] = {};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.action << " slot " << step.slot << " size " << step.size);
        void*& slot = slots[step.slot];
        if (step.action == 'a')
            slot = allocator.Allocate(step.size, 16);
        else if (step.action == 'r')
            slot = allocator.Reallocate(slot, step.size, 16);
        else
            allocator.Deallocate(slot);
        if (step.action != 'f')
        {
            ASSERT_NE(slot, nullptr);
        }
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), step.used);
        EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), step.peak);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), step.count);
        EXPECT_EQ(allocator.GetReservedMemorySize(), step.used + 23 * static_cast<size_t>(step.count));
    }
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}

TEST_F(DefaultAllocatorTest, ReallocateWithNewPaddingMovesTheData)
{
    TestAllocator allocator("TEST");
    unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        pointer[i] = static_cast<unsigned char>(i * 3);
    RecordingLowLevel::reallocOffByEight = true;
    unsigned char* moved = static_cast<unsigned char*>(allocator.Reallocate(pointer, 64, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 16, 0u);
    uint64_t header;
    memcpy(&header, moved - 8, 8);
    EXPECT_EQ(header, 64u * 2) << "an 8-past-aligned raw block needs no padding";
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(moved[i], static_cast<unsigned char>(i * 3));
    EXPECT_TRUE(allocator.Contains(moved));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 64u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    allocator.Deallocate(moved);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}

TEST_F(DefaultAllocatorTest, ReallocateToASmallerAlignmentKeepsTheData)
{
    // Aligned to 64 in a 64-byte aligned raw block, the data starts 64 bytes in. Resized with
    // alignment 16 it is read from there, so the resized raw block must still reach past it.
    TestAllocator allocator("TEST");
    RecordingLowLevel::mallocAligned64 = true;
    unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(40, 64));
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(TestAllocator::ReadPadding(pointer), 56u);
    for (int i = 0; i < 40; ++i)
        pointer[i] = static_cast<unsigned char>(i * 5 + 1);
    unsigned char* moved = static_cast<unsigned char*>(allocator.Reallocate(pointer, 40, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 16, 0u);
    EXPECT_EQ(allocator.GetPtrSize(moved), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(moved[i], static_cast<unsigned char>(i * 5 + 1)) << i;
    EXPECT_TRUE(allocator.Contains(moved));
    allocator.Deallocate(moved);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST_F(DefaultAllocatorTest, FailedReallocateLeavesTheOldBlockOwnedAndFreeable)
{
    TestAllocator allocator("TEST");
    char* pointer = static_cast<char*>(allocator.Allocate(48, 16));
    memset(pointer, 'k', 48);
    const size_t bookkeeping = allocator.GetBookkeepingMemorySize();
    RecordingLowLevel::refuseRealloc = true;
    EXPECT_EQ(allocator.Reallocate(pointer, 4096, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(pointer));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 48u);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), bookkeeping);
    EXPECT_EQ(pointer[47], 'k');
    // Freed through the allocator, from its raw start (the address sanitizer checks this).
    EXPECT_TRUE(allocator.TryDeallocate(pointer));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST_F(DefaultAllocatorTest, ContainsAnswersOnlyForItsOwnBlocks)
{
    TestAllocator allocator("TEST");
    int onStack = 0;
    void* foreign = malloc(64);
    void* pointer = allocator.Allocate(16, 16);
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    EXPECT_TRUE(allocator.Contains(pointer));
    allocator.Deallocate(pointer);
    free(foreign);
}

TEST(AddressBitmap, EveryRegionStaysFindable)
{
    // Addresses from nine distinct 4 GiB regions: the region table grows past its five
    // built-in entries, and every address stays findable. No memory at these addresses is touched.
    TestBitmap bitmap;
    std::vector<const void*> addresses;
    for (uint64_t region = 1; region <= 9; ++region)
        addresses.push_back(reinterpret_cast<const void*>((region << 32) + 0x12340 + region * 16));
    for (const void* address : addresses)
        EXPECT_TRUE(bitmap.Insert(address));
    for (const void* address : addresses)
        EXPECT_TRUE(bitmap.Contains(address));
    EXPECT_FALSE(bitmap.Contains(reinterpret_cast<const void*>((10ull << 32) + 0x12340)));
    EXPECT_FALSE(bitmap.Contains(reinterpret_cast<const char*>(addresses[0]) + 16));
    for (const void* address : addresses)
        EXPECT_TRUE(bitmap.Remove(address));
    for (const void* address : addresses)
        EXPECT_FALSE(bitmap.Contains(address));
    EXPECT_FALSE(bitmap.Remove(addresses[0]));
}

TEST(BlockRegistry, TheSixthRegionInUseIsReportedOnceWhateverShardsItsBlocksLandIn)
{
    // Fake addresses, never touched, one 64 MiB range apart within each region, so that each
    // region's blocks go to a shard table of their own; registries sharing a census count
    // together.
    std::atomic<bool> reported{false};
    AddressRegionCensus census(reported);
    BlockRegistry<LowLevelAllocator> registry(0, census);
    BlockRegistry<LowLevelAllocator> other(0, census);
    std::vector<const void*> addresses;
    for (uint64_t region = 1; region <= 8; ++region)
        addresses.push_back(reinterpret_cast<const void*>((region << 32) + (region << 26) + 0x40000));
    kestrum::test::ConsoleCapture console;
    const char* const kMessage = "Using memoryadresses from more that 16GB of memory";
    for (size_t i = 0; i < 5; ++i)
        ASSERT_TRUE((i % 2 == 0 ? registry : other).Add(addresses[i], 16));
    // A region seen again is no new one.
    ASSERT_TRUE(other.Add(reinterpret_cast<const char*>(addresses[0]) + 16, 16));
    EXPECT_EQ(console.Count(kMessage), 0);
    ASSERT_TRUE(registry.Add(addresses[5], 16));
    EXPECT_EQ(console.Count(kMessage), 1);
    for (size_t i = 6; i < addresses.size(); ++i)
        ASSERT_TRUE(other.Add(addresses[i], 16));
    EXPECT_EQ(console.Count(kMessage), 1);
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_TRUE((i % 2 == 0 && i < 5) || i == 5 ? registry.Contains(addresses[i]) : other.Contains(addresses[i]));
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_TRUE(((i % 2 == 0 && i < 5) || i == 5 ? registry : other).Remove(addresses[i], [](const void*) {
            return size_t(16);
        }));
    EXPECT_TRUE(other.Remove(reinterpret_cast<const char*>(addresses[0]) + 16, [](const void*) { return size_t(16); }));
    EXPECT_EQ(registry.GetCount(), 0);
    EXPECT_EQ(other.GetCount(), 0);
}

TEST(BlockRegistry, EachRegistryCountsItsOwnRegionsSoFiveFitWhateverOthersUse)
{
    // Fake addresses, never touched. Another registry of the process already uses three regions;
    // a registry of its own census still takes five regions silently and reports the sixth. Both
    // report through a flag of the test's, which the process's allocators have not set.
    kestrum::test::ConsoleCapture console;
    const char* const kMessage = "Using memoryadresses from more that 16GB of memory";
    auto address = [](uint64_t region) { return reinterpret_cast<const void*>((region << 32) + 0x40000); };
    std::atomic<bool> reported{false};
    AddressRegionCensus otherCensus(reported);
    AddressRegionCensus ownCensus(reported);
    BlockRegistry<LowLevelAllocator> other(0, otherCensus);
    for (uint64_t region = 0x300; region < 0x303; ++region)
        ASSERT_TRUE(other.Add(address(region), 16));
    BlockRegistry<LowLevelAllocator> registry(0, ownCensus);
    for (uint64_t region = 0x400; region < 0x405; ++region)
        ASSERT_TRUE(registry.Add(address(region), 16));
    EXPECT_EQ(console.Count(kMessage), 0) << "five regions fit one allocator's table";
    ASSERT_TRUE(registry.Add(address(0x405), 16));
    EXPECT_EQ(console.Count(kMessage), 1) << "the sixth is reported";

    const auto sixteen = [](const void*) { return size_t(16); };
    for (uint64_t region = 0x300; region < 0x303; ++region)
        EXPECT_TRUE(other.Remove(address(region), sixteen));
    for (uint64_t region = 0x400; region <= 0x405; ++region)
        EXPECT_TRUE(registry.Remove(address(region), sixteen));
}

TEST(AddressBitmap, NeighboursShareTablesAndEmptyRegionsAreReused)
{
    TestBitmap bitmap;
    const char* base = reinterpret_cast<const char*>(0x7f0000000000ull);
    ASSERT_TRUE(bitmap.Insert(base));
    const size_t oneBlock = bitmap.GetTableBytes();
    EXPECT_EQ(oneBlock, kAllTables);
    ASSERT_TRUE(bitmap.Insert(base + 16));
    EXPECT_EQ(bitmap.GetTableBytes(), oneBlock) << "same leaf";
    ASSERT_TRUE(bitmap.Insert(base + 8192));
    EXPECT_EQ(bitmap.GetTableBytes(), oneBlock + TestBitmap::kLeafTableBytes) << "next leaf";
    EXPECT_TRUE(bitmap.Remove(base));
    EXPECT_TRUE(bitmap.Contains(base + 16));
    EXPECT_TRUE(bitmap.Remove(base + 16));
    EXPECT_TRUE(bitmap.Remove(base + 8192));
    EXPECT_EQ(bitmap.GetTableBytes(), 0u);

    // Five other regions fill the built-in table once the first one is empty again.
    for (uint64_t region = 1; region <= 5; ++region)
        ASSERT_TRUE(bitmap.Insert(reinterpret_cast<const void*>(region << 32)));
    EXPECT_EQ(bitmap.GetTableBytes(), 5 * kAllTables);
}

// A heap in use empties and refills the same leaves: an emptied leaf under a level-3 table that
// stays is kept for the next leaf needed (no system call either way), and the kept leaves go
// with the bitmap's last table.
TEST(AddressBitmap, EmptiedLeavesAreReusedUntilTheBitmapEmpties)
{
    RecordingLowLevel::Reset();
    const char* base = reinterpret_cast<const char*>(0x7f0000000000ull);
    const size_t leaf = TestBitmap::kLeafTableBytes;
    auto systemCalls = [] { return RecordingLowLevel::events.size(); };
    {
        TestBitmap bitmap;
        // A level-3 table covers 32 leaves; one live block in each of the first few keeps them all.
        constexpr int kLeavesPerLevel3 = 32;
        constexpr int kAnchors = TestBitmap::kSpareLeafCount / kLeavesPerLevel3 + 1;
        for (int table = 0; table < kAnchors; ++table)
            ASSERT_TRUE(bitmap.Insert(base + 8192 * kLeavesPerLevel3 * table));
        // Leaves of their own under those level-3 tables, beside the anchors' leaves.
        std::vector<const char*> others;
        for (int leafIndex = 1; static_cast<int>(others.size()) <= TestBitmap::kSpareLeafCount; ++leafIndex)
        {
            if (leafIndex % kLeavesPerLevel3 != 0)
                others.push_back(base + 8192 * leafIndex);
        }
        ASSERT_LT(others.back(), base + 8192 * kLeavesPerLevel3 * kAnchors);
        for (const char* address : others)
            ASSERT_TRUE(bitmap.Insert(address));
        const size_t tables = bitmap.GetTableBytes();

        size_t calls = systemCalls();
        for (const char* address : others)
            EXPECT_TRUE(bitmap.Remove(address));
        EXPECT_EQ(systemCalls(), calls + 1) << "all but one leaf are kept; the one over the limit is freed";
        EXPECT_EQ(bitmap.GetSpareBytes(), TestBitmap::kSpareLeafCount * leaf);
        EXPECT_EQ(bitmap.GetTableBytes(), tables - others.size() * leaf);

        calls = systemCalls();
        for (int i = 0; i < TestBitmap::kSpareLeafCount; ++i)
        {
            ASSERT_TRUE(bitmap.Insert(others[static_cast<size_t>(i)]));
            EXPECT_TRUE(bitmap.Contains(others[static_cast<size_t>(i)]));
            EXPECT_FALSE(bitmap.Contains(others[static_cast<size_t>(i)] + 16)) << "a kept leaf comes back empty";
        }
        EXPECT_EQ(systemCalls(), calls) << "the kept leaves serve again";
        EXPECT_EQ(bitmap.GetSpareBytes(), 0u);

        for (int i = 0; i < TestBitmap::kSpareLeafCount; ++i)
            EXPECT_TRUE(bitmap.Remove(others[static_cast<size_t>(i)]));
        for (int table = 0; table < kAnchors; ++table)
            EXPECT_TRUE(bitmap.Remove(base + 8192 * kLeavesPerLevel3 * table));
        EXPECT_EQ(bitmap.GetTableBytes(), 0u);
        EXPECT_EQ(bitmap.GetSpareBytes(), 0u) << "the kept leaves go with the last table";
    }
    ExpectEverySystemBlockFreed();
    RecordingLowLevel::Reset();
}

// Kept attached, an emptied leaf stays in place (still a table) and serves again without any
// table work; past the ring's capacity the oldest kept leaf goes, unless it holds a block again;
// ReleaseEmptyLeaves frees the empty ones and every table they leave empty.
TEST(AddressBitmap, EmptiedLeavesKeptAttachedStayUntilReleased)
{
    RecordingLowLevel::Reset();
    const char* base = reinterpret_cast<const char*>(0x7f0000000000ull);
    const size_t leaf = TestBitmap::kLeafTableBytes;
    constexpr int kKept = 32;
    auto systemCalls = [] { return RecordingLowLevel::events.size(); };
    {
        TestBitmap bitmap;
        bitmap.KeepEmptiedLeavesAttached(true);
        // One leaf per 8 KiB; the first stays live throughout, so no upper table ever empties.
        for (int i = 0; i <= kKept + 1; ++i)
            ASSERT_TRUE(bitmap.Insert(base + 8192 * i));
        const size_t tables = bitmap.GetTableBytes();

        size_t calls = systemCalls();
        for (int i = 1; i <= kKept; ++i)
            EXPECT_TRUE(bitmap.Remove(base + 8192 * i));
        EXPECT_EQ(systemCalls(), calls) << "every emptied leaf stays";
        EXPECT_EQ(bitmap.GetTableBytes(), tables);
        EXPECT_FALSE(bitmap.Contains(base + 8192));
        EXPECT_FALSE(bitmap.Remove(base + 8192));

        ASSERT_TRUE(bitmap.Insert(base + 8192 + 16));
        EXPECT_EQ(systemCalls(), calls) << "a kept leaf serves again";
        EXPECT_TRUE(bitmap.Contains(base + 8192 + 16));

        // A leaf more to empty pushes out the oldest kept one, which holds a block again and stays.
        EXPECT_TRUE(bitmap.Remove(base + 8192 * (kKept + 1)));
        EXPECT_EQ(bitmap.GetTableBytes(), tables);
        // Emptied again it is kept again, pushing out the oldest empty one (which becomes a spare);
        // so does a new leaf that empties, which takes that spare.
        EXPECT_TRUE(bitmap.Remove(base + 8192 + 16));
        EXPECT_EQ(bitmap.GetTableBytes(), tables - leaf);
        EXPECT_EQ(bitmap.GetSpareBytes(), leaf);
        ASSERT_TRUE(bitmap.Insert(base + 8192 * (kKept + 2)));
        EXPECT_EQ(bitmap.GetSpareBytes(), 0u);
        EXPECT_TRUE(bitmap.Remove(base + 8192 * (kKept + 2)));
        EXPECT_EQ(bitmap.GetTableBytes(), tables - leaf);
        EXPECT_EQ(bitmap.GetSpareBytes(), leaf);

        bitmap.ReleaseEmptyLeaves();
        EXPECT_EQ(bitmap.GetTableBytes(), kAllTables) << "only the live block's path is left";
        EXPECT_TRUE(bitmap.Contains(base));
        EXPECT_TRUE(bitmap.Remove(base));
        EXPECT_EQ(bitmap.GetTableBytes(), kAllTables) << "the last leaf is kept too";
        bitmap.ReleaseEmptyLeaves();
        EXPECT_EQ(bitmap.GetTableBytes(), 0u);
        EXPECT_EQ(bitmap.GetSpareBytes(), 0u) << "the spare leaves go with the last table";
    }
    ExpectEverySystemBlockFreed();
    RecordingLowLevel::Reset();
}

// With a limit, the paths of that many level-3 tables stay after their last block, so that blocks
// coming back to them take no table from the system; a path beyond the limit goes as usual, and
// the kept ones go with the bitmap.
TEST(AddressBitmap, EmptyLevel3TablesAreKeptUpToTheLimit)
{
    RecordingLowLevel::Reset();
    const char* base = reinterpret_cast<const char*>(0x7f0000000000ull);
    constexpr size_t kLevel3Range = 8192 * 32;
    auto systemCalls = [] { return RecordingLowLevel::events.size(); };
    {
        TestBitmap bitmap;
        bitmap.KeepEmptyLevel3Tables(1);
        ASSERT_TRUE(bitmap.Insert(base));
        ASSERT_TRUE(bitmap.Insert(base + kLevel3Range));
        const size_t bothPaths = bitmap.GetTableBytes();
        EXPECT_TRUE(bitmap.Remove(base));
        EXPECT_EQ(bitmap.GetTableBytes(), bothPaths - TestBitmap::kLeafTableBytes) << "the level-3 table stays";
        EXPECT_TRUE(bitmap.Remove(base + kLevel3Range));
        EXPECT_EQ(bitmap.GetTableBytes(), kAllTables - TestBitmap::kLeafTableBytes) << "one path over the limit goes";
        EXPECT_FALSE(bitmap.Contains(base));
        EXPECT_FALSE(bitmap.Remove(base));

        const size_t calls = systemCalls();
        ASSERT_TRUE(bitmap.Insert(base + 16));
        EXPECT_EQ(systemCalls(), calls) << "the kept path and a kept leaf serve again";
        EXPECT_TRUE(bitmap.Contains(base + 16));
        EXPECT_FALSE(bitmap.Contains(base));
        EXPECT_TRUE(bitmap.Remove(base + 16));
    }
    ExpectEverySystemBlockFreed();
    RecordingLowLevel::Reset();
}

TEST(AddressBitmap, RememberedTablesNeverOutliveTheirBlocks)
{
    // The bitmap remembers the tables it used last. These addresses share a remembered slot
    // (the same 256 KiB range number modulo a power of two) or a range in another 4 GiB region;
    // tables are freed and built again under them. No memory at these addresses is touched.
    const uint64_t a = 0x7f0000040010ull;
    const uint64_t sameSlot = a + (64ull << 18);   // another range, same remembered slot
    const uint64_t otherRegion = a + (3ull << 32); // same low bits, another region
    const uint64_t neighbour = a + 8192;           // same level-3 table, next leaf
    struct Step
    {
        char action; // 'i' insert, 'r' remove, 'c' contains
        uint64_t address;
        bool result;
        size_t tableBytes;
    };
    const size_t path = kAllTables;
    const size_t leaf = TestBitmap::kLeafTableBytes;
    const size_t level3AndLeaf = TestBitmap::kLevel3TableBytes + leaf;
    const Step steps[] = {
        {'i', a, true, path},
        {'r', a, true, 0},
        {'c', a, false, 0},
        {'i', a, true, path},
        {'i', sameSlot, true, path + level3AndLeaf},
        {'c', a, true, path + level3AndLeaf},
        {'r', sameSlot, true, path},
        {'i', otherRegion, true, 2 * path},
        {'c', a, true, 2 * path},
        {'c', otherRegion, true, 2 * path},
        {'i', neighbour, true, 2 * path + leaf},
        {'r', a, true, 2 * path},
        {'c', neighbour, true, 2 * path},
        {'r', neighbour, true, path},
        {'r', neighbour, false, path},
        {'i', a, true, 2 * path},
        {'r', otherRegion, true, path},
        {'r', a, true, 0},
        {'c', otherRegion, false, 0},
    };
    TestBitmap bitmap;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.action << " " << std::hex << step.address);
        const void* address = reinterpret_cast<const void*>(step.address);
        const bool result = step.action == 'i'   ? bitmap.Insert(address)
                            : step.action == 'r' ? bitmap.Remove(address)
                                                 : bitmap.Contains(address);
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(bitmap.GetTableBytes(), step.tableBytes);
    }
}

TEST(IphoneNewLabelAllocator, OwnershipNeverTouchesForeignMemory)
{
    IphoneNewLabelAllocator allocator;
    int onStack = 0;
    void* foreign = malloc(32);
    void* pointer = allocator.Allocate(24, 16);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 16, 0u);
    // Asking the system heap about these would be undefined (the address sanitizer reports it).
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    EXPECT_TRUE(allocator.Contains(pointer));
    EXPECT_GE(allocator.GetPtrSize(pointer), 24u);

    memset(pointer, 7, 24);
    char* grown = static_cast<char*>(allocator.Reallocate(pointer, 4000, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[23], 7);
    EXPECT_TRUE(allocator.Contains(grown));
    EXPECT_TRUE(allocator.TryDeallocate(grown));
    EXPECT_FALSE(allocator.Contains(grown));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    free(foreign);
}

// Over a system heap that allows spares, a freed block up to 4 KiB is kept (no longer owned, still
// the system heap's) and serves a later request with alignment 16 or less that its usable size
// holds; others go to the system. The second sizes lie in other size bins of the system heap than
// the first blocks, so only a kept spare can come back as the same block. A sized free (the request
// size passed back, as sized operator delete does) keeps the block in the class of that request.
TEST(IphoneNewLabelAllocator, FreedSmallBlocksServeLaterRequestsTheyHold)
{
    if (!IphoneNewLabelAllocator::kKeepsSpares)
        GTEST_SKIP() << "the address sanitizer sees every block freed";
    const struct
    {
        size_t firstSize;
        size_t secondSize;
        int secondAlignment;
        bool reused;
    } cases[] = {
        {100, 97, 16, true}, {17, 20, 16, true}, {300, 257, 16, true}, {100, 113, 16, false}, {100, 100, 32, false},
    };
    for (const auto& testCase : cases)
        for (const bool sized : {false, true})
        {
            SCOPED_TRACE(testing::Message() << testCase.firstSize << " then " << testCase.secondSize << "/"
                                            << testCase.secondAlignment << (sized ? ", sized free" : ""));
            IphoneNewLabelAllocator allocator;
            char* first = static_cast<char*>(allocator.Allocate(testCase.firstSize, 16));
            ASSERT_NE(first, nullptr);
            memset(first, 1, testCase.firstSize);
            EXPECT_TRUE(sized ? allocator.TryDeallocateSized(first, testCase.firstSize)
                              : allocator.TryDeallocate(first));
            EXPECT_FALSE(allocator.Contains(first));
            EXPECT_FALSE(allocator.TryDeallocate(first)) << "a spare is not a live block";
            EXPECT_FALSE(allocator.TryDeallocateSized(first, testCase.firstSize)) << "a spare is not a live block";

            char* second = static_cast<char*>(allocator.Allocate(testCase.secondSize, testCase.secondAlignment));
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second == first, testCase.reused);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % static_cast<uintptr_t>(testCase.secondAlignment), 0u);
            EXPECT_GE(allocator.GetPtrSize(second), testCase.secondSize);
            memset(second, 2, testCase.secondSize);
            EXPECT_TRUE(allocator.Contains(second));
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
            EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
            EXPECT_TRUE(allocator.TryDeallocate(second));
        }
}

// A 4 KiB block stays with the allocator when freed, a larger one goes back to the system heap (the
// registry's own tables, which go with the only block, weigh less than either).
TEST(IphoneNewLabelAllocator, OnlyBlocksUpTo4KiBAreKept)
{
    if (!IphoneNewLabelAllocator::kKeepsSpares)
        GTEST_SKIP() << "the address sanitizer sees every block freed";
    for (const auto& [size, kept] : {std::pair<size_t, bool>{4096, true}, {5000, false}})
        for (const bool sized : {false, true})
        {
            SCOPED_TRACE(testing::Message() << size << (sized ? ", sized free" : ""));
            IphoneNewLabelAllocator allocator;
            void* block = allocator.Allocate(size, 16);
            ASSERT_NE(block, nullptr);
            const size_t inUse = mallinfo2().uordblks;
            EXPECT_TRUE(sized ? allocator.TryDeallocateSized(block, size) : allocator.TryDeallocate(block));
            EXPECT_EQ(inUse - mallinfo2().uordblks < size, kept);
        }
}

TEST(LowLevelAllocator, ZeroFilledArrayRefusesOverflow)
{
    int* values = static_cast<int*>(LowLevelAllocator::CallocArray(8, sizeof(int)));
    ASSERT_NE(values, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values[i], 0);
    LowLevelAllocator::Free(values, 0);
    EXPECT_EQ(LowLevelAllocator::CallocArray(SIZE_MAX / 2, 4), nullptr);
}

// The recording heap, for an allocator that keeps small freed blocks as spares.
struct SpareKeepingLowLevel : RecordingLowLevel
{
    static constexpr bool kKeepSpareBlocks = true;
};
typedef KestrumDefaultAllocator<SpareKeepingLowLevel> SpareKeepingAllocator;

size_t CountEvents(char kind, size_t size)
{
    return static_cast<size_t>(
        std::count_if(RecordingLowLevel::events.begin(), RecordingLowLevel::events.end(),
                      [&](const RecordingLowLevel::Event& event) { return event.kind == kind && event.size == size; }));
}

// Taking (Malloc) and giving back (Free) of blocks, the bitmap's tables left out: tables are freed
// with their size, blocks with none.
size_t CountBlockEvents(char kind)
{
    const auto isTable = [](size_t size) {
        return size == TestBitmap::kRootTableBytes || size == TestBitmap::kLevel2TableBytes ||
               size == TestBitmap::kLevel3TableBytes || size == TestBitmap::kLeafTableBytes;
    };
    return static_cast<size_t>(std::count_if(
        RecordingLowLevel::events.begin(), RecordingLowLevel::events.end(), [&](const RecordingLowLevel::Event& event) {
            return event.kind == kind && (kind == 'f' ? event.size == 0 : !isTable(event.size));
        }));
}

// Every request size up to 4 KiB has exactly one spare class: the smallest whose size holds it.
// Classes step by 16 bytes up to 128, then four to each power of two.
TEST(BlockRegistry, EveryRequestSizeHasTheSmallestClassThatHoldsIt)
{
    typedef BlockRegistry<SpareKeepingLowLevel> Registry;
    for (size_t size = 1; size <= Registry::kLargestSpareSize; ++size)
    {
        const int spareClass = Registry::SpareClassOf(size);
        ASSERT_GE(spareClass, 0) << size;
        ASSERT_LT(spareClass, Registry::kSpareClassCount) << size;
        ASSERT_GE(Registry::SpareClassSize(spareClass), size) << size;
        if (spareClass > 0)
        {
            ASSERT_LT(Registry::SpareClassSize(spareClass - 1), size) << size;
        }
    }
    const struct
    {
        size_t size;
        int spareClass;
    } cases[] = {{0, 0},    {1, 0},    {16, 0},   {17, 1},    {128, 7},   {129, 8},   {160, 8},   {161, 9},
                 {256, 11}, {257, 12}, {320, 12}, {3072, 25}, {3073, 26}, {4096, 27}, {4097, -1}, {SIZE_MAX, -1}};
    for (const auto& testCase : cases)
        EXPECT_EQ(Registry::SpareClassOf(testCase.size), testCase.spareClass) << testCase.size;
}

// A freed block up to 4 KiB is kept (not given back, not owned, not counted) and serves a later
// request of its size class with alignment 16 or less, written to its full size; any other request
// goes to the system. The statistics and the peak stay exact, and the spares go back to the system
// with the allocator.
TEST_F(DefaultAllocatorTest, FreedSmallBlocksServeLaterRequestsOfTheirClass)
{
    const struct
    {
        size_t firstSize;
        int firstAlignment;
        size_t secondSize;
        int secondAlignment;
        bool reused;
    } cases[] = {
        {100, 16, 112, 16, true},    {100, 16, 97, 16, true}, {100, 16, 113, 16, false},  {100, 16, 100, 32, false},
        {100, 32, 100, 16, true},    {1, 16, 16, 16, true},   {4096, 16, 3585, 16, true}, {4096, 16, 3584, 16, false},
        {5000, 16, 5000, 16, false}, {300, 16, 257, 8, true},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.firstSize << "/" << testCase.firstAlignment << " then "
                                        << testCase.secondSize << "/" << testCase.secondAlignment);
        RecordingLowLevel::Reset();
        {
            SpareKeepingAllocator allocator("TEST");
            char* first = static_cast<char*>(allocator.Allocate(testCase.firstSize, testCase.firstAlignment));
            ASSERT_NE(first, nullptr);
            memset(first, 1, testCase.firstSize);
            allocator.Deallocate(first);
            const bool kept = testCase.firstSize <= 4096;
            EXPECT_EQ(CountBlockEvents('f'), kept ? 0u : 1u);
            EXPECT_FALSE(allocator.Contains(first));
            EXPECT_FALSE(allocator.TryDeallocate(first)) << "a spare is not a live block";
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
            EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);

            const size_t mallocsBefore = CountBlockEvents('m');
            char* second = static_cast<char*>(allocator.Allocate(testCase.secondSize, testCase.secondAlignment));
            ASSERT_NE(second, nullptr);
            if (testCase.reused)
            {
                EXPECT_EQ(second, first);
            }
            EXPECT_EQ(CountBlockEvents('m'), mallocsBefore + (testCase.reused ? 0 : 1));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % static_cast<uintptr_t>(testCase.secondAlignment), 0u);
            memset(second, 2, testCase.secondSize);
            EXPECT_EQ(allocator.GetPtrSize(second), testCase.secondSize);
            EXPECT_TRUE(allocator.Contains(second));
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), testCase.secondSize);
            EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
            EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), std::max(testCase.firstSize, testCase.secondSize));
            allocator.Deallocate(second);
            EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
        }
        EXPECT_EQ(CountBlockEvents('f'), CountBlockEvents('m')) << "every block goes back to the system";
    }
}

// A resized block is taken from the system with room for its whole new class, so that as a spare
// it can serve the largest request of that class.
TEST_F(DefaultAllocatorTest, ResizedBlocksAsSparesHoldTheirWholeClass)
{
    const struct
    {
        size_t size;
        size_t resized;
        size_t classSize;
    } cases[] = {{40, 20, 32}, {40, 3000, 3072}, {3000, 129, 160}, {100, 5000, 0}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.size << " -> " << testCase.resized);
        SpareKeepingAllocator allocator("TEST");
        char* pointer = static_cast<char*>(allocator.Allocate(testCase.size, 16));
        memset(pointer, 3, testCase.size);
        char* resized = static_cast<char*>(allocator.Reallocate(pointer, testCase.resized, 16));
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(resized[std::min(testCase.size, testCase.resized) - 1], 3);
        allocator.Deallocate(resized);
        if (testCase.classSize == 0)
            continue;
        EXPECT_EQ(CountEvents('r', testCase.classSize + 23), 1u);
        char* reused = static_cast<char*>(allocator.Allocate(testCase.classSize, 16));
        EXPECT_EQ(reused, resized);
        memset(reused, 4, testCase.classSize);
        allocator.Deallocate(reused);
    }
}
}
