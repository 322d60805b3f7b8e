/*
 * Tests boxes, spheres and points against sets of planes whose inner side is positive, rejecting a
 * volume as soon as one plane excludes it. Passing every plane does not prove contact, since a
 * volume near a corner of the region can lie outside without being behind a single plane. For the
 * grouped tests, PlanesToGroupsOfFour runs first and its return value is their paddedCount.
 */
#include "Runtime/Rendering/Geometry/PlaneQueries.h"

#include <cmath>

bool AABBInPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IsBoxOutsidePlane(planes[i], box))
            return false;
    }
    return true;
}

bool AABBInFrustum(const AABB& box, const Plane planes[kFrustumPlaneCount])
{
    return AABBInPlanes(box, planes, kFrustumPlaneCount);
}

bool AABBInPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    // The loop ends once no higher bits are set, so planes must reach up to the highest set bit.
    for (int i = 0; i < 32 && (mask >> i) != 0; ++i)
    {
        if ((mask >> i & 1u) != 0 && IsBoxOutsidePlane(planes[i], box))
            return false;
    }
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    uint32_t mask = 0;
    // The low count bits are set, so 3 planes give 7. Shifting a 32-bit value by 32 is undefined,
    // hence the separate branch. A count of zero or less leaves the mask empty and the test
    // passes.
    if (count == kFrustumPlaneCount)
        mask = 63;
    else if (count >= 32)
        mask = 0xFFFFFFFFu;
    else if (count > 0)
        mask = (1u << count) - 1u;
    return AABBInPlanesMasked(box, planes, mask);
}

int PlanesToGroupsOfFour(const Plane* planes, int count, PlaneGroup* groups)
{
    if (count <= 0)
        return 0;
    const int padded = (count + 3) & ~3;
    for (int i = 0; i < padded; ++i)
    {
        // Spare lanes repeat the last plane, which cannot change a result: 6 planes fill 8 lanes
        // in two groups. groups needs room for padded / 4 entries.
        const Plane& plane = planes[i < count ? i : count - 1];
        PlaneGroup& group = groups[i / 4];
        group.normalX[i % 4] = plane.normal.x;
        group.normalY[i % 4] = plane.normal.y;
        group.normalZ[i % 4] = plane.normal.z;
        group.distance[i % 4] = plane.distance;
    }
    return padded;
}

bool AABBInPlaneGroups(const AABB& box, const PlaneGroup* groups, int paddedCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int g = 0; g < paddedCount / 4; ++g)
    {
        const PlaneGroup& group = groups[g];
        bool outside = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const float nx = group.normalX[lane], ny = group.normalY[lane], nz = group.normalZ[lane];
            // The signed distance of the box corner farthest along the normal; if even that is
            // negative, the whole box is behind the plane. Normal (1, 0, 0), distance -5, centre x
            // 3 and extent 1 give 3 - 5 + 1 = -1, so outside.
            const float nearest = nx * c.x + ny * c.y + nz * c.z + group.distance[lane] + std::fabs(nx) * e.x +
                                  std::fabs(ny) * e.y + std::fabs(nz) * e.z;
            outside |= nearest < 0.0f;
        }
        if (outside)
            return false;
    }
    return true;
}

bool SphereInPlaneGroups(const Vector3f& center, float radius, const PlaneGroup* groups, int paddedCount)
{
    for (int g = 0; g < paddedCount / 4; ++g)
    {
        const PlaneGroup& group = groups[g];
        bool outside = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const float distance = group.normalX[lane] * center.x + group.normalY[lane] * center.y +
                                   group.normalZ[lane] * center.z + group.distance[lane];
            // A sphere just touching the plane from behind still passes.
            outside |= distance < -radius;
        }
        if (outside)
            return false;
    }
    return true;
}

float PointOutsidePlanesDistance(const Vector3f& point, const Plane* planes, int count)
{
    float nearest = 0.0f;
    bool outside = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = Dot(planes[i].normal, point) + planes[i].distance;
        // Keeps the violated plane closest to the point: distances of -5 and -2 return 2. The flag
        // is needed because nearest starts at 0, which no negative distance exceeds. The result is
        // a true length only for unit normals.
        if (distance < 0.0f && (!outside || distance > nearest))
        {
            nearest = distance;
            outside = true;
        }
    }
    return outside ? -nearest : 0.0f;
}
