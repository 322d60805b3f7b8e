/*
 * Holds DebugAllocator to its page layout: a block ends where its guard page begins, and a freed
 * block can no longer be read. Accesses that must fault run inside EXPECT_DEATH, so a child
 * process dies and the test run goes on. Each test makes its own allocator, so no counts carry
 * over.
 */
#include "Runtime/CoreServices/Memory/DebugAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
class DebugAllocatorTest : public ::testing::Test
{
protected:
    // The threadsafe style runs the binary again for a death test and repeats the test body up to
    // the death statement, instead of carrying on from a fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DebugAllocatorTest, BlockEndsRightBeforeTheGuardPage)
{
    DebugAllocator allocator;
    char* block = static_cast<char*>(allocator.Allocate(32, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block + 32) % static_cast<uintptr_t>(getpagesize()), 0u);
    memset(block, 1, 32);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetPtrSize(block), 32u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 32u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    const size_t page = static_cast<size_t>(getpagesize());
    // One data page and one guard page: with 4096-byte pages 8192 bytes are reserved, and 8160 of
    // them count as bookkeeping.
    EXPECT_EQ(allocator.GetReservedMemorySize(), 2 * page);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 2 * page - 32);

    char* grown = static_cast<char*>(allocator.Reallocate(block, 100, 16));
    // Byte 31 is the last of the old block, so the copy reached its end.
    EXPECT_EQ(grown[31], 1);
    allocator.Deallocate(grown);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);

    int local[4] = {0, 0, 0, 0};
    EXPECT_FALSE(allocator.Contains(&local[2]));
}

TEST_F(DebugAllocatorTest, WritingPastTheEndFaults)
{
    // Byte 31 is the last one owned, byte 32 the first of the guard page; volatile keeps the
    // compiler from dropping either write.
    EXPECT_DEATH(
        {
            DebugAllocator allocator;
            volatile char* block = static_cast<char*>(allocator.Allocate(32, 16));
            block[31] = 1;
            block[32] = 1;
        },
        "");
}

TEST_F(DebugAllocatorTest, ReadingAFreedBlockFaults)
{
    EXPECT_DEATH(
        {
            DebugAllocator allocator;
            volatile char* block = static_cast<char*>(allocator.Allocate(32, 16));
            block[0] = 5;
            allocator.Deallocate(const_cast<char*>(block));
            volatile char value = block[0];
            (void)value;
        },
        "");
}

TEST_F(DebugAllocatorTest, ReadOnlyGuardAllowsReadsButNotWrites)
{
    DebugAllocator allocator;
    allocator.SetProtectionMode(GuardPageProtection::kReadOnly);
    volatile char* block = static_cast<char*>(allocator.Allocate(32, 16));
    // This read runs in the test process itself, so a guard page that refused it would end the
    // whole run.
    volatile char past = block[32];
    (void)past;
    allocator.Deallocate(const_cast<char*>(block));
    EXPECT_DEATH(
        {
            DebugAllocator inner;
            inner.SetProtectionMode(GuardPageProtection::kReadOnly);
            volatile char* b = static_cast<char*>(inner.Allocate(32, 16));
            b[32] = 1;
        },
        "");
}

TEST_F(DebugAllocatorTest, ManyBlocksStayServed)
{
    // Mappings go to ever higher addresses; a long run must not run out of places.
    DebugAllocator allocator;
    // Sizes go from 16 to 3015 and start over, with one block live at a time.
    for (int i = 0; i < 20000; ++i)
    {
        void* block = allocator.Allocate(static_cast<size_t>(16 + i % 3000), 16);
        ASSERT_NE(block, nullptr) << "allocation " << i;
        allocator.Deallocate(block);
    }
}
}
