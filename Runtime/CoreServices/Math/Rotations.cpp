/*
 * Converts rotations between quaternions, matrices and Euler angles, interpolates them, and builds
 * them from a view direction. The matrix conversions share two templates that need only Get(row,
 * column), so the 3x3 and 4x4 forms give the same elements. Euler extraction forms the pairwise
 * products of the quaternion once, picks one of six functions by rotation order, and wraps the
 * resulting angles. Everything works on column vectors, so in a product the rightmost factor is
 * applied first. Inputs are expected to be unit quaternions or pure rotations; they are not
 * normalised on entry.
 */
#include "Runtime/CoreServices/Math/Rotations.h"

#include "Runtime/CoreServices/Math/MathAssert.h"
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace
{
// Orders come from animation files, so a bad value must never index past the conversion tables.
RotationOrder ValidRotationOrder(RotationOrder order)
{
    // The unsigned cast turns negative values into large ones, so one comparison rejects both ends
    // of the range.
    const bool valid = static_cast<unsigned>(order) < static_cast<unsigned>(kRotationOrderCount);
    MATH_DEBUG_ASSERT(valid, "Rotation order out of range; using the default order");
    return valid ? order : kDefaultRotationOrder;
}

// Rotation matrix elements e(row, column) of a quaternion, shared by the 3x3 and 4x4 forms.
template<class Matrix>
void WriteRotation(const Quaternionf& q, Matrix& m)
{
    // The doubled components save multiplications. The diagonal uses 1 - 2(yy + zz) and its like,
    // which holds only for unit length; another length gives a matrix that is not a pure rotation.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}

template<class Matrix>
Quaternionf RotationToQuaternion(const Matrix& m)
{
    Quaternionf q;
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation matrix the trace is 4w^2 - 1, so a positive trace means |w| > 0.5 and the
    // division by s is well conditioned. Identity: trace 3, s = 2, w = 1, and x, y and z are 0.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f);
        const float f = 0.5f / s;
        q.w = s * 0.5f;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        // Here w may be near zero, so the component with the largest diagonal element is solved
        // first and the others are derived from it. The cyclic table keeps (i, j, k) a
        // right-handed order, which the sign of w relies on. A half turn about x has the diagonal
        // (1, -1, -1): i = 0, s = 2 and v[0] = 1.
        static const int next[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = next[i];
        const int k = next[j];
        const float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        const float f = 0.5f / s;
        float v[3];
        v[i] = s * 0.5f;
        v[j] = (m.Get(j, i) + m.Get(i, j)) * f;
        v[k] = (m.Get(k, i) + m.Get(i, k)) * f;
        q = Quaternionf(v[0], v[1], v[2], (m.Get(k, j) - m.Get(j, k)) * f);
    }
    // Takes out the length error left by a matrix that is only approximately orthonormal.
    return Normalize(q);
}

// Products of a quaternion's components, the inputs of every Euler extraction.
struct Products
{
    float xx, yy, zz, ww, xy, xz, xw, yz, yw, zw;

    explicit Products(const Quaternionf& q)
        : xx(q.x * q.x),
          yy(q.y * q.y),
          zz(q.z * q.z),
          ww(q.w * q.w),
          xy(q.x * q.y),
          xz(q.x * q.z),
          xw(q.x * q.w),
          yz(q.y * q.z),
          yw(q.y * q.w),
          zw(q.z * q.w)
    {
    }
};

// Below this magnitude of the middle term the regular formulas hold; above it the rotation is in gimbal
// lock and the axis applied last takes the whole remaining rotation.
const float kGimbalLimit = 0.499999f;

// Arcsine of 2t, where t is half of a sine. The clamp matters because rounding can push 2t just
// past 1, for which asin returns NaN.
float Asin2(float t)
{
    return static_cast<float>(std::asin(std::clamp(static_cast<double>(2.0f * t), -1.0, 1.0)));
}

Vector3f EulerXYZ(const Products& p)
{
    // Half of matrix element (2, 0), which is -sin(y) in this order. The other five functions
    // follow the same pattern, each with the element that holds the sine of its middle axis.
    const float t = p.xz - p.yw;
    Vector3f e;
    e.y = -Asin2(t);
    // At the limit 2t is 0.999998, about 0.002 radians short of a right angle. Closer than that,
    // both arguments of the regular atan2 calls approach zero and their ratio is mostly rounding
    // error.
    if (std::fabs(t) < kGimbalLimit)
    {
        e.x = std::atan2(2.0f * (p.yz + p.xw), p.ww - p.xx - p.yy + p.zz);
        e.z = std::atan2(2.0f * (p.xy + p.zw), p.ww + p.xx - p.yy - p.zz);
    }
    else
    {
        // The first and last axes now coincide and only their combined angle is defined, so x is
        // fixed at 0 and z carries it all.
        e.x = 0.0f;
        e.z = std::atan2((p.xz - p.yw) * (p.xw - p.yz) + (p.yz + p.xw) * (p.xz + p.yw),
                         (p.yz + p.xw) * (p.xw - p.yz) - (p.xz - p.yw) * (p.xz + p.yw));
    }
    return e;
}

// Middle axis z: t is half of element (1, 0), which is +sin(z), hence no negation.
Vector3f EulerXZY(const Products& p)
{
    const float t = p.xy + p.zw;
    Vector3f e;
    e.z = Asin2(t);
    if (std::fabs(t) < kGimbalLimit)
    {
        e.x = std::atan2(2.0f * (p.xw - p.yz), p.ww - p.xx + p.yy - p.zz);
        e.y = std::atan2(2.0f * (p.yw - p.xz), p.ww + p.xx - p.yy - p.zz);
    }
    else
    {
        e.x = 0.0f;
        e.y = std::atan2((p.xy + p.zw) * (p.yz + p.xw) + (p.xw - p.yz) * (p.xy - p.zw),
                         (p.xw - p.yz) * (p.yz + p.xw) - (p.xy + p.zw) * (p.xy - p.zw));
    }
    return e;
}

Vector3f EulerYZX(const Products& p)
{
    const float t = p.xy - p.zw;
    Vector3f e;
    e.z = -Asin2(t);
    if (std::fabs(t) < kGimbalLimit)
    {
        e.x = std::atan2(2.0f * (p.yz + p.xw), p.ww - p.xx + p.yy - p.zz);
        e.y = std::atan2(2.0f * (p.xz + p.yw), p.ww + p.xx - p.yy - p.zz);
    }
    else
    {
        e.y = 0.0f;
        e.x = std::atan2((p.xy - p.zw) * (p.yw - p.xz) + (p.xz + p.yw) * (p.xy + p.zw),
                         (p.xz + p.yw) * (p.yw - p.xz) - (p.xy - p.zw) * (p.xy + p.zw));
    }
    return e;
}

Vector3f EulerYXZ(const Products& p)
{
    const float t = p.yz + p.xw;
    Vector3f e;
    e.x = Asin2(t);
    if (std::fabs(t) < kGimbalLimit)
    {
        e.y = std::atan2(2.0f * (p.yw - p.xz), p.ww - p.xx - p.yy + p.zz);
        e.z = std::atan2(2.0f * (p.zw - p.xy), p.ww - p.xx + p.yy - p.zz);
    }
    else
    {
        e.y = 0.0f;
        e.z = std::atan2((p.yz + p.xw) * (p.xz + p.yw) + (p.yw - p.xz) * (p.yz - p.xw),
                         (p.yw - p.xz) * (p.xz + p.yw) - (p.yz + p.xw) * (p.yz - p.xw));
    }
    return e;
}

Vector3f EulerZXY(const Products& p)
{
    const float t = p.yz - p.xw;
    Vector3f e;
    e.x = -Asin2(t);
    if (std::fabs(t) < kGimbalLimit)
    {
        e.y = std::atan2(2.0f * (p.xz + p.yw), p.ww - p.xx - p.yy + p.zz);
        e.z = std::atan2(2.0f * (p.xy + p.zw), p.ww - p.xx + p.yy - p.zz);
    }
    else
    {
        e.z = 0.0f;
        e.y = std::atan2((p.xy + p.zw) * (p.yz + p.xw) + (p.xw - p.yz) * (p.xy - p.zw),
                         (p.xw - p.yz) * (p.yz + p.xw) - (p.xy + p.zw) * (p.xy - p.zw));
    }
    return e;
}

Vector3f EulerZYX(const Products& p)
{
    const float t = p.xz + p.yw;
    Vector3f e;
    e.y = Asin2(t);
    if (std::fabs(t) < kGimbalLimit)
    {
        e.x = std::atan2(2.0f * (p.xw - p.yz), p.ww - p.xx - p.yy + p.zz);
        e.z = std::atan2(2.0f * (p.zw - p.xy), p.ww + p.xx - p.yy - p.zz);
    }
    else
    {
        e.z = 0.0f;
        e.x = std::atan2((p.xz + p.yw) * (p.xy + p.zw) + (p.zw - p.xy) * (p.xz - p.yw),
                         (p.zw - p.xy) * (p.xy + p.zw) - (p.xz + p.yw) * (p.xz - p.yw));
    }
    return e;
}

// Indexed directly by RotationOrder, so the entries must stay in the order of the enum values.
Vector3f (*const kEulerFromProducts[kRotationOrderCount])(const Products&) = {
    EulerXYZ, EulerXZY, EulerYZX, EulerYXZ, EulerZXY, EulerZYX,
};

// Brings an angle from (-pi, pi] into [0, 2*pi); values within 1e-4 below zero stay as they are.
float WrapAngle(float angle)
{
    // A quarter turn backwards, -1.5708, becomes 4.7124. The small tolerance stops rounding noise
    // just below zero from turning into almost a full turn.
    const float kTwoPi = 6.2831855f;
    if (angle < -1e-4f)
        return angle + kTwoPi;
    if (angle > 6.2830853f)
        return angle - kTwoPi;
    return angle;
}
} // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out)
{
    WriteRotation(q, out);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out)
{
    WriteRotation(q, out);
    // WriteRotation fills only the upper-left 3x3, so the remaining seven elements are set here.
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(0, 3) = out.Get(1, 3) = out.Get(2, 3) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    out = RotationToQuaternion(m);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out)
{
    out = RotationToQuaternion(m);
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    float d = Dot(q1, q2);
    Quaternionf target = q2;
    // q and -q are the same rotation; flipping one when the dot product is negative selects the
    // shorter arc.
    if (d < 0.0f)
    {
        target = -q2;
        d = -d;
    }
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        // With d in [0, 0.95) the divisor is at least about 0.31. For d = 0 and t = 0.5 both
        // weights are sin(45 degrees) = 0.7071.
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
    }
    // Nearly parallel: the sine ratio loses precision, a normalised linear blend does not.
    return Normalize(q1 + (target - q1) * t);
}

