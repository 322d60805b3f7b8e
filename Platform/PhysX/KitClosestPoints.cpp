/*
 * Finds closest points between points, segments and boxes, and returns them as segment parameters,
 * points or signed distances. The functions keep no state, and the box work happens in the box's
 * own frame, with PointBox converting into it and back. Zero-length segments are handled apart,
 * before any division by a squared length.
 */
#include "Platform/PhysX/KitClosestPoints.h"

#include <algorithm>
#include <cmath>

namespace kit3d
{
namespace
{
constexpr float kPointBoxTiny = 1e-9f;

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}
}

float ClosestSegmentParameter(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const Vec3 ab = b - a;
    const float lengthSquared = ab.magnitudeSquared();
    // A segment of zero length has no direction to project on, so its start stands for it.
    if (lengthSquared <= 0.0f)
        return 0.0f;
    return Clamp01((p - a).dot(ab) / lengthSquared);
}

void ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, float& s, float& t)
{
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = d1.magnitudeSquared();
    const float e = d2.magnitudeSquared();
    const float f = d2.dot(r);
    constexpr float kTiny = 1e-12f;
    if (a <= kTiny && e <= kTiny)
    {
        s = t = 0.0f;
        return;
    }
    if (a <= kTiny)
    {
        s = 0.0f;
        t = Clamp01(f / e);
        return;
    }
    const float c = d1.dot(r);
    if (e <= kTiny)
    {
        t = 0.0f;
        s = Clamp01(-c / a);
        return;
    }
    const float b = d1.dot(d2);
    // This is zero when the directions are parallel, which is why it is tested before dividing.
    const float denominator = a * e - b * b;
    // Parallel segments: any s will do; start from the first segment's start.
    s = denominator > kTiny ? Clamp01((b * f - c * e) / denominator) : 0.0f;
    // Here t is the best match for the clamped s. If it falls outside [0, 1] it is clamped, and s
    // is worked out again for that end. For (0,0,0)..(2,0,0) against (3,1,0)..(3,3,0), s clamps
    // from 1.5 to 1, t comes out as -0.5 and becomes 0, and s stays 1.
    t = (b * s + f) / e;
    if (t < 0.0f)
    {
        t = 0.0f;
        s = Clamp01(-c / a);
    }
    else if (t > 1.0f)
    {
        t = 1.0f;
        s = Clamp01((b - c) / a);
    }
}

Vec3 ClosestPointOnBox(const Vec3& p, const Vec3& h)
{
    return Vec3(std::min(std::max(p.x, -h.x), h.x), std::min(std::max(p.y, -h.y), h.y),
                std::min(std::max(p.z, -h.z), h.z));
}

float ClosestSegmentBoxParameter(const Vec3& a, const Vec3& b, const Vec3& h, float& distanceSquared)
{
    const auto distanceAt = [&](float parameter) {
        const Vec3 point = a + (b - a) * parameter;
        return (point - ClosestPointOnBox(point, h)).magnitudeSquared();
    };
    // Golden-section search: the distance to a convex set along a line is convex.
    constexpr float kRatio = 0.6180339887f;
    float low = 0.0f, high = 1.0f;
    // With this ratio one inner point of the narrowed interval falls on an old one, so each pass
    // needs just one new distance. Forty passes shrink the interval to about 4e-9 of its length.
    float left = high - (high - low) * kRatio, right = low + (high - low) * kRatio;
    float leftValue = distanceAt(left), rightValue = distanceAt(right);
    for (int iteration = 0; iteration < 40; ++iteration)
    {
        if (leftValue <= rightValue)
        {
            high = right;
            right = left;
            rightValue = leftValue;
            left = high - (high - low) * kRatio;
            leftValue = distanceAt(left);
        }
        else
        {
            low = left;
            left = right;
            leftValue = rightValue;
            right = low + (high - low) * kRatio;
            rightValue = distanceAt(right);
        }
    }
    float best = (low + high) * 0.5f;
    distanceSquared = distanceAt(best);
    // The ends are candidates too: the search never evaluates them exactly.
    for (const float end : {0.0f, 1.0f})
    {
        const float value = distanceAt(end);
        if (value < distanceSquared)
        {
            distanceSquared = value;
            best = end;
        }
    }
    return best;
}

void CapsuleSegment(const Transform& pose, float halfHeight, Vec3& p0, Vec3& p1)
{
    const Vec3 axis = pose.q.getBasisVector0() * halfHeight;
    p0 = pose.p - axis;
    p1 = pose.p + axis;
}

void PointBox(const Vec3& point, const Transform& boxPose, const Vec3& h, Vec3& normal, float& distance)
{
    const Vec3 local = boxPose.transformInv(point);
    const Vec3 closest = ClosestPointOnBox(local, h);
    const Vec3 offset = local - closest;
    const float outside = offset.magnitude();
    if (outside > kPointBoxTiny)
    {
        normal = boxPose.rotate(offset / outside);
        distance = outside;
        return;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    float depth = kMaxFloat;
    for (int i = 0; i < 3; ++i)
    {
        // For half extents (1,1,1) and the local point (0.5,-0.9,0) the depths are 0.5, 0.1 and 1,
        // so the normal is -Y and the distance -0.1. On equal depths the earlier axis wins.
        const float faceDepth = h[i] - std::fabs(local[i]);
        if (faceDepth < depth)
        {
            depth = faceDepth;
            axis = i;
        }
    }
    Vec3 localNormal;
    // A coordinate of exactly zero counts as positive, so the box centre still gets a unit normal.
    localNormal[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    normal = boxPose.rotate(localNormal);
    distance = -depth;
}
}
