/*
 * Streams 200000 integers from a producer thread to the test thread through a queue with 64-byte
 * chunks and checks that they arrive complete and in order.
 */
#include "Runtime/Serialization/Loading/ChunkedHandOverQueue.h"

#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace
{
// One producer and one consumer at full speed over small chunks: every entry arrives once, in order.
TEST(ChunkedHandOverQueueConcurrencyTest, OneProducerAndOneConsumerSeeEveryEntryOnceInOrder)
{
    kestrum::test::EnsureObjectModelStarted();
    ChunkedHandOverQueue<int32_t> queue(64);
    constexpr int32_t kCount = 200000;
    std::thread producer([&] {
        for (int32_t i = 0; i < kCount; ++i)
            queue.Push(i);
    });
    int32_t expected = 0;
    int32_t value = 0;
    while (expected < kCount)
    {
        if (!queue.Peek(value))
        {
            // An empty queue only means that the producer is behind, so the reader yields and
            // tries again; the loop ends by count, not by emptiness.
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(value, expected);
        queue.Pop();
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(queue.Empty());
}
}
