#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Containers/PoolNodeAllocator.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
typedef std::map<int, int, std::less<int>, pool_node_allocator<std::pair<const int, int>>> PooledMap;

// Nodes come from the pool, erased nodes are taken again before the pool grows, and the map's
// contents are those of an ordinary map through inserts and erases.
TEST(PoolNodeAllocatorTest, MapNodesAreTakenFromThePoolAndReused)
{
    MemoryPool pool(false, "nodes", 64, 4096, MemoryLabel::PoolAlloc);
    PooledMap map{PooledMap::allocator_type(pool)};
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    const int count = 3 * pool.GetBlocksPerChunk();
    for (int i = 0; i < count; ++i)
        map.emplace(i, -i);
    EXPECT_EQ(pool.GetChunkCount(), 3u);
    for (int i = 0; i < count; i += 2)
        map.erase(i);
    for (int i = count; i < count + count / 2; ++i)
        map.emplace(i, -i);
    EXPECT_EQ(pool.GetChunkCount(), 3u) << "the erased nodes are reused";
    std::vector<std::pair<int, int>> expected;
    for (int i = 1; i < count; i += 2)
        expected.emplace_back(i, -i);
    for (int i = count; i < count + count / 2; ++i)
        expected.emplace_back(i, -i);
    const std::vector<std::pair<int, int>> contents(map.begin(), map.end());
    EXPECT_EQ(contents, expected);
}

// Requests of more than one block (arrays, or elements larger than a block) go to the pool's label,
// and come back there.
TEST(PoolNodeAllocatorTest, RequestsLargerThanABlockUseTheLabel)
{
    MemoryPool pool(false, "nodes", 16, 4096, MemoryLabel::PoolAlloc);
    std::vector<int, pool_node_allocator<int>> numbers{pool_node_allocator<int>(pool)};
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(i);
    struct Large
    {
        char bytes[40];
    };
    pool_node_allocator<Large> large(pool);
    Large* one = large.allocate(1);
    one->bytes[39] = 1;
    large.deallocate(one, 1);
    EXPECT_EQ(numbers[999], 999);
    EXPECT_EQ(pool.GetChunkCount(), 1u) << "only the vector's first single-element request";
}
}
