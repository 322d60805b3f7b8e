#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <type_traits>

struct Matrix4x4f;

// 3x3 float matrix, column-major (row r, column c at index r + 3c), acting on column vectors.
struct Matrix3x3f
{
    float m_Data[9];

    Matrix3x3f() = default;
    // The upper-left 3x3 of a 4x4 matrix.
    explicit Matrix3x3f(const Matrix4x4f& other);

    float& Get(int row, int column)
    {
        KS_ASSERT(row >= 0 && row < 3 && column >= 0 && column < 3);
        return m_Data[row + column * 3];
    }
    float Get(int row, int column) const
    {
        KS_ASSERT(row >= 0 && row < 3 && column >= 0 && column < 3);
        return m_Data[row + column * 3];
    }
    float& operator[](int index)
    {
        KS_ASSERT(index >= 0 && index < 9);
        return m_Data[index];
    }
    float operator[](int index) const
    {
        KS_ASSERT(index >= 0 && index < 9);
        return m_Data[index];
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& scale);
    Matrix3x3f& SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // The rotation that turns the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& Transpose();
    // In place, through the general 4x4 inverse; a singular matrix becomes all zeros and gives false.
    bool Invert();
    bool InvertTranspose();
};

static_assert(sizeof(Matrix3x3f) == 36 && std::is_standard_layout_v<Matrix3x3f> && std::is_trivial_v<Matrix3x3f>);
