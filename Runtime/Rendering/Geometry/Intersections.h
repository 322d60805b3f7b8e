#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <cstdint>

// Directions and planes closer to parallel than this do not intersect.
constexpr float kParallelEpsilon = 1e-6f;
// A clipped convex polygon holds at most this many points.
constexpr int kMaxClippedPolygonSize = 255;

// A hit strictly in front of the origin (t > 0).
bool RayPlaneIntersect(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& outT);
// The crossing point of the segment from a to b, ends included.
bool SegmentPlaneIntersect(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);
// A hit at t >= 0; either winding.
bool RayTriangleIntersect(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c, float& outT);
bool RayTriangleIntersect(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Clips a convex polygon of count points to the inside of the plane. out holds room for outCapacity
// points (at most kMaxClippedPolygonSize are ever written) and receives outCount of them. Crossing points are also appended
// to newPoints (room for newPointsCapacity, counted in newPointsCount) when it is given. Fewer than
// three points give an empty result. Returns whether any point remains.
bool ClipPolygonByPlane(const Vector3f* points, int count, const Plane& plane, Vector3f* out, int outCapacity,
                        uint8_t& outCount, Vector3f* newPoints, int newPointsCapacity, int& newPointsCount);
