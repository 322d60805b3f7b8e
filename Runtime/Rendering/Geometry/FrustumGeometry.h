#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"

struct Matrix4x4f;

// The corners of the clip cube mapped back by the inverse view-projection, in ring order (near face
// first); a corner with |w| <= 1e-7 becomes the origin.
void ComputeFrustumCorners(const Matrix4x4f& inverseViewProjection, Vector3f corners[8]);
// The part of the frustum between the fractions nearFraction and farFraction of its depth.
void SliceFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8]);
// A sphere holding the frustum given by its corners.
void FrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points. Coplanar points have none: the result is then a zero-radius
// sphere at their centroid.
void CircumscribedSphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

// The frustum clipped to the box, each remaining point followed by its extrusion against the
// direction to where it leaves the box. Appends to out.
void ClipFrustumToBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxBox& box,
                                dynamic_array<Vector3f>& out);
