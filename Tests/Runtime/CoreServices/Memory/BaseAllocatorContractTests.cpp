// What every allocator behind a memory label promises its callers, checked over each of them and over
// the test doubles: aligned blocks that do not overlap, owned and measured; resizing that keeps the
// bytes; foreign pointers that are neither claimed nor freed; statistics that return to where they
// started once everything is given back.
//
// To hold a new allocator to it, add its subject (most are TwoOf the allocator, made with its
// constructor's arguments) and list it in AllocatorSubjects.

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/DebugAllocator.h"
#include "Runtime/CoreServices/Memory/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"
#include "Tests/Support/RecordingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * KiB;

// Sizes that reach every path of the allocators: tiny, pooled, past a stack or linear block, past a
// quarter of a 1 MiB pool.
constexpr size_t kSizes[] = {1, 24, 100, 1000, 4000, 70000, 300000};
constexpr int kAlignments[] = {16, 32, 64, 128};

// Two instances of an allocator kind made alike: the one under test, and one whose blocks are
// foreign to it.
template<class Allocator>
struct TwoOf
{
    template<class... Arguments>
    explicit TwoOf(const Arguments&... arguments) : allocator(arguments...),
                                                    other(arguments...)
    {
    }
    BaseAllocator& Get() { return allocator; }
    BaseAllocator* Other() { return &other; }

    Allocator allocator;
    Allocator other;
};

// The bootstrap configuration: 1 MiB pools, no small/large split, locking on.
struct DynamicHeapSubject : TwoOf<DynamicHeapAllocator<LowLevelAllocator>>
{
    DynamicHeapSubject() : TwoOf(MiB, 0, HeapLocking::kLocked, "TEST") {}
};
struct DefaultAllocatorSubject : TwoOf<KestrumDefaultAllocator<LowLevelAllocator>>
{
    DefaultAllocatorSubject() : TwoOf("TEST") {}
};
struct NewDeleteSubject : TwoOf<IphoneNewLabelAllocator>
{
};
// A small block, so that larger requests go to the overflow label's allocator.
struct StackSubject : TwoOf<StackAllocator>
{
    StackSubject() : TwoOf(64 * KiB, MemoryLabel::TempOverflow, "TEST") {}
};
struct LinearSubject : TwoOf<ThreadsafeLinearAllocator>
{
    LinearSubject() : TwoOf(static_cast<int32_t>(64 * KiB), 4, "TEST") {}
};
struct DebugSubject : TwoOf<DebugAllocator>
{
};
struct RecordingSubject : TwoOf<kestrum::test::RecordingAllocator>
{
    RecordingSubject() : TwoOf(SIZE_MAX) {}
};
// The process's own TempAlloc allocator, serving from the calling thread's stack; there is only one.
struct ThreadStackSubject
{
    BaseAllocator& Get() { return *GetMemoryLabelManager().GetAllocator(MemoryLabel::TempAlloc); }
    BaseAllocator* Other() { return nullptr; }
};

using AllocatorSubjects = ::testing::Types<DynamicHeapSubject, DefaultAllocatorSubject, NewDeleteSubject, StackSubject,
                                           LinearSubject, ThreadStackSubject, DebugSubject, RecordingSubject>;

// Bytes that differ from block to block and from one offset to the next.
void Fill(void* block, size_t size, uint8_t seed)
{
    uint8_t* bytes = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

// The first offset that does not hold the pattern, or -1.
int64_t FirstDifference(const void* block, size_t size, uint8_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != static_cast<uint8_t>(seed + i * 7))
            return static_cast<int64_t>(i);
    }
    return -1;
}

bool IsAligned(const void* pointer, int alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % static_cast<uintptr_t>(alignment) == 0;
}

template<class Subject>
class AllocatorContract : public ::testing::Test
{
protected:
    struct Statistics
    {
        size_t used;
        int32_t allocations;
        bool operator==(const Statistics&) const = default;
    };

    BaseAllocator& Allocator() { return m_Subject.Get(); }
    Statistics Measure() { return {Allocator().GetAllocatedMemorySize(), Allocator().GetNumberOfAllocations()}; }

    Subject m_Subject;
};

TYPED_TEST_SUITE(AllocatorContract, AllocatorSubjects);

