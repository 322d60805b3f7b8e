/*
 * Checks a cache that maps a voxel position plus one of six direction codes to a Vector4f and two
 * integers. The fixture's two helpers wrap Store and Find so that a test passes in one number, the
 * marker, and compares one number coming back. googletest builds a new fixture object for each
 * test, so each starts with an empty cache and entry counts can be compared exactly.
 */
#include "Runtime/CoreServices/Utilities/VoxelCollisionCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class VoxelCollisionCacheTest : public ::testing::Test
{
protected:
    // The marker goes into both value.x and the first integer, which lets FindAt notice when the
    // two parts of an entry do not belong together. It has to be a whole number, or the cast would
    // differ from the float, and it must not be -1, which FindAt returns for a miss.
    bool StoreAt(const Vector3f& position, const Vector3f& direction, float marker, float voxelSize = 1.0f)
    {
        return m_Cache.Store(position, direction, Vector4f(marker, 0, 0, 0), static_cast<int32_t>(marker), -1,
                             voxelSize);
    }
    float FindAt(const Vector3f& position, const Vector3f& direction, float voxelSize = 1.0f)
    {
        Vector4f value(-1, -1, -1, -1);
        int32_t first = -1, second = -1;
        if (!m_Cache.Find(position, direction, value, first, second, voxelSize))
            return -1.0f;
        EXPECT_EQ(first, static_cast<int32_t>(value.x));
        return value.x;
    }

    VoxelCollisionCache m_Cache;
};

TEST_F(VoxelCollisionCacheTest, StartsWithThirtyTwoBuckets)
{
    EXPECT_EQ(m_Cache.GetBucketCount(), 32u);
    EXPECT_EQ(m_Cache.GetEntryCount(), 0u);
}

TEST_F(VoxelCollisionCacheTest, SameVoxelAndDirectionShareAnEntry)
{
    // At size 1 this is voxel (1, 0, 2): y is 1.5 / 4, rounded down to 0. The lookup below has y
    // at 3.9, still under 4, and its x of 5.0 just outweighs its z of 4.9.
    ASSERT_TRUE(StoreAt(Vector3f(1.1f, 1.5f, 2.2f), Vector3f(0.9f, 0.1f, 0.2f), 7));
    // Same voxel (y spans four units), same dominant +x.
    EXPECT_EQ(FindAt(Vector3f(1.9f, 3.9f, 2.8f), Vector3f(5.0f, -4.0f, 4.9f)), 7.0f);
    // Storing again overwrites the one entry.
    ASSERT_TRUE(StoreAt(Vector3f(1.5f, 0.5f, 2.5f), Vector3f(1, 0, 0), 9));
    EXPECT_EQ(m_Cache.GetEntryCount(), 1u);
    EXPECT_EQ(FindAt(Vector3f(1.1f, 1.5f, 2.2f), Vector3f(1, 0, 0)), 9.0f);
    // The opposite direction is another entry.
    EXPECT_EQ(FindAt(Vector3f(1.1f, 1.5f, 2.2f), Vector3f(-1, 0, 0)), -1.0f);
    ASSERT_TRUE(StoreAt(Vector3f(1.1f, 1.5f, 2.2f), Vector3f(-1, 0, 0), 3));
    EXPECT_EQ(m_Cache.GetEntryCount(), 2u);
    // Neighbouring voxels are separate.
    EXPECT_EQ(FindAt(Vector3f(2.0f, 1.5f, 2.2f), Vector3f(1, 0, 0)), -1.0f);
    // y = 4.0 is already the next voxel up, since 4.0 / 4 = 1.
    EXPECT_EQ(FindAt(Vector3f(1.1f, 4.0f, 2.2f), Vector3f(1, 0, 0)), -1.0f);
}

TEST_F(VoxelCollisionCacheTest, DirectionCodes)
{
    const struct
    {
        Vector3f direction;
        // Codes 0 and 1 are +x and -x, 2 and 3 are +y and -y, 4 and 5 are +z and -z. On a tie x
        // wins over y, and y over z. The zero vector shares code 1 with -x.
        uint32_t code;
    } rows[] = {
        {Vector3f(1, 0, 0), 0},  {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 0, 0), 1},
        {Vector3f(0, 2, 1), 2},  {Vector3f(0, -2, 1), 3}, {Vector3f(0.5f, 1, 3), 4},
        {Vector3f(0, 1, -3), 5}, {Vector3f(1, 1, 1), 0},  {Vector3f(0, 1, 1), 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VoxelCollisionCache::ComputeDirectionCode(row.direction), row.code)
            << row.direction.x << "," << row.direction.y << "," << row.direction.z;
    // Equal codes must also lead to equal keys, so at one position the zero direction and -x use
    // the same entry.
    uint64_t zero = 0, minusX = 0;
    ASSERT_TRUE(VoxelCollisionCache::ComputeKey(Vector3f(3, 3, 3), Vector3f(0, 0, 0), 1.0f, zero));
    ASSERT_TRUE(VoxelCollisionCache::ComputeKey(Vector3f(3, 3, 3), Vector3f(-1, 0, 0), 1.0f, minusX));
    EXPECT_EQ(zero, minusX);
}

