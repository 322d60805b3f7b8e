#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <type_traits>

// 4x4 float matrix, column-major (row r, column c at index r + 4c), acting on column vectors: columns
// 0 to 2 are the transformed x, y and z axes and elements 12 to 14 the translation. A product A * B
// applies B first. Every Set operation overwrites all 16 elements.
struct Matrix4x4f
{
    float m_Data[16];

    float& Get(int row, int column)
    {
        KS_ASSERT(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m_Data[row + column * 4];
    }
    float Get(int row, int column) const
    {
        KS_ASSERT(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m_Data[row + column * 4];
    }
    float& operator[](int index)
    {
        KS_ASSERT(index >= 0 && index < 16);
        return m_Data[index];
    }
    float operator[](int index) const
    {
        KS_ASSERT(index >= 0 && index < 16);
        return m_Data[index];
    }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& Scale(const Vector3f& scale); // this = this * Scale(scale)
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& Translate(const Vector3f& translation); // this = this * Translate(translation)
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndAxes(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    // Off-centre perspective; top comes before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);

    Matrix4x4f& operator*=(const Matrix4x4f& other); // this = this * other

    // General inverse by Gauss-Jordan elimination with partial pivoting; source and destination may be
    // the same matrix. A singular matrix gives false and an all-zero destination.
    static bool Invert_Full(const Matrix4x4f& source, Matrix4x4f& destination);
    // Inverse of an affine matrix through cofactors. False, with an all-zero destination, when the
    // squared determinant of the 3x3 part is below 1e-25.
    static bool InvertAffine(const Matrix4x4f& source, Matrix4x4f& destination);

    Matrix4x4f& Transpose();
    float Determinant() const;
};

static_assert(sizeof(Matrix4x4f) == 64 && std::is_standard_layout_v<Matrix4x4f> && std::is_trivial_v<Matrix4x4f>);

// True when every element pair differs by at most epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// The scale of a matrix, judged from the lengths of columns 0 to 2 (values as callers store them).
enum class MatrixScale
{
    kNone = 0,
    kUniform = 1,
    kNonUniform = 2,
};
MatrixScale ClassifyScale(const Matrix4x4f& matrix, float epsilon);

// out = a * b; out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// out = a * b for affine matrices; row 3 of out is (0, 0, 0, 1). out may be a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// out[i] = upper-left 3x3 of the matrix times in[i]. In place is allowed.
void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, size_t count);
void TransformPoints3x3(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                        size_t count);
// out[i] = matrix * (in[i], 1) without a projective divide. In place is allowed.
void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                        size_t count);
