/*
 * Wraps a voxel cache of ray results, packing a plane's normal into x, y and z of a vector and its
 * distance into w on insert, and unpacking them the same way on a hit. A miss leaves the caller's
 * plane untouched. Clearing is done by swapping in a new cache object, so m_Cache is never null.
 */
#include "Runtime/Particles/CollisionPlaneCache.h"

#include "Runtime/CoreServices/Utilities/VoxelCollisionCache.h"

CollisionPlaneCache::CollisionPlaneCache() : m_Cache(std::make_unique<VoxelCollisionCache>()) {}

CollisionPlaneCache::~CollisionPlaneCache() = default;

CollisionPlaneCache::CollisionPlaneCache(const CollisionPlaneCache&) : CollisionPlaneCache() {}

CollisionPlaneCache& CollisionPlaneCache::operator=(const CollisionPlaneCache& other)
{
    if (this != &other)
        m_Cache = std::make_unique<VoxelCollisionCache>();
    return *this;
}

void CollisionPlaneCache::Insert(const Vector3f& start, const Vector3f& direction, const CachedCollisionPlane& plane,
                                 float cellSize)
{
    // Checked before the store so that the new plane survives: at 65536 entries the old cache is
    // dropped whole and this plane goes into the fresh one.
    if (m_Cache->GetEntryCount() >= kMostEntries)
        m_Cache = std::make_unique<VoxelCollisionCache>();
    const Vector4f value(plane.normal.x, plane.normal.y, plane.normal.z, plane.distance);
    m_Cache->Store(start, direction, value, plane.colliderInstanceID, plane.bodyOrColliderInstanceID, cellSize);
}

bool CollisionPlaneCache::Find(const Vector3f& start, const Vector3f& direction, float cellSize,
                               CachedCollisionPlane& plane) const
{
    Vector4f value;
    int32_t collider = 0, body = 0;
    if (!m_Cache->Find(start, direction, value, collider, body, cellSize))
        return false;
    plane = CachedCollisionPlane{Vector3f(value.x, value.y, value.z), value.w, collider, body};
    return true;
}

size_t CollisionPlaneCache::GetSize() const
{
    return m_Cache->GetEntryCount();
}
