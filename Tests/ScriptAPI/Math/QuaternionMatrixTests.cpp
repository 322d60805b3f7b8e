#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;
using KestrumEngine::Matrix4x4;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
class QuaternionMatrixTest : public ScriptMathTest
{
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

Quaternion Negated(Quaternion q)
{
    return {-q.x, -q.y, -q.z, -q.w};
}

TEST_F(QuaternionMatrixTest, AQuaternionAndItsNegationAreTheSameRotationYetUnequal)
{
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
    EXPECT_TRUE(q != Negated(q));
    EXPECT_FALSE(q != q);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::get_identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST_F(QuaternionMatrixTest, InverseIsTheConjugateEvenWhenNotOfUnitLength)
{
    const Quaternion inverse = Quaternion::Inverse(Quaternion(1, 2, 3, 4));
    EXPECT_EQ(inverse.x, -1.0f);
    EXPECT_EQ(inverse.y, -2.0f);
    EXPECT_EQ(inverse.z, -3.0f);
    EXPECT_EQ(inverse.w, 4.0f);
}

TEST_F(QuaternionMatrixTest, ProductsFollowTheHamiltonRuleAndRotateVectors)
{
    const float half = std::sqrt(0.5f);
    const Quaternion quarterTurnAboutY(0, half, 0, half);
    ExpectNear(quarterTurnAboutY * Vector3(1, 0, 0), Vector3(0, 0, -1));
    ExpectNear(quarterTurnAboutY * quarterTurnAboutY * Vector3(1, 0, 0), Vector3(-1, 0, 0));
    const Quaternion product = Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8);
    EXPECT_EQ(product.x, 24.0f);
    EXPECT_EQ(product.y, 48.0f);
    EXPECT_EQ(product.z, 48.0f);
    EXPECT_EQ(product.w, -6.0f);
    // An unnormalised quaternion is applied as it is: (0, 0, 0, 2) scales nothing away.
    ExpectNear(Quaternion(0, 0, 0, 2) * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST_F(QuaternionMatrixTest, EulerDegreesRoundTripThroughTheEngine)
{
    const Quaternion q = Quaternion::Euler(Vector3(0, 90, 0));
    ExpectNear(q * Vector3(0, 0, 1), Vector3(1, 0, 0));
    const Vector3 degrees = q.get_eulerDegrees();
    EXPECT_NEAR(degrees.y, 90.0f, 1e-3f);
    const Vector3 wrapped = Quaternion::Euler(0, -90, 0).get_eulerDegrees();
    EXPECT_NEAR(wrapped.y, 270.0f, 1e-3f);
}

TEST_F(QuaternionMatrixTest, TurnTowardsStopsAtTheTargetAndSlerpClamps)
{
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion reached = Quaternion::TurnTowards(Quaternion::get_identity(), to, 180.0f);
    EXPECT_FALSE(reached != to);
    const Quaternion part = Quaternion::TurnTowards(Quaternion::get_identity(), to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::get_identity(), part), 30.0f, 1e-2f);
    const Quaternion clamped = Quaternion::Slerp(Quaternion::get_identity(), to, 2.0f);
    EXPECT_FALSE(clamped != to);
    const Quaternion beyond = Quaternion::SlerpUnclamped(Quaternion::get_identity(), to, 2.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::get_identity(), beyond), 180.0f, 1e-2f);
    const Quaternion look = Quaternion::LookRotation(Vector3(1, 0, 0));
    ExpectNear(look * Vector3(0, 0, 1), Vector3(1, 0, 0));
}

TEST_F(QuaternionMatrixTest, MatrixIndexersTestOnlyTheCombinedIndex)
{
    Matrix4x4 m{};
    for (int32_t i = 0; i < 16; ++i)
        m.set_Item(i, static_cast<float>(i));
    EXPECT_EQ(m.get_Item(1, 3), 13.0f);
    EXPECT_EQ(m.m13, 13.0f);
    EXPECT_EQ(m.get_Item(5, 0), 5.0f);
    EXPECT_EQ(m.m11, 5.0f);
    EXPECT_EQ(RaisedExceptionName([&] { m.get_Item(16); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([&] { m.get_Item(0, 4); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([&] { m.set_Item(-1, 1.0f); }), "IndexOutOfRangeException");
    const Vector4 column = m.GetColumn(2);
    EXPECT_EQ(column.x, 8.0f);
    EXPECT_EQ(column.w, 11.0f);
}

TEST_F(QuaternionMatrixTest, TranslationRotationScaleAppliesScaleThenRotationThenTranslation)
{
    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    ExpectNear(trs.MultiplyPointAffine(Vector3(0, 0, 1)), Vector3(12, 0, 0));
    ExpectNear(trs.MultiplyDirection(Vector3(0, 0, 1)), Vector3(2, 0, 0));
    const Matrix4x4 same = trs * Matrix4x4::get_identity();
    EXPECT_TRUE(same.Equals(corvane::Box(corvane::ClassOf<Matrix4x4>(), &trs)));
    EXPECT_EQ(same.GetHashCode(), trs.GetHashCode());
}

TEST_F(QuaternionMatrixTest, MatrixProductIsRowTimesColumn)
{
    Matrix4x4 a = Matrix4x4::get_identity();
    a.m03 = 5.0f; // translate x by 5
    Matrix4x4 b = Matrix4x4::get_identity();
    b.m00 = 2.0f; // scale x by 2
    // a * b scales first, then translates.
    EXPECT_EQ((a * b).MultiplyPointAffine(Vector3(1, 0, 0)).x, 7.0f);
    EXPECT_EQ((b * a).MultiplyPointAffine(Vector3(1, 0, 0)).x, 12.0f);
}

TEST_F(QuaternionMatrixTest, MatrixHashCombinesTheColumnHashes)
{
    const Matrix4x4 m = Matrix4x4::get_identity();
    const int32_t expected = m.GetColumn(0).GetHashCode() ^
                             static_cast<int32_t>(static_cast<uint32_t>(m.GetColumn(1).GetHashCode()) << 2) ^
                             (m.GetColumn(2).GetHashCode() >> 2) ^ (m.GetColumn(3).GetHashCode() >> 1);
    EXPECT_EQ(m.GetHashCode(), expected);
    EXPECT_EQ(Quaternion(1, 2, -1, 2).GetHashCode(), Vector4(1, 2, -1, 2).GetHashCode());
}
}
