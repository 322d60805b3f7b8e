#pragma once

#include "Platform/PhysX/KitMath.h"

// Closest-point helpers shared by the exact queries and the contact generation.
namespace kit3d
{
// The parameter in [0, 1] of the point of segment a..b closest to p.
float ClosestSegmentParameter(const Vec3& p, const Vec3& a, const Vec3& b);

// The closest points of segments p1..q1 and p2..q2 as parameters s and t in [0, 1].
void ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, float& s, float& t);

// The point of a box (centred at the origin, axis-aligned, half extents h) closest to p.
Vec3 ClosestPointOnBox(const Vec3& p, const Vec3& h);

// The parameter in [0, 1] of the point of segment a..b (in the box's frame) closest to the box, and
// the squared distance there. The distance along a segment is convex, so a narrowing search finds it.
float ClosestSegmentBoxParameter(const Vec3& a, const Vec3& b, const Vec3& h, float& distanceSquared);

// A point against a box at its pose: the box-to-point normal and the signed distance (negative
// inside, out through the nearest face).
void PointBox(const Vec3& point, const Transform& boxPose, const Vec3& h, Vec3& normal, float& distance);

// The capsule's segment ends in world space.
void CapsuleSegment(const Transform& pose, float halfHeight, Vec3& p0, Vec3& p1);
}
