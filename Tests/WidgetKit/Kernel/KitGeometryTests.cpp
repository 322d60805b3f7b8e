/*
 * Tests the step that takes widget geometry into panel space and on into shared lists. The
 * positions, texture coordinates and colours are filled first; ToPanelSpace then derives panel
 * positions plus one normal and one tangent for the whole geometry, and AppendTo adds copies of
 * the result to the caller's lists. That order matters: before the transform, or after a Reset,
 * there are no panel positions to append.
 */
#include "ScriptAPI/Math/Matrix4x4.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "WidgetKit/Kernel/KitGeometry.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Color32;
using KestrumEngine::Matrix4x4;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

class KitGeometryTest : public kestrum::test::ScriptMathTest
{
protected:
    // The corners run bottom left, top left, top right, bottom right, so index 2 is (1, 1), and
    // the texture coordinates repeat x and y.
    static void FillQuad(KitGeometry* geometry)
    {
        const Vector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
        for (const Vector3& corner : corners)
        {
            geometry->positions->Add(corner);
            geometry->texCoords->Add(Vector2(corner.x, corner.y));
            geometry->colours->Add(Color32(255, 0, 0, 255));
        }
    }
    // Moved by (10, 0, 0), doubled, and turned a quarter around z.
    static Matrix4x4 WidgetToPanel()
    {
        return Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 0, 90), Vector3(2, 2, 2));
    }
};

TEST_F(KitGeometryTest, EmptyGeometryKeepsItsOldNormalAndTangent)
{
    KitGeometry* geometry = KitGeometry::New();
    geometry->panelNormal = Vector3(1, 2, 3);
    geometry->panelTangent = Vector4(4, 5, 6, 7);
    geometry->ToPanelSpace(WidgetToPanel());
    EXPECT_EQ(geometry->panelPositions->count, 0);
    EXPECT_EQ(geometry->panelNormal, Vector3(1, 2, 3));
    EXPECT_EQ(geometry->panelTangent, Vector4(4, 5, 6, 7));
    EXPECT_FALSE(geometry->get_hasPositions());
}

TEST_F(KitGeometryTest, PanelPositionsFollowTheTransformAndARefillWaitsForTheNext)
{
    KitGeometry* geometry = KitGeometry::New();
    FillQuad(geometry);
    geometry->ToPanelSpace(WidgetToPanel());
    ASSERT_TRUE(geometry->get_hasPanelPositions());
    // Scale comes first, then the turn, then the move: (1, 1, 0) becomes (2, 2, 0), then (-2, 2,
    // 0), then (8, 2, 0).
    const Vector3 topRight = geometry->panelPositions->GetAt(2);
    EXPECT_NEAR(topRight.x, 8.0f, 1e-5f);
    EXPECT_NEAR(topRight.y, 2.0f, 1e-5f);
    // Still of length 1 although the transform doubles sizes.
    EXPECT_NEAR(geometry->panelNormal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(geometry->panelTangent.y, 1.0f, 1e-5f) << "the x axis turned onto y";
    EXPECT_EQ(geometry->panelTangent.w, -1.0f);

    geometry->Reset();
    FillQuad(geometry);
    EXPECT_FALSE(geometry->get_hasPanelPositions());
    geometry->ToPanelSpace(WidgetToPanel());
    EXPECT_TRUE(geometry->get_hasPanelPositions());
}

TEST_F(KitGeometryTest, AppendingCopiesOneNormalAndTangentPerPositionWhenAsked)
{
    KitGeometry* geometry = KitGeometry::New();
    FillQuad(geometry);
    auto* positions = KitGrowableList<Vector3>::New();
    auto* uvs = KitGrowableList<Vector2>::New();
    auto* colours = KitGrowableList<Color32>::New();
    auto* normals = KitGrowableList<Vector3>::New();
    auto* tangents = KitGrowableList<Vector4>::New();
    geometry->AppendTo(positions, uvs, colours, normals, tangents);
    EXPECT_EQ(positions->count, 0) << "nothing before the panel transform";

    geometry->ToPanelSpace(Matrix4x4::get_identity());
    geometry->AppendTo(positions, uvs, colours, normals, tangents);
    geometry->AppendTo(positions, uvs, colours, nullptr, nullptr);
    EXPECT_EQ(positions->count, 8);
    EXPECT_EQ(uvs->count, 8);
    EXPECT_EQ(colours->count, 8);
    // The second append passed null for both lists, so only the first added its four.
    EXPECT_EQ(normals->count, 4);
    EXPECT_EQ(tangents->count, 4);
    // Entry 6 is corner 2 of the second copy, since the first copy fills 0 to 3.
    EXPECT_EQ(uvs->GetAt(6), Vector2(1, 1));
    EXPECT_EQ(normals->GetAt(3), Vector3(0, 0, -1));
}
}
