#include "Runtime/Serialization/Loading/ChunkedHandOverQueue.h"

#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
TEST(ChunkedHandOverQueueTest, EntriesComeOutInOrderAcrossManyChunksAndAfterAReset)
{
    kestrum::test::EnsureObjectModelStarted();
    // 64 bytes: 16 entries per chunk.
    ChunkedHandOverQueue<int32_t> queue(64);
    int32_t value = 0;
    EXPECT_FALSE(queue.Peek(value));
    EXPECT_TRUE(queue.Empty());

    for (int32_t round = 0; round < 3; ++round)
    {
        // Pushes run ahead of reads by more than one chunk, and a chunk is read to its end while the
        // producer has not chained the next one yet.
        for (int32_t i = 0; i < 40; ++i)
            queue.Push(round * 1000 + i);
        for (int32_t i = 0; i < 40; ++i)
        {
            ASSERT_TRUE(queue.Peek(value));
            EXPECT_EQ(value, round * 1000 + i);
            queue.Pop();
        }
        EXPECT_TRUE(queue.Empty());
    }
    queue.Push(7);
    queue.Reset();
    EXPECT_TRUE(queue.Empty());
    queue.Push(8);
    ASSERT_TRUE(queue.Peek(value));
    EXPECT_EQ(value, 8);
}

TEST(ChunkedHandOverQueueTest, ChunkSizesRoundUpToAPowerOfTwo)
{
    kestrum::test::EnsureObjectModelStarted();
    struct Entry
    {
        const void* pointer;
        uint64_t value;
        int32_t id;
    };
    // 24-byte entries in 100 bytes, rounded to 128: five entries per chunk.
    ChunkedHandOverQueue<Entry> queue(100);
    for (int32_t i = 0; i < 11; ++i)
        queue.Push(Entry{nullptr, uint64_t(i), i});
    Entry entry{};
    for (int32_t i = 0; i < 11; ++i)
    {
        ASSERT_TRUE(queue.Peek(entry));
        EXPECT_EQ(entry.id, i);
        queue.Pop();
    }
    EXPECT_TRUE(queue.Empty());
}
}
