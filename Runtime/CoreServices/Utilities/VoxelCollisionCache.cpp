/*
 * Remembers collision results in a hash map whose key is made from the voxel indices of a position
 * and a code for its main direction of movement. Store and Find both build that key through
 * ComputeKey, so a lookup matches only when its voxel size gives the same indices as the one used
 * for storing. The voxel itself is not kept beside the key, so the 64-bit key alone decides which
 * entry is meant. No lock is taken here; callers that share a cache between threads must order
 * their calls.
 */
#include "Runtime/CoreServices/Utilities/VoxelCollisionCache.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cmath>
#include <functional>
#include <sparsehash/dense_hash_map>
#include <utility>

namespace
{
constexpr uint64_t kVoxelSeed = 0xdeadbeef186726feull;

struct CachedCollision
{
    Vector4f value;
    int32_t first;
    int32_t second;
};

typedef google::dense_hash_map<uint64_t, CachedCollision, std::hash<uint64_t>, std::equal_to<uint64_t>,
                               stl_allocator<std::pair<const uint64_t, CachedCollision>, MemoryLabel::STL, 16>>
    CollisionMap;

// The key takes 8 bytes and leaves 24 for CachedCollision; a field added there stops the build
// here.
static_assert(sizeof(CollisionMap::value_type) == 32, "an entry is 32 bytes");

uint64_t HashVoxel(int32_t x, int32_t y, int32_t z)
{
    const int32_t voxel[3] = {x, y, z};
    return ComputeMurmurHash64A(voxel, sizeof(voxel), kVoxelSeed);
}

// floor(coordinate / size) as a 32-bit voxel index; false when that is not a number in range.
bool VoxelIndex(float coordinate, float size, int32_t& index)
{
    const float voxel = std::floor(coordinate / size);
    // Written as a negated range test so that NaN fails too. The upper bound is exclusive because
    // 2147483648 does not fit an int32_t and the cast would be undefined.
    if (!(voxel >= -2147483648.0f && voxel < 2147483648.0f))
        return false;
    index = static_cast<int32_t>(voxel);
    return true;
}
}

struct VoxelCollisionCache::Table
{
    CollisionMap map;
};

VoxelCollisionCache::VoxelCollisionCache() : m_Table(KS_NEW(Table, MemoryLabel::STL)())
{
    // dense_hash_map needs its empty key before the first insert, and the deleted key must differ
    // from it. VoxelIndex cannot return 2147483647, as the largest float below 2^31 is 2147483520.
    m_Table->map.set_empty_key(HashVoxel(2147483647, 2147483647, 2147483647));
    m_Table->map.set_deleted_key(HashVoxel(0, 0, 0));
}

VoxelCollisionCache::~VoxelCollisionCache()
{
    KS_DELETE(m_Table, MemoryLabel::STL);
}

uint32_t VoxelCollisionCache::ComputeDirectionCode(const Vector3f& direction)
{
    const float ax = std::fabs(direction.x);
    const float ay = std::fabs(direction.y);
    const float az = std::fabs(direction.z);
    // Ties go to x, then to y: (1, -1, 0) gives 0. A zero component counts as negative, so the
    // zero vector gives 1.
    if (ay <= ax && az <= ax)
        return direction.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return direction.y > 0.0f ? 2 : 3;
    return direction.z > 0.0f ? 4 : 5;
}

bool VoxelCollisionCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float voxelSize,
                                     uint64_t& key)
{
    if (!(voxelSize > 0.0f))
        return false;
    int32_t x, y, z;
    // With a voxel size of 0.5, the position (1.2, 3.0, -0.1) gives the voxel (2, 1, -1): y is
    // divided by 2.0, and floor keeps -0.1 out of voxel 0.
    if (!VoxelIndex(position.x, voxelSize, x) || !VoxelIndex(position.y, 4.0f * voxelSize, y) ||
        !VoxelIndex(position.z, voxelSize, z))
        return false;
    // Codes 0 to 5 touch just the low three bits, so the six keys of one voxel always differ.
    key = HashVoxel(x, y, z) ^ ComputeDirectionCode(direction);
    return true;
}

bool VoxelCollisionCache::Store(const Vector3f& position, const Vector3f& direction, const Vector4f& value,
                                int32_t first, int32_t second, float voxelSize)
{
    uint64_t key;
    if (!ComputeKey(position, direction, voxelSize, key))
        return false;
    // The two reserved keys cannot be stored; a voxel whose key hits one is simply not cached.
    if (key == m_Table->map.empty_key() || key == m_Table->map.deleted_key())
        return false;
    // The newest result replaces an older one under the same key. Entries are never erased, so the
    // table grows with the number of distinct keys.
    m_Table->map[key] = CachedCollision{value, first, second};
    return true;
}

bool VoxelCollisionCache::Find(const Vector3f& position, const Vector3f& direction, Vector4f& value, int32_t& first,
                               int32_t& second, float voxelSize) const
{
    uint64_t key;
    if (!ComputeKey(position, direction, voxelSize, key))
        return false;
    // The map does not accept its reserved keys in a lookup, so they count as a miss, matching
    // Store.
    if (key == m_Table->map.empty_key() || key == m_Table->map.deleted_key())
        return false;
    const CollisionMap::const_iterator found = m_Table->map.find(key);
    if (found == m_Table->map.end())
        return false;
    value = found->second.value;
    first = found->second.first;
    second = found->second.second;
    return true;
}

size_t VoxelCollisionCache::GetEntryCount() const
{
    return m_Table->map.size();
}

size_t VoxelCollisionCache::GetBucketCount() const
{
    return m_Table->map.bucket_count();
}
