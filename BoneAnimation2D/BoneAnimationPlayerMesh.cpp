#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/BoneSubmeshRun.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Rendering/BoneWeight.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"

#include <string>

using KestrumEngine::Mesh;

// Every vertex of a quad follows its bone's sprite transform, renderer bone 2i+1, in full.
bool BoneAnimationPlayer::BuildMesh()
{
    if (!rigReady)
        return false;
    if (mesh != nullptr && skinnedRenderer != nullptr && skinnedRenderer->get_sharedMesh() != nullptr &&
        vertices != nullptr && uvs != nullptr && colors != nullptr)
        return true;
    const int32_t boneCount = bones->get_Length();
    auto* normals = Vector3Array::New(4 * boneCount);
    auto* weights = corvane::Array<KestrumEngine::BoneWeight>::New(4 * boneCount);
    auto* bindPoses = corvane::Array<KestrumEngine::Matrix4x4>::New(2 * boneCount);
    for (int32_t vertex = 0; vertex < 4 * boneCount; ++vertex)
    {
        (*normals)[vertex] = KestrumEngine::Vector3{0.0f, 0.0f, -1.0f};
        KestrumEngine::BoneWeight weight{};
        weight.m_Weight0 = 1.0f;
        weight.m_BoneIndex0 = 2 * (vertex / 4) + 1;
        (*weights)[vertex] = weight;
    }
    for (int32_t pose = 0; pose < 2 * boneCount; ++pose)
        (*bindPoses)[pose] = KestrumEngine::Matrix4x4::get_identity();
    mesh = Mesh::New();
    skinnedRenderer->set_sharedMesh(mesh);
    mesh->set_subMeshCount(1);
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_normals(normals);
    mesh->set_colors(colors);
    mesh->set_bindposes(bindPoses);
    mesh->set_boneWeights(weights);
    RebuildSubmeshes();
    mesh->RecalculateBounds();
    mesh->Optimize();
    return true;
}

void BoneAnimationPlayer::EnsureDrawLists()
{
    if (drawEntries == nullptr)
        drawEntries = DrawEntryList::New();
    if (submeshRuns == nullptr)
        submeshRuns = RunList::New();
    if (depthComparer == nullptr)
        depthComparer = BoneDepthComparer::New();
    const int32_t boneCount = bones->get_Length();
    if (drawEntries->get_Count() == 0)
        for (int32_t i = 0; i < boneCount; ++i)
            drawEntries->Add(BoneDrawEntry::New(nullptr, -1, -1));
    if (submeshRuns->get_Count() == 0)
        for (int32_t i = 0; i < boneCount; ++i)
            submeshRuns->Add(BoneSubmeshRun::New(-1));
}

void BoneAnimationPlayer::RebuildSubmeshes()
{
    if (!rigReady || mesh == nullptr)
        return;
    EnsureDrawLists();
    int32_t drawnCount = 0;
    for (int32_t i = 0; i < bones->get_Length(); ++i)
    {
        BoneNode* bone = (*bones)[i];
        BoneDrawEntry* entry = drawEntries->get_Item(i);
        if (!bone->IsDrawn())
        {
            entry->depth = -1;
            continue;
        }
        entry->triangles = bone->triangles;
        entry->materialIndex = bone->materialIndex;
        entry->depth = bone->depth;
        ++drawnCount;
    }
    BoneDepthComparer* comparer = depthComparer;
    drawEntries->Sort([comparer](BoneDrawEntry* x, BoneDrawEntry* y) { return comparer->Compare(x, y); });
    WriteSubmeshes(GroupDrawEntries(drawnCount));
}