TYPED_TEST(AllocatorContract, BlocksAreAlignedOwnedMeasuredAndApart)
{
    BaseAllocator& allocator = this->Allocator();
    const auto before = this->Measure();
    struct Live
    {
        void* block;
        size_t size;
        uint8_t seed;
    };
    std::vector<Live> live;
    for (int alignment : kAlignments)
    {
        for (size_t size : kSizes)
        {
            SCOPED_TRACE("size " + std::to_string(size) + " alignment " + std::to_string(alignment));
            void* block = allocator.Allocate(size, alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(IsAligned(block, alignment));
            EXPECT_TRUE(allocator.Contains(block));
            EXPECT_GE(allocator.GetPtrSize(block), size);
            const uint8_t seed = static_cast<uint8_t>(live.size() * 31);
            Fill(block, size, seed);
            live.push_back({block, size, seed});
        }
    }
    // Every block still holds its own bytes once all are written: none overlaps another.
    for (const Live& entry : live)
        EXPECT_EQ(FirstDifference(entry.block, entry.size, entry.seed), -1) << "block of " << entry.size;

    // Half of them out of order first, then the rest.
    for (size_t i = 0; i < live.size(); i += 2)
        allocator.Deallocate(live[i].block);
    for (size_t i = 1; i < live.size(); i += 2)
    {
        EXPECT_EQ(FirstDifference(live[i].block, live[i].size, live[i].seed), -1);
        allocator.Deallocate(live[i].block);
    }
    EXPECT_EQ(this->Measure(), before);
}

TYPED_TEST(AllocatorContract, ReallocateKeepsTheBytesAndTheAlignment)
{
    BaseAllocator& allocator = this->Allocator();
    const auto before = this->Measure();
    // Growing, shrinking, and growing across the pooled, overflow and large paths.
    const size_t steps[] = {24, 4000, 10, 70000, 300000, 100};
    for (int alignment : {16, 64})
    {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        size_t size = steps[0];
        void* block = allocator.Allocate(size, alignment);
        ASSERT_NE(block, nullptr);
        Fill(block, size, 1);
        // A neighbour allocated after it, so that growing cannot simply extend the block.
        void* neighbour = allocator.Allocate(64, alignment);
        ASSERT_NE(neighbour, nullptr);
        Fill(neighbour, 64, 99);
        for (size_t step = 1; step < std::size(steps); ++step)
        {
            SCOPED_TRACE("from " + std::to_string(size) + " to " + std::to_string(steps[step]));
            void* resized = allocator.Reallocate(block, steps[step], alignment);
            ASSERT_NE(resized, nullptr);
            EXPECT_TRUE(IsAligned(resized, alignment));
            EXPECT_TRUE(allocator.Contains(resized));
            EXPECT_GE(allocator.GetPtrSize(resized), steps[step]);
            EXPECT_EQ(FirstDifference(resized, std::min(size, steps[step]), static_cast<uint8_t>(step)), -1);
            EXPECT_EQ(FirstDifference(neighbour, 64, 99), -1);
            block = resized;
            size = steps[step];
            Fill(block, size, static_cast<uint8_t>(step + 1));
        }
        allocator.Deallocate(neighbour);
        allocator.Deallocate(block);
    }
    EXPECT_EQ(this->Measure(), before);
}

TYPED_TEST(AllocatorContract, ForeignPointersAreNeitherClaimedNorFreed)
{
    BaseAllocator& allocator = this->Allocator();
    // One block of the allocator's own, so that it has pools and blocks to compare against.
    void* own = allocator.Allocate(100, 16);
    ASSERT_NE(own, nullptr);

    struct Foreign
    {
        const char* what;
        void* block;
    };
    std::vector<Foreign> foreign;
    void* systemBlock = malloc(64);
    foreign.push_back({"a system-heap block", systemBlock});
    alignas(16) unsigned char onTheStack[64];
    foreign.push_back({"a stack array", onTheStack});
    void* otherBlock = nullptr;
    if (BaseAllocator* other = this->m_Subject.Other())
    {
        otherBlock = other->Allocate(64, 16);
        foreign.push_back({"a block of another instance", otherBlock});
    }

    EXPECT_FALSE(allocator.Contains(nullptr));
    for (const Foreign& entry : foreign)
    {
        SCOPED_TRACE(entry.what);
        ASSERT_NE(entry.block, nullptr);
        Fill(entry.block, 64, 7);
        EXPECT_FALSE(allocator.Contains(entry.block));
        EXPECT_FALSE(allocator.TryDeallocate(entry.block));
        EXPECT_EQ(FirstDifference(entry.block, 64, 7), -1);
    }

    // The refusals changed nothing: the owner still frees its block, and the allocator its own.
    if (otherBlock != nullptr)
    {
        EXPECT_TRUE(this->m_Subject.Other()->TryDeallocate(otherBlock));
    }
    free(systemBlock);
    EXPECT_TRUE(allocator.Contains(own));
    EXPECT_TRUE(allocator.TryDeallocate(own));
}
}
