#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Tests/Support/RecordingAllocator.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using kestrum::test::RecordingAllocator;

// Values sharing one heap text are copied and released on several threads at once (objects are
// named on the loading thread): the count stays exact and the last release frees the block.
TEST(InternedStringConcurrencyTest, CopiesMayBeMadeAndReleasedOnSeveralThreads)
{
    RecordingAllocator allocator;
    InternedString original;
    original.SetText("A name shared between threads", allocator.Label());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&original] {
            for (int i = 0; i < 2000; ++i)
            {
                InternedString copy(original);
                InternedString other;
                other = copy;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(original.GetSharerCount(), 1u);
    original.Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}
}
