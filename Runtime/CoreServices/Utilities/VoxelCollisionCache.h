#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

// Earlier world-collision results of particles, keyed by where a particle was and which way it
// moved: space is cut into voxels (four times taller than wide) and each voxel has up to six
// entries, one per dominant direction of movement. The stored value (a collision plane) and the two
// integers are the particle module's business.
class VoxelCollisionCache
{
public:
    VoxelCollisionCache();
    ~VoxelCollisionCache();
    VoxelCollisionCache(const VoxelCollisionCache&) = delete;
    VoxelCollisionCache& operator=(const VoxelCollisionCache&) = delete;

    // Inserts or overwrites the entry of the position's voxel and the direction's dominant axis.
    // True when the entry is present afterwards; false for a position whose voxel cannot be
    // named (not finite, outside the 32-bit voxel range, or a voxel size that is not positive).
    bool Store(const Vector3f& position, const Vector3f& direction, const Vector4f& value, int32_t first,
               int32_t second, float voxelSize);
    // Copies the entry out and returns true when it exists; otherwise leaves the outputs alone.
    bool Find(const Vector3f& position, const Vector3f& direction, Vector4f& value, int32_t& first, int32_t& second,
              float voxelSize) const;

    size_t GetEntryCount() const;
    size_t GetBucketCount() const;

    // The cache key: the voxel's hash XOR the direction code (0/1 for +x/-x, 2/3 for y, 4/5 for z).
    // False when the voxel cannot be named.
    static bool ComputeKey(const Vector3f& position, const Vector3f& direction, float voxelSize, uint64_t& key);
    static uint32_t ComputeDirectionCode(const Vector3f& direction);

private:
    struct Table;
    Table* m_Table;
};
