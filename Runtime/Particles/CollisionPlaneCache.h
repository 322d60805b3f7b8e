#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// What a ray found in one cell of space for one main direction of travel: the plane it hit and
// who owns it.
struct CachedCollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t colliderInstanceID;
    int32_t bodyOrColliderInstanceID;
};

// Planes earlier rays hit, keyed by the cell of the ray's start (cells of v x 4v x v) and the
// axis and sign its direction mostly follows. Particles of lower collision quality are served
// from here instead of casting a ray of their own.
class CollisionPlaneCache
{
public:
    // Past this many entries the cache starts again empty: a long-lived system moving through
    // the world would otherwise grow it without bound, and an emptied cache only costs re-queries.
    static constexpr size_t kMostEntries = 65536;

    static uint64_t Key(const Vector3f& start, const Vector3f& direction, float cellSize);
    void Insert(const Vector3f& start, const Vector3f& direction, const CachedCollisionPlane& plane, float cellSize);
    bool Find(const Vector3f& start, const Vector3f& direction, float cellSize, CachedCollisionPlane& plane) const;
    size_t GetSize() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

private:
    std::unordered_map<uint64_t, CachedCollisionPlane> m_Entries;
};
