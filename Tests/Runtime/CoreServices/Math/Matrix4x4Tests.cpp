/*
 * Tests the 4x4 matrix: inverses, builders, projections, products, determinant, comparison and
 * point transforms. Results are compared either with a double precision reference product within a
 * tolerance, or byte for byte where the result has to be exact or where two ways to call a
 * function must agree. Elements are stored column by column, so index 4 * column + row holds an
 * element and the translation lies at 12 to 14. Vectors are columns: in a product the right-hand
 * matrix acts first.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace kestrum::test;

namespace
{
// Compares by value, so a negative zero counts as zero too.
bool IsAllZero(const Matrix4x4f& m)
{
    for (float e : m.m_Data)
        if (e != 0.0f)
            return false;
    return true;
}

TEST(Matrix4x4Tests, InvertFullOfMatrixWithZeroColumnFailsWithZeroMatrix)
{
    std::mt19937 rng(1);
    for (int zeroColumn = 0; zeroColumn < 4; ++zeroColumn)
    {
        // A zero column makes the determinant 0 whatever the other twelve elements are.
        Matrix4x4f m = RandomMatrix(rng);
        for (int row = 0; row < 4; ++row)
            m.Get(row, zeroColumn) = 0.0f;
        // Starts as the identity, so the zeros checked below can only come from the failed call.
        Matrix4x4f out = Identity4();
        EXPECT_FALSE(Matrix4x4f::Invert_Full(m, out)) << "zero column " << zeroColumn;
        EXPECT_TRUE(IsAllZero(out));
    }
}

TEST(Matrix4x4Tests, InvertFullOfPermutationIsExactTranspose)
{
    // The first, second and fourth are their own inverses. {2, 0, 3, 1} and {1, 2, 3, 0} are not,
    // so they tell the inverse from the unchanged input.
    const int permutations[][4] = {{1, 0, 3, 2}, {3, 2, 1, 0}, {2, 0, 3, 1}, {0, 1, 2, 3}, {1, 2, 3, 0}};
    for (const auto& p : permutations)
    {
        Matrix4x4f m;
        std::memset(m.m_Data, 0, sizeof(m.m_Data));
        for (int row = 0; row < 4; ++row)
            m.Get(row, p[row]) = 1.0f;
        Matrix4x4f inverse;
        ASSERT_TRUE(Matrix4x4f::Invert_Full(m, inverse));
        Matrix4x4f transposed = m;
        transposed.Transpose();
        // Compared as bytes: a negative zero left behind by the elimination would fail here,
        // though it equals zero as a float.
        EXPECT_EQ(0, std::memcmp(inverse.m_Data, transposed.m_Data, sizeof(inverse.m_Data)));
    }
}

TEST(Matrix4x4Tests, InvertFullOfRandomMatricesGivesIdentityProduct)
{
    std::mt19937 rng(2);
    for (int i = 0; i < 200; ++i)
    {
        const Matrix4x4f m = RandomMatrix(rng);
        // A small determinant means large elements in the inverse, which magnify rounding errors
        // beyond the 1e-4 allowed below.
        if (std::fabs(m.Determinant()) < 0.1f)
            continue;
        Matrix4x4f inverse;
        ASSERT_TRUE(Matrix4x4f::Invert_Full(m, inverse));
        // Both orders are checked, as the inverse has to work from the left and from the right.
        EXPECT_LT(MaxDifference(ReferenceProduct(inverse, m), Identity4()), 1e-4f);
        EXPECT_LT(MaxDifference(ReferenceProduct(m, inverse), Identity4()), 1e-4f);

        // The destination may be the source.
        Matrix4x4f inPlace = m;
        ASSERT_TRUE(Matrix4x4f::Invert_Full(inPlace, inPlace));
        EXPECT_EQ(0, std::memcmp(inPlace.m_Data, inverse.m_Data, sizeof(inverse.m_Data)));
    }
}

TEST(Matrix4x4Tests, InvertFullNeedsPivotingWhenLeadingElementIsZero)
{
    // Element (0, 0) is zero, and so is (2, 2), so rows have to be exchanged in both 2x2 blocks.
    // The determinant is (-6) * (-20) = 120, far from singular.
    const Matrix4x4f m = FromRows({{0, 2, 0, 0}, {3, 0, 0, 0}, {0, 0, 0, 4}, {0, 0, 5, 1}});
    Matrix4x4f inverse;
    ASSERT_TRUE(Matrix4x4f::Invert_Full(m, inverse));
    EXPECT_LT(MaxDifference(ReferenceProduct(inverse, m), Identity4()), 1e-6f);
}

TEST(Matrix4x4Tests, InvertAffineAgreesWithInvertFull)
{
    std::mt19937 rng(3);
    for (int i = 0; i < 100; ++i)
    {
        const Matrix4x4f m = RandomAffine(rng);
        Matrix4x4f affine, full;
        ASSERT_TRUE(Matrix4x4f::InvertAffine(m, affine));
        ASSERT_TRUE(Matrix4x4f::Invert_Full(m, full));
        EXPECT_LT(MaxDifference(affine, full), 1e-4f);
        // The bottom row is compared exactly: for an affine matrix it is constant and must carry
        // no rounding error.
        EXPECT_EQ(0.0f, affine.Get(3, 0));
        EXPECT_EQ(0.0f, affine.Get(3, 1));
        EXPECT_EQ(0.0f, affine.Get(3, 2));
        EXPECT_EQ(1.0f, affine.Get(3, 3));
    }
}

TEST(Matrix4x4Tests, InvertAffineRefusesNearlySingularScale)
{
    struct Case
    {
        float scaleX;
        bool invertible;
    };
    // The other axes have scale 1, so the determinant equals scaleX. The limit lies between 1e-13
    // and 1e-5 and applies to the magnitude, as -1e-5 still inverts; 1e-13 is refused although a
    // float can hold it.
    const Case cases[] = {{1e-5f, true}, {1e-13f, false}, {0.0f, false}, {-1e-5f, true}};
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.scaleX, 1.0f, 1.0f));
        // Not zero beforehand, so a refusal has to clear the output itself.
        Matrix4x4f out = Identity4();
        EXPECT_EQ(c.invertible, Matrix4x4f::InvertAffine(m, out)) << c.scaleX;
        if (c.invertible)
        {
            EXPECT_FLOAT_EQ(1.0f / c.scaleX, out.Get(0, 0));
        }
        else
        {
            EXPECT_TRUE(IsAllZero(out));
        }
    }
}

TEST(Matrix4x4Tests, InvertAffineInPlaceGivesSameResult)
{
    std::mt19937 rng(4);
    const Matrix4x4f m = RandomAffine(rng);
    Matrix4x4f expected;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(m, expected));
    // Source and destination are one object here, so a result written before all inputs are read
    // would change the bytes.
    Matrix4x4f inPlace = m;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(inPlace, inPlace));
    EXPECT_EQ(0, std::memcmp(inPlace.m_Data, expected.m_Data, sizeof(expected.m_Data)));
}

TEST(Matrix4x4Tests, ClassifyScale)
{
    struct Case
    {
        Vector3f scale;
        MatrixScale expected;
    };
    using enum MatrixScale;
    // The result depends on the three axis lengths and a tolerance of 1e-5. Lengths of 1 give
    // kNone and equal other lengths kUniform, but a zero length gives kNonUniform even when all
    // three are equal.
    const Case cases[] = {
        {Vector3f(1, 1, 1), kNone},         {Vector3f(2, 2, 2), kUniform},
        {Vector3f(1, 2, 1), kNonUniform},   {Vector3f(0, 1, 1), kNonUniform},
        {Vector3f(0, 0, 0), kNonUniform},   {Vector3f(-1, 1, 1), kNone}, // a mirror has no scale: lengths only
        {Vector3f(1.000001f, 1, 1), kNone}, {Vector3f(0.5f, 0.5f, 0.5000001f), kUniform},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        // This quaternion turns by 120 degrees about (1, 1, 1) and carries each axis onto another,
        // so the lengths equal the scales. The translation must not influence the result.
        m.SetTRS(Vector3f(5, 6, 7), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), c.scale);
        EXPECT_EQ(c.expected, ClassifyScale(m, 1e-5f)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST(Matrix4x4Tests, SetTRInverseUndoesSetTR)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i)
    {
        const Vector3f p(static_cast<float>(i) - 20.0f, 3.5f, -7.25f);
        const Quaternionf q = RandomRotation(rng);
        Matrix4x4f tr, inverse;
        tr.SetTR(p, q);
        inverse.SetTRInverse(p, q);
        // The inverse stands on the left, so it is applied after the transform it undoes.
        EXPECT_LT(MaxDifference(ReferenceProduct(inverse, tr), Identity4()), 1e-5f);
    }
}

TEST(Matrix4x4Tests, ScaleAndTranslateMultiplyOnTheRight)
{
    std::mt19937 rng(6);
    // A full random matrix, bottom row included, so the shortcuts in Scale and Translate must hold
    // for more than affine input.
    const Matrix4x4f m = RandomMatrix(rng);
    const Vector3f v(2.0f, -3.0f, 0.5f);

    Matrix4x4f scaled = m, scale;
    scaled.Scale(v);
    scale.SetScale(v);
    EXPECT_LT(MaxDifference(scaled, ReferenceProduct(m, scale)), 1e-6f);

    Matrix4x4f translated = m, translation;
    translated.Translate(v);
    translation.SetTranslate(v);
    // Translating sums four products per element of the last column, hence the wider tolerance
    // than for scaling.
    EXPECT_LT(MaxDifference(translated, ReferenceProduct(m, translation)), 1e-5f);
}

TEST(Matrix4x4Tests, SetTRSScalesAxesAndPlacesTranslation)
{
    std::mt19937 rng(7);
    const Quaternionf q = RandomRotation(rng);
    Matrix4x4f trs, t, r, s;
    trs.SetTRS(Vector3f(1, 2, 3), q, Vector3f(2, 3, 4));
    t.SetTranslate(Vector3f(1, 2, 3));
    QuaternionToMatrix(q, r);
    s.SetScale(Vector3f(2, 3, 4));
    // T * R * S means that the scale acts first, along the unrotated axes, and that the
    // translation is neither scaled nor turned.
    EXPECT_LT(MaxDifference(trs, ReferenceProduct(ReferenceProduct(t, r), s)), 1e-5f);
}

TEST(Matrix4x4Tests, BasisForms)
{
    const Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9), p(10, 11, 12);
    Matrix4x4f basis, transposed, positioned;
    basis.SetBasis(x, y, z);
    transposed.SetBasisTransposed(x, y, z);
    positioned.SetPositionAndAxes(p, x, y, z);
    EXPECT_EQ(Identity4()[15], basis[15]);
    // The axes are the columns: row 0 of column 1 is the x component of y, which is 4.
    EXPECT_EQ(4.0f, basis.Get(0, 1));
    EXPECT_EQ(0.0f, basis.Get(0, 3));
    Matrix4x4f basisTransposed = basis;
    basisTransposed.Transpose();
    EXPECT_EQ(0, std::memcmp(basisTransposed.m_Data, transposed.m_Data, sizeof(basis.m_Data)));
    // The position fills column 3, so row 1 holds its y, 11; row 1 of column 2 is the y of the
    // third axis, 8.
    EXPECT_EQ(11.0f, positioned.Get(1, 3));
    EXPECT_EQ(8.0f, positioned.Get(1, 2));
    EXPECT_EQ(1.0f, positioned.Get(3, 3));
    EXPECT_EQ(0.0f, positioned.Get(3, 0));
}

TEST(Matrix4x4Tests, ProjectionElements)
{
    Matrix4x4f m;
    // The arguments are left, right, bottom, top, near and far. The x scale is 2 / (4 + 2) = 1/3,
    // the x offset -(4 - 2) / 6 = -1/3, the z scale -2 / 10 = -0.2 and the z offset -(10.5 + 0.5)
    // / 10 = -1.1.
    m.SetOrtho(-2, 4, -1, 3, 0.5f, 10.5f);
    const float ortho[16] = {1.0f / 3, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.2f, 0, -1.0f / 3, -0.5f, -1.1f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(ortho[i], m[i]) << i;

    // The cotangent of half of 90 degrees is 1, divided by the aspect 2 for x. Depth gives -(3 +
    // 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) = -3.
    m.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    const float perspective[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(perspective[i], m[i], 1e-6f) << i;

    // Takes the cotangent itself and no aspect, so x and y get the same scale.
    m.SetPerspectiveCotan(1.5f, 1.0f, 3.0f);
    EXPECT_EQ(1.5f, m[0]);
    EXPECT_EQ(1.5f, m[5]);
    EXPECT_EQ(-1.0f, m[11]);
    EXPECT_EQ(0.0f, m[15]);

    // A symmetric frustum is the perspective of the same angle; top comes before bottom.
    Matrix4x4f frustum, symmetric;
    frustum.SetFrustum(-2, 2, 1, -1, 1, 3);
    symmetric.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    EXPECT_LT(MaxDifference(frustum, symmetric), 1e-6f);
    // An off-centre frustum moves the centre through column 2: (3 - 1) / 4 = 0.5 for x and (2 - 1)
    // / 3 for y.
    frustum.SetFrustum(-1, 3, 2, -1, 1, 3);
    EXPECT_FLOAT_EQ(0.5f, frustum[8]);
    EXPECT_FLOAT_EQ(1.0f / 3, frustum[9]);
}

TEST(Matrix4x4Tests, DeterminantOfProductIsProductOfDeterminants)
{
    std::mt19937 rng(8);
    const Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng);
    EXPECT_NEAR(a.Determinant() * b.Determinant(), ReferenceProduct(a, b).Determinant(), 1e-3f);
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(24.0f, s.Determinant());
    // Exchanging two rows of the identity flips the sign, which a product of diagonal elements
    // alone would miss.
    const Matrix4x4f swap = FromRows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(-1.0f, swap.Determinant());
}

TEST(Matrix4x4Tests, ProductsAllowTheOutputToBeAnInput)
{
    std::mt19937 rng(9);
    const Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng);
    const Matrix4x4f expected = ReferenceProduct(a, b);

    // The output is the left input here and the right input below; either way the inputs have to
    // be read before they are overwritten.
    Matrix4x4f out = a;
    out *= b;
    EXPECT_LT(MaxDifference(out, expected), 1e-5f);
    out = b;
    MultiplyMatrices4x4(a, out, out);
    EXPECT_LT(MaxDifference(out, expected), 1e-5f);

    const Matrix4x4f affineA = RandomAffine(rng), affineB = RandomAffine(rng);
    Matrix4x4f affineOut = affineA;
    MultiplyMatrices3x4(affineOut, affineB, affineOut);
    EXPECT_LT(MaxDifference(affineOut, ReferenceProduct(affineA, affineB)), 1e-4f);
    // The 3x4 product still has to leave 0, 0, 0, 1 in the bottom row.
    EXPECT_EQ(1.0f, affineOut.Get(3, 3));
    EXPECT_EQ(0.0f, affineOut.Get(3, 1));
}

TEST(Matrix4x4Tests, CompareApproximatelyUsesEveryElement)
{
    const Matrix4x4f a = Identity4();
    for (int i = 0; i < 16; ++i)
    {
        Matrix4x4f b = a;
        // One element at a time is off by 0.01, which lies between the two tolerances.
        b[i] += 0.01f;
        EXPECT_FALSE(CompareApproximately(a, b, 0.005f)) << i;
        EXPECT_TRUE(CompareApproximately(a, b, 0.02f)) << i;
    }
}

TEST(Matrix4x4Tests, TransformPointsWithStridesAndInPlace)
{
    std::mt19937 rng(10);
    const Matrix4x4f m = RandomAffine(rng);
    // Interleaved vertices of 5 floats; positions are the first three.
    float vertices[4][5];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            vertices[i][j] = static_cast<float>(i * 5 + j) * 0.5f - 3.0f;
    // Kept because the in-place call further down overwrites the positions in vertices.
    float original[4][5];
    std::memcpy(original, vertices, sizeof(vertices));

    Vector3f points[4];
    // The source advances by 20 bytes per vertex and the destination by one Vector3f, so the two
    // strides must be applied separately.
    TransformPoints3x4(m, vertices, sizeof(vertices[0]), points, sizeof(Vector3f), 4);
    Vector3f directions[4];
    TransformPoints3x3(m, vertices, sizeof(vertices[0]), directions, sizeof(Vector3f), 4);
    for (int i = 0; i < 4; ++i)
    {
        for (int r = 0; r < 3; ++r)
        {
            const float direction =
                m.Get(r, 0) * original[i][0] + m.Get(r, 1) * original[i][1] + m.Get(r, 2) * original[i][2];
            EXPECT_NEAR(direction, (&directions[i].x)[r], 1e-4f);
            // A point differs from a direction only by the translation column.
            EXPECT_NEAR(direction + m.Get(r, 3), (&points[i].x)[r], 1e-4f);
        }
    }

    TransformPoints3x4(m, vertices, sizeof(vertices[0]), vertices, sizeof(vertices[0]), 4);
    for (int i = 0; i < 4; ++i)
    {
        // Exact, because the arithmetic for each point is the same whatever the strides and the
        // destination are.
        EXPECT_EQ(points[i].x, vertices[i][0]);
        EXPECT_EQ(points[i].z, vertices[i][2]);
        EXPECT_EQ(original[i][3], vertices[i][3]); // bytes between positions untouched
        EXPECT_EQ(original[i][4], vertices[i][4]);
    }

    Vector3f packed[4];
    for (int i = 0; i < 4; ++i)
        packed[i] = Vector3f(original[i][0], original[i][1], original[i][2]);
    TransformPoints3x3(m, packed, packed, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(directions[i], packed[i]);
}

#ifndef NDEBUG
TEST(Matrix4x4Tests, ElementIndicesOutsideTheMatrixStopDebugBuilds)
{
    // The threadsafe style runs the binary again for the death test instead of continuing in a
    // plain fork, so threads of this process can't disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Matrix4x4f m = Identity4();
    EXPECT_DEATH((void)m[16], "assertion failed: index >= 0 && index < 16");
    EXPECT_DEATH((void)m.Get(0, 4), "assertion failed: row >= 0 && row < 4 && column >= 0 && column < 4");
}
#endif
} // namespace
