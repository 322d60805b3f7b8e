/*
 * Builds, combines, inverts and applies column-major 4x4 matrices that act on column vectors, with
 * the translation in elements 12 to 14. Scale and Translate multiply onto the right of what the
 * matrix holds, so they take effect before it. Inversion has two forms: pivoted elimination for a
 * general matrix, and a cofactor form that takes the bottom row as 0, 0, 0, 1. Both write zeros
 * and return false when they find the source singular. The point transforms at the end use only
 * the upper three rows and do no perspective divide.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include "Runtime/CoreServices/Math/MatrixKernels.h"
#include "Runtime/CoreServices/Math/Rotations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // Scaling whole columns, bottom row included, equals multiplying by a scale matrix on the
    // right, so this also holds for projections.
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // Column 3 gains the matrix times the translation, so the offset is in the matrix's own space:
    // after a scale of 2, translating by 3 moves the result by 6.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * translation.x + Get(row, 1) * translation.y + Get(row, 2) * translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetPositionAndAxes(Vector3f(0.0f, 0.0f, 0.0f), x, y, z);
}

// The axes become rows instead of columns; for orthonormal axes this is the inverse of SetBasis.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* axes[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) = axes[row]->x;
        Get(row, 1) = axes[row]->y;
        Get(row, 2) = axes[row]->z;
        Get(row, 3) = 0.0f;
    }
    Get(3, 0) = Get(3, 1) = Get(3, 2) = 0.0f;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                           const Vector3f& z)
{
    const Vector3f* columns[4] = {&x, &y, &z, &position};
    for (int column = 0; column < 4; ++column)
    {
        Get(0, column) = columns[column]->x;
        Get(1, column) = columns[column]->y;
        Get(2, column) = columns[column]->z;
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix(rotation, *this);
    for (int row = 0; row < 3; ++row)
    {
        // Scaling the columns of the rotation applies the scale first, then the rotation, then the
        // position.
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of "rotate, then move" is "move back, then rotate back", hence the translation
    // by -position on the right. The conjugate is the inverse only for a unit quaternion.
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-position);
}

// Maps the box to -1..1 on each axis, looking down negative z. With zNear 1 and zFar 3, z = -1
// goes to -1 and z = -3 to 1. The differences are divisors, so the two planes of each pair must
// not coincide.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    std::memset(m_Data, 0, sizeof(m_Data));
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // The full vertical angle in degrees becomes half of it in radians: 90 gives pi / 4 and a
    // cotangent of 1. An angle of 0 would divide by zero.
    const float halfAngle = fovy * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which clears the matrix and sets x and y to the same scale.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    std::memset(m_Data, 0, sizeof(m_Data));
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zNear + zFar) / (zNear - zFar);
    // Makes w equal to -z, so the later divide shrinks with distance. With zNear 1 and zFar 3, z =
    // -3 gives 6 - 3 = 3 over w = 3, which is depth 1.
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / (zNear - zFar);
    return *this;
}

// Takes top before bottom, the reverse of SetOrtho. Elements 8 and 9 shift an off-centre window
// and are zero for a symmetric one.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    std::memset(m_Data, 0, sizeof(m_Data));
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    m_Data[8] = (right + left) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zNear + zFar) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    // The matrix is input and output at once, so the kernel has to allow its output to be one of
    // its inputs.
    MultiplyMatrices4x4(*this, other, *this);
    return *this;
}

bool Matrix4x4f::Invert_Full(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // Working rows: the source row followed by the identity row, eliminated in place.
    float work[4][8];
    // Row swaps exchange only these pointers. The source is copied in full before the destination
    // is written, so both may be the same matrix, as Matrix3x3f::Invert needs.
    float* rows[4];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            work[r][c] = source.Get(r, c);
            work[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
        rows[r] = work[r];
    }

    for (int k = 0; k < 4; ++k)
    {
        // Takes the entry of largest magnitude at or below the diagonal: this steps around a zero
        // on the diagonal and keeps the multipliers at 1 or less, which limits rounding error.
        int pivot = k;
        for (int r = k + 1; r < 4; ++r)
        {
            if (std::fabs(rows[r][k]) > std::fabs(rows[pivot][k]))
                pivot = r;
        }
        std::swap(rows[k], rows[pivot]);
        // The pivot is the largest candidate, so zero means the whole rest of the column is zero.
        // Only an exact zero counts as singular; a nearly singular matrix still gives an inverse,
        // with large entries.
        if (rows[k][k] == 0.0f)
        {
            std::memset(destination.m_Data, 0, sizeof(destination.m_Data));
            return false;
        }

        for (int r = k + 1; r < 4; ++r)
        {
            const float multiplier = rows[r][k] / rows[k][k];
            // Starts after column k, whose entries below the pivot are not cleared because nothing
            // reads them again.
            for (int c = k + 1; c < 4; ++c)
                rows[r][c] -= multiplier * rows[k][c];
            for (int c = 4; c < 8; ++c)
            {
                // Skipping zero entries keeps exact inputs exact (a permutation inverts to its transpose).
                if (rows[k][c] != 0.0f)
                    rows[r][c] -= multiplier * rows[k][c];
            }
        }
    }

    // Back substitution from the last row up. Only the right half is updated: each factor lies
    // above the diagonal, and clearing the columns to its right does not change it.
    for (int k = 3; k >= 0; --k)
    {
        const float inversePivot = 1.0f / rows[k][k];
        for (int c = 4; c < 8; ++c)
            rows[k][c] *= inversePivot;
        for (int r = 0; r < k; ++r)
        {
            const float factor = rows[r][k];
            if (factor == 0.0f)
                continue;
            for (int c = 4; c < 8; ++c)
                rows[r][c] -= factor * rows[k][c];
        }
    }

    for (int r = 0; r < 4; ++r)
    {
        // Reading through the pointers takes the rows in pivoted order, which is the row order of
        // the inverse.
        for (int c = 0; c < 4; ++c)
            destination.Get(r, c) = rows[r][4 + c];
    }
    return true;
}

bool Matrix4x4f::InvertAffine(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Matrix4x4f& m = source;
    // The six products of the 3x3 determinant; positive and negative terms are summed apart so that
    // cancellation happens only once, at the end.
    const float terms[6] = {
        m.Get(0, 0) * m.Get(1, 1) * m.Get(2, 2),  m.Get(0, 1) * m.Get(1, 2) * m.Get(2, 0),
        m.Get(0, 2) * m.Get(1, 0) * m.Get(2, 1),  -m.Get(0, 2) * m.Get(1, 1) * m.Get(2, 0),
        -m.Get(0, 1) * m.Get(1, 0) * m.Get(2, 2), -m.Get(0, 0) * m.Get(1, 2) * m.Get(2, 1),
    };
    float positive = 0.0f;
    float negative = 0.0f;
    for (float term : terms)
    {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    }
    const float det = positive + negative;
    // Squaring treats mirrored matrices with a negative determinant alike. The limit is a
    // determinant of about 3.2e-13 in size: a uniform scale of 0.0001 (1e-12) passes, 0.00005
    // (1.25e-13) is refused.
    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25)
    {
        std::memset(destination.m_Data, 0, sizeof(destination.m_Data));
        return false;
    }

    // Built in a local so that the destination may also be the source.
    Matrix4x4f result;
    // Each entry is a cofactor of the transposed 3x3 over the determinant, which is why the row
    // and column indices look swapped.
    result.Get(0, 0) = (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) / det;
    result.Get(0, 1) = -(m.Get(0, 1) * m.Get(2, 2) - m.Get(0, 2) * m.Get(2, 1)) / det;
    result.Get(0, 2) = (m.Get(0, 1) * m.Get(1, 2) - m.Get(0, 2) * m.Get(1, 1)) / det;
    result.Get(1, 0) = -(m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) / det;
    result.Get(1, 1) = (m.Get(0, 0) * m.Get(2, 2) - m.Get(0, 2) * m.Get(2, 0)) / det;
    result.Get(1, 2) = -(m.Get(0, 0) * m.Get(1, 2) - m.Get(0, 2) * m.Get(1, 0)) / det;
    result.Get(2, 0) = (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0)) / det;
    result.Get(2, 1) = -(m.Get(0, 0) * m.Get(2, 1) - m.Get(0, 1) * m.Get(2, 0)) / det;
    result.Get(2, 2) = (m.Get(0, 0) * m.Get(1, 1) - m.Get(0, 1) * m.Get(1, 0)) / det;
    for (int r = 0; r < 3; ++r)
    {
        // The inverse translation is minus the inverse 3x3 times the old translation, so row r of
        // the 3x3 must be finished first. A scale of 2 with translation 6 gives 0.5 and -3.
        result.Get(r, 3) =
            -(result.Get(r, 0) * m.Get(0, 3) + result.Get(r, 1) * m.Get(1, 3) + result.Get(r, 2) * m.Get(2, 3));
        result.Get(3, r) = 0.0f;
    }
    result.Get(3, 3) = 1.0f;
    destination = result;
    return true;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // One transpose for the whole engine: the in-place form is the kernel with one matrix as both ends.
    TransposeMatrix4x4(*this, *this);
    return *this;
}

float Matrix4x4f::Determinant() const
{
    // Sum over the 24 permutations of the columns, each product taken in double precision.
    int columns[4] = {0, 1, 2, 3};
    double sum = 0.0;
    // next_permutation visits all 24 orders only because the columns start in ascending order.
    do
    {
        // The parity of the out-of-order pairs gives the sign: 1, 0, 2, 3 has one such pair, so
        // its product is subtracted.
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
        {
            for (int j = i + 1; j < 4; ++j)
                inversions += columns[i] > columns[j] ? 1 : 0;
        }
        double product = (inversions % 2 == 0) ? 1.0 : -1.0;
        for (int row = 0; row < 4; ++row)
            product *= static_cast<double>(Get(row, columns[row]));
        sum += product;
    } while (std::next_permutation(columns, columns + 4));
    return static_cast<float>(sum);
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated <= so that a NaN difference counts as unequal. Equal infinities
        // also fail, since their difference is NaN.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= epsilon))
            return false;
    }
    return true;
}

MatrixScale ClassifyScale(const Matrix4x4f& matrix, float epsilon)
{
    double lengths[3];
    // The length of a column is the scale along that axis. Lengths carry no sign, so a mirroring
    // scale of -1 is classed as no scale.
    for (int column = 0; column < 3; ++column)
        lengths[column] = Magnitude(Vector3f(matrix.Get(0, column), matrix.Get(1, column), matrix.Get(2, column)));
    const double smallest = std::min({lengths[0], lengths[1], lengths[2]});
    const double largest = std::max({lengths[0], lengths[1], lengths[2]});
    const double e = epsilon;
    if (smallest >= 1.0 - e && largest <= 1.0 + e)
        return MatrixScale::kNone;
    // The ratio makes the tolerance relative to the size: (2, 2, 2) gives 1 and is uniform, while
    // (1, 1, 2) gives 2. The zero test guards the division, so a matrix with a collapsed axis is
    // non-uniform.
    if (smallest != 0.0 && largest / smallest < 1.0 + e)
        return MatrixScale::kUniform;
    return MatrixScale::kNonUniform;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // A local result lets out be the same matrix as a or b.
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            float value =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
            // The bottom row of b is taken as 0, 0, 0, 1 without being read, so only the last
            // column picks up the translation of a.
            if (column == 3)
                value += a.Get(row, 3);
            result.Get(row, column) = value;
        }
        result.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    out = result;
}

namespace
{
// Copies bytes because strided vertex data need not be aligned for a Vector3f.
Vector3f LoadVector3(const void* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void StoreVector3(void* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof(v));
}

// Leaves out the translation, as directions need; TransformPoints3x4 adds it afterwards.
Vector3f MultiplyVector3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.m_Data[0] * v.x + m.m_Data[4] * v.y + m.m_Data[8] * v.z,
                    m.m_Data[1] * v.x + m.m_Data[5] * v.y + m.m_Data[9] * v.z,
                    m.m_Data[2] * v.x + m.m_Data[6] * v.y + m.m_Data[10] * v.z);
}
} // namespace

void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, size_t count)
{
    // Tightly packed vectors are the strided case with both strides equal to the vector size.
    TransformPoints3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                        size_t count)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    // Each vector is loaded whole before its result is stored, so in and out may be the same
    // buffer with equal strides. A count of 0 touches no memory.
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride)
        StoreVector3(destination, MultiplyVector3x3(matrix, LoadVector3(source)));
}

void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                        size_t count)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    // Read once before the loop, since it is the same for each point.
    const Vector3f translation(matrix.m_Data[12], matrix.m_Data[13], matrix.m_Data[14]);
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride)
        StoreVector3(destination, MultiplyVector3x3(matrix, LoadVector3(source)) + translation);
}
