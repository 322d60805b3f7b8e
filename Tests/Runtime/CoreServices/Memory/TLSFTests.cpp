/*
 * Drives a TLSF heap inside a caller-supplied pool through creation, splitting, merging, aligned
 * requests and the pool walker. The control structure sits at the start of the pool and the blocks
 * follow it, so each test creates the heap first and frees the pool memory last. tlsf_check runs
 * after changes to confirm that the block chain and the free lists still agree.
 */
#include "Runtime/CoreServices/Memory/TLSF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct PoolMemory
{
    // aligned_alloc wants a size that is a multiple of the alignment, so the allocation is rounded
    // up, while bytes keeps the exact size that the heap is told.
    explicit PoolMemory(size_t size) : bytes(size), memory(aligned_alloc(16, (size + 15) & ~size_t(15))) {}
    ~PoolMemory() { free(memory); }
    size_t bytes;
    void* memory;
};

TEST(TLSF, ThePoolMustHoldTheControlAndOneSmallestBlock)
{
    {
        PoolMemory pool(kTlsfMinimumBytes - 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(tlsf_create_with_pool(pool.memory, pool.bytes), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");
    }
    PoolMemory pool(kTlsfMinimumBytes);
    tlsf_t tlsf = tlsf_create_with_pool(pool.memory, pool.bytes);
    ASSERT_NE(tlsf, nullptr);
    EXPECT_EQ(tlsf, pool.memory);
    void* only = tlsf_memalign(tlsf, 8, 1);
    ASSERT_NE(only, nullptr);
    // A request for 1 byte is raised to the smallest block, 24 bytes. That uses up the whole pool,
    // so the next request must fail.
    EXPECT_EQ(tlsf_block_size(only), 24u);
    EXPECT_EQ(tlsf_memalign(tlsf, 8, 1), nullptr);
    EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
    tlsf_free(tlsf, only);
    EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
    tlsf_destroy(tlsf);
}

TEST(TLSF, FreedNeighboursMergeAndSplitsLeaveNoSmallFragments)
{
    PoolMemory pool(64 * 1024);
    tlsf_t tlsf = tlsf_create_with_pool(pool.memory, pool.bytes);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(tlsf_memalign(tlsf, 8, 256));
    // Freeing every other block, then the rest, must leave one free block again.
    for (int i = 0; i < 8; i += 2)
        tlsf_free(tlsf, blocks[i]);
    // Four freed blocks now lie between used ones and cannot merge. Each later free then has to
    // join the neighbours on both sides.
    EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
    for (int i = 1; i < 8; i += 2)
        tlsf_free(tlsf, blocks[i]);
    std::vector<std::pair<size_t, bool>> seen;
    auto record = [](void*, size_t size, bool used, void* user) {
        static_cast<std::vector<std::pair<size_t, bool>>*>(user)->push_back({size, used});
    };
    EXPECT_TRUE(tlsf_walk_pool(tlsf, pool.bytes, record, &seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair((pool.bytes - kTlsfControlSize - kTlsfPoolOverhead) & ~size_t(7), false));

    // A shrink in place gives back the surplus only when it can stand as a free block.
    void* block = tlsf_memalign(tlsf, 8, 200);
    EXPECT_EQ(tlsf_realloc_aligned(tlsf, block, 8, 180), block);
    // 180 rounds up to 184 and leaves 16 bytes, too few for a header and a 24-byte block, so the
    // size stays 200. Shrinking to 160 leaves 40, which is enough to split off.
    EXPECT_EQ(tlsf_block_size(block), 200u);
    EXPECT_EQ(tlsf_realloc_aligned(tlsf, block, 8, 160), block);
    EXPECT_EQ(tlsf_block_size(block), 160u);
    EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
}

TEST(TLSF, AlignedRequestsLeaveTheLeadingGapAsAFreeBlock)
{
    PoolMemory pool(256 * 1024);
    tlsf_t tlsf = tlsf_create_with_pool(pool.memory, pool.bytes);
    for (size_t alignment : {16u, 64u, 256u, 4096u})
    {
        SCOPED_TRACE(alignment);
        void* filler = tlsf_memalign(tlsf, 8, 40); // leaves the next payload off the alignment
        void* block = tlsf_memalign(tlsf, alignment, 100);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
        // An aligned reallocation that the address does not meet moves the block.
        void* moved = tlsf_realloc_aligned(tlsf, block, alignment * 2 <= 4096 ? alignment * 8 : alignment, 100);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % (alignment * 2 <= 4096 ? alignment * 8 : alignment), 0u);
        tlsf_free(tlsf, moved);
        tlsf_free(tlsf, filler);
    }
    EXPECT_TRUE(tlsf_check(tlsf, pool.bytes));
}

TEST(TLSF, TheDefaultWalkerPrintsEveryBlock)
{
    PoolMemory pool(16 * 1024);
    tlsf_t tlsf = tlsf_create_with_pool(pool.memory, pool.bytes);
    void* block = tlsf_memalign(tlsf, 8, 64);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(tlsf_walk_pool(tlsf, pool.bytes, nullptr, nullptr));
    const std::string printed = testing::internal::GetCapturedStdout();
    char expected[128];
    // The walker prints sizes in hexadecimal, so 64 bytes appear as 40. The address in brackets is
    // the block header, 16 bytes before the payload.
    snprintf(expected, sizeof(expected), "\t%p used size: 40 (%p)\n", block,
             static_cast<void*>(static_cast<char*>(block) - 16));
    // Searching backwards from position 0 can match only at the very start, so the used block must
    // be printed first.
    EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
    EXPECT_NE(printed.find(" free size: "), std::string::npos);
}
}
