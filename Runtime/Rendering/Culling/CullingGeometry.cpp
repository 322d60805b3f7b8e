/*
 * Supplies the geometric tests and projections that culling builds on. Planes point inwards, so a
 * negative signed distance means outside, and the box and plane tests rely on that sign. Some
 * functions only forward to the shared bounding-volume and plane queries, which keeps callers on
 * one interface. Matrices are column-major: m[12], m[13] and m[14] hold the translation.
 */
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/Geometry/PlaneQueries.h"

#include <algorithm>
#include <cmath>

namespace
{
Vector3f AbsoluteColumn(const Matrix4x4f& m, int column)
{
    return Vector3f(std::fabs(m.Get(0, column)), std::fabs(m.Get(1, column)), std::fabs(m.Get(2, column)));
}

// A zero normal yields an all-zero plane instead of a division by zero; with distance 0, every
// point counts as inside it.
Plane NormalisedPlane(float a, float b, float c, float d)
{
    const float length = std::sqrt(a * a + b * b + c * c);
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    return Plane{Vector3f(a * inverse, b * inverse, c * inverse), d * inverse};
}
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[kFrustumPlaneCount])
{
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int sign = 0; sign < 2; ++sign)
        {
            // Clip space keeps -w <= x <= w, so row 3 plus row 0 is the left plane and row 3 minus
            // row 0 the right one. This order has to match the FrustumPlane values.
            const float s = sign == 0 ? 1.0f : -1.0f;
            planes[axis * 2 + sign] =
                NormalisedPlane(m.Get(3, 0) + s * m.Get(axis, 0), m.Get(3, 1) + s * m.Get(axis, 1),
                                m.Get(3, 2) + s * m.Get(axis, 2), m.Get(3, 3) + s * m.Get(axis, 3));
        }
    }
}

// The absolute matrix columns give the largest reach along each axis, so no corners need
// transforming: a box of extents 1 turned 45 degrees about z gets x and y extents of about 1.41.
// The bottom row is ignored, so the matrix must be affine.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    const Vector3f& c = box.m_Center;
    const Vector3f center(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                          m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]);
    const Vector3f& e = box.m_Extent;
    const Vector3f x = AbsoluteColumn(m, 0) * e.x;
    const Vector3f y = AbsoluteColumn(m, 1) * e.y;
    const Vector3f z = AbsoluteColumn(m, 2) * e.z;
    return AABB(center, x + y + z);
}

bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    // Only axes on which the centre lies outside the box add distance: 3 beyond in x and 4 beyond
    // in y give 25, which a radius of 5 just touches. A centre inside the box gives 0.
    float squared = 0.0f;
    const float* boxCenter = &box.m_Center.x;
    const float* extent = &box.m_Extent.x;
    const float* point = &center.x;
    for (int i = 0; i < 3; ++i)
    {
        const float low = boxCenter[i] - extent[i];
        const float high = boxCenter[i] + extent[i];
        if (point[i] < low)
            squared += (low - point[i]) * (low - point[i]);
        else if (point[i] > high)
            squared += (point[i] - high) * (point[i] - high);
    }
    return squared <= radius * radius;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    return AABBOverlap(a, b);
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int planeCount)
{
    return AABBInPlanes(box, planes, planeCount);
}

float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count)
{
    return PointOutsidePlanesDistance(point, planes, count);
}

void GetSpotLightCorners(const Matrix4x4f& localToWorld, float range, float cotangent, Vector3f corners[5])
{
    // A range of 10 with cotangent 2 gives a half size of 5. A cotangent of 0 collapses the far
    // corners onto the axis.
    const float half = cotangent != 0.0f ? range / cotangent : 0.0f;
    const Vector3f local[5] = {Vector3f(0, 0, 0), Vector3f(half, half, range), Vector3f(-half, half, range),
                               Vector3f(-half, -half, range), Vector3f(half, -half, range)};
    TransformPoints3x4(localToWorld, local, sizeof(Vector3f), corners, sizeof(Vector3f), 5);
}

namespace
{
// The most points one clip of a polygon against a plane can give: one more than it had.
constexpr int kMaxClippedPolygonPoints = 8;

void GrowByProjectedPoint(const Vector3f& p, const Matrix4x4f& m, Vector3f& min, Vector3f& max)
{
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float inverse = std::fabs(w) > 1e-7f ? 1.0f / w : 0.0f;
    const Vector3f projected(x * inverse, y * inverse, z * inverse);
    min = Vector3f(std::min(min.x, projected.x), std::min(min.y, projected.y), std::min(min.z, projected.z));
    max = Vector3f(std::max(max.x, projected.x), std::max(max.y, projected.y), std::max(max.z, projected.z));
}
}

void ProjectClippedPolygonBounds(const Vector3f* points, const int* vertexCounts, int polygonCount,
                                 const Plane& clipPlane, const Matrix4x4f& viewProjection, Vector3f& min, Vector3f& max)
{
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = vertexCounts[polygon];
        // The buffer is large enough for convex polygons, whose outline crosses the plane at most
        // twice: 7 points with one outside become 6 + 2 = 8.
        KS_ASSERT(count >= 3 && count < kMaxClippedPolygonPoints);
        Vector3f clipped[kMaxClippedPolygonPoints];
        int clippedCount = 0;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f& a = points[i];
            const Vector3f& b = points[(i + 1) % count];
            const float da = Dot(clipPlane.normal, a) + clipPlane.distance;
            const float db = Dot(clipPlane.normal, b) + clipPlane.distance;
            if (da >= 0.0f)
                clipped[clippedCount++] = a;
            // The signs differ here, so da - db cannot be 0. With da = 3 and db = -1 the cut lies
            // at 3/4 of the way from a to b.
            if ((da >= 0.0f) != (db >= 0.0f))
                clipped[clippedCount++] = a + (b - a) * (da / (da - db));
        }
        for (int i = 0; i < clippedCount; ++i)
            GrowByProjectedPoint(clipped[i], viewProjection, min, max);
        points += count;
    }
    // The bounds grow from the caller's start values, so these must be set beforehand; if
    // everything was clipped away, they change only by this clamp. z is left unclamped.
    min.x = std::max(min.x, -1.0f);
    min.y = std::max(min.y, -1.0f);
    max.x = std::min(max.x, 1.0f);
    max.y = std::min(max.y, 1.0f);
}
