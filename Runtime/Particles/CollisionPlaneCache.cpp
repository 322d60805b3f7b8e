#include "Runtime/Particles/CollisionPlaneCache.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"

#include <cmath>

namespace
{
constexpr uint64_t kCellHashSeed = 0xdeadbeef186726feull;

// 0/1 along +x/-x, 2/3 along +y/-y, 4/5 along +z/-z, by the largest component.
uint64_t DirectionClass(const Vector3f& d)
{
    const float x = std::fabs(d.x), y = std::fabs(d.y), z = std::fabs(d.z);
    if (x >= y && x >= z)
        return d.x > 0.0f ? 0 : 1;
    if (y >= z)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

// Far-away or non-finite coordinates land in the outermost cells.
int32_t CellCoordinate(float value)
{
    const float cell = std::floor(value);
    if (!(cell > -2147483648.0f))
        return INT32_MIN;
    if (cell >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(cell);
}
}

uint64_t CollisionPlaneCache::Key(const Vector3f& start, const Vector3f& direction, float cellSize)
{
    const int32_t cell[3] = {CellCoordinate(start.x / cellSize), CellCoordinate(start.y / (4.0f * cellSize)),
                             CellCoordinate(start.z / cellSize)};
    return ComputeMurmurHash64A(cell, sizeof(cell), kCellHashSeed) ^ DirectionClass(direction);
}

void CollisionPlaneCache::Insert(const Vector3f& start, const Vector3f& direction, const CachedCollisionPlane& plane,
                                 float cellSize)
{
    if (m_Entries.size() >= kMostEntries)
        m_Entries.clear();
    m_Entries[Key(start, direction, cellSize)] = plane;
}

bool CollisionPlaneCache::Find(const Vector3f& start, const Vector3f& direction, float cellSize,
                               CachedCollisionPlane& plane) const
{
    const auto found = m_Entries.find(Key(start, direction, cellSize));
    if (found == m_Entries.end())
        return false;
    plane = found->second;
    return true;
}