TEST_F(VoxelCollisionCacheTest, BoundariesBelongToTheVoxelAbove)
{
    // Size 2 makes this voxel span 2 to 4 in x, 0 to 8 in y and 0 to 2 in z. x = 2.0 is its lower
    // edge, and 1.99 falls in the voxel before it.
    ASSERT_TRUE(StoreAt(Vector3f(2.0f, 0.5f, 0.5f), Vector3f(0, 1, 0), 4, 2.0f));
    EXPECT_EQ(FindAt(Vector3f(3.9f, 7.9f, 1.9f), Vector3f(0, 1, 0), 2.0f), 4.0f);
    EXPECT_EQ(FindAt(Vector3f(1.99f, 0.5f, 0.5f), Vector3f(0, 1, 0), 2.0f), -1.0f);
    // Negative coordinates round down too.
    ASSERT_TRUE(StoreAt(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0, 0, 1), 5));
    EXPECT_EQ(FindAt(Vector3f(-0.01f, -3.9f, -0.99f), Vector3f(0, 0, 1), 1.0f), 5.0f);
    // Rounding toward zero would put -0.5 and 0.01 both in voxel 0; rounding down gives -1 and 0.
    EXPECT_EQ(FindAt(Vector3f(0.01f, -3.9f, -0.99f), Vector3f(0, 0, 1), 1.0f), -1.0f);
}

TEST_F(VoxelCollisionCacheTest, UnnameableVoxelsAreNeitherStoredNorFound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        Vector3f position;
        float voxelSize;
    } rows[] = {
        {Vector3f(nan, 0, 0), 1.0f},  {Vector3f(0, infinity, 0), 1.0f}, {Vector3f(0, 0, -infinity), 1.0f},
        {Vector3f(3e9f, 0, 0), 1.0f}, {Vector3f(0, 0, -3e9f), 1.0f},    {Vector3f(1, 1, 1), 0.0f},
        {Vector3f(1, 1, 1), -1.0f},   {Vector3f(1, 1, 1), nan},         {Vector3f(1e30f, 1, 1), 1e-30f},
    };
    // 3e9 does not fit a signed 32-bit integer, while the 2.0e9 stored at the end does. In the
    // last row both numbers are finite, but 1e30 / 1e-30 overflows a float to infinity.
    for (const auto& row : rows)
    {
        EXPECT_FALSE(StoreAt(row.position, Vector3f(1, 0, 0), 1, row.voxelSize));
        EXPECT_EQ(FindAt(row.position, Vector3f(1, 0, 0), row.voxelSize), -1.0f);
    }
    EXPECT_EQ(m_Cache.GetEntryCount(), 0u);
    // The largest voxel index still works.
    EXPECT_TRUE(StoreAt(Vector3f(2.0e9f, 0, 0), Vector3f(0, 1, 0), 2));
}

TEST_F(VoxelCollisionCacheTest, ReservedKeysAreNeverStored)
{
    // The origin voxel moving +x hashes to the reserved deleted key: it is not cached, and nothing
    // breaks.
    EXPECT_FALSE(StoreAt(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), 1));
    EXPECT_EQ(FindAt(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0)), -1.0f);
    // The same voxel moving another way is cached.
    EXPECT_TRUE(StoreAt(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(-1, 0, 0), 2));
    // Direction code 1 instead of 0 is enough to move the key off the reserved value.
    EXPECT_EQ(FindAt(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(-1, 0, 0)), 2.0f);
}

TEST_F(VoxelCollisionCacheTest, GrowsPastHalfFull)
{
    // Half of the 32 starting buckets is 16, so with the seventeenth entry the table must have
    // doubled. x runs from 10.5 to 26.5, which gives 17 different voxels, all clear of the origin
    // and its reserved key.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(
            StoreAt(Vector3f(static_cast<float>(i) + 10.5f, 0.5f, 0.5f), Vector3f(0, 1, 0), static_cast<float>(i)));
    EXPECT_EQ(m_Cache.GetEntryCount(), 17u);
    EXPECT_EQ(m_Cache.GetBucketCount(), 64u);
    // A key's bucket can change with the table size, so each entry is looked up again after the
    // growth.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(FindAt(Vector3f(static_cast<float>(i) + 10.5f, 0.5f, 0.5f), Vector3f(0, 1, 0)),
                  static_cast<float>(i));
}
}
