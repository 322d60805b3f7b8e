/*
 * Checks how the player turns bones into a skinned mesh: one quad of four vertices per bone,
 * grouped into submeshes by depth and material. MakeSetUpRig yields a player with its mesh built,
 * while MakeRig stops before set-up. SubmeshesOf describes the outcome as text, a material letter
 * followed by bone indices in drawing order. Tests change visibility or materials through the
 * player and read that text again, then destroy the mesh themselves.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Math/BoneInfluence.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_quad_mesh_tests
{
using kestrum::test::BoneRigBone;

class BoneQuadMeshTest : public kestrum::test::BoneRigTest
{
};

struct SubmeshRow
{
    const char* what;
    std::vector<BoneRigBone> bones;
    // One string per expected submesh: "A 1 2 0 3" means material A drawing bones 1, 2, 0 and 3 in
    // that order.
    std::vector<std::string> submeshes;
};

TEST_F(BoneQuadMeshTest, SubmeshesRunBackToFrontByDepthAndSplitWhereTheMaterialChanges)
{
    // Larger depths are drawn first, and equal depths keep bone order: depths 5, 9, 9, 0 give 1,
    // 2, 0, 3. Material A needs two submeshes when a B bone lies between its bones, since merging
    // them would change the drawing order. A hidden or material-less bone does not split its
    // neighbours, so bones 0 and 2 join in the last row.
    const std::vector<SubmeshRow> rows = {
        {"one material", {{0, 5}, {0, 9}, {0, 9}, {0, 0}}, {"A 1 2 0 3"}},
        {"A, B, A in depth order", {{0, 3}, {1, 2}, {0, 1}}, {"A 0", "B 1", "A 2"}},
        {"A, A, B in depth order", {{0, 3}, {0, 2}, {1, 1}}, {"A 0 1", "B 2"}},
        {"a bone the keys hide", {{0, 3}, {0, 2, false}, {1, 1}}, {"A 0", "B 2"}},
        {"every bone hidden", {{0, 3, false}, {1, 2, false}}, {}},
        {"a shown bone without a material", {{0, 3}, {-1, 2}, {0, 1}}, {"A 0 2"}},
    };
    for (const SubmeshRow& row : rows)
    {
        BoneAnimationPlayer* player = MakeSetUpRig(row.bones);
        ASSERT_NE(player->mesh, nullptr) << row.what;
        EXPECT_EQ(SubmeshesOf(player), row.submeshes) << row.what;
        // The renderer gets one material per submesh, not per distinct material, so A, B, A needs
        // three entries.
        EXPECT_EQ(player->skinnedRenderer->get_sharedMaterials()->get_Length(),
                  static_cast<int32_t>(row.submeshes.size()))
            << row.what;
        KestrumEngine::Object::DestroyImmediate(player->mesh);
        KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
    }
    // Counted over all the rows, of which just the last has such a bone.
    EXPECT_EQ(EntriesContaining("have no material"), 1) << "the material-less bone is counted in one warning";
}

TEST_F(BoneQuadMeshTest, TheGameHidingABoneRebuildsTheSubmeshesAndNamesUnknownBones)
{
    BoneAnimationPlayer* player = MakeSetUpRig({{0, 3}, {1, 2}, {0, 1}});
    player->SetBoneHidden(corvane::String::New("b1"), true);
    // With the B bone gone, the two A bones become neighbours and share a submesh. Showing it
    // again splits them.
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"A 0 2"}));
    EXPECT_TRUE(player->IsBoneHidden(corvane::String::New("b1")));
    player->SetBoneHidden(corvane::String::New("b1"), false);
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"A 0", "B 1", "A 2"}));
    player->SetBoneHidden(corvane::String::New("tail"), true);
    EXPECT_FALSE(player->IsBoneHidden(corvane::String::New("tail")));
    // One error from setting and one from asking, as both look the bone up by name.
    EXPECT_EQ(ErrorsContaining("no bone is named \"tail\""), 2);
    KestrumEngine::Object::DestroyImmediate(player->mesh);
}

TEST_F(BoneQuadMeshTest, EveryVertexOfAQuadFollowsItsSpriteBoneInFull)
{
    BoneAnimationPlayer* player = MakeSetUpRig({{0, 1}, {1, 0}, {0, 2}});
    auto& native = *static_cast<::Mesh*>(player->mesh->GetNativePointer());
    EXPECT_EQ(player->skinnedRenderer->get_sharedMesh(), player->mesh);
    // Three bones give six bind poses, two per bone.
    ASSERT_EQ(native.GetSharedMeshData().m_BindPoses.size(), 6u);
    for (const Matrix4x4f& pose : native.GetSharedMeshData().m_BindPoses)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(pose.Get(row, column), row == column ? 1.0f : 0.0f);
    const auto* weights = static_cast<const BoneInfluence*>(native.GetSkinData(4));
    ASSERT_NE(weights, nullptr);
    for (int vertex = 0; vertex < 12; ++vertex)
    {
        // The odd entry of each pair carries the quad: vertex 5 belongs to bone 5 / 4 = 1 and
        // follows entry 2 * 1 + 1 = 3.
        EXPECT_EQ(weights[vertex].boneIndex[0], 2 * (vertex / 4) + 1) << vertex;
        EXPECT_EQ(weights[vertex].weight[0], 1.0f) << vertex;
        EXPECT_EQ(weights[vertex].weight[1] + weights[vertex].weight[2] + weights[vertex].weight[3], 0.0f) << vertex;
    }
    auto* normals = player->mesh->get_normals();
    ASSERT_EQ(normals->get_Length(), 12);
    for (int vertex = 0; vertex < 12; ++vertex)
        EXPECT_EQ((*normals)[vertex].z, -1.0f);

    KestrumEngine::Mesh* built = player->mesh;
    EXPECT_TRUE(player->BuildMesh());
    EXPECT_EQ(player->mesh, built) << "a second build with everything present keeps the mesh";
    KestrumEngine::Object::DestroyImmediate(built);
}

TEST_F(BoneQuadMeshTest, QuadUVsAndColoursGoToTheFourCornersInOrder)
{
    BoneAnimationPlayer* player = MakeRig({{0, 0}, {0, 0}});
    // The first argument is the first vertex of the quad, not the bone index, so 4 addresses bone
    // 1.
    player->SetQuadUVs(4, KestrumEngine::Rect{0.25f, 0.5f, 0.25f, 0.125f});
    player->SetQuadColor(4, KestrumEngine::Color{1.0f, 0.0f, 0.5f, 1.0f});
    // The rectangle spans x 0.25 to 0.5 and y 0.5 to 0.625, listed as top left, bottom left,
    // bottom right, top right.
    const float expected[4][2] = {{0.25f, 0.625f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.625f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ((*player->uvs)[4 + corner].x, expected[corner][0]) << corner;
        EXPECT_EQ((*player->uvs)[4 + corner].y, expected[corner][1]) << corner;
        EXPECT_EQ((*player->colors)[4 + corner].b, 0.5f) << corner;
        EXPECT_EQ((*player->colors)[corner].b, 1.0f) << "bone 0 keeps its colour";
    }
}

TEST_F(BoneQuadMeshTest, AReplacedMaterialIsDrawnUntilTheSetUpOnesAreRestored)
{
    BoneAnimationPlayer* player = MakeSetUpRig({{0, 2}, {1, 1}});
    player->ReplaceMaterial(m_MaterialA, m_MaterialB);
    // Both bones now draw with B yet stay in separate submeshes, so the split still follows the
    // materials from set-up.
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"B 0", "B 1"}));
    player->ReplaceMaterial(m_MaterialB, m_MaterialA);
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"B 0", "A 1"}))
        << "set-up materials are looked up, not the current ones";
    // A copy of material A is a different object, so it is not found among the character's
    // materials and the drawing stays as it was.
    auto* stranger = KestrumEngine::Material::New(m_MaterialA);
    stranger->set_name(corvane::String::New("Stranger"));
    player->ReplaceMaterial(stranger, m_MaterialA);
    EXPECT_EQ(ErrorsContaining("material Stranger is not one of the character's"), 1);
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"B 0", "A 1"}));
    player->RestoreMaterials();
    EXPECT_EQ(SubmeshesOf(player), (std::vector<std::string>{"A 0", "B 1"}));
    KestrumEngine::Object::DestroyImmediate(stranger);
    KestrumEngine::Object::DestroyImmediate(player->mesh);
}
}
