/*
 * Supplies inputs and expected values that the tests compare with library results. Matrices are
 * read and written through Get(row, column), so the helpers that build or multiply them don't
 * depend on the storage order. The random helpers advance the caller's generator, so the order of
 * calls decides which values a test sees.
 */
#pragma once

// Small helpers shared by the math and transform tests: axis-angle rotations, reference products in
// double precision and random matrices.

#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Rotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestrum::test
{
// The literal has more digits than a float holds and is rounded to the nearest one.
constexpr float kPi = 3.14159265358979f;

// The rotation by angle radians about a unit axis.
inline Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    // A quaternion holds the sine and cosine of half the angle. The result has length 1 only if
    // the axis does.
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

inline Matrix4x4f Identity4()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

inline Matrix4x4f FromRows(const float (&rows)[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

// a * b in double precision, rounded once.
inline Matrix4x4f ReferenceProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Summing in double leaves the final cast as practically the only rounding, so a
            // tolerance measures the error of the product under test.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.Get(r, k)) * b.Get(k, c);
            out.Get(r, c) = static_cast<float>(sum);
        }
    return out;
}

inline Vector3f Apply3x3(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

inline Matrix3x3f RotationOf(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m;
}

inline float MaxDifference(const Matrix3x3f& a, const Matrix3x3f& b)
{
    float d = 0.0f;
    // The flat index is enough here, because both matrices use the same layout.
    for (int i = 0; i < 9; ++i)
        d = std::fmax(d, std::fabs(a[i] - b[i]));
    return d;
}

inline float MaxDifference(const Matrix4x4f& a, const Matrix4x4f& b)
{
    float d = 0.0f;
    for (int i = 0; i < 16; ++i)
        d = std::fmax(d, std::fabs(a[i] - b[i]));
    return d;
}

// All 16 elements are random, the bottom row included, so the result is in general not affine.
inline Matrix4x4f RandomMatrix(std::mt19937& rng, float range = 2.0f)
{
    std::uniform_real_distribution<float> value(-range, range);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value(rng);
    return m;
}

inline Quaternionf RandomRotation(std::mt19937& rng)
{
    // Four independent normal values, normalised, spread evenly over all rotations; uniform values
    // would crowd towards the corners of the cube.
    std::normal_distribution<float> n(0.0f, 1.0f);
    return Normalize(Quaternionf(n(rng), n(rng), n(rng), n(rng)));
}

// An affine matrix: random rotation, positive scale in [0.2, 3] per axis and a translation.
inline Matrix4x4f RandomAffine(std::mt19937& rng)
{
    // With each scale at least 0.2 the determinant stays at or above about 0.008, so tests can
    // assert that the inverse exists.
    std::uniform_real_distribution<float> scale(0.2f, 3.0f);
    std::uniform_real_distribution<float> offset(-10.0f, 10.0f);
    Matrix4x4f m;
    m.SetTRS(Vector3f(offset(rng), offset(rng), offset(rng)), RandomRotation(rng),
             Vector3f(scale(rng), scale(rng), scale(rng)));
    return m;
}
} // namespace kestrum::test
