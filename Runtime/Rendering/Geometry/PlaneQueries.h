#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <cstdint>

// Four planes stored by component, tested together.
struct alignas(16) PlaneGroup
{
    float normalX[4];
    float normalY[4];
    float normalZ[4];
    float distance[4];
};
static_assert(sizeof(PlaneGroup) == 64);

// False as soon as the box lies wholly outside one of the planes; no planes gives true.
bool AABBInPlanes(const AABB& box, const Plane* planes, int count);
bool AABBInFrustum(const AABB& box, const Plane planes[kFrustumPlaneCount]);
// Tests plane i where bit i of the mask is set; mask 0 gives true.
bool AABBInPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);
// The script query: the first count planes (at most 32).
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);

// Fills (count + 3) / 4 groups, repeating the last plane in an incomplete group; returns the count
// rounded up to a multiple of four.
int PlanesToGroupsOfFour(const Plane* planes, int count, PlaneGroup* groups);
bool AABBInPlaneGroups(const AABB& box, const PlaneGroup* groups, int paddedCount);
bool SphereInPlaneGroups(const Vector3f& center, float radius, const PlaneGroup* groups, int paddedCount);

// How far the point lies outside the planes: the signed distance nearest zero among the planes it
// is behind, made positive; 0 when it is inside every plane.
float PointOutsidePlanesDistance(const Vector3f& point, const Plane* planes, int count);
