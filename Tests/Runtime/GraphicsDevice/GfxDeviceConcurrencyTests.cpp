/*
 * Has eight threads draw texture and compute-buffer ids from one shared device at once, then
 * checks that no id was handed out twice.
 */
#include "Runtime/GraphicsDevice/NullGfxDevice.h"

#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace kestrum::test;

namespace
{
TEST(GfxDeviceConcurrencyTest, TextureAndComputeBufferIdsMadeOnManyThreadsAreAllDistinct)
{
    EnsureMemoryManagerStarted();
    NullGfxDevice device;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::vector<std::vector<uint32_t>> ids(kThreads);
    RunThreads(kThreads, [&](int thread) {
        for (int i = 0; i < kPerThread; ++i)
        {
            ids[thread].push_back(device.CreateTextureID().value);
            // The top bit keeps the two kinds apart in one set, so texture id 5 and buffer id 5 do
            // not count as a duplicate.
            ids[thread].push_back(device.CreateComputeBufferID() | 0x80000000u);
        }
    });
    std::set<uint32_t> distinct;
    for (const std::vector<uint32_t>& list : ids)
        distinct.insert(list.begin(), list.end());
    // 2 * 8 * 500 = 8000 ids; one repeat would leave 7999.
    EXPECT_EQ(distinct.size(), size_t(2 * kThreads * kPerThread));
    EXPECT_EQ(distinct.count(0), 0u) << "0 is never a texture id";
}
}
