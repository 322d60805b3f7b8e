/*
 * Intersects rays and segments with planes and triangles, and builds convex polygon clipping on
 * the segment test. A plane is the set of points where the dot product with its normal plus its
 * distance is zero, and the positive side counts as inside. Hit parameters are multiples of the
 * direction passed in, so they are lengths only when that direction is a unit vector.
 */
#include "Runtime/Rendering/Geometry/Intersections.h"

#include <cmath>

namespace
{
float SignedDistance(const Plane& plane, const Vector3f& p)
{
    return Dot(plane.normal, p) + plane.distance;
}
}

bool RayPlaneIntersect(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& outT)
{
    const float d = Dot(plane.normal, direction);
    if (std::fabs(d) <= kParallelEpsilon)
        return false;
    outT = (-Dot(plane.normal, origin) - plane.distance) / d;
    // outT is already written here, so a plane behind the origin returns false but leaves a
    // negative value in it.
    return outT > 0.0f;
}

bool SegmentPlaneIntersect(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float d = Dot(plane.normal, ab);
    if (std::fabs(d) <= kParallelEpsilon)
        return false;
    // The fraction of the way from a to b: signed distances of 2 at a and -6 at b give -2 / -8 =
    // 0.25.
    const float t = (-Dot(plane.normal, a) - plane.distance) / d;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

bool RayTriangleIntersect(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c, float& outT)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    // Möller-Trumbore: u and w are the weights of b and c at the hit, and the rest, 1 - u - w,
    // belongs to a. The sign of det depends on the winding, so testing its magnitude accepts both
    // sides. outT stays untouched on a miss.
    const Vector3f pvec = Cross(direction, e2);
    const float det = Dot(e1, pvec);
    if (std::fabs(det) < kParallelEpsilon)
        return false;
    const float inverse = 1.0f / det;
    const Vector3f tvec = origin - a;
    const float u = Dot(tvec, pvec) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f qvec = Cross(tvec, e1);
    const float w = Dot(direction, qvec) * inverse;
    if (w < 0.0f || u + w > 1.0f)
        return false;
    const float t = Dot(e2, qvec) * inverse;
    if (t < 0.0f)
        return false;
    outT = t;
    return true;
}

bool RayTriangleIntersect(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c)
{
    float t;
    return RayTriangleIntersect(origin, direction, a, b, c, t);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

bool ClipPolygonByPlane(const Vector3f* points, int count, const Plane& plane, Vector3f* out, int outCapacity,
                        uint8_t& outCount, Vector3f* newPoints, int newPointsCapacity, int& newPointsCount)
{
    // Only outCount is reset. newPointsCount keeps running, so a caller can gather the crossings
    // of several polygons and must zero it first.
    outCount = 0;
    if (count <= 2)
        return false;
    const int capacity = outCapacity < kMaxClippedPolygonSize ? outCapacity : kMaxClippedPolygonSize;
    int written = 0;
    auto append = [&](const Vector3f& p) {
        // Points beyond the capacity are dropped silently.
        if (written < capacity)
            out[written++] = p;
    };
    auto appendCrossing = [&](const Vector3f& from, const Vector3f& to) {
        Vector3f crossing;
        if (!SegmentPlaneIntersect(from, to, plane, crossing))
            return;
        append(crossing);
        if (newPoints != nullptr && newPointsCount < newPointsCapacity)
            newPoints[newPointsCount++] = crossing;
    };
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& start = points[i];
        const Vector3f& end = points[(i + 1) % count];
        // A point exactly on the plane counts as inside.
        const bool startInside = SignedDistance(plane, start) >= 0.0f;
        const bool endInside = SignedDistance(plane, end) >= 0.0f;
        // An edge adds its end but never its start, so no kept corner is added twice. A triangle
        // with one corner outside yields four points: one end, the leaving crossing, the entering
        // crossing and its end.
        if (startInside && endInside)
            append(end);
        else if (startInside)
            appendCrossing(start, end);
        else if (endInside)
        {
            appendCrossing(start, end);
            append(end);
        }
    }
    outCount = static_cast<uint8_t>(written);
    return written > 0;
}
