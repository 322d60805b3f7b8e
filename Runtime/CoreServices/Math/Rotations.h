#pragma once

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

struct Matrix3x3f;
struct Matrix4x4f;

// Order in which the three axis rotations of an Euler triple (x, y, z angles in radians) are applied,
// named first to last: kOrderXYZ applies x, then y, then z (quaternion qz * qy * qx). A fixed
// underlying type: any int a caller passes is a value of the type, and an out-of-range one falls back
// to the default order instead of being undefined.
enum RotationOrder : int32_t
{
    kOrderXYZ = 0,
    kOrderXZY = 1,
    kOrderYZX = 2,
    kOrderYXZ = 3,
    kOrderZXY = 4,
    kOrderZYX = 5,
    kRotationOrderCount = 6,
    kDefaultRotationOrder = kOrderZXY
};

// Rotation matrix of a quaternion, which is not normalised first. The 4x4 form also sets a zero
// translation and row 3 = (0, 0, 0, 1).
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);

// Normalised quaternion of a rotation matrix (the upper-left 3x3 for the 4x4 form).
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out);

// Spherical interpolation along the shorter arc; t is not clamped.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);

// Euler conversions. An order outside 0 to 5 is a caller error: it is reported in debug builds and
// treated as kDefaultRotationOrder.
Quaternionf EulerToQuaternion(const Vector3f& angles, RotationOrder order);
// Angles in [0, 2*pi) up to 1e-4. At gimbal lock the angle of the axis applied first is 0.
Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order);
// Rotation matrix of Euler angles in kOrderZXY.
void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out);

// Rotation whose z axis looks along view with its y axis towards up. False, with an identity
// result, when view is zero or parallel to up; false with out unchanged when the axes lose precision.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// As LookRotationToMatrix; on false the quaternion is left untouched.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);
