/*
 * Checks how a view matrix becomes a horizontal billboard tangent, normal and yaw angle, and how
 * these reach the builtin shader vectors together with a keyword. One test calls the calculation
 * directly on hand-built matrices. The fixture tests go through SetBillboardParams and
 * BillboardParamsScope, which write to the keyword mask and parameter values held by the fixture.
 * The scope tests depend on order: what counts is the state read after the scope's block has
 * closed.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/Rendering/Billboards/BillboardRendering.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A view matrix whose first and third rows are the given right and forward axes.
Matrix4x4f ViewWithRows(const Vector3f& right, const Vector3f& up, const Vector3f& forward)
{
    Matrix4x4f view;
    // Identity first, because the loop writes only the upper 3x3 part; the fourth row and column
    // keep their identity values.
    view.SetIdentity();
    const Vector3f rows[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row)
    {
        view.Get(row, 0) = rows[row].x;
        view.Get(row, 1) = rows[row].y;
        view.Get(row, 2) = rows[row].z;
    }
    return view;
}

void ExpectVector(const Vector3f& actual, const Vector3f& expected)
{
    // An absolute tolerance, because expected components are often 0, where a comparison relative
    // to the value would accept almost no rounding error.
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

void ExpectVector(const Vector4f& actual, const Vector4f& expected)
{
    // EXPECT_FLOAT_EQ allows a difference of 4 ULPs, so an expected 0 has to come back practically
    // exact.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

class BillboardRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    ShaderKeywordMask m_Keywords;
    BuiltinShaderParamValues m_Builtins;
};
}

TEST(BillboardVectorsTest, ViewsGiveTheHorizontalTangentNormalAndYaw)
{
    struct Case
    {
        const char* name;
        Vector3f right, up, forward;
        Vector3f tangent, normal;
        float angle;
    };
    // The yaw runs from +x towards +z and is kept positive: forward +z gives pi/2, and forward -z
    // gives 3pi/2 instead of -pi/2. The tangent is (-normal.z, 0, normal.x), so normal (1, 0, 0)
    // gives (0, 0, 1). In the straight down row the normal comes from the tangent instead: (0, 0,
    // 2) gives a unit normal of (1, 0, 0), hence angle 0.
    const Case cases[] = {
        {"identity", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 1}, 1.5707964f},
        {"along +x", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0f},
        {"along -z", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, -1}, 4.712389f},
        // Straight down: no horizontal forward, so the first row is the tangent, unnormalised.
        {"straight down", {0, 0, 2}, {1, 0, 0}, {0, -1, 0}, {0, 0, 2}, {1, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3f tangent, normal;
        // No case expects -1, so an angle that is never written fails the comparison.
        float angle = -1.0f;
        const float returned =
            CalculateBillboardVectors(ViewWithRows(c.right, c.up, c.forward), tangent, normal, angle);
        ExpectVector(tangent, c.tangent);
        ExpectVector(normal, c.normal);
        EXPECT_FLOAT_EQ(angle, c.angle);
        EXPECT_FLOAT_EQ(returned, angle);
    }
}

TEST_F(BillboardRenderingTest, WritesTheThreeVectorsAndTheKeyword)
{
    const int keyword = GetBillboardFaceCameraPosKeyword();
    // Fatal on a mismatch, since the mask checks below mean nothing with the wrong index.
    ASSERT_EQ(keyword, GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS"));
    Matrix4x4f identity;
    identity.SetIdentity();

    SetBillboardParams(m_Keywords, m_Builtins, true, identity, Vector3f(1, 2, 3));
    EXPECT_TRUE(m_Keywords.IsEnabled(keyword));
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardNormal), Vector4f(0, 0, 1, 0));
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardTangent), Vector4f(-1, 0, 0, 0));
    // The camera position fills xyz and the yaw travels in w, here pi/2 for the identity view.
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardCameraParams), Vector4f(1, 2, 3, 1.5707964f));
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("kestrum_BillboardNormal", &index));
    EXPECT_EQ(index, kShaderVecBillboardNormal);

    SetBillboardParams(m_Keywords, m_Builtins, false, identity, Vector3f(1, 2, 3));
    EXPECT_FALSE(m_Keywords.IsEnabled(keyword));
}

TEST_F(BillboardRenderingTest, AScopeThatWasNeverSetRestoresNothing)
{
    // Nothing calls Set on the scope, so its destructor has to leave the mask and the vectors
    // alone.
    Matrix4x4f identity;
    identity.SetIdentity();
    {
        BillboardParamsScope scope(m_Keywords, m_Builtins);
        // Written behind the scope's back: an unset scope must not put the old values back.
        SetBillboardParams(m_Keywords, m_Builtins, true, identity, Vector3f(4, 5, 6));
    }
    EXPECT_TRUE(m_Keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardCameraParams), Vector4f(4, 5, 6, 1.5707964f));
}

TEST_F(BillboardRenderingTest, AScopeSetTwiceRestoresTheValuesSavedAtConstruction)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // The keyword is off, yet the vectors are still written; the checks at the end rely on finding
    // 7, 8, 9 here.
    SetBillboardParams(m_Keywords, m_Builtins, false, identity, Vector3f(7, 8, 9));
    const ShaderKeywordMask cameraKeywords = m_Keywords;
    {
        BillboardParamsScope scope(m_Keywords, m_Builtins);
        scope.Set(true, ViewWithRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), Vector3f(0, 10, 0));
        EXPECT_TRUE(m_Keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
        // A scope that saved its values at each Set would now hold those of the first call and
        // would restore (0, 10, 0) on exit.
        scope.Set(true, ViewWithRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}), Vector3f(0, 20, 0));
        ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardCameraParams), Vector4f(0, 20, 0, 4.712389f));
    }
    // The whole mask is compared, so a change to some other keyword would show as well.
    EXPECT_EQ(m_Keywords, cameraKeywords);
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardNormal), Vector4f(0, 0, 1, 0));
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardTangent), Vector4f(-1, 0, 0, 0));
    ExpectVector(m_Builtins.GetVectorParam(kShaderVecBillboardCameraParams), Vector4f(7, 8, 9, 1.5707964f));
}
