#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class VoxelCollisionCache;

// What a ray found in one cell of space for one main direction of travel: the plane it hit and
// who owns it.
struct CachedCollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t colliderInstanceID;
    int32_t bodyOrColliderInstanceID;
};

// The collision module's planes from earlier rays, over the voxel-keyed cache: particles of lower
// collision quality are served from here instead of casting a ray of their own. A copy of a
// module starts with an empty cache, which only costs re-queries.
class CollisionPlaneCache
{
public:
    // Past this many entries the cache starts again empty: a long-lived system moving through
    // the world would otherwise grow it without bound.
    static constexpr size_t kMostEntries = 65536;

    CollisionPlaneCache();
    ~CollisionPlaneCache();
    CollisionPlaneCache(const CollisionPlaneCache&);
    CollisionPlaneCache& operator=(const CollisionPlaneCache&);

    void Insert(const Vector3f& start, const Vector3f& direction, const CachedCollisionPlane& plane, float cellSize);
    bool Find(const Vector3f& start, const Vector3f& direction, float cellSize, CachedCollisionPlane& plane) const;
    size_t GetSize() const;

private:
    std::unique_ptr<VoxelCollisionCache> m_Cache;
};
