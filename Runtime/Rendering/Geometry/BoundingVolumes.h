#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <type_traits>

struct Matrix4x4f;

// A box by its corners.
struct MinMaxBox
{
    Vector3f min;
    Vector3f max;
};
static_assert(sizeof(MinMaxBox) == 24 && std::is_standard_layout_v<MinMaxBox>);

// The value for "no bounds": centre and extent zero.
extern const AABB kEmptyAABB;

// The point of the box nearest the given point and its squared distance (0 and the point itself
// when the point lies in the box).
Vector3f ClosestPointOnAABB(const Vector3f& point, const AABB& box, float& outSqrDistance);
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);

// Corner i takes +x for bit 0, +y for bit 1, +z for bit 2.
void GetAABBCorners(const AABB& box, Vector3f corners[8]);
// Ring order: min z face (min,min) (max,min) (max,max) (min,max) in x and y, then the max z face.
void GetMinMaxBoxCorners(const MinMaxBox& box, Vector3f corners[8]);

// TransformAABB (box, matrix) is in Runtime/Rendering/Culling/CullingGeometry.h.
AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// The box expressed in the space of the given position and rotation.
AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// Bounds of the eight transformed corners (affine part of the matrix).
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
MinMaxBox TransformMinMaxBox(const MinMaxBox& box, const Matrix4x4f& matrix);

// a lies within b; touching faces allowed.
bool AABBInsideAABB(const AABB& a, const AABB& b);
// Touching boxes do not overlap.
bool AABBOverlapStrict(const AABB& a, const AABB& b);
// Touching boxes overlap.
bool AABBOverlap(const AABB& a, const AABB& b);
bool MinMaxBoxOverlap(const MinMaxBox& a, const MinMaxBox& b);
// The shared part of two overlapping boxes; false (out untouched) when they do not overlap.
bool MinMaxBoxIntersection(const MinMaxBox& a, const MinMaxBox& b, MinMaxBox& out);
// Strict: a sphere touching the box does not overlap it.
bool SphereAABBOverlap(const AABB& box, const Vector3f& center, float radius);

// A local-space box placed by a matrix against a world-space sphere. transformFlags is the scale
// class of the matrix: bit value 1 uniform scale, 2 non-uniform (the box may be sheared), 0 none.
bool SphereTransformedBoxOverlap(const AABB& box, const Matrix4x4f& matrix, uint32_t transformFlags,
                                 const Vector3f& center, float radius);
