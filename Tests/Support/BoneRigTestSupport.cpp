/*
 * Builds a character rig by hand around a BoneAnimationPlayer and reads the player's mesh back as
 * text that tests can compare. SetUp prepares the shader and two materials, MakeRig fills the
 * player's arrays, and MakeSetUpRig also runs the player's own SetUp, after which SubmeshesOf can
 * read the result. m_Root holds the last rig made and TearDown destroys that one, so a test makes
 * at most one.
 */
#include "Tests/Support/BoneRigTestSupport.h"

#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColorUpdater.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"

namespace kestrum::test
{
namespace
{
constexpr const char* kBoneRigShader = "Test/Bone Rig";

KestrumEngine::Material* MakeRigMaterial(const char* name)
{
    auto* material = KestrumEngine::Material::New(KestrumEngine::Shader::Find(corvane::String::New(kBoneRigShader)));
    material->set_name(corvane::String::New(name));
    return material;
}
}

void BoneRigTest::SetUp()
{
    GameFixture::SetUp();
    // The table comes before the materials, since MakeRigMaterial looks the shader up by this
    // name.
    m_Shaders = std::make_unique<KitShaderTable>(std::vector<const char*>{kBoneRigShader});
    m_MaterialA = MakeRigMaterial("A");
    m_MaterialB = MakeRigMaterial("B");
}

void BoneRigTest::TearDown()
{
    if (m_Root != nullptr)
        KestrumEngine::Object::DestroyImmediate(m_Root);
    // Set-up registered the players with the colour updater; later tests start without it.
    if (BoneColorUpdater::Exists())
        KestrumEngine::Object::DestroyImmediate(BoneColorUpdater::s_Instance->get_gameObject());
    BoneColorUpdater::s_Instance = nullptr;
    // The materials go after the rig that uses them and before the shader table they were made
    // from.
    KestrumEngine::Object::DestroyImmediate(m_MaterialA);
    KestrumEngine::Object::DestroyImmediate(m_MaterialB);
    m_Shaders.reset();
    GameFixture::TearDown();
}

// Each bone owns four consecutive vertices: bone i has 4 * i to 4 * i + 3, so three bones need 12
// elements and bone 2 uses 8 to 11. The vertex, UV and colour arrays share this layout, and
// QuadsOfSubmesh relies on it to turn a vertex index back into a quad.
BoneAnimationPlayer* BoneRigTest::MakeRig(const std::vector<BoneRigBone>& bones)
{
    using KestrumEngine::GameObject;
    m_Root = GameObject::New(corvane::String::New("Character"));
    auto* player = m_Root->AddComponent<BoneAnimationPlayer>();
    player->skinnedRenderer = m_Root->AddComponent<KestrumEngine::SkinnedMeshRenderer>();
    const auto count = static_cast<int32_t>(bones.size());
    player->bones = BoneAnimationPlayer::BoneArray::New(count);
    player->vertices = BoneAnimationPlayer::Vector3Array::New(4 * count);
    player->uvs = BoneAnimationPlayer::Vector2Array::New(4 * count);
    player->colors = BoneAnimationPlayer::ColorArray::New(4 * count);
    player->materials = BoneAnimationPlayer::MaterialArray::New(2);
    (*player->materials)[0] = m_MaterialA;
    (*player->materials)[1] = m_MaterialB;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        BoneNode* bone = BoneNode::New(i, i, corvane::String::New(name.c_str()));
        bone->boneObject = GameObject::New(corvane::String::New(name.c_str()));
        bone->boneTransform = bone->boneObject->get_transform();
        // The bone hangs from the root and the sprite from the bone, so TearDown needs to destroy
        // the root alone.
        bone->boneTransform->set_parent(m_Root->get_transform());
        auto* sprite = GameObject::New(corvane::String::New((name + " sprite").c_str()));
        bone->spriteTransform = sprite->get_transform();
        bone->spriteTransform->set_parent(bone->boneTransform);
        bone->materialIndex = bones[i].materialIndex;
        bone->depth = bones[i].depth;
        bone->keyVisible = bones[i].keyVisible;
        (*player->bones)[i] = bone;
        const auto x = static_cast<float>(i);
        // This call takes the bone's index, while the next two take its first vertex. Bone 2 gets
        // the corners (2, 1), (2, 0), (3, 0), (3, 1), so neighbouring quads touch without
        // overlapping.
        player->SetQuadCorners(i, {x, 1.0f, 0.0f}, {x, 0.0f, 0.0f}, {x + 1.0f, 0.0f, 0.0f}, {x + 1.0f, 1.0f, 0.0f});
        player->SetQuadUVs(4 * i, KestrumEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f});
        player->SetQuadColor(4 * i, KestrumEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    return player;
}

BoneAnimationPlayer* BoneRigTest::MakeSetUpRig(const std::vector<BoneRigBone>& bones)
{
    BoneAnimationPlayer* player = MakeRig(bones);
    player->SetUp();
    return player;
}

std::vector<int> BoneRigTest::QuadsOfSubmesh(KestrumEngine::Mesh* mesh, int submesh)
{
    dynamic_array<int32_t> indices;
    static_cast<::Mesh*>(mesh->GetNativePointer())->GetTriangles(indices, static_cast<uint32_t>(submesh));
    std::vector<int> quads;
    // A quad is six indices, two triangles, so the first of each six is enough: any vertex from 8
    // to 11 divides to quad 2. The order of the triangles is kept.
    for (size_t i = 0; i < indices.size(); i += 6)
        quads.push_back(indices[i] / 4);
    return quads;
}

std::vector<std::string> BoneRigTest::SubmeshesOf(BoneAnimationPlayer* player)
{
    std::vector<std::string> submeshes;
    auto* renderers = player->skinnedRenderer->get_sharedMaterials();
    const auto* mesh = static_cast<::Mesh*>(player->mesh->GetNativePointer());
    for (uint32_t k = 0; k < mesh->GetSubMeshCount(); ++k)
    {
        // A row reads like "A 0 2": material A drawing quads 0 and 2. A submesh beyond the end of
        // the material list shows "?" instead of a name.
        std::string row = k < static_cast<uint32_t>(renderers->get_Length()) ? (*renderers)[k]->get_name()->ToUtf8()
                                                                             : std::string("?");
        for (int quad : QuadsOfSubmesh(player->mesh, static_cast<int>(k)))
            row += " " + std::to_string(quad);
        submeshes.push_back(row);
    }
    return submeshes;
}
}
