#pragma once

#include "Tests/Support/GameFixture.h"
#include "Tests/Support/UI/KitShaderTable.h"

#include <memory>
#include <string>
#include <vector>

class BoneAnimationPlayer;

namespace KestrumEngine
{
class GameObject;
class Material;
class Mesh;
}

namespace kestrum::test
{
// What the authoring tool would have set for one bone of a test rig.
struct BoneRigBone
{
    int materialIndex = 0;
    int depth = 0;
    bool keyVisible = true;
};

// A character rig as the authoring tool leaves it: a root with a skinned mesh renderer and a
// bone animation player, bones "b0", "b1", ... each with a sprite child, the quads' arrays
// (bone i's corners at x = i, UVs of the unit square, white) and two materials "A" and "B".
class BoneRigTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The player with its rig filled in, not yet set up.
    BoneAnimationPlayer* MakeRig(const std::vector<BoneRigBone>& bones);
    // The set-up player.
    BoneAnimationPlayer* MakeSetUpRig(const std::vector<BoneRigBone>& bones);

    // Per submesh, the material's name and the quad indices in triangle order.
    static std::vector<std::string> SubmeshesOf(BoneAnimationPlayer* player);
    static std::vector<int> QuadsOfSubmesh(KestrumEngine::Mesh* mesh, int submesh);

    std::unique_ptr<KitShaderTable> m_Shaders;
    KestrumEngine::Material* m_MaterialA = nullptr;
    KestrumEngine::Material* m_MaterialB = nullptr;
    KestrumEngine::GameObject* m_Root = nullptr;
};
}
