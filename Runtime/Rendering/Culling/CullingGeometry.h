#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <type_traits>

// A plane n . p + d = 0; points with n . p + d >= 0 lie inside.
struct Plane
{
    Vector3f normal;
    float distance;
};
static_assert(sizeof(Plane) == 16 && std::is_standard_layout_v<Plane>);

enum FrustumPlane
{
    kPlaneLeft = 0,
    kPlaneRight,
    kPlaneBottom,
    kPlaneTop,
    kPlaneNear,
    kPlaneFar,
    kFrustumPlaneCount
};

// The box lies wholly on the outside of the plane.
inline bool IsBoxOutsidePlane(const Plane& plane, const AABB& box)
{
    const Vector3f& n = plane.normal;
    const Vector3f absNormal(n.x < 0 ? -n.x : n.x, n.y < 0 ? -n.y : n.y, n.z < 0 ? -n.z : n.z);
    return Dot(n, box.m_Center) + plane.distance + Dot(absNormal, box.m_Extent) < 0.0f;
}

// The six planes of a view-projection (left, right, bottom, top, near, far), each normalised.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kFrustumPlaneCount]);
// The smallest box holding the given box moved by the matrix.
AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
// The box against a sphere: the squared distance from the centre to the box is at most r².
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius);
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// No plane has the box wholly outside it.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int planeCount);

// How far the point lies outside the planes: minus the largest negative plane distance (the plane
// it is least outside of); 0 when it is inside every plane.
float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count);

// The apex and the four far corners of a spot light's pyramid, in world space: the light looks
// down its local +z, and the far face lies at range with half size range / cotangent.
void GetSpotLightCorners(const Matrix4x4f& localToWorld, float range, float cotangent, Vector3f corners[5]);

// Clips each polygon (vertexCounts[i] points each, one after the other) against the plane,
// projects what remains with the matrix (a projective divide; |w| <= 1e-7 projects to 0) and
// grows min and max by the projected points. Then min x and y are clamped to at least -1 and max x
// and y to at most 1.
void ProjectClippedPolygonBounds(const Vector3f* points, const int* vertexCounts, int polygonCount,
                                 const Plane& clipPlane, const Matrix4x4f& viewProjection, Vector3f& min,
                                 Vector3f& max);