Quaternionf EulerToQuaternion(const Vector3f& angles, RotationOrder order)
{
    const Quaternionf qx(std::sin(angles.x * 0.5f), 0.0f, 0.0f, std::cos(angles.x * 0.5f));
    const Quaternionf qy(0.0f, std::sin(angles.y * 0.5f), 0.0f, std::cos(angles.y * 0.5f));
    const Quaternionf qz(0.0f, 0.0f, std::sin(angles.z * 0.5f), std::cos(angles.z * 0.5f));
    switch (ValidRotationOrder(order))
    {
    case kOrderXYZ: return qz * qy * qx;
    case kOrderXZY: return qy * qz * qx;
    case kOrderYZX: return qx * qz * qy;
    case kOrderYXZ: return qz * qx * qy;
    case kOrderZYX: return qx * qy * qz;
    // Reached for kOrderZXY alone, since ValidRotationOrder has replaced anything out of range.
    default: return qy * qx * qz;
    }
}

Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order)
{
    const Vector3f e = kEulerFromProducts[ValidRotationOrder(order)](Products(q));
    return Vector3f(WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z));
}

// Closed form of Ry * Rx * Rz, the same rotation as EulerToQuaternion with kOrderZXY, without
// going through a quaternion.
void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out)
{
    const float sx = std::sin(angles.x), cx = std::cos(angles.x);
    const float sy = std::sin(angles.y), cy = std::cos(angles.y);
    const float sz = std::sin(angles.z), cz = std::cos(angles.z);
    out.Get(0, 0) = cy * cz + sx * sy * sz;
    out.Get(1, 0) = cx * sz;
    out.Get(2, 0) = sx * cy * sz - sy * cz;
    out.Get(0, 1) = sx * sy * cz - cy * sz;
    out.Get(1, 1) = cx * cz;
    out.Get(2, 1) = sx * cy * cz + sy * sz;
    out.Get(0, 2) = cx * sy;
    out.Get(1, 2) = -sx;
    out.Get(2, 2) = cx * cy;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    const float viewLength = Magnitude(view);
    if (viewLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    // The length is |up| times the sine of the angle between up and view. As up is not normalised,
    // a very short up is rejected just like a parallel one.
    const float rightLength = Magnitude(x);
    if (rightLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    x /= rightLength;

    const Vector3f y = Cross(z, x);
    // The cross product of two perpendicular unit vectors has length 1, so this triggers only on
    // accumulated rounding error.
    if (std::fabs(SqrMagnitude(y) - 1.0f) > 1e-6f)
        return false;

    out.SetAxes(x, y, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    // A local matrix receives the identity written on failure, which keeps it away from the
    // caller's quaternion.
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}
