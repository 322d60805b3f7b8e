/*
 * Builds, transposes and inverts column-major 3x3 matrices in place. SetIdentity goes through
 * SetScale and that through SetAxes, so one loop writes all three. Inversion borrows the 4x4
 * elimination, while the from-to rotation comes straight from the dot and cross products of its
 * vectors.
 */
#include "Runtime/CoreServices/Math/Matrix3x3.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <utility>

Matrix3x3f::Matrix3x3f(const Matrix4x4f& other)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
    }
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    return SetAxes(Vector3f(scale.x, 0.0f, 0.0f), Vector3f(0.0f, scale.y, 0.0f), Vector3f(0.0f, 0.0f, scale.z));
}

Matrix3x3f& Matrix3x3f::SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* axes[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = axes[column]->x;
        Get(1, column) = axes[column]->y;
        Get(2, column) = axes[column]->z;
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    // For nearly equal directions the cross product vanishes, and the general formula below would
    // divide by almost zero.
    if (e > 0.999999f)
        return SetIdentity();

    if (e < -0.999999f)
    {
        // Opposite directions: a half turn about any axis perpendicular to from.
        Vector3f axis(0.0f, from.z, -from.y); // from x (1, 0, 0)
        if (SqrMagnitude(axis) < 1e-6f)
            axis = Vector3f(-from.z, 0.0f, from.x); // from x (0, 1, 0)
        axis = Normalize(axis);
        const Vector3f w = Cross(axis, from);
        const float c[3] = {w.x, w.y, w.z};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                Get(row, column) = 2.0f * c[row] * c[column] - (row == column ? 1.0f : 0.0f);
        }
        return *this;
    }

    const Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e * e, so h is 1 / (1 + e). Turning x onto y gives e = 0,
    // v = (0, 0, 1), h = 1: a quarter turn about z.
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x;
    const float hvz = h * v.z;
    const float hvxy = hvx * v.y;
    const float hvxz = hvx * v.z;
    const float hvyz = hvz * v.y;
    Get(0, 0) = e + hvx * v.x;
    Get(1, 1) = e + h * v.y * v.y;
    Get(2, 2) = e + hvz * v.z;
    Get(1, 0) = hvxy + v.z;
    Get(0, 1) = hvxy - v.z;
    Get(2, 0) = hvxz - v.y;
    Get(0, 2) = hvxz + v.y;
    Get(2, 1) = hvyz + v.x;
    Get(1, 2) = hvyz - v.x;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    // Embedded in a 4x4 identity, the 3x3 block inverts on its own, so the upper-left of the
    // result is its inverse.
    Matrix4x4f m;
    m.SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = Get(row, column);
    }
    const bool inverted = Matrix4x4f::Invert_Full(m, m);
    *this = Matrix3x3f(m);
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    // The transpose also runs after a failure, where it leaves the all-zero matrix as it is.
    const bool inverted = Invert();
    Transpose();
    return inverted;
}