// A drawn bone without a material has no run of its own to join; it is left out and counted.
int32_t BoneAnimationPlayer::GroupDrawEntries(int32_t drawnCount)
{
    int32_t runCount = 0;
    int32_t withoutMaterial = 0;
    int32_t previousMaterial = -1;
    for (int32_t i = 0; i < drawnCount; ++i)
    {
        BoneDrawEntry* entry = drawEntries->get_Item(i);
        if (entry->materialIndex == -1)
        {
            ++withoutMaterial;
            continue;
        }
        if (entry->materialIndex != previousMaterial)
            submeshRuns->get_Item(runCount++)->Reset(entry->materialIndex);
        submeshRuns->get_Item(runCount - 1)->Add(entry->triangles);
        previousMaterial = entry->materialIndex;
    }
    if (withoutMaterial > 0)
        KestrumEngine::Debug::LogWarning(corvane::String::New(
            ("Bone animation player: " + std::to_string(withoutMaterial) + " shown bones have no material; not drawn")
                .c_str()));
    return runCount;
}

void BoneAnimationPlayer::WriteSubmeshes(int32_t runCount)
{
    submeshMaterials = MaterialArray::New(runCount);
    mesh->set_subMeshCount(runCount);
    for (int32_t k = 0; k < runCount; ++k)
    {
        BoneSubmeshRun* run = submeshRuns->get_Item(k);
        const int32_t quadCount = run->quads->get_Count();
        auto* triangles = corvane::Array<int32_t>::New(BoneQuadTriangles::kIndexCount * quadCount);
        for (int32_t q = 0; q < quadCount; ++q)
            for (int32_t j = 0; j < BoneQuadTriangles::kIndexCount; ++j)
                (*triangles)[BoneQuadTriangles::kIndexCount * q + j] = (*run->quads->get_Item(q)->indices)[j];
        (*submeshMaterials)[k] = (*materials)[run->materialIndex];
        mesh->SetTriangles(triangles, k);
    }
    skinnedRenderer->set_materials(submeshMaterials);
}

void BoneAnimationPlayer::SetQuadCorners(int32_t boneIndex, KestrumEngine::Vector3 topLeft,
                                         KestrumEngine::Vector3 bottomLeft, KestrumEngine::Vector3 bottomRight,
                                         KestrumEngine::Vector3 topRight)
{
    (*vertices)[4 * boneIndex] = topLeft;
    (*vertices)[4 * boneIndex + 1] = bottomLeft;
    (*vertices)[4 * boneIndex + 2] = bottomRight;
    (*vertices)[4 * boneIndex + 3] = topRight;
}

void BoneAnimationPlayer::SetQuadUVs(int32_t firstVertex, KestrumEngine::Rect rect)
{
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    (*uvs)[firstVertex] = KestrumEngine::Vector2{rect.x, top};
    (*uvs)[firstVertex + 1] = KestrumEngine::Vector2{rect.x, rect.y};
    (*uvs)[firstVertex + 2] = KestrumEngine::Vector2{right, rect.y};
    (*uvs)[firstVertex + 3] = KestrumEngine::Vector2{right, top};
}

void BoneAnimationPlayer::SetQuadColor(int32_t firstVertex, KestrumEngine::Color color)
{
    for (int32_t corner = 0; corner < 4; ++corner)
        (*colors)[firstVertex + corner] = color;
}

int32_t BoneAnimationPlayer::GetMaterialIndex(KestrumEngine::Material* material)
{
    if (initialMaterials == nullptr)
        return -1;
    for (int32_t i = 0; i < initialMaterials->get_Length(); ++i)
        if ((*initialMaterials)[i] == material)
            return i;
    return -1;
}

void BoneAnimationPlayer::ReplaceMaterial(KestrumEngine::Material* material, KestrumEngine::Material* replacement)
{
    const int32_t index = GetMaterialIndex(material);
    if (index == -1)
    {
        const std::string named = material != nullptr ? material->get_name()->ToUtf8() : "null";
        KestrumEngine::Debug::LogError(corvane::String::New(
            ("Bone animation player: material " + named + " is not one of the character's; nothing replaced").c_str()));
        return;
    }
    (*materials)[index] = replacement;
    RebuildSubmeshes();
}

void BoneAnimationPlayer::RestoreMaterials()
{
    if (initialMaterials == nullptr)
        return;
    for (int32_t i = 0; i < initialMaterials->get_Length(); ++i)
        (*materials)[i] = (*initialMaterials)[i];
    RebuildSubmeshes();
}
